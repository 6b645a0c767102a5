#pragma once
// Where the main window writes its logs: the main log file of a run, the connection log (a new
// file every 10 minutes in one directory a day) and the game-event datagram. Files are for
// people to read, so their lines are UTF-8; the datagram goes to a peer and keeps its bytes.
#include <string>
#include <string_view>
#include <vector>

// log_dir followed by "YYYY-MM-DD.HH-MM.txt" for the given local time.
std::string main_log_file_name(std::string_view log_dir, double now);
// The connection log file for the given local time: con_log_dir, the day directory
// "YYYY-MM-DD", then "C-<server index>-HHH<minutes cut to tens>M.txt".
std::string con_log_day_dir(std::string_view con_log_dir, double now);
std::string con_log_file_name(std::string_view con_log_dir, int server_index, double now);
// "1" TAB server number TAB server index TAB line.
std::string game_data_datagram(int server_number, int server_index, std::string_view line);

// Appends the lines (GBK) as UTF-8, each ended by CR LF, creating the file when missing.
bool append_log_lines(const std::string& path, const std::vector<std::string>& lines, std::string_view prefix = {});
