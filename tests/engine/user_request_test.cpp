// Client requests as the world engine queues them on the player: every row of the request
// table, the replacing forms, say colours, the plug-in's hook and the earlier turn.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "engine/user_engine.h"
#include "engine/user_engine_hooks.h"
#include "player/play_object.h"
#include "shared/codec.h"

namespace {

// A request is built from fixed header values, handed to ProcessUserMessage for a single player
// and read back from that player's queue with drain. A table gives the expected form of each
// request number, and the remaining tests vary the settings, the hook or the player's state. The
// queue refuses a request once it holds too many of its kind, so tests that send several in a row
// raise the limits first.
constexpr int32_t kX = 100, kY = 200;
// The x coordinate sits in the low 16 bits and y in the high 16, giving 100 + 200 * 65536 =
// 13107300. Rows that carry a position must split it back into 100 and 200.
constexpr int32_t kId = kX | (kY << 16);
// Three different values, so that two parameters swapped on the way to the queue show up.
constexpr uint16_t kP1 = 11, kP2 = 22, kP3 = 33;

// What one request number should become: the message's four values and its text.
enum class Expect { ZeroIdP1P2, P3IdP1P2, P1IdP3P2, Position, Spell, None, P1P2Id };
// Empty means the body is dropped, Decoded that it is queued as plain text, and Raw that it is
// queued just as it arrived.
enum class Text { Empty, Decoded, Raw };

// Both ends are included; a single number has first equal to last.
struct Range {
  uint16_t first, last;
  Expect expect;
  Text text;
};

// The request table as the protocol lays it down, written out independently of the engine's.
const Range kRanges[] = {
    {80, 80, Expect::ZeroIdP1P2, Text::Empty},       {1000, 1000, Expect::P3IdP1P2, Text::Decoded},
    {1003, 1005, Expect::P3IdP1P2, Text::Decoded},   {1011, 1015, Expect::P3IdP1P2, Text::Decoded},
    {1020, 1027, Expect::P3IdP1P2, Text::Decoded},   {1031, 1032, Expect::P3IdP1P2, Text::Decoded},
    {1034, 1034, Expect::P3IdP1P2, Text::Decoded},   {1038, 1041, Expect::P3IdP1P2, Text::Decoded},
    {1043, 1043, Expect::P3IdP1P2, Text::Raw},       {1105, 1105, Expect::P1IdP3P2, Text::Decoded},
    {1221, 1222, Expect::P1IdP3P2, Text::Decoded},   {3009, 3016, Expect::Position, Text::Empty},
    {3017, 3017, Expect::Spell, Text::Empty},        {3018, 3019, Expect::Position, Text::Empty},
    {3024, 3025, Expect::Position, Text::Empty},     {3030, 3030, Expect::None, Text::Decoded},
    {3036, 3038, Expect::Position, Text::Empty},     {3500, 3500, Expect::P1P2Id, Text::Empty},
    {4004, 4006, Expect::P3IdP1P2, Text::Decoded},   {5007, 5008, Expect::ZeroIdP1P2, Text::Empty},
    {5009, 5014, Expect::P3IdP1P2, Text::Decoded},   {5023, 5024, Expect::P3IdP1P2, Text::Decoded},
    {5052, 5052, Expect::P3IdP1P2, Text::Decoded},   {5055, 5055, Expect::None, Text::Empty},
    {5058, 5058, Expect::P3IdP1P2, Text::Decoded},   {9000, 9000, Expect::P3IdP1P2, Text::Empty},
    {9002, 9002, Expect::P3IdP1P2, Text::Decoded},   {20009, 20009, Expect::P3IdP1P2, Text::Decoded},
    // Numbers the table does not map, the world's own notice numbers among them.
    {0, 0, Expect::P3IdP1P2, Text::Raw},             {1001, 1002, Expect::P3IdP1P2, Text::Raw},
    {3020, 3020, Expect::P3IdP1P2, Text::Raw},       {10100, 10100, Expect::P3IdP1P2, Text::Raw},
    {65535, 65535, Expect::P3IdP1P2, Text::Raw},
};

struct Values {
  uint16_t wParam;
  int32_t n1, n2, n3;
};

Values expected(Expect e) {
  switch (e) {
    case Expect::ZeroIdP1P2: return {0, kId, kP1, kP2};
    case Expect::P3IdP1P2: return {kP3, kId, kP1, kP2};
    case Expect::P1IdP3P2: return {kP1, kId, kP3, kP2};
    case Expect::Position: return {kP2, kX, kY, 0};
    // The third value packs two parameters: 11 in the low half and 33 in the high half, 2162699 in
    // all.
    case Expect::Spell: return {kP2, kX, kY, kP1 | (kP3 << 16)};
    case Expect::None: return {0, 0, 0, 0};
    case Expect::P1P2Id: return {0, kP1, kP2, kId};
  }
  // Reached only by a value outside the enumerators.
  return {};
}

class UserRequestTest : public ActorTest {
protected:
  // The global pointer is set for code that reaches the engine through it, and the run tick starts
  // at the present so that a turn brought forward can be measured.
  UserRequestTest() {
    UserEngine = &engine;
    player.dwRunTick = clock.tick_ms();
  }
  // Cleared before the engine member is destroyed, so the global does not outlive what it points
  // to.
  ~UserRequestTest() override { UserEngine = nullptr; }

  void request(uint16_t ident, std::string_view body = {}, int32_t id = kId, uint16_t p1 = kP1) {
    const TDefMessage msg = MakeDefMsg(ident, id, p1, kP2, kP3);
    engine.ProcessUserMessage(&player, &msg, body);
  }

  TUserEngine engine;
  // Declared after the engine and so destroyed before it. The player is never put in the engine's
  // list, which would otherwise free it as well.
  TPlayObject player;
};

TEST_F(UserRequestTest, EveryRequestNumberIsQueuedByItsRowAsAClientRequest) {
  const std::string coded = EncodeString("hello");
  int cases = 0;
  for (const Range& r : kRanges) {
    // The counter is wider than the request number: a 16-bit one would wrap from 65535 to 0 and
    // the last row would never end.
    for (uint32_t ident = r.first; ident <= r.last; ++ident) {
      SCOPED_TRACE(testing::Message() << "request " << ident);
      request(static_cast<uint16_t>(ident), coded);
      // Emptying the queue after each request keeps limits and replacing forms from affecting the
      // next.
      const auto got = drain(&player);
      ASSERT_EQ(got.size(), 1u);
      const Values v = expected(r.expect);
      EXPECT_EQ(got[0].wIdent, ident);
      EXPECT_EQ(got[0].wParam, v.wParam);
      EXPECT_EQ(got[0].nParam1, v.n1);
      EXPECT_EQ(got[0].nParam2, v.n2);
      EXPECT_EQ(got[0].nParam3, v.n3);
      EXPECT_EQ(got[0].sText, r.text == Text::Empty ? "" : r.text == Text::Decoded ? "hello" : coded);
      EXPECT_EQ(got[0].Sender, player.Ident());
      EXPECT_EQ(got[0].boFromClient, 1);
      ++cases;
    }
  }
  // The mapped rows give 66 numbers and the unmapped ones 6, so a row lost or a range altered
  // changes the total.
  EXPECT_EQ(cases, 72);
}

TEST_F(UserRequestTest, TheWorldsOwnMessagesAreNotMarkedAsComingFromTheClient) {
  player.SendMsg(&player, RM_SYSMESSAGE, 0, 0, 0, 0, "x");
  // The same number is sent by both routes, so the mark depends on the way in and not on the
  // message.
  request(RM_SYSMESSAGE);
  const auto got = drain(&player);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].boFromClient, 0);
  EXPECT_EQ(got[1].boFromClient, 1);
}

TEST_F(UserRequestTest, MovementRequestsReplaceEachOtherOnlyWhenConfigured) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "ActionSendActionMsg on" : "off");
    Config.boActionSendActionMsg = replace;
    // Room for all three walks: a queue holding more than the limit refuses the next on arrival.
    Config.nMaxWalkMsgCount = 3;
    request(3017);  // a spell survives the replacing of movements
    for (int x : {1, 2, 3}) request(CM_WALK, {}, x);
    request(CM_RUN, {}, 4);
    const auto got = drain(&player);
    if (replace) {
      // Each movement removes the one waiting before it, whatever its number: walks 1, 2 and 3
      // give way in turn and the run with 4 is left behind the spell.
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].wIdent, 3017);
      EXPECT_EQ(got[1].wIdent, CM_RUN);
      EXPECT_EQ(got[1].nParam1, 4);
    } else {
      EXPECT_EQ(got.size(), 5u);
    }
  }
}

TEST_F(UserRequestTest, SpellRequestsReplaceEachOtherOnlyWhenConfigured) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "SpellSendUpdateMsg on" : "off");
    Config.boSpellSendUpdateMsg = replace;
    Config.nMaxSpellMsgCount = 3;
    request(CM_WALK);
    for (int x : {1, 2, 3}) request(CM_SPELL, {}, x);
    const auto got = drain(&player);
    // With replacing on, the walk and the last spell remain; with it off, the walk and all three
    // spells.
    ASSERT_EQ(got.size(), replace ? 2u : 4u);
    EXPECT_EQ(got.back().nParam1, 3);
    EXPECT_EQ(got.front().wIdent, CM_WALK);
  }
}

TEST_F(UserRequestTest, ReplacingRequestsKeepOnlyTheLastOfTheirNumber) {
  for (uint16_t ident : {3500, 5055, 9002}) {
    SCOPED_TRACE(ident);
    request(ident, {}, 1);
    // The request in between shows where the replacement goes: the old entry is removed and the
    // new one joins the end, so 1000 comes out first.
    request(1000);
    request(ident, {}, 2);
    const auto got = drain(&player);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wIdent, 1000);
    EXPECT_EQ(got[1].wIdent, ident);
  }
}

TEST_F(UserRequestTest, ASayLineSetsTheSayColours) {
  Config.btHearMsgFColor = 3;
  Config.btWhisperMsgFColor = 4;
  // The first parameter holds both colours, 15 * 256 + 10 = 3850, with the foreground 10 in the
  // low byte and the background 15 in the high one. An id of 1 applies them, while 0 and -5 fall
  // back to the configured colours.
  request(3030, {}, 0, 15 * 256 + 10);
  EXPECT_EQ(player.btSayMsgFColor, 3);
  EXPECT_EQ(player.btSayMsgBColor, 4);
  request(3030, {}, 1, 15 * 256 + 10);
  EXPECT_EQ(player.btSayMsgFColor, 10);
  EXPECT_EQ(player.btSayMsgBColor, 15);
  request(3030, {}, -5, 15 * 256 + 10);
  EXPECT_EQ(player.btSayMsgFColor, 3);
}

// The hook receives nothing that could lead it back to the test, so the bodies it sees are
// collected in a global that the test clears first.
std::vector<std::string> g_hook_bodies;
void upper_hook(TPlayObject*, const TDefMessage* msg, const char* body, char* out) {
  g_hook_bodies.emplace_back(body);
  const std::string text = "hooked:" + std::to_string(msg->wIdent) + ":" + body;
  // The copy stops one byte short of the buffer's size and writes no terminating zero, so the end
  // of the text depends on the buffer having been zeroed before the call.
  text.copy(out, KORVANE_CLIENT_MESSAGE_SIZE - 1);
}

TEST_F(UserRequestTest, APlugInRewritesTheTextOfUnmappedRequestsOnly) {
  g_hook_bodies.clear();
  UserEngineHooks.ClientUserMessage = upper_hook;
  request(4444, "raw");
  request(1000, EncodeString("mapped"));
  request(1043, "kept");
  // The hooks are global and are reset before the assertions, since an ASSERT that fails leaves
  // the test at once and would pass the hook on to later tests.
  UserEngineHooks = {};
  const auto got = drain(&player);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].sText, "hooked:4444:raw");
  EXPECT_EQ(got[1].sText, "mapped");
  EXPECT_EQ(got[2].sText, "kept");
  // Request 1043 keeps its raw text too, but the table maps it, so the hook was called for 4444
  // alone.
  EXPECT_EQ(g_hook_bodies, std::vector<std::string>{"raw"});

  // A hook whose call fails leaves the body as it came.
  UserEngineHooks.ClientUserMessage = [](TPlayObject*, const TDefMessage*, const char*, char* out) {
    // Writing before the throw shows that a partly filled buffer is discarded and not queued.
    out[0] = 'x';
    throw std::runtime_error("the plug-in failed");
  };
  request(4444, "raw");
  UserEngineHooks = {};
  const auto failed = drain(&player);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].sText, "raw");
}

TEST_F(UserRequestTest, MovementBringsTheNextTurnForwardOnceBetweenTwoTurns) {
  const int64_t t = clock.tick_ms();
  // Not before the player has logged on.
  request(CM_WALK);
  EXPECT_EQ(player.dwRunTick, t);
  player.boLogonDone = 1;
  // A turn, a spell, a say line and an ordinary request leave the run tick alone even once the
  // player is logged on.
  for (uint16_t ident : {3009, 3017, 3030, 1000}) request(ident);
  EXPECT_EQ(player.dwRunTick, t);
  const uint16_t hastening[] = {3010, 3011, 3012, 3013, 3014, 3015, 3016, 3018, 3019, 3024, 3025, 3036, 3037, 3038};
  // Room for the requests of each round: a queue holding more of a kind than its limit refuses
  // the next on arrival, and a refused request brings nothing forward.
  for (int32_t TConfig::*limit : {&TConfig::nMaxHitMsgCount, &TConfig::nMaxRunMsgCount, &TConfig::nMaxWalkMsgCount,
                                  &TConfig::nMaxTurnMsgCount, &TConfig::nMaxSitDonwMsgCount})
    Config.*limit = 3;
  for (uint16_t ident : hastening) {
    SCOPED_TRACE(ident);
    drain(&player);
    player.dwRunTick = t;
    request(ident);
    // The tick moves back by 100 from its own value and not from the clock, which has already run
    // past t in later rounds.
    EXPECT_EQ(player.dwRunTick, t - 100);
    // The player's turn stamps its run tick; until then more requests change nothing.
    request(ident);
    request(CM_RUN);
    EXPECT_EQ(player.dwRunTick, t - 100);
    clock.advance(1);
    // Stands in for the player's turn: a new stamp allows the next movement to bring the turn
    // forward once more.
    player.dwRunTick = clock.tick_ms();
    request(ident);
    EXPECT_EQ(player.dwRunTick, clock.tick_ms() - 100);
  }
}

TEST_F(UserRequestTest, NothingIsQueuedWithoutAPlayerOrAHeaderOrForAGhost) {
  const TDefMessage msg = MakeDefMsg(1000, 0, 0, 0, 0);
  engine.ProcessUserMessage(nullptr, &msg, "x");
  engine.ProcessUserMessage(&player, nullptr, "x");
  player.boGhost = 1;
  engine.ProcessUserMessage(&player, &msg, "x");
  // The ghost flag is lifted before the queue is read, so an empty result reflects the three calls
  // and not the state of the player being drained.
  player.boGhost = 0;
  EXPECT_TRUE(drain(&player).empty());
}

}  // namespace
