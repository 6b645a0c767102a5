// Arbitrary bytes as MapEvent.txt and MapQuest.txt lines and as a quest diary file: every line
// parses without reading outside it, what a line gives comes from its own words within the
// fields' widths, and a diary keeps no line it was not given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "maps/map_trigger_files.h"
#include "platform/file_io.h"
#include "shared/quest_diary.h"

namespace {

bool within(const std::string& line, std::string_view part) {
  return part.empty() || line.find(part) != std::string::npos;
}

void check_event_line(const std::string& line) {
  TMapEventInfo e;
  if (!ParseMapEventLine(line, e)) return;
  if (e.sMapName.empty() || !within(line, e.sMapName.view())) std::abort();
  if (e.nQuestValue != 0 && e.nQuestValue != 1) std::abort();
  if (e.boItemFlag > 1) std::abort();
  if (e.sItemName.len > 14 || e.sCommand.len > 100 || e.sMapName.len > 16) std::abort();
  if (!within(line, e.sItemName.view()) || !within(line, e.sCommand.view())) std::abort();
}

void check_quest_line(const std::string& line) {
  MapQuestLine q;
  if (!ParseMapQuestLine(line, q)) return;
  if (q.sMapName.empty() || !within(line, q.sMapName)) std::abort();
  if (q.nValue > 1 || q.boGrouped > 1) std::abort();
  for (const std::string* word : {&q.sMonName, &q.sItemName, &q.sScript})
    if (word->size() > line.size() || *word == "*") std::abort();
  if (!within(line, q.sScript)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = split_lines(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& line : lines) {
    check_event_line(line);
    check_quest_line(line);
  }
  const int n = size ? 1 + data[0] % kQuestDiaryCount : 1;
  const TQuestDiary diary = ReadQuestDiary(n, lines);
  size_t kept = 0;
  for (const TQDDinfo& entry : diary) kept += 1 + static_cast<size_t>(entry.Lines.Count());
  if (kept > lines.size()) std::abort();
  if (!diary.empty() && diary.front().nIndex != n) std::abort();
  return 0;
}
