// The player's side of system lines and speech: no lines in offline play, and group text.
#include "actors/actor_fixture.h"
#include "player/play_object.h"

namespace {

using SysMsgTest = ActorTest;

// The line is dropped before it is queued, so the count stays 0 and nothing piles up for a client
// that is not there.
TEST_F(SysMsgTest, APlayerInOfflinePlayGetsNoLines) {
  TPlayObject p;
  p.boOffLineMode = 1;
  p.SysMsg("line", mcRed, mtSystem);
  EXPECT_EQ(p.MsgCount(), 0);
}


class SpeechTest : public ActorTest {
protected:
  SpeechTest() { map = make_map(); }

  TPlayObject* player_at(int x, int y, const char* name = "P") {
    players.push_back(std::make_unique<TPlayObject>());
    TPlayObject* p = players.back().get();
    p->sCharName = name;
    place(p, map, x, y);
    return p;
  }

  TEnvirnoment* map;
  // Holding the players by unique_ptr keeps their addresses fixed while the vector grows, so
  // pointers returned by player_at stay valid.
  std::vector<std::unique_ptr<TPlayObject>> players;
};

TEST_F(SpeechTest, GroupTextReachesEveryMemberOfTheOwnersList) {
  TPlayObject* owner = player_at(1, 1, "Owner");
  TPlayObject* member = player_at(2, 1, "Member");
  TPlayObject* loner = player_at(3, 1, "Loner");
  owner->GroupOwner = owner;
  member->GroupOwner = owner;
  owner->GroupMembersList.AddObjectInt("Owner", owner->Ident());
  owner->GroupMembersList.AddObjectInt("Member", member->Ident());
  {
    // This player dies at the end of the block while its identity stays in the list, so sending
    // must skip an entry that no longer resolves.
    TPlayObject gone;
    owner->GroupMembersList.AddObjectInt("Gone", gone.Ident());
  }
  // The sender reaches the others through its owner's list and, being on that list, gets its own
  // line too.
  member->SendGroupText("hi");
  for (TPlayObject* p : {owner, member}) {
    const auto msgs = drain(p);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].wIdent, RM_GROUPMESSAGE);
    EXPECT_EQ(msgs[0].Sender, member->Ident());
    EXPECT_EQ(msgs[0].sText, Config.sGroupMsgPreFix + "hi");
    EXPECT_EQ(msgs[0].nParam1, Config.btGroupMsgFColor);
  }
  loner->SendGroupText("alone");
  EXPECT_EQ(loner->MsgCount(), 0);
}


}  // namespace
