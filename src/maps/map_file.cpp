/*
 * Turns a map image into the bytes of a map file and reads the size back out of a header.
 */
#include "maps/map_file.h"

#include "platform/binary.h"

MapFileImage::MapFileImage(int w, int h)
    : width(w), height(h), flags(static_cast<size_t>(w) * static_cast<size_t>(h), CELL_OPEN),
      doors(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

std::string encode_map_file(const MapFileImage& image) {
  std::string out;
  out.reserve(kMapHeaderSize + kMapCellSize * image.flags.size());
  ByteWriter w(out);
  // Width and height must fit 16 bits.
  w.u16(static_cast<uint16_t>(image.width));
  w.u16(static_cast<uint16_t>(image.height));
  w.zeros(kMapHeaderSize - 4);
  // The image's index, x * height + y, is already the file's column-by-column order, so no
  // reordering is needed.
  for (size_t i = 0; i < image.flags.size(); ++i) {
    unsigned char rec[kMapCellSize] = {};
    const uint8_t f = image.flags[i];
    // Value 3 sets both bits, and map_cell_flag then reads the cell back as CELL_BLOCKED.
    if (f == CELL_WALL || f == kImageWallAndBlocked) rec[kCellWallByte] = 0x80;
    if (f == CELL_BLOCKED || f == kImageWallAndBlocked) rec[kCellBlockedByte] = 0x80;
    // Door 5 is stored as 0x85; index 0 leaves the byte zero.
    if (image.doors[i] & 0x7F) rec[kCellDoorByte] = static_cast<unsigned char>(0x80 | (image.doors[i] & 0x7F));
    w.bytes(rec, sizeof rec);
  }
  return out;
}

bool read_map_header(std::string_view bytes, int& width, int& height) {
  if (bytes.size() < kMapHeaderSize) return false;
  ByteReader r(bytes);
  width = r.u16();
  height = r.u16();
  return true;
}
