// Cutting the login server's text frames out of what arrived, and the frames sent back.
#include <gtest/gtest.h>

#include "links/login_frames.h"

namespace {

// Pins down the text protocol of the login link without a socket: CutLoginFrames() takes finished
// frames out of a receive buffer, MakeLoginFrame() builds outgoing ones, and SplitLoginFields()
// and FitsLoginField() deal with the slash-separated fields inside. The buffer is the only state,
// and the caller carries it from one read to the next.
TEST(LoginFrames, WholeFramesAreCutAndTheIncompleteRestWaits) {
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, std::string>> frames;
    const char* rest;
  } cases[] = {
      {"(1000/acc/5/0/0/1.2.3.4)", {{1000, "acc/5/0/0/1.2.3.4"}}, ""},
      {"(1040/7)(1130/1/2/3/4/5)", {{1040, "7"}, {1130, "1/2/3/4/5"}}, ""},
      // A whole grant and the first half of a count: the grant now, the count later.
      {"(1000/acc/5/0/0/1.2.3.4)(1040/", {{1000, "acc/5/0/0/1.2.3.4"}}, "(1040/"},
      // Text outside the brackets is not a frame.
      {"junk(1040/3)tail", {{1040, "3"}}, "tail"},
      {")(1040/3)", {{1040, "3"}}, ""},
      {"(1040)", {{1040, ""}}, ""},
      {"(abc/1)", {{0, "1"}}, ""},
      {"()(1010/a/9)", {{1010, "a/9"}}, ""},
      {"no frame at all)", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // The string passed in is changed: it keeps only what may still matter. Stray text up to a
    // closing bracket goes, while text after the last frame stays, as tail does. A code that is no
    // number becomes 0, and empty brackets give no frame.
    const std::vector<LoginFrame> got = CutLoginFrames(text);
    ASSERT_EQ(got.size(), c.frames.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].nCode, c.frames[i].first);
      EXPECT_EQ(got[i].sBody, c.frames[i].second);
    }
    EXPECT_EQ(text, c.rest);
  }
}

TEST(LoginFrames, ARestCompletedLaterGivesItsFrameOnce) {
  std::string buffer = "(1000/acc/5/0/0/1.2.3.4)(10";
  EXPECT_EQ(CutLoginFrames(buffer).size(), 1u);
  // The kept (10 and the new 40/12) join to (1040/12), while the grant cut before must not come
  // out again.
  buffer += "40/12)";
  const std::vector<LoginFrame> got = CutLoginFrames(buffer);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].nCode, 1040);
  EXPECT_EQ(got[0].sBody, "12");
  EXPECT_TRUE(buffer.empty());
}

TEST(LoginFrames, OutgoingFramesHaveTheirFixedForms) {
  EXPECT_EQ(MakeLoginFrame(1020, "acc", 12345), "(1020/acc/12345)");
  EXPECT_EQ(MakeLoginFrame(103, "acc", -1), "(103/acc/-1)");
  EXPECT_EQ(MakeLoginFrame(1030, "World", 0, 7), "(1030/World/0/7)");
}

// The second argument is the exact number of fields returned: missing ones are empty, and surplus
// slashes stay in the last.
TEST(LoginFrames, FieldsAreSplitAtEverySlashTheLastTakingTheRest) {
  EXPECT_EQ(SplitLoginFields("a/b", 4), (std::vector<std::string>{"a", "b", "", ""}));
  EXPECT_EQ(SplitLoginFields("a/b/c", 2), (std::vector<std::string>{"a", "b/c"}));
  EXPECT_EQ(SplitLoginFields("/b", 2), (std::vector<std::string>{"", "b"}));
  EXPECT_EQ(SplitLoginFields("", 1), (std::vector<std::string>{""}));
  EXPECT_TRUE(FitsLoginField("North(1"));
  // A slash would start a new field and a closing bracket would end the frame early; an opening
  // bracket does neither.
  EXPECT_FALSE(FitsLoginField("North/1"));
  EXPECT_FALSE(FitsLoginField("North)"));
}

}  // namespace
