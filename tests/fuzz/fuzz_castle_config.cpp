// Arbitrary bytes as a castle's INI file: reading never crashes; every HP is one a creature can
// hold (the door's at least 1), gold is never below nothing, every name is bounded by what a line
// can hold, the extra maps are no more than the input has bytes, and every date is a real one;
// what is written reads back to the same slots and gold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "guilds/user_castle.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "shared/config.h"

namespace {

FakeClock g_clock;
constexpr size_t kMaxValue = 2047;

std::vector<int64_t> slots(const TUserCastle& c) {
  std::vector<int64_t> out{c.nTotalGold, c.nTodayIncome, c.MainDoor.nHP, c.MainDoor.nX, c.MainDoor.nY,
                           c.LeftWall.nHP, c.nHomeX, c.nHomeY, c.nWarRangeX, c.nWarRangeY};
  for (const TObjUnit& a : c.Archers) out.insert(out.end(), {a.nX, a.nY, a.nHP});
  for (const TObjUnit& g : c.Guards) out.insert(out.end(), {g.nX, g.nY, g.nHP});
  return out;
}

void check_date(double dt) {
  if (!std::isfinite(dt)) std::abort();
  const DateTimeParts p = DecodeDateTime(dt);
  if (p.year < 1 || p.year > 9999) std::abort();
}

void check_bounds(const TUserCastle& c, size_t size) {
  if (c.MainDoor.nHP < 1 || c.MainDoor.nHP > 65535) std::abort();
  for (const TObjUnit* u : {&c.LeftWall, &c.CenterWall, &c.RightWall})
    if (u->nHP < 0 || u->nHP > 65535 || u->sMonName.size() > kMaxValue) std::abort();
  for (const TObjUnit& a : c.Archers)
    if (a.nHP < 0 || a.nHP > 65535 || a.sMonName.size() > kMaxValue) std::abort();
  for (const TObjUnit& g : c.Guards)
    if (g.nHP < 0 || g.nHP > 65535 || g.sMonName.size() > kMaxValue) std::abort();
  if (c.nTotalGold < 0 || c.nTodayIncome < 0) std::abort();
  if (c.ExtraMaps.size() > size) std::abort();
  for (const std::string* s : {&c.sCastleName, &c.sOwnerGuildName, &c.sCastleMapName, &c.sHomeMap,
                               &c.sPalaceMapName, &c.sSecretMapName})
    if (s->size() > kMaxValue) std::abort();
  check_date(c.dtChangeDate);
  check_date(c.dtWarDate);
  check_date(c.dtIncomeDay);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_clock(&g_clock);
  ResetConfigToDefaults();
  ServerIndex = 0;
  Config.sCastleDir = fuzz_root() + "/CastleDir/";
  if (!make_dirs(Config.sCastleDir + "0")) std::abort();
  MapManager = new TMapManager;  // no maps: every castle map is this server's
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_fuzz_file("CastleDir/0/SabukW.txt", data, size);
  TUserCastle castle("0");
  castle.LoadConfig();
  check_bounds(castle, size);
  const std::vector<int64_t> first = slots(castle);
  castle.SaveConfig();
  TUserCastle again("0");
  again.LoadConfig();
  check_bounds(again, size + 4096);
  if (slots(again) != first) std::abort();
  return 0;
}
