// maptool: makes map files from pictures and shows map files as pictures.
//   maptool make PICTURE.txt OUT.map
//   maptool show FILE.map
//   maptool blank WIDTH HEIGHT OUT.map
#include <cstdio>
#include <string>

#include "maptool/map_picture.h"
#include "platform/file_io.h"
#include "shared/text_routines.h"

namespace {

// Wrong usage gives status 2, while fail() gives 1 for a command that was understood but did not
// work.
int usage() {
  std::fprintf(stderr,
               "usage: maptool make PICTURE.txt OUT.map\n"
               "       maptool show FILE.map\n"
               "       maptool blank WIDTH HEIGHT OUT.map\n");
  return 2;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "maptool: %s\n", what.c_str());
  return 1;
}

// The size is printed only after the file has been written, so that line on stdout means the map
// is there.
int write_map(const std::string& path, const MapFileImage& image) {
  std::string err;
  if (!write_file_atomic(path, encode_map_file(image), &err)) return fail(path + ": " + err);
  std::printf("%s: %d x %d\n", path.c_str(), image.width, image.height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string cmd = argv[1];
  std::string err;
  // argc includes the program and the command, so two paths make 4. A known command with the wrong
  // number of arguments falls through to usage().
  if (cmd == "make" && argc == 4) {
    const auto text = read_file(argv[2]);
    if (!text) return fail(std::string(argv[2]) + ": cannot read");
    MapFileImage image;
    // The parser's reason arrives in err and is shown behind the picture's path; no map is written
    // then.
    if (!parse_map_picture(*text, image, err)) return fail(std::string(argv[2]) + ": " + err);
    return write_map(argv[3], image);
  }
  if (cmd == "show" && argc == 3) {
    const auto bytes = read_file(argv[2]);
    if (!bytes) return fail(std::string(argv[2]) + ": cannot read");
    MapFileImage image;
    if (!decode_map_file(*bytes, image, err)) return fail(std::string(argv[2]) + ": " + err);
    std::fputs(render_map_picture(image).c_str(), stdout);
    return 0;
  }
  if (cmd == "blank" && argc == 5) {
    // Text that is no number becomes 0, which the lower bound of 2 then refuses, so no separate
    // check is needed.
    const int w = StrToIntDefault(argv[2], 0), h = StrToIntDefault(argv[3], 0);
    if (w < 2 || h < 2 || w > 65535 || h > 65535) return fail("each side must be 2 to 65535 cells");
    return write_map(argv[4], MapFileImage(w, h));
  }
  return usage();
}
