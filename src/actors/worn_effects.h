#pragma once
// The special effects of worn items. Every rebuild of the working abilities clears them and sets
// them again from the items worn; combat, death, revival, spells and commands read them.
#include <cstdint>

struct TWornEffects {
  uint8_t boHideItem = 0;          // 111: invisible while worn
  uint8_t boTimedCommandItem = 0;  // 112: a player command with its own waiting time
  uint8_t boAttackEffectItem = 0;  // 113: read by the physical attack
  uint8_t boRevivalItem = 0;       // 114: revives once its waiting time has passed
  uint8_t boFireBallItem = 0;      // 115: grants the fire-ball skill
  uint8_t boHealingItem = 0;       // 116: grants the healing skill
  uint8_t boDeathItemsItem = 0;    // 117, 170: read when worn and bag items are handled at death
  uint8_t boMagicShieldItem = 0;   // 118: MP takes damage before HP
  uint8_t boMuscleItem = 0;        // 119: doubles the weight limits
  uint8_t boFastTrainItem = 0;     // 120: triples magic training points
  uint8_t boLocateItem = 0;        // 121: the command that tells where a player is
  uint8_t boParalysisItem = 0;     // 139: read by the paralysis spells
  uint8_t boDieItem = 0;           // 140: read by the death handling
  uint8_t boExpItem = 0;           // 141, 182: experience rate below
  uint8_t boPowerItem = 0;         // 142, 183: power rate below
  uint8_t boPierceShieldItem = 0;  // 143: pierces the victim's magic shield
  uint8_t boNoRevivalItem = 0;     // 144: the victim does not revive
  uint8_t boGuildRecallItem = 0;   // 145: the guild recall command
  uint8_t boScatterBagItem = 0;    // 171: read when the bag is scattered at death
  uint8_t boDropUseItem = 0;       // 172: read when worn items are dropped at death
  double dExpRate = 0;
  double dPowerRate = 0;
  uint32_t nPKDieLostExp = 0;      // 180: experience lost at a PK death
  int32_t nPKDieLostLevel = 0;     // 181: levels lost at a PK death
  int32_t nMpToHp = 0;             // 133-135: MP turned into HP
  int32_t nAttackBonus = 0;        // 136-138: read by the physical attack
};
