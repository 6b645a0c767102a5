#pragma once
// The server run by the demo as a child process: in the demo's folder, in a process group of its
// own (so that a Ctrl-C in the terminal reaches the demo alone, which closes the server in
// order), told to stop by the system should the demo end without closing it, with its standard
// output and error in a file of the folder that the demo reads line by line.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class ServerChild {
public:
  ServerChild() = default;
  // A server still running is killed.
  ~ServerChild();
  ServerChild(const ServerChild&) = delete;
  ServerChild& operator=(const ServerChild&) = delete;

  // Starts the program in the folder, its output going to output_path (emptied first); false,
  // with the reason in problem, when it cannot.
  bool start(const std::string& program, const std::string& folder, const std::string& output_path,
             std::string& problem);
  pid_t pid() const { return pid_; }
  // The exit status once the process has ended (128 + the signal that ended it), without waiting.
  std::optional<int> exited();
  bool running() { return pid_ > 0 && !exited(); }
  void signal(int sig);
  // The lines the server has finished writing since the last call.
  std::vector<std::string> new_lines();
  // The last lines it wrote, at most count.
  std::vector<std::string> last_lines(size_t count) const;

private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_path_;
  size_t read_to_ = 0;
  std::string partial_;
  std::vector<std::string> recent_;
};
