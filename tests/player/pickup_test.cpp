// Picking up from the player's own cell: whose item it is for how long, gold into the purse
// within its limit and told to all around, an item into the bag within its room and weight and
// told to the player alone, and nothing while a trade is open.
#include <string>
#include <vector>

#include "data/game_data.h"
#include "item_request_fixture.h"
#include "shared/logs.h"

namespace {

// Lays items and gold on the player's own cell and checks who may take them, where they go and who
// hears of it. A test lays a pile, empties the message queues, picks up by request or by a direct
// call, then looks at bag, purse, floor and queues. A second player two cells away serves as the
// onlooker. Queues are emptied by reading them, so they must be drained just before the step whose
// messages count.
class PickUpTest : public ItemRequestTest {
protected:
  PickUpTest() {
    sword = add_item("Sword", 5);
    std_item(sword).Weight = 10;
    place(&viewer, town, 22, 20);
    // Both look around once so that each knows the other, and the messages this causes are thrown
    // away before the test starts.
    viewer.SearchViewRange();
    player.SearchViewRange();
    drain(&viewer);
    drain(&player);
  }
  // The viewer is a member and is destroyed after this body, so it leaves its cell first.
  ~PickUpTest() override { viewer.PEnvir->DeleteFromMap(viewer.nCurrX, viewer.nCurrY, &viewer); }

  // An item or gold pile on the player's cell, dropped now, whose owner may be none.
  TMapItem* lay_item(int32_t serial, const TBaseObject* owner) {
    auto* item = lay("Sword", 1, owner);
    // The serial is what in_bag() later looks for, and the index ties the floor item to the
    // "Sword" made in the constructor.
    item->UserItem.MakeIndex = serial;
    item->UserItem.wStdIdx = static_cast<uint16_t>(sword);
    return item;
  }
  TMapItem* lay_gold(int32_t amount, const TBaseObject* owner) { return lay("金币"_gbk, amount, owner); }
  TMapItem* lay(const std::string& name, int32_t count, const TBaseObject* owner) {
    auto* item = new TMapItem;
    item->sName = name;
    item->nCount = count;
    // The owner is kept as an identity, with 0 for none, and the drop tick starts the time for
    // which the item is theirs.
    item->Owner = owner ? owner->Ident() : 0;
    item->dwDropTick = clock.tick_ms();
    EXPECT_EQ(town->AddToMap(20, 20, OS_ITEMOBJECT, item), item);
    return item;
  }
  // Reads the viewer's queue to its end, so a second call sees only what came after the first.
  bool viewer_saw_it_go(const TMapItem* item) {
    bool seen = false;
    for (const TProcessMessage& m : drain(&viewer))
      seen = seen || (m.wIdent == RM_ITEMHIDE && m.nParam1 == IdentityParam(item->nIdent));
    return seen;
  }

  int sword;
  TPlayObject viewer;
};

TEST_F(PickUpTest, AnItemGoesIntoTheBagAndOnlyThePlayerIsToldItLeftTheFloor) {
  TMapItem* item = lay_item(7, nullptr);
  // Noted beforehand, because the item has left the floor by the time its hide message is checked.
  const ObjectId id = item->nIdent;
  drain(&viewer);
  replies();
  EXPECT_TRUE(request(1001, 20, 20));
  EXPECT_TRUE(in_bag(7));
  EXPECT_TRUE(floor_items(town).empty());
  EXPECT_EQ(replies(), std::vector<uint16_t>{200});
  bool hidden = false;
  for (const TProcessMessage& m : told().rest)
    hidden = hidden || (m.wIdent == RM_ITEMHIDE && m.nParam1 == IdentityParam(id) && m.nParam2 == 20);
  EXPECT_TRUE(hidden);
  bool viewer_told = false;
  for (const TProcessMessage& m : drain(&viewer)) viewer_told = viewer_told || m.wIdent == RM_ITEMHIDE;
  EXPECT_FALSE(viewer_told);
}

TEST_F(PickUpTest, ARequestForAnotherCellPicksUpNothing) {
  lay_item(7, nullptr);
  // The player stands at (20, 20); one request is off by one in x, the other in y.
  request(1001, 21, 20);
  request(1001, 20, 19);
  EXPECT_FALSE(in_bag(7));
  EXPECT_EQ(floor_items(town).size(), 1u);
}

TEST_F(PickUpTest, AStrangersItemIsTheirsFor120SecondsAndAGroupMembersIsTakenAtOnce) {
  TPlayObject stranger;
  place(&stranger, field, 5, 5);
  lay_item(7, &stranger);
  told();
  EXPECT_FALSE(player.PickUp());
  EXPECT_EQ(told().lines, std::vector<std::string>{StringIniTexts.sCanotPickUpItem.text()});
  // The limit is exclusive: at exactly nFloorItemCanPickUpTime the item is still refused, and one
  // millisecond later it is free.
  clock.advance(Config.nFloorItemCanPickUpTime);
  EXPECT_FALSE(player.PickUp()) << "still at exactly the time";
  clock.advance(1);
  EXPECT_TRUE(player.PickUp());

  // The member of the group the player is in dropped it; the group's owner is a third player.
  TPlayObject owner, member;
  place(&owner, field, 6, 6);
  place(&member, field, 7, 7);
  // Membership is read from the group owner's list, by identity. The player's own link only leads
  // to that list.
  owner.GroupMembersList.AddObjectInt("Owner", static_cast<intptr_t>(owner.Ident()));
  owner.GroupMembersList.AddObjectInt("Member", static_cast<intptr_t>(member.Ident()));
  owner.GroupMembersList.AddObjectInt("Hero", static_cast<intptr_t>(player.Ident()));
  player.GroupOwner = &owner;
  lay_item(8, &member);
  EXPECT_TRUE(player.PickUp());
  lay_item(10, &player);  // and the player's own
  EXPECT_TRUE(player.PickUp());
  // The clock has not moved since this item was laid, so being in a group is no help with an
  // outsider's item.
  lay_item(9, &stranger);
  EXPECT_FALSE(player.PickUp()) << "a stranger's stays the stranger's";
  // The three players are locals, so the group link and their cells are given up before they end.
  player.GroupOwner = nullptr;
  for (TPlayObject* p : {&stranger, &owner, &member}) field->DeleteFromMap(p->nCurrX, p->nCurrY, p);
}

TEST_F(PickUpTest, GoldGoesIntoThePurseAndEveryoneAroundIsToldWithinTheGoldLimit) {
  player.nGold = 100;
  TMapItem* pile = lay_gold(50, nullptr);
  drain(&viewer);
  EXPECT_FALSE(player.PickUp()) << "gold is no item in the bag";
  EXPECT_EQ(player.nGold, 150);
  EXPECT_TRUE(floor_items(town).empty());
  bool gold_told = false;
  for (const TProcessMessage& m : told().rest) gold_told = gold_told || m.wIdent == RM_GOLDCHANGED;
  EXPECT_TRUE(gold_told);
  (void)pile;

  // With a limit of 1000, 960 + 50 = 1010 is refused as a whole; the pile is not split to fill the
  // purse with 40. From 950 the same pile fits exactly.
  Config.nHumanMaxGold = 1000;
  player.nGold = 960;
  TMapItem* big = lay_gold(50, nullptr);
  EXPECT_FALSE(player.PickUp());
  EXPECT_EQ(player.nGold, 960);
  const std::vector<TMapItem*> lying = floor_items(town);
  ASSERT_EQ(lying.size(), 1u);
  EXPECT_EQ(lying[0], big) << "the pile stays on the ground";
  EXPECT_EQ(lying[0]->nCount, 50);
  EXPECT_FALSE(viewer_saw_it_go(big));
  player.nGold = 950;
  EXPECT_FALSE(player.PickUp());
  EXPECT_EQ(player.nGold, 1000) << "up to the limit itself";
}

TEST_F(PickUpTest, TheGoldPilesRemovalIsShownToThoseAround) {
  TMapItem* pile = lay_gold(50, nullptr);
  const ObjectId id = pile->nIdent;
  drain(&viewer);
  player.PickUp();
  bool seen = false;
  for (const TProcessMessage& m : drain(&viewer)) seen = seen || (m.wIdent == RM_ITEMHIDE && m.nParam1 == IdentityParam(id));
  EXPECT_TRUE(seen);
}

TEST_F(PickUpTest, AnItemStaysOnTheFloorWithAFullBagTooMuchWeightOrATradeOpen) {
  lay_item(7, nullptr);
  fill_bag(sword, kMaxBagItems);
  told();
  EXPECT_FALSE(player.PickUp());
  EXPECT_TRUE(told().lines.empty()) << "nothing is said";
  // Backwards, since removing an entry moves the later ones down.
  for (int i = player.ItemList.Count() - 1; i >= 0; --i) player.DelBagItemAt(i);
  // Leaves room for 9 while the sword weighs 10, so it is too heavy by one.
  player.WAbility.Weight = static_cast<uint16_t>(player.WAbility.MaxWeight - 9);
  EXPECT_FALSE(player.PickUp());
  player.WAbility.Weight = 0;
  player.boDealing = 1;
  EXPECT_FALSE(player.PickUp());
  EXPECT_EQ(floor_items(town).size(), 1u);
  EXPECT_FALSE(in_bag(7));
  player.boDealing = 0;
  // The same item is taken once the obstacles are gone, so each refusal above came from its own
  // obstacle.
  EXPECT_TRUE(player.PickUp());
}

TEST_F(PickUpTest, APickUpOfALoggedItemIsAGameEvent) {
  std_item(sword).boGameLog = 1;
  lay_item(7, nullptr);
  // Empties the log, so the single line counted below comes from this pick-up.
  TakeGameDataLog();
  EXPECT_TRUE(player.PickUp());
  const std::vector<std::string> lines = TakeGameDataLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], GameDataLogLine(4, "town", 20, 20, "Hero", "Sword", 7, true, "0"));
}

}  // namespace
