/*
 * Runs a real console inside the test process and talks to it as a browser would, over loopback
 * sockets. Client and server share one thread, so no client call may block: sending and reading go
 * in small steps, and between them the event loop runs and the test clock moves on. A test starts
 * the server first, which also starts the console and settles its port; then it builds a request
 * as text with get or post and passes it to exchange, or works on a socket of its own to keep it
 * open.
 */
#pragma once
// The main window with its web console on a copy of the sample world, and a small HTTP client
// that talks to the console over a real socket while the test pumps the event loop.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/beast/http.hpp>

#include <memory>
#include <optional>
#include <string>

#include "admin/console_http.h"
#include "admin/web_console.h"
#include "server/frm_main_fixture.h"

using ClientResponse = boost::beast::http::response<boost::beast::http::string_body>;

class ConsoleTest : public FrmMainTest {
protected:
  void SetUp() override {
    FrmMainTest::SetUp();
    // Port 0 lets the system choose a free port, so tests can run side by side. It has to be set
    // before Start; Port() then gives the real number.
    ConfigIni.WriteInteger("Server", "WebPort", 0);
    console = std::make_unique<WebConsole>(*form, DefaultWebDir(), "WebConsole.key");
    // The console starts as part of the server's own start, so a test can still change the
    // configuration between SetUp and start().
    form->on_init_server = [this] {
      console->Start();
      return std::string();
    };
  }

  void TearDown() override {
    // The console holds a reference to the form, so it has to go before the base class takes the
    // form down.
    console.reset();
    FrmMainTest::TearDown();
  }

  // A non-blocking connection to the console.
  int connect_console() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(console->Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The connection may still be under way here, since the console can only accept it once the
    // loop runs. That is why send_all takes ENOTCONN as a reason to try again.
    return fd;
  }

  void send_all(int fd, const std::string& bytes) {
    size_t sent = 0;
    for (int i = 0; i < 4000 && sent < bytes.size(); ++i) {
      // MSG_NOSIGNAL keeps a connection the console has already closed from ending the test
      // process with SIGPIPE. Such an error just stops the sending, so an early refusal can still
      // be read.
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += static_cast<size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN) break;
      loop.advance(clock, 1);
      usleep(500);
    }
  }

  // What arrives on fd until a whole response is there (or the peer closes, when closed is
  // given, which then says whether it did).
  std::optional<ClientResponse> read_response(int fd, bool* closed = nullptr) {
    // The buffer belongs to this call, so bytes that follow the first response are lost. Send the
    // next request only after reading the answer.
    std::string got;
    std::optional<ClientResponse> res;
    bool peer_closed = false;
    pump_until([&] {
      char buf[8192];
      for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
          got.append(buf, static_cast<size_t>(n));
          continue;
        }
        // Zero means the peer closed in order. EAGAIN only means that nothing has arrived yet,
        // while other errors, such as a reset, count as closed.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) peer_closed = true;
        break;
      }
      if (!res) res = parse(got);
      return (res && (!closed || peer_closed)) || peer_closed;
    });
    if (closed) *closed = peer_closed;
    return res;
  }

  static std::optional<ClientResponse> parse(const std::string& bytes) {
    boost::beast::http::response_parser<boost::beast::http::string_body> p;
    // Without eager the parser would stop after the header and never reach the body in this single
    // put.
    p.eager(true);
    boost::system::error_code ec;
    p.put(boost::asio::buffer(bytes), ec);
    if (ec || !p.is_done()) return std::nullopt;
    return p.release();
  }

  // One request on a fresh connection.
  std::optional<ClientResponse> exchange(const std::string& raw, bool* closed = nullptr) {
    const int fd = connect_console();
    send_all(fd, raw);
    auto res = read_response(fd, closed);
    ::close(fd);
    return res;
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(console->Port()); }
  std::string origin() const { return "http://" + host(); }

  std::string get(const std::string& target, const std::string& cookie = "") const {
    std::string r = "GET " + target + " HTTP/1.1\r\nHost: " + host() + "\r\n";
    if (!cookie.empty()) r += "Cookie: " + std::string(kSessionCookie) + "=" + cookie + "\r\n";
    return r + "\r\n";
  }

  // The default "<own>" stands for the console's own origin, and an empty text leaves the header
  // out.
  std::string post(const std::string& target, const std::string& body, const std::string& cookie = "",
                   const std::string& with_origin = "<own>") const {
    std::string r = "POST " + target + " HTTP/1.1\r\nHost: " + host() + "\r\nContent-Type: application/json\r\n";
    if (with_origin == "<own>") r += "Origin: " + origin() + "\r\n";
    else if (!with_origin.empty()) r += "Origin: " + with_origin + "\r\n";
    if (!cookie.empty()) r += "Cookie: " + std::string(kSessionCookie) + "=" + cookie + "\r\n";
    return r + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  std::string key() const {
    std::string k = dir.read("WebConsole.key");
    while (!k.empty() && (k.back() == '\n' || k.back() == '\r')) k.pop_back();
    return k;
  }

  // Signs in and gives the session token.
  std::string login() {
    auto res = exchange(post("/api/login", "{\"key\":\"" + key() + "\"}"));
    // A failed login gives an empty token, which callers can test for.
    if (!res || res->result_int() != 204) return {};
    return cookie_value(std::string((*res)[boost::beast::http::field::set_cookie]), kSessionCookie);
  }

  std::unique_ptr<WebConsole> console;
};
