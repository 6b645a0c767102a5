/*
 * Holds the process-wide slots for map rules, death scripts and the spell engine, and starts an
 * actor's transparency. Rules and scripts fall back to default objects, so their getters return
 * references; SpellEngine may return nullptr.
 */
#include "actors/actor_hooks.h"

#include <algorithm>

#include "actors/base_object.h"
#include "platform/clock.h"

TActorHooks ActorHooks;

namespace {
TMapEntryRules g_default_rules;
TMapEntryRules* g_rules = &g_default_rules;
TDeathScripts g_default_death_scripts;
TDeathScripts* g_death_scripts = &g_default_death_scripts;
TSpellEngine* g_spell_engine = nullptr;
}  // namespace

void SetSpellEngine(TSpellEngine* Engine) { g_spell_engine = Engine; }

TSpellEngine* SpellEngine() { return g_spell_engine; }

// Only the pointer is kept, so the object must outlive its installation.
void SetMapEntryRules(TMapEntryRules* Rules) { g_rules = Rules ? Rules : &g_default_rules; }

TMapEntryRules& MapEntryRules() { return *g_rules; }

void SetDeathScripts(TDeathScripts* Scripts) { g_death_scripts = Scripts ? Scripts : &g_default_death_scripts; }

TDeathScripts& DeathScripts() { return *g_death_scripts; }

namespace {
constexpr int kStatusTransparent = 8;
}  // namespace

bool MakeTransparent(TBaseObject* Actor, int32_t nSeconds) {
  if (!Actor || Actor->wStatusTimeArr[kStatusTransparent] > 0) return false;
  // Kept so that StatusChanged is called only when the recomputed word differs.
  const int32_t old_status = Actor->nCharStatus;
  // The timer has 16 bits: 70000 seconds becomes 65535 instead of wrapping to 4464.
  Actor->wStatusTimeArr[kStatusTransparent] = static_cast<uint16_t>(std::clamp(nSeconds, 0, 65535));
  Actor->dwStatusArrTick[kStatusTransparent] = GetTickCount();
  Actor->nCharStatus = Actor->GetCharStatus();
  if (Actor->nCharStatus != old_status) Actor->StatusChanged();
  Actor->boHideMode = 1;
  Actor->boTransparent = 1;
  return true;
}
