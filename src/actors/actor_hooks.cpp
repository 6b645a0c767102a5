#include "actors/actor_hooks.h"

TActorHooks ActorHooks;

namespace {
TMapEntryRules g_default_rules;
TMapEntryRules* g_rules = &g_default_rules;
}  // namespace

void SetMapEntryRules(TMapEntryRules* Rules) { g_rules = Rules ? Rules : &g_default_rules; }

TMapEntryRules& MapEntryRules() { return *g_rules; }
