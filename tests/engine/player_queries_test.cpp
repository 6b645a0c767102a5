// The world engine's answers about its players.
#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "engine/user_engine.h"
#include "links/link_world.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

class PlayerQueriesTest : public ActorTest {
protected:
  TPlayObject* add(const char* name, const char* account) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->sAccount = account;
    engine.PlayObjectList.AddObject(name, p);
    return p;
  }
  TUserEngine engine;
};

TEST_F(PlayerQueriesTest, GetPlayObjectFindsTheFirstLivePlayerByNameInAnyCase) {
  TPlayObject* bob = add("Bob", "acc1");
  add("bob", "acc2");
  EXPECT_EQ(engine.GetPlayObject("BOB"), bob);
  EXPECT_EQ(engine.GetPlayObject("Nobody"), nullptr);
  bob->boGhost = 1;  // still listed, but gone
  EXPECT_EQ(engine.GetPlayObject("bob"), nullptr);
}

TEST_F(PlayerQueriesTest, AHiddenAdministratorIsNotFoundByName) {
  struct Case {
    bool locked, observer, admin;
    bool found;
  };
  const Case cases[] = {{true, true, true, false},  {false, true, true, true}, {true, false, true, true},
                        {true, true, false, true},  {false, false, false, true}};
  for (const Case& c : cases) {
    TUserEngine local;
    auto* p = new TPlayObject;
    p->sCharName = "Gm";
    p->boStorageLocked = c.locked;
    p->boObserverMode = c.observer;
    p->boAdminMode = c.admin;
    local.PlayObjectList.AddObject("Gm", p);
    EXPECT_EQ(local.GetPlayObject("Gm") != nullptr, c.found) << c.locked << c.observer << c.admin;
  }
}

TEST_F(PlayerQueriesTest, IsPlayerAnswersOnlyForListedPlayers) {
  TPlayObject* bob = add("Bob", "a");
  TPlayObject stranger;
  TAnimalObject monster;
  EXPECT_EQ(engine.IsPlayer(bob), bob);
  EXPECT_EQ(engine.IsPlayer(&stranger), nullptr);
  EXPECT_EQ(engine.IsPlayer(&monster), nullptr);
  EXPECT_EQ(engine.IsPlayer(nullptr), nullptr);
}

TEST_F(PlayerQueriesTest, AccountAndNameMustBothMatch) {
  add("Bob", "one");
  TPlayObject* second = add("Bob", "two");
  TPlayObject* ann = add("Ann", "two");
  EXPECT_EQ(engine.FindPlayerByAccountAndName("TWO", "bob"), second);
  EXPECT_EQ(engine.FindPlayerByAccountAndName("two", "Ann"), ann);
  EXPECT_EQ(engine.FindPlayerByAccountAndName("one", "Ann"), nullptr);
  second->boReconnect = 1;
  engine.MarkPlayerForSoftClose("two", "Bob");
  EXPECT_EQ(second->boSoftClose, 1);
  EXPECT_EQ(second->boReconnect, 0);
  EXPECT_EQ(ann->boSoftClose, 0);
  engine.MarkPlayerForSoftClose("three", "Bob");  // nobody: nothing happens
}

TEST_F(PlayerQueriesTest, AKeptPlayerIsFoundByItsAccountOnly) {
  TPlayObject* online = add("Bob", "acc");
  EXPECT_EQ(engine.FindKeptPlayerByAccount("acc"), nullptr);
  TPlayObject* kept = add("Ann", "acc");
  kept->boOffLineMode = 1;
  EXPECT_EQ(engine.FindKeptPlayerByAccount("ACC"), kept);
  EXPECT_EQ(engine.FindKeptPlayerByAccount("other"), nullptr);
  EXPECT_EQ(engine.OfflinePlayerCount(), 1);
  online->boOffLineMode = 1;
  EXPECT_EQ(engine.FindKeptPlayerByAccount("acc"), online);
  EXPECT_EQ(engine.OfflinePlayerCount(), 2);
}

TEST_F(PlayerQueriesTest, KickMarksTheFirstPlayerOfTheName) {
  TPlayObject* first = add("Bob", "a");
  TPlayObject* second = add("BOB", "b");
  engine.KickPlayerByName("bob");
  EXPECT_EQ(first->boKicked, 1);
  EXPECT_EQ(second->boKicked, 0);
  first->boGhost = 1;
  engine.KickPlayerByName("Nobody");  // no one to kick
  EXPECT_EQ(second->boKicked, 0);
}

TEST_F(PlayerQueriesTest, TheCountsCoverTheQueueAndBothLists) {
  add("A", "a");
  add("B", "b");
  engine.ExtraPlayerList.AddObject("X", nullptr);
  auto* open = new TUserOpenInfo;
  open->sCharName = "C";
  engine.AddUserOpenInfo(open);
  EXPECT_EQ(engine.PlayerListCount(), 2);
  EXPECT_EQ(engine.GetPlayObjectCount(), 3);
  EXPECT_EQ(engine.GetLoadPlayCount(), 1);
  EXPECT_EQ(engine.LoadPlayList.IndexOf("c"), 0);
}

TEST_F(PlayerQueriesTest, BroadcastLinesReachEveryLivePlayer) {
  Config.boShowPreFixMsg = false;
  TPlayObject* a = add("A", "a");
  TPlayObject* ghost = add("G", "g");
  ghost->boGhost = 1;
  engine.BroadcastSysMsgLocked("all", mtHint);
  const auto msgs = drain(a);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "all");
  EXPECT_EQ(msgs[0].nParam1, Config.btRedMsgFColor);
  EXPECT_EQ(ghost->MsgCount(), 0);
}

TEST_F(PlayerQueriesTest, AdministratorsAreLookedUpByName) {
  Config.nStartPermission = 2;
  auto* admin = new TAdminInfo;
  admin->nLv = 9;
  admin->sChrName = "Boss";
  admin->sIPaddr = "127.0.0.1";
  engine.AdminList.Add(admin);
  int32_t level = -1;
  std::string text;
  EXPECT_TRUE(engine.LookupAdmin("boss", level, text));
  EXPECT_EQ(level, 9);
  EXPECT_EQ(text, "127.0.0.1");
  EXPECT_FALSE(engine.LookupAdmin("Nobody", level, text));
  EXPECT_EQ(level, 2);
}

TEST_F(PlayerQueriesTest, AnAccountTheLoginServerCancelledLeavesOnlyWhenExpiredAccountsAreKicked) {
  TPlayObject* first = add("Bob", "acc");
  TPlayObject* second = add("Bob2", "ACC");
  TPlayObject* other = add("Ann", "other");
  ASSERT_NE(link_world(), nullptr);
  link_world()->MarkAccountExpired("acc");
  EXPECT_EQ(first->boExpire, 0);
  Config.boKickExpireHuman = true;
  link_world()->MarkAccountExpired("acc");
  EXPECT_EQ(first->boExpire, 1);
  EXPECT_EQ(second->boExpire, 0);
  EXPECT_EQ(other->boExpire, 0);
}

}  // namespace
