#pragma once
// The host procedures a module's Init is handed, and the further ones HostTableAccessor gives by
// number: they find what the server offers by name (ProcArray, ObjectArray), fill what it asks
// for (PlugProcArray), write to the log and register start procedures. Names are compared
// without regard to ASCII letter case and whole; a slot with a positive code is reached only by
// its name and that code. All of it is for the main thread, but the log line of a module's own
// thread is handed to it.
#include <cstdint>
#include <functional>
#include <string>

#include "korvane/plugin.h"

class EventLoop;

// The module whose Init runs; -1 once it has returned, 0 before the first module.
extern intptr_t PlugLoadingHandle;

void PlugAddLog(const char* sText, int32_t nLength, int32_t nTarget);
void* PlugFindEngineProc(const char* sName, int32_t nLength);
uint8_t PlugSetProc(void* Proc, const char* sName, int32_t nLength);
void* HostTableAccessor(int32_t nNumber);

int32_t PlugGetProcCode(const char* sName, int32_t nLength);
void* PlugFindEngineProcByCode(const char* sName, int32_t nLength, int32_t nCode);
uint8_t PlugSetProcByCode(void* Proc, const char* sName, int32_t nLength, int32_t nCode);
uint8_t PlugSetProcCode(const char* sName, int32_t nLength, int32_t nCode);
void* PlugFindObjectByCode(const char* sName, int32_t nLength, int32_t nCode);
void* PlugFindObject(const char* sName, int32_t nLength);
uint8_t PlugAddStartProc(TPlugStartProc Proc);

// The main window's log view, which lines of target 0 go to (nullptr: none, and they are
// dropped), on the thread that calls this; a line of another thread is handed to that thread
// through the loop.
void SetPlugInLogView(std::function<void(const std::string& line)> view, EventLoop* loop);
