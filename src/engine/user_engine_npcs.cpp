// The engine's start-up: merchants and NPCs placed on their maps with their scripts, and the races
// of the generation points; the merchant and NPC lookups and the reloads of their scripts and goods.
#include <string>

#include "actors/base_object.h"
#include "engine/actor_classes.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "shared/logs.h"

namespace {

// Placed also covers a hidden NPC whose Initialize failed; the callers delete the NPC for the
// other two results.
enum class PlaceResult { Placed, NoMap, Refused };

// A placed NPC, or a hidden one that has no place, keeps its script; the others go.
PlaceResult place_npc(TBaseObject* npc) {
  npc->PEnvir = MapManager ? MapManager->FindMap(npc->sMapName.view()) : nullptr;
  if (!npc->PEnvir) return PlaceResult::NoMap;
  const bool placed = npc->Initialize();
  const auto* setup = dynamic_cast<const TNpcSetup*>(npc);
  // Initialize has run by now even for a hidden NPC; being hidden only excuses its failure.
  return placed || (setup && setup->IsHiddenNpc()) ? PlaceResult::Placed : PlaceResult::Refused;
}

// The setup interface is reached by a cast at run time, so an actor of a class without it gives
// null and is passed over.
TNpcSetup* setup_of(TBaseObject* npc) { return dynamic_cast<TNpcSetup*>(npc); }

// Gives name, map and cell for the log, such as "Name Map(10:20)".
std::string where(const TBaseObject* npc) {
  return npc->sCharName.str() + " " + npc->sMapName.str() + "(" + std::to_string(npc->nCurrX) + ":" +
         std::to_string(npc->nCurrY) + ")";
}

}  // namespace

// Resolves the race of each generation point by its monster name; a name without a record leaves
// -1 there.
void TUserEngine::Initialize() {
  InitMerchants();
  InitNpcs();
  for (const auto& gen : MonGenInfoList) gen->nRace = MonsterRaceOf(gen->sMonName.view());
}

void TUserEngine::InitMerchants() {
  ScopedLock lock(MerchantList.lock());
  int done = 0;
  // Runs from the end, so deleting entry i moves only entries already handled.
  for (int i = MerchantList.Count() - 1; i >= 0; --i) {
    TBaseObject* merchant = MerchantList[i];
    switch (place_npc(merchant)) {
      case PlaceResult::NoMap:
        MainOutMessage(merchant->sCharName.str() + "Merchant Initalize fail... (m.PEnvir=nil)");
        // The entry leaves the list before the object is deleted, so the list holds no dead
        // pointer. The message above needs the merchant's name and so comes first.
        MerchantList.Delete(i);
        delete merchant;
        break;
      case PlaceResult::Refused:
        MainOutMessage("Merchant Initalize fail..." + where(merchant));
        MerchantList.Delete(i);
        delete merchant;
        break;
      case PlaceResult::Placed:
        if (TNpcSetup* setup = setup_of(merchant)) {
          setup->LoadMarketScript();
          setup->LoadNpcData();
        }
        break;
    }
    ++done;
    // Reports the merchants still listed and those handled so far: of 10 with one refused, the
    // last call gives 9 and 10.
    if (Links.MerchantPlaced) Links.MerchantPlaced(MerchantList.Count(), done);
  }
}

// Follows the same course as InitMerchants, but without a list lock or progress reports, and loads
// only the script.
void TUserEngine::InitNpcs() {
  for (int i = NpcList.Count() - 1; i >= 0; --i) {
    TBaseObject* npc = NpcList[i];
    switch (place_npc(npc)) {
      case PlaceResult::NoMap:
        MainOutMessage(npc->sCharName.str() + " Npc Initalize fail... (npc.PEnvir=nil) ");
        NpcList.Delete(i);
        delete npc;
        break;
      case PlaceResult::Refused:
        MainOutMessage(npc->sCharName.str() + " Npc Initalize fail... ");
        NpcList.Delete(i);
        delete npc;
        break;
      case PlaceResult::Placed:
        if (TNpcSetup* setup = setup_of(npc)) setup->LoadNpcScript();
        break;
    }
  }
}

// Compares pointers without reading through the one given, so it can also be asked about an actor
// that may already be gone.
TBaseObject* TUserEngine::IsMerchant(const TBaseObject* BaseObject) {
  if (!BaseObject) return nullptr;
  ScopedLock lock(MerchantList.lock());
  for (int i = 0; i < MerchantList.Count(); ++i)
    if (MerchantList[i] == BaseObject) return MerchantList[i];
  return nullptr;
}

TBaseObject* TUserEngine::IsNpc(const TBaseObject* BaseObject) {
  if (!BaseObject) return nullptr;
  for (int i = 0; i < NpcList.Count(); ++i)
    if (NpcList[i] == BaseObject) return NpcList[i];
  return nullptr;
}

// The old script is cleared before the new one loads, so the two do not mix. Merchants that are
// ghosts are waiting to be freed and are skipped.
void TUserEngine::ReloadMerchantScripts() {
  ScopedLock lock(MerchantList.lock());
  for (int i = 0; i < MerchantList.Count(); ++i) {
    if (MerchantList[i]->boGhost) continue;
    if (TNpcSetup* setup = setup_of(MerchantList[i])) {
      setup->ClearScript();
      setup->LoadMarketScript();
    }
  }
}

void TUserEngine::ReloadNpcScripts() {
  for (int i = 0; i < NpcList.Count(); ++i) {
    if (TNpcSetup* setup = setup_of(NpcList[i])) {
      setup->ClearScript();
      setup->LoadNpcScript();
    }
  }
}

// Clears each merchant's data and loads it again with LoadNpcData, the call used at start-up; the
// scripts stay as they are.
void TUserEngine::ClearMerchantGoods() {
  ScopedLock lock(MerchantList.lock());
  for (int i = 0; i < MerchantList.Count(); ++i) {
    if (TNpcSetup* setup = setup_of(MerchantList[i])) {
      setup->ClearData();
      setup->LoadNpcData();
    }
  }
}
