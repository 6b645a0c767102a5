/*
 * Decides whether a module's call may run and turns the handles it passes into live objects. Actor
 * handles are tried against a small cache of identity watches, then against the identity registry;
 * the player, NPC and merchant checks add a cast to that result. Maps, guilds and the magic
 * manager are compared by address with what their managers hold. The cache and the record of
 * created objects have no lock of their own, so they rely on the guards keeping export bodies on
 * the main thread.
 */
#include "plugins/export_guard.h"

#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <unordered_map>

#include "actors/base_object.h"
#include "creatures/magic_manager.h"
#include "guilds/guild_manager.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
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
  // Callers here are on other threads, perhaps several at once, so the set needs a lock; it is
  // released before the line is logged.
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

IdentityRegistry::SlotWatch g_checked[size_t{1} << kCheckedSetBits][2];

TBaseObject* live_actor_looked_up(const TBaseObject* handle, IdentityRegistry::SlotWatch* set) {
  const MapActor* as_registered = handle;
  const ObjectId id = Identities().FindAddress(as_registered, ObjectKind::Actor);
  if (id == 0) return nullptr;
  // The newer watch moves to the second way and the older drops out: after A, B and C land in one
  // set, it holds C and B.
  set[1] = set[0];
  set[0] = Identities().Watch(id, ObjectKind::Actor);
  return const_cast<TBaseObject*>(handle);
}

// A live creature that is no player fails the cast and gives nullptr too.
TPlayObject* live_player(const TPlayObject* handle) {
  return dynamic_cast<TPlayObject*>(live_actor(handle));
}

TNormNpc* live_npc(const TNormNpc* handle) {
  return handle ? dynamic_cast<TNormNpc*>(live_actor(handle)) : nullptr;
}

TMerchant* live_merchant(const TMerchant* handle) {
  return handle ? dynamic_cast<TMerchant*>(live_actor(handle)) : nullptr;
}

TEnvirnoment* live_map(const TEnvirnoment* handle) {
  if (!handle || !MapManager) return nullptr;
  // The handle is compared, not dereferenced, so one that matches no listed map simply gives
  // nullptr.
  for (int i = 0; i < MapManager->Count(); ++i)
    if (MapManager->Items(i) == handle) return MapManager->Items(i);
  return nullptr;
}

TGUild* live_guild(const TGUild* handle) {
  if (!handle || !GuildManager) return nullptr;
  for (const auto& guild : GuildManager->GuildList)
    if (guild.get() == handle) return guild.get();
  return nullptr;
}

TMagicManager* live_magic_manager(const TMagicManager* handle) {
  return handle && handle == MagicManager ? MagicManager : nullptr;
}

namespace {
std::unordered_map<const void*, Created>& created() {
  static std::unordered_map<const void*, Created> objects;
  return objects;
}
}  // namespace

// Overwrites an entry left at the same address, so the latest kind counts.
void note_created(const void* object, Created kind) { created()[object] = kind; }

bool was_created(const void* object, Created kind) {
  const auto at = created().find(object);
  return at != created().end() && at->second == kind;
}

void forget_created(const void* object) { created().erase(object); }

void log_refused(const char* name, const char* why) {
  MainOutLimited("plug-in export", std::string("[Plug-in] ") + name + ": " + why + ": refused");
}

}  // namespace plug_exports
