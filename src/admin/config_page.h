#pragma once
// The page engine: a configuration page of the console driven by its table
// (config_page_schema.h). The live settings are its only state; the modified mark belongs to
// the page in the browser, which each answer tells whether it is set.
//
// - Open loads every control from the live settings; nothing is marked modified.
// - set writes one control's value into its setting at once, bounded to the control's limits
//   (no message), and answers with every control that changed (a switch's cascade included). A
//   deferred control only marks the page modified.
// - default sets the tab's defaults live and answers with every control; nothing is written.
// - save of a deferred tab first checks its values in table order: the first failure answers its
//   message and the control to focus, and nothing is stored or written. Then (for every tab)
//   the tab's keys are written from the live settings in the table's order, one rewrite per
//   file, each flag in the form its key is read back by.
// A request that no page of the table can send (an unknown or disabled control, a value of the
// wrong kind) is refused with a log line and changes nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "admin/band_bars.h"
#include "admin/config_page_schema.h"
#include "admin/console_page.h"

struct PageRequest;
struct SettingTable;
struct PageValue;

class ConfigPage : public ConsolePage {
public:
  // Checks the table (every setting in the key table, every name it refers to known, limits that
  // fit the settings); throws std::logic_error on a fault of the table.
  explicit ConfigPage(PageSchema schema);

  Answer Open(TFrmMain& form) override;
  Answer Act(TFrmMain& form, std::string_view body) override;

  const PageSchema& Schema() const { return schema_; }
  // Runs after a tab was saved (a page that shows a saved value elsewhere refreshes it).
  void OnSaved(std::function<void(TFrmMain&, const PageTab&)> f) { on_saved_ = std::move(f); }

  // The schema as the page receives it.
  std::string SchemaJson() const;

private:
  struct Row {
    const PageControl* control;
    const TConfigKey* key;      // null for a PageOnly control, a grid, plans and a button
    const SettingTable* table;  // a grid's table, and its plans'
  };
  struct SaveItem {
    const TConfigKey* key;      // a key
    const SettingTable* table;  // or a table's keys
  };
  const Row* find(std::string_view id) const;
  const PageTab* find_tab(std::string_view id) const;
  bool ticked(const Row& r) const;
  bool enabled(const Row& r) const;
  void validate() const;

  nlohmann::json shown(const Row& r) const;
  nlohmann::json all_values() const;
  // The banded bars of every tab (or of one) as they open, {id: {min, max, pos, box}}.
  nlohmann::json opened_bars(const PageTab* only = nullptr) const;
  const BandBars* bands_of(const std::string& control) const;
  Answer move_bar(const BandBars& bands, const PageRequest& r);
  void clear(const Row& r, nlohmann::json& changed) const;
  Answer set(TFrmMain& form, const PageRequest& r);
  Answer defaults(const PageRequest& r);
  Answer save(TFrmMain& form, const PageRequest& r);
  Answer refuse(std::string_view why) const;
  void store_deferred(const Row& r, const PageValue& v) const;
  // The failure's text when a file cannot be written.
  std::optional<std::string> write_keys(const PageTab& tab) const;

  PageSchema schema_;
  std::vector<Row> rows_;
  std::vector<std::vector<SaveItem>> saves_;  // per tab, what Save writes
  std::vector<std::pair<const PageTab*, BandBars>> bands_;  // the tabs with banded bars
  std::function<void(TFrmMain&, const PageTab&)> on_saved_;
};
