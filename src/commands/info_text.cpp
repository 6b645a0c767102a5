// The one-line character information text the administrator's Info command shows.
#include <cstdio>
#include <string>

#include "commands/travel_commands.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/items.h"
#include "shared/text_routines.h"

namespace {

// Two 16-bit values share one number, the lower bound in the low half: 0x000A0005 is shown as
// "5-10".
std::string low_high(int32_t v) { return IntToStr(LoWord(v)) + "-" + IntToStr(HiWord(v)); }

}  // namespace

// Writes a rate held in hundredths with no needless zeros: 200 gives "2", 150 gives "1.5", 105
// gives "1.05" and -25 gives "-0.25".
std::string RateText(int32_t nRate) {
  // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits and is
  // negated below.
  const int64_t rate = nRate;
  const bool negative = rate < 0;
  const int64_t whole = (negative ? -rate : rate) / 100, hundredths = (negative ? -rate : rate) % 100;
  // The sign is written separately: for -25 the whole part is 0 and could not carry it.
  std::string out = (negative ? "-" : "") + IntToStr(whole);
  if (hundredths == 0) return out;
  // A remainder of 50 drops its zero and gives ".5"; 5 needs a leading zero and gives ".05"; 25 is
  // written as it is.
  out += hundredths % 10 == 0 ? "." + IntToStr(hundredths / 10) : (hundredths < 10 ? ".0" : ".") + IntToStr(hundredths);
  return out;
}

// Reads the player and joins the fields into one line; nothing is changed.
std::string GetInfoText(const TPlayObject& p) {
  char ident[24];
  // Eight hexadecimal digits and the end mark fit the buffer with room to spare.
  std::snprintf(ident, sizeof ident, "%02X", static_cast<unsigned>(p.Ident()));
  // The fighting values come from WAbility, while the level and experience below are read from
  // Ability.
  const TAbility& a = p.WAbility;
  std::string s = std::string(p.sCharName.view()) + " 标识:"_gbk + ident;
  s += " 权限等级: "_gbk + IntToStr(p.btPermission);
  s += " 管理模式: "_gbk + YesNoText(p.boAdminMode != 0);
  s += " 隐身模式: "_gbk + YesNoText(p.boObserverMode != 0);
  s += " 无敌模式: "_gbk + YesNoText(p.boSuperMan != 0);
  // Without a map the brackets stay empty and the stored map name is still shown.
  s += " 地图:"_gbk + std::string(p.sMapName.view()) + "(" + (p.PEnvir ? p.PEnvir->sMapDesc : std::string()) + ")";
  s += " 座标:"_gbk + IntToStr(p.nCurrX) + ":" + IntToStr(p.nCurrY);
  s += " 等级:"_gbk + IntToStr(p.Ability.Level) + " 转生等级:"_gbk + IntToStr(p.btReLevel) + " 经验:"_gbk +
       IntToStr(p.Ability.Exp);
  s += " 生命值: "_gbk + IntToStr(a.HP) + "-" + IntToStr(a.MaxHP) + " 魔法值: "_gbk + IntToStr(a.MP) + "-" +
       IntToStr(a.MaxMP);
  s += " 攻击力: "_gbk + low_high(a.DC) + " 魔法力: "_gbk + low_high(a.MC) + " 道术: "_gbk + low_high(a.SC) +
       " 防御力: "_gbk + low_high(a.AC) + " 魔防力: "_gbk + low_high(a.MAC);
  s += " 准确:"_gbk + IntToStr(p.btHitPoint) + " 敏捷:"_gbk + IntToStr(p.btSpeedPoint) + " 速度:"_gbk +
       IntToStr(p.nHitSpeed);
  // Tells only whether a password is set; the password itself must not enter this text.
  s += " 仓库密码:"_gbk + YesNoText(!p.sBankPassword.empty());
  s += " 登录IP:"_gbk + std::string(p.sIPAddr.view()) + "(" + p.sIPLocation + ")";
  s += " 登录帐号:"_gbk + std::string(p.sAccount.view());
  s += " 登录时间:"_gbk + date_time_text(p.dLogonTime);
  // Milliseconds become whole minutes, rounded down: 150000 gives 2.
  s += " 在线时长(分钟):"_gbk + IntToStr((GetTickCount() - p.dwLogonTick) / 60000);
  s += " 登录模式:"_gbk + IntToStr(p.nPayMode);
  s += " " + Config.sGameGold + ":" + IntToStr(p.nGameGold);
  s += " " + Config.sGamePoint + ":" + IntToStr(p.nGamePoint);
  s += " " + Config.sPayMentPointName + ":" + IntToStr(p.nPayMentPoint);
  s += " 会员类型:"_gbk + IntToStr(p.nMemberType) + " 会员等级:"_gbk + IntToStr(p.nMemberLevel);
  s += " 经验倍数:"_gbk + RateText(p.nKillMonExpRate) + " 攻击倍数:"_gbk + RateText(p.nPowerRate);
  s += " 声望值:"_gbk + IntToStr(p.btRenownPoints);
  return s;
}
