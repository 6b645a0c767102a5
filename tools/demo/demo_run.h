#pragma once
// One run of the demo in a folder that holds a copy of the sample world: the stand-in database
// server (its characters kept in a file of the folder) and login server, the real server as a
// child process, one scripted gate and the crowd. It says where everything listens, then one
// line every few seconds with what the crowd did. It stops after the given time, or when
// stops becomes non-zero (a signal): the crowd logs out, their saves are awaited, the server is
// closed in order and waited for, and the stand-ins stop. A second signal while it stops kills
// the server.
#include <csignal>
#include <string>

struct DemoOptions {
  std::string folder;      // the world copy the server runs in
  std::string server;      // the server program
  int players = 20;
  int seconds = 0;         // 0: until a signal
  int stay_seconds = 120;  // about how long a player stays in the world before it logs out and back in
  int base_port = 27000;   // gate, database, login, inter-server, log server, console; 0: any free ports
  int report_seconds = 5;
};

// The ports of a base, in that order, from the base up; none below 1 or above 65535.
constexpr int kDemoPortCount = 6;

// The exit status: 0 when everything ran and stopped as it should, 1 otherwise.
int run_demo(const DemoOptions& options, const volatile std::sig_atomic_t& stops);
