/*
 * Turns one parsed request into one answer, without touching a socket. Handle checks the protocol
 * version, the Host and the target, looks up the session once, and then splits by method: a POST
 * must pass the origin and content type checks before it reaches login, logout, command or page,
 * while a GET goes to the API or to page_file. Sessions live in ConsoleAuth and the server's work
 * is done by ConsoleHost; the router itself holds just the site settings and references to those
 * two.
 */
#include "admin/console_router.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "admin/console_auth.h"
#include "admin/page_request.h"
#include "platform/file_io.h"

namespace http = boost::beast::http;
using nlohmann::json;

namespace {

// The trailing slash is part of the prefix: "/api/page/X" yields the name "X", while "/api/page"
// does not match at all.
constexpr std::string_view kPagePrefix = "/api/page/";

// What the login page needs before there is a session.
constexpr std::array<std::string_view, 3> kPublicFiles = {"/login.html", "/js/login.js", "/console.css"};

// Compares the whole path, so a new file used by the login page has to be listed too or it is
// answered with 401.
bool is_public_file(std::string_view path) {
  return std::find(kPublicFiles.begin(), kPublicFiles.end(), path) != kPublicFiles.end();
}

std::string message_json(std::string_view message) { return json{{"message", message}}.dump(); }

RouteAnswer answer(ConsoleResponse res) {
  RouteAnswer a;
  a.response = std::move(res);
  return a;
}

RouteAnswer refuse(http::status status, unsigned version, std::string_view message) {
  return answer(json_response(status, version, message_json(message)));
}

// The JSON object of a body, or a discarded value.
json body_object(const ConsoleRequest& req) {
  // With exceptions off, malformed text parses to a discarded value. Arrays and plain values are
  // turned into the same thing, so callers need one test for every bad body.
  json body = json::parse(req.body(), nullptr, false);
  if (!body.is_object()) return json(json::value_t::discarded);
  return body;
}

// A request without a cookie gives an empty token, which Handle passes to auth_.Valid like any
// other.
std::string session_token(const ConsoleRequest& req) {
  const auto it = req.find(http::field::cookie);
  return it == req.end() ? std::string() : cookie_value(it->value(), kSessionCookie);
}

}  // namespace

ConsoleResponse ConsoleRouter::ReadFailure(int status) {
  // The version is fixed at 1.1 because the request may not have been read far enough to know its
  // own.
  ConsoleResponse res = text_response(static_cast<http::status>(status), 11, http::obsolete_reason(static_cast<http::status>(status)));
  // After a failed read it is unknown where the next request would begin, so the connection is not
  // reused.
  res.keep_alive(false);
  return res;
}

// With a list, the header must equal an entry exactly, port included. Without one, any Host passes
// as long as it is not empty, and a missing header reads as empty.
bool ConsoleRouter::host_allowed(std::string_view host) const {
  if (site_.hosts.empty()) return !host.empty();
  return std::find(site_.hosts.begin(), site_.hosts.end(), host) != site_.hosts.end();
}

RouteAnswer ConsoleRouter::Handle(const ConsoleRequest& req, std::string_view peer, int64_t now) {
  const unsigned v = req.version();
  // Beast writes the version as major times ten plus minor, so these are HTTP/1.0 and 1.1.
  if (v != 10 && v != 11) return answer(ReadFailure(400));
  // Two of them could be read differently by the console and by a proxy in front of it.
  if (req.count(http::field::host) > 1 || req.count(http::field::origin) > 1)
    return refuse(http::status::bad_request, v, "repeated Host or Origin");
  const std::string_view host = req[http::field::host];
  if (!host_allowed(host)) return refuse(http::status::bad_request, v, "unknown host");
  const std::string_view path = target_path(req.target());
  // The empty test comes first because front() on an empty view is undefined.
  if (path.empty() || path.front() != '/') return refuse(http::status::bad_request, v, "bad target");

  const std::string token = session_token(req);
  const bool signed_in = auth_.Valid(token, now);

  if (req.method() == http::verb::post) {
    // Only the console's own page may send commands: its origin, and a JSON body, which a form
    // of another site cannot send without asking first.
    const std::string own_origin = "http://" + std::string(host);
    // A missing Origin reads as empty and is refused as well. The scheme is part of the
    // comparison, so a page loaded over https does not match.
    if (req[http::field::origin] != own_origin) return refuse(http::status::forbidden, v, "foreign origin");
    const auto site = req.find("Sec-Fetch-Site");
    // Not every browser sends this header, so its absence is accepted; when present it must say
    // same-origin.
    if (site != req.end() && site->value() != "same-origin") return refuse(http::status::forbidden, v, "foreign origin");
    // The first 16 characters are exactly "application/json", so a parameter such as ";
    // charset=utf-8" may follow.
    if (req[http::field::content_type].substr(0, 16) != "application/json")
      return refuse(http::status::unsupported_media_type, v, "JSON expected");
    // Login and logout stand before the session test: the first has no session yet, and the second
    // must still clear the cookie of an expired one.
    if (path == "/api/login") return login(req, peer, now);
    if (path == "/api/logout") return logout(req, peer);
    if (!signed_in) return refuse(http::status::unauthorized, v, "login required");
    if (path == "/api/command") return command(req, peer);
    if (path.substr(0, kPagePrefix.size()) == kPagePrefix) return page(req, path.substr(kPagePrefix.size()), peer);
    return refuse(http::status::not_found, v, "no such command");
  }
  if (req.method() != http::verb::get) {
    ConsoleResponse res = text_response(http::status::method_not_allowed, v, "method not allowed");
    res.set(http::field::allow, "GET, POST");
    return answer(std::move(res));
  }
  if (path.substr(0, 5) == "/api/") {
    if (!signed_in) return refuse(http::status::unauthorized, v, "login required");
    if (path == "/api/state") return answer(json_response(http::status::ok, v, host_.StateJson()));
    if (path.substr(0, kPagePrefix.size()) == kPagePrefix) return page(req, path.substr(kPagePrefix.size()), peer);
    if (path == "/api/events") {
      // The stream's owner gets an identifier derived from the token; the response stays at its
      // default.
      RouteAnswer a;
      a.event_stream = true;
      a.session_id = ConsoleAuth::SessionId(token);
      return a;
    }
    return refuse(http::status::not_found, v, "not found");
  }
  return page_file(req, path, signed_in);
}

RouteAnswer ConsoleRouter::login(const ConsoleRequest& req, std::string_view peer, int64_t now) {
  const unsigned v = req.version();
  const json body = body_object(req);
  // The order of the tests matters: operator[] on a const object needs the key to exist, so
  // contains goes first.
  if (body.is_discarded() || !body.contains("key") || !body["key"].is_string())
    return refuse(http::status::bad_request, v, "key expected");
  std::string token;
  int64_t answer_in_ms = 0;
  if (auth_.TryLogin(peer, body["key"].get<std::string>(), now, token, answer_in_ms) ==
      ConsoleAuth::Login::Accepted) {
    host_.Audit("Console " + std::string(peer) + ": logged in");
    ConsoleResponse res = make_response(http::status::no_content, v, "", "");
    // The lifetime is kept in milliseconds and the cookie takes seconds, hence the division.
    res.set(http::field::set_cookie, session_cookie(token, ConsoleAuth::kSessionLifetimeMs / 1000));
    return answer(std::move(res));
  }
  host_.AuditRefusal("Console " + std::string(peer) + ": login refused");
  RouteAnswer a = refuse(http::status::forbidden, v, "wrong key");
  // Nothing sleeps here. The delay travels with the answer, and whoever writes it to the socket
  // does the waiting.
  a.delay_ms = answer_in_ms;
  return a;
}

RouteAnswer ConsoleRouter::logout(const ConsoleRequest& req, std::string_view peer) {
  const std::string token = session_token(req);
  if (!token.empty()) {
    auth_.Logout(token);
    host_.Audit("Console " + std::string(peer) + ": logged out");
  }
  ConsoleResponse res = make_response(http::status::no_content, req.version(), "", "");
  res.set(http::field::set_cookie, session_cookie("", 0));
  return answer(std::move(res));
}

RouteAnswer ConsoleRouter::command(const ConsoleRequest& req, std::string_view peer) {
  const unsigned v = req.version();
  const json body = body_object(req);
  if (body.is_discarded() || !body.contains("name") || !body["name"].is_string())
    return refuse(http::status::bad_request, v, "command name expected");
  // Types are tested before value() is used below, because value() throws when the key exists with
  // another type.
  if (body.contains("confirmed") && !body["confirmed"].is_boolean())
    return refuse(http::status::bad_request, v, "confirmed must be true or false");
  if (body.contains("text") && !body["text"].is_string()) return refuse(http::status::bad_request, v, "text expected");
  const std::string name = body["name"].get<std::string>();
  const bool confirmed = body.value("confirmed", false);
  const std::string text = body.value("text", std::string());
  const ConsoleHost::CommandAnswer ran = host_.RunCommand(name, confirmed, text, peer);
  return answer(json_response(static_cast<http::status>(ran.status), v, ran.json));
}

RouteAnswer ConsoleRouter::page(const ConsoleRequest& req, std::string_view name, std::string_view peer) {
  const unsigned v = req.version();
  if (!IsPageName(name)) return refuse(http::status::not_found, v, "no such page");
  const bool open = req.method() == http::verb::get;
  // The parse only proves that the body is an object; the page receives the raw text and parses it
  // itself.
  if (!open && body_object(req).is_discarded()) return refuse(http::status::bad_request, v, "JSON object expected");
  const ConsoleHost::CommandAnswer a = host_.PageRequest(name, open, open ? std::string_view() : req.body(), peer);
  return answer(json_response(static_cast<http::status>(a.status), v, a.json));
}

RouteAnswer ConsoleRouter::page_file(const ConsoleRequest& req, std::string_view path, bool signed_in) {
  const unsigned v = req.version();
  if (!signed_in && !is_public_file(path)) {
    // Just the two entry paths lead to the login page. Other files get 401, so a script request
    // never receives the login page's HTML in its place.
    if (path == "/" || path == "/index.html") {
      ConsoleResponse res = make_response(http::status::see_other, v, "", "");
      res.set(http::field::location, "/login.html");
      return answer(std::move(res));
    }
    return answer(text_response(http::status::unauthorized, v, "login required"));
  }
  const std::optional<PageFile> file = find_page_file(site_.web_root, path);
  if (!file) return answer(text_response(http::status::not_found, v, "not found"));
  std::optional<std::string> bytes = read_file(file->path);
  if (!bytes) return answer(text_response(http::status::not_found, v, "not found"));
  return answer(make_response(http::status::ok, v, std::move(*bytes), file->content_type));
}
