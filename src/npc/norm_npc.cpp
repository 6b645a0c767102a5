#include "npc/norm_npc.h"

#include "platform/clock.h"

TMerchant* FunctionNpc = nullptr;
TMerchant* ManageNpc = nullptr;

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
