// The player phase of the world pass: the login queue (user_engine_login.cpp), freeing the
// players that left long enough ago, then each player's turn within the HumLimit budget: a ghost
// leaves the registry and is saved, a player still before its notice takes its notice step,
// every other one logs on or refreshes its view, sees its line notices, runs, and is saved now
// and then.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/entry_rules.h"
#include "engine/turn_walk.h"
#include "engine/user_engine.h"
#include "gate/run_socket.h"
#include "links/front_engine.h"
#include "links/msg_frames.h"
#include "platform/clock.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"

namespace {

void log_failure(const std::string& line, const std::exception& e) {
  MainOutMessage(line);
  MainOutMessage(e.what());
}

// A save of the player (or, with the hero's name and record, of its hero).
std::unique_ptr<TSaveRcd> save_block(const TPlayObject& player, std::string_view name, bool hero) {
  auto save = std::make_unique<TSaveRcd>();
  save->sAccount = player.sAccount.view();
  save->sCharName = name;
  save->nSessionNo = player.nSelectID;
  save->PlayObject = &player;
  save->dwSaveTick = GetTickCount();
  save->boIsHero = hero;
  return save;
}

void queue_save(std::unique_ptr<TSaveRcd> save) {
  if (!FrontEngine) {
    MainOutMessage("character " + save->sCharName.str() + " of account " + save->sAccount.str() +
                   " not saved: no database thread");
    return;
  }
  // When it replaced a pending save of the character, the block is simply dropped.
  FrontEngine->QueueSave(std::move(save));
}

// A line notice's leading letter picks its colour and is not shown.
void send_line_notice(TPlayObject& player, const std::string& line) {
  const auto colour = [&]() -> int {
    if (line.empty()) return -1;
    switch (line[0]) {
      case 'B': return mcBlue;
      case 'G': return mcGreen;
      case 'R': return mcRed;
      default: return -1;
    }
  }();
  if (colour < 0)
    player.SysMsg(line, static_cast<TMsgColor>(Config.nLineNoticeColor), mtNotice);
  else
    player.SysMsg(std::string_view(line).substr(1), static_cast<TMsgColor>(colour), mtNotice);
}

}  // namespace

void TUserEngine::ProcessHumans() {
  const int64_t start = GetTickCount();
  process_login_queue();
  free_closed_players();
  run_player_turns(start);
  count_player_pass(start);
}

void TUserEngine::count_player_pass(int64_t start) {
  const int64_t now = GetTickCount();
  ++PlayerPassCount;
  WorldPassCounters.nHumanPassCount = PlayerPassCount;
  if (PlayerCursor == 0) {
    PlayerPassCount = 0;
    WorldPassCounters.nHumanRoundTime = now - HumanRoundTick;
    if (WorldPassCounters.nHumanRoundTime > WorldPassCounters.nHumanRoundMaxTime)
      WorldPassCounters.nHumanRoundMaxTime = WorldPassCounters.nHumanRoundTime;
    HumanRoundTick = now;
  }
  const int64_t took = now - start;
  WorldPassCounters.nHumanPhaseTime = took;
  if (took > WorldPassCounters.nHumanPhaseMaxTime) WorldPassCounters.nHumanPhaseMaxTime = took;
}

void TUserEngine::SavePlayerRecord(TPlayObject* PlayObject) {
  if (!PlayObject) return;
  std::unique_ptr<TSaveRcd> save = save_block(*PlayObject, PlayObject->sCharName.view(), false);
  PlayObject->FillHumanRecord(save->HumanRcd);
  queue_save(std::move(save));
}

void TUserEngine::SaveHeroRecord(TPlayObject* PlayObject) {
  TBaseObject* hero = PlayObject ? PlayObject->MyHero.get() : nullptr;
  if (!hero) return;
  std::unique_ptr<TSaveRcd> save = save_block(*PlayObject, hero->sCharName.view(), true);
  if (!EntryRules().FillHeroRecord(*hero, save->HumanRcd)) {
    MainOutMessage("the hero " + hero->sCharName.str() + " of " + PlayObject->sCharName.str() +
                   " is not saved: its record could not be filled");
    return;
  }
  queue_save(std::move(save));
}

void TUserEngine::free_closed_players() {
  try {
    const int64_t now = GetTickCount();
    for (int i = 0; i < ClosedPlayerList.Count(); ++i) {
      TPlayObject* player = ClosedPlayerList[i];
      if (now - player->dwGhostTick <= Config.nHumanFreeDelayTime) continue;
      // Its record is still on its way to the database server: it waits for a later pass.
      if (FrontEngine && FrontEngine->SavePendingFor(player->Ident())) continue;
      ClosedPlayerList.Delete(i);
      try {
        delete player;
      } catch (const std::exception& e) {
        log_failure("[Exception] TUserEngine::ProcessHumans ClosePlayer.Delete - Free", e);
      }
      break;  // one a pass
    }
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessHumans ClosePlayer.Delete", e);
  }
}

void TUserEngine::retire_player(int index, TPlayObject* player) {
  PlayObjectList.Delete(index);
  int code = 2;
  try {
    player->Finalize();
    code = 3;
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessHumans Human.Finalize Code: " + std::to_string(code), e);
  }
  try {
    AddToClosedList(player);
    code = 4;
    player->PrepareSaveData();
    SavePlayerRecord(player);
    SaveHeroRecord(player);
    // By gate session index too: the gate may have given the socket number to a new client.
    if (RunSocket) RunSocket->CloseUserSession(player->nGateIdx, player->nSocket, player->wGateSessionIdx);
    SendToServerGroup(ISM_USERLOGOUT, ServerIndex, player->sCharName.view());
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessHumans RunSocket.CloseUser Code: " + std::to_string(code), e);
  }
}

void TUserEngine::show_line_notice(TPlayObject* player, int64_t now) {
  if (now - player->dwShowLineNoticeTick <= Config.nShowLineNoticeTime) return;
  player->dwShowLineNoticeTick = now;
  std::string line;
  {
    ScopedLock guard(LineNoticeList.lock());
    const int count = LineNoticeList.Count();
    if (player->nShowLineNoticeIdx < 0 || player->nShowLineNoticeIdx >= count) {
      player->nShowLineNoticeIdx = 0;
      return;
    }
    line = LineNoticeList.Strings(player->nShowLineNoticeIdx);
    ++player->nShowLineNoticeIdx;
    if (player->nShowLineNoticeIdx >= count) player->nShowLineNoticeIdx = 0;
  }
  send_line_notice(*player, EntryRules().LineVariableText(*player, line));
}

void TUserEngine::player_turn(TPlayObject* player, int64_t now, bool save_queue_busy) {
  if (!player->boNoticeConfirmed) {
    try {
      player->RunNotice();
    } catch (const std::exception& e) {
      log_failure("[Exception] TUserEngine::ProcessHumans RunNotice", e);
    }
    return;
  }
  int code = 10;
  try {
    if (!player->boLogonDone) {
      player->boOffLineMode = 0;
      player->boLogonDone = 1;
      player->UserLogon();
      PlayObjectList.Entered(player);
    } else if (now - player->dwSearchTick > player->dwSearchTime) {
      code = 11;
      player->dwSearchTick = now;
      player->SearchViewRange();
      player->NotifyDayPhase();
      code = 12;
    }
    code = 13;
    show_line_notice(player, now);
    code = 14;
    player->Run();
    code = 15;
    if (!save_queue_busy && now - player->dwSaveRcdTick > Config.nSaveHumanRcdTime) {
      code = 16;
      player->dwSaveRcdTick = now;
      code = 17;
      player->PrepareSaveData();
      code = 18;
      SavePlayerRecord(player);
      code = 19;
      SaveHeroRecord(player);
    }
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessHumans Human.Operate Code: " + std::to_string(code), e);
  }
}

void TUserEngine::run_player_turns(int64_t phase_start) {
  try {
    const int64_t now = GetTickCount();
    // One look a pass: with 2000 saves waiting nobody is saved periodically in this pass.
    const bool busy = FrontEngine && FrontEngine->SaveQueueBusy();
    int i = PlayerCursor < PlayObjectList.Count() ? PlayerCursor : 0;
    bool stopped = false;
    int unread = 0;  // players passed since the clock was last read
    while (i < PlayObjectList.Count()) {
      auto* player = static_cast<TPlayObject*>(PlayObjectList.Objects(i));
      if (i + kPrefetchAhead < PlayObjectList.Count())
        if (const auto* ahead = static_cast<const TPlayObject*>(PlayObjectList.Objects(i + kPrefetchAhead)))
          prefetch_turn_fields(*ahead);
      bool ghost = false, ran = false;
      if (player && now - player->dwRunTick > player->nRunTime) {
        ran = true;
        player->dwTurnDueTick = std::max(player->dwRunTick + player->nRunTime + 1, player->dwHastenTick);
        player->dwRunTick = now;
        if (player->boGhost) {
          // The next player moves into this index.
          retire_player(i, player);
          ghost = true;
        } else {
          player_turn(player, now, busy);
        }
      }
      if (!ghost) ++i;
      if (!ran && ++unread < kActorsBetweenClockReads) continue;
      unread = 0;
      // Also after a ghost: a gate that drops a thousand players must not hold up the world.
      if (GetTickCount() - phase_start > HumLimit) {
        stopped = true;
        break;
      }
    }
    PlayerCursor = stopped && i < PlayObjectList.Count() ? i : 0;
  } catch (const std::exception& e) {
    log_failure("[Exception] TUserEngine::ProcessHumans", e);
  }
}
