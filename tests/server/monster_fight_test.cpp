// A fight from end to end: the server started from the sample world, a scripted client whose
// character stands on the field beside the wolf's generation point. The wolf, an aggressive
// monster, finds the character, walks up to it and strikes; the client sees itself struck and its
// HP fall, strikes back and sees the wolf die.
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

class MonsterFightTest : public ClientWorldTest {
protected:
  // A live monster of that name on the field.
  static TBaseObject* field_monster(const std::string& name) {
    for (const auto& gen : UserEngine->MonGenInfoList)
      for (int i = 0; i < gen->MonList.Count(); ++i) {
        TBaseObject* m = gen->MonList[i];
        if (m->sCharName.str() == name && m->sMapName.str() == "1" && !m->boDeath && !m->boGhost) return m;
      }
    return nullptr;
  }
};

TEST_F(MonsterFightTest, AnAggressiveMonsterStrikesACharacterThatFightsBackAndSeesItDie) {
  boot();
  // A warrior beside the wolf's point (35, 35), strong enough to win.
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.sMapName = "1";
    r.nCurrX = 38;
    r.nCurrY = 35;
    r.btJob = 0;
    r.wLevel = 40;
    r.wHP = r.wMaxHP = 400;
  });
  TBaseObject* wolf = nullptr;
  ASSERT_TRUE(pump_until([&] { return (wolf = field_monster("恶狼"_gbk)) != nullptr; }));
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->sMapName.str(), "1");
  // Nobody regains HP in this fight, so that what the client is shown can only fall.
  Config.nHealthFillTime = 1 << 30;
  const int32_t hp_at_entry = player->WAbility.HP;

  // The wolf comes and strikes: the client is shown itself struck, with less HP.
  const auto struck_self = [&](const ClientMessage& m) {
    return m.ident() == peers::kSmStruck && m.msg.nId == hero.id() && m.msg.wParam3 > 0;
  };
  std::optional<ClientMessage> struck;
  for (int i = 0; i < 60 && !struck; ++i) {
    play(hero, 500);
    struck = hero.wait_for(struck_self, 10);
  }
  ASSERT_TRUE(struck) << ::testing::PrintToString(hero.idents());
  EXPECT_EQ(struck->msg.wParam1, hp_at_entry - struck->msg.wParam3);
  EXPECT_TRUE(wolf->TargetCret.is(player));

  // The character strikes back at the wolf beside it until the client sees it die.
  const int32_t wolf_id = IdentityParam(wolf->Ident());
  const auto wolf_died = [&](const ClientMessage& m) {
    return (m.ident() == peers::kSmDeath || m.ident() == peers::kSmNowDeath) && m.msg.nId == wolf_id;
  };
  std::optional<ClientMessage> died;
  for (int i = 0; i < 120 && !died; ++i) {
    if (!wolf->boDeath && std::abs(wolf->nCurrX - player->nCurrX) <= 1 && std::abs(wolf->nCurrY - player->nCurrY) <= 1)
      hero.hit(static_cast<uint8_t>(GetNextDirection(player->nCurrX, player->nCurrY, wolf->nCurrX, wolf->nCurrY)));
    play(hero, 1000);
    died = hero.wait_for(wolf_died, 10);
  }
  ASSERT_TRUE(died) << ::testing::PrintToString(hero.idents());
  EXPECT_EQ(wolf->boDeath, 1);
  EXPECT_EQ(player->boDeath, 0);
  EXPECT_LT(player->WAbility.HP, hp_at_entry);
}

}  // namespace
