#pragma once
// A configuration page of the console declared as a table: one row per control (what it edits,
// how it is shown, its limits and how a change is handled), and per tab the keys its Save button
// writes, in order. The one table drives the server's handlers (config_page.h), the page the
// browser builds from it (web/js/config_page.js) and the tests.
//
// Texts of the table (labels, hints, messages) are written for the page, in UTF-8: they never
// become part of the server's own GBK text.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/config_keys.h"

// Grid: a table of numbered entries (a level table), one text cell per entry. Plans: a list of
// ready-made changes of a grid's table, applied live after a question. Button: opens another
// page over this one. Summon: the ten steps of a summon spell (caster level, monster name,
// count, monster level), four text cells a row, taken by Save (summon_grid.h).
enum class ControlKind : uint8_t { Spin, Check, Text, Select, Radio, Scroll, Colour, Grid, Plans, Button, Summon };

// What a change of the control does, while the page is armed.
enum class HandlerForm : uint8_t {
  Plain,        // the value, bounded, is written into the setting at once
  EmptyToZero,  // as Plain; an emptied field reads 0 (and is then bounded)
  Scaled,       // as Plain, the page showing seconds or minutes of a setting in milliseconds
  Deferred,     // marks the page modified only; Save checks the tab's values and stores them
  Flag,         // a check box: its state is written at once
  PageOnly,     // changes the page alone (a step size, say); no setting
};

// The check a deferred value passes before Save stores it; the first failure names the error.
enum class ValueCheck : uint8_t {
  None,
  Address,    // four dotted numbers 0..255, nothing else
  Range,      // an integer in [min, max]; text that is no integer counts as -1
  NotEmpty,
  ServerName, // not empty, and none of the bytes that end a field of the login server's frames
  Directory,  // an existing directory
  File,       // an existing file
};

// The setting a control edits or a Save writes: a row of the configuration key table (see
// page_keys.h for the keys read outside it), or with table set a numbered table whose keys are
// the stem followed by the entry's number from 1.
struct SettingRef {
  ConfigFile file = ConfigFile::Setup;
  std::string section{};
  std::string key{};
  bool table = false;
  bool empty() const { return key.empty(); }
};
inline SettingRef SetupKey(std::string section, std::string key) {
  return {ConfigFile::Setup, std::move(section), std::move(key)};
}
inline SettingRef SetupTable(std::string section, std::string stem) {
  return {ConfigFile::Setup, std::move(section), std::move(stem), true};
}

// A ready-made change of a table's entries.
struct TablePlan {
  enum class Op : uint8_t {
    BuiltIn,  // every entry from the built-in table
    Linear,   // the built-in table, then entry n from `from` on: (n - from + 1) * step
    Divide,   // every current entry divided by `by` (toward zero); a quotient of 0 becomes 1
  };
  std::string caption{};
  Op op = Op::BuiltIn;
  int64_t from = 1, step = 0, by = 1;
};

struct ControlOption {
  std::string caption{};
  int64_t value = 0;
};

// Check boxes that set the step of other spin controls (a "fine adjustment" box).
struct StepSwitch {
  std::vector<std::string> targets{};
  int64_t checked = 1, unchecked = 10;
};

struct PageControl {
  std::string id{};
  ControlKind kind = ControlKind::Spin;
  HandlerForm form = HandlerForm::Plain;
  std::string tab{};    // the id of its tab
  std::string group{};  // a framed group of the tab, by caption; empty: none
  std::string label{};
  std::string hint{};
  std::string unit{};   // shown after a spin control ("B", "KB", "ms")
  SettingRef setting{}; // empty for a PageOnly control
  int64_t min = 0, max = std::numeric_limits<int32_t>::max(), step = 1;
  bool typeable = true;      // false: changed through its arrows only
  int64_t scale = 1;         // Scaled: 1,000 (seconds) or 60,000 (minutes)
  bool empty_to_zero = false;  // Scaled: an emptied field reads 0, as in EmptyToZero
  bool inverted = false;     // a check box that is ticked when the flag is off
  bool disabled = false;     // shown, never edited
  std::vector<std::string> enables{};      // enabled while this check box is ticked
  std::vector<std::string> disables{};     // disabled while this check box is ticked
  std::vector<std::string> enabled_by_any{};  // this control is enabled while any of these is ticked
  std::vector<std::string> cascade_off{};  // check boxes whose setting is their tick and this one's
  std::vector<std::string> clears{};       // check boxes unticked (and stored off) when this one is
                                           // unticked; they show unticked while it is
  std::vector<ControlOption> options{};    // Select and Radio
  std::optional<int64_t> def{};            // Default sets it (in the setting's units; 0/1 for flags)
  ValueCheck check = ValueCheck::None;   // Deferred: checked by Save in table order
  std::string error{};                     // the message of a failed check (a grid's: "%d" the entry)
  StepSwitch steps{};                      // PageOnly check boxes that set steps
  // Text: at most this many bytes (0: what a file keeps). A text field on a one-byte integer
  // setting edits a character: the text's first; an empty text keeps the one set.
  size_t max_length = 0;
  bool trim = false;                       // Text: stored without blanks at either end
  // Grid: the captions of its two columns; Plans: its plans, the grid they act on and the
  // question asked first; Button: the page it opens.
  std::vector<std::string> columns{};
  std::vector<TablePlan> plans{};
  std::string target{};
  std::string question{};
  std::string question_caption{};         // Plans: the caption of its question (empty: the page's)
  std::string opens{};
  // A page-only Select that chooses which of several controls is shown in one place: option n
  // shows the control chooses[n]; until one is chosen the placeholder stands in the list and the
  // place shows a disabled field holding 1.
  std::vector<std::string> chooses{};
  std::string placeholder{};
  int subpage = -1;   // the inner tab of its tab that holds it (an index of PageTab::subpages)
  bool store_first = false;  // Deferred: Save stores it before the tab's checks run
};

// Scroll bars that cut a range into consecutive bands, lowest first, under a factor bar whose
// position is the top of the range. A bar's box shows its band, the lower-bound setting and the
// bar's position ("3-20"). Moving bar j to P: the band above starts at P + 1 (its setting and
// its bar's minimum), the bar below (when `narrows_below`) ends at P - 1, the top bar's move sets
// the factor bar's minimum to P; the factor's move sets the top bar's maximum. A bar whose
// position a bound moved runs its own move in turn. The bounds live in the page between
// requests; Open gives them as the loader sets them.
struct BandBar {
  std::string control{};  // a Scroll control of the tab; its setting is the band's upper bound
  SettingRef low{};       // the band's lower bound
  bool narrows_below = false;
  // The bar's bounds as the page opens: a setting's value, or the number when the setting is empty.
  SettingRef open_min{};
  int64_t open_min_value = 0;
  SettingRef open_max{};
};
struct BandChain {
  std::string factor{};   // a Scroll control: the top of the range
  SettingRef factor_open_min{};  // the factor bar's minimum as the page opens
  std::vector<BandBar> bars{};   // lowest band first
};

// A check of live settings that Save runs with the tab's other checks: the text setting may be
// empty only while the flag is on.
struct TabCheck {
  SettingRef flag{};
  SettingRef text{};
  std::string error{};
  std::string focus{};  // the control shown and focused on failure
};

struct PageTab {
  std::string id{};
  std::string caption{};      // empty for a page without tabs
  std::string save_caption{}; // empty: the tab has no Save button
  std::string default_caption{};  // empty: no Default button
  bool deferred = false;    // Save checks and stores the tab's values first
  bool save_always = false; // its Save stays enabled whether or not the page is modified
  bool save_closes = false; // a Save that succeeds also closes the page
  std::vector<SettingRef> save{};  // what Save writes, in this order, from the live settings
  std::vector<std::string> subpages{};  // captions of its inner tabs, in order (no guard between them)
  // Settings without a control that Default sets too (in the setting's units).
  std::vector<std::pair<SettingRef, int64_t>> more_defaults{};
  std::vector<TabCheck> checks{};
  std::optional<BandChain> bands{};
};

struct PageSchema {
  std::string name{};      // the page's name (its menu item, or its own for a sub-page)
  std::string caption{};
  std::string footer{};    // a red line at the page's foot
  bool guard_tabs = false;  // leaving a tab while modified asks first
  std::string close_question{};  // asked by Close while modified; empty: closes at once
  std::vector<PageTab> tabs{};
  std::vector<PageControl> controls{};
};

// The largest text a setting can take: what a configuration file gives back of a value.
constexpr size_t kMaxSettingText = 2047;

// The texts every configuration page shares.
namespace page_texts {
inline constexpr const char* kDefaultQuestion = "是否确认恢复默认设置？";
inline constexpr const char* kConfirmCaption = "确认信息";
inline constexpr const char* kErrorCaption = "错误信息";
inline constexpr const char* kGuardQuestion = "参数设置已经被修改，是否确认不保存修改的设置？";
inline constexpr const char* kLiveWarning =
    "调整的参数立即生效，在线时请确认此参数的作用再调整，乱调整将导致游戏混乱";
}  // namespace page_texts

// The key table's row of a setting; throws std::logic_error when the table has none (a fault of
// a page's table, found by its first use and by the tests).
const TConfigKey& SettingRow(const SettingRef& ref);
