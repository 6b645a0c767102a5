/*
 * Holds one process-wide receiver pointer, null until set and not owned here.
 */
#include "gate/gate_events.h"

namespace {
GateEvents* g_gate_events = nullptr;
}

GateEvents* gate_events() { return g_gate_events; }
void set_gate_events(GateEvents* events) { g_gate_events = events; }
