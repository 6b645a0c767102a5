/*
 * Holds the process-wide slots through which player code reaches the subsystems above it: a setter
 * swaps a pointer and null brings back a static default object, so the getters can dereference
 * unchecked, while a null robot maker simply yields no runner.
 */
#include "player/player_hooks.h"

#include "player/player_services.h"

TPlayObjectHooks PlayObjectHooks;

namespace {
TPlayRobotMaker g_robot_maker = nullptr;
TPlayerLinks g_default_links;
TPlayerLinks* g_links = &g_default_links;
TPlayerScripts g_default_scripts;
TPlayerScripts* g_scripts = &g_default_scripts;
TPlayerCastles g_default_castles;
TPlayerCastles* g_castles = &g_default_castles;
}  // namespace

// Only the pointer is kept and nothing here frees it, so an installed object must outlive its
// installation.
void SetPlayerLinks(TPlayerLinks* Links) { g_links = Links ? Links : &g_default_links; }
TPlayerLinks& PlayerLinks() { return *g_links; }
void SetPlayerScripts(TPlayerScripts* Scripts) { g_scripts = Scripts ? Scripts : &g_default_scripts; }
TPlayerScripts& PlayerScripts() { return *g_scripts; }
void SetPlayerCastles(TPlayerCastles* Castles) { g_castles = Castles ? Castles : &g_default_castles; }
TPlayerCastles& PlayerCastles() { return *g_castles; }

void SetPlayRobotMaker(TPlayRobotMaker Maker) { g_robot_maker = Maker; }

std::unique_ptr<TPlayRobotManage> MakePlayRobotManage(TPlayObject* Owner) {
  return g_robot_maker ? g_robot_maker(Owner) : nullptr;
}
