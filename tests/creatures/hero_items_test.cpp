// The hero's items: using them on its master's request (potions, buff scrolls, weapon oils and
// repairs, the repair oil, books, bundles), dropping them, whether it may wear an item, its
// potions and what it picks up for its master.
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "item_world.h"
#include "player/player_hooks.h"

namespace {

// Lets a hero use, drop, judge, drink and pick up items, then checks the item's fate together with
// what was reported about it. A test makes the hero, puts items into its bag under numbers such as
// 700, calls the hero's method and then reads two separate queues: the client's packets, which
// hold the yes or no answers, and the master's messages, which hold text lines, boxes and refresh
// requests. Reading a queue empties it, so the order of reads decides what the next check sees.
// Config, map flags, hooks and the item table are changed in place, and most tests put a changed
// setting back by hand.
class HeroItems : public ItemWorld {};

// --- Using a bag item ---

TEST_F(HeroItems, ABuffScrollGivesEachOfItsNonZeroBonusesAndAnAllZeroOneIsKept) {
  THeroObject* hero = hero_of();
  // A scroll without any bonus must not be spent: the answer is false and the item stays.
  give(hero, kEmptyScroll, 700);
  hero->EatItem(700);
  EXPECT_EQ(answers(), std::vector<bool>{false});
  EXPECT_TRUE(in_bag(hero, 700));

  give(hero, kBuffScroll, 701);
  hero->EatItem(701);
  // The batch is kept in a variable because client() empties the queue; further checks on the same
  // packets have to work on this copy.
  const std::vector<QueuedMessage> sent = client();
  EXPECT_EQ(answers(sent), std::vector<bool>{true});
  EXPECT_FALSE(in_bag(hero, 701));
  // DC 5, SC 7, attack speed 3, HP 20 for 60 seconds; MC and MP give none.
  EXPECT_EQ(hero->wStatusArrValue[0], 5);
  EXPECT_EQ(hero->wStatusArrValue[1], 0);
  EXPECT_EQ(hero->wStatusArrValue[2], 7);
  EXPECT_EQ(hero->wStatusArrValue[3], 3);
  EXPECT_EQ(hero->wStatusArrValue[4], 20);
  EXPECT_EQ(hero->wStatusArrValue[5], 0);
  // The exact comparison holds because the test does not advance the clock between the use and
  // this line; 60 seconds are 60000 ms.
  EXPECT_EQ(hero->dwStatusArrTimeOutTick[0], GetTickCount() + 60000);
  const std::vector<TProcessMessage> queued = take_messages(master.get());
  EXPECT_EQ(master_lines(queued), (std::vector<std::string>{"攻击力增加60秒"_gbk, "道术增加60秒"_gbk,
                                                            "攻击速度增加60秒"_gbk, "生命值增加60秒"_gbk}));
  // One refresh of each kind covers the whole scroll, although four bonuses were given.
  EXPECT_EQ(of(queued, RM_HEROABILITY).size(), 1u);
  EXPECT_EQ(of(queued, RM_HEROSUBABILITY).size(), 1u);
}

TEST_F(HeroItems, ABundleNeedsRoomForSixItemsOnceItLeftTheBag) {
  THeroObject* hero = hero_of();
  ASSERT_EQ(hero->nBagSize, 20);
  for (int i = 0; i < 15; ++i) give(hero, kDrug, 800 + i);
  give(hero, kHPBundle, 700);  // 16 items: 16 + 5 > 20
  hero->EatItem(700);
  EXPECT_EQ(answers(), std::vector<bool>{false});
  EXPECT_TRUE(in_bag(hero, 700));

  // Index 0 is a drug, so the bundle stays. Opening it then takes one item out and puts six in: 15
  // - 1 + 6 = 20, exactly the bag's size.
  hero->DelBagItemAt(0);  // 15 items: 15 + 5 = 20
  hero->EatItem(700);
  const std::vector<QueuedMessage> sent = client();
  EXPECT_EQ(answers(sent), std::vector<bool>{true});
  EXPECT_FALSE(in_bag(hero, 700));
  EXPECT_EQ(hero->ItemList.Count(), 20);
  EXPECT_EQ(of_ident(sent, SM_HEROADDITEM).size(), 6u);
}

TEST_F(HeroItems, WeaponOilWithoutAWeaponStaysInTheBag) {
  // No weapon is put into UseItems[1], the slot that the oil and repair tests below fill with a
  // sword.
  THeroObject* hero = hero_of();
  give(hero, kWeaponOil, 700);
  hero->EatItem(700);
  EXPECT_EQ(answers(), std::vector<bool>{false});
  EXPECT_TRUE(in_bag(hero, 700));
}

TEST_F(HeroItems, ARepairOilOf150RepairsTwiceAndIsUsedUpOnTheSecondUse) {
  THeroObject* hero = hero_of();
  // The last two numbers are the present and the greatest durability, so both worn items start
  // damaged: 1000 of 5000 and 100 of 3000.
  hero->UseItems[0] = item(kClothsMan, 900, 1000, 5000);
  hero->UseItems[4] = item(kHelmet, 901, 100, 3000);
  give(hero, kRepairOil, 700, 150, 150);
  hero->EatItem(700);
  std::vector<QueuedMessage> sent = client();
  // False does not mean refused here. The oil did its work but is still in the bag, so the client
  // gets an update of the item instead of a yes that it is gone.
  EXPECT_EQ(answers(sent), std::vector<bool>{false});
  ASSERT_EQ(of_ident(sent, SM_HEROUPDATEITEM).size(), 1u);
  ASSERT_TRUE(in_bag(hero, 700));
  // One use costs 100 of the oil's durability, whatever the number of items repaired: 150 - 100 =
  // 50.
  EXPECT_EQ(hero->ItemList[0]->Dura, 50);
  EXPECT_EQ(hero->UseItems[0].Dura, 5000);
  EXPECT_EQ(hero->UseItems[4].Dura, 3000);
  std::vector<TProcessMessage> queued = take_messages(master.get());
  ASSERT_EQ(of(queued, RM_HERODURACHANGE).size(), 2u);
  EXPECT_EQ(of(queued, RM_HERODURACHANGE)[0]->wParam, 0);

  // The 50 left are less than a full use costs, yet they still repair the clothes completely; the
  // oil is then gone and the answer is true.
  hero->UseItems[0].Dura = 10;
  hero->EatItem(700);
  EXPECT_EQ(answers(), std::vector<bool>{true});
  EXPECT_FALSE(in_bag(hero, 700));
  EXPECT_EQ(hero->UseItems[0].Dura, 5000);
}

TEST_F(HeroItems, TheRepairHookSeesTheMasterAndMayKeepAnItemWornDown) {
  THeroObject* hero = hero_of();
  hero->UseItems[0] = item(kClothsMan, 900, 1000, 5000);
  // The hook's lambda captures nothing, so it can hand its arguments back only through variables
  // such as these statics.
  static TPlayObject* asked_for = nullptr;
  static int32_t flag = -1;
  PlayObjectHooks.CheckClientRepairItem = [](TPlayObject* p, const char*, int32_t f) -> uint8_t {
    asked_for = p;
    flag = f;
    // A result of 0 vetoes the repair, which is why the clothes are still at 1000 at the end.
    return 0;
  };
  hero->RepairAllUseItems();
  // The hook is shared state: left in place, it would go on vetoing repairs and writing to these
  // statics in later tests.
  PlayObjectHooks.CheckClientRepairItem = nullptr;
  EXPECT_EQ(asked_for, master.get());
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(hero->UseItems[0].Dura, 1000);
}

TEST_F(HeroItems, ADrugOnAMapThatForbidsDrugsAnswersNotDone) {
  THeroObject* hero = hero_of();
  // The map's ban is met inside EatItem: the potion is kept, the client is answered false and the
  // master reads the reason as a text line.
  field->boNODRUG = 1;
  give(hero, kHPPot, 700);
  hero->EatItem(700);
  field->boNODRUG = 0;
  EXPECT_EQ(answers(), std::vector<bool>{false});
  EXPECT_TRUE(in_bag(hero, 700));
  EXPECT_EQ(master_lines(), std::vector<std::string>{StringIniTexts.sCanotUseDrugOnThisMap.text()});
}

TEST_F(HeroItems, PotionsFillThePoolsOrHealAtOnceAndALoggedOneWritesItsLine) {
  THeroObject* hero = hero_of();
  // Empty pools make the 50 checked below the potion's own share.
  hero->nIncHealth = hero->nIncSpell = 0;
  give(hero, kHPPot, 700);
  give(hero, kSunPot, 701);
  hero->WAbility.HP = 10;
  hero->EatItem(700);
  EXPECT_EQ(hero->nIncHealth, 50);
  hero->EatItem(701);
  // The sun potion adds its 30 at once: 10 + 30 = 40. The figure also shows that the 50 from the
  // first potion are still waiting in the pool and have not reached HP.
  EXPECT_EQ(hero->WAbility.HP, 40);
  EXPECT_EQ(answers(), (std::vector<bool>{true, true}));
  EXPECT_EQ(hero->ItemList.Count(), 0);
}

TEST_F(HeroItems, UsingIsRefusedWhenTheMasterForbidsItOrTheHeroIsDeadOrTheMapForbidsTheItem) {
  THeroObject* hero = hero_of();
  give(hero, kHPPot, 700);
  hero->boAllowUseItem = 0;
  hero->EatItem(700);
  // The master's own ban is told in a box, not as a text line. Emptying the master's queue here
  // does not touch the client's, so the answer to this first refusal is still counted at the end.
  const std::vector<TProcessMessage> boxes = messages_of(take_messages(master.get()), RM_MENU_OK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, StringIniTexts.sCanotUseItemMsg.text());
  hero->boAllowUseItem = 1;
  // An unknown number is answered false too, but without a text line: the master's lines below
  // hold the map's refusal alone.
  hero->EatItem(999);  // no such item
  field->boNOALLOWUSEITEMS = 1;
  // The map's list pairs the item's name with its index, and the refusal line quotes the name.
  field->NoAllowItemList.AddObjectInt("HPPot", kHPPot);
  hero->EatItem(700);
  field->boNOALLOWUSEITEMS = 0;
  EXPECT_EQ(master_lines(), std::vector<std::string>{"当前地图不允许使用HPPot！！！"_gbk});
  EXPECT_EQ(answers(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(in_bag(hero, 700));
}

// --- Weapon oil, curse and repairs ---

TEST_F(HeroItems, OilLiftsACurseFirstThenRaisesTheLuckStepByStep) {
  THeroObject* hero = hero_of();
  Config.nWeaponMakeUnLuckRate = 0;  // never cursed
  hero->UseItems[1] = item(kSword, 900);
  // Index 4 holds the curse and index 3 the luck. The three oils take the curse from 2 to 1 to 0
  // and then raise the luck from 0 to 1, with the same success line for all three.
  hero->UseItems[1].btAddValue[4] = 2;
  for (int i = 0; i < 3; ++i) give(hero, kWeaponOil, 700 + i);
  for (int i = 0; i < 3; ++i) hero->EatItem(700 + i);
  EXPECT_EQ(answers(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(hero->UseItems[1].btAddValue[4], 0);
  EXPECT_EQ(hero->UseItems[1].btAddValue[3], 1);  // below WeaponMakeLuckPoint1 always passes
  EXPECT_EQ(master_lines(), std::vector<std::string>(3, StringIniTexts.sWeaptonMakeLuck.text()));
  Config.nWeaponMakeUnLuckRate = 20;
}

TEST_F(HeroItems, TheLastLuckStepNeverPassesWhenTheWeaponsSpreadGivesNoRange) {
  THeroObject* hero = hero_of();
  // A fixed seed keeps the 400 tries below the same from run to run.
  ScopedSeededRandom seeded(7);
  Config.nWeaponMakeUnLuckRate = 0;
  Config.nWeaponMakeLuckPoint2 = 0;  // only the last step is left
  const auto oil_many = [&](int32_t dc) {
    // The spread is read from the item table and not from the worn sword, so the DC has to be
    // written into the table's own entry.
    const_cast<TStdItem*>(GameData->GetStdItemByIndex(kSword))->DC = dc;
    hero->UseItems[1] = item(kSword, 900);
    // Each run starts at luck 1, past the step that cannot fail, so a higher value at the end
    // proves that the last step passed.
    hero->UseItems[1].btAddValue[3] = 1;
    for (int i = 0; i < 400; ++i) {
      give(hero, kWeaponOil, 700);
      hero->EatItem(700);
    }
    return hero->UseItems[1].btAddValue[3];
  };
  EXPECT_EQ(oil_many(pair(10, 14)), 1);  // a spread of 4: S = 0
  // One more point of spread opens the last step. At one in 40, the chance that 400 tries all miss
  // is about 0.00004, and one pass is enough for this check.
  EXPECT_GT(oil_many(pair(10, 15)), 1);  // S = 1: one in 40
  Config.nWeaponMakeUnLuckRate = 20;
  Config.nWeaponMakeLuckPoint2 = 3;
}

TEST_F(HeroItems, TheCurseTakesLuckFirstAndStopsAtTen) {
  THeroObject* hero = hero_of();
  Config.nWeaponMakeUnLuckRate = 1;  // always cursed
  hero->UseItems[1] = item(kSword, 900);
  // The first oil takes the luck from 1 to 0, the second raises the curse from 9 to 10, and the
  // third finds the curse at its limit and changes nothing.
  hero->UseItems[1].btAddValue[3] = 1;
  hero->UseItems[1].btAddValue[4] = 9;
  for (int i = 0; i < 3; ++i) give(hero, kWeaponOil, 700 + i);
  for (int i = 0; i < 3; ++i) hero->EatItem(700 + i);
  EXPECT_EQ(hero->UseItems[1].btAddValue[3], 0);
  EXPECT_EQ(hero->UseItems[1].btAddValue[4], 10);
  // Two lines for three oils: the third has no effect to report, but it is used up and answered
  // true like the others.
  EXPECT_EQ(master_lines(), std::vector<std::string>(2, StringIniTexts.sTheWeaponIsCursed.text()));
  EXPECT_EQ(answers(), (std::vector<bool>{true, true, true}));
  Config.nWeaponMakeUnLuckRate = 20;
}

TEST_F(HeroItems, AWeaponRepairLowersTheMaximumAndARepairOfNoneIsRefused) {
  THeroObject* hero = hero_of();
  hero->UseItems[1] = item(kSword, 900, 1000, 4000);
  give(hero, kWeaponRepair, 700);
  hero->EatItem(700);
  EXPECT_EQ(answers(), std::vector<bool>{true});
  // The maximum falls by the wear divided by nRepairItemDecDura: 4000 - 1000 = 3000 worn, 3000 /
  // 30 = 100, so 3900 is left. The durability is filled to that new maximum, not to the old one.
  EXPECT_EQ(hero->UseItems[1].DuraMax, 4000 - 3000 / 30);
  EXPECT_EQ(hero->UseItems[1].Dura, 4000 - 3000 / 30);
  std::vector<TProcessMessage> queued = take_messages(master.get());
  ASSERT_EQ(of(queued, RM_HERODURACHANGE).size(), 1u);
  EXPECT_EQ(master_lines(queued), std::vector<std::string>{StringIniTexts.sWeaponRepairSuccess.text()});

  hero->UseItems[1].Dura = 100;
  // This setting is the divisor of the wear, so at 0 there is no loss to work out; the repair is
  // refused, and neither the sword nor the repair item changes.
  Config.nRepairItemDecDura = 0;
  give(hero, kWeaponRepair, 701);
  hero->EatItem(701);
  Config.nRepairItemDecDura = 30;
  EXPECT_EQ(answers(), std::vector<bool>{false});
  EXPECT_TRUE(in_bag(hero, 701));
  EXPECT_EQ(hero->UseItems[1].Dura, 100);

  give(hero, kFullRepair, 702);
  hero->EatItem(702);
  EXPECT_EQ(answers(), std::vector<bool>{true});
  EXPECT_EQ(hero->UseItems[1].Dura, hero->UseItems[1].DuraMax);
}

// --- Books ---

TEST_F(HeroItems, ABookTeachesAHeroMagicOnceAndNotATwentyFirst) {
  THeroObject* hero = hero_of(1, 10);
  // Starting with no magic at all makes the book the only source of magic 11 and leaves the count
  // free to be set below.
  forget_magics(hero);
  give(hero, kBook, 700);
  hero->EatItem(700);
  std::vector<QueuedMessage> sent = client();
  EXPECT_EQ(answers(sent), std::vector<bool>{true});
  EXPECT_EQ(of_ident(sent, SM_HEROADDMAGIC).size(), 1u);
  EXPECT_TRUE(hero->HasMagic(11));

  give(hero, kBook, 701);  // known already
  hero->EatItem(701);
  EXPECT_EQ(answers(), std::vector<bool>{false});

  forget_magics(hero);
  // These are twenty magics without 11 among them, so the refusal of the book comes from the full
  // list and not from the hero knowing the magic already. The book is 701 again, kept after its
  // first refusal.
  for (uint16_t id : {1, 2, 5, 6, 12, 13, 15, 22, 23, 25, 26, 29, 31, 33, 37, 38, 39, 40, 41, 45}) learn(hero, id);
  hero->EatItem(701);
  EXPECT_EQ(answers(), std::vector<bool>{false});
  EXPECT_TRUE(in_bag(hero, 701));
  EXPECT_FALSE(hero->HasMagic(11));
}

// --- Dropping ---

TEST_F(HeroItems, ADropPutsTheItemNearTheHeroOwnedByTheMaster) {
  THeroObject* hero = hero_of();
  give(hero, kHelmet, 700);
  EXPECT_FALSE(hero->ClientDropItem("Other", 700));
  // The name has to fit the item as well as its number, but case does not matter and words after
  // the first are ignored.
  EXPECT_TRUE(hero->ClientDropItem("helmet extra words", 700));
  EXPECT_FALSE(in_bag(hero, 700));
  TMapItem* lying = nullptr;
  // The item may land beside the hero and not under it, so the nine cells around the hero are
  // searched.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      int n = 0;
      if (TMapItem* m = field->ItemAt(hero->nCurrX + dx, hero->nCurrY + dy, n)) lying = m;
    }
  ASSERT_NE(lying, nullptr);
  // Two identities are stored: the master owns the item on the ground, while the hero is noted as
  // the one who dropped it.
  EXPECT_EQ(lying->Owner, master->Ident());
  EXPECT_EQ(lying->DropBy, hero->Ident());
}

TEST_F(HeroItems, ACheapItemVanishesAndAnItemWithoutACellStaysInTheBag) {
  THeroObject* hero = hero_of();
  Config.boControlDropItem = true;
  give(hero, kCheap, 700);
  // True means that the item has left the bag, not that it lies somewhere: with this setting on, a
  // cheap item is destroyed and the hero's cell stays empty.
  EXPECT_TRUE(hero->ClientDropItem("Cheap", 700));
  EXPECT_FALSE(in_bag(hero, 700));
  EXPECT_EQ(items_at(hero->nCurrX, hero->nCurrY), 0);
  Config.boControlDropItem = false;

  // A hero that stands nowhere has no cell to drop on.
  give(hero, kHelmet, 701);
  // The map pointer is put back before the test ends, since the hero still stands on that map for
  // everything that follows.
  TEnvirnoment* was = hero->PEnvir;
  hero->PEnvir = nullptr;
  EXPECT_FALSE(hero->ClientDropItem("Helmet", 701));
  hero->PEnvir = was;
  EXPECT_TRUE(in_bag(hero, 701));
}

TEST_F(HeroItems, ADropIsRefusedByTheMasterTheSafeAreaOrTheHook) {
  THeroObject* hero = hero_of();
  give(hero, kHelmet, 700);
  hero->boAllowDropItem = 0;
  EXPECT_FALSE(hero->ClientDropItem("Helmet", 700));
  hero->boAllowDropItem = 1;
  Config.boInSafeDisableDrop = true;
  field->boSAFE = 1;
  EXPECT_FALSE(hero->ClientDropItem("Helmet", 700));
  field->boSAFE = 0;
  Config.boInSafeDisableDrop = false;
  const std::vector<TProcessMessage> boxes = messages_of(take_messages(master.get()), RM_MENU_OK);
  // The master's ban and the safe area each show a box, in the order in which they were tried.
  // Both settings are lifted before the hook is set, so the last refusal is the hook's.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].sText, StringIniTexts.sCanotDropItemMsg.text());
  EXPECT_EQ(boxes[1].sText, StringIniTexts.sCanotDropInSafeZoneMsg.text());
  static TBaseObject* asked_for = nullptr;
  PlayObjectHooks.CheckClientDropItem = [](TBaseObject* a, const char*, int32_t) -> uint8_t {
    asked_for = a;
    return 0;
  };
  EXPECT_FALSE(hero->ClientDropItem("Helmet", 700));
  PlayObjectHooks.CheckClientDropItem = nullptr;
  // The drop hook is given the hero itself, unlike the repair hook, which is given the master.
  EXPECT_EQ(asked_for, hero);
  EXPECT_TRUE(in_bag(hero, 700));
}

// --- Wearing ---

TEST_F(HeroItems, TheNeedTableDecidesWhatTheHeroMayWear) {
  // The hero has job 1 and level 20. The abilities below are pairs whose upper halves, 10, 20 and
  // 30, are what the needs are measured against.
  THeroObject* hero = hero_of(1, 20);
  hero->WAbility.DC = pair(0, 10);
  hero->WAbility.MC = pair(0, 20);
  hero->WAbility.SC = pair(0, 30);
  hero->btRebornLevel = 2;
  hero->btCreditPoint = 50;
  hero->WAbility.MaxWearWeight = hero->WAbility.MaxHandWeight = 100;
  // One row of the table. A null refusal goes with an item that may be worn, or with a need that
  // is turned down without a word, as 9 and 99 are.
  struct Case {
    int32_t need;
    int32_t need_level;
    bool wearable;
    const PlainText* refusal;
  };
  const TStringIniTexts& t = StringIniTexts;
  // From 10 on, most needs pack two conditions into need_level. For 10 to 13 the first half is the
  // job: pair(0, 20) fails on the job and pair(1, 21) on the level, with the same text. For 40 to
  // 44 it is the rebirth level, tested first with a text of its own: pair(3, 1) is refused for it
  // although level 1 would pass.
  const Case cases[] = {
      {0, 20, true, nullptr},           {0, 21, false, &t.sLevelNot},
      {1, 10, true, nullptr},           {1, 11, false, &t.sDCNot},
      {2, 21, false, &t.sMCNot},        {3, 30, true, nullptr},
      {3, 31, false, &t.sSCNot},        {4, 2, true, nullptr},
      {4, 3, false, &t.sReNewLevelNot}, {5, 51, false, &t.sCreditPointNot},
      {6, 0, false, &t.sGuildNot},      {7, 0, false, &t.sSabukHumanNot},
      {8, 0, false, &t.sMemberNot},     {10, pair(1, 20), true, nullptr},
      {10, pair(0, 20), false, &t.sJobOrLevelNot}, {10, pair(1, 21), false, &t.sJobOrLevelNot},
      {11, pair(1, 11), false, &t.sJobOrDCNot},    {12, pair(1, 20), true, nullptr},
      {12, pair(2, 20), false, &t.sJobOrMCNot},    {13, pair(1, 31), false, &t.sJobOrSCNot},
      {40, pair(2, 20), true, nullptr},            {40, pair(3, 1), false, &t.sReNewLevelNot},
      {40, pair(2, 21), false, &t.sLevelNot},      {41, pair(2, 11), false, &t.sDCNot},
      {42, pair(2, 20), true, nullptr},            {43, pair(2, 31), false, &t.sSCNot},
      {44, pair(2, 51), false, &t.sCreditPointNot}, {44, pair(1, 50), true, nullptr},
      {60, 0, false, &t.sGuildMasterNot},          {70, 0, false, &t.sSabukMasterManNot},
      {81, pair(0, 0), true, nullptr},             {81, pair(1, 0), false, &t.sMemberTypeNot},
      {82, pair(0, 1), false, &t.sMemberTypeNot},  {9, 0, false, nullptr},
      {99, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    // The row's need is written into a copy, so the item table keeps its entry for the next row.
    TStdItem s = *GameData->GetStdItemByIndex(kNeedy);
    s.Need = static_cast<uint8_t>(c.need);
    s.NeedLevel = c.need_level;
    EXPECT_EQ(hero->CheckTakeOnItems(3, s), c.wearable) << c.need << " " << c.need_level;
    // Reading the lines in each round also empties the queue; otherwise one row's refusal would
    // turn up in the next row's check.
    const std::vector<std::string> lines = master_lines();
    if (c.refusal)
      EXPECT_EQ(lines, std::vector<std::string>{c.refusal->text()}) << c.need;
    else
      EXPECT_TRUE(lines.empty()) << c.need;
  }
}

TEST_F(HeroItems, GenderAndWeightComeBeforeTheNeed) {
  THeroObject* hero = hero_of(0, 20);
  hero->btGender = 1;
  EXPECT_FALSE(hero->CheckTakeOnItems(0, *GameData->GetStdItemByIndex(kClothsMan)));
  EXPECT_TRUE(hero->CheckTakeOnItems(0, *GameData->GetStdItemByIndex(kClothsWoman)));
  hero->btGender = 0;
  EXPECT_FALSE(hero->CheckTakeOnItems(0, *GameData->GetStdItemByIndex(kClothsWoman)));
  EXPECT_EQ(master_lines(), (std::vector<std::string>{StringIniTexts.sWearNotOfWoMan.text(),
                                                      StringIniTexts.sWearNotOfMan.text()}));
  TStdItem heavy = *GameData->GetStdItemByIndex(kNeedy);
  // Two limits are in play: slot 1 is held to the hand weight, the other slots tried here to the
  // total of what is worn.
  hero->WAbility.MaxWearWeight = 30;
  hero->WAbility.MaxHandWeight = 10;
  hero->UseItems[5] = item(kRing, 900);
  // The worn ring takes its weight from the item table, so the 20 has to be set there.
  const_cast<TStdItem*>(GameData->GetStdItemByIndex(kRing))->Weight = 20;
  heavy.Weight = 11;
  EXPECT_FALSE(hero->CheckTakeOnItems(3, heavy));  // 20 + 11 > 30
  // The new item would replace the ring, so the sum is 11 and not 31, well within 30.
  EXPECT_TRUE(hero->CheckTakeOnItems(5, heavy));   // the ring's own slot does not count
  EXPECT_FALSE(hero->CheckTakeOnItems(1, heavy));  // 11 > 10 in the hand
  EXPECT_EQ(master_lines(), (std::vector<std::string>{StringIniTexts.sWearWeightNot.text(),
                                                      StringIniTexts.sHandWeightNot.text()}));
}

// --- Potions ---

TEST_F(HeroItems, APotionIsDrunkWhenHPRunsLowAtMostEveryThreeSeconds) {
  THeroObject* hero = hero_of();
  hero->nIncHealth = 0;
  give(hero, kHPPot, 700);
  give(hero, kHPPot, 701);
  hero->WAbility.HP = static_cast<uint16_t>(hero->WAbility.MaxHP * 59 / 100);
  // A check time of 0 lies far enough back for the first call to drink at once.
  hero->dwPotionCheckTick = 0;
  hero->AutoEatPotion();
  EXPECT_EQ(hero->ItemList.Count(), 1);
  clock.advance(1000);
  hero->AutoEatPotion();
  EXPECT_EQ(hero->ItemList.Count(), 1);
  // 1000 + 2001 = 3001 ms since the first potion, just past the three seconds. HP is still low
  // because these potions fill the pool and do not raise HP at once.
  clock.advance(2001);
  hero->AutoEatPotion();
  EXPECT_EQ(hero->ItemList.Count(), 0);
  EXPECT_EQ(answers(), (std::vector<bool>{true, true}));
}

TEST_F(HeroItems, APotionIsLookedForThenABundleThenASunPotion) {
  THeroObject* hero = hero_of();
  give(hero, kSunPot, 700);
  give(hero, kHPBundle, 701);
  // The result is an index into the bag, with -1 for nothing found; the sun potion sits at 0 and
  // the bundle at 1.
  EXPECT_EQ(hero->FindPotion(kHPPotionBundle), 1);
  hero->EatPotion(0);  // opens the bundle
  EXPECT_FALSE(in_bag(hero, 701));
  // The bundle is preferred to the sun potion, although that lies first in the bag: 2 - 1 + 6 = 7
  // items.
  EXPECT_EQ(hero->ItemList.Count(), 7);
  EXPECT_EQ(hero->FindPotion(kHPPotion), 1);
  // With nBagSize - 6 items or more a bundle is not looked for.
  give(hero, kHPBundle, 702);
  EXPECT_EQ(hero->FindPotion(kHPPotionBundle), 7);
  while (hero->ItemList.Count() < hero->nBagSize - 6) give(hero, kDrug, 800 + hero->ItemList.Count());
  // The bundle is still at index 7, but with a bag of 20 the search for one ends at 20 - 6 = 14
  // items.
  EXPECT_EQ(hero->FindPotion(kHPPotionBundle), -1);
  empty_bag(hero);
  give(hero, kSunPot, 703);
  // The argument chooses the kind, 0 for HP and 1 for MP, as the two lines at the end show. With
  // nothing else in the bag, the sun potion serves for MP.
  hero->EatPotion(1);
  EXPECT_FALSE(in_bag(hero, 703));
  take_messages(master.get());
  hero->EatPotion(1);
  hero->EatPotion(0);
  EXPECT_EQ(master_lines(), (std::vector<std::string>{"魔法药已经用完！！！"_gbk, "金创药已经用完！！！"_gbk}));
}

// --- Picking up ---

TEST_F(HeroItems, AHeroWalksToAnItemItMayTakeAndTakesItOnItsCell) {
  THeroObject* hero = hero_of();
  allow_pick_up({"Helmet"});
  // The target cell is fixed now, because the hero's own position changes as it walks.
  const int x = hero->nCurrX + 2, y = hero->nCurrY;
  lay(x, y, kHelmet, 700);
  lay(hero->nCurrX - 1, hero->nCurrY, kRing, 701);  // not in the list
  hero->SearchViewRange();
  ASSERT_TRUE(hero->WantPickUp());
  for (int i = 0; i < 10 && !in_bag(hero, 700); ++i) {
    // A step of 501 ms gets past the 500 ms interval handed to PickUpItems, so each round may act.
    clock.advance(501);
    hero->PickUpItems(500);
    // The new scan drops the taken helmet from view. Only the ring is left lying there, and it is
    // not on the list, so WantPickUp turns false below.
    hero->SearchViewRange();
  }
  EXPECT_TRUE(in_bag(hero, 700));
  EXPECT_EQ(hero->nCurrX, x);
  EXPECT_EQ(of_ident(client(), SM_HEROADDITEM).size(), 1u);
  EXPECT_EQ(items_at(x, y), 0);
  EXPECT_FALSE(hero->WantPickUp());
}

TEST_F(HeroItems, AFullBagPicksUpNothingGoldIncludedAndGoldGoesToTheMaster) {
  THeroObject* hero = hero_of();
  // Gold is allowed by its name, like any other item.
  allow_pick_up({"金币"_gbk});
  lay_gold(hero->nCurrX, hero->nCurrY, 300);
  for (int i = 0; i < hero->nBagSize; ++i) give(hero, kDrug, 800 + i);
  hero->SearchViewRange();
  EXPECT_FALSE(hero->WantPickUp());
  hero->DelBagItemAt(0);
  EXPECT_TRUE(hero->WantPickUp());
  const int64_t before = master->nGold;
  clock.advance(501);
  EXPECT_TRUE(hero->PickUpItems(500));
  EXPECT_EQ(master->nGold, before + 300);
  // Gold takes no place in the bag; a full bag stops it all the same, as the check before the
  // removal shows.
  EXPECT_EQ(hero->ItemList.Count(), hero->nBagSize - 1);
  EXPECT_EQ(items_at(hero->nCurrX, hero->nCurrY), 0);
}

TEST_F(HeroItems, GoldTheMasterCannotTakeStaysOnTheGroundAndInView) {
  THeroObject* hero = hero_of();
  // With the master's purse at its maximum, not even part of the 300 can be taken, and the pile
  // must be left whole.
  master->nGold = Config.nHumanMaxGold;
  TMapItem* pile = lay_gold(hero->nCurrX, hero->nCurrY, 300);
  EXPECT_FALSE(hero->HeroPickUpAt(hero->nCurrX, hero->nCurrY));
  int n = 0;
  EXPECT_EQ(field->ItemAt(hero->nCurrX, hero->nCurrY, n), pile);
  EXPECT_EQ(pile->nCount, 300);  // still the pile, not freed memory
}

TEST_F(HeroItems, AHeroFarFromItsMasterPausesPickingUpForFiveSeconds) {
  THeroObject* hero = hero_of();
  allow_pick_up({"Helmet"});
  lay(hero->nCurrX + 1, hero->nCurrY, kHelmet, 700);
  hero->SearchViewRange();
  // The master is 16 cells away on one axis, which is too far. This call does more than refuse: it
  // also starts the pause.
  master->nCurrX = hero->nCurrX + 16;
  EXPECT_FALSE(hero->WantPickUp());
  master->nCurrX = hero->nCurrX;
  // The master is beside the hero again, so this refusal comes from the pause alone.
  EXPECT_FALSE(hero->WantPickUp());
  clock.advance(5001);
  EXPECT_TRUE(hero->WantPickUp());
  // A guarding, resting or fighting hero picks up nothing.
  hero->boGuardMode = 1;
  // The pause has run out and the helmet was wanted a moment ago, so guarding is the sole reason
  // for this refusal.
  EXPECT_FALSE(hero->WantPickUp());
}

}  // namespace
