#include "shared/run_lock.h"

TCriticalSection RunLock;
