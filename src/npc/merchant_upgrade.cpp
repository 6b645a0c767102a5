// The merchant's weapon upgrade service: a player hands in the worn weapon with ores and
// jewellery and pays a fee; once the holding time has passed the weapon comes back with a result
// mark (byte 10 of its added values, which the item value rules apply) and a changed maximum
// durability. The held weapons live in the merchant's upgrade file across restarts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/merchant_files.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kMarkByte = 10;
constexpr int kLuckByte = 3;
constexpr int kCurseByte = 4;
constexpr uint8_t kNoGainMark = 1;
constexpr int32_t kMostChance = 85;
constexpr int32_t kMostPoints = 11;
constexpr int32_t kTwoPointChance = 64;
constexpr int32_t kThreePointChance = 80;
constexpr uint8_t kGetBackAnyTime = 4;  // the permission from which the holding time is waived
constexpr int32_t kDuraMaxCeiling = 65535;

void log_item(int code, const TPlayObject& p, const TUserItem& item) {
  const TStdItem* std = find_std_item(item.wStdIdx);
  if (!std || std->boGameLog != 1) return;
  AddGameDataLog(GameDataLogLine(code, p.sMapName.view(), p.nCurrX, p.nCurrY, p.sCharName.view(), std->Name.view(),
                                 item.MakeIndex, true, "0"));
}

// One attribute's step: its points, its three rates and its three marks.
struct UpgradeStep {
  int32_t nRate, nTwoPointRate, nThreePointRate;
  uint8_t btFirstMark;
};

uint8_t step_mark(const UpgradeStep& s, int32_t nPoints, const TUserItem& weapon, const TPlayObject& p) {
  const int64_t raw = int64_t{7} * std::min(kMostPoints, nPoints) + 10 + weapon.btAddValue[kLuckByte] -
                      weapon.btAddValue[kCurseByte] + p.nBodyLuckLevel;
  const int64_t chance = std::min<int64_t>(kMostChance, raw);
  if (chance <= Random(s.nRate)) return kNoGainMark;
  uint8_t mark = s.btFirstMark;
  if (chance >= kTwoPointChance && Random(s.nTwoPointRate) == 0) mark = static_cast<uint8_t>(s.btFirstMark + 1);
  if (chance >= kThreePointChance && Random(s.nThreePointRate) == 0) mark = static_cast<uint8_t>(s.btFirstMark + 2);
  return mark;
}

// The maximum durability by the ore points d; the durability never stays above it.
void change_dura_max(TUserItem& weapon, int32_t d) {
  int32_t max = weapon.DuraMax;
  if (d < 9) {
    max = max > 3000 ? max - 3000 : max / 2;
  } else if (d <= 15) {
    if (Random(d) < 6 && max > 1000) max -= 1000;
  } else if (d >= 18) {
    const int32_t r = Random(d - 18);
    if (r >= 8) max += 4000;
    else if (r >= 5) max += 2000;
    else if (r >= 1) max += 1000;
  }
  // The field is 16 bits wide: a gain past its top is held there.
  weapon.DuraMax = static_cast<uint16_t>(std::min(max, kDuraMaxCeiling));
  if (weapon.Dura > weapon.DuraMax) weapon.Dura = weapon.DuraMax;
}

void write_mark(TUserItem& weapon, const TUpgradeInfo& info, const TPlayObject& p) {
  const UpgradeStep dc{Config.nUpgradeWeaponDCRate, Config.nUpgradeWeaponDCTwoPointRate,
                       Config.nUpgradeWeaponDCThreePointRate, 10};
  const UpgradeStep mc{Config.nUpgradeWeaponMCRate, Config.nUpgradeWeaponMCTwoPointRate,
                       Config.nUpgradeWeaponMCThreePointRate, 20};
  const UpgradeStep sc{Config.nUpgradeWeaponSCRate, Config.nUpgradeWeaponSCTwoPointRate,
                       Config.nUpgradeWeaponSCThreePointRate, 30};
  uint8_t& mark = weapon.btAddValue[kMarkByte];
  if (info.btDc == info.btMc && info.btMc == info.btSc) {
    switch (Random(3)) {
      case 0: mark = step_mark(dc, info.btDc, weapon, p); break;
      case 1: mark = step_mark(mc, info.btMc, weapon, p); break;
      default: mark = step_mark(sc, info.btSc, weapon, p); break;
    }
    return;
  }
  // Every step that runs writes the mark: of two equal attributes the later one decides.
  if (info.btDc >= info.btMc && info.btDc >= info.btSc) mark = step_mark(dc, info.btDc, weapon, p);
  if (info.btMc >= info.btDc && info.btMc >= info.btSc) mark = step_mark(mc, info.btMc, weapon, p);
  if (info.btSc >= info.btMc && info.btSc >= info.btDc) mark = step_mark(sc, info.btSc, weapon, p);
}

}  // namespace

void TMerchant::UpgradeWeapon(TPlayObject* PlayObject) {
  if (!PlayObject) return;
  TPlayObject& p = *PlayObject;
  for (const TUpgradeInfo& info : UpgradeWeaponList)
    if (info.sUserName.view() == p.sCharName.view()) {
      GotoLable(PlayObject, "~@upgradenow_ing", false);
      return;
    }
  TUserItem& weapon = p.UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0 || p.nGold < Config.nUpgradeWeaponPrice || !p.FindBagItemByName(Config.sBlackStone)) {
    GotoLable(PlayObject, "~@upgradenow_fail", false);
    return;
  }
  p.DecGold(Config.nUpgradeWeaponPrice);
  TakeCastleTax(Config.nUpgradeWeaponPrice);
  p.GoldChanged();
  TUpgradeInfo info;
  info.sUserName = p.sCharName.view();
  info.UserItem = weapon;
  log_item(GAMELOG_UPGRADE_HANDED_IN, p, weapon);
  p.SendDelItem(&weapon);
  weapon = TUserItem{};
  p.RecalcAbility();
  p.FeatureChanged();
  p.SendMsg(&p, RM_ABILITY, 0, 0, 0, 0, "");
  const TPlayObject::TUpgradePoints points = p.TakeUpgradeMaterials(this);
  info.btDc = points.btDc;
  info.btSc = points.btSc;
  info.btMc = points.btMc;
  info.btDura = points.btDura;
  info.dtTime = Now();
  info.dwGetBackTick = GetTickCount();
  UpgradeWeaponList.push_back(info);
  SaveUpgradeList();
  GotoLable(PlayObject, "~@upgradenow_ok", false);
}

void TMerchant::GetBackUpgWeapon(TPlayObject* PlayObject) {
  if (!PlayObject) return;
  TPlayObject& p = *PlayObject;
  if (!p.IsEnoughBag()) {
    GotoLable(PlayObject, "~@getbackupgnow_bagfull", false);
    return;
  }
  enum { kNone, kWaiting, kReady } state = kNone;
  TUpgradeInfo info;
  const int64_t now = GetTickCount();
  for (size_t i = UpgradeWeaponList.size(); i-- > 0;) {
    const TUpgradeInfo& held = UpgradeWeaponList[i];
    if (held.sUserName.view() != p.sCharName.view()) continue;
    state = kWaiting;
    if (now - held.dwGetBackTick > Config.nUPgradeWeaponGetBackTime || p.btPermission >= kGetBackAnyTime) {
      info = held;
      UpgradeWeaponList.erase(UpgradeWeaponList.begin() + static_cast<std::ptrdiff_t>(i));
      SaveUpgradeList();
      state = kReady;
      break;
    }
  }
  if (state == kReady) {
    TUserItem weapon = info.UserItem;
    change_dura_max(weapon, info.btDura);
    write_mark(weapon, info, p);
    log_item(GAMELOG_UPGRADE_TAKEN_BACK, p, weapon);
    auto* item = new TUserItem(weapon);
    if (p.AddItemToBag(item)) {
      p.SendAddItem(item);
    } else {
      // The bag was checked above; should it refuse after all, the weapon stays held.
      delete item;
      UpgradeWeaponList.push_back(info);
      SaveUpgradeList();
      GotoLable(PlayObject, "~@getbackupgnow_bagfull", false);
      return;
    }
  }
  switch (state) {
    case kNone: GotoLable(PlayObject, "~@getbackupgnow_fail", false); break;
    case kWaiting: GotoLable(PlayObject, "~@getbackupgnow_ing", false); break;
    case kReady: GotoLable(PlayObject, "~@getbackupgnow_ok", false); break;
  }
}

void TMerchant::ClearExpiredUpgrades() {
  const double now = Now();
  for (size_t i = UpgradeWeaponList.size(); i-- > 0;) {
    const double days = std::nearbyint(now - UpgradeWeaponList[i].dtTime);
    if (days >= Config.nClearExpireUpgradeWeaponDays)
      UpgradeWeaponList.erase(UpgradeWeaponList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TMerchant::LoadUpgradeList() {
  // A merchant new to the data set has no upgrade file yet: it holds nothing, and says nothing.
  const std::string path = UpgradeFilePath(FileName());
  std::error_code ec;
  if (!path.empty() && !std::filesystem::exists(path, ec)) {
    UpgradeWeaponList.clear();
    return;
  }
  // A file that cannot be read leaves the weapons held as they were.
  TUpgradeWeaponList loaded;
  if (LoadUpgradeWeaponRecord(FileName(), loaded) < 0) {
    MainOutMessage("Failure in loading upgradinglist - " + sCharName.str());
    return;
  }
  UpgradeWeaponList = std::move(loaded);
}

void TMerchant::SaveUpgradeList() {
  if (SaveUpgradeWeaponRecord(FileName(), UpgradeWeaponList) < 0)
    MainOutMessage("Failure in saving upgradinglist - " + sCharName.str());
}
