// An administration dialog as a page: its menu item is enabled once the page is registered;
// the page is opened and sent actions through the console, each action logged with its address.
#include <nlohmann/json.hpp>

#include "admin/console_page.h"
#include "admin/main_menu.h"
#include "console_fixture.h"

using nlohmann::json;

namespace {

class RecordingPage : public ConsolePage {
public:
  explicit RecordingPage(std::vector<std::string>* actions) : actions_(actions) {}
  Answer Open(TFrmMain&) override { return {200, R"({"HomeX":)" + std::to_string(Config.nHomeX) + "}"}; }
  Answer Act(TFrmMain&, std::string_view body) override {
    actions_->emplace_back(body);
    return {200, R"({"ok":true})"};
  }

private:
  std::vector<std::string>* actions_;
};

class ConsolePages : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    start();
    token = login();
    ASSERT_FALSE(token.empty());
  }
  void TearDown() override {
    UnregisterConsolePage("MENU_OPTION_GENERAL");
    ConsoleTest::TearDown();
  }
  std::string token;
  std::vector<std::string> actions;
};

TEST_F(ConsolePages, ADialogWithoutItsPageIsDisabledAndNotFound) {
  EXPECT_FALSE(MenuItemEnabled(*FindMenuItem("MENU_OPTION_GENERAL"), *form));
  auto res = exchange(get("/api/page/MENU_OPTION_GENERAL", token));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 404);
}

TEST_F(ConsolePages, ARegisteredPageOpensAndTakesActions) {
  RegisterConsolePage("MENU_OPTION_GENERAL", std::make_unique<RecordingPage>(&actions));
  EXPECT_TRUE(MenuItemEnabled(*FindMenuItem("MENU_OPTION_GENERAL"), *form));
  // The menu still runs no command for a dialog.
  EXPECT_FALSE(RunMenuCommand(*FindMenuItem("MENU_OPTION_GENERAL"), *form, {}).ok);

  auto opened = exchange(get("/api/page/MENU_OPTION_GENERAL", token));
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->result_int(), 200);
  EXPECT_EQ(json::parse(opened->body())["HomeX"], Config.nHomeX);

  auto acted = exchange(post("/api/page/MENU_OPTION_GENERAL", R"({"action":"save"})", token));
  ASSERT_TRUE(acted);
  EXPECT_EQ(acted->result_int(), 200);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0], R"({"action":"save"})");

  for (const std::string& raw : {post("/api/page/MENU_OPTION_GENERAL", "[1]", token),
                                 post("/api/page/MENU_OPTION_GENERAL", R"({"action":"save"})", token, "http://evil.example"),
                                 post("/api/page/MENU_OPTION_GENERAL", R"({"action":"save"})"),
                                 get("/api/page/MENU_OPTION_GENERAL"), get("/api/page/..%2fx", token),
                                 get("/api/page/MENU_CONTROL_EXIT", token)}) {
    auto res = exchange(raw);
    ASSERT_TRUE(res) << raw;
    EXPECT_NE(res->result_int(), 200) << raw;
  }
  EXPECT_EQ(actions.size(), 1u);
  loop.advance(clock, 2100);
  EXPECT_TRUE(view_has_suffix("Console 127.0.0.1: MENU_OPTION_GENERAL "_gbk + "基本设置"_gbk));
}

}  // namespace
