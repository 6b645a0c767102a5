#pragma once
// The actor notices a player's client is told of: one table says, for each notice number, the
// client message it becomes, where its recognition value and its three words come from, the
// form of its body, and whether it goes to the player's own client, only with a hero, only with
// a known sender, and which plug-in hook replaces it. The notices that need more than one
// message, or state of their own, are functions beside the table.
#include <cstdint>

struct TProcessMessage;
class TPlayObject;

// Sends the client what the notice means. False when no row takes the notice here (the
// player's default handling takes it then); true when a row took it, sent or not.
bool TranslateActorNotice(TPlayObject& PlayObject, TProcessMessage& Msg);

// Whether the number is one of the world's own notices to a player; a client never may send it.
bool IsActorNoticeIdent(uint16_t wIdent);

// The light of the day as the player's map shows it: 1 on a dark map; else 0 by day and 1 at
// the other phases; 0 on a map lit by day whatever the phase.
uint16_t DayLightOf(const TPlayObject& PlayObject);
