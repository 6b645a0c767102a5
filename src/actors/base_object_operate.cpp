// The world notices every actor understands: magic and burning hits, healing pools, delayed
// broadcasts, area strikes, random teleports, poison, invisibility, the health bar and pushes.
#include <cstdlib>
#include <exception>
#include <string>

#include "actors/actor_hooks.h"
#include "actors/base_object.h"
#include "actors/directions.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/items.h"
#include "shared/logs.h"

namespace {

constexpr int kStatusParalysis = 5;
constexpr int32_t kHealingPoolMax = 300;
constexpr int32_t kHealingStep = 5;
constexpr uint16_t kNoMagicDelayLevel = 50;
constexpr double kMonsterStrikeDivisor = 1.2;

// The world notices the actor core's handlers act on: a client that sends one in its own name is
// logged.
constexpr uint16_t kBaseNotices[] = {RM_STRUCK,     RM_MAGSTRUCK,       RM_MAGHEALING, RM_MAGSTRUCK_MINE,
                                     RM_DELAYMAGIC, RM_AREASTRIKE,      RM_RANDOMSPACEMOVE, RM_POISON,
                                     RM_TRANSPARENT, RM_DOOPENHEALTH,   RM_PUSHACTOR};

// The range is a square: nRange 3 covers 7 by 7 cells, borders included. The 64-bit difference
// cannot overflow.
bool within_range(const TBaseObject* actor, int32_t nX, int32_t nY, int32_t nRange) {
  return std::abs(int64_t{actor->nCurrX} - nX) <= nRange && std::abs(int64_t{actor->nCurrY} - nY) <= nRange;
}

}  // namespace

// Returns false on every path, handled or not, so the result tells a caller nothing about what was
// done.
bool TBaseObject::Operate(TProcessMessage& ProcessMsg) {
  // No client message reaches the switch, whatever its ident; the list only decides which ones are
  // logged.
  if (ProcessMsg.boFromClient) {
    if (ident_in(kBaseNotices, ProcessMsg.wIdent))
      MainOutMessage("world notice " + std::to_string(ProcessMsg.wIdent) + " from the client of " + sCharName.str() +
                     " refused");
    return false;
  }
  try {
    bool struck = false;
    switch (ProcessMsg.wIdent) {
      case RM_MAGSTRUCK:
      case RM_MAGSTRUCK_MINE: {
        // The delay of at least 800 comes before armour is counted, so a fully absorbed hit still
        // holds the actor back. RM_MAGSTRUCK_MINE never delays.
        if (ProcessMsg.wIdent == RM_MAGSTRUCK && btRaceServer >= RC_ANIMAL && WAbility.Level < kNoMagicDelayLevel &&
            !boNoMagicDelay)
          dwHitTick += Random(1000) + 800;
        TBaseObject* attacker = find_actor(ProcessMsg.Sender);
        const int32_t damage = MagicArmorReduce(attacker, ProcessMsg.nParam1);
        if (damage > 0) {
          const int32_t from = IdentityParam(ProcessMsg.Sender);
          // The damage goes first because the messages below report the health that is left.
          TakeDamage(damage);
          HPMPChanged();
          SendRefMsg(RM_STRUCK_MAG, static_cast<uint16_t>(damage), WAbility.HP, WAbility.MaxHP, from, "");
          if (btRaceServer != RC_PLAYOBJECT) {
            // Each point of damage costs 1000 quality, so 12 points take 12000, with 0 as the
            // floor. The 64-bit product keeps large damage from overflowing.
            if (boAnimal) nMeatQuality = static_cast<int32_t>(std::max<int64_t>(0, nMeatQuality - int64_t{1000} * damage));
            SendMsg(this, RM_STRUCK, static_cast<uint16_t>(damage), WAbility.HP, WAbility.MaxHP, from, "");
          }
        }
        // Set outside the damage test: a hit that armour reduced to nothing still ends fast
        // paralysis.
        struck = true;
        break;
      }
      case RM_MAGHEALING: {
        // A pool of 280 given 30 more is cut to 300 and nPerHealing stays as it was; 200 given 50
        // becomes 250 and nPerHealing is set to 5.
        const int64_t pool = int64_t{nIncHealing} + ProcessMsg.nParam1;
        if (pool >= kHealingPoolMax) {
          nIncHealing = kHealingPoolMax;
        } else {
          nIncHealing = static_cast<int32_t>(std::max<int64_t>(pool, INT32_MIN));
          nPerHealing = kHealingStep;
        }
        break;
      }
      case RM_DELAYMAGIC: {
        // The sender field names the message to broadcast, not an actor.
        if (ProcessMsg.Sender == 0 || ProcessMsg.Sender > 0xFFFF) break;
        const auto ident = static_cast<uint16_t>(ProcessMsg.Sender);
        SendRefMsg(ident, ProcessMsg.wParam, ProcessMsg.nParam1, ProcessMsg.nParam2, ProcessMsg.nParam3,
                   ProcessMsg.sText);
        // The broadcast alone does not put the hit in the actor's own queue, so a non-player is
        // sent it separately, as after a magic hit.
        if (ident == RM_STRUCK && btRaceServer != RC_PLAYOBJECT)
          SendMsg(this, RM_STRUCK, ProcessMsg.wParam, ProcessMsg.nParam1, ProcessMsg.nParam2, ProcessMsg.nParam3,
                  ProcessMsg.sText);
        struck = true;
        break;
      }
      case RM_AREASTRIKE: {
        TBaseObject* target = ParamActor(ProcessMsg.nParam3);
        // Armour is only a test here. The unreduced power is sent on, since the target's
        // RM_MAGSTRUCK handler takes armour off itself; sending the reduced value would count it
        // twice.
        if (!target || target->MagicArmorReduce(this, ProcessMsg.wParam) <= 0) break;
        // Comes before the range test, so a target that has moved out of the area is still taken
        // as this actor's target.
        SetTargetCreat(target);
        // The centre is packed in one number: 0x00200010 gives x = 16 and y = 32.
        const int32_t x = LoWord(ProcessMsg.nParam1), y = HiWord(ProcessMsg.nParam1);
        if (target->PEnvir != PEnvir || !within_range(target, x, y, ProcessMsg.nParam2)) break;
        // For a target of race RC_ANIMAL or above, 120 becomes 120 / 1.2 = 100.
        const int32_t power = target->btRaceServer >= RC_ANIMAL
                                  ? static_cast<int32_t>(Round(ProcessMsg.wParam / kMonsterStrikeDivisor))
                                  : ProcessMsg.wParam;
        target->SendMsg(this, RM_MAGSTRUCK, 0, power, 0, 0, "");
        break;
      }
      case RM_RANDOMSPACEMOVE:
        MapRandomMove(ProcessMsg.sText, 0);
        break;
      case RM_POISON: {
        TBaseObject* attacker = ParamActor(ProcessMsg.nParam2);
        // Only the blame depends on the attacker; the poison below is applied even when the
        // attacker is gone or not a proper target.
        if (attacker && IsProperTarget(attacker)) {
          SetTargetCreat(attacker);
          if (btRaceServer == RC_PLAYOBJECT && attacker->btRaceServer == RC_PLAYOBJECT) MarkPKAttacker(attacker);
          SetLastHiter(attacker);
        }
        SetPoisoned(ProcessMsg.wParam, ProcessMsg.nParam1, ProcessMsg.nParam3);
        break;
      }
      case RM_TRANSPARENT:
        if (TSpellEngine* spells = SpellEngine())
          spells->MagMakePrivateTransparent(this, ProcessMsg.nParam1);
        else
          MakeTransparent(this, ProcessMsg.nParam1);
        break;
      case RM_DOOPENHEALTH:
        ShowHealthBar();
        break;
      case RM_PUSHACTOR: {
        // The actor moved is the one named by nParam3, not the one handling the message.
        TBaseObject* pushed = ParamActor(ProcessMsg.nParam3);
        if (pushed && IsDirection(ProcessMsg.wParam))
          pushed->PushBack(static_cast<uint8_t>(ProcessMsg.wParam), ProcessMsg.nParam2);
        break;
      }
      default:
        break;
    }
    // A hit ends the paralysis of an actor marked for it a second later.
    if (struck && boFastParalysis) {
      wStatusTimeArr[kStatusParalysis] = 1;
      boFastParalysis = 0;
    }
  } catch (const std::exception& e) {
    // Whatever the handler had done before the exception stays done, and the message is not queued
    // again.
    MainOutMessage(std::string("[Exception] TBaseObject::Operate ") + e.what());
  }
  return false;
}
