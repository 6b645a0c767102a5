#pragma once
// A configuration page of a given table driven through its engine, with the helpers most page
// tests want: a control by id, its live setting, a set, and what section Setup of the file holds.
#include <nlohmann/json.hpp>

#include <algorithm>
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
  // The keys of section Setup among the wanted ones, in the file's order.
  std::vector<std::string> written(const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const std::string& k : ConfigIni.ReadSection("Setup"))
      if (std::find(wanted.begin(), wanted.end(), k) != wanted.end()) out.push_back(k);
    return out;
  }
  std::string file_value(const char* key) { return ConfigIni.ReadString("Setup", key, "?"); }

private:
  ConfigPage* page_ = nullptr;
};
