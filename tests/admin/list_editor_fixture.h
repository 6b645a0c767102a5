#pragma once
// The list editor on a copy of the sample world, driven as the browser drives it: opened, sent
// actions, the answers' pages kept by id, and the Envir files read back.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "admin/console_page.h"
#include "admin/view_pages.h"
#include "platform/gbk.h"
#include "server/frm_main_fixture.h"

class ListEditorTest : public FrmMainTest {
protected:
  void SetUp() override {
    FrmMainTest::SetUp();
    RegisterViewPages();
    start();
    page = FindConsolePage("MENU_VIEW_LIST");
    ASSERT_NE(page, nullptr);
    open();
  }
  void TearDown() override {
    UnregisterViewPages();
    FrmMainTest::TearDown();
  }

  nlohmann::json open() {
    const ConsolePage::Answer a = page->Open(*form);
    EXPECT_EQ(a.status, 200);
    const nlohmann::json j = nlohmann::json::parse(a.json);
    for (const nlohmann::json& t : j["tabs"])
      if (t.contains("page")) shown[t["page"]["id"].get<std::string>()] = t["page"];
    return j;
  }
  ConsolePage::Answer raw(const nlohmann::json& body) { return page->Act(*form, body.dump()); }
  nlohmann::json act(const std::string& id, const std::string& action,
                     const nlohmann::json& more = nlohmann::json::object()) {
    nlohmann::json body = more;
    body["action"] = action;
    body["page"] = id;
    const ConsolePage::Answer a = raw(body);
    EXPECT_EQ(a.status, 200) << a.json;
    nlohmann::json j = nlohmann::json::parse(a.json);
    if (j.contains("page")) shown[id] = j["page"];
    return j;
  }
  std::string envir_path(const std::string& file) { return dir.file("Envir/" + file); }
  // The file as UTF-8, or "<none>".
  std::string envir_text(const std::string& file) {
    return std::filesystem::exists(envir_path(file)) ? to_utf8(dir.read("Envir/" + file)) : "<none>";
  }

  ConsolePage* page = nullptr;
  std::map<std::string, nlohmann::json> shown;
};
