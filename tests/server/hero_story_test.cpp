// A hero companion from end to end, on the sample world with the scripted peers: the test makes a
// hero beside its logged-in master as the master's call would; the master's client sees it, it
// follows the master as it walks, it kills a weak monster in attack mode and the client is told
// its experience; when the master logs out the hero's saved record holds that experience.
#include <cstdlib>
#include <optional>
#include <string>

#include "actors/actor_ref.h"
#include "client_world_fixture.h"
#include "creatures/hero_object.h"
#include "engine/hero_rules.h"
#include "engine/user_engine.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmRun = 13;       // an actor ran two cells
constexpr uint16_t kSmHeroExp = 5048;  // the hero's experience: w1/w2 the amount gained
constexpr uint32_t kHeroExpAtStart = 100;
constexpr uint16_t kWoodenSword = 11;  // the sample world's 木剑

class HeroStoryTest : public ClientWorldTest {
protected:
  void play(ScriptedClient& client, int ms) {
    loop.advance(clock, ms, 10);
    client.collect();
  }
  static bool near(const TBaseObject& a, const TBaseObject& b, int cells) {
    return std::abs(a.nCurrX - b.nCurrX) <= cells && std::abs(a.nCurrY - b.nCurrY) <= cells;
  }
};

TEST_F(HeroStoryTest, AHeroBesideItsMasterIsSeenFollowsFightsAndIsSavedWithItsExperience) {
  boot();
  put_character("acc", "Master", [](THumanRcd& r) {
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.sMapName = "1";
    // Away from every generation point of the field.
    r.nCurrX = 25;
    r.nCurrY = 30;
    r.btJob = 0;
    r.wLevel = 40;
    r.wHP = r.wMaxHP = 400;
    r.sHeroName = "Buddy";
  });
  ScriptedClient client(gate, login_server, db, [] {
    ScriptedClient::Options o;
    o.character = "Master";
    return o;
  }());
  ASSERT_TRUE(client.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Master");
  ASSERT_NE(player, nullptr);
  Config.nHealthFillTime = 1 << 30;

  // The hero's record as the database server gave it: one that played before.
  THumanRcd record;
  record.sCharName = "Buddy";
  record.sHomeMap = "1";
  record.btJob = 0;
  record.btGender = 0;
  record.wLevel = 30;
  record.UseItems[1].MakeIndex = 5001;  // a wooden sword in its hand
  record.UseItems[1].wStdIdx = kWoodenSword;
  record.UseItems[1].Dura = record.UseItems[1].DuraMax = 4000;
  record.dwExp = kHeroExpAtStart;
  record.wHP = record.wMaxHP = 300;
  TBaseObject* made = HeroRules().MakeHero(*player, record);
  ASSERT_NE(made, nullptr);
  auto* hero = dynamic_cast<THeroObject*>(made);
  ASSERT_NE(hero, nullptr);
  player->MyHero = hero;
  HeroRules().HeroLogin(*hero);
  EXPECT_EQ(hero->boUnseen, 0);
  const int32_t hero_id = IdentityParam(hero->Ident());
  const auto about_hero = [&](uint16_t ident) {
    return [&, ident](const ClientMessage& m) { return m.ident() == ident && m.msg.nId == hero_id; };
  };

  // The master's client sees its hero.
  std::optional<ClientMessage> seen;
  for (int i = 0; i < 20 && !seen; ++i) {
    play(client, 500);
    seen = client.wait_for(about_hero(peers::kSmTurn), 10);
  }
  ASSERT_TRUE(seen) << ::testing::PrintToString(client.idents());

  // The hero takes its place behind the master; the master walks on the way it faces, and the
  // hero walks after it, the client seeing it step.
  const auto behind_master = [&] {
    int32_t bx = 0, by = 0;
    player->GetBackPosition(bx, by);
    return std::abs(hero->nCurrX - bx) <= 1 && std::abs(hero->nCurrY - by) <= 1;
  };
  for (int i = 0; i < 40 && !behind_master(); ++i) play(client, 250);
  ASSERT_TRUE(behind_master()) << hero->nCurrX << "," << hero->nCurrY;
  client.forget();
  const uint8_t ahead = player->btDirection;
  const int32_t start_x = player->nCurrX, start_y = player->nCurrY;
  for (int step = 0; step < 4; ++step) {
    play(client, Config.nWalkIntervalTime + 50);
    client.walk(ahead);
    ASSERT_TRUE(client.wait_text("+GOOD/"));
  }
  ASSERT_EQ(std::max(std::abs(player->nCurrX - start_x), std::abs(player->nCurrY - start_y)), 4);
  for (int i = 0; i < 40 && !behind_master(); ++i) play(client, 250);
  EXPECT_TRUE(behind_master()) << hero->nCurrX << "," << hero->nCurrY;
  bool stepped = false;
  for (const auto& m : client.received())
    if ((m.ident() == peers::kSmWalk || m.ident() == kSmRun) && m.msg.nId == hero_id) stepped = true;
  EXPECT_TRUE(stepped) << ::testing::PrintToString(client.idents());

  // A weak wolf beside the hero: it takes on the hero or its master, and the hero in attack mode
  // takes it on and kills it; the client is told what the hero gained.
  int32_t fx = 0, fy = 0;
  hero->GetFrontPosition(fx, fy);
  TBaseObject* wolf = UserEngine->SpawnMonsterByName("1", fx, fy, "恶狼"_gbk);
  ASSERT_NE(wolf, nullptr);
  wolf->WAbility.HP = 1;
  hero->btHeroMode = 1;
  client.forget();
  std::optional<ClientMessage> exp;
  for (int i = 0; i < 80 && !exp; ++i) {
    play(client, 250);
    exp = client.wait_for(kSmHeroExp, 10);
  }
  ASSERT_TRUE(exp) << ::testing::PrintToString(client.idents());
  const uint32_t gained = static_cast<uint32_t>(exp->msg.wParam1) | (static_cast<uint32_t>(exp->msg.wParam2) << 16);
  EXPECT_GT(gained, 0u);
  const uint32_t hero_exp = hero->Ability.Exp;
  EXPECT_EQ(hero_exp, kHeroExpAtStart + gained);

  // The master leaves: its hero is saved with it, the experience kept.
  const size_t saves_before = db.request_count(1011);
  client.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1011) > saves_before; }, 10000));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1011).back().record, stored));
  EXPECT_EQ(stored.sCharName.str(), "Buddy");
  EXPECT_EQ(stored.dwExp, hero_exp);
  EXPECT_EQ(stored.sMasterName.str(), "Master");
}

}  // namespace
