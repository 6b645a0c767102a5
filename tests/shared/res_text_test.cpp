#include "shared/res_text.h"

#include <gtest/gtest.h>

#include "platform/edition.h"

class ResTextTest : public ::testing::Test {
protected:
  void TearDown() override { set_edition(1); }
};

TEST_F(ResTextTest, FirstEditionShowsNothing) {
  set_edition(1);
  EXPECT_EQ(GetResText(ResText::VersionLabel), "");
  EXPECT_EQ(DecryptResText(EncryptResText("x", "k"), "k"), "");
}

TEST_F(ResTextTest, SecondEditionDeciphersTheStoredTexts) {
  set_edition(2);
  const struct {
    ResText which;
    const char* plain;
  } cases[] = {{ResText::About1, "Korvane world server"},
               {ResText::StartLine1, "Korvane world server, second edition"},
               {ResText::StartLine5, "Plug-ins: loading start procedures"},
               {ResText::VersionLabel, "Korvane 0.1 (second edition)"},
               {ResText::IPLocationProcName, "KorvaneIPLocation"}};
  for (const auto& c : cases) EXPECT_EQ(GetResText(c.which), c.plain);
}

TEST_F(ResTextTest, AnyFailureGivesTheEmptyText) {
  set_edition(2);
  const std::string good = EncryptResText("hello", "key");
  EXPECT_EQ(DecryptResText(good, "key"), "hello");
  EXPECT_EQ(DecryptResText(good, "other key"), "");
  EXPECT_EQ(DecryptResText("not base64 !!", "key"), "");
  EXPECT_EQ(DecryptResText(good.substr(0, good.size() - 4), "key"), "");
  EXPECT_EQ(DecryptResText("", "key"), "");
}
