/*
 * Serves the administration console over HTTP on the server's own event loop. Start opens the
 * acceptor, each accepted socket becomes a ConsoleConnection, and the router answers its requests
 * with WebConsole as its host for commands and pages. A connection alternates between reading a
 * request and writing the answer until it closes or turns into an event stream, which a timer
 * feeds with log and state changes. Connections, timers and the accept handler refer to Core
 * weakly, so work that ends after Stop finds no Core and returns.
 */
#include "admin/web_console.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "admin/console_auth.h"
#include "admin/console_key.h"
#include "admin/console_page.h"
#include "admin/console_view.h"
#include "admin/main_menu.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/gbk.h"
#include "platform/net_address.h"
#include "platform/path.h"
#include "server/frm_main.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using nlohmann::json;

namespace {

constexpr auto kRequestTimeout = std::chrono::milliseconds(WebConsole::kRequestTimeoutMs);
// Tested inside push, so a ping leaves with the first push after the interval has passed.
constexpr int64_t kPingIntervalMs = 15000;
constexpr int64_t kAcceptRetryMs = 100;

// Makes one string of head and body, so that queue handles answers and stream events alike.
std::string serialize(const ConsoleResponse& res) {
  std::ostringstream out;
  out << res;
  return out.str();
}

// Written by hand because a stream has no known length to announce. The blank line ends the head,
// and the events follow on the same connection.
std::string event_stream_head() {
  return "HTTP/1.1 200 OK\r\n"
         "Server: Korvane\r\n"
         "Content-Type: text/event-stream\r\n"
         "Cache-Control: no-store\r\n"
         "X-Content-Type-Options: nosniff\r\n"
         "Connection: keep-alive\r\n"
         "\r\n";
}

// An IPv6 address needs brackets or its colons would run into the port: ::1 with port 80 gives
// [::1]:80.
std::string host_text(const asio::ip::address& address, int port) {
  const std::string a = address.to_string();
  return (address.is_v6() ? "[" + a + "]" : a) + ":" + std::to_string(port);
}

// Empty texts are left out of the object rather than sent as empty members, and invalid UTF-8 is
// replaced instead of making dump throw.
std::string answer_json(bool ok, std::string_view message = {}, std::string_view title = {}) {
  json j = {{"ok", ok}};
  if (!message.empty()) j["message"] = message;
  if (!title.empty()) j["title"] = title;
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

namespace web_console_detail {
// Declared ahead because Core lists connections while the body of a connection needs the complete
// Core.
class ConsoleConnection;
}
using web_console_detail::ConsoleConnection;

// What exists only while the console listens. WebConsole holds the lasting shared_ptr; others lock
// a weak one for the length of a call.
struct WebConsole::Core {
  Core(EventLoop& l, TFrmMain& f) : loop(l), form(f), acceptor(l.io()) {}

  EventLoop& loop;
  TFrmMain& form;
  tcp::acceptor acceptor;
  // Declared before router, which is built with a reference to it: members are destroyed in
  // reverse order, so auth goes after the router.
  std::unique_ptr<ConsoleAuth> auth;
  std::unique_ptr<ConsoleRouter> router;
  // Weak, in order of acceptance. A connection is kept alive by the handlers of its pending
  // operations, and its entry expires with the last of them.
  std::vector<std::weak_ptr<ConsoleConnection>> connections;
  EventLoop::TimerId push_timer = -1;
  // One time for all streams, so they are pinged in the same push.
  int64_t last_ping = 0;

  void accept_next(const std::shared_ptr<Core>& self);
  bool make_room(const std::string& address);
  void push();
  size_t live_connections();
  size_t live_streams();
};

namespace web_console_detail {

// One accepted socket. Its handlers hold a shared_ptr to it, so it lives while an operation is
// pending. No new request is read until the answer to the last one is written, which keeps answers
// in the order of the requests.
class ConsoleConnection : public std::enable_shared_from_this<ConsoleConnection> {
public:
  ConsoleConnection(tcp::socket socket, std::weak_ptr<WebConsole::Core> core)
      : stream_(std::move(socket)), buffer_(kConsoleHeaderLimit + kConsoleBodyLimit), core_(std::move(core)) {
    beast::error_code ec;
    // The address is kept as text because a closed socket can no longer be asked. A peer that is
    // already gone is recorded as "?", and such connections count as one address in make_room.
    peer_ = stream_.socket().remote_endpoint(ec).address().to_string();
    if (ec) peer_ = "?";
  }

  void Start() { read(); }

  void Close() {
    if (closed_) return;
    // Set before the socket is closed: a second call does nothing, and the handlers of the
    // operations cut off here see the flag and stop.
    closed_ = true;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.socket().close(ec);
  }
  bool Closed() const { return closed_; }
  const std::string& Peer() const { return peer_; }
  bool Streaming() const { return streaming_ && !closed_; }
  const std::string& SessionId() const { return session_id_; }
  LogCursor& Cursor() { return cursor_; }
  std::string& LastState() { return last_state_; }

  // The data goes out as a single data line, so it must hold no line break.
  void SendEvent(std::string_view event, std::string_view data) {
    std::string text = "event: ";
    text += event;
    text += "\ndata: ";
    text += data;
    text += "\n\n";
    queue(std::move(text));
  }
  // A line that starts with a colon is a comment in an event stream; it causes traffic without
  // raising an event in the page.
  void SendComment(std::string_view comment) { queue(": " + std::string(comment) + "\n\n"); }

  // Opens the stream: its head, the whole log view, the current state.
  void BeginStream(std::string session_id) {
    // Must be set before the head has been written: write_next looks at it when the queue runs
    // empty and would otherwise go back to reading requests.
    streaming_ = true;
    session_id_ = std::move(session_id);
    // Lifts the time limit that read() put on the request.
    stream_.expires_never();
    queue(event_stream_head());
    watch_for_close();
  }

private:
  // Null once the Core is gone, which callers take as the sign to stop.
  EventLoop* loop() {
    const auto core = core_.lock();
    return core ? &core->loop : nullptr;
  }

  void read() {
    EventLoop* l = loop();
    if (closed_ || !l) return;
    // A parser serves one message, so each request gets a new one. buffer_ stays, since it may
    // already hold the start of the next request.
    parser_.emplace();
    limit_parser(*parser_);
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     l->guard("WebConsole::Read", [self = shared_from_this()](beast::error_code ec, size_t) {
                       self->on_read(ec);
                     }));
  }

  void on_read(beast::error_code ec) {
    const auto core = core_.lock();
    if (closed_ || !core) return;
    if (ec) {
      // Status 0 stands for a failure that gets no answer, just a close; other values are sent
      // back as an error answer.
      const int status = parse_failure_status(ec);
      if (status == 0) {
        Close();
        return;
      }
      respond(ConsoleRouter::ReadFailure(status));
      return;
    }
    ConsoleRequest req = parser_->release();
    RouteAnswer a = core->router->Handle(req, peer_, GetTickCount());
    if (a.event_stream) {
      // This connection is not counted yet, because BeginStream sets streaming_ later; so >=
      // allows exactly kMaxStreams streams.
      if (core->live_streams() >= WebConsole::kMaxStreams) {
        ConsoleResponse busy = text_response(http::status::service_unavailable, req.version(), "too many streams");
        busy.keep_alive(false);
        respond(std::move(busy));
        return;
      }
      BeginStream(std::move(a.session_id));
      // Sends the first log and state at once instead of at the next timer tick. The head is
      // already queued, so it goes out before them.
      core->push();
      return;
    }
    // The connection stays open only if both the request and the router's answer allow it.
    a.response.keep_alive(req.keep_alive() && a.response.keep_alive());
    if (a.delay_ms > 0) {
      // Nothing is read during the delay, so the peer gets no further request handled on this
      // connection. The handler keeps the connection alive, and respond() drops the answer if it
      // was closed meanwhile.
      core->loop.after(a.delay_ms, [self = shared_from_this(), res = std::move(a.response)]() mutable {
        self->respond(std::move(res));
      });
      return;
    }
    respond(std::move(a.response));
  }

  void respond(ConsoleResponse res) {
    if (closed_) return;
    // Remembered here because the response is only bytes by the time its write ends.
    close_after_write_ = !res.keep_alive();
    queue(serialize(res));
  }

  // Bytes count until their write has completed, so a peer that reads too slowly reaches
  // kMaxStreamBacklog and is closed instead of making the queue grow. The limit applies to plain
  // answers as well.
  void queue(std::string bytes) {
    if (closed_) return;
    out_bytes_ += bytes.size();
    out_.push_back(std::move(bytes));
    if (out_bytes_ > WebConsole::kMaxStreamBacklog) {
      Close();
      return;
    }
    // One write at a time: a second async_write started before the first has ended could mix their
    // bytes.
    if (!writing_) write_next();
  }

  void write_next() {
    EventLoop* l = loop();
    if (closed_ || !l) return;
    // With nothing left to send, a stream waits for its next event, a last answer leads to
    // finish(), and otherwise the next request is read.
    if (out_.empty()) {
      writing_ = false;
      if (streaming_) return;
      if (close_after_write_) {
        finish();
        return;
      }
      read();
      return;
    }
    writing_ = true;
    // asio refers to the front string without copying it, so it must stay until the handler runs.
    // A push_back on a deque leaves references to its elements valid, so queue may add more
    // meanwhile.
    asio::async_write(stream_.socket(), asio::buffer(out_.front()),
                      l->guard("WebConsole::Write", [self = shared_from_this()](beast::error_code ec, size_t) {
                        if (self->closed_) return;
                        if (ec) {
                          self->Close();
                          return;
                        }
                        self->out_bytes_ -= self->out_.front().size();
                        self->out_.pop_front();
                        self->write_next();
                      }));
  }

  // After the last answer: no more sending, and what the peer still sends (the rest of a body
  // that was too large) is read and dropped for a moment, so that closing does not reset the
  // connection before the peer has read the answer.
  void finish() {
    EventLoop* l = loop();
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (!l || ec) {
      Close();
      return;
    }
    // Set once for the whole drain and not again for each read, so a peer that keeps sending is
    // still cut off after two seconds.
    stream_.expires_after(std::chrono::seconds(2));
    drain(*l);
  }

  void drain(EventLoop& l) {
    stream_.async_read_some(asio::buffer(probe_), l.guard("WebConsole::Drain", [self = shared_from_this()](
                                                                                  beast::error_code ec, size_t n) {
      EventLoop* loop = self->loop();
      self->drained_ += n;
      // The time limit and the peer's own close both arrive as ec. The byte count also ends the
      // drain when a fast sender passes four times the body limit.
      if (ec || !loop || self->closed_ || self->drained_ > 4 * kConsoleBodyLimit) {
        self->Close();
        return;
      }
      self->drain(*loop);
    }));
  }

  // A stream's page sends nothing more; anything it sends, or its going away, ends the stream.
  void watch_for_close() {
    EventLoop* l = loop();
    if (!l) return;
    stream_.socket().async_read_some(asio::buffer(probe_),
                                     l->guard("WebConsole::Watch", [self = shared_from_this()](beast::error_code,
                                                                                               size_t) { self->Close(); }));
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<ConsoleRequestParser> parser_;
  std::weak_ptr<WebConsole::Core> core_;
  std::string peer_;
  std::deque<std::string> out_;
  size_t out_bytes_ = 0;
  bool writing_ = false;
  bool close_after_write_ = false;
  bool streaming_ = false;
  bool closed_ = false;
  std::string session_id_;
  // Each stream has its own place in the log, so streams opened at different times get different
  // updates from the same push.
  LogCursor cursor_;
  std::string last_state_;
  // Used by drain and watch_for_close, whose bytes are thrown away. A streaming connection never
  // reaches finish(), so the two do not read into it at once.
  char probe_[4096];
  size_t drained_ = 0;
};

}  // namespace web_console_detail

// Removes expired and closed entries before it counts; make_room and push call it for that effect
// alone.
size_t WebConsole::Core::live_connections() {
  std::erase_if(connections, [](const std::weak_ptr<ConsoleConnection>& c) {
    const auto p = c.lock();
    return !p || p->Closed();
  });
  return connections.size();
}

// Does not prune; expired and closed entries are simply not counted.
size_t WebConsole::Core::live_streams() {
  size_t n = 0;
  for (const auto& c : connections)
    if (const auto p = c.lock(); p && p->Streaming()) ++n;
  return n;
}

void WebConsole::Core::accept_next(const std::shared_ptr<Core>& self) {
  std::weak_ptr<Core> weak = self;
  acceptor.async_accept(loop.guard("WebConsole::Accept", [weak](beast::error_code ec, tcp::socket socket) {
    const auto core = weak.lock();
    // Stop closes the acceptor, which ends the waiting accept with an error. Without this test
    // that error would lead to a retry.
    if (!core || !core->acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: trying again at once would only spin.
      core->loop.after(kAcceptRetryMs, [weak] {
        if (const auto c = weak.lock(); c && c->acceptor.is_open()) c->accept_next(c);
      });
      return;
    }
    auto c = std::make_shared<ConsoleConnection>(std::move(socket), weak);
    if (core->make_room(c->Peer())) {
      // Listed before it starts, so that push, make_room and Stop can reach it from its first
      // request on.
      core->connections.push_back(c);
      c->Start();
    } else {
      c->Close();
    }
    core->accept_next(core);
  }));
}

bool WebConsole::Core::make_room(const std::string& address) {
  live_connections();
  const size_t same = static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [&](const auto& w) {
    const auto c = w.lock();
    return c && c->Peer() == address;
  }));
  // A full address has to give up a connection of its own, so one machine cannot displace the
  // others this way. When only the total is full, the oldest connection that is not streaming
  // goes, whatever its address.
  const bool address_full = same >= WebConsole::kMaxConnectionsPerAddress;
  if (!address_full && connections.size() < WebConsole::kMaxConnections) return true;
  // The oldest first: whoever holds connections open without using them loses them to the next
  // one, and a page's live stream is never taken.
  for (const auto& weak : connections) {
    const auto c = weak.lock();
    if (!c || c->Streaming() || (address_full && c->Peer() != address)) continue;
    MainOutLimited("console connection closed to make room",
                   "Console " + c->Peer() + ": its oldest idle connection was closed to make room for a new one");
    c->Close();
    // This erases from the vector the loop is walking, so the return has to follow directly.
    live_connections();
    return true;
  }
  // Reached when the connections that could make room are all streams; the new one is then
  // refused.
  return false;
}

void WebConsole::Core::push() {
  live_connections();
  // Built for the first stream that needs it and reused for the rest, so no state is computed
  // while nobody watches.
  std::optional<std::string> state;
  const int64_t now = GetTickCount();
  const bool ping = now - last_ping >= kPingIntervalMs;
  if (ping) last_ping = now;
  for (const auto& weak : connections) {
    const auto c = weak.lock();
    if (!c || !c->Streaming()) continue;
    // Tested again at each push, so a stream does not outlast its session by more than one push.
    if (!auth->ValidId(c->SessionId(), now)) {
      // Close leaves the list itself alone, so the loop can go on; the entry is removed at the
      // next prune.
      c->Close();
      continue;
    }
    const std::string log = LogUpdateJson(form.Status, c->Cursor());
    if (!log.empty()) c->SendEvent("log", log);
    if (!state) state = MainViewJson(form);
    // The state goes out whole, but only when it differs from what this stream got last. A new
    // stream starts with an empty text and so receives it the first time.
    if (*state != c->LastState()) {
      c->SendEvent("state", *state);
      c->LastState() = *state;
    }
    if (ping) c->SendComment("ping");
  }
}

std::string DefaultWebDir() { return KORVANE_WEB_DIR; }

// The key path is made absolute here, so a later change of the working directory does not move the
// key file; web_dir_ is resolved in Start.
WebConsole::WebConsole(TFrmMain& form, std::string web_dir, std::string key_path)
    : form_(form), web_dir_(std::move(web_dir)), key_path_(absolute_path(key_path)) {}

WebConsole::~WebConsole() { Stop(); }

bool WebConsole::Listening() const { return core_ && core_->acceptor.is_open(); }

// Asks the socket rather than Config, because with WebPort 0 the system picks the port.
int WebConsole::Port() const {
  if (!Listening()) return 0;
  beast::error_code ec;
  return core_->acceptor.local_endpoint(ec).port();
}

std::string WebConsole::Url() const {
  if (!Listening()) return {};
  beast::error_code ec;
  const tcp::endpoint at = core_->acceptor.local_endpoint(ec);
  asio::ip::address shown = at.address();
  if (shown.is_unspecified()) shown = shown.is_v6() ? asio::ip::address(asio::ip::address_v6::loopback())
                                                    : asio::ip::address(asio::ip::address_v4::loopback());
  return "http://" + host_text(shown, at.port()) + "/";
}

namespace {

// The address of WebAddr: the address itself, or the first address its name resolves to (an IPv4
// one when there is one). False with the reason when there is none.
bool web_address(EventLoop& loop, const std::string& text, asio::ip::address& address, std::string& why) {
  beast::error_code ec;
  address = asio::ip::make_address(text, ec);
  if (!ec) return true;
  tcp::resolver resolver(loop.io());
  // Reached for a name only. The call blocks the calling thread until the lookup ends.
  const tcp::resolver::results_type found = resolver.resolve(text, "", ec);
  if (ec || found.empty()) {
    why = "WebAddr " + text + " is no address and cannot be resolved" + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  address = found.begin()->endpoint().address();
  for (const auto& entry : found) {
    if (entry.endpoint().address().is_v4()) {
      address = entry.endpoint().address();
      break;
    }
  }
  return true;
}

// The Host header values that name the console: the address it listens on (each of the
// machine's addresses for a wildcard), "localhost" for a loopback one, the name WebAddr gave, and
// the names the operator lists in WebHosts; each with the port.
std::vector<std::string> console_hosts(const asio::ip::address& address, const std::string& web_addr, int port) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  auto add_address = [&](const asio::ip::address& a) {
    add(a.is_v6() ? "[" + a.to_string() + "]" : a.to_string());
    if (a.is_loopback()) {
      add("localhost");
      add("127.0.0.1");
    }
  };
  if (address.is_unspecified()) {
    for (const std::string& text : local_interface_addresses(true, address.is_v6())) {
      beast::error_code ec;
      const asio::ip::address a = asio::ip::make_address(text, ec);
      if (!ec) add_address(a);
    }
  } else {
    add_address(address);
  }
  beast::error_code ec;
  asio::ip::make_address(web_addr, ec);
  // Parsing fails for a name, which is added as written; a literal address was dealt with above.
  if (ec) add(web_addr);
  std::string rest = Config.sWebHosts;
  // add drops empty and repeated names, so doubled separators in WebHosts leave no entry.
  for (std::string name; !rest.empty();) {
    rest = CutToken(rest, name, " \t,;");
    add(Trim(name));
  }
  std::vector<std::string> hosts;
  // The port is appended to each name, so entries in WebHosts are written without one.
  for (const std::string& name : names) hosts.push_back(name + ":" + std::to_string(port));
  return hosts;
}

}  // namespace

// core_ is set only after the steps that can fail, so a failed start leaves the console stopped,
// with the reason in failure_, and Start can be called again. The local Core then closes its
// acceptor by itself. A call while listening changes nothing and returns true.
bool WebConsole::Start() {
  if (Listening()) return true;
  failure_.clear();
  const auto fail = [this](const std::string& why) {
    MainOutMessage("Web console not started: " + why);
    failure_ = why;
    return false;
  };
  char real[PATH_MAX];
  if (!::realpath(web_dir_.c_str(), real)) return fail("no page directory " + web_dir_);

  asio::ip::address address;
  std::string why;
  if (!web_address(form_.Loop(), Config.sWebAddr, address, why)) return fail(why);
  if (Config.nWebPort < 0 || Config.nWebPort > 65535) return fail("WebPort " + std::to_string(Config.nWebPort) + " is out of range");

  ConsoleKeyFile key;
  std::string problem;
  if (!LoadOrCreateConsoleKey(key_path_, key, problem)) return fail(problem);

  beast::error_code ec;
  auto core = std::make_shared<Core>(form_.Loop(), form_);
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(Config.nWebPort));
  core->acceptor.open(endpoint.protocol(), ec);
  // Lets a restarted server bind while connections of its previous run still linger. The first
  // error in this chain skips the remaining steps, so it is the one reported.
  if (!ec) core->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) core->acceptor.bind(endpoint, ec);
  if (!ec) core->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return fail("cannot listen on " + host_text(address, Config.nWebPort) + ": " + ec.message());

  // The Host names below need the port actually bound, which differs from the setting when that is
  // 0.
  const int port = core->acceptor.local_endpoint(ec).port();
  ConsoleSite site;
  site.web_root = real;
  // Requests must name the console by one of its own names, so a page of another site that has
  // its name point here (DNS rebinding) is refused.
  site.hosts = console_hosts(address, Config.sWebAddr, port);
  core->auth = std::make_unique<ConsoleAuth>(key.key);
  core->router = std::make_unique<ConsoleRouter>(std::move(site), *core->auth, *this);
  std::weak_ptr<Core> weak = core;
  core->push_timer = form_.Loop().add_timer("WebConsole::Push", kPushIntervalMs, [weak] {
    if (const auto c = weak.lock()) c->push();
  });
  form_.Loop().set_enabled(core->push_timer, true);
  core->accept_next(core);
  // Url() in the last message answers from core_, so this has to come before it.
  core_ = std::move(core);

  if (key.created) MainOutMessage("Web console: a new access key was written to " + key_path_);
  if (key.tightened) MainOutMessage("Web console: " + key_path_ + " was readable by others; now only by its owner");
  if (!address.is_loopback())
    MainOutMessage("Web console warning: listening on " + host_text(address, port) +
                   ", reachable from other machines; the key and the session cookie cross the network unencrypted");
  MainOutMessage("Web console: " + Url() + " (access key in " + key_path_ + ")");
  return true;
}

void WebConsole::Stop() {
  if (!core_) return;
  // Switched off first so that no push starts again; the timer's own lambda holds the Core weakly.
  form_.Loop().set_enabled(core_->push_timer, false);
  beast::error_code ec;
  core_->acceptor.close(ec);
  for (const auto& weak : core_->connections)
    if (const auto c = weak.lock()) c->Close();
  core_.reset();
}

std::string WebConsole::StateJson() { return MainViewJson(form_); }

ConsoleHost::CommandAnswer WebConsole::RunCommand(std::string_view name, bool confirmed, std::string_view text,
                                                  std::string_view peer) {
  const TMenuItem* item = FindMenuItem(name);
  // A group only holds other items, so asking to run one is answered like an unknown name.
  if (!item || item->kind == MenuKind::Group) {
    Audit("Console " + std::string(peer) + ": unknown command");
    return {404, answer_json(false, "no such command")};
  }
  const std::string who = "Console " + std::string(peer) + ": " + item->name + " " + PlainCaption(item->caption);
  if (!MenuItemEnabled(*item, form_)) {
    Audit(who + " (not available)");
    return {409, answer_json(false, "not available now")};
  }
  if (!item->confirm.empty() && !confirmed) {
    Audit(who + " (not confirmed)");
    return {400, answer_json(false, "confirmation required")};
  }
  // Written before the command runs, so one that throws has still left its line in the log.
  Audit(who);
  MenuArgs args;
  args.confirmed = confirmed;
  // The console speaks UTF-8 and the server GBK: the text is converted here, and the message and
  // title are converted back below.
  args.text = to_gbk(text);
  try {
    const MenuResult r = RunMenuCommand(*item, form_, args);
    // 200 says that the command ran; whether it succeeded is told by ok.
    return {200, answer_json(r.ok, to_utf8(r.message), to_utf8(r.title))};
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] WebConsole::RunCommand " + item->name + ": " + e.what());
    return {500, answer_json(false, "the command failed")};
  }
}

ConsoleHost::CommandAnswer WebConsole::PageRequest(std::string_view name, bool open, std::string_view body,
                                                   std::string_view peer) {
  // A dialog's page opens while its menu item is enabled; a page without a menu item of its own
  // (one that another page opens) whenever it is registered.
  const TMenuItem* item = FindMenuItem(name);
  ConsolePage* page = FindConsolePage(name);
  if (item && (item->kind != MenuKind::Dialog || !MenuItemEnabled(*item, form_))) page = nullptr;
  // A disabled item, an item that is no dialog and an unregistered page get the same answer.
  if (!page) return {404, answer_json(false, "no such page")};
  const std::string what = item ? item->name + " " + PlainCaption(item->caption) : std::string(name);
  // Acting on a page leaves an audit line; opening one does not.
  if (!open) Audit("Console " + std::string(peer) + ": " + what);
  try {
    const ConsolePage::Answer a = open ? page->Open(form_) : page->Act(form_, body);
    return {a.status, a.json};
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] WebConsole::PageRequest " + std::string(name) + ": " + e.what());
    return {500, answer_json(false, "the page failed")};
  }
}

void WebConsole::Audit(std::string_view line) { MainOutMessage(line); }

// Goes through the limiter, unlike Audit, so repeated refusals do not flood the log.
void WebConsole::AuditRefusal(std::string_view line) { MainOutLimited("console login refused", line); }
