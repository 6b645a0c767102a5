// The player's socket sender: the three forms of a world data frame, addressed to the player's
// gate session, handed to the gate link (and dropped when it refuses).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "gate/run_socket_stub.h"
#include "peers/scripted_gate.h"
#include "player/play_object.h"

namespace {

class RecordingRunSocket : public RunSocketStub {
public:
  bool QueueGateBuffer(int gate, std::string block) override {
    queued.emplace_back(gate, std::move(block));
    return accept;
  }

  bool accept = true;
  std::vector<std::pair<int, std::string>> queued;
};

class SendSocketTest : public ActorTest {
protected:
  SendSocketTest() {
    RunSocket = &gates;
    player.nSocket = 4321;
    player.wGateSessionIdx = 77;
    player.nGateIdx = 3;
  }
  ~SendSocketTest() override { RunSocket = nullptr; }

  RecordingRunSocket gates;
  TPlayObject player;
};

TEST_F(SendSocketTest, TheThreeFormsOfADataFrame) {
  const TDefMessage msg = MakeDefMsg(600, -5, 1, 2, 3);
  struct Case {
    const char* name;
    const TDefMessage* header;
    std::string text;
    std::string frame;
  } cases[] = {
      {"header and text", &msg, "abc",
       peers::make_frame(peers::kData, 4321, 77, 0, 16, peers::message_body(msg, std::string("abc\0", 4)))},
      {"header alone", &msg, "", peers::make_frame(peers::kData, 4321, 77, 0, 12, peers::message_body(msg))},
      {"text alone", nullptr, "hello", peers::make_frame(peers::kData, 4321, 77, 0, -6, std::string("hello\0", 6))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gates.queued.clear();
    player.SendSocket(c.header, c.text);
    ASSERT_EQ(gates.queued.size(), 1u);
    EXPECT_EQ(gates.queued[0].first, 3);
    EXPECT_EQ(gates.queued[0].second, c.frame);
  }
}

TEST_F(SendSocketTest, AFrameNoGateWouldTakeIsNotSent) {
  const TDefMessage msg = MakeDefMsg(600, 0, 0, 0, 0);
  player.SendSocket(&msg, std::string(32768 - 20 - 13, 'x'));
  EXPECT_TRUE(gates.queued.empty());
  EXPECT_FALSE(TakeMainLog().empty());
  player.SendSocket(&msg, std::string(32768 - 20 - 14, 'x'));
  EXPECT_EQ(gates.queued.size(), 1u);
}

TEST_F(SendSocketTest, ARefusedFrameIsDroppedAndNothingIsSentWithoutAGateLink) {
  gates.accept = false;
  player.SendSocket(nullptr, "x");
  EXPECT_EQ(gates.queued.size(), 1u);
  RunSocket = nullptr;
  player.SendSocket(nullptr, "y");
  EXPECT_EQ(gates.queued.size(), 1u);
}

}  // namespace
