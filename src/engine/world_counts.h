#pragma once
// What the status display shows of the world engine: its counts, and the timings of its pass
// with their peaks, which the 2-second timer lowers.
#include <cstdint>
#include <string>

struct WorldCounts {
  int64_t monsters = 0;
  int64_t players = 0;      // the player list
  int64_t all_players = 0;  // the player list and the second player list
  int64_t login_queue = 0;
  int64_t second_list = 0;
  int64_t pass_time = 0, pass_time_max = 0;
  int64_t human_time = 0, human_time_max = 0;
  int64_t human_passes = 0, player_passes = 0;
  int64_t merchant_time = 0, merchant_time_max = 0;
  int64_t npc_time = 0, npc_time_max = 0;
  int64_t monsters_run_average = 0;
  int64_t monster_time = 0, monster_time_max = 0, monsters_run = 0;
  std::string monster_progress;
};

// All zero without a world engine.
WorldCounts world_counts();
void decay_world_peaks();
