// The player's group operations, its joint magics and its repair requests.
#include <gtest/gtest.h>

#include <stdexcept>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/fake_lookups.h"

namespace {

using GroupTest = PlayerTest;

// The group messages queued to a player, their texts in order.
std::vector<std::string> group_lines(TBaseObject* actor) {
  // Taking the messages empties the actor's queue, so each call sees what was queued since the
  // last one, and messages of other kinds are dropped here. The first test relies on it: its
  // second look at the owner finds the dissolving line alone, without the earlier quit line.
  std::vector<std::string> out;
  for (const auto& m : take_messages(actor))
    if (m.wIdent == RM_GROUPMESSAGE) out.push_back(m.sText);
  return out;
}

TEST_F(GroupTest, AGroupOfTwoWhereOneLeavesIsDissolved) {
  TPlayObject other;
  other.sCharName = "Mate";
  // The state of a group is set by hand: the owner's GroupOwner points to itself, the members' to
  // the owner, and only the owner's list holds the names with the object numbers. The owner is
  // entry 0.
  player.GroupOwner = &player;
  other.GroupOwner = &player;
  player.GroupMembersList.AddObjectInt("Hero", player.Ident());
  player.GroupMembersList.AddObjectInt("Mate", other.Ident());

  other.QuitGroup();
  EXPECT_TRUE(other.GroupOwner.empty());
  const std::string quit = Config.sGroupMsgPreFix + "Mate 已经退出了本组...."_gbk;
  // The queue can be read only once, so the text of the group lines and the arrival of the cancel
  // message are both checked in the same pass.
  bool cancelled = false;
  for (const auto& m : take_messages(&other)) {
    if (m.wIdent == RM_GROUPMESSAGE) {
      EXPECT_EQ(m.sText, quit);
    }
    cancelled = cancelled || m.wIdent == RM_GROUPCANCEL;
  }
  EXPECT_TRUE(cancelled);
  // The owner gets the same quit line as the one who left, and exactly one of it.
  EXPECT_EQ(group_lines(&player), (std::vector<std::string>{quit}));

  player.GroupMembersList.Delete(1);  // the owner takes the member off its list
  // One entry is left, too few for a group: the check returns false and itself clears the list and
  // the owner's GroupOwner and queues the dissolving line. With two entries left it changes
  // nothing, as AGroupWithTwoLeftStaysValid shows.
  EXPECT_FALSE(player.CheckGroupValid());
  EXPECT_EQ(group_lines(&player), (std::vector<std::string>{Config.sGroupMsgPreFix + "你的小组被解散了..."_gbk}));
  EXPECT_TRUE(player.GroupMembersList.Empty());
  EXPECT_TRUE(player.GroupOwner.empty());
}

TEST_F(GroupTest, APlayerLeavingTheWorldLeavesItsGroupAndTheOwnerLeavingEndsIt) {
  TPlayObject a, b;
  a.sCharName = "A";
  b.sCharName = "B";
  a.nGateIdx = b.nGateIdx = player.nGateIdx;
  player.GroupOwner = a.GroupOwner = b.GroupOwner = &player;
  player.GroupMembersList.AddObjectInt("Hero", player.Ident());
  player.GroupMembersList.AddObjectInt("A", a.Ident());
  player.GroupMembersList.AddObjectInt("B", b.Ident());
  // Gives the message numbers of the blocks sent since the last call; blocks without a message
  // head are left out. As each call takes what was sent, the second use below sees only what the
  // owner's leaving caused.
  auto idents = [&] {
    std::vector<uint16_t> out;
    for (const QueuedMessage& m : sent())
      if (m.has_def) out.push_back(m.def.wIdent);
    return out;
  };

  // Three entries become two, so the group goes on. The entry behind the removed one moves down,
  // which makes B entry 1, and the member list goes out again to those who remain.
  a.Finalize();
  EXPECT_TRUE(a.GroupOwner.empty());
  ASSERT_EQ(player.GroupMembersList.Count(), 2);
  EXPECT_EQ(player.GroupMembersList[1], "B");
  EXPECT_EQ(idents(), (std::vector<uint16_t>{SM_GROUPMEMBERS, SM_GROUPMEMBERS}));  // the two left

  // The owner's leaving ends the group although B is still in it: the list is emptied, B's
  // GroupOwner is cleared as well, and one cancel block is sent in all. A, which left before, gets
  // nothing more.
  player.Finalize();
  EXPECT_TRUE(player.GroupMembersList.Empty());
  EXPECT_TRUE(player.GroupOwner.empty());
  EXPECT_TRUE(b.GroupOwner.empty());
  EXPECT_EQ(idents(), std::vector<uint16_t>{SM_GROUPCANCEL});
}

TEST_F(GroupTest, AGroupWithTwoLeftStaysValid) {
  TPlayObject a, b;
  player.GroupOwner = &player;
  player.GroupMembersList.AddObjectInt("Hero", player.Ident());
  player.GroupMembersList.AddObjectInt("A", a.Ident());
  player.GroupMembersList.AddObjectInt("B", b.Ident());
  // Takes B off, leaving the owner and A. Two entries is the smallest group that stays valid, and
  // a valid check queues no line.
  player.GroupMembersList.Delete(2);
  EXPECT_TRUE(player.CheckGroupValid());
  EXPECT_EQ(player.GroupMembersList.Count(), 2);
  EXPECT_TRUE(group_lines(&player).empty());
}

TEST_F(GroupTest, EveryMemberGetsTheNamesOfAll) {
  TPlayObject mate;
  mate.sCharName = "Mate";
  // A socket of its own tells the mate's block from the player's in the checks below.
  mate.nSocket = 99;
  mate.nGateIdx = player.nGateIdx;
  player.GroupMembersList.AddObjectInt("Hero", player.Ident());
  player.GroupMembersList.AddObjectInt("Mate", mate.Ident());
  // The object dies at the end of the inner scope while its number is kept, so the list gets an
  // entry whose number no longer leads to a player.
  ObjectId gone = 0;
  {
    TPlayObject left;
    gone = left.Ident();
  }
  player.GroupMembersList.AddObjectInt("Gone", gone);  // freed: skipped
  player.SendGroupMembers();
  const auto blocks = sent();
  // Three entries give two blocks, in the order of the list. The freed player gets no block, but
  // its name stays in the text, as the names come from the list and not from the objects.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].header.nSocket, player.nSocket);
  EXPECT_EQ(blocks[1].header.nSocket, 99);
  for (const auto& b : blocks) {
    EXPECT_EQ(b.def.wIdent, SM_GROUPMEMBERS);
    EXPECT_EQ(b.decoded(), "Hero/Mate/Gone/");
  }
}

TEST_F(GroupTest, TheJointMagicsAreTheHeros) {
  TAnimalObject hero;
  auto* joint = new TUserMagic;
  joint->wMagIdx = 61;
  hero.MagicList.Add(joint);
  // The player gets a magic of the same number 61 on purpose. Without it the test could not tell
  // whether the hero's list or the player's was searched.
  auto* own = new TUserMagic;
  own->wMagIdx = 61;
  player.MagicList.Add(own);
  auto* plain = new TUserMagic;
  plain->wMagIdx = 5;
  player.MagicList.Add(plain);
  // The player's own 61 is not a fallback: without a hero the search finds nothing.
  EXPECT_EQ(player.FindUserMagic(61), nullptr);  // no hero yet
  player.MyHero = &hero;
  EXPECT_EQ(player.FindUserMagic(61), joint);
  EXPECT_EQ(player.FindUserMagic(5), plain);
  // Number 66 is in neither list, so having a hero is not enough; the hero must also have the
  // magic.
  EXPECT_EQ(player.FindUserMagic(66), nullptr);
}

TEST_F(GroupTest, RevivalFollowsThePlayersSetting) {
  // Looked at before the flag is set, so this also holds the default: a player refuses until it
  // allows it.
  EXPECT_FALSE(player.AllowsReAlive());
  player.boAllowReAlive = 1;
  EXPECT_TRUE(player.AllowsReAlive());
}

// --- Repair requests ---

struct RecordingMerchants : TPlayerScripts {
  // The scripts are reached through one shared pointer, so it is set for the life of this object
  // and put back to null before the object is gone. Otherwise a later test would call into a dead
  // recorder.
  RecordingMerchants() { SetPlayerScripts(this); }
  ~RecordingMerchants() override { SetPlayerScripts(nullptr); }
  // Both calls only record their arguments. A request that the player refuses never gets here, so
  // an empty vector is the sign of a refusal.
  void ClientQueryRepairCost(TBaseObject* m, TPlayObject* p, TUserItem* item) override { prices.push_back({m, p, item}); }
  void ClientRepairItem(TBaseObject* m, TPlayObject* p, TUserItem* item) override { repairs.push_back({m, p, item}); }
  struct Call {
    TBaseObject* merchant;
    TPlayObject* player;
    TUserItem* item;
  };
  std::vector<Call> prices, repairs;
};

struct Merchant : TAnimalObject {
  // The race is what makes this a merchant to the requests: the plain TAnimalObject used further
  // down as a monster is refused from a nearby cell.
  Merchant() { btRaceServer = RC_NPC; }
};

class RepairTest : public PlayerTest {
protected:
  RepairTest() {
    map = make_map("shop", 60, 60);
    place(&player, map, 20, 20);
    // 14 cells is the farthest distance still served. The refused cases move the merchant one cell
    // further, to 35 - 20 = 15.
    place(&merchant, map, 20, 20 + 14);
    sword = items.add("Sword", 5);
    item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(sword);
    item->MakeIndex = 77;
    player.ItemList.Add(item);
  }
  ~RepairTest() override {
    // The hook is shared by all players and outlives the fixture, so it is taken out and the
    // recorded names are emptied for the next test.
    PlayObjectHooks.CheckClientRepairItem = nullptr;
    checked_names().clear();
  }
  // The hook is set from lambdas that capture nothing, so they cannot reach the fixture. A static
  // list gives them a place to record to.
  static std::vector<std::string>& checked_names() {
    static std::vector<std::string> names;
    return names;
  }

  FakeItems items;
  RecordingMerchants merchants;
  TEnvirnoment* map = nullptr;
  Merchant merchant;
  int sword = 0;
  TUserItem* item = nullptr;
};

TEST_F(RepairTest, AMerchantWithin14CellsNamesItsPriceAndRepairs) {
  // The lower-case name still finds the item shown as "Sword": names are compared without regard
  // to case.
  player.ClientQueryRepairCost(merchant.Ident(), 77, "sword");
  player.ClientRepairItem(merchant.Ident(), 77, "Sword");
  ASSERT_EQ(merchants.prices.size(), 1u);
  EXPECT_EQ(merchants.prices[0].merchant, &merchant);
  EXPECT_EQ(merchants.prices[0].player, &player);
  EXPECT_EQ(merchants.prices[0].item, item);
  ASSERT_EQ(merchants.repairs.size(), 1u);
  EXPECT_EQ(merchants.repairs[0].item, item);
}

TEST_F(RepairTest, AMerchantOutOfReachOrNoMerchantAnswersNoRequest) {
  TEnvirnoment* elsewhere = make_map("elsewhere", 60, 60);
  Merchant dead;
  // The dead merchant and the monster stand next to the player at (20, 20), so distance cannot be
  // the reason for their refusal.
  place(&dead, map, 21, 21);
  dead.boDeath = 1;
  TAnimalObject monster;
  place(&monster, map, 21, 22);
  // The setup brings about the case and returns the number to ask with. The cases run in order on
  // the same merchant and nothing moves it back, so each one that uses it must place it anew.
  struct Case {
    const char* what;
    std::function<ObjectId()> setup;
  };
  // The two distance cases put the merchant 15 cells off on one axis and 0 on the other, so each
  // axis is tested by itself.
  const std::vector<Case> cases = {
      {"15 cells away on y", [&] { move(&merchant, 20, 35); return merchant.Ident(); }},
      {"15 cells away on x", [&] { move(&merchant, 35, 20); return merchant.Ident(); }},
      {"on another map",
       [&] {
         // Taken off the old map at its current cell, wherever the cases before left it, and only
         // then placed on the other. It gets the player's own coordinates there, so only the map
         // differs.
         map->DeleteFromMap(merchant.nCurrX, merchant.nCurrY, &merchant);
         place(&merchant, elsewhere, 20, 20);
         return merchant.Ident();
       }},
      {"dead", [&] { return dead.Ident(); }},
      {"not a merchant", [&] { return monster.Ident(); }},
      {"a number nobody bears", [&] { return ObjectId{0x00ABCDEF}; }},
      {"the player itself", [&] { return player.Ident(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectId id = c.setup();
    // Emptied before the requests, so a "refused" line found afterwards belongs to this case and
    // not to an earlier one.
    ClearLogQueues();
    player.ClientQueryRepairCost(id, 77, "Sword");
    player.ClientRepairItem(id, 77, "Sword");
    // The recorder is never cleared between the cases, so one request let through would fail this
    // one and all that follow.
    EXPECT_TRUE(merchants.prices.empty());
    EXPECT_TRUE(merchants.repairs.empty());
    bool logged = false;
    for (const std::string& line : TakeMainLog()) logged = logged || line.find("refused") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST_F(RepairTest, TheItemMustBeTheBagItemOfThatSerialAndShownName) {
  // Serial and name are each wrong once while the other is right, for both requests: one match
  // alone does not find the item.
  player.ClientQueryRepairCost(merchant.Ident(), 78, "Sword");
  player.ClientQueryRepairCost(merchant.Ident(), 77, "Axe");
  player.ClientRepairItem(merchant.Ident(), 78, "Sword");
  player.ClientRepairItem(merchant.Ident(), 77, "Axe");
  EXPECT_TRUE(merchants.prices.empty());
  EXPECT_TRUE(merchants.repairs.empty());
  // A named item goes by its custom name.
  item->btAddValue[13] = 1;
  // The custom name is stored for serial 77 and this standard item, and byte 13 set above marks
  // the item as named. From here on the standard name no longer matches, and the custom one does,
  // again in any case.
  items.name_item(77, sword, "Dragon");
  player.ClientQueryRepairCost(merchant.Ident(), 77, "Sword");
  EXPECT_TRUE(merchants.prices.empty());
  player.ClientQueryRepairCost(merchant.Ident(), 77, "dragon");
  EXPECT_EQ(merchants.prices.size(), 1u);
}

TEST_F(RepairTest, ThePluginsHookSeesTheStandardNameAndMayRefuseTheRepair) {
  item->btAddValue[13] = 1;
  items.name_item(77, sword, "Dragon");
  // Static because the lambda below captures nothing, yet its answer has to change between the two
  // repairs.
  static bool answer = false;
  PlayObjectHooks.CheckClientRepairItem = [](TPlayObject*, const char* name, int32_t flag) -> uint8_t {
    checked_names().push_back(name + std::string(":") + std::to_string(flag));
    return answer;
  };
  // The client must send the shown name "Dragon" to find the item, while the hook is given the
  // standard name "Sword". A zero answer stops the repair before the merchant hears of it.
  player.ClientRepairItem(merchant.Ident(), 77, "Dragon");
  EXPECT_TRUE(merchants.repairs.empty());
  answer = true;
  player.ClientRepairItem(merchant.Ident(), 77, "Dragon");
  EXPECT_EQ(merchants.repairs.size(), 1u);
  EXPECT_EQ(checked_names(), (std::vector<std::string>{"Sword:1", "Sword:1"}));
  player.ClientQueryRepairCost(merchant.Ident(), 77, "Dragon");  // the price asks no hook
  EXPECT_EQ(checked_names().size(), 2u);
  // A check whose call fails refuses.
  PlayObjectHooks.CheckClientRepairItem = [](TPlayObject*, const char*, int32_t) -> uint8_t {
    throw std::runtime_error("the plug-in failed");
  };
  // The exception does not leave the request: it counts as a refusal, and the number of repairs
  // stays at 1.
  player.ClientRepairItem(merchant.Ident(), 77, "Dragon");
  EXPECT_EQ(merchants.repairs.size(), 1u);
}

}  // namespace
