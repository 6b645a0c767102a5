#pragma once
// The item records that bags, worn slots, storage, the market, the ground, merchants and the
// character record share. Their layouts are fixed: they are copied into files, onto the wire and
// into the plug-in interface.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/binary.h"
#include "shared/short_string.h"

// One concrete item.
struct TUserItem {
  int32_t MakeIndex = 0;     // serial number
  uint16_t wStdIdx = 0;      // 1-based index into the standard-item list; 0 = empty
  uint16_t Dura = 0;
  uint16_t DuraMax = 0;
  uint8_t btAddValue[14] = {};  // added values and state bytes; byte 13 = 1 marks a custom name
};
static_assert(sizeof(TUserItem) == 24);
static_assert(offsetof(TUserItem, MakeIndex) == 0);
static_assert(offsetof(TUserItem, wStdIdx) == 4);
static_assert(offsetof(TUserItem, Dura) == 6);
static_assert(offsetof(TUserItem, DuraMax) == 8);
static_assert(offsetof(TUserItem, btAddValue) == 10);

// One row of the standard-item table.
struct TStdItem {
  ShortString<14> Name;
  uint8_t StdMode = 0;
  uint8_t Shape = 0;
  uint8_t Weight = 0;
  uint8_t AniCount = 0;
  int8_t Source = 0;
  uint8_t Reserved = 0;
  uint8_t boGameLog = 0;
  uint16_t Looks = 0;
  uint16_t DuraMax = 0;
  uint8_t Unused26[2] = {};
  int32_t AC = 0;   // low word minimum, high word maximum (the same for the four below)
  int32_t MAC = 0;
  int32_t DC = 0;
  int32_t MC = 0;
  int32_t SC = 0;
  int32_t Need = 0;
  int32_t NeedLevel = 0;
  int32_t Price = 0;
};
static_assert(sizeof(TStdItem) == 60);
static_assert(offsetof(TStdItem, StdMode) == 15);
static_assert(offsetof(TStdItem, Source) == 19);
static_assert(offsetof(TStdItem, boGameLog) == 21);
static_assert(offsetof(TStdItem, Looks) == 22);
static_assert(offsetof(TStdItem, DuraMax) == 24);
static_assert(offsetof(TStdItem, AC) == 28);
static_assert(offsetof(TStdItem, MAC) == 32);
static_assert(offsetof(TStdItem, DC) == 36);
static_assert(offsetof(TStdItem, MC) == 40);
static_assert(offsetof(TStdItem, SC) == 44);
static_assert(offsetof(TStdItem, Need) == 48);
static_assert(offsetof(TStdItem, NeedLevel) == 52);
static_assert(offsetof(TStdItem, Price) == 56);

// The standard item as older clients receive it.
struct TOldStdItem {
  ShortString<14> Name;
  uint8_t StdMode = 0;
  uint8_t Shape = 0;
  uint8_t Weight = 0;
  uint8_t AniCount = 0;
  int8_t Source = 0;
  uint8_t Reserved = 0;
  uint8_t boGameLog = 0;
  uint16_t Looks = 0;
  uint16_t DuraMax = 0;
  uint16_t AC = 0;   // low byte min(255, low value), high byte min(255, high value)
  uint16_t MAC = 0;
  uint16_t DC = 0;
  uint16_t MC = 0;
  uint16_t SC = 0;
  uint8_t Need = 0;
  uint8_t NeedLevel = 0;
  uint8_t Padding38[2] = {};
  int32_t Price = 0;
};
static_assert(sizeof(TOldStdItem) == 44);
static_assert(offsetof(TOldStdItem, Looks) == 22);
static_assert(offsetof(TOldStdItem, AC) == 26);
static_assert(offsetof(TOldStdItem, SC) == 34);
static_assert(offsetof(TOldStdItem, Need) == 36);
static_assert(offsetof(TOldStdItem, Price) == 40);

inline uint16_t LoWord(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
inline uint16_t HiWord(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }
inline int32_t MakeLong(uint16_t lo, uint16_t hi) {
  return static_cast<int32_t>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

// Field-by-field little-endian forms of the records.
void WriteUserItem(ByteWriter& w, const TUserItem& item);
TUserItem ReadUserItem(ByteReader& r);
void WriteStdItem(ByteWriter& w, const TStdItem& item);
TStdItem ReadStdItem(ByteReader& r);
void WriteOldStdItem(ByteWriter& w, const TOldStdItem& item);
TOldStdItem ReadOldStdItem(ByteReader& r);
