#pragma once
// What the web console answers to one request. Every request must name one of the console's own
// hosts, once; every request but the login page and its files needs a live session; every POST
// must come from the console's own page (its origin, named once) and carry JSON. The router itself holds no
// socket, so tests and the fuzz target drive it directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "admin/console_http.h"

class ConsoleAuth;

// What the console shows and runs, given to the router by its owner.
class ConsoleHost {
public:
  virtual ~ConsoleHost() = default;
  // The main view as JSON (caption, panels, labels, gate grid, menu).
  virtual std::string StateJson() = 0;
  struct CommandAnswer {
    int status = 200;  // 200 ran (ok or refused with a message), 404 no such item, 409 disabled
    std::string json;  // {"ok":..., "message":..., "title":...}
  };
  // Runs a menu command on behalf of the peer.
  virtual CommandAnswer RunCommand(std::string_view name, bool confirmed, std::string_view text,
                                   std::string_view peer) = 0;
  // An administration page: opened (open, no body) or sent an action (a JSON object).
  virtual CommandAnswer PageRequest(std::string_view name, bool open, std::string_view body,
                                    std::string_view peer) = 0;
  // A line for the main log (logins and commands, with the peer's address).
  virtual void Audit(std::string_view line) = 0;
  // The same for a refused login, which anyone who reaches the port can cause at will.
  virtual void AuditRefusal(std::string_view line) { Audit(line); }
};

struct ConsoleSite {
  std::string web_root;            // real path of the page directory, no trailing separator
  std::vector<std::string> hosts;  // Host header values accepted; empty: any
};

struct RouteAnswer {
  ConsoleResponse response;
  int64_t delay_ms = 0;       // the answer is written this much later
  bool event_stream = false;  // the request opened the live stream; response is unused
  std::string session_id;     // the stream's session
};

class ConsoleRouter {
public:
  ConsoleRouter(ConsoleSite site, ConsoleAuth& auth, ConsoleHost& host)
      : site_(std::move(site)), auth_(auth), host_(host) {}

  RouteAnswer Handle(const ConsoleRequest& req, std::string_view peer, int64_t now);
  // The answer to a request that could not be read, with the given status.
  static ConsoleResponse ReadFailure(int status);

  const ConsoleSite& Site() const { return site_; }

private:
  RouteAnswer login(const ConsoleRequest& req, std::string_view peer, int64_t now);
  RouteAnswer logout(const ConsoleRequest& req, std::string_view peer);
  RouteAnswer command(const ConsoleRequest& req, std::string_view peer);
  RouteAnswer page(const ConsoleRequest& req, std::string_view name, std::string_view peer);
  RouteAnswer page_file(const ConsoleRequest& req, std::string_view path, bool signed_in);
  bool host_allowed(std::string_view host) const;

  ConsoleSite site_;
  ConsoleAuth& auth_;
  ConsoleHost& host_;
};
