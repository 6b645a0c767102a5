#pragma once
// What the walks over players and monsters share to keep the cost of an actor whose turn has
// not come to a few nanoseconds: the clock is read after each turn that ran and otherwise only
// every so many actors, and the turn fields of the actors a few places ahead are fetched from
// memory while the current one is tested (a crowd of ten thousand does not stay in the cache).
#include "actors/base_object.h"

// Passing over this many actors whose turn has not come takes well under a microsecond.
inline constexpr int kActorsBetweenClockReads = 64;
inline constexpr int kPrefetchAhead = 32;

inline void prefetch_turn_fields(const TBaseObject& actor) {
  __builtin_prefetch(&actor.dwRunTick);
  __builtin_prefetch(&actor.boGhost);
}
