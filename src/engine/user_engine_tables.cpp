// The world engine's answers about the standard items, the magics and the monsters on a map.
// The two tables live in GameData, which start-up makes before the engine; without it every
// lookup finds nothing.
#include "actors/base_object.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "shared/game_routines.h"
#include "platform/gbk.h"

const TStdItem* TUserEngine::GetStdItemByIndex(int nIndex) const {
  return GameData ? GameData->GetStdItemByIndex(nIndex) : nullptr;
}
const TStdItem* TUserEngine::GetStdItemByName(std::string_view sName) const {
  return GameData ? GameData->GetStdItemByName(sName) : nullptr;
}
// Without GameData the fallback depends on the result type: -1 here, an empty string for a name,
// and 0 for a weight. A weight of 0 alone therefore doesn't show whether the tables were there.
int TUserEngine::StdItemIndexOf(std::string_view sName) const { return GameData ? GameData->StdItemIndexOf(sName) : -1; }
std::string TUserEngine::StdItemNameOf(int nIndex) const { return GameData ? GameData->StdItemNameOf(nIndex) : std::string(); }
int TUserEngine::StdItemWeightOf(int nIndex) const { return GameData ? GameData->StdItemWeightOf(nIndex) : 0; }

const TMagic* TUserEngine::FindMagic(int nMagId) const { return GameData ? GameData->FindMagic(nMagId) : nullptr; }
const TMagic* TUserEngine::FindHeroMagic(int nMagId) const {
  return GameData ? GameData->FindHeroMagic(nMagId) : nullptr;
}
const TMagic* TUserEngine::FindMagicByName(std::string_view sName) const {
  return GameData ? GameData->FindMagicByName(sName) : nullptr;
}
const TMagic* TUserEngine::FindHeroMagicByName(std::string_view sName) const {
  return GameData ? GameData->FindHeroMagicByName(sName) : nullptr;
}
// The && tests GameData first, so without the tables nothing is added and the answer is false;
// DelMagic works the same way.
bool TUserEngine::AddMagic(const TMagic& Magic) { return GameData && GameData->AddMagic(Magic); }
bool TUserEngine::DelMagic(int nMagId) { return GameData && GameData->DelMagic(nMagId); }
void TUserEngine::RetireMagicList() {
  if (GameData) GameData->RetireMagicList();
}

// Walks the MonList of every generation point, so a monster held in none of them isn't counted.
// Maps are compared by pointer, not by name. List may be null when only the number is wanted;
// otherwise the matches are appended to what it already holds, and the same pointers stay in their
// MonList.
int TUserEngine::CountMapMonsters(const TEnvirnoment* Envir, TList* List) {
  int n = 0;
  for (const auto& gen : MonGenInfoList) {
    for (int i = 0; i < gen->MonList.Count(); ++i) {
      TBaseObject* monster = gen->MonList[i];
      // The null test has to come first, since the other three read through the pointer.
      if (!monster || monster->PEnvir != Envir || monster->boDeath || monster->boGhost) continue;
      ++n;
      if (List) List->Add(monster);
    }
  }
  return n;
}

