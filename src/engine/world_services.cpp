#include "engine/world_services.h"

TRobotManage* RobotManage = nullptr;
TGuildManager* GuildManager = nullptr;
TCastleManager* CastleManager = nullptr;
TPlugInManage* PlugInManager = nullptr;
