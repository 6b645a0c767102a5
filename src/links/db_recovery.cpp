/*
 * Turns a save the database server did not take into a file, and such a file back into a save.
 * Writing derives the name from account and character and lays the fields out at fixed offsets;
 * reading checks the same layout in the same order. A restored file is then moved aside, so that a
 * later search of the directory no longer finds it. The functions share no state, only the layout
 * and the name pattern.
 */
#include "links/db_recovery.h"

#include "platform/binary.h"
#include "platform/file_io.h"
#include "platform/path.h"

namespace {

constexpr char kMark[] = "KVRC";
constexpr uint16_t kVersion = 1;
constexpr std::string_view kPrefix = "DBRecovery-";
constexpr std::string_view kExtension = ".rcd";
constexpr const char* kRestoredDir = "DBRecovery/restored";

std::string in_dir(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }

// A name from the database or a client never becomes a separator or a parent directory.
std::string file_part(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    // Each byte is judged alone, so a GBK character whose second byte is a backslash keeps its
    // first byte and gets %5C for the second. "-" and "%" are escaped too: "a-b" becomes "a%2Db",
    // which keeps the dashes between the name's parts unambiguous.
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string DBRecoveryFileName(const TSaveRcd& SaveRcd) {
  return "DBRecovery-" + file_part(SaveRcd.sAccount.view()) + "-" + file_part(SaveRcd.sCharName.view()) +
         (SaveRcd.boIsHero ? "-hero" : "") + ".rcd";
}

std::string DBRecoveryFileBytes(const TSaveRcd& SaveRcd) {
  std::string out;
  ByteWriter w(out);
  w.bytes(kMark, 4);
  w.u16(kVersion);
  w.u8(SaveRcd.boIsHero ? 1 : 0);
  w.short_string(SaveRcd.sAccount.view(), 12);
  w.short_string(SaveRcd.sCharName.view(), 14);
  w.i32(SaveRcd.nSessionNo);
  w.i32(SaveRcd.nRetryCount);
  w.u8(0);
  // The fields must add up to kDBRecoveryFileSize, 44 + 3164 = 3208 bytes, or the reader refuses
  // the file.
  w.bytes(EncodeHumanRcd(SaveRcd.HumanRcd).data(), kHumanRcdSize);
  return out;
}

bool WriteDBRecoveryFile(const TSaveRcd& SaveRcd, std::string& path, std::string* err, const std::string& dir) {
  path = (dir.empty() ? std::string() : dir + "/") + DBRecoveryFileName(SaveRcd);
  return write_file_atomic(path, DBRecoveryFileBytes(SaveRcd), err);
}

bool ReadDBRecoveryFile(std::string_view Bytes, TSaveRcd& SaveRcd, std::string* why) {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  // The exact size is settled first, so the fixed offsets read below all lie inside the bytes.
  if (Bytes.size() != kDBRecoveryFileSize) return fail("not the size of a recovery file");
  ByteReader r(Bytes);
  char mark[4];
  r.bytes(mark, 4);
  if (std::string_view(mark, 4) != std::string_view(kMark, 4)) return fail("no recovery file mark");
  if (r.u16() != kVersion) return fail("a recovery file of another version");
  const uint8_t hero = r.u8();
  if (hero > 1) return fail("neither a player's nor a hero's record");
  // The length byte is looked at before short_string moves past it, so that a length beyond the
  // field can be refused below.
  const uint8_t account_len = static_cast<uint8_t>(Bytes[r.pos()]);
  const std::string account = r.short_string(12);
  const uint8_t name_len = static_cast<uint8_t>(Bytes[r.pos()]);
  const std::string name = r.short_string(14);
  if (account_len > 12 || name_len > 14 || account.empty() || name.empty())
    return fail("an account or a character name beyond its field, or empty");
  TSaveRcd out;
  out.boIsHero = hero == 1;
  out.sAccount = account;
  out.sCharName = name;
  out.nSessionNo = r.i32();
  out.nRetryCount = r.i32();
  if (r.u8() != 0 || !r.ok()) return fail("a damaged header");
  if (!DecodeHumanRcd(Bytes.substr(kDBRecoveryHeaderSize), out.HumanRcd)) return fail("a damaged character record");
  if (out.HumanRcd.sCharName.view() != out.sCharName.view()) return fail("the record of another character");
  // The caller's save is changed only here, after every check has passed.
  SaveRcd = std::move(out);
  return true;
}

std::vector<std::string> FindDBRecoveryFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& name : list_files(dir)) {
    // The name must be longer than prefix and extension together, so something stands between
    // them.
    if (name.size() > kPrefix.size() + kExtension.size() && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
      out.push_back(name);
  }
  return out;
}

bool MoveRestoredDBRecoveryFile(const std::string& name, std::string& moved_to, std::string* err,
                                const std::string& dir) {
  const std::string restored = in_dir(dir, kRestoredDir);
  if (!make_dirs(restored)) {
    if (err) *err = "cannot create " + restored;
    return false;
  }
  // A character restored twice keeps both files.
  const std::string stem = name.substr(0, name.size() - kExtension.size());
  moved_to = restored + "/" + name;
  // If "DBRecovery-a-b.rcd" is taken, "DBRecovery-a-b-2.rcd" is tried, then "-3", up to the first
  // free name.
  for (int n = 2; file_exists(moved_to); ++n) moved_to = restored + "/" + stem + "-" + std::to_string(n) + std::string(kExtension);
  return rename_file(in_dir(dir, name), moved_to, err);
}
