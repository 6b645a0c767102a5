#pragma once
// Configuration pages driven through their engine on a copy of the sample world: open, act and
// save as the browser does, with the files read back.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin/config_page.h"
#include "server/frm_main_fixture.h"

struct Reply {
  int status = 0;
  nlohmann::json body;
};

class ConfigPageTest : public FrmMainTest {
protected:
  ConfigPage& page(const PageSchema& schema) {
    pages.push_back(std::make_unique<ConfigPage>(schema));
    return *pages.back();
  }
  Reply act(ConfigPage& p, const nlohmann::json& body) {
    const ConsolePage::Answer a = p.Act(*form, body.dump());
    return {a.status, nlohmann::json::parse(a.json)};
  }
  Reply open(ConfigPage& p) {
    const ConsolePage::Answer a = p.Open(*form);
    return {a.status, nlohmann::json::parse(a.json)};
  }
  static nlohmann::json set(const std::string& control, const nlohmann::json& value) {
    return {{"action", "set"}, {"control", control}, {"value", value}};
  }
  // The values a deferred tab's Save sends: what the page shows (a grid's cells as texts), with
  // some changed.
  nlohmann::json tab_values(ConfigPage& p, const std::string& tab,
                            const std::map<std::string, nlohmann::json>& changes = {}) {
    const nlohmann::json shown = open(p).body["values"];
    nlohmann::json values = nlohmann::json::object();
    for (const PageControl& c : p.Schema().controls) {
      if (c.tab != tab || c.form != HandlerForm::Deferred) continue;
      values[c.id] = shown[c.id];
      if (shown[c.id].is_array()) {
        values[c.id] = nlohmann::json::array();
        for (const nlohmann::json& cell : shown[c.id]) values[c.id].push_back(cell.dump());
      }
    }
    for (const auto& [id, v] : changes) values[id] = v;
    return values;
  }
  Reply save(ConfigPage& p, const std::string& tab, const nlohmann::json& values = nullptr) {
    nlohmann::json body = {{"action", "save"}, {"tab", tab}};
    if (!values.is_null()) body["values"] = values;
    return act(p, body);
  }
  // Every setting the page edits, as the page shows it.
  nlohmann::json live(ConfigPage& p) { return open(p).body["values"]; }
  std::string setup_file() { return dir.read("!Setup.txt"); }
  std::vector<std::string> log_lines() {
    loop.advance(clock, 1100);  // the limiter's second is over
    return TakeMainLog();
  }

  std::vector<std::unique_ptr<ConfigPage>> pages;
};

