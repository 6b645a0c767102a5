#include "player/player_hooks.h"

TPlayObjectHooks PlayObjectHooks;

namespace {
TPlayRobotMaker g_robot_maker = nullptr;
TRepairMerchants* g_repair_merchants = nullptr;
}  // namespace

void SetRepairMerchants(TRepairMerchants* Merchants) { g_repair_merchants = Merchants; }

TRepairMerchants* RepairMerchants() { return g_repair_merchants; }

void SetPlayRobotMaker(TPlayRobotMaker Maker) { g_robot_maker = Maker; }

std::unique_ptr<TPlayRobotManage> MakePlayRobotManage(TPlayObject* Owner) {
  return g_robot_maker ? g_robot_maker(Owner) : nullptr;
}
