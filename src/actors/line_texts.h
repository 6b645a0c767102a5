#pragma once
// The prefix of each kind of system line. The texts are settings (String.ini), read at the moment
// a line is shown, so a reload takes effect at once.
#include <string>

#include "actors/actor_messages.h"

// The prefix of a kind of system line; none for kind mtSay and unknown kinds.
const std::string* LinePrefixOf(TMsgType type);
