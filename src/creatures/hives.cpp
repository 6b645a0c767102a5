// The hives: the bee queen breeds bees on its own cell and the spider house spiders on the cell
// below it, half a second after it shows the breeding, while it has a target and fewer than 15
// live brood; the brood takes the hive's target.
#include <string>
#include <vector>

#include "creatures/monster_rules.h"
#include "creatures/stationary.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "shared/config.h"

using namespace monster_rules;

namespace {

constexpr size_t kBroodLimit = 15;
constexpr int64_t kBreedDelay = 500;

void forget_gone(std::vector<ActorRef>& brood) {
  std::erase_if(brood, [](const ActorRef& r) {
    const TBaseObject* m = r.get();
    return !m || m->boDeath || m->boGhost;
  });
}

// On a think, with the attack interval passed, a hive with a target shows that it breeds and the
// brood comes later.
void hive_turn(TAnimalObject& hive, std::vector<ActorRef>& brood) {
  const int64_t now = GetTickCount();
  if (!may_act(hive) || now - hive.dwThinkTick < hive.nWalkSpeed) return;
  hive.dwThinkTick = now;
  forget_gone(brood);
  if (now - hive.dwHitTick < hive.nNextHitTime) return;
  hive.dwHitTick = now;
  hive.PickNearestTarget();
  if (!hive.TargetCret.get() || brood.size() >= kBroodLimit) return;
  hive.SendRefMsg(RM_HIT, hive.btDirection, hive.nCurrX, hive.nCurrY, 0, "");
  hive.SendDelayMsg(&hive, RM_BREED, 0, 0, 0, 0, "", kBreedDelay);
}

// The brood comes when it is due, if the hive still lives and still has room: several may have
// been queued before the first came.
void breed(TAnimalObject& hive, std::vector<ActorRef>& brood, const std::string& sName, int32_t nX, int32_t nY) {
  if (hive.boDeath || hive.boGhost || !UserEngine) return;
  forget_gone(brood);
  if (brood.size() >= kBroodLimit) return;
  TBaseObject* born = UserEngine->SpawnMonsterByName(hive.sMapName.view(), nX, nY, sName);
  if (!born) return;
  if (TBaseObject* target = hive.TargetCret.get()) born->SetTargetCreat(target);
  brood.emplace_back(born);
}

bool is_breeding(const TBaseObject& hive, const TProcessMessage& msg) {
  return msg.wIdent == RM_BREED && !msg.boFromClient && msg.Sender == hive.Ident();
}

}  // namespace

void TBeeQueen::Run() {
  hive_turn(*this, BroodList);
  TAnimalObject::Run();
}

bool TBeeQueen::Operate(TProcessMessage& ProcessMsg) {
  if (is_breeding(*this, ProcessMsg)) breed(*this, BroodList, Config.sBee, nCurrX, nCurrY);
  return TAnimalObject::Operate(ProcessMsg);
}

void TSpiderHouseMonster::Run() {
  hive_turn(*this, BroodList);
  TAnimalObject::Run();
}

bool TSpiderHouseMonster::Operate(TProcessMessage& ProcessMsg) {
  if (is_breeding(*this, ProcessMsg) && PEnvir && PEnvir->CellIsWalkable(nCurrX, nCurrY + 1, true))
    breed(*this, BroodList, Config.sSpider, nCurrX, nCurrY + 1);
  return TAnimalObject::Operate(ProcessMsg);
}
