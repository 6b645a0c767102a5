#pragma once
// The crowd: scripted players who log in as the demo's characters through one scripted gate
// and live in the town around the place they entered at. Each walks, turns and attacks at the
// pace the world allows, one step at a time (the next once the world answered the last), logs
// out after a while and comes back a little later, once its save is stored. Nothing here waits:
// each round looks at what came for every player and does what is due.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "peers/scripted_client.h"

namespace peers {
class ScriptedGate;
class ScriptedLoginServer;
class ScriptedDBServer;
}  // namespace peers

// What the crowd did since it started.
struct CrowdCounts {
  int players = 0;
  int in_world = 0;
  int entered_characters = 0;  // characters that were in the world at least once
  int64_t logins = 0;          // times a character entered the world
  int64_t refused = 0;         // logins the world sent away or never finished
  int64_t steps_good = 0, steps_failed = 0;
  int64_t saves = 0;           // saves the database stand-in stored
};

class Crowd {
public:
  // A player stays in the world for about stay_ms (half that to half again as long) before it
  // logs out and comes back.
  Crowd(peers::ScriptedGate& gate, peers::ScriptedLoginServer& login, peers::ScriptedDBServer& db, int players,
        int64_t stay_ms, uint32_t seed);
  ~Crowd();

  // The account and character of player i (from 1).
  static std::string account_of(int i);
  static std::string character_of(int i);
  // Puts the characters the database does not hold yet into it, as new ones; how many; -1
  // when the database could not keep one.
  int create_characters();

  // One round at now (real milliseconds).
  void step(int64_t now);
  // Every player leaves: those in the world log out at once, those on their way in once they
  // are in (or have given up); no one logs in again.
  void leave_all(int64_t now);
  // Whether no player is in the world or on its way in.
  bool settled() const;
  // Whether every character that left the world has its save stored since.
  bool all_saved() const;
  // The gate link is gone: every session with it.
  void gate_lost(int64_t now);
  // Frames for no player of the crowd (sessions that closed, the gate's own) are dropped.
  void drop_stray_frames();

  CrowdCounts counts() const;

private:
  struct Player;
  void begin_login(Player& p, int64_t now);
  void watch_entry(Player& p, int64_t now);
  void live(Player& p, int64_t now);
  void log_out(Player& p, int64_t now, bool was_in_world);
  void act(Player& p);
  int64_t between(int64_t low, int64_t high);

  peers::ScriptedGate& gate_;
  peers::ScriptedLoginServer& login_;
  peers::ScriptedDBServer& db_;
  std::vector<std::unique_ptr<Player>> players_;
  int64_t stay_ms_;
  std::mt19937 rng_;
  int32_t next_socket_ = 1;
  int32_t next_session_ = 1;
  bool leaving_ = false;
  CrowdCounts counts_;
};
