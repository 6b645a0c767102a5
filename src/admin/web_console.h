#pragma once
// The web console: the main window served over HTTP on the main thread's event loop, at the
// configured WebAddr:WebPort. It serves the page directory, answers the page's requests through
// the router, streams the log view and the status to every signed-in page (server-sent events)
// and runs the menu's commands. Everything runs on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "admin/console_router.h"

class TFrmMain;

class WebConsole : public ConsoleHost {
public:
  // Connections in all and from one address; a new one beyond either takes the room of the
  // oldest that is no stream, so that the operator can always get in.
  static constexpr size_t kMaxConnections = 64;
  static constexpr size_t kMaxConnectionsPerAddress = 16;
  // The time a request may take to arrive, whole.
  static constexpr int64_t kRequestTimeoutMs = 10000;
  static constexpr size_t kMaxStreams = 8;
  static constexpr int64_t kPushIntervalMs = 250;
  // A stream whose reader falls this far behind is closed.
  static constexpr size_t kMaxStreamBacklog = 1 << 20;

  // web_dir: the page directory; key_path: the access key's file.
  WebConsole(TFrmMain& form, std::string web_dir, std::string key_path);
  ~WebConsole() override;
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  // Listens on the configured address (a host name is resolved) and port and logs where, and
  // where the key is. False, with a log line, when it cannot; Failure() then says why.
  bool Start();
  const std::string& Failure() const { return failure_; }
  void Stop();
  bool Listening() const;
  // The port listened on (the configured one unless that was 0).
  int Port() const;
  std::string Url() const;
  const std::string& KeyPath() const { return key_path_; }

  std::string StateJson() override;
  CommandAnswer RunCommand(std::string_view name, bool confirmed, std::string_view text,
                           std::string_view peer) override;
  CommandAnswer PageRequest(std::string_view name, bool open, std::string_view body,
                            std::string_view peer) override;
  void Audit(std::string_view line) override;
  void AuditRefusal(std::string_view line) override;

  struct Core;

private:
  TFrmMain& form_;
  std::string web_dir_;
  std::string key_path_;
  std::string failure_;
  std::shared_ptr<Core> core_;
};

// The page directory of the source tree the program was built from.
std::string DefaultWebDir();
