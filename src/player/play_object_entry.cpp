// The player's side of leaving the world: leaving the map when the engine removes the ghost.
#include "player/play_object.h"

void TPlayObject::Finalize() {
  // A player that never logged on was never put on a cell.
  if (boLogonDone && PEnvir) DisappearFromMap();
  if (auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get())) owner->LeaveGroup(this);
  TAnimalObject::Finalize();
}
