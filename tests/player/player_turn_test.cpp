// The player's turn: the bounded message drain on the fake clock, crowding and its timings,
// game gold and the way home, the leading players, leaving (the scripts, the login server and
// 528), worn items no longer allowed, map HP, rates, paid time, the flaming sword and castles.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/animal_object.h"
#include "actors/guild_port.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/leading_players.h"
#include "player/player_fixture.h"
#include "player/player_services.h"
#include "shared/fake_lookups.h"
#include "shared/server_state.h"
#include "support/recording_scripts.h"

namespace {

constexpr uint16_t kUnhandled = 9999;  // no table takes it: the plug-in's hook sees it

// The plug-in's hook is a plain function pointer and can capture nothing, so the handler shares
// its clock, its delay, its call count and its answer with the tests through these globals.
FakeClock* g_clock = nullptr;
int64_t g_handler_ms = 0;
int g_handled = 0;
bool g_answer = true;

// Moving the fake clock inside the handler makes a message appear to take time. The returned
// answer decides whether the drain goes on to the next message.
uint8_t slow_handler(TPlayObject*, uint16_t, uint16_t, int32_t, int32_t, int32_t, TBaseObject*, int64_t, const char*,
                  uint8_t*) {
  ++g_handled;
  g_clock->advance(g_handler_ms);
  return g_answer;
}

// Registers itself for its own lifetime, so a test needs just a local one to catch what the player
// tells the login server and the other servers. The middle argument of SendToServerGroup is not
// recorded.
struct RecordingLinks : TPlayerLinks {
  RecordingLinks() { SetPlayerLinks(this); }
  ~RecordingLinks() override { SetPlayerLinks(nullptr); }
  void SendSessionClosed(std::string_view account, int32_t session) override {
    closed.emplace_back(std::string(account), session);
  }
  void SendToServerGroup(uint16_t ident, int32_t, std::string_view text) override {
    group.emplace_back(ident, std::string(text));
  }
  std::vector<std::pair<std::string, int32_t>> closed;
  std::vector<std::pair<uint16_t, std::string>> group;
};

class PlayerTurnTest : public PlayerTest {
protected:
  // The map manager has to exist before add_map, which adds to it, and the player needs a map
  // before it can take a turn. The leader references are global, so they are cleared here and
  // again in the destructor.
  PlayerTurnTest() {
    g_clock = &clock;
    MapManager = new TMapManager;
    town = add_map("town");
    home = add_map("home");
    player.sAccount = "acc";
    player.nSelectID = 42;
    make_alive(&player);
    put(&player, town, 20, 20);
    clear_leaders();
  }
  // Hooks, leaders, the map manager and the closing flag are all global state. One left set would
  // change the turns of the next test.
  ~PlayerTurnTest() override {
    PlayObjectHooks = {};
    clear_leaders();
    delete MapManager;
    MapManager = nullptr;
    ServerClosing = false;
  }

  static void clear_leaders() {
    for (ActorRef* r : {&HighLevelHuman, &HighPKHuman, &HighDCHuman, &HighMCHuman, &HighSCHuman, &HighOnlineHuman})
      r->clear();
  }

  TEnvirnoment* add_map(const std::string& name) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    // Cells run from 0 to 59 in both directions, so the places and home points used by the tests
    // must stay below 60.
    EXPECT_TRUE(envir->AllocCells(60, 60));
    MapManager->Add(envir);
    return envir;
  }
  // The maps keep only identities: an actor freed before them is simply not found there.
  static void put(TBaseObject* a, TEnvirnoment* envir, int x, int y) { place(a, envir, x, y); }

  // Queues messages the plug-in's hook handles, each taking the given time on the clock.
  void queue_slow(int count, int64_t ms) {
    // Resets the count as well as the delay, so g_handled counts from the latest call of this
    // helper.
    g_handler_ms = ms;
    g_handled = 0;
    PlayObjectHooks.PlayOperateMessage = slow_handler;
    for (int i = 0; i < count; ++i) player.SendMsg(&player, kUnhandled, 0, i, 0, 0, "");
  }

  // Turns every 100 ms while the crowd lasts; the crowd's age when the actor first moved.
  int64_t age_when_moved(TBaseObject* a, int64_t for_ms) {
    // A result of -1 means that the actor never moved within the time, and it fails the lower
    // bound that the callers check. The age is measured from the player's dwCrowdTick and not from
    // the start of the loop.
    const int32_t x = a->nCurrX, y = a->nCurrY;
    for (int64_t t = 0; t < for_ms; t += 100) {
      clock.advance(100);
      player.Run();
      if (a->nCurrX != x || a->nCurrY != y) return clock.tick_ms() - player.dwCrowdTick;
    }
    return -1;
  }

  TEnvirnoment* town = nullptr;
  TEnvirnoment* home = nullptr;
};

// The limit is checked between messages, so one that has begun is always finished. At 250 ms each,
// the first already spends the limit and two are left. At 150 ms each, the second may still start,
// but at 300 ms the third may not.
TEST_F(PlayerTurnTest, TheDrainStopsOnceTheTimeLimitIsSpentAndLeavesTheRestForTheNextTurn) {
  drain(&player);
  queue_slow(3, 250);
  player.Run();
  EXPECT_EQ(g_handled, 1);
  EXPECT_EQ(player.MsgCount(), 2);
  // 150 ms each: the second starts at 150 ms, within the limit; the third would start at 300.
  drain(&player);
  queue_slow(3, 150);
  player.Run();
  EXPECT_EQ(g_handled, 2);
  EXPECT_EQ(player.MsgCount(), 1);
  player.Run();
  EXPECT_EQ(g_handled, 3);
}

TEST_F(PlayerTurnTest, AMessageThatEndsTheDrainLeavesTheOthersForTheNextTurn) {
  drain(&player);
  // With no time spent per message, the time limit cannot be what stops this drain; only the
  // handler's false answer can.
  queue_slow(3, 0);
  g_answer = false;
  player.Run();
  // The answer is a global, so it is put back before the checks to keep later tests unaffected.
  g_answer = true;
  EXPECT_EQ(g_handled, 1);
  EXPECT_EQ(player.MsgCount(), 2);
}

TEST_F(PlayerTurnTest, OfTwoOnOneCellTheLastToMoveIsPushedOnceTheyStoodThereTenSeconds) {
  TAnimalObject deer;
  put(&deer, town, 20, 20);
  // The newest station tick marks the deer as the last to arrive, which makes it the one to be
  // pushed.
  deer.dwStationTick = clock.tick_ms();
  const int64_t age = age_when_moved(&deer, 30000);
  EXPECT_GT(age, 10000);
  // The upper bound allows 3 s for the next attempt after the crowd comes of age, plus the 100 ms
  // step of the helper.
  EXPECT_LE(age, 10000 + 3100);
  // Pushed one cell, in the direction drawn (0: north).
  EXPECT_EQ(deer.nCurrX, 20);
  EXPECT_EQ(deer.nCurrY, 19);
  EXPECT_EQ(player.nCurrY, 20);
}

// Three on a cell shorten the wait from ten seconds to three. The player's station tick is 5 s
// newer than those of the others, so this time the player itself is moved and both animals stay.
TEST_F(PlayerTurnTest, OfThreeOnOneCellOneIsPushedAfterThreeSecondsAndThePlayerMayBeIt) {
  TAnimalObject deer, hind;
  put(&deer, town, 20, 20);
  put(&hind, town, 20, 20);
  deer.dwStationTick = clock.tick_ms() - 5000;
  hind.dwStationTick = clock.tick_ms() - 5000;
  player.dwStationTick = clock.tick_ms();
  const int64_t age = age_when_moved(&player, 30000);
  EXPECT_GT(age, 3000);
  EXPECT_LE(age, 3000 + 3100);
  EXPECT_EQ(deer.nCurrY, 20);
  EXPECT_EQ(hind.nCurrY, 20);
}

// With all eight neighbours closed no push can succeed, so attempts are counted by their direction
// draw, which asks the random for a range of 8. The 40 s run covers the whole window and as much
// time again after it.
TEST_F(PlayerTurnTest, AfterTwentySecondsOfCrowdingNoPushIsTriedAnyMore) {
  TAnimalObject deer;
  put(&deer, town, 20, 20);
  // Nowhere to go: every push fails and the crowd stays.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) town->SetCellOpen(20 + dx, 20 + dy, false);
  std::vector<int64_t> tried_at;
  for (int64_t t = 0; t < 40000; t += 100) {
    // Remembers how many draws were made before this turn, so that only the new ones are dated
    // with the crowd's present age.
    const size_t asked = random.asked.size();
    clock.advance(100);
    player.Run();
    for (size_t i = asked; i < random.asked.size(); ++i)
      if (random.asked[i] == 8) tried_at.push_back(clock.tick_ms() - player.dwCrowdTick);
  }
  // Without this check the loop below would pass with no attempts at all.
  ASSERT_FALSE(tried_at.empty());
  for (int64_t age : tried_at) {
    EXPECT_GT(age, 10000);
    EXPECT_LT(age, 20000);
  }
  EXPECT_EQ(deer.nCurrY, 20);
}

// The interval must be exceeded: at 1000 ms nothing is taken, at 1001 ms it is. As 5 is less than
// the 10 due, the gold falls to 0 and not below, the deduction is switched off and the player is
// moved to its home point.
TEST_F(PlayerTurnTest, GameGoldRunningOutStopsTheDeductionAndSendsThePlayerHome) {
  player.sHomeMap = "home";
  player.nHomeX = 30;
  player.nHomeY = 31;
  player.nGameGold = 5;
  player.boDecGameGold = 1;
  player.nDecGameGold = 10;
  player.dwDecGameGoldTime = 1000;
  player.dwDecGameGoldTick = clock.tick_ms();
  clock.advance(1000);
  player.Run();
  EXPECT_EQ(player.nGameGold, 5);  // not more than the interval yet
  drain(&player);
  clock.advance(1);
  player.Run();
  EXPECT_EQ(player.nGameGold, 0);
  EXPECT_EQ(player.boDecGameGold, 0);
  EXPECT_EQ(player.PEnvir, home);
  EXPECT_EQ(player.nCurrX, 30);
  EXPECT_EQ(player.nCurrY, 31);
  // The client hears of the change on the next turn.
  EXPECT_EQ(messages_of(drain(&player), RM_GOLDCHANGED).size(), 1u);
}

// The gold goes 25, 15, 5 and then 0, when the third deduction finds too little. The map's
// interval is given in seconds: 2 s have passed at 2002 ms, on the second turn, and the third
// comes just 1001 ms later, so the 3 points are given once.
TEST_F(PlayerTurnTest, TimedGameGoldIsTakenWhileThereIsEnoughAndTheMapAddsGamePoints) {
  player.sHomeMap = "home";
  player.nGameGold = 25;
  player.boDecGameGold = 1;
  player.nDecGameGold = 10;
  player.dwDecGameGoldTime = 1000;
  player.dwDecGameGoldTick = clock.tick_ms();
  town->boINCGAMEPOINT = 1;
  town->nINCGAMEPOINTTIME = 2;
  town->nINCGAMEPOINT = 3;
  player.dwIncGamePointTick = clock.tick_ms();
  for (int i = 0; i < 3; ++i) {
    clock.advance(1001);
    player.Run();
  }
  EXPECT_EQ(player.nGameGold, 0);
  EXPECT_EQ(player.nGamePoint, 3);
  EXPECT_EQ(player.PEnvir, home) << "the third deduction found 5 left of 10";
}

// Each player claims or gives up the places on its own turn, so the order of the Run calls decides
// who leads. The admin has the higher level and PK value throughout, and the step from permission
// 6 to 5 is what lets it in.
TEST_F(PlayerTurnTest, APlayerOfPermissionSixOrMoreNeverLeads) {
  TPlayObject admin;
  admin.sCharName = "Admin";
  admin.btPermission = 6;
  make_alive(&admin);
  admin.Ability.Level = 90;
  admin.nPkPoint = 500;
  player.Ability.Level = 10;
  admin.Run();
  EXPECT_TRUE(HighLevelHuman.empty());
  EXPECT_TRUE(HighPKHuman.empty());
  EXPECT_TRUE(HighOnlineHuman.empty());
  player.Run();
  EXPECT_TRUE(HighLevelHuman.is(&player));
  EXPECT_TRUE(HighOnlineHuman.is(&player));
  // No PK points: no PK lead for an empty place.
  EXPECT_TRUE(HighPKHuman.empty());
  admin.btPermission = 5;
  admin.Run();
  EXPECT_TRUE(HighLevelHuman.is(&admin));
  EXPECT_TRUE(HighPKHuman.is(&admin));
  // A dead leader gives its places up.
  admin.boDeath = 1;
  admin.Run();
  EXPECT_TRUE(HighLevelHuman.empty());
  player.Run();
  EXPECT_TRUE(HighLevelHuman.is(&player));
}

// The notice to the client is the last block queued. The offline script still runs for a kick, but
// the login server is not told that the session is closed.
TEST_F(PlayerTurnTest, AKickedPlayerIsToldToGoAndBecomesAGhost) {
  RecordingScripts scripts;
  RecordingLinks links;
  player.boKicked = 1;
  player.Run();
  EXPECT_EQ(player.boGhost, 1);
  const auto out = sent();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back().def.wIdent, 528);
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@PlayOffLine"});
  EXPECT_TRUE(links.closed.empty());
}

// Both ways of leaving make a ghost but differ in what they report. The soft close runs
// @PlayOffLine and sends account "acc" with session 42; the client's request 1009 runs
// @PlayReconnection and sends nothing, so the count of closed sessions stays at 1.
TEST_F(PlayerTurnTest, LeavingOnTheClientsRequestTellsTheLoginServerOnceButReconnectingDoesNot) {
  RecordingScripts scripts;
  RecordingLinks links;
  player.boSoftClose = 1;
  player.Run();
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@PlayOffLine"});
  EXPECT_EQ(links.closed, (std::vector<std::pair<std::string, int32_t>>{{"acc", 42}}));
  EXPECT_EQ(player.boSessionClosedSent, 1);

  TPlayObject second;
  second.sCharName = "Second";
  make_alive(&second);
  put(&second, town, 25, 25);
  scripts.labels.clear();
  second.QueueClientRequest(TClientQueueMode::Append, 1009, 0, 0, 0, 0, "");
  second.Run();
  EXPECT_EQ(second.boGhost, 1);
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"@PlayReconnection"});
  EXPECT_EQ(links.closed.size(), 1u);
}

TEST_F(PlayerTurnTest, ClosingTheServerMakesThePlayerLeaveWithoutItsScripts) {
  RecordingScripts scripts;
  // Offline mode would normally hold the player back from leaving. The server's close overrides it
  // by forcing the close, and the scripts are skipped.
  player.boOffLineMode = 1;
  ServerClosing = true;
  player.Run();
  EXPECT_EQ(player.boForceClose, 1);
  EXPECT_EQ(player.boGhost, 1);
  EXPECT_TRUE(scripts.labels.empty());
}

// The player has to be taken off cell 20, 20 before the leave point overwrites its coordinates. In
// the other order the removal would look at 7, 8 and the old cell would keep its entry.
TEST_F(PlayerTurnTest, ALeavePointBecomesThePlayersSavedPlaceAndTheMapForgetsItsOldCell) {
  player.boForceClose = 1;
  player.boTriggerOffline = 0;
  player.boLeaveToPoint = 1;
  player.sLeavePointMap = "home";
  player.nLeavePointX = 7;
  player.nLeavePointY = 8;
  player.Run();
  EXPECT_EQ(player.sMapName.str(), "home");
  EXPECT_EQ(player.nCurrX, 7);
  EXPECT_EQ(player.nCurrY, 8);
  EXPECT_EQ(town->ActorAt(20, 20, false), nullptr);
}

// The flag works once: the turn clears it, forces the close and leaves. Both lines are read from
// the blocks sent to the gate and not from the player's queue, because a ghost has no further turn
// to deliver queued ones.
TEST_F(PlayerTurnTest, PaidTimeRunningOutTellsThePlayerAndEndsTheConnection) {
  RecordingScripts scripts;
  player.boPaidTimeOver = 1;
  drain(&player);
  player.Run();
  EXPECT_EQ(player.boPaidTimeOver, 0);
  EXPECT_EQ(player.boForceClose, 1);
  EXPECT_EQ(player.boGhost, 1);
  EXPECT_TRUE(scripts.labels.empty());
  // Told in the same turn, before it leaves.
  std::vector<std::string> lines;
  for (const auto& q : sent())
    if (q.has_def && q.def.wIdent == 100) lines.push_back(q.decoded());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("您的帐户充值时间已到期！！！"_gbk), std::string::npos);
  EXPECT_NE(lines[1].find("游戏被强行中断！！！"_gbk), std::string::npos);
}

// Refuses the item with serial 2 and allows the others, so two helmets of the same kind can meet
// different fates.
struct PickyPlayer : TPlayObject {
  bool IsWornItemAllowed(const TUserItem& item) override { return item.MakeIndex != 2; }
};

// The refused helmet moves to the bag and the allowed one stays in slot 5. The item with the
// unknown index 999 is logged and removed outright: the bag count of 1 shows that it was not moved
// there.
TEST_F(PlayerTurnTest, AWornItemThePlayerMayNoLongerWearGoesToTheBagOrTheGround) {
  FakeItems items;
  PickyPlayer p;
  make_alive(&p);
  put(&p, town, 40, 40);
  const auto helmet = static_cast<uint16_t>(items.add("Helmet", 15));
  p.UseItems[4].wStdIdx = helmet;
  p.UseItems[4].MakeIndex = 2;
  p.UseItems[5].wStdIdx = helmet;
  p.UseItems[5].MakeIndex = 3;
  p.UseItems[6].wStdIdx = 999;  // no such standard item
  p.UseItems[6].MakeIndex = 4;
  p.Run();
  EXPECT_TRUE(logged("the item of worn slot 6 (serial 4) names standard item 999, which no longer exists"));
  EXPECT_EQ(p.UseItems[4].wStdIdx, 0);
  EXPECT_EQ(p.UseItems[5].wStdIdx, helmet);
  EXPECT_EQ(p.UseItems[6].wStdIdx, 0);
  ASSERT_EQ(p.ItemList.Count(), 1);
  EXPECT_EQ(p.ItemList[0]->MakeIndex, 2);
  // A full bag: the item goes to the player's feet.
  for (int i = 0; i < 45; ++i) p.ItemList.Add(new TUserItem);
  // Puts a valid helmet back into slot 4 and gives it the refused serial, so the same rule fires
  // again, now with 46 items in the bag.
  p.UseItems[4] = p.UseItems[5];
  p.UseItems[4].MakeIndex = 2;
  p.Run();
  EXPECT_EQ(p.UseItems[4].wStdIdx, 0);
  int count = 0;
  EXPECT_NE(town->ItemAt(40, 40, count), nullptr);
}

// The third turn would bring 95 to 105 and is cut to the maximum of 100; the fourth adds nothing.
// The interval is in seconds, so turns 1001 ms apart each pass it.
TEST_F(PlayerTurnTest, AMapThatHealsAddsItsAmountEachIntervalUpToTheMaximum) {
  town->boINCHP = 1;
  town->nINCHPTIME = 1;
  town->nINCHPPOINT = 10;
  player.dwIncHPTick = clock.tick_ms();
  player.WAbility.MaxHP = 100;
  player.WAbility.HP = 75;
  std::vector<uint16_t> hp;
  for (int i = 0; i < 4; ++i) {
    clock.advance(1001);
    player.Run();
    hp.push_back(player.WAbility.HP);
  }
  EXPECT_EQ(hp, (std::vector<uint16_t>{85, 95, 100, 100}));
}

// A player that records the play-time lines of its billing periods.
struct BilledPlayer : TPlayObject {
  void WritePlayTimeLog() override { ++play_time_lines; }
  int play_time_lines = 0;
};

// The turn's steps that take or destroy, each on a fresh player on a map of its own: the turns
// run the given number of times, the given milliseconds apart, on the fake clock.
TEST_F(PlayerTurnTest, TheStepsThatTakeOrDestroyActOnlyWhenTheirSettingAndTimeSaySo) {
  FakeItems items;
  // The two items share the type 22 and differ in their last number, 127 against 10. This shows
  // that the prayer step picks by that number and not by type or slot.
  const auto prayer = static_cast<uint16_t>(items.add("Prayer", 22, 127));
  const auto ring = static_cast<uint16_t>(items.add("Ring", 22, 10));
  using Setup = std::function<void(BilledPlayer&, TEnvirnoment&)>;
  using Check = std::function<void(BilledPlayer&, const std::vector<TProcessMessage>&)>;
  struct Case {
    // A case is set up once, turned the given number of times with the clock moved on before each
    // turn, and then checked once with the messages of all its turns.
    const char* what;
    Setup setup;
    int turns;
    int64_t every_ms;
    Check check;
  };
  // Every case is put back to this tick, so a setup can write its timers relative to start and
  // expect the first turn at start plus every_ms.
  const int64_t start = clock.tick_ms();
  const auto idents_of = [](const std::vector<TProcessMessage>& msgs, uint16_t ident) {
    return static_cast<size_t>(
        std::count_if(msgs.begin(), msgs.end(), [&](const TProcessMessage& m) { return m.wIdent == ident; }));
  };
  const Case cases[] = {
      {"the spirit prayer takes the worn prayer items and starts the mutiny",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boSpiritMutiny = true;
         p.boPrayerSuite = 1;
         p.UseItems[7] = TUserItem{71, prayer, 100, 100, {}};
         p.UseItems[8] = TUserItem{72, ring, 100, 100, {}};
       },
       1, 10,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         EXPECT_EQ(p.UseItems[7].wStdIdx, 0);
         EXPECT_EQ(p.UseItems[8].wStdIdx, ring);
         EXPECT_EQ(p.boPrayerSuite, 0);
         // The tick stores when the mutiny ends, not when it began.
         EXPECT_EQ(dwSpiritMutinyTick, clock.tick_ms() + Config.nSpiritMutinyTime);
       }},
      {"without the spirit setting the prayer items stay",
       [&](BilledPlayer& p, TEnvirnoment&) {
         p.boPrayerSuite = 1;
         p.UseItems[7] = TUserItem{71, prayer, 100, 100, {}};
       },
       1, 10,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         EXPECT_EQ(p.UseItems[7].wStdIdx, prayer);
         EXPECT_EQ(dwSpiritMutinyTick, 0);
       }},
      {"hunger at its end takes a hundredth of the HP each second",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boHungerSystem = true;
         Config.boHungerDecHP = true;
         make_alive(&p, 300);
         p.nHungerStatus = 0;
       },
       2, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         // The hundredth is a whole-number division, which is why 297 gives 2.
         EXPECT_EQ(p.WAbility.HP, 295);  // 300 - 3, then 297 - 2
       }},
      {"hunger counts down and a new level recalculates the abilities",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boHungerSystem = true;
         // Going from 2000 to 1999 crosses into another hunger level, which is what queues message
         // 10777. The HP stays at 100, because hunger hurts only once it has run out.
         p.nHungerStatus = 2000;
       },
       1, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>& msgs) {
         EXPECT_EQ(p.nHungerStatus, 1999);
         EXPECT_EQ(p.WAbility.HP, 100);
         EXPECT_EQ(idents_of(msgs, 10777), 1u);
       }},
      {"without the hunger system nothing is eaten",
       [&](BilledPlayer& p, TEnvirnoment&) { p.nHungerStatus = 0; }, 2, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(p.WAbility.HP, 100); }},
      {"a map that hurts takes its amount once each interval",
       [&](BilledPlayer& p, TEnvirnoment& map) {
         map.boDECHP = 1;
         map.nDECHPTIME = 2;
         map.nDECHPPOINT = 7;
         // The interval is 2 s and the turns come at 1001, 2002 and 3003 ms, so only the second
         // one takes the 7 points.
         p.dwDecHPTick = start;
       },
       3, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(p.WAbility.HP, 93); }},
      {"a map that takes game gold takes it each interval and the client is told",
       [&](BilledPlayer& p, TEnvirnoment& map) {
         map.boDECGAMEGOLD = 1;
         map.nDECGAMEGOLDTIME = 1;
         map.nDECGAMEGOLD = 4;
         p.nGameGold = 10;
         p.dwDecGameGoldTick = start;
       },
       1, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>& msgs) {
         EXPECT_EQ(p.nGameGold, 6);
         EXPECT_EQ(idents_of(msgs, RM_GOLDCHANGED), 1u);
       }},
      {"a map that gives game gold gives it each interval",
       [&](BilledPlayer& p, TEnvirnoment& map) {
         map.boINCGAMEGOLD = 1;
         map.nINCGAMEGOLDTIME = 1;
         map.nINCGAMEGOLD = 5;
         p.nGameGold = 10;
         p.dwIncGameGoldTick = start;
       },
       2, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(p.nGameGold, 20); }},
      {"a renewed player's name colour steps each interval",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boReNewChangeColor = true;
         p.btReLevel = 1;
         // One interval passes, so the colour index goes from 0 to 1 and the name takes the entry
         // of that index from the configured colours.
         p.dwNameColorTick = start;
       },
       1, 2001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         EXPECT_EQ(p.nNameColorIdx, 1);
         EXPECT_EQ(p.btNameColor, Config.ReNewNameColor[1]);
       }},
      {"a player never renewed keeps its colour",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boReNewChangeColor = true;
         p.dwNameColorTick = start;
       },
       1, 2001, [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(p.nNameColorIdx, 0); }},
      {"offline play gains its experience each minute",
       [&](BilledPlayer& p, TEnvirnoment&) {
         p.boOffLineMode = p.boAutoExp = 1;
         p.nAutoExpValue = 50;
         p.Ability.MaxExp = 1000;  // short of a level
         // Ten minutes of offline play are allowed, so the second turn, exactly 60000 ms after the
         // start, pays the 50 once and does not end the mode.
         p.dwAutoExpTime = 600000;
         p.dwAutoExpTick = p.dwAutoExpStartTick = start;
       },
       2, 30000,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         EXPECT_EQ(uint32_t{p.Ability.Exp}, 50u);
         EXPECT_EQ(p.boOffLineMode, 1);
       }},
      {"offline play ends once its time is over",
       [&](BilledPlayer& p, TEnvirnoment&) {
         p.boOffLineMode = p.boAutoExp = p.boTriggerOffline = 1;
         p.nAutoExpValue = 50;
         // The allowed time is over after 1001 ms, well before the first minute is full, so the
         // mode ends with no experience gained.
         p.dwAutoExpTime = 1000;
         p.dwAutoExpTick = p.dwAutoExpStartTick = start;
       },
       1, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         EXPECT_EQ(p.boOffLineMode, 0);
         EXPECT_EQ(p.boAutoExp, 0);
         EXPECT_EQ(p.boTriggerOffline, 0);
         EXPECT_EQ(uint32_t{p.Ability.Exp}, 0u);
       }},
      {"timed experience comes each interval",
       [&](BilledPlayer& p, TEnvirnoment&) {
         p.nTimedExpValue = 30;
         // The turns come at 2001, 4002 and 6003 ms, and the last is the first beyond 5000, so 30
         // is gained once.
         p.dwTimedExpInterval = 5000;
         p.dwTimedExpTick = start;
       },
       3, 2001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(uint32_t{p.Ability.Exp}, 30u); }},
      {"timed experience for safe areas only is not had outside one",
       [&](BilledPlayer& p, TEnvirnoment&) {
         p.nTimedExpValue = 30;
         p.dwTimedExpInterval = 5000;
         p.dwTimedExpTick = start;
         // The schedule is that of the case before, which did pay, so the flag alone makes the
         // difference here.
         p.boTimedExpInSafeOnly = 1;
       },
       3, 2001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(uint32_t{p.Ability.Exp}, 0u); }},
      {"night billing starts a new period in the first half minute of the half-fee hour",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boDiscountForNightTime = true;
         Config.nHalfFeeStart = 22;
         clock.set_now(EncodeDateTime({2024, 5, 1, 22, 0, 5, 0}));
         // Online for more than a minute when the half-fee hour begins, so one line is written and
         // the logon tick restarts at now, which opens the new period.
         p.dwLogonTick = start - 70000;
       },
       1, 1001,
       [&](BilledPlayer& p, const std::vector<TProcessMessage>&) {
         EXPECT_EQ(p.play_time_lines, 1);
         EXPECT_EQ(p.dwLogonTick, clock.tick_ms());
       }},
      {"night billing waits for a player online less than a minute",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boDiscountForNightTime = true;
         Config.nHalfFeeStart = 22;
         clock.set_now(EncodeDateTime({2024, 5, 1, 22, 0, 5, 0}));
         p.dwLogonTick = start;
       },
       1, 1001, [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(p.play_time_lines, 0); }},
      {"night billing is over after the first half minute",
       [&](BilledPlayer& p, TEnvirnoment&) {
         Config.boDiscountForNightTime = true;
         Config.nHalfFeeStart = 22;
         // The hour still matches, but second 40 lies past the first 30.
         clock.set_now(EncodeDateTime({2024, 5, 1, 22, 0, 40, 0}));
         p.dwLogonTick = start - 70000;
       },
       1, 1001, [&](BilledPlayer& p, const std::vector<TProcessMessage>&) { EXPECT_EQ(p.play_time_lines, 0); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The configuration, the mutiny tick and the clock are shared by all cases, so they are reset
    // before the setup runs; afterwards they would wipe out what it set.
    ResetConfigToDefaults();
    dwSpiritMutinyTick = 0;
    clock.set_tick(start);
    TEnvirnoment* map = add_map("case" + std::to_string(++n));
    BilledPlayer p;
    p.sCharName = "P" + std::to_string(n);
    make_alive(&p);
    put(&p, map, 20, 20);
    c.setup(p, *map);
    std::vector<TProcessMessage> msgs;
    for (int i = 0; i < c.turns; ++i) {
      clock.advance(c.every_ms);
      p.Run();
      // Messages are taken after each turn and not at the end, because the next turn would handle
      // those still queued and they would never be counted.
      for (TProcessMessage& m : take_messages(&p)) msgs.push_back(std::move(m));
    }
    c.check(p, msgs);
    map->DeleteFromMap(20, 20, &p);
  }
  dwSpiritMutinyTick = 0;
}

// The rate times are counted in seconds. The first turn brings them from 1 and 2 to 0 and 1, so
// the experience rate ends with a single line to the player; the power rate follows one second
// later.
TEST_F(PlayerTurnTest, ARateWhoseTimeRunsOutReturnsToOneHundredTheNextSecond) {
  player.nKillMonExpRate = 300;
  player.nKillMonExpRateTime = 1;
  player.nPowerRate = 200;
  player.nPowerRateTime = 2;
  player.dwRateTick = clock.tick_ms();
  drain(&player);
  clock.advance(1001);
  player.Run();
  EXPECT_EQ(player.nKillMonExpRate, 100);
  EXPECT_EQ(player.nPowerRate, 200);
  auto lines = messages_of(drain(&player), RM_SYSMESSAGE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].sText.find("经验倍数恢复正常..."_gbk), std::string::npos);
  clock.advance(1001);
  player.Run();
  EXPECT_EQ(player.nPowerRate, 100);
}

TEST_F(PlayerTurnTest, TheFlamingSwordEndsTwentySecondsAfterItWasArmed) {
  player.boStrikeFlag7 = 1;
  player.dwFireSwordTick = clock.tick_ms();
  clock.advance(20000);
  player.Run();
  EXPECT_EQ(player.boStrikeFlag7, 1);
  // Empties the record of blocks so that the search below sees only what the final turn sends.
  sent();
  clock.advance(1);
  player.Run();
  EXPECT_EQ(player.boStrikeFlag7, 0);
  bool raw = false;
  // The end of the strike reaches the client as bare text without a message header, so blocks with
  // has_def set are passed over.
  for (const auto& q : sent()) raw = raw || (!q.has_def && q.text == "+UFIR");
  EXPECT_TRUE(raw);
}

TEST_F(PlayerTurnTest, APlugInSeesEveryTurnAndItsFailureStopsNoUpkeep) {
  static int turns = 0;
  // A lambda without captures can become the hook's function pointer and still use a static. The
  // static outlives the test, so it is set back to 0 for a repeated run.
  turns = 0;
  PlayObjectHooks.PlayObjectRun = [](TPlayObject*) {
    if (++turns == 2) throw std::runtime_error("the plug-in failed");
  };
  player.boStrikeFlag7 = 1;
  player.dwFireSwordTick = clock.tick_ms();
  player.Run();
  clock.advance(20001);
  player.Run();
  EXPECT_EQ(turns, 2);
  EXPECT_EQ(player.boStrikeFlag7, 0);  // the upkeep after the hook still ran
}

// The tick is a moment in the future, not a start time: nothing happens before it, and the label
// runs at 501 ms. The extra turn at the same tick shows that it fires once. The recorded label
// carries the name of the NPC it runs for.
TEST_F(PlayerTurnTest, ATimedLabelRunsOnceItsTickHasPassed) {
  RecordingScripts scripts;
  TAnimalObject npc;
  npc.sCharName = "Guide";
  player.boTimeGoto = 1;
  player.dwTimeGotoTick = clock.tick_ms() + 500;
  player.sTimeGotoLabel = "@next";
  player.TimeGotoNpc = &npc;
  player.Run();
  EXPECT_TRUE(scripts.labels.empty());
  clock.advance(501);
  player.Run();
  player.Run();
  EXPECT_EQ(scripts.labels, std::vector<std::string>{"Guide:@next"});
}

// A castle at war whose palace is the town.
struct WarCastle : TPlayerCastle {
  std::string Name() const override { return "Castle"; }
  std::string HomeMap() const override { return "town"; }
  int32_t HomeX() const override { return 0; }
  int32_t HomeY() const override { return 0; }
  bool WarRunning() const override { return war; }
  const TEnvirnoment* PalaceEnvir() const override { return palace; }
  bool IsMasterGuild(const TGUild* g) const override { return g == owner; }
  bool IsAttackGuild(const TGUild* g) const override { return g == attacker; }
  bool CanTakeOver(TGUild*) override { return true; }
  void SetOwner(TGUild* g) override { owner = g; }
  int WarGuildCount() const override { return 1; }
  void StopWar() override { war = false; }
  bool war = true;
  const TEnvirnoment* palace = nullptr;
  const TGUild* owner = nullptr;
  const TGUild* attacker = nullptr;
};

// The castle, and the guild port that names every guild "Lions".
struct OneCastle : TPlayerCastles, TGuildPort {
  OneCastle() {
    SetPlayerCastles(this);
    SetGuildPort(this);
  }
  ~OneCastle() override {
    SetPlayerCastles(nullptr);
    SetGuildPort(nullptr);
  }
  // Any position belongs to the one castle, so the player's place matters only through the palace
  // map.
  TPlayerCastle* CastleAtPosition(const TBaseObject*) override { return &castle; }
  std::string GuildName(const TGUild&) const override { return "Lions"; }
  WarCastle castle;
};

TEST_F(PlayerTurnTest, AnAttackerOnThePalaceMapOfACastleAtWarTakesIt) {
  OneCastle castles;
  RecordingLinks links;
  // The guilds are not in this library: a guild here is only an address nobody reads through.
  alignas(8) static char guild[8];
  auto* lions = reinterpret_cast<TGUild*>(guild);
  castles.castle.palace = town;
  castles.castle.attacker = lions;
  player.MyGuild = lions;
  // The castle step runs once a second, so the clock has to pass 1000 ms before the turn. The
  // guild then owns the castle, the war is stopped, and message 211 carries its name to the other
  // servers.
  clock.advance(1001);
  player.Run();
  EXPECT_EQ(castles.castle.owner, lions);
  EXPECT_FALSE(castles.castle.war);
  EXPECT_EQ(links.group, (std::vector<std::pair<uint16_t, std::string>>{{211, "Lions"}}));
  EXPECT_EQ(player.btAreaMode, 1);
  // The war over, the next second the area is no war zone.
  clock.advance(1001);
  player.Run();
  EXPECT_EQ(player.btAreaMode, 0);
  // The guild is no real object and its port goes away with this test's locals, before the fixture
  // destroys the player, so the player must not keep the pointer.
  player.MyGuild = nullptr;
}

}  // namespace
