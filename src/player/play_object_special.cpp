// The player's special items of kind 3 by their shape (scrolls, the guild's return scroll, the
// weapon's oil and waters, the lottery ticket) and the moves the scrolls make.
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

enum : int32_t {
  kTownScroll = 1,
  kRandomScroll = 2,
  kHomeScroll = 3,
  kBlessingOil = 4,
  kGuildReturnScroll = 5,
  kPartRepairWater = 9,
  kFullRepairWater = 10,
  kLotteryTicket = 11,
};
constexpr int32_t kRedNamePKLevel = 1;  // above it a player goes to the red home
constexpr int32_t kLosingTicketCount = 500;

// The map a move means: the named one, or the player's own for an empty name.
std::string target_map(const TPlayObject& p, std::string_view name) {
  return name.empty() ? p.sMapName.str() : std::string(name);
}

// One prize tier of the lottery: its draw range, its gold, the counter of prizes it paid, and
// the text that tells the winner.
struct LotteryTier {
  int32_t TConfig::*min;
  int32_t TConfig::*max;
  int32_t TConfig::*gold;
  int32_t TConfig::*paid;
  PlainText TStringIniTexts::*told;
};
using C = TConfig;
using S = TStringIniTexts;
// In the order of the draw: the lowest tier first.
constexpr LotteryTier kLotteryTiers[] = {
    {&C::nWinLottery6Min, &C::nWinLottery6Max, &C::nWinLottery6Gold, &C::nWinLotteryLevel6, &S::sWinLottery6Msg},
    {&C::nWinLottery5Min, &C::nWinLottery5Max, &C::nWinLottery5Gold, &C::nWinLotteryLevel5, &S::sWinLottery5Msg},
    {&C::nWinLottery4Min, &C::nWinLottery4Max, &C::nWinLottery4Gold, &C::nWinLotteryLevel4, &S::sWinLottery4Msg},
    {&C::nWinLottery3Min, &C::nWinLottery3Max, &C::nWinLottery3Gold, &C::nWinLotteryLevel3, &S::sWinLottery3Msg},
    {&C::nWinLottery2Min, &C::nWinLottery2Max, &C::nWinLottery2Gold, &C::nWinLotteryLevel2, &S::sWinLottery2Msg},
    {&C::nWinLottery1Min, &C::nWinLottery1Max, &C::nWinLottery1Gold, &C::nWinLotteryLevel1, &S::sWinLottery1Msg},
};

}  // namespace

void TPlayObject::MoveToMap(std::string_view sMapName, std::string_view sX, std::string_view sY) {
  MoveToMap(sMapName, StrToIntDefault(sX, 0), StrToIntDefault(sY, 0));
}

void TPlayObject::MoveToMap(std::string_view sMapName, int32_t nX, int32_t nY) {
  const TEnvirnoment* before = PEnvir;
  SpaceMove(target_map(*this, sMapName), nX, nY, 0);
  if (PEnvir != before) boTimeRecall = 0;
}

void TPlayObject::MoveToMap(std::string_view sMapName) {
  const TEnvirnoment* before = PEnvir;
  MapRandomMove(target_map(*this, sMapName), 0);
  if (PEnvir != before) boTimeRecall = 0;
}

void TPlayObject::GoHome() {
  SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  MoveToMap(sHomeMap.view(), nHomeX, nHomeY);
}

bool TPlayObject::UseSpecialItem(int32_t nShape) {
  switch (nShape) {
    case kTownScroll:
      SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
      MoveToMap(sHomeMap.view());
      return true;
    case kRandomScroll:
      if (PEnvir && PEnvir->boNORANDOMMOVE) return false;
      SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
      MoveToMap(sMapName.view());
      return true;
    case kHomeScroll:
      SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
      if (PKLevel() > kRedNamePKLevel) MoveToMap(Config.sRedHomeMap, Config.nRedHomeX, Config.nRedHomeY);
      else MoveToMap(sHomeMap.view(), nHomeX, nHomeY);
      return true;
    case kBlessingOil: return BlessWeapon();
    case kGuildReturnScroll: return use_guild_return();
    case kPartRepairWater: return RepairWeaponPartly();
    case kFullRepairWater: return RepairWeaponFully();
    case kLotteryTicket: return UseLotteryTicket();
    default: return false;
  }
}

bool TPlayObject::use_guild_return() {
  // Without a guild the scroll is kept: it is not the player's to use.
  if (!MyGuild) return false;
  if (btAreaMode != 0) {
    SysMsg("此处无法使用"_gbk, mcRed, mtHint);
    return false;
  }
  const TPlayerCastle* castle = PlayerCastles().CastleOfGuildMember(this);
  if (castle && castle->IsMasterGuild(MyGuild)) {
    const int32_t x = castle->HomeX();
    const int32_t y = castle->HomeY();
    MoveToMap(castle->HomeMap(), x, y);
  } else {
    SysMsg("无效"_gbk, mcRed, mtHint);
  }
  return true;
}

bool TPlayObject::UseLotteryTicket() {
  const int32_t drawn = Random(Config.nWinLotteryRate);
  const LotteryTier* hit = nullptr;
  for (const LotteryTier& tier : kLotteryTiers) {
    if (drawn >= Config.*tier.min && drawn <= Config.*tier.max) {
      hit = &tier;
      break;
    }
  }
  // A hit pays only while fewer prizes were paid than losing tickets raised the count.
  if (!hit || Config.nWinLotteryCount >= Config.nNoWinLotteryCount) {
    Config.nNoWinLotteryCount = ClampToInt32(int64_t{Config.nNoWinLotteryCount} + kLosingTicketCount);
    SysMsg(StringIniTexts.sNotWinLotteryMsg.text(), mcRed, mtHint);
    return true;
  }
  Config.*hit->paid = ClampToInt32(int64_t{Config.*hit->paid} + 1);
  SysMsg((StringIniTexts.*hit->told).text(), mcGreen, mtHint);
  const int32_t gold = Config.*hit->gold;
  if (IncGold(gold)) GoldChanged();
  else DropGoldToMap(gold, false, this, this);
  return true;
}
