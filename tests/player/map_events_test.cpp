// When a player may enter a script label: the links of the last say text, "@main" and the
// pending label; the map events of a drop, a dig, a walk and a run, each of the six tests of
// an event, the first event of a place deciding; and the function NPC's triggers of a death, a
// kill and a level-up, each reaching the scripts with its label.
#include <functional>
#include <string>
#include <vector>

#include "item_request_fixture.h"
#include "maps/map_trigger_files.h"
#include "support/recording_scripts.h"

namespace {

// Checks which script labels a player may enter and which labels the game itself starts. The label
// tests fill the player's allowed list or pending label and ask for one label after another. The
// map event tests put events into the lists of an action, act as the player and read which label
// reached the recorder. The trigger tests do the same for labels run through the function NPC.
// Random numbers, clock and settings belong to the fixture, so a test sets up draws and moves time
// before the step that depends on them.
class LabelTest : public ItemRequestTest {};

TEST_F(LabelTest, ASayTextOffersTheLabelsOfItsLinksAndOnlyThoseWithMain) {
  // Put in by hand so that the later check shows the list being replaced, not added to.
  player.AllowedLabelList.Add("@old");
  // Four links with two usable labels: `<Close>` has no slash and `<Nothing/>` has nothing after
  // it, so the count is 2.
  player.SetAllowedLabels("Welcome <Buy things/@buy>, friend\\<Sell/@sell> <Close>\\<Nothing/>");
  ASSERT_EQ(player.AllowedLabelList.Count(), 2);
  EXPECT_EQ(player.AllowedLabelList[0], "@buy");
  EXPECT_EQ(player.AllowedLabelList[1], "@sell");
  EXPECT_FALSE(player.CanGotoLabel("@repair"));
  EXPECT_FALSE(player.CanGotoLabel("@old")) << "the last text's labels only";
  // The stored label is "@sell", so this passes only if letter case is ignored.
  EXPECT_TRUE(player.CanGotoLabel("@SELL"));
  EXPECT_TRUE(player.CanGotoLabel("@Main"));
  player.SetAllowedLabels("");
  EXPECT_EQ(player.AllowedLabelList.Count(), 0);
  EXPECT_TRUE(player.CanGotoLabel("@main"));
}

TEST_F(LabelTest, ALineIsNeverCutInsideATwoByteCharacter) {
  // The second byte of this character is the line divider's byte.
  const std::string caption = "\x81\x5c";
  // Divided byte by byte, the text would break after 0x81 and the first link would lose its
  // closing bracket to the next line. Finding both labels shows that the two bytes were kept
  // together.
  player.SetAllowedLabels("<" + caption + "/@buy>\\<Sell/@sell>");
  ASSERT_EQ(player.AllowedLabelList.Count(), 2);
  EXPECT_EQ(player.AllowedLabelList[0], "@buy");
}

TEST_F(LabelTest, ThePendingLabelLetsItsLabelThroughOnce) {
  player.sPendingLabel = "@dice";
  // Nothing has been offered by a text yet, so only the pending label can let this through. The
  // check itself clears it, and the same question fails on the next call.
  EXPECT_TRUE(player.CanGotoLabel("@Dice"));
  EXPECT_TRUE(player.sPendingLabel.empty());
  EXPECT_FALSE(player.CanGotoLabel("@dice"));
  // Now both ways are open at once. The pending label is spent all the same, and the last "@dice"
  // check passes on the list alone.
  player.SetAllowedLabels("<Again/@dice>");
  player.sPendingLabel = "@dice";
  EXPECT_TRUE(player.CanGotoLabel("@dice"));
  EXPECT_TRUE(player.sPendingLabel.empty()) << "used up even though the text offered it";
  EXPECT_TRUE(player.CanGotoLabel("@dice"));
  // The pending label is empty here, so a bare comparison would find "" equal to it.
  EXPECT_FALSE(player.CanGotoLabel("")) << "no pending label lets the empty one through";
}

class MapEventTest : public ItemRequestTest {
protected:
  // Stored in nEventType by add(). The numbers must agree with those AddMapEvent sorts by: an
  // event of type kRun is expected in MapEventRunList.
  enum : int32_t { kDrop = 1, kDig = 3, kWalk = 4, kRun = 5 };
  MapEventTest() { Config.boStartMapEvent = true; }
  // The lists are global, so events left in them would reach the next test.
  ~MapEventTest() override { FreeMapEventLists(); }

  // A template that matches the fixture's player at (20, 20) on "town". Range 1 covers x and y
  // from 19 to 21, "*" accepts the item name, and a count of 0 needs no draw. Command type 1 is
  // the one that runs sCommand as a label.
  static TMapEventInfo event(const std::string& label, const std::string& map = "town", int32_t x = 20, int32_t y = 20) {
    TMapEventInfo e;
    e.sMapName = map;
    e.nX = x;
    e.nY = y;
    e.nRange = 1;
    e.sItemName = "*";
    e.nRandomCount = 0;
    e.nCommandType = 1;
    e.sCommand = label;
    return e;
  }
  // Works on its own copy, so a test can reuse or change its event afterwards. The assertion
  // leaves only this helper when it fails, not the calling test.
  static void add(int32_t type, TMapEventInfo e) {
    e.nEventType = type;
    ASSERT_TRUE(AddMapEvent(new TMapEventInfo(e)));
  }

  RecordingScripts scripts;
};

TEST_F(MapEventTest, AnEventMatchesByItsMapSquareFlagItemAndGroupAndLastByItsChance) {
  TPlayObject owner;
  // `edit` changes the event while `setup` changes the player or queues draws. Both run after the
  // loop's reset, so what they set is still there for the check.
  struct Case {
    const char* what;
    std::function<void(TMapEventInfo&)> edit;
    std::function<void()> setup;
    bool matches;
    bool draws;  // the chance was drawn
  };
  const Case cases[] = {
      {"everything fits", [](TMapEventInfo&) {}, [] {}, true, false},
      {"the map in another letter case", [](TMapEventInfo& e) { e.sMapName = "TOWN"; }, [] {}, true, false},
      {"another map", [](TMapEventInfo& e) { e.sMapName = "field"; }, [] {}, false, false},
      {"x at the square's edge", [](TMapEventInfo& e) { e.nX = 21; }, [] {}, true, false},
      {"x outside", [](TMapEventInfo& e) { e.nX = 22; }, [] {}, false, false},
      {"y outside", [](TMapEventInfo& e) { e.nY = 18; }, [] {}, false, false},
      {"flag 5 wanted clear, and clear", [](TMapEventInfo& e) { e.nQuestFlag = 5; }, [] {}, true, false},
      {"flag 5 wanted clear, but set", [](TMapEventInfo& e) { e.nQuestFlag = 5; },
       [this] { player.SetQuestFlagStatus(5, true); }, false, false},
      {"flag 5 wanted set, and set",
       [](TMapEventInfo& e) {
         // A wanted value of 1 asks for the flag to be set. The two rows before leave the value
         // alone and so ask for it to be clear.
         e.nQuestFlag = 5;
         e.nQuestValue = 1;
       },
       [this] { player.SetQuestFlagStatus(5, true); }, true, false},
      {"another item", [](TMapEventInfo& e) { e.sItemName = "Ring"; }, [] {}, false, false},
      {"the item in another letter case", [](TMapEventInfo& e) { e.sItemName = "SWORD"; }, [] {}, true, false},
      {"a group wanted, none", [](TMapEventInfo& e) { e.boItemFlag = 1; }, [] {}, false, false},
      {"a group wanted, in one", [](TMapEventInfo& e) { e.boItemFlag = 1; }, [&] { player.GroupOwner = &owner; },
       true, false},
      {"a negative chance", [](TMapEventInfo& e) { e.nRandomCount = -1; }, [] {}, false, false},
      {"a chance of 1", [](TMapEventInfo& e) { e.nRandomCount = 1; }, [] {}, false, true},
      {"a chance of 2 drawn 2", [](TMapEventInfo& e) { e.nRandomCount = 2; }, [this] { random.values = {2}; }, true,
       true},
      {"a chance of 2 drawn 1", [](TMapEventInfo& e) { e.nRandomCount = 2; }, [this] { random.values = {1}; }, false,
       true},
      {"a chance, but another map", [](TMapEventInfo& e) {
         // The chance could be drawn, but the map already rules the event out. No number being
         // asked for shows that the chance comes last.
         e.nRandomCount = 2;
         e.sMapName = "field";
       }, [] {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset, flag 5, the group or a queued draw from one row would decide the next.
    player.SetQuestFlagStatus(5, false);
    player.GroupOwner = nullptr;
    random.values.clear();
    random.asked.clear();
    TMapEventInfo e = event("@x");
    c.edit(e);
    c.setup();
    EXPECT_EQ(player.CheckMapEvent(e, player.sMapName.view(), "Sword"), c.matches);
    EXPECT_EQ(!random.asked.empty(), c.draws);
    if (c.draws) {
      // The range is the count plus its half in whole numbers. A count of 2 gives 2 + 1 = 3, so 0
      // to 2 can be drawn, and the rows accept 2 and refuse 1. A count of 1 gives 1 + 0 = 1, which
      // leaves only 0, so that event does not fire.
      EXPECT_EQ(random.asked, std::vector<int32_t>{e.nRandomCount + e.nRandomCount / 2});
    }
  }
  // `owner` ends with this test body while the fixture's player lives on, so the link is cut
  // first.
  player.GroupOwner = nullptr;
}

TEST_F(MapEventTest, AChanceOfTwoFiresOneTimeInThree) {
  // Leaves the scripted draws for the seeded generator; the fixed seed gives the same count on
  // each run.
  set_random_source(nullptr);
  RandSeed(20240611);
  TMapEventInfo e = event("@x");
  e.nRandomCount = 2;
  int fired = 0;
  for (int i = 0; i < 3000; ++i) fired += player.CheckMapEvent(e, "town", "*") ? 1 : 0;
  set_random_source(&random);
  // One in three of 3000 is 1000, with a standard deviation of about 26. The bounds lie 120 away,
  // wide enough for chance and far too narrow for one in two, which would give about 1500.
  EXPECT_GT(fired, 880);
  EXPECT_LT(fired, 1120);
}

TEST_F(MapEventTest, AWalkRunsTheLabelOfTheFirstMatchingEventOnlyWhileMapEventsAreOn) {
  // The search must pass over this event for its map and the next for its item name, then stop at
  // "@first" and leave "@second" alone.
  add(kWalk, event("@elsewhere", "field"));
  TMapEventInfo named = event("@named", "town", 21, 20);
  named.sItemName = "Sword";  // a walk gives no item's name
  add(kWalk, named);
  add(kWalk, event("@first", "town", 21, 20));
  add(kWalk, event("@second", "town", 21, 20));
  int64_t delay = 0;
  ASSERT_TRUE(player.ClientWalkXY(3011, 21, 20, true, delay));
  EXPECT_TRUE(scripts.labels.empty()) << "the handler's own call comes from the request's reply";
  player.MapEventWalk();
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@first"});
  EXPECT_EQ(scripts.players, std::vector<TPlayObject*>{&player});

  // Through the request: on while the setting is on, silent while it is off.
  scripts.labels.clear();
  // Time for the walk interval to run out, so that the step is not refused for coming too soon.
  clock.advance(10000);
  request(3011, 20, 20);
  clock.advance(10000);
  request(3011, 21, 20);
  EXPECT_EQ(scripts.labels, (std::vector<std::string>{"@first", "@first"})) << "(20, 20) is within the square too";
  Config.boStartMapEvent = false;
  clock.advance(10000);
  request(3011, 20, 20);
  EXPECT_EQ(scripts.labels.size(), 2u);
}

TEST_F(MapEventTest, AMatchingEventOfAnotherActionEndsTheSearchWithoutEffect) {
  TMapEventInfo other = event("@other");
  // The event fits in place and item, but its command type is not 1. It still counts as the first
  // match, so "@run" behind it is not reached.
  other.nCommandType = 2;
  add(kRun, other);
  add(kRun, event("@run"));
  player.MapEventRun();
  EXPECT_TRUE(scripts.labels.empty());
  // Changed in place in the list, where index 0 is the event added first. The same event now runs
  // its own label.
  MapEventRunList[0]->nCommandType = 1;
  player.MapEventRun();
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@other"});
}

TEST_F(MapEventTest, WithoutAFunctionNpcAMatchingEventRunsNothing) {
  // The event itself matches the player's place, so the absent NPC is the only reason for the
  // silence.
  scripts.has_function_npc = false;
  add(kWalk, event("@walk"));
  player.MapEventWalk();
  EXPECT_TRUE(scripts.labels.empty());
}

TEST_F(MapEventTest, ADropRunsItsEventByTheItemsNameOnlyOnceTheItemLeftTheBag) {
  const int sword = add_item("Sword", 5);
  TMapEventInfo e = event("@dropped");
  e.sItemName = "sword";
  add(kDrop, e);
  give(sword, 1);
  // An answer of 0 refuses the drop. The later success with the same serial shows that the refused
  // tries left the sword in the bag.
  PlayObjectHooks.CheckClientDropItem = [](TBaseObject*, const char*, int32_t) -> uint8_t { return 0; };
  EXPECT_FALSE(player.ClientDropItem("Sword", 1));
  EXPECT_FALSE(player.ClientDropItem("Sword", 1));
  EXPECT_TRUE(scripts.labels.empty()) << "a refused drop earns nothing";
  PlayObjectHooks = {};
  EXPECT_TRUE(player.ClientDropItem("Sword", 1));
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@dropped"});
}

TEST_F(MapEventTest, ADigWithAWornDiggingToolAtRockDigsAndRunsTheDigEvent) {
  const int pick = add_item("Pick", 5, 19);
  wear(kWeaponSlot, pick, 5, 1000, 1000);
  add(kDig, event("@dig"));
  player.btDirection = 4;
  // Direction 4 leads from (20, 20) to (20, 21), so the closed cell is the one the tool strikes.
  town->SetCellOpen(20, 21, false);  // rock below the player
  const int32_t health = player.nHealthTick;
  int64_t delay = 0;
  EXPECT_TRUE(player.ClientHitXY(3015, 20, 20, 4, true, delay));
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@dig"});
  EXPECT_EQ(player.nHealthTick, health - 30) << "a dig's own cost, no attack";

  // A plain hit runs no dig event, nor a dig with the tool worn out.
  scripts.labels.clear();
  clock.advance(10000);
  EXPECT_TRUE(player.ClientHitXY(3014, 20, 20, 4, true, delay));
  // With no durability left the request is still answered with true, but the dig event stays out.
  player.UseItems[kWeaponSlot].Dura = 0;
  clock.advance(10000);
  EXPECT_TRUE(player.ClientHitXY(3015, 20, 20, 4, true, delay));
  EXPECT_TRUE(scripts.labels.empty());
}

class TriggerTest : public ItemRequestTest {
protected:
  RecordingScripts scripts;
};

TEST_F(TriggerTest, EachTriggerRunsItsLabelForThePlayerAndAnswersWhetherItRan) {
  struct Case {
    const char* label;
    int32_t (TPlayObject::*trigger)();
  };
  const Case cases[] = {{"@PlayDie", &TPlayObject::TriggerPlayDie},
                        {"@KillPlay", &TPlayObject::TriggerKillPlay},
                        {"@PlayLevelUp", &TPlayObject::TriggerPlayLevelUp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    scripts.labels.clear();
    scripts.players.clear();
    // The round before ended with the NPC switched off.
    scripts.has_function_npc = true;
    EXPECT_EQ((player.*c.trigger)(), 1);
    EXPECT_EQ(scripts.labels, std::vector<std::string>{c.label});
    EXPECT_EQ(scripts.players, std::vector<TPlayObject*>{&player});
    scripts.has_function_npc = false;
    EXPECT_EQ((player.*c.trigger)(), 0);
  }
}

TEST_F(TriggerTest, ThePlayersDeathAndLevelUpReachTheTriggersThroughTheActorCore) {
  TPlayObject killer;
  place(&killer, town, 21, 20);
  killer.sCharName = "Killer";
  // No blow is struck here, so the one to credit with the kill is named by hand.
  player.LastHiter = &killer;
  player.Die();
  // The killer's label runs before the dead player's, and the recorded players follow the same
  // order.
  EXPECT_EQ(scripts.labels, (std::vector<std::string>{"@KillPlay", "@PlayDie"}));
  EXPECT_EQ(scripts.players, (std::vector<TPlayObject*>{&killer, &player}));
  scripts.labels.clear();
  killer.ApplyLevel();
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@PlayLevelUp"});
  // `killer` is a local that ends with this test, so the map must not keep it on its cell.
  town->DeleteFromMap(killer.nCurrX, killer.nCurrY, &killer);
}

}  // namespace
