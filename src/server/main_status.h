#pragma once
// The face of the main window as plain data: the log view, the caption, the status panels, the
// diagnostic labels and the gate grid. The server keeps it current; a console shows it. Texts
// are GBK, as everywhere inside the server; every line added to the log view is also handed to
// the echo (standard output in UTF-8 for the program).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TMainStatus {
public:
  // A log view that holds more than this many lines is cleared.
  static constexpr size_t kMaxLogLines = 500;
  static constexpr int kGridColumns = 7;
  // The title row and one row for each of the 20 gate slots.
  static constexpr int kGridRows = 21;
  using GridRow = std::array<std::string, kGridColumns>;

  TMainStatus();

  // Adds a line to the log view and echoes it.
  void AddLogLine(std::string line);
  const std::vector<std::string>& LogLines() const { return log_; }
  // Clears the view when it holds more than kMaxLogLines lines; true when it did.
  bool TrimLog();
  void ClearLog();
  // Lines ever added and times the view was cleared: a watcher that remembers both knows
  // which lines it has not seen yet, or that the view was cleared under it.
  uint64_t LinesAdded() const { return lines_added_; }
  uint64_t Clears() const { return clears_; }

  // Receives each added line in UTF-8 (none by default).
  std::function<void(std::string_view utf8_line)> echo;

  std::string Caption;
  std::array<std::string, 4> StatusPanels;
  std::string LabelVersion, Label1, Label2, Label5, Label20;
  std::string LbRunTime, LbUserCount, LbTimeCount, LbRunSocketTime;
  bool LbTimeCountRed = false;
  // Characters whose last record the database server refused and that are kept in recovery
  // files instead; empty while there are none.
  std::string LbUnsaved;
  std::vector<GridRow> GridGate;
  // The window's position as the command line gave it (-1: its designed position), and whether
  // start-up minimised it.
  int Left = -1;
  int Top = -1;
  bool Minimized = false;

private:
  std::vector<std::string> log_;
  uint64_t lines_added_ = 0;
  uint64_t clears_ = 0;
};
