/*
 * Keeps one maker per actor class in a table of atomic function pointers, so makers can be
 * installed and called without a lock. A class value outside the table is ignored or makes
 * nothing.
 */
#include "engine/actor_classes.h"

#include <array>
#include <atomic>

namespace {

std::array<std::atomic<TActorMaker>, static_cast<size_t>(TActorClass::Count)> makers{};

size_t slot(TActorClass cls) { return static_cast<size_t>(cls); }

}  // namespace

void SetActorMaker(TActorClass cls, TActorMaker maker) {
  if (slot(cls) < makers.size()) makers[slot(cls)] = maker;
}

TBaseObject* MakeActorOfClass(TActorClass cls) {
  if (slot(cls) >= makers.size()) return nullptr;
  // Loaded once, so the maker tested is the maker called even if another thread removes it
  // meanwhile.
  const TActorMaker maker = makers[slot(cls)];
  return maker ? maker() : nullptr;
}

bool HasActorMaker(TActorClass cls) { return slot(cls) < makers.size() && makers[slot(cls)] != nullptr; }
