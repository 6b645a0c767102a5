// What the page is shown: the log view's updates (only the new lines; the whole view after it
// was cleared), the main view as JSON, and the live stream of both to a signed-in page.
#include <nlohmann/json.hpp>

#include "admin/console_view.h"
#include "console_fixture.h"
#include "server/main_status.h"

using nlohmann::json;

namespace {

TEST(LogUpdates, AWatcherGetsTheViewThenOnlyWhatIsNew) {
  TMainStatus status;
  status.AddLogLine("one");
  status.AddLogLine("二"_gbk);
  // A fresh cursor has seen nothing, so its first update carries the whole view and is marked as a
  // reset.
  LogCursor cursor;
  json first = json::parse(LogUpdateJson(status, cursor));
  EXPECT_TRUE(first["reset"].get<bool>());
  // The view holds GBK bytes while JSON needs UTF-8, so the second line must come out converted.
  EXPECT_EQ(first["lines"], json::array({"one", "二"}));
  // With nothing new the result is an empty string and not an empty JSON object; callers must test
  // for it before parsing, since parsing it would throw.
  EXPECT_EQ(LogUpdateJson(status, cursor), "");

  status.AddLogLine("three");
  json next = json::parse(LogUpdateJson(status, cursor));
  EXPECT_FALSE(next["reset"].get<bool>());
  EXPECT_EQ(next["lines"], json::array({"three"}));

  status.ClearLog();
  json cleared = json::parse(LogUpdateJson(status, cursor));
  // A reset without lines is still an update: it is what tells a watcher to empty its copy.
  EXPECT_TRUE(cleared["reset"].get<bool>());
  EXPECT_TRUE(cleared["lines"].empty());
  status.AddLogLine("four");
  EXPECT_EQ(json::parse(LogUpdateJson(status, cursor))["lines"], json::array({"four"}));
}

TEST(LogUpdates, AViewThatOverflowedStartsAgainForItsWatchers) {
  TMainStatus status;
  LogCursor cursor;
  // Brings the cursor up to date with the empty view, so the reset expected below can come from
  // the overflow and not from a first look.
  LogUpdateJson(status, cursor);
  // The bound is inclusive, so one line more than the limit is added. The view is emptied on the
  // way, and the next line stands alone in it.
  for (size_t i = 0; i <= TMainStatus::kMaxLogLines; ++i) status.AddLogLine("line " + std::to_string(i));
  status.AddLogLine("after");
  json update = json::parse(LogUpdateJson(status, cursor));
  EXPECT_TRUE(update["reset"].get<bool>());
  EXPECT_EQ(update["lines"], json::array({"after"}));
}

class ConsoleStream : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    start();
    // Lets the lines logged during the start reach the view before a test reads it.
    loop.advance(clock, 2100);
    token = login();
    ASSERT_FALSE(token.empty());
  }

  // Reads what the stream has sent until the text appears.
  // Reads what the stream has sent until the text appears, for up to five seconds of the
  // server's clock (two log flushes).
  bool stream_shows(int fd, std::string& got, const std::string& text) {
    // Each round empties the socket, searches everything received so far, then moves the server's
    // clock by 1 ms. As got is kept between calls, text that arrived earlier matches at once, so a
    // caller should wait for something not sent before.
    for (int i = 0; i < 5000; ++i) {
      char buf[65536];
      for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        // Covers both no data yet and a closed connection; either way the search below still sees
        // what was received.
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
      }
      if (got.find(text) != std::string::npos) return true;
      loop.advance(clock, 1);
      usleep(200);
    }
    return false;
  }
  bool peer_closed(int fd) {
    return pump_until([&] {
      char buf[4096];
      const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      // Zero means an orderly close, and an error other than "try again" counts as closed too.
      // Bytes still waiting are read and dropped, one buffer a round, until the end shows.
      return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
  }

  std::string token;
};

TEST_F(ConsoleStream, TheMainViewHasTheWindowsFaceAndMenuButNoSecrets) {
  auto res = exchange(get("/api/state", token));
  ASSERT_TRUE(res);
  json view = json::parse(res->body());
  EXPECT_EQ(view["grid"].size(), 21u);
  EXPECT_EQ(view["grid"][0][0], "网关");
  EXPECT_EQ(view["panels"].size(), 4u);
  EXPECT_TRUE(view["gate"]["open"].get<bool>());
  // Compared with the port the socket is really bound to, so the check does not depend on a fixed
  // number.
  EXPECT_EQ(view["gate"]["port"], form->GateSocket().LocalPort());
  // The checks on the exit item sit inside an if; without this flag a menu lacking the item would
  // pass unnoticed.
  bool saw_exit = false;
  for (const json& item : view["menu"]) {
    if (item["name"] == "MENU_CONTROL_EXIT") {
      saw_exit = true;
      EXPECT_EQ(item["confirm"]["text"], "是否确认关闭游戏服务器？");
      EXPECT_TRUE(item["enabled"].get<bool>());
    }
    if (item["name"] == "MENU_VIEW_ONLINEHUMAN") {
      EXPECT_FALSE(item["enabled"].get<bool>());
    }
  }
  EXPECT_TRUE(saw_exit);
  EXPECT_EQ(res->body().find(key()), std::string::npos);
}

TEST_F(ConsoleStream, TheStreamCarriesTheLogAndTheStateUntilTheSessionEnds) {
  // This connection stays open for the whole test while the other requests go through exchange, so
  // their effects can be watched arriving on it.
  const int fd = connect_console();
  send_all(fd, get("/api/events", token));
  std::string got;
  ASSERT_TRUE(stream_shows(fd, got, "text/event-stream"));
  ASSERT_TRUE(stream_shows(fd, got, "event: log\ndata: {\"lines\":["));
  EXPECT_NE(got.find("正在加载物品数据库..."), std::string::npos);
  ASSERT_TRUE(stream_shows(fd, got, "event: state\n"));

  form->Status.AddLogLine("a fresh line");
  // The match covers the serialised text, so it relies on lines coming before reset, as nlohmann's
  // default sorted keys give. It also shows that an added line does not resend the view.
  ASSERT_TRUE(stream_shows(fd, got, "\"lines\":[\"a fresh line\"],\"reset\":false"));

  // A command from the page shows up with the peer's address, then its own line.
  auto ran = exchange(post("/api/command", R"({"name":"MENU_CONTROL_RELOAD_MONSTERDB"})", token));
  ASSERT_TRUE(ran);
  EXPECT_EQ(ran->result_int(), 200);
  ASSERT_TRUE(stream_shows(fd, got, "Console 127.0.0.1: MENU_CONTROL_RELOAD_MONSTERDB"));
  ASSERT_TRUE(stream_shows(fd, got, "重新加载怪物数据库完成..."));

  auto out = exchange(post("/api/logout", "{}", token));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->result_int(), 204);
  // Ending the session must close a stream that is already open, not merely refuse new ones; the
  // request after it checks the refusal with the same token.
  EXPECT_TRUE(peer_closed(fd));
  ::close(fd);
  auto after = exchange(get("/api/events", token));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->result_int(), 401);
}

TEST_F(ConsoleStream, CommandsAnswerForUnknownDisabledAndUnconfirmedItems) {
  struct Case {
    std::string body;
    int status;
  };
  // An unknown name and a menu heading give 404, a disabled item 409. The rest are malformed or
  // unconfirmed and give 400; "confirmed" has to be the boolean true, so the string "yes" does not
  // count.
  for (const Case& c : {Case{R"({"name":"NO_SUCH_ITEM"})", 404}, Case{R"({"name":"MENU_CONTROL"})", 404},
                        Case{R"({"name":"MENU_VIEW_ONLINEHUMAN"})", 409}, Case{R"({"name":"MENU_CONTROL_EXIT"})", 400},
                        Case{R"({"name":"MENU_CONTROL_EXIT","confirmed":"yes"})", 400}, Case{R"({"name":7})", 400},
                        Case{R"([1,2])", 400}, Case{"not json", 400}}) {
    auto res = exchange(post("/api/command", c.body, token));
    ASSERT_TRUE(res) << c.body;
    EXPECT_EQ(res->result_int(), c.status) << c.body;
  }
  // Shows that the two exit requests without a proper confirmation were refused before the command
  // ran.
  EXPECT_FALSE(ServerClosing);
  // An enabled command that fails on its input, here an address of three parts, answers with ok
  // false and the text and title for a message box.
  auto region = exchange(post("/api/command", R"({"name":"MENU_TOOLS_IPSEARCH","text":"1.2.3"})", token));
  ASSERT_TRUE(region);
  json answer = json::parse(region->body());
  EXPECT_FALSE(answer["ok"].get<bool>());
  EXPECT_EQ(answer["message"], "输入的IP地址格式不正确！！！");
  EXPECT_EQ(answer["title"], "错误信息");
  loop.advance(clock, 2100);
  // Refused commands are logged too. Both expectations hold at once though the endings differ, so
  // the helper looks at the lines one by one and not just at the last.
  EXPECT_TRUE(view_has_suffix("Console 127.0.0.1: unknown command"));
  EXPECT_TRUE(view_has_suffix("Console 127.0.0.1: MENU_VIEW_ONLINEHUMAN "_gbk + "在线人物"_gbk + " (not available)"));
}

}  // namespace
