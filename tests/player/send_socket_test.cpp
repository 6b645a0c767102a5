// The one output path of a player's client messages: the send block (length, gate header,
// payload) in its three forms, addressed to the player's gate session and handed to its gate; the
// plug-in's hook that takes it over; the coded message built from five numbers and a text; and
// the lists cut to what one message carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gate/gate_link.h"
#include "gate/gate_listener.h"
#include "peers/scripted_gate.h"
#include "platform/event_loop.h"
#include "shared/server_state.h"
#include "platform/gbk.h"
#include "player/client_list.h"
#include "player/player_fixture.h"
#include "support/main_log.h"

namespace {

using SendSocketTest = PlayerTest;

// A block is a 4-byte prefix, a 20-byte gate header and the payload. With a header, nLength counts
// its 12 bytes and, if there is text, the text with its closing NUL: "abc" gives 12 + 3 + 1 = 16
// and a block of 40 bytes. Text alone is marked by a negative length: "hello" gives -(5 + 1) = -6,
// though 6 bytes still follow the gate header.
TEST_F(SendSocketTest, TheThreeFormsOfABlockWithTheirLengths) {
  const TDefMessage msg = MakeDefMsg(600, -5, 1, 2, 3);
  struct Case {
    const char* name;
    const TDefMessage* header;
    std::string text;
    int32_t nLength;
    size_t size;
    std::string frame;
  } cases[] = {
      {"header and text", &msg, "abc", 3 + 13, 3 + 37,
       peers::make_frame(peers::kData, 4321, 77, 0, 16, peers::message_body(msg, std::string("abc\0", 4)))},
      {"header alone", &msg, "", 12, 36, peers::make_frame(peers::kData, 4321, 77, 0, 12, peers::message_body(msg))},
      {"text alone", nullptr, "hello", -(5 + 1), 4 + 20 + 5 + 1,
       peers::make_frame(peers::kData, 4321, 77, 0, -6, std::string("hello\0", 6))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.SendSocket(c.header, c.text);
    ASSERT_EQ(gates.queued.size(), 1u);
    EXPECT_EQ(gates.queued[0].first, 3);
    const std::string& block = gates.queued[0].second;
    EXPECT_EQ(block.size(), c.size);
    EXPECT_EQ(block, MakeSendBlock(c.frame));
    const QueuedMessage m = read_block(block);
    // The prefix counts what follows it, not its own four bytes: 36 for the 40-byte block.
    EXPECT_EQ(m.prefix, static_cast<int32_t>(c.size - 4));
    EXPECT_EQ(m.header.dwMark, kGateMark);
    EXPECT_EQ(m.header.wIdent, GATE_DATA);
    EXPECT_EQ(m.header.nSocket, 4321);
    EXPECT_EQ(m.header.wGateSessionIdx, 77);
    EXPECT_EQ(m.header.nUserIdx, 0);
    EXPECT_EQ(m.header.nLength, c.nLength);
    gates.queued.clear();
  }
}

TEST_F(SendSocketTest, NeitherHeaderNorTextQueuesNothing) {
  player.SendSocket(nullptr, {});
  EXPECT_TRUE(gates.queued.empty());
}

// The largest text brings gate header and length to exactly 32767: 20 + 12 + 32734 + 1. One byte
// more and the whole block is dropped with a log line; SendSocket does not shorten it.
TEST_F(SendSocketTest, AFrameNoGateWouldTakeIsNotSent) {
  const TDefMessage msg = MakeDefMsg(600, 0, 0, 0, 0);
  player.SendSocket(&msg, std::string(kClientFrameTextMax + 1, 'x'));
  EXPECT_TRUE(gates.queued.empty());
  EXPECT_FALSE(TakeMainLog().empty());
  player.SendSocket(&msg, std::string(kClientFrameTextMax, 'x'));
  ASSERT_EQ(gates.queued.size(), 1u);
  EXPECT_EQ(read_block(gates.queued[0].second).header.nLength + static_cast<int64_t>(kGateHeaderSize), 32767);
}

// The player's blocks through the real gate link to a scripted gate in slot 0.
class SendSocketGateTest : public PlayerTest {
protected:
  SendSocketGateTest() {
    ServerStarted = true;
    RunSocket = &link;
    player.nGateIdx = 0;
    // Port 0 lets the system pick a free port, which the test reads back through LocalPort.
    listener.SetAddress("127.0.0.1", 0);
    listener.on_accept = [this](boost::asio::ip::tcp::socket s) { link.GateConnected(std::move(s)); };
    std::string problem;
    EXPECT_TRUE(listener.Open(&problem)) << problem;
  }
  // The handlers left over from closing run in the last run_due, while the loop, listener and link
  // they may touch still exist; the members are destroyed only after this body. RunSocket is
  // cleared here because it points at the member link.
  ~SendSocketGateTest() override {
    gate.close();
    listener.Close();
    RunSocket = nullptr;
    ServerStarted = false;
    loop.run_due();
  }
  void pump() {
    loop.run_due();
    link.Run();
  }
  static bool text_is(const peers::GateFrame& f, const std::string& text) {
    return f.ident == peers::kData && f.socket == 4321 && !f.has_message() && f.text() == text;
  }

  // The order of declaration matters: the listener holds the loop, and the gate's callback uses
  // both loop and link. Destruction runs backwards, so the gate goes first and the loop last.
  EventLoop loop;
  GateListener listener{loop};
  GateLink link;
  peers::ScriptedGate gate{[this] { pump(); }};
};

TEST_F(SendSocketGateTest, ARefusedBlockIsDroppedAndNothingIsSentWithoutAGateLink) {
  ASSERT_TRUE(gate.connect(listener.LocalPort()));
  // The link must have taken the connection into a slot before the first send, or slot 0 would
  // refuse that block too.
  ASSERT_TRUE(gate.wait_until([&] { return link.GateSlots().size() == 1; }));
  player.SendSocket(nullptr, "x");
  ASSERT_TRUE(gate.wait_frame([](const peers::GateFrame& f) { return text_is(f, "x"); }));
  // A slot that no gate holds refuses the block: it is dropped, not kept for a gate to come.
  player.nGateIdx = 5;
  player.SendSocket(nullptr, "refused");
  // Without a gate link nothing is sent at all.
  player.nGateIdx = 0;
  RunSocket = nullptr;
  player.SendSocket(nullptr, "unlinked");
  RunSocket = &link;
  player.SendSocket(nullptr, "after");
  ASSERT_TRUE(gate.wait_frame([](const peers::GateFrame& f) { return text_is(f, "after"); }));
  // The extra run gives a stray "refused" or "unlinked" frame time to arrive, so its absence below
  // means something.
  gate.run_for(50);
  for (const peers::GateFrame& f : gate.take_frames_of(4321))
    EXPECT_TRUE(!text_is(f, "refused") && !text_is(f, "unlinked")) << f.text();
}

// Header and text are copied, since the pointers given to the hook need not outlive the call.
// has_header keeps a null header apart from one filled with zeros.
struct HookCall {
  TPlayObject* player;
  bool has_header;
  TDefMessage header;
  std::string text;
};
// The hook has no argument that could carry a recorder, so its calls land in this global, which a
// test must clear before use.
std::vector<HookCall> g_hook_calls;

void record_send(TPlayObject* p, const TDefMessage* msg, const char* text) {
  g_hook_calls.push_back({p, msg != nullptr, msg ? *msg : TDefMessage{}, text});
}

// The hook stands before the check for an empty message: the third send reaches it, though without
// a hook it would queue nothing. Text from SendDefMessage arrives already coded, text given to
// SendSocket as it stands.
TEST_F(SendSocketTest, APlugInsHookTakesOverEveryMessage) {
  g_hook_calls.clear();
  PlayObjectHooks.SendSocket = record_send;
  player.SendDefMessage(46, 7, 1, 2, 0, "day");
  player.SendSocket(nullptr, "+GOOD/1");
  player.SendSocket(nullptr, {});
  // Reset ahead of the assertions, because a failed ASSERT leaves the test at once and would leave
  // the hook set for later tests.
  PlayObjectHooks.SendSocket = nullptr;
  EXPECT_TRUE(gates.queued.empty());
  ASSERT_EQ(g_hook_calls.size(), 3u);
  EXPECT_EQ(g_hook_calls[0].player, &player);
  ASSERT_TRUE(g_hook_calls[0].has_header);
  EXPECT_EQ(g_hook_calls[0].header.wIdent, 46);
  EXPECT_EQ(g_hook_calls[0].header.nId, 7);
  EXPECT_EQ(g_hook_calls[0].text, EncodeString("day"));
  EXPECT_FALSE(g_hook_calls[1].has_header);
  EXPECT_EQ(g_hook_calls[1].text, "+GOOD/1");
  EXPECT_EQ(g_hook_calls[2].text, "");
  player.SendSocket(nullptr, "after");
  EXPECT_EQ(gates.queued.size(), 1u);
}

TEST_F(SendSocketTest, SendDefMessageBuildsItsHeaderAndCodesItsText) {
  player.SendDefMessage(0x0102, 0x03040506, 0x0708, 0x090A, 0x0B0C, "name/colour");
  player.SendDefMessage(681, 0, 0, 0, 0, {});
  const auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  // Each field goes low byte first, in the order nId, wIdent and the three parameters: 0x03040506
  // becomes 6, 5, 4, 3. All twelve bytes differ, so a swapped field or byte shows.
  const uint8_t expected[12] = {6, 5, 4, 3, 2, 1, 8, 7, 0x0A, 9, 0x0C, 0x0B};
  uint8_t raw[12];
  WriteDefMessage(out[0].def, raw);
  EXPECT_EQ(std::vector<uint8_t>(raw, raw + 12), std::vector<uint8_t>(expected, expected + 12));
  EXPECT_EQ(player.DefMsg.wIdent, 681);  // the last one built
  EXPECT_EQ(out[0].text, EncodeString("name/colour"));
  EXPECT_TRUE(out[0].nul_ended);
  EXPECT_EQ(out[0].decoded(), "name/colour");
  EXPECT_EQ(out[1].def.wIdent, 681);
  EXPECT_EQ(out[1].header.nLength, 12);
  EXPECT_TRUE(out[1].text.empty());
}

TEST_F(SendSocketTest, ATextLongerThanOneMessageIsCutAtItsEndAtACharacterAndTheCutIsLogged) {
  // The codec codes 7,500 bytes of a text; here the 7,500th byte starts a two-byte character.
  const std::string two_byte = "金"_gbk;
  // The 7,499 letters leave room for one byte, half of the next character. The cut therefore falls
  // back to 7,499 and the decoded text ends on a letter.
  const std::string text = std::string(kClientTextMax - 1, 'a') + two_byte + std::string(40000, 'b');
  player.SendDefMessage(643, 1, 0, 0, 0, text);
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LT(out[0].header.nLength + static_cast<int64_t>(kGateHeaderSize), kGateFrameLimit);
  EXPECT_EQ(out[0].decoded(), std::string(kClientTextMax - 1, 'a'));
  EXPECT_TRUE(main_log_has("cut"));
}

TEST(ClientListTextTest, EntriesStopBeforeTheRoomAndNoLaterEntryIsTaken) {
  // The two entries fill the room of 10 exactly, so a full list is allowed; "i/" would make 12.
  TClientListText list(10);
  EXPECT_TRUE(list.Add("abcd/"));
  EXPECT_TRUE(list.Add("efgh/"));
  EXPECT_FALSE(list.Add("i/"));
  EXPECT_FALSE(list.Add(""));  // even one that would fit: the list is cut at its end
  EXPECT_EQ(list.Text(), "abcd/efgh/");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Dropped(), 2);
  EXPECT_TRUE(list.Cut());
}

TEST_F(SendSocketTest, AListOfManyNamesGoesOutCutToWholeEntriesAndTheCutIsLogged) {
  TClientListText names;
  const int offered = 2000;
  // The names come to 20,890 bytes together, far beyond the 7,500 the codec takes of one text.
  for (int i = 0; i < offered; ++i) names.Add("Player" + std::to_string(i) + "/");
  ASSERT_TRUE(names.Cut());
  const int kept = names.Count();
  player.SendDefMessage(643, 0, 0, 0, 0, names.Take(player, 643));
  EXPECT_TRUE(main_log_has("643"));
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  const std::string decoded = out[0].decoded();
  ASSERT_FALSE(decoded.empty());
  EXPECT_EQ(decoded.back(), '/');
  // Each name ends in one slash and holds no other, so the slashes count the entries that arrived.
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), '/'), kept);
  EXPECT_LT(kept, offered);
  // Coded entries sent as they stand fill the larger room of a frame.
  TClientListText coded(kClientCodedTextMax);
  const std::string entry = EncodeString(std::string(68, 'i')) + "/";
  while (coded.Add(entry)) {
  }
  // These entries are coded already, so they bypass SendDefMessage, which would code them a second
  // time. DefMsg, left from the message above, merely serves as a header.
  player.SendSocket(&player.DefMsg, coded.Take(player, 201));
  ASSERT_EQ(gates.queued.size(), 1u);
  // All entries have the same size, so a remainder would mean that one was cut in the middle.
  EXPECT_EQ(read_block(gates.queued[0].second).text.size() % entry.size(), 0u);
}

}  // namespace
