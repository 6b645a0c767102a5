#include "actors/line_texts.h"

#include <cstddef>

#include "platform/gbk.h"

TLineTexts::TLineTexts()
    : sLineNoticePreFix("〖公告〗"_gbk),
      sSysMsgPreFix("〖系统〗"_gbk),
      sGuildMsgPreFix("〖行会〗"_gbk),
      sGroupMsgPreFix("〖组队〗"_gbk),
      sHintMsgPreFix("〖提示〗"_gbk),
      sGMRedMsgpreFix("〖ＧＭ〗"_gbk),
      sMonSayMsgpreFix("〖怪物〗"_gbk),
      sCustMsgpreFix("〖祝福〗"_gbk),
      sCastleMsgpreFix("〖城主〗"_gbk),
      sSendOnlineCountMsg("当前在线人数: %c"_gbk) {}

TLineTexts LineTexts;

const std::string* LinePrefixOf(TMsgType type) {
  switch (type) {
    case mtNotice: return &LineTexts.sLineNoticePreFix;
    case mtHint: return &LineTexts.sHintMsgPreFix;
    case mtSystem: return &LineTexts.sSysMsgPreFix;
    case mtMonSay: return &LineTexts.sMonSayMsgpreFix;
    case mtGMRed: return &LineTexts.sGMRedMsgpreFix;
    case mtCustom: return &LineTexts.sCustMsgpreFix;
    case mtCastle: return &LineTexts.sCastleMsgpreFix;
    default: return nullptr;
  }
}

std::string FillTemplate(std::string_view text, std::initializer_list<TemplateToken> tokens) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const TemplateToken* hit = nullptr;
    for (const TemplateToken& t : tokens) {
      if (!t.token.empty() && text.size() - i >= t.token.size() && same_text(text.substr(i, t.token.size()), t.token)) {
        hit = &t;
        break;
      }
    }
    if (hit) {
      out += hit->value;
      i += hit->token.size();
      continue;
    }
    // A two-byte character is copied whole, so a trail byte is never taken for a token.
    const size_t len = gbk_char_len(text, i);
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}
