#pragma once
// The character record as the database server stores it: 3164 bytes, little-endian, exchanged in
// save requests and load replies. THumanRcd holds its fields by meaning; EncodeHumanRcd and
// DecodeHumanRcd turn it into the stored bytes and back through one table of field offsets, so
// the saving and the loading side can never disagree on a position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/items.h"
#include "shared/short_string.h"

inline constexpr size_t kHumanRcdSize = 3164;
inline constexpr int kRcdWornSlots = 13;
inline constexpr int kRcdBagItems = 46;
inline constexpr int kRcdMagics = 20;
inline constexpr int kRcdStorageItems = 46;
inline constexpr int kRcdStatusTimers = 12;
inline constexpr int kRcdBonusValues = 10;
inline constexpr int kRcdQuestFlagBytes = 128;

// One learned magic as the record keeps it: without its link to the magic table.
struct TSavedMagic {
  uint16_t wMagIdx = 0;  // magic id; 0 = empty
  uint8_t btLevel = 0;
  uint8_t btKey = 0;
  int32_t nTranPoint = 0;
  friend bool operator==(const TSavedMagic&, const TSavedMagic&) = default;
};
inline constexpr size_t kSavedMagicSize = 8;

// Byte positions in the stored record. Everything not named here is zero.
namespace HumanRcdOffset {
inline constexpr size_t HeroMark = 2;
inline constexpr size_t CharName = 28;       // string[14]
inline constexpr size_t MapName = 43;        // string[16]
inline constexpr size_t CurrX = 60;
inline constexpr size_t CurrY = 62;
inline constexpr size_t Direction = 64;
inline constexpr size_t Hair = 65;
inline constexpr size_t Gender = 66;
inline constexpr size_t Job = 67;
inline constexpr size_t Gold = 68;
inline constexpr size_t Level = 72;
inline constexpr size_t HP = 84;
inline constexpr size_t MP = 86;
inline constexpr size_t MaxHP = 88;
inline constexpr size_t MaxMP = 90;
inline constexpr size_t Exp = 96;
inline constexpr size_t MaxExp = 100;
inline constexpr size_t Weight = 104;
inline constexpr size_t MaxWeight = 106;
inline constexpr size_t WearWeight = 108;
inline constexpr size_t MaxWearWeight = 109;
inline constexpr size_t HandWeight = 110;
inline constexpr size_t MaxHandWeight = 111;
inline constexpr size_t StatusTimes = 112;   // uint16[12]
inline constexpr size_t HomeMap = 136;       // string[16]
inline constexpr size_t HomeX = 154;
inline constexpr size_t HomeY = 156;
inline constexpr size_t DearName = 158;      // string[14]
inline constexpr size_t MasterName = 173;    // string[14]
inline constexpr size_t IsMaster = 188;
inline constexpr size_t CreditPoint = 189;
inline constexpr size_t StoragePwd = 192;    // string[7]
inline constexpr size_t ReLevel = 200;
inline constexpr size_t BonusAbil = 204;     // uint16[10]
inline constexpr size_t BonusPoint = 224;
inline constexpr size_t GameGold = 228;
inline constexpr size_t GamePoint = 232;
inline constexpr size_t PayMentPoint = 236;
inline constexpr size_t PkPoint = 244;
inline constexpr size_t AllowGroup = 248;
inline constexpr size_t LogonCount = 249;
inline constexpr size_t AttackMode = 250;
inline constexpr size_t IncHealth = 251;
inline constexpr size_t IncSpell = 252;
inline constexpr size_t IncHealing = 253;
inline constexpr size_t FightZoneDieCount = 254;
inline constexpr size_t Account = 255;       // string[10]
inline constexpr size_t ActorValue1 = 266;
inline constexpr size_t ActorValue2 = 267;
inline constexpr size_t PlayerValue = 268;
inline constexpr size_t Contribution = 269;
inline constexpr size_t HungerStatus = 271;
inline constexpr size_t AllowGuildReCall = 275;
inline constexpr size_t GroupRcallTime = 276;
inline constexpr size_t BodyLuck = 278;      // float64
inline constexpr size_t AllowGroupReCall = 286;
inline constexpr size_t Died = 295;
inline constexpr size_t GraduateCount = 296;
inline constexpr size_t HasHero = 298;
inline constexpr size_t HeroMode = 300;
inline constexpr size_t HeroName = 301;      // string[14]
inline constexpr size_t QuestFlag = 356;     // 128 bytes
inline constexpr size_t WornItems = 484;     // 9 items: slots 0, 1, 2, 4, 3, 5, 6, 7, 8
inline constexpr size_t BagItems = 700;      // 46 items
inline constexpr size_t Magics = 1804;       // 20 saved magics
inline constexpr size_t StorageItems = 1964; // 46 items
inline constexpr size_t WornItemsEx = 3068;  // 4 items: slots 9 to 12
}  // namespace HumanRcdOffset

static_assert(HumanRcdOffset::MapName == HumanRcdOffset::CharName + 15);
static_assert(HumanRcdOffset::CurrX == HumanRcdOffset::MapName + 17);
static_assert(HumanRcdOffset::HomeMap == HumanRcdOffset::StatusTimes + 2 * kRcdStatusTimers);
static_assert(HumanRcdOffset::MasterName == HumanRcdOffset::DearName + 15);
static_assert(HumanRcdOffset::IsMaster == HumanRcdOffset::MasterName + 15);
static_assert(HumanRcdOffset::BonusPoint == HumanRcdOffset::BonusAbil + 2 * kRcdBonusValues);
static_assert(HumanRcdOffset::ActorValue1 == HumanRcdOffset::Account + 11);
static_assert(HumanRcdOffset::HeroName + 15 <= HumanRcdOffset::QuestFlag);
static_assert(HumanRcdOffset::WornItems == HumanRcdOffset::QuestFlag + kRcdQuestFlagBytes);
static_assert(HumanRcdOffset::BagItems == HumanRcdOffset::WornItems + 9 * sizeof(TUserItem));
static_assert(HumanRcdOffset::Magics == HumanRcdOffset::BagItems + kRcdBagItems * sizeof(TUserItem));
static_assert(HumanRcdOffset::StorageItems == HumanRcdOffset::Magics + kRcdMagics * kSavedMagicSize);
static_assert(HumanRcdOffset::WornItemsEx == HumanRcdOffset::StorageItems + kRcdStorageItems * sizeof(TUserItem));
static_assert(kHumanRcdSize == HumanRcdOffset::WornItemsEx + 4 * sizeof(TUserItem));

// Where a worn slot (0 to 12) lies in the record: slots 3 and 4 trade places.
constexpr size_t HumanRcdWornOffset(int slot) {
  if (slot >= 9) return HumanRcdOffset::WornItemsEx + static_cast<size_t>(slot - 9) * sizeof(TUserItem);
  const int position = slot == 3 ? 4 : slot == 4 ? 3 : slot;
  return HumanRcdOffset::WornItems + static_cast<size_t>(position) * sizeof(TUserItem);
}
static_assert(HumanRcdWornOffset(3) == 580 && HumanRcdWornOffset(4) == 556 && HumanRcdWornOffset(9) == 3068);

// The record's content. Lists are fixed arrays as stored: an item with serial 0 and a magic
// with id 0 are empty entries. The worn items are held by slot; the stored order is the
// serializer's business.
struct THumanRcd {
  uint8_t btHeroMark = 0;  // 1 for a hero's record
  ShortString<14> sCharName;
  ShortString<16> sMapName;
  int16_t nCurrX = 0;
  int16_t nCurrY = 0;
  uint8_t btDirection = 0;
  uint8_t btHair = 0;
  uint8_t btGender = 0;
  uint8_t btJob = 0;
  int32_t nGold = 0;
  uint16_t wLevel = 0;
  uint16_t wHP = 0;
  uint16_t wMP = 0;
  uint16_t wMaxHP = 0;
  uint16_t wMaxMP = 0;
  uint32_t dwExp = 0;
  uint32_t dwMaxExp = 0;
  uint16_t wWeight = 0;
  uint16_t wMaxWeight = 0;
  uint8_t btWearWeight = 0;
  uint8_t btMaxWearWeight = 0;
  uint8_t btHandWeight = 0;
  uint8_t btMaxHandWeight = 0;
  uint16_t wStatusTimeArr[kRcdStatusTimers] = {};
  ShortString<16> sHomeMap;
  uint16_t wHomeX = 0;
  uint16_t wHomeY = 0;
  ShortString<14> sDearName;
  ShortString<14> sMasterName;
  uint8_t boMaster = 0;
  uint8_t btCreditPoint = 0;
  ShortString<7> sStoragePwd;
  uint8_t btReLevel = 0;
  uint16_t BonusAbil[kRcdBonusValues] = {};
  int32_t nBonusPoint = 0;
  int32_t nGameGold = 0;
  int32_t nGamePoint = 0;
  int32_t nPayMentPoint = 0;
  int32_t nPkPoint = 0;
  uint8_t boAllowGroup = 0;
  uint8_t btLogonCount = 0;  // raised by one at each logon
  uint8_t btAttatckMode = 0;
  uint8_t btIncHealth = 0;
  uint8_t btIncSpell = 0;
  uint8_t btIncHealing = 0;
  uint8_t btFightZoneDieCount = 0;
  ShortString<10> sAccount;
  uint8_t btActorValue1 = 0;  // low bytes of two actor values kept with the character
  uint8_t btActorValue2 = 0;
  uint8_t btPlayerValue = 0;
  uint16_t wContribution = 0;
  int32_t nHungerStatus = 0;
  uint8_t boAllowGuildReCall = 0;
  uint16_t wGroupRcallTime = 0;
  double dBodyLuck = 0;
  uint8_t boAllowGroupReCall = 0;
  uint8_t boDied = 0;
  uint16_t wGraduateCount = 0;
  uint8_t boHasHero = 0;
  uint8_t btHeroMode = 0;
  ShortString<14> sHeroName;
  uint8_t QuestFlag[kRcdQuestFlagBytes] = {};
  TUserItem UseItems[kRcdWornSlots] = {};
  TUserItem BagItems[kRcdBagItems] = {};
  TSavedMagic Magics[kRcdMagics] = {};
  TUserItem StorageItems[kRcdStorageItems] = {};
};

// The 3164 stored bytes; every byte without a field is zero.
std::string EncodeHumanRcd(const THumanRcd& rcd);
// Reads a stored record; false (out untouched) unless bytes holds exactly one record. Length
// bytes larger than their field are cut to it, and a text is never cut inside a character.
bool DecodeHumanRcd(std::string_view bytes, THumanRcd& out);

// The low byte of a counter the record keeps in one byte: values beyond 255 are kept as 255
// rather than wrapping, negative ones as 0.
constexpr uint8_t SaturatedByte(int64_t v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v); }
