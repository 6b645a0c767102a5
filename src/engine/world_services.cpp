#include "engine/world_services.h"

TEventManager* EventManager = nullptr;
TRobotManage* RobotManage = nullptr;
TGuildManager* GuildManager = nullptr;
TCastleManager* CastleManager = nullptr;
TPlugInManage* PlugInManager = nullptr;
