// What a player keeps of a death: its killer, the player it killed, the monster that last hit it
// as it killed, the died mark, and the group its kill's quests reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "shared/config.h"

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

  a.Die();
  EXPECT_TRUE(a.GroupOwner.empty());
  ASSERT_EQ(player.GroupMembersList.Count(), 2);
  EXPECT_EQ(player.GroupMembersList[1], "B");
  const std::string quit = Config.sGroupMsgPreFix + "A 已经退出了本组...."_gbk;
  EXPECT_EQ(group_lines(&b), (std::vector<std::string>{quit}));

  player.Die();
  EXPECT_TRUE(player.GroupMembersList.Empty());
  EXPECT_TRUE(player.GroupOwner.empty());
  EXPECT_TRUE(b.GroupOwner.empty());
}

}  // namespace
