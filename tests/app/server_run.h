#pragma once
// A scratch copy of the sample world for the program tests, set up so that runs never take a
// fixed port of the machine: the gate, web console and inter-server ports are 0 (the server logs
// the ones it got), the database and login servers are sockets of the test (refusing, or
// listening when a test wants the link to stand), and game-event datagrams go to the discard port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/ini.h"
#include "server_process.h"
#include "support/work_dir.h"

// A TCP socket bound to 127.0.0.1 on a port the system picks; -1 on failure.
inline int bound_tcp_socket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

class ServerRun : public ::testing::Test {
protected:
  explicit ServerRun(WorkDir::Contents contents = WorkDir::Contents::SampleWorld) : world(contents) {
    db_socket = bound_tcp_socket(db_port);
    login_socket = bound_tcp_socket(login_port);
    if (contents != WorkDir::Contents::SampleWorld) return;
    TIniFile setup(".\\!Setup.txt");
    setup.WriteInteger("Server", "GatePort", 0);
    setup.WriteInteger("Server", "WebPort", 0);
    setup.WriteInteger("Server", "MsgSrvPort", 0);
    setup.WriteInteger("Server", "IDSPort", login_port);
    setup.WriteInteger("Server", "DBPort", db_port);
    setup.WriteInteger("Server", "LogServerPort", 9);
  }
  ~ServerRun() override {
    if (db_socket >= 0) ::close(db_socket);
    if (login_socket >= 0) ::close(login_socket);
  }

  // The database server's socket starts taking connections.
  void database_server_runs() { ASSERT_EQ(::listen(db_socket, 8), 0); }
  // The login server's socket starts taking connections.
  void login_server_runs() { ASSERT_EQ(::listen(login_socket, 8), 0); }

  // The main log file of the run (there is one a minute; a run of a test has one or two).
  std::string main_log() const {
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(world.file("Log")))
      all += world.read("Log/" + e.path().filename().string());
    return all;
  }

  WorkDir world;
  int db_port = 0;
  int db_socket = -1;
  int login_port = 0;
  int login_socket = -1;
};
