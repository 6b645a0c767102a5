// The town guard: whom it takes for a wrongdoer, and its strike from the cell behind the target
// that leaves its own cell unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "actors/animal_object.h"
#include "npc/norm_npc.h"
#include "shared/config.h"

namespace {

// Drives one guard at (20, 20) by hand and checks whom it may attack and what a strike does to it,
// its target and the map. The two other actors become players, monsters or animals through
// btRaceServer. Tests set dwHitTick and move the clock to let the attack interval pass or to hold
// it, then call GuardStrike() alone or the whole Run(). The destructor clears the targets of both
// actors before the members go.
class SuperGuard : public ActorTest {
protected:
  SuperGuard() {
    map = make_map("town", 40, 40);
    guard.sCharName = "Guard";
    make_alive(&guard, 1000);
    guard.WAbility.DC = guard.Ability.DC = MakeLong(uint16_t{40}, uint16_t{40});
    guard.btHitPoint = 100;
    place(&guard, map, 20, 20);
    guard.btDirection = 4;
  }
  ~SuperGuard() override {
    for (TAnimalObject* a : {&player, &monster}) a->TargetCret.clear();
  }
  // The guard sees the actor.
  void sees(TBaseObject* actor) { guard.VisbleActors.append({actor, 1}); }

  TEnvirnoment* map = nullptr;
  TSuperGuard guard;
  TAnimalObject player, monster;
};

TEST_F(SuperGuard, WrongdoersAreRedNamesAndMonstersNoScriptPlaced) {
  struct Case {
    const char* what;
    uint8_t race;
    int32_t pk;
    bool mission, allow_copies;
    bool wrongdoer;
  } cases[] = {
      {"a player of 199 points", RC_PLAYOBJECT, 199, false, false, false},
      {"a player of 200 points", RC_PLAYOBJECT, 200, false, false, true},
      {"a monster", RC_MONSTER, 0, false, false, true},
      {"a monster with a destination", RC_MONSTER, 0, true, false, false},
      {"an animal", RC_ANIMAL, 0, false, false, false},
      {"a red hero", RC_HEROOBJECT, 500, false, true, false},
      {"a player-like monster", RC_PLAYMOSTER, 0, false, false, false},
      {"a player-like monster guards may attack", RC_PLAYMOSTER, 0, false, true, true},
  };
  for (const Case& c : cases) {
    // One actor serves all rows, so each row sets every value again.
    player.btRaceServer = c.race;
    player.nPkPoint = c.pk;
    player.boMission = c.mission;
    Config.boAllowGuardAttack = c.allow_copies;
    EXPECT_EQ(TSuperGuard::IsWrongdoer(&player), c.wrongdoer) << c.what;
  }
}

TEST_F(SuperGuard, TheGuardStrikesARedNameFromBehindItAndStaysOnItsCell) {
  player.btRaceServer = RC_PLAYOBJECT;
  player.nPkPoint = 200;
  make_alive(&player, 500);
  place(&player, map, 24, 20);
  player.btDirection = 6;  // facing west: the cell behind it is (25, 20)
  sees(&player);
  // A last strike at tick 0 and a clock moved on by 10000 ms put the guard past its attack
  // interval.
  guard.dwHitTick = 0;
  clock.advance(10000);
  guard.Run();
  EXPECT_TRUE(guard.TargetCret.is(&player));
  EXPECT_LT(player.WAbility.HP, 500);
  EXPECT_TRUE(player.LastHiter.is(&guard));
  EXPECT_EQ(guard.nCurrX, 20);
  EXPECT_EQ(guard.nCurrY, 20);
  EXPECT_EQ(guard.btDirection, 4);
  // The map's own record is checked besides the coordinates: the guard still stands on its cell,
  // and nobody is left behind the target.
  EXPECT_EQ(map->ActorAt(20, 20, true), static_cast<MapActor*>(&guard));
  EXPECT_EQ(map->ActorAt(25, 20, true), nullptr);
  // The strike was shown from the cell behind the target, facing it.
  int shown = 0;
  for (const TProcessMessage& m : drain(&player))
    if (m.wIdent == RM_HIT) {
      ++shown;
      // The target looks west, so from behind, at x = 24 + 1 = 25, the guard strikes in direction
      // 6 as well.
      EXPECT_EQ(m.wParam, 6);
      EXPECT_EQ(m.nParam1, 25);
      EXPECT_EQ(m.nParam2, 20);
    }
  EXPECT_EQ(shown, 1);
}

TEST_F(SuperGuard, AGuardKeepsNoMasterAndDropsATargetOnAnotherMap) {
  TEnvirnoment* other = make_map("other", 20, 20);
  monster.btRaceServer = RC_MONSTER;
  make_alive(&monster, 100);
  place(&monster, other, 5, 5);
  guard.Master = &player;
  guard.TargetCret = &monster;
  guard.dwHitTick = 0;
  clock.advance(10000);
  // False means that there is no target to strike: the monster is on another map, so the guard
  // forgets it unhurt. The master goes only with the Run() below.
  EXPECT_FALSE(guard.GuardStrike());
  EXPECT_EQ(guard.TargetCret.get(), nullptr);
  guard.Run();
  EXPECT_EQ(guard.Master.get(), nullptr);
  EXPECT_EQ(monster.WAbility.HP, 100);
}

TEST_F(SuperGuard, BeforeItsAttackIntervalTheGuardWaits) {
  monster.btRaceServer = RC_MONSTER;
  make_alive(&monster, 100);
  place(&monster, map, 21, 20);
  guard.TargetCret = &monster;
  // The last strike is now, so no time has passed. GuardStrike() still returns true, since the
  // target is valid and kept, but no blow falls.
  guard.dwHitTick = GetTickCount();
  EXPECT_TRUE(guard.GuardStrike());
  EXPECT_EQ(monster.WAbility.HP, 100);
}

}  // namespace
