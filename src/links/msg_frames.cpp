#include "links/msg_frames.h"

#include <cstdint>

#include "shared/codec.h"
#include "shared/text_routines.h"

namespace {

// The whole field a decimal number that fits the 32-bit field.
bool read_number(std::string_view text, int32_t& value) {
  int64_t v = 0;
  if (!TryStrToInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool decode_notice(std::string_view data, TServerNotice& notice) {
  const size_t first = data.find('/');
  if (first == std::string_view::npos) return false;
  const size_t second = data.find('/', first + 1);
  if (second == std::string_view::npos) return false;
  if (!read_number(data.substr(0, first), notice.nIdent)) return false;
  if (!read_number(DeCodeString(data.substr(first + 1, second - first - 1)), notice.nServerIndex)) return false;
  notice.sText = DeCodeString(data.substr(second + 1));
  return true;
}

}  // namespace

std::string ServerFrame(std::string_view sMsg) {
  std::string frame;
  frame.reserve(sMsg.size() + 2);
  frame += '(';
  frame += sMsg;
  frame += ')';
  return frame;
}

std::string ServerMessage(int32_t nIdent, int32_t nServerIndex, std::string_view sText) {
  return IntToStr(nIdent) + "/" + EncodeStringLocked(IntToStr(nServerIndex)) + "/" + EncodeStringLocked(sText);
}

void KeepRecentNotice(std::deque<TServerNotice>& list, TServerNotice notice) {
  list.push_back(std::move(notice));
  while (list.size() > kRecentNoticeCount) list.pop_front();
}

std::vector<TServerNotice> CutServerNotices(std::string& text, int* bad) {
  std::vector<TServerNotice> notices;
  while (text.find(')') != std::string::npos) {
    std::string data;
    text = TakeBracketed(text, data, '(', ')');
    // A "(" inside means the frames before it never ended; the last one is the frame.
    if (const size_t open = data.rfind('('); open != std::string::npos) data.erase(0, open + 1);
    if (data.empty()) continue;
    TServerNotice notice;
    if (decode_notice(data, notice)) {
      notices.push_back(std::move(notice));
    } else if (bad) {
      ++*bad;
    }
  }
  // What cannot begin a frame any more goes now; a begun frame waits for its end.
  const size_t open = text.find('(');
  if (open == std::string::npos) {
    text.clear();
  } else if (open > 0) {
    text.erase(0, open);
  }
  return notices;
}

std::vector<TServerNotice> ReceiveServerText(std::string& buffer, std::string_view chunk, int* bad,
                                             bool* overflowed) {
  buffer.append(chunk);
  std::vector<TServerNotice> notices = CutServerNotices(buffer, bad);
  const bool over = buffer.size() > kServerRecvLimit;
  if (over) buffer.clear();
  if (overflowed) *overflowed = over;
  return notices;
}
