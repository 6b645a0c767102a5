/*
 * Builds the tabs that show live records as rows and let the console select, add, modify and
 * delete them. Shown copies the live records into JSON rows; Act takes a row position and field
 * values from the request, checks them, changes the live records and answers through the helpers
 * of RecordTab. A row is known only by its position, so Shown and Act both read through the tab's
 * entries(). The binding, item name and drop limit tabs write their file right after a change,
 * while the administrators stay changed in memory only until the save action. The custom names are
 * reached through ItemUnit, the other records directly under their list's lock.
 */
#include "admin/list_record_pages.h"

#include <limits>
#include <optional>
#include <string>

#include "actors/item_unit.h"
#include "data/game_data.h"
#include "engine/engine_records.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "shared/envir_file.h"
#include "shared/envir_lists.h"
#include "shared/list_files.h"
#include "shared/logs.h"
#include "shared/run_lock.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

constexpr const char* kTitle = "提示信息";
constexpr const char* kBadInput = "输入的信息不正确！！！";
// Limits the index both in the spin controls and in the reading of requests, so the page and the
// server agree on the range.
constexpr int32_t kMaxItemIndex = 5000;
constexpr int32_t kMaxCount = 100000;
// What a text field can hold: every character of the longest field in UTF-8 takes at most 3 bytes.
constexpr size_t kMaxFieldText = 3 * 64;

// Takes RunLock itself for the lookup in GameData. With no game data loaded the name is empty, and
// the row is still shown with its numbers.
std::string std_name(int index) {
  ScopedLock run(RunLock);
  return GameData ? GameData->StdItemNameOf(index) : std::string();
}

// ---- What a request carries ----

// The fields of a request ({"fields":{role:value}}), read with the limits of their controls. A
// value no control can hold refuses the request.
class FieldReader {
public:
  // Keeps a pointer into the request, so the request must outlive the reader. If "fields" is
  // absent or no object, the pointer stays null and every read fails with the name of the role
  // asked for.
  explicit FieldReader(const json& req) {
    if (req.contains("fields") && req["fields"].is_object()) fields_ = &req["fields"];
  }
  // Takes only a JSON integer within lo .. hi: for 0 .. 5000, the values 5001, "12" and 12.0 all
  // fail. On failure out is untouched and why() names the field.
  bool number(const char* role, int64_t lo, int64_t hi, int32_t& out) {
    if (!fields_ || !fields_->contains(role) || !(*fields_)[role].is_number_integer()) return fail(role);
    // Read in 64 bits and compared before narrowing: 4294967297 is refused here, where a direct
    // cast to 32 bits would turn it into 1. The limits passed in must themselves fit in int32_t.
    const int64_t v = (*fields_)[role].get<int64_t>();
    if (v < lo || v > hi) return fail(role);
    out = static_cast<int32_t>(v);
    return true;
  }
  // The text in GBK; a line break or other control character would split the file's lines.
  bool text(const char* role, std::string& out) {
    if (!fields_ || !fields_->contains(role) || !(*fields_)[role].is_string()) return fail(role);
    const std::string& v = (*fields_)[role].get_ref<const std::string&>();
    // The length is checked on the UTF-8 text before it is converted: 192 bytes pass, 193 do not.
    if (v.size() > kMaxFieldText) return fail(role);
    out = to_gbk(v);
    // fail() returns false, so a control character both records the reason and makes the result
    // false. The check is on the converted text, the form that is stored.
    return !HasControlCharacter(out) || fail(role);
  }
  // The pointer belongs to the reader and is good only while the reader lives and no further read
  // fails.
  const char* why() const { return why_.c_str(); }

private:
  // Returns false in every case, so a caller can record the reason and leave in one statement.
  bool fail(const char* role) {
    why_ = std::string("bad field ") + role;
    return false;
  }
  const json* fields_ = nullptr;
  std::string why_;
};

// The row a request names: -1 when none is, or when it is past the list (nothing happens then).
bool request_row(const json& req, int count, int& row) {
  // Set first, so that each way out leaves a defined row. With three entries, row 2 gives 2; row
  // 3, row -5 and an absent row all give -1 with true; row "2" as a string gives false, which the
  // tabs refuse.
  row = -1;
  if (!req.contains("row")) return true;
  if (!req["row"].is_number_integer()) return false;
  const int64_t r = req["row"].get<int64_t>();
  if (r >= 0 && r < count) row = static_cast<int>(r);
  return true;
}

// ---- The record grid ----

struct FieldForm {
  // The texts are borrowed, not owned: they must be literals or strings that live as long as the
  // form. BindTab builds some of them at run time and keeps them in its own members for this
  // reason.
  const char* role;
  const char* name;
  const char* label;
  const char* kind;  // "readonly", "spin", "text", "hidden"
  // Sent to the page for a "spin" only. These bound the control; the reader has its own limits,
  // which can be wider, as with an index of 0 where the control starts at 1.
  int64_t min = 0, max = 0;
  bool zero_when_empty = false;
  bool looks_up_name = false;  // the item index: its standard name goes into the read-only field
};

// Borrows its texts as FieldForm does; for the pages built with grid_buttons the names point into
// a vector that the tab holds.
struct ButtonForm {
  const char* name;
  const char* caption;
  const char* action;
  const char* enable;  // "always", "select" (a row clicked), "edit" (a row clicked or a field changed)
};

// Turns the table into the page's description of its controls. The two flags are sent only when
// set, so an absent "zeroWhenEmpty" or "lookup" means false.
json fields_json(const std::vector<FieldForm>& fields) {
  json j = json::array();
  for (const FieldForm& f : fields) {
    json one = {{"role", f.role}, {"name", f.name}, {"label", f.label}, {"kind", f.kind}};
    // The string_view makes this a comparison of characters; == on two const char* would compare
    // addresses.
    if (std::string_view(f.kind) == "spin") {
      one["min"] = f.min;
      one["max"] = f.max;
    }
    if (f.zero_when_empty) one["zeroWhenEmpty"] = true;
    if (f.looks_up_name) one["lookup"] = true;
    j.push_back(std::move(one));
  }
  return j;
}

// Keeps the order of the table, and passes the enable word on as it is: nothing here checks it
// against the tab's state.
json buttons_json(const std::vector<ButtonForm>& buttons) {
  json j = json::array();
  for (const ButtonForm& b : buttons)
    j.push_back({{"name", b.name}, {"caption", b.caption}, {"action", b.action}, {"enable", b.enable}});
  return j;
}

// A record page as the page receives it.
json record_page(std::string_view id, std::string_view group, json view, json rows, const std::vector<FieldForm>& fields,
                 const std::vector<ButtonForm>& buttons) {
  // The position of an entry in "rows" is the number a request later carries as "row", so rows
  // must be in the order of the tab's entries().
  return json{{"id", id},
              {"kind", "records"},
              {"group", group},
              {"view", std::move(view)},
              {"rows", std::move(rows)},
              {"fields", fields_json(fields)},
              {"buttons", buttons_json(buttons)}};
}

// Columns and widths are matched by position, so both arrays need the same length and the same
// order as the cells of a row.
json grid_view(std::string_view name, json columns, json widths) {
  return json{{"kind", "grid"}, {"name", name}, {"columns", std::move(columns)}, {"widths", std::move(widths)}};
}

// What every record page shares: its table-made controls and the answers.
class RecordTab : public ListEditorTab {
public:
  // Keeps a reference to the dialog's marks, which must outlive the tab. The record pages only
  // pass the mark on in their answers; they never set it.
  explicit RecordTab(const ListEditorMarks& marks) : marks_(marks) {}
  // Nothing to fill by default, since Shown reads the live records anew each time. AdminTab
  // overrides it because it has a state of its own.
  void Fill() override {}

protected:
  ConsolePage::Answer answer(json extra = {}) const { return ListTabAnswer(*this, marks_, std::move(extra)); }
  // For input that a user can type but the list does not take; a malformed request goes to
  // RefuseListAction instead. With focus given, the answer also names a control in "focus".
  ConsolePage::Answer message(std::string_view text, const char* focus = nullptr) const {
    json j = {{"ok", false}, {"title", kTitle}, {"message", text}};
    if (focus) j["focus"] = focus;
    return ListTabAnswer(*this, marks_, std::move(j));
  }
  // After a change: the file written; a failure is told with its path.
  ConsolePage::Answer written(bool ok, const std::string& path) const {
    // By now the live records are changed, and a failed write does not undo that: the user gets a
    // message box while the page shows the new rows.
    if (ok) return answer();
    MainOutMessage("List editor: cannot write " + path);
    return message("保存文件失败: " + to_utf8(path));
  }
  ConsolePage::Answer selected(json fields) const { return answer(json{{"fields", std::move(fields)}}); }
  // The fields of an item's entry: its standard name, index, serial and text.
  ConsolePage::Answer item_selected(int32_t index, int32_t serial, const std::string& text) const {
    return selected({{"itemName", to_utf8(std_name(index))}, {"index", index}, {"serial", serial}, {"name", to_utf8(text)}});
  }
  // The index field changed: the standard item's name.
  ConsolePage::Answer lookup(const json& req) const {
    FieldReader in(req);
    int32_t index = 0;
    if (!in.number("index", 0, kMaxItemIndex, index)) return RefuseListAction(in.why());
    return selected({{"itemName", to_utf8(std_name(index))}});
  }

  // Held by reference, so an answer carries the mark as it is at that moment and not as it was
  // when the tab was made.
  const ListEditorMarks& marks_;
};

// ---- The three binding pages ----

struct BindForm {
  // Everything in which the three binding pages differ; BindTab has no other case distinction.
  // list and save must belong together, since a change to the one is stored through the other.
  const char* id;
  const char* grid;
  const char* bound_column;
  TGListOf<TItemBind>* list;
  const char* file;
  bool (*save)();
  const char* taken;
  const char* fields;   // stem of the field names
  const char* buttons;  // stem of the button names
  const char* bound_label;
  bool address;
  const char* hint;
};

// Has static storage, which BindTab relies on: it keeps a reference to its entry and hands out the
// texts without copying them. Only the IP page sets address, which turns on the format check in
// Act.
const BindForm kBindPages[] = {
    {"ItemBindAccount", "GridItemBindAccount", "绑定帐号", &ItemBindAccountList, "ItemBindAccount.txt",
     SaveItemBindAccount, "此物品已经绑定到其他的帐号了！！！", "EditItemBindAccount", "ButtonItemBindAcount",
     "绑定帐号:", false,
     "加入此列表中的物品将与指定的登录帐号绑定，只有以绑定的登录帐号登录的人物才可以戴上此物品。"},
    {"ItemBindCharName", "GridItemBindCharName", "绑定人物", &ItemBindChrNameList, "ItemBindChrName.txt",
     SaveItemBindChrName, "此物品已经绑定到其他的角色上了！！！", "EditItemBindCharName",
     "ButtonItemBindCharName", "绑定人物:", false,
     "加入此列表中的物品将与指定的人物名称绑定，只有绑定的人物才可以戴上此物品。"},
    {"ItemBindIPaddr", "GridItemBindIPaddr", "绑定IP", &ItemBindIPaddrList, "ItemBindIPaddr.txt", SaveItemBindIPaddr,
     "此物品已经绑定到其他的IP地址上了！！！", "EditItemBindIPaddr", "ButtonItemBindIPaddr", "绑定IP:", true,
     "加入此列表中的物品将与指定的登录IP地址绑定，只有以绑定的登录IP地址登录的人物才可以戴上此物品。"},
};

// Fills names and returns buttons that point into it, so the caller must keep names alive and
// unchanged as long as the buttons. The stem "ButtonItemName" gives ButtonItemNameAdd,
// ButtonItemNameMod, ButtonItemNameDel and ButtonItemNameRef.
std::vector<ButtonForm> grid_buttons(const std::string& stem, std::vector<std::string>& names) {
  names = {stem + "Add", stem + "Mod", stem + "Del", stem + "Ref"};
  return {{names[0].c_str(), "增加(&A)", "add", "always"},
          {names[1].c_str(), "修改(&S)", "modify", "edit"},
          {names[2].c_str(), "删除(&D)", "delete", "select"},
          {names[3].c_str(), "刷新(&R)", "refresh", "always"}};
}

// Serves all three binding pages, with one object for each entry of kBindPages. An item is
// identified by its index and serial together, and it may be bound once in a list.
class BindTab : public RecordTab {
public:
  BindTab(const BindForm& form, const ListEditorMarks& marks) : RecordTab(marks), form_(form) {
    const std::string f = form.fields;
    // Must be complete before fields_ is built, because the forms keep c_str() pointers into these
    // strings. Changing names_ later, or copying the tab, would leave pointers to the wrong
    // strings.
    names_ = {f + "ItemName", f + "ItemIdx", f + "ItemMakeIdx", f + "Name"};
    fields_ = {{"itemName", names_[0].c_str(), "物品名称:", "readonly"},
               {"index", names_[1].c_str(), "物品IDX:", "spin", 1, kMaxItemIndex, true, true},
               {"serial", names_[2].c_str(), "物品序号:", "spin", std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), true},
               {"name", names_[3].c_str(), form.bound_label, "text"}};
    buttons_ = grid_buttons(form.buttons, button_names_);
  }

  std::string_view Id() const override { return form_.id; }

  json Shown() const override {
    json rows = json::array();
    // entries() returns a copy and has released its own guard by the time std_name takes RunLock.
    // Each row is an array in the order of the columns given below.
    for (const TItemBind& b : entries())
      rows.push_back({to_utf8(std_name(b.nItemIdx)), b.nItemIdx, b.nMakeIndex, to_utf8(b.sBindName.str())});
    json j = record_page(form_.id, "规则设置",
                         grid_view(form_.grid, {"物品名称", "物品IDX", "物品系列号", form_.bound_column}, {91, 63, 68, 88}),
                         std::move(rows), fields_, buttons_);
    j["hint"] = form_.hint;
    return j;
  }

  // A request ends in one of three ways: refused when it is malformed, a message box when the
  // input is not acceptable, or the plain answer with the current page. An action without a valid
  // row gives that plain answer and changes nothing.
  ConsolePage::Answer Act(std::string_view action, const json& req) override {
    if (action == "refresh") return answer();
    if (action == "lookup") return lookup(req);
    // A copy made under the lock, used to check the row and to serve "select". The lock is free
    // again afterwards, so remove and modify test the row once more under their own guard.
    const std::vector<TItemBind> shown = entries();
    int row = -1;
    if (!request_row(req, static_cast<int>(shown.size()), row)) return RefuseListAction("bad row");
    if (action == "select") {
      if (row < 0) return answer();
      const TItemBind& b = shown[static_cast<size_t>(row)];
      return item_selected(b.nItemIdx, b.nMakeIndex, b.sBindName.str());
    }
    if (action == "delete") return remove(row);
    if (action == "add" || action == "modify") {
      // The limits are wider than what add accepts: index 0 and negative serials are read without
      // refusal, so that add can answer them with a message box.
      FieldReader in(req);
      int32_t index = 0, serial = 0;
      std::string name;
      if (!in.number("index", 0, kMaxItemIndex, index) ||
          !in.number("serial", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), serial) ||
          !in.text("name", name))
        return RefuseListAction(in.why());
      name = Trim(name);
      // Runs after the trim, so blanks around an address do no harm. It comes before the choice
      // between add and modify and so holds for both.
      if (form_.address && !IsIPv4Text(name)) return message("IP地址格式输入不正确！！！", names_[3].c_str());
      return action == "add" ? add(index, serial, name) : modify(row, index, serial, name);
    }
    return RefuseListAction("unknown action");
  }

private:
  std::vector<TItemBind> entries() const {
    std::vector<TItemBind> out;
    // The records are copied by value; a pointer kept after the guard ends could be deleted by
    // another request.
    ScopedLock guard(form_.list->lock());
    for (int i = 0; i < form_.list->Count(); ++i)
      if (const TItemBind* b = (*form_.list)[i]) out.push_back(*b);
    return out;
  }
  // Another entry than skip binds the same item.
  bool taken(int32_t index, int32_t serial, int skip) const {
    // Does not lock: the caller must hold the list's lock through both this test and the change
    // that follows, or the same item could be bound in between. Index and serial must both match,
    // so (100, 7) and (100, 8) are two different items.
    for (int i = 0; i < form_.list->Count(); ++i) {
      const TItemBind* b = (*form_.list)[i];
      if (i != skip && b && b->nItemIdx == index && b->nMakeIndex == serial) return true;
    }
    return false;
  }

  ConsolePage::Answer add(int32_t index, int32_t serial, const std::string& name) {
    // An index of 0, such as a cleared field can give, passes the reader's 0 .. 5000 and is
    // stopped here.
    if (index <= 0 || serial < 0 || name.empty()) return message(kBadInput);
    {
      ScopedLock guard(form_.list->lock());
      // No position equals -1, so every entry is compared.
      if (taken(index, serial, -1)) return message(form_.taken);
      auto* b = new TItemBind;
      b->nMakeIndex = serial;
      b->nItemIdx = index;
      b->sBindName = gbk_cut(name, 20);
      // The new entry becomes row 0 and each older one moves down by one. The list now holds the
      // pointer; remove deletes it.
      form_.list->Insert(0, b);
    }
    return save();
  }

  ConsolePage::Answer modify(int row, int32_t index, int32_t serial, const std::string& name) {
    if (row < 0) return answer();
    {
      ScopedLock guard(form_.list->lock());
      if (row >= form_.list->Count() || !(*form_.list)[row]) return answer();
      // One item bound twice would leave the bind test to whichever entry comes first.
      if (taken(index, serial, row)) return message(form_.taken);
      TItemBind* b = (*form_.list)[row];
      b->nItemIdx = index;
      b->nMakeIndex = serial;
      b->sBindName = gbk_cut(name, 20);
    }
    return save();
  }

  ConsolePage::Answer remove(int row) {
    if (row < 0) return answer();
    {
      ScopedLock guard(form_.list->lock());
      if (row >= form_.list->Count()) return answer();
      // The record is freed before its pointer leaves the list; as both happen under one guard, no
      // one who takes the lock can meet the dead pointer.
      delete (*form_.list)[row];
      form_.list->Delete(row);
    }
    return save();
  }

  // The path serves only to report a failure; the save function takes no argument and picks its
  // own file.
  ConsolePage::Answer save() const { return written(form_.save(), envir_file(form_.file)); }

  const BindForm& form_;
  std::vector<std::string> names_, button_names_;
  std::vector<FieldForm> fields_;
  std::vector<ButtonForm> buttons_;
};

// ---- The custom item names ----

class ItemNameTab : public RecordTab {
public:
  explicit ItemNameTab(const ListEditorMarks& marks) : RecordTab(marks) {
    buttons_ = grid_buttons("ButtonItemName", button_names_);
  }

  std::string_view Id() const override { return "ItemName"; }

  json Shown() const override {
    json rows = json::array();
    for (const TItemName& n : entries())
      rows.push_back({to_utf8(std_name(n.nItemIndex)), n.nMakeIndex, to_utf8(n.sItemName)});
    // These texts are literals, so one static table will do; only the button names are built at
    // run time and need a member.
    static const std::vector<FieldForm> fields = {
        {"itemName", "EditItemNameOldName", "原始名称:", "readonly"},
        {"index", "EditItemNameIdx", "物品IDX:", "spin", 1, kMaxItemIndex, false, true},
        {"serial", "EditItemNameMakeIndex", "物品序号:", "spin", std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max()},
        {"name", "EditItemNameNewName", "自定义名:", "text"}};
    return record_page("ItemName", "物品自定义名称",
                       grid_view("GridItemNameList", {"原始名称", "物品编号", "自定义名称"}, {97, 69, 145}), std::move(rows),
                       fields, buttons_);
  }

  ConsolePage::Answer Act(std::string_view action, const json& req) override {
    // The row actions and save() below use ItemUnit without testing it again and depend on this
    // check. Shown has no such check, as entries() gives an empty list instead.
    if (!ItemUnit) return RefuseListAction("no item unit");
    if (action == "refresh") return answer();
    if (action == "lookup") return lookup(req);
    const std::vector<TItemName> shown = entries();
    int row = -1;
    if (!request_row(req, static_cast<int>(shown.size()), row)) return RefuseListAction("bad row");
    if (action == "select") {
      if (row < 0) return answer();
      const TItemName& n = shown[static_cast<size_t>(row)];
      return item_selected(n.nItemIndex, n.nMakeIndex, n.sItemName);
    }
    if (action == "delete") {
      // False from the unit means that nothing was erased, so the file is not written.
      if (row < 0 || !ItemUnit->EraseCustomName(static_cast<size_t>(row))) return answer();
      return save();
    }
    if (action == "add" || action == "modify") {
      FieldReader in(req);
      TItemName n;
      std::string name;
      if (!in.number("index", 0, kMaxItemIndex, n.nItemIndex) ||
          !in.number("serial", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     n.nMakeIndex) ||
          !in.text("name", name))
        return RefuseListAction(in.why());
      n.sItemName = Trim(name);
      if (action == "modify") {
        if (row < 0) return answer();
        // The unit refuses a name it would not take from a player (the gold's name).
        if (!ItemUnit->ReplaceCustomName(static_cast<size_t>(row), n)) return message(kBadInput);
        return save();
      }
      // Only add is checked here, before the unit is asked; modify leaves the verdict to
      // ReplaceCustomName. Index 0 passes the reader and ends here in a message box.
      if (n.nItemIndex <= 0 || n.nMakeIndex < 0 || n.sItemName.empty()) return message(kBadInput);
      // Only Done leads to a write; the other two outcomes become message boxes.
      switch (ItemUnit->InsertCustomNameFirst(n)) {
        case CustomNameChange::Done: return save();
        case CustomNameChange::Taken: return message("此物品已经自定义过名称了！！！");
        case CustomNameChange::Refused: return message(kBadInput);
      }
    }
    return RefuseListAction("unknown action");
  }

private:
  static std::vector<TItemName> entries() { return ItemUnit ? ItemUnit->CustomNames() : std::vector<TItemName>{}; }
  ConsolePage::Answer save() const { return written(ItemUnit->SaveCustomNames(), TItemUnit::CustomNamesPath()); }

  std::vector<std::string> button_names_;
  std::vector<ButtonForm> buttons_;
};

// ---- The monster drop limits ----

class MonDropTab : public RecordTab {
public:
  using RecordTab::RecordTab;

  std::string_view Id() const override { return "MonDropLimit"; }

  json Shown() const override {
    json rows = json::array();
    for (const TMonDrop& d : entries()) rows.push_back({to_utf8(d.sItemName), d.nDropCount, d.nCountLimit, d.nNoDropCount});
    static const std::vector<FieldForm> fields = {
        {"name", "EditItemName", "物品名称", "text"},
        {"dropCount", "EditDropCount", "已爆数量:", "spin", 0, kMaxCount, true},
        {"limit", "EditCountLimit", "限制数量:", "spin", 0, kMaxCount, true},
        {"noDropCount", "EditNoDropCount", "未爆数量:", "spin", 0, kMaxCount, true}};
    // With every button "always" enabled, modify and delete can arrive with no row selected; Act
    // answers them with the page unchanged.
    static const std::vector<ButtonForm> buttons = {{"ButtonMonDropLimitAdd", "增加(&A)", "add", "always"},
                                                    {"ButtonMonDropLimitSave", "修改(&S)", "modify", "always"},
                                                    {"ButtonMonDropLimitDel", "删除(&D)", "delete", "always"},
                                                    {"ButtonMonDropLimitRef", "刷新(&R)", "refresh", "always"}};
    return record_page(
        "MonDropLimit", "规则设置",
        grid_view("StringGridMonDropLimit", {"物品名称", "爆数量", "限制数量", "未爆数量"}, {81, 64, 57, 52}),
        std::move(rows), fields, buttons);
  }

  ConsolePage::Answer Act(std::string_view action, const json& req) override {
    if (action == "refresh") return answer();
    const std::vector<TMonDrop> shown = entries();
    int row = -1;
    if (!request_row(req, static_cast<int>(shown.size()), row)) return RefuseListAction("bad row");
    if (action == "select") {
      if (row < 0) return answer();
      const TMonDrop& d = shown[static_cast<size_t>(row)];
      return selected({{"name", to_utf8(d.sItemName)},
                       {"dropCount", d.nDropCount},
                       {"limit", d.nCountLimit},
                       {"noDropCount", d.nNoDropCount}});
    }
    if (action == "delete") {
      if (row < 0) return answer();
      {
        ScopedLock guard(MonDropLimitList.lock());
        // Tested again under the guard, because the list may have become shorter since the copy
        // was taken.
        if (row >= MonDropLimitList.Count()) return answer();
        // The list entry holds only a pointer to the record: the cast lets delete run the
        // destructor of TMonDrop, and it must come before Delete(row), after which the pointer
        // could no longer be reached.
        delete static_cast<TMonDrop*>(MonDropLimitList.Objects(row));
        MonDropLimitList.Delete(row);
      }
      return save();
    }
    if (action == "add" || action == "modify") {
      FieldReader in(req);
      TMonDrop d;
      // The reads stop at the first one that fails, so why() names the first bad field in this
      // order.
      if (!in.text("name", d.sItemName) || !in.number("dropCount", 0, kMaxCount, d.nDropCount) ||
          !in.number("limit", 0, kMaxCount, d.nCountLimit) || !in.number("noDropCount", 0, kMaxCount, d.nNoDropCount))
        return RefuseListAction(in.why());
      d.sItemName = Trim(d.sItemName);
      return action == "add" ? add(d) : modify(row, d);
    }
    return RefuseListAction("unknown action");
  }

private:
  static std::vector<TMonDrop> entries() {
    std::vector<TMonDrop> out;
    ScopedLock guard(MonDropLimitList.lock());
    for (int i = 0; i < MonDropLimitList.Count(); ++i)
      if (const auto* d = static_cast<const TMonDrop*>(MonDropLimitList.Objects(i))) out.push_back(*d);
    return out;
  }

  ConsolePage::Answer add(const TMonDrop& d) {
    {
      ScopedLock guard(MonDropLimitList.lock());
      // The search and the AddObject share one guard, so two requests cannot both find the name
      // free and add it twice.
      for (int i = 0; i < MonDropLimitList.Count(); ++i) {
        const auto* old = static_cast<const TMonDrop*>(MonDropLimitList.Objects(i));
        if (old && same_text(old->sItemName, d.sItemName)) return message("输入的物品名已经在列表中！！！");
      }
      // The name is stored twice, as the entry's text and in the record. Any change must set both,
      // as modify does.
      MonDropLimitList.AddObject(d.sItemName, new TMonDrop(d));
    }
    return save();
  }

  ConsolePage::Answer modify(int row, const TMonDrop& d) {
    if (row < 0) return answer();
    {
      ScopedLock guard(MonDropLimitList.lock());
      // Null when the row has gone or the entry has no record; then neither the list nor the file
      // is touched.
      auto* old = row < MonDropLimitList.Count() ? static_cast<TMonDrop*>(MonDropLimitList.Objects(row)) : nullptr;
      if (!old) return answer();
      *old = d;
      // The world finds a limit by the entry's text: renamed with its record, it stays in force
      // under the name the file now carries.
      MonDropLimitList.SetString(row, d.sItemName);
    }
    return save();
  }

  ConsolePage::Answer save() const { return written(SaveMonDropLimitList(), envir_file("MonDropLimitList.txt")); }
};

// ---- The administrators ----

class AdminTab : public RecordTab {
public:
  using RecordTab::RecordTab;

  std::string_view Id() const override { return "AdminList"; }

  // Opening enables the page's Save.
  void Fill() override { save_enabled_ = true; }

  json Shown() const override {
    json rows = json::array();
    // A list box row is one string and not an array of cells: name GM at level 10 shows as "GM -
    // 10".
    for (const TAdminInfo& a : entries()) rows.push_back(to_utf8(a.sChrName.str() + " - " + IntToStr(a.nLv)));
    // The address has no visible control, but Act refuses an add or modify that lacks it. "select"
    // sends the stored address along with the name and level, so it can come back with the change.
    static const std::vector<FieldForm> fields = {{"name", "EditAdminName", "角色名称:", "text"},
                                                  {"level", "EditAdminPremission", "角色等级:", "spin", 1, 10},
                                                  {"address", "EditAdminIPaddr", "登录IP:", "hidden"}};
    // The enable word "saved" is used by this page alone and goes with "saveEnabled" below, which
    // add, modify and delete turn on.
    static const std::vector<ButtonForm> buttons = {{"ButtonAdminListAdd", "增加(&A)", "add", "always"},
                                                    {"ButtonAdminListChange", "修改(&M)", "modify", "select"},
                                                    {"ButtonAdminListDel", "删除(&D)", "delete", "select"},
                                                    {"ButtonAdminLitsSave", "保存(&S)", "save", "saved"}};
    json j = record_page("AdminList", "管理员信息",
                         {{"kind", "list"}, {"name", "ListBoxAdminList"}, {"caption", "管理员列表"}}, std::move(rows),
                         fields, buttons);
    j["clearOnRefresh"] = true;
    j["saveEnabled"] = save_enabled_;
    return j;
  }

  ConsolePage::Answer Act(std::string_view action, const json& req) override {
    if (!UserEngine) return RefuseListAction("no world engine");
    TGListOf<TAdminInfo>& list = UserEngine->AdminList;
    // Handled before the row is read, since it concerns the whole list. This is the only action of
    // the tab that writes the file.
    if (action == "save") {
      save_enabled_ = false;
      return written(SaveAdminList(), envir_file("AdminList.txt"));
    }
    const std::vector<TAdminInfo> shown = entries();
    int row = -1;
    if (!request_row(req, static_cast<int>(shown.size()), row)) return RefuseListAction("bad row");
    if (action == "select") {
      if (row < 0) return answer();
      const TAdminInfo& a = shown[static_cast<size_t>(row)];
      return selected({{"name", to_utf8(a.sChrName.str())}, {"address", to_utf8(a.sIPaddr.str())}, {"level", a.nLv}});
    }
    if (action == "delete") {
      if (row < 0) return answer();
      {
        ScopedLock guard(list.lock());
        if (row >= list.Count()) return answer();
        delete list[row];
        list.Delete(row);
      }
      save_enabled_ = true;
      return answer();
    }
    // From here on the action is one of two, so the code below can treat whatever is not "add" as
    // modify.
    if (action != "add" && action != "modify") return RefuseListAction("unknown action");
    FieldReader in(req);
    std::string name, address;
    int32_t level = 0;
    // The spin shows a cleared level as its minimum; a level the page cannot send is its own.
    if (!in.text("name", name) || !in.text("address", address) || !in.number("level", -1000, 1000, level))
      return RefuseListAction(in.why());
    name = Trim(name);
    address = Trim(address);
    // Comes before the input checks, so a modify without a row brings no message box even when the
    // fields are bad.
    if (action == "modify" && row < 0) return answer();
    // The real range of a level. 11 passes the reader's -1000 .. 1000 and gets this message box,
    // while 1001 has already been refused as a request.
    if (level < 1 || level > 10 || name.empty()) return message("输入不正确！！！", "EditAdminName");
    {
      ScopedLock guard(list.lock());
      TAdminInfo* a = nullptr;
      if (action == "add") {
        for (int i = 0; i < list.Count(); ++i)
          if (list[i] && same_text(list[i]->sChrName.view(), name)) return message("输入的角色名已经在GM列表中！！！");
        a = new TAdminInfo;
        // The entry joins the list before its fields are set. The guard covers the assignments
        // below as well, so no one who takes the lock sees it half filled.
        list.Add(a);
      } else {
        if (row >= list.Count() || !list[row]) return answer();
        a = list[row];
      }
      a->nLv = level;
      a->sChrName = gbk_cut(name, 14);
      a->sIPaddr = gbk_cut(address, 15);
    }
    save_enabled_ = true;
    return answer();
  }

private:
  static std::vector<TAdminInfo> entries() {
    std::vector<TAdminInfo> out;
    // Without an engine the page shows an empty list, while Act refuses every action.
    if (!UserEngine) return out;
    ScopedLock guard(UserEngine->AdminList.lock());
    for (int i = 0; i < UserEngine->AdminList.Count(); ++i)
      if (const TAdminInfo* a = UserEngine->AdminList[i]) out.push_back(*a);
    return out;
  }

  bool save_enabled_ = true;
};

}  // namespace

// Each tab keeps a reference to marks, so the caller must keep that object alive longer than the
// tabs. The order is that of kBindPages, then the item names, the drop limits and the
// administrators.
std::vector<std::unique_ptr<ListEditorTab>> MakeListRecordTabs(const ListEditorMarks& marks) {
  std::vector<std::unique_ptr<ListEditorTab>> tabs;
  for (const BindForm& form : kBindPages) tabs.push_back(std::make_unique<BindTab>(form, marks));
  tabs.push_back(std::make_unique<ItemNameTab>(marks));
  tabs.push_back(std::make_unique<MonDropTab>(marks));
  tabs.push_back(std::make_unique<AdminTab>(marks));
  return tabs;
}
