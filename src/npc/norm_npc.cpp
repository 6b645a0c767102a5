#include "npc/norm_npc.h"

#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/logs.h"

TMerchant* FunctionNpc = nullptr;
TMerchant* ManageNpc = nullptr;
TMerchant* RobotNpc = nullptr;

namespace {

constexpr uint8_t kNpcPoisonResistance = 99;
constexpr uint8_t kMerchantRaceImage = 50;
constexpr uint16_t kGuildOfficialLooks = 8;

}  // namespace

TNormNpc::TNormNpc() {
  btRaceServer = RC_NPC;
  nLight = 2;
  btAntiPoison = kNpcPoisonResistance;
  boSuperMan = 1;
  dwNameColorTick = GetTickCount();
}

TNormNpc::~TNormNpc() {
  if (FunctionNpc == this) FunctionNpc = nullptr;
  if (ManageNpc == this) ManageNpc = nullptr;
  if (RobotNpc == this) RobotNpc = nullptr;
}

void TNormNpc::GotoLable(TPlayObject*, std::string_view, bool) {}

void TNormNpc::LoadNpcScript() { sPath = boMapScriptName ? "Npc_def\\" : sFilePath; }

TMerchant::TMerchant() {
  const int64_t now = GetTickCount();
  dwRefillGoodsTick = now;
  dwClearExpireTick = now;
  dwMoveTick = now;
  btRaceImg = kMerchantRaceImage;
  wAppr = 0;
}

TMerchant::~TMerchant() {
  if (MapManager) MapManager->ForgetQuestNpc(this);
}

std::string TMerchant::FileName() const { return sScript + "-" + sMapName.str(); }

void TMerchant::LoadNpcData() {
  const std::string name = FileName();
  GoodsList.clear();
  ItemPriceList.clear();
  // A merchant new to the data set has no files yet.
  LoadGoodRecord(GoodsList, name);
  LoadGoodPriceRecord(ItemPriceList, name);
  LoadUpgradeList();
}

void TMerchant::SaveNpcData() {
  const std::string name = FileName();
  if (SaveGoodRecord(GoodsList, name) < 0) MainOutMessage("Cannot save the goods of " + name);
  if (SaveGoodPriceRecord(ItemPriceList, name) < 0) MainOutMessage("Cannot save the prices of " + name);
}

void TMerchant::LoadUpgradeList() {
  UpgradeWeaponList.clear();
  LoadUpgradeWeaponRecord(FileName(), UpgradeWeaponList);
}

void TMerchant::SaveUpgradeList() {
  if (SaveUpgradeWeaponRecord(FileName(), UpgradeWeaponList) < 0)
    MainOutMessage("Cannot save the upgrades of " + FileName());
}

void TMerchant::LoadMarketScript() {
  ItemTypeList.clear();
  sPath = "Market_Def\\";
}

TGuildOfficial::TGuildOfficial() {
  btRaceImg = kMerchantRaceImage;
  wAppr = kGuildOfficialLooks;
}

TSuperGuard::TSuperGuard() {
  btRaceServer = RC_GUARD;
  nViewRange = 7;
  nLight = 4;
}

TTrainer::TTrainer() { dwLastHitTick = GetTickCount(); }
