// The summoned elf and its warrior form changing into each other.
#include <gtest/gtest.h>

#include "monster_world.h"

namespace {

// Follows a summoned elf as it swaps between its calm form and its warrior form. Each change makes
// a new body and turns the old one into a ghost, so the tests find the current form through the
// master's slave list. summoned_elf() sets the master and links both sides, changed_in_a_fight()
// gives the master a target and runs one turn, and hero is null until one of them has been called.
class Elves : public MonsterWorld {
protected:
  // An elf summoned by the hero (standing at 52, 50), serving for a long while.
  TElfMonster* summoned_elf() {
    hero = player(52, 50);
    auto* elf = monster<TElfMonster>("Elf", 50, 50);
    if (!elf) return nullptr;
    elf->Master = hero;
    // Set far beyond the longest run here, about a minute, so the elf's loyalty cannot end during
    // a test.
    elf->dwMasterRoyaltyTick = GetTickCount() + 100000000;
    elf->btSlaveMakeLevel = 1;
    elf->nFixColor = 3;
    hero->SlaveList.emplace_back(elf);
    return elf;
  }
  // The warrior the elf became when its master took a target.
  TElfWarriorMonster* changed_in_a_fight() {
    TElfMonster* elf = summoned_elf();
    if (!elf) return nullptr;
    hero->SetTargetCreat(player(60, 60, "Enemy"));
    turn(elf);
    return only_slave_as_warrior();
  }
  TElfWarriorMonster* only_slave_as_warrior() {
    // The size is checked before the first entry is read. Null means no slave, more than one, or
    // one that is not in warrior form.
    return hero->SlaveList.size() == 1 ? dynamic_cast<TElfWarriorMonster*>(hero->SlaveList[0].get()) : nullptr;
  }

  TestPlayer* hero = nullptr;
};

TEST_F(Elves, AnElfEmergesAndTurnsIntoItsWarriorWhenItsMasterFights) {
  TElfMonster* elf = summoned_elf();
  ASSERT_NE(elf, nullptr);
  EXPECT_EQ(elf->boUnseen, 1);
  turn(elf);
  EXPECT_EQ(elf->boUnseen, 0);  // out on its first turn, and calm
  EXPECT_EQ(elf->boGhost, 0);
  // Emptying the queue here means that the dig-up message found at the end comes from the change.
  drain(hero);
  TestPlayer* enemy = player(60, 60, "Enemy");
  hero->SetTargetCreat(enemy);
  turn(elf);
  EXPECT_EQ(elf->boGhost, 1);
  EXPECT_EQ(elf->boDeath, 1);
  EXPECT_TRUE(elf->Master.empty());
  // The master's list never holds both forms.
  TElfWarriorMonster* warrior = only_slave_as_warrior();
  ASSERT_NE(warrior, nullptr);
  EXPECT_EQ(warrior->sCharName.str(), "Elf1");
  EXPECT_TRUE(warrior->Master.is(hero));
  EXPECT_EQ(warrior->boUnseen, 0);
  EXPECT_EQ(warrior->boEmergePending, 0);
  EXPECT_EQ(warrior->nFixColor, 3);
  EXPECT_EQ(warrior->nNextHitTime, 1400);  // by its slave level
  EXPECT_EQ(warrior->dwCalmSinceTick, GetTickCount());
  EXPECT_FALSE(of(drain(hero), RM_DIGUP).empty());
}

TEST_F(Elves, AWarriorCalmForAMinuteTurnsBackIntoTheElf) {
  TElfWarriorMonster* warrior = changed_in_a_fight();
  ASSERT_NE(warrior, nullptr);
  hero->DelTargetCreat();
  // 59 seconds fall short of the calm minute, and the 2 seconds of the later turn carry it past.
  run_for({warrior}, 59000);
  EXPECT_EQ(warrior->boGhost, 0);
  drain(hero);
  turn(warrior, 2000);
  EXPECT_EQ(warrior->boGhost, 1);
  ASSERT_EQ(hero->SlaveList.size(), 1u);
  auto* back = dynamic_cast<TElfMonster*>(hero->SlaveList[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->sCharName.str(), "Elf");
  EXPECT_EQ(back->boUnseen, 0);
  EXPECT_EQ(back->boEmergePending, 0);
  EXPECT_EQ(back->nWalkSpeed, 450);
  const auto msgs = drain(hero);
  EXPECT_EQ(of(msgs, RM_GOUNDER).size(), 1u);
  const auto face = of(msgs, RM_CHANGEFACE);
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0]->nParam1, ActorParam(back));
  // The message names the new body first and the one it replaces second.
  EXPECT_EQ(face[0]->nParam2, ActorParam(warrior));
}

TEST_F(Elves, AWarriorThatIsNotCalmStaysAndADeadElfIsAGhostTwoSecondsLater) {
  TElfWarriorMonster* warrior = changed_in_a_fight();
  ASSERT_NE(warrior, nullptr);
  // The master still has its target here, so more than a minute passes without the change back.
  run_for({warrior}, 61000);
  EXPECT_EQ(warrior->boGhost, 0);
  warrior->WAbility.HP = 0;
  warrior->Die();
  // 1800 ms and then 300 more bracket the two seconds after death.
  turn(warrior, 1800);
  EXPECT_EQ(warrior->boGhost, 0);
  turn(warrior, 300);
  EXPECT_EQ(warrior->boGhost, 1);
}

}  // namespace
