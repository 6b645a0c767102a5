// What a client sees as it enters the world, from end to end: the server started from the sample
// world, a scripted client on the scripted gate, login server and database server. A new
// character is granted, certified and loaded, gets the login notice with the sample world's
// lines, confirms it with a number, then receives its map and position, its abilities and the
// rest of the logon in order, the line with its number and the client settings; a second client
// entering beside it is seen by the first, and its own first view refresh finds the first; a
// client that logs out is saved where it stood; an administrator entry pinned to an address
// grants its level only to a session from it; the manage NPC runs its login label; bonus points
// the client distributes are in the record saved when it leaves; a spouse online is told where
// the other left.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_records.h"
#include "engine/user_engine.h"
#include "client_world_fixture.h"
#include "maps/envirnoment.h"
#include "peers/scripted_client.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "platform/binary.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "shared/codec.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"
#include "shared/run_lock.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

size_t index_of(const std::vector<ClientMessage>& got, uint16_t ident) {
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].ident() == ident) return i;
  return got.size();
}

class PlayerLogonTest : public ClientWorldTest {};

TEST_F(PlayerLogonTest, ANewCharacterLogsInAndReceivesTheWholeLogonInOrder) {
  boot();
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character(500);
  hero.grant();
  ASSERT_TRUE(hero.connect());
  hero.certify();

  // The login notice: the sample world's lines, and nothing else before it.
  const auto notice = hero.wait_notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->msg.nId, 2000);
  EXPECT_EQ(hero.notice_lines(),
            (std::vector<std::string>{"欢迎来到Orvel世界！"_gbk, "本服务器仍在测试之中，人物资料可能被清除。"_gbk,
                                      "请文明游戏，祝你玩得愉快。"_gbk}));
  EXPECT_EQ(hero.received().size(), 1u);

  hero.confirm_notice(12345);
  ASSERT_TRUE(hero.wait_logon());
  hero.run_for(200);
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->dwClientTick, 12345u);

  // 51: the player's own id, its place and the map's title.
  EXPECT_EQ(hero.id(), IdentityParam(player->Ident()));
  EXPECT_EQ(hero.x(), player->nCurrX);
  EXPECT_EQ(hero.y(), player->nCurrY);
  ASSERT_NE(player->PEnvir, nullptr);
  EXPECT_EQ(hero.map_title(), player->PEnvir->sMapDesc);
  EXPECT_EQ(player->sMapName.str(), "0");

  // The entering notices, the logon's lines, then its first notices, exactly in this order: 51
  // is the first message after the notice, and nothing sent at once overtakes it.
  ASSERT_TRUE(hero.wait_for(peers::kSmChangeLight));
  const std::vector<uint16_t> got = hero.idents();
  using namespace peers;
  EXPECT_EQ(got, (std::vector<uint16_t>{
                     kSmSendNotice,
                     // the entering notices
                     kSmNewMap, kSmLogon, kSmFeatureChanged, kSmUserName, kSmAreaState, kSmMapDescription,
                     kSmGameGoldName, kSmServerConfig,
                     // the confirmed number, the status word, the attack mode, its key, the welcome
                     kSmSysMessage, kSmCharStatusChanged, kSmSysMessage, kSmSysMessage, kSmSysMessage,
                     // the first notices, the shown name, the test mode, the client settings
                     kSmAbility, kSmSubAbility, kSmAdjustBonus, kSmDayChanging, kSmUserName, kSmSysMessage,
                     kSmClientConf,
                     // the manage NPC's "@Login" dialog
                     kSmMerchantSay,
                     // the light the entering notices asked for
                     kSmChangeLight}));

  // The number confirmed with the notice is the first line shown to the player.
  const auto lines = hero.system_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].size() >= 5 && lines[0].compare(lines[0].size() - 5, 5, "12345") == 0) << lines[0];

  // 52 carries the gold; 55 the currency names.
  const auto& all = hero.received();
  const size_t ability = index_of(all, peers::kSmAbility);
  ASSERT_LT(ability, all.size());
  EXPECT_EQ(all[ability].msg.nId, 500);
  const size_t gold = index_of(all, peers::kSmGameGoldName);
  ASSERT_LT(gold, all.size());
  EXPECT_EQ(all[gold].body, Config.sGameGold + "\r" + Config.sGamePoint);

  // A client of the newer kind gets its settings once.
  EXPECT_EQ(std::count(got.begin(), got.end(), peers::kSmClientConf), 1);
  EXPECT_FALSE(hero.told_to_go());
}

TEST_F(PlayerLogonTest, AClientEnteringBesideAnotherIsSeenByItAndListsItAtItsFirstViewRefresh) {
  boot();
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter(1));
  ScriptedClient second(gate, login_server, db, second_client());
  second.new_character();
  ASSERT_TRUE(second.enter(2));
  TPlayObject* first = UserEngine->GetPlayObject("Hero");
  TPlayObject* other = UserEngine->GetPlayObject("Second");
  ASSERT_TRUE(first && other);
  // Both begin near the sample world's one start point.
  ASSERT_EQ(first->PEnvir, other->PEnvir);

  // The second's first view refresh lists the first, and its client is told the first is there:
  // where it stands, and its name after its appearance.
  ASSERT_TRUE(gate.wait_until([&] { return other->VisbleActors.find(first->Ident()) != nullptr; }, 10000));
  const auto there = second.wait_for(
      [&](const ClientMessage& m) { return m.ident() == peers::kSmTurn && m.msg.nId == hero.id(); }, 10000);
  ASSERT_TRUE(there) << ::testing::PrintToString(second.idents());
  EXPECT_EQ(there->msg.wParam1, first->nCurrX);
  EXPECT_EQ(there->msg.wParam2, first->nCurrY);
  constexpr size_t kFeatureChars = (8 * 4 + 2) / 3;  // the appearance record, coded
  ASSERT_GT(there->coded.size(), kFeatureChars);
  // Its shown name: the rank-level line and the empty guild, spouse and master lines.
  EXPECT_EQ(DeCodeString(there->coded.substr(kFeatureChars)).rfind("Hero\\平民\\\\\\/"_gbk, 0), 0u);
  // The first's client is told of the one who came.
  const auto seen = hero.wait_for(
      [&](const ClientMessage& m) { return m.has_header && m.msg.nId == second.id() && m.ident() != 0; }, 10000);
  EXPECT_TRUE(seen) << ::testing::PrintToString(hero.idents());
}

TEST_F(PlayerLogonTest, AClientThatLogsOutIsSavedWhereItStoodAndLeavesTheWorld) {
  boot();
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character(300);
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) == 1; }, 10000));
  const auto save = db.requests_of(1010).at(0);
  EXPECT_EQ(save.name, "Hero");
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(save.record, stored));
  EXPECT_EQ(stored.nCurrX, hero.x());
  EXPECT_EQ(stored.nCurrY, hero.y());
  EXPECT_EQ(stored.nGold, 300);
  EXPECT_EQ(UserEngine->GetPlayObject("Hero"), nullptr);
}

TEST_F(PlayerLogonTest, APlayerKeptWithoutItsClientLogsOnAgainForTheNewConnection) {
  boot();
  ScriptedClient first(gate, login_server, db, {});
  first.new_character(300);
  ASSERT_TRUE(first.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  const ObjectId id = player->Ident();
  {
    ScopedLock lock(RunLock);
    player->boOffLineMode = 1;  // kept in the world without a client
  }
  first.log_out();
  first.run_for(500);
  ASSERT_EQ(UserEngine->GetPlayObject("Hero"), player);
  EXPECT_EQ(player->boGhost, 0);

  ScriptedClient::Options again;
  again.session_no = 54321;
  again.socket = 9;
  again.gate_session = 5;
  ScriptedClient second(gate, login_server, db, again);
  second.grant();
  ASSERT_TRUE(second.connect());
  second.certify();
  // The new client goes through the notice and the whole logon, as the kept player again.
  ASSERT_TRUE(second.wait_notice());
  second.confirm_notice(777);
  ASSERT_TRUE(second.wait_logon());
  EXPECT_EQ(second.id(), IdentityParam(id));
  EXPECT_EQ(player->boLogonDone, 1);
  EXPECT_EQ(player->boOffLineMode, 0);
  EXPECT_EQ(db.request_count(1000), 1u);  // taken over, not loaded again
  ASSERT_NE(player->PEnvir, nullptr);
  std::vector<MapActor*> here;
  player->PEnvir->ActorsAt(player->nCurrX, player->nCurrY, here, true);
  EXPECT_EQ(std::count(here.begin(), here.end(), static_cast<MapActor*>(player)), 1);
}

TEST_F(PlayerLogonTest, TheManageNpcRunsItsLoginLabelForTheNewcomer) {
  boot();
  std::vector<std::pair<std::string, std::string>> ran;
  UserEngine->Links.RunManageLabel = [&](TPlayObject* p, std::string_view label) {
    ran.emplace_back(p->sCharName.str(), std::string(label));
  };
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter());
  EXPECT_EQ(ran, (std::vector<std::pair<std::string, std::string>>{{"Hero", "@Login"}}));
  UserEngine->Links.RunManageLabel = nullptr;
}

TEST_F(PlayerLogonTest, AnAdministratorPinnedToAnAddressGetsItsLevelOnlyFromThatAddress) {
  boot();
  Config.boAdminCheckAddr = true;
  Config.nStartPermission = 0;
  {
    ScopedLock lock(UserEngine->AdminList.lock());
    UserEngine->AdminList.Add(new TAdminInfo{10, ShortString<14>("Hero"), ShortString<15>("10.9.9.9")});
    UserEngine->AdminList.Add(new TAdminInfo{10, ShortString<14>("Second"), ShortString<15>("192.168.1.20")});
  }
  ScriptedClient hero(gate, login_server, db, {});  // from 192.168.1.20
  hero.new_character();
  ASSERT_TRUE(hero.enter());
  ScriptedClient second(gate, login_server, db, second_client());
  second.new_character();
  ASSERT_TRUE(second.enter());
  TPlayObject* pinned_elsewhere = UserEngine->GetPlayObject("Hero");
  TPlayObject* pinned_here = UserEngine->GetPlayObject("Second");
  ASSERT_TRUE(pinned_elsewhere && pinned_here);
  EXPECT_EQ(pinned_elsewhere->btPermission, 0);
  EXPECT_EQ(pinned_here->btPermission, 10);
}

TEST_F(PlayerLogonTest, AClientThatNeverConfirmsTheNoticeIsMadeToLeaveAfter30Seconds) {
  boot();
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  hero.grant();
  ASSERT_TRUE(hero.connect());
  hero.certify();
  ASSERT_TRUE(hero.wait_notice());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  loop.advance(clock, 29000, 100);
  EXPECT_FALSE(player->boGhost);
  loop.advance(clock, 2000, 100);
  EXPECT_TRUE(player->boGhost);
  EXPECT_EQ(player->boLogonDone, 0);
  EXPECT_EQ(UserEngine->GetPlayObject("Hero"), nullptr);
}

// Three steps and a turn, each answered "+GOOD/" at the pace the world allows, and the saved
// record after the client leaves holds the new place and direction.
TEST_F(PlayerLogonTest, AClientWalksThreeStepsAndTurnsAndTheSavedRecordHoldsWhereItStoodAndFaced) {
  boot();
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  const int32_t x = hero.x(), y = hero.y();
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    // The walk pause after the last accepted step.
    loop.advance(clock, Config.nWalkIntervalTime + 50, 50);
    hero.walk(peers::kDirDown);
    ASSERT_TRUE(hero.wait_text("+GOOD/"));
    EXPECT_EQ(hero.y(), y + step);
    EXPECT_EQ(player->nCurrY, y + step);
  }
  loop.advance(clock, Config.nTurnIntervalTime + 50, 50);
  hero.turn(peers::kDirLeft);
  ASSERT_TRUE(hero.wait_text("+GOOD/"));
  EXPECT_EQ(player->btDirection, peers::kDirLeft);
  hero.run_for(50);
  EXPECT_EQ(std::count_if(hero.received().begin(), hero.received().end(),
                          [](const ClientMessage& m) { return !m.has_header && m.body.rfind("+FAIL/", 0) == 0; }),
            0);

  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 1; }, 5000));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.nCurrX, x);
  EXPECT_EQ(stored.nCurrY, y + 3);
  EXPECT_EQ(stored.btDirection, peers::kDirLeft);
}

TEST_F(PlayerLogonTest, BonusPointsTheClientDistributesAreInTheRecordSavedWhenItLeaves) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) { r.nBonusPoint = 10; });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  const auto dialog = hero.wait_for(peers::kSmAdjustBonus);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->msg.nId, 10);
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);

  // Three to DC and two to MC, five left; the client hears of its new abilities.
  std::string raw;
  ByteWriter w(raw);
  for (const int16_t v : {3, 2, 0, 0, 0, 0, 0, 0, 0, 0}) w.i16(v);
  hero.send_request(MakeDefMsg(peers::kCmAdjustBonus, 5, 0, 0, 0), EncodeBuffer(raw.data(), static_cast<int>(raw.size())));
  ASSERT_TRUE(hero.wait_for(peers::kSmAbility, 10000));
  EXPECT_EQ(player->nBonusPoint, 5);

  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 1; }, 10000));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.nBonusPoint, 5);
  EXPECT_EQ(stored.BonusAbil[0], 3);
  EXPECT_EQ(stored.BonusAbil[1], 2);
  EXPECT_EQ(stored.BonusAbil[2], 0);
}

TEST_F(PlayerLogonTest, ASpouseOnlineIsToldWhereTheOtherLeft) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) { r.sDearName = "Second"; });
  put_character("acc2", "Second", [](THumanRcd& r) {
    r.sDearName = "Hero";
    r.btGender = 1;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter(1));
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_TRUE(second.enter(2));
  TPlayObject* husband = UserEngine->GetPlayObject("Hero");
  TPlayObject* wife = UserEngine->GetPlayObject("Second");
  ASSERT_TRUE(husband && wife);
  ASSERT_EQ(wife->DearHuman.get(), husband);
  ASSERT_NE(husband->PEnvir, nullptr);
  const std::string left = "你的老公在:"_gbk + husband->PEnvir->sMapDesc + "(" + std::to_string(husband->nCurrX) + ":" +
                           std::to_string(husband->nCurrY) + ")下线了！！！。"_gbk;

  hero.log_out();
  const auto told = second.wait_for(
      [&](const ClientMessage& m) {
        return m.ident() == peers::kSmSysMessage && m.body.size() >= left.size() &&
               m.body.compare(m.body.size() - left.size(), left.size(), left) == 0;
      },
      10000);
  EXPECT_TRUE(told) << ::testing::PrintToString(second.system_lines());
  EXPECT_FALSE(wife->DearHuman.get());
}

}  // namespace
