#pragma once
// What the actor core asks of the subsystems above it. A lower library cannot call them, so each
// offers its answer here at start-up; until it does, the actor core's own behaviour stands: no
// plug-in replaces a map change or an appearance word, no entry script runs, every castle admits,
// no magic is cast, a notice of a spell does only what touches the actor itself, no death is
// taken over and no script runs at a death.
#include <cstdint>
#include <string_view>

#include "korvane/plugin.h"

class TBaseObject;
class TEnvirnoment;
class TMerchant;
struct TUserMagic;

// The actor core's slots of the plug-ins' hook table (the hook table fills them): a plug-in's
// own map change, whose answer is the whole result of EnterAnotherMap; its own appearance word,
// the whole result of GetFeature; its own death handling, called once the actor is marked dead,
// whose non-zero answer ends Die there (no experience, drops or broadcast).
struct TActorHooks {
  TEnterAnotherMapHook EnterAnotherMap = nullptr;
  TGetFeatureHook GetFeature = nullptr;
  TObjectDieHook ObjectDie = nullptr;
};
extern TActorHooks ActorHooks;

// The rules of entering a map that belong to the scripts and the castles.
class TMapEntryRules {
public:
  virtual ~TMapEntryRules() = default;
  // Runs the map's entry script (the script of its script NPC) for an actor about to enter it.
  virtual void RunEntryScript(TBaseObject* Actor, TEnvirnoment* Envir) {}
  // Whether the castle of the map, when it has one, admits the player at the point.
  virtual bool CastleAdmits(TBaseObject* Player, TEnvirnoment* Envir, int32_t nX, int32_t nY) { return true; }
};

// The installed rules; nullptr puts the defaults back.
void SetMapEntryRules(TMapEntryRules* Rules);
TMapEntryRules& MapEntryRules();

// What a death asks of the scripts.
class TDeathScripts {
public:
  virtual ~TDeathScripts() = default;
  // The function NPC runs a label of its script for a player; false when there is none.
  virtual bool RunFunctionLabel(TBaseObject* Player, std::string_view sLabel) { return false; }
  // A map quest's script NPC runs for a player (a kill on the quest's map).
  virtual void RunMapQuest(TMerchant* QuestNpc, TBaseObject* Player) {}
};

// The installed scripts; nullptr puts the defaults back.
void SetDeathScripts(TDeathScripts* Scripts);
TDeathScripts& DeathScripts();

// The actor's own part of its invisibility spell: timed status 8 for nSeconds, the status word
// and the hidden and transparent flags; false (and nothing changes) while status 8 runs.
bool MakeTransparent(TBaseObject* Actor, int32_t nSeconds);

// The magic manager's spell engine: whether a magic is cast through DoSpell at all (magics cast
// another way are not), and the cast itself once the caster has paid its MP.
class TSpellEngine {
public:
  virtual ~TSpellEngine() = default;
  virtual bool CastsThroughDoSpell(const TUserMagic& UserMagic) = 0;
  virtual bool DoSpell(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                       TBaseObject* Target) = 0;
  // The invisibility a queued notice casts (10308); the magic manager adds the monsters that
  // lose sight of the actor to the actor's own part.
  virtual bool MagMakePrivateTransparent(TBaseObject* Actor, int32_t nSeconds) {
    return MakeTransparent(Actor, nSeconds);
  }
};

// The installed engine, or nullptr; nullptr uninstalls.
void SetSpellEngine(TSpellEngine* Engine);
TSpellEngine* SpellEngine();
