/*
 * Holds the current hero rules the same way, with a default object standing in whenever none are
 * installed, so callers need no null test.
 */
#include "engine/hero_rules.h"

namespace {
THeroRules g_default_rules;
THeroRules* g_rules = &g_default_rules;
}  // namespace

// Only the pointer is stored, so installed rules must stay alive until they are replaced.
void SetHeroRules(THeroRules* Rules) { g_rules = Rules ? Rules : &g_default_rules; }

THeroRules& HeroRules() { return *g_rules; }
