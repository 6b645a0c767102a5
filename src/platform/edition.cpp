/*
 * Holds the process-wide edition number; anything but 2 becomes 1.
 */
#include "platform/edition.h"

namespace {
int g_edition = 1;
}

int Edition() { return g_edition; }
void set_edition(int edition) { g_edition = edition == 2 ? 2 : 1; }
