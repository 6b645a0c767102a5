/*
 * Times calls into plug-ins and logs those that ran long or threw, naming the module and the hook.
 */
#include "shared/plugin_call.h"

#include <string>

#include "platform/clock.h"
#include "shared/logs.h"

namespace plugin_call_detail {

int64_t call_started() { return GetTickCount(); }

void call_finished(int module, const char* hook, int64_t started) {
  const int64_t took = GetTickCount() - started;
  if (took <= kSlowPlugInCallMs) return;
  MainOutLimited("slow plug-in call", "plug-in " + TrackedModuleText(module) + ": " + hook + " took " +
                                          std::to_string(took) + " ms");
}

void call_failed(int module, const char* hook, const char* what) {
  std::string line = "[Exception] plug-in " + TrackedModuleText(module) + ": " + hook;
  // what is null when the thrown object was no std::exception; the line then ends at the hook.
  if (what && *what) line += std::string(": ") + what;
  MainOutLimited("plug-in failure", line);
}

}  // namespace plugin_call_detail
