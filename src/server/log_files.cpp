/*
 * Builds log paths from a time the caller passes in and gives log lines their written form. No
 * state is kept, so names made from the same time agree. Folders are only named here; InitServer
 * and WriteConLogFile create them before they append.
 */
#include "server/log_files.h"

#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/text_routines.h"

namespace {

std::string day_text(const DateTimeParts& t) {
  return IntToStr(t.year) + "-" + TwoDigitText(t.month) + "-" + TwoDigitText(t.day);
}

}  // namespace

std::string main_log_file_name(std::string_view log_dir, double now) {
  const DateTimeParts t = DecodeDateTime(now);
  return resolve_path(join_path(log_dir, day_text(t) + "." + TwoDigitText(t.hour) + "-" + TwoDigitText(t.minute) +
                                             ".txt"));
}

std::string con_log_day_dir(std::string_view con_log_dir, double now) {
  return resolve_path(join_path(con_log_dir, day_text(DecodeDateTime(now))));
}

std::string con_log_file_name(std::string_view con_log_dir, int server_index, double now) {
  const DateTimeParts t = DecodeDateTime(now);
  // The integer division drops the last digit of the minute, so a file covers ten minutes: 14:37
  // on server 0 gives "C-0-14H30M.txt".
  const std::string name = "C-" + IntToStr(server_index) + "-" + TwoDigitText(t.hour) + "H" +
                           TwoDigitText(t.minute / 10 * 10) + "M.txt";
  return join_path(con_log_day_dir(con_log_dir, now), name);
}

std::string game_data_datagram(int server_number, int server_index, std::string_view line) {
  std::string out = "1\t" + IntToStr(server_number) + "\t" + IntToStr(server_index) + "\t";
  out += line;
  return out;
}

bool append_log_lines(const std::string& path, const std::vector<std::string>& lines, std::string_view prefix) {
  std::string text;
  for (const std::string& line : lines) {
    text += prefix;
    text += to_utf8(line);
    text += "\r\n";
  }
  // All lines go out in a single append, each already converted to UTF-8 and ended with CR LF.
  return append_file(path, text);
}
