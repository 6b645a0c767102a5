// The world pass: players, rankings, the online count, monsters, merchants, NPCs, event groups
// and doors, each phase within its time budget, resuming next pass where it stopped.
#include <exception>
#include <string>

#include "actors/base_object.h"
#include "engine/turn_walk.h"
#include "engine/user_engine.h"
#include "platform/clock.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/run_lock.h"

namespace {

constexpr int64_t kRankingInterval = 60000;
constexpr int64_t kSweepInterval = 1000;
constexpr int64_t kDoorInterval = 500;
constexpr int64_t kMonsterFreeDelay = 300000;
constexpr int64_t kNpcFreeDelay = 60000;

bool turn_due(const TBaseObject* actor, int64_t now) { return !actor->boGhost && now - actor->dwRunTick > actor->nRunTime; }

void refresh_view_if_due(TBaseObject* actor) {
  const int64_t now = GetTickCount();
  if (now - actor->dwSearchTick > actor->dwSearchTime) {
    actor->dwSearchTick = now;
    actor->SearchViewRange();
  }
}

void log_failure(const std::string& line, const std::exception& e) {
  MainOutMessage(line);
  MainOutMessage(e.what());
}

void keep_max(int64_t value, int64_t& last, int64_t& max) {
  last = value;
  if (value > max) max = value;
}

}  // namespace

void TUserEngine::ProcessData() {
  try {
    const int64_t start = GetTickCount();
    ProcessHumans();
    if (GetTickCount() - RankingTick > kRankingInterval) {
      RankingTick = GetTickCount();
      RefreshRankings();
    }
    broadcast_online_count();
    ProcessMonsters();
    ProcessMerchants();
    ProcessNpcs();
    if (GetTickCount() - SecondTick > kSweepInterval) {
      SecondTick = GetTickCount();
      SweepEventGroups();
    }
    if (GetTickCount() - DoorTick > kDoorInterval) {
      DoorTick = GetTickCount();
      AutoCloseDoors();
    }
    keep_max(GetTickCount() - start, WorldPassCounters.nPassTime, WorldPassCounters.nPassMaxTime);
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessData", e);
  }
}

void TUserEngine::broadcast_online_count() {
  if (!Config.boSendOnlineCount || GetTickCount() - SendOnlineTick <= Config.nSendOnlineTime) return;
  SendOnlineTick = GetTickCount();
  const int64_t shown = Round(PlayObjectList.Count() * (Config.nSendOnlineCountRate / 10.0));
  const std::string count = std::to_string(shown);
  BroadcastSysMsg(StringIniTexts.sSendOnlineCountMsg.fill({{"%c", count}, {"%C", count}}), mtSystem);
}

// One monster's due turn. An unwatched monster lets ProcessMonsterInterval due turns pass before
// it runs; a passed turn still counts as taken, so its next one comes a run interval later.
bool TUserEngine::monster_turn(TBaseObject* monster, int64_t now, int& step) {
  if (!turn_due(monster, now)) return false;
  step = 13;
  refresh_view_if_due(monster);
  step = 14;
  monster->dwRunTick = now;
  if (monster->boSeesPlayer || monster->nSkipTurnCount >= Config.nProcessMonsterInterval) {
    monster->nSkipTurnCount = 0;
    monster->Run();
  } else {
    ++monster->nSkipTurnCount;
  }
  return true;
}

void TUserEngine::ProcessMonsters() {
  int step = 1;
  // The monster in hand, whose name a failure line gives; read only then, so that passing over
  // a monster touches nothing but the fields of its turn test.
  const TBaseObject* current = nullptr;
  std::string freed;  // the name of the monster in hand once it was freed
  auto name = [&] { return current ? current->sCharName.str() : freed; };
  try {
    regen_step(GetTickCount());
    const int64_t now = GetTickCount();
    const int64_t loop_start = now;
    MonstersRunThisPhase = 0;
    const int gen_count = static_cast<int>(MonGenInfoList.size());
    int gi = MonsterGenCursor < gen_count ? MonsterGenCursor : gen_count;
    int mi = MonsterCursor;
    MonsterCursor = 0;
    bool stopped = false;
    int unread = 0;  // monsters passed since the clock was last read
    for (; gi < gen_count && !stopped; ++gi, mi = 0) {
      step = 11;
      TListOf<TBaseObject>& list = MonGenInfoList[static_cast<size_t>(gi)]->MonList;
      if (mi >= list.Count()) mi = 0;
      while (mi < list.Count()) {
        step = 12;
        TBaseObject* monster = list[mi];
        if (mi + kPrefetchAhead < list.Count()) prefetch_turn_fields(*list[mi + kPrefetchAhead]);
        current = monster;
        bool worked = true;
        if (monster->boGhost) {
          if (now - monster->dwGhostTick > kMonsterFreeDelay) {
            list.Delete(mi);
            freed = monster->sCharName.str();
            current = nullptr;
            delete monster;
          } else {
            ++mi;
            worked = false;
          }
        } else {
          // A failing monster is logged and passed over, so it cannot hold back the rest.
          try {
            worked = monster_turn(monster, now, step);
            if (worked) ++MonstersRunThisPhase;
          } catch (const std::exception& e) {
            log_failure("[Exception] TUserEngine::ProcessMonsters " + std::to_string(step) + " " + name(), e);
          }
          ++MonstersVisited;
          ++mi;
        }
        if (!worked && ++unread < kActorsBetweenClockReads) continue;
        unread = 0;
        if (GetTickCount() - loop_start <= MonLimit) continue;
        // Out of time. The next monster is the first of the following point when this one ended
        // its list; past the last point the round is complete.
        int next_gen = gi, next_mon = mi;
        if (next_mon >= list.Count()) {
          ++next_gen;
          next_mon = 0;
        }
        if (next_gen < gen_count) {
          MonsterGenCursor = next_gen;
          MonsterCursor = next_mon;
          sMonsterProgress = name() + "/" + std::to_string(next_gen) + "/" + std::to_string(next_mon);
          stopped = true;
        } else {
          gi = gen_count;
        }
        break;
      }
    }
    if (!stopped) {
      MonsterGenCursor = 0;
      MonsterCursor = 0;
      MonstersLastRound = MonstersVisited;
      MonstersVisited = 0;
      MonstersRunAverage = (MonstersRunAverage + MonstersRunThisPhase) / 2;
    }
    step = 2;
    keep_max(GetTickCount() - loop_start, WorldPassCounters.nMonsterPhaseTime, WorldPassCounters.nMonsterPhaseMaxTime);
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessMonsters " + std::to_string(step) + " " + name(), e);
  }
}

void TUserEngine::npc_phase(TList& list, int32_t& cursor, int64_t& phase_time, int64_t& phase_max,
                            const char* failure) {
  const int64_t start = GetTickCount();
  if (cursor >= list.Count()) cursor = 0;
  while (cursor < list.Count()) {
    auto* npc = static_cast<TBaseObject*>(list[cursor]);
    if (npc->boGhost) {
      if (start - npc->dwGhostTick > kNpcFreeDelay) {
        list.Delete(cursor);
        delete npc;
        cursor = 0;
        break;
      }
    } else {
      try {
        if (turn_due(npc, start)) {
          refresh_view_if_due(npc);
          npc->dwRunTick = start;
          npc->Run();
        }
      } catch (const std::exception& e) {
        log_failure(failure, e);
      }
    }
    // The one just handled is visited again first next pass; its run interval keeps it from
    // running twice too early.
    if (GetTickCount() - start > NpcLimit) break;
    ++cursor;
  }
  if (cursor >= list.Count()) cursor = 0;
  keep_max(GetTickCount() - start, phase_time, phase_max);
}

void TUserEngine::ProcessMerchants() {
  try {
    ScopedLock lock(MerchantList.lock());
    npc_phase(MerchantList, MerchantCursor, MerchantPhaseTime, MerchantPhaseMaxTime,
              "[Exception] TUserEngine::ProcessMerchants");
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessMerchants", e);
  }
}

void TUserEngine::ProcessNpcs() {
  try {
    npc_phase(NpcList, NpcCursor, NpcPhaseTime, NpcPhaseMaxTime, "[Exceptioin] TUserEngine.ProcessNpcs");
  } catch (const std::exception& e) {
    log_failure("[Exceptioin] TUserEngine.ProcessNpcs", e);
  }
}
