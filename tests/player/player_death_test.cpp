// What a player keeps of a death: its killer, the player it killed, the monster that last hit it
// as it killed, the died mark, and the group its kill's quests reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/test_items.h"
#include "maps/map_item.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "shared/config.h"
#include "shared/envir_lists.h"

namespace {

using PlayerDeathTest = PlayerTest;

// A player on a small map wearing a sword, a helmet that may not be taken off, a charm that
// vanishes at death and a ring that stays, with potions in slot 7 and in the bag.
class PlayerDropsTest : public PlayerTest {
protected:
  // Serials 1 to 5 stand for the sword, the helmet, the charm, the ring and the worn potion. The
  // helpers below report items by these numbers, so an expected list such as {2, 4, 5} reads as
  // helmet, ring and potion.
  PlayerDropsTest() {
    map = make_map("field", 30, 30);
    sword = items.add("Sword", 5);
    helmet = items.add("Helmet", 15);
    potion = items.add("Potion", 0);
    charm = items.add_marked("Charm", 8, true);  // vanishes at death
    ring = items.add_marked("Ring", 2);           // stays worn
    {
      ScopedLock guard(DisableTakeOffList.lock());
      // The list holds the item's index less one, while wStdIdx in a slot holds the index itself
      // and uses 0 for an empty slot.
      DisableTakeOffList.AddObjectInt("Helmet", helmet - 1);
    }
    place(&player, map, 10, 10);
    player.UseItems[kWeaponSlot] = item(sword, 1);
    player.UseItems[4] = item(helmet, 2);
    player.UseItems[5] = item(charm, 3);
    player.UseItems[6] = item(ring, 4);
    player.UseItems[7] = item(potion, 5);
  }
  // The tests fill the bag with items made by new, so what is still there is freed here. The list
  // is then cleared because the player, a member of the base fixture, is destroyed after this body
  // and must not find freed pointers. The take-off list is global, and its helmet entry would
  // otherwise reach later tests.
  ~PlayerDropsTest() override {
    for (int i = 0; i < player.ItemList.Count(); ++i) delete player.ItemList[i];
    player.ItemList.Clear();
    ScopedLock guard(DisableTakeOffList.lock());
    DisableTakeOffList.Clear();
  }
  static TUserItem item(int index, int32_t serial) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = static_cast<uint16_t>(index);
    return u;
  }
  std::vector<int32_t> worn() const {
    std::vector<int32_t> out;
    for (const TUserItem& u : player.UseItems)
      if (u.wStdIdx != 0) out.push_back(u.MakeIndex);
    return out;
  }
  std::vector<int32_t> bag() const {
    std::vector<int32_t> out;
    for (int i = 0; i < player.ItemList.Count(); ++i) out.push_back(player.ItemList[i]->MakeIndex);
    return out;
  }
  // Walks the whole map, since a scattered item may land on a neighbouring cell, and sorts the
  // serials so that the result does not depend on where each one fell.
  std::vector<int32_t> ground() const {
    std::vector<int32_t> out;
    for (int x = 0; x < map->nWidth; ++x)
      for (int y = 0; y < map->nHeight; ++y) {
        TMapCell cell;
        if (!map->CellAt(x, y, cell) || !cell.ObjectList) continue;
        for (const TCellObject& o : *cell.ObjectList)
          if (const TMapItem* it = o.item()) out.push_back(it->UserItem.MakeIndex);
      }
    std::sort(out.begin(), out.end());
    return out;
  }
  // What the player was told it lost, "name:serial" each.
  std::vector<std::string> told_lost() {
    // Reads the first drop list found in the queue and stops there. Drain the player before the
    // action under test, or an older list would be returned instead.
    for (auto& m : take_messages(&player))
      if (m.wIdent == RM_DROPITEMLIST)
        if (auto* list = dynamic_cast<TDropItemList*>(m.Payload.get())) {
          std::vector<std::string> out;
          for (const auto& d : list->Items) out.push_back(d.sName + ":" + std::to_string(d.nMakeIndex));
          return out;
        }
    return {};
  }

  TestItems items;
  TEnvirnoment* map = nullptr;
  int sword = 0, helmet = 0, potion = 0, charm = 0, ring = 0;
};

// Die takes the killer from the last hitter, so both SetLastHiter calls have to come before it.
// The wolf never touches the player: it is the killer's own last hitter, and its name and level
// are noted on the killer at the moment of the kill.
TEST_F(PlayerDeathTest, APlayerKilledByAPlayerRecordsTheKillAndItsDeath) {
  TEnvirnoment* map = make_map("field", 30, 30);
  TPlayObject killer;
  killer.sCharName = "Rogue";
  killer.Ability.Level = killer.WAbility.Level = 12;
  TAnimalObject wolf;
  wolf.btRaceServer = RC_MONSTER;
  wolf.sCharName = "Wolf";
  wolf.WAbility.Level = 4;
  place(&player, map, 10, 10);
  place(&killer, map, 11, 10);
  killer.SetLastHiter(&wolf);
  player.SetLastHiter(&killer);
  player.Die();
  EXPECT_TRUE(player.boDeath);
  EXPECT_EQ(player.boDied, 1);
  EXPECT_EQ(player.sKillerName, "Rogue");
  EXPECT_EQ(player.nKillerLevel, 12);
  EXPECT_EQ(killer.sKilledPlayerName, "Hero");
  EXPECT_EQ(killer.sKilledMonsterName, "Wolf");
  EXPECT_EQ(killer.nKilledMonsterLevel, 4);
  EXPECT_EQ(killer.nPkPoint, 100);
}

// The list keeps identity numbers, not pointers. Once "Gone" is freed its number no longer
// resolves, so the lookup skips it and returns the other two in list order. The mate has no list
// of its own and gets there through GroupOwner.
TEST_F(PlayerDeathTest, AGroupMemberFindsTheLiveMembersOfItsOwnersList) {
  TPlayObject mate;
  auto gone = std::make_unique<TPlayObject>();
  player.GroupOwner = &player;
  mate.GroupOwner = &player;
  player.GroupMembersList.AddObjectInt("Hero", player.Ident());
  player.GroupMembersList.AddObjectInt("Gone", gone->Ident());
  player.GroupMembersList.AddObjectInt("Mate", mate.Ident());
  gone.reset();
  std::vector<TBaseObject*> members;
  mate.GetGroupMembers(members);
  EXPECT_EQ(members, (std::vector<TBaseObject*>{&player, &mate}));
  TPlayObject loner;
  members.clear();
  loner.GetGroupMembers(members);
  EXPECT_TRUE(members.empty());
}

TEST_F(PlayerDeathTest, ADeadMemberLeavesItsGroupWhichIsToldAndADeadOwnerEndsIt) {
  TEnvirnoment* map = make_map("field", 30, 30);
  TPlayObject a, b;
  a.sCharName = "A";
  b.sCharName = "B";
  for (TPlayObject* p : {&player, &a, &b}) {
    p->nGateIdx = player.nGateIdx;
    p->GroupOwner = &player;
    player.GroupMembersList.AddObjectInt(p->sCharName.str(), p->Ident());
  }
  place(&player, map, 10, 10);
  place(&a, map, 11, 10);
  place(&b, map, 12, 10);
  const auto group_lines = [](TBaseObject* actor) {
    std::vector<std::string> out;
    for (const auto& m : take_messages(actor))
      if (m.wIdent == RM_GROUPMESSAGE) out.push_back(m.sText);
    return out;
  };

  // The owner's list shrinks from Hero, A, B to Hero, B, which is why B is looked for at index 1.
  a.Die();
  EXPECT_TRUE(a.GroupOwner.empty());
  ASSERT_EQ(player.GroupMembersList.Count(), 2);
  EXPECT_EQ(player.GroupMembersList[1], "B");
  const std::string quit = Config.sGroupMsgPreFix + "A 已经退出了本组...."_gbk;
  EXPECT_EQ(group_lines(&b), (std::vector<std::string>{quit}));

  // The owner's death clears the list and also the owner reference of B, who is still alive.
  player.Die();
  EXPECT_TRUE(player.GroupMembersList.Empty());
  EXPECT_TRUE(player.GroupOwner.empty());
  EXPECT_TRUE(b.GroupOwner.empty());
}

// The scripted random hands out its values in order and records the range of each draw. Five items
// are worn but four draws are made, because the charm vanishes without one. The helmet and the
// ring win their draws and still stay, held by the take-off list and by the ring's own mark.
TEST_F(PlayerDropsTest, APlayerLosesWornItemsByItsOwnChanceAndIsToldWhatWent) {
  drain(&player);
  random.asked.clear();
  random.values = {0, 0, 0, 4};  // the sword, the helmet and the ring pass, the potion does not
  player.DropUseItems(nullptr);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{30, 30, 30, 30}));
  EXPECT_EQ(ground(), std::vector<int32_t>{1});
  // The helmet may not be taken off, the ring stays, the charm is gone.
  EXPECT_EQ(worn(), (std::vector<int32_t>{2, 4, 5}));
  // The charm is reported before the sword and with an empty name, so ":3" carries nothing but its
  // serial.
  EXPECT_EQ(told_lost(), (std::vector<std::string>{":3", "Sword:1"}));
  const auto log = TakeGameDataLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "16\tfield\t10\t10\tHero\tCharm\t3\t1\t0"), log.end());

  // A red name falls by the red rate; a protecting item keeps everything.
  player.nPkPoint = 300;
  // A PK value of 300 halves the range from 30 to 15, which doubles the chance. This call also
  // takes the potion that the first one spared: serial 5 is missing from the last list of worn
  // items.
  random.asked.clear();
  player.DropUseItems(nullptr);
  EXPECT_EQ(random.asked.front(), 15);
  player.UseItems[5] = item(charm, 6);
  player.WornEffects.boDropUseItem = 1;
  random.asked.clear();
  player.DropUseItems(nullptr);
  EXPECT_TRUE(random.asked.empty());
  // Slot order gives 2, 6, 4: the new charm sits in slot 5, between the helmet and the ring. With
  // the protecting effect on, not even a charm vanishes.
  EXPECT_EQ(worn(), (std::vector<int32_t>{2, 6, 4}));
}

// The bag is walked from its end, so taking an item out does not shift those still to be visited.
// Here 0 drops 13, 1 keeps 12 and 0 drops 11.
TEST_F(PlayerDropsTest, APlayerScattersItsBagByItsChanceOrWhollyWhenRed) {
  for (int32_t serial : {11, 12, 13}) player.ItemList.Add(new TUserItem(item(potion, serial)));
  drain(&player);
  random.asked.clear();
  random.values = {0, 1, 0};  // 13, 12, 11 in that order
  player.ScatterBagItems(nullptr);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{3, 3, 3}));
  EXPECT_EQ(bag(), std::vector<int32_t>{12});
  EXPECT_EQ(told_lost(), (std::vector<std::string>{"Potion:13", "Potion:11"}));

  player.ItemList.Add(new TUserItem(item(potion, 14)));
  // Despite its name, a set boScatterBagItem keeps the bag from being scattered. It is cleared
  // again below so that the PK points alone decide the last call.
  player.WornEffects.boScatterBagItem = 1;
  player.ScatterBagItems(nullptr);
  EXPECT_EQ(bag(), (std::vector<int32_t>{12, 14}));
  player.WornEffects.boScatterBagItem = 0;

  player.nPkPoint = 200;
  random.asked.clear();
  player.ScatterBagItems(nullptr);
  EXPECT_TRUE(random.asked.empty());
  EXPECT_TRUE(bag().empty());
  EXPECT_EQ(ground(), (std::vector<int32_t>{11, 12, 13, 14}));
}

TEST_F(PlayerDropsTest, AtDeathThePlayerKeepsWhatItsOwnRulesSpare) {
  player.WAbility.Level = 2;
  for (int32_t serial : {11, 12, 13}) player.ItemList.Add(new TUserItem(item(potion, serial)));
  random.asked.clear();
  // Seven draws in one death: four for the worn items with range 30, then three for the bag with
  // range 3. The order matters, since the values are consumed in sequence. The ground ends up with
  // the sword alone, as the charm is destroyed and not dropped.
  random.values = {0, 0, 0, 4, 1, 1, 1};  // as above for the worn items; no bag item falls
  player.Die();
  EXPECT_EQ(random.asked, (std::vector<int32_t>{30, 30, 30, 30, 3, 3, 3}));
  EXPECT_TRUE(player.boDeath);
  EXPECT_EQ(worn(), (std::vector<int32_t>{2, 4, 5}));
  EXPECT_EQ(bag(), (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(ground(), std::vector<int32_t>{1});
}

}  // namespace
