// The player's rules for its items: what it may put on and keep on, whose bound items it may
// use, what its consumables do and how a book teaches it a magic.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/envir_lists.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr int32_t kRightHandSlot = 2;
constexpr uint8_t kMenDress = 10;
constexpr uint8_t kWomenDress = 11;
constexpr uint8_t kMale = 0;
constexpr uint8_t kFemale = 1;
constexpr int32_t kChiefRank = 1;
constexpr uint8_t kAnyJob = 99;

constexpr uint8_t kPotion = 0;
constexpr uint8_t kFood = 1;
constexpr uint8_t kNoEffectItem = 2;
constexpr uint8_t kSpecialItem = 3;
constexpr uint8_t kHealingPotionShape = 1;
constexpr uint8_t kUnlockingPotionShape = 2;
constexpr uint8_t kTimedBuffShape = 12;
constexpr int32_t kHungerMax = 5000;
constexpr int32_t kFoodPointsPerDura = 10;

bool is_hand_slot(int32_t slot) { return slot == kWeaponSlot || slot == kRightHandSlot; }

// --- Requirements ---

// What a requirement compares against: its NeedLevel whole, or its low or high word.
enum class NeedPart : uint8_t { Whole, Low, High };

int64_t need_part(int32_t need_level, NeedPart part) {
  switch (part) {
    case NeedPart::Low: return LoWord(need_level);
    case NeedPart::High: return HiWord(need_level);
    case NeedPart::Whole: break;
  }
  return need_level;
}

// The player's values a requirement measures; DC, MC and SC by their maxima.
using Measure = int64_t (*)(const TPlayObject&);
int64_t level(const TPlayObject& p) { return p.WAbility.Level; }
int64_t dc(const TPlayObject& p) { return HiWord(p.WAbility.DC); }
int64_t mc(const TPlayObject& p) { return HiWord(p.WAbility.MC); }
int64_t sc(const TPlayObject& p) { return HiWord(p.WAbility.SC); }
int64_t renewals(const TPlayObject& p) { return p.btReLevel; }
int64_t renown(const TPlayObject& p) { return p.btRenownPoints; }

using NeedTest = bool (*)(const TPlayObject&, int32_t nNeedLevel);

template <Measure M, NeedPart P>
bool at_least(const TPlayObject& p, int32_t need_level) {
  return M(p) >= need_part(need_level, P);
}
// The job in the low word, and the measure at least the high word.
template <Measure M>
bool job_and(const TPlayObject& p, int32_t need_level) {
  return p.btJob == LoWord(need_level) && M(p) >= HiWord(need_level);
}
bool in_guild(const TPlayObject& p, int32_t) { return p.MyGuild != nullptr; }
bool in_castle_guild(const TPlayObject& p, int32_t) { return PlayerCastles().CastleOfGuildMember(&p) != nullptr; }
bool member(const TPlayObject& p, int32_t) { return p.nMemberType != 0; }
bool guild_chief(const TPlayObject& p, int32_t) { return p.MyGuild != nullptr && p.nGuildRankNo == kChiefRank; }
bool castle_chief(const TPlayObject& p, int32_t n) { return guild_chief(p, n) && in_castle_guild(p, n); }
// The membership type in the low word (exactly, or at least), the membership level at least the
// high word.
bool member_type_is(const TPlayObject& p, int32_t n) {
  return p.nMemberType == LoWord(n) && p.nMemberLevel >= HiWord(n);
}
bool member_type_from(const TPlayObject& p, int32_t n) {
  return p.nMemberType >= LoWord(n) && p.nMemberLevel >= HiWord(n);
}

using Text = PlainText TStringIniTexts::*;
struct NeedCheck {
  NeedTest test = nullptr;
  Text refusal = nullptr;
};
// One requirement: its tests in order (the second may be none), and whether it is tested again
// while the item is worn (the first test alone: what can change while it is worn).
struct NeedRule {
  int32_t need;
  NeedCheck first;
  NeedCheck second;
  bool worn_again;
};

using S = TStringIniTexts;
using enum NeedPart;
constexpr NeedRule kNeedRules[] = {
    {0, {at_least<level, Whole>, &S::sLevelNot}, {}, false},
    {1, {at_least<dc, Whole>, &S::sDCNot}, {}, false},
    {2, {at_least<mc, Whole>, &S::sMCNot}, {}, false},
    {3, {at_least<sc, Whole>, &S::sSCNot}, {}, false},
    {4, {at_least<renewals, Whole>, &S::sReNewLevelNot}, {}, false},
    {5, {at_least<renown, Whole>, &S::sCreditPointNot}, {}, false},
    {6, {in_guild, &S::sGuildNot}, {}, true},
    {7, {in_castle_guild, &S::sSabukHumanNot}, {}, true},
    {8, {member, &S::sMemberNot}, {}, true},
    {10, {job_and<level>, &S::sJobOrLevelNot}, {}, false},
    {11, {job_and<dc>, &S::sJobOrDCNot}, {}, false},
    {12, {job_and<mc>, &S::sJobOrMCNot}, {}, false},
    {13, {job_and<sc>, &S::sJobOrSCNot}, {}, false},
    {40, {at_least<renewals, Low>, &S::sReNewLevelNot}, {at_least<level, High>, &S::sLevelNot}, false},
    {41, {at_least<renewals, Low>, &S::sReNewLevelNot}, {at_least<dc, High>, &S::sDCNot}, false},
    {42, {at_least<renewals, Low>, &S::sReNewLevelNot}, {at_least<mc, High>, &S::sMCNot}, false},
    {43, {at_least<renewals, Low>, &S::sReNewLevelNot}, {at_least<sc, High>, &S::sSCNot}, false},
    {44, {at_least<renewals, Low>, &S::sReNewLevelNot}, {at_least<renown, High>, &S::sCreditPointNot}, false},
    {60, {guild_chief, &S::sGuildMasterNot}, {}, true},
    {70, {castle_chief, &S::sSabukMasterManNot}, {at_least<level, Whole>, &S::sLevelNot}, true},
    {81, {member_type_is, &S::sMemberTypeNot}, {}, true},
    {82, {member_type_from, &S::sMemberTypeNot}, {}, true},
};

const NeedRule* need_rule(int32_t need) {
  for (const NeedRule& rule : kNeedRules)
    if (rule.need == need) return &rule;
  return nullptr;
}

// --- Bound items ---

struct BindList {
  TGListOf<TItemBind>* list;
  std::string_view (*owner)(const TPlayObject&);
  Text refusal;
};

const BindList kBindLists[] = {
    {&ItemBindAccountList, [](const TPlayObject& p) { return p.sAccount.view(); }, &S::sItemIsNotThisAccount},
    {&ItemBindIPaddrList, [](const TPlayObject& p) { return p.sIPAddr.view(); }, &S::sItemIsNotThisIPaddr},
    {&ItemBindChrNameList, [](const TPlayObject& p) { return p.sCharName.view(); }, &S::sItemIsNotThisCharName},
};

// The name the list binds the item to; false when the list does not hold the item.
bool bound_name(TGListOf<TItemBind>& list, const TUserItem& item, std::string& name) {
  ScopedLock guard(list.lock());
  for (int i = 0; i < list.Count(); ++i) {
    const TItemBind& bind = *list[i];
    if (bind.nMakeIndex != item.MakeIndex || bind.nItemIdx != item.wStdIdx) continue;
    name = bind.sBindName.str();
    return true;
  }
  return false;
}

// --- Timed buffs ---

// One buff a buff item gives: its slot, the value it takes from the item, and what the player is
// told (UTF-8) before the duration.
struct BuffRow {
  int slot;
  uint16_t (*value)(const TStdItem&);
  const char* told;
};
constexpr BuffRow kBuffRows[] = {
    {0, [](const TStdItem& s) { return LoWord(s.DC); }, "攻击力增加"},
    {1, [](const TStdItem& s) { return LoWord(s.MC); }, "魔法力增加"},
    // The SC buff counts only by the low byte of its word: a word of 256 gives none.
    {2, [](const TStdItem& s) { return (LoWord(s.SC) & 0xFF) != 0 ? LoWord(s.SC) : uint16_t{0}; }, "道术增加"},
    {3, [](const TStdItem& s) { return HiWord(s.AC); }, "攻击速度增加"},
    {4, [](const TStdItem& s) { return LoWord(s.AC); }, "生命值增加"},
    {5, [](const TStdItem& s) { return LoWord(s.MAC); }, "魔法值增加"},
};

}  // namespace

int32_t TPlayObject::GetWearWeight(int32_t nSlot) const {
  int32_t weight = 0;
  for (int i = 0; i < kUseItemCount; ++i) {
    if (nSlot >= 0 && (i == nSlot || is_hand_slot(i))) continue;
    if (const TStdItem* std_item = find_std_item(UseItems[i].wStdIdx)) weight += std_item->Weight;
  }
  return weight;
}

bool TPlayObject::CheckItemUse(int32_t nSlot, const TStdItem& StdItem) {
  const auto refuse = [this](const PlainText& text) {
    SysMsg(text.text(), mcRed, mtHint);
    return false;
  };
  const TStringIniTexts& texts = StringIniTexts;
  if (StdItem.StdMode == kMenDress && btGender != kMale) return refuse(texts.sWearNotOfWoMan);
  if (StdItem.StdMode == kWomenDress && btGender != kFemale) return refuse(texts.sWearNotOfMan);
  if (is_hand_slot(nSlot)) {
    if (WAbility.MaxHandWeight < StdItem.Weight) return refuse(texts.sHandWeightNot);
  } else if (WAbility.MaxWearWeight < GetWearWeight(nSlot) + StdItem.Weight) {
    return refuse(texts.sWearWeightNot);
  }
  const NeedRule* rule = need_rule(StdItem.Need);
  if (!rule) return false;
  for (const NeedCheck& check : {rule->first, rule->second})
    if (check.test && !check.test(*this, StdItem.NeedLevel)) return refuse(texts.*check.refusal);
  return true;
}

bool TPlayObject::IsWornItemAllowed(const TUserItem& UserItem) {
  const TStdItem* std_item = find_std_item(UserItem.wStdIdx);
  if (!std_item) return true;
  const NeedRule* rule = need_rule(std_item->Need);
  return !rule || !rule->worn_again || rule->first.test(*this, std_item->NeedLevel);
}

bool TPlayObject::CheckItemBindUse(const TUserItem& UserItem) {
  for (const BindList& bind : kBindLists) {
    std::string name;
    if (!bound_name(*bind.list, UserItem, name)) continue;
    if (same_text(name, bind.owner(*this))) return true;
    SysMsg((StringIniTexts.*bind.refusal).text(), mcRed, mtHint);
    return false;
  }
  return true;
}

bool TPlayObject::UseBuffItem(const TStdItem& StdItem) {
  if (PEnvir && PEnvir->boNODRUG) {
    SysMsg(StringIniTexts.sCanotUseDrugOnThisMap.text(), mcRed, mtHint);
    return false;
  }
  switch (StdItem.StdMode) {
    case kPotion:
      if (StdItem.Shape == kHealingPotionShape) {
        AddHPMP(StdItem.AC, StdItem.MAC);
      } else if (StdItem.Shape == kUnlockingPotionShape) {
        boUnlockItems = 1;
      } else {
        if (StdItem.AC > 0) nIncHealth = ClampToInt32(int64_t{nIncHealth} + StdItem.AC);
        if (StdItem.MAC > 0) nIncSpell = ClampToInt32(int64_t{nIncSpell} + StdItem.MAC);
      }
      return true;
    case kFood: {
      const int32_t was = GetHungerLevel();
      nHungerStatus = std::min(ClampToInt32(int64_t{nHungerStatus} + StdItem.DuraMax / kFoodPointsPerDura), kHungerMax);
      if (GetHungerLevel() != was) RecalcAndNotify();
      return true;
    }
    case kNoEffectItem: return true;
    case kSpecialItem: break;
    default: return false;
  }
  if (StdItem.Shape != kTimedBuffShape) return UseSpecialItem(StdItem.Shape);
  const int32_t seconds = HiWord(StdItem.MAC);
  const int64_t ends = GetTickCount() + int64_t{seconds} * 1000;
  bool any = false;
  for (const BuffRow& row : kBuffRows) {
    const uint16_t value = row.value(StdItem);
    if (value == 0) continue;
    wStatusArrValue[row.slot] = value;
    dwStatusArrTimeOutTick[row.slot] = ends;
    SysMsg(to_gbk(row.told) + IntToStr(seconds) + "秒"_gbk, mcGreen, mtHint);
    any = true;
  }
  if (!any) return false;
  RecalcAbility();
  SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  return true;
}

bool TPlayObject::ReadBook(const TStdItem& StdItem) {
  const TMagic* magic = GameData ? GameData->FindMagicByName(StdItem.Name.view()) : nullptr;
  if (!magic || HasMagic(magic->MagId) || !magic->Descr.empty()) return false;
  if (magic->Job != kAnyJob && magic->Job != btJob) return false;
  if (Ability.Level < magic->NeedL[0]) return false;
  auto* learned = new TUserMagic;
  learned->MagicInfo = magic;
  learned->wMagIdx = magic->MagId;
  MagicList.Add(learned);
  RecalcAbility();
  if (btRaceServer == RC_PLAYOBJECT) NotifyMagicAdded(learned);
  return true;
}
