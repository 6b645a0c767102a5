#pragma once
// A player's chat line that is no command: the flood limit, the mutes, and the routing to a
// whisper, the two count queries, group chat, guild chat, a shout or speech.
#include <string_view>

class TPlayObject;

// The player's speech (TPlayObject::ProcessSayMsg). A failure drops the line with a log line.
void ProcessChatLine(TPlayObject& PlayObject, std::string_view sData);
