#pragma once
// What every exported function does around its body: it runs only on the main thread, an
// exception never leaves it for the module, and the handles it is given are checked against the
// live objects before they are used.
#include <cxxabi.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

#include "actors/base_object.h"
#include "korvane/plugin.h"
#include "shared/identity.h"

class TPlayObject;
class TNormNpc;
class TMerchant;
class TEnvirnoment;
class TGUild;
class TMagicManager;

namespace plug_exports {

bool on_main_thread();
// Logs, once per export, a call made off the main thread.
void refuse_off_thread(const char* name);
void log_exception(const char* name, const char* what);

// The handles checked lately, by address, each with a watch on its identity's slot. Only a hint:
// a watch stops holding once the actor is freed (its slot then holds nothing, or another object
// or generation), and the address is looked up again under the registry's lock.
// Used on the main thread only (every export's body runs there).
// 8192 sets of two ways, the newer first (256 KB): a world of thousands of actors rarely meets
// three in a set.
constexpr unsigned kCheckedSetBits = 13;
extern IdentityRegistry::SlotWatch g_checked[size_t{1} << kCheckedSetBits][2];
// The locked lookup of a handle the hint did not hold; a live one enters the set.
TBaseObject* live_actor_looked_up(const TBaseObject* handle, IdentityRegistry::SlotWatch* set);

// The creature or player the handle names, when it is a live one; else nullptr.
inline TBaseObject* live_actor(const TBaseObject* handle) {
  if (!handle) return nullptr;
  const MapActor* as_registered = handle;
  // Actors lie a fixed stride apart in their pool: the multiplication's high bits fold every
  // bit of the address into the set number.
  const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(as_registered)) * 0x9E3779B97F4A7C15ull;
  IdentityRegistry::SlotWatch* set = g_checked[key >> (64 - kCheckedSetBits)];
  if (IdentityRegistry::Holds(set[0], as_registered) || IdentityRegistry::Holds(set[1], as_registered)) [[likely]]
    return const_cast<TBaseObject*>(handle);
  return live_actor_looked_up(handle, set);
}
TPlayObject* live_player(const TPlayObject* handle);
TNormNpc* live_npc(const TNormNpc* handle);
TMerchant* live_merchant(const TMerchant* handle);
// A map the map manager lists, a guild the guild registry lists, the running magic manager.
TEnvirnoment* live_map(const TEnvirnoment* handle);
TGUild* live_guild(const TGUild* handle);
TMagicManager* live_magic_manager(const TMagicManager* handle);

// The objects a module made with a create export, which only the matching free export frees.
enum class Created : uint8_t { Creature, Player, WorldEngine };
void note_created(const void* object, Created kind);
bool was_created(const void* object, Created kind);
void forget_created(const void* object);
// The line of a refused call (through the limiter: a module may call it in a loop).
void log_refused(const char* name, const char* why);

// A length-prefixed copy of at most cap (and 255) bytes into the export's own buffer.
inline const char* prefixed(char (&buffer)[256], std::string_view text, size_t cap = 255) {
  const size_t n = text.size() < cap ? text.size() : (cap < 255 ? cap : 255);
  buffer[0] = static_cast<char>(static_cast<uint8_t>(n));
  if (n > 0) std::memcpy(buffer + 1, text.data(), n);
  return buffer;
}

// Runs the body and returns its result, or `empty` off the main thread or on an exception.
template <typename R, typename Body>
R guarded(const char* name, R empty, Body&& body) {
  if (!on_main_thread()) {
    refuse_off_thread(name);
    return empty;
  }
  try {
    return body();
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (const std::exception& e) {
    log_exception(name, e.what());
  } catch (...) {
    log_exception(name, nullptr);
  }
  return empty;
}

template <typename Body>
void guarded_void(const char* name, Body&& body) {
  guarded(name, 0, [&] {
    body();
    return 0;
  });
}

// A text argument: null reads as the empty text.
inline std::string_view text_of(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// An optional creature argument: null stays null (true); a handle that names no live creature
// gives false.
inline bool optional_actor(TBaseObject* handle, TBaseObject*& out) {
  out = handle ? live_actor(handle) : nullptr;
  return !handle || out;
}

// Runs the body on the live creature or player the handle names; the empty result otherwise.
template <typename R, typename Body>
R on_actor(const char* name, TBaseObject* handle, R empty, Body&& body) {
  return guarded<R>(name, empty, [&]() -> R {
    TBaseObject* actor = live_actor(handle);
    return actor ? body(*actor) : empty;
  });
}
template <typename Body>
void on_actor_void(const char* name, TBaseObject* handle, Body&& body) {
  guarded_void(name, [&] {
    if (TBaseObject* actor = live_actor(handle)) body(*actor);
  });
}
template <typename R, typename Body>
R on_player(const char* name, TPlayObject* handle, R empty, Body&& body) {
  return guarded<R>(name, empty, [&]() -> R {
    TPlayObject* player = live_player(handle);
    return player ? body(*player) : empty;
  });
}
template <typename Body>
void on_player_void(const char* name, TPlayObject* handle, Body&& body) {
  guarded_void(name, [&] {
    if (TPlayObject* player = live_player(handle)) body(*player);
  });
}

}  // namespace plug_exports

// Every export is defined through these, so that its name reaches the guard and its signature
// is the one the header declares.
#define KORVANE_EXPORT_NAME(name) #name
