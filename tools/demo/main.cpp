// korvane-demo: the server on a world copy with stand-ins for its peers and a crowd of scripted
// players (see demo_run.h). scripts/demo.sh builds it and runs it on build/demo-run/.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "demo_run.h"

namespace {

// A count and not a flag, because run_demo treats a second signal differently from the first.
volatile std::sig_atomic_t g_stops = 0;

void on_stop(int) { g_stops = g_stops + 1; }

int usage(const char* why) {
  std::fprintf(stderr,
               "%s\n"
               "usage: korvane-demo --folder DIR --server PROGRAM [--players N] [--seconds S] [--stay S]\n"
               "                    [--ports BASE]\n"
               "  --players N    scripted players in the crowd (1 to 1000; 20 by default)\n"
               "  --seconds S    stop after S seconds (0, the default: at Ctrl-C or SIGTERM)\n"
               "  --stay S       a player stays about S seconds, then logs out and in again (120 by default)\n"
               "  --ports BASE   the gate port, then the database, login, inter-server, log-server and\n"
               "                 console ports one above the other (27000 by default; 0: any free ports)\n",
               why);
  return 2;
}

// A whole decimal number in [low, high].
bool number(const char* text, int low, int high, int& out) {
  // strtol sets errno only on failure, so it is cleared first to catch overflow. Empty text and
  // trailing characters, as in "12x", are refused too, and out keeps its old value.
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  DemoOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes exactly one value, so the loop moves on by two arguments each time.
    if (i + 1 >= argc) return usage(("no value after " + arg).c_str());
    const char* value = argv[++i];
    // The highest base allowed is 65536 - 6 = 65530, whose sixth port is 65535. Bases 1 to 1023
    // are refused although 0 is accepted.
    bool ok = true;
    if (arg == "--folder") o.folder = value;
    else if (arg == "--server") o.server = value;
    else if (arg == "--players") ok = number(value, 1, 1000, o.players);
    else if (arg == "--seconds") ok = number(value, 0, 100000000, o.seconds);
    else if (arg == "--stay") ok = number(value, 2, 86400, o.stay_seconds);
    else if (arg == "--ports") ok = number(value, 0, 65536 - kDemoPortCount, o.base_port) && (o.base_port == 0 || o.base_port >= 1024);
    else return usage(("unknown option " + arg).c_str());
    if (!ok) return usage(("not a value for " + arg + ": " + value).c_str());
  }
  if (o.folder.empty() || o.server.empty()) return usage("--folder and --server are needed");
  std::error_code ec;
  // Made absolute before prepare and the child change directory, or relative paths would then
  // point elsewhere.
  o.folder = std::filesystem::absolute(o.folder, ec).lexically_normal().string();
  o.server = std::filesystem::absolute(o.server, ec).lexically_normal().string();
  // A folder given as "run/" becomes "run", since in_folder adds its own slash.
  if (!o.folder.empty() && o.folder.back() == '/') o.folder.pop_back();

  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  // Writing to a connection the other side closed then gives an error instead of ending the demo.
  std::signal(SIGPIPE, SIG_IGN);
  return run_demo(o, g_stops);
}
