// Sending to a gate: small blocks merged below SendBlock, at most CheckBlock bytes before the
// gate must acknowledge, the time-out that gives up waiting, the SocLimit budget, the bound on
// unwritten bytes, filler load, alive answers and the statistics of the gate grid.
#include <sys/socket.h>

#include <algorithm>

#include "gate/gate_connection.h"
#include "gate_fixture.h"

namespace {

// A send block of exactly n bytes of frames: one data frame.
std::string block_of(size_t n) {
  return MakeSendBlock(peers::make_frame(peers::kData, 1, 1, 0, std::string(n - 20, 'd')));
}

// A clock that moves one millisecond each time it is read.
struct SteppingClock : Clock {
  int64_t t = 1'000'000;
  int64_t tick_ms() override { return t++; }
  double now() override { return 46000.5; }
};

class GateFlowTest : public GateTest {
protected:
  // Socket work only, in real time, without another pass of the link.
  void settle(peers::ScriptedGate& g, int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      loop.run_due();
      g.poll();
      usleep(500);
    }
  }
  void queue(size_t size, int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(RunSocket->QueueGateBuffer(0, block_of(size)));
  }
};

TEST_F(GateFlowTest, SmallBlocksAreMergedAndAtMostCheckBlockBytesGoBeforeAnAcknowledgement) {
  struct Case {
    size_t size;
    int count;
    int64_t before_request;  // bytes the gate gets before the first acknowledgement request
    int remaining;           // blocks left in the queue (after merging)
  } cases[] = {
      {300, 20, 3600, 3},   // merged three by three into 900-byte blocks
      {511, 10, 3066, 2},   // two make 1022, still below SendBlock
      {512, 10, 3584, 3},   // two make 1024: not merged
      {700, 10, 3500, 5},
      {4000, 3, 4000, 2},   // one block fits; the next would pass CheckBlock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " blocks of " << c.size);
    peers::ScriptedGate& g = connect_gate();
    const int gate = static_cast<int>(link->GateSlots().back().nSlot);
    g.set_ack(peers::ScriptedGate::Ack::Never);
    for (int i = 0; i < c.count; ++i) ASSERT_TRUE(RunSocket->QueueGateBuffer(gate, block_of(c.size)));
    RunSocket->Run();
    EXPECT_EQ(slot(gate).nSendMsgCount, c.count);
    EXPECT_EQ(slot(gate).nSendRemainCount, c.remaining);
    EXPECT_TRUE(slot(gate).boSendBusy);
    ASSERT_TRUE(g.wait_ident(peers::kAcknowledge));
    ASSERT_EQ(g.bytes_at_requests().size(), 1u);
    EXPECT_EQ(g.bytes_at_requests()[0], c.before_request + 20);
    // Nothing more until the gate answers.
    settle(g);
    RunSocket->Run();
    settle(g);
    EXPECT_EQ(g.bytes_received(), c.before_request + 20);
    gates.back()->close();
    ASSERT_TRUE(pump_until([&] { return !slot(gate).boUsed; }));
  }
}

TEST_F(GateFlowTest, ABlockWhoseLengthFieldDoesNotMatchIsRefusedAndMergedBlocksKeepTheirForm) {
  peers::ScriptedGate& g = connect_gate();
  g.set_ack(peers::ScriptedGate::Ack::Never);
  std::string bad = block_of(100);
  bad.pop_back();
  EXPECT_FALSE(RunSocket->QueueGateBuffer(0, bad));
  EXPECT_TRUE(slot().BufferList.empty());
  EXPECT_FALSE(TakeMainLog().empty());
  // Merged in the queue: each block still says how long it is.
  queue(300, 20);
  queue(3000, 1);
  RunSocket->Run();
  ASSERT_FALSE(slot().BufferList.empty());
  for (const std::string& block : slot().BufferList) EXPECT_TRUE(SendBlockValid(block));
  ASSERT_TRUE(g.wait_ident(peers::kAcknowledge));
  // The gate receives frames alone, never the length fields.
  EXPECT_EQ(g.junk_bytes(), 0);
}

TEST_F(GateFlowTest, APromptGateGetsEverythingInOrderRoundByRound) {
  peers::ScriptedGate& g = connect_gate();
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(RunSocket->QueueGateBuffer(
        0, MakeSendBlock(peers::make_frame(peers::kData, i, 0, 0, std::string(180, 'a' + i % 26)))));
  ASSERT_TRUE(g.wait_until([&] { return g.data_bytes_received() == 50 * 200; }));
  // 50 blocks of 200 merge into 5-block pieces of 1000: four go in each round.
  EXPECT_EQ(g.acks_requested(), 2);
  EXPECT_EQ(g.bytes_at_requests()[0], 4000 + 20);
  int next = 0;
  for (const peers::GateFrame& f : g.take_frames())
    if (f.ident == peers::kData) {
      EXPECT_EQ(f.socket, next++);
    }
  EXPECT_EQ(next, 50);
}

TEST_F(GateFlowTest, WithoutAnAnswerTheWaitEndsAfterSocCheckTimeOut) {
  peers::ScriptedGate& g = connect_gate();
  g.set_ack(peers::ScriptedGate::Ack::Never);
  queue(1000, 12);
  RunSocket->Run();
  settle(g);
  ASSERT_EQ(g.acks_requested(), 1);
  clock.advance(50);
  RunSocket->Run();
  settle(g);
  EXPECT_TRUE(slot().boSendBusy);  // not more than 50 ms yet
  clock.advance(1);
  RunSocket->Run();  // gives up waiting; sends nothing this pass
  settle(g);
  EXPECT_FALSE(slot().boSendBusy);
  EXPECT_EQ(slot().nSendUnacked, 0);
  EXPECT_EQ(g.bytes_received(), 4000 + 20);
  RunSocket->Run();
  settle(g);
  EXPECT_EQ(g.acks_requested(), 2);
  EXPECT_EQ(g.bytes_received(), 2 * (4000 + 20));
}

TEST_F(GateFlowTest, ALateAnswerReleasesTheNextRound) {
  peers::ScriptedGate& g = connect_gate();
  g.set_clock([] { return GetTickCount(); });
  g.set_ack(peers::ScriptedGate::Ack::Late, 30);
  queue(1000, 8);
  RunSocket->Run();
  settle(g);
  clock.advance(29);
  settle(g);
  RunSocket->Run();
  settle(g);
  EXPECT_EQ(g.acks_sent(), 0);
  EXPECT_EQ(g.bytes_received(), 4020);
  clock.advance(1);
  settle(g);
  EXPECT_EQ(g.acks_sent(), 1);
  RunSocket->Run();
  settle(g);
  EXPECT_EQ(g.data_bytes_received(), 8000);
}

TEST_F(GateFlowTest, ABlockAsLargeAsCheckBlockIsSentWholeAndThenAcknowledged) {
  peers::ScriptedGate& g = connect_gate();
  g.set_ack(peers::ScriptedGate::Ack::Never);
  // Nothing unacknowledged: the large block goes at once, then the request.
  queue(5000, 1);
  RunSocket->Run();
  ASSERT_TRUE(g.wait_ident(peers::kAcknowledge));
  EXPECT_EQ(g.bytes_at_requests()[0], 5000 + 20);
  const auto big = g.wait_ident(peers::kData);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->body.size(), 4980u);
  EXPECT_TRUE(slot().BufferList.empty());
  // With something unacknowledged the request comes first and the block waits for the answer.
  g.send_ack();
  ASSERT_TRUE(g.wait_until([&] { return !slot().boSendBusy; }));
  queue(100, 1);
  RunSocket->Run();
  settle(g);
  queue(5000, 1);
  RunSocket->Run();
  ASSERT_TRUE(g.wait_until([&] { return g.acks_requested() == 2; }));
  EXPECT_EQ(g.bytes_at_requests()[1], 5020 + 100 + 20);
  EXPECT_EQ(slot().BufferList.size(), 1u);
  g.send_ack();
  ASSERT_TRUE(g.wait_until([&] { return g.acks_requested() == 3; }));
  EXPECT_EQ(g.bytes_at_requests()[2], 5020 + 120 + 5020);
  EXPECT_EQ(g.data_bytes_received(), 10100);
}

TEST_F(GateFlowTest, SignalsSkipTheWaitingQueueButKeepTheStreamInOrder) {
  peers::ScriptedGate& g = connect_gate();
  g.set_ack(peers::ScriptedGate::Ack::Never);
  queue(1000, 10);
  // In one write, so that one read takes all three.
  const std::string check = peers::make_frame(peers::kAliveCheck, 0, 0, 0);
  g.send_raw(check + check + peers::make_frame(peers::kOpenSession, 9, 9, 0, std::string("1.1.1.1\0", 8)));
  ASSERT_TRUE(g.wait_until([&] { return g.acks_requested() == 1 && slot().nUserCount == 1; }));
  g.run_for(20);
  std::vector<uint16_t> idents;
  for (const peers::GateFrame& f : g.take_frames()) idents.push_back(f.ident);
  // The index and the alive answer come while the data waits; one answer for two checks.
  EXPECT_EQ(std::count(idents.begin(), idents.end(), peers::kAliveAnswer), 1);
  EXPECT_EQ(std::count(idents.begin(), idents.end(), peers::kSessionIndex), 1);
  EXPECT_EQ(std::count(idents.begin(), idents.end(), peers::kData), 4);
  EXPECT_EQ(slot().BufferList.size(), 6u);
  // A pass sends its data before its request and its alive answer.
  const auto request = std::find(idents.begin(), idents.end(), peers::kAcknowledge);
  EXPECT_EQ(std::count(idents.begin(), request, peers::kData), 4);
  EXPECT_LT(request - idents.begin(), std::find(idents.begin(), idents.end(), peers::kAliveAnswer) - idents.begin());
}

TEST_F(GateFlowTest, OneGatesSendingStopsWhenItsPassHasUsedSocLimit) {
  peers::ScriptedGate& g = connect_gate();
  Config.nCheckBlock = 1 << 30;
  SocLimit = 0;
  queue(2000, 5);  // too big to merge
  SteppingClock stepping;
  set_clock(&stepping);
  RunSocket->Run();
  const size_t after_one = slot().BufferList.size();
  RunSocket->Run();
  const size_t after_two = slot().BufferList.size();
  set_clock(&clock);
  EXPECT_EQ(after_one, 4u);
  EXPECT_EQ(after_two, 3u);
  settle(g);
  EXPECT_EQ(g.data_bytes_received(), 4000);
}

TEST_F(GateFlowTest, AGateThatDoesNotReadIsNotDrainedPastTheBoundButGetsEverythingLater) {
  Config.nCheckBlock = 1 << 30;
  Config.nGateSendLimit = 64 * 1024;
  peers::ScriptedGate& g = connect_gate();
  // The gate reads nothing while the queue grows; the link stops handing over once the
  // socket's unwritten bytes pass the bound.
  int64_t queued = 0;
  bool held = false;
  for (int round = 0; round < 400 && !held; ++round) {
    for (int i = 0; i < 16; ++i) {
      RunSocket->QueueGateBuffer(0, block_of(16000));
      queued += 16000;
    }
    loop.run_due();
    RunSocket->Run();
    loop.run_due();
    held = slot().nSendRemainCount > 0;
  }
  ASSERT_TRUE(held);
  EXPECT_GT(slot().Socket->unwritten(), static_cast<size_t>(Config.nGateSendLimit));
  RunSocket->Run();
  EXPECT_EQ(slot().nSendRemainCount, slot().nSendMsgCount);
  ASSERT_TRUE(g.wait_until([&] { return g.data_bytes_received() == queued; }, 20000));
  g.keep_data(false);
  EXPECT_EQ(g.junk_bytes(), 0);
}

TEST_F(GateFlowTest, FillerLoadGoesToEveryGateEvery100Ms) {
  peers::ScriptedGate& a = connect_gate();
  peers::ScriptedGate& b = connect_gate();
  Config.nGateLoad = 2;
  RunSocket->Run();
  settle(a);
  settle(b);
  for (peers::ScriptedGate* g : {&a, &b}) {
    const auto frames = g->take_frames();
    ASSERT_EQ(frames.size(), 2u);
    for (const peers::GateFrame& f : frames) {
      EXPECT_EQ(f.ident, peers::kFiller);
      EXPECT_EQ(f.length, 100);
      EXPECT_EQ(f.body, std::string(100, '\0'));
    }
  }
  clock.advance(99);
  RunSocket->Run();
  settle(a);
  EXPECT_TRUE(a.take_frames().empty());
  clock.advance(1);
  RunSocket->Run();
  settle(a);
  EXPECT_EQ(a.take_frames().size(), 2u);
}

TEST_F(GateFlowTest, TheGridShowsBytesAndWritesOfTheLastFullSecond) {
  peers::ScriptedGate& g = connect_gate();
  g.open_session(1, 1);
  g.open_session(2, 2);
  g.send_close({1, 1, 1});
  ASSERT_TRUE(g.wait_until([&] { return slot().nUserCount == 1; }));
  queue(1500, 2);  // counted as two SendBlock pieces each
  RunSocket->Run();
  clock.advance(1000);
  RunSocket->Run();
  const auto slots = link->GateSlots();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].nSendBytesPerSec, 3000);
  EXPECT_EQ(slots[0].nSendsPerSec, 4);
  EXPECT_EQ(slots[0].nUserCount, 1);
  EXPECT_EQ(slots[0].nUserListCount, 2);
  EXPECT_EQ(slots[0].sAddr, "127.0.0.1");
}

}  // namespace
