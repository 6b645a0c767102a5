/*
 * Answers the requests a module makes of the server: finding procedures and objects, filling the
 * hooks the server wants, and logging. Each search walks a fixed table from the front and stops at
 * the first slot that fits. ProcArray and ObjectArray are only read, while a slot of PlugProcArray
 * is claimed by the first module that fills it. Log lines take a path of their own, where the
 * atomics tell a foreign thread which loop to post to.
 */
#include "plugins/host_procs.h"

#include <boost/asio/post.hpp>

#include <atomic>
#include <string_view>
#include <thread>

#include "platform/event_loop.h"
#include "platform/gbk.h"
#include "plugins/plug_in_loader.h"
#include "shared/logs.h"
#include "shared/plug_procs.h"

intptr_t PlugLoadingHandle = 0;

namespace {

// Set and read on the main thread only.
std::function<void(const std::string&)> g_log_view;
// Read by any thread.
std::atomic<EventLoop*> g_log_loop{nullptr};
// The default id belongs to no running thread, so until a view is set no caller is taken for the
// view's thread.
std::atomic<std::thread::id> g_log_thread{};

// A name handed in as a pointer and a length; an empty name is no name.
bool named(const std::string& slot_name, const char* name, int32_t length) {
  // The length is tested before the cast, since -1 would turn into a huge size_t. The name needs
  // no terminating zero.
  return name && length > 0 && same_text(slot_name, std::string_view(name, static_cast<size_t>(length)));
}

// Zero and negative codes both count as none: a slot with code -1 is open to a search by name
// alone, one with code 7 is not.
bool no_code(int32_t code) { return code <= 0; }

// The view is tested when the line is shown, not when it is posted, because it may have been taken
// away in between.
void show_in_view(const std::string& line) {
  if (g_log_view) g_log_view(line);
}

}  // namespace

void SetPlugInLogView(std::function<void(const std::string& line)> view, EventLoop* loop) {
  g_log_view = std::move(view);
  g_log_thread.store(std::this_thread::get_id());
  // The loop is stored last, so a thread that sees it also sees the right thread id. The test
  // reads g_log_view because the parameter has been moved from.
  g_log_loop.store(g_log_view ? loop : nullptr);
}

void PlugAddLog(const char* sText, int32_t nLength, int32_t nTarget) {
  if (!sText || nLength <= 0) return;
  // The line is copied at once: a posted line is shown after this call has returned, when the
  // module's buffer may be gone.
  std::string line(sText, static_cast<size_t>(nLength));
  if (nTarget != 0) {
    MainOutMessage(line);
    return;
  }
  if (std::this_thread::get_id() == g_log_thread.load()) {
    show_in_view(line);
    return;
  }
  // The pointer is loaded once and kept, as another thread may clear it between the test and the
  // use. With no loop the line is dropped.
  if (EventLoop* loop = g_log_loop.load()) boost::asio::post(loop->io(), [line = std::move(line)] { show_in_view(line); });
}

void* PlugFindEngineProc(const char* sName, int32_t nLength) {
  for (const TProcArrayInfo& slot : ProcArray)
    if (slot.nProcAddr && no_code(slot.nProcCode) && named(slot.sProcName, sName, nLength)) return slot.nProcAddr;
  return nullptr;
}

uint8_t PlugSetProc(void* Proc, const char* sName, int32_t nLength) {
  for (TProcArrayInfo& slot : PlugProcArray) {
    // Only an empty slot without a code is taken, so a second module asking for the same hook gets
    // 0 unless another free slot bears that name.
    if (slot.nProcAddr || !no_code(slot.nProcCode) || !named(slot.sProcName, sName, nLength)) continue;
    slot.nProcAddr = Proc;
    return 1;
  }
  return 0;
}

// The code is reported whether or not the slot is filled; -1 is the answer for an unknown name.
int32_t PlugGetProcCode(const char* sName, int32_t nLength) {
  for (const TProcArrayInfo& slot : PlugProcArray)
    if (named(slot.sProcName, sName, nLength)) return slot.nProcCode;
  return -1;
}

void* PlugFindEngineProcByCode(const char* sName, int32_t nLength, int32_t nCode) {
  for (const TProcArrayInfo& slot : ProcArray)
    if (slot.nProcAddr && slot.nProcCode == nCode && named(slot.sProcName, sName, nLength)) return slot.nProcAddr;
  return nullptr;
}

// The code must match exactly, and a filled slot is passed over, so an earlier module's hook is
// not replaced.
uint8_t PlugSetProcByCode(void* Proc, const char* sName, int32_t nLength, int32_t nCode) {
  for (TProcArrayInfo& slot : PlugProcArray) {
    if (slot.nProcAddr || slot.nProcCode != nCode || !named(slot.sProcName, sName, nLength)) continue;
    slot.nProcAddr = Proc;
    return 1;
  }
  return 0;
}

// Only an empty slot can be given a code. Once it is set to 7, PlugSetProc passes the slot over
// and PlugSetProcByCode fills it only when called with 7.
uint8_t PlugSetProcCode(const char* sName, int32_t nLength, int32_t nCode) {
  for (TProcArrayInfo& slot : PlugProcArray) {
    if (slot.nProcAddr || !named(slot.sProcName, sName, nLength)) continue;
    slot.nProcCode = nCode;
    return 1;
  }
  return 0;
}

void* PlugFindObjectByCode(const char* sName, int32_t nLength, int32_t nCode) {
  for (const TObjectArrayInfo& slot : ObjectArray)
    if (slot.Obj && slot.nObjcCode == nCode && named(slot.sObjcName, sName, nLength)) return slot.Obj;
  return nullptr;
}

void* PlugFindObject(const char* sName, int32_t nLength) {
  for (const TObjectArrayInfo& slot : ObjectArray)
    if (slot.Obj && no_code(slot.nObjcCode) && named(slot.sObjcName, sName, nLength)) return slot.Obj;
  return nullptr;
}

// The procedure is only registered here and runs later, in RunStartProcs. A 0 means that no loader
// exists.
uint8_t PlugAddStartProc(TPlugStartProc Proc) {
  TPlugInLoader* loader = CurrentPlugInLoader();
  if (!loader) return 0;
  loader->AddStartProc(Proc);
  return 1;
}

// Each function is cast to its declared type before it becomes void*, so one whose signature no
// longer matches korvane/plugin.h fails to compile.
void* HostTableAccessor(int32_t nNumber) {
  switch (nNumber) {
    case KORVANE_HOST_GET_PROC_CODE: return reinterpret_cast<void*>(static_cast<TPlugGetProcCode>(PlugGetProcCode));
    case KORVANE_HOST_FIND_ENGINE_PROC_BY_CODE:
      return reinterpret_cast<void*>(static_cast<TPlugFindEngineProcByCode>(PlugFindEngineProcByCode));
    case KORVANE_HOST_SET_PROC_BY_CODE:
      return reinterpret_cast<void*>(static_cast<TPlugSetProcByCode>(PlugSetProcByCode));
    case KORVANE_HOST_SET_PROC_CODE: return reinterpret_cast<void*>(static_cast<TPlugSetProcCode>(PlugSetProcCode));
    case KORVANE_HOST_FIND_OBJECT_BY_CODE:
      return reinterpret_cast<void*>(static_cast<TPlugFindObjectByCode>(PlugFindObjectByCode));
    case KORVANE_HOST_FIND_OBJECT: return reinterpret_cast<void*>(static_cast<TPlugFindObject>(PlugFindObject));
    // The variable's address is given, not its value, so the module reads whatever the loader has
    // set at that moment.
    case KORVANE_HOST_LOADING_HANDLE: return &PlugLoadingHandle;
    case KORVANE_HOST_ADD_START_PROC: return reinterpret_cast<void*>(static_cast<TPlugAddStartProc>(PlugAddStartProc));
    default: return nullptr;
  }
}
