#include "admin/config_page.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

#include "admin/page_request.h"
#include "admin/main_menu.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

using nlohmann::json;
using Type = ConfigField::Type;

namespace {

std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

bool is_integer_field(Type t) {
  return t == Type::Int32 || t == Type::AtomicInt32 || t == Type::UInt16 || t == Type::UInt8;
}
bool is_text_field(Type t) { return t == Type::Text || t == Type::Text15; }

// The values an integer field can hold.
void field_range(Type t, int64_t& low, int64_t& high) {
  switch (t) {
    case Type::UInt16: low = 0, high = 65535; return;
    case Type::UInt8: low = 0, high = 255; return;
    default: low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max(); return;
  }
}

const char* kind_name(ControlKind k) {
  switch (k) {
    case ControlKind::Spin: return "spin";
    case ControlKind::Check: return "check";
    case ControlKind::Text: return "text";
    case ControlKind::Select: return "select";
    case ControlKind::Radio: return "radio";
    case ControlKind::Scroll: return "scroll";
    case ControlKind::Colour: return "colour";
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

bool is_numeric(ControlKind k) { return k != ControlKind::Check && k != ControlKind::Text; }
bool has_options(ControlKind k) { return k == ControlKind::Select || k == ControlKind::Radio; }

// Blanks and control characters off both ends, as the dialogs trim what they check.
std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// A number as the dialogs read one: the integer, or -1 when the text is none.
int64_t number_or_minus_one(std::string_view text) {
  int32_t v = 0;
  return ini_parse_integer(text, v) ? v : -1;
}

bool passes(const PageControl& c, const std::string& gbk_text) {
  switch (c.check) {
    case ValueCheck::None: return true;
    case ValueCheck::Address: return IsStrictIPv4Text(gbk_text);
    case ValueCheck::Range: {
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
    case KeyKind::ShortText: ini.WriteString(row.section, row.key, f.get_text(Config)); return;
  }
}

json ok_answer(bool modified) { return json{{"ok", true}, {"modified", modified}}; }

}  // namespace

const TConfigKey& SettingRow(const SettingRef& ref) {
  const TConfigKey* row = FindConfigKey(ref.file, ref.section, ref.key);
  if (!row) throw std::logic_error("configuration page: no key " + ref.section + "/" + ref.key);
  return *row;
}

ConfigPage::ConfigPage(PageSchema schema) : schema_(std::move(schema)) {
  for (const PageControl& c : schema_.controls)
    rows_.push_back({&c, c.form == HandlerForm::PageOnly ? nullptr : &SettingRow(c.setting)});
  for (const PageTab& tab : schema_.tabs) {
    std::vector<const TConfigKey*> keys;
    for (const SettingRef& ref : tab.save) keys.push_back(&SettingRow(ref));
    saves_.push_back(std::move(keys));
  }
  validate();
}

void ConfigPage::validate() const {
  const auto fail = [this](const std::string& what) {
    throw std::logic_error("configuration page " + schema_.name + ": " + what);
  };
  if (!IsPageName(schema_.name)) fail("bad name");
  std::set<std::string> tabs, ids;
  for (const PageTab& t : schema_.tabs)
    if (!IsPageName(t.id) || !tabs.insert(t.id).second) fail("bad or repeated tab " + t.id);
  for (const Row& r : rows_)
    if (!IsPageName(r.control->id) || !ids.insert(r.control->id).second) fail("bad or repeated control " + r.control->id);
  const auto known = [&](const std::vector<std::string>& names, const std::string& of) {
    for (const std::string& n : names)
      if (!ids.count(n)) fail(of + " names no control " + n);
  };
  for (const Row& r : rows_) {
    const PageControl& c = *r.control;
    const std::string& id = c.id;
    if (!tabs.count(c.tab)) fail(id + ": no tab " + c.tab);
    const PageTab& tab = *find_tab(c.tab);
    known(c.enables, id);
    known(c.cascade_off, id);
    known(c.steps.targets, id);
    if (c.min > c.max || c.step < 1 || c.scale < 1) fail(id + ": limits");
    if ((c.form == HandlerForm::Scaled) != (c.scale > 1)) fail(id + ": a scale goes with the scaled form");
    if (c.form == HandlerForm::Deferred) {
      if (!tab.deferred) fail(id + ": deferred on a tab that is not");
    } else if (tab.deferred && c.form != HandlerForm::PageOnly) {
      fail(id + ": live on a deferred tab");
    }
    const bool check_form = c.form == HandlerForm::Flag || c.form == HandlerForm::Deferred || c.form == HandlerForm::PageOnly;
    if (c.kind == ControlKind::Check && !check_form) fail(id + ": a check box is a flag, deferred or page-only");
    if (c.kind != ControlKind::Check && c.form == HandlerForm::Flag) fail(id + ": only a check box is a flag");
    if (has_options(c.kind) && c.options.empty()) fail(id + ": no options");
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
      const bool number_text = c.form == HandlerForm::Deferred && c.check == ValueCheck::Range && is_integer_field(t);
      if (!is_text_field(t) && !number_text) fail(id + ": a text field edits a text (or, checked, a number)");
      continue;
    }
    if (!is_integer_field(t)) fail(id + ": a numeric control edits an integer");
    int64_t low = 0, high = 0;
    field_range(t, low, high);
    if (c.min * c.scale < low || c.max * c.scale > high) fail(id + ": limits beyond the setting's");
    if (c.def && (*c.def < c.min * c.scale || *c.def > c.max * c.scale)) fail(id + ": default out of its limits");
    for (const ControlOption& o : c.options)
      if (o.value < low || o.value > high) fail(id + ": option value");
  }
}

const ConfigPage::Row* ConfigPage::find(std::string_view id) const {
  for (const Row& r : rows_)
    if (r.control->id == id) return &r;
  return nullptr;
}

const PageTab* ConfigPage::find_tab(std::string_view id) const {
  for (const PageTab& t : schema_.tabs)
    if (t.id == id) return &t;
  return nullptr;
}

bool ConfigPage::ticked(const Row& r) const {
  if (!r.key) return false;
  const bool on = r.key->field.get_int(Config) != 0;
  return r.control->inverted ? !on : on;
}

bool ConfigPage::enabled(const Row& r) const {
  if (r.control->disabled) return false;
  for (const Row& e : rows_) {
    const std::vector<std::string>& en = e.control->enables;
    if (std::find(en.begin(), en.end(), r.control->id) != en.end() && !ticked(e)) return false;
  }
  return true;
}

namespace {

// The control's value as the page shows it, from the live setting.
json shown_value(const PageControl& c, const TConfigKey* key) {
  if (!key) return json(nullptr);
  const ConfigField& f = key->field;
  switch (c.kind) {
    case ControlKind::Check: {
      const bool on = f.get_int(Config) != 0;
      return c.inverted ? !on : on;
    }
    case ControlKind::Text:
      if (is_text_field(f.type())) return to_utf8(f.get_text(Config));
      return std::to_string(f.get_int(Config));
    default: return f.get_int(Config) / c.scale;
  }
}

}  // namespace

ConsolePage::Answer ConfigPage::Open(TFrmMain&) {
  json values = json::object();
  for (const Row& r : rows_)
    if (r.key) values[r.control->id] = shown_value(*r.control, r.key);
  json j = {{"schema", json::parse(SchemaJson())}, {"values", std::move(values)}, {"modified", false}};
  return {200, dump(j)};
}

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
  return refuse("unknown action");
}

ConsolePage::Answer ConfigPage::set(TFrmMain&, const PageRequest& req) {
  const Row* r = find(req.control);
  if (!r) return refuse("no control " + req.control);
  const PageControl& c = *r->control;
  if (c.form == HandlerForm::PageOnly) return refuse(c.id + " edits no setting");
  if (!enabled(*r)) return refuse(c.id + " is disabled");
  const PageValue& v = req.value;
  const PageValue::Kind wanted = c.kind == ControlKind::Check  ? PageValue::Kind::Bool
                                 : c.kind == ControlKind::Text ? PageValue::Kind::Text
                                                               : PageValue::Kind::Integer;
  if (v.kind != wanted) return refuse(c.id + ": value of the wrong kind");
  json changed = json::object();
  // A deferred control's value is taken by Save.
  if (c.form == HandlerForm::Deferred) return {200, dump(json{{"ok", true}, {"modified", true}, {"changed", changed}})};

  const ConfigField& f = r->key->field;
  switch (c.kind) {
    case ControlKind::Check:
      f.set_int(Config, c.inverted ? !v.flag : v.flag);
      // The switches it cascades to hold their own tick only while it is on.
      for (const std::string& id : c.cascade_off) {
        const Row& t = *find(id);
        const auto tick = req.with.find(id);
        const bool on = (tick != req.with.end() ? tick->second : ticked(t)) && enabled(t);
        t.key->field.set_int(Config, t.control->inverted ? !on : on);
        changed[id] = shown_value(*t.control, t.key);
      }
      break;
    case ControlKind::Text: {
      const std::string text = to_gbk(v.text);
      if (text.size() > (c.max_length ? c.max_length : kMaxSettingText)) return refuse(c.id + ": text too long");
      f.set_text(Config, text);
      break;
    }
    default:
      if (has_options(c.kind)) {
        const bool known = std::any_of(c.options.begin(), c.options.end(),
                                       [&](const ControlOption& o) { return o.value == v.number; });
        if (!known) return refuse(c.id + ": no such option");
        f.set_int(Config, v.number);
      } else {
        f.set_int(Config, std::clamp(v.number, c.min, c.max) * c.scale);
      }
      break;
  }
  changed[c.id] = shown_value(c, r->key);
  return {200, dump(json{{"ok", true}, {"modified", true}, {"changed", std::move(changed)}})};
}

ConsolePage::Answer ConfigPage::defaults(const PageRequest& req) {
  const PageTab* tab = find_tab(req.tab);
  if (!tab || tab->default_caption.empty()) return refuse("no Default on tab " + req.tab);
  for (const Row& r : rows_)
    if (r.control->tab == tab->id && r.control->def && r.key) r.key->field.set_int(Config, *r.control->def);
  json values = json::object();
  for (const Row& r : rows_)
    if (r.key) values[r.control->id] = shown_value(*r.control, r.key);
  json j = ok_answer(true);
  j["values"] = std::move(values);
  return {200, dump(j)};
}

std::optional<std::string> ConfigPage::write_keys(const PageTab& tab) const {
  const std::vector<const TConfigKey*>& keys = saves_[static_cast<size_t>(&tab - schema_.tabs.data())];
  // One rewrite per file: every key of a file is written in one batch.
  std::vector<ConfigFile> files;
  for (const TConfigKey* k : keys)
    if (std::find(files.begin(), files.end(), k->file) == files.end()) files.push_back(k->file);
  try {
    std::vector<std::unique_ptr<IniBatch>> batches;
    for (ConfigFile file : files) batches.push_back(std::make_unique<IniBatch>(IniFor(file)));
    for (const TConfigKey* k : keys) write_key(*k);
    for (auto& b : batches) b->commit();
  } catch (const EIniFileException& e) {
    MainOutMessage("Console page " + schema_.name + ": " + e.what());
    return std::string(e.what());
  }
  return std::nullopt;
}

ConsolePage::Answer ConfigPage::save(TFrmMain& form, const PageRequest& req) {
  const PageTab* tab = find_tab(req.tab);
  if (!tab || tab->save_caption.empty()) return refuse("no Save on tab " + req.tab);
  std::vector<const Row*> deferred;
  if (tab->deferred) {
    for (const Row& r : rows_) {
      if (r.control->tab != tab->id || r.control->form != HandlerForm::Deferred) continue;
      const auto it = req.values.find(r.control->id);
      const PageValue::Kind wanted = r.control->kind == ControlKind::Check ? PageValue::Kind::Bool : PageValue::Kind::Text;
      if (it == req.values.end() || it->second.kind != wanted) return refuse("save: no value of its kind for " + r.control->id);
      if (wanted == PageValue::Kind::Text &&
          to_gbk(it->second.text).size() > (r.control->max_length ? r.control->max_length : kMaxSettingText))
        return refuse("save: text too long for " + r.control->id);
      deferred.push_back(&r);
    }
    // The checks in table order; the first failure stores nothing.
    for (const Row* r : deferred) {
      const PageControl& c = *r->control;
      if (c.kind == ControlKind::Text && !passes(c, to_gbk(trimmed(req.values.at(c.id).text))))
        return {200, dump(json{{"ok", false},
                               {"message", c.error},
                               {"title", page_texts::kErrorCaption},
                               {"focus", c.id}})};
    }
    for (const Row* r : deferred) {
      const PageControl& c = *r->control;
      const PageValue& v = req.values.at(c.id);
      const ConfigField& f = r->key->field;
      if (c.kind == ControlKind::Check) f.set_int(Config, c.inverted ? !v.flag : v.flag);
      else if (is_text_field(f.type())) f.set_text(Config, to_gbk(trimmed(v.text)));
      else f.set_int(Config, number_or_minus_one(trimmed(v.text)));
    }
  }
  if (const std::optional<std::string> failure = write_keys(*tab))
    return {200, dump(json{{"ok", false}, {"message", *failure}, {"title", page_texts::kErrorCaption}})};
  if (on_saved_) on_saved_(form, *tab);
  json j = ok_answer(false);
  if (tab->deferred) {
    json values = json::object();
    for (const Row* r : deferred) values[r->control->id] = shown_value(*r->control, r->key);
    j["values"] = std::move(values);
  }
  return {200, dump(j)};
}

std::string ConfigPage::SchemaJson() const {
  json tabs = json::array();
  for (const PageTab& t : schema_.tabs)
    tabs.push_back({{"id", t.id},
                    {"caption", t.caption},
                    {"save", t.save_caption},
                    {"default", t.default_caption},
                    {"deferred", t.deferred}});
  json controls = json::array();
  for (const Row& r : rows_) {
    const PageControl& c = *r.control;
    json j = {{"id", c.id},       {"kind", kind_name(c.kind)}, {"form", form_name(c.form)},
              {"tab", c.tab},     {"group", c.group},          {"label", c.label},
              {"hint", c.hint},   {"unit", c.unit},            {"disabled", c.disabled},
              {"enables", c.enables}, {"cascadeOff", c.cascade_off}};
    if (is_numeric(c.kind)) {
      j["min"] = c.min;
      j["max"] = c.max;
      j["step"] = c.step;
      j["typeable"] = c.typeable;
      j["scale"] = c.scale;
    }
    if (c.kind == ControlKind::Check) j["inverted"] = c.inverted;
    if (c.kind == ControlKind::Text) j["maxLength"] = c.max_length ? c.max_length : kMaxSettingText;
    if (has_options(c.kind)) {
      json options = json::array();
      for (const ControlOption& o : c.options) options.push_back({{"caption", o.caption}, {"value", o.value}});
      j["options"] = std::move(options);
    }
    if (!c.steps.targets.empty())
      j["steps"] = {{"targets", c.steps.targets}, {"checked", c.steps.checked}, {"unchecked", c.steps.unchecked}};
    controls.push_back(std::move(j));
  }
  const json j = {{"name", schema_.name},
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
  return dump(j);
}
