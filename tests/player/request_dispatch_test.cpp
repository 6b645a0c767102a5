// The player's dispatch of its client's requests: the world's notice numbers sent by a client
// do nothing, the object numbers a request names are looked up first, the requests handled in
// the dispatch itself, and the default path through the plug-in's hook.
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "player/player_fixture.h"
#include "player/player_services.h"
#include "shared/fake_lookups.h"
#include "shared/logs.h"

namespace {

struct Merchant : TAnimalObject {
  Merchant() { btRaceServer = RC_NPC; }
};

struct RecordingMerchants : TPlayerScripts {
  RecordingMerchants() { SetPlayerScripts(this); }
  ~RecordingMerchants() override { SetPlayerScripts(nullptr); }
  void ClientQueryRepairCost(TBaseObject* m, TPlayObject*, TUserItem*) override { prices.push_back(m); }
  void ClientRepairItem(TBaseObject* m, TPlayObject*, TUserItem*) override { repairs.push_back(m); }
  std::vector<TBaseObject*> prices, repairs;
};

class RequestDispatchTest : public PlayerTest {
protected:
  RequestDispatchTest() {
    town = make_map("town", 60, 60);
    place(&player, town, 20, 20);
    monster.btRaceServer = RC_MONSTER;
    monster.sCharName = "Deer";
    place(&monster, town, 21, 20);
    place(&merchant, town, 22, 22);
    other.sCharName = "Other";
    place(&other, town, 20, 21);
  }
  ~RequestDispatchTest() override { PlayObjectHooks = {}; }

  // A message as the player's queue hands it over; from_client marks a request of its client.
  bool operate(uint16_t ident, int32_t n1 = 0, int32_t n2 = 0, int32_t n3 = 0, std::string text = {},
               bool from_client = true, ObjectId sender = 0, uint16_t p = 0) {
    TProcessMessage m =
        queued_message(ident, p, n1, n2, n3, from_client ? player.Ident() : sender, from_client, std::move(text));
    return player.Operate(m);
  }

  std::vector<std::string> log_lines() {
    auto lines = TakeMainLog();
    return std::vector<std::string>(lines.begin(), lines.end());
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  TEnvirnoment* town = nullptr;
  TAnimalObject monster;
  Merchant merchant;
  TPlayObject other;
};

TEST_F(RequestDispatchTest, TheWorldsNoticeNumbersFromAClientDoNothing) {
  TAnimalObject hero;
  hero.btRaceServer = RC_HEROOBJECT;
  player.MyHero = &hero;
  drain(&player);
  ClearLogQueues();
  // Each would show the client something or change the player if it came from the world.
  const uint16_t forged[] = {10148, 10401, 10202, 20012, 11332, 10309, 10126, 10031, 10020, 10050, 41, 49999};
  for (uint16_t ident : forged) {
    SCOPED_TRACE(ident);
    clock.advance(1000);  // the log takes five such lines a second
    EXPECT_TRUE(operate(ident, static_cast<int32_t>(monster.Ident()), 1, static_cast<int32_t>(monster.Ident()),
                        "forged"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(has_line(log_lines(), "world notice " + std::to_string(ident) + " from the client of Hero refused"));
  }
  EXPECT_EQ(player.boReconnect, 0);
  EXPECT_EQ(hero.boGhost, 0);
  EXPECT_TRUE(player.MyHero.is(&hero));
  EXPECT_TRUE(player.LastHiter.empty());
  EXPECT_TRUE(drain(&player).empty());
  // The same numbers from the world are notices.
  EXPECT_TRUE(operate(11332, 0, 0, 0, "server", false));
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(player.boReconnect, 1);
  EXPECT_TRUE(operate(10309, 5, 0, 0, "box", false, merchant.Ident()));
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(RequestDispatchTest, AClientsUnknownNumbersGoToThePlugInsHookAlone) {
  static std::vector<uint16_t> hooked;
  static uint8_t inherit = 0;
  static bool answer = false;
  hooked.clear();
  PlayObjectHooks.PlayOperateMessage = [](TPlayObject*, uint16_t ident, uint16_t, int32_t, int32_t, int32_t,
                                          TBaseObject*, int64_t, const char*, uint8_t* flag) -> uint8_t {
    hooked.push_back(ident);
    *flag = inherit;
    return answer;
  };
  // A request of the client table that no handler takes, a number nobody knows, and a request of
  // the client table numbered among the world's notices, which is no forged notice.
  ClearLogQueues();
  EXPECT_FALSE(operate(1221, 20, 21));
  EXPECT_FALSE(operate(9999));
  EXPECT_FALSE(operate(20009, 1, 2, 3, "hero"));
  EXPECT_EQ(hooked, (std::vector<uint16_t>{1221, 9999, 20009}));
  EXPECT_FALSE(has_line(log_lines(), "world notice 20009"));
  // Asking for the creature's own handling does not take a client's message there (whose answer
  // would be false): the hook's answer stands.
  inherit = 1;
  answer = true;
  EXPECT_TRUE(operate(9999));
  PlayObjectHooks = {};
  EXPECT_TRUE(operate(1221, 20, 21));
  EXPECT_TRUE(sent().empty());
}

TEST_F(RequestDispatchTest, TheWorldsOwnMessagesNoCaseTakesReachTheCreaturesHandlingAfterTheHook) {
  static int calls = 0;
  static uint8_t inherit = 0;
  PlayObjectHooks.PlayOperateMessage = [](TPlayObject*, uint16_t, uint16_t, int32_t, int32_t, int32_t, TBaseObject*,
                                          int64_t, const char*, uint8_t* flag) -> uint8_t {
    ++calls;
    *flag = inherit;
    return false;
  };
  // A healing pool is the creature's notice: the hook that keeps it keeps the creature from it,
  // and its answer ends the turn's messages.
  EXPECT_FALSE(operate(10026, 40, 0, 0, {}, false, monster.Ident()));
  EXPECT_EQ(player.nIncHealing, 0);
  // Asked for, the creature's handling follows; the turn's messages go on.
  inherit = 1;
  EXPECT_TRUE(operate(10026, 40, 0, 0, {}, false, monster.Ident()));
  EXPECT_EQ(player.nIncHealing, 40);
  EXPECT_EQ(calls, 2);
  PlayObjectHooks = {};
  EXPECT_TRUE(operate(10026, 40, 0, 0, {}, false, monster.Ident()));
  EXPECT_EQ(player.nIncHealing, 80);
}

TEST_F(RequestDispatchTest, ANameQueryLooksTheActorUpFirst) {
  TAnimalObject far;
  TEnvirnoment* cave = make_map("cave");
  place(&far, cave, 20, 20);
  TAnimalObject dead, corpse, ghost;
  place(&dead, town, 20, 22);
  dead.boDeath = 1;
  place(&corpse, town, 22, 21);
  corpse.boDeath = 1;
  ghost.boGhost = 1;
  struct Case {
    const char* what;
    ObjectId id;
    uint16_t answer;  // 0: nothing
  };
  const Case cases[] = {
      {"an actor beside the point", monster.Ident(), 42},
      {"an actor away from the point", merchant.Ident(), 803},
      {"a number nobody bears", 0x00ABCDEF, 0},
      {"a dead actor away from the point", dead.Ident(), 803},
      {"a corpse beside the point", corpse.Ident(), 42},
      {"an actor on another map", far.Ident(), 803},
      {"a ghost", ghost.Ident(), 0},
      {"a freed actor", [] {
         TAnimalObject gone;
         return gone.Ident();
       }(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(operate(80, static_cast<int32_t>(c.id), 21, 20));
    const auto out = sent();
    if (c.answer == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].def.wIdent, c.answer);
    EXPECT_EQ(out[0].def.nId, static_cast<int32_t>(c.id));
  }
}

TEST_F(RequestDispatchTest, ARepairNamesAMerchantAndNothingElse) {
  FakeItems items;
  RecordingMerchants merchants;
  auto* item = new TUserItem;
  item->wStdIdx = static_cast<uint16_t>(items.add("Sword", 5));
  item->MakeIndex = 0x00020001;
  player.ItemList.Add(item);
  ClearLogQueues();
  // A player and a monster are no merchants: a forged number, logged.
  for (ObjectId id : {other.Ident(), monster.Ident()}) {
    EXPECT_TRUE(operate(1023, static_cast<int32_t>(id), 1, 2, "Sword"));
    EXPECT_TRUE(operate(1024, static_cast<int32_t>(id), 1, 2, "Sword"));
    EXPECT_TRUE(has_line(log_lines(), "request 1023 of Hero refused: " + std::to_string(id) + " names no NPC"));
  }
  EXPECT_TRUE(operate(1023, 0x00ABCDEF, 1, 2, "Sword"));
  EXPECT_TRUE(merchants.repairs.empty() && merchants.prices.empty());
  // The serial is N2 and N3 put together.
  EXPECT_TRUE(operate(1023, static_cast<int32_t>(merchant.Ident()), 1, 2, "Sword"));
  EXPECT_TRUE(operate(1024, static_cast<int32_t>(merchant.Ident()), 1, 2, "Sword"));
  EXPECT_EQ(merchants.repairs, std::vector<TBaseObject*>{&merchant});
  EXPECT_EQ(merchants.prices, std::vector<TBaseObject*>{&merchant});
}

TEST_F(RequestDispatchTest, TheRequestsTheDispatchAnswersItself) {
  EXPECT_TRUE(operate(1017));
  auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 1);
  EXPECT_TRUE(operate(2006, 7, 8, 9));
  out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 20006);
  EXPECT_EQ(out[0].def.nId, 7);
  EXPECT_EQ(out[0].def.wParam1, 8);
  EXPECT_EQ(out[0].def.wParam2, 9);
  EXPECT_TRUE(operate(2007, 7, 8, 9));
  EXPECT_EQ(sent()[0].def.wIdent, 20007);
  EXPECT_TRUE(operate(1033));
  EXPECT_EQ(sent()[0].def.wIdent, 711);
  town->nMiniMap = 101;
  EXPECT_TRUE(operate(1033));
  out = sent();
  EXPECT_EQ(out[0].def.wIdent, 710);
  EXPECT_EQ(out[0].def.wParam1, 101);
  ClearLogQueues();
  player.sCharName = "AVeryLongCharacter";
  EXPECT_TRUE(operate(1042));
  const auto lines = log_lines();
  ASSERT_FALSE(lines.empty());
  // 25 bytes in all.
  EXPECT_NE(lines.back().find("[非法数据] AVeryLongChara"_gbk), std::string::npos);
  EXPECT_EQ(lines.back().find("AVeryLongCharac"), std::string::npos);
  EXPECT_TRUE(operate(1009));
  EXPECT_EQ(player.boReconnect, 1);
  EXPECT_EQ(player.boSoftClose, 1);
}

}  // namespace
