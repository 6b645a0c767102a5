#pragma once
// The actor core's slots of the plug-ins' hook table. A lower library cannot call the plug-ins,
// so the plug-in loader fills these at start-up; an empty slot leaves the built-in behaviour.
#include <cstdint>

class TBaseObject;

// A plug-in's own appearance word: when set, its answer is the whole result of GetFeature.
using TGetFeatureHook = int32_t (*)(TBaseObject* Actor, TBaseObject* Viewer);

struct TActorHooks {
  TGetFeatureHook GetFeature = nullptr;
};
extern TActorHooks ActorHooks;
