/*
 * Copies the world engine's counters into one plain record for display and wears down the recorded
 * timing peaks. Part of the figures come from the engine object and part from WorldPassCounters,
 * which exists apart from it.
 */
#include "engine/world_counts.h"

#include "engine/user_engine.h"

namespace {

// The floor is tested before the subtraction, so it decides when lowering stops, not the lowest
// result. With by 2 and floor 1, a peak of 5 goes to 3, then 1, and stays; a peak of 2 goes to 0.
void lower(int64_t& peak, int64_t by, int64_t floor) {
  if (peak > floor) peak -= by;
}

}  // namespace

WorldCounts world_counts() {
  WorldCounts w;
  if (!UserEngine) return w;
  const TUserEngine& e = *UserEngine;
  // Counts every entry of the lists, dead monsters included, unlike CountMapMonsters.
  for (const auto& gen : e.MonGenInfoList) w.monsters += gen->MonList.Count();
  w.players = e.PlayerListCount();
  w.all_players = e.GetPlayObjectCount();
  w.login_queue = UserEngine->GetLoadPlayCount();
  w.second_list = e.ExtraPlayerList.Count();
  w.pass_time = WorldPassCounters.nPassTime;
  w.pass_time_max = WorldPassCounters.nPassMaxTime;
  w.human_time = WorldPassCounters.nHumanPhaseTime;
  w.human_time_max = WorldPassCounters.nHumanPhaseMaxTime;
  w.human_passes = WorldPassCounters.nHumanPassCount;
  w.player_passes = e.PlayerPassCount;
  w.merchant_time = e.MerchantPhaseTime;
  w.merchant_time_max = e.MerchantPhaseMaxTime;
  w.npc_time = e.NpcPhaseTime;
  w.npc_time_max = e.NpcPhaseMaxTime;
  w.monsters_run_average = e.MonstersRunAverage;
  w.monster_time = WorldPassCounters.nMonsterPhaseTime;
  w.monster_time_max = WorldPassCounters.nMonsterPhaseMaxTime;
  w.monsters_run = e.MonstersRunThisPhase;
  w.monster_progress = e.sMonsterProgress;
  return w;
}

void decay_world_peaks() {
  lower(WorldPassCounters.nPassMaxTime, 1, 0);
  lower(WorldPassCounters.nHumanPhaseMaxTime, 1, 0);
  lower(WorldPassCounters.nMonsterPhaseMaxTime, 2, 1);
  // The peaks above don't need the engine, so they are lowered even when there is none.
  if (!UserEngine) return;
  lower(UserEngine->MerchantPhaseMaxTime, 1, 0);
  lower(UserEngine->NpcPhaseMaxTime, 1, 0);
}
