#include "plugins/export_guard.h"

#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "actors/base_object.h"
#include "player/play_object.h"
#include "shared/identity.h"
#include "shared/logs.h"

namespace plug_exports {
namespace {

// Namespace-scope objects are made before main runs, on the main thread.
const std::thread::id g_main_thread = std::this_thread::get_id();

}  // namespace

bool on_main_thread() { return std::this_thread::get_id() == g_main_thread; }

void refuse_off_thread(const char* name) {
  static std::mutex lock;
  static std::set<std::string> told;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!told.insert(name).second) return;
  }
  MainOutMessage(std::string("[Plug-in] ") + name + " called off the main thread: refused");
}

void log_exception(const char* name, const char* what) {
  std::string line = std::string("[Exception] ") + name;
  if (what && *what) line += std::string(": ") + what;
  MainOutLimited("plug-in export", line);
}

TBaseObject* live_actor(const TBaseObject* handle) {
  if (!handle) return nullptr;
  const MapActor* as_registered = handle;
  if (Identities().FindAddress(as_registered, ObjectKind::Actor) == 0) return nullptr;
  return const_cast<TBaseObject*>(handle);
}

TPlayObject* live_player(const TPlayObject* handle) {
  return dynamic_cast<TPlayObject*>(live_actor(handle));
}

}  // namespace plug_exports
