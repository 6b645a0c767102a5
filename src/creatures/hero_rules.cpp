// The hero's answers to the engine: making a loaded hero in front of its master and binding it,
// its login, mode and joint energy, and its save record.
#include "creatures/hero_rules.h"

#include "creatures/hero_object.h"
#include "engine/hero_rules.h"
#include "engine/user_engine.h"
#include "player/play_object.h"

namespace {

// A hero serves for as long as its master keeps it in the world.
constexpr int32_t kHeroServiceSeconds = 1000;

THeroObject* as_hero(TBaseObject& actor) { return dynamic_cast<THeroObject*>(&actor); }
const THeroObject* as_hero(const TBaseObject& actor) { return dynamic_cast<const THeroObject*>(&actor); }

class HeroRulesOfCreatures final : public THeroRules {
public:
  TBaseObject* MakeHero(TPlayObject& Owner, const THumanRcd& Record) override {
    if (!UserEngine) return nullptr;
    int32_t x = 0, y = 0;
    Owner.GetFrontPosition(x, y);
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
