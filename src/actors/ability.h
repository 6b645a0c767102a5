#pragma once
// A creature's abilities, and the bonuses its worn items add to them. The ability record is part
// of the character record and of the plug-in interface, so its layout is fixed.
#include <cstddef>
#include <cstdint>

class ByteWriter;

#pragma pack(push, 1)
struct TAbility {
  uint16_t Level = 0;
  int32_t AC = 0;   // low word minimum, high word maximum (the same for the four below)
  int32_t MAC = 0;
  int32_t DC = 0;
  int32_t MC = 0;
  int32_t SC = 0;
  uint16_t HP = 0;
  uint16_t MP = 0;
  uint16_t MaxHP = 0;
  uint16_t MaxMP = 0;
  uint32_t Exp = 0;
  uint32_t MaxExp = 0;
  uint16_t Weight = 0;
  uint16_t MaxWeight = 0;
  uint16_t WearWeight = 0;     // worn items other than weapon and right hand
  uint16_t MaxWearWeight = 0;
  uint16_t HandWeight = 0;     // weapon and right hand
  uint16_t MaxHandWeight = 0;
};
#pragma pack(pop)
static_assert(sizeof(TAbility) == 50);
static_assert(offsetof(TAbility, AC) == 2);
static_assert(offsetof(TAbility, MAC) == 6);
static_assert(offsetof(TAbility, DC) == 10);
static_assert(offsetof(TAbility, MC) == 14);
static_assert(offsetof(TAbility, SC) == 18);
static_assert(offsetof(TAbility, HP) == 22);
static_assert(offsetof(TAbility, MP) == 24);
static_assert(offsetof(TAbility, MaxHP) == 26);
static_assert(offsetof(TAbility, MaxMP) == 28);
static_assert(offsetof(TAbility, Exp) == 30);
static_assert(offsetof(TAbility, MaxExp) == 34);
static_assert(offsetof(TAbility, Weight) == 38);
static_assert(offsetof(TAbility, MaxWeight) == 40);
static_assert(offsetof(TAbility, WearWeight) == 42);
static_assert(offsetof(TAbility, MaxWearWeight) == 44);
static_assert(offsetof(TAbility, HandWeight) == 46);
static_assert(offsetof(TAbility, MaxHandWeight) == 48);

// A minimum/maximum pair packed as the ability records hold it.
constexpr int32_t AbilityPair(uint16_t low, uint16_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

// What the worn items add, collected again on every rebuild of the working abilities.
struct TAddAbility {
  uint16_t HP = 0;
  uint16_t MP = 0;
  int16_t HitPoint = 0;
  int16_t SpeedPoint = 0;
  int32_t AC = 0;
  int32_t MAC = 0;
  int32_t DC = 0;
  int32_t MC = 0;
  int32_t SC = 0;
  uint8_t UndeadPower = 0;  // extra damage against the undead
  int16_t AntiPoison = 0;
  int16_t PoisonRecover = 0;
  int16_t HealthRecover = 0;
  int16_t SpellRecover = 0;
  int16_t AntiMagic = 0;
  uint8_t Luck = 0;
  uint8_t UnLuck = 0;
  int16_t HitSpeed = 0;
  int8_t WeaponStrong = 0;
};

// The abilities as older clients receive them (40 bytes): each minimum/maximum pair in one word,
// the low byte the minimum and the high byte the maximum, each capped at 255.
struct TOldAbility {
  uint16_t Level = 0;
  uint16_t AC = 0;
  uint16_t MAC = 0;
  uint16_t DC = 0;
  uint16_t MC = 0;
  uint16_t SC = 0;
  uint16_t HP = 0;
  uint16_t MP = 0;
  uint16_t MaxHP = 0;
  uint16_t MaxMP = 0;
  uint8_t Unused20[4] = {};
  uint32_t Exp = 0;
  uint32_t MaxExp = 0;
  uint16_t Weight = 0;
  uint16_t MaxWeight = 0;
  uint8_t WearWeight = 0;  // the four weights below capped at 255
  uint8_t MaxWearWeight = 0;
  uint8_t HandWeight = 0;
  uint8_t MaxHandWeight = 0;
};
static_assert(sizeof(TOldAbility) == 40);
static_assert(offsetof(TOldAbility, HP) == 12);
static_assert(offsetof(TOldAbility, Exp) == 24);
static_assert(offsetof(TOldAbility, Weight) == 32);
static_assert(offsetof(TOldAbility, WearWeight) == 36);

// A minimum/maximum pair of the ability record in the older clients' one word.
constexpr uint16_t OldAbilityPair(int32_t pair) {
  const uint32_t v = static_cast<uint32_t>(pair);
  const uint32_t low = v & 0xFFFF;
  const uint32_t high = v >> 16;
  return static_cast<uint16_t>((low > 255 ? 255 : low) | ((high > 255 ? 255 : high) << 8));
}
TOldAbility MakeOldAbility(const TAbility& a);
// The 40 bytes, field by field.
void WriteOldAbility(ByteWriter& w, const TOldAbility& a);
