// The ranking lists: players by level (all and per job), masters by their apprentices, and
// heroes by level (all and per job), rebuilt every minute.
#include <string>

#include "engine/user_engine.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/run_lock.h"

namespace {

int job_list(int job, int first) { return job >= 0 && job <= 2 ? first + job : -1; }

}  // namespace

void TUserEngine::RefreshRankings() {
  // RankingLock before RunLock, as every reader of the rankings takes them.
  ScopedLock ranking(RankingLock);
  clear_rankings();
  {
    ScopedLock run(RunLock);
    for (int i = 0; i < PlayObjectList.Count(); ++i) {
      auto* p = static_cast<TPlayObject*>(PlayObjectList.Objects(i));
      if (!p) continue;
      if (p->WAbility.Level >= Config.nLimitMinOrderLevel) {
        auto* entry = new TRankedName{ShortString<15>(p->sCharName.view())};
        const std::string key = std::to_string(p->WAbility.Level);
        Rankings[RANK_ALL].AddObject(key, entry);
        if (const int job = job_list(p->btJob, RANK_WARRIOR); job >= 0) Rankings[job].AddObject(key, entry);
      }
      if (p->nGraduateCount != 0)
        Rankings[RANK_MASTER].AddObject(std::to_string(p->nGraduateCount), new TRankedName{ShortString<15>(p->sCharName.view())});
      const TBaseObject* hero = p->MyHero.get();
      if (hero && p->boHasHero) {
        auto* entry = new TRankedHero{ShortString<30>(p->sCharName.str() + "\r" + hero->sCharName.str())};
        const std::string key = std::to_string(hero->WAbility.Level);
        Rankings[RANK_HERO].AddObject(key, entry);
        if (const int job = job_list(hero->btJob, RANK_HERO_WARRIOR); job >= 0) Rankings[job].AddObject(key, entry);
      }
    }
  }
  for (TSStringList& list : Rankings) list.SortNumeric(false);
}
