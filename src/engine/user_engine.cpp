/*
 * Sets up and tears down the world engine and does its periodic housekeeping, along with the small
 * queue, administrator and ranking operations. The constructor registers a lookup object through
 * which the shared routines read the engine, and the destructor withdraws it before any list is
 * freed. Run writes the user counts on timers and then calls the plug-in hook. The login and gold
 * queues are filled under EngineLock, while the merchant and administrator lists use their own
 * locks.
 */
#include "engine/user_engine.h"

#include <exception>

#include "actors/base_object.h"
#include "data/start_points.h"
#include "engine/engine_ports.h"
#include "engine/user_engine_hooks.h"
#include "engine/world_files.h"
#include "links/server_links.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"
#include "shared/run_lock.h"
#include "shared/world_lookups.h"

TUserEngine* UserEngine = nullptr;
TWorldPassCounters WorldPassCounters;

namespace {

// What the shared routines read of the engine: the rankings, the administrator list, and the
// start points of the static-data loader, and the make-item and unbind lists of the engine's list
// files.
class EngineLookup : public TEngineLookup {
public:
  explicit EngineLookup(TUserEngine& engine) : engine_(engine) {}
  const TStringList* MakeItemList() const override { return &::MakeItemList; }
  // The index is checked and the point copied under the list's lock, so the caller keeps no
  // pointer into a list that may be reloaded.
  bool StartPointAt(int index, TStartPointPos& out) const override {
    ScopedLock lock(StartPointList.lock());
    if (index < 0 || index >= StartPointList.Count()) return false;
    const auto* point = static_cast<const TStartPoint*>(StartPointList.Objects(index));
    if (!point) return false;
    out = TStartPointPos{point->sMapName.str(), point->nX, point->nY, point->nSafeRange, point->nSafeEventType};
    return true;
  }
  // Accepts kinds 0 to 8. It returns the engine's own list, not a copy, and takes no lock here.
  TSStringList* RankingList(int kind) const override {
    return kind >= RANK_ALL && kind < RANK_KINDS ? &engine_.Rankings[kind] : nullptr;
  }
  std::vector<TAdminEntry> AdminList() const override {
    std::vector<TAdminEntry> out;
    ScopedLock lock(engine_.AdminList.lock());
    for (int i = 0; i < engine_.AdminList.Count(); ++i) {
      const TAdminInfo* admin = engine_.AdminList[i];
      out.push_back(TAdminEntry{admin->nLv, admin->sChrName.str(), admin->sIPaddr.str()});
    }
    return out;
  }
  std::vector<TUnbindEntry> UnbindList() const override {
    std::vector<TUnbindEntry> out;
    ScopedLock lock(::UnbindList.lock());
    for (int i = 0; i < ::UnbindList.Count(); ++i)
      out.push_back(TUnbindEntry{::UnbindList[i], static_cast<int32_t>(::UnbindList.ObjectInt(i))});
    return out;
  }

private:
  TUserEngine& engine_;
};

template <typename List>
void free_all(List& list) {
  for (int i = 0; i < list.Count(); ++i) delete list[i];
  list.Clear();
}

// The list stores untyped pointers, so T has to be the type the objects were created as, or the
// wrong destructor would run.
template <typename T>
void free_objects(TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) delete static_cast<T*>(list.Objects(i));
  list.Clear();
}

}  // namespace

// Because a point frees its monsters, clearing MonGenInfoList in the engine's destructor frees
// those monsters too.
TMonGenInfo::~TMonGenInfo() { free_all(MonList); }

TUserEngine::TUserEngine() {
  const int64_t now = GetTickCount();
  // Starting from now makes each first interval count from construction; a tick of 0 could make
  // the work due on the first pass.
  OnlineLogTick = LoginCountTick = DoorTick = SecondTick = RegenTick = RunTick = LoginQueueTick = now;
  RankingTick = now;
  SendOnlineTick = now;
  HumanRoundTick = now;
  Links.ReportUserCount = [](int count) {
    // FrmIDSoc is tested at each call, so the engine may be built before the login link exists.
    if (FrmIDSoc) FrmIDSoc->SendUserCount(count);
  };
  lookup_ = std::make_unique<EngineLookup>(*this);
  set_engine_lookup(lookup_.get());
  ports_ = std::make_unique<EnginePorts>(*this);
}

TUserEngine::~TUserEngine() {
  // The ports and the lookup both refer to this engine, so they go before the registries they
  // could read.
  ports_.reset();
  // Withdrawn only if it is still the registered one, so that another engine's lookup is left in
  // place.
  if (engine_lookup() == lookup_.get()) set_engine_lookup(nullptr);
  free_objects<TUserOpenInfo>(LoadPlayList);
  free_objects<TPlayObject>(PlayObjectList);
  // Emptied without deleting, since this list does not own its players; NewPlayerList below is
  // treated the same way.
  ExtraPlayerList.Clear();
  free_all(ClosedPlayerList);
  free_all(GoldChangeQueue);
  MonGenInfoList.clear();
  free_all(HeldActors);
  free_all(AdminList);
  free_all(MerchantList);
  free_all(NpcList);
  EventGroupList.clear();
  NewPlayerList.Clear();
  clear_rankings();
}

void TUserEngine::Run() {
  try {
    const int64_t now = GetTickCount();
    RunTick = now;
    if (now - OnlineLogTick > Config.nConsoleShowUserCountTime) {
      // Set before the work, so a failure waits a full interval instead of repeating on every
      // pass.
      OnlineLogTick = now;
      if (Links.ReloadNotices) Links.ReloadNotices();
      const int offline = OfflinePlayerCount();
      const int total = GetPlayObjectCount();
      // With 100 players, 30 of them offline, this logs (70/30) 100.
      MainOutMessage("在线数: ("_gbk + std::to_string(total - offline) + "/" + std::to_string(offline) + ") " +
                     std::to_string(total));
      MainOutMessage("在线数: "_gbk + std::to_string(total));
      if (Links.SaveCastles) Links.SaveCastles();
    }
    // The comparison is strict: from a tick of 5000, a pass at 15000 reports nothing and one at
    // 15001 does. The number sent leaves out ExtraPlayerList, which the log total above includes.
    if (now - LoginCountTick > 10000) {
      LoginCountTick = now;
      if (Links.ReportUserCount) Links.ReportUserCount(PlayObjectList.Count());
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::Run");
    MainOutMessage(e.what());
  }
  // A plug-in's failure stays inside the plug-in.
  CallPlugIn("UserEngineRun", UserEngineHooks.UserEngineRun, this);
}

// The list takes ownership of the record, so the caller must not free it.
void TUserEngine::AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) {
  ScopedLock lock(EngineLock);
  LoadPlayList.AddObject(UserOpenInfo->sCharName.str(), UserOpenInfo);
}

// Queues a copy of its own, so the caller's record may go out of scope at once.
void TUserEngine::QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo) {
  ScopedLock lock(EngineLock);
  GoldChangeQueue.Add(new TGoldChangeInfo(GoldChangeInfo));
}

int TUserEngine::GetLoadPlayCount() {
  ScopedLock lock(EngineLock);
  return LoadPlayList.Count();
}

void TUserEngine::AddMerchant(TBaseObject* Merchant) {
  ScopedLock lock(MerchantList.lock());
  MerchantList.Add(Merchant);
}

// nLevel is set to the default even when the result is false, while sText is then left as it was.
bool TUserEngine::LookupAdmin(std::string_view sChrName, int32_t& nLevel, std::string& sText) {
  nLevel = Config.nStartPermission;
  ScopedLock lock(AdminList.lock());
  for (int i = 0; i < AdminList.Count(); ++i) {
    const TAdminInfo* admin = AdminList[i];
    if (!same_text(admin->sChrName.view(), sChrName)) continue;
    nLevel = admin->nLv;
    sText = admin->sIPaddr.str();
    return true;
  }
  return false;
}

bool TUserEngine::LookupAdmin(std::string_view sChrName, std::string_view sIPaddr, int32_t& nLevel,
                              std::string& sText) {
  nLevel = Config.nStartPermission;
  ScopedLock lock(AdminList.lock());
  for (int i = 0; i < AdminList.Count(); ++i) {
    const TAdminInfo* admin = AdminList[i];
    if (!same_text(admin->sChrName.view(), sChrName)) continue;
    // A name alone is easily taken by anybody; where the list pins the address, only a session
    // from it gets the level.
    if (Config.boAdminCheckAddr && !admin->sIPaddr.empty() && admin->sIPaddr.view() != sIPaddr) continue;
    // An entry skipped for its address does not end the search: if a name is listed for two
    // addresses, a session from the second passes over the first entry and takes this level from
    // the second. An entry without an address fits any session.
    nLevel = admin->nLv;
    sText = admin->sIPaddr.str();
    return true;
  }
  return false;
}

// Stamps the time of leaving and hands the player to a list whose entries the destructor deletes.
void TUserEngine::AddToClosedList(TPlayObject* PlayObject) {
  PlayObject->dwGhostTick = GetTickCount();
  ClosedPlayerList.Add(PlayObject);
}

void TUserEngine::clear_rankings() {
  ScopedLock lock(RankingLock);
  // The job lists hold the records of the lists that own them.
  for (const int owner : {RANK_ALL, RANK_MASTER}) free_objects<TRankedName>(Rankings[owner]);
  free_objects<TRankedHero>(Rankings[RANK_HERO]);
  // The job lists still point at records freed above, so they have to be emptied before
  // RankingLock is released.
  for (TSStringList& list : Rankings) list.Clear();
}

void TUserEngine::ProcessUserMessage(TPlayObject* PlayObject, const TDefMessage* DefMsg, std::string_view Buff) {
  QueueClientMessage(PlayObject, DefMsg, Buff, UserEngineHooks.ClientUserMessage);
}
