// The player's side of leaving the world: leaving the map when the engine removes the ghost.
#include "player/play_object.h"

#include "actors/guild_port.h"

void TPlayObject::Finalize() {
  // A player that never logged on was never put on a cell.
  if (boLogonDone && PEnvir) DisappearFromMap();
  if (auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get())) owner->LeaveGroup(this);
  if (MyGuild) GuildPort().DetachMember(*MyGuild, *this);
  TAnimalObject::Finalize();
}
