#pragma once
// The HTTP pieces of the web console that do not touch a socket: the request parser with the
// console's limits, what a parse failure answers, the response headers every answer carries,
// cookies, and the page's files, confined to the page directory.
#include <boost/beast/http.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

using ConsoleRequest = boost::beast::http::request<boost::beast::http::string_body>;
using ConsoleResponse = boost::beast::http::response<boost::beast::http::string_body>;
using ConsoleRequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

constexpr size_t kConsoleHeaderLimit = 8192;
constexpr size_t kConsoleBodyLimit = 65536;
// The largest page file served.
constexpr size_t kConsoleFileLimit = 1 << 20;

constexpr std::string_view kSessionCookie = "korvane_session";

// Sets the console's limits on a fresh parser.
void limit_parser(ConsoleRequestParser& parser);

// What a failed read answers: 413 for a body over the limit, 431 for headers over it, 400 for
// anything malformed; 0 for errors that only end the connection (the peer closed, a time-out).
int parse_failure_status(const boost::system::error_code& ec);

enum class ParseOutcome { Complete, Incomplete, Failed };
// Feeds bytes to a parser with the console's limits, as the connection's reads do; on Failed,
// status holds what is answered.
ParseOutcome parse_request(std::string_view bytes, ConsoleRequest& out, int& status);

// An answer with the console's headers (no caching, no sniffing, no framing, no referrer).
ConsoleResponse make_response(boost::beast::http::status status, unsigned version, std::string body,
                              std::string_view content_type);
ConsoleResponse text_response(boost::beast::http::status status, unsigned version, std::string_view text);
ConsoleResponse json_response(boost::beast::http::status status, unsigned version, std::string body);

// The value of a cookie in a Cookie header, or empty.
std::string cookie_value(std::string_view header, std::string_view name);
std::string session_cookie(std::string_view token, long max_age_seconds);

// The request target's path without its query.
std::string_view target_path(std::string_view target);

struct PageFile {
  std::string path;  // on disk
  std::string content_type;
};
// The file of the page directory that a request path names ("/" is "index.html"). Nothing when
// the path holds anything but letters, digits, "-", "_", "." and "/", an empty or hidden
// component, or a name whose real place is outside the directory (a link out of it). root must
// be a real path without a trailing separator.
std::optional<PageFile> find_page_file(const std::string& root, std::string_view request_path);
