/*
 * Turns raw bytes into bounded requests and builds the console's answers, without doing any
 * network input or output. Parse errors are mapped to a status, where 0 means there is nothing to
 * answer. The text and JSON answers go through make_response, so the common headers are set in one
 * place. A page request has its query cut by target_path, and find_page_file then maps the path to
 * a file on disk. That lookup checks the text of the path first and the resolved place on disk
 * after it.
 */
#include "admin/console_http.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace http = boost::beast::http;

namespace {

// The result is a view into the argument, which must outlive it.
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Also the list of file kinds that may be served: an empty result makes find_page_file refuse the
// name. The match is case-sensitive, so "A.HTML" has no type.
std::string content_type_of(std::string_view name) {
  if (ends_with(name, ".html")) return "text/html; charset=utf-8";
  if (ends_with(name, ".css")) return "text/css; charset=utf-8";
  if (ends_with(name, ".js")) return "text/javascript; charset=utf-8";
  if (ends_with(name, ".svg")) return "image/svg+xml";
  if (ends_with(name, ".png")) return "image/png";
  if (ends_with(name, ".ico")) return "image/x-icon";
  return {};
}

// Percent signs and backslashes are excluded, so an encoded path is refused rather than decoded.
bool allowed_path_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '/';
}

}  // namespace

void limit_parser(ConsoleRequestParser& parser) {
  parser.header_limit(kConsoleHeaderLimit);
  parser.body_limit(kConsoleBodyLimit);
}

int parse_failure_status(const boost::system::error_code& ec) {
  if (!ec) return 0;
  if (ec == http::error::end_of_stream || ec == http::error::partial_message) return 0;
  if (ec == http::error::body_limit) return 413;
  if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
  // Compares categories, not codes, so any remaining HTTP parse error gives 400. The specific
  // cases must come first, since they share this category.
  if (ec.category() == http::make_error_code(http::error::bad_target).category()) return 400;
  return 0;
}

ParseOutcome parse_request(std::string_view bytes, ConsoleRequest& out, int& status) {
  ConsoleRequestParser parser;
  limit_parser(parser);
  // Without eager parsing, put stops after the header and leaves the body for a later call.
  parser.eager(true);
  boost::system::error_code ec;
  while (!bytes.empty() && !parser.is_done()) {
    const size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
    // The bytes ran out inside an element; that is Incomplete, not a failure, and status stays
    // untouched.
    if (ec == http::error::need_more) break;
    if (ec) {
      status = parse_failure_status(ec);
      if (status == 0) status = 400;
      return ParseOutcome::Failed;
    }
    // No progress without an error would otherwise loop forever.
    if (used == 0) break;
    bytes.remove_prefix(used);
  }
  if (!parser.is_done()) return ParseOutcome::Incomplete;
  out = parser.release();
  return ParseOutcome::Complete;
}

ConsoleResponse make_response(http::status status, unsigned version, std::string body,
                              std::string_view content_type) {
  ConsoleResponse res{status, version};
  res.set(http::field::server, "Korvane");
  res.set(http::field::cache_control, "no-store");
  res.set("X-Content-Type-Options", "nosniff");
  res.set("X-Frame-Options", "DENY");
  res.set("Referrer-Policy", "no-referrer");
  res.set("Content-Security-Policy",
          "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'; object-src 'none'");
  if (!content_type.empty()) res.set(http::field::content_type, content_type);
  res.body() = std::move(body);
  // Sets the content length from the body, so it must run after the body is in place.
  res.prepare_payload();
  return res;
}

ConsoleResponse text_response(http::status status, unsigned version, std::string_view text) {
  return make_response(status, version, std::string(text) + "\n", "text/plain; charset=utf-8");
}

ConsoleResponse json_response(http::status status, unsigned version, std::string body) {
  return make_response(status, version, std::move(body), "application/json");
}

// The first cookie of that name wins, and pieces without "=" are skipped. Only the first "="
// splits, so "a=b=c" gives "b=c" for "a".
std::string cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const size_t semi = header.find(';');
    std::string_view pair = trim_blanks(header.substr(0, semi));
    header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    if (trim_blanks(pair.substr(0, eq)) == name) return std::string(trim_blanks(pair.substr(eq + 1)));
  }
  return {};
}

// A max age of 0 makes the browser drop the cookie.
std::string session_cookie(std::string_view token, long max_age_seconds) {
  return std::string(kSessionCookie) + "=" + std::string(token) + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
         std::to_string(max_age_seconds);
}

// "/app.js?v=2" gives "/app.js".
std::string_view target_path(std::string_view target) {
  const size_t q = target.find_first_of("?#");
  return q == std::string_view::npos ? target : target.substr(0, q);
}

std::optional<PageFile> find_page_file(const std::string& root, std::string_view request_path) {
  if (root.empty() || request_path.empty() || request_path.front() != '/') return std::nullopt;
  std::string relative(request_path.substr(1));
  if (relative.empty()) relative = "index.html";
  for (char c : relative)
    if (!allowed_path_char(c)) return std::nullopt;
  // Every component must be a plain, visible name: no "", ".", ".." or ".hidden".
  size_t start = 0;
  // The bound includes the size itself so that a trailing slash is seen: for "js/" the last round
  // starts at 3, finds an empty part and refuses.
  while (start <= relative.size()) {
    const size_t slash = relative.find('/', start);
    const std::string_view part =
        std::string_view(relative).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part.front() == '.') return std::nullopt;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::string type = content_type_of(relative);
  if (type.empty()) return std::nullopt;

  const std::string candidate = root + "/" + relative;
  char real[PATH_MAX];
  // Resolves symbolic links and fails when the file does not exist, so the test below judges the
  // real place.
  if (!::realpath(candidate.c_str(), real)) return std::nullopt;
  const std::string resolved = real;
  // The separator test matters: with root "/srv/web", the path "/srv/web2/a.js" passes the prefix
  // comparison but has "2" where "/" is needed. The size test keeps that index in range.
  if (resolved.size() <= root.size() + 1 || resolved.compare(0, root.size(), root) != 0 || resolved[root.size()] != '/')
    return std::nullopt;
  struct stat st {};
  // A directory named like a page file is refused here; a file of exactly the limit is still
  // served.
  if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kConsoleFileLimit))
    return std::nullopt;
  return PageFile{resolved, type};
}
