#pragma once
// Every call into a plug-in's code goes through CallModule or CallPlugIn: the call is marked for
// the report of a fatal signal, a C++ exception that leaves it is caught and logged as
// "[Exception]" with the module and the hook, and the call then counts as not made (the caller's
// built-in behaviour runs, a check refuses); a call that takes more than kSlowPlugInCallMs is
// logged with its module and hook.
#include <cxxabi.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/fatal_signals.h"

constexpr int64_t kSlowPlugInCallMs = 100;

namespace plugin_call_detail {
int64_t call_started();
void call_finished(int module, const char* hook, int64_t started);
void call_failed(int module, const char* hook, const char* what);
}  // namespace plugin_call_detail

// The result of a call: for a procedure without a result, whether the call was made; else the
// result, or none when the call failed.
template <typename R>
using PlugInResult = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

// Calls a procedure of the module (an index of the module table, -1 when unknown).
template <typename R, typename... P, typename... A>
PlugInResult<R> CallModule(int module, const char* hook, R (*proc)(P...), A&&... args) {
  if (!proc) return PlugInResult<R>{};
  PlugInCallScope scope(module, hook);
  const int64_t started = plugin_call_detail::call_started();
  try {
    if constexpr (std::is_void_v<R>) {
      proc(std::forward<A>(args)...);
      plugin_call_detail::call_finished(module, hook, started);
      return true;
    } else {
      R result = proc(std::forward<A>(args)...);
      plugin_call_detail::call_finished(module, hook, started);
      return PlugInResult<R>(result);
    }
  } catch (abi::__forced_unwind&) {
    throw;  // a thread being cancelled must unwind
  } catch (const std::exception& e) {
    plugin_call_detail::call_failed(module, hook, e.what());
  } catch (...) {
    plugin_call_detail::call_failed(module, hook, nullptr);
  }
  return PlugInResult<R>{};
}

// Calls a hook; its module is the one whose code holds the procedure.
template <typename R, typename... P, typename... A>
PlugInResult<R> CallPlugIn(const char* hook, R (*proc)(P...), A&&... args) {
  if (!proc) return PlugInResult<R>{};
  return CallModule(TrackedModuleOf(proc), hook, proc, std::forward<A>(args)...);
}
