/*
 * Serves a dialog of tabs that edit the server's shared name lists, answering each request with
 * JSON. Opening it reads the candidate names and then fills every tab from its live list; from
 * there an action is routed by page id to one tab, which replies with its whole new state. A
 * name-list tab works on its own copy of the rows, so the world sees nothing until Save replaces
 * the live list under its lock and then writes the file. The tabs share one set of marks and one
 * set of candidates, both owned by the page. Rows are held in GBK and turned into UTF-8 on their
 * way out.
 */
#include "admin/list_editor_page.h"

#include <vector>

#include "admin/list_record_pages.h"
#include "admin/view_page_parts.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/run_lock.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

constexpr const char* kPage = "MENU_VIEW_LIST";
constexpr const char* kErrorTitle = "错误信息";

}  // namespace

// Adds the tab's state to whatever extra carries. An extra that is not an object, such as the null
// default, becomes an empty object, and ok is set to true unless the caller has already put in its
// own; page and modified are overwritten in any case.
ConsolePage::Answer ListTabAnswer(const ListEditorTab& tab, const ListEditorMarks& marks, json extra) {
  json j = extra.is_object() ? std::move(extra) : json::object();
  if (!j.contains("ok")) j["ok"] = true;
  j["page"] = tab.Shown();
  j["modified"] = marks.modified;
  return {200, DumpPageJson(j)};
}

// For a request that was understood but could not be carried out, such as adding a duplicate. The
// status is still 200 and the tab's state is included; ok false with a title and message tells the
// page to show it.
ConsolePage::Answer ListTabMessage(const ListEditorTab& tab, const ListEditorMarks& marks, std::string_view title,
                                   std::string_view message) {
  return ListTabAnswer(tab, marks, json{{"ok", false}, {"title", title}, {"message", message}});
}

ConsolePage::Answer RefuseListAction(std::string_view why) { return RefusePageAction(kPage, why); }

// Returns false for a malformed or out-of-range row, and true with row at -1 when nothing is
// selected, so callers must test both. With a count of 3, the values -1 to 2 pass and 3 is
// refused.
bool ListRequestRow(const json& req, int count, int& row) {
  row = -1;
  if (!req.contains("row")) return true;
  if (!req["row"].is_number_integer()) return false;
  const int64_t r = req["row"].get<int64_t>();
  // The comparison is made in 64 bits before the cast, so a huge number cannot wrap into a valid
  // row.
  if (r < -1 || r >= count) return false;
  row = static_cast<int>(r);
  return true;
}

namespace {

// ---- The name-list editor ----

// Where a page's candidates come from.
enum class NameSource : uint8_t { StdItems, GameLog, Maps, Monsters };
// How a target row becomes an entry of the shared list at Save.
enum class RowForm : uint8_t { Unchanged, Position, Trimmed };

// Everything that sets one name tab apart from another: the names the page uses, where candidates
// come from, the live list and its file, and the switches for its quirks. NameListTab holds the
// behaviour and reads the rest from here.
struct NameListForm {
  const char* id;
  const char* tab;
  const char* target;  // list box name, group caption
  const char* target_caption;
  const char* source;
  const char* source_caption;
  NameSource from;
  // The live list the server uses, not a copy; take its lock around any access.
  TGStringList* list;
  const char* file;
  bool (*save)();  // null: the page writes its file itself, one entry a line
  const char* duplicate;
  RowForm row;
  const char* buttons;  // the stem of the five button names
  bool short_delete;    // "Del", "AddAll", "DelAll" rather than "Delete", "AddAll", "DeleteAll"
  bool delete_all_once; // Delete all disables itself until the dialog is opened again
  bool asks_reload;     // Save asks whether to reload the item table
  const char* hint;
};

constexpr const char* kItemListed = "此物品已在列表中！！！";
constexpr const char* kMapListed = "此地图已在列表中！！！";

// The tabs keep references to these rows, so the table must outlive them, which its static storage
// ensures. DisableTakeOff is the one row with positions, GameLog the one that asks for a reload,
// and PickItem the one with no save function, so write_file writes its lines itself.
const NameListForm kNameLists[] = {
    {"DisableMake", "禁止制造物品", "ListBoxDisableMakeList", "禁止制造列表", "ListBoxitemList1", "物品列表",
     NameSource::StdItems, &DisableMakeItemList, "DisableMakeItem.txt", SaveDisableMakeItem, kItemListed,
     RowForm::Unchanged, "ButtonDisableMake", false, false, false, ""},
    {"EnableMake", "允许制造物品", "ListBoxEnableMakeList", "允许制造列表", "ListBoxItemList", "物品列表",
     NameSource::StdItems, &EnableMakeItemList, "EnableMakeItem.txt", SaveEnableMakeItem, kItemListed,
     RowForm::Unchanged, "ButtonEnableMake", false, false, false, ""},
    {"GameLog", "游戏日志过滤", "ListBoxGameLogList", "记录物品/事件列表", "ListBoxitemList2", "事件/物品列表",
     NameSource::GameLog, &GameLogItemNameList, "GameLogItemNameList.txt", SaveGameLogItemNameList, kItemListed,
     RowForm::Unchanged, "ButtonGameLog", true, false, true,
     "游戏日志过滤，可以指定记录那些物品产生的日志，从而减少日志的大小。"},
    {"DisableMoveMap", "禁止传送地图", "ListBoxDisableMoveMap", "禁止地图列表", "ListBoxMapList", "地图列表",
     NameSource::Maps, &DisableMoveMapList, "DisableMoveMap.txt", SaveDisableMoveMap, kMapListed,
     RowForm::Unchanged, "ButtonDisableMoveMap", false, false, false, ""},
    {"DisableTakeOff", "禁止取下物品", "ListBoxDisableTakeOffList", "禁止取下物品列表", "ListBoxitemList3",
     "物品列表", NameSource::StdItems, &DisableTakeOffList, "DisableTakeOffList.txt", SaveDisableTakeOffList,
     kItemListed, RowForm::Position, "ButtonDisableTakeOff", true, false, false,
     "禁止取下物品设置，加入此列表的物品戴在身上后将不可以取下来，死亡也不会掉落。"},
    {"SellOff", "允许寄售物品", "ListBoxSellOffList", "允许寄售物品列表", "ListBoxitemList4", "物品列表",
     NameSource::StdItems, &AllowSellOffItemList, "AllowSellOffItem.txt", SaveAllowSellOffItem, kItemListed,
     RowForm::Trimmed, "ButtonSellOff", true, true, false, "允许寄售物品设置，加入此列表的物品才可以进行拍卖"},
    {"NoClearMon", "禁止清理怪物列表", "ListBoxNoClearMonList", "禁止清理怪物列表", "ListBoxMonList", "怪物列表",
     NameSource::Monsters, &NoClearMonList, "NoClearMonList.txt", SaveNoClearMonList, kItemListed,
     RowForm::Unchanged, "ButtonNoClearMon", true, false, false,
     "禁止清除怪物设置，用于脚本命令CLEARMAPMON，加入此列表的怪物，在使用此脚本命令时不会被清除。"},
    {"PickItem", "允许分身捡取物品", "ListBoxAllowPickUpItem", "分身允许捡取物品列表", "ListBoxitemList5",
     "物品列表", NameSource::StdItems, &AllowPickUpItemList, "AllowPickUpItemList.txt", nullptr, kItemListed,
     RowForm::Trimmed, "ButtonPickItem", true, true, false, "允许分身捡取物品设置，加入此列表的物品分身才会捡取"},
};

// One row of a list box; a take-off row carries the item's 0-based position.
struct NameRow {
  std::string text;  // GBK
  // Stays -1 for rows that carry no position. For the others it is the index in the item table,
  // and Save stores it beside the name.
  int position = -1;
};
using NameRows = std::vector<NameRow>;

// Position 12 and the name X give "12" and "X" with two blanks between. Save splits the text at
// the first divider, so the number must stay in front.
std::string position_text(int position, std::string_view name) { return IntToStr(position) + "  " + std::string(name); }

// The candidates of every source, read once per opening.
struct NameSources {
  NameRows items, items_with_positions, game_log, maps, monsters;

  // Starts from empty, so a second opening does not double the candidates. The tabs hold a
  // reference to this object and look the vectors up at each use, so refilling it in place is
  // enough for them.
  void fill() {
    *this = {};
    {
      // The block ends this lock before the map manager's is taken, so the two are not held
      // together here.
      ScopedLock run(RunLock);
      // These four are not items of the table, so they are put in front of the item names, and are
      // offered even when GameData is null.
      game_log = {{"人物死亡事件"_gbk}, {"金币"_gbk}, {Config.sGameGold}, {Config.sGamePoint}};
      if (GameData) {
        for (size_t i = 0; i < GameData->StdItemList.size(); ++i) {
          const std::string name = GameData->StdItemList[i].Name.str();
          items.push_back({name});
          game_log.push_back({name});
          items_with_positions.push_back({position_text(static_cast<int>(i), name), static_cast<int>(i)});
        }
      }
    }
    if (MapManager) {
      ScopedLock maps_lock(MapManager->lock());
      for (int i = 0; i < MapManager->Count(); ++i) maps.push_back({(*MapManager)[i]->sMapName});
    }
    ScopedLock run(RunLock);
    if (GameData)
      for (const TMonInfo& m : GameData->MonInfoList) monsters.push_back({m.sName.str()});
  }

  // StdItems leaves the switch, as its answer also depends on the row form: a tab with positions
  // needs candidates whose text and number are already in that form.
  const NameRows& of(const NameListForm& form) const {
    switch (form.from) {
      case NameSource::GameLog: return game_log;
      case NameSource::Maps: return maps;
      case NameSource::Monsters: return monsters;
      case NameSource::StdItems: break;
    }
    return form.row == RowForm::Position ? items_with_positions : items;
  }
};

json rows_json(const NameRows& rows) {
  json j = json::array();
  for (const NameRow& r : rows) j.push_back(to_utf8(r.text));
  return j;
}

// One tab over one shared list. Add, remove, add all and delete all change target_ and set the
// modified mark; save is the step that touches the live list.
class NameListTab : public ListEditorTab {
public:
  // Stores references, not copies: the form, the candidates and the marks must all outlive the
  // tab.
  NameListTab(const NameListForm& form, const NameSources& sources, ListEditorMarks& marks)
      : form_(form), sources_(sources), marks_(marks) {}

  std::string_view Id() const override { return form_.id; }

  // Reloads the rows from the live list, dropping any edits not yet saved, and makes Delete all
  // available again.
  void Fill() override {
    delete_all_enabled_ = true;
    target_.clear();
    ScopedLock guard(form_.list->lock());
    for (int i = 0; i < form_.list->Count(); ++i) {
      const std::string& s = form_.list->Strings(i);
      if (form_.row == RowForm::Position) {
        // Reads back the number that Save stored with the name through AddObjectInt.
        const int position = static_cast<int>(form_.list->ObjectInt(i));
        target_.push_back({position_text(position, s), position});
      } else {
        target_.push_back({s});
      }
    }
  }

  json Shown() const override {
    const std::string b = form_.buttons;
    // The stem serves two buttons. For ButtonSellOff it gives ButtonSellOffDel and
    // ButtonSellOffDelAll, for ButtonGameLog the same with Del, and for ButtonDisableMake it gives
    // ButtonDisableMakeDelete and ButtonDisableMakeDeleteAll.
    const char* del = form_.short_delete ? "Del" : "Delete";
    return json{{"id", form_.id},
                {"kind", "names"},
                {"hint", form_.hint},
                {"target", {{"name", form_.target}, {"caption", form_.target_caption}, {"rows", rows_json(target_)}}},
                {"source",
                 {{"name", form_.source}, {"caption", form_.source_caption}, {"rows", rows_json(source())}}},
                {"buttons",
                 {{"add", b + "Add"},
                  {"delete", b + del},
                  {"addAll", b + "AddAll"},
                  {"deleteAll", b + del + "All"},
                  {"save", b + "Save"}}},
                {"deleteAllEnabled", delete_all_enabled_},
                {"deleteAllOnce", form_.delete_all_once}};
  }

  ConsolePage::Answer Act(std::string_view action, const json& req) override {
    if (action == "add") return add(req);
    if (action == "delete") return remove(req);
    if (action == "addAll") {
      // Replaces the rows rather than merging them, so no duplicate check is needed; a row that is
      // not among the candidates is gone afterwards.
      target_ = source();
      marks_.modified = true;
      return answer();
    }
    if (action == "deleteAll") {
      // Checked here as well as shown to the page, so a request sent after the button was disabled
      // changes nothing.
      if (!delete_all_enabled_) return RefuseListAction("delete all is disabled");
      target_.clear();
      if (form_.delete_all_once) delete_all_enabled_ = false;
      marks_.modified = true;
      return answer();
    }
    if (action == "save") return save();
    // Accepted only after a Save has asked the question; otherwise it falls through to the
    // unknown-action refusal.
    if (action == "reload" && reload_asked_) return reload();
    return RefuseListAction("unknown action");
  }

private:
  const NameRows& source() const { return sources_.of(form_); }
  ConsolePage::Answer answer(json extra = {}) const { return ListTabAnswer(*this, marks_, std::move(extra)); }

  ConsolePage::Answer add(const json& req) {
    int row = -1;
    if (!ListRequestRow(req, static_cast<int>(source().size()), row)) return RefuseListAction("no such source row");
    // No selection is not an error: the state goes back unchanged and the page is not marked
    // modified.
    if (row < 0) return answer();
    const NameRow& candidate = source()[static_cast<size_t>(row)];
    // The whole text is compared, position included, so on the take-off tab two items of the same
    // name at positions 3 and 7 count as different rows.
    for (const NameRow& r : target_)
      if (r.text == candidate.text) return ListTabMessage(*this, marks_, kErrorTitle, form_.duplicate);
    target_.push_back(candidate);
    marks_.modified = true;
    return answer();
  }

  ConsolePage::Answer remove(const json& req) {
    int row = -1;
    if (!ListRequestRow(req, static_cast<int>(target_.size()), row)) return RefuseListAction("no such target row");
    if (row < 0) return answer();
    target_.erase(target_.begin() + row);
    marks_.modified = true;
    return answer();
  }

  ConsolePage::Answer save() {
    {
      // The block frees the list before the file is written, since write_file takes the same lock
      // itself when the form has no save function.
      ScopedLock guard(form_.list->lock());
      form_.list->Clear();
      for (const NameRow& r : target_) {
        switch (form_.row) {
          case RowForm::Unchanged: form_.list->Add(r.text); break;
          case RowForm::Trimmed: form_.list->Add(Trim(r.text)); break;
          case RowForm::Position: {
            // The row reads position, blanks and name: what follows the first divider is the name.
            std::string position;
            // The number stored is the one kept in the row, not the digits cut from the text. "12"
            // and "X" with two blanks between thus become the name X with the number 12; Trim
            // removes the blank left after the cut.
            form_.list->AddObjectInt(Trim(CutToken(r.text, position, " /,\t")), r.position);
            break;
          }
        }
      }
    }
    marks_.modified = false;
    const std::string path = envir_file(form_.file);
    if (!write_file()) {
      // The world already uses the new list; only the file is behind.
      MainOutMessage("List editor: cannot write " + path);
      return ListTabMessage(*this, marks_, kErrorTitle, "保存文件失败: " + to_utf8(path));
    }
    // Reached only once the file is written, so a failed write never leads to the reload question.
    if (!form_.asks_reload) return answer();
    reload_asked_ = true;
    return answer(json{{"ask", {{"title", "确认信息"}, {"message", "此设置必须重新加载物品数据库才能生效，是否重新加载？"}}}});
  }

  bool write_file() const {
    if (form_.save) return form_.save();
    std::vector<std::string> lines;
    {
      // The lines are copied under the lock and written after it is released, so the list is not
      // held during the disk access.
      ScopedLock guard(form_.list->lock());
      for (int i = 0; i < form_.list->Count(); ++i) lines.push_back(form_.list->Strings(i));
    }
    return write_lines(envir_file(form_.file), lines);
  }

  // Yes to the question: the item table is read again, which marks anew which items are logged.
  ConsolePage::Answer reload() {
    // One question allows one reload; another needs a new Save.
    reload_asked_ = false;
    // A missing FrmDB is given a negative code, so it is reported like any failed load. The result
    // goes to the server's messages, and the page gets a normal answer either way.
    const int code = FrmDB ? FrmDB->LoadItemsDB() : -3;
    MainOutMessage(code < 0 ? "物品数据库加载失败！！！Code: "_gbk + IntToStr(code) : "重新加载物品数据库完成..."_gbk);
    return answer();
  }

  const NameListForm& form_;
  const NameSources& sources_;
  ListEditorMarks& marks_;
  // The rows being edited; they differ from the live list between an edit and the next Save or
  // Fill.
  NameRows target_;
  bool delete_all_enabled_ = true;
  bool reload_asked_ = false;
};

// ---- The dialog ----

// The tabs in their order; an id names the tab's controls, none a tab without controls.
struct TabRow {
  const char* caption;
  const char* id;
};
// This is the order shown. The row with a null id yields a tab with a caption and no page, and
// every other id must equal the Id() of a tab for its controls to appear.
constexpr TabRow kTabs[] = {
    {"禁止制造物品", "DisableMake"},   {"允许制造物品", "EnableMake"},      {"游戏日志过滤", "GameLog"},
    {"禁止传送地图", "DisableMoveMap"}, {"禁止发言列表", nullptr},          {"物品帐号绑定", "ItemBindAccount"},
    {"物品人物绑定", "ItemBindCharName"}, {"物品IP绑定", "ItemBindIPaddr"},  {"物品名称自定义", "ItemName"},
    {"怪物爆物品", "MonDropLimit"},     {"禁止取下物品", "DisableTakeOff"}, {"允许寄售物品", "SellOff"},
    {"禁止清理怪物列表", "NoClearMon"}, {"管理员列表", "AdminList"},       {"允许分身捡取物品", "PickItem"},
};

// The order in which an opening fills the tabs' controls from the live lists.
constexpr const char* kFillOrder[] = {"EnableMake",       "DisableMake",    "GameLog",      "DisableTakeOff",
                                      "SellOff",          "PickItem",       "DisableMoveMap", "ItemBindAccount",
                                      "ItemBindCharName", "ItemBindIPaddr", "MonDropLimit", "AdminList",
                                      "NoClearMon",       "ItemName"};

class ListEditorPage : public ConsolePage {
public:
  ListEditorPage() {
    // form is taken by reference on purpose of lifetime: the tab keeps a reference to the table
    // row itself, and a loop copy would be gone after the iteration.
    for (const NameListForm& form : kNameLists) tabs_.push_back(std::make_unique<NameListTab>(form, sources_, marks_));
    for (auto& tab : MakeListRecordTabs(marks_)) tabs_.push_back(std::move(tab));
  }

  Answer Open(TFrmMain&) override {
    marks_ = {};
    // Kept ahead of the answers built below, because Shown reads the candidates through the
    // reference each name tab holds.
    sources_.fill();
    for (const char* id : kFillOrder)
      if (ListEditorTab* t = find(id)) t->Fill();
    json tabs = json::array();
    for (const TabRow& row : kTabs) {
      json tab = {{"caption", row.caption}};
      if (const ListEditorTab* t = row.id ? find(row.id) : nullptr) tab["page"] = t->Shown();
      tabs.push_back(std::move(tab));
    }
    return {200, DumpPageJson(json{{"caption", "查看列表信息"}, {"tabs", std::move(tabs)}, {"modified", false}})};
  }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    const std::string action = PageAction(body, req);
    if (action.empty()) return RefuseListAction("action expected");
    // Every action needs the page id, since action names such as "add" are shared by the tabs and
    // only the id tells which list is meant.
    if (!req.contains("page") || !req["page"].is_string()) return RefuseListAction("page expected");
    ListEditorTab* tab = find(req["page"].get<std::string>());
    if (!tab) return RefuseListAction("no such page");
    return tab->Act(action, req);
  }

private:
  // Returns a borrowed pointer that tabs_ still owns, or null when no tab has the id; both Open
  // and Act test for null.
  ListEditorTab* find(std::string_view id) {
    for (auto& t : tabs_)
      if (t->Id() == id) return t.get();
    return nullptr;
  }

  // marks_ and sources_ must stay declared before tabs_: the tabs refer to them, and members are
  // destroyed in reverse order, so the tabs go first.
  ListEditorMarks marks_;
  NameSources sources_;
  std::vector<std::unique_ptr<ListEditorTab>> tabs_;
};

}  // namespace

std::unique_ptr<ConsolePage> MakeListEditorPage() { return std::make_unique<ListEditorPage>(); }
