// The actor's magic operations: learned magics, cost, training and levels, the cast entry, the
// target tests of the pulling and reviving spells, the area buffs and debuffs, the shield, the
// timed drains, the charge and mining.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/actor_hooks.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "platform/gbk.h"
#include "shared/fake_lookups.h"
#include "shared/message_texts.h"
#include "world_fixture.h"

namespace {

// A player whose friends and targets the test names, and whose revival setting it chooses.
struct Caster : TestPlayer {
  // Goes by the test's list alone, so the caster is not even its own friend until a test lists it,
  // as the defence area test does with friends = {me, ...}.
  bool IsProperFriend(TBaseObject* t) override { return std::find(friends.begin(), friends.end(), t) != friends.end(); }
  bool IsProperTarget(TBaseObject* t) override { return std::find(targets.begin(), targets.end(), t) != targets.end(); }
  bool AllowsReAlive() const override { return allows_revival; }
  int recalcs = 0;
  // Counts instead of recalculating. The base method is not called, so ability numbers a test
  // writes into WAbility by hand are not recomputed behind its back.
  void RecalcAbility() override { ++recalcs; }
  std::vector<TBaseObject*> friends, targets;
  bool allows_revival = false;
  std::vector<const TUserItem*> added;
  // Keeps the pointer and not a copy, so a test can check that the item announced is the very one
  // lying in the bag.
  void SendAddItem(const TUserItem* item) override { added.push_back(item); }
};

// Records the casts; its answers are the test's.
struct FakeSpells : TSpellEngine {
  // The engine is a global pointer: it is set for as long as this object lives and put back to
  // null by the destructor. Tests that declare no FakeSpells count on finding null there.
  FakeSpells() { SetSpellEngine(this); }
  ~FakeSpells() override { SetSpellEngine(nullptr); }
  bool CastsThroughDoSpell(const TUserMagic&) override { return castable; }
  bool DoSpell(TBaseObject* caster, TUserMagic* magic, int32_t x, int32_t y, TBaseObject* target) override {
    // Throws before the cast is recorded, so a broken spell leaves no entry in casts.
    if (throws) throw std::runtime_error("spell broke");
    casts.push_back({caster, magic, x, y, target});
    return answer;
  }
  struct Cast {
    TBaseObject* caster;
    TUserMagic* magic;
    int32_t x, y;
    TBaseObject* target;
  };
  // By default each magic is castable and each cast succeeds. A test changes one switch at a time
  // to reach the other ways through the actor's DoSpell.
  bool castable = true, answer = true, throws = false;
  std::vector<Cast> casts;
};

// Puts one level 30 caster at (10, 10) on an open 40 x 40 map and gives it magics through learn.
// Tests then call the actor's methods directly and read the outcome from its fields, from the
// messages queued to it and from the recorded casts.
class MagicTest : public WorldTest {
protected:
  MagicTest() {
    EventManager = new TEventManager;
    map = add_map("m", 40, 40);
    me = spawn<Caster>(map, 10, 10, "Me");
    me->WAbility.Level = 30;
  }
  ~MagicTest() override {
    // The manager is a global made anew for each test. This body runs before the base fixture is
    // torn down, and clearing the pointer keeps a deleted manager from being reached afterwards.
    delete EventManager;
    EventManager = nullptr;
  }

  // Builds a magic with levels 0 to 3, where LTrain[level] is the number of points needed to leave
  // that level: 50, 100, then 200. The cost fields are left alone, so a test that wants a cost
  // sets Spell or DefSpell through info.
  TUserMagic* learn(TBaseObject* actor, uint16_t id, uint8_t level, const std::string& name = "magic") {
    auto info = std::make_unique<TMagic>();
    info->MagId = id;
    info->MagName = name;
    info->LevelCount = 3;
    info->LTrain[0] = 50;
    info->LTrain[1] = 100;
    info->LTrain[2] = 200;
    info->LTrain[3] = 200;
    auto* magic = new TUserMagic;
    // MagicInfo is a bare pointer to a TMagic that infos_ owns. Moving the unique_ptr into the
    // vector, or growing the vector later, does not move the TMagic itself, so the pointer stays
    // good.
    magic->MagicInfo = info.get();
    magic->wMagIdx = id;
    magic->btLevel = level;
    actor->MagicList.Add(magic);
    infos_.push_back(std::move(info));
    return magic;
  }
  // Casting the const away is allowed because learn created the object as a non-const TMagic. Use
  // it only on magics that came from learn.
  static TMagic& info(TUserMagic* m) { return const_cast<TMagic&>(*m->MagicInfo); }

  // The messages of that ident queued to the actor (due or not yet due), in order.
  static std::vector<const TQueuedMessage*> queued(TBaseObject* actor, uint16_t ident) {
    // These pointers lead into MsgList itself, so read them before anything is queued or drained.
    // Unlike drain, this also finds messages whose time has not come and leaves them in place.
    std::vector<const TQueuedMessage*> out;
    for (size_t i = 0; i < actor->MsgList.size(); ++i)
      if (actor->MsgList.at(i).wIdent == ident) out.push_back(&actor->MsgList.at(i));
    return out;
  }

  TEnvirnoment* map = nullptr;
  Caster* me = nullptr;

private:
  std::vector<std::unique_ptr<TMagic>> infos_;
};

// The cost of 10 is spread over the four levels 0 to 3, and a level pays (level + 1) shares. Level
// 0 gives Round(2.5) + 1 = 3 and level 2 gives Round(7.5) + 1 = 9. Rounding halves up would give 4
// at level 0, so that case pins the rule.
TEST_F(MagicTest, SpellCostIsTheLevelsShareOfTheCostRoundedHalfToEvenPlusTheBase) {
  TUserMagic* magic = learn(me, 1, 0);
  info(magic).Spell = 10;  // 2.5 a level
  info(magic).DefSpell = 1;
  const int expected[] = {3, 6, 9, 11};  // Round(2.5) = 2, 5, Round(7.5) = 8, 10
  for (uint8_t level = 0; level < 4; ++level) {
    magic->btLevel = level;
    EXPECT_EQ(TBaseObject::SpellCost(*magic), expected[level]) << int(level);
  }
}

TEST_F(MagicTest, FindingLearnedMagicsByIdAndByName) {
  TUserMagic* fire = learn(me, 1, 0, "FireBall");
  learn(me, 2, 0, "Healing");
  EXPECT_EQ(me->FindUserMagic(1), fire);
  EXPECT_EQ(me->FindUserMagic(9), nullptr);
  // The search by name ignores case but wants the whole name: "fireball" finds "FireBall", while
  // its beginning "Fire" finds nothing.
  EXPECT_EQ(me->FindUserMagicByName("fireball"), fire);
  EXPECT_EQ(me->FindUserMagicByName("Fire"), nullptr);
}

TEST_F(MagicTest, TrainingAddsThePointsThreeTimesWithTheFastTrainingItem) {
  TUserMagic* magic = learn(me, 1, 0);
  me->TrainSkillPoint(magic, 4);
  EXPECT_EQ(magic->nTranPoint, 4);
  me->WornEffects.boFastTrainItem = 1;
  me->TrainSkillPoint(magic, 4);
  // Only the second training is tripled: 4 + 4 x 3 = 16. Points gained before the item was worn
  // stay as they were.
  EXPECT_EQ(magic->nTranPoint, 16);
}

TEST_F(MagicTest, ALevelUpTakesTheNeedAndTellsTheActorOnce800MsLater) {
  TUserMagic* magic = learn(me, 7, 0);
  // Each call climbs one level at most and carries the rest over: 170 - 50 = 120, then 120 - 100 =
  // 20. Enough points for two levels therefore take two calls.
  magic->nTranPoint = 170;
  ASSERT_TRUE(me->CheckMagicLevelUp(magic));
  EXPECT_EQ(magic->btLevel, 1);
  EXPECT_EQ(magic->nTranPoint, 120);
  ASSERT_TRUE(me->CheckMagicLevelUp(magic));  // 120 reaches the 100 of level 1
  EXPECT_EQ(magic->btLevel, 2);
  EXPECT_EQ(magic->nTranPoint, 20);
  EXPECT_FALSE(me->CheckMagicLevelUp(magic));  // 20 is short of 200
  const auto notices = queued(me, RM_MAGIC_LVEXP);
  ASSERT_EQ(notices.size(), 1u);  // the second replaced the first
  EXPECT_EQ(notices[0]->nParam1, 7);
  // The surviving notice carries the newest state, level 2 with 20 points left, not the state
  // after the first level.
  EXPECT_EQ(notices[0]->nParam2, 2);
  EXPECT_EQ(notices[0]->nParam3, 20);
  // The clock has stood still since both level-ups, so 799 ms falls one short of the delay. That
  // early drain has to leave the notice queued for the next one to find.
  clock.advance(799);
  EXPECT_TRUE(drain(me).empty());
  clock.advance(1);
  EXPECT_EQ(drain(me).size(), 1u);
}

TEST_F(MagicTest, AMagicAtItsTopLevelNeverLevelsUp) {
  TUserMagic* magic = learn(me, 7, 3);
  // Far more than the 200 in LTrain[3], so the refusal can only come from the level having reached
  // LevelCount. The points are kept, not cut down.
  magic->nTranPoint = 1000000;
  EXPECT_FALSE(me->CheckMagicLevelUp(magic));
  EXPECT_EQ(magic->btLevel, 3);
  EXPECT_EQ(magic->nTranPoint, 1000000);
  // A magic of two levels stops at level 2.
  TUserMagic* short_one = learn(me, 8, 2);
  info(short_one).LevelCount = 2;
  short_one->nTranPoint = 1000000;
  EXPECT_FALSE(me->CheckMagicLevelUp(short_one));
  EXPECT_TRUE(me->MsgList.empty());
}

TEST_F(MagicTest, AHerosLevelUpIsToldToItsMaster) {
  auto* hero = spawn<TestMonster>(map, 12, 12, "Hero");
  hero->btRaceServer = RC_HEROOBJECT;
  hero->Master = me;
  TUserMagic* magic = learn(hero, 5, 0);
  // Exactly the need of level 0. Reaching it is enough, and 0 points are left over, which is what
  // nParam3 reports below.
  magic->nTranPoint = 50;
  ASSERT_TRUE(hero->CheckMagicLevelUp(magic));
  EXPECT_TRUE(hero->MsgList.empty());
  const auto notices = queued(me, RM_HEROMAGIC_LVEXP);
  ASSERT_EQ(notices.size(), 1u);
  // The notice lies in the master's queue under an ident of its own, and Sender is what says which
  // hero it speaks of.
  EXPECT_EQ(notices[0]->Sender, hero->Ident());
  EXPECT_EQ(notices[0]->nParam1, 5);
  EXPECT_EQ(notices[0]->nParam2, 1);
  EXPECT_EQ(notices[0]->nParam3, 0);
}

TEST_F(MagicTest, TheHealthBarMagicAboveLevelOneLetsTheCasterSeeHealth) {
  TUserMagic* magic = learn(me, 28, 0);
  // Enough points for both level-ups (50 + 100), so the two calls differ only in the level
  // reached: level 1 leaves boSeeHealth off and level 2 turns it on.
  magic->nTranPoint = 10000;
  ASSERT_TRUE(me->CheckMagicLevelUp(magic));
  EXPECT_FALSE(me->boSeeHealth);
  ASSERT_TRUE(me->CheckMagicLevelUp(magic));
  EXPECT_TRUE(me->boSeeHealth);
}

TEST_F(MagicTest, DoSpellWithACostOfZeroCastsWithoutTakingMP) {
  FakeSpells spells;
  TUserMagic* magic = learn(me, 1, 0);
  // With no cost set, an empty MP pool must not stop the cast. Since no MP changes, no
  // RM_HEALTHSPELLCHANGED is queued either.
  me->WAbility.MP = 0;
  EXPECT_TRUE(me->DoSpell(magic, 3, 4, nullptr));
  ASSERT_EQ(spells.casts.size(), 1u);
  EXPECT_EQ(spells.casts[0].caster, me);
  EXPECT_EQ(spells.casts[0].x, 3);
  EXPECT_EQ(spells.casts[0].y, 4);
  EXPECT_EQ(me->WAbility.MP, 0);
  EXPECT_TRUE(queued(me, RM_HEALTHSPELLCHANGED).empty());
}

TEST_F(MagicTest, DoSpellTakesTheCostFirstAndAnswersWhatTheCastAnswers) {
  FakeSpells spells;
  TUserMagic* magic = learn(me, 1, 0);
  info(magic).DefSpell = 5;
  me->WAbility.MP = 4;
  EXPECT_FALSE(me->DoSpell(magic, 0, 0, nullptr));  // short of MP
  EXPECT_TRUE(spells.casts.empty());
  // 12 - 5 = 7. The engine answers false this time, yet the MP stays spent: payment comes before
  // the cast and is not given back when the cast fails.
  me->WAbility.MP = 12;
  spells.answer = false;
  EXPECT_FALSE(me->DoSpell(magic, 0, 0, nullptr));
  EXPECT_EQ(me->WAbility.MP, 7);
  EXPECT_EQ(queued(me, RM_HEALTHSPELLCHANGED).size(), 1u);
  // A magic the engine does not take is refused before payment, so MP remains 7.
  spells.castable = false;
  EXPECT_FALSE(me->DoSpell(magic, 0, 0, nullptr));
  EXPECT_EQ(me->WAbility.MP, 7);
  spells.castable = true;
  // The 7 MP left still cover the cost of 5, so this call gets as far as the engine. DoSpell
  // catches the exception, logs where it happened and then its text, and answers false.
  spells.throws = true;
  LogShowExceptionMsg = true;
  EXPECT_FALSE(me->DoSpell(magic, 8, 9, nullptr));
  // The switch is a global, so it is turned off again before the assertions, which could end the
  // test early.
  LogShowExceptionMsg = false;
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("[Exception] TPlayObject.DoSpell MagID:1 X:8 Y:9"), std::string::npos);
  EXPECT_NE(log[1].find("spell broke"), std::string::npos);
}

TEST_F(MagicTest, WithoutASpellEngineNothingIsCastNorPaid) {
  TUserMagic* magic = learn(me, 1, 0);
  info(magic).DefSpell = 5;
  me->WAbility.MP = 12;
  // The engine is looked for before the cost is taken: the 12 MP would cover the 5, but they stay
  // whole.
  EXPECT_FALSE(me->DoSpell(magic, 0, 0, nullptr));
  EXPECT_EQ(me->WAbility.MP, 12);
}

TEST_F(MagicTest, ASecondShieldWhileTheFirstRunsIsRefused) {
  EXPECT_TRUE(me->MagBubbleDefenceUp(2, 30));
  EXPECT_EQ(me->wStatusTimeArr[11], 30);
  EXPECT_TRUE(me->boMagicShield);
  EXPECT_EQ(me->btMagicShieldLevel, 2);
  // Status slot n shows as bit 0x80000000 >> n, counted from the top, so slot 11 is 0x00100000.
  EXPECT_EQ(me->nCharStatus, static_cast<int32_t>(0x80000000u >> 11));
  const auto shown = drain(me);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].wIdent, RM_CHARSTATUSCHANGED);
  // Longer and of a higher level, yet refused: a running shield is neither extended nor upgraded,
  // and nothing is sent.
  EXPECT_FALSE(me->MagBubbleDefenceUp(3, 90));
  EXPECT_EQ(me->wStatusTimeArr[11], 30);
  EXPECT_EQ(me->btMagicShieldLevel, 2);
  EXPECT_TRUE(drain(me).empty());
}

TEST_F(MagicTest, TheShieldScalesAHitThroughTheArmour) {
  // With no armour to subtract anything, the drop from 50 to 12 is the shield's doing alone.
  me->WAbility.AC = AbilityPair(0, 0);
  EXPECT_EQ(me->ArmorReduce(nullptr, 50), 50);
  me->MagBubbleDefenceUp(1, 30);
  EXPECT_EQ(me->ArmorReduce(nullptr, 50), 12);  // 50 / 100 x 3 x 8 = 12
}

TEST_F(MagicTest, WithTheShieldItemMpTakesTheHitFirstUnlessTheAttackerPiercesIt) {
  me->WornEffects.boMagicShieldItem = 1;
  me->WAbility.HP = me->WAbility.MaxHP = 100;
  me->WAbility.MP = 100;
  // MP pays one and a half times the damage: 10 x 1.5 = 15 leaves 85, and HP is not touched.
  me->ReduceHP(10);
  EXPECT_EQ(me->WAbility.MP, 85);
  EXPECT_EQ(me->WAbility.HP, 100);
  me->WAbility.MP = 6;  // pays 6 of the 15: the other 9 reach HP as 6
  me->ReduceHP(10);
  EXPECT_EQ(me->WAbility.MP, 0);
  EXPECT_EQ(me->WAbility.HP, 94);
  auto* piercer = spawn<Caster>(map, 11, 10, "P");
  piercer->WornEffects.boPierceShieldItem = 1;
  // ReduceHP is given no attacker and finds the piercing item through the last hiter, so this has
  // to be set before the hit. The 10 then goes straight to HP: 94 - 10 = 84.
  me->SetLastHiter(piercer);
  me->WAbility.MP = 100;
  me->ReduceHP(10);
  EXPECT_EQ(me->WAbility.MP, 100);
  EXPECT_EQ(me->WAbility.HP, 84);
  me->ReduceHP(-500);  // a negative damage heals up to the maximum
  EXPECT_EQ(me->WAbility.HP, 100);
}

TEST_F(MagicTest, DefenceUpKeepsALongerRunButTellsAndRecalculatesAllTheSame) {
  EXPECT_TRUE(me->DefenceUp(20));
  EXPECT_EQ(me->wStatusTimeArr[9], 20);
  EXPECT_EQ(me->dwStatusArrTick[9], clock.tick_ms());
  // False means the running 20 seconds were kept. The recalculation, the text and RM_ABILITY
  // happen all the same, hence two of each below.
  EXPECT_FALSE(me->DefenceUp(10));
  EXPECT_EQ(me->wStatusTimeArr[9], 20);
  EXPECT_EQ(me->recalcs, 2);
  std::vector<std::string> lines;
  int abilities = 0;
  for (const auto& m : drain(me)) {
    if (m.wIdent == RM_SYSMESSAGE) lines.push_back(m.sText);
    if (m.wIdent == RM_ABILITY) ++abilities;
  }
  ASSERT_EQ(lines.size(), 2u);
  // The second text names the 10 seconds asked for, not the 20 that go on running.
  EXPECT_NE(lines[1].find("防御力增加10秒"_gbk), std::string::npos);
  EXPECT_EQ(abilities, 2);
  EXPECT_TRUE(me->MagicDefenceUp(5));
  EXPECT_EQ(me->wStatusTimeArr[10], 5);
}

TEST_F(MagicTest, TheDefenceAreaReachesOnlyLiveFriendsOfTheSquare) {
  auto* near_friend = spawn<Caster>(map, 11, 11, "F1");
  auto* far_friend = spawn<Caster>(map, 14, 10, "F2");
  auto* dead_friend = spawn<Caster>(map, 9, 9, "F3");
  auto* stranger = spawn<Caster>(map, 10, 11, "S");
  dead_friend->boDeath = 1;
  // Each of the others fails on one count only: F2 is four cells away with a range of 2, F3 is
  // near but dead, and S is near and alive but not a friend. The answer of 2 is the caster and F1.
  me->friends = {me, near_friend, far_friend, dead_friend};
  EXPECT_EQ(me->MagMakeDefenceArea(10, 10, 2, 15, true), 2);
  EXPECT_EQ(me->wStatusTimeArr[10], 15);
  EXPECT_EQ(near_friend->wStatusTimeArr[10], 15);
  EXPECT_EQ(far_friend->wStatusTimeArr[10], 0);
  EXPECT_EQ(dead_friend->wStatusTimeArr[10], 0);
  EXPECT_EQ(stranger->wStatusTimeArr[10], 0);
  // The last argument picks the buff: true fills slot 10, the magic defence, and false fills slot
  // 9, the defence.
  EXPECT_EQ(me->MagMakeDefenceArea(10, 10, 2, 15, false), 2);
  EXPECT_EQ(near_friend->wStatusTimeArr[9], 15);
}

TEST_F(MagicTest, TheDebuffTakesTheJobsPowerIntoAFreeSlotAndCountsEveryTarget) {
  auto* warrior = spawn<Caster>(map, 11, 10, "W");
  auto* taoist = spawn<Caster>(map, 12, 10, "T");
  warrior->btJob = 0;
  warrior->WAbility.DC = AbilityPair(7, 20);
  taoist->btJob = 2;
  taoist->WAbility.SC = AbilityPair(9, 30);
  taoist->wStatusArrValue[8] = 3;  // already weakened
  me->targets = {warrior, taoist};
  // The answer counts targets reached, not targets weakened: the taoist is counted although its
  // slot was taken.
  EXPECT_EQ(me->MagDebuffArea(10, 10, 12, 3), 2);
  // The job decides both the ability and the slot: job 0 puts the first number of DC into slot 6,
  // and job 2 would put that of SC into slot 8.
  EXPECT_EQ(warrior->wStatusArrValue[6], 7);
  EXPECT_EQ(warrior->dwStatusArrTimeOutTick[6], clock.tick_ms() + 12000);
  EXPECT_EQ(warrior->recalcs, 1);
  // A value other than 0 marks the slot as busy, so the 3 is not replaced by 9 and no
  // recalculation follows.
  EXPECT_EQ(taoist->wStatusArrValue[8], 3);
  EXPECT_EQ(taoist->recalcs, 0);
  bool told = false;
  for (const auto& m : drain(warrior)) {
    if (m.wIdent == RM_SYSMESSAGE) told = m.sText.find("攻击力减少12秒"_gbk) != std::string::npos;
    if (m.wIdent == RM_ABILITY) {
      // The ability message queued to the warrior names the caster as its sender, not the warrior
      // itself.
      EXPECT_EQ(m.Sender, me->Ident());
    }
  }
  EXPECT_TRUE(told);
}

TEST_F(MagicTest, SpiritUpNeedsTheMpButDoesNotTakeIt) {
  TUserMagic* magic = learn(me, 1, 2);
  info(magic).DefSpell = 4;
  me->WAbility.MP = 3;
  EXPECT_FALSE(me->MagSCUp(magic));
  // Well above the cost of 4, so that a deduction would show in the check below.
  me->WAbility.MP = 20;
  me->WAbility.SC = AbilityPair(6, 9);
  random.values = {5};  // (5 + 2) x 2 = 14 seconds
  EXPECT_TRUE(me->MagSCUp(magic));
  EXPECT_EQ(me->WAbility.MP, 20);
  EXPECT_EQ(me->wStatusArrValue[2], 12);
  EXPECT_EQ(me->dwStatusArrTimeOutTick[2], clock.tick_ms() + 14000);
  bool told = false;
  for (const auto& m : drain(me))
    if (m.wIdent == RM_SYSMESSAGE) told = m.sText.find("道术增加12点 14秒"_gbk) != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(MagicTest, ATimedDrainTakesOnlyAFreeSlot) {
  // The first argument counts on from slot 9: 0 is slot 9 and 1 is slot 10. The second is in
  // seconds, so 5 ends 5000 ms from now.
  me->StartTimedDrain(0, 5, 7);
  EXPECT_EQ(me->wStatusArrValue[9], 7);
  EXPECT_EQ(me->dwStatusArrTimeOutTick[9], clock.tick_ms() + 5000);
  // A longer and stronger drain still does not displace the one that is running.
  me->StartTimedDrain(0, 50, 9);
  EXPECT_EQ(me->wStatusArrValue[9], 7);
  me->StartTimedDrain(1, 5, 2);
  EXPECT_EQ(me->wStatusArrValue[10], 2);
  me->StartTimedDrain(5, 5, 2);  // beyond the slots: nothing
  // Counted from slot 9 this would be index -11, so the range has to be checked at the lower end
  // as well.
  me->StartTimedDrain(-20, 5, 2);
}

TEST_F(MagicTest, ThePullingSpellTakesOnlyWhatItMay) {
  auto* monster = spawn<TestMonster>(map, 12, 10, "Mon");
  monster->WAbility.Level = 20;
  EXPECT_TRUE(me->CanArrestTarget(20, monster));
  EXPECT_FALSE(me->CanArrestTarget(19, monster));  // above the level
  EXPECT_FALSE(me->CanArrestTarget(50, nullptr));
  EXPECT_FALSE(me->CanArrestTarget(50, me));
  // The monster's level of 20 is well under 50 and it was takeable a moment ago, so the race alone
  // causes these refusals.
  for (uint8_t race : {10, 11, 15, 110, 112}) {
    monster->btRaceServer = race;
    EXPECT_FALSE(me->CanArrestTarget(50, monster)) << int(race);
  }
  monster->btRaceServer = RC_MONSTER;
  monster->boDeath = 1;
  EXPECT_FALSE(me->CanArrestTarget(50, monster));
  monster->boDeath = 0;

  auto* player = spawn<Caster>(map, 13, 10, "P");
  EXPECT_FALSE(me->CanArrestTarget(50, player));  // PullPlayObject is off
  Config.boPullPlayObject = true;
  EXPECT_TRUE(me->CanArrestTarget(50, player));
  map->boSAFE = 1;
  EXPECT_FALSE(me->CanArrestTarget(50, player));
  // On this safe map the slave is now refused just as the player is.
  monster->Master = me;  // a slave in a safe area
  EXPECT_FALSE(me->CanArrestTarget(50, monster));
  // It is this setting, while on, that forbids pulling in a safe area. With it off both targets
  // can be taken although the map is still safe.
  Config.boPullCrossInSafeZone = false;
  EXPECT_TRUE(me->CanArrestTarget(50, player));
  EXPECT_TRUE(me->CanArrestTarget(50, monster));
}

TEST_F(MagicTest, OnlyADeadPlayerThatAllowsItIsRevived) {
  auto* other = spawn<Caster>(map, 11, 10, "O");
  EXPECT_FALSE(me->IsDeadPlayer(other));
  EXPECT_FALSE(me->CanReviveTarget(other));
  other->boDeath = 1;
  EXPECT_TRUE(me->IsDeadPlayer(other));
  // The caster stays dead from here on. It does not count as a dead player to itself, and being
  // dead does not stop it from getting a yes for the other further down.
  me->boDeath = 1;
  EXPECT_FALSE(me->IsDeadPlayer(me));
  EXPECT_FALSE(me->CanReviveTarget(other));
  const auto told = drain(me);
  // One message for two refusals: the living target was turned down silently, and only the dead
  // player who forbids revival brings the text, in the green colour.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].sText.find("对方禁止复活！！！"_gbk), std::string::npos);
  EXPECT_EQ(told[0].nParam1, Config.btGreenMsgFColor);
  other->allows_revival = true;
  EXPECT_TRUE(me->CanReviveTarget(other));
  auto* dead_monster = spawn<TestMonster>(map, 12, 10, "M");
  dead_monster->boDeath = 1;
  EXPECT_FALSE(me->IsDeadPlayer(dead_monster));
}

// --- Mining ---

class MineTest : public MagicTest {
protected:
  // Adds a mine in the closed cell just north of the caster, with the ores registered under the
  // names that Config gives them. Digging tests script random.values in the order in which the
  // code draws.
  MineTest() {
    gold = items.add(Config.sGoldStone, 43);
    copper = items.add(Config.sCopperStone, 43);
    items.add(Config.sSilverStone, 43);
    items.add(Config.sSteelStone, 43);
    items.add(Config.sBlackStone, 43);
    map->SetCellOpen(10, 9, false);  // the rock north of the miner
    random.values = {50, 60};        // 50 ore units, 60 to refill
    mine = new TStoneMineEvent(map, 10, 9, ET_STONEMINE);
    // The mine's constructor has used its two draws. Clearing both lists makes the first entry of
    // random.asked in a test that test's own first draw.
    random.values.clear();
    random.asked.clear();
    me->btDirection = 0;
  }
  FakeItems items;
  int gold = 0, copper = 0;
  TStoneMineEvent* mine = nullptr;  // the cell owns it
};

TEST_F(MineTest, WithStoneTypeRate300ARollOf260GivesCopper) {
  // The rate is the range of the ore roll. 260 could not come up in the range of 120 that the next
  // test sees.
  Config.nStoneTypeRate = 300;
  random.values = {260};
  me->MakeMineItem();
  ASSERT_EQ(me->ItemList.Count(), 1);
  EXPECT_EQ(me->ItemList[0]->wStdIdx, copper);
  EXPECT_EQ(random.asked.front(), 300);
}

TEST_F(MineTest, TheRollChoosesTheOreAndTheDurability) {
  // Scripted values are used up in the order of the draws, which random.asked confirms below: ore
  // 2 of 120, durability 100 of 13000, bonus chance 0 of 20, bonus 400 of 10000. So 3000 + 100 +
  // 400 = 3500.
  random.values = {2, 100, 0, 400};  // gold; 3000 + 100, the added chance, + 400
  me->MakeMineItem();
  ASSERT_EQ(me->ItemList.Count(), 1);
  const TUserItem& ore = *me->ItemList[0];
  EXPECT_EQ(ore.wStdIdx, gold);
  EXPECT_EQ(ore.Dura, 3500);
  EXPECT_NE(ore.MakeIndex, 0);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{120, 13000, 20, 10000}));
  ASSERT_EQ(me->added.size(), 1u);
  EXPECT_EQ(me->added[0], &ore);
  EXPECT_EQ(queued(me, RM_WEIGHTCHANGED).size(), 1u);
}

TEST_F(MineTest, AFullBagTakesNoOre) {
  for (int i = 0; i < kMaxBagItems; ++i) me->ItemList.Add(new TUserItem{});
  me->MakeMineItem();
  EXPECT_EQ(me->ItemList.Count(), kMaxBagItems);
  // The bag is checked before the first draw, so a full one uses up no random numbers.
  EXPECT_TRUE(random.asked.empty());
}

TEST_F(MineTest, ADigThatStrikesOrePilesStonesOnTheMinersCell) {
  me->UseItems[kWeaponSlot].wStdIdx = copper;
  me->UseItems[kWeaponSlot].Dura = me->UseItems[kWeaponSlot].DuraMax = 5000;
  random.values = {0, 5, 3};  // hit, no ore (1 in 12), weapon wear 3 + 5
  EXPECT_TRUE(me->MineAt(10, 9));
  EXPECT_EQ(mine->nMineCount, 49);
  // The stones pile up where the miner stands, (10, 10), and not in the rock at (10, 9).
  auto* pile = dynamic_cast<TPileStones*>(EventManager->FindEvent(map, 10, 10, ET_PILESTONES));
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->nEventParam, 1);
  // One dig wears the weapon by 3 + 5 = 8, so 5000 becomes 4992.
  EXPECT_EQ(me->UseItems[kWeaponSlot].Dura, 4992);
  EXPECT_TRUE(me->ItemList.Empty());
  const auto dig = queued(me, RM_DIGDOWN);
  ASSERT_EQ(dig.size(), 1u);
  EXPECT_EQ(dig[0]->sText, "1");
  EXPECT_EQ(dig[0]->nParam1, 10);

  random.values = {0, 0};  // hit and ore
  EXPECT_TRUE(me->MineAt(10, 9));
  EXPECT_EQ(pile->nEventParam, 2);
  EXPECT_EQ(me->ItemList.Count(), 1);
  // The second hit raised the same pile to 2 instead of adding another. The pile is the only
  // entry, so the mine itself is not on the manager's list.
  EXPECT_EQ(EventManager->EventList.Count(), 1);

  random.values = {1};  // a miss still uses an ore unit
  EXPECT_FALSE(me->MineAt(10, 9));
  // Three digs, two hits and a miss, took one unit each: 50 - 3 = 47. The miss is still announced,
  // with an empty text in place of "1".
  EXPECT_EQ(mine->nMineCount, 47);
  EXPECT_EQ(queued(me, RM_DIGDOWN).back()->sText, "");
}

TEST_F(MineTest, AnEmptyMineRefillsOnce600001MsHavePassedSinceItWasEmptied) {
  mine->nMineCount = 1;
  random.values = {1};
  EXPECT_FALSE(me->MineAt(10, 9));  // the last unit
  EXPECT_EQ(mine->nMineCount, 0);
  clock.advance(600000);
  // Exactly 600000 ms is not yet enough, as the wait must be exceeded. This early dig does not
  // restart the wait either, or one more millisecond would not bring the refill.
  EXPECT_FALSE(me->MineAt(10, 9));
  EXPECT_EQ(mine->nMineCount, 0);
  clock.advance(1);
  EXPECT_FALSE(me->MineAt(10, 9));  // refilled, but this dig finds nothing
  // 60 is the refill number drawn in the fixture. It is not 59, because the dig that refills the
  // mine takes no unit.
  EXPECT_EQ(mine->nMineCount, 60);
  EXPECT_TRUE(me->MineAt(10, 9));
}

TEST_F(MineTest, AFlowerOfTheMinesTypeIsNoMine) {
  // The event carries the mine's type but is of another class, and MineAt goes by the class. The
  // dig therefore makes no pile and yields no ore, though it is still announced.
  TFlowerEvent flower(map, 11, 10, ET_STONEMINE, 60000);
  ASSERT_EQ(map->EventAt(11, 10), &flower);
  EXPECT_FALSE(me->MineAt(11, 10));
  EXPECT_EQ(EventManager->EventList.Count(), 0);
  EXPECT_TRUE(me->ItemList.Empty());
  EXPECT_EQ(queued(me, RM_DIGDOWN).back()->sText, "");
  // The flower is a local that the map outlives, so it is closed here, before it is destroyed.
  flower.Close();
}

// --- The charge ---

TEST_F(MagicTest, AChargePushesAWeakerTargetAndFollowsIt) {
  auto* front = spawn<TestMonster>(map, 11, 10, "Weak");
  front->WAbility.Level = 5;
  front->WAbility.HP = front->WAbility.MaxHP = 500;
  me->targets = {front};
  me->WAbility.Level = 30;
  EXPECT_TRUE(me->DoChargeAttack(2, 1));  // three steps east
  // Both move three cells and stay neighbours: the target from 11 to 14, the charger from 10 to
  // 13.
  EXPECT_EQ(front->nCurrX, 14);
  EXPECT_EQ(me->nCurrX, 13);
  EXPECT_EQ(me->btDirection, 2);
  // No steps left: Random(10) + 10.
  EXPECT_EQ(front->WAbility.HP, 490);
  int rushes = 0;
  for (const auto& m : drain(me)) rushes += m.wIdent == RM_PUSH ? 1 : 0;
  EXPECT_EQ(rushes, 3);
  bool struck = false;
  // The target's RM_STRUCK carries the damage in wParam, the same 10 that its HP lost.
  for (const auto& m : drain(front)) struck = struck || (m.wIdent == RM_STRUCK && m.wParam == 10);
  EXPECT_TRUE(struck);
}

TEST_F(MagicTest, AChargeAtSomethingTooStrongFailsAndHurtsTheCharger) {
  auto* front = spawn<TestMonster>(map, 11, 10, "Strong");
  // Ten levels above the charger's 30, so it cannot be pushed. The charge ends before its first
  // step and both stay where they are.
  front->WAbility.Level = 40;
  me->targets = {front};
  me->WAbility.HP = me->WAbility.MaxHP = 100;
  EXPECT_FALSE(me->DoChargeAttack(2, 1));
  EXPECT_EQ(front->nCurrX, 11);
  EXPECT_EQ(me->nCurrX, 10);
  EXPECT_EQ(me->WAbility.HP, 100 - 12);  // three steps left: Random(30) + 9 + 3
  bool failed = false, told = false;
  for (const auto& m : drain(me)) {
    // The message names the cell the charger failed to enter, (11, 10), not the one it stands on.
    if (m.wIdent == RM_RUSHKUNG) failed = m.nParam1 == 11 && m.nParam2 == 10;
    if (m.wIdent == RM_SYSMESSAGE) told = m.sText.find(StringIniTexts.sMateDoTooweak.text()) != std::string::npos;
  }
  EXPECT_TRUE(failed);
  EXPECT_TRUE(told);
}

TEST_F(MagicTest, AChargeIntoEmptySpaceRunsUntilItIsBlocked) {
  map->SetCellOpen(12, 10, false);
  // Being blocked does not make this charge a failure: one cell was covered, so the answer is
  // true, but RM_RUSHKUNG is sent as well.
  EXPECT_TRUE(me->DoChargeAttack(2, 1));
  EXPECT_EQ(me->nCurrX, 11);
  bool failed = false;
  for (const auto& m : drain(me)) failed = failed || m.wIdent == RM_RUSHKUNG;
  EXPECT_TRUE(failed);
  // The second charge starts from x = 11, where the first one stopped, so three free cells end at
  // 14.
  map->SetCellOpen(12, 10, true);
  EXPECT_TRUE(me->DoChargeAttack(2, 1));  // three free cells
  EXPECT_EQ(me->nCurrX, 14);
}

}  // namespace
