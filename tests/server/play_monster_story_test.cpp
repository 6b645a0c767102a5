// A story of the sample world: a player-like wizard of the monster table (race 150, its looks
// and magic from its setup file) made beside a character casts its lightning at it, and the
// character's client sees the cast begin and its effect.
#include <cstdlib>
#include <string>

#include "client_world_fixture.h"
#include "creatures/play_monster.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmSpell = 17;
constexpr uint16_t kSmMagicFire = 638;
constexpr uint16_t kLightning = 11;

class PlayMonsterStoryTest : public ClientWorldTest {
protected:
  void play(ScriptedClient& client, int ms) {
    loop.advance(clock, ms, 10);
    client.collect();
  }
};

TEST_F(PlayMonsterStoryTest, APlayerLikeWizardCastsItsLightningAtACharacterStandingByIt) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.sMapName = "0";
    r.nCurrX = 20;
    r.nCurrY = 26;
    r.btJob = 0;
    r.wLevel = 20;
    r.wHP = r.wMaxHP = 5000;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);

  TBaseObject* made = UserEngine->SpawnMonsterByName("0", player->nCurrX + 3, player->nCurrY, "幻影法师"_gbk);
  ASSERT_NE(made, nullptr);
  auto* wizard = dynamic_cast<TPlayMonster*>(made);
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->btRaceServer, 150);
  EXPECT_EQ(wizard->btJob, 1);
  EXPECT_EQ(wizard->wMag11, kLightning);
  EXPECT_GT(wizard->WAbility.MP, 0);
  const int32_t wizard_id = IdentityParam(wizard->Ident());

  const auto from_wizard = [&](uint16_t ident) {
    return [=](const ClientMessage& m) { return m.ident() == ident && m.msg.nId == wizard_id; };
  };
  // A cast aimed at the character's cell (the wizard also casts at the point it last set out
  // for, when it stepped away from its target).
  const auto at_player = [&](const ClientMessage& m) {
    return m.ident() == kSmSpell && m.msg.nId == wizard_id && m.msg.wParam1 == player->nCurrX &&
           m.msg.wParam2 == player->nCurrY;
  };
  bool cast = false, effect = false;
  for (int i = 0; i < 60 && !(cast && effect); ++i) {
    play(hero, 250);
    cast = cast || hero.wait_for(at_player, 10).has_value();
    effect = effect || hero.wait_for(from_wizard(kSmMagicFire), 10).has_value();
  }
  EXPECT_TRUE(cast) << ::testing::PrintToString(hero.idents());
  EXPECT_TRUE(effect) << ::testing::PrintToString(hero.idents());
}

}  // namespace
