// Arbitrary bytes as a recovery file found in the working directory at start: reading never runs
// past the file, a file read is a save whose names fit their fields, and writing that save gives a
// file that reads back to the same save. A shorter input is also tried padded with zeros, so that
// every input reaches the record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "links/db_recovery.h"
#include "shared/human_rcd.h"

namespace {

void check(const std::string& bytes) {
  TSaveRcd rcd;
  std::string why;
  if (!ReadDBRecoveryFile(bytes, rcd, &why)) {
    if (why.empty()) std::abort();
    return;
  }
  if (bytes.size() != kDBRecoveryFileSize) std::abort();
  if (rcd.sAccount.empty() || rcd.sAccount.view().size() > 12 || rcd.sCharName.empty() ||
      rcd.sCharName.view().size() > 14 || rcd.HumanRcd.sCharName.view() != rcd.sCharName.view())
    std::abort();
  const std::string again = DBRecoveryFileBytes(rcd);
  TSaveRcd second;
  if (!ReadDBRecoveryFile(again, second, &why) || DBRecoveryFileBytes(second) != again) std::abort();
  if (second.sAccount != rcd.sAccount || second.sCharName != rcd.sCharName || second.boIsHero != rcd.boIsHero ||
      second.nSessionNo != rcd.nSessionNo)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string given(reinterpret_cast<const char*>(data), size);
  check(given);
  if (size < kDBRecoveryFileSize) {
    std::string padded = given;
    padded.resize(kDBRecoveryFileSize, '\0');
    check(padded);
  }
  return 0;
}
