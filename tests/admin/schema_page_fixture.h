#pragma once
// A configuration page of a given table driven through its engine, with the helpers most page
// tests want: a control by id, its live setting, a set, and what section Setup of the file holds.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/config_page_fixture.h"
#include "shared/config.h"
#include "shared/config_files.h"

template <PageSchema (*Schema)()>
class SchemaPageTest : public ConfigPageTest {
protected:
  ConfigPage& pg() {
    if (!page_) page_ = &page(Schema());
    return *page_;
  }
  const PageControl& control(const std::string& id) {
    for (const PageControl& c : pg().Schema().controls)
      if (c.id == id) return c;
    throw std::logic_error("no control " + id);
  }
  int64_t setting(const std::string& id) { return SettingRow(control(id).setting).field.get_int(Config); }
  Reply set_to(const std::string& id, const nlohmann::json& value) { return act(pg(), set(id, value)); }
  // The keys of a section of "!Setup.txt" among the wanted ones, in the file's order.
  std::vector<std::string> written(const std::vector<std::string>& wanted, const char* section = "Setup") {
    std::vector<std::string> out;
    for (const std::string& k : ConfigIni.ReadSection(section))
      if (std::find(wanted.begin(), wanted.end(), k) != wanted.end()) out.push_back(k);
    return out;
  }
  std::string file_value(const std::string& key, const char* section = "Setup") {
    return ConfigIni.ReadString(section, key, "?");
  }
  // Saves a tab; a deferred tab sends what the page shows, with the changes given.
  Reply save_tab(const std::string& tab, const std::map<std::string, nlohmann::json>& changes = {}) {
    const PageTab& t = *std::find_if(pg().Schema().tabs.begin(), pg().Schema().tabs.end(),
                                     [&](const PageTab& x) { return x.id == tab; });
    return save(pg(), tab, t.deferred ? tab_values(pg(), tab, changes) : nlohmann::json(nullptr));
  }

private:
  ConfigPage* page_ = nullptr;
};
