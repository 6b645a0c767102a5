// The master's orders to its hero (requests 5000 to 5058 without the item exchanges): the call,
// sending the hero away, its mode, target lock and guard point, and the hero questions the
// dispatch answers. The hero is a stand-in that records what the orders ask of it.
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "player/hero_lists.h"
#include "player/hero_orders.h"
#include "player/player_fixture.h"
#include "player/player_services.h"
#include "shared/config.h"

namespace {

struct TestHero : TAnimalObject, THeroLists, THeroOrders {
  TestHero() {
    btRaceServer = RC_HEROOBJECT;
    sCharName = "Aide";
  }
  void HeroSysMsgToMaster(std::string_view sMsg, TMsgColor, TMsgType) override { told.emplace_back(sMsg); }
  void SendUseItems() override {}
  void SendBagItems() override { ++bag_lists; }
  void SendUseMagic() override {}
  void SendItemNameList(const TDropItemList&) override {}

  uint8_t HeroMode() const override { return mode; }
  void SetHeroMode(uint8_t m) override { mode = m; }
  bool IsGuarding() const override { return guarding; }
  // Turning the guard off ignores the point passed in and records -1 for both coordinates, so a
  // test can tell an ended guard from one moved to a new point.
  void SetGuard(bool on, int32_t x, int32_t y) override {
    guarding = on;
    guard_x = on ? x : -1;
    guard_y = on ? y : -1;
  }
  void LockTarget(TBaseObject* t) override { locked = t; }
  int32_t BagLimit() const override { return 35; }
  bool AddItemToBag(TUserItem*) override { return false; }
  bool CheckTakeOnItems(int, const TStdItem&) override { return true; }
  void WeightChanged() override {}
  void EatItem(int32_t serial, std::string_view text) override { eaten.push_back(std::to_string(serial) + ":" + std::string(text)); }
  // The name alone decides the result, which lets one test reach both the success and the failure
  // answer.
  bool ClientDropItem(std::string_view name, int32_t) override { return name == "Sword"; }
  // Packs both numbers into one value: place 4 with serial 12 gives 4012. Serials must stay below
  // 1000, or they run into the place.
  void ChargeUseItem(int32_t place, int32_t serial, std::string_view) override { charged.push_back(place * 1000 + serial); }
  bool ArmJointMagic() override { return ++armed > 0; }

  uint8_t mode = 0;
  bool guarding = false;
  int32_t guard_x = -1, guard_y = -1;
  // A non-null start value tells a lock that was cleared to nullptr from one the order did not
  // touch. It may be compared but not dereferenced.
  TBaseObject* locked = reinterpret_cast<TBaseObject*>(1);  // "never set"
  int bag_lists = 0;
  int armed = 0;
  std::vector<std::string> told, eaten;
  std::vector<int32_t> charged;
};

// Registers itself as the player links for its lifetime and takes the registration back at the
// end, so no later test is left with a dangling pointer.
struct CountingLinks : TPlayerLinks {
  CountingLinks() { SetPlayerLinks(this); }
  ~CountingLinks() override { SetPlayerLinks(nullptr); }
  // Reports success but delivers no hero, so a load once asked for stays under way for the rest of
  // the test.
  bool LoadHero(TPlayObject&) override { return ++loads > 0; }
  void SaveHero(TPlayObject&) override { ++saves; }
  int loads = 0, saves = 0;
};

class HeroOrdersTest : public PlayerTest {
protected:
  HeroOrdersTest() {
    Config.boShowPreFixMsg = false;
    town = make_map("town", 60, 60);
    place(&player, town, 20, 20);
    place(&hero, town, 21, 21);
    monster.btRaceServer = RC_MONSTER;
    monster.sCharName = "Deer";
    place(&monster, town, 24, 20);
  }

  // Sends one order in the player's own name. Operate must return true even for an order that has
  // no effect, so the tests of ignored orders rely on this check too.
  void order(uint16_t ident, int32_t n1 = 0, int32_t n2 = 0, int32_t n3 = 0, std::string text = {}) {
    TProcessMessage m = queued_message(ident, 0, n1, n2, n3, player.Ident(), true, std::move(text));
    EXPECT_TRUE(player.Operate(m));
  }
  // The texts the player told itself (its system lines), the queue emptied.
  std::vector<std::string> lines() {
    // Draining takes out messages of other kinds as well, and they are lost here. A test that
    // needs those must call drain itself.
    std::vector<std::string> out;
    for (const TProcessMessage& m : drain(&player))
      if (m.wIdent == RM_SYSMESSAGE) out.push_back(m.sText);
    return out;
  }
  std::vector<uint16_t> queued_idents() {
    std::vector<uint16_t> out;
    for (const TProcessMessage& m : drain(&player)) out.push_back(m.wIdent);
    return out;
  }

  // Declared before the hero and so destroyed after it: the links are still registered while the
  // hero is torn down.
  CountingLinks links;
  TEnvirnoment* town = nullptr;
  TestHero hero;
  TAnimalObject monster;
};

TEST_F(HeroOrdersTest, ACallWithoutAHeroRecordGetsTheHintAndLoadsNothing) {
  drain(&player);
  order(5000);
  EXPECT_EQ(lines(), (std::vector<std::string>{"你还没有创建英雄！！！"_gbk}));
  EXPECT_EQ(links.loads, 0);
}

TEST_F(HeroOrdersTest, ACallWithAHeroOutAnswersItsComingAgainAndLoadsNothing) {
  player.boHasHero = 1;
  player.sHeroName = "Aide";
  player.MyHero = &hero;
  drain(&player);
  order(5000);
  order(5000);
  const auto queued = drain(&player);
  ASSERT_EQ(queued.size(), 1u);  // the second replaced the first
  EXPECT_EQ(queued[0].wIdent, RM_HEROLOGIN);
  EXPECT_EQ(queued[0].nParam1, ActorParam(&hero));
  EXPECT_EQ(links.loads, 0);
}

TEST_F(HeroOrdersTest, ADeadHeroIsForgottenAndItsRecordAskedForOnceWhileTheLoadIsUnderWay) {
  player.boHasHero = 1;
  player.sHeroName = "Aide";
  player.MyHero = &hero;
  hero.boDeath = 1;
  // The first call drops the dead hero and asks for the load; the pending flag then holds back the
  // other 99, so the count stays at 1.
  for (int i = 0; i < 100; ++i) order(5000);
  EXPECT_FALSE(player.MyHero.get());
  EXPECT_EQ(links.loads, 1);
  EXPECT_EQ(player.boHeroRequestPending, 1);
  EXPECT_TRUE(sent().empty());
}

TEST_F(HeroOrdersTest, WithoutAHeroOrWhileOneLoadsTheOrdersDoNothing) {
  // Two separate reasons to ignore the same orders: first there is no hero at all, then there is
  // one but a request is pending.
  for (uint16_t ident : {5002, 5006, 5008, 5029, 5031, 5043, 5052, 5055, 5058}) order(ident, 7, 1, 2, "Sword");
  player.MyHero = &hero;
  player.boHeroRequestPending = 1;
  for (uint16_t ident : {5002, 5006, 5008, 5029, 5031, 5043, 5052, 5055, 5058}) order(ident, 7, 1, 2, "Sword");
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(drain(&player).empty());
  EXPECT_EQ(hero.mode, 0);
  EXPECT_FALSE(hero.guarding);
  EXPECT_EQ(hero.armed, 0);
  EXPECT_TRUE(hero.eaten.empty());
  EXPECT_EQ(links.saves, 0);
}

TEST_F(HeroOrdersTest, ThreeModeOrdersReturnTheHeroToFollowingAndEndItsRest) {
  player.MyHero = &hero;
  // Expected after each order, starting from mode 0. The rest flag is 1 just while the mode is 2,
  // so the third order has to clear it again.
  const uint8_t modes[] = {1, 2, 0};
  const uint8_t rests[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    order(5006);
    EXPECT_EQ(hero.mode, modes[i]);
    EXPECT_EQ(player.boHeroRest, rests[i]);
  }
  EXPECT_EQ(hero.told, (std::vector<std::string>{"状态：攻击"_gbk, "状态：休息"_gbk, "状态：跟随"_gbk}));
}

TEST_F(HeroOrdersTest, AMonsterAtThePointIsLockedAndAGuardKindOrAMissClearsTheLock) {
  player.MyHero = &hero;
  drain(&player);
  // The monster stands at 24/20, so this point is off by one on both axes and still counts as a
  // hit. The line told to the player names the monster's own cell, not the point sent.
  order(5007, ActorParam(&monster), 25, 21);  // within one cell of the point
  EXPECT_EQ(hero.locked, &monster);
  EXPECT_EQ(lines(), (std::vector<std::string>{"<英雄 Aide>锁定攻击目标:Deer(坐标24/20)"_gbk}));

  order(5007, ActorParam(&monster), 27, 20);  // two cells away
  EXPECT_EQ(hero.locked, nullptr);
  struct Case {
    const char* what;
    TBaseObject* target;
    uint8_t race;
  } cases[] = {{"a guard kind", &monster, RC_GUARD}, {"race 111", &monster, 111}, {"the hero itself", &hero, RC_HEROOBJECT},
               {"the master", &player, RC_PLAYOBJECT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Locked afresh for each case, since the previous one left nullptr and a refusal that cleared
    // nothing would pass unnoticed.
    hero.locked = &monster;
    const uint8_t race = c.target->btRaceServer;
    c.target->btRaceServer = c.race;
    // The point is the target's own cell, so distance cannot be what refuses it. The borrowed race
    // is put back right after, because the monster serves two cases.
    order(5007, ActorParam(c.target), c.target->nCurrX, c.target->nCurrY);
    c.target->btRaceServer = race;
    EXPECT_EQ(hero.locked, nullptr);
  }
  EXPECT_TRUE(lines().empty());
}

TEST_F(HeroOrdersTest, TheGuardOrderTogglesAndTheSecondSetsThePointToMinusOne) {
  player.MyHero = &hero;
  // The point travels in the second and third numbers.
  order(5008, 0, 30, 31);
  EXPECT_TRUE(hero.guarding);
  EXPECT_EQ(hero.guard_x, 30);
  EXPECT_EQ(hero.guard_y, 31);
  order(5008, 0, 40, 41);
  EXPECT_FALSE(hero.guarding);
  EXPECT_EQ(hero.guard_x, -1);
  EXPECT_EQ(hero.guard_y, -1);
  EXPECT_EQ(hero.told, (std::vector<std::string>{"开始守护.坐标(30/31)"_gbk, "停止守护"_gbk}));
}

TEST_F(HeroOrdersTest, SendingTheHeroAwaySavesItAndItIsGoneASecondLater) {
  player.MyHero = &hero;
  drain(&player);
  order(5002);
  EXPECT_EQ(links.saves, 1);
  const auto now = drain(&player);
  ASSERT_EQ(now.size(), 1u);  // the hero's broadcast to its master, replaced
  EXPECT_EQ(now[0].wIdent, RM_HEROLOGOUT);
  EXPECT_EQ(now[0].nParam1, ActorParam(&hero));
  EXPECT_EQ(now[0].Sender, hero.Ident());
  // The end notice was not among the messages of the first drain; it comes out once the clock has
  // passed the second, so the order drain, advance, drain matters.
  clock.advance(1001);
  const auto later = drain(&player);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].wIdent, RM_HEROLOGOUTEND);
}

TEST_F(HeroOrdersTest, TheBagQuestionsQueueTheHerosNoticesOnlyWithAHero) {
  order(5029);
  order(5031);
  EXPECT_TRUE(drain(&player).empty());
  player.MyHero = &hero;
  drain(&player);
  order(5029);
  const auto size = drain(&player);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].wIdent, RM_HEROBAGSIZE);
  EXPECT_EQ(size[0].nParam1, 35);
  order(5031);
  EXPECT_EQ(hero.bag_lists, 1);
  // The sequence of the notices is checked as well as their presence.
  EXPECT_EQ(queued_idents(), (std::vector<uint16_t>{20001, 20002, 20004, 20005, 20013}));
}

TEST_F(HeroOrdersTest, DropUseChargeAndJointOrdersReachTheHero) {
  player.MyHero = &hero;
  // Each drop is answered with the serial it named: 5053 when the hero accepts the drop, 5054 when
  // it refuses.
  order(5052, 77, 0, 0, "Sword");
  order(5052, 78, 0, 0, "Shield");
  const auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].def.wIdent, 5053);
  EXPECT_EQ(out[0].def.nId, 77);
  EXPECT_EQ(out[0].decoded(), "Sword");
  EXPECT_EQ(out[1].def.wIdent, 5054);
  EXPECT_EQ(out[1].def.nId, 78);
  order(5043, 55, 0, 0, "raw body");
  EXPECT_EQ(hero.eaten, (std::vector<std::string>{"55:raw body"}));
  // The hero sees place 4, the low byte of 0x0304; the 3 in the high byte does not show in the
  // recorded value.
  order(5058, 12, 0x0304, 0, "Stone");
  EXPECT_EQ(hero.charged, (std::vector<int32_t>{4 * 1000 + 12}));
  order(5055);
  EXPECT_EQ(hero.armed, 1);
}

}  // namespace
