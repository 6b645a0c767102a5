#include "maptool/map_picture.h"

#include <map>
#include <vector>

#include "platform/file_io.h"
#include "shared/text_routines.h"

namespace {

constexpr int kMaxSide = 65535;
constexpr int kMaxDoorIndex = 127;

struct Legend {
  std::map<char, uint8_t> doors;

  bool cell(char c, uint8_t& flag, uint8_t& door) const {
    door = 0;
    switch (c) {
      case '.': flag = CELL_OPEN; return true;
      case '#': flag = CELL_WALL; return true;
      case '%': flag = CELL_BLOCKED; return true;
      case '&': flag = kImageWallAndBlocked; return true;
      default: break;
    }
    flag = CELL_OPEN;
    if (c >= '1' && c <= '9') {
      door = static_cast<uint8_t>(c - '0');
      return true;
    }
    const auto it = doors.find(c);
    if (it == doors.end()) return false;
    door = it->second;
    return true;
  }
};

bool reserved(char c) { return c == '.' || c == '#' || c == '%' || c == '&' || (c >= '1' && c <= '9'); }

}  // namespace

bool parse_map_picture(std::string_view text, MapFileImage& out, std::string& error) {
  Legend legend;
  std::vector<std::string_view> rows;
  const std::vector<std::string> lines = split_lines(text);
  std::vector<size_t> row_line;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (line.empty() || line[0] == ';') continue;
    if (rows.empty() && line.rfind("door ", 0) == 0) {
      std::string ch, number;
      const std::string rest = CutToken(line.substr(5), ch, " \t");
      CutToken(rest, number, " \t");
      const int index = StrToIntDefault(number, 0);
      if (ch.size() != 1 || reserved(ch[0]) || index < 1 || index > kMaxDoorIndex) {
        error = where + "a door line is \"door <character> <index 1-127>\"";
        return false;
      }
      legend.doors[ch[0]] = static_cast<uint8_t>(index);
      continue;
    }
    rows.emplace_back(line);
    row_line.push_back(i + 1);
  }
  if (rows.size() < 2 || rows[0].size() < 2) {
    error = "a map needs at least 2 rows of at least 2 cells";
    return false;
  }
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  if (width > kMaxSide || height > kMaxSide) {
    error = "a map has at most 65535 cells a side";
    return false;
  }
  MapFileImage image(width, height);
  for (int y = 0; y < height; ++y) {
    const std::string where = "line " + std::to_string(row_line[static_cast<size_t>(y)]) + ": ";
    if (static_cast<int>(rows[static_cast<size_t>(y)].size()) != width) {
      error = where + "row of " + std::to_string(rows[static_cast<size_t>(y)].size()) + " cells, the first has " +
              std::to_string(width);
      return false;
    }
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      uint8_t flag, door;
      if (!legend.cell(c, flag, door)) {
        error = where + "unknown cell character '" + std::string(1, c) + "' at column " + std::to_string(x + 1);
        return false;
      }
      image.set(x, y, flag, door);
    }
  }
  out = std::move(image);
  return true;
}

std::string render_map_picture(const MapFileImage& image) {
  // Doors above 9 get letters, declared first.
  std::map<uint8_t, char> names;
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string head;
  for (uint8_t d : image.doors) {
    if (d <= 9 || names.count(d)) continue;
    const char c = names.size() < letters.size() ? letters[names.size()] : '?';
    names[d] = c;
    head += "door " + std::string(1, c) + " " + std::to_string(d) + "\r\n";
  }
  std::string out = head;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t i = image.index(x, y);
      const uint8_t d = image.doors[i];
      if (d) {
        out += d <= 9 ? static_cast<char>('0' + d) : names[d];
        continue;
      }
      static constexpr char kFlagChars[] = {'.', '#', '%', '&'};
      out += kFlagChars[image.flags[i] & 3];
    }
    out += "\r\n";
  }
  return out;
}

bool decode_map_file(std::string_view bytes, MapFileImage& out, std::string& error) {
  int width = 0, height = 0;
  if (!read_map_header(bytes, width, height)) {
    error = "shorter than the 52-byte header";
    return false;
  }
  MapFileImage image(width, height);
  const size_t present = std::min(image.flags.size(), (bytes.size() - kMapHeaderSize) / kMapCellSize);
  const auto* cells = reinterpret_cast<const unsigned char*>(bytes.data()) + kMapHeaderSize;
  for (size_t i = 0; i < present; ++i) {
    const unsigned char* rec = cells + i * kMapCellSize;
    const bool wall = rec[kCellWallByte] & 0x80;
    const bool blocked = rec[kCellBlockedByte] & 0x80;
    uint8_t flag = CELL_OPEN;
    if (wall && blocked) flag = kImageWallAndBlocked;
    else if (wall) flag = CELL_WALL;
    else if (blocked) flag = CELL_BLOCKED;
    image.flags[i] = flag;
    image.doors[i] = map_cell_door(rec);
  }
  out = std::move(image);
  return true;
}
