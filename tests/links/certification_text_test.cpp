// The certification text of a client's first message: cut, decoded, split and checked.
#include <gtest/gtest.h>

#include "links/session_certification.h"
#include "peers/scripted_gate.h"
#include "shared/codec.h"

namespace {

// Wraps a plain text as a client sends it, from "#1" to "!", so that each case can spoil one part
// of an otherwise valid message. GetCertification is then called directly, with no gate or server.
std::string coded(const std::string& plain) { return "#1" + EncodeString(plain) + "!"; }

TEST(CertificationText, TheFiveFieldsAreTakenFromAValidText) {
  TCertificationText c;
  // The helper of the scripted gate and the parser have to agree on the order: account, character,
  // session number, version, flag.
  ASSERT_TRUE(GetCertification(peers::certification_text("acc", "Hero", 12345, 20080101, false), c));
  EXPECT_EQ(c.sAccount, "acc");
  EXPECT_EQ(c.sChrName, "Hero");
  EXPECT_EQ(c.nSessionNo, 12345);
  EXPECT_EQ(c.nClientVersion, 20080101);
  EXPECT_FALSE(c.boCertFlag);
}

TEST(CertificationText, TextsAreCheckedAsTheyDecode) {
  std::string below_60 = coded("**acc/Hero/5/0/0");
  // Index 5 lies past "#1", inside the coded part. '0' is 48 in ASCII, below the lowest character
  // of the code, so the whole text is refused.
  below_60[5] = '0';  // not a character of the code
  struct Case {
    const char* what;
    std::string text;
    bool valid;
    std::string account = {}, chr = {};
    // The defaults let refused cases leave out the fields, which are never compared for them.
    int32_t session = 0, version = 0;
    // Only "0" clears the flag: "1", "x" and a missing field all set it. A missing version reads
    // 0.
    bool flag = false;
  } cases[] = {
      {"valid", coded("**acc/Hero/5/7/0"), true, "acc", "Hero", 5, 7, false},
      {"flag 1", coded("**acc/Hero/5/7/1"), true, "acc", "Hero", 5, 7, true},
      {"any other flag", coded("**acc/Hero/5/7/x"), true, "acc", "Hero", 5, 7, true},
      {"names trimmed", coded("** acc / Hero /5/7/0"), true, "acc", "Hero", 5, 7, false},
      {"version and flag missing", coded("**acc/Hero/5"), true, "acc", "Hero", 5, 0, true},
      {"text after the mark", coded("**acc/Hero/5/7/0") + "junk", true, "acc", "Hero", 5, 7, false},
      {"session number 2", coded("**acc/Hero/2/7/0"), true, "acc", "Hero", 2, 7, false},
      {"session number 1", coded("**acc/Hero/1/7/0"), false},
      {"session number no number", coded("**acc/Hero/x5/7/0"), false},
      {"no **", coded("acc/Hero/5/7/0"), false},
      {"one *", coded("*acc/Hero/5/7/0"), false},
      {"no !", "#1" + EncodeString("**acc/Hero/5/7/0"), false},
      {"no #", EncodeString("**acc/Hero/5/7/0") + "!", false},
      {"! before #", "!#1" + EncodeString("**acc/Hero/5/7/0"), false},
      {"empty account", coded("**/Hero/5/7/0"), false},
      {"blank account", coded("**  /Hero/5/7/0"), false},
      {"empty character", coded("**acc//5/7/0"), false},
      {"only **", coded("**"), false},
      {"nothing coded", "#1!", false},
      {"characters below 60", below_60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCertificationText got;
    // Stops at a wrong verdict, as the fields would then mean nothing.
    ASSERT_EQ(GetCertification(c.text, got), c.valid);
    // What a refused text leaves in the result is not checked, so callers should not rely on it.
    if (!c.valid) continue;
    EXPECT_EQ(got.sAccount, c.account);
    EXPECT_EQ(got.sChrName, c.chr);
    EXPECT_EQ(got.nSessionNo, c.session);
    EXPECT_EQ(got.nClientVersion, c.version);
    EXPECT_EQ(got.boCertFlag, c.flag);
  }
}

}  // namespace
