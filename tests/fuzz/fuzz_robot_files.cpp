// Arbitrary bytes as "Robot.txt" lines and as schedule lines: every line parses without reading
// outside it, a robot's name stays within 14 bytes and whole characters, what a line gives comes
// from its own words, and the schedule check of any entry on any time keeps its state sound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "npc/robot_schedule.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace {

bool within(const std::string& line, const std::string& part) {
  return part.empty() || line.find(part) != std::string::npos;
}

void check_robot_line(const std::string& line) {
  std::optional<TRobotLine> l = ParseRobotLine(line);
  if (!l) return;
  if (l->sName.empty() || l->sScript.empty() || l->sName.size() > 14) std::abort();
  if (gbk_cut(l->sName, l->sName.size()).size() != l->sName.size()) std::abort();
  if (!within(line, l->sName) || !within(line, l->sScript) || !within(line, l->sFlag)) std::abort();
}

void check_schedule_line(const std::string& line, uint8_t seed) {
  std::optional<TAutoRunInfo> e = ParseAutoRunLine(line, 1000);
  if (!e) return;
  const int32_t k = e->nScheduleKind;
  if (k != 0 && (k < 200 || k > 203) && (k < 300 || k > 304)) std::abort();
  if (!within(line, e->sLabel) || !within(line, e->sTimeText) || e->nAction != 100) std::abort();
  TRobotClock clock;
  clock.day_of_week = 1 + seed % 7;
  clock.hour = seed % 25;
  clock.minute = seed % 61;
  clock.second = seed % 60;
  for (int i = 1; i <= 3; ++i) {
    clock.tick = 1000 + int64_t{i} * (int64_t{1} << (seed % 40));
    const int64_t before = e->State.dwLastRunTick;
    if (RobotEntryDue(*e, e->State, clock) && k >= 200 && k <= 203 && e->State.dwLastRunTick != clock.tick) std::abort();
    if (e->State.dwLastRunTick < before) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = split_lines(std::string_view(reinterpret_cast<const char*>(data), size));
  const uint8_t seed = size ? data[0] : 0;
  for (const std::string& line : lines) {
    check_robot_line(line);
    check_schedule_line(line, seed);
  }
  return 0;
}
