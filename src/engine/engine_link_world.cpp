/*
 * Lets the server links reach the engine through the LinkWorld interface. Most calls pass straight
 * to the engine; the save mark and the gold change work on players directly and therefore hold the
 * run lock. A gold change looks among the players in the world first, then in the queue of loaded
 * records.
 */
#include "engine/engine_link_world.h"

#include "engine/run_lock.h"
#include "engine/user_engine.h"
#include "links/human_rcd_fields.h"
#include "links/link_world.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

constexpr int64_t kGoldLimit = 2000000000;

// Both ends are excluded: a change that would leave exactly 0 or exactly 2000000000 is refused.
bool gold_in_range(int64_t gold) { return gold > 0 && gold < kGoldLimit; }

class EngineLinkWorld : public LinkWorld {
public:
  explicit EngineLinkWorld(TUserEngine& engine) : engine_(engine) {}

  void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) override { engine_.AddUserOpenInfo(UserOpenInfo); }
  void QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo) override { engine_.QueueGoldChange(GoldChangeInfo); }
  bool FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) override {
    return engine_.FindPlayerByAccountAndName(sAccount, sChrName) != nullptr;
  }
  void MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) override {
    engine_.MarkPlayerForSoftClose(sAccount, sChrName);
  }

  void SetSaveHandled(ObjectId PlayObject) override {
    // The run lock keeps the player from being freed between the lookup and the write.
    ScopedLock lock(RunLock);
    TBaseObject* actor = find_actor(PlayObject);
    // The id may belong to any kind of actor, so the race is checked before the unchecked cast.
    if (actor && actor->btRaceServer == RC_PLAYOBJECT) static_cast<TPlayObject*>(actor)->boRcdSaved = 1;
  }

  // nGold is a signed change, not a new total. nResult receives the new total only when the answer
  // is Applied.
  TOnlineGold ChangeOnlineGold(std::string_view sChrName, int32_t nGold, int32_t& nResult) override {
    ScopedLock lock(RunLock);
    for (int i = 0; i < engine_.PlayObjectList.Count(); ++i) {
      auto* player = static_cast<TPlayObject*>(engine_.PlayObjectList.Objects(i));
      // Ghosts are passed over, so the search can go on to a queued record of the same name.
      if (!player || player->boGhost || !same_text(player->sCharName.view(), sChrName)) continue;
      // Added in 64 bits: 1999999999 + 2000000000 would overflow an int32_t, but here gives
      // 3999999999 and is refused.
      const int64_t gold = static_cast<int64_t>(player->nGold) + nGold;
      if (!gold_in_range(gold)) return TOnlineGold::OutOfRange;
      player->nGold = static_cast<int32_t>(gold);
      nResult = player->nGold;
      return TOnlineGold::Applied;
    }
    // Loaded and about to enter: the record it enters with carries the change.
    ScopedLock queue(engine_.EngineLock);
    // EngineLock is taken while RunLock is still held. Code that needs both must take them in this
    // order, or two threads can deadlock.
    for (int i = 0; i < engine_.LoadPlayList.Count(); ++i) {
      auto* open = static_cast<TUserOpenInfo*>(engine_.LoadPlayList.Objects(i));
      if (!open || open->LoadInfo.boReload || !same_text(open->sCharName.view(), sChrName)) continue;
      const int64_t gold = static_cast<int64_t>(HumanRcdGold(open->HumanRcd)) + nGold;
      if (!gold_in_range(gold)) return TOnlineGold::OutOfRange;
      SetHumanRcdGold(open->HumanRcd, static_cast<int32_t>(gold));
      nResult = static_cast<int32_t>(gold);
      return TOnlineGold::Applied;
    }
    return TOnlineGold::NotOnline;
  }

private:
  TUserEngine& engine_;
};

}  // namespace

std::unique_ptr<LinkWorld> MakeEngineLinkWorld(TUserEngine& Engine) { return std::make_unique<EngineLinkWorld>(Engine); }
