#pragma once
// The main window as the console's page sees it, as JSON in UTF-8: the caption, the status
// panels, the labels, the gate grid, the gate port and the menu with what can be used now.
// Nothing of the configuration is in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TFrmMain;
class TMainStatus;

std::string MainViewJson(const TFrmMain& form);

// What a watcher of the log view has seen: the view's clear count and its lines added.
struct LogCursor {
  uint64_t clears = 0;
  uint64_t added = 0;
  bool started = false;
};
// The lines of the log view the watcher has not seen, in UTF-8, as JSON
// {"reset": bool, "lines": [...]}; reset when the view was cleared since (or at the start),
// and then the lines are the whole view. Empty when there is nothing new. Moves the cursor.
std::string LogUpdateJson(const TMainStatus& status, LogCursor& cursor);
