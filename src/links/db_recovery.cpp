#include "links/db_recovery.h"

#include "platform/binary.h"
#include "platform/file_io.h"

namespace {

// A name from the database or a client never becomes a separator or a parent directory.
std::string file_part(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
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
  w.bytes("KVRC", 4);
  w.u16(1);
  w.u8(SaveRcd.boIsHero ? 1 : 0);
  w.short_string(SaveRcd.sAccount.view(), 12);
  w.short_string(SaveRcd.sCharName.view(), 14);
  w.i32(SaveRcd.nSessionNo);
  w.i32(SaveRcd.nRetryCount);
  w.u8(0);
  w.bytes(EncodeHumanRcd(SaveRcd.HumanRcd).data(), kHumanRcdSize);
  return out;
}

bool WriteDBRecoveryFile(const TSaveRcd& SaveRcd, std::string& path, std::string* err, const std::string& dir) {
  path = (dir.empty() ? std::string() : dir + "/") + DBRecoveryFileName(SaveRcd);
  return write_file_atomic(path, DBRecoveryFileBytes(SaveRcd), err);
}
