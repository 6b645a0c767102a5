// The attack routines of the magic manager: whom each one strikes, with what power, after what
// delay, what it answers and what it changes by reference; the fire grounds they lay.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "maps/event.h"
#include "shared/items.h"
#include "spell_world.h"

namespace {

// Each test lays out actors around the caster, who stands at (30, 30), calls one routine through
// m(), then moves the clock on and reads the outcome from message queues, hit points, status
// arrays or the event list. Strikes that wait are found in the caster's own queue as
// RM_AREASTRIKE, while direct hits are found in the victim's as RM_MAGSTRUCK. The waits given to
// strikes_after add up, since every call carries on from where the clock already stands. Dice are
// scripted through random.values in the order the routine draws them, so a draw added to or moved
// within a routine shifts the meaning of those lists.
class AttackSpells : public SpellWorld {
protected:
  AttackSpells() {
    // Each ability has equal ends, so its roll is fixed, and the three values differ. A power of
    // 7, 4 or 6 in a test therefore shows at once which ability the routine used.
    caster->WAbility.MC = AbilityPair(7, 7);  // every roll of the magic's power gives 7
    caster->WAbility.SC = AbilityPair(4, 4);
    caster->WAbility.DC = AbilityPair(6, 6);
  }

  // The delayed strikes the caster queued, due by the given time.
  std::vector<Seen> strikes_after(int64_t ms) { return messages_of(caster_messages_after(ms), RM_AREASTRIKE); }
  static std::vector<TProcessMessage> hits_on(TBaseObject* victim) {
    // Taking empties the victim's queue, so a second call sees only what came later. Due messages
    // of other kinds are taken out along with the hits and dropped by the filter, so a test that
    // also wants the poison must read the hits before the poison falls due.
    return messages_of(take_messages(victim), RM_MAGSTRUCK);
  }
  TMagicManager& m() { return *MagicManager; }
  // The events of the event manager on a cell, in the order they were laid.
  static std::vector<TEvent*> events_at(int x, int y) {
    std::vector<TEvent*> out;
    for (int i = 0; i < EventManager->EventList.Count(); ++i) {
      TEvent* e = EventManager->EventList[i];
      // Several fires can share a cell, as the fire patterns do on the caster's own, so all
      // matches are collected and tests check the size before relying on a single one.
      if (e->nX == x && e->nY == y) out.push_back(e);
    }
    return out;
  }
};

// The aim is one cell below the target and still hits, so a bolt tolerates a small error of aim.
TEST_F(AttackSpells, AFireballStrikesItsTargetFromTheCasterAfterItsDelay) {
  TAnimalObject* target = monster_at(33, 30);
  // The routine takes its target as a reference to a base pointer, which it may set to null. A
  // separate variable keeps the test's own pointer intact for the comparisons.
  TBaseObject* aimed = target;
  EXPECT_TRUE(m().MagMakeFireball(caster.get(), learn(1), 33, 31, aimed));
  EXPECT_EQ(aimed, target);
  // Together the two calls pin the delay to the millisecond: nothing is due at 599, and one more
  // makes 600.
  EXPECT_TRUE(strikes_after(599).empty());
  const auto strikes = strikes_after(1);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].wParam, 7);
  // The strike carries the aimed point (33, 31), not the cell (33, 30) on which the target stands.
  EXPECT_EQ(strikes[0].nParam1, MakeLong(33, 31));
  EXPECT_EQ(strikes[0].nParam2, 2);
  EXPECT_EQ(strikes[0].nParam3, ActorParam(target));
}

TEST_F(AttackSpells, ABoltThatFailsATestClearsItsTarget) {
  TAnimalObject* target = monster_at(33, 30);
  TUserMagic* um = learn(1);
  struct Case {
    const char* what;
    int aim_x;
    int8_t anti_magic;
    bool wall;
  };
  // Each of the first three cases breaks one condition alone: an aim two cells off, a dodge on a
  // draw of 0 against a resistance of 1, and a closed cell on the line. The last has the same draw
  // of 0 and must still hit.
  for (const Case c : {Case{"beside", 35, 0, false}, Case{"dodged", 33, 1, false}, Case{"a wall between", 33, 0, true},
                       Case{"a negative resistance never dodges", 33, -5, false}}) {
    SCOPED_TRACE(c.what);
    // The field is unsigned, so -5 is stored as 251. Compared as unsigned, that would beat a draw
    // of 0 and count as a dodge; the last case holds only while the routine reads the value as
    // signed.
    target->nAntiMagic = static_cast<uint8_t>(c.anti_magic);
    // Set on every pass, so the wall of the third case is open again for the fourth.
    field->SetCellOpen(32, 30, !c.wall);
    random.values = {0};
    TBaseObject* aimed = target;
    const bool hit = c.anti_magic < 0;
    EXPECT_EQ(m().MagMakeFireball(caster.get(), um, c.aim_x, 30, aimed), hit);
    EXPECT_EQ(aimed, hit ? target : nullptr);
    // This also drains the caster's queue, so a strike from one case cannot be counted in the
    // next.
    EXPECT_EQ(strikes_after(600).size(), hit ? 1u : 0u);
  }
}

TEST_F(AttackSpells, TheFireballAnswersWhetherItsTargetIsAMonster) {
  TAnimalObject* guard = monster_at(32, 30, 5, RC_GUARD);
  TBaseObject* aimed = guard;
  EXPECT_FALSE(m().MagMakeFireball(caster.get(), learn(1), 32, 30, aimed));
  // Not a proper target of a player: missed and cleared.
  EXPECT_EQ(aimed, nullptr);
  TAnimalObject* deer = monster_at(32, 31, 5, RC_ANIMAL);
  aimed = deer;
  EXPECT_TRUE(m().MagMakeFireball(caster.get(), learn(5), 32, 31, aimed));
}

// Half as strong again gives 7 x 1.5 = 10.5, which becomes 10, and 9 x 1.5 = 13.5, which becomes
// 14. Rounding halves upward would give 11 for the first, so the two odd powers together tell the
// rounding rules apart.
TEST_F(AttackSpells, LightningOnTheUndeadIsHalfAsStrongAgainRoundedToEven) {
  TUserMagic* um = learn(11);
  struct Case {
    uint16_t mc;
    uint8_t life;
    int power;
  };
  for (const Case c : {Case{7, 1, 10}, Case{9, 1, 14}, Case{7, 0, 7}, Case{9, 0, 9}}) {
    SCOPED_TRACE(testing::Message() << c.mc << " undead " << int(c.life));
    caster->WAbility.MC = AbilityPair(c.mc, c.mc);
    // Monsters of earlier passes remain on this cell. They do not disturb the count, because the
    // routine strikes the one target handed to it.
    TAnimalObject* target = monster_at(35, 35);
    target->btLifeAttrib = c.life;
    TBaseObject* aimed = target;
    // Lightning needs no line and no aim near its target.
    field->SetCellOpen(32, 32, false);
    EXPECT_TRUE(m().MagMakeLighting(caster.get(), um, 40, 40, aimed));
    const auto strikes = strikes_after(600);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].wParam, c.power);
  }
}

TEST_F(AttackSpells, TheFireDayDrainsAsMuchManaAtOnceWhileTheSettingIsOn) {
  TAnimalObject* target = monster_at(32, 30);
  target->WAbility.MP = target->WAbility.MaxMP = 100;
  TBaseObject* aimed = target;
  EXPECT_TRUE(m().MagMakeFireDay(caster.get(), learn(45), 32, 30, aimed));
  // The mana falls by the power, 100 - 7 = 93, before the clock has moved, while the strike itself
  // still waits in the queue.
  EXPECT_EQ(target->WAbility.MP, 93);
  Config.boDamageMP = false;
  EXPECT_TRUE(m().MagMakeFireDay(caster.get(), learn(45), 32, 30, aimed));
  EXPECT_EQ(target->WAbility.MP, 93);
  // Both casts queued their strike, so the setting governs the mana drain alone and not the
  // damage.
  EXPECT_EQ(strikes_after(600).size(), 2u);
}

// The power is the taoism's 4 rather than the magic's 7, and the delay is 1200 ms, twice that of
// the fireball.
TEST_F(AttackSpells, TheFireCharmUsesTaoismAndClearsItsTargetOnlyWithoutALine) {
  TAnimalObject* target = monster_at(32, 30);
  TUserMagic* um = learn(13);
  TBaseObject* aimed = target;
  EXPECT_TRUE(m().MagMakeFireCharm(caster.get(), um, 32, 30, aimed));
  EXPECT_TRUE(strikes_after(1199).empty());
  const auto strikes = strikes_after(1);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].wParam, 4);

  EXPECT_FALSE(m().MagMakeFireCharm(caster.get(), um, 34, 30, aimed));
  EXPECT_EQ(aimed, target);  // missed beside it, but kept
  field->SetCellOpen(31, 30, false);
  EXPECT_FALSE(m().MagMakeFireCharm(caster.get(), um, 32, 30, aimed));
  EXPECT_EQ(aimed, nullptr);
}

// Both levels get the same draws, so the level alone decides whether a push is queued beside the
// strike.
TEST_F(AttackSpells, TheHeroFireballPushesALowerTargetAtTheTopLevelOnly) {
  TAnimalObject* target = monster_at(32, 30, 5);
  for (const uint8_t level : {uint8_t{2}, uint8_t{3}}) {
    SCOPED_TRACE(int(level));
    TUserMagic* um = learn(42, level);
    // The dodge, the power, the push draw and the distance (2 - 1 = 1 cell).
    random.values = {0, 0, 0, 2};
    TBaseObject* aimed = target;
    EXPECT_TRUE(m().MagHbFireBall(caster.get(), um, 32, 30, aimed));
    const auto msgs = caster_messages_after(600);
    const auto pushes = messages_of(msgs, RM_PUSHACTOR);
    if (level < 3) {
      EXPECT_TRUE(pushes.empty());
      continue;
    }
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].wParam, 2);  // away from the caster, eastward
    EXPECT_EQ(pushes[0].nParam1, MakeLong(32, 30));
    EXPECT_EQ(pushes[0].nParam2, 1);
    EXPECT_EQ(pushes[0].nParam3, ActorParam(target));
  }
  // A target that may not be pushed stays.
  target->boStickMode = 1;
  // The draws that pushed the target at level 3 above are repeated, which leaves boStickMode as
  // the reason for the missing push.
  random.values = {0, 0, 0, 2};
  TBaseObject* aimed = target;
  EXPECT_TRUE(m().MagHbFireBall(caster.get(), learn(43, 3), 32, 30, aimed));
  EXPECT_TRUE(messages_of(caster_messages_after(600), RM_PUSHACTOR).empty());
}

// The routine works in two stages, a strike of a third of the power and then one of the whole, and
// answers true only when the second is reached. Paralysis hangs on that second stage and can still
// be kept off after it.
TEST_F(AttackSpells, MabMabeParalysesOnlyInItsSecondStage) {
  TAnimalObject* low = monster_at(32, 30, 5);
  // The dodge, the level draw, the two chance draws, the magic armour's roll, the duration's.
  random.values = {0, 0, 0, 0, 0, 1};
  EXPECT_TRUE(m().MabMabe(caster.get(), low, 90, 2, 32, 30));
  auto strikes = strikes_after(600);
  ASSERT_EQ(strikes.size(), 2u);
  EXPECT_EQ(strikes[0].wParam, 30);  // a third first
  EXPECT_EQ(strikes[1].wParam, 90);  // then all of it, through the magic armour (none here)
  EXPECT_TRUE(low->LastHiter.is(caster.get()));
  // The poison falls due 50 ms after the strikes, at 650 ms in all. The checks below that expect
  // none wait the full 650, since stopping at 600 would find none in any case.
  clock.advance(50);
  const auto poison = messages_of(take_messages(low), RM_POISON);
  ASSERT_EQ(poison.size(), 1u);
  EXPECT_EQ(poison[0].wParam, 5);
  // The duration is its draw of 1 plus the power over the rate: 90 / 20 is 4 in whole numbers, so
  // 5.
  EXPECT_EQ(poison[0].nParam1, 1 + 90 / 20);
  EXPECT_EQ(poison[0].nParam2, ActorParam(caster.get()));
  EXPECT_EQ(poison[0].nParam3, 2);

  // A target of the caster's level gets the first stage only, and the routine answers false.
  TAnimalObject* equal = monster_at(31, 31, 20);
  random.values = {0, 0, 1};
  EXPECT_FALSE(m().MabMabe(caster.get(), equal, 90, 3, 31, 31));
  strikes = strikes_after(650);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].wParam, 30);
  EXPECT_TRUE(messages_of(take_messages(equal), RM_POISON).empty());

  // A failed chance draw also stops it after the first stage; a worn guard keeps the paralysis off.
  random.values = {0, 0, 0, 99};
  EXPECT_FALSE(m().MabMabe(caster.get(), low, 90, 2, 32, 30));
  EXPECT_EQ(strikes_after(600).size(), 1u);
  low->WornEffects.boParalysisItem = 1;
  random.values = {};
  // The answer stays true although the paralysis is kept off: it tells that the second stage was
  // reached, not that the target was paralysed.
  EXPECT_TRUE(m().MabMabe(caster.get(), low, 90, 2, 32, 30));
  clock.advance(650);
  EXPECT_TRUE(messages_of(take_messages(low), RM_POISON).empty());
}

// A rate of zero would be a division by zero. Taken as one, it makes the duration the whole power,
// 45 / 1 = 45, with nothing added by the draw.
TEST_F(AttackSpells, MabMabeSettingsOfNoneDivideByOne) {
  Config.nMabMabeHitMabeTimeRate = 0;
  TAnimalObject* low = monster_at(32, 30, 5);
  EXPECT_TRUE(m().MabMabe(caster.get(), low, 45, 1, 32, 30));
  clock.advance(650);
  const auto poison = messages_of(take_messages(low), RM_POISON);
  ASSERT_EQ(poison.size(), 1u);
  EXPECT_EQ(poison[0].nParam1, 45);
}

TEST_F(AttackSpells, TheLineSpellsStrikeAlongTheirLineAndQuickLightningMovesThePoint) {
  TAnimalObject* near = monster_at(32, 30);
  TAnimalObject* far = monster_at(37, 30);
  int32_t x = 31, y = 30;
  EXPECT_TRUE(m().MagMakeQuickLighting(caster.get(), learn(10), x, y, nullptr));
  // The point is passed by reference and moved to the end of the line, eight cells from the
  // caster: 30 + 8 = 38. The far monster, seven cells out, therefore lies inside it.
  EXPECT_EQ(x, 38);
  EXPECT_EQ(y, 30);
  clock.advance(600);
  auto hit = hits_on(near);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].nParam1, 10);  // 7 and a half again, to even
  EXPECT_EQ(hits_on(far).size(), 1u);

  // Hell fire reaches five cells, with the plain power.
  EXPECT_TRUE(m().MagMakeHellFire(caster.get(), learn(9), 31, 30, nullptr));
  clock.advance(600);
  hit = hits_on(near);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].nParam1, 7);
  // Seven cells out is beyond the reach of five. The check means something because the earlier
  // hits_on(far) already took away the hit of the lightning.
  EXPECT_TRUE(hits_on(far).empty());

  // From the map's edge toward it, the first cell lies off the map.
  move(caster.get(), 0, 30);
  x = 0;
  y = 30;
  // The caster stands in column 0 and aims west, so the line's first cell would be at column -1.
  // The routine answers false rather than striking.
  int32_t off_x = -3;
  EXPECT_FALSE(m().MagMakeQuickLighting(caster.get(), learn(10), off_x, y, nullptr));
}

// The item worn in slot 5 chooses the poison: green gives kind 0, red gives kind 1, and the plain
// powder gives none, though the cast still answers true and uses the item up as the others do.
TEST_F(AttackSpells, ThePoisonAmuletPoisonsByItsShape) {
  caster->WAbility.SC = AbilityPair(2, 2);
  TAnimalObject* target = monster_at(32, 30);
  TUserMagic* um = learn(6, 3);
  struct Case {
    uint16_t powder;
    int kind;        // -1: no poison queued
    int seconds;     // GetPower13 of the base at level 3, and twice the taoism
    int points;
  };
  // With a taoism of 2 the green powder lasts 40 + 2 x 2 = 44 seconds, and 44 / 10 rounds to 4
  // points; the red one lasts 34 seconds, and 3.4 rounds to 3.
  for (const Case c : {Case{kGreenPowder, 0, 40 + 4, 4}, Case{kRedPowder, 1, 30 + 4, 3}, Case{kPlainPowder, -1, 0, 0}}) {
    SCOPED_TRACE(c.powder);
    wear(5, c.powder, 300);
    EXPECT_TRUE(m().MagLightening(caster.get(), um, 32, 30, target));
    // One cast costs 100 of durability, which is why the amounts worn in these tests are multiples
    // of 100.
    EXPECT_EQ(caster->UseItems[5].Dura, 200);
    EXPECT_TRUE(caster->TargetCret.is(target));
    clock.advance(1000);
    const auto poison = messages_of(take_messages(target), RM_POISON);
    if (c.kind < 0) {
      EXPECT_TRUE(poison.empty());
      continue;
    }
    ASSERT_EQ(poison.size(), 1u);
    EXPECT_EQ(poison[0].wParam, c.kind);
    EXPECT_EQ(poison[0].nParam1, c.seconds);
    // Round(seconds / 10 x level 3 / 3).
    EXPECT_EQ(poison[0].nParam3, c.points);
  }
  // A saving draw uses the amulet but answers false; without an amulet nothing happens.
  wear(5, kGreenPowder, 300);
  target->btAntiPoison = 5;
  random.values = {7};  // of Random(12): above 6
  EXPECT_FALSE(m().MagLightening(caster.get(), um, 32, 30, target));
  EXPECT_EQ(caster->UseItems[5].Dura, 200);
  caster->UseItems[5] = TUserItem{};
  EXPECT_FALSE(m().MagLightening(caster.get(), um, 32, 30, target));
}

// Without taoism the duration is the bare 40 seconds, so the points show the effect of the divisor
// alone; dividing by the setting's zero as it stands would fail.
TEST_F(AttackSpells, PoisonPointsWithADivisorOfNoneDivideByOne) {
  Config.nAmyOunsulPoint = 0;
  caster->WAbility.SC = AbilityPair(0, 0);
  TAnimalObject* target = monster_at(32, 30);
  wear(5, kGreenPowder, 300);
  EXPECT_TRUE(m().MagLightening(caster.get(), learn(6, 3), 32, 30, target));
  clock.advance(1000);
  const auto poison = messages_of(take_messages(target), RM_POISON);
  ASSERT_EQ(poison.size(), 1u);
  EXPECT_EQ(poison[0].nParam3, 40);  // 40 seconds / 1 x 3 / 3
}

TEST_F(AttackSpells, TheGroupPoisonTakesAUseForEachTargetWhileTheAmuletLasts) {
  TUserMagic* um = learn(38, 1);
  TAnimalObject* a = monster_at(32, 30);
  TAnimalObject* b = monster_at(33, 31);
  monster_at(35, 30);  // outside the square of one cell
  wear(5, kGreenPowder, 200);
  EXPECT_TRUE(m().MagGroupAmyounsul(caster.get(), um, 32, 30, nullptr));
  // An index of 0 marks the slot as empty: the amulet is removed when its last use is taken, not
  // left behind with no durability.
  EXPECT_EQ(caster->UseItems[5].wStdIdx, 0);  // two uses, both taken
  clock.advance(1000);
  EXPECT_EQ(messages_of(take_messages(a), RM_POISON).size(), 1u);
  EXPECT_EQ(messages_of(take_messages(b), RM_POISON).size(), 1u);
  EXPECT_TRUE(a->LastHiter.is(caster.get()));

  wear(5, kGreenPowder, 100);
  EXPECT_TRUE(m().MagGroupAmyounsul(caster.get(), um, 32, 30, nullptr));
  clock.advance(1000);
  // One use is left for two targets, so one of them is poisoned. The sum avoids fixing which, as
  // that depends on the order in which the routine visits them.
  EXPECT_EQ(messages_of(take_messages(a), RM_POISON).size() + messages_of(take_messages(b), RM_POISON).size(), 1u);
}

// The undead monster beside the aimed point takes 7 x 1.5 = 10.5, rounded to 10, while the living
// one at the centre takes the plain 7, so the bonus is worked out for each target and not once for
// the group.
TEST_F(AttackSpells, TheGroupLightningShowsItsOwnEffectFirstAndMarksTheCellsAround) {
  TUserMagic* um = learn(37, 1);
  TAnimalObject* centre = monster_at(33, 30);
  TAnimalObject* side = monster_at(34, 31);
  side->btLifeAttrib = 1;
  bool send_effect = true;
  EXPECT_TRUE(m().MagGroupLightening(caster.get(), um, 33, 30, centre, send_effect));
  // The flag goes in true and comes back false, which tells the caller that the routine has
  // already sent the magic's effect. That message must also stand ahead of the cell marks and
  // strikes in the queue.
  EXPECT_FALSE(send_effect);
  const auto msgs = caster_messages_after(600);
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.front().wIdent, RM_MAGICFIRE);
  EXPECT_EQ(msgs.front().nParam3, ActorParam(centre));
  const auto cells = messages_of(msgs, RM_CELLEFFECT);
  ASSERT_EQ(cells.size(), 1u);  // not on the aimed point
  EXPECT_EQ(cells[0].nParam1, 34);
  EXPECT_EQ(cells[0].nParam2, 31);
  EXPECT_EQ(cells[0].nParam3, 4);
  const auto strikes = messages_of(msgs, RM_AREASTRIKE);
  ASSERT_EQ(strikes.size(), 2u);
  for (const auto& s : strikes) {
    // Strikes are matched by the actor they name, not by position, so the order in which targets
    // are visited stays free.
    const bool at_side = s.nParam3 == ActorParam(side);
    EXPECT_EQ(s.wParam, at_side ? 10 : 7);
    EXPECT_EQ(s.nParam1, at_side ? MakeLong(34, 31) : MakeLong(33, 30));
  }
}

TEST_F(AttackSpells, TheGroundStrikeTakesItsDamageAtOnceAndSparesPlayersWhenTold) {
  TUserMagic* um = learn(39);
  TAnimalObject* mon = monster_at(32, 30);
  auto other = std::make_unique<SpellCaster>();
  make_alive(other.get(), 500);
  place(other.get(), field, 32, 31);
  // The hit draw is of Random(15) and hits when below the accuracy, so 20 makes every draw a hit
  // and takes chance out of the first two casts.
  caster->btHitPoint = 20;
  EXPECT_TRUE(m().MagGroupDeDing(caster.get(), um, 32, 30, nullptr));
  // The hit points drop during the call, while the strike messages carrying the same 6 follow 200
  // ms later. Code that reads the damage from both would count it twice.
  EXPECT_EQ(mon->WAbility.HP, 1000 - 6);
  auto msgs = caster_messages_after(200);
  // Unlike the group lightning, this one marks the aimed cell too, so the two targets give two
  // marks.
  EXPECT_EQ(messages_of(msgs, RM_CELLEFFECT).size(), 2u);
  auto strikes = messages_of(msgs, RM_AREASTRIKE);
  ASSERT_EQ(strikes.size(), 2u);  // the monster and the other player
  for (const Seen& s : strikes) {
    EXPECT_EQ(s.wParam, 6);
    EXPECT_EQ(s.nParam2, 1);
  }
  EXPECT_LT(other->WAbility.HP, 500);
  const uint16_t other_hp = other->WAbility.HP;

  Config.boDedingAllowPK = false;
  // The rate is a percentage: 6 x 150 / 100 = 9.
  Config.nDidingPowerRate = 150;
  EXPECT_TRUE(m().MagGroupDeDing(caster.get(), um, 32, 30, nullptr));
  EXPECT_EQ(mon->WAbility.HP, 1000 - 6 - 9);
  msgs = caster_messages_after(200);
  EXPECT_EQ(messages_of(msgs, RM_CELLEFFECT).size(), 1u);
  // With the setting off the other player is left out entirely: no loss of hit points and no mark
  // on the cell, where the first cast made two marks.
  EXPECT_EQ(other->WAbility.HP, other_hp);
  // A miss by the hit draw strikes nothing, but the cell is still marked.
  random.values = {0, 5};  // the roll, then the hit draw of Random(15): not below the accuracy
  caster->btHitPoint = 5;
  EXPECT_TRUE(m().MagGroupDeDing(caster.get(), um, 32, 30, nullptr));
  EXPECT_EQ(mon->WAbility.HP, 1000 - 15);
  other.reset();
}

// It takes the taoism's 4 from the hit points at once, as the ground strike does, but marks no
// cells. An area without a target answers false.
TEST_F(AttackSpells, TheTaoistStrikeHasNoHitDrawAndAnswersForMonsters) {
  TAnimalObject* mon = monster_at(31, 31);
  random.values = {14};
  EXPECT_TRUE(m().MagGroupStrikeSC(caster.get(), learn(51), 31, 31, nullptr));
  EXPECT_EQ(mon->WAbility.HP, 1000 - 4);
  EXPECT_TRUE(messages_of(caster_messages_after(200), RM_CELLEFFECT).empty());
  EXPECT_FALSE(m().MagGroupStrikeSC(caster.get(), learn(51), 40, 40, nullptr));
}

TEST_F(AttackSpells, TheExplosionStrikesEveryTargetInItsRangeAtOnce) {
  TAnimalObject* in = monster_at(35, 35);
  TAnimalObject* edge = monster_at(36, 36);
  // The range of 1 is a square around (35, 35), so the diagonal neighbour (36, 36) is struck and
  // this monster, two columns away, is not.
  TAnimalObject* out = monster_at(37, 35);
  EXPECT_TRUE(m().MagBigExplosion(caster.get(), 33, 35, 35, 1));
  // The hits are read without moving the clock, so this routine places them with the victims
  // directly instead of queuing delayed strikes on the caster.
  ASSERT_EQ(hits_on(in).size(), 1u);
  EXPECT_EQ(hits_on(edge).size(), 1u);
  EXPECT_TRUE(hits_on(out).empty());
  // The caster's target becomes one of those struck. Either is accepted, which leaves the order of
  // the visit open.
  EXPECT_TRUE(caster->TargetCret.get() == in || caster->TargetCret.get() == edge);
  EXPECT_FALSE(m().MagBigExplosion(caster.get(), 33, 45, 45, 1));
}

// The square reaches two cells around the caster, corners included, so (32, 32) is inside and (33,
// 30) is outside. The living monster's tenth drops its fraction: 47 / 10 = 4.
TEST_F(AttackSpells, TheBlizzardGivesTheLivingATenth) {
  TAnimalObject* living = monster_at(31, 30);
  TAnimalObject* undead = monster_at(32, 32);
  undead->btLifeAttrib = 1;
  TAnimalObject* far = monster_at(33, 30);
  EXPECT_TRUE(m().MagElecBlizzard(caster.get(), 47));
  auto hit = hits_on(living);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].nParam1, 4);
  hit = hits_on(undead);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].nParam1, 47);
  EXPECT_TRUE(hits_on(far).empty());
}

TEST_F(AttackSpells, TheParalysisFieldHoldsLowerAndEqualLevelsButNeverAHigherOne) {
  TUserMagic* um = learn(41, 1);
  TAnimalObject* lower = monster_at(31, 30, 10);
  TAnimalObject* equal = monster_at(30, 31, 20);
  TAnimalObject* higher = monster_at(29, 29, 21);
  TAnimalObject* beyond = monster_at(34, 30, 1);  // level + 2 = 3 cells
  EXPECT_TRUE(m().MagGroupMb(caster.get(), um, nullptr));
  // Index 5 of the status times is the same kind number that the paralysis above sends in its
  // RM_POISON message. Here it is written straight into the array, so there is no delay to wait
  // for.
  EXPECT_EQ(lower->wStatusTimeArr[5], 6);
  EXPECT_EQ(lower->boFastParalysis, 1);
  EXPECT_EQ(equal->wStatusTimeArr[5], 6);
  EXPECT_EQ(higher->wStatusTimeArr[5], 0);
  EXPECT_EQ(higher->boFastParalysis, 0);
  EXPECT_EQ(beyond->wStatusTimeArr[5], 0);
}

TEST_F(AttackSpells, TheParalysisFieldSparesSlavesGuardedActorsAndThoseWhoResist) {
  TUserMagic* um = learn(41);
  TAnimalObject* slave = monster_at(31, 30, 1);
  // Having a master at all makes it a slave, even when that master is a monster. The master stands
  // far out of reach so that it plays no part in the result.
  slave->Master = monster_at(50, 50);
  TAnimalObject* guarded = monster_at(29, 30, 1);
  guarded->WornEffects.boParalysisItem = 1;
  TAnimalObject* resisting = monster_at(30, 29, 1);
  resisting->btAntiPoison = 3;
  random.values = {1};
  // The answer is true although nobody in range ends up paralysed, so it cannot be used to tell
  // whether the spell held anyone.
  EXPECT_TRUE(m().MagGroupMb(caster.get(), um, nullptr));
  EXPECT_EQ(slave->wStatusTimeArr[5], 0);
  EXPECT_EQ(guarded->wStatusTimeArr[5], 0);
  EXPECT_EQ(resisting->wStatusTimeArr[5], 0);
  Config.boGroupMbAttackSlave = true;
  EXPECT_TRUE(m().MagGroupMb(caster.get(), um, nullptr));
  EXPECT_EQ(slave->wStatusTimeArr[5], 1);
}

TEST_F(AttackSpells, TheFireWallKeepsABurningCellAndLaysTheRest) {
  auto* old = new TFireBurnEvent(caster.get(), 40, 40, ET_FIRE, 5000, 3);
  EventManager->AddEvent(old);
  // The wall is a cross of five cells around (40, 41), here with a damage of 12 for 4 seconds,
  // stored as 4000 ms.
  EXPECT_TRUE(m().MagMakeFireCross(caster.get(), 12, 4, 40, 41));
  // (40, 40) is the wall's first cell: it keeps its fire.
  ASSERT_EQ(events_at(40, 40).size(), 1u);
  // The same pointer must come back, so the older fire keeps its own damage of 3 and its own time:
  // it is neither replaced, renewed nor doubled.
  EXPECT_EQ(events_at(40, 40)[0], old);
  for (const auto& [x, y] : {std::pair{39, 41}, {40, 41}, {41, 41}, {40, 42}}) {
    const auto here = events_at(x, y);
    ASSERT_EQ(here.size(), 1u) << x << "," << y;
    EXPECT_EQ(here[0]->nEventType, ET_FIRE);
    EXPECT_EQ(here[0]->nDamage, 12);
    EXPECT_EQ(here[0]->dwContinueTime, 4000);
    EXPECT_EQ(here[0]->OwnBaseObject, caster->Ident());
    // A fire has to be found both in the manager's list and through the map's cell, and the two
    // must agree on the same event.
    EXPECT_EQ(field->EventAt(x, y), here[0]);
  }
}

TEST_F(AttackSpells, TheFireWallAtTheMapsEdgeLaysOnlyTheCellsOnTheMap) {
  EXPECT_TRUE(m().MagMakeFireCross(caster.get(), 5, 2, 0, 59));
  // The map is 60 cells high, so of the cross around (0, 59) the cells (-1, 59) and (0, 60) fall
  // outside and are skipped without giving up the rest.
  EXPECT_EQ(EventManager->EventList.Count(), 3);  // (0, 58), (0, 59) and (1, 59)
  for (int i = 0; i < EventManager->EventList.Count(); ++i) {
    const TEvent* e = EventManager->EventList[i];
    EXPECT_TRUE(e->nX >= 0 && e->nY < 60) << e->nX << "," << e->nY;
    EXPECT_EQ(e->boVisible, 1);
  }
}

TEST_F(AttackSpells, TheFireWallIsRefusedInASafeAreaWhenTheSettingSaysSo) {
  Config.boDisableInSafeZoneFireCross = true;
  field->boSAFE = 1;
  EXPECT_FALSE(m().MagMakeFireCross(caster.get(), 5, 2, 32, 32));
  EXPECT_EQ(EventManager->EventList.Count(), 0);
  // The area is still marked safe for the second cast, so it is the setting that permits the fire,
  // and all five cells are laid.
  Config.boDisableInSafeZoneFireCross = false;
  EXPECT_TRUE(m().MagMakeFireCross(caster.get(), 5, 2, 32, 32));
  EXPECT_EQ(EventManager->EventList.Count(), 5);
}

TEST_F(AttackSpells, TheFirePatternsLayTheirLines) {
  struct Case {
    int pattern;
    uint8_t dir;
    int straight, diagonal;  // lines of each kind
  };
  // The pattern picks the number of lines and, for pattern 1, the facing picks the kind: direction
  // 2 lays a straight line and direction 3 a diagonal. Pattern 5 lays the same five lines for all
  // three facings tried, and pattern 2 lays nothing and answers 0.
  for (const Case c : {Case{1, 2, 1, 0}, Case{1, 3, 0, 1}, Case{3, 2, 1, 2}, Case{4, 5, 4, 0}, Case{5, 2, 3, 2},
                       Case{5, 6, 3, 2}, Case{5, 7, 3, 2}, Case{8, 0, 4, 4}, Case{2, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " dir " << int(c.dir));
    // A new manager lets every case count its events from zero; otherwise the fires of earlier
    // patterns would be added in.
    delete EventManager;
    EventManager = new TEventManager;
    caster->btDirection = c.dir;
    const bool lays = c.straight + c.diagonal > 0;
    EXPECT_EQ(m().MagMakeSuperFireCross(caster.get(), 9, 100, 0, 0, c.pattern), lays ? 1 : 0);
    // A straight line has 11 cells and a diagonal 7, the caster's cell included, so pattern 3
    // gives 11 + 2 x 7 = 25. The sum holds only because lines are laid without regard to fires
    // already on a cell, unlike the fire wall.
    EXPECT_EQ(EventManager->EventList.Count(), c.straight * 11 + c.diagonal * 7);
  }
  // Each cell of a straight line burns a step longer than the one before, a diagonal two steps.
  delete EventManager;
  EventManager = new TEventManager;
  caster->btDirection = 2;
  m().MagMakeSuperFireCross(caster.get(), 9, 100, 0, 0, 3);
  EXPECT_EQ(events_at(30, 30).size(), 3u);  // every line begins on the caster's cell
  // The base time is 100 and the caster's cell counts as the first, so ten cells out gives 11 x
  // 100 = 1100.
  EXPECT_EQ(events_at(40, 30)[0]->dwContinueTime, 1100);
  // Six cells out along the diagonal is the seventh cell, at two steps each: 7 x 2 x 100 = 1400.
  // It is also the last, so (37, 23) stays empty.
  EXPECT_EQ(events_at(36, 24)[0]->dwContinueTime, 1400);
  EXPECT_TRUE(events_at(37, 23).empty());
}

// A line cut short by the edge is still a success: the answer is 1 with three of the diagonal's
// seven cells laid.
TEST_F(AttackSpells, TheFireLinesStopAtTheMapsEdge) {
  move(caster.get(), 2, 2);
  caster->btDirection = 7;
  EXPECT_EQ(m().MagMakeSuperFireCross(caster.get(), 9, 100, 0, 0, 1), 1);
  EXPECT_EQ(EventManager->EventList.Count(), 3);  // (2, 2), (1, 1), (0, 0)
}

TEST_F(AttackSpells, TheJointStrikesTakeTheirPowerFromTheJob) {
  TAnimalObject* target = monster_at(32, 30);
  struct Case {
    uint8_t job;
    int strike, drain, double_drain;
  };
  // Warrior DC 6, wizard MC 7, taoist SC 4.
  for (const Case c : {Case{0, 12, 6, 0}, Case{1, 0, 7, 14}, Case{2, 8, 0, 8}}) {
    SCOPED_TRACE(int(c.job));
    caster->btJob = c.job;
    TBaseObject* aimed = target;
    EXPECT_TRUE(m().MagJointStrike(caster.get(), learn(61), 32, 30, aimed));
    EXPECT_TRUE(m().MagJointDrainStrike(caster.get(), learn(62), 32, 30, aimed));
    EXPECT_TRUE(m().MagJointDoubleDrain(caster.get(), learn(64), 32, 30, target));
    const auto strikes = strikes_after(600);
    ASSERT_EQ(strikes.size(), 3u);
    EXPECT_EQ(strikes[0].wParam, c.strike);
    EXPECT_EQ(strikes[1].wParam, c.drain);
    EXPECT_EQ(strikes[2].wParam, c.double_drain);
    // The drain values outlast the pass, so they are cleared to let each job begin without what
    // the one before left on the shared target.
    target->wStatusArrValue[9] = target->wStatusArrValue[10] = 0;
  }
  // The hero's rate scales them; a drain lays its value each second.
  Config.nHeroAttackRate = 50;
  caster->btJob = 1;
  EXPECT_TRUE(m().MagJointDoubleDrain(caster.get(), learn(64, 2), 32, 30, target));
  // At a rate of 50 the wizard's 14 becomes 7, and 7 / 10 + 1 is 1 in whole numbers. The added one
  // keeps a weak drain from coming to nothing.
  EXPECT_EQ(target->wStatusArrValue[9], 7 / 10 + 1);
  EXPECT_EQ(target->wStatusArrValue[10], 1);
  // At level 2 this is 2 x 2 x 1000 + 1000 = 5000 ms from now. It has to be checked before
  // strikes_after below, which moves the clock on which the time limit was based.
  EXPECT_EQ(target->dwStatusArrTimeOutTick[9], clock.tick_ms() + (0 + 2) * 2 * 1000 + 1000);
  EXPECT_EQ(strikes_after(600)[0].wParam, 7);
}

TEST_F(AttackSpells, AJointStrikeThatMissesClearsItsTargetButTheDoubleDrainKeepsIt) {
  TAnimalObject* target = monster_at(32, 30);
  TBaseObject* aimed = target;
  EXPECT_FALSE(m().MagJointStrike(caster.get(), learn(61), 35, 35, aimed));
  EXPECT_EQ(aimed, nullptr);
  aimed = target;
  EXPECT_FALSE(m().MagJointDrainStrike(caster.get(), learn(62), 35, 35, aimed));
  EXPECT_EQ(aimed, nullptr);
  // The target is handed over directly here rather than through aimed, as this routine does not
  // clear its caller's pointer. The status value checked next shows that a miss lays no drain
  // either.
  EXPECT_FALSE(m().MagJointDoubleDrain(caster.get(), learn(64), 35, 35, target));
  EXPECT_EQ(target->wStatusArrValue[9], 0);
}

TEST_F(AttackSpells, TheJointAreasStrikeAndPoisonWithTheHerosRate) {
  TAnimalObject* a = monster_at(31, 30);
  TAnimalObject* b = monster_at(40, 40);
  EXPECT_TRUE(m().MagJointBlast(caster.get(), 10));
  auto hit = hits_on(a);
  ASSERT_EQ(hit.size(), 1u);
  // A power of 10 arrives as 20, doubled like the wizard's and taoist's joint strikes. The blast
  // takes no point, since it is centred on the caster.
  EXPECT_EQ(hit[0].nParam1, 20);
  EXPECT_FALSE(m().MagJointBlast(caster.get(), 10) && !hits_on(b).empty());
  // The second blast struck this monster again, and the call is made only to empty its queue.
  hits_on(a);

  EXPECT_TRUE(m().MagJointPoisonArea(caster.get(), learn(63, 3), 40, 40, nullptr));
  // The direct hit is immediate and the poison comes a second later, so the hits can be taken
  // first without losing it.
  hit = hits_on(b);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].nParam1, 8);  // twice the taoism of 4
  clock.advance(1000);
  const auto poison = messages_of(take_messages(b), RM_POISON);
  ASSERT_EQ(poison.size(), 1u);
  EXPECT_EQ(poison[0].wParam, 0);
  // At level 3 and a taoism of 4 this comes to 16 + 80 = 96. The poison is of the green kind, yet
  // no powder is worn in this test, so the joint spell does not depend on an amulet.
  EXPECT_EQ(poison[0].nParam1, 4 * 4 + 40 * 2);
  EXPECT_TRUE(b->LastHiter.is(caster.get()));
  EXPECT_TRUE(caster->TargetCret.is(b));
}

}  // namespace
