// The client's requests on the player's own items: putting on and taking off with each refusal's
// code, using each kind of item (consumables, the repair and teleport tools, books, worn-down
// items, scripted items, the position memory, bundles), dropping items and gold with the
// dispatcher's answers, the repair of every worn item and the message box.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "item_request_fixture.h"
#include "shared/codec.h"
#include "shared/logs.h"
#include "support/recording_scripts.h"
#include "support/work_dir.h"

namespace {

// The tests drive the player through request(), which builds a client message and hands it to
// Operate at once. They then read the outcome from the replies to the client, from the lines and
// boxes queued to the player, and from the bag and slots. Looking at replies() or told() also
// empties what it reads, so a test looks once before the request to drop leftovers and once after
// it.
class PutOnTest : public ItemRequestTest {
protected:
  PutOnTest() {
    // The sword must be added first. Table indexes are 1-based, so it gets index 1, and the
    // bound-item case below writes that 1 as a plain number.
    sword = add_item("Sword", 5);
    old_sword = add_item("OldSword", 5);
    ring = add_item("Ring", 22);
    helmet = add_item("Helmet", 15);
  }
  int sword, old_sword, ring, helmet;
};

TEST_F(PutOnTest, EachRefusalOfPuttingOnIsAnsweredWithItsCodeAndLeavesTheBagAndSlotsAsTheyWere) {
  struct Case {
    const char* what;
    // Runs after the reset and after the sword and the ring are in the bag, so it has to add just
    // the one thing that causes the refusal.
    std::function<void()> setup;
    uint8_t slot;
    int32_t serial;
    const char* name;
    // Expected in the reply's nId. Here 0 goes with a wrong serial, name or slot number and with
    // the take-off list, -1 with an item that doesn't fit the slot or the player, and -4 with a
    // worn item that stays on.
    int32_t code;
    const PlainText* told;  // what the player hears, if anything
  };
  const TStringIniTexts& t = StringIniTexts;
  // Four rows share this line but not the code: the three kinds of lock answer -4, the take-off
  // list answers 0.
  const PlainText* const off = &t.sCanotTakeOffItem;
  const Case cases[] = {
      {"no bag item of the serial", [] {}, 1, 999, "Sword", 0, nullptr},
      {"another shown name", [] {}, 1, 100, "Ring", 0, nullptr},
      {"a slot above 12", [] {}, 13, 100, "Sword", 0, nullptr},
      {"the client's highest slot byte", [] {}, 255, 100, "Sword", 0, nullptr},
      {"a slot of another kind", [] {}, 4, 100, "Sword", -1, nullptr},
      {"a requirement not met", [this] { std_item(sword).NeedLevel = 11; }, 1, 100, "Sword", -1, &t.sLevelNot},
      {"an item bound to another account",
       [] {
         // The list holds raw pointers, so the record is freed by clear_records, before the next
         // case or in the fixture's destructor. The player's account is "acc", which "other" does
         // not match.
         auto* bind = new TItemBind;
         bind->nMakeIndex = 100;
         bind->nItemIdx = 1;
         bind->sBindName = "other";
         ItemBindAccountList.Add(bind);
       },
       1, 100, "Sword", -1, &t.sItemIsNotThisAccount},
      {"a locked worn ring",
       [this] { wear(7, ring, 300).btAddValue[7] = 1; }, 7, 301, "Ring", -4, off},
      {"a worn item that comes off only unlocked", [this] {
         // With Reserved = 2 the unlock flag decides, and the reset has left that flag at 0.
         std_item(old_sword).Reserved = 2;
         wear(1, old_sword, 200);
       }, 1, 100, "Sword", -4, off},
      {"a worn item that never comes off", [this] {
         std_item(old_sword).Reserved = 4;
         // Unlocking is switched on so that the refusal can come from Reserved = 4 alone. Without
         // this the row would not differ from the one before.
         player.boUnlockItems = 1;
         wear(1, old_sword, 200);
       }, 1, 100, "Sword", -4, off},
      {"a worn item on the take-off list", [this] {
         // The number stored with the name is the table index less one: OldSword is item 2 of the
         // table, so 1 goes in.
         DisableTakeOffList.AddObjectInt("OldSword", old_sword - 1);
         wear(1, old_sword, 200);
       }, 1, 100, "Sword", 0, off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Worn items, flags and lists outlive a case, so all that a setup may have touched is put back
    // first. Otherwise a row could be refused for the reason of the row above it.
    for (TUserItem& worn : player.UseItems) worn = TUserItem{};
    // Runs from the end, so a removal does not shift the items still to be removed.
    for (int i = player.ItemList.Count() - 1; i >= 0; --i) player.DelBagItemAt(i);
    std_item(sword).NeedLevel = 0;
    std_item(old_sword).Reserved = 0;
    player.boUnlockItems = 0;
    DisableTakeOffList.Clear();
    ItemRequestTest::clear_records(ItemBindAccountList);
    // Both items are present in all rows. The row with the wrong name therefore fails on the name,
    // as serial 100 is there but is no ring.
    give(sword, 100);
    give(ring, 301);
    c.setup();
    // Taken after the setup, because the setup may itself put a worn item on.
    const std::vector<int32_t> bag = bag_serials();
    TUserItem worn_before[kUseItemCount];
    std::copy(std::begin(player.UseItems), std::end(player.UseItems), std::begin(worn_before));
    told();
    replies();

    // The request carries the serial in n1, the slot in n2 and the shown name as its text.
    request(1003, c.serial, c.slot, 0, c.name);
    // One reply and no more: a refused swap must not announce a bag item to the client on its way.
    EXPECT_EQ(replies(), std::vector<uint16_t>{616});
    // Stops the test here if the reply is missing, since the next line dereferences the pointer.
    ASSERT_NE(reply(616), nullptr);
    EXPECT_EQ(reply(616)->def.nId, c.code);
    EXPECT_EQ(bag_serials(), bag);
    for (int slot = 0; slot < kUseItemCount; ++slot) EXPECT_EQ(player.UseItems[slot].MakeIndex, worn_before[slot].MakeIndex);
    const Told heard = told();
    // A row without a text demands silence, so an unexpected line fails as much as a missing one.
    EXPECT_EQ(heard.lines, c.told ? std::vector<std::string>{c.told->text()} : std::vector<std::string>{});
  }
}

TEST_F(PutOnTest, PuttingOnSwapsTheWornItemIntoTheBagAndTellsTheClientAndThoseAround) {
  TPlayObject viewer;
  place(&viewer, town, 21, 20);
  // Both sides look around so that the two know of each other before the change of looks is sent
  // out.
  viewer.SearchViewRange();
  player.SearchViewRange();
  // Drops what the viewer heard on arrival, so the notice found below must come from the swap.
  drain(&viewer);
  wear(1, old_sword, 200);
  give(sword, 100);
  told();
  replies();

  request(1003, 100, 1, 0, "sword");  // the name in any letter case
  EXPECT_EQ(player.UseItems[1].MakeIndex, 100);
  // The bag holds one item before and after: 100 went out and 200 came in.
  EXPECT_EQ(bag_serials(), std::vector<int32_t>{200});
  // The 200 comes first, for the old sword entering the bag, and then the answer 615.
  EXPECT_EQ(replies(), (std::vector<uint16_t>{200, 615}));
  const QueuedMessage& ok = *reply(615);
  // The answer carries the looks as they are after the swap, which is why it is compared with the
  // player's present feature values.
  EXPECT_EQ(ok.def.nId, player.GetFeatureToLong());
  EXPECT_EQ(ok.def.wParam1, player.GetHorseFeature());
  std::vector<uint16_t> notices;
  for (const TProcessMessage& m : told().rest) notices.push_back(m.wIdent);
  EXPECT_NE(std::find(notices.begin(), notices.end(), RM_ABILITY), notices.end());
  EXPECT_NE(std::find(notices.begin(), notices.end(), RM_SUBABILITY), notices.end());
  bool seen = false;
  for (const TProcessMessage& m : drain(&viewer)) seen = seen || m.wIdent == RM_FEATURECHANGED;
  EXPECT_TRUE(seen) << "those around see the new looks";
  // The viewer is a local object while the map lives on until the fixture ends. It has to leave
  // the map here, or the cell would keep a pointer to a destroyed player.
  viewer.PEnvir->DeleteFromMap(viewer.nCurrX, viewer.nCurrY, &viewer);
}

TEST_F(PutOnTest, ALockableItemLosesItsEighthByteWhenPutOnAndAnUnlockedPlayerMayReplaceALockedRing) {
  // Byte 7 set to 1 is the lock that made the same swap fail with -4 in the table of refusals.
  wear(7, ring, 300).btAddValue[7] = 1;
  TUserItem* other = give(ring, 301);
  other->btAddValue[8] = 9;
  // This flag is what lets the locked ring go.
  player.boUnlockItems = 1;
  request(1003, 301, 7, 0, "Ring");
  EXPECT_EQ(player.UseItems[7].MakeIndex, 301);
  // The 9 written into byte 8 is wiped by putting the ring on; the swap does not carry it over.
  EXPECT_EQ(player.UseItems[7].btAddValue[8], 0);
  EXPECT_EQ(bag_serials(), std::vector<int32_t>{300});
  EXPECT_EQ(player.ItemList[0]->btAddValue[7], 1) << "the ring taken off keeps its lock";
}

TEST_F(PutOnTest, EachRefusalOfTakingOffIsAnsweredWithItsCode) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    uint8_t slot;
    int32_t serial;
    const char* name;
    // The codes are not those of putting on for the same cause: slot 13 answers -1 here but 0
    // there, while a lock answers -4 in both.
    int32_t code;
  };
  const Case cases[] = {
      {"a trade open", [this] { player.boDealing = 1; }, 4, 400, "Helmet", -1},
      {"a slot above 12", [] {}, 13, 400, "Helmet", -1},
      {"an empty slot", [] {}, 5, 400, "Helmet", -2},
      {"another serial", [] {}, 4, 401, "Helmet", 0},
      {"another name", [] {}, 4, 400, "Ring", 0},
      {"a locked item", [this] { player.UseItems[4].btAddValue[7] = 1; }, 4, 400, "Helmet", -4},
      {"an item on the take-off list", [this] { DisableTakeOffList.AddObjectInt("Helmet", helmet - 1); }, 4, 400,
       "Helmet", 0},
      {"a full bag", [this] { fill_bag(sword, kMaxBagItems); }, 4, 400, "Helmet", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the bag comes first, so that a row which fills it cannot turn the next one into a
    // full-bag refusal.
    for (int i = player.ItemList.Count() - 1; i >= 0; --i) player.DelBagItemAt(i);
    player.boDealing = 0;
    DisableTakeOffList.Clear();
    // wear() starts from a blank item, so this also removes the lock byte an earlier row has set.
    wear(4, helmet, 400);
    c.setup();
    const size_t bag = bag_serials().size();
    replies();
    request(1004, c.serial, c.slot, 0, c.name);
    EXPECT_EQ(replies(), std::vector<uint16_t>{620});
    EXPECT_EQ(reply(620)->def.nId, c.code);
    // Slot 4 is looked at in all rows, also where the request names slot 5 or 13, to show that a
    // wrong slot number touches nothing else.
    EXPECT_EQ(player.UseItems[4].MakeIndex, 400) << "the item stays worn";
    EXPECT_EQ(bag_serials().size(), bag);
  }
}

TEST_F(PutOnTest, TakingOffPutsTheItemIntoTheBagAndAnswersOnlyWithTheLooks) {
  wear(4, helmet, 400);
  replies();
  request(1004, 400, 4, 0, "Helmet");
  // Both the table index and the serial are cleared, so the slot can match neither a kind nor a
  // later request.
  EXPECT_EQ(player.UseItems[4].wStdIdx, 0);
  EXPECT_EQ(player.UseItems[4].MakeIndex, 0);
  EXPECT_EQ(bag_serials(), std::vector<int32_t>{400});
  // The 200 announces the helmet in the bag, and 619 follows with the new looks.
  EXPECT_EQ(replies(), (std::vector<uint16_t>{200, 619}));
  EXPECT_EQ(reply(619)->def.nId, player.GetFeatureToLong());
}

// Kind and shape of the table entry choose what a use does, so there is one entry for each path.
// The answer 635 means used up. The answer 636 covers a refusal as well as a use that leaves
// something of the item.
class UseTest : public ItemRequestTest {
protected:
  UseTest() {
    potion = add_item("Potion", 0, 1);
    unlocking = add_item("Unlock", 0, 2);
    repair_tool = add_item("Repairer", 2, 1);
    teleporter = add_item("Teleporter", 2, 2);
    plain_tool = add_item("Plain", 2, 0);
    worn_down = add_item("WornDown", 7, 0);
    // The last argument ends up in the script label: 5 gives "@StdModeFunc5".
    scripted = add_item("Scroll5", 31, 0, 5);
    stone = add_item("Stone", 31, 1, 1);
    bundle = add_item("Bundle", 31, 3, 0);
    unknown = add_item("Thing", 50);
    armour = add_item("Armour", 10);
    ore = add_item("Ore", 43);
    // The number is matched with the bundle's shape. Shape 3 unpacks into potions, shape 4 names
    // an item the table lacks, and shape 5 has no entry.
    engine.unbind.push_back({"Potion", 3});
    engine.unbind.push_back({"Nothing", 4});
  }
  // The use request, and the client's replies to it.
  std::vector<uint16_t> use(int32_t serial) {
    // Throws away older replies. The second look fills last_sent, so a test can still read the
    // texts of this use afterwards.
    replies();
    request(1006, serial);
    return replies();
  }
  int potion, unlocking, repair_tool, teleporter, plain_tool, worn_down, scripted, stone, bundle, unknown, armour, ore;
};

TEST_F(UseTest, AConsumableIsUsedUpAndAnItemWithoutAUseIsKept) {
  player.WAbility.HP = 10;
  give(potion, 1);
  give(plain_tool, 2);
  give(unknown, 3);
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  EXPECT_FALSE(in_bag(1));
  EXPECT_EQ(use(2), std::vector<uint16_t>{636}) << "a kind-2 item of no tool's shape";
  EXPECT_EQ(use(3), std::vector<uint16_t>{636});
  EXPECT_EQ(use(77), std::vector<uint16_t>{636}) << "no such serial";
  // The two items that were not used keep their order, and the gap of the potion is closed.
  EXPECT_EQ(bag_serials(), (std::vector<int32_t>{2, 3}));
}

TEST_F(UseTest, NothingIsUsedWhileUsingIsLockedByTheStorageLockOrDeadOrWhereTheMapForbidsTheItem) {
  give(potion, 1);
  player.boCanUseItem = 0;
  EXPECT_EQ(use(1), std::vector<uint16_t>{636});
  // This lock speaks through a message box, whereas the map's ban below speaks through a system
  // line.
  EXPECT_EQ(told().boxes, std::vector<std::string>{StringIniTexts.sCanotUseItemMsg.text()});
  // Each obstacle is lifted before the next is set, so a refusal has a single cause.
  player.boCanUseItem = 1;
  player.boDeath = 1;
  EXPECT_EQ(use(1), std::vector<uint16_t>{636});
  player.boDeath = 0;
  // The flag on the map and the name in its list are set together; the list says which items the
  // ban covers.
  town->boNOALLOWUSEITEMS = 1;
  town->NoAllowItemList.AddObjectInt("Potion", potion);
  EXPECT_EQ(use(1), std::vector<uint16_t>{636});
  EXPECT_EQ(told().lines, std::vector<std::string>{"当前地图不允许使用"_gbk + "Potion" + "！！！"_gbk});
  EXPECT_TRUE(in_bag(1));
}

TEST_F(UseTest, ARepairToolOf250RepairsThreeTimesAndIsUsedUpOnTheThird) {
  TUserItem& weapon = wear(1, add_item("Sword", 5), 10, 100, 5000);
  wear(3, ore, 11, 5, 100);  // repair never touches this kind
  give(repair_tool, 1, 250);
  // A use costs 100 and the last takes what is left: 250, 150, 50, 0. The third use still repairs
  // in full although just 50 remained.
  const struct {
    uint16_t left;
    std::vector<uint16_t> replies;
  } steps[] = {{150, {636, 203}}, {50, {636, 203}}, {0, {635}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.left);
    // Worn down again before each use, or the later rounds would have nothing to repair.
    weapon.Dura = 100;
    told();
    EXPECT_EQ(use(1), step.replies);
    EXPECT_EQ(weapon.Dura, 5000);
    EXPECT_EQ(player.UseItems[3].Dura, 5);
    std::vector<const TProcessMessage*> dura;
    // Kept in a named object because the loop stores pointers into its messages, which would
    // dangle if the result were a temporary.
    const Told t = told();
    for (const TProcessMessage& m : t.rest)
      if (m.wIdent == RM_DURACHANGE) dura.push_back(&m);
    // One notice for slot 1. The ore in slot 3 is worn down too, but it is skipped without a
    // notice.
    ASSERT_EQ(dura.size(), 1u);
    EXPECT_EQ(dura[0]->wParam, 1);
    EXPECT_EQ(dura[0]->nParam1, 5000);
    EXPECT_EQ(dura[0]->nParam2, 5000);
    if (step.left > 0) {
      ASSERT_TRUE(in_bag(1));
      EXPECT_EQ(player.ItemList[0]->Dura, step.left);
    }
  }
  EXPECT_FALSE(in_bag(1));
}

TEST_F(UseTest, ARepairToolWithNothingLeftIsThrownAwayAsAFailure) {
  give(repair_tool, 1, 0);
  // The answer 636 does not promise that the item is still there: the empty tool leaves the bag
  // with it.
  EXPECT_EQ(use(1), std::vector<uint16_t>{636});
  EXPECT_FALSE(in_bag(1));
}

TEST_F(UseTest, RepairingEveryWornItemAsksThePlugInWithTheRepairAllFlag) {
  // The hook's lambda captures nothing, so the list it writes to must be static. It is cleared
  // because a static keeps its contents when the test is run again.
  static std::vector<std::string> asked;
  asked.clear();
  PlayObjectHooks.CheckClientRepairItem = [](TPlayObject*, const char* name, int32_t flag) -> uint8_t {
    asked.push_back(name + std::string(":") + std::to_string(flag));
    return std::string(name) != "Armour";
  };
  wear(0, armour, 20, 10, 100);
  wear(1, add_item("Sword", 5), 21, 10, 100);
  wear(4, add_item("Helmet", 15), 22, 100, 100);  // whole already
  player.RepairWornItems();
  // The helmet is at 100 of 100 and is passed over before the plug-in is asked.
  EXPECT_EQ(asked, (std::vector<std::string>{"Armour:0", "Sword:0"}));
  // A refusal for one item skips that item and does not end the round: the sword after it is
  // repaired.
  EXPECT_EQ(player.UseItems[0].Dura, 10);
  EXPECT_EQ(player.UseItems[1].Dura, 100);
}

TEST_F(UseTest, ATeleportToolMovesThePlayerInItsMapAThousandPointsAUse) {
  TPlayObject viewer;
  place(&viewer, town, 21, 20);
  viewer.SearchViewRange();
  drain(&viewer);
  // Of 1500 points the first use leaves 500, which is less than a full use but still pays for the
  // second.
  give(teleporter, 1, 1500);
  // Sets the next two random picks, so the landing point is known: 40 becomes x and 41 becomes y.
  random.values = {40, 41};
  EXPECT_EQ(use(1), (std::vector<uint16_t>{636, 203}));
  EXPECT_EQ(player.PEnvir, town);
  EXPECT_EQ(player.nCurrX, 40);
  EXPECT_EQ(player.nCurrY, 41);
  bool flash = false;
  for (const TProcessMessage& m : drain(&viewer)) flash = flash || m.wIdent == RM_SPACEMOVE_FIRE;
  EXPECT_TRUE(flash);
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  EXPECT_FALSE(in_bag(1));
  viewer.PEnvir->DeleteFromMap(viewer.nCurrX, viewer.nCurrY, &viewer);
}

TEST_F(UseTest, AWornDownItemLosesAThousandPointsAUseAndGoesAtNone) {
  give(worn_down, 1, 2500);
  EXPECT_EQ(use(1), (std::vector<uint16_t>{636, 203}));
  EXPECT_EQ(use(1), (std::vector<uint16_t>{636, 203}));
  // From 2500 the two uses leave 1500 and then 500; the third takes the rest and the item goes.
  EXPECT_EQ(player.ItemList[0]->Dura, 500);
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  EXPECT_FALSE(in_bag(1));
}

TEST_F(UseTest, AScriptedItemRunsItsLabelAndIsUsedUpOnlyWhenAFunctionNpcRanIt) {
  RecordingScripts scripts;
  scripts.has_function_npc = false;
  give(scripted, 1);
  EXPECT_EQ(use(1), std::vector<uint16_t>{636});
  EXPECT_TRUE(in_bag(1));
  scripts.has_function_npc = true;
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  // Two uses but one label: the use without a function NPC ran nothing, and the scroll was kept.
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@StdModeFunc5"});
  EXPECT_FALSE(in_bag(1));
}

TEST_F(UseTest, AScriptThatTakesTheItemItselfLeavesNothingToRemove) {
  RecordingScripts scripts;
  give(potion, 7);
  give(scripted, 1);
  give(potion, 8);
  // The script takes the item, and with it the bag's order changes.
  scripts.on_label["@StdModeFunc5"] = [](TPlayObject& p) {
    // The bag is 7, 1, 8. Index 1 is the scroll itself, and index 0 is then potion 7, so potion 8
    // moves to the front.
    p.DelBagItemAt(1);
    p.DelBagItemAt(0);
  };
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  // After the script, the old index 1 and the old item pointer are both stale. The use has to look
  // for the serial again, and potion 8 surviving shows that nothing was removed in the scroll's
  // stead.
  EXPECT_EQ(bag_serials(), std::vector<int32_t>{8});
}

TEST_F(UseTest, APositionMemoryStoresThePlaceFirstAndTakesThePlayerBackTheSecondTime) {
  WorkDir dir;
  // Makes the Envir directory, which the saving of the list needs.
  dir.write("Envir/.keep", "");
  give(stone, 1);
  give(stone, 2);
  // Storing the place does not spend the stone, hence 636 with the item still in the bag.
  EXPECT_EQ(use(1), std::vector<uint16_t>{636});
  EXPECT_TRUE(in_bag(1));
  const std::string stored = "当前地图坐标保存成功！！！\\再次双击，将传送到\\地图："_gbk + "town" + " 坐标："_gbk + "20:20";
  EXPECT_EQ(told().boxes, std::vector<std::string>{stored});
  ASSERT_EQ(ItemDblClickList.Count(), 1);
  EXPECT_EQ(ItemDblClickList[0]->nMakeIndex, 1);
  EXPECT_EQ(ItemDblClickList[0]->sItemName.str(), "Stone");
  EXPECT_NE(dir.read("Envir/ItemDblClickList.txt").find("Stone"), std::string::npos) << "the list is saved";

  // Another map and another point, so the return has to restore both.
  player.SpaceMove("field", 5, 6, 0);
  EXPECT_EQ(use(2), std::vector<uint16_t>{636}) << "another stone has its own place";
  EXPECT_EQ(ItemDblClickList.Count(), 2);
  told();
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  EXPECT_FALSE(in_bag(1));
  EXPECT_EQ(player.PEnvir, town);
  EXPECT_EQ(player.nCurrX, 20);
  EXPECT_EQ(player.nCurrY, 20);
  // The record goes with the spent stone, while the one for serial 2 stays. Places are kept by
  // serial, not by standard item.
  ASSERT_EQ(ItemDblClickList.Count(), 1);
  EXPECT_EQ(ItemDblClickList[0]->nMakeIndex, 2);
}

TEST_F(UseTest, ABundleUnpacksIntoSixItemsOnlyWhenTheBagHoldsAtMost41) {
  fill_bag(armour, 41);
  // The last item is turned into the bundle instead of adding one, which keeps the count at
  // exactly 41.
  player.ItemList[40]->wStdIdx = static_cast<uint16_t>(bundle);
  const int32_t bundle_serial = player.ItemList[40]->MakeIndex;
  replies();
  request(1006, bundle_serial);
  const std::vector<uint16_t> got = replies();
  // The bundle's own place is used too: 41 - 1 + 6 = 46, the full bag. Each new item is announced
  // with a 200 before the 635.
  EXPECT_EQ(got, (std::vector<uint16_t>{200, 200, 200, 200, 200, 200, 635}));
  EXPECT_EQ(player.ItemList.Count(), kMaxBagItems);
  EXPECT_FALSE(in_bag(bundle_serial));
  for (int i = 40; i < kMaxBagItems; ++i) EXPECT_EQ(player.ItemList[i]->wStdIdx, potion);

  // Leaves 42 items. Unpacking would need 42 - 1 + 6 = 47 places, one too many, so the bundle is
  // refused whole and not unpacked in part.
  for (int i = player.ItemList.Count() - 1; i >= 42; --i) player.DelBagItemAt(i);
  player.ItemList[41]->wStdIdx = static_cast<uint16_t>(bundle);
  ASSERT_EQ(player.ItemList.Count(), 42);
  EXPECT_EQ(use(player.ItemList[41]->MakeIndex), std::vector<uint16_t>{636});
  EXPECT_EQ(player.ItemList.Count(), 42);
}

TEST_F(UseTest, ABundleThatUnpacksIntoNothingIsKept) {
  for (const uint8_t shape : {uint8_t{4}, uint8_t{5}}) {  // an entry naming no item, and no entry
    SCOPED_TRACE(shape);
    // Changes the table entry, which the bundle in the bag refers to by its index.
    std_item(bundle).Shape = shape;
    give(bundle, 1);
    EXPECT_EQ(use(1), std::vector<uint16_t>{636});
    EXPECT_EQ(bag_serials(), std::vector<int32_t>{1});
    player.DelBagItemAt(0);
  }
}

TEST_F(UseTest, ABookIsReadAndAThrustingSkillLearnedFromItIsSwitchedOn) {
  // A global the fixture does not manage, so the test frees it and sets it back to null at the
  // end.
  GameData = new GameDataLists;
  TMagic thrust;
  thrust.MagId = 12;
  thrust.MagName = "Thrust";
  thrust.Job = 0;
  GameData->AddMagic(thrust);
  give(add_item("Thrust", 4), 1);
  give(add_item("Unknown", 4), 2);
  EXPECT_EQ(use(2), std::vector<uint16_t>{636});
  // The magic's record comes first, then a message without a header, which replies() shows as 0,
  // and then the answer to the use.
  EXPECT_EQ(use(1), (std::vector<uint16_t>{210, 0, 635}));
  EXPECT_EQ(last_sent[1].text, "+LNG");
  EXPECT_TRUE(player.boThrust);
  EXPECT_TRUE(player.HasMagic(12));
  EXPECT_EQ(bag_serials(), std::vector<int32_t>{2});
  delete GameData;
  GameData = nullptr;
}

TEST_F(UseTest, AUseOfALoggedItemIsAGameEvent) {
  std_item(potion).boGameLog = 1;
  give(potion, 1);
  // Empties the log, so the single line found below belongs to this use.
  TakeGameDataLog();
  EXPECT_EQ(use(1), std::vector<uint16_t>{635});
  const std::vector<std::string> lines = TakeGameDataLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], GameDataLogLine(11, "town", 20, 20, "Hero", "Potion", 1, true, "0"));
}

class DropTest : public ItemRequestTest {
protected:
  DropTest() {
    sword = add_item("Sword", 5);
    cheap = add_item("Cheap", 5);
    // Low enough for the rule on cheap items, whereas the sword keeps the 1000 that add_item
    // gives.
    std_item(cheap).Price = 10;
  }
  std::vector<uint16_t> drop(int32_t serial, const std::string& name) {
    replies();
    request(1000, serial, 0, 0, name);
    return replies();
  }
  int sword, cheap;
};

TEST_F(DropTest, ADroppedItemLiesBesideThePlayerAndTheClientGetsItsSerialAndName) {
  give(sword, 1);
  EXPECT_EQ(drop(1, "Sword 100"), std::vector<uint16_t>{600}) << "only the name before the blank counts";
  EXPECT_EQ(reply(600)->def.nId, 1);
  // The answer repeats the text of the request, with the part after the blank that was ignored in
  // the search.
  EXPECT_EQ(reply(600)->decoded(), "Sword 100");
  EXPECT_TRUE(player.ItemList.Count() == 0);
  const std::vector<TMapItem*> lying = floor_items(town);
  ASSERT_EQ(lying.size(), 1u);
  EXPECT_EQ(lying[0]->UserItem.MakeIndex, 1);
  EXPECT_EQ(lying[0]->Owner, player.Ident());
}

TEST_F(DropTest, EachRefusedDropIsAnswered601AndKeepsTheItem) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int32_t serial;
    const char* name;
    const std::string* box;
  };
  const TStringIniTexts& t = StringIniTexts;
  const Case cases[] = {
      {"another serial", [] {}, 2, "Sword", nullptr},
      {"another name", [] {}, 1, "Ring", nullptr},
      {"in a safe area while it is forbidden there", [this] {
         // The setting and the map's flag are both needed for this refusal.
         Config.boInSafeDisableDrop = true;
         town->boSAFE = 1;
       }, 1, "Sword", &t.sCanotDropInSafeZoneMsg.text()},
      {"dropping locked by the storage lock", [this] { player.boCanDrop = 0; }, 1, "Sword", &t.sCanotDropItemMsg.text()},
      {"3000 ms after a trade change", [this] { player.dwDealTick = clock.tick_ms() - 3000; }, 1, "Sword", nullptr},
      {"the plug-in refuses", [] {
         // Refuses just this name with this flag, so the row also proves which arguments a drop
         // hands to the plug-in.
         PlayObjectHooks.CheckClientDropItem = [](TBaseObject*, const char* name, int32_t flag) -> uint8_t {
           return !(std::string(name) == "Sword" && flag == 1);
         };
       }, 1, "Sword", nullptr},
      {"the plug-in's check fails", [] {
         PlayObjectHooks.CheckClientDropItem = [](TBaseObject*, const char*, int32_t) -> uint8_t {
           // An exception in the hook has to end as an ordinary refusal, with the item kept, and
           // must not leave Operate.
           throw std::runtime_error("the plug-in failed");
         };
       }, 1, "Sword", nullptr},
      {"the floor takes nothing", [this] {
         // Closes the 7 by 7 cells around the player at 20,20, so no nearby cell can take the
         // item.
         for (int x = 17; x <= 23; ++x)
           for (int y = 17; y <= 23; ++y) town->SetCellOpen(x, y, false);
       }, 1, "Sword", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset does not reopen map cells. The row that closes the floor must therefore stay last,
    // or the rows after it would be refused for want of room.
    Config.boInSafeDisableDrop = false;
    town->boSAFE = 0;
    player.boCanDrop = 1;
    player.dwDealTick = clock.tick_ms() - 100000;
    PlayObjectHooks = {};
    c.setup();
    // A refused sword stays in the bag, so it is given just once as long as the refusals hold.
    if (player.ItemList.Count() == 0) give(sword, 1);
    told();
    EXPECT_EQ(drop(c.serial, c.name), std::vector<uint16_t>{601});
    // The answer names the serial that was asked for: 2 in the first row, although the bag holds
    // 1.
    EXPECT_EQ(reply(601)->def.nId, c.serial);
    EXPECT_EQ(bag_serials(), std::vector<int32_t>{1});
    EXPECT_EQ(told().boxes, c.box ? std::vector<std::string>{*c.box} : std::vector<std::string>{});
  }
  EXPECT_TRUE(floor_items(town).empty());
  // The wait has to be exceeded: 3000 ms is still refused in the table above, 3001 ms is enough.
  player.dwDealTick = clock.tick_ms() - 3001;
  for (int x = 17; x <= 23; ++x)
    for (int y = 17; y <= 23; ++y) town->SetCellOpen(x, y, true);
  PlayObjectHooks = {};
  EXPECT_EQ(drop(1, "Sword"), std::vector<uint16_t>{600}) << "3001 ms after a trade change";
}

TEST_F(DropTest, ACheapItemVanishesWhileDropsAreControlled) {
  Config.boControlDropItem = true;
  give(cheap, 1);
  give(sword, 2);
  // The client gets the same 600 as for an item that lies down; the difference shows on the floor
  // alone.
  EXPECT_EQ(drop(1, "Cheap"), std::vector<uint16_t>{600});
  EXPECT_EQ(drop(2, "Sword"), std::vector<uint16_t>{600});
  const std::vector<TMapItem*> lying = floor_items(town);
  ASSERT_EQ(lying.size(), 1u);
  EXPECT_EQ(lying[0]->UserItem.MakeIndex, 2);
}

TEST_F(DropTest, GoldIsDroppedOnlyBelowThePurseAndComesBackWhenTheFloorRefusesIt) {
  player.nGold = 1000;
  // Operate reports the request as handled even though nothing was dropped, so the refusals below
  // are checked on ClientDropGold itself.
  EXPECT_TRUE(request(1016, 1000));
  EXPECT_EQ(player.nGold, 1000) << "the whole purse";
  EXPECT_FALSE(player.ClientDropGold(1001));
  EXPECT_FALSE(player.ClientDropGold(0));
  EXPECT_TRUE(floor_items(town).empty());
  told();
  // The largest amount allowed from a purse of 1000, as at least one piece must remain.
  request(1016, 999);
  EXPECT_EQ(player.nGold, 1);
  std::vector<TMapItem*> lying = floor_items(town);
  ASSERT_EQ(lying.size(), 1u);
  EXPECT_EQ(lying[0]->sName, "金币"_gbk);
  EXPECT_EQ(lying[0]->nCount, 999);
  bool told_gold = false;
  for (const TProcessMessage& m : told().rest) told_gold = told_gold || m.wIdent == RM_GOLDCHANGED;
  EXPECT_TRUE(told_gold);

  player.nGold = 500;
  for (int x = 15; x <= 25; ++x)
    for (int y = 15; y <= 25; ++y) town->SetCellOpen(x, y, false);
  // The result is true although the floor took nothing. It is the purse that shows the gold came
  // back.
  EXPECT_TRUE(player.ClientDropGold(100));
  EXPECT_EQ(player.nGold, 500) << "given back";
  // The one pile is the 999 from before.
  EXPECT_EQ(floor_items(town).size(), 1u);
}

TEST_F(DropTest, EachRefusalOfDroppingGoldIsAMessageBox) {
  const TStringIniTexts& t = StringIniTexts;
  struct Case {
    const char* what;
    std::function<void()> setup;
    const std::string& box;
  };
  const Case cases[] = {
      {"in a safe area", [this] {
         Config.boInSafeDisableDrop = true;
         town->boSAFE = 1;
       }, t.sCanotDropInSafeZoneMsg.text()},
      {"below CanDropGold while drops are controlled", [] { Config.boControlDropItem = true; },
       t.sCanotDropGoldMsg.text()},
      {"dropping locked", [this] { player.boCanDrop = 0; }, t.sCanotDropItemMsg.text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three switches go back before a row, so each message box has one cause.
    Config.boInSafeDisableDrop = Config.boControlDropItem = false;
    town->boSAFE = 0;
    player.boCanDrop = 1;
    c.setup();
    // Far more than the 999 asked for, so the size of the purse cannot be the reason.
    player.nGold = 5000;
    told();
    EXPECT_FALSE(player.ClientDropGold(999));
    EXPECT_EQ(player.nGold, 5000);
    EXPECT_EQ(told().boxes, std::vector<std::string>{c.box});
  }
  Config.boInSafeDisableDrop = false;
  Config.boControlDropItem = true;
  player.boCanDrop = 1;
  // The bound is inclusive: 999 was refused above under the same setting, 1000 passes.
  EXPECT_TRUE(player.ClientDropGold(1000)) << "CanDropGold itself may be dropped";
}

TEST_F(DropTest, AMessageBoxComesFromTheManageNpcAsThe767Notice) {
  player.SendMessageBox("Hello\\World");
  std::vector<TProcessMessage> queued = drain(&player);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].wIdent, RM_MENU_OK);
  EXPECT_EQ(queued[0].nParam1, ActorParam(&player));
  // The box waits in the player's own queue and becomes the client's message 767 when Operate
  // handles it.
  player.Operate(queued[0]);
  EXPECT_EQ(replies(), std::vector<uint16_t>{767});
  EXPECT_EQ(reply(767)->decoded(), "Hello\\World");
}

}  // namespace
