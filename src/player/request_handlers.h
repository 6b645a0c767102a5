#pragma once
// The client requests a player's dispatch acts on: one table gives, for each request number,
// the handler and what the object number the client sent must name. The object number is
// resolved through the identity registry before the handler runs; a number that names nothing,
// a dead actor, or an object of another kind than the request wants, does nothing.
#include <cstdint>

struct TProcessMessage;
class TBaseObject;
class TPlayObject;

// What a request's object number must name.
enum class TRequestObject : uint8_t {
  None,    // the request names no object
  Actor,   // (N1) a live actor on the player's map
  Known,   // (N1) an actor still in the world (not a ghost), dead or alive, on any map
  Player,  // (N1) a live player on the player's map
  Npc,     // (N1) a live NPC or merchant, on any map (system NPCs stand on none of the players')
  Target,  // (N3) a spell's target: an actor on the player's map, dead or alive, or none
};

// A request's handler: the player, the request, and the resolved object (none for None, and for
// a Target that names nothing). Its answer is the dispatch's: false ends the turn's messages.
using TRequestHandler = bool (*)(TPlayObject& PlayObject, TProcessMessage& Msg, TBaseObject* Object);

struct TRequestRow {
  uint16_t wIdent;
  TRequestObject Object;
  TRequestHandler Handler;  // none until the operation is in place: the default path takes it
};

// The row of a request number that has a handler, or none.
const TRequestRow* FindRequestHandler(uint16_t wIdent);
// Resolves the object and runs the handler; a refused object number does nothing (true).
bool DispatchClientRequest(TPlayObject& PlayObject, const TRequestRow& Row, TProcessMessage& Msg);
// Whether the number is a client request the dispatch knows, with or without its handler.
bool IsClientRequestIdent(uint16_t wIdent);
