/*
 * Cuts received text into frames of a code and a body, and builds the outgoing ones.
 * CutLoginFrames consumes its argument and SplitLoginFields then divides a body; FitsLoginField
 * tells whether a text can go into a builder, since the builders escape nothing.
 */
#include "links/login_frames.h"

#include "shared/text_routines.h"

std::vector<LoginFrame> CutLoginFrames(std::string& text) {
  std::vector<LoginFrame> frames;
  while (text.find(')') != std::string::npos) {
    std::string data;
    text = TakeBracketed(text, data, '(', ')');
    if (data.empty()) continue;
    const size_t slash = data.find('/');
    LoginFrame f;
    // Without a slash, substr(0, npos) takes the whole text: "(1040)" gives code 1040 and an empty
    // body.
    f.nCode = StrToIntDefault(std::string_view(data).substr(0, slash), 0);
    if (slash != std::string::npos) f.sBody = data.substr(slash + 1);
    frames.push_back(std::move(f));
  }
  return frames;
}

// Built by appending: a literal joined before a temporary text makes g++ 12 warn falsely.
std::string MakeLoginFrame(int32_t nCode, std::string_view sText, int32_t nValue) {
  std::string frame(1, '(');
  frame += IntToStr(nCode);
  frame += '/';
  frame += sText;
  frame += '/';
  frame += IntToStr(nValue);
  frame += ')';
  return frame;
}

std::string MakeLoginFrame(int32_t nCode, std::string_view sText, int32_t nValue1, int32_t nValue2) {
  std::string frame = MakeLoginFrame(nCode, sText, nValue1);
  // Turns the closing bracket into a separator: "(1030/S/0)" becomes "(1030/S/0/", ready for the
  // last number.
  frame.back() = '/';
  frame += IntToStr(nValue2);
  frame += ')';
  return frame;
}

std::vector<std::string> SplitLoginFields(std::string_view sBody, size_t nCount) {
  std::vector<std::string> fields;
  if (nCount == 0) return fields;
  while (fields.size() + 1 < nCount) {
    const size_t slash = sBody.find('/');
    if (slash == std::string_view::npos) break;
    fields.emplace_back(sBody.substr(0, slash));
    sBody.remove_prefix(slash + 1);
  }
  fields.emplace_back(sBody);
  // Pads missing fields so callers may index up to nCount - 1: "bob" with 5 gives "bob" and four
  // empty strings.
  fields.resize(nCount);
  return fields;
}

bool FitsLoginField(std::string_view sText) { return sText.find_first_of("/)") == std::string_view::npos; }
