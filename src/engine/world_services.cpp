#include "engine/world_services.h"

TRobotManage* RobotManage = nullptr;
TCastleManager* CastleManager = nullptr;
TPlugInManage* PlugInManager = nullptr;
