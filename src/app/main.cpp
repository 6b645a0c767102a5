// The program body: sets the edition, creates the main window and its web console on the main
// thread's event loop and runs the loop until the window closes.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "admin/web_console.h"
#include "platform/edition.h"
#include "platform/event_loop.h"
#include "server/frm_main.h"
#include "shared/game_routines.h"
#include "shared/script_decode.h"

int main(int argc, char** argv) {
  set_edition(KORVANE_EDITION);
  init_shared_unit();
  RegisterDeCryptStringProc();
  std::vector<std::string> args(argv + 1, argv + argc);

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
  WebConsole console(form, DefaultWebDir(), "WebConsole.key");
  form.on_init_server = [&console] { console.Start(); };
  form.WatchSignals();
  form.FormCreate(args);
  loop.run();
  return 0;
}
