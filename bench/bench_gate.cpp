// The gate link: cutting and dispatching client frames, and sending to a prompt gate.
//
// Cut: one buffer of 16,384 small client messages (steps, turns, hits, say lines and bag
// requests) from 64 bound sessions, handed to ExecGateBuffers as one read would hand it; every
// frame reaches its player's queue. Baseline in the same process: a walk over the same buffer
// that only reads each header, checks it and steps over its body. Goal: at least 5 million
// frames a second.
//
// Send: small world frames queued for one gate connected over loopback that acknowledges at
// once, sent by the link's pass until the gate has them all. Flow control lets CheckBlock bytes
// go per acknowledgement round; the figure is the share of that bound the rounds carried, once
// with the pass run as fast as the loop turns and once with one pass a millisecond as the main
// loop runs it (bound: one window a pass). Goal: at least 90%.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "engine/user_engine.h"
#include "gate/gate_link.h"
#include "gate/gate_listener.h"
#include "peers/scripted_gate.h"
#include "platform/event_loop.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"

namespace {

constexpr int kSessions = 64;
constexpr int kFrames = 16384;

// A gate slot with bound sessions, driven without a socket.
struct Dispatch {
  Dispatch() {
    ResetConfigToDefaults();
    UserEngine = new TUserEngine;
    link.SetCertification([this](int gate, TGateUserInfo& session, std::string_view, int32_t socket) {
      auto* p = new TPlayObject;
      p->nSocket = socket;
      p->wGateSessionIdx = static_cast<uint16_t>(session.nGateSessionIdx);
      session.boCertified = true;
      UserEngine->PlayObjectList.AddObject("p" + std::to_string(socket), p);
      link.BindSessionPlayer(gate, socket, p->wGateSessionIdx, p->Ident());
      players.push_back(p);
    });
    gate = link.Gate(0);
    gate->boUsed = true;
    std::string setup;
    for (int s = 0; s < kSessions; ++s) {
      setup += peers::make_frame(peers::kOpenSession, 1000 + s, static_cast<uint16_t>(s), 0, std::string("10.0.0.1\0", 9));
      setup += peers::make_frame(peers::kData, 1000 + s, static_cast<uint16_t>(s), s + 1, "#certify!");
    }
    feed(setup);
    const std::string say = EncodeString("hello there");
    const std::string bag = EncodeString("12345");
    for (int i = 0; i < kFrames; ++i) {
      const int s = i % kSessions;
      std::string body;
      switch (i % 8) {
        case 0: case 1: case 2: body = peers::message_body(MakeDefMsg(3011, 100 | (200 << 16), 0, static_cast<uint16_t>(i % 8), 0)); break;
        case 3: body = peers::message_body(MakeDefMsg(3010, 100 | (200 << 16), 0, 2, 0)); break;
        case 4: case 5: body = peers::message_body(MakeDefMsg(3014, 100 | (200 << 16), 0, 3, 0)); break;
        case 6: body = peers::message_body(MakeDefMsg(3030, 0, 0, 0, 0), say); break;
        default: body = peers::message_body(MakeDefMsg(1000, 7, 1, 0, 0), bag); break;
      }
      buffer += peers::make_frame(peers::kData, 1000 + s, static_cast<uint16_t>(s), s + 1, body);
    }
  }
  ~Dispatch() {
    delete UserEngine;
    UserEngine = nullptr;
  }
  void feed(const std::string& bytes) {
    link.ExecGateBuffers(0, *gate, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  size_t queued() {
    size_t n = 0;
    for (TPlayObject* p : players) n += static_cast<size_t>(p->MsgCount());
    return n;
  }
  void clear_queues() {
    ScopedLock lock(ProcessMsgLock);
    for (TPlayObject* p : players) p->MsgList.clear();
  }

  GateLink link;
  TGateSlotInfo* gate = nullptr;
  std::vector<TPlayObject*> players;
  std::string buffer;
};

void BM_ScanBaseline(benchmark::State& state) {
  Dispatch d;
  const auto* data = reinterpret_cast<const uint8_t*>(d.buffer.data());
  const size_t size = d.buffer.size();
  for (auto _ : state) {
    int64_t sum = 0;
    size_t pos = 0;
    while (size - pos >= kGateHeaderSize) {
      const TGateMsgHeader h = ReadGateHeader(data + pos);
      if (!GateHeaderValid(h)) {
        ++pos;
        continue;
      }
      sum += h.nSocket + h.wIdent;
      pos += kGateHeaderSize + static_cast<size_t>(GateBodyLength(h));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_CutAndDispatch(benchmark::State& state) {
  Dispatch d;
  for (auto _ : state) {
    d.feed(d.buffer);
    state.PauseTiming();
    if (d.queued() != kFrames) state.SkipWithError("a frame did not reach its player");
    d.clear_queues();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// One gate over loopback that acknowledges at once.
struct Loopback {
  Loopback() : gate([this] { loop.run_due(); }) {
    ResetConfigToDefaults();
    ServerStarted = true;
    listener.SetAddress("127.0.0.1", 0);
    listener.on_accept = [this](boost::asio::ip::tcp::socket s) { link.GateConnected(std::move(s)); };
    listener.Open(nullptr);
    gate.keep_data(false);
    ok = gate.connect(listener.LocalPort()) && gate.wait_until([&] { return !link.GateSlots().empty(); });
  }
  ~Loopback() {
    gate.close();
    ServerStarted = false;
    ClearLogQueues();
  }

  EventLoop loop;
  GateListener listener{loop};
  GateLink link;
  peers::ScriptedGate gate;
  bool ok = false;
};

constexpr int kBlocks = 8192;
constexpr size_t kFrameBytes = 64;  // a small world message in its frame

int64_t now_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void send_run(benchmark::State& state, bool paced) {
  Loopback net;
  if (!net.ok) {
    state.SkipWithError("the gate did not connect");
    return;
  }
  const std::string frame = MakeSendBlock(peers::make_frame(peers::kData, 1, 1, 0, std::string(kFrameBytes - 20, 'w')));
  int64_t payload = 0, requests = 0, request_bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const int64_t start_bytes = net.gate.data_bytes_received();
    const int64_t start_stream = net.gate.bytes_received();
    const size_t start_requests = net.gate.bytes_at_requests().size();
    for (int i = 0; i < kBlocks; ++i) net.link.QueueGateBuffer(0, frame);
    const int64_t target = start_bytes + static_cast<int64_t>(kBlocks * kFrameBytes);
    const int64_t t0 = now_us();
    int64_t last_pass = -1;
    while (net.gate.data_bytes_received() < target) {
      net.loop.run_due();
      const int64_t ms = now_us() / 1000;
      if (!paced || ms != last_pass) {
        last_pass = ms;
        net.link.Run();
      }
      net.gate.poll();
    }
    seconds += static_cast<double>(now_us() - t0) / 1e6;
    const auto& at = net.gate.bytes_at_requests();
    // Full rounds only: the data carried up to the last request of this run.
    if (at.size() > start_requests) {
      const int64_t rounds = static_cast<int64_t>(at.size() - start_requests);
      requests += rounds;
      request_bytes += at.back() - start_stream - rounds * 20;
    }
    payload += static_cast<int64_t>(kBlocks * kFrameBytes);
    // The last partial round needs no answer; wait until the link is free again.
    net.gate.wait_until([&] { return !net.link.Gate(0)->boSendBusy; }, 100);
  }
  state.SetBytesProcessed(payload);
  const double window = Config.nCheckBlock;
  state.counters["bytes_per_round"] = requests ? static_cast<double>(request_bytes) / static_cast<double>(requests) : 0;
  state.counters["window_use"] = requests ? static_cast<double>(request_bytes) / (static_cast<double>(requests) * window) : 0;
  state.counters["rounds_per_s"] = seconds > 0 ? static_cast<double>(requests) / seconds : 0;
  if (paced) state.counters["bound_use"] = seconds > 0 ? static_cast<double>(payload) / seconds / (window * 1000.0) : 0;
}

void BM_SendPromptGate(benchmark::State& state) { send_run(state, false); }
void BM_SendPromptGateOnePassPerMs(benchmark::State& state) { send_run(state, true); }

BENCHMARK(BM_ScanBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutAndDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendPromptGate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendPromptGateOnePassPerMs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      for (const auto& [name, counter] : r.counters) figures_[r.run_name.function_name + "." + name] = counter;
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double base = figures_["BM_ScanBaseline.items_per_second"], cut = figures_["BM_CutAndDispatch.items_per_second"];
    if (base > 0)
      std::printf("\ncut and dispatched: %.2f M frames/s = %.3f x the bare header walk (%.1f M frames/s)\n", cut / 1e6,
                  cut / base, base / 1e6);
    std::printf("prompt gate, passes as fast as the loop turns: %.1f MB/s, %.0f bytes a round = %.1f%% of CheckBlock, "
                "%.0f rounds/s\n",
                figures_["BM_SendPromptGate.bytes_per_second"] / 1e6, figures_["BM_SendPromptGate.bytes_per_round"],
                100 * figures_["BM_SendPromptGate.window_use"], figures_["BM_SendPromptGate.rounds_per_s"]);
    std::printf("prompt gate, one pass a millisecond: %.2f MB/s = %.1f%% of one CheckBlock window a pass; %.1f%% of "
                "CheckBlock a round\n",
                figures_["BM_SendPromptGateOnePassPerMs.bytes_per_second"] / 1e6,
                100 * figures_["BM_SendPromptGateOnePassPerMs.bound_use"],
                100 * figures_["BM_SendPromptGateOnePassPerMs.window_use"]);
  }

private:
  std::map<std::string, double> figures_;
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RatioReporter>(argc, argv); }
