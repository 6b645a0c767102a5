#pragma once
// The world engine's slots of the plug-ins' hook table (the hook table fills them): the hook run
// once per main-loop pass (the active one of its family), and the say in client messages whose
// numbers the request table does not map.
#include "korvane/plugin.h"

struct TUserEngineHooks {
  TUserEngineRunHook UserEngineRun = nullptr;
  TClientUserMessageHook ClientUserMessage = nullptr;
};
extern TUserEngineHooks UserEngineHooks;
