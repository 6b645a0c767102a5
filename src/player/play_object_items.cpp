// The player's rules for its items: what it may put on and keep on, whose bound items it may
// use, what its consumables do and how a book teaches it a magic.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/game_data.h"
#include "actors/need_subject.h"
#include "actors/potion_effect.h"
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

// Decides whether a player may put on, keep or use an item, and applies what consumables and books
// do. The wearing and keeping checks build the same view of the player through need_subject but
// ask different rule functions, and only the wearing check tells the player why it refuses. Bound
// items are looked up in shared lists, each read under its own lock. Timed buffs go through a
// table that turns packed item words into status values, after which abilities are recalculated.
// No method here calls the bind check directly, so a caller must run it before the effect.
constexpr uint8_t kMenDress = 10;
constexpr uint8_t kWomenDress = 11;
constexpr uint8_t kMale = 0;
constexpr uint8_t kFemale = 1;
constexpr uint8_t kAnyJob = 99;

constexpr uint8_t kPotion = 0;
constexpr uint8_t kFood = 1;
constexpr uint8_t kNoEffectItem = 2;
constexpr uint8_t kSpecialItem = 3;
constexpr uint8_t kTimedBuffShape = 12;
constexpr int32_t kHungerMax = 5000;
constexpr int32_t kFoodPointsPerDura = 10;

bool is_hand_slot(int32_t slot) { return slot == kWeaponSlot || slot == kRightHandSlot; }

// --- Requirements ---

TNeedSubject need_subject(const TPlayObject& p) {
  TNeedSubject s = ActorNeedSubject(p);
  s.nReborn = p.btReLevel;
  s.nCredit = p.btRenownPoints;
  s.nMemberType = p.nMemberType;
  s.nMemberLevel = p.nMemberLevel;
  // The castle lookup runs only when a rule calls this. It holds the player by reference, so the
  // subject must not outlive the player.
  s.InCastleGuild = [&p] { return PlayerCastles().CastleOfGuildMember(&p) != nullptr; };
  return s;
}

using S = TStringIniTexts;
using Text = PlainText TStringIniTexts::*;

// --- Bound items ---

struct BindList {
  TGListOf<TItemBind>* list;
  std::string_view (*owner)(const TPlayObject&);
  Text refusal;
};

// Order matters: CheckItemBindUse stops at the first list that holds the item, so account comes
// before address and address before character name.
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
    // Both numbers must match; a serial shared with another kind of item is not a match.
    if (bind.nMakeIndex != item.MakeIndex || bind.nItemIdx != item.wStdIdx) continue;
    // Copied while the lock is held, because the entry may not be read once the guard is gone.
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
// Two buffs can share one field: an AC of 0x00020032 gives slot 3 the value 2 and slot 4 the value
// 50.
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

bool TPlayObject::CheckItemUse(int32_t nSlot, const TStdItem& StdItem) {
  const auto refuse = [this](const PlainText& text) {
    SysMsg(text.text(), mcRed, mtHint);
    return false;
  };
  const TStringIniTexts& texts = StringIniTexts;
  if (StdItem.StdMode == kMenDress && btGender != kMale) return refuse(texts.sWearNotOfWoMan);
  if (StdItem.StdMode == kWomenDress && btGender != kFemale) return refuse(texts.sWearNotOfMan);
  if (is_hand_slot(nSlot)) {
    // Hand slots weigh the new item alone, while other slots add it to the worn weight. Reaching
    // the limit exactly is allowed: with a maximum of 50 and 42 worn, 8 passes and 9 is refused.
    if (WAbility.MaxHandWeight < StdItem.Weight) return refuse(texts.sHandWeightNot);
  } else if (WAbility.MaxWearWeight < GetWearWeight(nSlot) + StdItem.Weight) {
    return refuse(texts.sWearWeightNot);
  }
  TNeedText refusal = nullptr;
  if (MeetsItemNeed(need_subject(*this), StdItem.Need, StdItem.NeedLevel, &refusal)) return true;
  // The rule may fail without naming a text; the refusal is then silent.
  return refusal ? refuse(texts.*refusal) : false;
}

bool TPlayObject::IsWornItemAllowed(const TUserItem& UserItem) {
  const TStdItem* std_item = find_std_item(UserItem.wStdIdx);
  // An item without a standard entry has no need to test, so it may stay on.
  if (!std_item) return true;
  return StillMeetsWornNeed(need_subject(*this), std_item->Need, std_item->NeedLevel);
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
      DrinkPotion(*this, StdItem);
      return true;
    case kFood: {
      const int32_t was = GetHungerLevel();
      // Summed in 64 bits so that the addition cannot overflow before the cap. At 4950, a DuraMax
      // of 1000 adds 100 and the result is held at 5000.
      nHungerStatus = std::min(ClampToInt32(int64_t{nHungerStatus} + StdItem.DuraMax / kFoodPointsPerDura), kHungerMax);
      // Abilities are refreshed only when the hunger level changes, not for every point gained.
      if (GetHungerLevel() != was) RecalcAndNotify();
      return true;
    }
    case kNoEffectItem: return true;
    case kSpecialItem: break;
    default: return false;
  }
  if (StdItem.Shape != kTimedBuffShape) return UseSpecialItem(StdItem.Shape);
  // The high word of MAC is the duration of all the buffs, while its low word is the value of slot
  // 5: 0x003C000A means 60 seconds and a value of 10.
  const int32_t seconds = HiWord(StdItem.MAC);
  const int64_t ends = GetTickCount() + int64_t{seconds} * 1000;
  bool any = false;
  for (const BuffRow& row : kBuffRows) {
    const uint16_t value = row.value(StdItem);
    if (value == 0) continue;
    // A running buff in this slot is replaced, value and end time alike; nothing is added up, so a
    // weaker item overrides a stronger one.
    wStatusArrValue[row.slot] = value;
    dwStatusArrTimeOutTick[row.slot] = ends;
    SysMsg(to_gbk(row.told) + IntToStr(seconds) + "秒"_gbk, mcGreen, mtHint);
    any = true;
  }
  // An item whose values are all zero changed nothing, so it is reported as not used.
  if (!any) return false;
  RecalcAbility();
  SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  return true;
}

bool TPlayObject::ReadBook(const TStdItem& StdItem) {
  const TMagic* magic = GameData ? GameData->FindMagicByName(StdItem.Name.view()) : nullptr;
  // The book finds its magic by its own name. An unknown magic, one already learned or one with a
  // non-empty Descr is refused without a message.
  if (!magic || HasMagic(magic->MagId) || !magic->Descr.empty()) return false;
  if (magic->Job != kAnyJob && magic->Job != btJob) return false;
  if (Ability.Level < magic->NeedL[0]) return false;
  auto* learned = new TUserMagic;
  // The entry points at the shared magic data instead of copying it, so that data must stay in
  // place while the player holds the magic.
  learned->MagicInfo = magic;
  learned->wMagIdx = magic->MagId;
  MagicList.Add(learned);
  RecalcAbility();
  if (btRaceServer == RC_PLAYOBJECT) NotifyMagicAdded(learned);
  return true;
}
