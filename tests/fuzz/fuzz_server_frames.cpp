// An inter-server byte stream cut at arbitrary places: no crash, the kept rest never beyond its
// limit, the same notices however the stream is cut, and a whole frame after any garbage found.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "links/msg_frames.h"
#include "shared/codec.h"
#include "shared/config.h"

namespace {

bool same(const std::vector<TServerNotice>& a, const std::vector<TServerNotice>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].nIdent != b[i].nIdent || a[i].nServerIndex != b[i].nServerIndex || a[i].sText != b[i].sText) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    ResetConfigToDefaults();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string whole_buffer;
  bool whole_over = false;
  const std::vector<TServerNotice> whole = ReceiveServerText(whole_buffer, stream, nullptr, &whole_over);
  if (whole_buffer.size() > kServerRecvLimit) std::abort();

  // The first byte chooses the cuts.
  std::string buffer;
  std::vector<TServerNotice> pieces;
  bool over = false;
  const size_t step = 1 + data[0] % 31;
  for (size_t pos = 0; pos < stream.size();) {
    const size_t n = std::min(stream.size() - pos, 1 + (step * (pos + 7)) % 53);
    bool now_over = false;
    for (TServerNotice& notice : ReceiveServerText(buffer, stream.substr(pos, n), nullptr, &now_over))
      pieces.push_back(std::move(notice));
    over = over || now_over;
    if (buffer.size() > kServerRecvLimit) std::abort();
    pos += n;
  }
  if (!over && !whole_over && (!same(whole, pieces) || buffer != whole_buffer)) std::abort();

  // Whatever came before, the next whole frame is a notice, and the last one cut.
  const std::string frame = "(213/" + EncodeString("5") + "/" + EncodeString("after") + ")";
  const std::vector<TServerNotice> after = ReceiveServerText(buffer, frame);
  if (after.empty() || after.back().nIdent != 213 || after.back().nServerIndex != 5 || after.back().sText != "after")
    std::abort();
  return 0;
}
