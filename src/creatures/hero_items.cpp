// What the hero does with its items: using a bag item on its master's request (potions, buff
// scrolls, weapon oils and repairs, the repair oil, books, bundles), dropping a bag item, and
// whether it may wear an item.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actors/actor_messages.h"
#include "actors/item_unit.h"
#include "actors/world_port.h"
#include "creatures/hero_object.h"
#include "data/game_data.h"
#include "actors/need_subject.h"
#include "actors/potion_effect.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/client_messages.h"
#include "player/logon_services.h"
#include "player/play_object.h"
#include "player/player_hooks.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kLuckByte = 3;
constexpr int kCurseByte = 4;
constexpr uint8_t kMostCurse = 10;
constexpr int32_t kSpreadDivisor = 5;
constexpr int kMostHeroMagics = 20;
constexpr uint8_t kAnyJob = 99;
constexpr uint8_t kMale = 0;
constexpr uint8_t kFemale = 1;

constexpr uint8_t kPotionKind = 0;
constexpr uint8_t kFoodKind = 1;
constexpr uint8_t kOilKind = 2;
constexpr uint8_t kScrollKind = 3;
constexpr uint8_t kBookKind = 4;
constexpr uint8_t kBundleKind = 31;
constexpr uint8_t kNeverRepairedKind = 43;
constexpr uint8_t kMenDress = 10;
constexpr uint8_t kWomenDress = 11;

constexpr uint8_t kRepairOilShape = 1;
constexpr uint8_t kWeaponOilShape = 4;
constexpr uint8_t kWeaponRepairShape = 9;
constexpr uint8_t kWeaponFullRepairShape = 10;
constexpr uint8_t kBuffScrollShape = 12;
constexpr uint16_t kRepairOilWear = 100;
constexpr int kBundleItems = 6;
constexpr int kBundleRoomLeft = kBundleItems - 1;  // the bundle's own place is freed
constexpr int kDropRange = 1;

// A chance of one in n; never with n of 0 or less.
bool one_in(int64_t n) { return n > 0 && Random(ClampToInt32(n)) == 0; }

// One bonus of the buff scroll: its timed-bonus index, the value, and what the master is told.
struct BuffRow {
  int index;
  uint16_t (*value)(const TStdItem&);
  const char* told;
  const char* told_second_edition;
};
constexpr BuffRow kBuffRows[] = {
    {0, [](const TStdItem& s) { return LoWord(s.DC); }, "攻击力增加", "Hero DC"},
    {1, [](const TStdItem& s) { return LoWord(s.MC); }, "魔法力增加", "Hero MC"},
    {2, [](const TStdItem& s) { return LoWord(s.SC); }, "道术增加", "Hero SC"},
    {3, [](const TStdItem& s) { return HiWord(s.AC); }, "攻击速度增加", "Hero AC"},
    {4, [](const TStdItem& s) { return LoWord(s.AC); }, "生命值增加", "Hero AC Low"},
    {5, [](const TStdItem& s) { return LoWord(s.MAC); }, "魔法值增加", "Hero AMC"},
};

// InCastleGuild holds a reference to the hero and looks the castle up only when called, so the
// subject must not outlive the hero.
TNeedSubject need_subject(const THeroObject& h) {
  TNeedSubject s = ActorNeedSubject(h);
  s.nReborn = h.btRebornLevel;
  s.nCredit = h.btCreditPoint;
  s.nMemberType = h.nMemberType;
  s.nMemberLevel = h.nMemberLevel;
  s.InCastleGuild = [&h] { return PlayerCastles().CastleOfGuildMember(&h) != nullptr; };
  return s;
}

// The bag index of the item of the serial that has a standard item, from the last; -1.
int bag_index(const THeroObject& h, int32_t serial) {
  for (int i = h.ItemList.Count() - 1; i >= 0; --i)
    if (h.ItemList[i]->MakeIndex == serial && find_std_item(h.ItemList[i]->wStdIdx)) return i;
  return -1;
}

void remove_bag_item(THeroObject& h, int32_t serial) {
  // The index is looked up again at removal, so one found before the item took effect is never
  // relied on; a serial no longer in the bag is passed over.
  if (const int i = bag_index(h, serial); i >= 0) h.DelBagItemAt(i);
}

}  // namespace

void THeroObject::MessageBoxToMaster(std::string_view sText) {
  if (TBaseObject* master = MasterToTell())
    master->SendMsg(LogonServices().ManageNpc(), RM_MENU_OK, 0, ActorParam(master), 0, 0, sText);
}

// Each path answers the master exactly once, with done or failed. The item leaves the bag only
// after its effect has succeeded, except for a bundle, which has to make room first.
void THeroObject::EatItem(int32_t nMakeIndex, std::string_view) {
  const auto answer = [this](bool done) {
    SendDefMsgToMaster(done ? SM_HEROEATOK : SM_HEROEATFAIL, 0, 0, 0, 0, {});
  };
  if (!boAllowUseItem) {
    MessageBoxToMaster(StringIniTexts.sCanotUseItemMsg.text());
    return answer(false);
  }
  if (boDeath) return answer(false);
  const int i = bag_index(*this, nMakeIndex);
  if (i < 0) return answer(false);
  TUserItem* item = ItemList[i];
  // A copy, because it is still needed for the log after the bag item is gone.
  const TStdItem std_item = *find_std_item(item->wStdIdx);
  if (PEnvir && !PEnvir->ItemAllowed(item->wStdIdx)) {
    HeroSysMsgToMaster("当前地图不允许使用"_gbk + std_item.Name.str() + "！！！"_gbk, mcRed, mtHint);
    return answer(false);
  }
  switch (std_item.StdMode) {
    case kPotionKind:
    case kFoodKind:
    case kScrollKind:
      if (!EatUseItem(std_item)) return answer(false);
      remove_bag_item(*this, nMakeIndex);
      break;
    case kOilKind:
      if (std_item.Shape != kRepairOilShape || item->Dura == 0) return answer(false);
      // Each use wears off 100 and repairs what is worn. An oil with Dura 250 goes to 150, 50 and
      // 0 over three uses. While some is left it stays in the bag, so the answer is the failed
      // one, followed by the new Dura.
      item->Dura = item->Dura < kRepairOilWear ? 0 : static_cast<uint16_t>(item->Dura - kRepairOilWear);
      RepairAllUseItems();
      if (item->Dura > 0) {
        answer(false);
        SendItemUpdate(item);
        return;
      }
      remove_bag_item(*this, nMakeIndex);
      break;
    case kBookKind:
      if (!ReadBook(std_item)) return answer(false);
      remove_bag_item(*this, nMakeIndex);
      // These checks must follow ReadBook, which may just have taught the skill. They arm a known
      // skill that is off, whichever book was read.
      if (SkillMagics[kThrustSkill] && !boThrust) TBaseObject::SkillSwitchThrust(this, true);
      if (SkillMagics[kHalfMoonSkill] && !boHalfMoon) TBaseObject::SkillSwitchHalfMoon(this, true);
      break;
    case kBundleKind: {
      // Six items come out and the bundle's own place is freed, so five free places are enough:
      // with a bag size of 40, 35 items pass and 36 do not.
      if (std_item.AniCount != 0 || ItemList.Count() + kBundleRoomLeft > nBagSize) return answer(false);
      // A bundle that would unpack into nothing is kept.
      TUserItem probe;
      if (!make_item_by_name(unbind_item_name(std_item.Shape), probe)) return answer(false);
      remove_bag_item(*this, nMakeIndex);
      UnbindItems(std_item);
      break;
    }
    default: return answer(false);
  }
  WeightChanged();
  answer(true);
  if (std_item.boGameLog == 1)
    AddGameDataLog(GameDataLogLine(GAMELOG_USE, sMapName.view(), nCurrX, nCurrY, sCharName.view(), std_item.Name.view(),
                                   nMakeIndex, true, "0"));
}

// Gives back how many items were added, which may be fewer than six. The bag holds an item once
// AddItemToBag accepts it; a refused one is deleted here and ends the unpacking.
int THeroObject::UnbindItems(const TStdItem& StdItem) {
  const std::string name = unbind_item_name(StdItem.Shape);
  int added = 0;
  for (int n = 0; n < kBundleItems; ++n) {
    TUserItem made;
    if (!make_item_by_name(name, made)) break;
    auto* item = new TUserItem(made);
    if (!AddItemToBag(item)) {
      delete item;
      break;
    }
    SendAddItem(item);
    ++added;
  }
  return added;
}

// True tells EatItem to take the item out of the bag. A potion counts as used whatever DrinkPotion
// did, and the map's drug ban covers scrolls as well as potions.
bool THeroObject::EatUseItem(const TStdItem& StdItem) {
  if (PEnvir && PEnvir->boNODRUG) {
    HeroSysMsgToMaster(StringIniTexts.sCanotUseDrugOnThisMap.text(), mcRed, mtHint);
    return false;
  }
  if (StdItem.StdMode == kPotionKind) {
    DrinkPotion(*this, StdItem);
    return true;
  }
  if (StdItem.StdMode != kScrollKind) return false;
  switch (StdItem.Shape) {
    case kWeaponOilShape: return OilWeapon();
    case kWeaponRepairShape: return RepairWeapon(false);
    case kWeaponFullRepairShape: return RepairWeapon(true);
    case kBuffScrollShape: break;
    default: return false;
  }
  const int32_t seconds = HiWord(StdItem.MAC);
  const int64_t ends = GetTickCount() + int64_t{seconds} * 1000;
  bool any = false;
  // Zero values are skipped, so a running bonus the scroll lacks stays as it is, while one it has
  // is overwritten in value and end time. A MAC with 60 in the high word and 50 in the low gives
  // bonus 5 a value of 50 for 60 seconds.
  for (const BuffRow& row : kBuffRows) {
    const uint16_t value = row.value(StdItem);
    if (value == 0) continue;
    wStatusArrValue[row.index] = value;
    dwStatusArrTimeOutTick[row.index] = ends;
    const std::string told = SecondEdition() ? std::string(row.told_second_edition) : to_gbk(row.told);
    HeroSysMsgToMaster(told + std::to_string(seconds) + "秒"_gbk, mcGreen, mtHint);
    any = true;
  }
  if (!any) return false;
  WeaponChanged();
  return true;
}

void THeroObject::WeaponChanged() {
  RecalcAbility();
  SendMsgToMaster(this, RM_HEROABILITY, 0, 0, 0, 0, "");
  SendMsgToMaster(this, RM_HEROSUBABILITY, 0, 0, 0, 0, "");
}

// False only when no weapon with a standard item is worn; otherwise the oil is used up, even if
// the luck did not change.
bool THeroObject::OilWeapon() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  const TStdItem* std_item = weapon.wStdIdx != 0 ? find_std_item(weapon.wStdIdx) : nullptr;
  if (!std_item) return false;
  if (one_in(Config.nWeaponMakeUnLuckRate)) {
    CurseWeapon();
    return true;
  }
  // A wide DC makes luck harder to gain: DC 10 to 35 gives 25 / 5 = 5, so the second roll is one
  // in 5 plus its rate and the third one in 5 times its rate. A DC range under 5 gives 0, and the
  // third roll can then never succeed.
  const int64_t spread = std::abs(HiWord(std_item->DC) - LoWord(std_item->DC)) / kSpreadDivisor;
  uint8_t& luck = weapon.btAddValue[kLuckByte];
  uint8_t& curse = weapon.btAddValue[kCurseByte];
  bool changed = false;
  // A curse is lifted a point at a time before luck can rise. Below the first limit luck rises
  // without a roll; a failed second roll still goes on to the third.
  if (curse > 0) {
    --curse;
    changed = true;
  } else if (luck < Config.nWeaponMakeLuckPoint1 ||
             (luck < Config.nWeaponMakeLuckPoint2 && one_in(spread + Config.nWeaponMakeLuckPoint2Rate)) ||
             (luck < Config.nWeaponMakeLuckPoint3 && one_in(spread * Config.nWeaponMakeLuckPoint3Rate))) {
    if (luck < 255) ++luck;
    changed = true;
  }
  HeroSysMsgToMaster(changed ? StringIniTexts.sWeaptonMakeLuck.text() : StringIniTexts.sWeaptonNotMakeLuck.text(),
                     mcGreen, mtHint);
  if (changed) WeaponChanged();
  return true;
}

void THeroObject::CurseWeapon() {
  TUserItem& weapon = UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0) return;
  uint8_t& luck = weapon.btAddValue[kLuckByte];
  uint8_t& curse = weapon.btAddValue[kCurseByte];
  // Luck is used up before the curse grows: luck 1 and curse 0 become 0 and 0, then 0 and 1, up to
  // a curse of 10. There the weapon is left alone and no message is sent.
  if (luck == 0 && curse >= kMostCurse) return;
  if (luck > 0)
    --luck;
  else
    ++curse;
  HeroSysMsgToMaster(StringIniTexts.sTheWeaponIsCursed.text(), mcRed, mtHint);
  WeaponChanged();
}

// A full repair succeeds even on an undamaged weapon. When the partial one fails, the false answer
// keeps the scroll in the bag.
bool THeroObject::RepairWeapon(bool boFully) {
  TUserItem& weapon = UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0) return false;
  if (boFully)
    weapon.Dura = weapon.DuraMax;
  else if (!TItemUnit::RepairPartly(weapon))
    return false;
  SendMsgToMaster(this, RM_HERODURACHANGE, kWeaponSlot, weapon.Dura, weapon.DuraMax, 0, "");
  HeroSysMsgToMaster(StringIniTexts.sWeaponRepairSuccess.text(), mcGreen, mtHint);
  return true;
}

void THeroObject::RepairAllUseItems() {
  auto* master = dynamic_cast<TPlayObject*>(Master.get());
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem& item = UseItems[slot];
    const TStdItem* std_item = find_std_item(item.wStdIdx);
    if (!std_item || item.Dura >= item.DuraMax || std_item->StdMode == kNeverRepairedKind) continue;
    // The hook is asked only when the master is a player. No answer, or an answer of 0, leaves
    // this item unrepaired, and the loop goes on with the next slot.
    if (TCheckClientItemHook hook = PlayObjectHooks.CheckClientRepairItem; hook && master) {
      const std::string std_name = std_item->Name.str();
      const auto allowed = CallPlugIn("CheckClientRepairItem", hook, master, std_name.c_str(), int32_t{0});
      if (!allowed || *allowed == 0) continue;
    }
    item.Dura = item.DuraMax;
    SendMsgToMaster(this, RM_HERODURACHANGE, static_cast<uint16_t>(slot), item.Dura, item.DuraMax, 0, "");
  }
}

// The refusals come before anything is allocated, so a refused book leaves the hero unchanged and
// stays in the bag. Magics 60 and 65 are accepted only if JointMagicId gives the same id.
bool THeroObject::ReadBook(const TStdItem& StdItem) {
  const TMagic* magic = GameData ? GameData->FindHeroMagicByName(StdItem.Name.view()) : nullptr;
  if (!magic || magic->Descr.view() != "英雄"_gbk || HasMagic(magic->MagId)) return false;
  if (magic->Job != kAnyJob && magic->Job != btJob) return false;
  if (Ability.Level < magic->NeedL[0]) return false;
  if ((magic->MagId == 60 || magic->MagId == 65) && magic->MagId != JointMagicId()) return false;
  // The save record holds 20 magics: a 21st would be lost at the next save.
  if (MagicList.Count() >= kMostHeroMagics) return false;
  auto* learned = new TUserMagic;
  learned->MagicInfo = magic;
  learned->wMagIdx = magic->MagId;
  MagicList.Add(learned);
  RecalcAbility();
  NotifyMagicAdded(learned);
  return true;
}

bool THeroObject::ClientDropItem(std::string_view sItemName, int32_t nMakeIndex) {
  if (Config.boInSafeDisableDrop && IsInSafeArea()) {
    MessageBoxToMaster(StringIniTexts.sCanotDropInSafeZoneMsg.text());
    return false;
  }
  if (!boAllowDropItem) {
    MessageBoxToMaster(StringIniTexts.sCanotDropItemMsg.text());
    return false;
  }
  // Only the part before the first space is compared: "Sword 3/5" becomes "Sword". A name without
  // a space is taken whole.
  const std::string_view name = sItemName.substr(0, sItemName.find(' '));
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    const TUserItem& item = *ItemList[i];
    const TStdItem* std_item = find_std_item(item.wStdIdx);
    if (item.MakeIndex != nMakeIndex || !std_item || !same_text(shown_item_name(item), name)) continue;
    if (TCheckClientDropItemHook hook = PlayObjectHooks.CheckClientDropItem) {
      const std::string std_name = std_item->Name.str();
      const auto allowed =
          CallPlugIn("CheckClientDropItem", hook, static_cast<TBaseObject*>(this), std_name.c_str(), int32_t{1});
      if (!allowed || *allowed == 0) return false;
    }
    // With the control on, an item priced below the limit is not laid on the map but still leaves
    // the bag and counts as dropped: at a limit of 100, one priced 99 vanishes and one priced 100
    // has to find a cell.
    const bool vanishes = Config.boControlDropItem && std_item->Price < Config.nCanDropPrice;
    // An item for which no cell was found stays in the bag.
    if (!vanishes && !DropItemToMap(item, kDropRange, Master.get(), this, false)) return false;
    DelBagItemAt(i);
    WeightChanged();
    return true;
  }
  return false;
}

bool THeroObject::CheckTakeOnItems(int nSlot, const TStdItem& StdItem) {
  const auto refuse = [this](const PlainText& text) {
    HeroSysMsgToMaster(text.text(), mcRed, mtHint);
    return false;
  };
  const TStringIniTexts& texts = StringIniTexts;
  if (StdItem.StdMode == kMenDress && btGender == kFemale) return refuse(texts.sWearNotOfWoMan);
  if (StdItem.StdMode == kWomenDress && btGender == kMale) return refuse(texts.sWearNotOfMan);
  // What goes into these two slots is weighed alone against the hand limit; anything else is added
  // to the weight GetWearWeight gives for the slot. A weight equal to the limit passes.
  if (nSlot == kWeaponSlot || nSlot == kRightHandSlot) {
    if (StdItem.Weight > WAbility.MaxHandWeight) return refuse(texts.sHandWeightNot);
  } else if (GetWearWeight(nSlot) + StdItem.Weight > WAbility.MaxWearWeight) {
    return refuse(texts.sWearWeightNot);
  }
  TNeedText refusal = nullptr;
  if (MeetsItemNeed(need_subject(*this), StdItem.Need, StdItem.NeedLevel, &refusal)) return true;
  // A need that fails without naming a text is refused in silence.
  return refusal ? refuse(texts.*refusal) : false;
}
