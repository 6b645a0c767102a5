#pragma once
// The file in which a database stand-in keeps its character records from one run to the next:
// a header line that names the record size, the number of characters, then for each character
// the length of its name, the name and its record. Written whole (through a temporary file that
// is renamed over the old one) and read whole; bytes that are no such file are refused whole,
// never read in part.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace peers {

// The size of a character record as the world sends and loads it.
constexpr size_t kRecordSize = 3164;

// Character name to record.
using RecordStore = std::map<std::string, std::string>;

// The longest name the file holds; an empty name or a longer one is never written.
constexpr size_t kMaxNameBytes = 255;
bool fits_record_file(std::string_view name);

std::string record_file_bytes(const RecordStore& records);
// The records the bytes hold; nothing, with the reason in why, when the bytes are no such file
// (another header, a count or a length past the end, an empty or repeated name, bytes left over).
std::optional<RecordStore> parse_record_file(std::string_view bytes, std::string* why = nullptr);

}  // namespace peers
