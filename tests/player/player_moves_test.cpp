// What the player class answers when the actor core moves a player off its map.
#include "actors/world_fixture.h"
#include "player/play_object.h"
#include "support/main_log.h"

namespace {

using PlayerMovesTest = WorldTest;

// The player is spawned on the link's own cell, and the last argument of add_map makes "far" a map
// of server 4. The walk still counts as done, but the player keeps its map and cell.
TEST_F(PlayerMovesTest, ALinkToAnotherServerLeavesThePlayerOnItsMapSeenAndTold) {
  TEnvirnoment* town = add_map("town");
  add_map("far", 50, 50, 4);
  ASSERT_TRUE(MapManager->AddMapLink("town", 8, 8, "far", 12, 13));
  TPlayObject* p = spawn<TPlayObject>(town, 8, 8, "Bob");
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_EQ(p->PEnvir, town);
  EXPECT_EQ(town->ActorAt(8, 8, false), p);
  EXPECT_EQ(p->boGhost, 0);
  const auto told = messages_of(take_messages(p), RM_SYSMESSAGE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].sText.find("far(far title)"), std::string::npos) << told[0].sText;
  EXPECT_TRUE(main_log_has("Bob at town 8:8 was kept from the map far of server 4"));
}

TEST_F(PlayerMovesTest, ArrivingOnAnotherMapRestartsTheMapDrivenTimers) {
  TEnvirnoment* town = add_map("town");
  TEnvirnoment* field = add_map("field");
  TPlayObject* p = spawn<TPlayObject>(town, 8, 8, "Bob");
  p->dwIncGamePointTick = p->dwDecHPTick = p->dwIncHPTick = 0;
  // Moves the clock away from both 0 and the spawn time, so a timer equal to now can only have
  // been set by the arrival.
  clock.advance(5000);
  ASSERT_TRUE(p->EnterAnotherMap(field, 20, 20));
  const int64_t now = clock.tick_ms();
  EXPECT_EQ(p->dwIncGamePointTick, now);
  EXPECT_EQ(p->dwDecHPTick, now);
  EXPECT_EQ(p->dwIncHPTick, now);
}

// Losing the map only marks the player; becoming a ghost is left to its turn. Offline mode has to
// be cleared as well, because it can hold a player back from leaving.
TEST_F(PlayerMovesTest, APlayerWhoseMapWasLostIsKickedAndLeavesOfflinePlay) {
  TEnvirnoment* town = add_map("town");
  TPlayObject* p = spawn<TPlayObject>(town, 8, 8);
  p->boOffLineMode = 1;
  p->HandleLostMap();
  EXPECT_EQ(p->boKicked, 1);
  EXPECT_EQ(p->boOffLineMode, 0);
  EXPECT_EQ(p->boGhost, 0);
}

}  // namespace
