// The rank table rebuilt from the text of the chief's rank editor:
//
//   #1 <Chief>          a rank: its number up to a blank or "<", its name between "<" and ">"
//   Alice Bob           (or bare after the blank); the member names follow on lines of their own,
//   #99 Members         divided by blanks or commas
//   Carol, Dave
//
// Lines end at carriage returns. The text is checked as a whole: it must name every member once
// and nobody else, the first rank must be number 1 with a name and one or two chiefs (not a single
// offline one), and the numbers must differ and lie within 1 to 99.
#include <memory>
#include <set>

#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/text_routines.h"

namespace {

constexpr size_t kRankNameMax = 30;

enum RankTextCode {
  kAccepted = 0,
  kUnchanged = -1,
  kNoChiefRank = -2,
  kNoRankName = -3,
  kBadChiefs = -4,
  kChiefOffline = -5,
  kMembersDiffer = -6,
  kBadNumbers = -7,
};

// The rank list a text describes; it owns its records until they are taken.
struct RankTable {
  TListOf<TGuildRank> ranks;
  ~RankTable() { FreeRanks(ranks); }
};

std::unique_ptr<TGuildRank> rank_line(std::string_view line) {
  auto rank = std::make_unique<TGuildRank>();
  const std::string_view text = line.substr(1);
  const size_t end = text.find_first_of(" <");
  rank->nRankNo = StrToIntDefault(text.substr(0, end), 99);
  std::string_view name = end == std::string_view::npos ? std::string_view() : text.substr(end);
  if (const size_t open = name.find('<'); open != std::string_view::npos) {
    name.remove_prefix(open + 1);
    name = name.substr(0, name.find('>'));
  }
  rank->sRankName = Trim(gbk_cut(name, kRankNameMax));
  return rank;
}

void add_member_line(TGuildRank& rank, std::string_view line) {
  const int64_t limit = static_cast<int64_t>(Config.nGuildMemberMaxLimit) + 1;
  int64_t taken = 0;
  size_t i = 0;
  while (i < line.size() && taken < limit) {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != ',') ++i;
    if (i == start) continue;
    rank.Members.Add(std::string(line.substr(start, i - start)));
    ++taken;
  }
}

void parse(std::string_view text, RankTable& table) {
  std::unique_ptr<TGuildRank> open;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t cr = text.find('\r', pos);
    const std::string_view piece = text.substr(pos, cr == std::string_view::npos ? std::string_view::npos : cr - pos);
    pos = cr == std::string_view::npos ? text.size() + 1 : cr + 1;
    const std::string line = Trim(piece);
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (open) table.ranks.Add(open.release());
      open = rank_line(line);
    } else if (open) {
      add_member_line(*open, line);
    }
  }
  if (open) table.ranks.Add(open.release());
}

bool same_table(const TListOf<TGuildRank>& a, const TListOf<TGuildRank>& b) {
  if (a.Count() != b.Count()) return false;
  for (int r = 0; r < a.Count(); ++r) {
    const TGuildRank& x = *a[r];
    const TGuildRank& y = *b[r];
    if (x.nRankNo != y.nRankNo || x.sRankName != y.sRankName || x.Members.Count() != y.Members.Count()) return false;
    for (int i = 0; i < x.Members.Count(); ++i)
      if (x.Members[i] != y.Members[i]) return false;
  }
  return true;
}

bool online(const std::string& name) { return UserEngine && UserEngine->GetPlayObject(name); }

int chief_code(const TGuildRank& chiefs) {
  if (chiefs.Members.Count() > 2) return kBadChiefs;
  int count = chiefs.Members.Count();
  for (int i = 0; i < chiefs.Members.Count(); ++i) {
    if (!online(chiefs.Members[i])) {
      --count;
      break;
    }
  }
  return count < 1 ? kChiefOffline : kAccepted;
}

// Every member named exactly once, and no one else.
bool names_members(const TListOf<TGuildRank>& fresh, const TListOf<TGuildRank>& current) {
  std::set<std::string> members, named;
  for (int r = 0; r < current.Count(); ++r)
    for (int i = 0; i < current[r]->Members.Count(); ++i) members.insert(current[r]->Members[i]);
  for (int r = 0; r < fresh.Count(); ++r)
    for (int i = 0; i < fresh[r]->Members.Count(); ++i) {
      const std::string& name = fresh[r]->Members[i];
      if (!members.count(name) || !named.insert(name).second) return false;
    }
  return named.size() == members.size();
}

int number_code(const TListOf<TGuildRank>& fresh) {
  int chiefs = 0;
  for (int r = 0; r < fresh.Count(); ++r) chiefs += fresh[r]->nRankNo == 1 ? 1 : 0;
  if (chiefs > 1) return kBadChiefs;
  std::set<int32_t> numbers;
  for (int r = 0; r < fresh.Count(); ++r) {
    const int32_t n = fresh[r]->nRankNo;
    if (n < 1 || n > 99 || !numbers.insert(n).second) return kBadNumbers;
  }
  return kAccepted;
}

int check(const TListOf<TGuildRank>& fresh, const TListOf<TGuildRank>& current) {
  if (fresh.Empty() || fresh[0]->nRankNo != 1) return kNoChiefRank;
  // Every rank needs its name: a rank without one is not read back from the guild file, and its
  // members would leave the guild at the next start.
  for (int r = 0; r < fresh.Count(); ++r)
    if (fresh[r]->sRankName.empty()) return kNoRankName;
  if (const int code = chief_code(*fresh[0])) return code;
  if (!names_members(fresh, current)) return kMembersDiffer;
  return number_code(fresh);
}

}  // namespace

int TGUild::UpdateRanksFromText(std::string_view sRankText) {
  RankTable table;
  parse(sRankText, table);
  if (same_table(table.ranks, RankList)) return kUnchanged;
  if (const int code = check(table.ranks, RankList)) return code;
  FreeRanks(RankList);
  RankList.data().swap(table.ranks.data());
  for (int r = 0; r < RankList.Count(); ++r) {
    TGuildRank& rank = *RankList[r];
    for (int i = 0; i < rank.Members.Count(); ++i) {
      TPlayObject* player = UserEngine ? UserEngine->GetPlayObject(rank.Members[i]) : nullptr;
      if (!player) continue;
      rank.Members.SetObject(i, player);
      player->SetGuildRank(rank.nRankNo, rank.sRankName);
      player->RefShowName();
    }
  }
  Saved(GuildChange::RanksFromText);
  return kAccepted;
}
