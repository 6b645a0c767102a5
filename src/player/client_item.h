#pragma once
// The two wire forms of an item: TClientItem (68 bytes) for clients of the newer kind and
// TOldClientItem (52 bytes) for older ones, and the rules that build them from a bag item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/binary.h"
#include "shared/items.h"

struct TUserMagic;

struct TClientItem {
  TStdItem S;  // the standard item with the item's added values laid over it
  int32_t MakeIndex = 0;
  uint16_t Dura = 0;
  uint16_t DuraMax = 0;
};
static_assert(sizeof(TClientItem) == 68);
static_assert(offsetof(TClientItem, MakeIndex) == 60);
static_assert(offsetof(TClientItem, Dura) == 64);
static_assert(offsetof(TClientItem, DuraMax) == 66);

struct TOldClientItem {
  TOldStdItem S;  // abilities capped at 255 each, requirement kind and value as their low bytes
  int32_t MakeIndex = 0;
  uint16_t Dura = 0;
  uint16_t DuraMax = 0;
};
static_assert(sizeof(TOldClientItem) == 52);
static_assert(offsetof(TOldClientItem, MakeIndex) == 44);
static_assert(offsetof(TOldClientItem, Dura) == 48);
static_assert(offsetof(TOldClientItem, DuraMax) == 50);

constexpr size_t kClientItemSize = 68;
constexpr size_t kOldClientItemSize = 52;

void WriteClientItem(ByteWriter& w, const TClientItem& item);
void WriteOldClientItem(ByteWriter& w, const TOldClientItem& item);

// What a notice does with the item: one that adds it to the bag shows a jewel's glow (shape 130
// when its added-value byte 8 is set, else 0); the others show the item's own shape. A kind-50
// item carries " #" and its durability after its name, except in a storage list.
enum class TClientItemUse : uint8_t { Show, Add, Stored };

// The client records of a bag item; false when its standard index names no standard item.
bool MakeClientItem(const TUserItem& UserItem, TClientItemUse Use, TClientItem& Out);
bool MakeOldClientItem(const TUserItem& UserItem, TClientItemUse Use, TOldClientItem& Out);
// The record in the client's form (long or short), coded; empty when there is no standard item.
std::string EncodeClientItem(const TUserItem& UserItem, bool boLong, TClientItemUse Use);

// A learned magic as the client receives it (84 bytes): hot key, training level, two bytes of
// padding (sent as 0), training points, then the magic's 76-byte row.
constexpr size_t kClientMagicSize = 84;
void WriteClientMagic(ByteWriter& w, const TUserMagic& UserMagic);
