#pragma once
// What player entry, the player walk and the logon ask of the hero companion, which lives above
// the engine: making a loaded hero beside its master, its login, its mode and joint energy, and its
// save record. The hero's library installs its answers at start-up; until then no hero is made.
#include <cstdint>

class TBaseObject;
class TPlayObject;
struct THumanRcd;

class THeroRules {
public:
  virtual ~THeroRules() = default;

  // Makes the player's hero from its loaded record and places it beside the player (the hero
  // list owns it); nullptr when none could be made.
  virtual TBaseObject* MakeHero(TPlayObject& Owner, const THumanRcd& Record) { return nullptr; }
  virtual void HeroLogin(TBaseObject& Hero) {}
  // 0 follow, 1 attack, 2 rest.
  virtual uint8_t HeroMode(const TBaseObject& Hero) { return 0; }
  // The energy of the hero's joint magic.
  virtual int32_t HeroJointPoint(const TBaseObject& Hero) { return 0; }
  // Fills a hero's record for its save; false when the actor is no hero.
  virtual bool FillHeroRecord(TBaseObject& Hero, THumanRcd& Record) { return false; }
};

// The installed rules; nullptr puts the defaults back.
void SetHeroRules(THeroRules* Rules);
THeroRules& HeroRules();
