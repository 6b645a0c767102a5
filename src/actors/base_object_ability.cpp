// Abilities, levels and experience: the rebuild of the working abilities from the base ones, the
// worn items, the learned skills and the timed buffs; the level formulas per job; the experience
// table; the damage roll; the levels and experience of slaves.
//
// Every sum is taken wide and kept within the field it lands in: a field never wraps, however
// many items or buffs add to it.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "actors/base_object.h"
#include "actors/item_unit.h"
#include "data/game_data.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kDressSlot = 0;
constexpr int kFirstAccessorySlot = 3;  // codes come from the shape from here on
constexpr int kCommandItemSlot = 9;
constexpr int64_t kWordMax = 65535;
constexpr int kHideStatus = 8;
constexpr uint16_t kStatusForever = 60000;
constexpr uint8_t kRightHandLight = 3;

template <typename T>
T saturate(int64_t v) {
  // The clamp happens in 64 bits before the cast, so a value past either end lands on that end
  // instead of wrapping. Adding 10 to a uint8_t field of 250 gives 255, and a negative sum in an
  // unsigned field gives 0.
  return static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
template <typename T>
void add_to(T& field, int64_t amount) {
  field = saturate<T>(static_cast<int64_t>(field) + amount);
}
uint16_t word_of(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, kWordMax)); }

// A rounded real plus a whole number, kept within a word (a divisor of 0 in the settings gives
// an infinite real, which ends at the cap).
uint16_t round_word(double x, int64_t plus) {
  // The rounded part is bounded to 2^40 either way before the whole number is added, so this
  // addition cannot overflow even when the formula gives a huge value.
  constexpr int64_t kFar = int64_t{1} << 40;
  return word_of(std::clamp<int64_t>(Round(x), -kFar, kFar) + plus);
}

// A minimum/maximum pair held wide while the rebuild adds to it.
struct WidePair {
  int64_t lo = 0;
  int64_t hi = 0;
};
WidePair wide(int32_t pair) { return {LoWord(pair), HiWord(pair)}; }
WidePair operator+(WidePair a, WidePair b) { return {a.lo + b.lo, a.hi + b.hi}; }
// Values are cut to 0..65535 only here, on the way back into the packed form. Between wide() and
// pack() a half may pass 65535 or drop below 0 without disturbing the other half.
int32_t pack(WidePair p) { return MakeLong(word_of(p.lo), word_of(p.hi)); }
// Half by half, each half kept within its word.
void add_pair(int32_t& pair, int32_t amount) { pair = pack(wide(pair) + wide(amount)); }

// The codes that stand for two effects at once.
struct CombinedCode {
  uint8_t code, first, second;
};
// A code in this table is applied as its two parts in turn: 150 acts as 113 and then 118. No part
// is itself a combined code, so apply_code calls itself one level deep at most.
constexpr CombinedCode kCombinedCodes[] = {
    {150, 113, 118}, {151, 113, 115}, {152, 113, 116}, {153, 113, 119}, {154, 118, 115},
    {155, 118, 116}, {156, 118, 119}, {157, 112, 113}, {158, 112, 118}, {159, 112, 121},
    {160, 112, 114}, {161, 113, 114}, {162, 118, 114},
};

// The codes that only set a flag.
struct FlagCode {
  uint8_t code;
  uint8_t TWornEffects::*flag;
};
constexpr FlagCode kFlagCodes[] = {
    {112, &TWornEffects::boTimedCommandItem}, {113, &TWornEffects::boAttackEffectItem},
    {114, &TWornEffects::boRevivalItem},      {115, &TWornEffects::boFireBallItem},
    {116, &TWornEffects::boHealingItem},      {117, &TWornEffects::boDeathItemsItem},
    {170, &TWornEffects::boDeathItemsItem},   {118, &TWornEffects::boMagicShieldItem},
    {119, &TWornEffects::boMuscleItem},       {120, &TWornEffects::boFastTrainItem},
    {121, &TWornEffects::boLocateItem},       {139, &TWornEffects::boParalysisItem},
    {140, &TWornEffects::boDieItem},          {143, &TWornEffects::boPierceShieldItem},
    {144, &TWornEffects::boNoRevivalItem},    {145, &TWornEffects::boGuildRecallItem},
    {171, &TWornEffects::boScatterBagItem},   {172, &TWornEffects::boDropUseItem},
};

// The codes that add to a sum: the animation count in the accessory slots; in the first three
// slots some add by weight instead, and only some of those count towards their set.
struct SumCode {
  // What a code adds when its item sits in slots 0 to 2: nothing, a tenth of the item's weight, or
  // the full weight.
  enum FirstThree : uint8_t { Nothing, WeightTenth, Weight };
  uint8_t code;
  int32_t TWornEffects::*sum;
  FirstThree first_three;
  bool first_three_in_set;
};
constexpr SumCode kSumCodes[] = {
    {133, &TWornEffects::nMpToHp, SumCode::Nothing, false},
    {134, &TWornEffects::nMpToHp, SumCode::Nothing, false},
    {135, &TWornEffects::nMpToHp, SumCode::WeightTenth, true},
    {136, &TWornEffects::nAttackBonus, SumCode::Nothing, false},
    {137, &TWornEffects::nAttackBonus, SumCode::Nothing, false},
    {138, &TWornEffects::nAttackBonus, SumCode::Weight, false},
};

// The sets: each needs every code of its range worn in the accessory slots (code 135 also
// counts from the first three slots).
constexpr uint8_t kRecallSet[] = {122, 123, 124, 125};
constexpr uint8_t kPrayerSet[] = {126, 127, 128, 129};
constexpr uint8_t kMpToHpSet[] = {133, 134, 135};
constexpr uint8_t kAttackSet[] = {136, 137, 138};
constexpr int kMpToHpSetBonus = 50;
constexpr int kAttackSetHitBonus = 2;

// The codes worn, one bit each.
struct WornCodes {
  // Four words cover all 256 values of a uint8_t. Code 135 sits in word 2 (135 / 64) at bit 7 (135
  // % 64). Wearing the same code twice sets the same bit, so duplicates cannot complete a set.
  uint64_t bits[4] = {};
  void add(uint8_t code) { bits[code / 64] |= uint64_t{1} << (code % 64); }
  bool has(uint8_t code) const { return (bits[code / 64] >> (code % 64)) & 1; }
  template <size_t N>
  bool all(const uint8_t (&codes)[N]) const {
    return std::all_of(std::begin(codes), std::end(codes), [this](uint8_t c) { return has(c); });
  }
};

// Any job other than 1 and 2 falls back to the ratios used for job 0.
const TNakedAbility& bonus_ratios(uint8_t job) {
  switch (job) {
    case 1: return Config.BonusAbilofWizard;
    case 2: return Config.BonusAbilofTaos;
    default: return Config.BonusAbilofWarr;
  }
}

// Allocated points turned into ability points; a ratio of 0 in the settings turns none.
int64_t points_by_ratio(uint16_t points, uint16_t ratio) { return ratio == 0 ? 0 : points / ratio; }

// Returns null for a kind other than 1 or 2; both callers check for that before using the name.
const std::string* job_skill_name(int nKind) {
  switch (nKind) {
    case 1: return &Config.sFireBallSkill;
    case 2: return &Config.sHealSkill;
    default: return nullptr;
  }
}

bool is_human_race(uint8_t race) { return race == RC_PLAYOBJECT || race == RC_HEROOBJECT || race == RC_PLAYMOSTER; }

// Slaves of these races grow faster with their slave level.
bool fast_slave_race(uint8_t race) { return race == 100 || race == 113 || race == 114; }

// The rebuild's working state between its steps.
struct Rebuild {
  WornCodes codes;
  WidePair ac, mac, dc, mc, sc;
  int64_t max_hp = 0;
  int64_t max_mp = 0;
};

}  // namespace

// Adds one worn item to AddAbil. RecalcAbility clears AddAbil first and then calls this per usable
// item, so the sums build up over the slots. StdMode decides what the AC and MAC halves mean: for
// many modes they are not armour at all but carry hit, speed, luck or recovery values.
void TBaseObject::AddItemValues(const TUserItem& UserItem, const TStdItem& StdItem) {
  // GetItemAddValue works on this copy, so the values of one particular item do not leak into the
  // shared standard item.
  TStdItem item = StdItem;
  TItemUnit::GetItemAddValue(UserItem, item);
  const int64_t ac_lo = LoWord(item.AC), ac_hi = HiWord(item.AC);
  const int64_t mac_lo = LoWord(item.MAC), mac_hi = HiWord(item.MAC);
  const auto like_necklace = [&] {
    add_to(AddAbil.HitPoint, ac_hi);
    add_to(AddAbil.SpeedPoint, mac_hi);
  };
  const auto like_charm = [&] {
    add_to(AddAbil.AntiMagic, ac_hi);
    add_to(AddAbil.UnLuck, mac_lo);
    add_to(AddAbil.Luck, mac_hi);
  };
  const auto like_recovery_ring = [&] {
    add_to(AddAbil.HealthRecover, ac_hi);
    add_to(AddAbil.SpellRecover, mac_hi);
    // The low AC half speeds attacks up and the low MAC half slows them down; 3 and 1 give a net
    // +2.
    add_to(AddAbil.HitSpeed, ac_lo - mac_lo);
  };
  const auto like_armour = [&] {
    add_pair(AddAbil.AC, item.AC);
    add_pair(AddAbil.MAC, item.MAC);
  };
  const bool new_values = Config.boAddUserItemNewValue;
  switch (item.StdMode) {
    case 5:
    case 6:
      add_to(AddAbil.HitPoint, ac_hi);
      // One half holds both directions: up to 10 it is a slowdown, above 10 the excess is a gain.
      // A value of 4 gives -4 and 13 gives +3.
      add_to(AddAbil.HitSpeed, mac_hi <= 10 ? -mac_hi : mac_hi - 10);
      add_to(AddAbil.Luck, ac_lo);
      add_to(AddAbil.UnLuck, mac_lo);
      break;
    case 19: like_charm(); break;
    case 20:
    case 24: like_necklace(); break;
    case 21: like_recovery_ring(); break;
    case 23:
      add_to(AddAbil.AntiPoison, ac_hi);
      add_to(AddAbil.PoisonRecover, mac_hi);
      add_to(AddAbil.HitSpeed, ac_lo - mac_lo);
      break;
    // For modes 52 to 54 the setting decides the meaning: on, the item adds plain AC and MAC; off,
    // it behaves like the older necklace, charm or ring modes.
    case 52: new_values ? like_armour() : like_necklace(); break;
    case 53: new_values ? like_armour() : like_charm(); break;
    case 54: new_values ? like_armour() : like_recovery_ring(); break;
    default: like_armour(); break;
  }
  // Unlike AC and MAC, these three pairs mean the same for every StdMode.
  add_pair(AddAbil.DC, item.DC);
  add_pair(AddAbil.MC, item.MC);
  add_pair(AddAbil.SC, item.SC);
}

namespace {

// A rate that grows with each item's durability.
void add_rate(uint8_t& flag, double& rate, uint16_t durability, int32_t divisor) {
  // Rates of several items add up: a durability of 1500 with a divisor of 1000 adds 1.5 for each
  // such item.
  flag = 1;
  rate += durability / static_cast<double>(divisor);
}

// One effect code of a worn item.
void apply_code(TBaseObject& actor, TWornEffects& fx, WornCodes& codes, uint8_t code, int slot,
                const TUserItem& item, const TStdItem& std) {
  // Tables are searched first, combined codes before flags before sums, and a match returns at
  // once. A code placed in one of them therefore never reaches the switch below.
  for (const CombinedCode& c : kCombinedCodes) {
    if (c.code != code) continue;
    apply_code(actor, fx, codes, c.first, slot, item, std);
    apply_code(actor, fx, codes, c.second, slot, item, std);
    return;
  }
  for (const FlagCode& f : kFlagCodes) {
    if (f.code != code) continue;
    fx.*f.flag = 1;
    return;
  }
  const bool accessory = slot >= kFirstAccessorySlot;
  for (const SumCode& c : kSumCodes) {
    if (c.code != code) continue;
    if (accessory) {
      // In the accessory slots the code came from Shape, which leaves AniCount free to hold the
      // amount.
      fx.*c.sum += std.AniCount;
      codes.add(code);
    } else if (c.first_three != SumCode::Nothing) {
      // In the first three slots AniCount is already the code, so the weight serves as the amount.
      // Code 135 on an item of weight 25 adds 2, code 138 adds 25, and the other codes of the
      // table add nothing.
      fx.*c.sum += c.first_three == SumCode::Weight ? std.Weight : std.Weight / 10;
      if (c.first_three_in_set) codes.add(code);
    }
    return;
  }
  switch (code) {
    case 111:
      // RecalcAbility has cleared boTransparent before the items are walked, so setting it here is
      // what keeps the wearer invisible through the rebuild. Its step 5 compares the result with
      // the earlier state.
      fx.boHideItem = 1;
      actor.wStatusTimeArr[kHideStatus] = kStatusForever;
      actor.boTransparent = 1;
      break;
    case 122: case 123: case 124: case 125:
    case 126: case 127: case 128: case 129:
      // These codes have no effect of their own; they only count towards the recall and prayer
      // sets, and not from the first three slots.
      if (accessory) codes.add(code);
      break;
    case 141:
    // 141 follows the item's current durability and so weakens as it wears, while 182 uses the
    // maximum durability and stays constant. 142 and 183 differ in the same way.
    case 182: add_rate(fx.boExpItem, fx.dExpRate, code == 141 ? item.Dura : item.DuraMax, Config.nItemExpRate); break;
    case 142:
    case 183:
      add_rate(fx.boPowerItem, fx.dPowerRate, code == 142 ? item.Dura : item.DuraMax, Config.nItemPowerRate);
      break;
    case 180:
      // This is assigned, not added: with several such items the one in the highest slot wins. The
      // same holds for code 181.
      fx.nPKDieLostExp = saturate<uint32_t>(static_cast<int64_t>(item.DuraMax) * Config.nPKDieLostExpRate);
      break;
    case 181:
      fx.nPKDieLostLevel = Config.nPKDieLostLevelRate > 0 ? item.DuraMax / Config.nPKDieLostLevelRate : 0;
      break;
    default: break;
  }
}

}  // namespace

// Rebuilds all working values from scratch: Ability is the input, while AddAbil, WornEffects and
// WAbility are results. Call it after any change to Ability, the worn items or the slave level.
// The step order matters, since items must be summed before sets, sets before the bonuses are
// applied, and buffs before MP is turned into HP.
void TBaseObject::RecalcAbility() {
  Rebuild r;
  // 1. Back to the base values; the working HP and MP stay.
  AddAbil = {};
  // The assignment below overwrites the whole structure, so the current HP and MP are saved and
  // put back.
  const uint16_t hp = WAbility.HP, mp = WAbility.MP;
  WAbility = Ability;
  WAbility.HP = hp;
  WAbility.MP = mp;
  WAbility.Weight = WAbility.WearWeight = WAbility.HandWeight = 0;
  nHealthRecover = nSpellRecover = btAntiPoison = nPoisonRecover = 0;
  nAntiMagic = 1;
  nLuck = 0;
  nHitSpeed = 0;
  WornEffects = {};
  btHorseType = btDressEffType = 0;
  boRecallSuite = boPrayerSuite = 0;
  // Kept before the reset, because step 2 may set boTransparent again and step 5 needs the old
  // state to see a real change.
  const uint8_t was_transparent = boTransparent;
  boTransparent = 0;

  // 2. The worn items.
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    const TUserItem& item = UseItems[slot];
    // An item worn down to a durability of 0 counts as not worn: it gives no values, no effects
    // and no set code, and adds no weight here.
    if (item.wStdIdx == 0 || item.Dura == 0) continue;
    const TStdItem* std = find_std_item(item.wStdIdx);
    if (!std) continue;
    AddItemValues(item, *std);
    if (slot == kWeaponSlot || slot == kRightHandSlot)
      add_to(WAbility.HandWeight, std->Weight);
    else
      add_to(WAbility.WearWeight, std->Weight);
    apply_code(*this, WornEffects, r.codes, slot < kFirstAccessorySlot ? std->AniCount : std->Shape, slot, item, *std);
    if (slot == kCommandItemSlot && std->StdMode == 25 && std->Shape == 6) WornEffects.boTimedCommandItem = 1;
    if (slot == kWeaponSlot) {
      const int s = std->Source;
      if (s < 11) AddAbil.WeaponStrong = std->Source;
      // A negative Source on a weapon encodes power against the undead in two bands: -20 gives
      // +20, while -70 falls in the second band and gives -20.
      if (s >= -50 && s <= -1) add_to(AddAbil.UndeadPower, -s);
      if (s >= -100 && s <= -51) add_to(AddAbil.UndeadPower, s + 50);
    } else if (slot == kRightHandSlot) {
      if (std->Shape >= 1 && std->Shape <= 50) btDressEffType = std->Shape;
      // The right-hand shapes are split: 1 to 50 pick a dress effect, and 51 to 100 pick a horse
      // type from 1 to 50.
      if (std->Shape >= 51 && std->Shape <= 100) btHorseType = static_cast<uint8_t>(std->Shape - 50);
    } else if (slot == kDressSlot) {
      if (item.btAddValue[5] != 0) btDressEffType = item.btAddValue[5];
      // Written after the item's own value, so a nonzero AniCount of the standard item takes
      // precedence.
      if (std->AniCount != 0) btDressEffType = std->AniCount;
    }
  }

  // 3. Sets.
  boRecallSuite = r.codes.all(kRecallSet);
  boPrayerSuite = r.codes.all(kPrayerSet);
  if (r.codes.all(kMpToHpSet)) WornEffects.nMpToHp += kMpToHpSetBonus;
  // Goes into AddAbil rather than btHitPoint, because step 6 sets btHitPoint anew for the human
  // races and step 8 adds AddAbil afterwards.
  if (r.codes.all(kAttackSet)) add_to(AddAbil.HitPoint, kAttackSetHitBonus);

  // 4. The bag.
  WAbility.Weight = word_of(BagWeight());

  // 5. Invisibility: one cast by a spell lasts while its status runs.
  if (boHideMode && wStatusTimeArr[kHideStatus] > 0) boTransparent = 1;
  // Status is recomputed and announced only on a real change, so a rebuild that leaves visibility
  // alone sends nothing. On becoming visible the hide timer is zeroed too, which also clears the
  // long time that code 111 put there.
  if (boTransparent != was_transparent) {
    if (!boTransparent) wStatusTimeArr[kHideStatus] = 0;
    nCharStatus = GetCharStatus();
    StatusChanged();
  }

  // 6. The passives of the human races: allocated points and learned skills.
  if (is_human_race(btRaceServer)) {
    const TNakedAbility& ratios = bonus_ratios(btJob);
    // Whole-number division: 20 points at a ratio of 3 give 6, which makes a hit value of 11 with
    // the base of 5.
    btHitPoint = saturate<uint8_t>(points_by_ratio(BonusAbil[7], ratios.Hit) + 5);
    btSpeedPoint = saturate<uint8_t>(points_by_ratio(BonusAbil[8], ratios.Speed) + (btJob == 2 ? 18 : 15));
    nHitPlus = nHitDouble = 0;
    // The list is walked afresh below, so a slot whose skill is gone from MagicList must not keep
    // its old pointer.
    std::fill(std::begin(SkillMagics), std::end(SkillMagics), nullptr);
    for (int i = 0; i < MagicList.Count(); ++i) {
      TUserMagic* magic = MagicList[i];
      const int level = magic->btLevel;
      switch (magic->wMagIdx) {
        case 3:
        case 4:
          SkillMagics[0] = magic;
          // Skill 3 gives 3 hit points per level. Skill 4 gives 3, 5 and 8 at levels 1 to 3, from
          // 8/3 per level rounded.
          if (level > 0) add_to(btHitPoint, magic->wMagIdx == 3 ? Round(level * 3.0) : Round(level * 8 / 3.0));
          break;
        case 7:
          SkillMagics[1] = magic;
          add_to(btHitPoint, level);
          nHitPlus = saturate<uint8_t>(level + 5);
          nPowerHitInterval = 7 - level;
          // The starting count is drawn anew on each rebuild; at level 3 the interval is 4 and the
          // count starts between 0 and 3.
          nPowerHitCount = Random(7 - level);
          break;
        case 12: SkillMagics[2] = magic; break;
        case 25: SkillMagics[3] = magic; break;
        case 26:
          SkillMagics[4] = magic;
          nHitDouble = saturate<uint8_t>(4 * level + 4);
          break;
        case 40: case 41: case 42: case 43: SkillMagics[5 + magic->wMagIdx - 40] = magic; break;
        default: break;
      }
    }
  }

  // 7. A durable right-hand item gives light.
  const TUserItem& right_hand = UseItems[kRightHandSlot];
  const int32_t light = right_hand.wStdIdx != 0 && right_hand.Dura > 0 ? kRightHandLight : 0;
  // Only a change is broadcast. UseLamp sets nLight to 0 and sends the message itself before it
  // calls the rebuild, so a burnt-out lamp is not announced twice.
  if (light != nLight) {
    nLight = light;
    SendRefMsg(RM_CHANGELIGHT, 0, 0, 0, 0, "");
  }

  // 8. The items' bonuses on the base values.
  add_to(btSpeedPoint, AddAbil.SpeedPoint);
  add_to(btHitPoint, AddAbil.HitPoint);
  add_to(btAntiPoison, AddAbil.AntiPoison);
  add_to(nPoisonRecover, AddAbil.PoisonRecover);
  add_to(nHealthRecover, AddAbil.HealthRecover);
  add_to(nSpellRecover, AddAbil.SpellRecover);
  add_to(nAntiMagic, AddAbil.AntiMagic);
  // The result may be negative; GetAttackPower treats good and bad luck differently by its sign.
  add_to(nLuck, static_cast<int64_t>(AddAbil.Luck) - AddAbil.UnLuck);
  nHitSpeed = saturate<int8_t>(AddAbil.HitSpeed);
  r.max_hp = std::min<int64_t>(kWordMax, Ability.MaxHP + AddAbil.HP);
  r.max_mp = std::min<int64_t>(kWordMax, Ability.MaxMP + AddAbil.MP);
  r.ac = wide(Ability.AC) + wide(AddAbil.AC);
  r.mac = wide(Ability.MAC) + wide(AddAbil.MAC);
  r.dc = wide(Ability.DC) + wide(AddAbil.DC);
  r.mc = wide(Ability.MC) + wide(AddAbil.MC);
  r.sc = wide(Ability.SC) + wide(AddAbil.SC);

  // 9. Timed statuses and buffs.
  if (wStatusTimeArr[9] > 0) r.ac.hi += Ability.Level / 7 + 2;
  // Raises the upper half only, by an amount that follows the level: at level 35 it is 35 / 7 + 2
  // = 7.
  if (wStatusTimeArr[10] > 0) r.mac.hi += Ability.Level / 7 + 2;
  // The order here ties the pairs to the buff values: indices 0 to 2 raise DC, MC and SC, and 6 to
  // 8 lower the same three.
  WidePair* const raised[] = {&r.dc, &r.mc, &r.sc};
  for (int j = 0; j < 3; ++j) {
    if (wStatusArrValue[j] > 0) raised[j]->hi += wStatusArrValue[j] + 2;
    // A lowering that would pass the minimum is not applied at all.
    const int down = wStatusArrValue[6 + j];
    // With a pair of 10-20, a lowering of 10 gives 10-10, but one of 12 would give 8 and leaves
    // the pair at 10-20.
    if (down > 0 && raised[j]->hi - down >= raised[j]->lo) raised[j]->hi -= down;
  }
  if (wStatusArrValue[3] > 0) add_to(nHitSpeed, wStatusArrValue[3]);
  if (wStatusArrValue[4] > 0) r.max_hp = std::min<int64_t>(kWordMax, r.max_hp + wStatusArrValue[4]);
  if (wStatusArrValue[5] > 0) r.max_mp = std::min<int64_t>(kWordMax, r.max_mp + wStatusArrValue[5]);

  // 10. Skills that items grant.
  WornEffects.boFireBallItem ? AddJobSkill(1) : DelJobSkill(1);
  // Both calls run on every rebuild, so they must be harmless when repeated: AddJobSkill skips a
  // skill already known, and DelJobSkill does nothing when there is none to remove.
  WornEffects.boHealingItem ? AddJobSkill(2) : DelJobSkill(2);

  // 11.
  if (WornEffects.boMuscleItem) {
    WAbility.MaxWeight = word_of(int64_t{WAbility.MaxWeight} * 2);
    WAbility.MaxWearWeight = word_of(int64_t{WAbility.MaxWearWeight} * 2);
    WAbility.MaxHandWeight = word_of(int64_t{WAbility.MaxHandWeight} * 2);
  }

  // 12. MP turned into HP, leaving at least 1 MP where there is any.
  if (WornEffects.nMpToHp > 0) {
    // With 100 MP and 120 to convert, 99 points move and 1 MP stays. With no MP the upper bound
    // becomes 0 and nothing moves.
    const int64_t s = std::clamp<int64_t>(WornEffects.nMpToHp, 0, std::max<int64_t>(0, r.max_mp - 1));
    r.max_mp -= s;
    r.max_hp = std::min<int64_t>(kWordMax, r.max_hp + s);
  }
  // For slave-type races this is provisional, as step 14 replaces MaxHP.
  WAbility.MaxHP = word_of(r.max_hp);
  WAbility.MaxMP = word_of(r.max_mp);

  // 13.
  if (btRaceServer == RC_PLAYOBJECT && !InOfflinePlay())
    ReplaceMsg(this, RM_CHARSTATUSCHANGED, static_cast<uint16_t>(nHitSpeed), nCharStatus, 0, 0, "");

  // 14. Slave levels, then every half within its word.
  if (btRaceServer >= RC_ANIMAL && btRaceServer != RC_HEROOBJECT && btRaceServer != RC_PLAYMOSTER) {
    const int lvl = btSlaveExpLevel;
    const int64_t base_hp = Ability.MaxHP;
    // Starts again from the base value, so gains from items and buffs on the upper DC half are
    // dropped for these races; MaxHP is likewise computed from base_hp alone. At slave level 0
    // both stay at their base.
    r.dc.hi = HiWord(Ability.DC);
    int64_t max_hp;
    if (fast_slave_race(btRaceServer)) {
      // At slave level 2 the factor is 0.5, so DC rises by 0.5 * 3 * 2 = 3, and a base of 200 HP
      // becomes 200 + 2 * 100 = 400.
      r.dc.hi += Round((lvl * 0.1 + 0.3) * 3 * lvl);
      max_hp = base_hp + lvl * Round((lvl * 0.1 + 0.3) * base_hp);
    } else {
      r.dc.hi += 2 * lvl;
      // The smaller of 60 HP and 15% of the base per level applies. At level 2 a base of 200 gives
      // 260 by the percentage, and a base of 1000 gives 1120 by the fixed amount.
      max_hp = std::min(base_hp + 60 * lvl, base_hp + Round(base_hp * 0.15) * lvl);
    }
    WAbility.MaxHP = word_of(max_hp);
  }
  WAbility.AC = pack(r.ac);
  WAbility.MAC = pack(r.mac);
  WAbility.DC = pack(r.dc);
  WAbility.MC = pack(r.mc);
  WAbility.SC = pack(r.sc);
}

// Writes the base values in Ability only. They reach WAbility with the next RecalcAbility, which
// ApplyLevel calls right after this.
void TBaseObject::CalcLevelStats() {
  const int level = Ability.Level;
  const double L = level;
  const int n = level / 7;
  const int m = level / 5;
  TAbility& a = Ability;
  const auto pair = [](int64_t lo, int64_t hi) { return MakeLong(word_of(lo), word_of(hi)); };
  switch (btJob) {
    case 0:
      a.MaxHP = round_word(L * (L / Config.nLevelValueOfWarrHP + Config.dLevelValueOfWarrHPRate + L / 20), 14);
      a.MaxMP = round_word(L * 3.5, 11);
      a.MaxWeight = round_word(L * L / 3, 50);
      a.MaxWearWeight = round_word(L * L / 20, 15);
      a.MaxHandWeight = round_word(L * L / 13, 12);
      // At level 40 this is 7-8; below level 10 the lower bounds keep it at 1-1.
      a.DC = pair(std::max(m - 1, 1), std::max(1, m));
      a.MC = 0;
      a.SC = 0;
      a.AC = pair(0, n);
      a.MAC = 0;
      break;
    case 1:
      a.MaxHP = round_word(L * (L / Config.nLevelValueOfWizardHP + Config.dLevelValueOfWizardHPRate), 14);
      a.MaxMP = round_word(L * (L / 5 + 2) * 2.2, 13);
      a.MaxWeight = round_word(L * L / 5, 50);
      a.MaxWearWeight = round_word(L * L / 100, 15);
      a.MaxHandWeight = round_word(L * L / 90, 12);
      // At level 40 this is 4-5; below level 7 it is 0-1, so the maximum is never 0.
      a.DC = pair(std::max(n - 1, 0), std::max(1, n));
      a.MC = a.DC;
      a.SC = 0;
      a.AC = 0;
      a.MAC = 0;
      break;
    case 2: {
      a.MaxHP = round_word(L * (L / Config.nLevelValueOfTaosHP + Config.dLevelValueOfTaosHPRate), 14);
      a.MaxMP = round_word(L * L / Config.nLevelValueOfTaosMP * 2.2, 13);
      a.MaxWeight = round_word(L * L * 0.25, 50);
      a.MaxWearWeight = round_word(L * L / 50, 15);
      a.MaxHandWeight = round_word(L * L / 42, 12);
      a.DC = pair(std::max(n - 1, 0), std::max(1, n));
      a.MC = 0;
      a.SC = a.DC;
      a.AC = 0;
      const int64_t sixth = Round(L / 6);
      // At level 40 the sixth rounds to 7, which gives 3-8.
      a.MAC = pair(sixth / 2, sixth + 1);
      break;
    }
    default: break;  // no other job has level formulas
  }
  // Current values are only cut down to a lower maximum; a higher maximum does not heal.
  a.HP = std::min(a.HP, a.MaxHP);
  a.MP = std::min(a.MP, a.MaxMP);
}

uint32_t TBaseObject::ExpForLevel(int nLevel) const {
  constexpr int kTableLevels = kExpTableLevels;
  constexpr int kLastLevel = 65535;
  if (nLevel <= kTableLevels) {
    const TLevelNeedExps& table = btRaceServer == RC_PLAYOBJECT ? Config.NeedExps : Config.HeroNeedExps;
    // Level 1 is at index 0, and levels below 1 use that entry too. A negative entry in the
    // settings counts as 0 instead of becoming a huge unsigned number.
    return static_cast<uint32_t>(std::max(0, table[static_cast<size_t>(std::max(nLevel, 1) - 1)]));
  }
  if (nLevel > kLastLevel) return std::numeric_limits<uint32_t>::max();
  if (Config.boUseFixExp) return saturate<uint32_t>(int64_t{nLevel} * 1500 + 2000000000);
  // Past the table the need grows evenly: two levels beyond it cost nBaseExp plus twice nAddExp.
  // The product is taken in 64 bits and capped at the field's maximum.
  return saturate<uint32_t>(int64_t{nLevel - kTableLevels} * Config.nAddExp + Config.nBaseExp);
}

// The order is needed: MaxExp and the level stats are written to Ability, and RecalcAbility then
// copies them into WAbility, from which the experience for the messages is read.
void TBaseObject::ApplyLevel() {
  Ability.MaxExp = ExpForLevel(Ability.Level);
  CalcLevelStats();
  RecalcAbility();
  const int32_t exp = static_cast<int32_t>(WAbility.Exp);
  TBaseObject* master = Master.get();
  // A hero reports through its master; one without a master falls to the next branch and sends the
  // level message to itself.
  if (btRaceServer == RC_HEROOBJECT && master) {
    if (!master->InOfflinePlay()) {
      master->SendMsg(this, RM_FIGHTEXP_HERO, 0, exp, 0, 0, "");
      RefreshMasterView();
    }
  } else if (btRaceServer != RC_PLAYOBJECT) {
    SendMsg(this, RM_LEVELUP, 0, exp, 0, 0, "");
  } else if (!InOfflinePlay()) {
    SendMsg(this, RM_LEVELUP, 0, exp, 0, 0, "");
    TriggerPlayLevelUp();
  }
}

// The result runs from nBasePower to nBasePower + nPower before rates and colours, so nPower is
// the width of the range and not its maximum.
int32_t TBaseObject::GetAttackPower(int32_t nBasePower, int32_t nPower) {
  // A negative width becomes 0, and the top is one below the int32_t maximum so that range + 1
  // cannot overflow.
  const int32_t range = std::clamp(nPower, 0, std::numeric_limits<int32_t>::max() - 1);
  int64_t power;
  if (nLuck > 0) {
    // Luck raises the chance of a full hit: 1 in 9 at luck 1, 1 in 5 at luck 5, and every time
    // from luck 9 on. Otherwise the roll is even over the range.
    if (Random(10 - std::min(9, nLuck)) == 0)
      power = int64_t{range} + nBasePower;
    else
      power = int64_t{Random(range + 1)} + nBasePower;
  } else {
    power = int64_t{Random(range + 1)} + nBasePower;
    // Bad luck works the other way: at -1, one roll in 9 drops to the plain minimum.
    if (nLuck < 0 && Random(10 - std::max(0, -nLuck)) == 0) power = nBasePower;
  }
  if (btRaceServer == RC_PLAYOBJECT) {
    power = Round(static_cast<double>(power) * PowerRatePercent() / 100);
    if (WornEffects.boPowerItem) power = Round(static_cast<double>(power) * WornEffects.dPowerRate);
  } else if (btRaceServer == RC_HEROOBJECT && WornEffects.boPowerItem) {
    power = Round(static_cast<double>(power) * WornEffects.dPowerRate);
  }
  // Brought back to 32 bits first, so the colour multiplication below fits in 64 bits.
  power = saturate<int32_t>(power);
  // The colour index counts from 0, so the first colour strikes with the plain power.
  if (boColorCycling)
    power = power * (int64_t{nColorIndex} + 1);
  else if (boFixColor)
    power = power * (int64_t{nFixColorIndex} + 1);
  return saturate<int32_t>(power);
}

void TBaseObject::AddJobSkill(int nKind) {
  const std::string* name = job_skill_name(nKind);
  if (!name || !GameData) return;
  const TMagic* magic = GameData->FindMagicByName(*name);
  if (!magic) return;
  // Prevents a second entry, since RecalcAbility calls this on every rebuild while the item is
  // worn.
  if (HasMagic(magic->MagId)) return;
  auto* learned = new TUserMagic;
  learned->MagicInfo = magic;
  learned->wMagIdx = magic->MagId;
  learned->btLevel = 1;
  // The list now holds the only lasting pointer to this allocation; DelJobSkill frees it when the
  // skill is taken away.
  MagicList.Add(learned);
  if (btRaceServer == RC_PLAYOBJECT) NotifyMagicAdded(learned);
}

void TBaseObject::DelJobSkill(int nKind) {
  if (btRaceServer != RC_PLAYOBJECT) return;
  // The job that learns the skill itself keeps it.
  if ((nKind == 1 && btJob == 1) || (nKind == 2 && btJob == 2)) return;
  const std::string* name = job_skill_name(nKind);
  if (!name || name->empty()) return;
  for (int i = 0; i < MagicList.Count(); ++i) {
    TUserMagic* magic = MagicList[i];
    if (!magic->MagicInfo || !same_text(magic->MagicInfo->MagName.view(), *name)) continue;
    // The notice and the clearing of SkillMagics both need the entry while it still exists, so
    // they come before the delete; otherwise a slot could keep a pointer to freed memory.
    NotifyMagicRemoved(magic);
    std::replace(std::begin(SkillMagics), std::end(SkillMagics), magic, static_cast<TUserMagic*>(nullptr));
    MagicList.Delete(i);
    delete magic;
    return;
  }
}

// With a base of 100, a rate of 16, level 30 and a level count of 50, the need is 100 + 30 * 15 +
// 50 = 600. At a rate of 1 the slave's own level no longer matters.
int32_t TBaseObject::SlaveExpNeeded() const {
  constexpr int kCountedSlaveLevels = 7;  // levels 0 to 6 have a count of their own
  const int64_t count = btSlaveExpLevel < kCountedSlaveLevels ? Config.MonUpLvNeedKillCount[btSlaveExpLevel] : 0;
  return saturate<int32_t>(int64_t{Config.nMonUpLvNeedKillBase} +
                           int64_t{Ability.Level} * (int64_t{Config.nMonUpLvRate} - 1) + count);
}

void TBaseObject::GainSlaveExp(int32_t nCount) {
  add_to(nKillMonCount, nCount);
  const int32_t need = SlaveExpNeeded();
  // The count must exceed the need; reaching it exactly is not enough.
  if (nKillMonCount <= need) return;
  // Subtracted before the cap is checked, so a slave at its highest level still uses up its kills.
  // What remains carries over, and one call raises the level by one at most.
  nKillMonCount -= need;
  // The cap follows the make level: 0 allows level 1, and 2 allows level 5. The second test keeps
  // the uint8_t from wrapping to 0.
  if (btSlaveExpLevel >= 2 * btSlaveMakeLevel + 1 || btSlaveExpLevel == std::numeric_limits<uint8_t>::max()) return;
  ++btSlaveExpLevel;
  RecalcAbility();
  RefNameColor();
}

uint32_t TBaseObject::KillExpForLevelGap(int nVictimLevel, uint32_t nExp) const {
  int64_t exp = nExp;
  const int gap = Ability.Level - nVictimLevel - 10;
  // Each level of gap beyond 10 takes a fifteenth away. A level 40 killer of a level 25 victim has
  // a gap of 5, so 150 becomes 100; from a gap of 15 on, the minimum of 1 is left.
  if (!Config.boHighLevelKillMonFixExp && gap >= 0) exp -= Round(nExp / 15.0 * gap);
  return saturate<uint32_t>(std::max<int64_t>(1, exp));
}

void TBaseObject::UseLamp() {
  try {
    TUserItem& lamp = UseItems[kRightHandSlot];
    if (lamp.wStdIdx == 0) return;
    const TStdItem* std_item = find_std_item(lamp.wStdIdx);
    if (!std_item || std_item->Source != 0) return;
    const uint16_t old_dura = lamp.Dura;
    // With the setting off the lamp does not wear, but one that is already at 0 is still removed
    // below.
    if (Config.boDecLampDura && lamp.Dura > 0) --lamp.Dura;
    if (lamp.Dura == 0) {
      // The item is reported while its data is still there; the next line blanks the slot.
      SendDelItem(&lamp);
      lamp = TUserItem{};
      nLight = 0;
      SendRefMsg(RM_CHANGELIGHT, 0, 0, 0, 0, "");
      SendMsg(this, RM_LAMPCHANGEDURA, 0, 0, 0, 0, {});
      // With the slot blank, the rebuild drops the lamp's weight and bonuses.
      RecalcAbility();
      return;
    }
    // The client hears of wear only when the rounded thousands change, as from 1500 to 1499 (2 to
    // 1), and not on each tick.
    if (Round(old_dura / 1000.0) != Round(lamp.Dura / 1000.0))
      SendMsg(this, RM_LAMPCHANGEDURA, 0, lamp.Dura, 0, 0, {});
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TBaseObject::UseLamp");
  }
}
