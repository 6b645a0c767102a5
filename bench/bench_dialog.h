#pragma once
// What the dialogue benchmarks share: the dialog messages (10126) an NPC queued to a player,
// taken off the player's queue with everything else queued.
#include "actors/actor_messages.h"
#include "actors/base_object.h"

inline int take_dialog_messages(TBaseObject& actor, TProcessMessage& message) {
  int says = 0;
  while (actor.TakeMessage(message)) says += message.wIdent == RM_MERCHANTSAY;
  return says;
}
