/*
 * Runs a settings page from a PageSchema: the constructor ties each control to its key or table
 * and throws on a faulty schema, Open sends the schema with the current values, and Act passes a
 * decoded request to set, defaults or save. The global Config is the shared state that nearly
 * every step reads or writes. Live controls change it at once, while deferred ones wait for Save,
 * which checks them, stores them and then writes the tab's keys from Config to their files. Rows
 * point into schema_, so the schema must not change once the page is built.
 */
#include "admin/config_page.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>

#include "admin/page_keys.h"
#include "admin/page_request.h"
#include "admin/main_menu.h"
#include "admin/summon_grid.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"
#include "shared/palette.h"
#include "shared/text_routines.h"

using nlohmann::json;
using Type = ConfigField::Type;

namespace {

// With the replace handler a text that is not valid UTF-8 gets substitute characters; the default
// handler would throw and lose the whole answer.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Bool is left out on purpose of the checks that use this: a flag belongs to a check box, not to a
// numeric control.
bool is_integer_field(Type t) {
  return t == Type::Int32 || t == Type::AtomicInt32 || t == Type::UInt16 || t == Type::UInt8;
}
bool is_text_field(Type t) { return t == Type::Text || t == Type::Text15; }

// The values an integer field can hold.
void field_range(Type t, int64_t& low, int64_t& high) {
  // The default case stands for the 32-bit types; callers ask only about fields that
  // is_integer_field accepts.
  switch (t) {
    case Type::UInt16: low = 0, high = 65535; return;
    case Type::UInt8: low = 0, high = 255; return;
    default: low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max(); return;
  }
}

// These words go into the schema JSON, so the page depends on their exact spelling.
const char* kind_name(ControlKind k) {
  switch (k) {
    case ControlKind::Spin: return "spin";
    case ControlKind::Check: return "check";
    case ControlKind::Text: return "text";
    case ControlKind::Select: return "select";
    case ControlKind::Radio: return "radio";
    case ControlKind::Scroll: return "scroll";
    case ControlKind::Colour: return "colour";
    case ControlKind::Grid: return "grid";
    case ControlKind::Plans: return "plans";
    case ControlKind::Button: return "button";
    case ControlKind::Summon: return "summon";
  }
  return "spin";
}

const char* form_name(HandlerForm f) {
  switch (f) {
    case HandlerForm::Plain: return "plain";
    case HandlerForm::EmptyToZero: return "emptyToZero";
    case HandlerForm::Scaled: return "scaled";
    case HandlerForm::Deferred: return "deferred";
    case HandlerForm::Flag: return "flag";
    case HandlerForm::PageOnly: return "pageOnly";
  }
  return "plain";
}

// The kinds for which the schema sent to the page includes limits, step and scale.
bool is_numeric(ControlKind k) {
  return k == ControlKind::Spin || k == ControlKind::Select || k == ControlKind::Radio || k == ControlKind::Scroll ||
         k == ControlKind::Colour;
}
// Controls that edit no key of their own: a grid edits a table, a plan list acts on its grid's
// table, a button opens a page.
bool keyless(ControlKind k) {
  return k == ControlKind::Grid || k == ControlKind::Plans || k == ControlKind::Button || k == ControlKind::Summon;
}
bool has_options(ControlKind k) { return k == ControlKind::Select || k == ControlKind::Radio; }

// Blanks and control characters off both ends, as the dialogs trim what they check.
std::string trimmed(std::string_view s) {
  // The casts keep GBK bytes from 0x80 up from being trimmed: as signed characters they would be
  // negative and so count as "<= ' '".
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// A number as the dialogs read one: the integer, or -1 when the text is none.
int64_t number_or_minus_one(std::string_view text) {
  // A text that is no number and the text "-1" give the same result. A range starting at 0 or
  // above rejects both.
  int32_t v = 0;
  return ini_parse_integer(text, v) ? v : -1;
}

// Expects text already trimmed and in GBK. Directory and File look at the disk at the moment of
// the Save.
bool passes(const PageControl& c, const std::string& gbk_text) {
  switch (c.check) {
    case ValueCheck::None: return true;
    case ValueCheck::Address: return IsStrictIPv4Text(gbk_text);
    case ValueCheck::Range: {
      // With limits 1 to 100, "50" passes, while "abc" becomes -1 and fails.
      const int64_t v = number_or_minus_one(gbk_text);
      return v >= c.min && v <= c.max;
    }
    case ValueCheck::NotEmpty: return !gbk_text.empty();
    case ValueCheck::ServerName: return !gbk_text.empty() && gbk_text.find_first_of("/)") == std::string::npos;
    case ValueCheck::Directory: return !gbk_text.empty() && dir_exists(resolve_path(gbk_text));
    case ValueCheck::File: return !gbk_text.empty() && file_exists(resolve_path(gbk_text));
  }
  return false;
}

// Writes one key from its live setting, a flag in the form its key is read back by.
void write_key(const TConfigKey& row) {
  // The value comes from Config, not from a request, so a setting must be stored there before its
  // key is written.
  TIniFile& ini = IniFor(row.file);
  const ConfigField& f = row.field;
  switch (row.kind) {
    case KeyKind::Integer:
    case KeyKind::Word:
    case KeyKind::Byte: ini.WriteInteger(row.section, row.key, f.get_int(Config)); return;
    case KeyKind::Flag:
    case KeyKind::FlagOne: ini.WriteBool(row.section, row.key, f.get_int(Config) != 0); return;
    case KeyKind::FlagWord: ini.WriteString(row.section, row.key, BoolText(f.get_int(Config) != 0)); return;
    case KeyKind::Number: ini.WriteFloat(row.section, row.key, f.get_number(Config)); return;
    case KeyKind::Text:
    case KeyKind::ShortText:
      // A text key can sit on a one-byte setting that holds a character; it is written as a text
      // of that one character.
      if (f.type() == Type::UInt8) {
        ini.WriteString(row.section, row.key, std::string(1, static_cast<char>(f.get_int(Config))));
        return;
      }
      ini.WriteString(row.section, row.key, f.get_text(Config));
      return;
  }
}

// A table's keys: the stem followed by the entry's number.
void write_table(const SettingTable& t) {
  TIniFile& ini = IniFor(t.ref.file);
  const int32_t* entries = t.entries(Config);
  // Entries count from 0 and keys from 1, so entry 0 goes under the stem followed by "1".
  for (size_t i = 0; i < t.count; ++i) ini.WriteInteger(t.ref.section, t.ref.key + std::to_string(i + 1), entries[i]);
}

// An entry of a level table as a page's cell holds it: a whole number from 1 to the largest
// 32-bit entry; anything else (empty, no number, 0, below 0, beyond 32 bits) is none.
std::optional<int32_t> table_entry(std::string_view text) {
  int64_t v = 0;
  if (!TryStrToInt64(trimmed(text), v) || v < 1 || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Rewrites the live table in place, without touching the file. Divide starts from the current
// entries, so applying it twice divides twice; the other two plans start from the built-in values
// and the level number.
void apply_plan(const TablePlan& plan, const SettingTable& t) {
  int32_t* entries = t.entries(Config);
  const int32_t* builtin = t.builtin();
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  for (size_t i = 0; i < t.count; ++i) {
    // The level number, counted from 1 as plan.from is.
    const int64_t n = static_cast<int64_t>(i) + 1;
    switch (plan.op) {
      case TablePlan::Op::BuiltIn: entries[i] = builtin[i]; break;
      case TablePlan::Op::Linear:
        // In 64 bits: the later levels' values pass the largest entry, which they keep.
        entries[i] = n < plan.from ? builtin[i] : static_cast<int32_t>(std::min((n - plan.from + 1) * plan.step, kMost));
        break;
      // Division drops the remainder and stops at 1: by 3, an entry of 10 becomes 3 and an entry
      // of 1 stays 1. validate guarantees a divisor of at least 1.
      case TablePlan::Op::Divide: entries[i] = std::max<int32_t>(1, static_cast<int32_t>(entries[i] / plan.by)); break;
    }
  }
}

// Puts n in place of the first "%d", which is how a grid's error names its row; a text without the
// mark comes back unchanged.
std::string with_number(const std::string& text, size_t n) {
  std::string out = text;
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
  return out;
}

// The palette's colours as a page paints them, "#rrggbb".
json palette_json() {
  json colours = json::array();
  // Room for "#", six hex digits and the closing zero.
  char buf[8];
  for (int i = 0; i < 256; ++i) {
    const uint32_t rgb = GetRGB(i);
    // The lowest byte comes first, so a GetRGB value of 0x0000ff is sent as "#ff0000".
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
    colours.push_back(buf);
  }
  return colours;
}

json ok_answer(bool modified) { return json{{"ok", true}, {"modified", modified}}; }

}  // namespace

// A missing key is a fault of the schema, not of the user, hence a logic_error instead of a
// refusal. The constructor calls this for the controls' keys and the save lists, so such faults
// stop the page from being built.
const TConfigKey& SettingRow(const SettingRef& ref) {
  const TConfigKey* row = FindPageKey(ref);
  if (!row) throw std::logic_error("configuration page: no key " + ref.section + "/" + ref.key);
  return *row;
}

// The steps depend on each other: rows first, then the plan lists and save lists that use them,
// then validate, and the bands last.
ConfigPage::ConfigPage(PageSchema schema) : schema_(std::move(schema)) {
  const auto table_of = [this](const SettingRef& ref) {
    const SettingTable* t = FindSettingTable(ref);
    if (!t) throw std::logic_error("configuration page " + schema_.name + ": no table " + ref.section + "/" + ref.key);
    return t;
  };
  for (const PageControl& c : schema_.controls) {
    // Keeps the address of the element in schema_.controls. Key and table stay null for controls
    // that edit neither.
    Row r{&c, nullptr, nullptr};
    if (c.kind == ControlKind::Grid) r.table = table_of(c.setting);
    else if (!keyless(c.kind) && c.form != HandlerForm::PageOnly) r.key = &SettingRow(c.setting);
    rows_.push_back(r);
  }
  // A plan list acts on its grid's table.
  for (Row& r : rows_)
    if (r.control->kind == ControlKind::Plans)
      if (const Row* grid = find(r.control->target)) r.table = grid->table;
  // saves_ gets one list per tab, empty ones included, because write_keys finds a tab's list by
  // the tab's position. Each item holds either a key or a table.
  for (const PageTab& tab : schema_.tabs) {
    std::vector<SaveItem> items;
    for (const SettingRef& ref : tab.save)
      items.push_back(ref.table ? SaveItem{nullptr, table_of(ref)} : SaveItem{&SettingRow(ref), nullptr});
    saves_.push_back(std::move(items));
  }
  // Must come before the bands are built: the code below dereferences the result of find, and
  // validate has made sure that those controls exist.
  validate();
  for (const PageTab& tab : schema_.tabs) {
    if (!tab.bands) continue;
    const Row* factor = find(tab.bands->factor);
    const auto setting_of = [this](const std::string& id) { return find(id)->control->setting; };
    // The factor control's maximum becomes the hull, the largest value of any bar in the chain.
    bands_.emplace_back(&tab, BandBars(*tab.bands, SettingRow, factor->control->setting, setting_of, factor->control->max));
  }
}

// Throws on the first fault found. Other methods rely on it when they use find(id) without testing
// for null.
void ConfigPage::validate() const {
  const auto fail = [this](const std::string& what) {
    throw std::logic_error("configuration page " + schema_.name + ": " + what);
  };
  for (const PageTab& t : schema_.tabs) {
    // A check of this kind stops a Save when the flag is off and the text is empty, which is why
    // it needs exactly these two types.
    for (const TabCheck& check : t.checks) {
      if (SettingRow(check.flag).field.type() != Type::Bool || !is_text_field(SettingRow(check.text).field.type()))
        fail(t.id + ": a check holds a flag and a text");
      const Row* focus = find(check.focus);
      if (!focus || focus->control->tab != t.id) fail(t.id + ": a check focuses a control of its tab");
    }
    if (!t.bands) continue;
    // The factor goes first, so a missing one already fails on !r, before its maximum is read for
    // the comparison.
    std::vector<std::string> bars{t.bands->factor};
    for (const BandBar& b : t.bands->bars) bars.push_back(b.control);
    if (t.bands->bars.empty()) fail(t.id + ": bands without bars");
    for (const std::string& id : bars) {
      const Row* r = find(id);
      if (!r || r->control->kind != ControlKind::Scroll || r->control->tab != t.id || r->control->min != 0 ||
          r->control->max != find(t.bands->factor)->control->max)
        fail(t.id + ": a band is a scroll bar of its tab from 0 to the factor's maximum: " + id);
    }
  }
  if (!IsPageName(schema_.name)) fail("bad name");
  // Both sets are filled completely before any control is examined, since a control may name
  // another that comes later in the schema.
  std::set<std::string> tabs, ids;
  for (const PageTab& t : schema_.tabs)
    if (!IsPageName(t.id) || !tabs.insert(t.id).second) fail("bad or repeated tab " + t.id);
  for (const Row& r : rows_)
    if (!IsPageName(r.control->id) || !ids.insert(r.control->id).second) fail("bad or repeated control " + r.control->id);
  // Reports the first name in a list that belongs to no control; the checks below then dereference
  // find(n) for these names.
  const auto known = [&](const std::vector<std::string>& names, const std::string& of) {
    for (const std::string& n : names)
      if (!ids.count(n)) fail(of + " names no control " + n);
  };
  for (const Row& r : rows_) {
    const PageControl& c = *r.control;
    const std::string& id = c.id;
    // Has to precede the next line, which dereferences find_tab.
    if (!tabs.count(c.tab)) fail(id + ": no tab " + c.tab);
    const PageTab& tab = *find_tab(c.tab);
    known(c.enables, id);
    known(c.disables, id);
    known(c.chooses, id);
    if (!c.chooses.empty() && (c.kind != ControlKind::Select || c.form != HandlerForm::PageOnly ||
                               c.options.size() != c.chooses.size()))
      fail(id + ": a page-only list chooses one control per option");
    known(c.enabled_by_any, id);
    known(c.cascade_off, id);
    known(c.clears, id);
    known(c.steps.targets, id);
    for (const auto* list : {&c.enables, &c.disables, &c.cascade_off, &c.clears})
      if (!list->empty() && c.kind != ControlKind::Check) fail(id + ": only a check box enables or holds others");
    for (const std::string& n : c.enabled_by_any)
      if (find(n)->control->kind != ControlKind::Check) fail(id + ": enabled by a check box only");
    // clear() writes to the setting of each box named here, and the Flag form is what guarantees
    // that it is a check box with a key.
    for (const std::string& n : c.clears)
      if (find(n)->control->form != HandlerForm::Flag) fail(id + ": clears live check boxes only");
    if (c.min > c.max || c.step < 1 || c.scale < 1) fail(id + ": limits");
    // Both directions are tested: a scale above 1 needs the scaled form, and the scaled form needs
    // a scale above 1.
    if ((c.form == HandlerForm::Scaled) != (c.scale > 1)) fail(id + ": a scale goes with the scaled form");
    if (c.form == HandlerForm::Deferred && !tab.deferred) fail(id + ": deferred on a tab that is not");
    const bool check_form = c.form == HandlerForm::Flag || c.form == HandlerForm::Deferred || c.form == HandlerForm::PageOnly;
    if (c.kind == ControlKind::Check && !check_form) fail(id + ": a check box is a flag, deferred or page-only");
    if (c.kind != ControlKind::Check && c.form == HandlerForm::Flag) fail(id + ": only a check box is a flag");
    if (has_options(c.kind) && c.options.empty()) fail(id + ": no options");
    if (c.subpage < -1 || c.subpage >= static_cast<int>(tab.subpages.size())) fail(id + ": no such inner tab");
    if (c.store_first && c.form != HandlerForm::Deferred) fail(id + ": only a deferred value is stored first");
    if (c.kind == ControlKind::Grid) {
      if (c.form != HandlerForm::Deferred || c.columns.size() != 2) fail(id + ": a grid is deferred, with two columns");
      // Leaves the loop early, as the later checks expect a key, which grids, summon grids, plan
      // lists and buttons do not have.
      continue;
    }
    if (c.kind == ControlKind::Summon) {
      if (c.form != HandlerForm::Deferred || !tab.deferred || !SummonTableOf(c.setting.key) ||
          c.columns.size() != kSummonColumns)
        fail(id + ": a summon grid is deferred, with four columns, on a table of summons");
      continue;
    }
    if (c.kind == ControlKind::Plans) {
      // A target that is a grid also means that the constructor gave this plan list its table.
      const Row* grid = find(c.target);
      if (!grid || grid->control->kind != ControlKind::Grid || c.plans.empty() || c.form != HandlerForm::Plain)
        fail(id + ": plans act live on a grid");
      // Keeps apply_plan from dividing by zero and from counting from a level below 1.
      for (const TablePlan& p : c.plans)
        if (p.by < 1 || p.from < 1 || p.step < 0) fail(id + ": plan " + p.caption);
      continue;
    }
    if (c.kind == ControlKind::Button) {
      if (c.form != HandlerForm::PageOnly || !IsPageName(c.opens)) fail(id + ": a button opens a page");
      continue;
    }
    if (!r.key) {
      if (c.form != HandlerForm::PageOnly || !c.setting.empty()) fail(id + ": a control without a setting is page-only");
      continue;
    }
    const Type t = r.key->field.type();
    if (c.kind == ControlKind::Check) {
      if (t != Type::Bool) fail(id + ": a check box edits a flag");
      if (c.def && *c.def != 0 && *c.def != 1) fail(id + ": default");
      continue;
    }
    if (c.kind == ControlKind::Text) {
      // The two cases in which a text field may edit a number: a deferred one with a range check,
      // which Save converts, and a live one on a one-byte setting, which holds a character.
      const bool number_text = c.form == HandlerForm::Deferred && c.check == ValueCheck::Range && is_integer_field(t);
      const bool character = t == Type::UInt8 && c.form == HandlerForm::Plain;
      if (!is_text_field(t) && !number_text && !character)
        fail(id + ": a text field edits a text (or, checked, a number, or a character)");
      continue;
    }
    if (!is_integer_field(t)) fail(id + ": a numeric control edits an integer");
    // The limits are in the page's units and become the setting's through the scale. A 16-bit
    // setting with scale 10 and maximum 10000 would reach 100000; only the scaled form may do so,
    // as set() then stores 65535.
    int64_t low = 0, high = 0;
    field_range(t, low, high);
    // A scaled value beyond the setting's range is stored as the nearest it holds.
    if (c.min * c.scale < low || (c.max * c.scale > high && c.form != HandlerForm::Scaled))
      fail(id + ": limits beyond the setting's");
    // A default is given in the setting's own units: with scale 10 and maximum 100 it may go up to
    // 1000.
    if (c.def && (*c.def < c.min * c.scale || *c.def > std::min(c.max * c.scale, high)))
      fail(id + ": default out of its limits");
    for (const ControlOption& o : c.options)
      if (o.value < low || o.value > high) fail(id + ": option value");
  }
}

// Null for an unknown id. The pointer goes into rows_, which does not change after construction.
const ConfigPage::Row* ConfigPage::find(std::string_view id) const {
  for (const Row& r : rows_)
    if (r.control->id == id) return &r;
  return nullptr;
}

// Returns the element of schema_.tabs itself, because write_keys works out the tab's index from
// its address.
const PageTab* ConfigPage::find_tab(std::string_view id) const {
  for (const PageTab& t : schema_.tabs)
    if (t.id == id) return &t;
  return nullptr;
}

namespace {
bool names(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// Works out the tick from the live setting and from the boxes that clear this one. If A clears B
// and B clears C, C shows ticked only while A and B do too. The recursion needs clears lists that
// form no cycle.
bool ConfigPage::ticked(const Row& r) const {
  // A box without a key has no stored state and counts as unticked.
  if (!r.key) return false;
  const bool on = r.key->field.get_int(Config) != 0;
  // An inverted box shows the opposite of its setting, so a setting of 1 leaves it unticked.
  if (r.control->inverted ? on : !on) return false;
  // A box that another one clears shows unticked while that one is.
  for (const Row& e : rows_)
    if (&e != &r && names(e.control->clears, r.control->id) && !ticked(e)) return false;
  return true;
}

// Every box that lists this control under enables must be ticked and none that lists it under
// disables. If enabled_by_any has entries, at least one of those must be ticked as well.
bool ConfigPage::enabled(const Row& r) const {
  if (r.control->disabled) return false;
  const std::string& id = r.control->id;
  for (const Row& e : rows_) {
    if (names(e.control->enables, id) && !ticked(e)) return false;
    if (names(e.control->disables, id) && ticked(e)) return false;
  }
  if (r.control->enabled_by_any.empty()) return true;
  return std::any_of(r.control->enabled_by_any.begin(), r.control->enabled_by_any.end(),
                     [this](const std::string& n) { return ticked(*find(n)); });
}

// The control's value as the page shows it, from the live setting.
json ConfigPage::shown(const Row& r) const {
  const PageControl& c = *r.control;
  if (c.kind == ControlKind::Grid) {
    // Copies the entries, so the answer holds the table as it is at this moment.
    const int32_t* entries = r.table->entries(Config);
    return json(std::vector<int32_t>(entries, entries + r.table->count));
  }
  if (c.kind == ControlKind::Summon) return json(SummonCells(SummonTableOf(c.setting.key)));
  if (!r.key) return json(nullptr);
  const ConfigField& f = r.key->field;
  switch (c.kind) {
    case ControlKind::Check: return ticked(r);
    case ControlKind::Text:
      if (is_text_field(f.type())) return to_utf8(f.get_text(Config));
      if (f.type() == Type::UInt8 && c.form == HandlerForm::Plain) {
        const char ch = static_cast<char>(f.get_int(Config));
        // A stored 0 means that no character is set and shows as an empty text.
        return ch ? to_utf8(std::string(1, ch)) : std::string();
      }
      return std::to_string(f.get_int(Config));
    case ControlKind::Scroll:
      // A setting outside the bar's range shows at its nearest end, itself unchanged.
      return std::clamp(f.get_int(Config), c.min, c.max);
    case ControlKind::Select: {
      // A setting that is no option shows the nearest one.
      const auto [low, high] = std::minmax_element(c.options.begin(), c.options.end(),
                                                   [](const ControlOption& a, const ControlOption& b) { return a.value < b.value; });
      return std::clamp(f.get_int(Config), low->value, high->value);
    }
    // Whole-number division: a setting of 1234 with scale 100 shows as 12. The setting keeps its
    // remainder until the control is set.
    default: return f.get_int(Config) / c.scale;
  }
}

json ConfigPage::all_values() const {
  // Page-only controls, plan lists and buttons have no value and are left out. The positions of
  // banded bars are written last and replace what shown() gave for them.
  json values = json::object();
  for (const Row& r : rows_)
    if (r.key || r.control->kind == ControlKind::Grid || r.control->kind == ControlKind::Summon)
      values[r.control->id] = shown(r);
  // A banded bar stands where its loader puts it.
  for (const auto& [tab, bands] : bands_)
    for (const auto& [id, state] : bands.Opened()) values[id] = state.pos;
  return values;
}

// Null asks for the bars of all tabs. Otherwise the tab is matched by address, so it must come
// from find_tab.
json ConfigPage::opened_bars(const PageTab* only) const {
  json bars = json::object();
  for (const auto& [tab, bands] : bands_)
    if (!only || tab == only) bars.update(bands.Json(bands.Opened()));
  return bars;
}

// Null means that the control moves alone and set() handles it like any other.
const BandBars* ConfigPage::bands_of(const std::string& control) const {
  for (const auto& [tab, bands] : bands_)
    if (bands.Owns(control)) return &bands;
  return nullptr;
}

ConsolePage::Answer ConfigPage::Open(TFrmMain&) {
  // SchemaJson returns text, so it is parsed again to be nested as an object and not as a quoted
  // string.
  json j = {{"schema", json::parse(SchemaJson())}, {"values", all_values()}, {"bars", opened_bars()}, {"modified", false}};
  return {200, dump(j)};
}

// A banded bar moves from the state the page holds; every bar that moves stores its settings.
ConsolePage::Answer ConfigPage::move_bar(const BandBars& bands, const PageRequest& req) {
  std::string why;
  // The page sends the whole state of its bars, and nothing moves unless Accept takes it.
  std::optional<BarStates> state = bands.Accept(req.bars, why);
  if (!state) return refuse(why);
  bands.Move(*state, req.control, req.value.number);
  // Sends back the position of each bar in the chain, moved or not, so the page need not work out
  // which ones shifted.
  json changed = json::object();
  for (const auto& [id, bar] : *state) changed[id] = bar.pos;
  return {200, dump(json{{"ok", true}, {"modified", true}, {"changed", std::move(changed)}, {"bars", bands.Json(*state)}})};
}

// For requests that do not fit the page: status 400 and a line in the log. A Save that fails a
// check is answered with 200 and a message for the user instead.
ConsolePage::Answer ConfigPage::refuse(std::string_view why) const {
  MainOutLimited("console page request", "Console page " + schema_.name + ": refused, " + std::string(why));
  return {400, dump(json{{"ok", false}, {"message", std::string(why)}})};
}

ConsolePage::Answer ConfigPage::Act(TFrmMain& form, std::string_view body) {
  std::string why;
  const std::optional<PageRequest> r = DecodePageRequest(body, why);
  if (!r) return refuse(why);
  switch (r->action) {
    case PageRequest::Action::Set: return set(form, *r);
    case PageRequest::Action::Default: return defaults(*r);
    case PageRequest::Action::Save: return save(form, *r);
  }
  // Reached only if the action has none of the three values handled above.
  return refuse("unknown action");
}

// The order of the tests matters: a control that is missing, page-only or disabled is refused
// first, deferred ones then return without storing, and banded bars and plan lists go their own
// way before a single key is written.
ConsolePage::Answer ConfigPage::set(TFrmMain&, const PageRequest& req) {
  const Row* r = find(req.control);
  if (!r) return refuse("no control " + req.control);
  const PageControl& c = *r->control;
  if (c.form == HandlerForm::PageOnly) return refuse(c.id + " edits no setting");
  if (!enabled(*r)) return refuse(c.id + " is disabled");
  const PageValue& v = req.value;
  // A plan list falls under Integer, because its value is the index of the chosen plan.
  const PageValue::Kind wanted = c.kind == ControlKind::Check  ? PageValue::Kind::Bool
                                 : c.kind == ControlKind::Text ? PageValue::Kind::Text
                                                               : PageValue::Kind::Integer;
  if (c.kind != ControlKind::Grid && v.kind != wanted) return refuse(c.id + ": value of the wrong kind");
  json changed = json::object();
  // A deferred control's value is taken by Save.
  if (c.form == HandlerForm::Deferred) return {200, dump(json{{"ok", true}, {"modified", true}, {"changed", changed}})};
  // Comes before the general case because moving one bar can change the settings of others.
  if (const BandBars* bands = bands_of(c.id)) return move_bar(*bands, req);

  if (c.kind == ControlKind::Plans) {
    if (v.number < 0 || v.number >= static_cast<int64_t>(c.plans.size())) return refuse(c.id + ": no such plan");
    apply_plan(c.plans[static_cast<size_t>(v.number)], *r->table);
    const Row& grid = *find(c.target);
    // The plan changed the grid's entries, so the answer carries the whole grid.
    changed[grid.control->id] = shown(grid);
    return {200, dump(json{{"ok", true}, {"modified", true}, {"changed", std::move(changed)}})};
  }

  const ConfigField& f = r->key->field;
  switch (c.kind) {
    case ControlKind::Check:
      // Stored before the cascade, as enabled(t) and ticked(t) below read this box's new state
      // from Config.
      f.set_int(Config, c.inverted ? !v.flag : v.flag);
      // The switches it cascades to hold their own tick only while it is on.
      for (const std::string& id : c.cascade_off) {
        const Row& t = *find(id);
        // The page may send the tick a dependent switch shows. If this box enables the switch,
        // unticking the box stores the switch off whatever its tick, and ticking it again stores
        // the tick that was sent.
        const auto tick = req.with.find(id);
        const bool on = (tick != req.with.end() ? tick->second : ticked(t)) && enabled(t);
        t.key->field.set_int(Config, t.control->inverted ? !on : on);
        changed[id] = shown(t);
      }
      // Asks ticked() and not the value sent: a box held unticked by another one clears its own
      // targets too.
      if (!ticked(*r)) clear(*r, changed);
      break;
    case ControlKind::Text: {
      const std::string sent = to_gbk(v.text);
      // Counted in GBK bytes before any trimming; a max_length of 0 stands for the general limit.
      if (sent.size() > (c.max_length ? c.max_length : kMaxSettingText)) return refuse(c.id + ": text too long");
      if (f.type() == Type::UInt8) {
        // A character: the text's first, when it is one byte; an empty text keeps the one set.
        if (!sent.empty()) {
          // In GBK a byte from 0x80 up begins a two-byte character, which a one-byte setting
          // cannot hold.
          if (static_cast<unsigned char>(sent[0]) >= 0x80) return refuse(c.id + ": a one-byte character expected");
          f.set_int(Config, static_cast<unsigned char>(sent[0]));
        }
        break;
      }
      f.set_text(Config, c.trim ? trimmed(sent) : sent);
      break;
    }
    default:
      if (has_options(c.kind)) {
        // An option must match exactly, while the other numeric controls are brought into their
        // range.
        const bool known = std::any_of(c.options.begin(), c.options.end(),
                                       [&](const ControlOption& o) { return o.value == v.number; });
        if (!known) return refuse(c.id + ": no such option");
        f.set_int(Config, v.number);
      } else {
        // In 64 bits, then bounded to what the setting holds (a scaled value may pass it).
        int64_t low = 0, high = 0;
        field_range(f.type(), low, high);
        // Bounded in the page's units first and in the setting's after scaling. With scale 10 on a
        // 16-bit setting and maximum 10000, a sent 9000 becomes 90000 and is stored as 65535.
        const int64_t value = std::clamp(v.number, c.min, c.max);
        f.set_int(Config, std::clamp(value * c.scale, low, high));
      }
      break;
  }
  // Read back from Config, so the page shows the value as stored, after trimming or bounding.
  changed[c.id] = shown(*r);
  return {200, dump(json{{"ok", true}, {"modified", true}, {"changed", std::move(changed)}})};
}

// Unticks the boxes an unticked box clears, storing each off, and theirs in turn.
void ConfigPage::clear(const Row& r, json& changed) const {
  for (const std::string& id : r.control->clears) {
    const Row& t = *find(id);
    // Stores the value that means "off" for this box, which is 1 when it is inverted.
    t.key->field.set_int(Config, t.control->inverted ? 1 : 0);
    changed[id] = false;
    clear(t, changed);
  }
}

ConsolePage::Answer ConfigPage::defaults(const PageRequest& req) {
  const PageTab* tab = find_tab(req.tab);
  if (!tab || tab->default_caption.empty()) return refuse("no Default on tab " + req.tab);
  // Taken before the first default is stored, since the comparison at the end needs the old
  // values.
  const json before = all_values();
  const json bars_before = opened_bars(tab);
  for (const Row& r : rows_)
    if (r.control->tab == tab->id && r.control->def && r.key) r.key->field.set_int(Config, *r.control->def);
  // Runs after the controls' own defaults, so a setting given in both places ends with the value
  // from this list. Nothing is written to a file here; that is left to Save.
  for (const auto& [ref, value] : tab->more_defaults) SettingRow(ref).field.set_int(Config, value);
  // The controls are loaded again: only a control whose value changes marks the page modified.
  json j = ok_answer(false);
  j["values"] = all_values();
  j["bars"] = opened_bars(tab);
  // Compares the controls of all tabs, because a default can also alter what a control on another
  // tab shows.
  j["modified"] = j["values"] != before || j["bars"] != bars_before;
  return {200, dump(j)};
}

// Puts one value of a Save into Config. The caller has already checked its kind, its length and
// its number of cells.
void ConfigPage::store_deferred(const Row& r, const PageValue& v) const {
  const PageControl& c = *r.control;
  if (c.kind == ControlKind::Grid) {
    // One block: the whole table at once.
    std::vector<int32_t> block;
    // Dereferencing the result needs every cell to have passed table_entry in the checks of
    // save(). The block is complete before the copy begins.
    for (const std::string& cell : v.items) block.push_back(*table_entry(cell));
    std::copy(block.begin(), block.end(), r.table->entries(Config));
    return;
  }
  if (c.kind == ControlKind::Summon) {
    StoreSummonCells(v.items, SummonTableOf(c.setting.key));
    return;
  }
  const ConfigField& f = r.key->field;
  // The type of the setting, not the kind of control, decides between text and number: a text
  // field on an integer is converted here.
  if (c.kind == ControlKind::Check) f.set_int(Config, c.inverted ? !v.flag : v.flag);
  else if (is_text_field(f.type())) f.set_text(Config, to_gbk(trimmed(v.text)));
  else f.set_int(Config, number_or_minus_one(trimmed(v.text)));
}

// Returns nothing on success and the error's text on failure. The tab must be an element of
// schema_.tabs, as its index is the distance from the first one.
std::optional<std::string> ConfigPage::write_keys(const PageTab& tab) const {
  const std::vector<SaveItem>& items = saves_[static_cast<size_t>(&tab - schema_.tabs.data())];
  // One rewrite per file: every key of a file is written in one batch.
  std::vector<ConfigFile> files;
  for (const SaveItem& item : items) {
    const ConfigFile file = item.key ? item.key->file : item.table->ref.file;
    // Each file is listed once, so a file with many keys gets a single batch.
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  try {
    std::vector<std::unique_ptr<IniBatch>> batches;
    // All batches are open before the first key is written, and none is committed until all keys
    // are: an error while writing keys commits no file.
    for (ConfigFile file : files) batches.push_back(std::make_unique<IniBatch>(IniFor(file)));
    for (const SaveItem& item : items) {
      if (item.key) write_key(*item.key);
      else write_table(*item.table);
    }
    // Files are committed one after another, so if a later one fails, those before it already hold
    // the new values.
    for (auto& b : batches) b->commit();
  } catch (const EIniFileException& e) {
    MainOutMessage("Console page " + schema_.name + ": " + e.what());
    return std::string(e.what());
  }
  return std::nullopt;
}

// Goes through fixed stages: the form of all values, the values stored first, the checks, the
// remaining values, the files, and last the callback. A failed check returns before any file is
// written.
ConsolePage::Answer ConfigPage::save(TFrmMain& form, const PageRequest& req) {
  const PageTab* tab = find_tab(req.tab);
  if (!tab || tab->save_caption.empty()) return refuse("no Save on tab " + req.tab);
  std::vector<const Row*> deferred;
  if (tab->deferred) {
    for (const Row& r : rows_) {
      // Live controls are passed over, as their values are already in Config.
      if (r.control->tab != tab->id || r.control->form != HandlerForm::Deferred) continue;
      const auto it = req.values.find(r.control->id);
      const bool grid = r.control->kind == ControlKind::Grid || r.control->kind == ControlKind::Summon;
      const PageValue::Kind wanted = r.control->kind == ControlKind::Check ? PageValue::Kind::Bool
                                     : grid                               ? PageValue::Kind::List
                                                                          : PageValue::Kind::Text;
      // Every deferred control of the tab must be present with the right kind of value; otherwise
      // the request is refused before anything is stored.
      if (it == req.values.end() || it->second.kind != wanted) return refuse("save: no value of its kind for " + r.control->id);
      if (wanted == PageValue::Kind::Text &&
          to_gbk(it->second.text).size() > (r.control->max_length ? r.control->max_length : kMaxSettingText))
        return refuse("save: text too long for " + r.control->id);
      // A grid expects one cell per table entry, a summon grid rows times columns. The number
      // matters only for lists, but is worked out for each control.
      const size_t cells = r.table ? r.table->count : kSummonRows * kSummonColumns;
      if (wanted == PageValue::Kind::List && it->second.items.size() != cells)
        return refuse("save: " + std::to_string(cells) + " cells expected for " + r.control->id);
      deferred.push_back(&r);
    }
    // Values stored before the checks run (a refused Save keeps them).
    for (const Row* r : deferred)
      if (r->control->store_first) store_deferred(*r, req.values.at(r->control->id));
    // The checks in table order; the first failure stores nothing.
    for (const Row* r : deferred) {
      const PageControl& c = *r->control;
      const PageValue& v = req.values.at(c.id);
      if (c.kind == ControlKind::Grid) {
        for (size_t i = 0; i < v.items.size(); ++i)
          if (!table_entry(v.items[i]))
            return {200, dump(json{{"ok", false},
                                   {"message", with_number(c.error, i + 1)},
                                   {"title", page_texts::kErrorCaption},
                                   {"focus", c.id},
                                   {"row", i + 1}})};
      } else if (c.kind == ControlKind::Summon) {
        if (const std::optional<SummonFault> fault = CheckSummonCells(v.items))
          return {200, dump(json{{"ok", false},
                                 {"message", fault->message},
                                 {"title", page_texts::kErrorCaption},
                                 {"focus", c.id},
                                 {"row", fault->row},
                                 {"column", fault->column}})};
      } else if (c.kind == ControlKind::Text && !passes(c, to_gbk(trimmed(v.text)))) {
        return {200, dump(json{{"ok", false},
                               {"message", c.error},
                               {"title", page_texts::kErrorCaption},
                               {"focus", c.id}})};
      }
    }
  }
  // The checks of live settings, with the others: a refused Save writes nothing.
  for (const TabCheck& check : tab->checks)
    if (SettingRow(check.flag).field.get_int(Config) == 0 && SettingRow(check.text).field.get_text(Config).empty())
      return {200, dump(json{{"ok", false}, {"message", check.error}, {"title", page_texts::kErrorCaption},
                             {"focus", check.focus}})};
  // No check is left at this point, so the values can be stored. Those marked store_first are
  // already in Config and are not repeated.
  for (const Row* r : deferred)
    if (!r->control->store_first) store_deferred(*r, req.values.at(r->control->id));
  if (const std::optional<std::string> failure = write_keys(*tab))
    return {200, dump(json{{"ok", false}, {"message", *failure}, {"title", page_texts::kErrorCaption}})};
  // Runs after the files are written, and not at all when writing failed. It may be empty, hence
  // the test.
  if (on_saved_) on_saved_(form, *tab);
  json j = ok_answer(false);
  if (tab->deferred) {
    json values = json::object();
    // Reads the values back after storing, so the page shows the stored form: a number typed as "
    // 7 " returns as "7".
    for (const Row* r : deferred) values[r->control->id] = shown(*r);
    j["values"] = std::move(values);
  }
  return {200, dump(j)};
}

// Describes tabs and controls for the page without their current values, apart from the ids that
// tie them together. Properties that make sense for one kind of control are added only for that
// kind.
std::string ConfigPage::SchemaJson() const {
  json tabs = json::array();
  for (const PageTab& t : schema_.tabs) {
    tabs.push_back({{"id", t.id},
                    {"caption", t.caption},
                    {"save", t.save_caption},
                    {"default", t.default_caption},
                    {"deferred", t.deferred},
                    {"saveAlways", t.save_always},
                    {"saveCloses", t.save_closes},
                    {"subpages", t.subpages}});
    // Names the bars in the order of the chain; their bounds and positions travel separately, in
    // "bars" of the answers.
    if (t.bands) {
      json bars = json::array();
      for (const BandBar& b : t.bands->bars) bars.push_back(b.control);
      tabs.back()["bands"] = json{{"factor", t.bands->factor}, {"bars", std::move(bars)}};
    }
  }
  json controls = json::array();
  for (const Row& r : rows_) {
    const PageControl& c = *r.control;
    json j = {{"id", c.id},       {"kind", kind_name(c.kind)}, {"form", form_name(c.form)},
              {"tab", c.tab},     {"group", c.group},          {"label", c.label},
              {"hint", c.hint},   {"unit", c.unit},            {"disabled", c.disabled},
              {"enables", c.enables}, {"disables", c.disables}, {"enabledByAny", c.enabled_by_any},
              {"cascadeOff", c.cascade_off}, {"clears", c.clears}, {"subpage", c.subpage}};
    if (is_numeric(c.kind)) {
      j["min"] = c.min;
      j["max"] = c.max;
      j["step"] = c.step;
      j["typeable"] = c.typeable;
      j["scale"] = c.scale;
      // Either the handler form or the control's own switch turns this on.
      j["emptyToZero"] = c.form == HandlerForm::EmptyToZero || c.empty_to_zero;
    }
    if (c.kind == ControlKind::Check) j["inverted"] = c.inverted;
    // The same fallback as in set() and save(), so the page limits typing to the number that the
    // checks here use.
    if (c.kind == ControlKind::Text) j["maxLength"] = c.max_length ? c.max_length : kMaxSettingText;
    if (has_options(c.kind)) {
      json options = json::array();
      for (const ControlOption& o : c.options) options.push_back({{"caption", o.caption}, {"value", o.value}});
      j["options"] = std::move(options);
    }
    if (c.kind == ControlKind::Grid) {
      j["columns"] = c.columns;
      // The row count is that of the bound table, so the page draws as many rows as Save later
      // expects cells.
      j["rows"] = find(c.id)->table->count;
    }
    if (c.kind == ControlKind::Summon) {
      j["columns"] = c.columns;
      j["rows"] = kSummonRows;
    }
    if (c.kind == ControlKind::Plans) {
      json plans = json::array();
      for (const TablePlan& p : c.plans) plans.push_back(p.caption);
      j["plans"] = std::move(plans);
      j["target"] = c.target;
      j["question"] = c.question;
      // A plan list without its own caption for the question uses the general one.
      j["questionCaption"] = c.question_caption.empty() ? std::string(page_texts::kConfirmCaption) : c.question_caption;
    }
    if (c.kind == ControlKind::Button) j["opens"] = c.opens;
    if (!c.chooses.empty()) {
      j["chooses"] = c.chooses;
      j["placeholder"] = c.placeholder;
    }
    if (!c.steps.targets.empty())
      j["steps"] = {{"targets", c.steps.targets}, {"checked", c.steps.checked}, {"unchecked", c.steps.unchecked}};
    controls.push_back(std::move(j));
  }
  json j = {{"name", schema_.name},
                  {"caption", schema_.caption},
                  {"footer", schema_.footer},
                  {"guardTabs", schema_.guard_tabs},
                  {"closeQuestion", schema_.close_question},
                  {"texts",
                   {{"defaultQuestion", page_texts::kDefaultQuestion},
                    {"confirmCaption", page_texts::kConfirmCaption},
                    {"errorCaption", page_texts::kErrorCaption},
                    {"guardQuestion", page_texts::kGuardQuestion}}},
                  {"tabs", std::move(tabs)},
                  {"controls", std::move(controls)}};
  const bool colours = std::any_of(schema_.controls.begin(), schema_.controls.end(),
                                   [](const PageControl& c) { return c.kind == ControlKind::Colour; });
  // The 256 colours are sent only when some control needs them, which keeps the other pages'
  // answers small.
  if (colours) j["palette"] = palette_json();
  return dump(j);
}
