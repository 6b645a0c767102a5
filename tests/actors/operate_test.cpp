// The world notices every actor understands, and the small HP, MP, PK and area operations they
// share with the turn: magic and burning hits, healing pools, delayed broadcasts, area strikes,
// random teleports, poison, invisibility, the health bar, pushes; requests of a client that
// carry a notice's number.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/actor_hooks.h"
#include "platform/gbk.h"
#include "support/main_log.h"
#include "world_fixture.h"

namespace {

// Puts two players and a monster close enough together to see each other, with HP and MP at 100 of
// 100 so that losses can be read off directly. Most tests go through deliver, which runs a notice
// through the actor's own queue into Operate; the watcher's queue then shows what was broadcast,
// and the actor's queue what it was told itself.
class OperateTest : public WorldTest {
protected:
  OperateTest() {
    town = add_map("town", 60, 60);
    field = add_map("field", 200, 200);
    caster = spawn<TestPlayer>(town, 10, 10, "Caster");
    watcher = spawn<TestPlayer>(town, 12, 12, "Watcher");
    monster = spawn(town, 11, 10, "Deer");
    // The casts give the list one element type, which a braced list in a range loop needs.
    for (TBaseObject* a : {static_cast<TBaseObject*>(caster), static_cast<TBaseObject*>(watcher),
                           static_cast<TBaseObject*>(monster)}) {
      a->WAbility.HP = a->WAbility.MaxHP = 100;
      a->WAbility.MP = a->WAbility.MaxMP = 100;
      a->WAbility.Level = 10;
    }
    // Caster and monster accept others as proper targets from the start; the poison test switches
    // this off for the monster to see the difference.
    caster->proper_targets = true;
    monster->proper_targets = true;
  }

  // Queues the message to the actor (from the sender) and lets the actor take and handle it; what
  // was queued to the actor before is dropped.
  static void deliver(TBaseObject* to, const TBaseObject* from, uint16_t ident, uint16_t wParam, int32_t n1,
                      int32_t n2, int32_t n3, std::string_view text = {}) {
    // Without this the take below could return an older message instead of the one under test.
    drain(to);
    to->SendMsg(from, ident, wParam, n1, n2, n3, text);
    TProcessMessage m;
    // A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(to->TakeMessage(m));
    EXPECT_FALSE(to->Operate(m));
  }

  TEnvirnoment* town;
  TEnvirnoment* field;
  TestPlayer* caster;
  TestPlayer* watcher;
  TestMonster* monster;
};

TEST_F(OperateTest, AMagicHitGetsThroughTheMagicArmourAndIsShownAndRetaliatedAgainst) {
  monster->WAbility.MAC = AbilityPair(2, 6);
  monster->boAnimal = 1;
  monster->nMeatQuality = 20000;
  const int64_t hit_tick = monster->dwHitTick;
  random.asked.clear();
  // The order matters: the scripted values are used up in the order in which the code draws, so
  // the delay must be drawn before the armour.
  random.values = {400, 3};  // the delay of the next attack, then the armour roll: 2 + 3
  deliver(monster, caster, RM_MAGSTRUCK, 0, 30, 0, 0);
  // The delay, the armour roll, then the wear roll of the damage taken (nothing is worn).
  EXPECT_EQ(random.asked, (std::vector<int32_t>{1000, 5, 10}));
  // The delay is 800 plus the drawn 400.
  EXPECT_EQ(monster->dwHitTick, hit_tick + 1200);
  // The armour of 2 to 6 is a draw from 5 values added to 2. With 3 drawn it takes 5 of the 30, so
  // 25 are lost.
  EXPECT_EQ(monster->WAbility.HP, 75);
  // This hit costs more quality than the 20000 there was, and the rest is dropped.
  EXPECT_EQ(monster->nMeatQuality, 0);  // never below 0 from a hit
  const auto seen = messages_of(drain(watcher), RM_STRUCK_MAG);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wParam, 25);
  EXPECT_EQ(seen[0].nParam1, 75);
  EXPECT_EQ(seen[0].nParam2, 100);
  EXPECT_EQ(seen[0].nParam3, ActorParam(caster));
  const auto own = drain(monster);
  const auto struck = of(own, RM_STRUCK);
  ASSERT_EQ(struck.size(), 1u);
  // The monster sends the notice to itself, so the attacker has to be read from nParam3 and not
  // from Sender.
  EXPECT_EQ(struck[0]->Sender, monster->Ident());
  EXPECT_EQ(struck[0]->wParam, 25);
  EXPECT_EQ(struck[0]->nParam3, ActorParam(caster));
  EXPECT_EQ(of(own, RM_HEALTHSPELLCHANGED).size(), 1u);
}

TEST_F(OperateTest, HitDelaysBurningCellsAndArmourThatTakesEverything) {
  struct Case {
    const char* what;
    uint16_t ident;
    uint16_t level;
    bool no_magic_delay;
    bool delays;
  };
  const Case cases[] = {
      {"a magic hit on a low monster delays it", RM_MAGSTRUCK, 49, false, true},
      {"not from level 50", RM_MAGSTRUCK, 50, false, false},
      {"not for a monster marked so", RM_MAGSTRUCK, 10, true, false},
      {"a burning cell never delays", RM_MAGSTRUCK_MINE, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monster->WAbility.Level = c.level;
    monster->boNoMagicDelay = c.no_magic_delay;
    monster->WAbility.HP = 100;
    const int64_t hit_tick = monster->dwHitTick;
    // A draw of 0 leaves the bare 800 as the delay.
    random.values = {0};
    deliver(monster, caster, c.ident, 0, 7, 0, 0);
    EXPECT_EQ(monster->dwHitTick, hit_tick + (c.delays ? 800 : 0));
    EXPECT_EQ(monster->WAbility.HP, 93);
    drain(monster);
  }
  // Armour that takes the whole power: nothing happens, nobody is told.
  monster->WAbility.MAC = AbilityPair(10, 10);
  drain(watcher);
  deliver(monster, caster, RM_MAGSTRUCK_MINE, 0, 10, 0, 0);
  EXPECT_EQ(monster->WAbility.HP, 93);
  EXPECT_TRUE(drain(watcher).empty());
  EXPECT_TRUE(drain(monster).empty());
}

TEST_F(OperateTest, HealingFillsThePoolUpToThreeHundred) {
  monster->nPerHealing = 1;
  // The pool goes from 0 to 120, below its limit, and the healing step is set to 5. The next 180
  // bring it to exactly 300, which already counts as full, so the step of 1 set before it is kept.
  deliver(monster, caster, RM_MAGHEALING, 0, 120, 0, 0);
  EXPECT_EQ(monster->nIncHealing, 120);
  EXPECT_EQ(monster->nPerHealing, 5);
  monster->nPerHealing = 1;
  deliver(monster, caster, RM_MAGHEALING, 0, 180, 0, 0);
  EXPECT_EQ(monster->nIncHealing, 300);
  EXPECT_EQ(monster->nPerHealing, 1);  // a full pool keeps its step
}

TEST_F(OperateTest, ADelayedBroadcastSendsTheCarriedNoticeAndAMonsterAlsoTellsItself) {
  // The notice travels inside an RM_DELAYMAGIC message with its own number and parameters. Nothing
  // is broadcast while it waits; handling it after 200 ms sends out the RM_STRUCK it carries.
  monster->SendDelayedBroadcast(RM_STRUCK, 9, 91, 100, ActorParam(caster), "", 200);
  TProcessMessage m;
  EXPECT_FALSE(monster->TakeMessage(m));
  clock.advance(200);
  ASSERT_TRUE(monster->TakeMessage(m));
  EXPECT_EQ(m.wIdent, RM_DELAYMAGIC);
  monster->Operate(m);
  const auto seen = messages_of(drain(watcher), RM_STRUCK);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Sender, monster->Ident());
  EXPECT_EQ(seen[0].wParam, 9);
  EXPECT_EQ(seen[0].nParam3, ActorParam(caster));
  const auto own = messages_of(drain(monster), RM_STRUCK);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].nParam1, 91);
  // A player only shows it; another notice is only shown.
  drain(caster);
  // A player receives its own broadcast, so a separate message to itself would make two. The
  // monster above got one copy, and for RM_HIT it gets none.
  caster->SendDelayedBroadcast(RM_STRUCK, 1, 2, 3, 0, "", 0);
  ASSERT_TRUE(caster->TakeMessage(m));
  caster->Operate(m);
  EXPECT_EQ(of(drain(caster), RM_STRUCK).size(), 1u);  // its own broadcast, not a second one
  monster->SendDelayedBroadcast(RM_HIT, 1, 2, 3, 0, "", 0);
  ASSERT_TRUE(monster->TakeMessage(m));
  monster->Operate(m);
  EXPECT_TRUE(drain(monster).empty());
  EXPECT_EQ(of(drain(watcher), RM_HIT).size(), 1u);
}

TEST_F(OperateTest, AHitEndsAMarkedParalysisASecondLater) {
  for (uint16_t ident : {RM_MAGSTRUCK, RM_MAGSTRUCK_MINE, RM_DELAYMAGIC}) {
    SCOPED_TRACE(ident);
    monster->boFastParalysis = 1;
    // Slot 5 holds the remaining paralysis. A hit shortens it to 1 and clears the mark, so a later
    // hit does not cut a new, unmarked paralysis.
    monster->wStatusTimeArr[5] = 20;
    if (ident == RM_DELAYMAGIC) {
      monster->SendDelayedBroadcast(RM_STRUCK, 0, 0, 0, 0, "", 0);
      TProcessMessage m;
      ASSERT_TRUE(monster->TakeMessage(m));
      monster->Operate(m);
    } else {
      // The power is 0: the hit itself ends the paralysis, whether or not it takes HP.
      deliver(monster, caster, ident, 0, 0, 0, 0);
    }
    EXPECT_EQ(monster->wStatusTimeArr[5], 1);
    EXPECT_EQ(monster->boFastParalysis, 0);
    drain(monster);
  }
  monster->wStatusTimeArr[5] = 20;
  deliver(monster, caster, RM_MAGSTRUCK, 0, 0, 0, 0);  // not marked
  EXPECT_EQ(monster->wStatusTimeArr[5], 20);
  monster->boFastParalysis = 1;
  deliver(monster, caster, RM_MAGHEALING, 0, 1, 0, 0);  // not a hit
  EXPECT_EQ(monster->boFastParalysis, 1);
}

TEST_F(OperateTest, AnAreaStrikeTargetsWhatTheArmourLetsThroughAndHitsWhatStandsInTheCircle) {
  struct Case {
    const char* what;
    uint16_t mac;
    int x, y;  // the aimed point; the monster stands at (11, 10)
    int radius;
    bool targets, hits;
  };
  // The monster becomes the target before the distance is looked at, so the second case targets it
  // without a hit. The distance is taken on each axis alone: with radius 2, (13, 12) is 2 away on
  // both and hits, (14, 10) is 3 away on x and misses.
  const Case cases[] = {
      {"within the radius on both axes", 0, 13, 12, 2, true, true},
      {"outside on one axis", 0, 14, 10, 2, true, false},
      {"the armour takes all", 20, 11, 10, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caster->TargetCret.clear();
    monster->WAbility.MAC = AbilityPair(c.mac, c.mac);
    // The aimed point is packed into one number, x in the low 16 bits and y above them: (13, 12)
    // becomes 13 + 12 x 65536 = 786445. The target is named in nParam3.
    deliver(caster, caster, RM_AREASTRIKE, 20, c.x | (c.y << 16), c.radius, ActorParam(monster));
    EXPECT_EQ(caster->TargetCret.get(), c.targets ? monster : nullptr);
    const auto hits = messages_of(drain(monster), RM_MAGSTRUCK);
    ASSERT_EQ(hits.size(), c.hits ? 1u : 0u);
    if (c.hits) {
      EXPECT_EQ(hits[0].Sender, caster->Ident());
      // 16.67 is rounded up to 17, not cut to 16.
      EXPECT_EQ(hits[0].nParam1, 17);  // 20 / 1.2 for a monster
    }
  }
  // A player keeps the whole power.
  deliver(monster, monster, RM_AREASTRIKE, 20, 10 | (10 << 16), 1, ActorParam(caster));
  const auto hits = messages_of(drain(caster), RM_MAGSTRUCK);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].nParam1, 20);
}

TEST_F(OperateTest, ARandomTeleportGoesToANamedMapWithinItsMargin) {
  random.asked.clear();
  random.values = {7, 9};
  deliver(caster, caster, RM_RANDOMSPACEMOVE, 0, 0, 0, 0, "field");
  EXPECT_EQ(random.asked[0], 200 - 50 - 1);
  EXPECT_EQ(caster->PEnvir, field);
  // The margin of a 200-cell axis is 50, so the draws of 7 and 9 land on 57 and 59.
  EXPECT_EQ(caster->nCurrX, 57);
  EXPECT_EQ(caster->nCurrY, 59);
  deliver(caster, caster, RM_RANDOMSPACEMOVE, 0, 0, 0, 0, "nowhere");
  EXPECT_EQ(caster->PEnvir, field);
}

TEST_F(OperateTest, PoisonStartsItsStatusAndAProperAttackerBecomesTheTarget) {
  for (bool proper : {false, true}) {
    SCOPED_TRACE(proper);
    monster->proper_targets = proper;
    monster->TargetCret.clear();
    monster->LastHiter.clear();
    monster->wStatusTimeArr[0] = 0;
    // The attacker is named in nParam2 and the strength is in nParam3. The poison starts in both
    // rounds; only whom the monster turns against depends on the attacker being a proper target.
    deliver(monster, caster, RM_POISON, 0, 12, ActorParam(caster), 3);
    EXPECT_EQ(monster->wStatusTimeArr[0], 12);
    EXPECT_EQ(monster->btGreenPoisoningPoint, 3);
    EXPECT_EQ(monster->TargetCret.get(), proper ? caster : nullptr);
    EXPECT_EQ(monster->LastHiter.get(), proper ? caster : nullptr);
  }
}

TEST_F(OperateTest, InvisibilityTheHealthBarAndAPush) {
  deliver(monster, monster, RM_TRANSPARENT, 0, 30, 0, 0);
  EXPECT_EQ(monster->wStatusTimeArr[8], 30);
  EXPECT_TRUE(monster->boTransparent);
  EXPECT_TRUE(monster->boHideMode);
  // Status slots are shown as bits counted from the top: slot 8 is 0x80000000 shifted right by 8.
  EXPECT_EQ(static_cast<uint32_t>(monster->nCharStatus), 0x00800000u);
  drain(watcher);

  deliver(monster, monster, RM_DOOPENHEALTH, 0, 0, 0, 0);
  EXPECT_TRUE(monster->boShowHP);
  EXPECT_EQ(monster->nCharStatusEx & 1, 1);
  const auto bar = messages_of(drain(watcher), RM_OPENHEALTH);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].nParam1, 100);
  EXPECT_EQ(bar[0].nParam2, 100);
  // While the bar shows, HP changes are heard by the viewers too.
  monster->HPMPChanged();
  EXPECT_EQ(of(drain(watcher), RM_HEALTHSPELLCHANGED).size(), 1u);

  deliver(caster, caster, RM_PUSHACTOR, 2, 0, 3, ActorParam(monster));
  EXPECT_EQ(monster->nCurrX, 14);
  EXPECT_EQ(monster->nCurrY, 10);
  // 258 has 2 as its low byte, so cutting it to a byte before the check would push the monster
  // east once more.
  deliver(caster, caster, RM_PUSHACTOR, 258, 0, 3, ActorParam(monster));  // no direction
  EXPECT_EQ(monster->nCurrX, 14);
}

TEST_F(OperateTest, NumbersThatNameNoActorDoNothing) {
  const int32_t forged = 0x7FFFFFF0;
  for (uint16_t ident : {RM_AREASTRIKE, RM_POISON, RM_PUSHACTOR}) {
    // Poison names its actor in nParam2, the other two in nParam3, so the made-up number is put in
    // both.
    deliver(caster, caster, ident, 2, 0, forged, forged);
    EXPECT_TRUE(caster->TargetCret.empty()) << ident;
  }
  EXPECT_EQ(caster->nCurrX, 10);
}

// The numbers are the same as those the world sends; what differs is that they come in through
// QueueClientRequest. The request is queued and taken like others and is turned away in Operate.
TEST_F(OperateTest, AClientsRequestUnderANoticesNumberIsRefusedAndLogged) {
  // Below the maximum, so that healing would have room to work.
  caster->WAbility.HP = 50;
  const int32_t named = ActorParam(monster);
  const struct {
    uint16_t ident;
    uint16_t wParam;
    int32_t n1, n2, n3;
    const char* text;
  } forged[] = {
      {RM_MAGHEALING, 0, 300, 0, 0, ""},
      {RM_RANDOMSPACEMOVE, 0, 0, 0, 0, "field"},
      {RM_AREASTRIKE, 50, 11 | (10 << 16), 5, named, ""},
      {RM_PUSHACTOR, 2, 0, 5, named, ""},
      {RM_STRUCK, 5, 0, 0, named, ""},
      {RM_POISON, 0, 60, named, 9, ""},
      {RM_DOOPENHEALTH, 0, 0, 0, 0, ""},
      {RM_DELAYMAGIC, 0, 0, 0, 0, ""},
  };
  for (const auto& f : forged) {
    SCOPED_TRACE(f.ident);
    drain(caster);
    caster->QueueClientRequest(TClientQueueMode::Append, f.ident, f.wParam, f.n1, f.n2, f.n3, f.text);
    TProcessMessage m;
    ASSERT_TRUE(caster->TakeMessage(m));
    EXPECT_FALSE(caster->Operate(m));
    EXPECT_TRUE(main_log_has("world notice " + std::to_string(f.ident) + " from the client of Caster refused"));
  }
  // Each value checked from here on is one that a notice in the list would have changed: the pool,
  // the map, the target, the last attacker, the poison time, the health bar, the monster's place
  // and its queue.
  EXPECT_EQ(caster->nIncHealing, 0);
  EXPECT_EQ(caster->PEnvir, town);
  EXPECT_TRUE(caster->TargetCret.empty());
  EXPECT_TRUE(caster->LastHiter.empty());
  EXPECT_EQ(caster->wStatusTimeArr[0], 0);
  EXPECT_FALSE(caster->boShowHP);
  EXPECT_EQ(monster->nCurrX, 11);
  EXPECT_TRUE(drain(monster).empty());
  EXPECT_TRUE(of(drain(watcher), RM_STRUCK).empty());
}

TEST_F(OperateTest, AFailureIsLoggedWithItsMessage) {
  struct Throwing : TSpellEngine {
    bool CastsThroughDoSpell(const TUserMagic&) override { return false; }
    bool DoSpell(TBaseObject*, TUserMagic*, int32_t, int32_t, TBaseObject*) override { return false; }
    // RM_TRANSPARENT reaches the spell engine through this method, so the exception is thrown in
    // the middle of Operate. It must end there: deliver expects a normal return of false.
    bool MagMakePrivateTransparent(TBaseObject*, int32_t) override { throw std::runtime_error("no spell"); }
  } spells;
  SetSpellEngine(&spells);
  LogShowExceptionMsg = true;
  deliver(monster, monster, RM_TRANSPARENT, 0, 5, 0, 0);
  LogShowExceptionMsg = false;
  // The engine is held through a global pointer and spells is a local, so the pointer has to be
  // cleared before the test ends.
  SetSpellEngine(nullptr);
  EXPECT_TRUE(main_log_has("[Exception] TBaseObject::Operate no spell"));
}

// --- The small operations ---

TEST_F(OperateTest, TheMagicShieldLetsMPPayOneAndAHalfForEachHP) {
  struct Case {
    const char* what;
    bool shield, piercer;
    uint16_t mp;
    int32_t damage;
    uint16_t hp_after, mp_after;
  };
  // The shield turns 10 damage into 15 MP. With 6 MP there are 9 left over, and 9 / 1.5 = 6 is
  // taken from HP, which leaves 94. With no MP the whole 15 turn back into 10 HP. Healing passes
  // the shield by: 80 + 30 is capped at 100 and MP stays as it was.
  const Case cases[] = {
      {"no shield", false, false, 100, 10, 90, 100},
      {"MP pays it all", true, false, 100, 10, 100, 85},
      {"MP pays what it can: 9 left over is 6 HP", true, false, 6, 10, 94, 0},
      {"no MP, no shield", true, false, 0, 10, 90, 0},
      {"a piercing attacker", true, true, 100, 10, 90, 100},
      {"a negative damage heals, up to the maximum", true, false, 100, -30, 100, 100},
      {"more than the HP leaves 0", false, false, 100, 500, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watcher->WornEffects.boPierceShieldItem = c.piercer;
    // ReduceHP gets no attacker as an argument; whether the shield is pierced is read from the
    // last one who hit, so it is set before the damage.
    caster->SetLastHiter(watcher);
    caster->WornEffects.boMagicShieldItem = c.shield;
    caster->WAbility.HP = c.damage < 0 ? 80 : 100;
    caster->WAbility.MP = c.mp;
    caster->ReduceHP(c.damage);
    EXPECT_EQ(caster->WAbility.HP, c.hp_after);
    EXPECT_EQ(caster->WAbility.MP, c.mp_after);
  }
  caster->ReduceMP(-500);
  EXPECT_EQ(caster->WAbility.MP, 100);
  caster->ReduceMP(130);
  EXPECT_EQ(caster->WAbility.MP, 0);
}

TEST_F(OperateTest, AddingHPAndMPStopsAtTheMaximaAndRefusesNegativeAmounts) {
  caster->WAbility.HP = 90;
  caster->WAbility.MP = 10;
  // One negative amount refuses the whole call: the valid 50 MP are not added either.
  caster->AddHPMP(-1, 50);
  EXPECT_EQ(caster->WAbility.MP, 10);
  caster->AddHPMP(30, 50);
  EXPECT_EQ(caster->WAbility.HP, 100);
  EXPECT_EQ(caster->WAbility.MP, 60);
}

TEST_F(OperateTest, TheHPNoticeGoesToTheActorOrAHerosMasterAndOneWaitsAtMost) {
  caster->HPMPChanged();
  // The first notice is still waiting, so the second call adds none; a long fight cannot fill the
  // queue with them.
  caster->HPMPChanged();
  EXPECT_EQ(of(drain(caster), RM_HEALTHSPELLCHANGED).size(), 1u);

  TestMonster* hero = spawn(town, 30, 30, "Hero");
  hero->btRaceServer = RC_HEROOBJECT;
  hero->Master = caster;
  hero->HPMPChanged();
  EXPECT_TRUE(drain(hero).empty());
  const auto told = messages_of(drain(caster), RM_HEALTHSPELLCHANGED);
  ASSERT_EQ(told.size(), 1u);
  // The master receives notices for itself and for the hero in the same queue, and the sender
  // tells them apart.
  EXPECT_EQ(told[0].Sender, hero->Ident());

  struct Offline : TestPlayer {
    bool InOfflinePlay() const override { return true; }
  };
  Offline* away = spawn<Offline>(town, 40, 40);
  away->HPMPChanged();
  hero->Master = away;
  hero->HPMPChanged();
  // One look covers both ways: neither the player's own change nor that of its hero is queued
  // while it plays offline.
  EXPECT_TRUE(drain(away).empty());
}

TEST_F(OperateTest, PKPointsRefreshTheNameColourWhenTheLevelChangesUpToTwo) {
  struct Case {
    int32_t from;
    bool add;
    int32_t n;
    int32_t to;
    bool refresh;
  };
  // The figures fit one level for each 100 points. What counts is the level arrived at: 250 to 350
  // goes from 2 to 3 without a refresh, but 350 to 250 comes back to 2 and has one. Subtracting
  // stops at 0, and 50 to 0 stays on level 0.
  const Case cases[] = {{50, true, 60, 110, true},   {150, true, 100, 250, true}, {250, true, 100, 350, false},
                        {110, true, 50, 160, false}, {350, false, 100, 250, true}, {50, false, 100, 0, false},
                        {150, false, 200, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.add ? " + " : " - ") + std::to_string(c.n));
    caster->nPkPoint = c.from;
    drain(watcher);
    if (c.add) caster->AddPkPoint(c.n);
    else caster->SubPkPoint(c.n);
    EXPECT_EQ(caster->nPkPoint, c.to);
    EXPECT_EQ(of(drain(watcher), RM_CHANGENAMECOLOR).size(), c.refresh ? 1u : 0u);
  }
}

TEST_F(OperateTest, BodyLuckIsBoundedBeforeTheAdditionAndItsLevelAfter) {
  struct Case {
    double start, add, after;
    int32_t level;
  };
  // The limit is tested on the old value, so one addition may pass it: 24999 + 10 gives 25009, and
  // after that 1 more is ignored. Going back is still allowed, as with -60000 + 5. The level is
  // the result over 5000, cut towards zero and kept at -10 or above: -60000 would give -12.
  const Case cases[] = {
      {24999, 10, 25009, 5}, {25009, 1, 25009, 5},     {0, -60000, -60000, -10}, {-60000, -1, -60000, -10},
      {-60000, 5, -59995, -10}, {9999, 1, 10000, 2},   {-4999, -1, -5000, -1},   {4999.5, 0, 4999.5, 0},
  };
  for (const Case& c : cases) {
    caster->duBodyLuck = c.start;
    caster->AddBodyLuck(c.add);
    EXPECT_EQ(caster->duBodyLuck, c.after) << c.start << " + " << c.add;
    EXPECT_EQ(caster->nBodyLuckLevel, c.level) << c.start << " + " << c.add;
  }
}

TEST_F(OperateTest, TheAreaModeMarksAChangeAndTheAreaBitsComeFromTheMap) {
  // The mode is 0 already, so setting it again marks no change.
  caster->SetAreaMode(0);
  EXPECT_FALSE(caster->boAreaStateChanged);
  caster->SetAreaMode(1);
  EXPECT_TRUE(caster->boAreaStateChanged);
  EXPECT_EQ(caster->AreaStateBits(), 4);
  town->boFIGHT = 1;
  town->boSAFE = 1;
  // The mode gives 4, and the two flags of the map add the remaining 3. They are read at the call,
  // so changing the map is enough.
  EXPECT_EQ(caster->AreaStateBits(), 7);
  caster->RecalcAndNotify();
  EXPECT_EQ(of(drain(caster), RM_MYSTATUS).size(), 1u);
}

}  // namespace
