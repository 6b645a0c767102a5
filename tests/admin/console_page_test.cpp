// An administration dialog as a page: its menu item is enabled once the page is registered;
// the page is opened and sent actions through the console, each action logged with its address.
#include <nlohmann/json.hpp>

#include "admin/config_pages.h"
#include "admin/console_page.h"
#include "admin/main_menu.h"
#include "console_fixture.h"

using nlohmann::json;

namespace {

// Notes each action body in a vector that belongs to the test, because the page itself is moved
// into the registry and the test keeps no handle to question it later.
class RecordingPage : public ConsolePage {
public:
  explicit RecordingPage(std::vector<std::string>* actions) : actions_(actions) {}
  // Config is read at the time of the request, so the test can tell that the body came from this
  // method and from the live settings.
  Answer Open(TFrmMain&) override { return {200, R"({"HomeX":)" + std::to_string(Config.nHomeX) + "}"}; }
  Answer Act(TFrmMain&, std::string_view body) override {
    // Builds a string from the view, so the record stays valid after the request's buffer is gone.
    actions_->emplace_back(body);
    return {200, R"({"ok":true})"};
  }

private:
  // Not owned. It points at the fixture's actions, which must live until the page is unregistered.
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
    // The registry is not part of the fixture, so a page left in it would enable the menu item for
    // the next test and keep a pointer to a destroyed vector. This also runs after the test that
    // registers nothing.
    UnregisterConsolePage("MENU_OPTION_GENERAL");
    ConsoleTest::TearDown();
  }
  std::string token;
  std::vector<std::string> actions;
};

TEST_F(ConsolePages, ADialogWithoutItsPageIsDisabledAndNotFound) {
  EXPECT_FALSE(MenuItemEnabled(*FindMenuItem("MENU_OPTION_GENERAL"), *form));
  // The token is valid, so the 404 concerns the page and not the session.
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
  // The page receives the body exactly as it was posted, not a parsed and rewritten form.
  EXPECT_EQ(actions[0], R"({"action":"save"})");

  // Six requests that must not succeed: a body that is an array, a post naming a foreign address,
  // a post and a get without the token, a name with an encoded slash, and a menu item that has no
  // page.
  for (const std::string& raw : {post("/api/page/MENU_OPTION_GENERAL", "[1]", token),
                                 post("/api/page/MENU_OPTION_GENERAL", R"({"action":"save"})", token, "http://evil.example"),
                                 post("/api/page/MENU_OPTION_GENERAL", R"({"action":"save"})"),
                                 get("/api/page/MENU_OPTION_GENERAL"), get("/api/page/..%2fx", token),
                                 get("/api/page/MENU_CONTROL_EXIT", token)}) {
    auto res = exchange(raw);
    ASSERT_TRUE(res) << raw;
    EXPECT_NE(res->result_int(), 200) << raw;
  }
  // The status alone would not show whether Act ran first; the count still being one proves that
  // none of the refused posts reached the page.
  EXPECT_EQ(actions.size(), 1u);
  // Log lines reach the view with a periodic flush, so the clock is moved on 2.1 seconds before
  // looking.
  loop.advance(clock, 2100);
  EXPECT_TRUE(view_has_suffix("Console 127.0.0.1: MENU_OPTION_GENERAL "_gbk + "基本设置"_gbk));
}

}  // namespace

namespace {

// The configuration pages through the console: their menu items are enabled, a page without a
// menu item of its own is found by its name, and every request needs the session.
class ConsoleConfigPages : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The registry is filled before the server starts and emptied again in TearDown, so these
    // pages do not reach tests that expect a dialog without one.
    RegisterConfigPages();
    start();
    token = login();
    ASSERT_FALSE(token.empty());
  }
  void TearDown() override {
    UnregisterConfigPages();
    ConsoleTest::TearDown();
  }
  std::string token;
};

TEST_F(ConsoleConfigPages, TheirMenuItemsAreEnabledAndTheirPagesCarryNoSecrets) {
  for (const char* item : {"MENU_OPTION_SERVERCONFIG", "MENU_OPTION_GENERAL", "MENU_OPTION_MONSTER", "MENU_OPTION_GAME",
                           "MENU_OPTION_FUNCTION", "MENU_OPTION_ITEMFUNC", "MENU_OPTION_HERO"}) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(MenuItemEnabled(*FindMenuItem(item), *form));
    auto res = exchange(get(std::string("/api/page/") + item, token));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->result_int(), 200);
    // Opening a page is not an edit: it must report itself unmodified until a setting is changed.
    EXPECT_FALSE(json::parse(res->body())["modified"].get<bool>());
    // Neither the access key nor the session token may be echoed in what a page sends.
    EXPECT_EQ(res->body().find(key()), std::string::npos);
    EXPECT_EQ(res->body().find(token), std::string::npos);
  }
  EXPECT_FALSE(MenuItemEnabled(*FindMenuItem("G1"), *form)) << "its page is not registered here";
}

TEST_F(ConsoleConfigPages, TheActionSpeedPageOpensByItsNameAndEveryRequestNeedsTheSession) {
  auto opened = exchange(get(std::string("/api/page/") + kActionSpeedPage, token));
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->result_int(), 200);
  EXPECT_EQ(json::parse(opened->body())["schema"]["closeQuestion"], "设置已被修改是否不保存设置退出？");

  // The same well-formed body serves the refused posts and the accepted one, so the outcomes
  // differ through the session and the address, not through the content.
  const std::string off = R"({"action":"set","control":"CheckBoxControlActionInterval","value":false})";
  for (const std::string& raw : {get(std::string("/api/page/") + kActionSpeedPage),
                                 post(std::string("/api/page/") + kActionSpeedPage, off),
                                 post(std::string("/api/page/") + kActionSpeedPage, off, token, "http://evil.example")}) {
    auto res = exchange(raw);
    ASSERT_TRUE(res) << raw;
    EXPECT_NE(res->result_int(), 200) << raw;
  }
  // Both refused posts tried to switch this off; finding it still on shows that they were stopped
  // before the setting was touched.
  EXPECT_TRUE(Config.boControlActionInterval);

  auto set = exchange(post(std::string("/api/page/") + kActionSpeedPage, off, token));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->result_int(), 200);
  EXPECT_FALSE(Config.boControlActionInterval);
  loop.advance(clock, 2100);
  // This page has no menu item and therefore no caption, so the logged line ends with the page's
  // name.
  EXPECT_TRUE(view_has_suffix(std::string("Console 127.0.0.1: ") + kActionSpeedPage));
}

}  // namespace
