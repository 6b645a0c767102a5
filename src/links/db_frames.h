#pragma once
// The text frames of the database-server link: "#", the query id in decimal, "/", the data (the
// 16-character coded message header and the coded body), a 6-character check, "!". Requests and
// replies have the same form. The check codes a 32-bit value: the low half is the query id's low
// 16 bits XOR 0xAA, the high half the length of the data plus 6.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/codec.h"

constexpr int32_t kDBQueryIdMax = 32766;
constexpr size_t kDBHeaderChars = 16;
constexpr size_t kDBCheckChars = 6;

uint32_t DBCheckValue(int32_t nQueryID, size_t nDataLen);
std::string DBCheckCode(int32_t nQueryID, size_t nDataLen);
std::string MakeDBFrame(int32_t nQueryID, std::string_view sData);
// The data of a frame: the coded header followed by the coded body.
std::string MakeDBData(const TDefMessage& Msg, std::string_view sCodedBody = {});

// The text between a frame's "#" and its "!", split at the first "/".
struct DBFrameText {
  std::string sIdText;
  std::string sRest;  // the data and the check
};

enum class DBCut {
  None,     // no whole frame yet: the text waits for more
  NoStart,  // text ending in "!" without any "#": it is dropped
  Frame,    // a frame was taken; text before its "#" is dropped, text after it stays
};
// Takes the next frame out of the received text.
DBCut CutDBFrame(std::string& sBuffer, DBFrameText& Frame);

enum class DBReplyCheck {
  Good,
  OtherId,   // the frame answers another query
  TooShort,  // no room for a header and a check
  BadCheck,  // the check does not match the id and the length
};
struct TDBReply {
  TDefMessage Msg;
  std::string sBody;  // the coded body, without header and check
};
// Checks a frame against the awaited query id and splits it into header and body.
DBReplyCheck CheckDBReply(const DBFrameText& Frame, int32_t nQueryID, TDBReply& Reply);
// The query id of a frame's id text: 1 to 32766 in plain decimal, else 0.
int32_t DBQueryIdOf(std::string_view sIdText);
