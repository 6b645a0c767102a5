// How viewers draw an actor (the appearance, horse and status words) and the broadcasts that
// announce their changes; the short timed states started from outside the turn (walk lock,
// crazy mode, poisoning); the administrator's one-line status of an actor.
#include <algorithm>
#include <string>

#include "actors/actor_hooks.h"
#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shared/plugin_call.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kDressSlot = 0;

// The looks a wearer of the disguise set sees instead of a monster's own.
struct Disguise {
  // Compared with the monster's wAppr; on a match the other two fields replace wAppr and btRaceImg
  // in the feature.
  uint16_t appr;
  uint16_t shown_appr;
  uint8_t race_img;
};
// A monster not listed keeps its own looks. One with wAppr 160 is shown with appearance 0 and race
// image 10.
constexpr Disguise kDisguises[] = {
    {0, 5, 12}, {1, 9, 11}, {160, 0, 10}, {161, 1, 10}, {162, 6, 11}, {163, 3, 11},
};

// Doubling leaves the low bit free for the gender GetFeature adds: Shape 5 gives 10, and gender 1
// makes it 11. The result is one byte, so it has room for shapes up to 127. An empty slot or
// unknown item gives 0, the bare look.
uint8_t worn_looks(const TUserItem& item) {
  if (item.wStdIdx == 0) return 0;
  const TStdItem* std = find_std_item(item.wStdIdx);
  return std ? static_cast<uint8_t>(std->Shape * 2) : 0;
}

// Prints a packed pair low word first, so low 5 and high 12 read as "5-12".
std::string pair_text(int32_t pair) { return std::to_string(LoWord(pair)) + "-" + std::to_string(HiWord(pair)); }

}  // namespace

// The result depends on who looks, because a viewer with boPrayerSuite sees some monsters
// disguised. A null Viewer gets the plain looks.
int32_t TBaseObject::GetFeature(TBaseObject* Viewer) {
  // An answer from the plug-in is final; the looks below are worked out only when it gives none.
  if (const auto feature = CallPlugIn("GetFeature", ActorHooks.GetFeature, this, Viewer)) return *feature;
  if (btRaceServer == RC_PLAYOBJECT || btRaceServer == RC_HEROOBJECT || btRaceServer == RC_PLAYMOSTER) {
    const uint8_t dress = worn_looks(UseItems[kDressSlot]);
    const uint8_t weapon = worn_looks(UseItems[kWeaponSlot]);
    return static_cast<int32_t>(PackHumanFeature(0, static_cast<uint8_t>(dress + btGender),
                                                 static_cast<uint8_t>(weapon + btGender),
                                                 static_cast<uint8_t>(btGender + btHair * 2)));
  }
  if (Viewer && Viewer->boPrayerSuite) {
    for (const Disguise& d : kDisguises)
      if (d.appr == wAppr) return static_cast<int32_t>(PackMonsterFeature(d.race_img, btMonsterWeapon, d.shown_appr));
  }
  return static_cast<int32_t>(PackMonsterFeature(btRaceImg, btMonsterWeapon, wAppr));
}

// The horse fills the low byte and the dress effect the high one: horse 3 with effect 2 gives 3 +
// 512 = 515. On foot the low byte is 0 while the effect remains.
uint16_t TBaseObject::GetHorseFeature() const {
  const uint8_t horse = boOnHorse ? btHorseType : 0;
  return static_cast<uint16_t>(horse | (btDressEffType << 8));
}

// The words are computed at the moment of the call, so change the worn items or the mount first,
// as DamageWeapon does.
void TBaseObject::FeatureChanged() { SendRefMsg(RM_FEATURECHANGED, GetHorseFeature(), GetFeatureToLong(), 0, 0, ""); }

// Sends nCharStatus as it stands; callers refresh it from GetCharStatus beforehand, or viewers
// would get the old state.
void TBaseObject::StatusChanged() {
  SendRefMsg(RM_CHARSTATUSCHANGED, static_cast<uint16_t>(nHitSpeed), nCharStatus, 0, 0, "");
}

void TBaseObject::RefNameColor() { SendRefMsg(RM_CHANGENAMECOLOR, 0, 0, 0, 0, ""); }

// Stores dwTime unscaled, whereas SetCrazyMode takes seconds and multiplies by 1000.
void TBaseObject::SetWalkLock(int64_t dwTime) {
  boWalkLock = 1;
  dwWalkLockTick = GetTickCount();
  dwWalkLockTime = dwTime;
  RefNameColor();
}

void TBaseObject::ClearWalkLock() {
  boWalkLock = 0;
  RefNameColor();
}

// Calling it again restarts the period from now. The seconds are widened before the
// multiplication, so a large value cannot overflow; 5 becomes 5000.
void TBaseObject::SetCrazyMode(int32_t nSeconds) {
  boCrazyMode = 1;
  dwCrazyModeTick = GetTickCount();
  dwCrazyModeTime = int64_t{nSeconds} * 1000;
  RefNameColor();
}

void TBaseObject::ClearCrazyMode() {
  // Spares viewers a name colour broadcast when the mode was not on.
  if (!boCrazyMode) return;
  boCrazyMode = 0;
  RefNameColor();
}

// Returns true for each valid index, even when the time already left was longer and stays.
bool TBaseObject::SetPoisoned(int nIndex, int32_t nSeconds, int32_t nValue) {
  if (nIndex < 0 || nIndex >= kStatusCount) return false;
  const int32_t old_status = nCharStatus;
  const uint16_t seconds = static_cast<uint16_t>(std::clamp(nSeconds, 0, 65535));
  // A shorter poisoning does not cut a longer one: with 10 seconds left, a call for 5 keeps 10.
  if (wStatusTimeArr[nIndex] < seconds) wStatusTimeArr[nIndex] = seconds;
  dwStatusArrTick[nIndex] = GetTickCount();
  // Must follow the timer change, since the comparison below uses the new status word to decide
  // whether viewers need telling.
  nCharStatus = GetCharStatus();
  btGreenPoisoningPoint = static_cast<uint8_t>(nValue);
  if (nCharStatus != old_status) StatusChanged();
  if (btRaceServer == RC_PLAYOBJECT)
    SysMsg("中毒了！！！"_gbk + std::to_string(nSeconds) + "秒 "_gbk + std::to_string(nValue) + "点"_gbk, mcRed, mtHint);
  return true;
}

// Replaces whatever sText held. Without a map the title between the brackets is empty.
void TBaseObject::BuildStatusText(std::string& sText) const {
  const std::string map_title = PEnvir ? PEnvir->sMapDesc : std::string();
  sText = sCharName.str() + " " + "地图:"_gbk + sMapName.str() + "(" + map_title + ") " + "座标:"_gbk +
          std::to_string(nCurrX) + "/" + std::to_string(nCurrY) + " " + "等级:"_gbk + std::to_string(Ability.Level) +
          " " + "经验:"_gbk + std::to_string(Ability.Exp) + " " + "生命值: "_gbk + std::to_string(WAbility.HP) + "-" +
          std::to_string(WAbility.MaxHP) + " " + "魔法值: "_gbk + std::to_string(WAbility.MP) + "-" +
          std::to_string(WAbility.MaxMP) + " " + "攻击力: "_gbk + pair_text(WAbility.DC) + " " + "魔法力: "_gbk +
          pair_text(WAbility.MC) + " " + "道术: "_gbk + pair_text(WAbility.SC) + " " + "防御力: "_gbk +
          pair_text(WAbility.AC) + " " + "魔防力: "_gbk + pair_text(WAbility.MAC) + " " + "准确:"_gbk +
          std::to_string(btHitPoint) + " " + "敏捷:"_gbk + std::to_string(btSpeedPoint);
}
