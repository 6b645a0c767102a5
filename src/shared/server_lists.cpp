#include "shared/server_lists.h"

#include "platform/file_io.h"
#include "shared/text_routines.h"

std::vector<TStringList> ServerTableList;
TStringList AbuseTextList;
TQuickList ShutUpList;

namespace {
constexpr int kServerTablePairs = 31;
constexpr std::string_view kWordDividers = " \t";
}  // namespace

bool LoadServerTable(const std::string& path) {
  ServerTableList.clear();
  const auto lines = read_lines(path);
  if (!lines) return false;
  for (const std::string& raw : *lines) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    std::string word;
    line = CutToken(line, word, kWordDividers);
    TStringList pairs;
    for (int i = 0; i < kServerTablePairs && !line.empty(); ++i) {
      std::string name;
      std::string number;
      line = CutToken(line, name, kWordDividers);
      line = CutToken(line, number, kWordDividers);
      if (name.empty() || number.empty()) break;
      pairs.AddObjectInt(std::move(name), StrToIntDefault(number, 0));
    }
    ServerTableList.push_back(std::move(pairs));
  }
  return true;
}

bool LoadAbuseFile(const std::string& path) {
  const auto lines = read_lines(path);
  if (!lines) return false;
  AbuseTextList.Clear();
  for (const std::string& raw : *lines) {
    std::string line = Trim(raw);
    if (!line.empty()) AbuseTextList.Add(std::move(line));
  }
  return true;
}

void SweepShutUpList(int64_t now) {
  ScopedLock guard(ShutUpList.lock());
  for (int i = ShutUpList.Count() - 1; i >= 0; --i)
    if (static_cast<int64_t>(ShutUpList.ObjectInt(i)) < now) ShutUpList.Delete(i);
}
