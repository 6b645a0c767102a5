#pragma once
// The player-like monster: a creature that looks and fights like a player character. It comes
// from the monster table as race 150 (its looks, equipment and magics from a setup file named
// after the monster), as a follower a script summons, or as a copy of a player made by the clone
// magic. Its upkeep (potions, picking up for its master, crowding) and movement are in
// play_monster_turn.cpp, its setup file in play_monster_setup.cpp, its fighting by job in
// play_monster_fight.cpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/base_object.h"
#include "engine/actor_classes.h"

struct TVisibleMapItem;

class TPlayMonster : public TBaseObject, public TPlayMonsterSetup {
public:
  TPlayMonster();

  // The setup (LoadPlayMonsterSetup), then the job's magic ids; a wizard or taoist without its
  // main magics cannot use magic.
  void InitSetup() override;
  bool SetUseItem(const TUserItem& UserItem, int nSlot) override;
  // At its death each worn item falls one time in nDieDropUseItemRate.
  int32_t DieDropUseItemRate() const override { return nDieDropUseItemRate; }
  // A copy of a player drops none of its worn items: they were remade from the player's.
  void DropUseItems(TBaseObject* BaseObject) override;

  // The struck notice addressed to itself goes to its own OnStruck; the rest to the actor core.
  bool Operate(TProcessMessage& ProcessMsg) override;
  void Run() override;
  void DelTargetCreat() override;
  void SetTargetXY(int32_t nX, int32_t nY) override;
  // A run when the point is 3 or more cells away, else (or when the run fails) a walk that turns
  // round until it moves.
  virtual void StepToTargetXY(int32_t nX, int32_t nY);
  void Wander() override;
  void Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) override;
  void OnStruck(TBaseObject* AttackBaseObject) override;

  // --- Setup ---
  // A follower or copy gets its job's bag; a monster of the table reads its setup file.
  void LoadPlayMonsterSetup();
  // The setup file of a monster name, or empty when the name cannot be a file name.
  static std::string SetupFilePath(std::string_view sMonName);

  // --- Upkeep ---
  bool CheckCrowded();
  bool CanUseMagic() const;
  bool NeedSkillCheck();
  void SearchTarget();
  void AutoEatPotion();
  // Uses the first potion of the kind (0 HP, 1 MP), else a bundle of them, else a sun potion.
  bool EatPotion(int nKind);
  // Uses the bag item at the index; true when it had an effect (it is then gone).
  bool UseBagItem(int nIndex);
  bool WantPickUp();
  bool PickUpItems(int64_t dwInterval);
  // Takes the item of the view entry from its cell: gold to the master, its own potions into its
  // bag, anything else into the master's bag.
  bool PlayMonPickUpAt(const TVisibleMapItem& Seen);

  // --- Fighting ---
  bool PlayMonAttackStep();
  bool UseMagic(int32_t nMagId);
  bool PlayMonCast(TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target);
  // Proper targets within a city-block range, or in the band of a direction; both stop at 3.
  int CountNear(int32_t nX, int32_t nY, int32_t nRange);
  int CountTargetsInLine(int32_t nX, int32_t nY, int32_t nRange, int nDir);
  void KeepDistance();
  void Approach();
  bool AttackTarget(uint16_t wMode);
  bool HasAmulet(bool boPoison) const;
  int FindAmulet(bool boPoison) const;
  void PutOnAmulet(bool boPoison);
  TUserMagic* FindMagic(int32_t nMagId) const;

  int64_t dwCrowdCheckTick = 0;
  uint8_t boCrowded = 0;
  int32_t nTargetX = -1;
  int32_t nTargetY = -1;
  uint8_t boAllowPickUp = 1;
  int64_t dwPickUpTick = 0;
  int16_t wHitMode = 0;
  int64_t dwSkillCheckTick = 0;
  uint8_t boMagicReady = 1;
  int64_t dwMagicReadyTick = 0;
  int32_t nDieDropUseItemRate = 100;
  int16_t wMag11 = 0, wMag24 = 0, wMag33 = 0, wMag47 = 0, wMag31 = 0;  // wizard
  int16_t wMag6 = 0, wMag13 = 0, wMag15 = 0, wMag29 = 0, wMag38 = 0;   // taoist
  int16_t wMag26 = 0, wMag12 = 0, wMag25 = 0;                          // warrior

private:
  bool proper(TBaseObject* Actor);
  bool warrior_attack();
  bool wizard_attack();
  bool taoist_attack();
  int32_t wizard_choice();
  int32_t taoist_choice();
  bool escape_point(int32_t& nX, int32_t& nY);
  bool escape_in(uint8_t btDir, int32_t& nX, int32_t& nY);
};
