/*
 * Narrows an ability record to the form older clients take and writes it out. All capping happens
 * in MakeOldAbility; WriteOldAbility only lays out the bytes.
 */
#include "actors/ability.h"

#include "platform/binary.h"

namespace {
// A bare cast would wrap, turning 300 into 44; this gives 255.
uint8_t capped(uint16_t v) { return v > 255 ? 255 : static_cast<uint8_t>(v); }
}  // namespace

TOldAbility MakeOldAbility(const TAbility& a) {
  TOldAbility o;
  o.Level = a.Level;
  o.AC = OldAbilityPair(a.AC);
  o.MAC = OldAbilityPair(a.MAC);
  o.DC = OldAbilityPair(a.DC);
  o.MC = OldAbilityPair(a.MC);
  o.SC = OldAbilityPair(a.SC);
  o.HP = a.HP;
  o.MP = a.MP;
  o.MaxHP = a.MaxHP;
  o.MaxMP = a.MaxMP;
  o.Exp = a.Exp;
  o.MaxExp = a.MaxExp;
  o.Weight = a.Weight;
  o.MaxWeight = a.MaxWeight;
  o.WearWeight = capped(a.WearWeight);
  o.MaxWearWeight = capped(a.MaxWearWeight);
  o.HandWeight = capped(a.HandWeight);
  o.MaxHandWeight = capped(a.MaxHandWeight);
  return o;
}

void WriteOldAbility(ByteWriter& w, const TOldAbility& a) {
  for (uint16_t v : {a.Level, a.AC, a.MAC, a.DC, a.MC, a.SC, a.HP, a.MP, a.MaxHP, a.MaxMP}) w.u16(v);
  // Ten words make 20 bytes; these four stand for Unused20 and bring Exp to offset 24.
  w.zeros(4);
  w.u32(a.Exp);
  w.u32(a.MaxExp);
  w.u16(a.Weight);
  w.u16(a.MaxWeight);
  for (uint8_t v : {a.WearWeight, a.MaxWearWeight, a.HandWeight, a.MaxHandWeight}) w.u8(v);
}
