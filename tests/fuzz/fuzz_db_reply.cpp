// The database server's replies as the client cuts and checks them: arbitrary bytes arriving in
// pieces split anywhere. No crash and no read outside what arrived; what waits in the buffer is
// at most one unfinished frame; a taken reply's body is its rest without header and check; a
// refused load reply leaves a zeroed record; and a sound reply after any garbage is still taken.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "links/db_client.h"
#include "links/db_frames.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

void take_load(std::string_view body) {
  static const std::string empty = EncodeHumanRcd(THumanRcd{});
  for (TDBAccountCheck check : {TDBAccountCheck::Required, TDBAccountCheck::Skipped}) {
    THumanRcd rcd;
    rcd.sCharName = "Stale";
    rcd.nGold = 0x7EEEEEEE;
    if (!DecodeDBLoadReply(body, "acc", "Name", check, rcd) && EncodeHumanRcd(rcd) != empty) std::abort();
  }
}

// Cuts every whole frame out of the buffer; gives the number of sound replies to the awaited id.
int cut_all(std::string& buffer, int32_t awaited, size_t fed) {
  int good = 0;
  for (;;) {
    if (buffer.size() > fed) std::abort();
    DBFrameText frame;
    const DBCut cut = CutDBFrame(buffer, frame);
    if (cut == DBCut::None) {
      // Only an unfinished frame waits: nothing that has ended is left over.
      if (buffer.find('!') != std::string::npos) std::abort();
      return good;
    }
    if (cut == DBCut::NoStart) continue;
    TDBReply reply;
    if (CheckDBReply(frame, awaited, reply) == DBReplyCheck::Good) {
      if (reply.sBody.size() + kDBHeaderChars + kDBCheckChars != frame.sRest.size()) std::abort();
      take_load(reply.sBody);
      ++good;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    ResetConfigToDefaults();
    return true;
  }();
  (void)once;
  if (size < 3) return 0;
  // Two bytes choose the awaited query id, one the sizes of the pieces; the rest arrives.
  const int32_t awaited = 1 + (data[0] | (data[1] << 8)) % kDBQueryIdMax;
  const size_t step = 1 + data[2] % 61;
  std::string buffer;
  size_t fed = 0;
  for (size_t pos = 3; pos < size;) {
    const size_t n = std::min(size - pos, 1 + (step * pos + data[pos]) % 300);
    buffer.append(reinterpret_cast<const char*>(data + pos), n);
    fed += n;
    pos += n;
    cut_all(buffer, awaited, fed);
  }
  take_load(std::string_view(reinterpret_cast<const char*>(data), size));

  // An end closes whatever frame the garbage left open; a sound reply then is taken.
  buffer += '!';
  cut_all(buffer, awaited, fed + 1);
  const std::string sound = MakeDBFrame(awaited, MakeDBData(MakeDefMsg(1101, 1, 0, 0, 0)));
  buffer += sound;
  if (cut_all(buffer, awaited, fed + 1 + sound.size()) != 1 || !buffer.empty()) std::abort();
  ClearLogQueues();
  return 0;
}
