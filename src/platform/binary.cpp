/*
 * Writes and reads text as a fixed field of 1 + max_chars bytes, so later fields keep their
 * offsets whatever its length.
 */
#include "platform/binary.h"

#include "platform/gbk.h"

void ByteWriter::short_string(std::string_view s, size_t max_chars) {
  const std::string_view cut = gbk_cut(s, max_chars);
  u8(static_cast<uint8_t>(cut.size()));
  out_.append(cut);
  zeros(max_chars - cut.size());
}

std::string ByteReader::short_string(size_t max_chars) {
  const size_t len = u8();
  std::string out(max_chars, '\0');
  if (!bytes(out.data(), max_chars)) return {};
  out.resize(len < max_chars ? len : max_chars);
  return out;
}
