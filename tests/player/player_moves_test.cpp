// What the player class answers when the actor core moves a player off its map.
#include "actors/world_fixture.h"
#include "player/play_object.h"
#include "support/main_log.h"

namespace {

using PlayerMovesTest = WorldTest;

TEST_F(PlayerMovesTest, ALinkToAnotherServerKeepsTheSwitchMarkAndSaysThatNoSwitchFollows) {
  TEnvirnoment* town = add_map("town");
  add_map("far", 50, 50, 4);
  ASSERT_TRUE(MapManager->AddMapLink("town", 8, 8, "far", 12, 13));
  TPlayObject* p = spawn<TPlayObject>(town, 8, 8, "Bob");
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_EQ(p->boSwitchData, 1);
  EXPECT_EQ(p->sSwitchMapName.str(), "far");
  EXPECT_EQ(p->nSwitchMapX, 12);
  EXPECT_EQ(p->nSwitchMapY, 13);
  EXPECT_EQ(p->nSwitchServerIndex, 4);
  EXPECT_EQ(p->PEnvir, town);
  EXPECT_TRUE(main_log_has("Bob marked to switch to server 4 for far (12:13)"));
}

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
