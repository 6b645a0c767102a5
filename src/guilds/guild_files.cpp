// A guild's two files: the text file of notices, wars, allies and ranks (reader and writer) and
// the INI file of its points; the guild's creation, which opens the INI file.
#include <algorithm>
#include <exception>

#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

constexpr std::string_view kSection = "Guild";
constexpr size_t kRankNameKept = 30;  // a longer rank name is cut to GuildRankNameLen

enum class Section { None, Notices, Wars, Allies, Members };

// The words of a text divided by blanks or commas.
std::vector<std::string_view> words_of(std::string_view text) {
  // The words are views into the text and must not outlive it. Runs of separators give no empty
  // words: "A, B,,C" gives A, B and C.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The pairs of words of an entry as CutToken gives them; the first of each pair, and the second.
template <typename F>
void for_each_pair(std::string_view entry, F&& f) {
  // Works on its own copy, which each cut replaces with what is left. "GuildA 60000 GuildB 5000"
  // calls f twice, with (GuildA, 60000) and (GuildB, 5000).
  std::string rest(entry);
  while (!rest.empty()) {
    std::string first, second;
    rest = CutToken(rest, first, " ,");
    rest = CutToken(rest, second, " ,");
    // Without a first word there is nothing to look up, so the walk ends here.
    if (first.empty()) break;
    f(first, second);
  }
}

// Finds live guilds only, by exact name. Until GuildManager is set it finds none, and a file read
// then loses its wars and allies.
TGUild* registry_guild(std::string_view name) { return GuildManager ? GuildManager->GuildByName(name) : nullptr; }

// A text as the file may hold it: no control character, so that it can neither end its line nor
// begin another one.
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The cast matters where char is signed: the bytes of Chinese text from 0x80 up would be
    // negative, fall below 0x20 and be dropped.
    if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
  }
  return out;
}

// The rank opened by the last "#" line of the file.
struct OpenRank {
  bool open = false;
  int32_t number = 0;
  std::string name;
  TGuildRank* made = nullptr;  // by the first member entry after the "#" line
};

void open_rank(OpenRank& rank, std::string_view text) {
  // "#1 GuildChief" gives number 1 and name GuildChief. With no separator the whole text is the
  // number and the name stays empty; a number that can't be read becomes 0. In both cases the
  // reader skips the members that follow.
  const size_t cut = text.find_first_of(" ,");
  rank.open = true;
  rank.number = StrToIntDefault(text.substr(0, cut), 0);
  rank.name = cut == std::string_view::npos ? std::string() : Trim(text.substr(cut + 1));
  rank.made = nullptr;
}

void make_dirs_for(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare file name, or one directly under the root, needs no folder made.
  if (slash != std::string::npos && slash > 0) {
    const std::string dir = path.substr(0, slash);
    if (!dir_exists(dir)) make_dirs(dir);
  }
}

}  // namespace

std::string GuildFilePath(std::string_view sGuildName, std::string_view sSuffix) {
  // The name becomes part of a path. The empty result is the sign of refusal, and users of the
  // path test for it before opening anything.
  if (!is_confined_name(sGuildName)) {
    MainOutMessage("Guild name refused as a file name: " + std::string(sGuildName));
    return {};
  }
  return resolve_path(join_path(Config.sGuildDir, std::string(sGuildName) + std::string(sSuffix)));
}

TGUild::TGUild(std::string_view sName) : sGuildName(sName) {
  const std::string ini_path = GuildFilePath(sGuildName, ".ini");
  // With a refused name IniFile stays empty, and loading or saving the points returns at once.
  if (ini_path.empty()) return;
  IniFile = std::make_unique<TIniFile>(ini_path);
  // An existing INI file is left as it is. A new one is started with the name alone, and a failure
  // to write it is logged without failing the construction.
  if (file_exists(ini_path)) return;
  make_dirs_for(ini_path);
  try {
    IniFile->WriteString(kSection, "GuildName", sGuildName);
  } catch (const EIniFileException&) {
    MainOutMessage("保存行会信息失败！！！ "_gbk + ini_path);
  }
}

bool TGUild::LoadGuild() {
  const bool loaded = LoadGuildFile(GuildFilePath(sGuildName, ".txt"));
  // The points are read even when the text file could not be.
  LoadGuildConfig();
  return loaded;
}

bool TGUild::LoadGuildFile(const std::string& sPath) {
  if (sPath.empty() || !file_exists(sPath)) return false;
  const auto lines = read_lines(sPath);
  if (!lines) return false;
  // Cleared only once the lines are in memory, so a missing or unreadable file leaves the present
  // contents alone.
  clear_contents();
  Section section = Section::None;
  OpenRank rank;
  // One tick for the whole file, so all its wars start at the same moment.
  const int64_t now = GetTickCount();
  for (const std::string& line : *lines) {
    // The writer's separator lines hold one blank, so they are not skipped here; they simply match
    // no header below.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '+') {
      const std::string_view entry = std::string_view(line).substr(1);
      switch (section) {
        case Section::None:
          break;
        case Section::Notices:
          NoticeLines.Add(std::string(entry));
          break;
        case Section::Wars:
          for_each_pair(entry, [&](const std::string& name, const std::string& ms) {
            TGUild* other = registry_guild(name);
            // An enemy that is not in the registry is dropped, and the next save leaves it out of
            // the file.
            if (!other) return;
            // A remaining time below nothing is a war already over.
            const int32_t remaining = std::max(StrToIntDefault(ms, 0), 0);
            // The remaining time becomes the full duration of a war started now: 60000 in the file
            // ends 60 s after loading, so time spent with the server down does not count. WarList
            // takes over the new record.
            WarList.AddObject(other->sGuildName, new TGuildWar{other, now, static_cast<uint32_t>(remaining)});
          });
          break;
        case Section::Allies:
          // This walk goes by pairs too, so of two names on one line only the first is taken. The
          // writer puts each ally on its own line.
          for_each_pair(entry, [&](const std::string& name, const std::string&) {
            if (TGUild* ally = registry_guild(name)) AllyList.AddObject(ally->sGuildName, ally);
          });
          break;
        case Section::Members: {
          if (!rank.open || rank.number <= 0 || rank.name.empty()) break;
          // The record is made by the first "+" line, so a "#" line without members leaves no rank
          // behind.
          if (!rank.made) {
            rank.made = new TGuildRank;
            rank.made->nRankNo = rank.number;
            // Lengths are in bytes. A name of 30 bytes is kept whole even if the configured length
            // is lower; one of 31 is cut to that length, a negative setting counting as 0.
            rank.made->sRankName = rank.name.size() > kRankNameKept
                                       ? gbk_cut_string(rank.name, static_cast<size_t>(std::max(Config.nGuildRankNameLen, 0)))
                                       : rank.name;
            RankList.Add(rank.made);
          }
          for (std::string_view member : words_of(entry)) rank.made->Members.Add(std::string(member));
          break;
        }
      }
      continue;
    }
    // The headers come from the configuration and must match the whole line. The loop doesn't stop
    // at a match, so if two headers are set alike the later one in this list wins.
    for (const auto& [header, kind] : {std::pair{&Config.sGuildNotice, Section::Notices},
                                       std::pair{&Config.sGuildWar, Section::Wars},
                                       std::pair{&Config.sGuildAll, Section::Allies},
                                       std::pair{&Config.sGuildMember, Section::Members}})
      if (line == *header) section = kind;
    // Starts a new rank in whatever block it stands; the "+" lines after it join that rank only
    // inside the member block.
    if (line[0] == '#') open_rank(rank, std::string_view(line).substr(1));
  }
  return true;
}

std::string TGUild::GuildFileText() const {
  const int64_t now = GetTickCount();
  std::vector<std::string> lines;
  lines.push_back(Config.sGuildNotice);
  for (int i = 0; i < NoticeLines.Count(); ++i) lines.push_back("+" + printable(NoticeLines[i]));
  lines.emplace_back(" ");
  lines.push_back(Config.sGuildWar);
  for (int i = 0; i < WarList.Count(); ++i) {
    const auto* war = static_cast<const TGuildWar*>(WarList.Objects(i));
    // Signed 64-bit, so a finished war comes out negative instead of wrapping. A duration of
    // 10800000 started at tick 1000000 leaves 7200000 ms at tick 4600000.
    const int64_t remaining = static_cast<int64_t>(war->dwDuration) + war->dwStartTick - now;
    // Finished wars and wars against retired guilds are left out of the file, though they may
    // still be in WarList.
    if (remaining > 0 && war->OtherGuild && war->OtherGuild->IsLive())
      lines.push_back("+" + war->OtherGuild->sGuildName + " " + IntToStr(remaining));
  }
  lines.emplace_back(" ");
  lines.push_back(Config.sGuildAll);
  for (int i = 0; i < AllyList.Count(); ++i) {
    const auto* ally = static_cast<const TGUild*>(AllyList.Objects(i));
    if (ally && ally->IsLive()) lines.push_back("+" + ally->sGuildName);
  }
  lines.emplace_back(" ");
  lines.push_back(Config.sGuildMember);
  for (int r = 0; r < RankList.Count(); ++r) {
    const TGuildRank& rank = *RankList[r];
    // The reader splits this line at the first blank or comma, so the number has to come before
    // the name.
    lines.push_back("#" + IntToStr(rank.nRankNo) + " " + printable(rank.sRankName));
    for (int i = 0; i < rank.Members.Count(); ++i) lines.push_back("+" + printable(rank.Members[i]));
  }
  return join_lines(lines);
}

bool TGUild::SaveGuildFile(const std::string& sPath) const {
  if (sPath.empty()) return false;
  make_dirs_for(sPath);
  return write_file_atomic(sPath, GuildFileText());
}

void TGUild::LoadGuildConfig() {
  if (!IniFile) return;
  // The present value is the default, so a missing key leaves that field unchanged.
  nBuildPoint = IniFile->ReadInteger(kSection, "BuildPoint", nBuildPoint);
  nAurae = IniFile->ReadInteger(kSection, "Aurae", nAurae);
  nStability = IniFile->ReadInteger(kSection, "Stability", nStability);
  nFlourishing = IniFile->ReadInteger(kSection, "Flourishing", nFlourishing);
  nChiefItemCount = IniFile->ReadInteger(kSection, "ChiefItemCount", nChiefItemCount);
}

bool TGUild::SaveGuildConfig() {
  if (!IniFile) return false;
  make_dirs_for(IniFile->FileName());
  try {
    IniBatch batch(*IniFile);
    IniFile->WriteString(kSection, "GuildName", sGuildName);
    IniFile->WriteInteger(kSection, "BuildPoint", nBuildPoint);
    IniFile->WriteInteger(kSection, "Aurae", nAurae);
    IniFile->WriteInteger(kSection, "Stability", nStability);
    IniFile->WriteInteger(kSection, "Flourishing", nFlourishing);
    IniFile->WriteInteger(kSection, "ChiefItemCount", nChiefItemCount);
    // The commit stands inside the try, so its failure is reported just like that of a single
    // write.
    batch.commit();
    return true;
  } catch (const EIniFileException&) {
    MainOutMessage("保存行会信息失败！！！ "_gbk + IniFile->FileName());
    return false;
  }
}

void TGUild::SaveGuildInfoFile() {
  // A retired guild's files may already be those of a new guild of its name.
  if (boRetired) return;
  // Server 0 writes name.txt, server 2 writes name.2. LoadGuild reads only the .txt file.
  const std::string path =
      GuildFilePath(sGuildName, ServerIndex == 0 ? std::string(".txt") : "." + IntToStr(ServerIndex));
  // A refused name arrives here as an empty path, which SaveGuildFile turns down, so it is logged
  // as a failed save.
  if (!SaveGuildFile(path)) MainOutMessage("保存行会信息失败！！！ "_gbk + path);
  if (ServerIndex == 0) SaveGuildConfig();
}
