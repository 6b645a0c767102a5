// The load driver: the real server on the sample world with a large open map added, run on its
// own thread with the real clock; N characters saved spread over that map log in through
// scripted gates (up to 500 clients a gate) over loopback, all at once, and each walks one cell
// and back and turns, one request at a time at the pace the world allows (650 ms apart), for a
// fixed time (KORVANE_LOAD_SECONDS, 10 by default).
//
// Measured while the clients walk:
// - outside: from a walk request written to the gate's socket to its "+GOOD/" read back;
// - inside: from the moment the player's turn came due to the answer queued for the gate (the
//   gate link writes it on the run timer's next tick, which the outside figure includes);
// - how late each player's turn starts against its due time;
// - the world pass time of every pass (its p50, p99 and maximum), the player and monster phases'
//   p99, the monsters' share of the pass, and passes per 250 ms;
// - the CPU of the server's thread against the wall time.
// Baseline in the same process: the same crowd logged in and idle (the turns, passes and CPU of
// the world with nobody asking anything). A variant floods 10,000 walks from one client at the
// start of the measuring and measures the others.
//
// The fighting variant adds a generation point beside each block of 16 players, as many monsters
// (a scarecrow that goes for the players it sees) as players; the monsters come to the players
// and strike, each client strikes back at the monster that hits it about once a second while it
// walks, and the monsters die, drop and come back (the points refill after 24 s, so that run
// measures at least 30 s).
//
// The player list variant: the idle crowd, and on the server's thread every 250 ms (between two
// world passes, as the console's requests come) the online player page builds one list answer:
// the snapshot of every player under the run lock and its 17 columns. Its cost is set against the
// world pass of the same run (goal: at most 5 ms a list at 5,000 players).
//
// Every run is a login storm: the time from the first certification to the last player in the
// world, and the cost of a logon, the server thread's CPU for its login-queue entry and its
// logon turn (between the engine's hooks of two logons of one pass), of the first 100 and of
// the last 100 to enter. The resident memory per player is the growth of the process from the
// moment the gates stand (no player in the world) to the crowd logged in.
//
// Clients and server share the machine and the process: the driver runs on the benchmark's
// thread and polls its gates. KORVANE_LOAD_BIG=1 adds the runs with 10,000 players;
// KORVANE_LOAD_PROFILE=1 writes the id of the server thread to stderr when the measured time
// begins (for a profiler to attach).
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
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "admin/console_page.h"
#include "admin/view_page_parts.h"
#include "engine/user_engine.h"
#include "engine/user_engine_hooks.h"
#include "maps/map_file.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/human_rcd.h"
#include "shared/logs.h"
#include "support/work_dir.h"
#include "bench_main.h"

namespace {

constexpr uint16_t kSmSendNotice = 658, kSmNewMap = 51, kSmLogon = 50, kSmHit = 14, kCmLoginNoticeOk = 1018,
                   kCmWalk = 3011, kCmTurn = 3010, kCmHit = 3014;
constexpr int kClientsPerGate = 500;
constexpr int kSpacing = 8;  // cells between neighbours: each sees a few dozen others
constexpr int kBlock = 4;    // the fighting world: a generation point for each 4 x 4 players
constexpr int64_t kPaceUs = 650'000;
constexpr int64_t kHitPaceUs = 1'000'000;
constexpr int64_t kTargetFreshUs = 2'000'000;  // a monster that struck this recently is still there
constexpr int64_t kFightSeconds = 30;
constexpr int kFloodWalks = 10000;
constexpr int kLogonWindow = 100;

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

// Of the calling thread.
int64_t own_cpu_us() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

int64_t resident_bytes() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

int64_t measure_seconds() {
  const char* s = std::getenv("KORVANE_LOAD_SECONDS");
  const int v = s ? std::atoi(s) : 10;
  return v > 0 ? v : 10;
}

struct Percentiles {
  double p50 = 0, p99 = 0, max = 0;
};
// Of values in microseconds, in ms.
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

enum class Kind : uint8_t { None, Walk, Turn, Hit };
enum class Variant : uint8_t { Idle, Walking, Flood, Fighting, PlayerList };

// A moment of the server thread: its CPU time and the world pass it fell in.
struct Moment {
  int64_t cpu_us = -1;
  int64_t pass = -1;
};

// What the server's thread records in its hooks.
struct Inside {
  std::atomic<bool> measuring{false};
  std::vector<int64_t> answer_us;  // walks: turn due to answer queued
  std::vector<int64_t> late_us;    // every turn
  std::vector<std::atomic<uint8_t>>* kinds = nullptr;  // the outstanding request of each client
  // Every pass while measuring: the previous pass's duration and its two phases (ms).
  std::vector<int64_t> pass_ms, human_ms, monster_ms;
  int64_t passes = 0;  // passes begun since the hook was installed
  // The logons: each player made from the login queue, in order, and each first turn.
  std::vector<Moment> made;
  std::unordered_map<const TPlayObject*, size_t> made_index;
  std::vector<std::pair<size_t, Moment>> first_turns;  // (made index, moment), in order
  std::vector<uint8_t> turned;                          // by client: its first turn was seen
};
Inside* g_inside = nullptr;

int client_of(TPlayObject* p) {
  const std::string name = p->sCharName.str();
  return name.size() > 1 ? std::atoi(name.c_str() + 1) : -1;
}

void on_engine_run(TUserEngine*) {
  Inside* in = g_inside;
  if (!in) return;
  ++in->passes;
  if (!in->measuring.load(std::memory_order_relaxed)) return;
  in->pass_ms.push_back(WorldPassCounters.nPassTime);
  in->human_ms.push_back(WorldPassCounters.nHumanPhaseTime);
  in->monster_ms.push_back(WorldPassCounters.nMonsterPhaseTime);
}

void on_made(TPlayObject* p) {
  Inside* in = g_inside;
  if (!in) return;
  in->made_index[p] = in->made.size();
  in->made.push_back(Moment{own_cpu_us(), in->passes});
}

void on_turn(TPlayObject* p) {
  Inside* in = g_inside;
  if (!in) return;
  const int c = client_of(p);
  if (c >= 0 && static_cast<size_t>(c) < in->turned.size() && !in->turned[static_cast<size_t>(c)]) {
    in->turned[static_cast<size_t>(c)] = 1;
    const auto made = in->made_index.find(p);
    if (made != in->made_index.end()) in->first_turns.emplace_back(made->second, Moment{own_cpu_us(), in->passes});
  }
  if (in->measuring.load(std::memory_order_relaxed)) in->late_us.push_back(now_us() - p->dwTurnDueTick * 1000);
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

// The server CPU of the logons made at the indexes [from, to): each login-queue entry is what
// lies between its making and the next one of the same pass, each logon turn what lies between
// the previous first turn of the same pass and its own (a logon without a neighbour in its pass
// gives no figure for that step). The mean of each step, added, in microseconds.
double logon_cost_us(const Inside& in, size_t from, size_t to) {
  double made_sum = 0, turn_sum = 0;
  int made_n = 0, turn_n = 0;
  for (size_t k = from; k < to && k + 1 < in.made.size(); ++k) {
    if (in.made[k + 1].pass != in.made[k].pass) continue;
    made_sum += static_cast<double>(in.made[k + 1].cpu_us - in.made[k].cpu_us);
    ++made_n;
  }
  for (size_t j = 1; j < in.first_turns.size(); ++j) {
    const auto& [index, m] = in.first_turns[j];
    if (index < from || index >= to || m.pass != in.first_turns[j - 1].second.pass) continue;
    turn_sum += static_cast<double>(m.cpu_us - in.first_turns[j - 1].second.cpu_us);
    ++turn_n;
  }
  return (made_n ? made_sum / made_n : 0) + (turn_n ? turn_sum / turn_n : 0);
}

struct Client {
  int gate = 0;
  peers::ScriptedGate::Session session;
  int x = 0, y = 0;
  bool noticed = false, logged = false;
  int64_t entered_us = 0;
  Kind kind = Kind::None;
  int step = 0;
  int64_t sent_us = 0, next_us = 0;
  bool flooding = false;
  // Fighting: the direction of the monster that struck last, and when; the next strike.
  int target_dir = -1;
  int64_t target_us = 0, next_hit_us = 0;
};

struct Figures {
  Percentiles outside, inside, late, pass, human, monster;
  int passes_min = 0;
  double passes_avg = 0, cpu_percent = 0, monster_share = 0;
  int64_t walks = 0, hits = 0, fails = 0, frames = 0, requests = 0, driver_rounds = 0;
  double storm_s = 0, logon_first_us = 0, logon_last_us = 0, rss_per_player_kb = 0;
  int monsters = 0, monsters_dead = 0;
  Percentiles list, list_cpu;  // the player list answers (the player list variant)
  double list_kb = 0;
  bool ok = false;
  std::string error;
};

uint32_t pos(int x, int y) { return (static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF); }

// The direction from one cell to a neighbouring one (0 up, clockwise), or -1.
int direction_to(int x, int y, int tx, int ty) {
  const int dx = tx - x, dy = ty - y;
  if ((dx == 0 && dy == 0) || std::abs(dx) > 1 || std::abs(dy) > 1) return -1;
  static constexpr int kDirs[3][3] = {{7, 6, 5}, {0, -1, 4}, {1, 2, 3}};  // [dx + 1][dy + 1]
  return kDirs[dx + 1][dy + 1];
}

class LoadRun {
public:
  LoadRun(int players, Variant variant) : n_(players), variant_(variant) {}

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
    const bool fighting = variant_ == Variant::Fighting;
    if (fighting) {
      // A monster that goes for the players it sees, a scarecrow otherwise, with its drops.
      build_sqlite_database(dir.file("HeroDB.db"), {"INSERT INTO Monster VALUES ('Foe', 81, 19, 162, 4, 0, 0, 15, 25, "
                                                    "0, 1, 0, 2, 4, 0, 0, 12, 8, 1600, 1, 0, 1800);"});
      dir.write("Envir/MonItems/Foe.txt", dir.read("Envir/MonItems/" + to_gbk("稻草人") + ".txt"));
      // A point at the middle of each block of players, refilled 1 minute after it was last
      // filled (24 s with the crowd's shortening), as many monsters as the block's players.
      std::ofstream gen(dir.file("Envir/MonGen.txt"), std::ios::app | std::ios::binary);
      const std::string name = "Foe";
      const int blocks = (side + kBlock - 1) / kBlock;
      for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx)
          gen << "\r\nLOAD " << 10 + (bx * kBlock) * kSpacing + (kBlock * kSpacing) / 2 - kSpacing / 2 << ' '
              << 10 + (by * kBlock) * kSpacing + (kBlock * kSpacing) / 2 - kSpacing / 2 << ' ' << name << ' '
              << (kBlock * kSpacing) / 2 << ' ' << kBlock * kBlock << " 1";
      gen << "\r\n";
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
    ConfigIni.WriteInteger("Server", "UserFull", fighting ? 0 : n_ + 100);
    ConfigIni.WriteInteger("Server", "GateUserLimit", n_ + 100);
    ConfigIni.WriteInteger("Server", "TestServerUserLimit", n_ + 100);
    if (fighting) {
      // Every point is looked at within a few seconds, and a crowd refills at the fastest.
      ConfigIni.WriteInteger("Server", "RegenMonstersTime", 1);
      ConfigIni.WriteInteger("Server", "ZenFastStep", 1);
    }

    clients_.assign(static_cast<size_t>(n_), Client{});
    kinds_ = std::vector<std::atomic<uint8_t>>(static_cast<size_t>(n_));
    Inside inside;
    inside.kinds = &kinds_;
    inside.answer_us.reserve(1 << 20);
    inside.late_us.reserve(1 << 22);
    inside.turned.assign(static_cast<size_t>(n_), 0);
    inside.made.reserve(static_cast<size_t>(n_) + 16);
    g_inside = &inside;
    PlayObjectHooks.PlayObjectRun = on_turn;
    PlayObjectHooks.SendActionGood = on_good;
    PlayObjectHooks.PlayObjectCreate = on_made;
    for (int i = 0; i < n_; ++i) {
      const std::string name = "L" + std::to_string(i), account = "a" + std::to_string(i);
      THumanRcd rcd;
      DecodeHumanRcd(peers::make_record(name, account), rcd);
      rcd.sMapName = "LOAD";
      rcd.nCurrX = static_cast<int16_t>(10 + (i % side) * kSpacing);
      rcd.nCurrY = static_cast<int16_t>(10 + (i / side) * kSpacing);
      rcd.btDirection = 4;
      // A character that has played: its home on the map and the abilities of a beginner (of a
      // seasoned fighter where there are monsters to fight).
      rcd.sHomeMap = "LOAD";
      rcd.wHomeX = static_cast<uint16_t>(rcd.nCurrX);
      rcd.wHomeY = static_cast<uint16_t>(rcd.nCurrY);
      rcd.wLevel = fighting ? 35 : 1;
      rcd.wHP = rcd.wMaxHP = rcd.wMP = rcd.wMaxMP = fighting ? 400 : 15;
      rcd.dwExp = 10;
      rcd.dwMaxExp = 100;
      rcd.wWeight = 0;
      rcd.wMaxWeight = 100;
      db.put(name, EncodeHumanRcd(rcd));
    }

    std::atomic<bool> quit{false}, started{false};
    std::atomic<int> gate_port{0};
    std::mutex samples_lock;
    std::vector<int> passes;
    int64_t cpu0 = 0, cpu1 = 0, wall0 = 0, wall1 = 0;
    std::atomic<int> server_tid{0};
    std::atomic<int> monsters{0}, monsters_dead{0};
    // Written by the server's thread, read after it ended: each list answer's wall time and the
    // thread's CPU time in it (the wall time counts the moments the shared machine took the CPU).
    std::vector<int64_t> list_us, list_cpu_us;
    size_t list_bytes = 0;
    std::thread server([&] {
      server_tid = static_cast<int>(gettid());
      EventLoop loop;
      TFrmMain form(loop);
      std::unique_ptr<ConsolePage> list_page = variant_ == Variant::PlayerList ? MakeOnlineHumanPage() : nullptr;
      loop.add_timer("load", 250, [&] {
        if (list_page && inside.measuring) {
          const int64_t from = now_us(), cpu_from = own_cpu_us();
          const ConsolePage::Answer a = list_page->Act(form, R"({"action":"refresh"})");
          list_us.push_back(now_us() - from);
          list_cpu_us.push_back(own_cpu_us() - cpu_from);
          list_bytes = a.json.size();
        }
        if (!started && form.StartupComplete()) {
          gate_port = form.GateSocket().LocalPort();
          UserEngineHooks.UserEngineRun = on_engine_run;
          started = true;
        }
        if (inside.measuring) {
          std::lock_guard<std::mutex> g(samples_lock);
          passes.push_back(LoopCount);
        }
        if (fighting && started && UserEngine) {
          int alive = 0, dead = 0;
          for (const auto& gen : UserEngine->MonGenInfoList)
            for (int i = 0; i < gen->MonList.Count(); ++i) (gen->MonList[i]->boDeath ? dead : alive)++;
          monsters = alive;
          monsters_dead = dead;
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
    const int64_t rss_empty = resident_bytes();
    const int64_t storm_from = now_us();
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
    int64_t last_in = 0;
    for (const Client& c : clients_) last_in = std::max(last_in, c.entered_us);
    f.storm_s = static_cast<double>(last_in - storm_from) / 1e6;

    std::mt19937 rng(7);
    const int64_t t0 = now_us();
    for (Client& c : clients_) {
      c.next_us = t0 + static_cast<int64_t>(rng() % kPaceUs);
      c.next_hit_us = t0 + static_cast<int64_t>(rng() % kHitPaceUs);
    }
    // Warm-up, then the measured time.
    std::vector<int64_t> outside;
    outside.reserve(1 << 20);
    const int64_t seconds = fighting ? std::max(measure_seconds(), kFightSeconds) : measure_seconds();
    const int64_t measure_from = t0 + 2'000'000, measure_to = measure_from + seconds * 1'000'000;
    const bool walking = variant_ != Variant::Idle && variant_ != Variant::PlayerList;
    int64_t rss_full = 0;
    bool measuring = false;
    while (now_us() < measure_to) {
      const int64_t now = now_us();
      if (!measuring && now >= measure_from) {
        measuring = true;
        rss_full = resident_bytes();
        inside.measuring = true;
        cpu0 = thread_cpu_us(server_thread);
        wall0 = now;
        WorldPassCounters.nPassMaxTime = 0;
        if (variant_ == Variant::Flood) start_flood();
        if (std::getenv("KORVANE_LOAD_PROFILE")) std::fprintf(stderr, "measuring %d\n", server_tid.load());
      }
      if (walking) f.requests += send_due(now);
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
      for (auto [k, v] : ident_count_) std::fprintf(stderr, "ident %d: %d\n", k, v);
    }
    cpu1 = thread_cpu_us(server_thread);
    wall1 = now_us();
    inside.measuring = false;
    usleep(300'000);
    f.monsters = monsters;
    f.monsters_dead = monsters_dead;
    {
      std::lock_guard<std::mutex> g(samples_lock);
      if (!passes.empty()) {
        f.passes_min = *std::min_element(passes.begin(), passes.end());
        double sum = 0;
        for (int p : passes) sum += p;
        f.passes_avg = sum / static_cast<double>(passes.size());
      }
    }
    stop();
    // The server has stopped: what its hooks recorded is read from here on.
    auto ms_to_us = [](const std::vector<int64_t>& ms) {
      std::vector<int64_t> us;
      us.reserve(ms.size());
      for (int64_t v : ms) us.push_back(v * 1000);
      return us;
    };
    f.pass = percentiles(ms_to_us(inside.pass_ms));
    f.list = percentiles(list_us);
    f.list_cpu = percentiles(list_cpu_us);
    f.list_kb = static_cast<double>(list_bytes) / 1024.0;
    f.human = percentiles(ms_to_us(inside.human_ms));
    f.monster = percentiles(ms_to_us(inside.monster_ms));
    double pass_sum = 0, monster_sum = 0;
    for (size_t i = 0; i < inside.pass_ms.size(); ++i) {
      pass_sum += static_cast<double>(inside.pass_ms[i]);
      monster_sum += static_cast<double>(inside.monster_ms[i]);
    }
    f.monster_share = pass_sum > 0 ? monster_sum / pass_sum : 0;
    f.outside = percentiles(outside);
    f.walks = static_cast<int64_t>(outside.size());
    f.inside = percentiles(inside.answer_us);
    f.late = percentiles(inside.late_us);
    f.cpu_percent = static_cast<double>(cpu1 - cpu0) * 100.0 / static_cast<double>(wall1 - wall0);
    const size_t made = inside.made.size(), window = std::min<size_t>(kLogonWindow, made);
    f.logon_first_us = logon_cost_us(inside, 0, window);
    f.logon_last_us = logon_cost_us(inside, made - window, made);
    f.rss_per_player_kb = static_cast<double>(rss_full - rss_empty) / 1024.0 / n_;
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
          ++ident_count_[m.wIdent];
          if (m.wIdent == kSmSendNotice && !c.noticed) {
            c.noticed = true;
            gates_[g]->send_message(c.session, MakeDefMsg(kCmLoginNoticeOk, 1, 0, 0, 0));
          } else if (m.wIdent == kSmLogon) {
            player_ids_.insert(m.nId);
          } else if (m.wIdent == kSmNewMap && !c.logged) {
            c.logged = true;
            c.entered_us = now;
            c.x = m.wParam1;
            c.y = m.wParam2;
            ++entered;
          } else if (m.wIdent == kSmHit && !player_ids_.count(m.nId)) {
            // A monster strikes: the client turns on it if it stands beside it.
            const int dir = direction_to(c.x, c.y, m.wParam1, m.wParam2);
            if (dir >= 0) {
              c.target_dir = dir;
              c.target_us = now;
            }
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
        } else if (c.kind == Kind::Hit && outside) {
          ++f.hits;
        }
        c.kind = Kind::None;
        kinds_[static_cast<size_t>(i)] = static_cast<uint8_t>(Kind::None);
        c.next_us = std::max(c.next_us, now);
      }
    }
    return entered;
  }

  // Each client with nothing outstanding whose pace allows: down, back up, a turn; where a
  // monster struck it lately, a strike back about once a second in between.
  int send_due(int64_t now) {
    int sent = 0;
    for (size_t i = 0; i < clients_.size(); ++i) {
      Client& c = clients_[i];
      if (c.flooding || c.kind != Kind::None) continue;
      peers::ScriptedGate& g = *gates_[static_cast<size_t>(c.gate)];
      if (variant_ == Variant::Fighting && now >= c.next_hit_us && c.target_dir >= 0 &&
          now - c.target_us < kTargetFreshUs) {
        c.kind = Kind::Hit;
        kinds_[i] = static_cast<uint8_t>(Kind::Hit);
        g.send_message(c.session, MakeDefMsg(kCmHit, static_cast<int32_t>(pos(c.x, c.y)), 0,
                                             static_cast<uint16_t>(c.target_dir), 0));
        c.sent_us = now_us();
        c.next_hit_us = c.sent_us + kHitPaceUs;
        c.next_us = std::max(c.next_us, c.sent_us + kPaceUs);
        ++sent;
        continue;
      }
      if (now < c.next_us) continue;
      c.step = (c.step + 1) % 3;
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
  Variant variant_;
  std::vector<Client> clients_;
  std::vector<std::atomic<uint8_t>> kinds_;
  std::vector<std::unique_ptr<peers::ScriptedGate>> gates_;
  std::unordered_set<int32_t> player_ids_;
  std::map<int, int> ident_count_;  // messages the clients received, by ident (for KORVANE_LOAD_DEBUG)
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
  put("pass", f.pass);
  state.counters["human_phase_p99_ms"] = f.human.p99;
  state.counters["monster_phase_p99_ms"] = f.monster.p99;
  state.counters["monster_share"] = f.monster_share;
  state.counters["passes_250ms_min"] = f.passes_min;
  state.counters["passes_250ms_avg"] = f.passes_avg;
  state.counters["cpu_percent"] = f.cpu_percent;
  state.counters["walks"] = static_cast<double>(f.walks);
  state.counters["hits"] = static_cast<double>(f.hits);
  state.counters["fails"] = static_cast<double>(f.fails);
  state.counters["requests"] = static_cast<double>(f.requests);
  state.counters["frames"] = static_cast<double>(f.frames);
  state.counters["driver_rounds"] = static_cast<double>(f.driver_rounds);
  state.counters["storm_s"] = f.storm_s;
  state.counters["logon_first100_us"] = f.logon_first_us;
  state.counters["logon_last100_us"] = f.logon_last_us;
  if (f.logon_first_us > 0) state.counters["logon_last_vs_first"] = f.logon_last_us / f.logon_first_us;
  state.counters["rss_kB_per_player"] = f.rss_per_player_kb;
  if (f.monsters + f.monsters_dead > 0) {
    state.counters["monsters"] = f.monsters;
    state.counters["monsters_dead"] = f.monsters_dead;
  }
  if (f.list.max > 0) {
    put("list_answer", f.list);
    put("list_answer_cpu", f.list_cpu);
    state.counters["list_answer_kB"] = f.list_kb;
    // Against the world's own pace in the same run: the time one pass takes of the loop
    // (250 ms over the passes made in it), so 1 means a list costs the world one pass.
    if (f.passes_avg > 0) state.counters["list_cpu_p50_vs_pass"] = f.list_cpu.p50 / (250.0 / f.passes_avg);
  }
  const auto idle = g_idle_cpu.find(static_cast<int>(state.range(0)));
  if (idle != g_idle_cpu.end() && idle->second > 0) state.counters["cpu_vs_idle"] = f.cpu_percent / idle->second;
}

void BM_IdleCrowd(benchmark::State& state) {
  for (auto _ : state) {
    const Figures f = LoadRun(static_cast<int>(state.range(0)), Variant::Idle).run();
    if (f.ok) g_idle_cpu[static_cast<int>(state.range(0))] = f.cpu_percent;
    report(state, f);
  }
}

void BM_WalkingCrowd(benchmark::State& state) {
  for (auto _ : state) report(state, LoadRun(static_cast<int>(state.range(0)), Variant::Walking).run());
}

void BM_FightingCrowd(benchmark::State& state) {
  for (auto _ : state) report(state, LoadRun(static_cast<int>(state.range(0)), Variant::Fighting).run());
}

void BM_WalkingCrowdWithAFlood(benchmark::State& state) {
  for (auto _ : state) report(state, LoadRun(static_cast<int>(state.range(0)), Variant::Flood).run());
}

void BM_PlayerListAnswer(benchmark::State& state) {
  for (auto _ : state) report(state, LoadRun(static_cast<int>(state.range(0)), Variant::PlayerList).run());
}

void crowds(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000);
  if (const char* big = std::getenv("KORVANE_LOAD_BIG"); big && *big == '1') b->Arg(10000);
}

}  // namespace

BENCHMARK(BM_IdleCrowd)->Apply(crowds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkingCrowd)->Apply(crowds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FightingCrowd)->Apply(crowds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkingCrowdWithAFlood)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayerListAnswer)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return run_benchmarks<FigureReporter>(argc, argv); }
