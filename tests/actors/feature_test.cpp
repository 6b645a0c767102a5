// The appearance, horse and status words, their broadcasts, the timed states started from
// outside the turn and the administrator's status line.
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_hooks.h"
#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "shared/text_routines.h"
#include "test_items.h"

namespace {

// An animal object given the player's race, which selects the human looks and the poisoning
// message tested below. It also hears broadcasts, as the watcher's queue is where the tests look
// for them.
struct PlayerActor : TAnimalObject {
  PlayerActor() {
    btRaceServer = RC_PLAYOBJECT;
    boHearBroadcast = 1;
  }
};

// Builds the expected prefix from the current settings, so the poisoning texts match whether the
// prefix is switched on or off.
std::string hint_prefix() { return Config.boShowPreFixMsg ? Config.sHintMsgPreFix : std::string(); }

// Puts a player and a watcher two cells apart on one map. A test changes the player and then
// drains the watcher's queue to see what was broadcast.
class FeatureTest : public ActorTest {
protected:
  FeatureTest() {
    map = make_map("field", 40, 40);
    map->sMapDesc = "Field";
    place(&player, map, 10, 10);
    place(&watcher, map, 12, 10);
    player.sCharName = "Bob";
  }
  // The hook table is global, so a hook left in place would answer for the actors of later tests.
  ~FeatureTest() override { ActorHooks.GetFeature = nullptr; }

  // Registers a standard item with this kind and shape and returns the index to put into wStdIdx.
  int shaped(uint8_t kind, uint8_t shape) {
    TStdItem s;
    s.StdMode = kind;
    s.Shape = shape;
    return items.add(s);
  }

  TestItems items;
  TEnvirnoment* map;
  PlayerActor player;
  PlayerActor watcher;
};

TEST_F(FeatureTest, ANakedPlayerShowsItsGenderInDressAndWeaponAndItsHair) {
  player.btGender = 1;
  player.btHair = 2;
  const uint32_t f = static_cast<uint32_t>(player.GetFeature(nullptr));
  // With gender 1, an empty dress or weapon slot gives 0 x 2 + 1 = 1, and hair 2 gives 2 x 2 + 1 =
  // 5.
  EXPECT_EQ(f, PackHumanFeature(0, 1, 1, 5));
  EXPECT_EQ(f >> 24, 1u);          // dress
  EXPECT_EQ((f >> 8) & 0xFF, 1u);  // weapon
  EXPECT_EQ((f >> 16) & 0xFF, 5u); // hair
  EXPECT_EQ(f & 0xFF, 0u);         // race image
}

TEST_F(FeatureTest, ADressedPlayerShowsTwiceTheShapesOfDressAndWeapon) {
  player.btGender = 1;
  player.btHair = 1;
  player.UseItems[0].wStdIdx = static_cast<uint16_t>(shaped(10, 3));
  player.UseItems[1].wStdIdx = static_cast<uint16_t>(shaped(5, 20));
  // Gender is added to the doubled shape: dress 3 x 2 + 1 = 7, weapon 20 x 2 + 1 = 41, hair 1 x 2
  // + 1 = 3.
  EXPECT_EQ(static_cast<uint32_t>(player.GetFeatureToLong()), PackHumanFeature(0, 7, 41, 3));
  for (uint8_t race : {RC_HEROOBJECT, RC_PLAYMOSTER}) {
    TAnimalObject a;
    a.btRaceServer = race;
    // Heroes and player-like monsters are packed as humans too. With gender 0, hair 4 gives 8 and
    // the empty slots give 0.
    a.btHair = 4;
    EXPECT_EQ(static_cast<uint32_t>(a.GetFeature(nullptr)), PackHumanFeature(0, 0, 0, 8)) << int(race);
  }
}

// One appearance, with the race image and the appearance that a wearer of the set should see.
struct DisguiseCase {
  uint16_t appr;
  uint8_t race_img;
  uint16_t shown;
};

TEST_F(FeatureTest, AWearerOfThePrayerSetSeesSixMonstersDisguised) {
  // The first six rows are disguised. The last two, 2 and 164, lie just outside the disguised
  // numbers and keep race image 7 and their own appearance.
  const DisguiseCase cases[] = {{0, 12, 5},  {1, 11, 9},  {160, 10, 0}, {161, 10, 1},
                                {162, 11, 6}, {163, 11, 3}, {2, 7, 2},   {164, 7, 164}};
  PlayerActor plain;
  player.boPrayerSuite = 1;
  for (const DisguiseCase& c : cases) {
    TAnimalObject monster;
    monster.btRaceImg = 7;
    monster.btMonsterWeapon = 3;
    monster.wAppr = c.appr;
    // The disguise replaces race image and appearance but leaves the monster's weapon, 3, alone.
    EXPECT_EQ(static_cast<uint32_t>(monster.GetFeature(&player)), PackMonsterFeature(c.race_img, 3, c.shown))
        << c.appr;
    // The disguise depends on the viewer: one without the set, or no viewer at all, gets the true
    // looks.
    EXPECT_EQ(static_cast<uint32_t>(monster.GetFeature(&plain)), PackMonsterFeature(7, 3, c.appr)) << c.appr;
    EXPECT_EQ(static_cast<uint32_t>(monster.GetFeatureToLong()), PackMonsterFeature(7, 3, c.appr)) << c.appr;
  }
}

TEST_F(FeatureTest, APlugInHookAnswersForEveryActorAndViewer) {
  // Static because the lambda captures nothing and can reach only variables of static storage.
  static TBaseObject* seen_actor;
  static TBaseObject* seen_viewer;
  ActorHooks.GetFeature = [](TBaseObject* actor, TBaseObject* viewer) -> int32_t {
    seen_actor = actor;
    seen_viewer = viewer;
    return 4242;
  };
  TAnimalObject monster;
  EXPECT_EQ(monster.GetFeature(&player), 4242);
  EXPECT_EQ(seen_actor, &monster);
  EXPECT_EQ(seen_viewer, &player);
  EXPECT_EQ(player.GetFeatureToLong(), 4242);
  // GetFeatureToLong() asks on behalf of no viewer, and the hook is told so with a null pointer.
  EXPECT_EQ(seen_viewer, nullptr);
}

TEST_F(FeatureTest, TheHorseWordShowsTheHorseOnlyWhileRiding) {
  player.btHorseType = 3;
  player.btDressEffType = 7;
  // The dress effect fills the high byte even on foot; the low byte holds the horse type, here 3,
  // once the actor rides.
  EXPECT_EQ(player.GetHorseFeature(), 0x0700);
  player.boOnHorse = 1;
  EXPECT_EQ(player.GetHorseFeature(), 0x0703);
}

TEST_F(FeatureTest, TheStatusWordHasOneHighBitPerRunningStatusAndTheLowExtraBits) {
  player.wStatusTimeArr[0] = 5;
  player.wStatusTimeArr[11] = 60000;
  player.nCharStatusEx = static_cast<int32_t>(0xFFF00003u);
  // Status n sets bit 31 - n: status 0 gives 0x80000000 and status 11 gives 0x00100000. Of the
  // extra word the low 20 bits are used, so 0xFFF00003 adds only 3 and cannot fake a running
  // status.
  EXPECT_EQ(static_cast<uint32_t>(player.GetCharStatus()), 0x80000000u | 0x00100000u | 0x3u);
}

TEST_F(FeatureTest, ChangesOfLooksAndStatusAreBroadcast) {
  player.btGender = 1;
  player.btDressEffType = 2;
  player.FeatureChanged();
  auto msgs = messages_of(drain(&watcher), RM_FEATURECHANGED);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].Sender, player.Ident());
  // The horse word travels in wParam: dress effect 2 in the high byte and no horse.
  EXPECT_EQ(msgs[0].wParam, 0x0200);
  EXPECT_EQ(msgs[0].nParam1, player.GetFeatureToLong());

  player.nHitSpeed = -2;
  // No status time is running, so this value shows that StatusChanged() sends the stored word and
  // does not work it out anew.
  player.nCharStatus = 0x20000000;
  player.StatusChanged();
  msgs = messages_of(drain(&watcher), RM_CHARSTATUSCHANGED);
  ASSERT_EQ(msgs.size(), 1u);
  // The hit speed -2 is sent as a 16-bit word, which makes it 0xFFFE.
  EXPECT_EQ(msgs[0].wParam, 0xFFFE);
  EXPECT_EQ(msgs[0].nParam1, 0x20000000);
}

TEST_F(FeatureTest, WalkLockAndCrazyModeAskViewersForTheNameColourAgain) {
  // The walk lock takes milliseconds, while SetCrazyMode() below takes seconds: 7 is stored as
  // 7000.
  player.SetWalkLock(3000);
  EXPECT_TRUE(player.boWalkLock);
  EXPECT_EQ(player.dwWalkLockTick, clock.tick_ms());
  EXPECT_EQ(player.dwWalkLockTime, 3000);
  // Draining empties the queue, so each count covers just the change before it.
  EXPECT_EQ(messages_of(drain(&watcher), RM_CHANGENAMECOLOR).size(), 1u);
  player.ClearWalkLock();
  EXPECT_FALSE(player.boWalkLock);
  EXPECT_EQ(messages_of(drain(&watcher), RM_CHANGENAMECOLOR).size(), 1u);

  player.SetCrazyMode(7);
  EXPECT_TRUE(player.boCrazyMode);
  EXPECT_EQ(player.dwCrazyModeTime, 7000);
  EXPECT_EQ(messages_of(drain(&watcher), RM_CHANGENAMECOLOR).size(), 1u);
  player.ClearCrazyMode();
  player.ClearCrazyMode();  // the second finds nothing to end
  EXPECT_FALSE(player.boCrazyMode);
  EXPECT_EQ(messages_of(drain(&watcher), RM_CHANGENAMECOLOR).size(), 1u);
}

TEST_F(FeatureTest, PoisoningKeepsTheLongerTimeAndTakesTheNewValue) {
  EXPECT_TRUE(player.SetPoisoned(0, 10, 3));
  EXPECT_EQ(player.wStatusTimeArr[0], 10);
  EXPECT_EQ(player.btGreenPoisoningPoint, 3);
  EXPECT_EQ(static_cast<uint32_t>(player.nCharStatus), 0x80000000u);
  EXPECT_EQ(messages_of(drain(&watcher), RM_CHARSTATUSCHANGED).size(), 1u);
  auto lines = messages_of(drain(&player), RM_SYSMESSAGE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].sText, hint_prefix() + "中毒了！！！10秒 3点"_gbk);
  EXPECT_EQ(lines[0].nParam1, Config.btRedMsgFColor);

  // Moves the clock so that a restarted tick differs from the first one.
  clock.advance(400);
  EXPECT_TRUE(player.SetPoisoned(0, 5, 7));
  // The shorter 5 seconds do not cut the 10, yet the tick restarts and the point value changes
  // from 3 to 7.
  EXPECT_EQ(player.wStatusTimeArr[0], 10);
  EXPECT_EQ(player.dwStatusArrTick[0], clock.tick_ms());
  EXPECT_EQ(player.btGreenPoisoningPoint, 7);
  EXPECT_EQ(messages_of(drain(&watcher), RM_CHARSTATUSCHANGED).size(), 0u);  // the word stayed
  lines = messages_of(drain(&player), RM_SYSMESSAGE);
  ASSERT_EQ(lines.size(), 1u);
  // The line tells the 5 seconds asked for, not the 10 still in force.
  EXPECT_EQ(lines[0].sText, hint_prefix() + "中毒了！！！5秒 7点"_gbk);

  EXPECT_TRUE(player.SetPoisoned(0, 20, 1));
  EXPECT_EQ(player.wStatusTimeArr[0], 20);
}

TEST_F(FeatureTest, PoisoningOutsideTheTwelveStatusesDoesNothing) {
  // Valid statuses are 0 to 11, so 12 and -1 are the nearest values outside. Both leave points,
  // status word and message queue untouched.
  EXPECT_FALSE(player.SetPoisoned(12, 10, 3));
  EXPECT_FALSE(player.SetPoisoned(-1, 10, 3));
  EXPECT_EQ(player.btGreenPoisoningPoint, 0);
  EXPECT_EQ(player.nCharStatus, 0);
  EXPECT_TRUE(drain(&player).empty());
  TAnimalObject monster;  // only a player is told
  // The monster is poisoned all the same, as the result shows, but gets no message.
  EXPECT_TRUE(monster.SetPoisoned(5, 10, 3));
  EXPECT_TRUE(drain(&monster).empty());
}

TEST_F(FeatureTest, TheStatusLineShowsPlaceBaseLevelAndWorkingAbilities) {
  player.Ability.Level = 12;
  player.Ability.Exp = 3456;
  // Level and experience must come from Ability; the different values in WAbility would show up in
  // the text if the two were mixed up.
  player.WAbility.Level = 99;
  player.WAbility.Exp = 1;
  player.WAbility.HP = 40;
  player.WAbility.MaxHP = 50;
  player.WAbility.MP = 6;
  player.WAbility.MaxMP = 7;
  player.WAbility.DC = AbilityPair(1, 2);
  player.WAbility.MC = AbilityPair(3, 4);
  player.WAbility.SC = AbilityPair(5, 6);
  player.WAbility.AC = AbilityPair(7, 8);
  player.WAbility.MAC = AbilityPair(9, 10);
  player.btHitPoint = 11;
  player.btSpeedPoint = 13;
  std::string text;
  player.BuildStatusText(text);
  // The expected text is converted because BuildStatusText() writes GBK bytes, not the encoding of
  // this source.
  EXPECT_EQ(text, to_gbk("Bob 地图:field(Field) 座标:10/10 等级:12 经验:3456 生命值: 40-50 魔法值: 6-7 "
                         "攻击力: 1-2 魔法力: 3-4 道术: 5-6 防御力: 7-8 魔防力: 9-10 准确:11 敏捷:13"));
}

}  // namespace
