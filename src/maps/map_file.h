#pragma once
// The map file: a 52-byte header (width and height as 16-bit words, then 48 bytes nobody reads)
// followed by one 12-byte record per cell, column by column (x outer, y inner).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kMapHeaderSize = 52;
constexpr size_t kMapCellSize = 12;

enum : uint8_t { CELL_OPEN = 0, CELL_WALL = 1, CELL_BLOCKED = 2 };

// Where the three meanings sit in a cell record.
constexpr size_t kCellWallByte = 1;     // bit 7: wall
constexpr size_t kCellBlockedByte = 5;  // bit 7: blocked (wins over wall)
constexpr size_t kCellDoorByte = 6;     // bit 7 and a non-zero index in bits 0-6: door

// The flag and the door index (0 for none) that one 12-byte record gives.
inline uint8_t map_cell_flag(const unsigned char* rec) {
  if (rec[kCellBlockedByte] & 0x80) return CELL_BLOCKED;
  if (rec[kCellWallByte] & 0x80) return CELL_WALL;
  return CELL_OPEN;
}
inline uint8_t map_cell_door(const unsigned char* rec) {
  const uint8_t b = rec[kCellDoorByte];
  return (b & 0x80) && (b & 0x7F) ? static_cast<uint8_t>(b & 0x7F) : 0;
}

// The content of a map file in the form our tools draw it: per cell (index x * height + y) a flag
// and a door index. Writing is for the map tool, the tests and the benchmarks; the server only
// reads.
struct MapFileImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> flags;  // CELL_OPEN, CELL_WALL, CELL_BLOCKED, or 3 for both bits set
  std::vector<uint8_t> doors;  // 0 or 1..127

  MapFileImage() = default;
  MapFileImage(int w, int h);
  size_t index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y); }
  void set(int x, int y, uint8_t flag, uint8_t door = 0) {
    flags[index(x, y)] = flag;
    doors[index(x, y)] = door;
  }
};

// Both top bits, which the server reads as blocked.
constexpr uint8_t kImageWallAndBlocked = 3;

std::string encode_map_file(const MapFileImage& image);
// The header's width and height; false when the bytes are shorter than the header.
bool read_map_header(std::string_view bytes, int& width, int& height);
