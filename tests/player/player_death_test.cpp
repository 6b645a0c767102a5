// What a player keeps of a death: its killer, the player it killed, the monster that last hit it
// as it killed, the died mark, and the group its kill's quests reach.
#include <gtest/gtest.h>

#include <vector>

#include "player/play_object.h"
#include "player/player_fixture.h"

namespace {

using PlayerDeathTest = PlayerTest;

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

}  // namespace
