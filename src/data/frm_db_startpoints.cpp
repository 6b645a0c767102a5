// StartPoint.txt: one start point a line (map, x, y, then five further numbers).
#include <string>

#include "data/frm_db.h"
#include "data/start_points.h"
#include "platform/file_io.h"
#include "platform/lock.h"
#include "shared/envir_file.h"
#include "shared/text_routines.h"

int TFrmDB::LoadStartPoint() {
  ScopedLock guard(StartPointList.lock());
  // Clearing comes before reading, under the list's lock, so a missing file leaves no start points
  // and returns 0.
  ClearStartPoints();
  const auto lines = read_lines(envir_file("StartPoint.txt"));
  if (!lines) return 0;
  for (const std::string& raw : *lines) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    std::string words[8];
    std::string rest = line;
    // A short line leaves its remaining words empty, and those become 0 below; only map, x and y
    // must be present.
    for (std::string& w : words) rest = CutToken(rest, w, " \t");
    if (words[0].empty() || words[1].empty() || words[2].empty()) continue;
    TStartPoint point;
    point.sMapName = words[0];
    point.nX = StrToIntDefault(words[1], 0);
    point.nY = StrToIntDefault(words[2], 0);
    point.nRange4 = StrToIntDefault(words[3], 0);
    point.nSafeRange = StrToIntDefault(words[4], 0);
    point.nSafeEventType = StrToIntDefault(words[5], 0);
    point.nValue7 = StrToIntDefault(words[6], 0);
    point.nValue8 = StrToIntDefault(words[7], 0);
    AddStartPoint(point);
  }
  // Tells whether the list holds a point, so a file of nothing but comments and incomplete lines
  // also gives 0.
  return StartPointList.Count() > 0 ? 1 : 0;
}
