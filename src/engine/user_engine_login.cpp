// The login-queue step of the player phase, every 200 ms: the answers to hero requests, the
// logins (made into players, or refused while the save queue is busy or the character is still
// in the world), the gold changes for the administrators who ordered them; then the new players
// are bound to their sessions and the refused sessions are closed.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/entry_rules.h"
#include "engine/user_engine.h"
#include "gate/run_socket.h"
#include "links/front_engine.h"
#include "links/msg_frames.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr int64_t kLoginQueueInterval = 200;

// Hero request modes and the database server's answers to a create request.
enum : uint8_t { kHeroLoad = 0, kHeroCreate = 1, kHeroDelete = 2 };
enum : int32_t { kHeroDone = 1, kHeroNameTaken = 2, kHeroTooMany = 3 };

void hero_came(TPlayObject& player, TBaseObject& hero) {
  TEntryRules& rules = EntryRules();
  player.MyHero = &hero;
  rules.HeroLogin(hero);
  hero.SendRefMsg(RM_HEROAPPEAR, hero.btDirection, hero.nCurrX, hero.nCurrY, 0, {});
  player.SendMsg(&player, RM_HEROLOGIN, 0, ActorParam(&hero), 0, 0, {});
  player.AnnounceHeroMode(rules.HeroMode(hero));
}

void forget_hero(TPlayObject& player) {
  player.boHasHero = 0;
  player.sHeroName.clear();
}

}  // namespace

void TUserEngine::answer_hero_request(const TUserOpenInfo& Open) {
  // The request names its player by identity: a player freed meanwhile, or one no longer in
  // the world, is not found, whatever took its place in memory.
  auto* player = dynamic_cast<TPlayObject*>(Open.LoadInfo.PlayObject.get());
  if (!player || !IsPlayer(player)) return;
  TEntryRules& rules = EntryRules();
  switch (Open.LoadInfo.btReloadMode) {
    case kHeroLoad:
      if (Open.nResult == kHeroDone)
        if (TBaseObject* hero = rules.MakeHero(*player, Open.HumanRcd)) hero_came(*player, *hero);
      break;
    case kHeroCreate:
      if (Open.nResult == kHeroDone) {
        player->boHasHero = 1;
        rules.RunFunctionLabel(*player, "@CreateHeroOK");
      } else {
        forget_hero(*player);
        rules.RunFunctionLabel(*player, Open.nResult == kHeroNameTaken  ? "@HeroNameExists"
                                        : Open.nResult == kHeroTooMany ? "@HeroOverChrCount"
                                                                       : "@CreateHeroFail");
      }
      break;
    case kHeroDelete:
      if (Open.nResult == kHeroDone) {
        forget_hero(*player);
        rules.RunFunctionLabel(*player, "@DeleteHeroOK");
      } else {
        rules.RunFunctionLabel(*player, "@DeleteHeroFail");
      }
      break;
    default:
      break;
  }
  player->boHeroRequestPending = 0;
}

void TUserEngine::process_login_queue() {
  const int64_t now = GetTickCount();
  if (now - LoginQueueTick <= kLoginQueueInterval) return;
  LoginQueueTick = now;
  try {
    {
      ScopedLock lock(EngineLock);
      work_login_queue();
    }
    // The gate link is called with the engine lock left.
    bind_new_players();
    close_refused_sessions();
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::ProcessHumans -> Ready, Save, Load... Code:=0");
    MainOutMessage(e.what());
  }
}

void TUserEngine::work_login_queue() {
  // Every entry is the step's from here on: each is disposed of, whatever becomes of it.
  std::vector<std::unique_ptr<TUserOpenInfo>> entries;
  for (int i = 0; i < LoadPlayList.Count(); ++i)
    entries.emplace_back(static_cast<TUserOpenInfo*>(LoadPlayList.Objects(i)));
  LoadPlayList.Clear();
  std::vector<std::unique_ptr<TGoldChangeInfo>> changes;
  for (int i = 0; i < GoldChangeQueue.Count(); ++i) changes.emplace_back(GoldChangeQueue[i]);
  GoldChangeQueue.Clear();
  const bool busy = FrontEngine && FrontEngine->SaveQueueBusy();
  // A refused session is told and closed once the lock is left.
  const auto refuse = [this](const TLoadDBInfo& info) {
    RefusedGateList.push_back(info.nGateIdx);
    RefusedSocketList.push_back(info.nSocket);
    RefusedGateSessionList.push_back(info.nGateSessionIdx);
  };
  for (const std::unique_ptr<TUserOpenInfo>& open : entries) {
    if (!open) continue;
    const TLoadDBInfo& info = open->LoadInfo;
    if (info.boReload) {
      answer_hero_request(*open);
      continue;
    }
    if (busy || CharacterStillInWorld(info.sAccount.view(), info.sCharName.view())) {
      KickPlayerByName(info.sCharName.view());
      refuse(info);
      continue;
    }
    TPlayObject* player = MakeNewHuman(open.get());
    // Turned down (a map of another server, a failure): the client would wait for ever.
    if (!player) {
      refuse(info);
      continue;
    }
    player->btCertFlag = info.btCertFlag;
    PlayObjectList.AddObject(player->sCharName.str(), player);
    SendToServerGroup(ISM_USERLOGON, ServerIndex, player->sCharName.view());
    NewPlayerList.Add(player);
  }
  for (const std::unique_ptr<TGoldChangeInfo>& change : changes)
    if (TPlayObject* gm = GetPlayObject(change->sGmName)) gm->ReportGoldChange(change->sCharName, change->nGold);
}

void TUserEngine::bind_new_players() {
  for (int i = 0; i < NewPlayerList.Count(); ++i) {
    TPlayObject* player = NewPlayerList[i];
    if (RunSocket && RunSocket->BindSessionPlayer(player->nGateIdx, player->nSocket, player->wGateSessionIdx,
                                                  player->Ident()))
      continue;
    // The client left while its character was loading: the player would stay without a
    // session and keep the character from logging in again. It leaves at once, saved as usual.
    MainOutMessage("character " + player->sCharName.str() + " of account " + player->sAccount.str() +
                   " loaded for a session that has closed (gate " + std::to_string(player->nGateIdx) + ", socket " +
                   std::to_string(player->nSocket) + "): it leaves the world");
    player->boSoftClose = 1;
    player->MakeGhost();
  }
  NewPlayerList.Clear();
}

void TUserEngine::close_refused_sessions() {
  for (size_t i = 0; i < RefusedGateList.size(); ++i) {
    if (!RunSocket) break;
    const int32_t gate = RefusedGateList[i], socket = RefusedSocketList[i], gate_session = RefusedGateSessionList[i];
    // Told first, so that the client does not wait for an answer that never comes.
    RunSocket->SendKickToGate(gate, socket, gate_session);
    RunSocket->CloseUserSession(gate, socket, gate_session);
  }
  RefusedGateList.clear();
  RefusedSocketList.clear();
  RefusedGateSessionList.clear();
}
