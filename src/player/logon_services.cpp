/*
 * Keeps one unowned pointer to the logon answers, falling back to built-in defaults.
 */
#include "player/logon_services.h"

namespace {
TLogonServices g_defaults;
TLogonServices* g_services = nullptr;
}  // namespace

void SetLogonServices(TLogonServices* Services) { g_services = Services; }
TLogonServices& LogonServices() { return g_services ? *g_services : g_defaults; }
