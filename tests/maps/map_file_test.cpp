/*
 * Checks how the bytes of a map file become a grid: the bits of one cell record, the order of the
 * records, files that are cut short, and sizes that are refused. Except for the bit table and the
 * setting check, each test works in a temporary directory, loads through TEnvirnoment::LoadMapFile
 * and then looks at cells, doors or the main log. The log queues are cleared just before a load
 * whose messages matter, so a matching line can only come from that load.
 */
#include "maps/map_file.h"

#include <gtest/gtest.h>

#include "map_fixture.h"
#include "shared/config.h"
#include "shared/config_keys.h"

namespace {

struct CellBits {
  uint8_t byte1, byte5, byte6;
  uint8_t flag;
  uint8_t door;
};

// The top bit of byte 1 makes a wall and the top bit of byte 5 a blocked cell, which wins when
// both are set. Byte 6 holds a door number in its low seven bits, but only when its top bit is
// set: 0x85 gives door 5, 0x05 gives none.
TEST(MapFile, CellRecordBits) {
  const CellBits cases[] = {
      {0x00, 0x00, 0x00, CELL_OPEN, 0},    {0x80, 0x00, 0x00, CELL_WALL, 0},
      {0x7F, 0x00, 0x00, CELL_OPEN, 0},    {0x00, 0x80, 0x00, CELL_BLOCKED, 0},
      {0x80, 0x80, 0x00, CELL_BLOCKED, 0}, {0x00, 0x00, 0x85, CELL_OPEN, 5},
      {0x00, 0x00, 0x80, CELL_OPEN, 0},    {0x00, 0x00, 0x05, CELL_OPEN, 0},
      {0x00, 0x00, 0xFF, CELL_OPEN, 127},  {0x80, 0x00, 0x81, CELL_WALL, 1},
  };
  for (const CellBits& c : cases) {
    unsigned char rec[kMapCellSize] = {};
    rec[1] = c.byte1;
    rec[5] = c.byte5;
    rec[6] = c.byte6;
    EXPECT_EQ(map_cell_flag(rec), c.flag) << int(c.byte1) << " " << int(c.byte5);
    EXPECT_EQ(map_cell_door(rec), c.door) << int(c.byte6);
  }
}

TEST(MapFile, LoadsColumnByColumn) {
  WorkDir dir;
  // The sides differ, so mixing up width and height, or rows and columns, would move the marked
  // cells.
  MapFileImage image(3, 4);
  image.set(2, 1, CELL_WALL);
  image.set(0, 3, CELL_BLOCKED);
  image.set(1, 2, kImageWallAndBlocked);
  const std::string bytes = encode_map_file(image);
  ASSERT_EQ(bytes.size(), kMapHeaderSize + 12 * kMapCellSize);
  // Cell (2, 1) is record 2 * height + 1.
  EXPECT_EQ(static_cast<unsigned char>(bytes[kMapHeaderSize + (2 * 4 + 1) * kMapCellSize + 1]), 0x80);
  auto envir = load_image(image);
  ASSERT_TRUE(envir);
  EXPECT_EQ(envir->nWidth, 3);
  EXPECT_EQ(envir->nHeight, 4);
  TMapCell cell;
  ASSERT_TRUE(envir->CellAt(2, 1, cell));
  EXPECT_EQ(cell.btFlag, CELL_WALL);
  ASSERT_TRUE(envir->CellAt(0, 3, cell));
  EXPECT_EQ(cell.btFlag, CELL_BLOCKED);
  ASSERT_TRUE(envir->CellAt(1, 2, cell));
  EXPECT_EQ(cell.btFlag, CELL_BLOCKED);
  ASSERT_TRUE(envir->CellAt(1, 1, cell));
  EXPECT_EQ(cell.btFlag, CELL_OPEN);
  // Valid columns are 0 to 2, so 3 is the first one outside.
  EXPECT_FALSE(envir->CellAt(3, 0, cell));
  EXPECT_FALSE(envir->CellAt(0, -1, cell));
}

TEST(MapFile, ShorterThanItsHeaderPromisesLoadsWithOpenCells) {
  WorkDir dir;
  MapFileImage image(10, 10);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) image.set(x, y, CELL_WALL);
  image.set(1, 4, CELL_OPEN, 3);  // record 14: present
  image.set(1, 6, CELL_OPEN, 4);  // record 16: cut off
  std::string bytes = encode_map_file(image);
  bytes.resize(kMapHeaderSize + 15 * kMapCellSize + 5);  // 15 whole records and a piece
  write_file_atomic("short.map", bytes);
  TEnvirnoment envir;
  ClearLogQueues();
  ASSERT_TRUE(envir.LoadMapFile("short.map"));
  EXPECT_TRUE(main_log_has("map file short.map: 85 of 100 cells missing (the file ends early)"));
  TMapCell cell;
  // Record 1 * 10 + 3 = 13, the last wall record that is still whole.
  envir.CellAt(1, 3, cell);
  EXPECT_EQ(cell.btFlag, CELL_WALL);
  envir.CellAt(1, 5, cell);
  EXPECT_EQ(cell.btFlag, CELL_OPEN);  // record 15 is incomplete
  envir.CellAt(9, 9, cell);
  EXPECT_EQ(cell.btFlag, CELL_OPEN);
  // Door 4 sat in record 16 and went with the cut, so only door 3 is listed.
  ASSERT_EQ(envir.DoorList.size(), 1u);
  EXPECT_EQ(envir.DoorList[0]->nDoorIndex, 3);
}

TEST(MapFile, MissingOrHeaderlessFileFails) {
  WorkDir dir;
  TEnvirnoment envir;
  EXPECT_FALSE(envir.LoadMapFile("nothing.map"));
  write_file_atomic("stub.map", std::string(51, '\0'));
  ClearLogQueues();
  EXPECT_FALSE(envir.LoadMapFile("stub.map"));
  EXPECT_TRUE(main_log_has("shorter than its header"));
}

TEST(MapFile, DamagedSizesAreRefusedWithALogLine) {
  WorkDir dir;
  struct Case {
    int w, h;
    int64_t cap;
    bool ok;
  };
  // Both sides must be at least 2, and width times height may equal the cap but not pass it: 2000
  // x 2000 is exactly 4,000,000, while 2001 x 2000 is 4,002,000.
  const Case cases[] = {
      {2, 2, 4'000'000, true},       {1, 50, 4'000'000, false},  {50, 0, 4'000'000, false},
      {0, 0, 4'000'000, false},      {65535, 65535, 4'000'000, false}, {2000, 2000, 4'000'000, true},
      {2001, 2000, 4'000'000, false}, {100, 100, 9'999, false},   {100, 100, 10'000, true},
  };
  const int64_t saved = Config.nMaxMapCells;
  for (const Case& c : cases) {
    Config.nMaxMapCells = c.cap;
    // Only the header: the grid size alone decides.
    std::string bytes;
    // Low byte first, width before height: 2000 is 0x07D0 and is written as D0 07.
    bytes.push_back(static_cast<char>(c.w & 0xFF));
    bytes.push_back(static_cast<char>(c.w >> 8));
    bytes.push_back(static_cast<char>(c.h & 0xFF));
    bytes.push_back(static_cast<char>(c.h >> 8));
    bytes.resize(kMapHeaderSize);
    write_file_atomic("size.map", bytes);
    TEnvirnoment envir;
    ClearLogQueues();
    EXPECT_EQ(envir.LoadMapFile("size.map"), c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(main_log_has("refused"), !c.ok) << c.w << "x" << c.h;
    if (c.ok) {
      EXPECT_EQ(envir.grid().width(), c.w);
    }
  }
  // Config is shared by all tests of the program, so the cap has to be put back.
  Config.nMaxMapCells = saved;
}

}  // namespace

TEST(MapFile, TheCellCapIsASettingOfSectionSetup) {
  const TConfigKey* key = FindConfigKey(ConfigFile::Setup, "Setup", "MaxMapCells");
  // The default stands both in the key table and in TConfig, and the two must agree.
  ASSERT_TRUE(key);
  EXPECT_EQ(key->int_default, 4'000'000);
  EXPECT_EQ(TConfig().nMaxMapCells, 4'000'000);
}
