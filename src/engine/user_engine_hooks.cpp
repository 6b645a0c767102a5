/*
 * Defines the one shared hook table, whose slots start out null.
 */
#include "engine/user_engine_hooks.h"

TUserEngineHooks UserEngineHooks;
