// An attack request in a direction: the half-moon's MP, the pending weapon upgrade, the hit and
// the attack shown to the viewers by its hit mode.
#include <exception>
#include <string>

#include "actors/base_object.h"
#include "actors/directions.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

enum : int { kThrust = 2, kHalfMoon = 3, kSweep = 5, kSkill42 = 7 };
constexpr int kUpgradeByte = 10;
constexpr uint8_t kUpgradeBreaks = 1;
enum : int { LOG_UPGRADE_DONE = 20, LOG_UPGRADE_BROKEN = 21 };

// The one-shot flags as they were before the hit disarmed them.
struct StrikeFlags {
  bool f3, f7, f10, f11;
};

// What the viewers are shown for an attack of a hit mode.
uint16_t attack_ident(const TBaseObject& actor, uint16_t wHitMode, const StrikeFlags& flags) {
  // Races other than these three are shown as a plain hit whatever the mode. For them, modes 3, 7,
  // 10 and 11 need the saved flag and modes 4, 5, 8 and 9 need the skill to be present, so mode 7
  // with f7 false gives RM_HIT.
  const uint8_t race = actor.btRaceServer;
  if (race != RC_PLAYOBJECT && race != RC_HEROOBJECT && race != RC_PLAYMOSTER) return RM_HIT;
  switch (wHitMode) {
    case 1: return RM_HEAVYHIT;
    case 2: return RM_BIGHIT;
    case 3: return flags.f3 ? RM_POWERHIT : RM_HIT;
    case 4: return actor.SkillMagics[kThrust] ? RM_LONGHIT : RM_HIT;
    case 5: return actor.SkillMagics[kHalfMoon] ? RM_WIDEHIT : RM_HIT;
    case 7: return flags.f7 ? RM_FIREHIT : RM_HIT;
    case 8: return actor.SkillMagics[kSweep] ? RM_CRSHIT : RM_HIT;
    case 9: return actor.SkillMagics[kSkill42] ? RM_STRIKE9 : RM_HIT;
    case 10: return flags.f10 ? RM_STRIKE10 : RM_HIT;
    case 11: return flags.f11 ? RM_STRIKE11 : RM_HIT;
    default: return RM_HIT;
  }
}

// The weapon passed must still carry its standard index, since the lookup starts from it; items
// without boGameLog leave no line.
void log_upgrade(const TBaseObject& actor, int nCode, const TUserItem& weapon) {
  const TStdItem* std = find_std_item(weapon.wStdIdx);
  if (std && std->boGameLog)
    AddGameDataLog(GameDataLogLine(nCode, actor.sMapName.view(), actor.nCurrX, actor.nCurrY, actor.sCharName.view(),
                                   std->Name.view(), weapon.MakeIndex, true, "0"));
}

}  // namespace

void TBaseObject::AttackDir(TBaseObject* Target, uint16_t wHitMode, uint8_t nDir) {
  // Refused before MP is spent or the actor turns.
  if (!IsDirection(nDir)) {
    MainOutMessage("attack of " + sCharName.str() + " in direction " + std::to_string(nDir) + " refused");
    return;
  }
  // Names the stage reached, for the catch block; an exception ends the attack there and goes no
  // further up.
  int step = 0;
  try {
    step = 1;
    if (wHitMode == 5 && SkillMagics[kHalfMoon]) {
      if (WAbility.MP > 0) {
        // The cost is paid before the hit is tried, so a miss costs MP too.
        ReduceMP(SpellCost(*SkillMagics[kHalfMoon]));
        HPMPChanged();
      } else {
        wHitMode = RM_HIT;
      }
    }
    step = 2;
    btDirection = nDir;
    // This comes after the turn, and may still leave Target null, which the upgrade test allows
    // for.
    if (!Target) Target = GetPoseCreate();
    step = 3;
    // The upgrade is settled before the hit, so a weapon that breaks here is already gone from the
    // slot when _Attack runs.
    if (btRaceServer == RC_PLAYOBJECT && Target && UseItems[kWeaponSlot].wStdIdx != 0 &&
        UseItems[kWeaponSlot].btAddValue[kUpgradeByte] != 0)
      ApplyWeaponUpgrade();
    step = 4;
    // Must be copied before _Attack, or a mode 7 strike that used up its flag would be shown as
    // RM_HIT.
    const StrikeFlags flags{boStrikeFlag3 != 0, boStrikeFlag7 != 0, boStrikeFlag10 != 0, boStrikeFlag11 != 0};
    if (_Attack(wHitMode, Target)) SetTargetCreat(Target);
    step = 5;
    SendAttackMsg(attack_ident(*this, wHitMode, flags), btDirection, nCurrX, nCurrY);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TBaseObject::AttackDir Code: " + std::to_string(step));
    MainOutMessage(e.what());
  }
}

void TBaseObject::ApplyWeaponUpgrade() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  // The broken branch clears the slot's index, yet the delete message and the log still need the
  // whole item.
  const TUserItem before = weapon;
  uint8_t* bonus = weapon.btAddValue;
  const uint8_t code = bonus[kUpgradeByte];
  // Summed before the new bonus is added, so the limit is tested against the old values.
  const int sum = bonus[0] + bonus[1] + bonus[2];
  if (sum < Config.nUpgradeWeaponMaxPoint && code != kUpgradeBreaks) {
    // The last digit sets the gain: code 10 adds 1 and code 13 adds 4 to the first byte, while
    // code 21 adds 2 to the second.
    if (code >= 10 && code <= 13) bonus[0] = static_cast<uint8_t>(bonus[0] + code - 9);
    if (code >= 20 && code <= 23) bonus[1] = static_cast<uint8_t>(bonus[1] + code - 19);
    if (code >= 30 && code <= 33) bonus[2] = static_cast<uint8_t>(bonus[2] + code - 29);
  } else {
    weapon.wStdIdx = 0;
  }
  // Cleared on both outcomes, so the next attack does not settle the same upgrade again.
  bonus[kUpgradeByte] = 0;
  if (weapon.wStdIdx != 0) {
    SysMsg("升级成功！！！"_gbk, mcRed, mtHint);
    SendItemUpdate(&weapon);
    log_upgrade(*this, LOG_UPGRADE_DONE, weapon);
    RecalcAndSendAbilities();
  } else {
    SysMsg("武器破碎！！！"_gbk, mcRed, mtHint);
    SendDelItem(&before);
    SendRefMsg(RM_BREAKWEAPON, 0, 0, 0, 0, "");
    log_upgrade(*this, LOG_UPGRADE_BROKEN, before);
    // The broken weapon's values go with it.
    RecalcAndSendAbilities();
    FeatureChanged();
  }
}
