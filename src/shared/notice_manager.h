#pragma once
// The texts of the notice files that players are shown. Each file is read the first time its
// name is asked for and kept under that name until shut-down; a reload reads the kept ones again.
// A notice file is NoticeDir, the notice name and ".txt"; a name is one plain file name inside
// that directory, anything else is refused.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "shared/lists.h"

struct TNoticeMsg {
  std::string sMsg;                  // the notice name; empty while the slot is free
  std::unique_ptr<TStringList> List;  // its lines; none until first loaded
};

class TNoticeManager {
public:
  static constexpr int kSlotCount = 100;

  // Appends the lines of the named notice to List (the name in any case); true when lines were
  // added, or when a new name took a slot. A name whose file is missing takes no slot.
  bool GetNoticeText(std::string_view sName, TStringList& List);
  // Reads every named notice whose file exists again.
  void ReloadNotices();

  std::array<TNoticeMsg, kSlotCount> NoticeList;

private:
  // The file of a notice name, or empty (with a log line) for a name that would leave NoticeDir.
  static std::string notice_file(std::string_view sName);
  static void load_notice(TNoticeMsg& Notice, const std::string& sPath);
};

// The process-wide manager; created by start-up (and by tests that need it).
extern TNoticeManager* NoticeManager;
