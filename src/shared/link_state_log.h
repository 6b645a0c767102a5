#pragma once
// What the operator is told of a link to another server that connects and reconnects by itself
// (the database server, the login server, the other world servers): one line when it cannot
// connect or is lost, with the address and why, and one when it stands again, never a line for
// every retry. The lines go through the log limiter, so a link that flaps cannot flood the log.
#include <cstdint>
#include <string>
#include <string_view>

class LinkStateLog {
public:
  // name: what the link reaches, as the lines name it ("database server").
  explicit LinkStateLog(std::string name);

  // A connect failed or the link was lost. Only the first of a row says so.
  void Down(std::string_view address, int port, std::string_view why);
  // The link stands; says so when it was down.
  void Up(std::string_view address, int port);
  bool IsDown() const { return down_; }

private:
  std::string name_;
  bool down_ = false;
  bool was_up_ = false;
  int64_t down_tick_ = 0;
};
