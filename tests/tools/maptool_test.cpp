/*
 * Checks the conversion between text pictures and map files from both ends: a small picture goes
 * through parsing, encoding, the server's loader, decoding and rendering, malformed input must be
 * refused, and the sample world's maps must match their pictures byte for byte.
 */
#include <gtest/gtest.h>

#include "maps/envirnoment.h"
#include "maptool/map_picture.h"
#include "platform/file_io.h"
#include "support/work_dir.h"

namespace {

TEST(MapPicture, CellsDoorsAndTheirFile) {
  const std::string picture =
      "; a test map\r\n"
      "door D 42\r\n"
      "#####\r\n"
      "#.1D#\r\n"
      "#%&.#\r\n";
  MapFileImage image;
  std::string err;
  ASSERT_TRUE(parse_map_picture(picture, image, err)) << err;
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  // index takes column, then row, both from 0, and the comment and door lines are not counted as
  // rows: (1, 2) is the '%' in "#%&.#".
  EXPECT_EQ(image.flags[image.index(0, 0)], CELL_WALL);
  EXPECT_EQ(image.flags[image.index(1, 2)], CELL_BLOCKED);
  EXPECT_EQ(image.flags[image.index(2, 2)], kImageWallAndBlocked);
  // A digit is its own door number, while D takes 42 from its door line.
  EXPECT_EQ(image.doors[image.index(2, 1)], 1);
  EXPECT_EQ(image.doors[image.index(3, 1)], 42);

  // The server reads what the tool writes.
  WorkDir dir;
  // The relative name lands in dir, which the WorkDir above made the current directory.
  write_file_atomic("t.map", encode_map_file(image));
  TEnvirnoment envir;
  ASSERT_TRUE(envir.LoadMapFile("t.map"));
  TMapCell cell;
  envir.CellAt(2, 2, cell);
  // The '&' cell carries both flags in the image, but the loaded map reports it as blocked.
  EXPECT_EQ(cell.btFlag, CELL_BLOCKED);
  ASSERT_TRUE(envir.DoorAt(3, 1));
  EXPECT_EQ(envir.DoorAt(3, 1)->nDoorIndex, 42);

  // And shows it again as the same picture.
  MapFileImage back;
  ASSERT_TRUE(decode_map_file(*read_file("t.map"), back, err)) << err;
  // The letter does not survive the file, only the number: door D comes back as A, and the comment
  // line is gone.
  EXPECT_EQ(render_map_picture(back), "door A 42\r\n#####\r\n#.1A#\r\n#%&.#\r\n");
}

TEST(MapPicture, BadPicturesAreRefusedWithTheirLine) {
  struct Case {
    const char* picture;
    const char* error;
  };
  const Case cases[] = {
      {"###\n#.\n###\n", "line 2: row of 2 cells"},
      {"###\n#x#\n", "line 2: unknown cell character 'x' at column 2"},
      {"door 1 5\n###\n###\n", "line 1: a door line"},
      {"door D 128\n###\n###\n", "line 1: a door line"},
      {"door D 0\n###\n###\n", "line 1: a door line"},
      {"###\n", "at least 2 rows"},
      {"#\n#\n", "at least 2 rows"},
      {"", "at least 2 rows"},
  };
  for (const Case& c : cases) {
    MapFileImage image;
    std::string err;
    EXPECT_FALSE(parse_map_picture(c.picture, image, err)) << c.picture;
    // A fragment is enough, so the rest of the message may change; "#\n#\n" has two rows and still
    // gets the size message, being one cell wide.
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
  MapFileImage image;
  std::string err;
  EXPECT_FALSE(decode_map_file(std::string(51, '\0'), image, err));
}

TEST(MapPicture, TheSampleWorldsMapsAreMadeFromTheirPictures) {
  for (const char* name : {"0", "1", "D001"}) {
    const auto picture = read_file(sample_world_dir() + "/MapSource/" + name + ".txt");
    const auto map = read_file(sample_world_dir() + "/Map/" + name + ".map");
    ASSERT_TRUE(picture && map) << name;
    MapFileImage image;
    std::string err;
    ASSERT_TRUE(parse_map_picture(*picture, image, err)) << name << ": " << err;
    // Compared inside EXPECT_TRUE so that a mismatch prints the hint and not two binary files.
    EXPECT_TRUE(encode_map_file(image) == *map) << name << ": run maptool make on its picture again";
  }
}

}  // namespace
