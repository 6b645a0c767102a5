/*
 * Gives typed access to a few fixed offsets inside the raw bytes of a character record: two
 * strings, each stored as a length byte followed by its text, and one 32-bit number.
 */
#include "links/human_rcd_fields.h"

#include <cstring>

#include "platform/binary.h"
#include "platform/gbk.h"

namespace {

// A length above chars gives nullopt, while 0 gives an empty string, so damage and emptiness stay
// distinct: 15 in the 14-character name field is unreadable, 14 is not.
std::optional<std::string> read_field(const HumanRcdBytes& rcd, size_t offset, size_t chars) {
  const uint8_t len = rcd.bytes[offset];
  if (len > chars) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(rcd.bytes.data() + offset + 1), len);
}

void write_field(HumanRcdBytes& rcd, size_t offset, size_t chars, std::string_view text) {
  const std::string_view cut = gbk_cut(text, chars);
  // Clears the length byte and the whole text area first, so a shorter name leaves no tail of a
  // longer one behind it.
  std::memset(rcd.bytes.data() + offset, 0, chars + 1);
  rcd.bytes[offset] = static_cast<uint8_t>(cut.size());
  std::memcpy(rcd.bytes.data() + offset + 1, cut.data(), cut.size());
}

}  // namespace

static_assert(kHumanRcdNameOffset + 1 + kHumanRcdNameChars <= kHumanRcdSize);
static_assert(kHumanRcdAccountOffset + 1 + kHumanRcdAccountChars <= kHumanRcdSize);

std::optional<std::string> HumanRcdCharName(const HumanRcdBytes& rcd) {
  return read_field(rcd, kHumanRcdNameOffset, kHumanRcdNameChars);
}

std::optional<std::string> HumanRcdAccount(const HumanRcdBytes& rcd) {
  return read_field(rcd, kHumanRcdAccountOffset, kHumanRcdAccountChars);
}

void SetHumanRcdNames(HumanRcdBytes& rcd, std::string_view sCharName, std::string_view sAccount) {
  write_field(rcd, kHumanRcdNameOffset, kHumanRcdNameChars, sCharName);
  write_field(rcd, kHumanRcdAccountOffset, kHumanRcdAccountChars, sAccount);
}

int32_t HumanRcdGold(const HumanRcdBytes& rcd) {
  ByteReader r(rcd.bytes.data() + kHumanRcdGoldOffset, 4);
  return r.i32();
}

void SetHumanRcdGold(HumanRcdBytes& rcd, int32_t nGold) {
  std::string raw;
  ByteWriter(raw).i32(nGold);
  std::memcpy(rcd.bytes.data() + kHumanRcdGoldOffset, raw.data(), raw.size());
}
