// The 2-second timer: the log flush (log view, main log file, log-server datagrams, connection
// log) and the status display.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/world_counts.h"
#include "gate/run_socket.h"
#include "links/front_engine.h"
#include "links/server_links.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "server/frm_main.h"
#include "server/log_files.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "shared/text_routines.h"

namespace {

// A number with at most two decimals, trailing zeros dropped ("0.##").
std::string two_decimals(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  // Zeros go first, then a bare point: "12.50" gives "12.5" and "100.00" gives "100". The point
  // stops the loop, so zeros of the whole part survive.
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Hours are not wrapped into days and nothing is padded: 90061000 ms gives "25:1:1".
std::string run_time_text(int64_t ms) {
  const int64_t seconds = ms / 1000;
  return IntToStr(seconds / 3600) + ":" + IntToStr(seconds / 60 % 60) + ":" + IntToStr(seconds % 60);
}

// Whole kilobytes, rounded down: 1023 gives "1023b" and 2047 gives "1kb".
std::string bytes_text(int64_t bytes) { return bytes > 1023 ? IntToStr(bytes / 1024) + "kb" : IntToStr(bytes) + "b"; }

}  // namespace

// VmSize is the whole virtual address space, not the memory resident in RAM. The result is 0 when
// the file cannot be read or holds no such line.
int64_t GetMemoryUsedKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return StrToInt64Default(Trim(line.substr(7, line.find("kB") - 7)), 0);
  }
  return 0;
}

void TFrmMain::Timer1Timer() {
  RefreshCaption();
  flush_logs();
  update_status();
}

// Called by the 2-second timer and once more by FreeServer after the singletons are deleted, so it
// must not rely on any of them. Taking a queue empties it; main lines that could not be written to
// the file still reach the log view.
void TFrmMain::flush_logs() {
  Status.TrimLog();
  const std::vector<std::string> main_lines = TakeMainLog();
  if (!main_lines.empty()) {
    if (MainLogFileName.empty() || !append_log_lines(MainLogFileName, main_lines))
      Status.AddLogLine("保存日志信息出错！！！"_gbk);
    for (const std::string& line : main_lines) Status.AddLogLine(line);
  }
  for (const std::string& line : TakeGameDataLog()) {
    // Caught for each line, so a failed datagram does not keep the following ones from being sent.
    try {
      log_udp_.Send(game_data_datagram(Config.nServerNumber, ServerIndex, line));
    } catch (...) {
    }
  }
  const std::vector<std::string> con_lines = TakeConLog();
  if (!con_lines.empty()) WriteConLogFile(con_lines);
}

void TFrmMain::WriteConLogFile(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // Read once, so that the folder created and the file name agree even when midnight passes in
  // between.
  const double now = Now();
  const std::string root = resolve_path(Config.sConLogDir);
  if (!dir_exists(root)) make_dirs(root);
  const std::string day_dir = con_log_day_dir(Config.sConLogDir, now);
  if (!dir_exists(day_dir)) make_dirs(day_dir);
  append_log_lines(con_log_file_name(Config.sConLogDir, ServerIndex, now), lines, "1\t");
}

void TFrmMain::update_status() {
  std::string mark = "[M]";
  // Server 0 shows [M]; the others show [S] while their link to it is connected and an empty mark
  // otherwise.
  if (ServerIndex != 0) mark = FrmMsgClient && FrmMsgClient->Connected() ? "[S]" : "[ ]";
  const std::string run_time = run_time_text(GetTickCount() - RunStartTick);
  Status.StatusPanels[0] = run_time + " " + mark;
  Status.LbRunTime = Status.StatusPanels[0] + "[P]";

  const WorldCounts w = world_counts();
  Status.StatusPanels[1] = "(" + IntToStr(w.monsters) + ")   " + IntToStr(w.players) + "/" + IntToStr(w.all_players) +
                           "[" + IntToStr(w.login_queue) + "/" + IntToStr(w.second_list) + "]";
  Status.LbUserCount = "怪物("_gbk + IntToStr(w.monsters) + ")     人物("_gbk + IntToStr(w.players) + "/" +
                       IntToStr(w.all_players) + ")(" + IntToStr(w.login_queue) + "/" + IntToStr(w.second_list) + ")";
  Status.Label1 = fill_numbers("处理(%d/%d) 传输(%d/%d) 角色(%d/%d)"_gbk,
                               {LoopCount, LoopCountMin, GateSendTime, GateSendTimeMax, w.pass_time, w.pass_time_max});
  Status.Label2 = fill_numbers("人物(%d/%d) 循环(%d/%d) 交易(%d/%d) 管理(%d/%d) (%d)"_gbk,
                               {w.human_time, w.human_time_max, w.human_passes, w.player_passes, w.merchant_time,
                                w.merchant_time_max, w.npc_time, w.npc_time_max, w.monsters_run_average});
  Status.Label5 = w.monster_progress + " - " + "    ";
  Status.Label20 = fill_numbers("刷新怪物(%d/%d/%d) 处理怪物(%d/%d/%d) 角色处理(%d/%d)"_gbk,
                                {0, 0, 0, w.monster_time, w.monster_time_max, w.monsters_run, 0, 0});

  char days[32];
  // Taken from the tick counter itself and not from RunStartTick, so it can differ from the run
  // time above. 129600000 ms gives "1.5000".
  const double up_days = static_cast<double>(GetTickCount()) / 86400000.0;
  std::snprintf(days, sizeof days, "%.4f", up_days);
  Status.StatusPanels[2] = days + "天"_gbk;
  Status.LbTimeCount = Status.StatusPanels[2];
  Status.LbTimeCountRed = up_days >= 36;

  const int unsaved = FrontEngine ? FrontEngine->UnsavedCount() : 0;
  Status.LbUnsaved = unsaved > 0 ? "未存入数据库的人物(恢复文件): "_gbk + IntToStr(unsaved) : std::string();

  Status.StatusPanels[3] = "内存: "_gbk + two_decimals(static_cast<double>(GetMemoryUsedKB()) / 1024.0) + "MB";

  // Cleared on each refresh, or a gate that has gone would leave its old row behind. Row 0 is not
  // touched, and slots beyond the last row are not shown.
  for (int row = 1; row < TMainStatus::kGridRows; ++row) Status.GridGate[static_cast<size_t>(row)] = {};
  if (RunSocket) {
    int row = 1;
    for (const TGateSlotStatus& slot : RunSocket->GateSlots()) {
      if (row >= TMainStatus::kGridRows) break;
      Status.GridGate[static_cast<size_t>(row++)] = {IntToStr(slot.nSlot),
                                                     slot.sAddr + ":" + IntToStr(slot.nPort),
                                                     IntToStr(slot.nSendMsgCount),
                                                     IntToStr(slot.nSendsPerSec),
                                                     IntToStr(slot.nSendRemainCount),
                                                     bytes_text(slot.nSendBytesPerSec),
                                                     IntToStr(slot.nUserCount) + "/" + IntToStr(slot.nUserListCount)};
    }
  }
  Status.LbRunSocketTime = "Soc" + IntToStr(GateSendTime) + "/" + IntToStr(GateSendTimeMax);

  // The extremes fade by one step a refresh, so an old spike does not stay for good: a minimum of
  // 40 reads 50 after ten refreshes, about 20 seconds, unless RunTimerTimer records a lower count
  // meanwhile.
  ++LoopCountMin;
  if (GateSendTimeMax > 0) --GateSendTimeMax;
  decay_world_peaks();
}
