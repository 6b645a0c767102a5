/*
 * Sets up NPCs and merchants, runs their name colours, loads and clears their scripts, and handles
 * a player's clicks and choices. A click resets the player's script state and enters "@main",
 * while a choice moves the labels kept on the player, so the NPC itself holds no conversation
 * state. Loading fills the script and goods lists that ClearScript and the next load empty. The
 * three global pointers are shared, and an NPC clears those that point to it when it is destroyed.
 */
#include "npc/norm_npc.h"

#include <exception>
#include <typeinfo>

#include "actors/guild_port.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "npc/script_loader.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"

TMerchant* FunctionNpc = nullptr;
TMerchant* ManageNpc = nullptr;
TMerchant* RobotNpc = nullptr;

namespace {

constexpr uint8_t kNpcPoisonResistance = 99;
constexpr uint8_t kMerchantRaceImage = 50;
constexpr uint16_t kGuildOfficialLooks = 8;
constexpr int32_t kNameColourSteps = 7;
// A script file named after an NPC and its map: the name with its "-" at most this long, the
// whole at most kMapScriptNameLength.
constexpr size_t kMapScriptNamePart = 15;
constexpr size_t kMapScriptNameLength = 31;
constexpr int32_t kMostRefillCount = 5000;

}  // namespace

TNormNpc::TNormNpc() {
  btRaceServer = RC_NPC;
  nLight = 2;
  btAntiPoison = kNpcPoisonResistance;
  boSuperMan = 1;
  boNoLevelEffects = 1;
  dwNameColorTick = GetTickCount();
}

TNormNpc::~TNormNpc() {
  // Named with its class because the derived part is already gone when this destructor runs.
  TNormNpc::ClearScript();
  if (FunctionNpc == this) FunctionNpc = nullptr;
  if (ManageNpc == this) ManageNpc = nullptr;
  if (RobotNpc == this) RobotNpc = nullptr;
}

bool TNormNpc::Initialize() {
  const bool placed = TAnimalObject::Initialize();
  // The castle is looked up even if the placing failed; only the placing decides the result.
  Castle = GuildPort().InCastleWarArea(*this);
  return placed;
}

void TNormNpc::Run() {
  Master.clear();
  const int64_t now = GetTickCount();
  // An interval of 0 or less stops the cycle, and a change needs strictly more than the interval
  // to have passed.
  if (boNameColorCycle && dwNameColorInterval > 0 && now - dwNameColorTick > dwNameColorInterval) {
    dwNameColorTick = now;
    // The steps run from 0 to 6. After 6 the counter stands at 7 and is brought back to 0 here on
    // the next change, as is any value out of range.
    if (nNameColorStep < 0 || nNameColorStep >= kNameColourSteps) nNameColorStep = 0;
    nCharStatus = ColourStatus(nNameColorStep);
    ++nNameColorStep;
    StatusChanged();
  }
  // Acts only when the status differs from the one last set here, so a colour changed elsewhere is
  // put back without announcing the status on every run.
  if (boFixColor && nCharStatus != nLastStatus) {
    if (nFixColorIndex < 0 || nFixColorIndex >= kNameColourSteps) nFixColorIndex = 0;
    nCharStatus = ColourStatus(nFixColorIndex);
    nLastStatus = nCharStatus;
    StatusChanged();
  }
  TAnimalObject::Run();
}

void TNormNpc::LoadNpcScript() {
  if (boMapScriptName) {
    sPath = "Npc_def\\";
    // The map name is added after the first cut, so a long NPC name cannot crowd it out. A name of
    // 20 plain letters fills the 15 and loses its "-"; one of 10 keeps it.
    const std::string name = gbk_cut_string(sCharName.str() + "-", kMapScriptNamePart) + sMapName.str();
    ::LoadNpcScript(this, sFilePath, gbk_cut(name, kMapScriptNameLength));
  } else {
    sPath = sFilePath;
    ::LoadNpcScript(this, sFilePath, sCharName.view());
  }
}

void TNormNpc::ClearScript() { ScriptList.clear(); }

void TNormNpc::Click(TPlayObject* PlayObject) {
  if (!PlayObject) return;
  PlayObject->nScriptGotoCount = 0;
  PlayObject->sCurLabel.clear();
  PlayObject->sPrevLabel.clear();
  GotoLable(PlayObject, "@main", false);
}

void TNormNpc::UserSelect(TPlayObject* PlayObject, std::string_view sData) {
  if (!PlayObject) return;
  PlayObject->nScriptGotoCount = 0;
  if (sData.empty() || sData[0] != '@') return;
  // The label ends at the first carriage return; without one, find gives npos and the whole text
  // is taken.
  const std::string_view label = sData.substr(0, sData.find('\r'));
  if (label == PlayObject->sCurLabel) return;
  if (label != "@back") {
    // The old label must be saved before the next line overwrites it.
    PlayObject->sPrevLabel = PlayObject->sCurLabel;
    PlayObject->sCurLabel = label;
  } else if (!PlayObject->sCurLabel.empty()) {
    // Going back takes two steps: from "@buy" with "@main" before it, the first "@back" empties
    // the current label and the second empties the previous one.
    PlayObject->sCurLabel.clear();
  } else {
    PlayObject->sPrevLabel.clear();
  }
}

void TNormNpc::SendBlessText(TPlayObject* PlayObject, std::string_view sData) {
  if (!PlayObject) return;
  if (!Config.boSendCustemMsg) {
    PlayObject->SysMsg(StringIniTexts.sSendCustMsgCanNotUseNowMsg.text(), mcRed, mtHint);
    return;
  }
  if (!PlayObject->boBlessRight) return;
  // The right is used up by one message. It is checked after the server setting, so a message
  // refused by that setting does not cost it.
  PlayObject->boBlessRight = 0;
  if (UserEngine) UserEngine->BroadcastSysMsg(PlayObject->sCharName.str() + ": " + std::string(sData), mtCustom);
}

void TNormNpc::SendMsgToUser(TPlayObject* PlayObject, std::string_view sMsg) {
  if (PlayObject) PlayObject->SendMsg(this, RM_MERCHANTSAY, 0, 0, 0, 0, sCharName.str() + "/" + std::string(sMsg));
}

std::string TNormNpc::ReplaceText(std::string_view sText, std::string_view sTag, std::string_view sValue) {
  std::string out(sText);
  // An empty tag would be found at position 0 and insert the value there, so it is treated as not
  // found. Only the first occurrence is replaced: "a%a" with tag "a" and value "b" gives "b%a".
  const size_t at = sTag.empty() ? std::string::npos : out.find(sTag);
  if (at != std::string::npos) out.replace(at, sTag.size(), sValue);
  return out;
}

TMerchant::TMerchant() {
  const int64_t now = GetTickCount();
  dwRefillGoodsTick = now;
  dwClearExpireTick = now;
  dwMoveTick = now;
  btRaceImg = kMerchantRaceImage;
  wAppr = 0;
}

TMerchant::~TMerchant() {
  // The close frees the merchants: goods bought and sold since the last save are written.
  if (boGoodsChanged) SaveNpcData();
  // Removes the map side's record of this merchant before its memory goes; the manager itself may
  // not exist at that point.
  if (MapManager) MapManager->ForgetQuestNpc(this);
}

std::string TMerchant::FileName() const { return sScript + "-" + sMapName.str(); }

void TMerchant::LoadMarketScript() {
  // Emptied before loading, so that a reload does not add to the item types of the previous
  // script.
  ItemTypeList.clear();
  // A reload gives the goods lines anew; they do not add to the old ones.
  RefillGoodsList.clear();
  sPath = "Market_Def\\";
  LoadScriptFile(this, sPath, FileName(), true);
  // A refill of more than the longest kind a refill keeps would make items only to drop them.
  for (TRefillGoods& goods : RefillGoodsList) {
    if (goods.nCount <= kMostRefillCount) continue;
    MainOutMessage("Refill count of " + goods.sItemName.str() + " in " + FileName() + " cut from " +
                   std::to_string(goods.nCount) + " to " + std::to_string(kMostRefillCount));
    goods.nCount = kMostRefillCount;
  }
}

void TMerchant::ClearScript() {
  // Clears each flag named in the shop function table through its member pointer, so a function
  // added to that table is reset here too. boHeroName is cleared separately.
  for (const TShopFunction& function : kShopFunctions) this->*function.Flag = 0;
  boHeroName = 0;
  TNormNpc::ClearScript();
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
