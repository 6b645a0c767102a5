// The player's worn weapon: its blessing and curse, its repair waters, and the materials the
// weapon upgrade takes out of the bag.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "actors/item_unit.h"
#include "actors/queued_message.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/world_lookups.h"

namespace {

// Changes the luck, curse and durability of the weapon in the weapon slot, and turns ores and
// jewellery from the bag into upgrade points. Blessing can end in CurseWeapon, and both work on
// the same two added-value bytes, where a curse is worked off before luck grows. The repairs write
// the durability and then queue the new value to the player. TakeUpgradeMaterials consumes what it
// counts, so its returned points are all that remains of those items.
constexpr int kLuckByte = 3;
constexpr int kCurseByte = 4;
constexpr uint8_t kMostCurse = 10;
constexpr int32_t kSpreadDivisor = 5;

constexpr size_t kMostOresCounted = 5;
constexpr double kOrePurityUnit = 1000.0;
constexpr double kOresPerDuraPoint = 5.0;
constexpr int32_t kBestJewelDivisor = 5;
constexpr int32_t kSecondJewelDivisor = 3;
constexpr uint8_t kNecklaceKind = 24;
constexpr uint8_t kBraceletKind = 26;

// Holds the value at 0 or 255 instead of letting the cast wrap, so 256 becomes 255 and not 0.
uint8_t byte_points(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

// The two largest values of one attribute over the jewellery handed in.
struct TwoBest {
  // Both start at 0, so an attribute that no piece raises gives 0 points.
  int32_t best = 0;
  int32_t second = 0;
  // A new best pushes the old one down to second, and an equal value also counts as second. Noting
  // 5, 8, 8 leaves best 8 and second 8.
  void note(int32_t v) {
    if (v > best) {
      second = best;
      best = v;
    } else if (v > second) {
      second = v;
    }
  }
  // Stored in one byte in the upgrade record: rich jewellery is held at 255.
  uint8_t points() const { return byte_points(int64_t{best} / kBestJewelDivisor + second / kSecondJewelDivisor); }
};

int32_t pair_sum(int32_t pair) { return LoWord(pair) + HiWord(pair); }

}  // namespace

void TPlayObject::CurseWeapon() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0) return;
  uint8_t& luck = weapon.btAddValue[kLuckByte];
  uint8_t& curse = weapon.btAddValue[kCurseByte];
  // Luck is used up before the curse grows. With no luck and a curse of 10 nothing changes and no
  // message is sent.
  if (luck > 0 || curse < kMostCurse) {
    if (luck > 0) --luck;
    else ++curse;
    SysMsg("你的武器被诅咒了！！！"_gbk, mcRed, mtHint);
  }
  if (btRaceServer == RC_PLAYOBJECT) RecalcAndSendAbilities();
}

// The result tells whether a blessing was attempted, not whether it helped: a curse or a failed
// draw also returns true. False means there is no weapon or its item entry is unknown.
bool TPlayObject::BlessWeapon() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  const TStdItem* std_item = weapon.wStdIdx != 0 ? find_std_item(weapon.wStdIdx) : nullptr;
  if (!std_item) return false;
  // A wide damage range makes the luck draws harder. DC 10 to 35 gives 25 / 5 = 5, which is added
  // to the second rate and multiplies the third.
  const int32_t spread = std::abs(HiWord(std_item->DC) - LoWord(std_item->DC)) / kSpreadDivisor;
  if (Random(Config.nWeaponMakeUnLuckRate) == 1) {
    CurseWeapon();
    return true;
  }
  uint8_t& luck = weapon.btAddValue[kLuckByte];
  uint8_t& curse = weapon.btAddValue[kCurseByte];
  bool blessed = false;
  // A cursed weapon loses one curse point without a further draw and gains no luck in that call.
  // Without a curse, luck below the first limit rises for certain; above it the draws decide, and
  // a failed second draw still leaves the third if luck is below that limit.
  if (curse > 0) {
    --curse;
    blessed = true;
  } else if (luck < Config.nWeaponMakeLuckPoint1 ||
             (luck < Config.nWeaponMakeLuckPoint2 &&
              Random(ClampToInt32(int64_t{Config.nWeaponMakeLuckPoint2Rate} + spread)) == 1) ||
             (luck < Config.nWeaponMakeLuckPoint3 &&
              Random(ClampToInt32(int64_t{Config.nWeaponMakeLuckPoint3Rate} * spread)) == 1)) {
    luck = byte_points(luck + 1);
    blessed = true;
  }
  if (blessed) SysMsg(StringIniTexts.sWeaptonMakeLuck.text(), mcGreen, mtHint);
  RecalcAndSendAbilities();
  if (!blessed) SysMsg(StringIniTexts.sWeaptonNotMakeLuck.text(), mcGreen, mtHint);
  return true;
}

bool TPlayObject::RepairWeaponPartly() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  // The empty slot is tested first, so RepairPartly is not called without a weapon; when it
  // returns false, no message goes out.
  if (weapon.wStdIdx == 0 || !TItemUnit::RepairPartly(weapon)) return false;
  SendMsg(this, RM_DURACHANGE, kWeaponSlot, weapon.Dura, weapon.DuraMax, 0, "");
  SysMsg(StringIniTexts.sWeaponRepairSuccess.text(), mcGreen, mtHint);
  return true;
}

bool TPlayObject::RepairWeaponFully() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0) return false;
  weapon.Dura = weapon.DuraMax;
  SendMsg(this, RM_DURACHANGE, kWeaponSlot, weapon.Dura, weapon.DuraMax, 0, "");
  SysMsg(StringIniTexts.sWeaponRepairSuccess.text(), mcGreen, mtHint);
  return true;
}

TPlayObject::TUpgradePoints TPlayObject::TakeUpgradeMaterials(const TBaseObject* Sender) {
  std::vector<int64_t> purities;
  TwoBest dc, mc, sc;
  auto taken = std::make_unique<TDropItemList>();
  // Walked from the end because taken items are deleted on the way; the entries still to be
  // visited keep their indexes.
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    const TUserItem& item = *ItemList[i];
    const TStdItem* std_item = find_std_item(item.wStdIdx);
    if (!std_item) continue;
    if (std_item->Name.view() == Config.sBlackStone) {
      // Durability becomes purity in thousands, rounded: 7600 counts as 8.
      purities.push_back(Round(item.Dura / kOrePurityUnit));
    } else if (IsAccessoryItem(item.wStdIdx)) {
      // The item's own added values go into a copy, so the shared item entry keeps its base
      // values.
      TStdItem valued = *std_item;
      TItemUnit::GetItemAddValue(item, valued);
      // The extra point goes to all three attributes of these two kinds, even one whose own sum is
      // 0.
      const int32_t bonus = valued.StdMode == kNecklaceKind || valued.StdMode == kBraceletKind ? 1 : 0;
      dc.note(pair_sum(valued.DC) + bonus);
      mc.note(pair_sum(valued.MC) + bonus);
      sc.note(pair_sum(valued.SC) + bonus);
      if (std_item->boGameLog == 1)
        AddGameDataLog(GameDataLogLine(GAMELOG_UPGRADE_MATERIAL, sMapName.view(), nCurrX, nCurrY, sCharName.view(),
                                       std_item->Name.view(), item.MakeIndex, true, "0"));
    } else {
      continue;
    }
    // Name and serial are noted before the deletion, since item refers to the bag entry that is
    // about to go.
    taken->Items.push_back({std_item->Name.str(), item.MakeIndex});
    DelBagItemAt(i);
  }
  TUpgradePoints points;
  // Each share is cut to a whole number before they are added: best 13 and second 10 give 13 / 5 +
  // 10 / 3 = 2 + 3 = 5.
  points.btDc = dc.points();
  points.btSc = sc.points();
  points.btMc = mc.points();
  // The five purest ores count; without an ore there are no durability points.
  std::sort(purities.begin(), purities.end(), std::greater<>());
  if (purities.size() > kMostOresCounted) purities.resize(kMostOresCounted);
  if (!purities.empty()) {
    int64_t sum = 0;
    for (const int64_t purity : purities) sum += purity;
    // Both the number of ores and their purity count. Purities 8, 7 and 5 give 3 + 20 / 5 = 7.
    points.btDura = byte_points(Round(static_cast<double>(purities.size()) + sum / kOresPerDuraPoint));
  }
  // The list moves into the message, so taken must not be used after this; when nothing was taken
  // no message is sent.
  if (!taken->Items.empty()) SendMsg(Sender, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::move(taken));
  return points;
}
