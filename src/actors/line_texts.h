#pragma once
// The configurable texts the actor core and the world pass show: the line prefixes of each kind
// of system line and the online-count line. They start as the built-in texts; the loader of the
// message texts overwrites them, and every user reads them at the moment it shows a line, so a
// reload takes effect at once.
#include <initializer_list>
#include <string>
#include <string_view>

#include "actors/actor_messages.h"

struct TLineTexts {
  TLineTexts();
  std::string sLineNoticePreFix;
  std::string sSysMsgPreFix;
  std::string sGuildMsgPreFix;
  std::string sGroupMsgPreFix;
  std::string sHintMsgPreFix;
  std::string sGMRedMsgpreFix;
  std::string sMonSayMsgpreFix;
  std::string sCustMsgpreFix;
  std::string sCastleMsgpreFix;
  std::string sSendOnlineCountMsg;  // "%c" (any case) is the count
};

extern TLineTexts LineTexts;

// The prefix of a kind of system line; none for kind mtSay and unknown kinds.
const std::string* LinePrefixOf(TMsgType type);

// Fills a template in one left-to-right pass: each token (compared without regard to ASCII case)
// is replaced by its value, and replaced text is never scanned again.
struct TemplateToken {
  std::string_view token;
  std::string_view value;
};
std::string FillTemplate(std::string_view text, std::initializer_list<TemplateToken> tokens);
