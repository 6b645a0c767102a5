// Monster speech: the monsters point into the shared speech lists, so the references go before
// the lists are reloaded.
#include "actors/base_object.h"
#include "engine/user_engine.h"

void TUserEngine::ClearMonSayLists() {
  for (const auto& gen : MonGenInfoList)
    for (int i = 0; i < gen->MonList.Count(); ++i) gen->MonList[i]->MonSayMsgList = nullptr;
  for (int i = 0; i < HeldActors.Count(); ++i) HeldActors[i]->MonSayMsgList = nullptr;
}
