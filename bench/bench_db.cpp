// The database link against the scripted database server over loopback, the server answering
// at once and with 1 ms and 10 ms added to every reply.
//
// Saves a second: a batch of pending saves queued on the database thread, timed until the save
// queue is empty (each save is one 1010 request with its 3164-byte record and one reply).
// Load latency: one login load at a time, from QueueLoad until the character reaches the
// world's login queue. Baseline in the same process: a plain blocking client that sends the
// same frames to the same server and reads each reply, without the thread's queues, the hand-over
// to the main loop or its 1 ms pass. The figures are given with their ratio to that baseline.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/post.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_main.h"
#include "links/db_client.h"
#include "links/db_frames.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "links/link_world.h"
#include "peers/scripted_db_server.h"
#include "platform/event_loop.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

using std::chrono::steady_clock;

double seconds_since(steady_clock::time_point t) {
  return std::chrono::duration<double>(steady_clock::now() - t).count();
}

// Counts what reaches the login queue.
class CountingWorld : public LinkWorld {
public:
  void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) override {
    delete UserOpenInfo;
    ++opened;
  }
  void QueueGoldChange(const TGoldChangeInfo&) override {}
  bool FindPlayerByAccountAndName(std::string_view, std::string_view) override { return false; }
  void MarkPlayerForSoftClose(std::string_view, std::string_view) override {}
  void SetSaveHandled(ObjectId) override {}
  TPlayObject* FindKeptPlayerByAccount(std::string_view) override { return nullptr; }
  void KickPlayerByName(std::string_view) override {}
  void MarkAccountExpired(std::string_view) override {}
  TOnlineGold ChangeOnlineGold(std::string_view, int32_t, int32_t&) override { return TOnlineGold::NotOnline; }
  std::atomic<int> opened{0};
};

// The main loop on a thread of its own, its database socket connected to a scripted server
// that answers after the given delay, and the database thread running.
struct Rig {
  explicit Rig(int delay_ms) {
    ResetConfigToDefaults();
    db.start();
    db.set_reply_delay(delay_ms);
    db.put_character("acc", "Loader", 1);
    socket.SetAddress("127.0.0.1", db.port());
    loop_thread = std::thread([this] { loop.run(); });
    boost::asio::post(loop.io(), [this] { socket.Open(); });
    while (!socket.Connected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    set_link_world(&world);
    front.Resume();
  }
  ~Rig() {
    front.Terminate();
    set_link_world(nullptr);
    boost::asio::post(loop.io(), [this] {
      socket.Close();
      loop.stop();
    });
    loop_thread.join();
    ClearLogQueues();
  }

  peers::ScriptedDBServer db;
  EventLoop loop;
  TDBSocket socket{loop};
  CountingWorld world;
  TFrontEngine front{socket, loop};
  std::thread loop_thread;
};

std::unique_ptr<TSaveRcd> save_of(int i) {
  auto save = std::make_unique<TSaveRcd>();
  save->sAccount = "acc";
  save->sCharName = "C" + std::to_string(i);
  save->HumanRcd.sCharName = save->sCharName.view();
  save->HumanRcd.sAccount = "acc";
  save->HumanRcd.nGold = i;
  return save;
}

// Saves a batch small enough that the slow runs stay short.
int batch_for(int delay_ms) { return delay_ms == 0 ? 2000 : delay_ms == 1 ? 400 : 60; }

void BM_FrontEngineSaves(benchmark::State& state) {
  const int delay = static_cast<int>(state.range(0));
  Rig rig(delay);
  const int batch = batch_for(delay);
  double seconds = 0;
  int64_t saves = 0;
  for (auto _ : state) {
    const auto t = steady_clock::now();
    for (int i = 0; i < batch; ++i) rig.front.QueueSave(save_of(i));
    while (!rig.front.SaveQueueEmpty()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    seconds += seconds_since(t);
    saves += batch;
  }
  state.counters["saves_per_s"] = seconds > 0 ? static_cast<double>(saves) / seconds : 0;
}

void BM_FrontEngineLoadLatency(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  double seconds = 0;
  int64_t loads = 0;
  for (auto _ : state) {
    const int before = rig.world.opened;
    const auto t = steady_clock::now();
    rig.front.QueueLoad("acc", "Loader", "127.0.0.1", 2, 0, 0, 0, 1, 1, 0, 0);
    while (rig.world.opened == before) std::this_thread::sleep_for(std::chrono::microseconds(20));
    seconds += seconds_since(t);
    ++loads;
  }
  state.counters["latency_ms"] = loads ? 1000 * seconds / static_cast<double>(loads) : 0;
}

// A blocking client on its own connection: one frame out, read to the reply's end.
class RawClient {
public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~RawClient() { ::close(fd_); }
  bool round_trip(int32_t id, const std::string& data) {
    const std::string frame = MakeDBFrame(id, data);
    if (!ok_ || ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return false;
    char buf[8192];
    for (;;) {
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return false;
      if (std::string_view(buf, static_cast<size_t>(n)).find('!') != std::string_view::npos) return true;
    }
  }

private:
  int fd_ = -1;
  bool ok_ = false;
};

void BM_RawSaves(benchmark::State& state) {
  const int delay = static_cast<int>(state.range(0));
  peers::ScriptedDBServer db;
  db.start();
  db.set_reply_delay(delay);
  RawClient client(db.port());
  const int batch = batch_for(delay);
  double seconds = 0;
  int64_t saves = 0;
  int32_t id = 0;
  for (auto _ : state) {
    const auto t = steady_clock::now();
    for (int i = 0; i < batch; ++i) {
      const std::unique_ptr<TSaveRcd> save = save_of(i);
      const std::string record = EncodeHumanRcd(save->HumanRcd);
      const std::string body = EncodeString("acc") + "/" + EncodeString(save->sCharName.view()) + "/" +
                               EncodeBuffer(record.data(), static_cast<int>(record.size()));
      id = id % kDBQueryIdMax + 1;
      if (!client.round_trip(id, MakeDBData(MakeDefMsg(DB_SAVEHUMANRCD, 1, 0, 0, 0), body))) {
        state.SkipWithError("raw save failed");
        return;
      }
    }
    seconds += seconds_since(t);
    saves += batch;
  }
  state.counters["saves_per_s"] = seconds > 0 ? static_cast<double>(saves) / seconds : 0;
}

void BM_RawLoadLatency(benchmark::State& state) {
  peers::ScriptedDBServer db;
  db.start();
  db.set_reply_delay(static_cast<int>(state.range(0)));
  db.put_character("acc", "Loader", 1);
  RawClient client(db.port());
  const std::string req = EncodeDBLoadRequest("acc", "Loader", "127.0.0.1", 2);
  const std::string data =
      MakeDBData(MakeDefMsg(DB_LOADHUMANRCD, 0, 0, 0, 0), EncodeBuffer(req.data(), static_cast<int>(req.size())));
  double seconds = 0;
  int64_t loads = 0;
  int32_t id = 0;
  for (auto _ : state) {
    const auto t = steady_clock::now();
    id = id % kDBQueryIdMax + 1;
    if (!client.round_trip(id, data)) {
      state.SkipWithError("raw load failed");
      return;
    }
    seconds += seconds_since(t);
    ++loads;
  }
  state.counters["latency_ms"] = loads ? 1000 * seconds / static_cast<double>(loads) : 0;
}

BENCHMARK(BM_RawSaves)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FrontEngineSaves)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawLoadLatency)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_FrontEngineLoadLatency)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      for (const auto& [name, counter] : r.counters) figures_[r.benchmark_name() + "." + name] = counter;
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const char* delay : {"0", "1", "10"}) {
      const std::string d = std::string("/") + delay + "/iterations:";
      const double saves = find("BM_FrontEngineSaves" + d, "saves_per_s");
      const double raw_saves = find("BM_RawSaves" + d, "saves_per_s");
      const double latency = find("BM_FrontEngineLoadLatency" + d, "latency_ms");
      const double raw_latency = find("BM_RawLoadLatency" + d, "latency_ms");
      std::printf("reply delay %2s ms: %8.0f saves/s = %.2f x the bare client (%.0f/s); load latency %.3f ms = %.2f x the "
                  "bare round trip (%.3f ms)\n",
                  delay, saves, raw_saves > 0 ? saves / raw_saves : 0, raw_saves, latency,
                  raw_latency > 0 ? latency / raw_latency : 0, raw_latency);
    }
  }

private:
  double find(const std::string& prefix, const std::string& counter) const {
    for (const auto& [name, value] : figures_)
      if (name.rfind(prefix, 0) == 0 && name.size() > counter.size() &&
          name.compare(name.size() - counter.size(), counter.size(), counter) == 0)
        return value;
    return 0;
  }
  std::map<std::string, double> figures_;
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RatioReporter>(argc, argv); }
