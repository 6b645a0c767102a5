/*
 * Turns a record store into the bytes of its file and back, with the writer and the parser sharing
 * one header and one name rule.
 */
#include "peers/record_file.h"

#include <cstdint>

namespace peers {

namespace {

// The record size is part of the text, so a file written with another size already fails at the
// header.
std::string header() { return "korvane characters, records of " + std::to_string(kRecordSize) + " bytes\n"; }

// Lowest byte first: 258 becomes 02 01 00 00.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::optional<RecordStore> refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return std::nullopt;
}

}  // namespace

bool fits_record_file(std::string_view name) { return !name.empty() && name.size() <= kMaxNameBytes; }

std::string record_file_bytes(const RecordStore& records) {
  std::string out = header();
  uint32_t count = 0;
  // Must apply the same test as the loop below, or the count would not match the entries written.
  for (const auto& entry : records) count += fits_record_file(entry.first);
  put32(out, count);
  for (const auto& [name, record] : records) {
    if (!fits_record_file(name)) continue;
    out.push_back(static_cast<char>(name.size()));
    out += name;
    std::string fixed = record;
    // Pads a short record with zeros and cuts a long one, because the parser steps by a fixed
    // size.
    fixed.resize(kRecordSize, '\0');
    out += fixed;
  }
  return out;
}

std::optional<RecordStore> parse_record_file(std::string_view bytes, std::string* why) {
  const std::string head = header();
  if (bytes.substr(0, head.size()) != head)
    return refuse(why, "it does not begin with \"" + head.substr(0, head.size() - 1) + "\"");
  size_t at = head.size();
  if (bytes.size() - at < 4)
    return refuse(why, "it ends before the number of characters");
  uint32_t count = 0;
  // Reads from the highest byte down, undoing put32.
  for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  at += 4;
  RecordStore records;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t left = bytes.size() - at;
    const size_t n = left > 0 ? static_cast<uint8_t>(bytes[at]) : 0;
    // Checked before anything is cut out. With no bytes left, n is 0 and the test still refuses.
    if (left < 1 + n + kRecordSize)
      return refuse(why, "it ends inside character " + std::to_string(i + 1) + " of " + std::to_string(count));
    std::string name(bytes.substr(at + 1, n));
    if (name.empty())
      return refuse(why, "character " + std::to_string(i + 1) + " has no name");
    std::string record(bytes.substr(at + 1 + n, kRecordSize));
    if (!records.emplace(name, std::move(record)).second)
      return refuse(why, "the character " + name + " is in it twice");
    at += 1 + n + kRecordSize;
  }
  if (at != bytes.size())
    return refuse(why, std::to_string(bytes.size() - at) + " bytes follow the last character");
  return records;
}

}  // namespace peers
