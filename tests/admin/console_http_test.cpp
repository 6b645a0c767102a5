// The console's HTTP layer over a real socket: what a request without a session, from another
// origin, with an oversized body or header, for a path outside the page directory or with a
// malformed request line gets; none of them stops the console or shows a file.
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "console_fixture.h"
#include "platform/file_io.h"

namespace http = boost::beast::http;

namespace {

// The common case: the console is already listening on its default address when the test body
// begins. Tests that need other settings derive from ConsoleTest and call start() themselves.
class ConsoleHttp : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    start();
    ASSERT_TRUE(console->Listening());
  }

  // The console still answers: the login page is served.
  void expect_still_serving() {
    // Needs no session and uses a new connection, so it shows that the console still accepts and
    // answers after whatever came before.
    auto res = exchange(get("/login.html"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->result_int(), 200);
  }
};

// On a wildcard address the console answers to the machine's addresses and to the names the
// operator gives, and to no other.
class ConsoleOnEveryAddress : public ConsoleTest {};

TEST_F(ConsoleOnEveryAddress, OnlyTheMachinesAddressesAndTheConfiguredNamesAreHosts) {
  // Address and names must be in the configuration before start(), which is why this test does not
  // use ConsoleHttp.
  ConfigIni.WriteString("Server", "WebAddr", "0.0.0.0");
  ConfigIni.WriteString("Server", "WebHosts", "korvane.lan, console.example");
  start();
  ASSERT_TRUE(console->Listening());
  const std::string port = std::to_string(console->Port());
  // The port counts as well as the name: korvane.lan is accepted with the real port and refused
  // with port 1. An empty Host is refused too.
  const struct {
    std::string host;
    int status;
  } cases[] = {{"127.0.0.1:" + port, 200},       {"localhost:" + port, 200}, {"korvane.lan:" + port, 200},
               {"console.example:" + port, 200}, {"evil.example:" + port, 400}, {"korvane.lan:1", 400}, {"", 400}};
  for (const auto& c : cases) {
    auto res = exchange("GET /login.html HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n");
    ASSERT_TRUE(res) << c.host;
    EXPECT_EQ(res->result_int(), c.status) << c.host;
  }
}

TEST_F(ConsoleHttp, WithoutASessionOnlyTheLoginPageIsServed) {
  struct Case {
    const char* target;
    int status;
  };
  // Pages a user may open by hand are redirected to the login page, while data and scripts get a
  // plain 401. The login page is served along with the script and style sheet it needs.
  for (const Case& c : {Case{"/api/state", 401}, Case{"/api/events", 401}, Case{"/js/main.js", 401},
                        Case{"/index.html", 303}, Case{"/", 303}, Case{"/login.html", 200}, Case{"/js/login.js", 200},
                        Case{"/console.css", 200}}) {
    auto res = exchange(get(c.target));
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->result_int(), c.status) << c.target;
    if (c.status == 303) {
      EXPECT_EQ((*res)[http::field::location], "/login.html");
    }
    if (c.status == 401) {
      // The state of the server contains a caption, so this word in the body would mean that state
      // had leaked into the refusal.
      EXPECT_EQ(res->body().find("caption"), std::string::npos);
    }
  }
  auto command = exchange(post("/api/command", R"({"name":"MENU_CONTROL_GATE_CLOSE"})"));
  ASSERT_TRUE(command);
  EXPECT_EQ(command->result_int(), 401);
  // The status alone would not prove that the command was held back; the open gate does.
  EXPECT_TRUE(form->GateSocket().IsOpen());
}

TEST_F(ConsoleHttp, AWrongOrForgedSessionIsRefused) {
  ASSERT_FALSE(login().empty());
  // A real session exists at this point, so these tokens are refused for being wrong and not for
  // want of sessions. They are one too short, one of the right length of 64, and the login key
  // itself, which must not serve as a token.
  for (const std::string& token : {std::string("0"), std::string(64, 'a'), key()}) {
    auto res = exchange(get("/api/state", token));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->result_int(), 401) << token;
  }
}

TEST_F(ConsoleHttp, ALoginGivesAStrictHttpOnlyCookieWithAnExpiry) {
  auto res = exchange(post("/api/login", "{\"key\":\"" + key() + "\"}"));
  ASSERT_TRUE(res);
  ASSERT_EQ(res->result_int(), 204);
  const std::string cookie((*res)[http::field::set_cookie]);
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  // 28800 seconds are 8 hours.
  EXPECT_NE(cookie.find("Max-Age=28800"), std::string::npos);
  const std::string token = cookie_value(cookie, kSessionCookie);
  EXPECT_EQ(token.size(), 64u);
  // The cookie must not carry the login key, or whoever reads the cookie could log in again after
  // the session has ended.
  EXPECT_EQ(token.find(key()), std::string::npos);
  auto state = exchange(get("/api/state", token));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->result_int(), 200);
  EXPECT_NE(state->body().find("\"caption\""), std::string::npos);
  EXPECT_EQ(state->body().find(key()), std::string::npos);
}

TEST_F(ConsoleHttp, CommandsFromAnotherOriginAreRefused) {
  const std::string token = login();
  ASSERT_FALSE(token.empty());
  const std::string body = R"({"name":"MENU_CONTROL_GATE_CLOSE"})";
  struct Case {
    std::string origin;
    int status;
  };
  // The session is valid in all these requests, so only the origin can be the cause of the 403. An
  // empty entry sends no Origin at all, and the last two differ from the console's own origin only
  // in port or scheme.
  for (const Case& c : {Case{"", 403}, Case{"http://evil.example", 403}, Case{"null", 403},
                        Case{"http://127.0.0.1:1", 403}, Case{"https://" + host(), 403}}) {
    auto res = exchange(post("/api/command", body, token, c.origin));
    ASSERT_TRUE(res) << c.origin;
    EXPECT_EQ(res->result_int(), c.status) << c.origin;
  }
  // A form post of another site cannot send JSON.
  std::string form_post = post("/api/command", body, token);
  // 16 is the length of "application/json". Only the header changes, so the Content-Length still
  // fits the body.
  form_post.replace(form_post.find("application/json"), 16, "text/plain");
  auto res = exchange(form_post);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 415);
  // A page of another site that points its name here (DNS rebinding) names a foreign host.
  std::string rebound = post("/api/command", body, token, "http://evil.example:8090");
  // Replaces the first place where the console's host stands, which is the Host line, as the
  // Origin already names the other site. Host and Origin now agree with each other, so comparing
  // the two would not be enough.
  rebound.replace(rebound.find(host()), host().size(), "evil.example:8090");
  res = exchange(rebound);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 400);
  EXPECT_TRUE(form->GateSocket().IsOpen());

  // The same body with the right headers does close the gate, which shows that the refusals above
  // were due to the headers and not to the command.
  res = exchange(post("/api/command", body, token));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 200);
  EXPECT_FALSE(form->GateSocket().IsOpen());
}

TEST_F(ConsoleHttp, AnOversizedBodyOrHeaderIsRefusedAndTheConsoleGoesOn) {
  const std::string token = login();
  bool closed = false;
  // One byte over the limit, announced by the Content-Length. The connection is closed afterwards,
  // so the unread rest is not taken for a new request.
  auto res = exchange(post("/api/login", std::string(kConsoleBodyLimit + 1, 'x')), &closed);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 413);
  EXPECT_TRUE(closed);

  std::string big_header = get("/login.html");
  // The request ends with an empty line, so inserting two characters before its end puts the
  // filler after the last header and still inside the header block.
  big_header.insert(big_header.size() - 2, "X-Filler: " + std::string(kConsoleHeaderLimit, 'y') + "\r\n");
  res = exchange(big_header, &closed);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 431);
  EXPECT_TRUE(closed);

  // A chunked body is counted as it arrives.
  std::string chunked = "POST /api/command HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin() +
                        "\r\nContent-Type: application/json\r\nCookie: korvane_session=" + token +
                        "\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Chunk sizes are hexadecimal: 400 is 1024 bytes. Four chunks more than fit into the limit take
  // the total well past it, and no header announces that total.
  for (size_t i = 0; i < kConsoleBodyLimit / 1024 + 4; ++i) chunked += "400\r\n" + std::string(1024, ' ') + "\r\n";
  chunked += "0\r\n\r\n";
  res = exchange(chunked, &closed);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 413);
  expect_still_serving();
}

TEST_F(ConsoleHttp, MalformedRequestsGetABadRequestAndTheConsoleGoesOn) {
  // One text is built with an explicit length of 11 because it contains zero bytes, at which a
  // plain C string would end.
  for (const std::string& raw :
       {std::string("GARBAGE\r\n\r\n"), std::string("GET\r\n\r\n"), std::string("GET / HTTP/9.9\r\n\r\n"),
        std::string("GET  / HTTP/1.1\r\nHost: x\r\n\r\n"), std::string("GET / HTTP/1.1\r\nNo colon here\r\n\r\n"),
        std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), std::string("GET /\x01 HTTP/1.1\r\n\r\n"),
        std::string("POST /api/login HTTP/1.1\r\nHost: a\r\nContent-Length: -5\r\n\r\n")}) {
    bool closed = false;
    auto res = exchange(raw, &closed);
    ASSERT_TRUE(res) << raw;
    EXPECT_EQ(res->result_int(), 400) << raw;
    EXPECT_TRUE(closed) << raw;
  }
  expect_still_serving();
}

TEST_F(ConsoleHttp, NoPathLeavesThePageDirectory) {
  const std::string token = login();
  ASSERT_FALSE(token.empty());
  for (const char* target :
       {"/../CMakeLists.txt", "/js/../../README.md", "/%2e%2e/CMakeLists.txt", "/..%2fCMakeLists.txt",
        "/.git/config", "//etc/passwd", "/js//main.js", "/js/./main.js", "/web/index.html", "/index.html%00.js",
        "/..\\CMakeLists.txt", "/WebConsole.key", "/api/../index.html", "/login.html/..", "/nothing.html"}) {
    // Without a session many of these paths already stop at the login check. The second round,
    // with a valid token, makes the path check itself answer.
    for (const std::string& cookie : {std::string(), token}) {
      auto res = exchange(get(target, cookie));
      ASSERT_TRUE(res) << target;
      // Which refusal applies depends on the path and the session, so three are allowed. A 200 or
      // a redirect would fail.
      EXPECT_TRUE(res->result_int() == 404 || res->result_int() == 401 || res->result_int() == 400) << target;
      // The three texts looked for would show up if the build file, the password file or the
      // console's key file had been sent.
      EXPECT_EQ(res->body().find("project("), std::string::npos) << target;
      EXPECT_EQ(res->body().find("root:"), std::string::npos) << target;
      EXPECT_EQ(res->body().find(key()), std::string::npos) << target;
    }
  }
  // An ordinary file is still served with the same token, so the refusals above do not come from
  // refusing everything.
  auto page = exchange(get("/js/main.js", token));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->result_int(), 200);
  EXPECT_EQ((*page)[http::field::content_type], "text/javascript; charset=utf-8");
}

TEST_F(ConsoleHttp, EveryAnswerForbidsFramingSniffingAndCaching) {
  auto res = exchange(get("/login.html"));
  ASSERT_TRUE(res);
  EXPECT_EQ((*res)["X-Frame-Options"], "DENY");
  EXPECT_EQ((*res)["X-Content-Type-Options"], "nosniff");
  EXPECT_EQ((*res)[http::field::cache_control], "no-store");
  EXPECT_NE((*res)["Content-Security-Policy"].find("default-src 'self'"), std::string::npos);
}

TEST_F(ConsoleHttp, FailedLoginsAreSlowedAndLoggedAndTheRightKeyIsNeverHeldUp) {
  const std::string wrong = post("/api/login", R"({"key":"0123456789abcdef0123456789abcdef"})");
  // Two wrong keys at once: the first answered after a second of the server's clock, the second
  // two seconds after that.
  const int64_t sent_at = GetTickCount();
  // Both connections are open before the first key is sent, so the two failures reach the console
  // close together and have to queue.
  const int first = connect_console();
  const int second = connect_console();
  send_all(first, wrong);
  send_all(second, wrong);
  auto res = read_response(first);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 403);
  EXPECT_GE(GetTickCount() - sent_at, 1000);
  res = read_response(second);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 403);
  // The waits add up: 1000 ms for the first failure and 2000 ms for the second, so the second
  // answer comes after at least 3000 ms.
  EXPECT_GE(GetTickCount() - sent_at, 3000);
  ::close(first);
  ::close(second);
  // However many keys the address got wrong, the right one is taken at once.
  const int third = connect_console();
  // This answer is never read. It leaves a failure waiting for the address while the right key is
  // tried.
  send_all(third, wrong);
  const int64_t right_at = GetTickCount();
  EXPECT_FALSE(login().empty());
  EXPECT_LT(GetTickCount() - right_at, 1000);
  ::close(third);
  loop.advance(clock, 2000);
  EXPECT_TRUE(view_has_suffix("Console 127.0.0.1: login refused"));
  EXPECT_TRUE(view_has_suffix("Console 127.0.0.1: logged in"));
}

TEST_F(ConsoleHttp, ANewConnectionBeyondTheLimitsTakesTheRoomOfTheOldestIdleOne) {
  // From one address: at most kMaxConnectionsPerAddress; the first of them makes room.
  std::vector<int> idle;
  // Connections that send nothing use up the whole allowance of the address. The exchange further
  // down is then one too many.
  for (size_t i = 0; i < WebConsole::kMaxConnectionsPerAddress; ++i) idle.push_back(connect_console());
  // The console accepts only while the loop runs, so this makes sure that all of them are taken in
  // before the next one arrives.
  pump_for(50);
  auto res = exchange(get("/login.html"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 200);
  char probe;
  EXPECT_EQ(::recv(idle[0], &probe, 1, MSG_DONTWAIT), 0);  // closed by the console
  EXPECT_EQ(::recv(idle[1], &probe, 1, MSG_DONTWAIT), -1);  // still open, nothing sent
  for (int fd : idle) ::close(fd);
  // Lets the console notice the closed sockets and free their places before the last check.
  pump_for(50);
  expect_still_serving();
}

TEST_F(ConsoleHttp, ARequestThatRepeatsItsHostOrOriginIsRefused) {
  const std::string token = login();
  ASSERT_FALSE(token.empty());
  std::string twice_host = get("/api/state", token);
  // Position 2 after the first line end is the start of the header lines. The two Host lines are
  // equal, so it is the repetition itself that is refused.
  twice_host.insert(twice_host.find("\r\n") + 2, "Host: " + host() + "\r\n");
  auto res = exchange(twice_host);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 400);
  std::string twice_origin = post("/api/command", R"({"name":"MENU_CONTROL_GATE_CLOSE"})", token);
  // The foreign origin comes first and the right one second. The request is refused whichever of
  // the two would be read.
  twice_origin.insert(twice_origin.find("\r\n") + 2, "Origin: http://evil.example\r\n");
  res = exchange(twice_origin);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->result_int(), 400);
  EXPECT_TRUE(form->GateSocket().IsOpen());
}

TEST_F(ConsoleHttp, KeepAliveServesSeveralRequestsOnOneConnection) {
  // All three requests share this socket. Each answer is read in full before the next request is
  // sent, because read_response keeps nothing between calls.
  const int fd = connect_console();
  for (int i = 0; i < 3; ++i) {
    send_all(fd, get("/login.html"));
    auto res = read_response(fd);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->result_int(), 200);
  }
  ::close(fd);
}

}  // namespace

namespace {

TEST(PageFiles, ALinkOutOfThePageDirectoryIsNotFollowed) {
  // Calls the file lookup directly, without a console or a socket. The secret file lies beside the
  // page directory, where only a link or a path with dots could reach it.
  WorkDir dir;
  dir.write("web/index.html", "<p>page</p>");
  dir.write("web/js/main.js", "export {};");
  dir.write("secret.html", "secret");
  dir.write("web/.hidden.js", "hidden");
  ASSERT_EQ(::symlink(dir.file("secret.html").c_str(), dir.file("web/outside.html").c_str()), 0);
  // This link leads from the page directory to its parent, so /up/secret.html has no suspicious
  // part in its text. Only resolving the link shows that it leaves the directory.
  ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("web/up").c_str()), 0);
  char real[PATH_MAX];
  // The root is passed with its own links resolved. Otherwise a work directory that itself lies
  // behind a link would make resolved paths look foreign.
  ASSERT_NE(::realpath(dir.file("web").c_str(), real), nullptr);
  const std::string root = real;

  const auto index = find_page_file(root, "/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->path, root + "/index.html");
  EXPECT_EQ(index->content_type, "text/html; charset=utf-8");
  EXPECT_TRUE(find_page_file(root, "/js/main.js"));
  // The list also holds paths that stay inside but name no page: a hidden file, a directory with
  // and without its slash, a path without the leading slash, and an empty one.
  for (const char* path : {"/outside.html", "/up/secret.html", "/../secret.html", "/.hidden.js", "/js/", "/js",
                           "index.html", "", "/index.html/", "/missing.html", "/secret.txt"})
    EXPECT_FALSE(find_page_file(root, path)) << path;
}

}  // namespace
