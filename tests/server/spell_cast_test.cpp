// A spell cast from end to end: the server started from the sample world, a scripted client
// whose saved character knows the fire ball stands three cells from a sample-world monster with
// a second client beside it. The cast is answered "+GOOD/"; the watcher sees it begin, both see
// its effect, and both are told the monster was struck, with less HP. A cast at a point nine
// cells away is refused: nobody is shown anything and the monster keeps its HP.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client_world_fixture.h"
#include "engine/mon_gen.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kFireball = 1;
constexpr uint16_t kSmSpell = 17;
constexpr uint16_t kSmStruck = 31;
constexpr uint16_t kSmMagicFire = 638;
constexpr uint16_t kSmSpellFail = 639;

class SpellCastTest : public ClientWorldTest {
protected:
  // A live cat of the field map (a plain monster that fights only when struck), once the
  // generation made one.
  TBaseObject* field_cat() {
    const std::string cat = "钉耙猫"_gbk;
    TBaseObject* found = nullptr;
    pump_until([&] {
      for (const auto& gen : UserEngine->MonGenInfoList) {
        for (int i = 0; !found && i < gen->MonList.Count(); ++i) {
          TBaseObject* m = gen->MonList[i];
          if (!m->boDeath && !m->boGhost && m->PEnvir && m->PEnvir->sMapName == "1" && m->sCharName.str() == cat)
            found = m;
        }
      }
      return found != nullptr;
    });
    return found;
  }

  // A wizard of the account on the field map at a point, knowing the fire ball.
  void put_wizard(const std::string& account, const std::string& name, int x, int y) {
    put_character(account, name, [&](THumanRcd& record) {
      record.sMapName = "1";
      record.sHomeMap = "0";  // a character that has been in the world before
      record.wHomeX = 20;
      record.wHomeY = 24;
      record.nCurrX = static_cast<int16_t>(x);
      record.nCurrY = static_cast<int16_t>(y);
      record.btJob = 1;
      record.wLevel = 20;
      record.wHP = record.wMP = 200;
      record.Magics[0] = {kFireball, 0, 1, 0};
    });
  }

  // A message of the ident about an actor (its id).
  static std::function<bool(const ClientMessage&)> from(uint16_t ident, int32_t id) {
    return [=](const ClientMessage& m) { return m.ident() == ident && m.msg.nId == id; };
  }

  // The messages of the ident about an actor received from the index on.
  static size_t count_of(const ScriptedClient& c, uint16_t ident, int32_t id, size_t since = 0) {
    const auto& got = c.received();
    return static_cast<size_t>(std::count_if(got.begin() + static_cast<std::ptrdiff_t>(since), got.end(), from(ident, id)));
  }
};

TEST_F(SpellCastTest, AFireballAtAMonsterIsShownToBothClientsAndStrikesItAndNineCellsAwayNothingHappens) {
  boot();
  TBaseObject* monster = field_cat();
  ASSERT_NE(monster, nullptr);
  // Held where it stands for the story, so that the line to it stays as laid out.
  monster->SetWalkLock(600000);
  const int mx = monster->nCurrX, my = monster->nCurrY;
  const int x = mx > 10 ? mx - 3 : mx + 3;
  put_wizard("acc", "Hero", x, my);
  put_wizard("acc2", "Second", x, my + 1);

  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter(1));
  ScriptedClient watcher(gate, login_server, db, second_client());
  ASSERT_TRUE(watcher.enter(2));
  TPlayObject* caster = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(caster, nullptr);
  ASSERT_EQ(caster->PEnvir, monster->PEnvir);
  ASSERT_LE(std::abs(caster->nCurrX - mx), 8);
  ASSERT_NE(caster->FindUserMagic(kFireball), nullptr);
  const uint16_t hp_before = monster->WAbility.HP;
  const int32_t monster_id = IdentityParam(monster->Ident());

  hero.spell(kFireball, mx, my, monster_id);
  ASSERT_TRUE(hero.wait_text("+GOOD/"));
  // The cast begins: shown to the watcher (not to the caster's own client), with the point and
  // the magic in decimal.
  const auto begun = watcher.wait_for(from(kSmSpell, hero.id()));
  ASSERT_TRUE(begun) << ::testing::PrintToString(watcher.idents());
  EXPECT_EQ(begun->msg.wParam1, mx);
  EXPECT_EQ(begun->msg.wParam2, my);
  EXPECT_EQ(begun->coded, std::to_string(kFireball));
  // Its effect at the monster, to both.
  for (ScriptedClient* c : {&hero, &watcher}) {
    const auto effect = c->wait_for(from(kSmMagicFire, hero.id()));
    ASSERT_TRUE(effect) << ::testing::PrintToString(c->idents());
    EXPECT_EQ(effect->msg.wParam1, mx);
    EXPECT_EQ(effect->msg.wParam2, my);
  }
  // The strike lands after its delay: both are told of the monster struck, with less HP.
  loop.advance(clock, 700, 50);
  for (ScriptedClient* c : {&hero, &watcher}) {
    const auto struck = c->wait_for(from(kSmStruck, monster_id));
    ASSERT_TRUE(struck) << ::testing::PrintToString(c->idents());
    EXPECT_LT(struck->msg.wParam1, hp_before);
    EXPECT_GT(struck->msg.wParam3, 0);  // the damage
  }
  EXPECT_LT(monster->WAbility.HP, hp_before);
  EXPECT_EQ(count_of(hero, kSmSpell, hero.id()), 0u);

  // Nine cells away the cast is refused: the caster's client hears it failed, nobody sees a
  // cast, and the monster is not struck again.
  loop.advance(clock, 3000, 50);
  const size_t hero_seen = hero.received().size(), watcher_seen = watcher.received().size();
  const uint16_t hp_after = monster->WAbility.HP;
  hero.spell(kFireball, caster->nCurrX + 9, caster->nCurrY, 0);
  ASSERT_TRUE(hero.wait_text("+GOOD/"));
  ASSERT_TRUE(hero.wait_for(kSmSpellFail));
  loop.advance(clock, 1000, 50);
  hero.run_for(100);
  watcher.run_for(100);
  for (const auto& [ident, id] : {std::pair{kSmSpell, hero.id()}, {kSmMagicFire, hero.id()}, {kSmStruck, monster_id}}) {
    EXPECT_EQ(count_of(watcher, ident, id, watcher_seen), 0u) << ident;
    EXPECT_EQ(count_of(hero, ident, id, hero_seen), 0u) << ident;
  }
  EXPECT_GE(monster->WAbility.HP, hp_after);
}

}  // namespace
