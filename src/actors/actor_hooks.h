#pragma once
// What the actor core asks of the subsystems above it. A lower library cannot call them, so each
// offers its answer here at start-up; until it does, the actor core's own behaviour stands: no
// plug-in replaces a map change or an appearance word, no entry script runs, every castle
// admits, and a spell notice does only what touches the actor itself.
#include <cstdint>

class TBaseObject;
class TEnvirnoment;

// A plug-in's own map change: when set, its answer is the whole result of EnterAnotherMap.
using TEnterAnotherMapHook = bool (*)(TBaseObject* Actor, TEnvirnoment* Envir, int32_t nX, int32_t nY);
// A plug-in's own appearance word: when set, its answer is the whole result of GetFeature.
using TGetFeatureHook = int32_t (*)(TBaseObject* Actor, TBaseObject* Viewer);

// The actor core's slots of the plug-ins' hook table; the plug-in loader fills them.
struct TActorHooks {
  TEnterAnotherMapHook EnterAnotherMap = nullptr;
  TGetFeatureHook GetFeature = nullptr;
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

// The spells that a queued notice casts on the actor that takes it.
class TActorSpells {
public:
  virtual ~TActorSpells() = default;
  // Invisibility for nSeconds (10308): false while it runs already. The actor's own part (the
  // timed status, the status word, the flags) is done here; the magic library adds the monsters
  // that lose sight of the actor.
  virtual bool MagMakePrivateTransparent(TBaseObject* Actor, int32_t nSeconds);
};

// The installed spells; nullptr puts the defaults back.
void SetActorSpells(TActorSpells* Spells);
TActorSpells& ActorSpells();
