// A signed-in client that floods the world with every kind of request, sound and broken: the
// log grows by a bounded amount, whatever the client sends, and says how much it held back.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "client_run.h"
#include "shared/codec.h"
#include "shared/logs.h"

namespace {

// Every request a client may send, the numbers the world answers nothing to, and a few of the
// world's own notice numbers.
constexpr uint16_t kRequests[] = {
    0,    1,    80,   81,   82,   999,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010, 1011, 1012,
    1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030,
    1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1105, 2006, 2007,
    3009, 3010, 3011, 3012, 3013, 3014, 3015, 3016, 3017, 3018, 3019, 3024, 3025, 3030, 3036, 3037, 3038, 3500,
    4004, 4005, 4006, 5000, 5002, 5006, 5007, 5008, 5009, 5010, 5011, 5012, 5013, 5014, 5023, 5024, 5029, 5031,
    5043, 5052, 5055, 5058, 9999, 10002, 10010, 10148, 20000, 65535};
constexpr int kEach = 500;

class ClientFloodTest : public ClientRun {};

size_t lines_in(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(ClientFloodTest, EveryRequestKindFloodedGrowsTheLogByABoundedAmount) {
  start_server();
  peers::ScriptedClient hero(gate, login, db, {});
  enter(hero);
  hero.run_for(1000);
  // The objects the client knows: itself and what it saw around it. Requests name them, a
  // position beside the client, or nothing the world knows.
  std::vector<int32_t> names{hero.id(), static_cast<int32_t>((static_cast<uint32_t>(hero.y()) << 16) |
                                                             static_cast<uint32_t>(hero.x() + 1))};
  for (const peers::ClientMessage& m : hero.received())
    if (m.has_header && m.msg.nId != 0 && std::find(names.begin(), names.end(), m.msg.nId) == names.end())
      names.push_back(m.msg.nId);
  gate.keep_data(false);
  flush_wait();
  const size_t bytes_before = logged_bytes();
  const size_t lines_before = lines_in(main_log());

  const auto began = std::chrono::steady_clock::now();
  int sent = 0;
  for (const uint16_t ident : kRequests) {
    for (int i = 0; i < kEach; ++i) {
      const auto p = static_cast<uint16_t>(i * 7919);
      const int32_t named = i % 4 == 3 ? i * 104729 : names[static_cast<size_t>(i) % names.size()];
      const TDefMessage msg = MakeDefMsg(ident, named, p, static_cast<uint16_t>(p ^ 0x5A5A), static_cast<uint16_t>(i));
      // Half without a body, half with a coded text that names nothing.
      hero.send(msg, i % 2 == 0 ? std::string() : EncodeString("@" + std::string(static_cast<size_t>(i % 300), 'x')));
      ++sent;
    }
    gate.run_for(5);
  }
  // The world has taken it all in once it answers a query sent last.
  hero.send(MakeDefMsg(1017, 0, 0, 0, 0));
  gate.keep_data(true);
  ASSERT_TRUE(gate.wait_until([&] { return server->count("more such lines held back") > 0; }, kWaitMs))
      << server->output();
  ASSERT_TRUE(hero.wait_for(1, kWaitMs)) << server->output();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
  flush_wait();
  flush_wait();

  const size_t grown = logged_bytes() - bytes_before;
  const size_t lines = lines_in(main_log()) - lines_before;
  // A few lines a second for each of the few causes the flood touches, and at most one for each
  // request kind: one kind alone sends kEach.
  const size_t allowed = std::min<size_t>(static_cast<size_t>(kLimitedLinesPerSecond + 1) * 4 * (seconds + 3), kEach / 2);
  EXPECT_LT(lines, allowed) << lines << " lines for " << sent << " requests in " << seconds << " s\n"
                            << main_log().substr(main_log().size() > 20000 ? main_log().size() - 20000 : 0);
  EXPECT_LT(grown, 256u * 1024) << grown << " bytes";
  EXPECT_TRUE(server->wait_output("[非法数据] Hero", 5000)) << server->output();
  stop_server();
}

}  // namespace
