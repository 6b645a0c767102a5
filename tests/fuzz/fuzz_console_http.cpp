// Requests to the web console as bytes: read by the console's parser whole and cut at an
// arbitrary place (as reads deliver them), then answered by the router. No crash, no answer
// without a status, no file outside the page directory, nothing run without a session.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "admin/console_auth.h"
#include "admin/console_http.h"
#include "admin/console_router.h"
#include "admin/web_console.h"

namespace {

class FuzzHost : public ConsoleHost {
public:
  std::string StateJson() override { return "{}"; }
  CommandAnswer RunCommand(std::string_view, bool, std::string_view, std::string_view) override {
    // Only a session opens the way here, and the fuzzer cannot know the key.
    std::abort();
  }
  CommandAnswer PageRequest(std::string_view, bool, std::string_view, std::string_view) override { std::abort(); }
  void Audit(std::string_view) override {}
};

std::string page_root() {
  char real[4096];
  const std::string dir = DefaultWebDir();
  return ::realpath(dir.c_str(), real) ? std::string(real) : dir;
}

void answer(const ConsoleRequest& req) {
  static FuzzHost host;
  static ConsoleAuth auth(std::string(64, 'k'));
  static ConsoleRouter router(ConsoleSite{page_root(), {"127.0.0.1:8090"}}, auth, host);
  RouteAnswer a = router.Handle(req, "127.0.0.1", 0);
  if (!a.event_stream && a.response.result_int() < 100) std::abort();
  if (a.event_stream) std::abort();  // needs a session
  if (a.response.result_int() == 200 && a.response.body().find("project(Korvane") != std::string::npos) std::abort();
}

// Bytes fed in two parts to one parser, keeping what it did not take, as the connection's reads do.
void parse_in_two(std::string_view bytes, size_t cut) {
  ConsoleRequestParser parser;
  limit_parser(parser);
  parser.eager(true);
  std::string pending;
  boost::system::error_code ec;
  for (std::string_view part : {bytes.substr(0, cut), bytes.substr(cut)}) {
    pending.append(part);
    while (!pending.empty() && !parser.is_done()) {
      const size_t used = parser.put(boost::asio::buffer(pending), ec);
      pending.erase(0, used);
      if (ec == boost::beast::http::error::need_more) {
        ec = {};
        break;
      }
      if (ec) {
        // Every failure of the parser itself has an answer.
        if (parse_failure_status(ec) == 0) std::abort();
        return;
      }
      if (used == 0) break;
    }
  }
  if (parser.is_done()) answer(parser.release());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t cut = data[0] % size;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  ConsoleRequest req;
  int status = 0;
  switch (parse_request(bytes, req, status)) {
    case ParseOutcome::Complete:
      answer(req);
      break;
    case ParseOutcome::Failed:
      if (status != 400 && status != 413 && status != 431) std::abort();
      ConsoleRouter::ReadFailure(status);
      break;
    case ParseOutcome::Incomplete:
      break;
  }
  parse_in_two(bytes, cut < bytes.size() ? cut : bytes.size());
  return 0;
}
