// The player's small operations other parts call: slaves brought back from another server, the
// free cell near a point and the recall of a player, the guild war a chief asks for, and the
// information text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/message_texts.h"
#include "support/memory_guilds.h"

namespace {

// A world that makes every asked monster on the asked cell and finds the players it is given.
class SlaveWorld : public WorldPort {
public:
  // The world registers itself as the global world port for as long as it lives, and the
  // destructor clears it, so calls the player makes through the port land here while the fixture
  // exists.
  SlaveWorld() { set_world_port(this); }
  ~SlaveWorld() override { set_world_port(nullptr); }
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  TBaseObject* SpawnMonsterByName(TEnvirnoment* Envir, int32_t nX, int32_t nY, std::string_view sMonName) override {
    // A null map and the name "Nobody" both give no monster, which is how a test reaches the
    // failing path of MakeSlaveFromInfo.
    if (!Envir || sMonName == "Nobody") return nullptr;
    auto m = std::make_unique<TAnimalObject>();
    m->sCharName = std::string(sMonName);
    m->nWalkSpeed = walk;
    m->nNextHitTime = hit;
    // The maxima of 500 and 300 lie above the 123 HP and 45 MP that info() saves, so the restored
    // values fit under them.
    m->Ability.MaxHP = m->WAbility.MaxHP = 500;
    m->Ability.MaxMP = m->WAbility.MaxMP = 300;
    m->PEnvir = Envir;
    m->sMapName = Envir->sMapName;
    m->nCurrX = nX;
    m->nCurrY = nY;
    // The map cell gets a raw pointer while ownership moves into made on the next line. The
    // fixture therefore has to take the monster off the map before this world is destroyed.
    Envir->AddToMap(nX, nY, m.get());
    made.push_back(std::move(m));
    return made.back().get();
  }
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    for (TBaseObject* p : online)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }

  // The intervals are copied into a monster when it is spawned, so a test has to set them before
  // it calls MakeSlaveFromInfo.
  int32_t walk = 1000, hit = 1000;
  std::vector<std::unique_ptr<TAnimalObject>> made;
  std::vector<TBaseObject*> online;
};

// Registers itself as the player links while it lives and keeps each call as text, in call order.
// A server message becomes "ident:text", such as "207:Blades"; its middle number is dropped.
class RecordingLinks : public TPlayerLinks {
public:
  RecordingLinks() { SetPlayerLinks(this); }
  ~RecordingLinks() override { SetPlayerLinks(nullptr); }
  void SendToServerGroup(uint16_t wIdent, int32_t, std::string_view sMsg) override {
    sent.push_back(std::to_string(wIdent) + ":" + std::string(sMsg));
  }
  void SendPlayTime(std::string_view sAccount, int32_t nMinutes) override {
    sent.push_back("play time:" + std::string(sAccount) + ":" + std::to_string(nMinutes));
  }
  std::vector<std::string> sent;
};

// Takes the actor's whole queue and keeps the system messages alone, so messages of other idents
// are lost to later readers. Because the queue is emptied, a second call shows just the lines
// queued since the first, which the tests of several refusals in a row depend on.
std::vector<std::string> lines(TBaseObject& actor) {
  std::vector<std::string> out;
  for (const auto& m : take_messages(&actor))
    if (m.wIdent == RM_SYSMESSAGE) out.push_back(m.sText);
  return out;
}

class UtilitiesTest : public PlayerTest {
protected:
  UtilitiesTest() {
    Config.boShowPreFixMsg = false;
    MapManager = new TMapManager;
    town = new TEnvirnoment;
    town->sMapName = "town";
    town->sMapDesc = "Town";
    EXPECT_TRUE(town->AllocCells(60, 60));
    MapManager->Add(town);
    place(&player, town, 20, 20);
    player.btDirection = 2;  // facing east: the front cell is (21, 20)
  }
  // The monsters leave their cells while the map still exists, since the manager is deleted next
  // and the world member that owns them is destroyed after this body. ServerIndex is a global that
  // some tests change, and MyGuild may hold a handle that is no real guild, so both are reset
  // before the base fixture goes.
  ~UtilitiesTest() override {
    ServerIndex = 0;
    player.MyGuild = nullptr;
    for (auto& m : world.made)
      if (m->PEnvir) m->PEnvir->DeleteFromMap(m->nCurrX, m->nCurrY, m.get());
    delete MapManager;
    MapManager = nullptr;
  }

  // The saved record under test. Its numbers differ from each other so that a swapped field shows:
  // base level 3 is expected in btSlaveMakeLevel, slave level 5 in btSlaveExpLevel and 17 in
  // nKillMonCount.
  static TSlaveInfo info(uint8_t base_level, std::string name = "Skeleton") {
    TSlaveInfo i;
    i.sMonName = std::move(name);
    i.btBaseLevel = base_level;
    i.btSlaveLevel = 5;
    i.nServiceSeconds = 600;
    i.nExp = 17;
    i.nHP = 123;
    i.nMP = 45;
    return i;
  }

  SlaveWorld world;
  TEnvirnoment* town = nullptr;
};

// --- Slaves brought back ---

TEST_F(UtilitiesTest, ARestoredSlaveKeepsItsSavedValues) {
  ASSERT_TRUE(player.MakeSlaveFromInfo(info(3)));
  ASSERT_EQ(world.made.size(), 1u);
  TBaseObject* slave = world.made[0].get();
  EXPECT_EQ(slave->sCharName.str(), "Skeleton");
  EXPECT_TRUE(slave->Master.is(&player));
  // The slave is made on the cell in front of the player, who stands at (20, 20) and faces east.
  EXPECT_EQ(slave->nCurrX, 21);
  EXPECT_EQ(slave->btSlaveMakeLevel, 3);
  EXPECT_EQ(slave->btSlaveExpLevel, 5);
  EXPECT_EQ(slave->nKillMonCount, 17);
  EXPECT_EQ(int{slave->WAbility.HP}, 123);
  EXPECT_EQ(int{slave->WAbility.MP}, 45);
  // The saved service time is in seconds and the tick in milliseconds: 600 seconds end 600,000 ms
  // after the present tick.
  EXPECT_EQ(slave->dwMasterRoyaltyTick, clock.tick_ms() + 600'000);
  // When the world cannot make the monster, the restore reports false to its caller.
  EXPECT_FALSE(player.MakeSlaveFromInfo(info(3, "Nobody")));
}

TEST_F(UtilitiesTest, ATaoistGetsOneSlaveBackAndAWarriorFive) {
  player.btJob = 2;
  EXPECT_TRUE(player.MakeSlaveFromInfo(info(3)));
  EXPECT_FALSE(player.MakeSlaveFromInfo(info(3)));
  EXPECT_EQ(player.SlaveList.size(), 1u);

  TPlayObject warrior;
  warrior.sCharName = "Warrior";
  warrior.btJob = 0;
  place(&warrior, town, 30, 30);
  // Every slave is asked for from the same place and direction, and the first five succeed, so the
  // refusal of the sixth comes from the number already held and not from the cell.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(warrior.MakeSlaveFromInfo(info(3))) << i;
  EXPECT_FALSE(warrior.MakeSlaveFromInfo(info(3)));
  EXPECT_EQ(warrior.SlaveList.size(), 5u);
}

// One restore: the intervals the world gives the monster, and those expected after the caps of the
// base level were applied. A cap can lower an interval but not raise it.
struct IntervalCase {
  uint8_t base_level;
  int32_t walk, hit;                    // as made
  int32_t walk_after, hit_after;
};

class SlaveIntervalTest : public UtilitiesTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(SlaveIntervalTest, TheIntervalsAreLoweredToTheirCapsOnly) {
  const IntervalCase& c = GetParam();
  // Both values must be in the world before the restore, which spawns the monster from them and
  // then applies the caps.
  world.walk = c.walk;
  world.hit = c.hit;
  ASSERT_TRUE(player.MakeSlaveFromInfo(info(c.base_level)));
  EXPECT_EQ(world.made[0]->nWalkSpeed, c.walk_after);
  EXPECT_EQ(world.made[0]->nNextHitTime, c.hit_after);
}

// The two caps run out at different levels. At base level 8 the hit interval still falls from 1000
// to 400 while the walk interval stays at 1000; at 10 and 12 neither is lowered.
INSTANTIATE_TEST_SUITE_P(Caps, SlaveIntervalTest,
                         ::testing::Values(IntervalCase{3, 1000, 1600, 900, 1400},  // caps 900 and 1400
                                           IntervalCase{3, 800, 1200, 800, 1200},   // below: kept
                                           // Caps of 0 and less lower nothing.
                                           IntervalCase{8, 1000, 1000, 1000, 400},
                                           IntervalCase{10, 1000, 1000, 1000, 1000},
                                           IntervalCase{12, 300, 300, 300, 300}));

TEST_F(UtilitiesTest, ASlaveRestoreWaitsInTheQueueUntilItsTurnMakesTheSlave) {
  EXPECT_FALSE(player.HasPendingSlaveRestore());
  auto restore = std::make_unique<TSlaveRestore>();
  restore->Info = info(3);
  // The saved record travels as the message's payload, and its ownership moves into the queue with
  // it. Until the message is taken out, HasPendingSlaveRestore reports it.
  player.SendMsg(&player, RM_SLAVERESTORE, 0, 0, 0, 0, "", std::move(restore));
  EXPECT_TRUE(player.HasPendingSlaveRestore());
  EXPECT_TRUE(world.made.empty());
  // Taking the messages empties the queue, and Operate on the restore message is what makes the
  // slave.
  for (auto& m : take_messages(&player)) player.Operate(m);
  EXPECT_FALSE(player.HasPendingSlaveRestore());
  ASSERT_EQ(world.made.size(), 1u);
  EXPECT_EQ(world.made[0]->btSlaveExpLevel, 5);
}

// --- A free cell near a point, and the recall ---

TEST_F(UtilitiesTest, AFreePointIsItselfAndZeroRingsTestThePointAlone) {
  int32_t x = 0, y = 0;
  EXPECT_TRUE(player.GetRecallXY(30, 30, 0, x, y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 30);
  // The player's own cell is taken: without rings there is no other.
  EXPECT_FALSE(player.GetRecallXY(20, 20, 0, x, y));
  // The outputs held 30 from the call before, so the 20 shows that a failed search writes the
  // asked point back instead of leaving them alone.
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);
}

TEST_F(UtilitiesTest, TheFirstRingIsScannedRowByRowAndAFullRingPassesToTheNext) {
  int32_t x = 0, y = 0;
  // The point itself is taken by the player, so the search goes on to the ring at distance 1,
  // whose scan begins at its upper left corner, (20 - 1, 20 - 1).
  ASSERT_TRUE(player.GetRecallXY(20, 20, 1, x, y));
  EXPECT_EQ(x, 19);
  EXPECT_EQ(y, 19);
  // Every cell of the first ring taken: the first of the second ring.
  std::vector<std::unique_ptr<TAnimalObject>> crowd;
  // Eight creatures fill the 3 by 3 block round (20, 20); the middle is skipped because the player
  // already stands there.
  for (int cy = 19; cy <= 21; ++cy)
    for (int cx = 19; cx <= 21; ++cx) {
      if (cx == 20 && cy == 20) continue;
      crowd.push_back(std::make_unique<TAnimalObject>());
      make_alive(crowd.back().get());
      place(crowd.back().get(), town, cx, cy);
    }
  EXPECT_FALSE(player.GetRecallXY(20, 20, 1, x, y));
  ASSERT_TRUE(player.GetRecallXY(20, 20, 2, x, y));
  EXPECT_EQ(x, 18);
  EXPECT_EQ(y, 18);
  // The map holds raw pointers to the crowd, which is destroyed at the end of this test, before
  // the fixture deletes the map. Each creature has to leave its cell first.
  for (auto& a : crowd) town->DeleteFromMap(a->nCurrX, a->nCurrY, a.get());
}

TEST_F(UtilitiesTest, APointByAWallOrTheMapsEdgeTakesOnlyCellsThatCanBeStoodOn) {
  for (int cx = 0; cx <= 2; ++cx) town->SetCellOpen(cx, 1, false);  // a wall across the row
  town->SetCellOpen(0, 0, false);
  // The starting values of -1 match no cell of the map, so the expected result cannot be left over
  // from the initialisation.
  int32_t x = -1, y = -1;
  ASSERT_TRUE(player.GetRecallXY(0, 0, 1, x, y));
  // (-1, -1) .. (1, -1) lie off the map, (-1, 0) too, and (0, 0) is a wall.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  // With (1, 0) closed as well, no cell of the ring can be stood on; the search fails and gives
  // back the asked point (0, 0).
  town->SetCellOpen(1, 0, false);
  EXPECT_FALSE(player.GetRecallXY(0, 0, 1, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(UtilitiesTest, ARecalledPlayerComesToAFreeCellBesideTheFrontCell) {
  TPlayObject friend_;
  friend_.sCharName = "Friend";
  TEnvirnoment* far = new TEnvirnoment;
  far->sMapName = "far";
  ASSERT_TRUE(far->AllocCells(30, 30));
  MapManager->Add(far);
  place(&friend_, far, 5, 5);
  world.online.push_back(&friend_);
  // The name is given in another letter case than the player's own; FindPlayer of the world
  // compares without regard to case.
  player.RecallPlayer("friend");
  EXPECT_EQ(friend_.PEnvir, town);
  // The front cell (21, 20) is free, so the friend lands on it and no ring round it is needed.
  EXPECT_EQ(friend_.nCurrX, 21);
  EXPECT_EQ(friend_.nCurrY, 20);
  bool fire = false;
  for (const auto& m : take_messages(&friend_)) fire = fire || m.wIdent == RM_SPACEMOVE_FIRE;
  EXPECT_TRUE(fire);
  EXPECT_TRUE(lines(player).empty());
  // The friend is a local object now standing on the town map, so it must leave its cell before it
  // goes out of scope.
  town->DeleteFromMap(friend_.nCurrX, friend_.nCurrY, &friend_);
}

TEST_F(UtilitiesTest, RecallingWhenEveryCellIsTakenDoesNothingAndSaysNothing) {
  TPlayObject friend_;
  friend_.sCharName = "Friend";
  place(&friend_, town, 50, 50);
  world.online.push_back(&friend_);
  // Walls round the front cell (21, 20) for three rings, but for the player's own cell.
  for (int cy = 17; cy <= 23; ++cy)
    for (int cx = 18; cx <= 24; ++cx)
      if (cx != 20 || cy != 20) town->SetCellOpen(cx, cy, false);
  // The one open cell in reach is (20, 20), and the player stands on it. The friend therefore
  // stays at (50, 50), and the recaller gets no line, unlike when the name is not found.
  player.RecallPlayer("Friend");
  EXPECT_EQ(friend_.nCurrX, 50);
  EXPECT_EQ(friend_.nCurrY, 50);
  EXPECT_TRUE(lines(player).empty());
  town->DeleteFromMap(friend_.nCurrX, friend_.nCurrY, &friend_);
}

TEST_F(UtilitiesTest, RecallingAPlayerNotOnlineSaysSo) {
  player.RecallPlayer("Ghost");
  EXPECT_EQ(lines(player), std::vector<std::string>{"Ghost 现在不在线，或在其它服务器上！！！"_gbk});
}

// --- The guild war ---

class GuildWarTest : public UtilitiesTest {
protected:
  // Rank 1 makes the player a chief; the refusal test below raises the rank to 2 to take that
  // away.
  GuildWarTest() {
    guilds.join(player, blades, 1, "Chief");
  }
  ~GuildWarTest() override { guilds.leave(player); }

  // The order of these members matters: the two references are taken from guilds, so it must be
  // constructed first.
  MemoryGuilds guilds;
  MemoryGuild& blades = guilds.add_guild("Blades");
  MemoryGuild& wolves = guilds.add_guild("Wolves");
  RecordingLinks links;
};

TEST_F(GuildWarTest, AChiefStartsTheWarBothWaysAndTheServersHearOfBothGuilds) {
  EXPECT_TRUE(player.IsGuildChief());
  EXPECT_TRUE(player.ApplyGuildRelation("wolves"));
  EXPECT_EQ(blades.wars, std::vector<const MemoryGuild*>{&wolves});
  EXPECT_EQ(wolves.wars, std::vector<const MemoryGuild*>{&blades});
  // Each server message carries one guild's name, and the guild of the asking chief comes first.
  EXPECT_EQ(links.sent, (std::vector<std::string>{"207:Blades", "207:Wolves"}));
  EXPECT_TRUE(lines(player).empty());
}

TEST_F(GuildWarTest, AWarAgainstAnAllyStartsNothingAndSendsNothing) {
  // With the alliance held on both sides, the chief's own guild already refuses, so no war has to
  // be undone.
  blades.allies.push_back(&wolves);
  wolves.allies.push_back(&blades);
  EXPECT_FALSE(player.ApplyGuildRelation("Wolves"));
  EXPECT_TRUE(blades.wars.empty());
  EXPECT_TRUE(wolves.wars.empty());
  EXPECT_TRUE(links.sent.empty());
}

TEST_F(GuildWarTest, WhenTheOtherSideRefusesTheFirstWarEndsAtTheNextRun) {
  wolves.allies.push_back(&blades);  // only the other guild holds the alliance
  EXPECT_FALSE(player.ApplyGuildRelation("Wolves"));
  // The chief's guild does not know of the alliance and starts its war before the other side
  // refuses. That war is then marked as ending, and the servers hear nothing of it.
  EXPECT_EQ(blades.wars_ending, std::vector<const MemoryGuild*>{&wolves});
  EXPECT_TRUE(links.sent.empty());
}

TEST_F(GuildWarTest, AWarAgainstThePlayersOwnGuildStartsNothing) {
  EXPECT_FALSE(player.ApplyGuildRelation("Blades"));
  EXPECT_TRUE(blades.wars.empty());
  EXPECT_TRUE(links.sent.empty());
}

// Most requests here break more than one condition, so the line that comes back shows which is
// tested first: chief, then server, then the guild's existence. On server 1 the unknown guild
// "Nobody" gives the server line; with rank 2 on server 1 the chief line wins.
TEST_F(GuildWarTest, TheRefusalsComeInTheirOrder) {
  ServerIndex = 1;
  EXPECT_FALSE(player.ApplyGuildRelation("Nobody"));
  EXPECT_EQ(lines(player), std::vector<std::string>{"这个命令不能在本服务器上使用！！！"_gbk});
  ServerIndex = 0;
  EXPECT_FALSE(player.ApplyGuildRelation("Nobody"));
  EXPECT_EQ(lines(player), std::vector<std::string>{"行会不存在！！！"_gbk});
  player.nGuildRankNo = 2;
  ServerIndex = 1;
  EXPECT_FALSE(player.IsGuildChief());
  EXPECT_FALSE(player.ApplyGuildRelation("Wolves"));
  EXPECT_EQ(lines(player), std::vector<std::string>{"只有行会掌门人才能申请！！！"_gbk});
  EXPECT_TRUE(blades.wars.empty());
}

// Finalize has to undo what ties the player to the world: its guild is told the name, status slot
// 8 drops from 30 to 0, and the cell at (20, 20) is free again.
TEST_F(GuildWarTest, APlayerLeavingTheWorldIsDetachedFromItsGuildAndEndsItsTransparency) {
  player.boLogonDone = 1;
  player.boTransparent = player.boHideMode = 1;
  player.wStatusTimeArr[8] = 30;
  player.Finalize();
  EXPECT_EQ(blades.detached, std::vector<std::string>{"Hero"});
  EXPECT_EQ(player.wStatusTimeArr[8], 0);
  EXPECT_EQ(town->ActorAt(20, 20, true), nullptr);
}

TEST_F(UtilitiesTest, WithoutGuildsEveryWarRequestFindsNoGuild) {
  // The address is not a guild and must not be read through. Together with rank 1 it gets the
  // request past the chief test, so the lookup of "Wolves" is what fails.
  player.MyGuild = reinterpret_cast<TGUild*>(&player);  // a guild handle nobody answers for
  player.nGuildRankNo = 1;
  EXPECT_FALSE(player.ApplyGuildRelation("Wolves"));
  EXPECT_EQ(lines(player), std::vector<std::string>{"行会不存在！！！"_gbk});
}

// --- The play-time line of a leaving player ---

struct PlayTimeCase {
  const char* name;
  int32_t pay_mode, pay_type;
  bool test_server;
  const char* seconds;               // the line's fourth field
  std::vector<std::string> reported;  // what the login server hears
};

class PlayTimeTest : public UtilitiesTest, public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(PlayTimeTest, TheLineCountsTheSecondsOfPlayAndTheLoginServerBillsTheMinutes) {
  const PlayTimeCase& c = GetParam();
  RecordingLinks links;
  Config.boTestServer = c.test_server;
  player.sIPAddr = "10.0.0.1";
  player.sAccount = "acc";
  player.nPayMode = c.pay_mode;
  player.nPayType = c.pay_type;
  player.dLogonTime = EncodeDateTime({2024, 5, 1, 22, 0, 40, 0});
  // 185,500 ms is 185 whole seconds, and 185 / 60 gives 3 whole minutes; both remainders are
  // dropped. The two dates set here also lie 185 seconds apart.
  player.dwLogonTick = clock.tick_ms() - 185500;
  clock.set_now(EncodeDateTime({2024, 5, 1, 22, 3, 45, 0}));
  // The log queue is shared, so it is emptied first; otherwise earlier lines would enter the
  // comparison of the whole list.
  ClearLogQueues();
  player.WritePlayTimeLog();
  EXPECT_EQ(TakeConLog(), std::vector<std::string>{std::string("10.0.0.1\tacc\tHero\t") + c.seconds +
                                                   "\t2024-05-01 22:00:40\t2024-05-01 22:03:45\t" +
                                                   std::to_string(c.pay_type)})
      << c.name;
  EXPECT_EQ(links.sent, c.reported) << c.name;
}

// Counting and billing are separate: the test server counts 185 seconds but reports nothing, while
// pay mode 2 does both. The pay type is just copied to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlayTimeTest,
    ::testing::Values(PlayTimeCase{"free play", 1, 0, false, "0", {}},
                      PlayTimeCase{"billed by play", 2, 2, false, "185", {"play time:acc:3"}},
                      // Billed by play in any pay type: the minutes that were counted.
                      PlayTimeCase{"billed by play, type 1", 2, 1, false, "185", {"play time:acc:3"}},
                      // A pay type of 2 in another mode counted no seconds: nothing to bill.
                      PlayTimeCase{"type 2, mode 1", 1, 2, false, "0", {}},
                      PlayTimeCase{"test server", 1, 0, true, "185", {}}));

TEST_F(UtilitiesTest, ALeavingPlayerWritesItsPlayTimeLine) {
  ClearLogQueues();
  player.Finalize();
  EXPECT_EQ(TakeConLog().size(), 1u);
}

// --- The information text ---

TEST_F(UtilitiesTest, TheInfoTextFillsEveryTokenOnceWhateverItsCase) {
  // The wording belongs to the global texts, so it is saved here and put back at the end. The
  // check between is an EXPECT, which lets the restore run even when it fails.
  const std::string wording = StringIniTexts.sMyInfo.wording();
  StringIniTexts.sMyInfo.set_wording("%NAME@%map(%x:%Y) L%level G%gold P%pk %minhp/%maxhp %minmp/%maxmp "
                                     "%mindc-%maxdc %minmc-%maxmc %minsc-%maxsc %logonlong");
  // The name itself contains a token. It must come out as "A%mapB", which shows that inserted text
  // is not searched for tokens again.
  player.sCharName = "A%mapB";
  player.Ability.Level = 7;
  player.nGold = 1234;
  player.nPkPoint = 5;
  player.WAbility.HP = 10;
  player.WAbility.MaxHP = 20;
  player.WAbility.MP = 3;
  player.WAbility.MaxMP = 4;
  // The low 16 bits hold the minimum and the high 16 bits the maximum, so (9 << 16) | 2 is shown
  // as "2-9".
  player.WAbility.DC = (9 << 16) | 2;
  player.WAbility.MC = (8 << 16) | 1;
  player.WAbility.SC = (6 << 16) | 0;
  // 185 seconds online appear as 3 in %logonlong, in whole minutes.
  player.dwLogonTick = clock.tick_ms() - 185000;
  EXPECT_EQ(player.GetInfoByPattern(), "A%mapB@Town(20:20) L7 G1234 P5 10/20 3/4 2-9 1-8 0-6 3");
  StringIniTexts.sMyInfo.set_wording(wording);
}

TEST_F(UtilitiesTest, TheDefaultInfoTextShowsTheLogonTime) {
  player.dLogonTime = EncodeDateTime({2024, 5, 1, 22, 0, 40, 0});
  const std::string text = player.GetInfoByPattern();
  EXPECT_NE(text.find("2024-05-01 22:00:40"), std::string::npos);
  // No percent sign may remain, so every token of the default wording was recognised and filled.
  EXPECT_EQ(text.find('%'), std::string::npos);
}

}  // namespace
