#pragma once
// The frame of the record files: a 4-byte signed record count, little-endian, zeros up to the
// end of the header (the storage and market files have none: their header is the count alone),
// then that many fixed-size records, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kCountOnlyHeader = 4;

// The whole records a file holds. The stated count is believed only as far as the bytes go: a
// negative count, a count beyond the file, or a short last record is logged, and the whole
// records before the damage are kept; a header cut short holds none. stated_count (when given)
// receives the count the file states, or 0 when it has none.
std::vector<std::string_view> split_record_frame(std::string_view bytes, size_t record_size, std::string_view path,
                                                 int32_t* stated_count = nullptr,
                                                 size_t header_size = kCountOnlyHeader);

// A framed file of count records whose bytes are body.
std::string make_record_frame(int32_t count, std::string_view body, size_t header_size = kCountOnlyHeader);

// Writes a framed file atomically (temporary file, then rename), creating its directory when
// missing. A failure is logged and leaves the old file as it was.
bool write_record_file(const std::string& path, int32_t count, std::string_view body,
                       size_t header_size = kCountOnlyHeader);
