#pragma once
// The world engine as the main window drives and shows it: its housekeeping and its world pass
// on every main-loop pass, its start, the players the close waits for, and the counts and
// timings of the status display.
#include <cstdint>
#include <string>

struct WorldCounts {
  int32_t monsters = 0;
  int32_t players = 0;      // the player list
  int32_t all_players = 0;  // the player list and the second player list
  int32_t login_queue = 0;
  int32_t second_count = 0;
  int32_t pass_time = 0, pass_time_max = 0;
  int32_t human_time = 0, human_time_max = 0;
  int32_t loop_time = 0, loop_time_max = 0;
  int32_t merchant_time = 0, merchant_time_max = 0;
  int32_t npc_time = 0, npc_time_max = 0;
  int32_t monsters_run_average = 0;
  int32_t regen_time = 0, regen_time_max = 0, regen_count = 0;
  int32_t monster_time = 0, monster_time_max = 0, monsters_run = 0;
  int32_t actor_time = 0, actor_time_max = 0;
  std::string monster_progress, regen_progress;
};

WorldCounts world_counts();
// Lowers the peaks of the world's timings (every 2 seconds).
void decay_world_peaks();
// Players in the world (the close waits until none is left).
int online_player_count();
