#include "actors/actor_hooks.h"

TActorHooks ActorHooks;

namespace {
TMapEntryRules g_default_rules;
TMapEntryRules* g_rules = &g_default_rules;
TSpellEngine* g_spell_engine = nullptr;
}  // namespace

void SetSpellEngine(TSpellEngine* Engine) { g_spell_engine = Engine; }

TSpellEngine* SpellEngine() { return g_spell_engine; }

void SetMapEntryRules(TMapEntryRules* Rules) { g_rules = Rules ? Rules : &g_default_rules; }

TMapEntryRules& MapEntryRules() { return *g_rules; }
