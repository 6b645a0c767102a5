// The program body: checks the command line, takes the working directory for this copy, sets the
// edition, creates the main window and its web console on the main thread's event loop and runs
// the loop until the window closes. The exit status is 0 after an ordinary close, 1 when start-up
// failed or the directory is in use, 2 for a command line that is not understood.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "admin/config_pages.h"
#include "admin/view_pages.h"
#include "admin/web_console.h"
#include "platform/edition.h"
#include "platform/event_loop.h"
#include "platform/fatal_signals.h"
#include "platform/folder_lock.h"
#include "server/engine_procs.h"
#include "server/frm_main.h"
#include "shared/game_routines.h"
#include "shared/script_decode.h"
#include "shared/text_routines.h"

namespace {

// Every file the server writes lives in its working directory; two copies there would share them.
constexpr const char* kLockFile = "Korvane.lock";

// The three arguments are numbers: the controlling program's socket, the window's left and top.
bool command_line_understood(const std::vector<std::string>& args) {
  if (args.size() > 3) return false;
  int64_t value = 0;
  for (const std::string& a : args)
    if (!TryStrToInt64(a, value)) return false;
  return true;
}

std::string program_name(const char* argv0) {
  const std::string name = std::filesystem::path(argv0 ? argv0 : "korvane").filename().string();
  return name.empty() ? "korvane" : name;
}

std::string working_directory() {
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  return ec ? "." : cwd;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!command_line_understood(args)) {
    std::fprintf(stderr,
                 "usage: %s [controller-socket [left top]]\n"
                 "  controller-socket  descriptor of the controlling program's datagram socket (0: none)\n"
                 "  left top           position of the main window (-1: where it was designed)\n"
                 "The server runs in the working directory, which holds its configuration and data.\n",
                 program_name(argc > 0 ? argv[0] : nullptr).c_str());
    return 2;
  }

  FolderLock lock;
  int64_t holder = 0;
  std::string problem;
  switch (lock.Take(kLockFile, holder, problem)) {
    case FolderLock::Result::Taken: break;
    case FolderLock::Result::HeldByOther: {
      const std::string who = holder > 0 ? "process " + std::to_string(holder) : std::string("another process");
      std::fprintf(stderr, "the folder %s is in use by %s (%s); this copy stops\n", working_directory().c_str(),
                   who.c_str(), kLockFile);
      return 1;
    }
    case FolderLock::Result::Failed:
      std::fprintf(stderr, "cannot lock %s in %s: %s; the server stops\n", kLockFile, working_directory().c_str(),
                   problem.c_str());
      return 1;
  }

  set_edition(KORVANE_EDITION);
  // A fatal signal in a plug-in's code is named in the main log before the process ends.
  InstallFatalSignalReport();
  init_shared_unit();
  RegisterDeCryptStringProc();
  RegisterEngineProcs();

  EventLoop loop;
  TFrmMain form(loop);
  form.Status.echo = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  form.on_closed = [&loop] { loop.stop(); };
  // The console stands in for the window: it starts once the configuration is loaded and
  // shows everything from the first line of the load chain on.
  RegisterConfigPages();
  RegisterViewPages();
  WebConsole console(form, DefaultWebDir(), "WebConsole.key");
  // A server whose operator cannot reach it is of no use: a console that cannot start ends the start.
  form.on_init_server = [&console] {
    return console.Start() ? std::string() : "the web console cannot start: " + console.Failure();
  };
  form.WatchSignals();
  form.FormCreate(args);
  loop.run();
  return form.ExitStatus();
}
