/*
 * Starts the server as a child process and follows it through its output file and its exit status.
 * start() sends both output streams to the file; new_lines() reads on from where it last stopped
 * and keeps recent lines for last_lines(). exited() collects the child once and remembers its
 * status, and the signalling and running checks rest on it.
 */
#include "server_child.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr size_t kRecentLines = 40;

}  // namespace

ServerChild::~ServerChild() {
  if (pid_ > 0 && !exited()) {
    ::kill(pid_, SIGKILL);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
}

bool ServerChild::start(const std::string& program, const std::string& folder, const std::string& output_path,
                        std::string& problem) {
  output_path_ = output_path;
  const int out = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    problem = output_path + " cannot be written: " + std::strerror(errno);
    return false;
  }
  // Taken before the fork, so that the child can tell whether its parent is still the demo.
  const pid_t parent = ::getpid();
  std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
  pid_ = ::fork();
  if (pid_ < 0) {
    problem = std::string("fork failed: ") + std::strerror(errno);
    ::close(out);
    return false;
  }
  // start() has returned true in the parent by the time anything fails here, so such failures show
  // only as exit status 125, 126 or 127.
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The demo may have ended between the fork and the line above.
    if (::getppid() != parent) ::_exit(125);
    // An ignored signal stays ignored across execv, and the demo ignores SIGPIPE.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    ::execv(program.c_str(), argv.data());
    const char why[] = "the server program cannot be run\n";
    [[maybe_unused]] const ssize_t n = ::write(2, why, sizeof why - 1);
    ::_exit(127);
  }
  ::close(out);
  return true;
}

std::optional<int> ServerChild::exited() {
  // A child can be collected only once, so the first status found is kept for all later calls.
  if (status_ || pid_ <= 0) return status_;
  int st = 0;
  if (::waitpid(pid_, &st, WNOHANG) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return status_;
}

void ServerChild::signal(int sig) {
  // The pid test matters: kill with -1, the value before a start, would signal every process it
  // may reach.
  if (pid_ > 0 && !exited()) ::kill(pid_, sig);
}

std::vector<std::string> ServerChild::new_lines() {
  std::vector<std::string> lines;
  const int fd = ::open(output_path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return lines;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(read_to_));
    if (n <= 0) break;
    read_to_ += static_cast<size_t>(n);
    partial_.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // After "ab\ncd" the line "ab" is handed out, while "cd" waits in partial_ for its line end.
  size_t start = 0;
  for (size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(partial_.substr(start, end - start));
    recent_.push_back(lines.back());
  }
  partial_.erase(0, start);
  if (recent_.size() > kRecentLines) recent_.erase(recent_.begin(), recent_.end() - kRecentLines);
  return lines;
}

std::vector<std::string> ServerChild::last_lines(size_t count) const {
  const size_t from = recent_.size() > count ? recent_.size() - count : 0;
  std::vector<std::string> out(recent_.begin() + static_cast<std::ptrdiff_t>(from), recent_.end());
  // An unfinished line is added only if there is room, so the result never exceeds count.
  if (!partial_.empty() && out.size() < count) out.push_back(partial_);
  return out;
}
