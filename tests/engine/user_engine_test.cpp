// The world engine as start-up creates it, and what it frees.
#include "engine/user_engine.h"

#include <gtest/gtest.h>

#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "player/play_object.h"
#include "shared/game_routines.h"

namespace {

using UserEngineTest = ActorTest;

TEST_F(UserEngineTest, ANewEngineHasEmptyRegistriesAndItsTicksAtCreation) {
  // Read before the engine is built and compared for equality, which relies on the fixture's clock
  // standing still until a test advances it.
  const int64_t now = clock.tick_ms();
  TUserEngine engine;
  for (int64_t tick : {engine.OnlineLogTick, engine.LoginCountTick, engine.DoorTick, engine.SecondTick, engine.RegenTick,
                       engine.RunTick, engine.LoginQueueTick, engine.RankingTick})
    EXPECT_EQ(tick, now);
  for (int32_t cursor : {engine.RegenCursor, engine.MonsterGenCursor, engine.MonsterCursor, engine.PlayerCursor,
                         engine.PlayerPassCount, engine.MerchantCursor, engine.NpcCursor, engine.MonstersLastRound,
                         engine.MonstersVisited, engine.MonstersRunThisPhase, engine.MonstersRunAverage})
    EXPECT_EQ(cursor, 0);
  EXPECT_EQ(engine.PlayerListCount(), 0);
  EXPECT_EQ(engine.GetPlayObjectCount(), 0);
  EXPECT_EQ(engine.GetLoadPlayCount(), 0);
  EXPECT_EQ(engine.OfflinePlayerCount(), 0);
  EXPECT_TRUE(engine.MonGenInfoList.empty());
  EXPECT_EQ(engine.MerchantList.Count(), 0);
  EXPECT_EQ(engine.NpcList.Count(), 0);
  // The shared routines read the engine's rankings (kinds 0 to 4) while it lives.
  EXPECT_EQ(GetRankList(RANK_ALL), &engine.Rankings[RANK_ALL]);
  EXPECT_EQ(GetRankList(RANK_MASTER), &engine.Rankings[RANK_MASTER]);
  // The hero kind gets null even while the engine lives, since it is not among the rankings the
  // engine answers for.
  EXPECT_EQ(GetRankList(RANK_HERO), nullptr);
}

TEST_F(UserEngineTest, DestroyingTheEngineFreesEveryActorItOwns) {
  std::vector<ObjectId> ids;
  {
    // The inner scope runs the engine's destructor before the checks that follow it.
    TUserEngine engine;
    auto* player = new TPlayObject;
    player->sCharName = "Bob";
    engine.PlayObjectList.AddObject("Bob", player);
    auto* closed = new TPlayObject;
    engine.ClosedPlayerList.Add(closed);
    auto gen = std::make_unique<TMonGenInfo>();
    auto* monster = new TAnimalObject;
    // The monster is reached only through its generator's list, so freeing it depends on the
    // engine going through each generator.
    gen->MonList.Add(monster);
    engine.MonGenInfoList.push_back(std::move(gen));
    auto* merchant = new TAnimalObject;
    engine.AddMerchant(merchant);
    auto* npc = new TAnimalObject;
    engine.NpcList.Add(npc);
    // The identities are taken while the actors live; afterwards the pointers could not be used to
    // ask anything.
    for (TBaseObject* a : std::initializer_list<TBaseObject*>{player, closed, monster, merchant, npc})
      ids.push_back(a->Ident());
    auto* open = new TUserOpenInfo;
    open->sCharName = "Ann";
    engine.AddUserOpenInfo(open);
    // The login request and the gold change are not actors and have no identity to look up, so
    // only their presence is checked.
    engine.QueueGoldChange(TGoldChangeInfo{"GM", "Bob", 100});
    EXPECT_EQ(engine.GetLoadPlayCount(), 1);
    EXPECT_EQ(engine.GoldChangeQueue.Count(), 1);
  }
  // Leaks would show under the sanitizer; freed actors resolve to nothing.
  for (ObjectId id : ids) EXPECT_EQ(find_actor(id), nullptr);
  // A ranking pointer still given out here would point into the destroyed engine.
  EXPECT_EQ(GetRankList(RANK_ALL), nullptr);
}

}  // namespace
