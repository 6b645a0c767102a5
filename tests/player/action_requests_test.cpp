// The movement and combat requests through the player's dispatch: the answers, the pause
// between kinds of action and each action's own pause, early requests put back into the queue
// against those refused as over-speed, the kick, the small-delay shortcuts, the struck lock, the
// spell request's refusals and switches, the attack form without an attack, the butcher's
// stroke, a blocked step, and a flood of requests from one client.
#include <algorithm>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "player/client_requests.h"
#include "player/player_fixture.h"
#include "shared/codec.h"
#include "shared/fake_lookups.h"
#include "shared/logs.h"
#include "shared/message_texts.h"

namespace {

enum : uint16_t { kWalk = 3011, kRun = 3013, kTurn = 3010, kSit = 3012, kHit = 3014, kHeavyHit = 3015, kSpell = 3017,
                  kNoAttack = 3038, kButcher = 1007 };

int32_t pos(int x, int y) { return (x & 0xFFFF) | (y << 16); }

class ActionRequestTest : public PlayerTest {
protected:
  ActionRequestTest() {
    town = make_map("town", 60, 60);
    place(&player, town, 20, 20);
    player.btDirection = 2;
    // Long past every pause.
    clock.advance(10000);
    drain(&player);
  }
  ~ActionRequestTest() override { PlayObjectHooks = {}; }

  // A request of the player's client as its queue hands it over.
  bool request(uint16_t ident, int32_t n1 = 0, int32_t n2 = 0, uint16_t p = 0, int32_t n3 = 0) {
    TProcessMessage m = queued_message(ident, p, n1, n2, n3, player.Ident(), true);
    return player.Operate(m);
  }
  bool walk(int x, int y) { return request(kWalk, x, y); }
  // A request queued as the world engine queues it from the client's message.
  void from_client(uint16_t ident, int32_t id, uint16_t p2 = 0) {
    TDefMessage m = MakeDefMsg(ident, id, 0, p2, 0);
    QueueClientMessage(&player, &m, {}, nullptr);
  }

  // The due messages of the queue handed to the dispatch as the turn does, until one stops it.
  int operate_due() {
    int taken = 0;
    TProcessMessage m;
    while (player.TakeMessage(m)) {
      ++taken;
      if (!player.Operate(m)) break;
    }
    return taken;
  }

  // The raw answers sent since the last look ("+GOOD/", "+FAIL/", ...) without their ticks.
  std::vector<std::string> answers() {
    std::vector<std::string> out;
    for (const auto& m : sent()) {
      if (m.has_def) continue;
      const size_t slash = m.text.find('/');
      out.push_back(slash == std::string::npos ? m.text : m.text.substr(0, slash + 1));
    }
    return out;
  }

  // The delayed copies of a request waiting in the queue, with their due ticks.
  std::vector<TQueuedMessage*> requeued(uint16_t ident) {
    std::vector<TQueuedMessage*> out;
    for (size_t i = 0; i < player.MsgList.size(); ++i) {
      auto& m = const_cast<TQueuedMessage&>(player.MsgList.at(i));
      if (m.wIdent == ident && m.boDelayed) out.push_back(&m);
    }
    return out;
  }
  int queued(uint16_t ident) {
    int n = 0;
    for (size_t i = 0; i < player.MsgList.size(); ++i) n += player.MsgList.at(i).wIdent == ident;
    return n;
  }

  TEnvirnoment* town = nullptr;
};

TEST_F(ActionRequestTest, AWalkOneStepAwayIsAnsweredGoodAndTheWalkThatComesTooEarlyGoesBackIntoTheQueue) {
  EXPECT_TRUE(walk(21, 20));
  EXPECT_EQ(player.nCurrX, 21);
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
  EXPECT_EQ(player.nActionCount, 1);

  clock.advance(570);
  EXPECT_FALSE(walk(22, 20)) << "a request put back stops the turn's messages";
  EXPECT_EQ(player.nCurrX, 21);
  EXPECT_TRUE(answers().empty());
  const auto copies = requeued(kWalk);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->dwDueTick, GetTickCount() + 30);
  EXPECT_EQ(copies[0]->boFromClient, 0);

  // The copy comes late and skips the pauses.
  clock.advance(30);
  operate_due();
  EXPECT_EQ(player.nCurrX, 22);
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
}

// What an early walk gets by the walks still waiting behind it (the limit is 1).
TEST_F(ActionRequestTest, AnEarlyWalkIsPutBackWhileFewerWaitThanTheLimitAndCountsAsOverSpeedOtherwise) {
  struct Case {
    const char* name;
    int waiting;
    bool requeued;
    std::vector<std::string> answers;
    int over_speed;
  };
  const Case cases[] = {
      {"none waiting", 0, true, {}, 0},
      {"one waiting", 1, false, {"+FAIL/"}, 1},
      {"three waiting", 3, false, {"+FAIL/"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.MsgList.clear();
    player.nOverSpeedCount = 0;
    player.dwMoveTick = GetTickCount() - 570;
    for (int i = 0; i < c.waiting; ++i) player.QueueClientRequest(TClientQueueMode::Append, kWalk, 0, 22, 20, 0, {});
    EXPECT_EQ(walk(player.nCurrX + 1, 20), !c.requeued);
    EXPECT_EQ(requeued(kWalk).size(), c.requeued ? 1u : 0u);
    EXPECT_EQ(answers(), c.answers);
    EXPECT_EQ(player.nOverSpeedCount, c.over_speed);
  }
}

TEST_F(ActionRequestTest, PastTheToleratedOverSpeedCountTheKickClosesThePlayerAndTheLogNamesIt) {
  struct Case {
    bool kick, log;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.kick) + std::to_string(c.log));
    Config.boKickOverSpeed = c.kick;
    Config.boViewHackMessage = c.log;
    player.nOverSpeedCount = 0;
    player.boForceClose = 0;
    ClearLogQueues();
    for (int i = 1; i <= 10; ++i) {
      drain(&player);
      player.dwMoveTick = GetTickCount() - 300;
      player.QueueClientRequest(TClientQueueMode::Append, kWalk, 0, 22, 20, 0, {});
      walk(21, 20);
      EXPECT_EQ(player.boForceClose != 0, c.kick && i >= 5) << i;
    }
    EXPECT_EQ(player.nOverSpeedCount, 10);
    const auto log = TakeMainLog();
    int lines = 0;
    for (const auto& l : log) lines += l.find("[行走超速] Hero 间隔:300 数量:1"_gbk) != std::string::npos;
    // Six refusals past the tolerated count, within one second: the client caused them, so the
    // log takes as many as its limiter lets through in a second.
    EXPECT_EQ(lines, c.log ? kLimitedLinesPerSecond : 0);
  }
}

TEST_F(ActionRequestTest, ATurnALittleEarlyIsAnsweredAtOnceAndOneFarTooEarlyGoesBackIntoTheQueue) {
  struct Case {
    int early_ms;
    std::vector<std::string> answers;
    bool requeued;
  };
  const Case cases[] = {{5, {"+GOOD/"}, false}, {50, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.early_ms);
    drain(&player);
    player.dwTurnTick = GetTickCount() - (Config.nTurnIntervalTime - c.early_ms);
    EXPECT_EQ(request(kTurn, 20, 20, 4), !c.requeued);
    EXPECT_EQ(player.btDirection, 2) << "an early turn does not turn";
    EXPECT_EQ(answers(), c.answers);
    EXPECT_EQ(requeued(kTurn).size(), c.requeued ? 1u : 0u);
  }
  clock.advance(600);
  EXPECT_TRUE(request(kTurn, 20, 20, 4));
  EXPECT_EQ(player.btDirection, 4);
}

// Each action in the first 100 ms after a blow waits the rest of them.
TEST_F(ActionRequestTest, EveryActionInTheFirstHundredMillisecondsAfterABlowWaitsTheRest) {
  TUserMagic* magic = new TUserMagic;
  static TMagic fire;
  fire.MagId = 1;
  fire.MagName = "Fire";
  magic->MagicInfo = &fire;
  magic->wMagIdx = 1;
  player.MagicList.Add(magic);
  struct Case {
    uint16_t ident;
    int32_t n1, n2;
    uint16_t p;
  };
  const Case cases[] = {{kWalk, 21, 20, 0}, {kRun, 22, 20, 0}, {kHit, 20, 20, 2}, {kSpell, 25, 25, 1}, {kTurn, 20, 20, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident);
    drain(&player);
    player.dwStruckTick = GetTickCount() - 60;
    EXPECT_FALSE(request(c.ident, c.n1, c.n2, c.p));
    const auto copies = requeued(c.ident);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->dwDueTick, GetTickCount() + 40);
    EXPECT_EQ(player.nCurrX, 20);
  }
  Config.boDisableStruck = true;
  drain(&player);
  EXPECT_TRUE(walk(21, 20));
}

TEST_F(ActionRequestTest, ASpellOfAnUnlearnedMagicFailsAndASwitchWhoseSkillIsNotInPlaceChangesNothing) {
  EXPECT_TRUE(request(kSpell, 25, 25, 12));
  EXPECT_EQ(answers(), std::vector<std::string>{"+FAIL/"});

  static TMagic thrust;
  thrust.MagId = 12;
  thrust.MagName = "Thrust";
  auto* magic = new TUserMagic{&thrust, 12, 0, 0, 0};
  player.MagicList.Add(magic);
  // Learned, but the ability rebuild has not yet put it among the skills.
  EXPECT_TRUE(request(kSpell, 25, 25, 12));
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
  EXPECT_EQ(player.boThrust, 0);

  player.RecalcAbility();
  drain(&player);
  sent();
  EXPECT_TRUE(request(kSpell, 25, 25, 12));
  EXPECT_EQ(player.boThrust, 1);
  EXPECT_EQ(answers(), (std::vector<std::string>{"+LNG", "+GOOD/"}));
  EXPECT_TRUE(request(kSpell, 25, 25, 12));
  EXPECT_EQ(player.boThrust, 0);
  EXPECT_EQ(answers(), (std::vector<std::string>{"+ULNG", "+GOOD/"}));
}

TEST_F(ActionRequestTest, TheAttackFormWithoutAnAttackIsAnsweredGoodAndCountsAsAnAction) {
  TPlayObject viewer;
  viewer.nGateIdx = player.nGateIdx;
  place(&viewer, town, 22, 20);
  player.SearchViewRange();
  viewer.SearchViewRange();
  drain(&viewer);
  drain(&player);
  sent();
  EXPECT_TRUE(request(kNoAttack, 20, 20, 2));
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
  EXPECT_EQ(player.nActionCount, 1);
  EXPECT_TRUE(drain(&viewer).empty()) << "no attack was shown";
  // An attack form does: the same checks and an attack the viewer sees.
  clock.advance(1000);
  EXPECT_TRUE(request(kHit, 20, 20, 2));
  EXPECT_EQ(of(drain(&viewer), RM_HIT).size(), 1u);
}

TEST_F(ActionRequestTest, AnAttackInNoDirectionIsRefusedUncountedAndLoggedThroughTheLimiter) {
  for (const uint16_t dir : {uint16_t{8}, uint16_t{200}, uint16_t{65535}}) {
    SCOPED_TRACE(dir);
    ClearLogQueues();
    const int64_t hit_tick = player.dwHitTick;
    EXPECT_TRUE(request(kHit, 20, 20, dir));  // answered, and the turn goes on
    EXPECT_EQ(answers(), std::vector<std::string>{"+FAIL/"});
    EXPECT_EQ(player.nActionCount, 0);
    EXPECT_EQ(player.dwHitTick, hit_tick);
    EXPECT_EQ(player.btDirection, 2);
    const auto log = TakeMainLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("request 3014 of Hero refused: no direction " + std::to_string(dir)), std::string::npos);
  }
  // A flood of them is held to what the limiter lets through.
  ClearLogQueues();
  for (int i = 0; i < 100; ++i) request(kHit, 20, 20, 9);
  EXPECT_LE(TakeMainLog().size(), static_cast<size_t>(kLimitedLinesPerSecond + 1));
}

TEST_F(ActionRequestTest, TwoAttacksOfOneFormAreNotHeldByThePauseBetweenKindsAndAnotherFormIs) {
  EXPECT_TRUE(request(kHit, 20, 20, 2));
  player.dwHitTick -= 1000;  // only the pause between kinds is in question
  clock.advance(100);
  EXPECT_TRUE(request(kHit, 20, 20, 2));
  player.dwHitTick -= 1000;
  clock.advance(100);
  int64_t delay = 0;
  EXPECT_FALSE(player.ClientHitXY(kHeavyHit, 20, 20, 2, false, delay));
  EXPECT_EQ(delay, Config.nActionIntervalTime - 100);
}

TEST_F(ActionRequestTest, ARunAfterAnAttackInANewDirectionWaitsTheLongerPause) {
  struct Case {
    const char* name;
    uint8_t dir_after_hit;
    int64_t pause;
  };
  const Case cases[] = {{"same direction", 2, 350}, {"new direction", 4, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.advance(2000);
    player.btDirection = 2;
    ASSERT_TRUE(request(kHit, player.nCurrX, 20, 2));
    player.btDirection = c.dir_after_hit;
    clock.advance(300);
    int64_t delay = 0;
    EXPECT_FALSE(player.ClientRunXY(kRun, player.nCurrX + 2, 20, 0, delay));
    EXPECT_EQ(delay, c.pause - 300);
  }
}

TEST_F(ActionRequestTest, FourEarlyWalksWithSmallDelaysThenALargeOneStartTheWalkPauseAgain) {
  int64_t delay = 0;
  const int64_t start = GetTickCount();
  player.dwMoveTick = start;
  for (int i = 0; i < 4; ++i) {
    clock.set_tick(start + 500);
    player.dwLastActionTick = 0;
    EXPECT_FALSE(player.ClientWalkXY(kWalk, 21, 20, false, delay));
    EXPECT_EQ(delay, 100);
  }
  clock.set_tick(start + 300);
  EXPECT_FALSE(player.ClientWalkXY(kWalk, 21, 20, false, delay));
  EXPECT_EQ(delay, 200) << "a third of the walk pause";
  EXPECT_EQ(player.dwMoveTick, start + 300);
  EXPECT_EQ(player.nMoveCount, 0);
  // The same large delay alone keeps its value and leaves the counter at 0.
  clock.set_tick(start + 400);
  EXPECT_FALSE(player.ClientWalkXY(kWalk, 21, 20, false, delay));
  EXPECT_EQ(delay, 500);
  EXPECT_EQ(player.nMoveCount, 0);
}

TEST_F(ActionRequestTest, HitSpeedShortensTheAttackPauseToNothingAndANegativeOneLengthensIt) {
  struct Case {
    int8_t speed;
    int64_t pause;
  };
  for (const Case c : {Case{36, 0}, Case{40, 0}, Case{0, 900}, Case{-4, 1000}}) {
    SCOPED_TRACE(c.speed);
    player.nHitSpeed = c.speed;
    player.dwHitTick = GetTickCount();
    player.dwLastActionTick = 0;
    int64_t delay = 0;
    EXPECT_EQ(player.ClientHitXY(kHit, 20, 20, 2, false, delay), c.pause == 0);
    EXPECT_EQ(delay, c.pause);
  }
}

TEST_F(ActionRequestTest, AStepIntoAWallOrOntoAnotherIsRefusedAndAWalkTowardAFarCellStepsOnceAndFails) {
  TAnimalObject blocker;
  blocker.btRaceServer = RC_MONSTER;
  place(&blocker, town, 21, 20);
  EXPECT_TRUE(walk(21, 20));
  EXPECT_EQ(answers(), std::vector<std::string>{"+FAIL/"});
  EXPECT_EQ(player.nCurrX, 20);
  EXPECT_EQ(player.nMoveCount, 0);

  clock.advance(1000);
  town->SetCellOpen(20, 21, false);
  EXPECT_TRUE(walk(20, 21));
  EXPECT_EQ(answers(), std::vector<std::string>{"+FAIL/"});
  EXPECT_EQ(player.nCurrY, 20);

  clock.advance(1000);
  EXPECT_TRUE(walk(20, 17));
  EXPECT_EQ(answers(), std::vector<std::string>{"+FAIL/"});
  EXPECT_EQ(player.nCurrY, 19) << "one step toward it, no more";
}

TEST_F(ActionRequestTest, AButcherStrokeIsNeverAnsweredUnlessItComesEarly) {
  TAnimalObject deer;
  deer.btRaceServer = RC_ANIMAL;
  deer.boAnimal = 1;
  deer.boDeath = 1;
  place(&deer, town, 21, 20);
  EXPECT_TRUE(request(kButcher, ActorParam(&deer), 21, 2, 20));
  EXPECT_TRUE(answers().empty());
  EXPECT_LT(deer.nButcherLeft, 50);

  // Early: a small delay gets "+GOOD/", a large one goes back into the queue, over the limit "+FAIL/".
  player.dwTurnTick = GetTickCount() - (Config.nTurnIntervalTime - 5);
  EXPECT_TRUE(request(kButcher, ActorParam(&deer), 21, 2, 20));
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
  player.dwTurnTick = GetTickCount();
  EXPECT_FALSE(request(kButcher, ActorParam(&deer), 21, 2, 20));
  EXPECT_EQ(requeued(kButcher).size(), 1u);
  EXPECT_TRUE(request(kButcher, ActorParam(&deer), 21, 2, 20));
  EXPECT_EQ(answers(), std::vector<std::string>{"+FAIL/"});
}

TEST_F(ActionRequestTest, ACorpseGivesItsBagAndBecomesASkeletonAfterEnoughStrokes) {
  TAnimalObject deer;
  deer.btRaceServer = RC_ANIMAL;
  deer.boAnimal = 1;
  deer.boDeath = 1;
  deer.nMeatQuality = 5000;
  place(&deer, town, 21, 20);
  deer.ItemList.Add(new TUserItem{});
  int strokes = 0;
  while (!deer.boSkeleton && strokes < 20) {
    clock.advance(1000);
    request(kButcher, ActorParam(&deer), 21, 2, 20);
    ++strokes;
  }
  EXPECT_GE(strokes, 3);
  EXPECT_LE(strokes, 10);
  EXPECT_EQ(deer.boSkeleton, 1);
  EXPECT_EQ(deer.ItemList.Count(), 0);
  EXPECT_EQ(player.ItemList.Count(), 1);
  EXPECT_EQ(deer.nButcherLeft, 50);
}

// A client that sends far faster than it is answered: the queue never holds more than the one
// taken next and the limit behind it; the rest are refused as over-speed as they come.
TEST_F(ActionRequestTest, AFloodOfWalksFromOneClientIsBoundedOnArrival) {
  player.boLogonDone = 1;
  for (int i = 0; i < 10000; ++i) from_client(kWalk, pos(21, 20));
  EXPECT_EQ(queued(kWalk), 2);
  EXPECT_EQ(player.nOverSpeedCount, 9998);
  const auto a = answers();
  EXPECT_EQ(a.size(), 9998u);
  EXPECT_EQ(std::count(a.begin(), a.end(), "+FAIL/"), 9998);

  // The turn takes the first and puts the second back for the rest of the pause.
  EXPECT_EQ(operate_due(), 2);
  EXPECT_EQ(player.nCurrX, 21);
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
  EXPECT_EQ(requeued(kWalk).size(), 1u);
}

TEST_F(ActionRequestTest, AFloodOfAttackFormsThatNoLimitCountsIsBoundedToo) {
  player.boLogonDone = 1;
  for (int i = 0; i < 1000; ++i) from_client(3037, pos(20, 20), 2);
  EXPECT_EQ(queued(3037), 2);
  EXPECT_EQ(player.nOverSpeedCount, 998);
}

TEST_F(ActionRequestTest, ThePluginsHooksTakeTheAnswersExceptThoseOfTheAttacks) {
  static int goods, fails;
  goods = fails = 0;
  PlayObjectHooks.SendActionGood = [](TPlayObject*) { ++goods; };
  PlayObjectHooks.SendActionFail = [](TPlayObject*) { ++fails; };
  EXPECT_TRUE(walk(21, 20));
  clock.advance(1000);
  EXPECT_TRUE(walk(25, 25));
  EXPECT_EQ(goods, 1);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(answers().empty());
  clock.advance(1000);
  EXPECT_TRUE(request(kHit, player.nCurrX, player.nCurrY, 2));
  EXPECT_EQ(answers(), std::vector<std::string>{"+GOOD/"});
  EXPECT_EQ(goods, 1);
}

// Under the strict speed mode an early request that passed the pause between kinds and has a
// large delay is answered at once: an attack "+GOOD/", a walk "+FAIL/"; a small delay still waits.
TEST_F(ActionRequestTest, TheStrictSpeedModeAnswersLargeDelaysAtOnceAndPutsSmallOnesBack) {
  Config.btSpeedControlMode = 1;
  struct Case {
    uint16_t ident;
    int early_ms;
    std::vector<std::string> answers;
    bool requeued;
  };
  const Case cases[] = {
      {kHit, 5, {}, true}, {kHit, 50, {"+GOOD/"}, false}, {kWalk, 5, {}, true}, {kWalk, 50, {"+FAIL/"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ident) + " " + std::to_string(c.early_ms));
    player.MsgList.clear();
    player.dwLastActionTick = 0;
    player.wLastActionIdent = c.ident;
    const int64_t now = GetTickCount();
    if (c.ident == kHit) player.dwHitTick = now - (Config.nHitIntervalTime - c.early_ms);
    else player.dwMoveTick = now - (Config.nWalkIntervalTime - c.early_ms);
    EXPECT_EQ(request(c.ident, c.ident == kHit ? 20 : 21, 20, 2), !c.requeued);
    EXPECT_EQ(answers(), c.answers);
    EXPECT_EQ(requeued(c.ident).size(), c.requeued ? 1u : 0u);
    EXPECT_EQ(player.nCurrX, 20);
  }
}

}  // namespace
