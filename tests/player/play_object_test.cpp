// What the world engine and the actor core read of a new player.
#include "player/play_object.h"

#include "actors/actor_fixture.h"

namespace {

using PlayObjectTest = ActorTest;

TEST_F(PlayObjectTest, ThePlayerIsRaceZeroWithItsOwnDefaults) {
  TPlayObject p;
  EXPECT_EQ(p.btRaceServer, RC_PLAYOBJECT);
  EXPECT_EQ(p.boHearBroadcast, 1);
  EXPECT_EQ(p.boTriggerOffline, 1);
  EXPECT_EQ(p.boBanShout, 1);
  EXPECT_EQ(p.boOffLineMode, 0);
  EXPECT_EQ(p.boSoftClose, 0);
  EXPECT_EQ(p.boKicked, 0);
  EXPECT_EQ(p.boNoticeConfirmed, 0);
  EXPECT_EQ(p.boLogonDone, 0);
  EXPECT_EQ(p.dwLogonTick, clock.tick_ms());
  EXPECT_FALSE(p.InOfflinePlay());
  p.boOffLineMode = 1;
  EXPECT_TRUE(p.InOfflinePlay());
}

TEST_F(PlayObjectTest, APlayersDamageFollowsItsPersonalAttackRate) {
  TPlayObject p;
  EXPECT_EQ(p.nPowerRate, 100);
  random.values = {5};
  EXPECT_EQ(p.GetAttackPower(10, 5), 15);
  p.nPowerRate = 250;
  random.values = {5};
  EXPECT_EQ(p.GetAttackPower(10, 5), 38);  // 37.5 rounds to the even 38
  p.nPowerRate = 130;
  random.values = {5};
  EXPECT_EQ(p.GetAttackPower(10, 5), 20);  // 19.5 rounds to the even 20
}

}  // namespace
