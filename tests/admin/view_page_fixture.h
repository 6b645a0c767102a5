#pragma once
// The main window on the sample world with the view pages registered: a page opened and acted
// on as the console would.
#include <nlohmann/json.hpp>

#include <functional>

#include "admin/console_page.h"
#include "admin/view_pages.h"
#include "server/frm_main_fixture.h"

class ViewPageTest : public FrmMainTest {
protected:
  // before_start runs once the window is made, before it starts.
  void SetUp() override {
    FrmMainTest::SetUp();
    before_start();
    RegisterViewPages();
    start();
  }
  void TearDown() override {
    UnregisterViewPages();
    FrmMainTest::TearDown();
  }
  virtual void before_start() {}

  nlohmann::json open(const char* page) {
    const ConsolePage::Answer a = FindConsolePage(page)->Open(*form);
    EXPECT_EQ(a.status, 200);
    return nlohmann::json::parse(a.json);
  }
  ConsolePage::Answer act(const char* page, const nlohmann::json& body) {
    return FindConsolePage(page)->Act(*form, body.dump());
  }
  // An action expected to be answered with that status.
  nlohmann::json act_json(const char* page, const nlohmann::json& body, int status = 200) {
    const ConsolePage::Answer a = act(page, body);
    EXPECT_EQ(a.status, status) << body.dump() << " " << a.json;
    return nlohmann::json::parse(a.json);
  }
};
