#pragma once
// Re-entrant locks: the thread that holds one may take it again.
#include <mutex>

using TCriticalSection = std::recursive_mutex;
using ScopedLock = std::lock_guard<std::recursive_mutex>;

inline void EnterCriticalSection(TCriticalSection& cs) { cs.lock(); }
inline void LeaveCriticalSection(TCriticalSection& cs) { cs.unlock(); }
