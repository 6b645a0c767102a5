// One turn of an actor's upkeep: regeneration and revival, healing pools, links, colours and
// slaves, the periodic checks, statuses and buffs, poison, the run-time counters and the guards
// that keep a failing step from stopping the turn.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "test_items.h"

namespace {

// An actor that records what the turn asks of its class.
struct Creature : TAnimalObject {
  explicit Creature(uint8_t race = RC_MONSTER) {
    btRaceServer = race;
    boHearBroadcast = race == RC_PLAYOBJECT;
  }
  // Counts the death without calling the base or setting boDeath, so an actor left at 0 HP stays
  // in play and can die again on a later turn. The count is raised before the throw, so a failing
  // death is counted too.
  void Die() override {
    ++deaths;
    if (die_fails) throw std::runtime_error("death failed");
  }
  void MakeGhost() override {
    ++ghostings;
    TAnimalObject::MakeGhost();
  }
  void UseLamp() override { ++lamp_uses; }
  // Keeps the index by value at the time of the call; the worn-out ring's slot reads index 0 once
  // the turn is over.
  void SendDelItem(const TUserItem* item) override { deleted.push_back(item->wStdIdx); }
  // Two notices of the test's own act inside the turn: one throws, the other moves the clock on by
  // 7 ms so that the turn seems to take that long. Both are handled before the base class sees
  // them.
  bool Operate(TProcessMessage& msg) override {
    if (msg.wIdent == kFailingNotice) throw std::runtime_error("bad notice");
    if (msg.wIdent == kSlowNotice) clock->advance(7);
    return TAnimalObject::Operate(msg);
  }

  static constexpr uint16_t kFailingNotice = 65000;
  static constexpr uint16_t kSlowNotice = 65001;
  // Set by make. The watcher has none, so kSlowNotice is meant for actors that come from make.
  FakeClock* clock = nullptr;
  int deaths = 0, ghostings = 0, lamp_uses = 0;
  bool die_fails = false;
  std::vector<uint16_t> deleted;
};

// Gives each test a 60 by 60 map with a player standing at (30, 31), right beside the cell where
// make puts an actor by default, to receive what the actor shows to others.
class TurnTest : public ActorTest {
protected:
  TurnTest() {
    map = make_map("field", 60, 60);
    place(&watcher, map, 30, 31);
    // Empties the queue after the placing, so that later message counts start from nothing.
    drain(&watcher);
  }

  // An actor on the map with the given HP and MP maxima and values, owned by the test.
  Creature* make(uint8_t race = RC_MONSTER, int x = 30, int y = 30, uint16_t max_hp = 150, uint16_t hp = 150) {
    auto c = std::make_unique<Creature>(race);
    c->clock = &clock;
    // Both the base and the working values are set, so that a recalculation during a turn does not
    // start from a different maximum.
    c->WAbility.MaxHP = c->Ability.MaxHP = max_hp;
    c->WAbility.HP = c->Ability.HP = hp;
    c->WAbility.Level = c->Ability.Level = 1;
    place(c.get(), map, x, y);
    // The vector holds pointers, so actors handed out earlier keep their address when it grows.
    actors_.push_back(std::move(c));
    return actors_.back().get();
  }

  // Turns every ms milliseconds, count times.
  void turns(TBaseObject* a, int count, int64_t ms) {
    for (int i = 0; i < count; ++i) {
      // Time moves before the turn: turns(a, 1, ms) is one turn taken ms after the last clock
      // reading, which lets a test stop exactly on a limit and then go 1 ms past it.
      clock.advance(ms);
      a->Run();
    }
  }

  static std::vector<std::string> lines_of(TBaseObject* a) {
    std::vector<std::string> out;
    for (const auto& m : messages_of(drain(a), RM_SYSMESSAGE)) out.push_back(m.sText);
    return out;
  }

  // The expected text of a hint line, with the configured prefix when prefixes are shown. The text
  // must already be in GBK, as the queued lines are.
  std::string hint(const std::string& text) const {
    return (Config.boShowPreFixMsg ? Config.sHintMsgPreFix : std::string()) + text;
  }

  TEnvirnoment* map;
  Creature watcher{RC_PLAYOBJECT};

private:
  std::vector<std::unique_ptr<Creature>> actors_;
};

// --- Regeneration ---

TEST_F(TurnTest, HPComesBackByWholeTwentyMillisecondStepsAndStopsAtTheMaximum) {
  // A payment falls due at 300 steps of 20 ms. Turns of 200 ms give 10 steps, so 29 turns reach
  // 290 and the 30th pays; 250 ms gives 12 whole steps and pays on the 25th; 30 ms gives one and
  // pays on the 300th. For the largest maximum the gain is 65535 / 75 + 1 = 874, and 65000 + 874
  // would pass 65535.
  struct Case {
    const char* what;
    uint16_t max_hp, hp;
    int64_t turn_ms;
    int turns_before;  // turns that regenerate nothing
    uint16_t after;
  };
  const Case cases[] = {
      {"MaxHP 150 regains 150 / 75 + 1 after 6 s", 150, 100, 200, 29, 103},
      {"one below the maximum goes to the maximum, not past it", 150, 149, 200, 29, 150},
      {"remainders of a step are lost: 250 ms turns count 12 steps", 150, 100, 250, 24, 103},
      {"and 30 ms turns one step", 150, 100, 30, 299, 103},
      {"near the largest word the sum does not wrap", 65535, 65000, 200, 29, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Creature* a = make(RC_MONSTER, 30, 30, c.max_hp, c.hp);
    turns(a, c.turns_before, c.turn_ms);
    EXPECT_EQ(a->WAbility.HP, c.hp);
    turns(a, 1, c.turn_ms);
    EXPECT_EQ(a->WAbility.HP, c.after);
    EXPECT_EQ(a->nHealthTick, 0);  // reset at its threshold
    // Counted over the whole row, so the turns that regenerated nothing sent no message either.
    EXPECT_EQ(messages_of(drain(a), RM_HEALTHSPELLCHANGED).size(), 1u);
    map->DeleteFromMap(30, 30, a);
  }
}

TEST_F(TurnTest, MPComesBackByItsOwnMeasureAndInterval) {
  Creature* a = make();
  a->WAbility.MaxMP = 180;
  a->WAbility.MP = 0;
  turns(a, 39, 400);  // 15,600 ms: 780 steps
  EXPECT_EQ(a->WAbility.MP, 0);
  // Each 400 ms turn adds 20 steps, so this fortieth turn brings the count to 800, the point at
  // which MP is paid.
  turns(a, 1, 400);
  EXPECT_EQ(a->WAbility.MP, 11);  // 180 / 18 + 1
  EXPECT_EQ(a->nSpellTick, 0);
}

TEST_F(TurnTest, ADeadActorOnlyWaitsToBecomeAGhost) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 0);
  a->boDeath = 1;
  a->dwDeathTick = clock.tick_ms();
  a->nIncHealth = 50;
  // Exactly the configured time has passed since the death, and the change needs more than that.
  turns(a, 1, Config.nMakeGhostTime);
  EXPECT_EQ(a->ghostings, 0);
  EXPECT_EQ(a->WAbility.HP, 0);
  EXPECT_EQ(a->deaths, 0);
  // The accumulators keep counting and are not reset while dead; the pools pay nothing.
  EXPECT_EQ(a->nHealthTick, Config.nMakeGhostTime / 20);
  EXPECT_EQ(a->nIncHealth, 50);
  // One millisecond later the limit is passed and the actor becomes a ghost.
  turns(a, 1, 1);
  EXPECT_EQ(a->ghostings, 1);
}

TEST_F(TurnTest, AnActorWithoutHPDiesUnlessItIsAGhost) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 0);
  turns(a, 1, 10);
  EXPECT_EQ(a->deaths, 1);
  // Killed in the turn its regeneration falls due: it dies and gains nothing.
  Creature* b = make(RC_MONSTER, 31, 30, 150, 0);
  // The accumulator already stands at its threshold, so a missing gain shows that the death took
  // precedence and not that regeneration was not yet due.
  b->nHealthTick = Config.nHealthFillTime;
  turns(b, 1, 10);
  EXPECT_EQ(b->deaths, 1);
  EXPECT_EQ(b->WAbility.HP, 0);
  // The actor still has 0 HP, so the ghost flag alone keeps this turn from counting a second
  // death.
  a->boGhost = 1;
  turns(a, 1, 10);
  EXPECT_EQ(a->deaths, 1);
}

// The actor starts at 0 HP, yet the turn refills it and counts no death.
TEST_F(TurnTest, AnInvincibleActorIsRefilledEveryTurn) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 0);
  a->boSuperMan = 1;
  a->WAbility.MaxMP = 40;
  turns(a, 1, 10);
  EXPECT_EQ(a->WAbility.HP, 150);
  EXPECT_EQ(a->WAbility.MP, 40);
  EXPECT_EQ(a->deaths, 0);
}

// --- Revival ---

class RevivalTest : public TurnTest {
protected:
  // The same code, 114, sits in Shape for the ring and in AniCount for the sword. The weapon test
  // depends on this difference.
  RevivalTest() {
    TStdItem ring;
    ring.StdMode = 22;
    ring.Shape = 114;
    ring_index = items.add(ring);
    TStdItem sword;
    sword.StdMode = 5;
    sword.AniCount = 114;
    sword_index = items.add(sword);
  }
  // A player with 0 HP and a ring on, so that its next turn must either revive it or let it die.
  // RecalcAbility is needed because the revival flag in WornEffects is worked out from the worn
  // items.
  Creature* wearer(uint16_t ring_dura, int x = 30) {
    Creature* a = make(RC_PLAYOBJECT, x, 30, 100, 0);
    a->UseItems[kRingSlot] = TUserItem{1, static_cast<uint16_t>(ring_index), ring_dura, 5000, {}};
    a->RecalcAbility();
    return a;
  }
  // Moving dwHPMPTick up to now leaves no elapsed time to turn into regeneration steps, so after a
  // long wait a change in HP can come from the ring alone.
  void turn_without_regeneration(TBaseObject* a, int64_t ms) {
    clock.advance(ms);
    a->dwHPMPTick = clock.tick_ms();
    a->Run();
  }
  static constexpr int kRingSlot = 7;
  TestItems items;
  int ring_index = 0, sword_index = 0;
};

TEST_F(RevivalTest, ARevivalRingBringsItsWearerBackAndWearsDown) {
  Creature* a = wearer(4600);
  ASSERT_TRUE(a->WornEffects.boRevivalItem);
  turns(a, 1, 10);
  EXPECT_EQ(a->WAbility.HP, 100);
  EXPECT_EQ(a->deaths, 0);
  EXPECT_EQ(a->dwRevivalTick, clock.tick_ms());
  // One revival costs 1000 points of durability: 4600 - 1000.
  EXPECT_EQ(a->UseItems[kRingSlot].Dura, 3600);
  const auto msgs = drain(a);
  const auto dura = of(msgs, RM_DURACHANGE);
  ASSERT_EQ(dura.size(), 1u);  // 4.6 thousand rounds to 5, 3.6 to 4
  EXPECT_EQ(dura[0]->wParam, kRingSlot);
  EXPECT_EQ(dura[0]->nParam1, 3600);
  EXPECT_EQ(dura[0]->nParam2, 5000);
  const auto lines = of(msgs, RM_SYSMESSAGE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->sText, hint("复活戒指生效，体力恢复."_gbk));

  // Within the revival time the ring does not work again (no regeneration comes between).
  a->WAbility.HP = 0;
  // The waiting time is inclusive: at exactly nRevivalTime the ring still refuses and the actor
  // dies. Since Die here merely counts, the actor is still there to be revived 1 ms later, when
  // the ring loses another 1000.
  turn_without_regeneration(a, Config.nRevivalTime);
  EXPECT_EQ(a->WAbility.HP, 0);
  EXPECT_EQ(a->deaths, 1);
  turn_without_regeneration(a, 1);
  EXPECT_EQ(a->WAbility.HP, 100);
  EXPECT_EQ(a->UseItems[kRingSlot].Dura, 2600);
}

TEST_F(RevivalTest, AWornOutRingIsGoneAndAShieldPiercerOfRevivalPreventsIt) {
  // Less than the 1000 points a revival costs, so this use is the ring's last.
  Creature* a = wearer(900);
  turns(a, 1, 10);
  EXPECT_EQ(a->WAbility.HP, 100);  // this revival still happens
  EXPECT_EQ(a->UseItems[kRingSlot].wStdIdx, 0);
  EXPECT_EQ(a->deleted, (std::vector<uint16_t>{static_cast<uint16_t>(ring_index)}));
  // The flag went with the ring, so the abilities were worked out again after the loss.
  EXPECT_FALSE(a->WornEffects.boRevivalItem);

  Creature* b = wearer(5000, 32);
  // This ring has plenty of durability left, so what stops the revival is the effect worn by the
  // last attacker.
  Creature* killer = make(RC_PLAYOBJECT, 33, 30);
  killer->WornEffects.boNoRevivalItem = 1;
  b->SetLastHiter(killer);
  turns(b, 1, 10);
  EXPECT_EQ(b->WAbility.HP, 0);
  EXPECT_EQ(b->deaths, 1);
}

TEST_F(RevivalTest, AWeaponRevivesByItsAnimationCountAndARingDoesNot) {
  // The sword codes 114 in its animation count only.
  for (const auto& [slot, worn] : {std::pair{1, true}, std::pair{kRingSlot, false}}) {
    Creature* a = make(RC_PLAYOBJECT, 30, 30, 100, 0);
    // Set by hand instead of through RecalcAbility, so both rows start with the flag on and differ
    // just in the slot. The sword loses 1000 in the weapon slot and nothing in the ring slot,
    // where its AniCount is not looked at.
    a->WornEffects.boRevivalItem = 1;
    a->UseItems[slot] = TUserItem{1, static_cast<uint16_t>(sword_index), 3000, 3000, {}};
    turns(a, 1, 10);
    EXPECT_EQ(a->UseItems[slot].Dura, worn ? 2000 : 3000) << "slot " << slot;
    map->DeleteFromMap(30, 30, a);
  }
}

// --- Healing pools ---

TEST_F(TurnTest, PoolsPayEachCadenceAndALateTurnDoesNotPayTwice) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 50);
  a->WAbility.Level = 0;  // cadence 600 ms
  a->nIncHealth = 100;
  a->dwIncHealthSpellTick = clock.tick_ms();
  // One millisecond short of the 600 ms cadence.
  turns(a, 1, 599);
  EXPECT_EQ(a->WAbility.HP, 50);
  turns(a, 1, 201);  // 800 ms: 200 late
  EXPECT_EQ(a->WAbility.HP, 55);
  EXPECT_EQ(a->nIncHealth, 95);
  // The lateness is added to the new start instead of being taken off: the next payment is due 200
  // + 600 = 800 ms after this turn. The turns below stop at 50 and 799 ms without being paid, and
  // the one at 800 ms pays.
  EXPECT_EQ(a->dwIncHealthSpellTick, clock.tick_ms() + 200);
  // The next payment is in the future: a turn just after the late one is not due.
  turns(a, 1, 50);
  EXPECT_EQ(a->WAbility.HP, 55);
  turns(a, 1, 749);
  EXPECT_EQ(a->WAbility.HP, 55);
  turns(a, 1, 1);
  EXPECT_EQ(a->WAbility.HP, 60);
}

TEST_F(TurnTest, PoolsPayLevelSteppedAmountsAndEmptyAtTheMaximum) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 140);
  a->WAbility.MaxMP = 100;
  a->WAbility.MP = 10;
  a->WAbility.Level = 30;  // cadence 300 ms, steps of 8
  a->nIncHealth = 4;
  a->nIncHealing = 20;
  a->nIncSpell = 500;
  a->nPerHealth = 0;  // raised to 1 for the first payment
  a->dwIncHealthSpellTick = clock.tick_ms();
  turns(a, 1, 300);
  // 140 + 1 + 5. The per-payment amounts rise to the level's step of 8 after this payment, so the
  // new step first counts on the next one.
  EXPECT_EQ(a->WAbility.HP, 146);  // 1 from the first pool, 5 from the second
  EXPECT_EQ(a->WAbility.MP, 15);
  EXPECT_EQ(a->nPerHealth, 8);
  EXPECT_EQ(a->nPerSpell, 8);
  EXPECT_EQ(a->nPerHealing, 5);
  // The first pool has 3 left and pays those instead of its full step of 8, and the second pays 5,
  // so 146 + 8 is cut to 150.
  turns(a, 1, 300);  // 3 + 5 reach the maximum: both HP pools are emptied
  EXPECT_EQ(a->WAbility.HP, 150);
  EXPECT_EQ(a->nIncHealth, 0);
  // 10 points were still unpaid here; they are dropped once HP is full.
  EXPECT_EQ(a->nIncHealing, 0);
  // The MP pool keeps its rest, because MP is still below its own maximum.
  EXPECT_EQ(a->nIncSpell, 500 - 5 - 8);
}

// A value above the maximum becomes the maximum minus one: 200 of 150 gives 149. With a maximum of
// 0 the result has to stay 0, since the subtraction in an unsigned word would give 65535.
TEST_F(TurnTest, HPOrMPAboveTheMaximumEndsOneBelowItAndNeverWraps) {
  struct Case {
    uint16_t max, value, after;
  };
  for (const Case& c : {Case{150, 200, 149}, Case{0, 7, 0}, Case{1, 9, 0}}) {
    Creature* a = make(RC_MONSTER, 30, 30, c.max, c.value);
    a->WAbility.MaxMP = c.max;
    a->WAbility.MP = c.value;
    a->nHealthTick = -1;  // no regeneration this turn
    turns(a, 1, 1);
    EXPECT_EQ(a->WAbility.HP, c.after) << c.max << "/" << c.value;
    EXPECT_EQ(a->WAbility.MP, c.after) << c.max << "/" << c.value;
    map->DeleteFromMap(30, 30, a);
  }
}

// At or below minus one fill time the accumulator is raised by that fill time and one HP is lost:
// -nHealthFillTime - 1 ends at -1, and 2 HP become 1.
TEST_F(TurnTest, AStarvingAccumulatorTakesOneHPPerFillTime) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 2);
  a->nHealthTick = -Config.nHealthFillTime - 1;
  // No time has passed for the turn to count, so the accumulator is changed by the loss alone.
  a->dwHPMPTick = clock.tick_ms();
  a->Run();
  EXPECT_EQ(a->WAbility.HP, 1);
  EXPECT_EQ(a->nHealthTick, -1);
  a->nHealthTick = -Config.nHealthFillTime - 1;
  a->Run();
  EXPECT_EQ(a->WAbility.HP, 1);  // never below 1 this way
}

// --- Links ---

TEST_F(TurnTest, TheTargetIsDroppedWhenStaleGoneAwayOrTooFar) {
  TEnvirnoment* other = make_map("other", 60, 60);
  struct Case {
    const char* what;
    int dx, dy;
    bool other_map, dead, ghost;
    int64_t age;
    bool kept;
  };
  const Case cases[] = {
      {"15 cells away is kept", 15, -15, false, false, false, 0, true},
      {"16 cells on x is dropped", 16, 0, false, false, false, 0, false},
      {"16 cells on y is dropped", 0, -16, false, false, false, 0, false},
      {"on another map", 1, 1, true, false, false, 0, false},
      {"dead", 1, 1, false, true, false, 0, false},
      {"a ghost", 1, 1, false, false, true, 0, false},
      {"chosen 30 s ago is kept", 1, 1, false, false, false, 30000, true},
      {"chosen more than 30 s ago", 1, 1, false, false, false, 30001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Creature* a = make(RC_MONSTER, 30, 30);
    Creature* t = make(RC_MONSTER, 30 + c.dx, 30 + c.dy);
    // The target keeps its nearby coordinates and just its map pointer changes, so the distance
    // rule cannot be what drops it.
    if (c.other_map) t->PEnvir = other;
    t->boDeath = c.dead;
    t->boGhost = c.ghost;
    a->SetTargetCreat(t);
    // The choice is dated back instead of advancing the clock, which would set off the actor's
    // other timers as well.
    a->dwTargetFocusTick -= c.age;
    a->Run();
    EXPECT_EQ(a->TargetCret.get(), c.kept ? t : nullptr);
    // Both cells are freed, because the next rows place their actors around the same spot.
    map->DeleteFromMap(a->nCurrX, a->nCurrY, a);
    map->DeleteFromMap(t->nCurrX, t->nCurrY, t);
  }
}

TEST_F(TurnTest, TheLastAttackerAndTheExperienceHitterAreForgottenByTheirOwnTimes) {
  Creature* a = make();
  Creature* hitter = make(RC_MONSTER, 31, 30);
  a->SetLastHiter(hitter);
  turns(a, 1, 6000);
  EXPECT_EQ(a->ExpHitter.get(), hitter);
  // 6001 ms after the hit the experience link ends, while the last attacker is kept for 30 s.
  turns(a, 1, 1);
  EXPECT_EQ(a->ExpHitter.get(), nullptr);
  EXPECT_EQ(a->LastHiter.get(), hitter);
  // Brings the total to 30001 ms, just past the limit of the last attacker.
  turns(a, 1, 24000);
  EXPECT_EQ(a->LastHiter.get(), nullptr);
  // A fresh hit puts both links back, so what clears them on the next turn is the hitter's death
  // and not their age.
  a->SetLastHiter(hitter);
  hitter->boDeath = 1;
  turns(a, 1, 1);
  EXPECT_EQ(a->LastHiter.get(), nullptr);
  EXPECT_EQ(a->ExpHitter.get(), nullptr);
}

// --- Colours ---

TEST_F(TurnTest, AFixedColourShowsItsStatusBitAndIndexThreeLooksLikeTwo) {
  // Fixed colour n shows what the cycling test below finds at position n - 1: 3 and 4 stand for
  // positions 2 and 3, which share one bit, and 5 for position 4.
  for (const auto& [fix, status] : {std::pair{3, 0x08000000u}, std::pair{4, 0x08000000u}, std::pair{1, 0x00800000u},
                                    std::pair{5, 0x80000000u}}) {
    Creature* a = make();
    a->nFixColor = fix;
    // A bit from the extra status word, there to show that the colour is combined with it and does
    // not replace it.
    a->nCharStatusEx = 0x100;
    a->Run();
    // Compared as unsigned, because 0x80000000 is negative in a signed 32-bit status.
    EXPECT_EQ(static_cast<uint32_t>(a->nCharStatus), status | 0x100) << "colour " << fix;
    EXPECT_EQ(a->nLastStatus, a->nCharStatus);
    EXPECT_TRUE(a->boFixColor);
    const auto shown = messages_of(drain(&watcher), RM_CHARSTATUSCHANGED);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].nParam1, a->nCharStatus);
    a->Run();  // unchanged: not shown again
    EXPECT_TRUE(messages_of(drain(&watcher), RM_CHARSTATUSCHANGED).empty());
    map->DeleteFromMap(30, 30, a);
  }
}

// Zero in nFixColor makes the first turn start the cycle at position 0 without stepping yet. Seven
// steps go through the positions, two of them with the same bit, and the eighth shows the first
// colour again.
TEST_F(TurnTest, ACyclingColourStepsEachIntervalAndWrapsAfterSeven) {
  Creature* a = make();
  a->nFixColor = 0;
  a->Run();
  EXPECT_TRUE(a->boColorCycling);
  EXPECT_EQ(a->nColorIndex, 0);
  std::vector<uint32_t> shown;
  for (int i = 0; i < 8; ++i) {
    turns(a, 1, Config.nBBMonAutoChangeColorTime);
    EXPECT_EQ(shown.size(), static_cast<size_t>(i));  // the interval must be passed, not reached
    turns(a, 1, 1);
    shown.push_back(static_cast<uint32_t>(a->nCharStatus));
  }
  EXPECT_EQ(shown, (std::vector<uint32_t>{0x00800000u, 0x04000000u, 0x08000000u, 0x08000000u, 0x80000000u,
                                          0x20000000u, 0x40000000u, 0x00800000u}));
  // The index already names the next position: after the eighth step, which showed position 0, it
  // stands at 1.
  EXPECT_EQ(a->nColorIndex, 1);
}

// --- Slaves ---

class SlaveTest : public TurnTest {
protected:
  // A master with one slave, linked both ways, since the slave looks at Master and the master
  // sweeps SlaveList. The royalty time lies 100,000,000 ms ahead, more than 27 hours, so it does
  // not free the slave in the middle of a test about something else.
  SlaveTest() {
    master = make(RC_PLAYOBJECT, 20, 20);
    slave = make(RC_MONSTER, 21, 20);
    slave->Master = master;
    master->SlaveList.push_back(slave);
    slave->dwMasterRoyaltyTick = clock.tick_ms() + 100000000;
    slave->Ability.DC = AbilityPair(3, 5);
    slave->nNextHitTime = 1400;
    Config.boMasterDieMutiny = true;
    Config.nMasterDieMutinyPower = 10;
    Config.nMasterDieMutinySpeed = 10;
  }
  // The attacker matters: without a last hitter on the master a slave dies and no mutiny is drawn.
  void master_dies() {
    master->boDeath = 1;
    master->dwDeathTick = clock.tick_ms();
    master->SetLastHiter(&watcher);
  }
  Creature* master;
  Creature* slave;
};

// Past one second after the master's death the slave either loses all its HP or, with mutiny on,
// an attacker known and a draw of 0 out of 5, goes wild with raised powers.
TEST_F(SlaveTest, ASlaveOutlivesItsMasterByOneSecondThenDiesOrMutinies) {
  struct Case {
    const char* what;
    bool mutiny_on, master_attacked;
    std::deque<int32_t> draws;
    std::vector<int32_t> asked;
    bool mutinies;
  };
  const Case cases[] = {
      {"mutiny off", false, true, {}, {}, false},
      {"the master had no attacker", true, false, {}, {}, false},
      {"the draw says die (4 in 5)", true, true, {3}, {5}, false},
      {"the draw says mutiny (1 in 5)", true, true, {0}, {5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config.boMasterDieMutiny = c.mutiny_on;
    Creature* m = make(RC_PLAYOBJECT, 10, 10);
    Creature* s = make(RC_MONSTER, 11, 10);
    s->Master = m;
    s->dwMasterRoyaltyTick = clock.tick_ms() + 100000000;
    s->Ability.DC = AbilityPair(3, 5);
    s->nNextHitTime = 1400;
    m->boDeath = 1;
    m->dwDeathTick = clock.tick_ms();
    if (c.master_attacked) m->SetLastHiter(&watcher);
    turns(s, 1, 1000);
    EXPECT_EQ(s->WAbility.HP, 150);  // one second is not yet more than one second
    // Forgets the draws of the earlier turns, so the comparison below covers this turn alone.
    random.asked.clear();
    random.values = c.draws;
    turns(s, 1, 1);
    // In the first two rows nothing may be drawn at all: the setting and the attacker are checked
    // before the random number is asked for.
    EXPECT_EQ(random.asked, c.asked);
    if (c.mutinies) {
      EXPECT_EQ(s->WAbility.HP, 150);
      EXPECT_TRUE(s->Master.empty());
      EXPECT_EQ(s->btSlaveExpLevel, 8);
      const int32_t dc = s->WAbility.DC;
      // The lower bound is 3 * 10 = 30. The upper gains twice the new level 8 before it is
      // multiplied: (5 + 16) * 10 = 210.
      EXPECT_EQ(dc, AbilityPair(30, static_cast<uint16_t>((5 + 2 * 8) * 10)));
      // The hit interval is divided by the speed setting: 1400 / 10.
      EXPECT_EQ(s->nNextHitTime, 140);
    } else {
      EXPECT_EQ(s->WAbility.HP, 0);
      // A slave that dies keeps its link to the master; just the mutinous one is cut loose.
      EXPECT_FALSE(s->Master.empty());
    }
    EXPECT_TRUE(s->boNoItem);
    map->DeleteFromMap(10, 10, m);
    map->DeleteFromMap(11, 10, s);
  }
}

// The draw of 0 means mutiny, but a hero gets no level 8 and no raised powers from it: its link is
// cut and its HP goes to 0.
TEST_F(SlaveTest, AMutinousHeroOnlyLosesItsMasterAndDies) {
  Creature* hero = make(RC_HEROOBJECT, 22, 20);
  hero->Master = master;
  master_dies();
  random.values = {0};
  turns(hero, 1, 1001);
  EXPECT_TRUE(hero->Master.empty());
  EXPECT_EQ(hero->WAbility.HP, 0);
  EXPECT_EQ(hero->btSlaveExpLevel, 0);
}

TEST_F(SlaveTest, ASlaveBecomesAGhostASecondAfterItsMasterAndLeavesItsMastersList) {
  master->boGhost = 1;
  master->dwGhostTick = clock.tick_ms();
  // Exactly one second is not enough; the slave follows its master on the next millisecond.
  turns(slave, 1, 1000);
  EXPECT_EQ(slave->ghostings, 0);
  turns(slave, 1, 1);
  EXPECT_EQ(slave->ghostings, 1);
  // The master's list keeps live slaves that still follow it, from its end.
  Creature* loyal = make(RC_MONSTER, 23, 20);
  loyal->Master = master;
  // Has no Master although it is put in the list, so the sweep has to remove it. The ghost slave
  // goes as well, and loyal is left.
  Creature* strayed = make(RC_MONSTER, 24, 20);
  master->SlaveList.push_back(loyal);
  master->SlaveList.push_back(strayed);
  // Brings the master back to an ordinary state, so that its own turn does the sweep.
  master->boGhost = 0;
  master->Run();
  ASSERT_EQ(master->SlaveList.size(), 1u);
  EXPECT_EQ(master->SlaveList[0].get(), loyal);
}

// Going free costs the slave nine tenths of its HP, counted in whole numbers: 149 / 10 = 14.
TEST_F(SlaveTest, ASlaveGoesFreeAtItsRoyaltyTimeOrDiesAfterTwelveHours) {
  slave->WAbility.HP = slave->WAbility.MaxHP = 149;
  slave->dwMasterRoyaltyTick = clock.tick_ms() + 10000;
  turns(slave, 1, 10000);  // the check comes after 10 s, the royalty time is not below now
  EXPECT_EQ(slave->Master.get(), master);
  // This turn passes both limits: more than 10 s since the last check, and a royalty time that now
  // lies in the past.
  turns(slave, 1, 10001);
  EXPECT_TRUE(slave->Master.empty());
  EXPECT_EQ(slave->WAbility.HP, 14);
  // The master has not had a turn, so the slave's own turn took it off the list.
  EXPECT_TRUE(master->SlaveList.empty());
  EXPECT_EQ(messages_of(drain(&watcher), RM_USERNAME).size(), 1u);

  Creature* old = make(RC_MONSTER, 25, 20);
  old->Master = master;
  old->dwMasterRoyaltyTick = clock.tick_ms() + 100000000;
  // At the turn below the service will have lasted 43,200,001 ms, one millisecond more than twelve
  // hours.
  old->dwMasterTick = clock.tick_ms() - 43200000 + 10000;
  turns(old, 1, 10001);
  EXPECT_EQ(old->WAbility.HP, 0);
}

// While the shared mutiny time lies ahead, a slave of experience level 4 goes free at its periodic
// check and one of level 5 stays. The royalty times are far off, so they play no part.
TEST_F(SlaveTest, ASpiritMutinyFreesLowLevelSlavesOnly) {
  dwSpiritMutinyTick = clock.tick_ms() + 60000;
  Creature* strong = make(RC_MONSTER, 22, 20);
  strong->Master = master;
  strong->btSlaveExpLevel = 5;
  strong->dwMasterRoyaltyTick = clock.tick_ms() + 100000000;
  slave->btSlaveExpLevel = 4;
  // The check runs once more than 10 s have passed, and the mutiny still has most of its 60 s left
  // by then.
  clock.advance(10001);
  slave->Run();
  strong->Run();
  // The time is global, so it is cleared before a later test can have its slaves freed by it.
  dwSpiritMutinyTick = 0;
  EXPECT_TRUE(slave->Master.empty());
  EXPECT_EQ(strong->Master.get(), master);
}

// --- Timed states and periodic checks ---

TEST_F(TurnTest, TheWalkLockTheCrazyModeAndTheHealthBarEndAfterTheirTimes) {
  Creature* a = make();
  a->SetWalkLock(500);
  a->SetCrazyMode(1);
  a->dwShowHPTick = clock.tick_ms();
  a->dwShowHPInterval = 2000;
  a->ShowHealthBar();
  turns(a, 1, 500);
  EXPECT_TRUE(a->boWalkLock);
  turns(a, 1, 1);
  EXPECT_FALSE(a->boWalkLock);
  EXPECT_TRUE(a->boCrazyMode);
  turns(a, 1, 500);
  EXPECT_FALSE(a->boCrazyMode);
  EXPECT_TRUE(a->boShowHP);
  turns(a, 1, 1000);
  EXPECT_FALSE(a->boShowHP);
  // Bit 0 of the extra status is the health bar's and has to go out with it.
  EXPECT_EQ(a->nCharStatusEx & 1, 0);
  EXPECT_EQ(messages_of(drain(&watcher), RM_CLOSEHEALTH).size(), 1u);
}

TEST_F(TurnTest, PKPointsDecayAndAPlayersPKFlagEnds) {
  Creature* p = make(RC_PLAYOBJECT);
  p->nPkPoint = 201;
  p->boPKFlag = 1;
  p->dwPKTick = clock.tick_ms();
  turns(p, 1, Config.nPKFlagTime);
  EXPECT_TRUE(p->boPKFlag);
  turns(p, 1, 1);  // the flag is looked at on the light-item beat
  EXPECT_FALSE(p->boPKFlag);
  // Together with the two turns before, this comes to exactly nDecPkPointTime, at which no point
  // is lost yet.
  turns(p, 1, Config.nDecPkPointTime - Config.nPKFlagTime - 1);
  EXPECT_EQ(p->nPkPoint, 201);
  // Throws away what the watcher has received so far, so that the last check sees just the
  // messages of the decay from 201 to 200.
  drain(&watcher);
  turns(p, 1, 1);
  EXPECT_EQ(p->nPkPoint, 200);
  EXPECT_TRUE(messages_of(drain(&watcher), RM_CHANGENAMECOLOR).empty());  // still level 2
}

// The beat is 500 ms. After a turn 2000 ms late it moves to start + 500, not to now, and the next
// turns make up for the rest one interval at a time.
TEST_F(TurnTest, TheLightItemBeatAdvancesByItsIntervalNotToNow) {
  Creature* p = make(RC_PLAYOBJECT);
  Creature* m = make(RC_MONSTER, 31, 30);
  const int64_t start = clock.tick_ms();
  p->dwDecLightItemTick = m->dwDecLightItemTick = start;
  turns(p, 1, 2000);  // four intervals late
  m->Run();
  EXPECT_EQ(p->dwDecLightItemTick, start + 500);
  EXPECT_EQ(p->lamp_uses, 1);
  EXPECT_EQ(m->lamp_uses, 0);  // only players wear a lamp
  // It catches up one interval a turn until it is no more than one interval behind.
  for (int i = 0; i < 3; ++i) p->Run();
  // Two of the three turns moved the beat. The last found it exactly 500 ms behind, and it has to
  // be more than that, so the lamp was used three times in all.
  EXPECT_EQ(p->dwDecLightItemTick, start + 1500);
  EXPECT_EQ(p->lamp_uses, 3);
}

// --- Statuses and buffs ---

TEST_F(TurnTest, StatusesCountDownOneSecondATurnAndTellTheirEnd) {
  struct Case {
    int index;
    const char* line;  // nullptr: none
    bool recalculates;
  };
  const Case cases[] = {{0, nullptr, false},
                        {8, nullptr, false},
                        {9, "防御力回复正常", true},
                        {10, "魔御力回复正常", true},
                        {11, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Creature* a = make(RC_PLAYOBJECT);
    a->wStatusTimeArr[c.index] = 2;
    // Each count of seconds has its own tick, which moves on by 1000 ms per turn however late it
    // is: from t0 - 5000 to t0 - 4000, with one second taken from the status.
    const int64_t t0 = clock.tick_ms();
    a->dwStatusArrTick[c.index] = t0 - 5000;  // long due: still one second a turn
    a->boTransparent = 1;
    a->boMagicShield = 1;
    // Brings the shown status in line with the fields just set, so that the first turn does not
    // see them as a change.
    a->nCharStatus = a->GetCharStatus();
    a->dwPoisoningTick = t0 + 100000;  // no poison step here
    a->Run();
    EXPECT_EQ(a->wStatusTimeArr[c.index], 1);
    EXPECT_EQ(a->dwStatusArrTick[c.index], t0 - 4000);
    // Removes what the first turn sent, so the counts below belong to the turn in which the status
    // ends.
    drain(a);
    drain(&watcher);
    a->Run();
    EXPECT_EQ(a->wStatusTimeArr[c.index], 0);
    EXPECT_EQ(a->nCharStatus, 0);
    // (The rebuild of statuses 9 and 10 works the invisibility out afresh.)
    if (!c.recalculates) {
      // Ending status 8 takes the invisibility away; the others leave it alone.
      EXPECT_EQ(a->boTransparent, c.index == 8 ? 0 : 1);
    }
    // Ending status 11 takes the magic shield with it.
    EXPECT_EQ(a->boMagicShield, c.index == 11 ? 0 : 1);
    const auto msgs = drain(a);
    EXPECT_EQ(of(msgs, RM_CHARSTATUSCHANGED).size(), 1u);  // its own broadcast
    EXPECT_EQ(of(msgs, RM_ABILITY).size(), c.recalculates ? 1u : 0u);
    const auto lines = of(msgs, RM_SYSMESSAGE);
    ASSERT_EQ(lines.size(), c.line ? 1u : 0u);
    if (c.line) {
      // The literals above are plain source text, while queued lines are in GBK, so the text is
      // converted before it is compared.
      EXPECT_EQ(lines[0]->sText, hint(to_gbk(c.line)));
    }
    map->DeleteFromMap(30, 30, a);
  }
}

// 60000 stands for a status without an end: three turns of 5 s each take nothing from it.
TEST_F(TurnTest, APermanentStatusNeverCountsDown) {
  Creature* a = make();
  a->wStatusTimeArr[8] = 60000;
  turns(a, 3, 5000);
  EXPECT_EQ(a->wStatusTimeArr[8], 60000);
}

TEST_F(TurnTest, BuffsEndWithTheirLinesAndTheDrainsTakeOnceASecond) {
  const char* lines[] = {"攻击力回复正常", "魔法力回复正常", "道术回复正常", "攻击速度回复正常", "体力回复正常",
                         "魔法值回复正常", "攻击力回复正常", "魔法力回复正常", "道术回复正常"};
  Creature* a = make(RC_PLAYOBJECT, 30, 30, 150, 150);
  // The base maximum is raised too, because the abilities are sent anew each time a buff ends and
  // the MP must still fit below the maximum.
  a->WAbility.MaxMP = a->Ability.MaxMP = 50;
  a->WAbility.MP = 50;
  const int64_t end = clock.tick_ms() + 1000;
  for (int j = 0; j < kStatusCount; ++j) {
    a->wStatusArrValue[j] = static_cast<uint16_t>(j == 9 || j == 10 ? 3 : 1);
    // The staggered ends let each later turn finish exactly one buff, so a line can be tied to its
    // own index.
    a->dwStatusArrTimeOutTick[j] = end + j;  // each ends one millisecond after the one before
  }
  a->Run();
  EXPECT_EQ(a->WAbility.HP, 147);
  EXPECT_EQ(a->WAbility.MP, 47);
  for (int j = 0; j < kStatusCount; ++j) {
    SCOPED_TRACE(j);
    drain(a);
    // The first buff ends at 1000 ms and must be passed, hence 1001; after that one millisecond
    // passes the next end.
    clock.advance(j == 0 ? 1001 : 1);
    a->Run();
    EXPECT_EQ(a->wStatusArrValue[j], 0);
    if (j + 1 < kStatusCount) {
      // The following buff has to be alive still, which shows that its end was reached but not yet
      // passed.
      EXPECT_NE(a->wStatusArrValue[j + 1], 0);
    }
    const auto msgs = drain(a);
    EXPECT_EQ(of(msgs, RM_ABILITY).size(), 1u);
    const auto said = of(msgs, RM_SYSMESSAGE);
    // The first nine have a line of their own; from index 9 on, where the drains are, a buff ends
    // without one.
    ASSERT_EQ(said.size(), j < 9 ? 1u : 0u);
    if (j < 9) {
      EXPECT_EQ(said[0]->sText, hint(to_gbk(lines[j])));
    }
  }
  // Set without a start, the drains took 3 on the first turn and again a second later, not on
  // the turns between up to their ends.
  EXPECT_EQ(a->WAbility.HP, 150 - 3 * 2);
  EXPECT_EQ(a->WAbility.MP, 50 - 3 * 2);
}

// The bites follow a schedule counted from the start and not from the last bite. Turns of 700 ms
// bite at 1400, 2100, 3500 and 4200 ms; counted from the last bite there would be just three, at
// 1400, 2800 and 4200.
TEST_F(TurnTest, ADrainBitesEachSecondWhateverTheRateOfTheTurns) {
  struct Case {
    int64_t turn_ms;
    int turn_count;
  };
  // Five seconds of drain, bitten at 1, 2, 3 and 4 seconds after its start (a bite is due once
  // more than a second has passed; at 5 s the drain is over).
  for (const Case c : {Case{1, 5200}, Case{100, 52}, Case{250, 21}, Case{700, 8}}) {
    SCOPED_TRACE(c.turn_ms);
    Creature* a = make(RC_PLAYOBJECT, 20, 20, 500, 500);
    a->WAbility.MaxMP = a->Ability.MaxMP = a->WAbility.MP = 100;
    // The first argument picks what is drained, 0 for HP and 1 for MP; then come the seconds and
    // the points per bite.
    a->StartTimedDrain(0, 5, 7);
    a->StartTimedDrain(1, 5, 2);
    // Each rate runs a little past the five seconds, from 5200 to 5600 ms. That also stays below
    // the 300 regeneration steps, 280 at most with 700 ms turns, so no HP comes back to blur the
    // sum.
    turns(a, c.turn_count, c.turn_ms);
    EXPECT_EQ(a->wStatusArrValue[9], 0);
    EXPECT_EQ(a->WAbility.HP, 500 - 7 * 4);
    EXPECT_EQ(a->WAbility.MP, 100 - 2 * 4);
  }
}

// --- Poison ---

TEST_F(TurnTest, PoisonBitesEveryIntervalAndSpoilsTheMeatWithoutABound) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 150);
  a->boAnimal = 1;
  a->nMeatQuality = 500;
  a->wStatusTimeArr[0] = 30;
  a->dwStatusArrTick[0] = clock.tick_ms();
  a->btGreenPoisoningPoint = 4;
  a->dwPoisoningTick = clock.tick_ms();
  // Set above zero so that the reset by the bite can be seen.
  a->nHealthTick = 100;
  turns(a, 1, Config.nPosionDecHealthTime);
  EXPECT_EQ(a->WAbility.HP, 150);
  turns(a, 1, 1);
  // A bite takes the poison point plus one: 4 + 1.
  EXPECT_EQ(a->WAbility.HP, 145);
  // 1000 is taken from a quality of 500, and the result is allowed to go below zero.
  EXPECT_EQ(a->nMeatQuality, -500);
  EXPECT_EQ(a->nHealthTick, 0);
  EXPECT_EQ(a->nSpellTick, 0);
  // With the status gone, a whole further interval must pass without a bite.
  a->wStatusTimeArr[0] = 0;
  turns(a, 1, Config.nPosionDecHealthTime + 1);
  EXPECT_EQ(a->WAbility.HP, 145);
}

// --- Guards and counters ---

TEST_F(TurnTest, AFailingStepIsLoggedAndTheTurnGoesOn) {
  Creature* a = make(RC_MONSTER, 30, 30, 150, 0);
  a->die_fails = true;
  a->SendMsg(a, Creature::kFailingNotice, 0, 0, 0, 0, "");
  a->SendMsg(a, RM_MAGHEALING, 0, 10, 0, 0, "");
  a->nIncHealth = 10;
  // Makes the pools due at once, so their payment of 5 shows that the turn went on after the
  // failed death.
  a->dwIncHealthSpellTick = clock.tick_ms() - 1000;
  LogShowExceptionMsg = true;
  a->Run();
  // The switch is global and is turned off again straight after the turn that needs it.
  LogShowExceptionMsg = false;
  const auto log = TakeMainLog();
  const auto logged = [&log](const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(logged("[Exception] TBaseObject::Run 0"));
  EXPECT_TRUE(logged("bad notice"));
  EXPECT_TRUE(logged("[Exception] TBaseObject::Run 1 5 80"));  // the death step of a race-80 actor
  EXPECT_EQ(a->nIncHealing, 0);  // messages stop for this turn
  EXPECT_EQ(a->deaths, 1);
  EXPECT_EQ(a->WAbility.HP, 5);  // the pools still paid after the failed death
  // The clock has not moved, so the pools are not due again and the healing just received stays
  // unpaid at its full 10.
  a->Run();
  EXPECT_EQ(a->nIncHealing, 10);
}

TEST_F(TurnTest, TheLongestTurnIsKept) {
  // The maximum is shared by all actors and tests, so it starts from zero here.
  dwMaxActorRunTime = 0;
  Creature* a = make();
  a->SendMsg(a, Creature::kSlowNotice, 0, 0, 0, 0, "");
  a->Run();
  EXPECT_EQ(dwLastActorRunTime, 7);
  EXPECT_EQ(dwMaxActorRunTime, 7);
  // The clock stands still during this turn: the last time falls to 0, and the maximum keeps the
  // 7.
  a->Run();
  EXPECT_EQ(dwLastActorRunTime, 0);
  EXPECT_EQ(dwMaxActorRunTime, 7);
}

}  // namespace
