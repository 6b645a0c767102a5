#pragma once
// The lock of the world pass. Reloads of the data tables swap their lists in under it, and the
// database thread and the administration views take it before they read the registries.
#include "platform/lock.h"

extern TCriticalSection RunLock;
