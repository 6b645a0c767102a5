#pragma once
// Map pictures: a plain text drawing of a map, one character a cell, one line a row (y), turned
// into map files and back.
//
//   ; a comment line
//   door D 12        (before the first row: the character D draws a door of index 12)
//   ##########
//   #....1...#       . open   # wall   % blocked   & both top bits (reads as blocked)
//   #..####..#       1-9 a door of that index on an open cell
//   ##########
//
// Every row must have the same length.
#include <string>
#include <string_view>

#include "maps/map_file.h"

// False with a message naming the line when the picture is not well formed.
bool parse_map_picture(std::string_view text, MapFileImage& out, std::string& error);
// The image as a picture; doors above 9 are declared with door lines.
std::string render_map_picture(const MapFileImage& image);
// Reads a map file back into an image. A file shorter than its header promises gives open
// cells for what is missing; false when even the header is missing.
bool decode_map_file(std::string_view bytes, MapFileImage& out, std::string& error);
