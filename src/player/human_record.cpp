#include "player/human_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/game_data.h"
#include "player/play_object.h"
#include "shared/logs.h"
#include "shared/storage.h"

namespace {

// The first entries of a list into the record's slots; a list longer than the record holds is
// cut, and the cut is logged with the character's name so the loss can be traced.
template <typename Entry, typename List, typename Copy>
void save_list(const TPlayObject& player, const char* what, const List& list, Entry* slots, int capacity,
               Copy copy) {
  const int count = list.Count();
  for (int i = 0; i < count && i < capacity; ++i) slots[i] = copy(*list[i]);
  if (count > capacity)
    MainOutMessage("character " + player.sCharName.str() + ": " + std::to_string(count) + " " + what + ", only " +
                   std::to_string(capacity) + " saved");
}

TUserItem copy_item(const TUserItem& item) { return item; }

template <typename List>
void load_items(const TUserItem* slots, int capacity, List& list) {
  for (int i = 0; i < capacity; ++i)
    if (slots[i].MakeIndex != 0) list.Add(new TUserItem(slots[i]));
}

int32_t add_within_int32(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

template <size_t N, size_t M>
void assign(ShortString<N>& to, const ShortString<M>& from) {
  to = from.view();
}
template <typename T, size_t N, typename F>
void assign(T (&to)[N], const F (&from)[N]) {
  for (size_t i = 0; i < N; ++i) to[i] = static_cast<T>(from[i]);
}
template <typename T, typename F>
void assign(T& to, const F& from) {
  to = static_cast<T>(from);
}

// Copies each field between the player and the record, from the first argument to the second
// when saving and back when loading.
struct ToRecord {
  template <typename P, typename R>
  void operator()(const P& player, R& record) const {
    assign(record, player);
  }
};
struct FromRecord {
  template <typename P, typename R>
  void operator()(P& player, const R& record) const {
    assign(player, record);
  }
};

// The fields that travel unchanged both ways (numbers keep their low bytes or words). The
// experience fields lie unaligned in the packed ability record, so they are copied by value.
template <typename Player, typename Rcd, typename Copy>
void copy_plain_fields(Player& p, Rcd& r, Copy copy) {
  copy(p.sCharName, r.sCharName);
  copy(p.sMapName, r.sMapName);
  copy(p.nCurrX, r.nCurrX);
  copy(p.nCurrY, r.nCurrY);
  copy(p.btDirection, r.btDirection);
  copy(p.btHair, r.btHair);
  copy(p.btGender, r.btGender);
  copy(p.btJob, r.btJob);
  copy(p.nGold, r.nGold);
  copy(p.Ability.Level, r.wLevel);
  copy(p.Ability.MaxHP, r.wMaxHP);
  copy(p.Ability.MaxMP, r.wMaxMP);
  copy(p.Ability.Weight, r.wWeight);
  copy(p.Ability.MaxWeight, r.wMaxWeight);
  copy(p.Ability.WearWeight, r.btWearWeight);
  copy(p.Ability.MaxWearWeight, r.btMaxWearWeight);
  copy(p.Ability.HandWeight, r.btHandWeight);
  copy(p.Ability.MaxHandWeight, r.btMaxHandWeight);
  copy(p.wStatusTimeArr, r.wStatusTimeArr);
  copy(p.sHomeMap, r.sHomeMap);
  copy(p.nHomeX, r.wHomeX);
  copy(p.nHomeY, r.wHomeY);
  copy(p.sDearName, r.sDearName);
  copy(p.sMasterName, r.sMasterName);
  copy(p.boMaster, r.boMaster);
  copy(p.btRenownPoints, r.btCreditPoint);
  copy(p.sBankPassword, r.sStoragePwd);
  copy(p.btReLevel, r.btReLevel);
  copy(p.BonusAbil, r.BonusAbil);
  copy(p.nBonusPoint, r.nBonusPoint);
  copy(p.nGameGold, r.nGameGold);
  copy(p.nGamePoint, r.nGamePoint);
  copy(p.nPayMentPoint, r.nPayMentPoint);
  copy(p.nPkPoint, r.nPkPoint);
  copy(p.btLogonCount, r.btLogonCount);
  copy(p.btAttatckMode, r.btAttatckMode);
  copy(p.sAccount, r.sAccount);
  copy(p.nRecordValue1, r.btActorValue1);
  copy(p.nRecordValue2, r.btActorValue2);
  copy(p.btPkResetMark, r.btPlayerValue);
  copy(p.wContribution, r.wContribution);
  copy(p.nHungerStatus, r.nHungerStatus);
  copy(p.boAllowGuildReCall, r.boAllowGuildReCall);
  copy(p.wGroupRcallTime, r.wGroupRcallTime);
  copy(p.boAllowGroupReCall, r.boAllowGroupReCall);
  copy(p.boDied, r.boDied);
  copy(p.nGraduateCount, r.wGraduateCount);
  copy(p.boHasHero, r.boHasHero);
  copy(p.sHeroName, r.sHeroName);
  copy(p.QuestFlag, r.QuestFlag);
  copy(p.UseItems, r.UseItems);
}

}  // namespace

void TPlayObject::IncGameGold(int32_t nGold) { nGameGold = add_within_int32(nGameGold, nGold); }

void TPlayObject::IncGamePoint(int32_t nPoint) { nGamePoint = add_within_int32(nGamePoint, nPoint); }

void TPlayObject::FillHumanRecord(THumanRcd& r) const {
  r.btHeroMark = 0;
  copy_plain_fields(*this, r, ToRecord{});
  // The stored HP and MP are the working ones; everything else comes from the base values.
  r.wHP = WAbility.HP;
  r.wMP = WAbility.MP;
  r.dwExp = Ability.Exp;
  r.dwMaxExp = Ability.MaxExp;
  r.boAllowGroup = boAllowGroup ? 1 : 0;
  // The pools and the death count have one byte each: beyond 255 they keep 255, not the low byte.
  r.btIncHealth = SaturatedByte(nIncHealth);
  r.btIncSpell = SaturatedByte(nIncSpell);
  r.btIncHealing = SaturatedByte(nIncHealing);
  r.btFightZoneDieCount = SaturatedByte(nFightZoneDieCount);
  r.dBodyLuck = duBodyLuck;
  save_list(*this, "bag items", ItemList, r.BagItems, kRcdBagItems, copy_item);
  save_list(*this, "magics", MagicList, r.Magics, kRcdMagics, [](const TUserMagic& m) {
    return TSavedMagic{m.wMagIdx, m.btLevel, m.btKey, m.nTranPoint};
  });
  save_list(*this, "storage items", StorageItemList, r.StorageItems, kRcdStorageItems, copy_item);
}

void LoadHumanRcd(TPlayObject& p, const THumanRcd& r) {
  copy_plain_fields(p, r, FromRecord{});
  p.Ability.HP = r.wHP;
  p.Ability.MP = r.wMP;
  p.Ability.Exp = r.dwExp != 0 ? r.dwExp : 1;
  p.Ability.MaxExp = r.dwMaxExp != 0 ? r.dwMaxExp : p.ExpForLevel(p.Ability.Level);
  p.sLogonMapName = r.sMapName.view();
  p.nLogonX = r.nCurrX;
  p.nLogonY = r.nCurrY;
  p.boStorageLocked = r.sStoragePwd.empty() ? 0 : 1;
  p.boAllowGroup = r.boAllowGroup != 0 ? 1 : 0;
  p.nIncHealth = r.btIncHealth;
  p.nIncSpell = r.btIncSpell;
  p.nIncHealing = r.btIncHealing;
  p.nFightZoneDieCount = r.btFightZoneDieCount;
  // A stored luck that is no number would poison every later sum; it reads as none.
  p.duBodyLuck = std::isfinite(r.dBodyLuck) ? r.dBodyLuck : 0;
  load_items(r.BagItems, kRcdBagItems, p.ItemList);
  for (const TSavedMagic& saved : r.Magics) {
    const TMagic* magic = GameData ? GameData->FindMagic(saved.wMagIdx) : nullptr;
    if (!magic) continue;
    auto* m = new TUserMagic;
    m->MagicInfo = magic;
    m->wMagIdx = saved.wMagIdx;
    // The level indexes the magic's per-level tables: a stored level beyond them is the highest.
    m->btLevel = std::min<uint8_t>(saved.btLevel, 3);
    if (saved.btLevel > 3)
      MainOutLimited("character record magic level", "character " + p.sCharName.str() + ": magic " +
                                                         std::to_string(saved.wMagIdx) + " level " +
                                                         std::to_string(saved.btLevel) + " read as 3");
    m->btKey = saved.btKey;
    m->nTranPoint = saved.nTranPoint;
    p.MagicList.Add(m);
  }
  load_items(r.StorageItems, kRcdStorageItems, p.StorageItemList);
  if (Storage) p.BigStorageList = Storage->FindOwner(p.sCharName.view());
}
