/*
 * Builds the text frames sent to the database server and takes received ones apart. On the way
 * out, MakeDBData joins header and body, and MakeDBFrame wraps them and adds the check. On the way
 * in, CutDBFrame takes one frame off the buffer, and CheckDBReply tests its id, length and check
 * before it fills the reply. Nothing is kept between calls; the caller owns the buffer.
 */
#include "links/db_frames.h"

#include "platform/gbk.h"
#include "shared/text_routines.h"

uint32_t DBCheckValue(int32_t nQueryID, size_t nDataLen) {
  const uint32_t low = (static_cast<uint32_t>(nQueryID) & 0xFFFFu) ^ 0xAAu;
  const uint32_t high = static_cast<uint32_t>(nDataLen + kDBCheckChars) & 0xFFFFu;
  // Query 5 with 16 characters of data gives low 0xAF and high 22 (0x16), so 0x001600AF.
  return low | (high << 16);
}

std::string DBCheckCode(int32_t nQueryID, size_t nDataLen) {
  const uint32_t v = DBCheckValue(nQueryID, nDataLen);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  return EncodeBuffer(bytes, 4);
}

std::string MakeDBFrame(int32_t nQueryID, std::string_view sData) {
  std::string out;
  out.reserve(sData.size() + 16);
  out += '#';
  out += IntToStr(nQueryID);
  out += '/';
  out += sData;
  out += DBCheckCode(nQueryID, sData.size());
  out += '!';
  return out;
}

std::string MakeDBData(const TDefMessage& Msg, std::string_view sCodedBody) {
  std::string out = EncodeDefMsg(Msg);
  out += sCodedBody;
  return out;
}

DBCut CutDBFrame(std::string& sBuffer, DBFrameText& Frame) {
  if (sBuffer.find('!') == std::string::npos) return DBCut::None;
  const size_t start = sBuffer.find('#');
  if (start == std::string::npos) {
    sBuffer.clear();
    return DBCut::NoStart;
  }
  const size_t end = sBuffer.find('!', start + 1);
  if (end == std::string::npos) {
    // Only the text before this frame is complete, and it is no frame.
    sBuffer.erase(0, start);
    return DBCut::None;
  }
  const std::string_view text(sBuffer.data() + start + 1, end - start - 1);
  const size_t slash = text.find('/');
  Frame.sIdText = std::string(text.substr(0, slash));
  // Without a "/" the whole text counts as the id and the rest is empty, which CheckDBReply
  // reports as too short once the id matches.
  Frame.sRest = slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
  sBuffer.erase(0, end + 1);
  return DBCut::Frame;
}

int32_t DBQueryIdOf(std::string_view sIdText) {
  // At most five digits keep the sum below 100000, so it cannot overflow.
  if (sIdText.empty() || sIdText.size() > 5 || sIdText[0] == '0') return 0;
  int32_t id = 0;
  for (char c : sIdText) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id <= kDBQueryIdMax ? id : 0;
}

DBReplyCheck CheckDBReply(const DBFrameText& Frame, int32_t nQueryID, TDBReply& Reply) {
  if (DBQueryIdOf(Frame.sIdText) != nQueryID) return DBReplyCheck::OtherId;
  const std::string& rest = Frame.sRest;
  if (rest.size() < kDBHeaderChars + kDBCheckChars) return DBReplyCheck::TooShort;
  // A rest of 30 characters holds 24 of data: 16 of header and 8 of body.
  const size_t data_len = rest.size() - kDBCheckChars;
  if (!same_text(std::string_view(rest).substr(data_len), DBCheckCode(nQueryID, data_len)))
    return DBReplyCheck::BadCheck;
  Reply.Msg = DecodeDefMsg(std::string_view(rest).substr(0, kDBHeaderChars));
  Reply.sBody = rest.substr(kDBHeaderChars, data_len - kDBHeaderChars);
  return DBReplyCheck::Good;
}
