#pragma once
// The built server run as a process of its own, the way an operator or a supervisor runs it: in
// a working directory given by the test, with its standard output and error collected in a file
// outside that directory. The test reads the output, waits for lines, sends signals and takes
// the exit status.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The server program under test.
std::string server_program();

class ServerProcess {
public:
  // Starts the program (the server unless another is named) in dir with the given arguments
  // and, beside the test's own environment, the given "NAME=value" entries.
  explicit ServerProcess(const std::string& dir, const std::vector<std::string>& args = {},
                         const std::vector<std::string>& env = {}, const std::string& program = server_program());
  // Kills the process when it still runs.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the process has ended (128 + the signal when a signal ended it), or
  // nothing when it still runs after the time-out.
  std::optional<int> wait_exit(int timeout_ms = 30000);
  void signal(int sig);
  // Everything written to standard output and error so far (UTF-8).
  std::string output() const;
  // Waits until the output holds the text; false after the time-out or once the process ended
  // without writing it.
  bool wait_output(const std::string& text, int timeout_ms = 30000);
  // How many times the output holds the text.
  int count(const std::string& text) const;
  // Resident memory in KB; 0 once the process is gone.
  long rss_kb() const;

private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string out_dir_;
  std::string out_path_;
};

// The port of the gate-port line "游戏网关端口(127.0.0.1:<port>)已打开..." in the output, or 0.
int gate_port_in(const std::string& output);
