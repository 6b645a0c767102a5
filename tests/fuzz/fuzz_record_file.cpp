// Arbitrary bytes as the demo database's file of characters: no crash, and whatever is taken for
// such a file holds only named records of the full size and writes back to the same records.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "peers/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<peers::RecordStore> records = peers::parse_record_file(bytes);
  if (!records) return 0;
  for (const auto& [name, record] : *records)
    if (!peers::fits_record_file(name) || record.size() != peers::kRecordSize) std::abort();
  if (peers::parse_record_file(peers::record_file_bytes(*records)) != records) std::abort();
  return 0;
}
