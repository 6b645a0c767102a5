/*
 * Serves notice texts from a fixed table of slots, going to disk only for a name that no slot
 * holds yet. A lookup scans the table first, then turns the name into a path, loads the file into
 * a free slot and copies its lines out. A reload walks the same slots and resolves each name
 * afresh.
 */
#include "shared/notice_manager.h"

#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "platform/gbk.h"

TNoticeManager* NoticeManager = nullptr;

std::string TNoticeManager::notice_file(std::string_view sName) {
  // The name is asked for by scripts as well as by the login: it must stay one plain name.
  if (!is_confined_name(sName) || sName.find("..") != std::string_view::npos) {
    MainOutMessage("notice name refused (not a plain file name): " + std::string(sName));
    return {};
  }
  return resolve_path(join_path(Config.sNoticeDir, std::string(sName) + ".txt"));
}

void TNoticeManager::load_notice(TNoticeMsg& Notice, const std::string& sPath) {
  if (!Notice.List) Notice.List = std::make_unique<TStringList>();
  if (!Notice.List->LoadFromFile(sPath)) MainOutMessage("Error in loading notice text. file name is " + sPath);
}

bool TNoticeManager::GetNoticeText(std::string_view sName, TStringList& List) {
  bool named = false;
  bool added = false;
  for (TNoticeMsg& notice : NoticeList) {
    if (notice.sMsg.empty() || !same_text(notice.sMsg, sName)) continue;
    named = true;
    if (!notice.List) continue;
    for (int i = 0; i < notice.List->Count(); ++i) {
      List.Add((*notice.List)[i]);
      added = true;
    }
  }
  // A known name ends here even when it gave no lines, so an empty notice returns false without
  // another look at the disk.
  if (named) return added;
  const std::string path = notice_file(sName);
  if (path.empty() || !file_exists(path)) return false;
  for (TNoticeMsg& notice : NoticeList) {
    if (!notice.sMsg.empty()) continue;
    load_notice(notice, path);
    for (int i = 0; i < notice.List->Count(); ++i) List.Add((*notice.List)[i]);
    notice.sMsg = std::string(sName);
    return true;
  }
  return false;
}

void TNoticeManager::ReloadNotices() {
  for (TNoticeMsg& notice : NoticeList) {
    if (notice.sMsg.empty()) continue;
    const std::string path = notice_file(notice.sMsg);
    // A file that has gone since the first load leaves the slot's old lines in place.
    if (!path.empty() && file_exists(path)) load_notice(notice, path);
  }
}
