// The player's three special modes: administrator, invulnerable and observer.
#include "player/play_object.h"

void TPlayObject::CmdGameMaster(std::string_view, int32_t, bool boOn) { boAdminMode = boOn ? 1 : 0; }

void TPlayObject::CmdSuperman(std::string_view, int32_t, bool boOn) { boSuperMan = boOn ? 1 : 0; }

void TPlayObject::CmdObserver(std::string_view, int32_t, bool boOn) { boObserverMode = boOn ? 1 : 0; }
