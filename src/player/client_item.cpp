/*
 * Builds client records for items and writes them, and magics, field by field as bytes. An item
 * starts from a copy of its standard item with the added values applied, then gets its own name,
 * index and durability in a step both record forms share. EncodeClientItem runs the whole path of
 * make, write and encode, in the long or the old form.
 */
#include "player/client_item.h"

#include "actors/item_unit.h"
#include "actors/user_magic.h"
#include "data/magic.h"
#include "shared/codec.h"
#include "shared/game_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint8_t kDuraNamedKind = 50;  // shows its durability after its name
constexpr uint8_t kGlowShape = 130;

bool glows_when_added(uint8_t std_mode) {
  switch (std_mode) {
    case 15:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 26: return true;
    default: return false;
  }
}

// The steps both forms share once the standard item is in the record.
template <typename Record>
void finish(const TUserItem& item, TClientItemUse use, Record& out) {
  const TItemLookup* items = item_lookup();
  if (item.btAddValue[13] == 1 && items) {
    // An empty custom name leaves the standard one in place.
    const std::string custom = items->GetCustomItemName(item.MakeIndex, item.wStdIdx);
    if (!custom.empty()) out.S.Name = custom;
  }
  out.MakeIndex = item.MakeIndex;
  out.Dura = item.Dura;
  out.DuraMax = item.DuraMax;
  // Runs after the custom name is set, so the suffix lands on whichever name won: durability 7
  // appends " #7".
  if (out.S.StdMode == kDuraNamedKind && use != TClientItemUse::Stored) out.S.Name = out.S.Name.str() + " #" + std::to_string(item.Dura);
  // For these kinds an Add overwrites the standard shape even when there is no glow, setting it to
  // 0; other kinds and uses keep theirs.
  if (use == TClientItemUse::Add && glows_when_added(out.S.StdMode))
    out.S.Shape = item.btAddValue[8] != 0 ? kGlowShape : 0;
}

bool valued_std_item(const TUserItem& item, TStdItem& out) {
  const TStdItem* std_item = find_std_item(item.wStdIdx);
  if (!std_item) return false;
  // Works on a copy, so the shared standard item keeps its base values.
  out = *std_item;
  TItemUnit::GetItemAddValue(item, out);
  return true;
}

}  // namespace

void WriteClientItem(ByteWriter& w, const TClientItem& item) {
  WriteStdItem(w, item.S);
  w.i32(item.MakeIndex);
  w.u16(item.Dura);
  w.u16(item.DuraMax);
}

void WriteOldClientItem(ByteWriter& w, const TOldClientItem& item) {
  WriteOldStdItem(w, item.S);
  w.i32(item.MakeIndex);
  w.u16(item.Dura);
  w.u16(item.DuraMax);
}

bool MakeClientItem(const TUserItem& UserItem, TClientItemUse Use, TClientItem& Out) {
  Out = TClientItem{};
  if (!valued_std_item(UserItem, Out.S)) return false;
  finish(UserItem, Use, Out);
  return true;
}

bool MakeOldClientItem(const TUserItem& UserItem, TClientItemUse Use, TOldClientItem& Out) {
  Out = TOldClientItem{};
  TStdItem std_item;
  if (!valued_std_item(UserItem, std_item)) return false;
  // The added values must be in before this conversion, since finish does not apply them.
  Out.S = CopyStdItemToClientItem(std_item);
  finish(UserItem, Use, Out);
  return true;
}

std::string EncodeClientItem(const TUserItem& UserItem, bool boLong, TClientItemUse Use) {
  std::string bytes;
  ByteWriter w(bytes);
  if (boLong) {
    TClientItem item;
    // An unknown standard item gives an empty string, not an encoded blank record.
    if (!MakeClientItem(UserItem, Use, item)) return {};
    WriteClientItem(w, item);
  } else {
    TOldClientItem item;
    if (!MakeOldClientItem(UserItem, Use, item)) return {};
    WriteOldClientItem(w, item);
  }
  return EncodeBufferLocked(bytes.data(), static_cast<int>(bytes.size()));
}

void WriteClientMagic(ByteWriter& w, const TUserMagic& UserMagic) {
  w.u8(UserMagic.btKey);
  w.u8(UserMagic.btLevel);
  // Pads the two single bytes so that nTranPoint starts at offset 4.
  w.zeros(2);
  w.i32(UserMagic.nTranPoint);
  WriteMagic(w, *UserMagic.MagicInfo);
}
