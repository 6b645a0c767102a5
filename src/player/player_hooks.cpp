#include "player/player_hooks.h"

#include "player/player_services.h"

TPlayObjectHooks PlayObjectHooks;

namespace {
TPlayRobotMaker g_robot_maker = nullptr;
TRepairMerchants* g_repair_merchants = nullptr;
TPlayerServices g_default_services;
TPlayerServices* g_services = &g_default_services;
}  // namespace

void SetPlayerServices(TPlayerServices* Services) { g_services = Services ? Services : &g_default_services; }

TPlayerServices& PlayerServices() { return *g_services; }

void SetRepairMerchants(TRepairMerchants* Merchants) { g_repair_merchants = Merchants; }

TRepairMerchants* RepairMerchants() { return g_repair_merchants; }

void SetPlayRobotMaker(TPlayRobotMaker Maker) { g_robot_maker = Maker; }

std::unique_ptr<TPlayRobotManage> MakePlayRobotManage(TPlayObject* Owner) {
  return g_robot_maker ? g_robot_maker(Owner) : nullptr;
}
