// What an actor says to the whole world reaches every player of the world engine.
#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "engine/user_engine.h"
#include "player/play_object.h"

namespace {

using SpeechTest = ActorTest;

TEST_F(SpeechTest, AnAppearanceLineGoesToEveryPlayerOfTheWorld) {
  Config.boShowPreFixMsg = false;
  UserEngine = new TUserEngine;
  auto* far_away = new TPlayObject;
  UserEngine->PlayObjectList.AddObject("Far", far_away);
  auto* ghost = new TPlayObject;
  ghost->boGhost = 1;
  UserEngine->PlayObjectList.AddObject("Ghost", ghost);
  TMonSayMsgList lines;
  TMonSayMsg appeared{1, "%s is here", MONSAY_APPEARED, mcGreen};
  lines.Add(&appeared);
  TAnimalObject boss;
  boss.sCharName = "King1";
  boss.MonSayMsgList = &lines;
  boss.MonsterSayMsg(nullptr, MONSAY_APPEARED);
  const auto msgs = drain(far_away);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "King is here");
  EXPECT_EQ(msgs[0].nParam1, Config.btRedMsgFColor);  // always the red line
  delete UserEngine;
  UserEngine = nullptr;
}


}  // namespace
