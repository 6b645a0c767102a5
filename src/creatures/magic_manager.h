#pragma once
// Spell casting: every cast of a player, a hero or a plug-in goes through TMagicManager::DoSpell,
// which tests the distance to the aimed point, shows the cast to the viewers, runs the magic's
// row of the dispatch table (spending amulets where the row says so), shows the effect and
// trains the caster. The manager installs itself as the actor core's spell engine while it lives.
//
// The dispatch table has one row per magic id: the routine, the builder of the values the
// routine takes besides the magic, the point and the target, the amulet the row spends, and which
// of the cast's values the routine may change for the effect message. The attack rows are
// registered here; a routine built elsewhere is registered with RegisterSpell, replacing the row
// that reserves its id (a reserved row answers false). Ids without a row go to the plug-in slot.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "actors/actor_hooks.h"
#include "actors/user_magic.h"
#include "korvane/plugin.h"

class TBaseObject;
class TMagicManager;

// One cast's working values, handed to a row's argument builder and routine.
struct TSpellCast {
  TMagicManager* Manager = nullptr;
  TBaseObject* Caster = nullptr;
  TUserMagic* UserMagic = nullptr;
  int32_t nTargetX = 0;
  int32_t nTargetY = 0;
  TBaseObject* Target = nullptr;
  bool boSpellFail = false;   // the cast counts as not made: no effect message, no training
  bool boSendEffect = true;   // the effect message (10120) goes out at the end
  // What the row's argument builder worked out (power or damage, seconds, range).
  int32_t nPower = 0;
  int32_t nSeconds = 0;
  int32_t nRange = 0;
};

using TSpellRoutine = bool (*)(TSpellCast& Cast);
using TSpellArgBuilder = void (*)(TSpellCast& Cast);

// What a row spends of the worn amulet before its routine: nothing; one use, after which a spent
// amulet is removed from slot 5; five uses, without the removal.
enum class TAmuletMode : uint8_t { None, OneUse, FiveUses };

// Which of the cast's values a routine may change for the effect message.
enum : uint8_t { kRefPoint = 1, kRefTarget = 2, kRefSendEffect = 4 };

struct TSpellRow {
  TSpellRoutine Routine = nullptr;  // none: the id is reserved for a routine not built yet
  TSpellArgBuilder Args = nullptr;  // none: the routine takes only the magic, the point and the target
  TAmuletMode Amulet = TAmuletMode::None;
  uint8_t Refs = 0;
};

// A plug-in's cast of an id without a row (TDoSpellHook) gets the manager, the caster, the learned
// magic, the point, the target and the two flags of the cast (spell failed, send effect), which
// it may change. Its answer is the routine's result.

class TMagicManager : public TSpellEngine {
public:
  // Registers the rows and installs the manager as the spell engine.
  TMagicManager();
  ~TMagicManager() override;
  TMagicManager(const TMagicManager&) = delete;
  TMagicManager& operator=(const TMagicManager&) = delete;

  // --- The spell engine ---
  bool CastsThroughDoSpell(const TUserMagic& UserMagic) override;
  // True when the cast was made (also when its routine found nothing to do); false when it was
  // refused, an amulet was missing or no routine took the id.
  bool DoSpell(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
               TBaseObject* Target) override;

  // --- The dispatch table ---
  void RegisterSpell(uint16_t wMagId, const TSpellRow& Row);
  // The row of an id, or none (the id then goes to the plug-in slot).
  const TSpellRow* FindSpell(uint16_t wMagId) const;
  // The plug-in slot; nullptr empties it.
  void SetHookDoSpell(TDoSpellHook Hook) { DoSpellHook = Hook; }
  TDoSpellHook DoSpellHook = nullptr;

  // The effect message of a cast (10120) of the magic at a point and a target (or none), from the
  // caster.
  static void SendSpellEffect(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t nX, int32_t nY,
                              const TBaseObject* Target);

  // --- Powers ---
  // Power + Random(MaxPower - Power).
  static int32_t MPow(const TUserMagic& UserMagic);
  // The power scaled by the training level, with the magic's added power.
  static int32_t GetPower(int32_t nPower, const TUserMagic& UserMagic);
  // The same with a third of the power kept whatever the training level.
  static int32_t GetPower13(int32_t nPower, const TUserMagic& UserMagic);
  // A roll within a packed pair (low word minimum, high word maximum).
  static uint16_t GetRPow(int32_t nPair);
  // The caster's roll of the magic's power on a packed pair of its working abilities.
  static int32_t RollPower(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t nPair);

  // --- Amulets ---
  // Worn slot 5, then 9: an amulet (kind 1 shape 5, kind 2 shape 2 or less) with nCount uses
  // left; the slot is given out.
  static bool CheckAmulet(TBaseObject* Actor, int32_t nCount, int nKind, int& nSlot);
  // Takes nCount uses from the amulet in the slot; a used-up amulet is gone.
  static void UseAmulet(TBaseObject* Actor, int32_t nCount, int nKind, int nSlot);
  // After a cast that spent one use: an amulet in slot 5 with less than one use left is gone.
  static void RemoveSpentAmulet(TBaseObject* Actor);

  // --- The attack routines ---
  // The bolts: the first four clear the target they miss.
  bool MagMakeFireball(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                       TBaseObject*& Target);
  bool MagMakeLighting(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                       TBaseObject*& Target);
  bool MagMakeFireCharm(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                        TBaseObject*& Target);
  bool MagMakeFireDay(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                      TBaseObject*& Target);
  bool MagHbFireBall(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                     TBaseObject*& Target);
  bool MagJointStrike(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                      TBaseObject*& Target);
  bool MagJointDrainStrike(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                           TBaseObject*& Target);
  bool MagJointDoubleDrain(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                           TBaseObject* Target);
  // The two-stage strike: a third of the power, then perhaps the full power and a paralysis.
  bool MabMabe(TBaseObject* Caster, TBaseObject* Target, int32_t nPower, int32_t nLevel, int32_t nTargetX,
               int32_t nTargetY);
  // The line spells from the caster toward the point; quick lightning moves the point to the
  // line's end.
  bool MagMakeHellFire(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                       TBaseObject* Target);
  bool MagMakeQuickLighting(TBaseObject* Caster, TUserMagic* UserMagic, int32_t& nTargetX, int32_t& nTargetY,
                            TBaseObject* Target);
  // Poison by the amulet, on one target or on every target around the point.
  bool MagLightening(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                     TBaseObject* Target);
  bool MagGroupAmyounsul(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                         TBaseObject* Target);
  // The areas around the point or the caster.
  bool MagGroupLightening(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                          TBaseObject* Target, bool& boSendEffect);
  bool MagGroupDeDing(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                      TBaseObject* Target);
  bool MagGroupStrikeSC(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                        TBaseObject* Target);
  bool MagBigExplosion(TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY, int32_t nRange);
  bool MagElecBlizzard(TBaseObject* Caster, int32_t nPower);
  bool MagGroupMb(TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target);
  // The fire wall of five cells, and the fire lines of a pattern (1 when it laid any).
  bool MagMakeFireCross(TBaseObject* Caster, int32_t nDamage, int32_t nSeconds, int32_t nX, int32_t nY);
  int32_t MagMakeSuperFireCross(TBaseObject* Caster, int32_t nDamage, int32_t nStepTime, int32_t nUnused1,
                                int32_t nUnused2, int32_t nPattern);
  // The joint magics that a player casts with its hero.
  bool MagJointLineStrike(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nPower);
  bool MagJointPoisonArea(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                          TBaseObject* Target);
  bool MagJointBlast(TBaseObject* Caster, int32_t nPower);

  // --- The support routines ---
  // Healing: the caster itself when there is no target (the point becomes its cell).
  bool MagTreatment(TBaseObject* Caster, TUserMagic* UserMagic, int32_t& nTargetX, int32_t& nTargetY,
                    TBaseObject*& Target);
  bool MagBigHealing(TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY);
  bool MagMakeUnTreatment(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                          TBaseObject*& Target);
  bool MagMakeLivePlayObject(TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target);
  // Transparency: the monsters near the actor that hunt it lose it, then the actor's own part.
  bool MagMakePrivateTransparent(TBaseObject* Actor, int32_t nSeconds) override;
  bool MagMakeGroupTransparent(TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nSeconds);
  // Pushing and moving.
  int32_t MagPushArround(TBaseObject* Caster, int32_t nPushLevel);
  bool MagWindTebo(TBaseObject* Caster, TUserMagic* UserMagic);
  bool MagMakeArrestObject(TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target);
  bool MagChangePosition(TBaseObject* Caster, int32_t nTargetX, int32_t nTargetY);
  bool MagSaceMove(TBaseObject* Caster, int32_t nLevel);
  // Control of monsters.
  bool MagTamming(TBaseObject* Caster, TBaseObject* Target, int32_t nTargetX, int32_t nTargetY, int32_t nLevel);
  bool MagTurnUndead(TBaseObject* Caster, TBaseObject* Target, int32_t nTargetX, int32_t nTargetY, int32_t nLevel);
  int32_t MagMakeHolyCurtain(TBaseObject* Caster, int32_t nSeconds, int32_t nX, int32_t nY);
  // Summons.
  bool MagMakeSlave(TBaseObject* Caster, TUserMagic* UserMagic);
  bool MagMakeSinSuSlave(TBaseObject* Caster, TUserMagic* UserMagic);
  bool MagMakeSlave_(TBaseObject* Caster, TUserMagic* UserMagic, std::string_view sMonName, int32_t nCount,
                     int32_t nHumLevel, int32_t nSlaveLevel);
  bool MagMakeHumanClone(TBaseObject* Caster, TBaseObject* Target, TUserMagic* UserMagic);
  // A dead player target: the cast is made without an effect.
  bool MagReviveSlave(TBaseObject* Caster, TBaseObject* Target, int32_t nLevel, int32_t nTargetX, int32_t nTargetY);

private:
  bool dispatch(TSpellCast& Cast);
  std::vector<std::optional<TSpellRow>> rows_;
};

// Registers the built-in rows (the attack spells, the actor core's area buffs and the inline
// rows), then the support rows.
void RegisterBuiltInSpells(TMagicManager& Manager);
// The rows of the healing, hiding, moving, taming and summoning routines.
void RegisterSupportSpells(TMagicManager& Manager);

// The process-wide manager; created and freed by start-up (and by tests that cast).
extern TMagicManager* MagicManager;
