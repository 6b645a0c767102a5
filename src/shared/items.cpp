/*
 * Turns the item records to and from bytes one field at a time, so the result does not depend on
 * struct padding. Each writer has a reader that takes the same fields in the same order; a change
 * to one side must be made on the other, or the later fields shift. The two standard-item forms
 * share their head through templates and differ after it.
 */
#include "shared/items.h"

// 4 + 3 * 2 + 14 makes 24 bytes, the size of the struct.
void WriteUserItem(ByteWriter& w, const TUserItem& item) {
  w.i32(item.MakeIndex);
  w.u16(item.wStdIdx);
  w.u16(item.Dura);
  w.u16(item.DuraMax);
  w.bytes(item.btAddValue, sizeof item.btAddValue);
}

TUserItem ReadUserItem(ByteReader& r) {
  TUserItem item;
  item.MakeIndex = r.i32();
  item.wStdIdx = r.u16();
  item.Dura = r.u16();
  item.DuraMax = r.u16();
  r.bytes(item.btAddValue, sizeof item.btAddValue);
  return item;
}

namespace {

template <size_t N>
void write_name(ByteWriter& w, const ShortString<N>& s) {
  w.short_string(s.view(), N);
}

template <size_t N>
void read_name(ByteReader& r, ShortString<N>& s) {
  s = r.short_string(N);
}

// The first 26 bytes, the same in both forms of a standard item.
template <class Item>
void write_head(ByteWriter& w, const Item& item) {
  write_name(w, item.Name);
  // Source is signed and the list needs one element type; the cast sends -1 as 255, which
  // read_head takes back as signed.
  for (uint8_t b : {item.StdMode, item.Shape, item.Weight, item.AniCount, static_cast<uint8_t>(item.Source),
                    item.Reserved, item.boGameLog})
    w.u8(b);
  w.u16(item.Looks);
  w.u16(item.DuraMax);
}

template <class Item>
void read_head(ByteReader& r, Item& item) {
  read_name(r, item.Name);
  for (uint8_t* b : {&item.StdMode, &item.Shape, &item.Weight, &item.AniCount}) *b = r.u8();
  item.Source = r.i8();
  item.Reserved = r.u8();
  item.boGameLog = r.u8();
  item.Looks = r.u16();
  item.DuraMax = r.u16();
}

}  // namespace

void WriteStdItem(ByteWriter& w, const TStdItem& item) {
  write_head(w, item);
  // Fills offsets 26 and 27, so that AC starts at 28 as in the struct.
  w.zeros(2);
  for (int32_t v : {item.AC, item.MAC, item.DC, item.MC, item.SC, item.Need, item.NeedLevel, item.Price}) w.i32(v);
}

TStdItem ReadStdItem(ByteReader& r) {
  TStdItem item;
  read_head(r, item);
  r.skip(2);
  for (int32_t* f : {&item.AC, &item.MAC, &item.DC, &item.MC, &item.SC, &item.Need, &item.NeedLevel, &item.Price})
    *f = r.i32();
  return item;
}

void WriteOldStdItem(ByteWriter& w, const TOldStdItem& item) {
  write_head(w, item);
  for (uint16_t v : {item.AC, item.MAC, item.DC, item.MC, item.SC}) w.u16(v);
  w.u8(item.Need);
  w.u8(item.NeedLevel);
  // NeedLevel ends at offset 38; two filler bytes put Price at 40, for 44 in all.
  w.zeros(2);
  w.i32(item.Price);
}

TOldStdItem ReadOldStdItem(ByteReader& r) {
  TOldStdItem item;
  read_head(r, item);
  for (uint16_t* f : {&item.AC, &item.MAC, &item.DC, &item.MC, &item.SC}) *f = r.u16();
  item.Need = r.u8();
  item.NeedLevel = r.u8();
  r.skip(2);
  item.Price = r.i32();
  return item;
}
