/*
 * Looks up the prefix by message kind and returns the address of the Config field itself, not a
 * copy, so callers must handle nullptr for a kind without one.
 */
#include "actors/line_texts.h"

#include "shared/config.h"

const std::string* LinePrefixOf(TMsgType type) {
  switch (type) {
    case mtNotice: return &Config.sLineNoticePreFix;
    case mtHint: return &Config.sHintMsgPreFix;
    case mtSystem: return &Config.sSysMsgPreFix;
    case mtMonSay: return &Config.sMonSayMsgpreFix;
    case mtGMRed: return &Config.sGMRedMsgpreFix;
    case mtCustom: return &Config.sCustMsgpreFix;
    case mtCastle: return &Config.sCastleMsgpreFix;
    default: return nullptr;
  }
}
