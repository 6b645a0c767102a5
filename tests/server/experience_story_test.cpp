// Experience from end to end, the server started from the sample world: a character kills a weak
// monster beside it, its client is told what it gained, and the save holds the experience.
#include <cstdlib>
#include <optional>
#include <string>

#include "actors/base_object.h"
#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/game_routines.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

using ExperienceStoryTest = ClientWorldTest;

TEST_F(ExperienceStoryTest, ACharacterKillsAWeakMonsterIsToldItsExperienceAndTheSaveHoldsIt) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.sMapName = "1";
    r.nCurrX = 30;
    r.nCurrY = 25;
    r.btJob = 0;
    r.wLevel = 5;
    r.wHP = r.wMaxHP = 300;
    r.dwExp = 7;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(uint32_t{player->Ability.Exp}, 7u);
  Config.nHealthFillTime = 1 << 30;

  // A hen beside the character, kept from wandering off.
  TBaseObject* hen = UserEngine->SpawnMonsterByName("1", player->nCurrX + 1, player->nCurrY, "鸡"_gbk);
  ASSERT_NE(hen, nullptr);
  hen->nWalkSpeed = 1 << 30;
  ASSERT_LE(std::abs(hen->nCurrX - player->nCurrX), 1);
  ASSERT_LE(std::abs(hen->nCurrY - player->nCurrY), 1);

  const auto won = [](const ClientMessage& m) { return m.ident() == peers::kSmWinExp; };
  std::optional<ClientMessage> exp;
  for (int i = 0; i < 120 && !exp; ++i) {
    if (!hen->boDeath)
      hero.hit(static_cast<uint8_t>(GetNextDirection(player->nCurrX, player->nCurrY, hen->nCurrX, hen->nCurrY)));
    play(hero, 1000);
    exp = hero.wait_for(won, 10);
  }
  ASSERT_TRUE(exp) << ::testing::PrintToString(hero.idents());
  EXPECT_EQ(hen->boDeath, 1);
  const uint32_t gained = exp->msg.wParam1 | (static_cast<uint32_t>(exp->msg.wParam2) << 16);
  EXPECT_GT(gained, 0u);
  EXPECT_EQ(static_cast<uint32_t>(exp->msg.nId), 7u + gained);
  EXPECT_EQ(uint32_t{player->Ability.Exp}, 7u + gained);

  // The client leaves: the save holds the experience.
  hero.log_out();
  ASSERT_TRUE(pump_until([&] { return db.request_count(1010) >= 1; }));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.dwExp, 7u + gained);
}

}  // namespace
