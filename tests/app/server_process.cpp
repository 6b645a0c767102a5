/*
 * Runs a program as a child process whose standard output and error go to one file in a new
 * temporary directory, and learns about it by polling. The constructor forks, and the other
 * methods work from the process id and that file. wait_exit is the one method that stores the exit
 * status; once it is set, signal, rss_kb and the destructor leave the process id alone.
 * wait_output calls wait_exit(0) on each turn, so a wait for text also notices that the process
 * has ended.
 */
#include "server_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

std::string server_program() { return KORVANE_SERVER; }

ServerProcess::ServerProcess(const std::string& dir, const std::vector<std::string>& args,
                             const std::vector<std::string>& env, const std::string& program) {
  std::vector<std::string> env_text = env;
  std::string tmpl = (fs::temp_directory_path() / "korvane-out-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  out_dir_ = tmpl;
  out_path_ = out_dir_ + "/output.txt";
  const int out = ::open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot create " + out_path_);
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // These pointers lead into argv_text, which must not change after this, and execv needs the null
  // at the end.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    // putenv keeps the pointer instead of copying the text, so the entries must stay in place
    // until execv; env_text is a writable copy for that reason.
    for (std::string& e : env_text) ::putenv(e.data());
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out);
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
  std::error_code ec;
  fs::remove_all(out_dir_, ec);
}

std::optional<int> ServerProcess::wait_exit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!status_) {
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

void ServerProcess::signal(int sig) {
  // After waitpid has collected the child, the system may give its id to another process, so a
  // stored status blocks the signal.
  if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

std::string ServerProcess::output() const {
  std::ifstream in(out_path_, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ServerProcess::wait_output(const std::string& text, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (output().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    // The process may have written the text between the search above and its end, so the file is
    // read once more before the answer is false.
    if (wait_exit(0)) return output().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int ServerProcess::count(const std::string& text) const {
  const std::string out = output();
  int n = 0;
  for (size_t pos = out.find(text); pos != std::string::npos; pos = out.find(text, pos + text.size())) ++n;
  return n;
}

long ServerProcess::rss_kb() const {
  if (status_) return 0;
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

int gate_port_in(const std::string& output) {
  const std::string head = "游戏网关端口(127.0.0.1:";
  const size_t at = output.find(head);
  if (at == std::string::npos) return 0;
  const size_t close = output.find(")已打开...", at);
  if (close == std::string::npos) return 0;
  try {
    // stoi throws when no number stands between the two markers, and the caller then gets 0, as
    // for a missing line.
    return std::stoi(output.substr(at + head.size(), close - at - head.size()));
  } catch (...) {
    return 0;
  }
}
