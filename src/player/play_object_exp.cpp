// The player's experience: a kill's experience shared with the group around the killer, each
// share raised by the configured, personal, map and worn-item rates, and experience added with
// at most one level gained at a time.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "maps/envirnoment.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr double kBodyLuckPerExp = 0.002;
constexpr double kBodyLuckPerLevel = 100;
constexpr int32_t kLevelUpHeal = 2000;
constexpr uint16_t kTopLevel = 65535;
constexpr int kGameLogLevelUp = 12;
// Members count towards a share within this many cells of the killer on each axis.
constexpr int32_t kShareReach = 12;
// A group of this many sharing members or more gets no multiplier.
constexpr size_t kMaxMultipliedMembers = 12;
// The group's multiplier by the number of sharing members (0 and 1 never share).
constexpr std::array<double, kMaxMultipliedMembers> kGroupExpMultiplier = {1.0, 1.2, 1.3, 1.4, 1.5, 1.6,
                                                                             1.7, 1.8, 1.9, 2.0, 2.1, 2.2};

// Held within the unsigned 32-bit range instead of wrapping.
uint32_t exp_amount(double x) {
  if (!(x > 0)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(Round(x));
}

// A member shares a kill while it lives on the killer's map near the killer.
bool shares_kill(const TBaseObject& member, const TBaseObject& killer) {
  return !member.boDeath && member.PEnvir == killer.PEnvir && std::abs(member.nCurrX - killer.nCurrX) <= kShareReach &&
         std::abs(member.nCurrY - killer.nCurrY) <= kShareReach;
}

}  // namespace

void TPlayObject::GainExp(uint32_t dwExp) {
  int step = 0;
  try {
    if (dwExp == 0) return;
    step = 1;
    std::vector<TBaseObject*> members;
    GetGroupMembers(members);
    if (members.empty()) {
      KillExp(dwExp);
      return;
    }
    step = 2;
    std::vector<TPlayObject*> sharing;
    int64_t level_sum = 0;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (TBaseObject* m : members) {
      auto* member = dynamic_cast<TPlayObject*>(m);
      if (!member || !shares_kill(*member, *this)) continue;
      sharing.push_back(member);
      level_sum += member->Ability.Level;
      lowest = std::min<int32_t>(lowest, member->Ability.Level);
    }
    step = 3;
    if (level_sum == 0 || sharing.size() <= 1) {
      KillExp(dwExp);
      return;
    }
    step = 4;
    double amount = dwExp;
    if (sharing.size() < kMaxMultipliedMembers) amount = exp_amount(amount * kGroupExpMultiplier[sharing.size()]);
    step = 5;
    const double count = static_cast<double>(sharing.size());
    const double sum = static_cast<double>(level_sum);
    for (TPlayObject* member : sharing) {
      // A share may have changed the group (a level's trigger): only members still near share.
      if (!shares_kill(*member, *this)) continue;
      step = 6;
      const double level = member->Ability.Level;
      double share;
      if (Config.boHighLevelKillMonFixExp && Config.boHighLevelGroupFixExp) share = amount / count;
      else if (Config.boHighLevelGroupFixExp) share = amount / sum * level;
      else if (lowest + 10 < Ability.Level) share = amount / sum * level;
      else if (lowest + 10 < member->Ability.Level) share = std::max(1.0, amount / level);
      else share = amount / sum * level;
      member->KillExp(exp_amount(share));
      step = 7;
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::GainExp " + std::to_string(step));
  }
}

void TPlayObject::KillExp(uint32_t nExp) {
  if (Ability.Level > Config.nLimitExpLevel) {
    AddExp(static_cast<uint32_t>(std::max(0, Config.nLimitExpValue)));
    return;
  }
  if (nExp == 0) return;
  // In reals: three 32-bit factors multiplied together pass any integer width, and the result
  // is held at the largest amount instead of wrapping.
  const double product = static_cast<double>(nExp) * Config.nKillMonExpMultiple * nKillMonExpMultiple;
  double exp = static_cast<double>(Round(product * nKillMonExpRate / 100.0));
  if (PEnvir && PEnvir->boEXPRATE) exp = static_cast<double>(Round(exp * PEnvir->nEXPRATE / 100.0));
  if (WornEffects.boExpItem) exp = static_cast<double>(Round(exp * WornEffects.dExpRate));
  AddExp(exp_amount(exp));
}

void TPlayObject::AddExp(uint32_t nExp) {
  const uint64_t sum = static_cast<uint64_t>(Ability.Exp) + nExp;
  Ability.Exp = static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
  AddBodyLuck(nExp * kBodyLuckPerExp);
  if (!boOffLineMode) SendMsg(this, RM_WINEXP, 0, static_cast<int32_t>(nExp), 0, 0, "");
  if (Ability.Exp < Ability.MaxExp) return;
  // One level a call: what is left over counts towards the next gain.
  Ability.Exp -= Ability.MaxExp;
  if (Ability.Level < kTopLevel) ++Ability.Level;
  ApplyLevel();
  AddBodyLuck(kBodyLuckPerLevel);
  AddGameDataLog(GameDataLogText(kGameLogLevelUp, {sMapName.view(), std::to_string(Ability.Level),
                                                   std::to_string(Ability.Exp), sCharName.view(), "0", "0", "1", "0"}));
  AddHPMP(kLevelUpHeal, kLevelUpHeal);
}
