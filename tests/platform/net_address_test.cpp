// Peer addresses compared with the addresses of a setting, as addresses rather than texts.
#include <gtest/gtest.h>

#include "platform/net_address.h"

namespace {

// An IPv4 address mapped into IPv6 matches its plain form and ::1 its long form, which a
// comparison of texts would miss. Input that does not parse as an address matches nothing, not
// even itself.
TEST(NetAddress, AddressesCompareAsAddresses) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1", true},     {"::ffff:127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.2", false},    {"localhost", "localhost", false},  // names are no addresses
      {"", "", false},                      {"::1", "0:0:0:0:0:0:0:1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(same_address(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(NetAddress, AListIsCutAtBlanksCommasAndSemicolons) {
  struct Case {
    const char* list;
    bool listed;
  };
  const Case cases[] = {{"10.0.0.5", true},      {"127.0.0.1, 10.0.0.5", true}, {"127.0.0.1;10.0.0.5", true},
                        {"\t10.0.0.5 ", true},    {"10.0.0.50", false},          {"", false},
                        {"host 10.0.0.", false}, {" , ;", false}};
  for (const Case& c : cases) EXPECT_EQ(address_listed("10.0.0.5", c.list), c.listed) << c.list;
  // Two equal texts still do not match when neither is an address.
  EXPECT_FALSE(address_listed("not an address", "not an address"));
}

}  // namespace
