/*
 * Defines the process-wide service pointers, null until something sets them, which is why callers
 * such as the session code test FrmIDSoc.
 */
#include "engine/gate_link.h"
#include "engine/server_links.h"
#include "engine/world_services.h"

TRunSocket* RunSocket = nullptr;
TFrmIDSoc* FrmIDSoc = nullptr;
TFrmSrvMsg* FrmSrvMsg = nullptr;
TFrmMsgClient* FrmMsgClient = nullptr;
TEventManager* EventManager = nullptr;
TRobotManage* RobotManage = nullptr;
TGuildManager* GuildManager = nullptr;
TCastleManager* CastleManager = nullptr;
TPlugInManage* PlugInManager = nullptr;
