// A probe plug-in written in C++ whose hook throws: the server must catch what leaves it. Built
// twice: probe_throw, and probe_throw_init (PROBE_THROW_INIT), whose Init supplies a procedure,
// registers a start procedure and sets two hooks through a procedure the test offers, and then
// throws.
#include <cstring>
#include <stdexcept>

#include "korvane/plugin.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TPlugAddLog add_log;

void say(const char* text) {
  char line[128] = "Probe throw: ";
  std::strncat(line, text, sizeof line - std::strlen(line) - 1);
  add_log(line, static_cast<int32_t>(std::strlen(line)), 1);
}

void decrypt(const char*, char* dest, int32_t) { dest[0] = '!'; }

uint8_t start() {
  say("started");
  return 1;
}

uint8_t user_cmd(TPlayObject*, const char*, const char*, const char*, const char*, const char*, const char*,
                 const char*, const char*) {
  return 1;
}

}  // namespace

// An ObjectDie hook that fails.
PROBE_EXPORT int32_t probe_throwing_hook(TBaseObject*) { throw std::runtime_error("the probe's hook failed"); }

// Offered by the test as "ProbeSetHooks": sets the ObjectDie hook and the UserCmd family with the
// given procedures for the module whose Init runs.
using TProbeSetHooks = void (*)(TPlugProc object_die, TPlugProc user_cmd);

PROBE_EXPORT const char* Init(intptr_t, TPlugAddLog log, TPlugFindEngineProc find, TPlugSetProc set,
                              THostTableAccessor table) {
  add_log = log;
#if defined(PROBE_THROW_INIT)
  set(reinterpret_cast<void*>(decrypt), "DeCryptString", 13);
  reinterpret_cast<TPlugAddStartProc>(table(KORVANE_HOST_ADD_START_PROC))(start);
  if (auto set_hooks = reinterpret_cast<TProbeSetHooks>(find("ProbeSetHooks", 13)))
    set_hooks(reinterpret_cast<TPlugProc>(probe_throwing_hook), reinterpret_cast<TPlugProc>(user_cmd));
  throw std::runtime_error("the probe's Init failed");
#else
  (void)find, (void)set, (void)table, (void)decrypt, (void)start, (void)user_cmd;
  say("loaded");
  return "Probe throw";
#endif
}
