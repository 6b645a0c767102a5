// The hero's answers to the engine: making a loaded hero in front of its master and binding it,
// its login, mode and joint energy, and its save record.
#include "creatures/hero_rules.h"

#include <cstdlib>

#include "creatures/hero_object.h"
#include "engine/hero_rules.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "player/play_object.h"

namespace {

// A hero serves for as long as its master keeps it in the world.
constexpr int32_t kHeroServiceSeconds = 1000;
// How far around its master a hero looks for a free cell when the one in front is taken.
constexpr int kHeroPlaceRange = 3;

// The master's front cell, else the nearest free cell around the master; the front cell when
// none is free (the placement then searches the map as for any creature).
void hero_cell(TPlayObject& Owner, int32_t& x, int32_t& y) {
  Owner.GetFrontPosition(x, y);
  const TEnvirnoment* envir = Owner.PEnvir;
  if (!envir || envir->CellIsWalkable(x, y, false)) return;
  for (int r = 1; r <= kHeroPlaceRange; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;  // the ring of distance r only
        if (envir->CellIsWalkable(Owner.nCurrX + dx, Owner.nCurrY + dy, false)) {
          x = Owner.nCurrX + dx;
          y = Owner.nCurrY + dy;
          return;
        }
      }
}

THeroObject* as_hero(TBaseObject& actor) { return dynamic_cast<THeroObject*>(&actor); }
const THeroObject* as_hero(const TBaseObject& actor) { return dynamic_cast<const THeroObject*>(&actor); }

class HeroRulesOfCreatures final : public THeroRules {
public:
  TBaseObject* MakeHero(TPlayObject& Owner, const THumanRcd& Record) override {
    if (!UserEngine) return nullptr;
    int32_t x = 0, y = 0;
    hero_cell(Owner, x, y);
    TBaseObject* hero = UserEngine->SpawnHero(&Owner, x, y, Record);
    if (!hero) return nullptr;
    hero->BindToMaster(&Owner, kHeroServiceSeconds, static_cast<uint8_t>(Owner.Ability.Level & 0xFF),
                       static_cast<uint8_t>(Owner.Ability.MaxExp & 0xFF));
    return hero;
  }
  void HeroLogin(TBaseObject& Hero) override {
    if (THeroObject* hero = as_hero(Hero)) hero->HeroLogin();
  }
  uint8_t HeroMode(const TBaseObject& Hero) override {
    const THeroObject* hero = as_hero(Hero);
    return hero ? hero->btHeroMode : 0;
  }
  int32_t HeroJointPoint(const TBaseObject& Hero) override {
    const THeroObject* hero = as_hero(Hero);
    return hero ? hero->nJointPoint : 0;
  }
  bool FillHeroRecord(TBaseObject& Hero, THumanRcd& Record) override {
    const THeroObject* hero = as_hero(Hero);
    if (!hero) return false;
    hero->FillHeroRecord(Record);
    return true;
  }
};

HeroRulesOfCreatures g_rules;

}  // namespace

void InstallHeroRules() { SetHeroRules(&g_rules); }

void RemoveHeroRules() {
  if (&HeroRules() == &g_rules) SetHeroRules(nullptr);
}
