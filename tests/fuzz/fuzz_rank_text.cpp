// Arbitrary text as the chief's rank table for a small guild (Ann the chief, online; Bob, Cid
// and Dan its members): the result is one of the codes 0 to -7; a refused text leaves the table
// as it was, and an accepted one names every member exactly once under ranks numbered 1 to 99,
// each once, with names of at most 30 bytes and one or two chiefs in the first rank, number 1.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/user_engine.h"
#include "fuzz_files.h"
#include "fuzz_world.h"
#include "guilds/guild.h"
#include "platform/path.h"
#include "player/play_object.h"

namespace {

const std::vector<std::string> kMembers = {"Ann", "Bob", "Cid", "Dan"};
TPlayObject* g_ann = nullptr;

void fill(TGUild& g) {
  FreeRanks(g.RankList);
  auto* chief = new TGuildRank{1, "Chief", {}};
  chief->Members.Add("Ann");
  auto* members = new TGuildRank{99, "Members", {}};
  for (const char* m : {"Bob", "Cid", "Dan"}) members->Members.Add(m);
  g.RankList.Add(chief);
  g.RankList.Add(members);
}

std::vector<std::string> table(const TGUild& g) {
  std::vector<std::string> out;
  for (int r = 0; r < g.RankList.Count(); ++r) {
    out.push_back("#" + std::to_string(g.RankList[r]->nRankNo) + " " + g.RankList[r]->sRankName);
    for (int i = 0; i < g.RankList[r]->Members.Count(); ++i) out.push_back(g.RankList[r]->Members[i]);
  }
  return out;
}

void check_accepted(const TGUild& g) {
  if (g.RankList.Empty() || g.RankList[0]->nRankNo != 1) std::abort();
  const int chiefs = g.RankList[0]->Members.Count();
  if (chiefs < 1 || chiefs > 2) std::abort();
  std::set<int32_t> numbers;
  std::multiset<std::string> named;
  for (int r = 0; r < g.RankList.Count(); ++r) {
    const TGuildRank& rank = *g.RankList[r];
    if (rank.nRankNo < 1 || rank.nRankNo > 99 || !numbers.insert(rank.nRankNo).second) std::abort();
    if (rank.sRankName.empty() || rank.sRankName.size() > 30) std::abort();
    for (int i = 0; i < rank.Members.Count(); ++i) named.insert(rank.Members[i]);
  }
  if (named != std::multiset<std::string>(kMembers.begin(), kMembers.end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  Config.sGuildDir = fuzz_root() + "/GuildDir/List/";
  if (!make_dirs(Config.sGuildDir)) std::abort();
  UserEngine = new TUserEngine;
  g_ann = new TPlayObject;
  g_ann->sCharName = "Ann";
  place_actor(g_ann, MapManager->FindMap("town"), 5, 5, 0, 100, 100);
  UserEngine->PlayObjectList.AddObject("Ann", g_ann);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGUild guild("Blades");
  fill(guild);
  const std::vector<std::string> before = table(guild);
  const int code = guild.UpdateRanksFromText(std::string(reinterpret_cast<const char*>(data), size));
  if (code < -7 || code > 0) std::abort();
  if (code == 0) {
    check_accepted(guild);
  } else if (table(guild) != before) {
    std::abort();
  }
  TProcessMessage m;
  while (g_ann->TakeMessage(m)) {
  }
  return 0;
}
