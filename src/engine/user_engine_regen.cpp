// Keeping the generation points filled: one point is looked at each regeneration step, and a
// point whose interval has passed gets back the monsters it lost, within the spawning budget.
#include <algorithm>
#include <exception>
#include <string>

#include "actors/base_object.h"
#include "engine/user_engine.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr int64_t kUnshortenedRegenTime = 1800000;
constexpr double kMaxShortenSteps = 6;

int alive_count(const TMonGenInfo& gen) {
  int n = 0;
  for (int i = 0; i < gen.MonList.Count(); ++i) {
    const TBaseObject* m = gen.MonList[i];
    if (m && !m->boDeath && !m->boGhost) ++n;
  }
  return n;
}

}  // namespace

// A crowded server refills faster: each ZenFastStep players above UserFull take a tenth off the
// interval, at most six tenths. The division is real, as GenMonRate / 10 is, so 150 players over
// the mark already shorten a 300-player step by half a tenth.
int64_t TUserEngine::regen_interval(int64_t dwZenTime) const {
  if (dwZenTime >= kUnshortenedRegenTime || Config.nZenFastStep <= 0) return dwZenTime;
  const double x = static_cast<double>(GetPlayObjectCount() - Config.nUserFull) / Config.nZenFastStep;
  if (x <= 0) return dwZenTime;
  return dwZenTime - Round(static_cast<double>(dwZenTime) / 10 * std::min(x, kMaxShortenSteps));
}

void TUserEngine::regen_step(int64_t now) {
  if (now - RegenTick <= Config.nRegenMonstersTime) return;
  RegenTick = now;
  const int count = static_cast<int>(MonGenInfoList.size());
  if (RegenCursor < 0 || RegenCursor >= count) {
    RegenCursor = 0;
    return;
  }
  TMonGenInfo* gen = MonGenInfoList[static_cast<size_t>(RegenCursor)].get();
  RegenCursor = RegenCursor + 1 < count ? RegenCursor + 1 : 0;
  if (gen->sMonName.empty() || Config.boVentureServer) return;
  if (gen->dwStartTick == 0 || now - gen->dwStartTick > regen_interval(gen->dwZenTime)) {
    if (Config.nGenMonRate <= 0) Config.nGenMonRate = 10;
    const double rate = Config.nGenMonRate / 10.0;
    const int64_t keep = std::max<int64_t>(1, Round(std::max(1, gen->nCount) / rate));
    const int wanted = static_cast<int>(std::max<int64_t>(0, keep - alive_count(*gen)));
    if (wanted == 0 || RegenMonsters(gen, wanted)) gen->dwStartTick = now;
  }
  sRegenProgress = gen->sMonName.str() + "," + std::to_string(RegenCursor) + "/" + std::to_string(count);
}

bool TUserEngine::RegenMonsters(TMonGenInfo* MonGen, int nCount) {
  if (!MonGen || MonGen->nRace <= 0) return true;
  try {
    const int64_t start = GetTickCount();
    const int r = MonGen->nRange;
    const bool group = Random(100) < MonGen->nMissionGenRate;
    int dx = 0, dy = 0;
    if (group) {
      dx = Random(2 * r + 1);
      dy = Random(2 * r + 1);
    }
    for (int i = 0; i < nCount; ++i) {
      int32_t x, y;
      if (group) {
        x = MonGen->nX - r + dx - 10 + Random(20);
        y = MonGen->nY - r + dy - 10 + Random(20);
      } else {
        x = MonGen->nX - r + Random(2 * r + 1);
        y = MonGen->nY - r + Random(2 * r + 1);
      }
      if (TBaseObject* m = CreateMonsterOfRace(MonGen->sMapName.view(), x, MonGen->sMonName.view(), MonGen->nRace, y)) {
        m->nFixColor = MonGen->nFixColor;
        MonGen->MonList.Add(m);
      }
      if (GetTickCount() - start > ZenLimit) return false;
    }
    return true;
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::RegenMonsters");
    MainOutMessage(e.what());
    return true;
  }
}
