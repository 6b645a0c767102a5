#pragma once
// "查看列表信息" (MENU_VIEW_LIST): the list editor, fifteen tabs over the lists of names and
// records that the world consults. Its state is the open dialog's: every Open starts afresh
// from the live lists. Two widgets make its pages, each configured from a table:
//
// - the name-list editor: a target that mirrors a shared list and a source of candidates; Add,
//   Delete, Add all and Delete all act on the target only, Save replaces the shared list under
//   its lock and writes its file. One modified mark governs the Save buttons of all of them.
// - the record grid (list_record_pages.h): rows of a live list of records with their edit
//   fields; every change reaches the live list at once.
//
// What the page sends: {"action":A, "page":ID, ...}; the answer carries "ok", the page as now
// shown ("page"), the modified mark ("modified") and, where the dialog shows a message box,
// "title" and "message" (and "ask" for a question).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "admin/console_page.h"

// One tab of the dialog that holds controls.
class ListEditorTab {
public:
  virtual ~ListEditorTab() = default;
  virtual std::string_view Id() const = 0;
  // Fills the controls from the live lists (the dialog opened).
  virtual void Fill() = 0;
  // The tab's controls as the page shows them.
  virtual nlohmann::json Shown() const = 0;
  // One action of the tab; a request the tab cannot take is refused (status 400).
  virtual ConsolePage::Answer Act(std::string_view action, const nlohmann::json& req) = 0;
};

// The dialog-wide modified mark of the name-list pages.
struct ListEditorMarks {
  bool modified = false;
};

// The answers of the tabs, with the dialog's modified mark.
ConsolePage::Answer ListTabAnswer(const ListEditorTab& tab, const ListEditorMarks& marks, nlohmann::json extra = {});
// A message box of the dialog: {"ok":false, "title", "message"} with the tab as shown.
ConsolePage::Answer ListTabMessage(const ListEditorTab& tab, const ListEditorMarks& marks, std::string_view title,
                                   std::string_view message);
// A request no control of the page can send: 400 with a limited log line.
ConsolePage::Answer RefuseListAction(std::string_view why);
// The row a request names ("row", an integer): -1 for none selected (absent or -1); false when it
// is no integer or outside -1 .. count - 1.
bool ListRequestRow(const nlohmann::json& req, int count, int& row);

std::unique_ptr<ConsolePage> MakeListEditorPage();
