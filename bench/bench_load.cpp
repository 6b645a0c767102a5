// The load driver: the real server on the sample world with a large open map added, run on its
// own thread with the real clock; N characters saved spread over that map log in through
// scripted gates (up to 500 clients a gate) over loopback, and each walks one cell and back and
// turns, one request at a time at the pace the world allows (650 ms apart), for a fixed time
// (KORVANE_LOAD_SECONDS, 10 by default).
//
// Measured while the clients walk:
// - outside: from a walk request written to the gate's socket to its "+GOOD/" read back;
// - inside: from the moment the player's turn came due to the answer queued for the gate (the
//   gate link writes it on the run timer's next tick, which the outside figure includes);
// - how late each player's turn starts against its due time;
// - the world pass time (sampled every 250 ms) and passes per 250 ms;
// - the CPU of the server's thread against the wall time.
// Baseline in the same process: the same crowd logged in and idle (the turns, passes and CPU of
// the world with nobody asking anything). A variant floods 10,000 walks from one client at the
// start of the measuring and measures the others.
//
// Clients and server share the machine: the driver runs on the benchmark's thread and polls its
// gates. KORVANE_LOAD_BIG=1 adds the run with 10,000 players; KORVANE_LOAD_PROFILE=1 writes the id
// of the server thread to stderr when the measured time begins (for a profiler to attach).
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "maps/map_file.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "player/play_object.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "engine/user_engine.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/human_rcd.h"
#include "shared/logs.h"
#include "support/work_dir.h"
#include "bench_main.h"

namespace {

constexpr uint16_t kSmSendNotice = 658, kSmNewMap = 51, kCmLoginNoticeOk = 1018, kCmWalk = 3011, kCmTurn = 3010;
constexpr int kClientsPerGate = 500;
constexpr int kSpacing = 8;  // cells between neighbours: each sees a few dozen others
constexpr int64_t kPaceUs = 650'000;
constexpr int kFloodWalks = 10000;

int64_t now_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

int64_t thread_cpu_us(pthread_t t) {
  clockid_t id;
  if (pthread_getcpuclockid(t, &id) != 0) return 0;
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

int64_t measure_seconds() {
  const char* s = std::getenv("KORVANE_LOAD_SECONDS");
  const int v = s ? std::atoi(s) : 10;
  return v > 0 ? v : 10;
}

struct Percentiles {
  double p50 = 0, p99 = 0, max = 0;
};
Percentiles percentiles(std::vector<int64_t> v) {
  Percentiles p;
  if (v.empty()) return p;
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return static_cast<double>(v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]) / 1000.0; };
  p.p50 = at(0.5);
  p.p99 = at(0.99);
  p.max = static_cast<double>(v.back()) / 1000.0;
  return p;
}

enum class Kind : uint8_t { None, Walk, Turn };

// What the server's thread records in its hooks while the run measures.
struct Inside {
  std::atomic<bool> measuring{false};
  std::vector<int64_t> answer_us;  // walks: turn due to answer queued
  std::vector<int64_t> late_us;    // every turn
  std::vector<std::atomic<uint8_t>>* kinds = nullptr;  // the outstanding request of each client
};
Inside* g_inside = nullptr;

int client_of(TPlayObject* p) {
  const std::string name = p->sCharName.str();
  return name.size() > 1 ? std::atoi(name.c_str() + 1) : -1;
}

void on_turn(TPlayObject* p) {
  Inside* in = g_inside;
  if (in && in->measuring.load(std::memory_order_relaxed)) in->late_us.push_back(now_us() - p->dwTurnDueTick * 1000);
}

void on_good(TPlayObject* p) {
  Inside* in = g_inside;
  if (in && in->measuring.load(std::memory_order_relaxed)) {
    const int c = client_of(p);
    if (c >= 0 && in->kinds && static_cast<size_t>(c) < in->kinds->size() &&
        (*in->kinds)[static_cast<size_t>(c)].load(std::memory_order_relaxed) == static_cast<uint8_t>(Kind::Walk))
      in->answer_us.push_back(now_us() - p->dwTurnDueTick * 1000);
  }
  p->SendSocket(nullptr, "+GOOD/" + std::to_string(GetTickCount()));
}

struct Client {
  int gate = 0;
  peers::ScriptedGate::Session session;
  int x = 0, y = 0;
  bool noticed = false, logged = false;
  Kind kind = Kind::None;
  int step = 0;
  int64_t sent_us = 0, next_us = 0;
  bool flooding = false;
};

struct Figures {
  Percentiles outside, inside, late, pass;
  int passes_min = 0;
  double passes_avg = 0, cpu_percent = 0;
  int64_t walks = 0, fails = 0, frames = 0, requests = 0, driver_rounds = 0;
  bool ok = false;
  std::string error;
};

uint32_t pos(int x, int y) { return (static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF); }

class LoadRun {
public:
  LoadRun(int players, bool walking, bool flood) : n_(players), walking_(walking), flood_(flood) {}

  Figures run() {
    Figures f;
    WorkDir dir(WorkDir::Contents::SampleWorld);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n_))));
    const int size = side * kSpacing + 20;
    MapFileImage image(size, size);
    dir.write("Map/LOAD.map", encode_map_file(image));
    {
      std::ofstream info(dir.file("Envir/MapInfo.txt"), std::ios::app);
      info << "\n[LOAD LOAD 0]\n";
    }
    ResetConfigToDefaults();
    peers::ScriptedDBServer db;
    peers::ScriptedLoginServer login;
    if (!db.start() || !login.listen()) return fail(f, "the peers did not start");
    ConfigIni.WriteInteger("Server", "GatePort", 0);
    ConfigIni.WriteInteger("Server", "DBPort", db.port());
    ConfigIni.WriteInteger("Server", "IDSPort", login.port());
    ConfigIni.WriteInteger("Server", "LogServerPort", 9);
    ConfigIni.WriteInteger("Server", "MsgSrvPort", 0);
    ConfigIni.WriteInteger("Server", "UserFull", n_ + 100);
    ConfigIni.WriteInteger("Server", "GateUserLimit", n_ + 100);
    ConfigIni.WriteInteger("Server", "TestServerUserLimit", n_ + 100);

    clients_.assign(static_cast<size_t>(n_), Client{});
    kinds_ = std::vector<std::atomic<uint8_t>>(static_cast<size_t>(n_));
    Inside inside;
    inside.kinds = &kinds_;
    inside.answer_us.reserve(1 << 20);
    inside.late_us.reserve(1 << 22);
    g_inside = &inside;
    PlayObjectHooks.PlayObjectRun = on_turn;
    PlayObjectHooks.SendActionGood = on_good;
    for (int i = 0; i < n_; ++i) {
      const std::string name = "L" + std::to_string(i), account = "a" + std::to_string(i);
      THumanRcd rcd;
      DecodeHumanRcd(peers::make_record(name, account), rcd);
      rcd.sMapName = "LOAD";
      rcd.nCurrX = static_cast<int16_t>(10 + (i % side) * kSpacing);
      rcd.nCurrY = static_cast<int16_t>(10 + (i / side) * kSpacing);
      rcd.btDirection = 4;
      // A character that has played: its home on the map and the abilities of a beginner.
      rcd.sHomeMap = "LOAD";
      rcd.wHomeX = static_cast<uint16_t>(rcd.nCurrX);
      rcd.wHomeY = static_cast<uint16_t>(rcd.nCurrY);
      rcd.wLevel = 1;
      rcd.wHP = rcd.wMaxHP = rcd.wMP = rcd.wMaxMP = 15;
      rcd.dwExp = 10;
      rcd.dwMaxExp = 100;
      rcd.wWeight = 0;
      rcd.wMaxWeight = 100;
      db.put(name, EncodeHumanRcd(rcd));
    }

    std::atomic<bool> quit{false}, started{false};
    std::atomic<int> gate_port{0};
    std::mutex samples_lock;
    std::vector<int64_t> pass_ms;
    std::vector<int> passes;
    int64_t cpu0 = 0, cpu1 = 0, wall0 = 0, wall1 = 0;
    std::atomic<int> server_tid{0};
    std::thread server([&] {
      server_tid = static_cast<int>(gettid());
      EventLoop loop;
      TFrmMain form(loop);
      loop.add_timer("load", 250, [&] {
        if (!started && form.StartupComplete()) {
          gate_port = form.GateSocket().LocalPort();
          started = true;
        }
        if (inside.measuring) {
          std::lock_guard<std::mutex> g(samples_lock);
          pass_ms.push_back(WorldPassCounters.nPassTime);
          passes.push_back(LoopCount);
        }
        if (quit) loop.stop();
      }, true);
      form.FormCreate({});
      loop.run();
    });
    const pthread_t server_thread = server.native_handle();
    auto stop = [&] {
      inside.measuring = false;
      quit = true;
      server.join();
      g_inside = nullptr;
      PlayObjectHooks = {};
      ClearLogQueues();
    };

    const int64_t start_deadline = now_us() + 30'000'000;
    while (!started && now_us() < start_deadline) usleep(10000);
    if (!started || !login.wait_connected(10000)) {
      stop();
      return fail(f, "the server did not start");
    }
    usleep(3'500'000);  // the database link connects on its 3 s timer

    const int gate_count = (n_ + kClientsPerGate - 1) / kClientsPerGate;
    for (int g = 0; g < gate_count; ++g) {
      gates_.push_back(std::make_unique<peers::ScriptedGate>());
      if (!gates_.back()->connect(gate_port)) {
        stop();
        return fail(f, "a gate did not connect");
      }
      gates_.back()->set_ack(peers::ScriptedGate::Ack::Prompt);
    }
    for (int i = 0; i < n_; ++i) login.grant("a" + std::to_string(i), 1000 + i);
    login.run_for(300);
    for (int i = 0; i < n_; ++i) {
      Client& c = clients_[static_cast<size_t>(i)];
      c.gate = i / kClientsPerGate;
      c.session = gates_[static_cast<size_t>(c.gate)]->open_session(i + 1, static_cast<uint16_t>(i % kClientsPerGate + 1));
      if (c.session.user_index <= 0) {
        stop();
        return fail(f, "a session was not opened");
      }
      gates_[static_cast<size_t>(c.gate)]->certify(c.session, "a" + std::to_string(i), "L" + std::to_string(i),
                                                    1000 + i);
    }
    // Each confirms its notice as it comes; in the world once its map came.
    int logged = 0;
    const int64_t enter_deadline = now_us() + 180'000'000;
    while (logged < n_ && now_us() < enter_deadline) {
      login.run_for(1);
      logged += pump_frames(f, nullptr);
    }
    if (logged < n_) {
      stop();
      return fail(f, "only " + std::to_string(logged) + " entered");
    }

    std::mt19937 rng(7);
    const int64_t t0 = now_us();
    for (Client& c : clients_) c.next_us = t0 + static_cast<int64_t>(rng() % kPaceUs);
    // Warm-up, then the measured time.
    std::vector<int64_t> outside;
    outside.reserve(1 << 20);
    const int64_t measure_from = t0 + 2'000'000, measure_to = measure_from + measure_seconds() * 1'000'000;
    bool measuring = false;
    while (now_us() < measure_to) {
      const int64_t now = now_us();
      if (!measuring && now >= measure_from) {
        measuring = true;
        inside.measuring = true;
        cpu0 = thread_cpu_us(server_thread);
        wall0 = now;
        WorldPassCounters.nPassMaxTime = 0;
        if (flood_) start_flood();
        if (std::getenv("KORVANE_LOAD_PROFILE")) std::fprintf(stderr, "measuring %d\n", server_tid.load());
      }
      if (walking_) f.requests += send_due(now);
      ++f.driver_rounds;
      for (auto& g : gates_) g->poll();
      pump_frames(f, measuring ? &outside : nullptr);
      // The login server answers the world's session checks.
      if (f.driver_rounds % 64 == 0) login.run_for(0);
      usleep(200);
    }
    if (std::getenv("KORVANE_LOAD_DEBUG")) {
      std::map<int, int> stuck;
      for (const Client& c : clients_)
        if (c.kind != Kind::None && now_us() - c.sent_us > 1'000'000) ++stuck[c.gate];
      for (auto [g, n] : stuck) std::fprintf(stderr, "gate %d: %d clients without an answer\n", g, n);
      std::fprintf(stderr, "players in the world: %d\n", UserEngine ? UserEngine->PlayObjectList.Count() : -1);
      for (auto& l : TakeMainLog()) std::fprintf(stderr, "log: %s\n", l.c_str());
    }
    cpu1 = thread_cpu_us(server_thread);
    wall1 = now_us();
    inside.measuring = false;
    usleep(300'000);
    f.passes_min = 0;
    {
      std::lock_guard<std::mutex> g(samples_lock);
      if (!passes.empty()) {
        f.passes_min = *std::min_element(passes.begin(), passes.end());
        double sum = 0;
        for (int p : passes) sum += p;
        f.passes_avg = sum / static_cast<double>(passes.size());
      }
      std::vector<int64_t> us;
      for (int64_t ms : pass_ms) us.push_back(ms * 1000);
      f.pass = percentiles(us);
      f.pass.max = static_cast<double>(WorldPassCounters.nPassMaxTime);
    }
    stop();
    f.outside = percentiles(outside);
    f.inside = percentiles(inside.answer_us);
    f.late = percentiles(inside.late_us);
    f.cpu_percent = static_cast<double>(cpu1 - cpu0) * 100.0 / static_cast<double>(wall1 - wall0);
    f.walks = static_cast<int64_t>(outside.size());
    for (auto& g : gates_) g->close();
    gates_.clear();
    f.ok = true;
    return f;
  }

private:
  static Figures fail(Figures& f, std::string why) {
    f.error = std::move(why);
    return f;
  }

  // What came for the clients; the count that entered the world in this round.
  int pump_frames(Figures& f, std::vector<int64_t>* outside) {
    int entered = 0;
    const int64_t now = now_us();
    for (size_t g = 0; g < gates_.size(); ++g) {
      for (peers::GateFrame& fr : gates_[g]->take_frames()) {
        if (fr.ident != peers::kData) continue;
        ++f.frames;
        const int i = fr.socket - 1;
        if (i < 0 || i >= n_) continue;
        Client& c = clients_[static_cast<size_t>(i)];
        if (fr.has_message()) {
          const TDefMessage m = fr.message();
          if (m.wIdent == kSmSendNotice && !c.noticed) {
            c.noticed = true;
            gates_[g]->send_message(c.session, MakeDefMsg(kCmLoginNoticeOk, 1, 0, 0, 0));
          } else if (m.wIdent == kSmNewMap && !c.logged) {
            c.logged = true;
            c.x = m.wParam1;
            c.y = m.wParam2;
            ++entered;
          }
          continue;
        }
        const std::string text = fr.text();
        const bool good = text.rfind("+GOOD/", 0) == 0, bad = text.rfind("+FAIL/", 0) == 0;
        if (!good && !bad) continue;
        if (c.flooding || c.kind == Kind::None) continue;
        if (bad) ++f.fails;
        if (c.kind == Kind::Walk) {
          if (good) c.y += c.step % 3 == 1 ? 1 : -1;
          if (outside) outside->push_back(now - c.sent_us);
        }
        c.kind = Kind::None;
        kinds_[static_cast<size_t>(i)] = static_cast<uint8_t>(Kind::None);
        c.next_us = std::max(c.next_us, now);
      }
    }
    return entered;
  }

  // Each client with nothing outstanding whose pace allows: down, back up, a turn.
  int send_due(int64_t now) {
    int sent = 0;
    for (size_t i = 0; i < clients_.size(); ++i) {
      Client& c = clients_[i];
      if (c.flooding || c.kind != Kind::None || now < c.next_us) continue;
      c.step = (c.step + 1) % 3;
      peers::ScriptedGate& g = *gates_[static_cast<size_t>(c.gate)];
      if (c.step == 0) {
        c.kind = Kind::Turn;
        kinds_[i] = static_cast<uint8_t>(Kind::Turn);
        g.send_message(c.session, MakeDefMsg(kCmTurn, static_cast<int32_t>(pos(c.x, c.y)), 0, (c.step + c.x) % 8, 0));
      } else {
        const bool down = c.step == 1;
        c.kind = Kind::Walk;
        kinds_[i] = static_cast<uint8_t>(Kind::Walk);
        g.send_message(c.session, MakeDefMsg(kCmWalk, static_cast<int32_t>(pos(c.x, c.y + (down ? 1 : -1))), 0,
                                             down ? 4 : 0, 0));
      }
      c.sent_us = now_us();
      c.next_us = c.sent_us + kPaceUs;
      ++sent;
    }
    return sent;
  }

  // Client 0 sends ten thousand walks at once and is not measured.
  void start_flood() {
    Client& c = clients_[0];
    c.flooding = true;
    peers::ScriptedGate& g = *gates_[static_cast<size_t>(c.gate)];
    for (int k = 0; k < kFloodWalks; ++k)
      g.send_message(c.session, MakeDefMsg(kCmWalk, static_cast<int32_t>(pos(c.x, c.y + 1)), 0, 4, 0));
  }

  int n_;
  bool walking_, flood_;
  std::vector<Client> clients_;
  std::vector<std::atomic<uint8_t>> kinds_;
  std::vector<std::unique_ptr<peers::ScriptedGate>> gates_;
};

std::map<int, double> g_idle_cpu;

void report(benchmark::State& state, const Figures& f) {
  if (!f.ok) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  auto put = [&](const char* name, const Percentiles& p) {
    state.counters[std::string(name) + "_p50_ms"] = p.p50;
    state.counters[std::string(name) + "_p99_ms"] = p.p99;
    state.counters[std::string(name) + "_max_ms"] = p.max;
  };
  put("outside", f.outside);
  put("inside", f.inside);
  put("late", f.late);
  state.counters["pass_p50_ms"] = f.pass.p50;
  state.counters["pass_max_ms"] = f.pass.max;
  state.counters["passes_250ms_min"] = f.passes_min;
  state.counters["passes_250ms_avg"] = f.passes_avg;
  state.counters["cpu_percent"] = f.cpu_percent;
  state.counters["walks"] = static_cast<double>(f.walks);
  state.counters["fails"] = static_cast<double>(f.fails);
  state.counters["requests"] = static_cast<double>(f.requests);
  state.counters["frames"] = static_cast<double>(f.frames);
  state.counters["driver_rounds"] = static_cast<double>(f.driver_rounds);
  const auto idle = g_idle_cpu.find(static_cast<int>(state.range(0)));
  if (idle != g_idle_cpu.end() && idle->second > 0) state.counters["cpu_vs_idle"] = f.cpu_percent / idle->second;
}

void BM_IdleCrowd(benchmark::State& state) {
  for (auto _ : state) {
    const Figures f = LoadRun(static_cast<int>(state.range(0)), false, false).run();
    if (f.ok) g_idle_cpu[static_cast<int>(state.range(0))] = f.cpu_percent;
    report(state, f);
  }
}

void BM_WalkingCrowd(benchmark::State& state) {
  for (auto _ : state) report(state, LoadRun(static_cast<int>(state.range(0)), true, false).run());
}

void BM_WalkingCrowdWithAFlood(benchmark::State& state) {
  for (auto _ : state) report(state, LoadRun(static_cast<int>(state.range(0)), true, true).run());
}

void crowds(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000);
  if (const char* big = std::getenv("KORVANE_LOAD_BIG"); big && *big == '1') b->Arg(10000);
}

}  // namespace

BENCHMARK(BM_IdleCrowd)->Apply(crowds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkingCrowd)->Apply(crowds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkingCrowdWithAFlood)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return run_benchmarks<FigureReporter>(argc, argv); }
