#pragma once
// What every exported function does around its body: it runs only on the main thread, an
// exception never leaves it for the module, and the handles it is given are checked against the
// live objects before they are used.
#include <cxxabi.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

#include "korvane/plugin.h"

class TBaseObject;
class TPlayObject;

namespace plug_exports {

bool on_main_thread();
// Logs, once per export, a call made off the main thread.
void refuse_off_thread(const char* name);
void log_exception(const char* name, const char* what);

// The creature or player the handle names, when it is a live one; else nullptr.
TBaseObject* live_actor(const TBaseObject* handle);
TPlayObject* live_player(const TPlayObject* handle);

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

}  // namespace plug_exports

// Every export is defined through these, so that its name reaches the guard and its signature
// is the one the header declares.
#define KORVANE_EXPORT_NAME(name) #name
