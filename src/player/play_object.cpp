#include "player/play_object.h"

#include <algorithm>
#include <limits>

#include "actors/guild_port.h"
#include "data/game_data.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"

namespace {

int32_t within_int32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// What is left of a currency after taking an amount: never below 0.
int32_t taken(int32_t held, int32_t amount) {
  const int64_t left = static_cast<int64_t>(held) - amount;
  return left < 0 ? 0 : within_int32(left);
}

template <typename T>
void free_entries(TListOf<T>& list) {
  for (int i = 0; i < list.Count(); ++i) delete list[i];
  list.Clear();
}

}  // namespace

TPlayObject::TPlayObject() {
  const int64_t now = GetTickCount();
  btRaceServer = RC_PLAYOBJECT;
  boLogonInProgress = 1;
  boHearBroadcast = 1;
  dLogonTime = Now();
  dwLogonTick = now;
  dwTimeGotoTick = now;
  // A player keeps the intervals it entered with; a later change of the configuration is for
  // those who enter after it.
  dwHitIntervalTime = Config.nHitIntervalTime;
  dwMagicHitIntervalTime = Config.nMagicHitIntervalTime;
  dwRunIntervalTime = Config.nRunIntervalTime;
  dwWalkIntervalTime = Config.nWalkIntervalTime;
  dwTurnIntervalTime = Config.nTurnIntervalTime;
  dwActionIntervalTime = Config.nActionIntervalTime;
  dwRunLongHitIntervalTime = Config.nRunLongHitIntervalTime;
  dwRunHitIntervalTime = Config.nRunHitIntervalTime;
  dwWalkHitIntervalTime = Config.nWalkHitIntervalTime;
  dwRunMagicIntervalTime = Config.nRunMagicIntervalTime;
  dwHitTick = dwMoveTick = dwSpellTick = dwTurnTick = dwLastActionTick = now;
  dwDecGameGoldTick = dwIncGameGoldTick = dwIncGamePointTick = dwRateTick = now;
  dwAutoExpTick = dwAutoExpStartTick = now;
  dw3SecondTick = dwSecondTick = dw500msTick = dwNameColorTick = dwClearRefTick = dwTimedExpTick = now;
  // The first line notice and the first periodic save come one interval after entering.
  dwShowLineNoticeTick = dwSaveRcdTick = now;
  sRankLevelFormat = StringIniTexts.sRankLevelName.wording();
  PlayRobotManage = MakePlayRobotManage(this);
  CallPlugIn("PlayObjectCreate", PlayObjectHooks.PlayObjectCreate, this);
}

void TPlayObject::free_owned() {
  free_entries(DealItemList);
  free_entries(StorageItemList);
  GroupMembersList.Clear();
  WhisperBlockList.Clear();
  ApprenticeList.Clear();
  free_entries(DynamicVarList);
  AllowedLabelList.Clear();
  PlayRobotManage.reset();
  RankingList.Clear();
}

TPlayObject::~TPlayObject() {
  free_owned();
  CallPlugIn("PlayObjectDestroy", PlayObjectHooks.PlayObjectDestroy, this);
}

bool TPlayObject::DecGold(int32_t nGoldAmount) {
  if (nGoldAmount < 0 || nGold < nGoldAmount) return false;
  nGold -= nGoldAmount;
  return true;
}

void TPlayObject::DecGameGold(int32_t nAmount) { nGameGold = taken(nGameGold, nAmount); }

void TPlayObject::DecGamePoint(int32_t nPoint) { nGamePoint = taken(nGamePoint, nPoint); }

void TPlayObject::DealCancel() {
  if (!boDealing) return;
  boDealing = 0;
  SendDefMessage(SM_DEALCANCEL, 0, 0, 0, 0, {});
  // The partner finds this side closed already and does not come back here; a partner that
  // trades with another player by now keeps that trade.
  auto* partner = dynamic_cast<TPlayObject*>(DealPartner.get());
  if (partner && partner->DealPartner.is(this)) partner->DealCancel();
  DealPartner.clear();
  DealReturnItems();
  SysMsg("交易取消！！！"_gbk, mcGreen, mtHint);
  dwDealTick = GetTickCount();
}

void TPlayObject::DealReturnItems() {
  for (int i = 0; i < DealItemList.Count(); ++i) ItemList.Add(DealItemList[i]);
  DealItemList.Clear();
  nGold = within_int32(static_cast<int64_t>(nGold) + nDealGold);
  nDealGold = 0;
  boDealConfirmed = 0;
}

void TPlayObject::PrepareSaveData() {
  Ability.HP = WAbility.HP;
  DealCancel();
}

void TPlayObject::ReportGoldChange(std::string_view sChrName, int32_t nGold) {
  SysMsg(std::string(sChrName) + " 的金币 "_gbk + std::to_string(nGold) + " 金币"_gbk +
             (nGold > 0 ? "增加完成"_gbk : "以删减"_gbk),
         mcGreen, mtHint);
  if (GameLogGold)
    AddGameDataLog(GameDataLogLine(nGold > 0 ? GAMELOG_GOLD_ADDED : GAMELOG_GOLD_REMOVED, sMapName.view(), nCurrX,
                                   nCurrY, sCharName.view(), "金币"_gbk, nGold, true, sChrName));
}

void TPlayObject::ClearStatusTimers() {
  for (uint16_t& t : wStatusTimeArr) t = 0;
}

void TPlayObject::SendGroupText(std::string_view sMsg) {
  const std::string text = Config.sGroupMsgPreFix + std::string(sMsg);
  TBaseObject* owner = GroupOwner.get();
  auto* group = dynamic_cast<TPlayObject*>(owner);
  if (!group) return;
  for (int i = 0; i < group->GroupMembersList.Count(); ++i) {
    TBaseObject* member = find_actor(static_cast<ObjectId>(group->GroupMembersList.ObjectInt(i)));
    if (member) member->SendMsg(this, RM_GROUPMESSAGE, 0, Config.btGroupMsgFColor, Config.btGroupMsgBColor, 0, text);
  }
}

void TPlayObject::ResetForNewConnection() {
  boGhost = 0;
  boDeath = 0;
  boForceClose = 0;
  boSoftClose = 0;
  boKicked = 0;
  boExpire = 0;
  boReconnect = 0;
  boSessionClosedSent = 0;
  boOffLineMode = 0;
  boAutoExp = 0;
  // The new client is shown the login notice and then the whole logon, which puts the player on
  // its map again: it leaves its cell until then.
  if (boLogonDone && PEnvir) DisappearFromMap();
  boLogonDone = 0;
  boNoticeShown = 0;
  boNoticeConfirmed = 0;
  const int64_t now = GetTickCount();
  dwRunTick = now;
  dwSearchTick = now;
  free_entries(DynamicVarList);
  nScriptGotoCount = 0;
  MyGuild = GuildPort().GuildOfMember(sCharName.view());
  // To the plug-ins it is a player made for a connection.
  CallPlugIn("PlayObjectCreate", PlayObjectHooks.PlayObjectCreate, this);
}

void TPlayObject::ResetMapChangeTicks() { dwIncGamePointTick = dwDecHPTick = dwIncHPTick = GetTickCount(); }

void TPlayObject::LeaveForHomePoint() {
  boKicked = 1;
  boOffLineMode = 0;
}
