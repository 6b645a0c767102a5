/*
 * Writes one TMagic field by field in a fixed order, so the layout does not depend on struct
 * padding. The unused bytes are written too, which keeps the later fields in their places.
 */
#include "data/magic.h"

#include "platform/binary.h"

void WriteMagic(ByteWriter& w, const TMagic& Magic) {
  w.u16(Magic.MagId);
  w.short_string(Magic.MagName.view(), 12);
  w.u8(Magic.EffectType);
  w.u8(Magic.Effect);
  w.u8(Magic.Unused17);
  w.u16(Magic.Spell);
  w.u16(Magic.Power);
  w.bytes(Magic.NeedL, sizeof(Magic.NeedL));
  w.bytes(Magic.Unused26, sizeof(Magic.Unused26));
  for (int32_t train : Magic.LTrain) w.i32(train);
  w.u8(Magic.LevelCount);
  w.u8(Magic.Job);
  w.bytes(Magic.Unused46, sizeof(Magic.Unused46));
  w.i32(Magic.Delay);
  w.u8(Magic.DefSpell);
  w.u8(Magic.DefPower);
  w.u16(Magic.MaxPower);
  w.u8(Magic.DefMaxPower);
  w.short_string(Magic.Descr.view(), 18);
}
