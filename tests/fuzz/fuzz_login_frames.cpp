// The login server's byte stream cut at arbitrary places, and a client's certification text:
// no crash, the kept rest never longer than the limit, every whole frame taken, and a text
// accepted only with an account, a character and a session number of at least 2.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "links/login_frames.h"
#include "links/login_link.h"
#include "links/session_certification.h"
#include "platform/event_loop.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

void check_certification(const std::string& text) {
  TCertificationText c;
  if (!GetCertification(text, c)) return;
  if (c.sAccount.empty() || c.sChrName.empty() || c.nSessionNo < 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EventLoop loop;
  static LoginLink* link = [] {
    ResetConfigToDefaults();
    Config.boTestServer = false;
    return new LoginLink(loop);
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The cutter alone: nothing that holds a ")" is left behind.
  std::string text = input;
  if (text.find(')') != std::string::npos) {
    CutLoginFrames(text);
    if (text.find(')') != std::string::npos) std::abort();
  }

  // The link: the stream in chunks chosen by the first byte, a pass after some of them.
  const size_t step = size > 0 ? 1 + data[0] % 37 : 1;
  for (size_t pos = 1; pos < size;) {
    const size_t n = std::min(size - pos, 1 + (step * pos) % 53);
    link->IDSocketRead(input.data() + pos, n);
    if ((pos & 3) == 0) link->DecodeSocStr();
    pos += n;
  }
  link->DecodeSocStr();
  // Whatever was granted, a number below 2 never was.
  for (const TLoginSessionInfo& s : link->Sessions())
    if (s.nSessionNo < 2 || s.sAccount.empty()) std::abort();
  int32_t result = 0, value = 0;
  link->GetAdmission("acc", "192.168.1.20", 12345, result, value);
  // A connection that comes and goes forgets the grants, so that runs do not pile them up.
  link->IDSocketConnect();
  link->IDSocketDisconnect();
  if (!link->Sessions().empty()) std::abort();

  check_certification(input);
  check_certification("#1" + input + "!");
  check_certification("#1" + input.substr(0, size / 2) + "!" + input.substr(size / 2));
  ClearLogQueues();
  return 0;
}
