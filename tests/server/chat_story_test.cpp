// Chat from end to end with three scripted clients on the sample world: speech heard in view in
// the speaker's colour, a shout heard within its reach, a whisper, a flood muted while another
// player's walks are still answered, and a password set by chat that nobody hears and the saved
// record keeps.
#include <algorithm>
#include <memory>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/human_rcd.h"
#include "shared/message_texts.h"
#include "shared/run_lock.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmHear = 40;      // speech and shouts
constexpr uint16_t kSmWhisper = 103;

class ChatStoryTest : public ClientWorldTest {
protected:
  static ScriptedClient::Options options(const std::string& account, const std::string& name, int n) {
    ScriptedClient::Options o = second_client();
    o.account = account;
    o.character = name;
    o.session_no = 700 + n;
    o.socket = 8 + n;
    o.gate_session = static_cast<uint16_t>(4 + n);
    return o;
  }
  void put(const std::string& account, const std::string& name, uint16_t level) {
    put_character(account, name, [&](THumanRcd& r) {
      r.sMapName = "0";
      r.nCurrX = 20;
      r.nCurrY = 24;
      r.wLevel = level;
    });
  }
  static void move_to(TPlayObject* p, int32_t x, int32_t y) {
    if (p->PEnvir->MoveToMovingObject(p->nCurrX, p->nCurrY, p, x, y, true) != 1) return;
    p->nCurrX = x;
    p->nCurrY = y;
  }
  // A direction in which the player's next cell is open and empty.
  static uint8_t free_direction(const std::string& name) {
    static constexpr int kDx[] = {0, 1, 1, 1, 0, -1, -1, -1}, kDy[] = {-1, -1, 0, 1, 1, 1, 0, -1};
    ScopedLock lock(RunLock);
    TPlayObject* p = UserEngine->GetPlayObject(name);
    for (uint8_t d = 0; p && d < 8; ++d)
      if (p->PEnvir->CellIsWalkable(p->nCurrX + kDx[d], p->nCurrY + kDy[d], false)) return d;
    return 0;
  }
  // The texts of the messages of an ident the client received.
  static std::vector<std::string> heard(const ScriptedClient& c, uint16_t ident, const std::string& part) {
    std::vector<std::string> out;
    for (const ClientMessage& m : c.received())
      if (m.ident() == ident && m.body.find(part) != std::string::npos) out.push_back(m.body);
    return out;
  }
  // The same, once one such message has come (or ten seconds went by): a line reaches the
  // others in the world passes after it was said, later on a loaded machine.
  static std::vector<std::string> heard_when_come(ScriptedClient& c, uint16_t ident, const std::string& part) {
    c.wait_for([&](const ClientMessage& m) { return m.ident() == ident && m.body.find(part) != std::string::npos; },
               10000);
    return heard(c, ident, part);
  }
  static bool told(ScriptedClient& c, const std::string& text) {
    return c
        .wait_for([&](const ClientMessage& m) {
          return m.ident() == peers::kSmSysMessage && m.body.find(text) != std::string::npos;
        })
        .has_value();
  }
  void play_all(int ms) {
    loop.advance(clock, ms, 10);
    for (ScriptedClient* c : {a_.get(), b_.get(), c_.get()}) c->collect();
  }

  std::unique_ptr<ScriptedClient> a_, b_, c_;
};

TEST_F(ChatStoryTest, ThreePlayersSpeakShoutWhisperFloodAndSetAPassword) {
  boot();
  put("acc", "Hero", 40);
  put("acc2", "Mate", 10);
  put("acc3", "Far", 10);
  a_ = std::make_unique<ScriptedClient>(gate, login_server, db, ScriptedClient::Options{});
  b_ = std::make_unique<ScriptedClient>(gate, login_server, db, options("acc2", "Mate", 0));
  c_ = std::make_unique<ScriptedClient>(gate, login_server, db, options("acc3", "Far", 1));
  ASSERT_TRUE(a_->enter());
  ASSERT_TRUE(b_->enter());
  ASSERT_TRUE(c_->enter());
  ScriptedClient& a = *a_;
  ScriptedClient& b = *b_;
  ScriptedClient& c = *c_;
  {
    // Far stands out of view of Hero but within a shout's reach (the map is 40 by 40).
    ScopedLock lock(RunLock);
    TPlayObject* far = UserEngine->GetPlayObject("Far");
    TPlayObject* hero = UserEngine->GetPlayObject("Hero");
    ASSERT_TRUE(far && hero);
    hero->Ability.Level = 40;  // above CanShoutMsgLevel
    const int32_t hx = hero->nCurrX, hy = hero->nCurrY;
    const int32_t view = Config.nSendRefMsgRange;
    const auto apart = [&] { return std::max(std::abs(far->nCurrX - hx), std::abs(far->nCurrY - hy)); };
    for (int x = 0; x < far->PEnvir->nWidth && apart() <= view; ++x)
      for (int y = 0; y < far->PEnvir->nHeight && apart() <= view; ++y)
        if (std::max(std::abs(x - hx), std::abs(y - hy)) > view && far->PEnvir->CellIsWalkable(x, y, false))
          move_to(far, x, y);
    ASSERT_GT(apart(), view);
  }
  play_all(4000);

  a.say("hello all", 77);
  play_all(500);
  const auto spoken = b.wait_for([](const ClientMessage& m) { return m.ident() == kSmHear; });
  ASSERT_TRUE(spoken);
  EXPECT_EQ(spoken->body, "Hero:hello all");
  EXPECT_EQ(spoken->msg.wParam1 & 0xFF, 77);
  EXPECT_TRUE(heard(c, kSmHear, "hello all").empty());

  play_all(4000);
  a.say("!gather");
  play_all(500);
  EXPECT_EQ(heard_when_come(b, kSmHear, "gather"), std::vector<std::string>{"(!)Hero: gather"});
  EXPECT_EQ(heard_when_come(c, kSmHear, "gather"), std::vector<std::string>{"(!)Hero: gather"});

  play_all(4000);
  a.say("/Mate psst");
  play_all(500);
  EXPECT_EQ(heard_when_come(b, kSmWhisper, "psst"), std::vector<std::string>{"Hero=> psst"});

  // A thousand lines in a second: two are heard, the third mutes; the others still walk.
  play_all(4000);
  a.forget();
  for (int i = 0; i < 1000; ++i) {
    a.say("flood");
    if (i % 100 == 0) loop.advance(clock, 100, 10);
  }
  b.walk(free_direction("Mate"));
  ASSERT_TRUE(b.wait_text("+GOOD/", 10000));
  play_all(1000);
  EXPECT_EQ(heard(b, kSmHear, "flood").size(), 2u);
  const std::vector<std::string> lines = a.system_lines();
  const std::string mute = StringIniTexts.sYouCanotDisableSayMsg.format(1);
  const auto notice =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(mute) != std::string::npos; });
  ASSERT_NE(notice, lines.end());
  ASSERT_NE(notice + 1, lines.end());
  EXPECT_NE((notice + 1)->find(StringIniTexts.sYouIsDisableSendMsg.text()), std::string::npos);

  // The mute ends after a minute; the password is set by chat and heard by nobody.
  play_all(61000);
  Config.boPasswordLockSystem = true;
  a.forget();
  a.say("@SetPassword");
  ASSERT_TRUE(a.wait_for(peers::kSmPasswordPrompt));
  ASSERT_TRUE(told(a, StringIniTexts.sStorageSetPassword.text()));
  a.say("Pass1");
  ASSERT_TRUE(a.wait_for(peers::kSmPasswordPrompt));
  ASSERT_TRUE(told(a, StringIniTexts.sReSetPassword.text()));
  a.say("Pass1");
  ASSERT_TRUE(told(a, StringIniTexts.sReSetPasswordOK.text()));
  play_all(500);
  EXPECT_TRUE(heard(b, kSmHear, "Pass1").empty());
  EXPECT_TRUE(heard(a, kSmHear, "Pass1").empty());

  a.log_out();
  ASSERT_TRUE(gate.wait_until(
      [&] {
        for (const auto& r : db.requests_of(1010)) {
          THumanRcd rec;
          if (DecodeHumanRcd(r.record, rec) && rec.sCharName.str() == "Hero") return true;
        }
        return false;
      },
      10000));
  THumanRcd stored;
  for (const auto& r : db.requests_of(1010)) {
    THumanRcd rec;
    if (DecodeHumanRcd(r.record, rec) && rec.sCharName.str() == "Hero") stored = rec;
  }
  EXPECT_EQ(stored.sStoragePwd.str(), "Pass1");
}

}  // namespace
