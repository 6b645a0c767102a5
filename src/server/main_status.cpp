/*
 * Keeps the log view: each line is echoed, then stored, and passing 500 lines empties the whole
 * view, newest line included.
 */
#include "server/main_status.h"

#include "platform/gbk.h"

TMainStatus::TMainStatus() : GridGate(kGridRows) {}

void TMainStatus::AddLogLine(std::string line) {
  if (echo) echo(to_utf8(line));
  log_.push_back(std::move(line));
  ++lines_added_;
  TrimLog();
}

void TMainStatus::ClearLog() {
  log_.clear();
  ++clears_;
}

bool TMainStatus::TrimLog() {
  if (log_.size() <= kMaxLogLines) return false;
  ClearLog();
  return true;
}
