// The group requests (create, add, remove, the group mode) with their reply codes, and the
// whisper with its refusals, the offline reply, the colours and the listeners.
#include <memory>
#include <string>
#include <vector>

#include "player/two_players_fixture.h"
#include "shared/config.h"

namespace {

class GroupRequestTest : public TwoPlayersTest {
protected:
  // A new player in the world, known by name.
  TPlayObject& newcomer(const std::string& name) {
    // Held by pointer, so the references handed out stay valid when the vector grows with later
    // newcomers.
    others.push_back(std::make_unique<TPlayObject>());
    TPlayObject& p = *others.back();
    p.sCharName = name;
    // Counted after the player was added, so the first newcomer gets 6001, the next 6002, and no
    // two share a socket.
    p.nSocket = 6000 + static_cast<int32_t>(others.size());
    p.nGateIdx = player.nGateIdx;
    p.boAllowGroup = 1;
    make_alive(&p);
    // The requests find players by name among these. A player left out counts as not online.
    world.players.push_back(&p);
    return p;
  }
  // The code of the reply of the ident to the player, or 1 when it was not sent.
  int32_t reply_code(uint16_t ident) {
    // Replies are taken for both players at once, so every call drops what it does not look at.
    // Ask for one code per request; a second call would give 1. No refusal here uses 1, so a
    // missing reply fails the comparison.
    const Replies r = replies();
    const QueuedMessage* m = find(r.hero, ident);
    return m ? m->def.nId : 1;
  }

  std::vector<std::unique_ptr<TPlayObject>> others;
};

TEST_F(GroupRequestTest, AGroupIsMadeWithAWillingPlayer) {
  mate.boAllowGroup = 1;
  // The name is matched without regard to case, and the list keeps the player's own spelling
  // "Mate".
  player.ClientCreateGroup("mate");
  EXPECT_TRUE(player.GroupOwner.is(&player));
  EXPECT_TRUE(mate.GroupOwner.is(&player));
  // Making a group also turns on the maker's own consent to groups, which this test did not set.
  EXPECT_EQ(player.boAllowGroup, 1);
  ASSERT_EQ(player.GroupMembersList.Count(), 2);
  EXPECT_EQ(player.GroupMembersList[0], "Hero");
  EXPECT_EQ(player.GroupMembersList[1], "Mate");
  const Replies r = replies();
  EXPECT_EQ(idents(r.hero), (std::vector<uint16_t>{SM_CREATEGROUP_OK, SM_GROUPMEMBERS}));
  EXPECT_EQ(idents(r.mate), (std::vector<uint16_t>{SM_GROUPMEMBERS}));
  EXPECT_EQ(find(r.mate, SM_GROUPMEMBERS)->decoded(), "Hero/Mate/");
  // Only the last line is compared, so other group lines may come before it.
  const std::vector<std::string> told = lines(mate, RM_GROUPMESSAGE);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), Config.sGroupMsgPreFix + "Mate 已加入小组."_gbk);
}

TEST_F(GroupRequestTest, ACreateThatCannotBeMadeAnswersItsCode) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* name;
    int32_t code;
  };
  // The player's own group is refused with -1. Not being found, being the player itself, dead or a
  // ghost all share -2. Only a live target gets on to -3 for another group and -4 for
  // unwillingness.
  const std::vector<Case> cases = {
      {"in a group", [this] { player.GroupOwner = &player; }, "Mate", -1},
      {"not online", [] {}, "Nobody", -2},
      {"itself", [] {}, "Hero", -2},
      {"dead", [this] { mate.boDeath = 1; }, "Mate", -2},
      {"a ghost", [this] { mate.boGhost = 1; }, "Mate", -2},
      {"in another group", [this] { mate.GroupOwner = &newcomer("Boss"); }, "Mate", -3},
      {"refuses groups", [this] { mate.boAllowGroup = 0; }, "Mate", -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from two free, living and willing players, so the setup changes the one
    // thing it names.
    player.GroupOwner.clear();
    mate.GroupOwner.clear();
    mate.boDeath = mate.boGhost = 0;
    mate.boAllowGroup = 1;
    c.setup();
    player.ClientCreateGroup(c.name);
    EXPECT_EQ(reply_code(SM_CREATEGROUP_FAIL), c.code);
    // A refusal leaves no half-made list behind, not even the maker's own entry.
    EXPECT_TRUE(player.GroupMembersList.Empty());
  }
}

TEST_F(GroupRequestTest, TheOwnerAddsMembersUpToTheLimit) {
  mate.boAllowGroup = 1;
  player.ClientCreateGroup("Mate");
  // The create gives two entries and these eight make ten, which is one below the full group.
  for (int i = 0; i < 8; ++i) player.ClientAddGroupMember(newcomer("M" + std::to_string(i)).sCharName.view());
  ASSERT_EQ(player.GroupMembersList.Count(), 10);
  // Drops the replies of the ten joins, so the next check sees only those to the eleventh.
  replies();
  // Ten entries (the owner's among them) still take an eleventh ...
  player.ClientAddGroupMember(newcomer("Eleventh").sCharName.view());
  EXPECT_EQ(player.GroupMembersList.Count(), 11);
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GROUPADDMEM_OK, SM_GROUPMEMBERS}));
  // ... eleven do not.
  player.ClientAddGroupMember(newcomer("Twelfth").sCharName.view());
  // The count is looked at before the add: ten pass and become eleven, eleven are refused with -5.
  EXPECT_EQ(reply_code(SM_GROUPADDMEM_FAIL), -5);
  EXPECT_EQ(player.GroupMembersList.Count(), 11);
  // Only the owner adds.
  mate.ClientAddGroupMember("Twelfth");
  // The refusal goes to the one who asked. reply_code looks only at the player's replies, so the
  // mate's are searched here directly.
  const Replies r = replies();
  ASSERT_NE(find(r.mate, SM_GROUPADDMEM_FAIL), nullptr);
  EXPECT_EQ(find(r.mate, SM_GROUPADDMEM_FAIL)->def.nId, -1);
}

TEST_F(GroupRequestTest, TheOwnerRemovesOnlyItsOwnMembers) {
  mate.boAllowGroup = 1;
  player.ClientCreateGroup("Mate");
  TPlayObject& third = newcomer("Third");
  player.ClientAddGroupMember("Third");
  TPlayObject& stranger = newcomer("Stranger");
  replies();
  // Three refusals kept apart: -2 for a name that is not online, -3 for someone online but not in
  // this group, and -1 for an asker who is not the owner, even when the name is a real member.
  player.ClientDelGroupMember("Nobody");
  EXPECT_EQ(reply_code(SM_GROUPDELMEM_FAIL), -2);
  player.ClientDelGroupMember(stranger.sCharName.view());
  EXPECT_EQ(reply_code(SM_GROUPDELMEM_FAIL), -3);
  mate.ClientDelGroupMember("Third");
  EXPECT_EQ(find(replies().mate, SM_GROUPDELMEM_FAIL)->def.nId, -1);

  // Three entries become two, so the group stays and the reply names the one removed.
  player.ClientDelGroupMember("Third");
  EXPECT_TRUE(third.GroupOwner.empty());
  EXPECT_EQ(player.GroupMembersList.Count(), 2);
  const Replies r = replies();
  ASSERT_NE(find(r.hero, SM_GROUPDELMEM_OK), nullptr);
  EXPECT_EQ(find(r.hero, SM_GROUPDELMEM_OK)->decoded(), "Third");
}

TEST_F(GroupRequestTest, TheGroupModeRequest) {
  mate.boAllowGroup = 1;
  player.ClientCreateGroup("Mate");
  replies();
  // Drops the lines queued while the group was made, as the next check wants exactly one system
  // line.
  take_messages(&player);
  // The owner asking to leave stays, and is told how.
  player.ClientGroupMode(false);
  EXPECT_TRUE(player.GroupOwner.is(&player));
  EXPECT_EQ(lines(player, RM_SYSMESSAGE), (std::vector<std::string>{"如果你想退出，使用编组功能（删除按钮）"_gbk}));
  Replies r = replies();
  ASSERT_NE(find(r.hero, SM_GROUPMODECHANGED), nullptr);
  // The request was for off, but the answer carries 1: the client is set back to the mode that
  // still holds.
  EXPECT_EQ(find(r.hero, SM_GROUPMODECHANGED)->def.wParam1, 1);

  // A member of a group of two leaves it: the group is dissolved and the owner told.
  mate.ClientGroupMode(false);
  EXPECT_TRUE(mate.GroupOwner.empty());
  EXPECT_TRUE(player.GroupOwner.empty());
  EXPECT_EQ(mate.boAllowGroup, 0);
  r = replies();
  EXPECT_NE(find(r.hero, SM_GROUPCANCEL), nullptr);
  ASSERT_NE(find(r.mate, SM_GROUPMODECHANGED), nullptr);
  EXPECT_EQ(find(r.mate, SM_GROUPMODECHANGED)->def.wParam1, 0);

  mate.ClientGroupMode(true);
  EXPECT_EQ(mate.boAllowGroup, 1);
  EXPECT_EQ(find(replies().mate, SM_GROUPMODECHANGED)->def.wParam1, 1);
}

class WhisperTest : public TwoPlayersTest {
protected:
  struct Line {
    int32_t fore, back;
    std::string text;
    // Lets whole vectors of lines be compared at once, colours and text together.
    bool operator==(const Line&) const = default;
  };
  static std::vector<Line> whispers(TBaseObject& p) {
    std::vector<Line> out;
    for (const TProcessMessage& m : take_messages(&p))
      if (m.wIdent == RM_WHISPER) {
        // The sender stored in a whisper is the receiver's own number, not the speaker's. Who
        // spoke can be told only from the text.
        EXPECT_EQ(m.Sender, p.Ident());
        out.push_back({m.nParam1, m.nParam2, m.sText});
      }
    return out;
  }
};

TEST_F(WhisperTest, ALineReachesTheTargetInTheSpeakersColours) {
  player.Whisper("mate", "hello");
  // The first number is the text colour and the second the background: 252 on 255 for an ordinary
  // speaker, 255 on 56 for an administrator.
  EXPECT_EQ(whispers(mate), (std::vector<Line>{{252, 255, "Hero=> hello"}}));
  // An administrator of any level whispers in the administrators' colours.
  player.btPermission = 5;
  player.Whisper("Mate", "again");
  EXPECT_EQ(whispers(mate), (std::vector<Line>{{255, 56, "Hero=> again"}}));
  // The speaker gets no whisper line of its own.
  EXPECT_TRUE(whispers(player).empty());
}

TEST_F(WhisperTest, ARefusedWhisperSaysWhy) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    // The expected line serves twice: it is compared with what the player is told, and its
    // beginning decides which name is whispered to.
    std::string told;
  };
  const std::vector<Case> cases = {
      {"not here", [] {}, "Nobody  没有在线！！！"_gbk},
      {"not logged on", [this] { mate.boLogonDone = 0; }, "Mate无法发送信息."_gbk},
      {"whispers off", [this] { mate.boHearWhisper = 0; }, "Mate 拒绝私聊！！！"_gbk},
      {"blocked in another case", [this] { mate.WhisperBlockList.Add("HERO"); }, "Mate 拒绝私聊！！！"_gbk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what the case before set, since the same mate is used for all of them.
    mate.boLogonDone = 1;
    mate.boHearWhisper = 1;
    mate.WhisperBlockList.Clear();
    c.setup();
    // Searching backwards from position 0 finds the name only at the very start, so this asks
    // whether the line begins with "Nobody".
    player.Whisper(c.told.rfind("Nobody", 0) == 0 ? "Nobody" : "Mate", "psst");
    EXPECT_EQ(lines(player, RM_SYSMESSAGE), (std::vector<std::string>{c.told}));
    EXPECT_TRUE(whispers(mate).empty());
  }
}

TEST_F(WhisperTest, AnOfflinePlayerAnswersWithItsReply) {
  mate.boOffLineMode = 1;
  mate.sOffLineMsg = "away";
  // The reply takes the administrators' colours only from level 10.
  player.btPermission = 5;
  player.Whisper("Mate", "hi");
  EXPECT_EQ(whispers(player), (std::vector<Line>{{252, 255, "Mate=> away"}}));
  player.btPermission = 10;
  player.Whisper("Mate", "hi");
  EXPECT_EQ(whispers(player), (std::vector<Line>{{255, 56, "Mate=> away"}}));
  // The reply takes the place of the delivery: neither of the two lines reached the offline
  // player.
  EXPECT_TRUE(whispers(mate).empty());
  // Without a reply the line reaches it.
  mate.sOffLineMsg.clear();
  player.Whisper("Mate", "hi");
  EXPECT_EQ(whispers(mate).size(), 1u);
}

TEST_F(WhisperTest, ListenersOfBothSidesHearACopy) {
  TPlayObject admin;
  admin.sCharName = "Admin";
  // The same listener is set on both sides, so one whisper gives it two equal copies. Its copy
  // also names the target, which the line to the target itself does not.
  player.WhisperListener = &admin;
  mate.WhisperListener = &admin;
  player.Whisper("Mate", "secret");
  EXPECT_EQ(whispers(admin), (std::vector<Line>(2, {252, 255, "Hero=>Mate secret"})));
  // A listener that became a ghost hears nothing.
  admin.boGhost = 1;
  player.Whisper("Mate", "secret");
  EXPECT_TRUE(whispers(admin).empty());
}

TEST_F(WhisperTest, AWhisperLineReachesTheClientAs103) {
  player.Whisper("Mate", "hi");
  // A whisper is first only queued to the target. Operate turns the queued message into the block
  // for the client, so without this step there would be no reply to look at.
  for (TProcessMessage& m : take_messages(&mate)) EXPECT_TRUE(mate.Operate(m));
  const Replies r = replies();
  const QueuedMessage* line = find(r.mate, 103);
  ASSERT_NE(line, nullptr);
  // Both colours share one word: the text colour in the low byte and the background in the high
  // byte, 252 + 255 * 256 = 65532.
  EXPECT_EQ(line->def.wParam1, 252 + 255 * 256);
  EXPECT_EQ(line->def.wParam3, 1);
  EXPECT_EQ(line->decoded(), "Hero=> hi");
}

}  // namespace
