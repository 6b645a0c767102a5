#include "player/player_hooks.h"

TPlayObjectHooks PlayObjectHooks;

namespace {
TPlayRobotMaker g_robot_maker = nullptr;
}  // namespace

void SetPlayRobotMaker(TPlayRobotMaker Maker) { g_robot_maker = Maker; }

std::unique_ptr<TPlayRobotManage> MakePlayRobotManage(TPlayObject* Owner) {
  return g_robot_maker ? g_robot_maker(Owner) : nullptr;
}
