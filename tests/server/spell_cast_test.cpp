// A spell cast from end to end: the server started from the sample world, a scripted client
// whose saved character knows the fire ball stands three cells from a sample-world monster with
// a second client beside it. The cast is answered "+GOOD/"; the watcher sees it begin, both see
// its effect, and both are told the monster was struck, with less HP. A cast at a point nine
// cells away is refused: nobody is shown anything and the monster keeps its HP.
#include <algorithm>
#include <functional>
#include <optional>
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

  static void hold_field_monsters() {
    for (const auto& gen : UserEngine->MonGenInfoList)
      for (int i = 0; i < gen->MonList.Count(); ++i)
        if (TBaseObject* m = gen->MonList[i]; m->PEnvir && m->PEnvir->sMapName == "1") m->SetWalkLock(600000);
  }

  // Two free cells, one above the other, three cells beside the monster on its row (or one row
  // off), with open cells between the upper one and the monster.
  static bool free_spot_beside(const TBaseObject& monster, int& x, int& y) {
    const TEnvirnoment* map = monster.PEnvir;
    const auto free = [&](int cx, int cy) {
      return map->CellIsWalkable(cx, cy, false) && map->ActorAt(cx, cy, false) == nullptr;
    };
    for (const int dx : {-3, 3}) {
      for (const int dy : {0, -1, 1}) {
        const int cx = monster.nCurrX + dx, cy = monster.nCurrY + dy;
        const int step = dx < 0 ? 1 : -1;
        bool open = free(cx, cy) && free(cx, cy + 1);
        for (int lx = cx + step; open && lx != monster.nCurrX; lx += step) open = map->CellNotClosed(lx, monster.nCurrY);
        if (!open) continue;
        x = cx;
        y = cy;
        return true;
      }
    }
    return false;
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

  // The first message since the index that matches, waiting for it up to ten seconds: the order
  // of the answer and the notices of one cast does not matter here.
  static std::optional<ClientMessage> seen_since(ScriptedClient& c, size_t since,
                                                 const std::function<bool(const ClientMessage&)>& match) {
    for (int waited = 0;; waited += 20) {
      const auto& got = c.received();
      for (size_t i = since; i < got.size(); ++i)
        if (match(got[i])) return got[i];
      if (waited >= 10000) return std::nullopt;
      c.run_for(20);
    }
  }

  // What came since the index, as ident/id, for a failure's message.
  static std::string since_text(const ScriptedClient& c, size_t since) {
    std::string out;
    const auto& got = c.received();
    for (size_t i = since; i < got.size(); ++i)
      out += (got[i].has_header ? std::to_string(got[i].ident()) : got[i].body.substr(0, 6)) + "/" +
             std::to_string(got[i].msg.nId) + " ";
    return out;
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
  // The field's monsters are held where they stand for the story, so that the cells laid out
  // stay free (a character entering on an occupied cell stands on none until its next check)
  // and the line to the cat stays open.
  hold_field_monsters();
  const int mx = monster->nCurrX, my = monster->nCurrY;
  int x = 0, y = 0;
  ASSERT_TRUE(free_spot_beside(*monster, x, y));
  put_wizard("acc", "Hero", x, y);
  put_wizard("acc2", "Second", x, y + 1);

  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter(1));
  ScriptedClient watcher(gate, login_server, db, second_client());
  ASSERT_TRUE(watcher.enter(2));
  TPlayObject* caster = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(caster, nullptr);
  ASSERT_EQ(caster->PEnvir, monster->PEnvir);
  ASSERT_EQ(caster->nCurrX, x);
  ASSERT_EQ(caster->nCurrY, y);
  for (TBaseObject* p : {static_cast<TBaseObject*>(caster), static_cast<TBaseObject*>(UserEngine->GetPlayObject("Second"))})
    ASSERT_EQ(p->PEnvir->ActorAt(p->nCurrX, p->nCurrY, false), static_cast<MapActor*>(p)) << p->sCharName.str();
  ASSERT_NE(caster->FindUserMagic(kFireball), nullptr);
  const uint16_t hp_before = monster->WAbility.HP;
  const int32_t monster_id = IdentityParam(monster->Ident());

  // A broadcast reuses its receivers for 500 ms: a watcher who came since the caster's last one
  // is reached once that time is over.
  loop.advance(clock, 600, 50);
  hero.run_for(20);
  watcher.run_for(20);
  const size_t hero_from = hero.received().size(), watcher_from = watcher.received().size();
  hero.spell(kFireball, mx, my, monster_id);
  ASSERT_TRUE(hero.wait_text("+GOOD/"));
  // The cast begins: shown to the watcher (not to the caster's own client), with the point and
  // the magic in decimal.
  const auto begun = seen_since(watcher, watcher_from, from(kSmSpell, hero.id()));
  ASSERT_TRUE(begun) << since_text(watcher, watcher_from);
  EXPECT_EQ(begun->msg.wParam1, mx);
  EXPECT_EQ(begun->msg.wParam2, my);
  EXPECT_EQ(begun->coded, std::to_string(kFireball));
  // Its effect at the monster, to both.
  for (auto [c, since] : {std::pair{&hero, hero_from}, {&watcher, watcher_from}}) {
    const auto effect = seen_since(*c, since, from(kSmMagicFire, hero.id()));
    ASSERT_TRUE(effect) << c->options().character << ": " << since_text(*c, since);
    EXPECT_EQ(effect->msg.wParam1, mx);
    EXPECT_EQ(effect->msg.wParam2, my);
  }
  // The strike lands after its delay: both are told of the monster struck, with less HP.
  loop.advance(clock, 700, 50);
  for (auto [c, since] : {std::pair{&hero, hero_from}, {&watcher, watcher_from}}) {
    const auto struck = seen_since(*c, since, from(kSmStruck, monster_id));
    ASSERT_TRUE(struck) << c->options().character << ": " << since_text(*c, since);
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
  ASSERT_TRUE(seen_since(hero, hero_seen, from(kSmSpellFail, hero.id()))) << since_text(hero, hero_seen);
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
