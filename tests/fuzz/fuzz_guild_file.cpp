// Arbitrary bytes as a guild's text file: reading never crashes; every rank it keeps has a
// number above 0, a name of at most 30 bytes and members that are single words; every war and
// ally is a guild of the registry; and what is written reads back to the same guild (names and
// notices without their control characters), so that a second writing is the first one again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/text_routines.h"

namespace {

FakeClock g_clock;
// Borrowed: GuildManager owns the guild, and the same object is reloaded for every input.
TGUild* g_guild = nullptr;

// Drops bytes below 0x20. Without the cast, GBK bytes would be negative where char is signed and
// would be dropped too.
std::string printable(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
  return out;
}

// Compares addresses alone, so a bad pointer is caught before anything reads through it.
bool in_registry(const TGUild* guild) {
  for (const auto& g : GuildManager->GuildList)
    if (g.get() == guild) return true;
  return false;
}

// The guild as its file can hold it.
std::vector<std::string> kept(const TGUild& g) {
  std::vector<std::string> out;
  for (int i = 0; i < g.NoticeLines.Count(); ++i) out.push_back("notice " + printable(g.NoticeLines[i]));
  for (int i = 0; i < g.WarList.Count(); ++i) {
    const auto* war = static_cast<const TGuildWar*>(g.WarList.Objects(i));
    // A war with no time left is not expected to survive the writing, so it is left out on both
    // sides of the comparison.
    if (war->dwDuration > 0) out.push_back("war " + war->OtherGuild->sGuildName + " " + std::to_string(war->dwDuration));
  }
  for (int i = 0; i < g.AllyList.Count(); ++i)
    out.push_back("ally " + static_cast<const TGUild*>(g.AllyList.Objects(i))->sGuildName);
  for (int r = 0; r < g.RankList.Count(); ++r) {
    const TGuildRank& rank = *g.RankList[r];
    std::vector<std::string> members;
    for (int i = 0; i < rank.Members.Count(); ++i)
      if (!printable(rank.Members[i]).empty()) members.push_back(printable(rank.Members[i]));
    // A rank whose members are all empty once stripped counts for nothing, name included.
    if (members.empty()) continue;
    // Trimmed after stripping, as a control character can hide a space: "\x01 Chief" becomes "
    // Chief", then "Chief".
    out.push_back("rank " + std::to_string(rank.nRankNo) + " " + Trim(printable(rank.sRankName)));
    for (const std::string& m : members) out.push_back("member " + m);
  }
  return out;
}

void check_bounds(const TGUild& g, size_t size) {
  // An entry takes at least one byte of the file, so an empty file must leave all four lists
  // empty.
  if (static_cast<size_t>(g.RankList.Count() + g.NoticeLines.Count() + g.WarList.Count() + g.AllyList.Count()) > size)
    std::abort();
  for (int r = 0; r < g.RankList.Count(); ++r) {
    const TGuildRank& rank = *g.RankList[r];
    if (rank.nRankNo <= 0 || rank.sRankName.empty() || rank.sRankName.size() > 30) std::abort();
    for (int i = 0; i < rank.Members.Count(); ++i) {
      const std::string& m = rank.Members[i];
      // A space or comma would split the name into two members on the next reading. The object
      // beside a name must be null after a load.
      if (m.empty() || m.find_first_of(" ,") != std::string::npos || rank.Members.Objects(i)) std::abort();
    }
  }
  for (int i = 0; i < g.WarList.Count(); ++i) {
    const auto* war = static_cast<const TGuildWar*>(g.WarList.Objects(i));
    // The clock stands still in this target, so a war's start tick must equal the present one
    // after any load.
    if (!in_registry(war->OtherGuild) || war->dwDuration > 0x7FFFFFFFu || war->dwStartTick != g_clock.tick_ms())
      std::abort();
  }
  for (int i = 0; i < g.AllyList.Count(); ++i)
    if (!in_registry(static_cast<const TGUild*>(g.AllyList.Objects(i)))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_clock(&g_clock);
  ResetConfigToDefaults();
  ServerIndex = 0;
  // Set after the defaults, which would otherwise replace it.
  Config.sGuildDir = fuzz_root() + "/GuildDir/List/";
  if (!make_dirs(Config.sGuildDir)) std::abort();
  GuildManager = new TGuildManager;
  // Lions and Tigers are there for the input to name as enemies or allies. Blades must stay last,
  // because back() picks it as the guild under test.
  for (const char* name : {"Lions", "Tigers", "Blades"}) GuildManager->GuildList.push_back(std::make_unique<TGUild>(name));
  g_guild = GuildManager->GuildList.back().get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Config.sGuildDir + "Blades.txt";
  put_fuzz_file("GuildDir/List/Blades.txt", data, size);
  if (!g_guild->LoadGuildFile(path)) std::abort();
  check_bounds(*g_guild, size);
  // Taken after the first load. Both later loads must give the same list, so a load that added to
  // the old contents instead of replacing them would show here.
  const std::vector<std::string> first = kept(*g_guild);
  if (!g_guild->SaveGuildFile(path)) std::abort();
  const std::string written = read_file(path).value_or("");
  if (!g_guild->LoadGuildFile(path)) std::abort();
  // The bound is now the size of the written file, not of the input.
  check_bounds(*g_guild, written.size());
  if (kept(*g_guild) != first) std::abort();
  if (!g_guild->SaveGuildFile(path)) std::abort();
  if (!g_guild->LoadGuildFile(path)) std::abort();
  if (kept(*g_guild) != first) std::abort();
  return 0;
}
