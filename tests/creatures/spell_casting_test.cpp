// Casting through the magic manager: the reach to the aimed point, the cast shown first, a dead
// target dropped, the old clients' limit, the rows of the dispatch table with their by-reference
// values, the plug-in slot, the amulets a row spends, the effect message and the training.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "creatures/hero_object.h"
#include "shared/items.h"
#include "spell_world.h"

namespace {

constexpr uint16_t kFireball = 1;
constexpr uint16_t kFireCharm = 13;
constexpr uint16_t kQuickLighting = 10;

// Adds one lookup to SpellWorld and is the base of the amulet, training and inline-row fixtures
// below. The tests learn a magic, cast it from the caster's cell at (30, 30) and read the messages
// the caster received. Reading takes the messages out, so the next count starts from nothing.
class SpellCasting : public SpellWorld {
protected:
  // The one message of the ident among those given; fails the test when there is not one.
  static Seen only(const std::vector<Seen>& msgs, uint16_t ident) {
    const auto found = messages_of(msgs, ident);
    EXPECT_EQ(found.size(), 1u) << "messages " << ident;
    // EXPECT_EQ records a failure but lets the test go on, so an empty result must yield a blank
    // Seen instead of calling front() on an empty vector. With several matches the first is
    // returned.
    return found.empty() ? Seen{} : found.front();
  }
};

TEST_F(SpellCasting, ThePointMayLieEightCellsAwayOnEachAxisAndNotNine) {
  TUserMagic* fireball = learn(kFireball);
  struct Case {
    int dx, dy;
    bool cast;
  };
  // The limit is inclusive and taken per axis: (8, 8) is cast although it is farther off in a
  // straight line than (9, 0), which is refused. Negative offsets check that the distance is taken
  // without its sign.
  for (const Case c : {Case{8, 8, true}, Case{-8, 0, true}, Case{0, -8, true}, Case{9, 0, false},
                       Case{0, 9, false}, Case{-9, -9, false}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    TAnimalObject* target = monster_at(30 + c.dx, 30 + c.dy);
    EXPECT_EQ(cast(fireball, target->nCurrX, target->nCurrY, target), c.cast);
    const auto msgs = caster_messages_after(600);
    // The cast is shown before anything else happens; a refused point shows nothing.
    const auto shown = messages_of(msgs, RM_SPELL);
    // ASSERT and not EXPECT, because shown[0] is read below and must exist when the cast was
    // accepted.
    ASSERT_EQ(shown.size(), c.cast ? 1u : 0u);
    if (c.cast) {
      EXPECT_EQ(shown[0].wParam, 7);  // the magic's effect
      EXPECT_EQ(shown[0].nParam1, target->nCurrX);
      EXPECT_EQ(shown[0].nParam2, target->nCurrY);
      EXPECT_EQ(shown[0].nParam3, kFireball);
    }
    EXPECT_EQ(messages_of(msgs, RM_AREASTRIKE).size(), c.cast ? 1u : 0u);
    EXPECT_EQ(messages_of(msgs, RM_MAGICFIRE).size(), c.cast ? 1u : 0u);
  }
}

TEST_F(SpellCasting, AWarriorSkillIsNeverCast) {
  for (const uint16_t id : {3, 4, 7, 12, 25, 26, 27, 40}) {
    TUserMagic* skill = learn(id);
    EXPECT_FALSE(MagicManager->CastsThroughDoSpell(*skill));
    EXPECT_FALSE(cast(skill, 31, 30, nullptr));
  }
  // Not even RM_SPELL was sent, so these ids are turned away before the cast is shown, unlike the
  // refusals for an old client or a missing amulet.
  EXPECT_TRUE(caster_messages().empty());
}

TEST_F(SpellCasting, ADeadTargetIsDroppedExceptForRevivalsAndPlugInMagics) {
  // Static so that the lambdas below can write to it without a capture. It outlives a single cast,
  // which is why the loop clears it in each round.
  static TBaseObject* given;
  auto record = [](TSpellCast& c) {
    given = c.Target;
    return true;
  };
  // The revivals' own routines come later: stand-ins record what they are given.
  MagicManager->RegisterSpell(54, {record});
  MagicManager->RegisterSpell(57, {record});
  MagicManager->SetHookDoSpell([](TMagicManager*, TBaseObject*, TUserMagic*, int32_t, int32_t, TBaseObject* target,
                                  uint8_t*, uint8_t*) -> uint8_t {
    given = target;
    return true;
  });
  struct Case {
    uint16_t id;
    bool kept;
  };
  // Id 1 has an ordinary row and loses its dead target. Ids 54 and 57 are the revivals, and 100
  // has no row and reaches the hook; these three must receive the corpse itself.
  for (const Case c : {Case{kFireball, false}, Case{54, true}, Case{57, true}, Case{100, true}}) {
    SCOPED_TRACE(c.id);
    given = nullptr;
    TAnimalObject* corpse = monster_at(32, 30);
    corpse->boDeath = 1;
    ASSERT_TRUE(cast(learn(c.id), 32, 30, corpse));
    const Seen effect = only(caster_messages_after(600), RM_MAGICFIRE);
    EXPECT_EQ(effect.nParam3, c.kept ? ActorParam(corpse) : 0);
    // The fireball runs its own routine, which never writes to given, so for it the target of the
    // effect message is the one check.
    if (c.id != kFireball) {
      EXPECT_EQ(given, corpse);
    }
  }
}

TEST_F(SpellCasting, AnOldClientCastsNothingAboveForty) {
  // With both fields at zero the client counts as old. The last cast leaves the version at 0 and
  // sets the tick alone, which is enough to lift the limit.
  caster->nSoftVersionDateEx = 0;
  caster->dwClientTick = 0;
  // The allowed side is tried with 38 because 40 is among the warrior skills that are never cast,
  // whatever the client.
  EXPECT_TRUE(cast(learn(38), 31, 30, nullptr));
  EXPECT_FALSE(cast(learn(41), 31, 30, nullptr));
  // Shown, though refused.
  EXPECT_EQ(messages_of(caster_messages(), RM_SPELL).size(), 2u);
  caster->dwClientTick = 12345;
  EXPECT_TRUE(cast(learn(41), 31, 30, nullptr));
}

TEST_F(SpellCasting, IdsWithoutARowGoToThePlugInSlotWithTheirValues) {
  TAnimalObject* target = monster_at(32, 31);
  // Without a plug-in they are refused.
  for (const uint16_t id : {58, 59, 66, 100, 500}) EXPECT_FALSE(cast(learn(id), 32, 31, target)) << id;
  EXPECT_TRUE(messages_of(caster_messages(), RM_MAGICFIRE).empty());

  // Hides the fixture's Seen inside this test: here the name means the arguments of one hook call,
  // not a message.
  struct Seen {
    TMagicManager* manager;
    TBaseObject* caster;
    uint16_t id;
    int32_t x, y;
    TBaseObject* target;
  };
  static std::vector<Seen> seen;
  // What the hook writes back through its two pointers. The test sets both before a cast to choose
  // the outcome of that cast.
  static uint8_t fail_to_set, effect_to_set;
  seen.clear();
  MagicManager->SetHookDoSpell([](TMagicManager* m, TBaseObject* c, TUserMagic* um, int32_t x, int32_t y,
                                  TBaseObject* t, uint8_t* fail, uint8_t* effect) -> uint8_t {
    seen.push_back({m, c, um->wMagIdx, x, y, t});
    // The manager enters the hook with fail at 0 and effect at 1, so a plug-in that leaves both
    // alone gets a successful cast with its effect shown.
    EXPECT_EQ(*fail, 0);
    EXPECT_EQ(*effect, 1);
    *fail = fail_to_set;
    *effect = effect_to_set;
    return true;
  });
  caster_messages();
  fail_to_set = 0;
  effect_to_set = 1;
  EXPECT_TRUE(cast(learn(58), 32, 31, target));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].manager, MagicManager);
  EXPECT_EQ(seen[0].caster, caster.get());
  EXPECT_EQ(seen[0].id, 58);
  EXPECT_EQ(seen[0].x, 32);
  EXPECT_EQ(seen[0].y, 31);
  EXPECT_EQ(seen[0].target, target);
  EXPECT_EQ(messages_of(caster_messages(), RM_MAGICFIRE).size(), 1u);

  // The plug-in may suppress the effect, or make the cast fail.
  effect_to_set = 0;
  // Clearing the effect flag silences RM_MAGICFIRE but the cast still counts as done.
  EXPECT_TRUE(cast(learn(59), 32, 31, target));
  EXPECT_TRUE(messages_of(caster_messages(), RM_MAGICFIRE).empty());
  fail_to_set = 1;
  effect_to_set = 1;
  // The hook returns true and asks for the effect, yet the fail flag wins over both: the cast is
  // refused and no effect is sent.
  EXPECT_FALSE(cast(learn(66), 32, 31, target));
  EXPECT_TRUE(messages_of(caster_messages(), RM_MAGICFIRE).empty());

  // A built-in id is never the plug-in's.
  seen.clear();
  // The result of this cast does not matter here, only that the hook stayed uncalled. The records
  // of the three earlier calls had to be cleared first for that to show.
  cast(learn(2), 32, 31, target);
  EXPECT_TRUE(seen.empty());
  MagicManager->SetHookDoSpell(nullptr);
}

TEST_F(SpellCasting, ARoutineChangesOnlyWhatItsRowTakesByReference) {
  TUserMagic* um = learn(2);
  // A routine that names the caster and its position when it has no target, as healing does.
  auto self_target = [](TSpellCast& c) {
    if (!c.Target) {
      c.Target = c.Caster;
      c.nTargetX = c.Caster->nCurrX;
      c.nTargetY = c.Caster->nCurrY;
    }
    c.boSendEffect = true;
    return true;
  };
  // The flags let the routine's changes to the point and the target flow back into the cast. Aimed
  // at (33, 33) with no target, the effect message then carries (30, 30) and the caster.
  MagicManager->RegisterSpell(2, {self_target, nullptr, TAmuletMode::None, kRefPoint | kRefTarget});
  ASSERT_TRUE(cast(um, 33, 33, nullptr));
  Seen effect = only(caster_messages(), RM_MAGICFIRE);
  // The shift binds before the or: 7 << 8 is 1792, and with 2 in the low byte the value is 1794.
  // The 7 is the magic's effect.
  EXPECT_EQ(effect.nParam1, 2 | 7 << 8);  // effect type in the low byte
  EXPECT_EQ(effect.nParam2, MakeLong(30, 30));
  EXPECT_EQ(effect.nParam3, ActorParam(caster.get()));

  // Registered without the flags, the same routine leaves the aimed point and no target.
  MagicManager->RegisterSpell(2, {self_target});
  // Registering id 2 again replaced its row. The routine still alters its TSpellCast, but without
  // the flags those changes stay behind and the message keeps the values of the call.
  ASSERT_TRUE(cast(um, 33, 33, nullptr));
  effect = only(caster_messages(), RM_MAGICFIRE);
  EXPECT_EQ(effect.nParam2, MakeLong(33, 33));
  EXPECT_EQ(effect.nParam3, 0);
}

TEST_F(SpellCasting, QuickLightningShowsItsEffectAtTheEndOfItsLine) {
  ASSERT_TRUE(cast(learn(kQuickLighting), 33, 30, nullptr));
  // The line runs eight cells from the caster, not from the aimed point: 30 + 8 gives x = 38,
  // though the aim was at 33.
  EXPECT_EQ(only(caster_messages(), RM_MAGICFIRE).nParam2, MakeLong(38, 30));
}

TEST_F(SpellCasting, AFireballBesideItsTargetMissesAndItsEffectNamesNoTarget) {
  TAnimalObject* target = monster_at(34, 30);
  // The target stands at (34, 30) and the aim is two rows below it. A miss is still a completed
  // cast, so the call returns true and the effect goes to the aimed point.
  ASSERT_TRUE(cast(learn(kFireball), 34, 32, target));
  const auto msgs = caster_messages_after(600);
  EXPECT_TRUE(messages_of(msgs, RM_AREASTRIKE).empty());
  const Seen effect = only(msgs, RM_MAGICFIRE);
  EXPECT_EQ(effect.nParam2, MakeLong(34, 32));
  EXPECT_EQ(effect.nParam3, 0);
}

TEST_F(SpellCasting, TheJointLineStrikeSendsNoEffectOfItsOwnFromTheCast) {
  // The strike follows the caster's facing. Direction 2 points along the row towards larger x,
  // where both monsters stand; the cast itself names no target.
  caster->btDirection = 2;
  TAnimalObject* a = monster_at(32, 30);
  TAnimalObject* b = monster_at(35, 30);
  ASSERT_TRUE(cast(learn(60), 33, 30, nullptr));
  const auto effects = messages_of(caster_messages(), RM_MAGICFIRE);
  ASSERT_EQ(effects.size(), 2u);  // one for each target struck, none for the cast
  EXPECT_EQ(effects[0].nParam3, ActorParam(a));
  EXPECT_EQ(effects[1].nParam3, ActorParam(b));
}

class AmuletCasting : public SpellCasting {
protected:
  // The base fixture is complete before the member initialisers run, so charm can already call
  // learn. This body runs last and replaces the null that target starts with.
  AmuletCasting() { target = monster_at(32, 30); }
  bool cast_charm() { return cast(charm, 32, 30, target); }
  TUserMagic* charm = learn(kFireCharm);
  TAnimalObject* target = nullptr;
};

TEST_F(AmuletCasting, WithoutAnAmuletTheCastFailsBeforeItsRoutine) {
  EXPECT_FALSE(cast_charm());
  const auto msgs = caster_messages_after(1200);
  // The cast is shown before the amulet is looked for, so a refusal for want of one still leaves a
  // single RM_SPELL, with no strike, effect or training after it.
  EXPECT_EQ(messages_of(msgs, RM_SPELL).size(), 1u);
  EXPECT_TRUE(messages_of(msgs, RM_AREASTRIKE).empty());
  EXPECT_TRUE(messages_of(msgs, RM_MAGICFIRE).empty());
  EXPECT_EQ(charm->nTranPoint, 0);
}

TEST_F(AmuletCasting, OneHundredAndFiftyCountsAsTwoUsesAndTheRestIsRemovedFromSlotFive) {
  wear(5, kCharmItem, 150);
  int slot = -1;
  // A use is 100 points of durability and the uses are rounded, not cut: 150 gives 1.5 and counts
  // as 2, while the 50 of the next test gives 0.5 and counts as 0. Both fit rounding halves to the
  // even number.
  EXPECT_TRUE(TMagicManager::CheckAmulet(caster.get(), 2, 1, slot));
  EXPECT_EQ(slot, 5);
  EXPECT_FALSE(TMagicManager::CheckAmulet(caster.get(), 3, 1, slot));
  // A failed check overwrites the slot found by the call before, so 0 has to be read as no amulet.
  EXPECT_EQ(slot, 0);

  ASSERT_TRUE(cast_charm());
  const auto msgs = caster_messages_after(1200);
  const Seen dura = only(msgs, RM_DURACHANGE);
  EXPECT_EQ(dura.wParam, 5);
  // One use is taken from 150. The change to 50 is still announced, although the amulet is then
  // removed from the slot.
  EXPECT_EQ(dura.nParam1, 50);
  EXPECT_EQ(dura.nParam2, 5000);
  EXPECT_EQ(messages_of(msgs, RM_AREASTRIKE).size(), 1u);
  // The 50 left is less than a use: the spent amulet is gone.
  EXPECT_EQ(caster->UseItems[5].wStdIdx, 0);
  ASSERT_EQ(caster->deleted.size(), 1u);
  // The deleted list identifies the item by its MakeIndex, which here is 1000 plus the slot it was
  // worn in. Its Dura is reported as 0, not as the 50 that was left.
  EXPECT_EQ(caster->deleted[0].MakeIndex, 1005);
  EXPECT_EQ(caster->deleted[0].Dura, 0);
}

TEST_F(AmuletCasting, SlotNineIsEmptiedOnlyWhenUsedUp) {
  // The durability goes 250, 150, 50 over two casts. In slot 5 the same 50 would have removed the
  // charm.
  wear(9, kCharmItem, 250);
  ASSERT_TRUE(cast_charm());
  EXPECT_EQ(caster->UseItems[9].Dura, 150);
  ASSERT_TRUE(cast_charm());
  // Below a use, but the spent-amulet step looks at slot 5 only.
  EXPECT_EQ(caster->UseItems[9].wStdIdx, kCharmItem);
  EXPECT_EQ(caster->UseItems[9].Dura, 50);
  EXPECT_TRUE(caster->deleted.empty());
  // 50 rounds to no use at all.
  EXPECT_FALSE(cast_charm());

  // Exactly one use: 100 - 100 leaves 0, and that does empty slot 9.
  wear(9, kCharmItem, 100);
  ASSERT_TRUE(cast_charm());
  EXPECT_EQ(caster->UseItems[9].wStdIdx, 0);
  ASSERT_EQ(caster->deleted.size(), 1u);
  EXPECT_EQ(caster->deleted[0].MakeIndex, 1009);
}

TEST_F(AmuletCasting, AWornBraceletInSlotFiveStaysWhenSlotNinePays) {
  // A durability of 50 is the very remainder that takes a charm out of slot 5, so a removal that
  // looked at durability alone would lose the bracelet here.
  wear(5, kBraceletItem, 50);
  wear(9, kCharmItem, 500);
  ASSERT_TRUE(cast_charm());
  EXPECT_EQ(caster->UseItems[9].Dura, 400);
  EXPECT_EQ(caster->UseItems[5].wStdIdx, kBraceletItem);
  EXPECT_EQ(caster->UseItems[5].Dura, 50);
  EXPECT_TRUE(caster->deleted.empty());
}

TEST_F(AmuletCasting, EachKindTakesItsOwnShapes) {
  struct Case {
    uint16_t item;
    int kind;
    bool qualifies;
  };
  for (const Case c : {Case{kCharmItem, 1, true}, Case{kCharmItem, 2, false}, Case{kGreenPowder, 2, true},
                       Case{kRedPowder, 2, true}, Case{kPlainPowder, 2, true}, Case{kGreenPowder, 1, false},
                       Case{kOtherShapeAmulet, 1, false}, Case{kOtherShapeAmulet, 2, false},
                       Case{kBraceletItem, 2, false}, Case{kCharmItem, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.item << " kind " << c.kind);
    // Each round overwrites slot 5. With 1000 points and one use asked for, durability is never
    // the cause of a refusal, leaving the item and the kind to decide.
    wear(5, c.item, 1000);
    // Starts at neither expected value, so the check must have written the slot in both outcomes.
    int slot = -1;
    EXPECT_EQ(TMagicManager::CheckAmulet(caster.get(), 1, c.kind, slot), c.qualifies);
    EXPECT_EQ(slot, c.qualifies ? 5 : 0);
  }
}

TEST_F(AmuletCasting, FiveUsesAreTakenAtOnce) {
  wear(9, kCharmItem, 600);
  int slot = 0;
  ASSERT_TRUE(TMagicManager::CheckAmulet(caster.get(), 5, 1, slot));
  // CheckAmulet takes nothing itself; it finds the slot that UseAmulet is then given, so it has to
  // come first. Five uses take 500 of the 600, and the 100 left is too little for another five.
  TMagicManager::UseAmulet(caster.get(), 5, 1, slot);
  EXPECT_EQ(caster->UseItems[9].Dura, 100);
  EXPECT_FALSE(TMagicManager::CheckAmulet(caster.get(), 5, 1, slot));
}

class SpellTraining : public SpellCasting {
protected:
  SpellTraining() { target = monster_at(32, 30); }
  TAnimalObject* target = nullptr;
};

TEST_F(SpellTraining, ACastThatHitsTrainsAndTellsThePointsASecondLater) {
  TUserMagic* fireball = learn(kFireball);
  random.values = {0, 0, 2};  // the dodge, the power's spread, then the training draw
  ASSERT_TRUE(cast(fireball, 32, 30, target));
  // The points gained are the draw plus one: 2 gives 3.
  EXPECT_EQ(fireball->nTranPoint, 3);
  // Both waits move the same clock: nothing has come after 999 ms, and one more millisecond
  // completes the 1000.
  EXPECT_TRUE(messages_of(caster_messages_after(999), RM_MAGIC_LVEXP).empty());
  const Seen told = only(caster_messages_after(1), RM_MAGIC_LVEXP);
  EXPECT_EQ(told.nParam1, kFireball);
  EXPECT_EQ(told.nParam2, 0);
  EXPECT_EQ(told.nParam3, 3);
}

TEST_F(SpellTraining, NothingTrainsAtTheTopLevelBelowTheLevelNeededOrAfterAFailedRoutine) {
  struct Case {
    const char* what;
    uint8_t training_level;
    uint16_t base_level;
    int aim_x;  // 34: beside the target, the fireball misses
  };
  for (const Case c : {Case{"top level", 3, 20, 32}, Case{"below the need", 0, 9, 32}, Case{"a miss", 0, 20, 34}}) {
    SCOPED_TRACE(c.what);
    TUserMagic* fireball = learn(kFireball, c.training_level);
    // Only the second case changes the base level, to 9, which is below what the magic needs. The
    // others keep 20, so that they fail for their own reason.
    caster->Ability.Level = c.base_level;
    caster->WAbility.Level = 20;  // the working level does not count
    // Withheld training does not make the cast fail: it returns true in all three cases.
    ASSERT_TRUE(cast(fireball, c.aim_x, 30, target));
    EXPECT_EQ(fireball->nTranPoint, 0);
    EXPECT_TRUE(messages_of(caster_messages_after(1000), RM_MAGIC_LVEXP).empty());
    // The record must leave the list before it is freed, or the caster would keep a dangling
    // pointer. It is the last entry because learn has just added it, and the next round starts
    // without it.
    caster->MagicList.Delete(caster->MagicList.Count() - 1);
    delete fireball;
  }
}

TEST_F(SpellTraining, ALevelGainedIsToldByItselfAlone) {
  TMagic row = magic_row(kFireball);
  // One point is enough to leave level 0, so even the smallest gain, from a draw of 0, raises the
  // level.
  row.LTrain[0] = 1;
  TUserMagic* fireball = learn(row);
  ASSERT_TRUE(cast(fireball, 32, 30, target));
  EXPECT_EQ(fireball->btLevel, 1);
  const auto told = messages_of(caster_messages_after(1000), RM_MAGIC_LVEXP);
  // One message in all: it carries the new level, and no separate message about the points goes
  // with it.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].nParam2, 1);
}

TEST_F(SpellTraining, AHeroIsToldThroughItsMaster) {
  auto hero = std::make_unique<THeroObject>();
  hero->Ability.Level = hero->WAbility.Level = 20;
  make_alive(hero.get());
  hero->boUnseen = 0;
  place(hero.get(), field, 29, 29);
  hero->Master = caster.get();
  caster->TargetCret = target;  // the hero fights what its master fights
  random.values.clear();
  // Built by hand because learn serves the caster. rows owns the TMagic and the hero's record
  // holds a plain pointer to it, which stays valid when rows grows since the TMagic itself lies on
  // the heap.
  TUserMagic* fireball = new TUserMagic{rows.emplace_back(std::make_unique<TMagic>(magic_row(kFireball))).get(),
                                        kFireball, 0, 0, 0};
  hero->MagicList.Add(fireball);
  ASSERT_TRUE(MagicManager->DoSpell(hero.get(), fireball, 32, 30, target));
  EXPECT_EQ(fireball->nTranPoint, 1);
  const Seen told = only(caster_messages_after(1000), RM_HEROMAGIC_LVEXP);
  // The message is read from the master's queue, so the sender is what tells which hero trained.
  EXPECT_EQ(told.Sender, hero->Ident());
  EXPECT_EQ(told.nParam1, kFireball);
  EXPECT_EQ(told.nParam3, 1);
  EXPECT_TRUE(messages_of(take_messages(hero.get()), RM_MAGIC_LVEXP).empty());
}

class InlineRows : public SpellCasting {};

TEST_F(InlineRows, TheHealthBarShowsAfterItsDelayForItsDuration) {
  TAnimalObject* target = monster_at(32, 30);
  caster->WAbility.SC = AbilityPair(5, 5);
  TUserMagic* bar = learn(28);
  EXPECT_TRUE(cast(bar, 32, 30, nullptr));
  EXPECT_EQ(bar->nTranPoint, 0);  // no target: nothing took effect

  // The training level is 0, so the limit is 3: a draw of 4 fails and the 3 drawn below still
  // succeeds. The cast returns true either way, and the points show which it was.
  random.values = {4};  // above the training level + 3: no effect
  ASSERT_TRUE(cast(bar, 32, 30, target));
  EXPECT_EQ(bar->nTranPoint, 0);
  EXPECT_TRUE(take_messages(target).empty());

  random.values = {3};
  ASSERT_TRUE(cast(bar, 32, 30, target));
  EXPECT_GT(bar->nTranPoint, 0);
  EXPECT_EQ(target->dwShowHPTick, clock.tick_ms());
  // 40 with a third kept: 40 / 3 + (40 - 40 / 3) / 4.
  EXPECT_EQ(target->dwShowHPInterval, 20000);
  clock.advance(1499);
  EXPECT_TRUE(messages_of(take_messages(target), RM_DOOPENHEALTH).empty());
  clock.advance(1);
  EXPECT_EQ(messages_of(take_messages(target), RM_DOOPENHEALTH).size(), 1u);
  // Set by hand to put the target in the state where its bar is already up.
  target->boShowHP = 1;
  const int32_t before = bar->nTranPoint;
  ASSERT_TRUE(cast(bar, 32, 30, target));
  EXPECT_EQ(bar->nTranPoint, before);  // already shown
}

TEST_F(InlineRows, TheGroundStrikeWaitsOutItsCooldownAndAnotherCasterNeedsATarget) {
  monster_at(32, 31);
  TUserMagic* strike = learn(39);
  // Counts the strikes since the last call, because reading the messages removes them. The casts
  // return true even when nothing is struck, so this count is the real check.
  const auto strikes = [&] { return messages_of(caster_messages(), RM_CELLEFFECT).size(); };
  ASSERT_TRUE(cast(strike, 32, 30, nullptr));
  EXPECT_EQ(strikes(), 1u);
  clock.advance(10000);
  ASSERT_TRUE(cast(strike, 32, 30, nullptr));
  EXPECT_EQ(strikes(), 0u);  // not more than ten seconds
  // The wait must exceed 10000 ms: exactly 10000 is too early and 10001 is enough. The idle cast
  // in between did not restart the cooldown, or this one would strike nothing.
  clock.advance(1);
  ASSERT_TRUE(cast(strike, 32, 30, nullptr));
  EXPECT_EQ(strikes(), 1u);

  TAnimalObject* mage = monster_at(29, 30);
  // rows.back() has to be the row of id 39, so no other row may be added between the learn above
  // and this line.
  auto* um = new TUserMagic{rows.back().get(), 39, 0, 0, 0};
  mage->MagicList.Add(um);
  ASSERT_TRUE(MagicManager->DoSpell(mage, um, 32, 30, nullptr));
  EXPECT_EQ(strikes(), 0u);
  // Any target satisfies the rule for this caster, even the caster itself; with null the same cast
  // struck nothing.
  ASSERT_TRUE(MagicManager->DoSpell(mage, um, 32, 30, mage));
  EXPECT_EQ(strikes(), 1u);
}

TEST_F(InlineRows, TheRowsWithoutAnEffectOfTheirOwnSucceed) {
  for (const uint16_t id : {49, 53}) {
    TUserMagic* um = learn(id);
    ASSERT_TRUE(cast(um, 31, 30, nullptr));
    // Points are gained only after a routine that reports success, so they show that these rows do
    // so even without a target.
    EXPECT_GT(um->nTranPoint, 0) << id;
  }
}

TEST_F(InlineRows, TheAreaBuffsSpendTheirAmuletAndReachTheCaster) {
  caster->WAbility.SC = AbilityPair(2, 2);
  wear(5, kCharmItem, 1000);
  ASSERT_TRUE(cast(learn(15), 30, 30, nullptr));
  // The ids and the status slots run in opposite order: 15 fills slot 9 and 14 fills slot 10. No
  // target is given; the caster is reached because the aim is its own cell.
  EXPECT_GT(caster->wStatusTimeArr[9], 0);
  EXPECT_EQ(caster->UseItems[5].Dura, 900);
  ASSERT_TRUE(cast(learn(14), 30, 30, nullptr));
  EXPECT_GT(caster->wStatusTimeArr[10], 0);
  TUserMagic* shield = learn(31);
  ASSERT_TRUE(cast(shield, 30, 30, nullptr));
  EXPECT_EQ(caster->boMagicShield, 1);
  EXPECT_GT(shield->nTranPoint, 0);
}

}  // namespace
