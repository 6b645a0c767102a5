// The player phase of the world pass: freeing players that left long enough ago, then each
// player's turn within the HumLimit budget. The login queue, the gold changes, session binding
// and the saves of leaving and periodic players join this phase with player entry and the
// database link.
#include <exception>
#include <string>

#include "engine/user_engine.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

void TUserEngine::ProcessHumans() {
  const int64_t start = GetTickCount();
  free_closed_players();
  run_player_turns(start);
  const int64_t took = GetTickCount() - start;
  WorldPassCounters.nHumanPhaseTime = took;
  if (took > WorldPassCounters.nHumanPhaseMaxTime) WorldPassCounters.nHumanPhaseMaxTime = took;
}

void TUserEngine::free_closed_players() {
  try {
    const int64_t now = GetTickCount();
    for (int i = 0; i < ClosedPlayerList.Count(); ++i) {
      TPlayObject* player = ClosedPlayerList[i];
      if (now - player->dwGhostTick <= Config.nHumanFreeDelayTime) continue;
      ClosedPlayerList.Delete(i);
      try {
        delete player;
      } catch (const std::exception& e) {
        MainOutMessage("[Exception] TUserEngine::ProcessHumans ClosePlayer.Delete - Free");
        MainOutMessage(e.what());
      }
      break;  // one a pass
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::ProcessHumans ClosePlayer.Delete");
    MainOutMessage(e.what());
  }
}

void TUserEngine::retire_player(int index, TPlayObject* player) {
  PlayObjectList.Delete(index);
  try {
    player->Finalize();
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::ProcessHumans Human.Finalize Code: 2");
    MainOutMessage(e.what());
  }
  AddToClosedList(player);
}

void TUserEngine::run_player_turns(int64_t phase_start) {
  try {
    const int64_t now = GetTickCount();
    int i = PlayerCursor < PlayObjectList.Count() ? PlayerCursor : 0;
    bool stopped = false;
    while (i < PlayObjectList.Count()) {
      auto* player = static_cast<TPlayObject*>(PlayObjectList.Objects(i));
      if (!player) {
        ++i;
        continue;
      }
      if (now - player->dwRunTick > player->nRunTime) {
        player->dwRunTick = now;
        if (player->boGhost) {
          // The next player moves into this index; the budget is not looked at after a ghost.
          retire_player(i, player);
          continue;
        }
        int code = 10;
        try {
          if (!player->boNoticeConfirmed) {
            player->RunNotice();
          } else {
            if (!player->boLogonDone) {
              player->boOffLineMode = 0;
              player->boLogonDone = 1;
              player->UserLogon();
            } else if (now - player->dwSearchTick > player->dwSearchTime) {
              code = 11;
              player->dwSearchTick = now;
              player->SearchViewRange();
              player->NotifyDayPhase();
            }
            code = 14;
            player->Run();
          }
        } catch (const std::exception& e) {
          MainOutMessage("[Exception] TUserEngine::ProcessHumans Human.Operate Code: " + std::to_string(code));
          MainOutMessage(e.what());
        }
      }
      ++i;
      if (GetTickCount() - phase_start > HumLimit) {
        stopped = true;
        break;
      }
    }
    PlayerCursor = stopped && i < PlayObjectList.Count() ? i : 0;
    ++PlayerPassCount;
    WorldPassCounters.nHumanPassCount = PlayerPassCount;
    if (PlayerCursor == 0) PlayerPassCount = 0;
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::ProcessHumans");
    MainOutMessage(e.what());
  }
}
