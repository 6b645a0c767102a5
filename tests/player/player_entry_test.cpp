// The player's side of entering and leaving: the login notice and its confirmation, the first
// turn that puts it on its map, the turn's leaving step, and leaving its map.
#include <gtest/gtest.h>

#include "player/client_messages.h"
#include "player/player_fixture.h"
#include "shared/notice_manager.h"
#include "shared/server_state.h"
#include "support/work_dir.h"

namespace {

class PlayerEntryTest : public PlayerTest {
protected:
  PlayerEntryTest() {
    map = make_map("town");
    player.PEnvir = map;
    player.sMapName = "town";
    player.nCurrX = 10;
    player.nCurrY = 11;
  }
  ~PlayerEntryTest() override { ServerClosing = false; }

  std::vector<uint16_t> idents() {
    std::vector<uint16_t> out;
    for (const QueuedMessage& m : sent())
      if (m.has_def) out.push_back(m.def.wIdent);
    return out;
  }
  bool on_its_cell() { return map->ActorAt(player.nCurrX, player.nCurrY, false) == &player; }

  TEnvirnoment* map = nullptr;
};

TEST_F(PlayerEntryTest, TheNoticeIsSentOnceAndTheClientsConfirmationEndsThePhase) {
  player.RunNotice();
  const auto notice = sent();
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(notice[0].def.wIdent, SM_SENDNOTICE);
  EXPECT_EQ(notice[0].def.nId, 2000);
  EXPECT_EQ(player.boNoticeShown, 1);
  player.RunNotice();
  EXPECT_TRUE(sent().empty());
  // The world's own message of that number is no confirmation; the client's is.
  player.SendMsg(&player, CM_LOGINNOTICEOK, 0, 1, 0, 0, "");
  player.RunNotice();
  EXPECT_EQ(player.boNoticeConfirmed, 0);
  player.QueueClientRequest(TClientQueueMode::Append, CM_LOGINNOTICEOK, 0, 4242, 0, 0, "");
  player.RunNotice();
  EXPECT_EQ(player.boNoticeConfirmed, 1);
  EXPECT_EQ(player.dwClientTick, 4242u);
  EXPECT_FALSE(player.boGhost);
}

TEST_F(PlayerEntryTest, TheNoticeCarriesTheLinesOfTheNoticeFile) {
  WorkDir dir;
  dir.write("Notice/Notice.txt", "Welcome\r\nBe kind\r\n");
  TNoticeManager notices;
  NoticeManager = &notices;
  player.SendNotice();
  NoticeManager = nullptr;
  const auto notice = sent();
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(notice[0].def.wIdent, SM_SENDNOTICE);
  EXPECT_EQ(notice[0].decoded(), "Welcome \x1b" "Be kind \x1b");
}

TEST_F(PlayerEntryTest, AClientThatNeverConfirmsIsMadeToLeave) {
  player.RunNotice();
  clock.advance(30000);
  player.RunNotice();
  EXPECT_EQ(player.boForceClose, 0);  // not at exactly 30 s
  clock.advance(1);
  player.RunNotice();
  EXPECT_EQ(player.boForceClose, 1);
  EXPECT_FALSE(player.boGhost);
  player.RunNotice();
  EXPECT_TRUE(player.boGhost);
  EXPECT_TRUE(idents().size() == 1);  // the notice only: a forced close tells the client nothing
}

TEST_F(PlayerEntryTest, AKickedPlayerInItsNoticeLeavesAndItsClientIsTold) {
  player.boKicked = 1;
  player.RunNotice();
  EXPECT_TRUE(player.boGhost);
  EXPECT_EQ(idents(), std::vector<uint16_t>{SM_OUTOFCONNECTION});
}

TEST_F(PlayerEntryTest, TheFirstTurnPutsThePlayerOnItsMapAndFinalizeTakesItOff) {
  EXPECT_FALSE(on_its_cell());
  player.Finalize();  // never logged on: there is nothing to take off
  player.boLogonDone = 1;
  player.UserLogon();
  EXPECT_TRUE(on_its_cell());
  EXPECT_EQ(player.dwLogonTick, clock.tick_ms());
  player.Finalize();
  EXPECT_FALSE(on_its_cell());
}

TEST_F(PlayerEntryTest, APlayerMarkedToLeaveBecomesAGhostOnItsTurn) {
  struct Case {
    const char* name;
    uint8_t TPlayObject::*flag;
    bool offline, ghost, told;
  } cases[] = {
      {"forced", &TPlayObject::boForceClose, false, true, false},
      {"soft close", &TPlayObject::boSoftClose, false, true, false},
      {"expired", &TPlayObject::boExpire, false, true, false},
      {"kicked", &TPlayObject::boKicked, false, true, true},
      {"kept offline", &TPlayObject::boSoftClose, true, false, false},
      {"nothing", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlayObject p;
    p.nGateIdx = player.nGateIdx;
    if (c.flag) p.*c.flag = 1;
    p.boOffLineMode = c.offline;
    p.Run();
    EXPECT_EQ(p.boGhost != 0, c.ghost);
    EXPECT_EQ(idents() == std::vector<uint16_t>{SM_OUTOFCONNECTION}, c.told);
  }
}

TEST_F(PlayerEntryTest, TheServersCloseMakesEveryPlayerLeaveOnItsTurnAtItsLeavePoint) {
  ServerClosing = true;
  player.boOffLineMode = 1;  // not even a player kept offline stays
  player.boLeaveToPoint = 1;
  player.sLeavePointMap = "home";
  player.nLeavePointX = 3;
  player.nLeavePointY = 4;
  player.Run();
  EXPECT_TRUE(player.boGhost);
  EXPECT_EQ(player.boOffLineMode, 0);
  // The leave point replaces the place the character is saved at.
  EXPECT_EQ(player.sMapName.str(), "home");
  EXPECT_EQ(player.nCurrX, 3);
  EXPECT_EQ(player.nCurrY, 4);
}

}  // namespace
