/*
 * Defines the one lock that the world pass runs under.
 */
#include "engine/run_lock.h"

TCriticalSection RunLock;
