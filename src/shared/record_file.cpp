/*
 * Splits and builds byte frames: a header that opens with a 32-bit record count, then the records
 * back to back. Splitting returns views into the caller's bytes, which must outlive the result.
 * Writing puts the whole frame together in memory before it goes to the file in one atomic write.
 */
#include "shared/record_file.h"

#include "platform/binary.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/logs.h"

std::vector<std::string_view> split_record_frame(std::string_view bytes, size_t record_size, std::string_view path,
                                                 int32_t* stated_count, size_t header_size) {
  std::vector<std::string_view> records;
  ByteReader reader(bytes);
  const int32_t stated = reader.i32();
  if (stated_count) *stated_count = stated;
  if (!reader.ok()) {
    MainOutMessage("Record file " + std::string(path) + " has no record count");
    return records;
  }
  // Both sizes are unsigned, so without this test the subtraction below would wrap to a huge
  // record count.
  if (bytes.size() < header_size) {
    MainOutMessage("Record file " + std::string(path) + " has a short header");
    return records;
  }
  if (stated < 0) {
    MainOutMessage("Record file " + std::string(path) + " states a negative count: " + std::to_string(stated));
    return records;
  }
  // Division drops a partial record at the end: 100 bytes of 30-byte records give 3. record_size
  // must be above zero.
  const size_t whole = (bytes.size() - header_size) / record_size;
  // Whole records beyond the stated count are left out without a log line.
  const size_t usable = std::min(whole, static_cast<size_t>(stated));
  if (usable < static_cast<size_t>(stated))
    MainOutMessage("Record file " + std::string(path) + " states " + std::to_string(stated) + " records but holds " +
                   std::to_string(whole));
  records.reserve(usable);
  for (size_t i = 0; i < usable; ++i) records.push_back(bytes.substr(header_size + i * record_size, record_size));
  return records;
}

std::string make_record_frame(int32_t count, std::string_view body, size_t header_size) {
  std::string out;
  out.reserve(header_size + body.size());
  ByteWriter w(out);
  w.i32(count);
  // header_size includes the count, so just the remainder is zero-filled.
  if (header_size > kCountOnlyHeader) w.zeros(header_size - kCountOnlyHeader);
  w.bytes(body.data(), body.size());
  return out;
}

bool write_record_file(const std::string& path, int32_t count, std::string_view body, size_t header_size) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string dir = path.substr(0, slash);
    if (!dir_exists(dir) && !make_dirs(dir)) {
      MainOutMessage("Cannot create directory " + dir + " for " + path);
      return false;
    }
  }
  std::string err;
  if (write_file_atomic(path, make_record_frame(count, body, header_size), &err)) return true;
  MainOutMessage("Cannot write " + path + ": " + err);
  return false;
}
