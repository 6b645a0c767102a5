// What the attack and friend rules ask of a player: its spouse, its apprentices while it is a
// master, its group and its hero; and the notice of a changed item.
#include <gtest/gtest.h>

#include <string>

#include "player/player_fixture.h"
#include "shared/fake_lookups.h"

namespace {

using RelationsTest = PlayerTest;

TEST_F(RelationsTest, TheSpouseAndTheHeroAreTheOnesTheReferencesName) {
  TPlayObject dear, stranger;
  EXPECT_FALSE(player.IsSpouse(&dear));
  EXPECT_FALSE(player.IsSpouse(nullptr));  // no spouse is not a spouse of nobody
  player.DearHuman = &dear;
  EXPECT_TRUE(player.IsSpouse(&dear));
  EXPECT_FALSE(player.IsSpouse(&stranger));
  EXPECT_FALSE(player.IsMyHero(nullptr));
  player.MyHero = &stranger;
  EXPECT_TRUE(player.IsMyHero(&stranger));
  EXPECT_FALSE(player.IsMyHero(&dear));
}

TEST_F(RelationsTest, OnlyAMastersListOfApprenticesCounts) {
  TPlayObject apprentice, master;
  player.ApprenticeList.AddObjectInt("Pupil", apprentice.Ident());
  EXPECT_FALSE(player.HasOnMasterList(&apprentice));  // not a master
  player.boMaster = 1;
  EXPECT_TRUE(player.HasOnMasterList(&apprentice));
  EXPECT_FALSE(player.HasOnMasterList(&master));
  EXPECT_FALSE(player.HasOnMasterList(nullptr));
  // An apprentice's list names its own master, which does not count.
  apprentice.ApprenticeList.AddObjectInt("Hero", player.Ident());
  EXPECT_FALSE(apprentice.HasOnMasterList(&player));
}

TEST_F(RelationsTest, InTheMasterModeAMasterBefriendsItsApprenticesAndAnApprenticeItsMaster) {
  TPlayObject apprentice, grand, stranger;
  player.boMaster = 1;
  player.ApprenticeList.AddObjectInt("Pupil", apprentice.Ident());
  // Another master that lists this master among its apprentices.
  grand.boMaster = 1;
  grand.ApprenticeList.AddObjectInt("Hero", player.Ident());
  player.btAttatckMode = apprentice.btAttatckMode = 3;
  EXPECT_TRUE(player.IsProperFriend(&apprentice));
  EXPECT_FALSE(player.IsProperFriend(&grand));
  EXPECT_FALSE(player.IsProperFriend(&stranger));
  EXPECT_TRUE(apprentice.IsProperFriend(&player));
  EXPECT_FALSE(apprentice.IsProperFriend(&stranger));
}

TEST_F(RelationsTest, GroupMembersAreThoseOnTheOwnersList) {
  TPlayObject owner, mate, outsider;
  owner.GroupMembersList.AddObjectInt("Owner", owner.Ident());
  owner.GroupMembersList.AddObjectInt("Hero", player.Ident());
  owner.GroupMembersList.AddObjectInt("Mate", mate.Ident());
  EXPECT_FALSE(player.IsGroupMember(&mate));  // no group yet
  player.GroupOwner = &owner;
  EXPECT_TRUE(player.IsGroupMember(&mate));
  EXPECT_TRUE(player.IsGroupMember(&owner));
  EXPECT_FALSE(player.IsGroupMember(&outsider));
  EXPECT_FALSE(player.IsGroupMember(nullptr));
  {
    TPlayObject gone;
    player.GroupOwner = &gone;
  }
  EXPECT_FALSE(player.IsGroupMember(&mate));  // a freed owner leads no group
}

TEST_F(RelationsTest, AChangedItemIsSentWith203InTheFormOfADeletedOne) {
  FakeItems items;
  TUserItem item;
  item.wStdIdx = static_cast<uint16_t>(items.add("Sword", 5));
  item.MakeIndex = 9;
  for (const int32_t tick : {0, 5}) {
    SCOPED_TRACE(tick);
    player.dwClientTick = tick;
    player.SendItemUpdate(&item);
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].def.wIdent, 203);
    EXPECT_EQ(out[0].def.nId, static_cast<int32_t>(player.Ident()));
    EXPECT_EQ(out[0].def.wParam3, 1);
    const size_t size = tick ? 68 : 52;
    std::string bytes(size, '\0');
    DecodeBuffer(out[0].text, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(out[0].text, EncodeBuffer(bytes.data(), static_cast<int>(bytes.size())));
  }
  TUserItem lost;
  lost.wStdIdx = 999;
  player.SendItemUpdate(&lost);
  player.SendItemUpdate(nullptr);
  EXPECT_TRUE(sent().empty());
}

}  // namespace
