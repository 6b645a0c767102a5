// Arbitrary bytes as a castle's attacker list: reading never crashes; every entry is a guild of
// the registry under its own name, with a real date, no more entries than lines; what is written
// reads back to the same guilds on the same days.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_files.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "guilds/user_castle.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "shared/config.h"

namespace {

FakeClock g_clock;

std::vector<std::pair<std::string, std::string>> kept(const TUserCastle& c) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const TAttackerInfo& a : c.AttackerList) out.emplace_back(a.sGuildName, CastleDateText(a.dtAttackDate));
  return out;
}

void check(const TUserCastle& c, size_t size) {
  if (c.AttackerList.size() > size) std::abort();
  for (const TAttackerInfo& a : c.AttackerList) {
    if (!a.AttackGuild || GuildManager->GuildByName(a.sGuildName) != a.AttackGuild) std::abort();
    if (a.AttackGuild->sGuildName != a.sGuildName) std::abort();
    if (!std::isfinite(a.dtAttackDate)) std::abort();
    const DateTimeParts p = DecodeDateTime(a.dtAttackDate);
    if (p.year < 1 || p.year > 9999) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_clock(&g_clock);
  ResetConfigToDefaults();
  Config.sCastleDir = fuzz_root() + "/CastleDir/";
  if (!make_dirs(Config.sCastleDir + "0")) std::abort();
  GuildManager = new TGuildManager;
  for (const char* name : {"Lions", "Tigers"}) GuildManager->GuildList.push_back(std::make_unique<TGUild>(name));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_fuzz_file("CastleDir/0/AttackSabukWall.txt", data, size);
  TUserCastle castle("0");
  castle.LoadAttackerList();
  check(castle, size);
  const auto first = kept(castle);
  castle.SaveAttackerList();
  TUserCastle again("0");
  again.LoadAttackerList();
  check(again, size + 64);
  if (kept(again) != first) std::abort();
  return 0;
}
