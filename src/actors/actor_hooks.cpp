#include "actors/actor_hooks.h"

#include <algorithm>

#include "actors/base_object.h"
#include "platform/clock.h"

TActorHooks ActorHooks;

namespace {
TMapEntryRules g_default_rules;
TMapEntryRules* g_rules = &g_default_rules;
}  // namespace

void SetMapEntryRules(TMapEntryRules* Rules) { g_rules = Rules ? Rules : &g_default_rules; }

TMapEntryRules& MapEntryRules() { return *g_rules; }

namespace {
constexpr int kStatusTransparent = 8;
TActorSpells g_default_spells;
TActorSpells* g_spells = &g_default_spells;
}  // namespace

bool TActorSpells::MagMakePrivateTransparent(TBaseObject* Actor, int32_t nSeconds) {
  if (!Actor || Actor->wStatusTimeArr[kStatusTransparent] > 0) return false;
  const int32_t old_status = Actor->nCharStatus;
  Actor->wStatusTimeArr[kStatusTransparent] = static_cast<uint16_t>(std::clamp(nSeconds, 0, 65535));
  Actor->dwStatusArrTick[kStatusTransparent] = GetTickCount();
  Actor->nCharStatus = Actor->GetCharStatus();
  if (Actor->nCharStatus != old_status) Actor->StatusChanged();
  Actor->boHideMode = 1;
  Actor->boTransparent = 1;
  return true;
}

void SetActorSpells(TActorSpells* Spells) { g_spells = Spells ? Spells : &g_default_spells; }

TActorSpells& ActorSpells() { return *g_spells; }
