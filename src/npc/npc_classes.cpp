/*
 * Gives the engine one maker per class from a single table, so installing and removing cover the
 * same classes, and links its manage labels to whichever manage NPC exists when a label runs.
 */
#include "npc/npc_classes.h"

#include <utility>

#include "engine/actor_classes.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"

namespace {

template <typename T>
TBaseObject* make() {
  return new T;
}

using C = TActorClass;
const std::pair<TActorClass, TActorMaker> kMakers[] = {{C::SuperGuard, make<TSuperGuard>}, {C::Trainer, make<TTrainer>}};

}  // namespace

void InstallNpcClasses() {
  for (const auto& [cls, maker] : kMakers) SetActorMaker(cls, maker);
}

void RemoveNpcClasses() {
  for (const auto& entry : kMakers) SetActorMaker(entry.first, nullptr);
}

void InstallManageNpcLink(TUserEngine& engine) {
  engine.Links.RunManageLabel = [](TPlayObject* PlayObject, std::string_view sLabel) {
    // With false, the label runs even where its section allows no free jump.
    if (ManageNpc) ManageNpc->GotoLable(PlayObject, sLabel, false);
  };
  engine.Links.ManageNpc = []() -> TBaseObject* { return ManageNpc; };
}
