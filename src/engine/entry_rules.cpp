/*
 * Holds the current entry rules behind a pointer that is never null: it starts at a default object
 * and returns to it when nullptr is installed.
 */
#include "engine/entry_rules.h"

namespace {
TEntryRules g_default_rules;
TEntryRules* g_rules = &g_default_rules;
}  // namespace

// The caller keeps ownership and must install nullptr before freeing its rules.
void SetEntryRules(TEntryRules* Rules) { g_rules = Rules ? Rules : &g_default_rules; }

TEntryRules& EntryRules() { return *g_rules; }
