/*
 * Defines the two manager pointers, both null at start.
 */
#include "engine/world_services.h"

TRobotManage* RobotManage = nullptr;
TPlugInManage* PlugInManager = nullptr;
