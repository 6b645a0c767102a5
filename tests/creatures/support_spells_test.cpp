// The support routines of the magic manager: healing and cures, transparency, pushing, pulling
// and teleports, taming, turning the undead, the holy curtain and the summons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine_records.h"
#include "maps/event.h"
#include "spell_world.h"

namespace {

// Most of these tests call the magic manager's routines directly through m(), so the scripted
// draws and the return value belong to one routine alone. Only the tests that use cast() take the
// whole path through DoSpell.
class SupportSpells : public SpellWorld {
protected:
  // This body runs before the SpellWorld destructor, so the global engine pointer is already null
  // when the monsters, the other players and the caster are destroyed. It also keeps a pointer to
  // this test's engine from reaching the next test.
  ~SupportSpells() override { UserEngine = nullptr; }
  SupportSpells() {
    UserEngine = engine.get();
    // Equal low and high bounds leave the roll a spread of 1, so amounts based on SC can be stated
    // exactly.
    caster->WAbility.SC = AbilityPair(4, 4);
    // The summon tests name their monsters by these strings, so a name changed here must change in
    // their tables too.
    GameData->ReplaceMonsters({monster_row("Skeleton", 80, 100), monster_row("BigSkeleton", 80, 300),
                               monster_row("Dog", 80, 200)});
  }
  TMagicManager& m() { return *MagicManager; }
  // A second player near the caster, in the caster's group mode of friends.
  TPlayObject* player_at(int x, int y, uint16_t hp = 100) {
    // The object is a SpellCaster held through a base pointer in others, which makes the cast back
    // to TPlayObject valid. The fixture owns it, so the returned pointer must not be deleted and
    // stays good until teardown.
    auto p = std::make_unique<SpellCaster>();
    p->sCharName = "Friend";
    p->Ability.Level = p->WAbility.Level = 10;
    make_alive(p.get(), hp);
    place(p.get(), field, x, y);
    others.push_back(std::move(p));
    return static_cast<TPlayObject*>(others.back().get());
  }
  // Reading takes the due messages out of the actor's queue, so a second call sees only what came
  // due since. Tests rely on this to discard earlier traffic.
  std::vector<Seen> messages_to(TBaseObject* actor) { return seen_of(take_messages(actor)); }
};

// --- Healing ---

TEST_F(SupportSpells, AFriendBelowItsMaximumIsHealedAfter800MsAndOneAtFullHPIsNot) {
  TPlayObject* hurt = player_at(31, 30);
  // 50 of 100 HP: a target at its maximum would get no heal queued at all.
  hurt->WAbility.HP = 50;
  TBaseObject* target = hurt;
  int32_t x = 31, y = 30;
  TUserMagic* um = learn(2);
  ASSERT_TRUE(m().MagTreatment(caster.get(), um, x, y, target));
  // Checking at 799 ms and again one millisecond later pins the delay to exactly 800 ms, not
  // merely to something close to it.
  clock.advance(799);
  EXPECT_TRUE(messages_of(messages_to(hurt), RM_MAGHEALING).empty());
  clock.advance(1);
  const auto heals = messages_of(messages_to(hurt), RM_MAGHEALING);
  ASSERT_EQ(heals.size(), 1u);
  // lo(SC) x 2 = 8 on a spread of 1, then the caster's level 20.
  EXPECT_EQ(heals[0].nParam1, 8 + 20);
  EXPECT_EQ(heals[0].Sender, caster->Ident());

  // At full HP nothing is queued and the answer is false, but a caster that sees health learns it.
  TPlayObject* whole = player_at(29, 30, 80);
  // The flag is set only now, and the queue is emptied after it, so the single health notice
  // counted below can come only from the refused heal.
  caster->boSeeHealth = 1;
  caster_messages();
  target = whole;
  EXPECT_FALSE(m().MagTreatment(caster.get(), um, x, y, target));
  clock.advance(1000);
  EXPECT_TRUE(messages_of(messages_to(whole), RM_MAGHEALING).empty());
  const auto shown = messages_of(caster_messages(), RM_INSTANCEHEALGUAGE);
  ASSERT_EQ(shown.size(), 1u);
  // The notice is queued to the caster but carries the healthy player as its sender, with that
  // player's current HP, 80, in nParam1.
  EXPECT_EQ(shown[0].Sender, whole->Ident());
  EXPECT_EQ(shown[0].nParam1, 80);
}

TEST_F(SupportSpells, WithoutATargetTheCasterHealsItselfAndTheEffectShowsOnItsCell) {
  caster->WAbility.HP = 100;
  // The cast aims at (36, 36) with no target. The effect is then expected at (30, 30), the
  // caster's own cell, so the aimed point must be replaced along with the missing target.
  ASSERT_TRUE(cast(learn(2), 36, 36, nullptr));
  const auto msgs = caster_messages_after(800);
  const auto effect = messages_of(msgs, RM_MAGICFIRE);
  ASSERT_EQ(effect.size(), 1u);
  EXPECT_EQ(effect[0].nParam2, MakeLong(30, 30));
  EXPECT_EQ(effect[0].nParam3, ActorParam(caster.get()));
  EXPECT_EQ(messages_of(msgs, RM_MAGHEALING).size(), 1u);
}

TEST_F(SupportSpells, TheGroupHealTakesEveryFriendAroundThePointButNoMonster) {
  TPlayObject* a = player_at(31, 31);
  // Three cells from the point on both axes, which is outside the heal, while the caster at (30,
  // 30) is one cell away and inside it.
  TPlayObject* far = player_at(34, 34);
  TAnimalObject* mon = monster_at(32, 31);
  // Everyone is wounded alike, so a missing heal cannot be put down to full HP. The monster stands
  // one cell from the point and is passed over for what it is, not for its distance.
  a->WAbility.HP = far->WAbility.HP = mon->WAbility.HP = 10;
  caster->WAbility.HP = 10;
  EXPECT_TRUE(m().MagBigHealing(caster.get(), 55, 31, 31));
  clock.advance(800);
  const auto to_a = messages_of(messages_to(a), RM_MAGHEALING);
  ASSERT_EQ(to_a.size(), 1u);
  // The power handed in arrives unchanged: no roll and no caster level are added here, unlike in
  // the single heal.
  EXPECT_EQ(to_a[0].nParam1, 55);
  EXPECT_EQ(messages_of(caster_messages(), RM_MAGHEALING).size(), 1u);
  EXPECT_TRUE(messages_of(messages_to(far), RM_MAGHEALING).empty());
  EXPECT_TRUE(messages_of(messages_to(mon), RM_MAGHEALING).empty());
}

// Slots 0, 1 and 5 are the ones a cure ends. Slot 8 is given a running time as well, to show that
// the cure leaves other statuses alone.
TEST_F(SupportSpells, ACureEndsTheThreeStatusesAtLevelThreeAlwaysAndAtLevelZeroOnlyOnADrawOfZero) {
  struct Case {
    uint8_t level;
    int32_t draw;
    bool cured;
  } cases[] = {{0, 0, true}, {0, 1, false}, {3, 3, true}, {3, 6, true}, {2, 4, true}, {2, 5, false}};
  for (const Case& c : cases) {
    // All four slots are set again for each case, because a cure in the case before has changed
    // them.
    caster->wStatusTimeArr[0] = 30;
    caster->wStatusTimeArr[1] = 0;
    caster->wStatusTimeArr[5] = 7;
    caster->wStatusTimeArr[8] = 9;
    random.values = {c.draw};
    // The routine takes the target by reference: a null one is replaced by the caster, and the
    // caller sees the replacement.
    TBaseObject* target = nullptr;
    TUserMagic um;
    um.btLevel = c.level;
    EXPECT_EQ(m().MagMakeUnTreatment(caster.get(), &um, 0, 0, target), c.cured) << int{c.level} << " " << c.draw;
    EXPECT_EQ(target, caster.get());
    // A cured status is set to 1, not 0. Slot 1, which was not running, stays at 0, so the cure
    // must test a slot before writing it or it would start a status.
    EXPECT_EQ(caster->wStatusTimeArr[0], c.cured ? 1 : 30);
    EXPECT_EQ(caster->wStatusTimeArr[1], 0);
    EXPECT_EQ(caster->wStatusTimeArr[5], c.cured ? 1 : 7);
    EXPECT_EQ(caster->wStatusTimeArr[8], 9);
  }
  // Nothing running: nothing cured.
  caster->wStatusTimeArr[0] = caster->wStatusTimeArr[5] = 0;
  TBaseObject* target = caster.get();
  // Level 3 cures on any draw, so the refusal comes from having nothing to cure. Slot 8 still
  // holds 9 here and does not count.
  EXPECT_FALSE(m().MagMakeUnTreatment(caster.get(), learn(34, 3), 0, 0, target));
}

TEST_F(SupportSpells, ARevivalBringsADeadPlayerBackAtFullHPAndCountsItOnItsMapAgain) {
  TPlayObject* dead = player_at(31, 30);
  dead->boAllowReAlive = 1;
  // Taken after the player was placed, so the count includes it: death must lower it by one and
  // the revival must bring it back to this very number.
  const int32_t before = field->nHumCount;
  dead->WAbility.HP = 0;
  dead->Die();
  EXPECT_EQ(field->nHumCount, before - 1);
  TUserMagic* um = learn(57, 3);
  random.values = {4};  // Random(13) + 3 = 7: not above 7
  EXPECT_FALSE(m().MagMakeLivePlayObject(caster.get(), um, dead));
  EXPECT_TRUE(dead->boDeath);
  // 5 + 3 = 8 is above 7, so the smallest passing draw is used. The failed try before it left the
  // player dead and able to be revived.
  random.values = {5};
  EXPECT_TRUE(m().MagMakeLivePlayObject(caster.get(), um, dead));
  EXPECT_FALSE(dead->boDeath);
  EXPECT_EQ(dead->WAbility.HP, dead->WAbility.MaxHP);
  EXPECT_EQ(field->nHumCount, before);
  EXPECT_EQ(messages_of(messages_to(dead), RM_ABILITY).size(), 1u);
}

// --- Transparency ---

TEST_F(SupportSpells, HidingMakesFarHuntersForgetAndNearOnesOnlyOnAHalfChance) {
  // Distances from the caster at (30, 30) decide the outcome: this one is five cells off, the two
  // near ones stand on adjacent cells, and the last is ten cells off, beyond reach.
  TAnimalObject* far = monster_at(35, 30);
  TAnimalObject* near_kept = monster_at(31, 30);
  TAnimalObject* near_lost = monster_at(29, 30);
  TAnimalObject* away = monster_at(40, 30);
  for (TAnimalObject* mon : {far, near_kept, near_lost, away}) mon->TargetCret = caster.get();
  random.values = {1, 0};  // the two near hunters in the order of the map's scan
  ASSERT_TRUE(m().MagMakePrivateTransparent(caster.get(), 20));
  EXPECT_EQ(far->TargetCret.get(), nullptr);
  EXPECT_EQ(away->TargetCret.get(), caster.get());  // ten cells away
  // Which near hunter meets which draw depends on the scan order, so the sum only requires that
  // exactly one of them forgot.
  EXPECT_EQ((near_kept->TargetCret.get() == nullptr) + (near_lost->TargetCret.get() == nullptr), 1);
  EXPECT_EQ(caster->wStatusTimeArr[8], 20);
  EXPECT_TRUE(caster->boHideMode);
  EXPECT_TRUE(caster->boTransparent);
  // While it runs a second one changes nothing.
  far->TargetCret = caster.get();
  // The running time in slot 8 makes the second call fail before it touches anything: the hunter
  // keeps its target, and the 20 is not raised to 50.
  EXPECT_FALSE(m().MagMakePrivateTransparent(caster.get(), 50));
  EXPECT_EQ(far->TargetCret.get(), caster.get());
  EXPECT_EQ(caster->wStatusTimeArr[8], 20);
}

TEST_F(SupportSpells, TheGroupHidingQueuesTheNoticeToFriendsNotYetHidden) {
  TPlayObject* a = player_at(31, 30);
  TPlayObject* hidden = player_at(29, 30);
  // A running time in slot 8 is what marks this player as hidden already.
  hidden->wStatusTimeArr[8] = 5;
  EXPECT_TRUE(m().MagMakeGroupTransparent(caster.get(), 30, 30, 33));
  // The hiding comes as a delayed message, whose nParam1 carries the time of 33. The caster is
  // among the friends and gets one too.
  clock.advance(800);
  const auto to_a = messages_of(messages_to(a), RM_TRANSPARENT);
  ASSERT_EQ(to_a.size(), 1u);
  EXPECT_EQ(to_a[0].nParam1, 33);
  EXPECT_TRUE(messages_of(messages_to(hidden), RM_TRANSPARENT).empty());
  EXPECT_EQ(messages_of(caster_messages(), RM_TRANSPARENT).size(), 1u);
}

// --- Moving ---

TEST_F(SupportSpells, ARandomTeleportOfANonPlayerOnlyShowsTheFlash) {
  TAnimalObject* mon = monster_at(10, 10);
  TAnimalObject* watcher = monster_at(11, 10);
  watcher->btRaceServer = RC_PLAYOBJECT;
  random.values = {0};
  // The answer is true although the monster does not move, so the return value tells that the draw
  // passed, not that a jump took place.
  EXPECT_TRUE(m().MagSaceMove(mon, 0));
  EXPECT_EQ(mon->nCurrX, 10);
  EXPECT_EQ(mon->nCurrY, 10);
  EXPECT_EQ(messages_of(messages_to(watcher), RM_SPACEMOVE_FIRE2).size(), 1u);
  // Random(11) of 4 or more at level 0: refused.
  random.values = {4};
  EXPECT_FALSE(m().MagSaceMove(mon, 0));
}

TEST_F(SupportSpells, APlayersRandomTeleportHomeCancelsItsTimedReturn) {
  // The home is a second map, so the move shows in PEnvir alone. The landing cell is not checked.
  TEnvirnoment* home = add_map("home", 20, 20);
  caster->sHomeMap = "home";
  caster->boTimeRecall = 1;
  random.values = {0};
  EXPECT_TRUE(m().MagSaceMove(caster.get(), 0));
  EXPECT_EQ(caster->PEnvir, home);
  EXPECT_EQ(caster->boTimeRecall, 0);
}

TEST_F(SupportSpells, TheJumpGoesNextToAFreeCellOnly) {
  TAnimalObject* mon = monster_at(35, 35);
  // The aimed cell is taken by the monster, so the jump is refused.
  EXPECT_FALSE(m().MagChangePosition(caster.get(), 35, 35));
  caster->boOnHorse = 1;
  // The same free cell is used with and without the horse, so riding is the one thing that can
  // cause this refusal.
  EXPECT_FALSE(m().MagChangePosition(caster.get(), 40, 40));
  caster->boOnHorse = 0;
  EXPECT_TRUE(m().MagChangePosition(caster.get(), 40, 40));
  // The landing may be up to one cell off on each axis, so the test must not expect (40, 40)
  // itself.
  EXPECT_LE(std::abs(caster->nCurrX - 40), 1);
  EXPECT_LE(std::abs(caster->nCurrY - 40), 1);
  (void)mon;
}

TEST_F(SupportSpells, PushingMovesLowerLevelsAwayFromTheCasterButNeverAStuckOne) {
  TAnimalObject* east = monster_at(31, 30, 5);
  TAnimalObject* stuck = monster_at(29, 30, 5);
  // Level 25 against the caster's 20. The stuck one has the same level 5 as the one that moves, so
  // only its stick mode holds it.
  TAnimalObject* strong = monster_at(30, 31, 25);
  stuck->boStickMode = 1;
  // The visible list is filled by hand, since no search for actors has run for the caster in this
  // test.
  for (TAnimalObject* mon : {east, stuck, strong}) caster->VisbleActors.append({mon, 1});
  // The result is the number of actors moved, not the number tried: three are near and one gives
  // way.
  EXPECT_EQ(m().MagPushArround(caster.get(), 2), 1);
  // max(0, 2 - 1) + Random(2) + 1 = 2 cells east.
  EXPECT_EQ(east->nCurrX, 33);
  EXPECT_EQ(stuck->nCurrX, 29);
  EXPECT_EQ(strong->nCurrY, 31);
}

TEST_F(SupportSpells, ThePullBringsTheTargetInFrontOfTheCaster) {
  TAnimalObject* victim = monster_at(36, 36, 5);
  caster->btDirection = 2;  // east: the cell in front is (31, 30)
  TUserMagic* um = learn(55, 3);
  random.values = {1};  // Random(13) + 3 = 4: not above 4
  EXPECT_FALSE(m().MagMakeArrestObject(caster.get(), um, victim));
  // 2 + 3 = 5 is the first total above 4, so these two tries fix the limit from both sides.
  random.values = {2};
  EXPECT_TRUE(m().MagMakeArrestObject(caster.get(), um, victim));
  EXPECT_EQ(victim->nCurrX, 31);
  EXPECT_EQ(victim->nCurrY, 30);
  // One above the caster's level may not be pulled.
  victim->WAbility.Level = 21;
  // 9 + 3 = 12 is far above the limit of 4 met before, which leaves the level of 21 against 20 as
  // the reason for the refusal.
  random.values = {9};
  EXPECT_FALSE(m().MagMakeArrestObject(caster.get(), um, victim));
}

// --- Taming ---

class Taming : public SupportSpells {
protected:
  // Level 10 and 100 HP feed the sums in the tests below: 10 + 10 = 20 is what n must exceed, and
  // 100 HP at a rate of 100 gives f = 1.
  Taming() { target = monster_at(31, 30, 10, RC_MONSTER, 100); }
  // The draws are replaced, not added to, so leftovers of an earlier call cannot shift the order.
  // The answer is the routine's own and does not mean the target was tamed; callers check Master
  // for that.
  bool tame_with(std::initializer_list<int32_t> draws, int level = 3) {
    random.values = draws;
    return m().MagTamming(caster.get(), target, 31, 30, level);
  }
  TAnimalObject* target;
};

TEST_F(Taming, TheFourBranchesFollowTheirDraws) {
  // Draws: Random(4 - level), Random(2) (hold), Random(3) (crazy), n, then the taming draw.
  // Level 3: Random(1) is always 0.
  struct Case {
    const char* what;
    std::vector<int32_t> draws;
    bool walk_lock, crazy, tamed;
  } cases[] = {
      {"held", {0, 1}, true, false, false},
      {"crazy", {0, 0, 1, 5}, false, true, false},
      // n = 20 is not above level 10 + 10: crazy on one draw in twenty.
      {"resists", {0, 0, 0, 20, 0, 3}, false, true, false},
      {"resists quietly", {0, 0, 0, 20, 1}, false, false, false},
      // n = 21 passes; f = 100 / 100 = 1: Random(2) of 0 tames.
      {"tamed", {0, 0, 0, 21, 0}, false, false, true},
      {"escapes", {0, 0, 0, 21, 1, 5}, false, false, false},
  };
  for (const Case& c : cases) {
    // The outcome of one row would spoil the next, so the lock, the craze and both ends of the
    // slave link are cleared first.
    target->ClearWalkLock();
    target->boCrazyMode = 0;
    target->Master.clear();
    caster->SlaveList.clear();
    random.values.assign(c.draws.begin(), c.draws.end());
    // True in all six rows, even when the target resists or escapes: getting past the first draw
    // is enough.
    EXPECT_TRUE(m().MagTamming(caster.get(), target, 31, 30, 3)) << c.what;
    EXPECT_EQ(target->boWalkLock != 0, c.walk_lock) << c.what;
    EXPECT_EQ(target->boCrazyMode != 0, c.crazy) << c.what;
    EXPECT_EQ(target->Master.is(caster.get()), c.tamed) << c.what;
    EXPECT_EQ(caster->SlaveList.size(), c.tamed ? 1u : 0u) << c.what;
  }
}

TEST_F(Taming, APlayerOrAFailedFirstDrawOnlyAnswersAHalfChance) {
  TPlayObject* player = player_at(29, 30);
  // For a player only the half chance is asked: 0 answers true, and the target's state is not at
  // stake.
  random.values = {0};
  EXPECT_TRUE(m().MagTamming(caster.get(), player, 0, 0, 0));
  random.values = {1, 0};  // Random(4) of 1, then Random(2) of 0
  EXPECT_TRUE(m().MagTamming(caster.get(), target, 0, 0, 0));
  random.values = {1, 1};
  // The first 1 fails Random(4) and the second fails the half chance, the one way here to get
  // false.
  EXPECT_FALSE(m().MagTamming(caster.get(), target, 0, 0, 0));
  EXPECT_FALSE(target->boWalkLock);
}

TEST_F(Taming, ATamedSlavesIntervalsAreOnlyEverShortened) {
  struct Case {
    int level;
    int32_t walk, hit, walk_after, hit_after;
  } cases[] = {{3, 2000, 3000, 900, 1400}, {3, 500, 1000, 500, 1000}, {1, 1400, 1900, 1300, 1800}};
  for (const Case& c : cases) {
    // The monster is freed before each case so that it is tamed afresh, and its intervals are then
    // set by hand because the case before may have shortened them.
    target->Master.clear();
    caster->SlaveList.clear();
    target->nWalkSpeed = c.walk;
    target->nNextHitTime = c.hit;
    const int32_t first = c.level == 3 ? 0 : 0;
    EXPECT_TRUE(tame_with({first, 0, 0, 39, 0}, c.level));
    ASSERT_TRUE(target->Master.is(caster.get())) << c.level;
    EXPECT_EQ(target->nWalkSpeed, c.walk_after);
    EXPECT_EQ(target->nNextHitTime, c.hit_after);
    EXPECT_EQ(target->btSlaveMakeLevel, c.level);
    EXPECT_NE(target->dwMasterTick, 0);
  }
}

TEST_F(Taming, TakingAnotherMastersSlaveRemovesItFromTheFormerList) {
  TPlayObject* former = player_at(20, 20);
  // The link has two ends, the slave's Master and the master's SlaveList, and the test has to set
  // both. Taming must update both too, or the former master would still list a slave that is not
  // its own.
  target->Master = former;
  former->SlaveList.push_back(target);
  EXPECT_TRUE(tame_with({0, 0, 0, 21, 0}));
  EXPECT_TRUE(target->Master.is(caster.get()));
  EXPECT_TRUE(former->SlaveList.empty());
  ASSERT_EQ(caster->SlaveList.size(), 1u);
  EXPECT_EQ(target->WAbility.HP, 10);  // nine tenths lost
}

TEST_F(Taming, AnHPRateOfNoneCountsAsOne) {
  // The rate divides the HP, so 0 has to be replaced: 100 / 1 = 100, and the taming draw is out of
  // twice that.
  Config.nMagTammingTargetHPRate = 0;
  EXPECT_TRUE(tame_with({0, 0, 0, 21, 0}));  // f = 100: Random(200) of 0
  EXPECT_TRUE(target->Master.is(caster.get()));
  // A draw of 0 tames whatever the bound, so success alone proves nothing about the rate. The
  // recorded bound of 200 does.
  EXPECT_NE(std::find(random.asked.begin(), random.asked.end(), 200), random.asked.end());
}

TEST_F(Taming, UntameableTargetsStayUnchanged) {
  struct Case {
    const char* what;
    void (*prepare)(TBaseObject*, TBaseObject*);
  } cases[] = {
      {"marked", [](TBaseObject* t, TBaseObject*) { t->boNoTame = 1; }},
      {"life attribute", [](TBaseObject* t, TBaseObject*) { t->btLifeAttrib = 2; }},
      {"level", [](TBaseObject* t, TBaseObject*) { Config.nMagTammingLevel = 10; }},
      {"count", [](TBaseObject*, TBaseObject* c) { Config.nMagTammingCount = 0; }},
  };
  for (const Case& c : cases) {
    // The last two cases change the global Config, so it is reset before each one; otherwise a
    // refusal could come from an earlier case's setting.
    ResetConfigToDefaults();
    target->boNoTame = 0;
    target->btLifeAttrib = 0;
    c.prepare(target, caster.get());
    // These draws would tame an ordinary target of this level, so the prepared obstacle is what
    // prevents it. The answer is still true.
    EXPECT_TRUE(tame_with({0, 0, 0, 21, 0, 0})) << c.what;
    EXPECT_FALSE(target->Master.get()) << c.what;
    EXPECT_EQ(target->WAbility.HP, 100) << c.what;
  }
}

// --- Turning the undead ---

TEST_F(SupportSpells, TurningTheUndeadKillsALowerOneAndSendsOnesWithoutATargetFleeing) {
  TAnimalObject* undead = monster_at(31, 30, 5);
  undead->btLifeAttrib = 1;
  // The second draw must be below 20 + 21 - 5 + 15 = 51, which 0 is.
  random.values = {0, 0};  // b, then Random(100) below 20 + 21 - 5 + 15
  EXPECT_TRUE(m().MagTurnUndead(caster.get(), undead, 31, 30, 3));
  EXPECT_EQ(undead->WAbility.HP, 0);
  EXPECT_TRUE(undead->LastHiter.is(caster.get()));
  EXPECT_TRUE(caster->TargetCret.is(undead));
  // The monster had no target, so it is also sent fleeing, for 10000 ms, besides losing its HP.
  EXPECT_TRUE(undead->boRunAwayMode);
  EXPECT_EQ(undead->nRunAwayTime, 10000);

  // Same level as the one killed but without the life attribute, which is enough for a refusal.
  TAnimalObject* living = monster_at(29, 30, 5);
  EXPECT_FALSE(m().MagTurnUndead(caster.get(), living, 29, 30, 3));
  TAnimalObject* high = monster_at(30, 31, 19);
  high->btLifeAttrib = 1;
  // 0 + 20 - 1 = 19, so a level equal to the bound is already too high, and the monster keeps its
  // full HP.
  random.values = {0};  // 19 >= 0 + 20 - 1
  EXPECT_FALSE(m().MagTurnUndead(caster.get(), high, 30, 31, 3));
  EXPECT_EQ(high->WAbility.HP, 1000);
}

// --- The holy curtain ---

TEST_F(SupportSpells, ACurtainOverFiveMonstersHoldsTheFourWithoutAMaster) {
  std::vector<TAnimalObject*> mons = {monster_at(40, 40), monster_at(41, 40), monster_at(39, 41), monster_at(40, 39),
                                      monster_at(41, 41)};
  // This one stands within the curtain like the others, so having a master is the only thing that
  // spares it.
  mons[2]->Master = caster.get();
  // The answer counts the monsters held, not the cells laid: 4 here against 8 events.
  EXPECT_EQ(m().MagMakeHolyCurtain(caster.get(), 12, 40, 40), 4);
  ASSERT_EQ(engine->EventGroupList.size(), 1u);
  const TEventGroup& group = *engine->EventGroupList[0];
  ASSERT_EQ(group.Members.size(), 4u);
  for (const ActorRef& ref : group.Members) EXPECT_NE(ref.get(), mons[2]);
  // The time is passed in seconds and kept in milliseconds, the same for the group and for each
  // lock: 12 becomes 12000.
  EXPECT_EQ(group.dwTime, 12000);
  EXPECT_FALSE(mons[2]->boWalkLock);
  EXPECT_TRUE(mons[0]->boWalkLock);
  EXPECT_EQ(mons[0]->dwWalkLockTime, 12000);
  int events = 0;
  for (int i = 0; i < EventManager->EventList.Count(); ++i) {
    const TEvent* e = EventManager->EventList[i];
    EXPECT_EQ(e->nEventType, ET_HOLYCURTAIN);
    ++events;
  }
  EXPECT_EQ(events, 8);
}

TEST_F(SupportSpells, ACurtainAtTheMapsEdgeLaysOnlyItsCellsOnTheMapAndStillHolds) {
  monster_at(0, 0);
  // One monster is held although only two cells could be laid: cells off the map are skipped and
  // do not undo the hold.
  EXPECT_EQ(m().MagMakeHolyCurtain(caster.get(), 12, 0, 0), 1);
  ASSERT_EQ(engine->EventGroupList.size(), 1u);
  // Of the eight cells around (0, 0) only (1, 2) and (2, 1) lie on the map.
  EXPECT_EQ(EventManager->EventList.Count(), 2);
  EXPECT_EQ(engine->EventGroupList[0]->Members.size(), 1u);
}

TEST_F(SupportSpells, ACurtainOverNobodyMakesNoRecord) {
  // The caster is twenty cells away and no monster is near. With nobody to hold, neither a group
  // nor a single curtain event may be left behind.
  EXPECT_EQ(m().MagMakeHolyCurtain(caster.get(), 12, 50, 50), 0);
  EXPECT_TRUE(engine->EventGroupList.empty());
  EXPECT_EQ(EventManager->EventList.Count(), 0);
}

// --- Summons ---

TEST_F(SupportSpells, TheSummonTableIsWalkedToItsFirstEmptyEntry) {
  struct Case {
    const char* what;
    std::vector<TRecallMigic> table;
    const char* name;
    uint8_t exp_level;
  } cases[] = {
      {"no table", {}, "Skeleton", 2},
      {"entry 0 empty", {{0, "Dog", 1, 7}, {5, "BigSkeleton", 1, 7}}, "Skeleton", 2},
      {"reached", {{5, "BigSkeleton", 1, 6}, {15, "Dog", 1, 7}, {99, "Skeleton", 1, 1}}, "Dog", 7},
      {"after a gap", {{5, "BigSkeleton", 1, 6}, {0, "", 0, 0}, {10, "Dog", 1, 7}}, "BigSkeleton", 6},
  };
  for (const Case& c : cases) {
    // Entries of a longer table from the case before would otherwise remain behind a shorter one.
    ResetConfigToDefaults();
    Config.sBoneFamm = "Skeleton";
    for (size_t i = 0; i < c.table.size(); ++i) Config.BoneFammArray[i] = c.table[i];
    // Slaves of the case before are made ghosts and dropped from the list, so each summon starts
    // with none and exactly one is counted after it.
    for (const ActorRef& ref : caster->SlaveList)
      if (TBaseObject* s = ref.get()) s->MakeGhost();
    caster->SlaveList.clear();
    ASSERT_TRUE(m().MagMakeSlave(caster.get(), learn(17, 2))) << c.what;
    ASSERT_EQ(caster->SlaveList.size(), 1u);
    TBaseObject* slave = caster->SlaveList[0].get();
    EXPECT_EQ(std::string(slave->sCharName.view()), c.name) << c.what;
    EXPECT_EQ(slave->btSlaveMakeLevel, 2) << c.what;
    EXPECT_EQ(slave->btSlaveExpLevel, c.exp_level) << c.what;
    // 864,000,000 ms is ten days, counted from the moment of the summon.
    EXPECT_EQ(slave->dwMasterRoyaltyTick, clock.tick_ms() + 864'000'000);
  }
}

TEST_F(SupportSpells, ASummonWaitsForSavedSlavesAndKeepsToItsCount) {
  Config.sDogz = "Dog";
  TUserMagic* um = learn(30, 1);
  // While this message waits in the caster's queue, its saved slaves are still to come, and a
  // summon made now could exceed the count.
  caster->SendMsg(caster.get(), RM_SLAVERESTORE, 0, 0, 0, 0, "");
  EXPECT_FALSE(m().MagMakeSinSuSlave(caster.get(), um));
  // Taking the messages removes the waiting restore, the one thing changed between the refusal and
  // the success.
  caster_messages();
  EXPECT_TRUE(m().MagMakeSinSuSlave(caster.get(), um));
  EXPECT_FALSE(m().MagMakeSinSuSlave(caster.get(), um));  // DogzCount 1
  ASSERT_EQ(caster->SlaveList.size(), 1u);
  EXPECT_EQ(std::string(caster->SlaveList[0].get()->sCharName.view()), "Dog");
}

TEST_F(SupportSpells, ThePlugInSummonTakesItsSlaveLevelFromTheCastersLevel) {
  TUserMagic* um = learn(17, 1);
  EXPECT_TRUE(m().MagMakeSlave_(caster.get(), um, "Dog", 9, 30, 5));
  ASSERT_EQ(caster->SlaveList.size(), 1u);
  EXPECT_EQ(caster->SlaveList[0].get()->btSlaveExpLevel, 1);  // level 20 is below 30
  caster->SlaveList[0].get()->MakeGhost();
  caster->SlaveList.clear();
  // The level asked for is now 20, equal to the caster's, and that is enough to get the given 5.
  // Below it, the slave got 1, the same as the magic's training level.
  EXPECT_TRUE(m().MagMakeSlave_(caster.get(), um, "Dog", 9, 20, 5));
  EXPECT_EQ(caster->SlaveList[0].get()->btSlaveExpLevel, 5);
}

TEST_F(SupportSpells, TheCloneRefusesALivingMonsterTargetAndAStrongerPlayer) {
  TAnimalObject* mon = monster_at(33, 30);
  EXPECT_FALSE(m().MagMakeHumanClone(caster.get(), mon, learn(46)));
  TPlayObject* strong = player_at(34, 30);
  // Level 40 against the caster's 20. The player is alive and close by, as the monster was, and
  // neither refusal may leave a slave in the list.
  strong->WAbility.Level = 40;
  EXPECT_FALSE(m().MagMakeHumanClone(caster.get(), strong, learn(46)));
  EXPECT_TRUE(caster->SlaveList.empty());
}

TEST_F(SupportSpells, MagicFiftyFourOnADeadPlayerIsACastWithoutAnEffect) {
  TPlayObject* dead = player_at(31, 30);
  dead->WAbility.HP = 0;
  dead->Die();
  // This goes through DoSpell, so the cast counts as done and its effect message is sent once, but
  // the player stays dead, unlike after the revival tested above.
  EXPECT_TRUE(cast(learn(54), 31, 30, dead));
  EXPECT_TRUE(dead->boDeath);
  EXPECT_EQ(messages_of(caster_messages(), RM_MAGICFIRE).size(), 1u);
}

}  // namespace
