// The administrator's monster and map-event commands: what they spawn where, the slaves they
// bind, the events they lay, the mutiny tick and the lines they answer.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_world.h"
#include "commands/monster_commands.h"
#include "commands/npc_command_port.h"
#include "engine/engine_ports.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/game_commands.h"

namespace {

using Lines = std::vector<std::string>;

// Gives the monster commands an engine with one known monster, Hen, an event manager and an
// administrator at permission 10. The gathering point and the mutiny tick are globals that
// commands change, so both are reset before and after each test.
class MonsterCommandTest : public CommandWorld {
protected:
  MonsterCommandTest() {
    ResetGameCmdTable();
    Config.boShowPreFixMsg = false;
    // Also the largest radius @TestFire accepts, which the event test relies on when it tries 13.
    Config.nSendRefMsgRange = 12;
    // In milliseconds: the prayer without a number answers 30 seconds.
    Config.nSpiritMutinyTime = 30000;
    UserEngine = engine.get();
    ports = std::make_unique<EnginePorts>(*engine);
    EventManager = new TEventManager;
    TMonInfo hen;
    hen.sName = "Hen";
    hen.btRace = 51;
    hen.wHP = 30;
    hen.wWalkSpeed = hen.wAttackSpeed = 200;
    hen.wWalkStep = 1;
    GameData->ReplaceMonsters({hen});
    MobGatherPoint = {};
    admin = online("Admin", 10);
    dwSpiritMutinyTick = 0;
  }
  // The ports refer to the engine and so go before it. The global pointers are cleared once their
  // objects are gone.
  ~MonsterCommandTest() override {
    MobGatherPoint = {};
    dwSpiritMutinyTick = 0;
    delete EventManager;
    EventManager = nullptr;
    ports.reset();
    engine.reset();
    UserEngine = nullptr;
    ResetGameCmdTable();
  }
  int monsters() { return UserEngine->CountMapMonsters(field, nullptr); }
  // Asks the same engine call as monsters(), this time with a list to fill, and copies the
  // pointers out. The engine still owns the monsters, so the result is good only for looking at
  // them.
  std::vector<TBaseObject*> monster_list() {
    TList list;
    UserEngine->CountMapMonsters(field, &list);
    std::vector<TBaseObject*> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<TBaseObject*>(list[i]));
    return out;
  }

  std::unique_ptr<EnginePorts> ports;
  TPlayObject* admin = nullptr;
};

// Level 11 is past the limit, and the two Hens are made with level 0. A count of 0 still makes
// one, here with level 7 in both level fields, so three stand on the map before the crowded runs.
TEST_F(MonsterCommandTest, MobTakesLevelsUpToTenMakesAtMostSixtyFourAndEndsAtTheFirstFailure) {
  EXPECT_EQ(run(*admin, "@Mob Hen 2 11"), (Lines{"", ""}));  // the two monsters' name colours
  for (TBaseObject* mon : monster_list()) EXPECT_EQ(mon->btSlaveMakeLevel + mon->btSlaveExpLevel, 0);
  run(*admin, "@Mob hen 0 7");
  EXPECT_EQ(monsters(), 3);
  int sevens = 0;
  for (TBaseObject* mon : monster_list()) sevens += mon->btSlaveMakeLevel == 7 && mon->btSlaveExpLevel == 7;
  EXPECT_EQ(sevens, 1);
  EXPECT_EQ(run(*admin, "@Mob Nothing 5"), Lines{"怪物名称不正确或其它未问题！！！"_gbk});
  // With every draw 0 the placement search walks the same few cells each time: once they are
  // taken, the spawn fails and ends the command.
  Lines lines = run(*admin, "@Mob Hen 100");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "怪物名称不正确或其它未问题！！！"_gbk);
  const int crowded = monsters();
  // At most 64 are made for one command, so fewer than 3 + 64 proves that the failed placement
  // ended it, not the cap.
  EXPECT_LT(crowded, 3 + 64);
  // With varied draws the search finds cells further off: a hundred asked, sixty-four made.
  struct Lcg : RandomSource {
    uint64_t state = 12345;
    int32_t next(int32_t n) override {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<int32_t>((state >> 33) % static_cast<uint64_t>(n));
    }
  } varied;
  // From here to the end of the test the draws come from `varied`, which is declared first and so
  // outlives this guard.
  ScopedRandom use(varied);
  lines = run(*admin, "@Mob Hen 100");
  EXPECT_EQ(monsters(), crowded + 64);
  // Every spawn succeeded: the count, not a failure, ended the command.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "怪物名称不正确或其它未问题！！！"_gbk), 0);
}

// Thirty are asked for and the limit of 20 slaves ends it; the level word 12 gives a make level of
// 3. Asking for 5 more adds none, neither to the list nor to the map.
TEST_F(MonsterCommandTest, RecallMobStopsAtTwentySlavesAndABadNameEndsAtOnce) {
  run(*admin, "@RecallMob Hen 30 12");
  ASSERT_EQ(admin->SlaveList.size(), 20u);
  TBaseObject* slave = admin->SlaveList[0].get();
  ASSERT_NE(slave, nullptr);
  EXPECT_EQ(slave->Master.get(), admin);
  EXPECT_EQ(slave->btSlaveMakeLevel, 3);
  EXPECT_EQ(slave->btSlaveExpLevel, 0);
  run(*admin, "@RecallMob Hen 5");
  EXPECT_EQ(admin->SlaveList.size(), 20u);
  EXPECT_EQ(monsters(), 20);
  // The count is held to the slaves still allowed: this returns at once.
  admin->SlaveList.clear();
  // With the list cleared, 20 slaves are allowed again, so the refusal comes from the unknown
  // name. No line is answered, unlike @Mob.
  EXPECT_EQ(run(*admin, "@RecallMob Nothing 2000000000"), Lines{});
  EXPECT_TRUE(admin->SlaveList.empty());
}

// A fourth word of 1 turns cycling on, and the fifth is then ignored. With another fourth word, a
// fifth above zero fixes the colour at one less: 4 gives index 3 and 1 gives index 0. A fifth of 0
// or -2 sets neither flag.
TEST_F(MonsterCommandTest, RecallMobsFourthWordCyclesTheSlavesColourAndItsFifthFixesIt) {
  struct Case {
    const char* line;
    uint8_t cycling, fixed;
    int32_t index;
  };
  for (const Case& c : {Case{"@RecallMob Hen 1 0 1", 1, 0, 0}, Case{"@RecallMob Hen 1 0 1 4", 1, 0, 0},
                        Case{"@RecallMob Hen 1 0 0 4", 0, 1, 3}, Case{"@RecallMob Hen 1 0 2 1", 0, 1, 0},
                        Case{"@RecallMob Hen 1 0 0 0", 0, 0, 0}, Case{"@RecallMob Hen 1 0 x -2", 0, 0, 0}}) {
    SCOPED_TRACE(c.line);
    // Emptying the list makes entry 0 the slave of this case.
    admin->SlaveList.clear();
    run(*admin, c.line);
    ASSERT_EQ(admin->SlaveList.size(), 1u);
    const TBaseObject& slave = *admin->SlaveList[0].get();
    EXPECT_EQ(slave.boColorCycling, c.cycling);
    EXPECT_EQ(slave.boFixColor, c.fixed);
    EXPECT_EQ(slave.nFixColorIndex, c.index);
  }
}

// @HumanCount uses the monsters' wording for players: the 2 are the administrator and Other, while
// the three Hens are not counted.
TEST_F(MonsterCommandTest, MobCountAndHumanCountBothSayMonsterCount) {
  run(*admin, "@Mob Hen 3");
  online("Other", 0);
  EXPECT_EQ(run(*admin, "@MobCount field"), Lines{"怪物数量：3"_gbk});
  EXPECT_EQ(run(*admin, "@HumanCount field"), Lines{"怪物数量：2"_gbk});
  EXPECT_EQ(run(*admin, "@HumanCount nowhere"), Lines{"指定的地图不存在！！！"_gbk});
}

// @MobPlace takes its target from the point that @Mission stored, so without one it refuses. The
// monsters are placed around 30, 30 but carry 40, 41 as their destination. A coordinate of 0 gives
// the usage line.
TEST_F(MonsterCommandTest, MobPlaceNeedsTheGatheringPointAndSendsTheMonstersThere) {
  EXPECT_EQ(run(*admin, "@MobPlace 30 30 Hen 2"),
            (Lines{"还没有设定怪物集中点！！！"_gbk, "请先用命令Mission设置怪物的集中点。"_gbk}));
  EXPECT_EQ(run(*admin, "@Mission 40 41"), Lines{"怪物集中目标已设定为: field(40:41)"_gbk});
  EXPECT_EQ(run(*admin, "@MobPlace 30 30 Hen 2"), Lines{"2 只 Hen 已正在往地图 field 40:41 集中。"_gbk});
  ASSERT_EQ(monsters(), 2);
  for (TBaseObject* mon : monster_list()) {
    EXPECT_EQ(mon->boMission, 1);
    EXPECT_EQ(mon->nMissionX, 40);
    EXPECT_EQ(mon->nMissionY, 41);
  }
  EXPECT_EQ(run(*admin, "@MobPlace 0 30 Hen 2"), Lines{"命令格式: @MobPlace X  Y 怪物名称 怪物数量"_gbk});
}

// The effect number is not the event type: 3 lays type 9, and 9, past the 1-8 of the usage line,
// lays type 7. Only 0 is refused here.
TEST_F(MonsterCommandTest, ShowEffectAndTestFireLayTheirEvents) {
  run(*admin, "@SHOWEFFECT 9 5");
  EXPECT_NE(EventManager->FindEvent(field, 20, 20, 7), nullptr);
  run(*admin, "@SHOWEFFECT 3 5");
  EXPECT_NE(EventManager->FindEvent(field, 20, 20, 9), nullptr);
  EXPECT_EQ(run(*admin, "@SHOWEFFECT 0 5"), Lines{"命令格式: @SHOWEFFECT 类型(1-8) 时间(秒)"_gbk});
  const int before = EventManager->EventList.Count();
  // The first word of @TestFire is the radius and the second the event type. Radius 0 lays a
  // single event on the administrator's own cell.
  run(*admin, "@TestFire 0 1 5 1");
  EXPECT_EQ(EventManager->EventList.Count() - before, 1);
  EXPECT_NE(EventManager->FindEvent(field, 20, 20, 1), nullptr);
  run(*admin, "@TestFire 2 2 5 1");
  // Radius 2 adds 8 x 2 = 16 events to the one already there, making 17. The cell 21, 21 is one
  // step from the centre and stays free, while 22, 19 lies on the ring.
  EXPECT_EQ(EventManager->EventList.Count() - before, 17);  // the border of 5 x 5
  EXPECT_EQ(EventManager->FindEvent(field, 21, 21, 2), nullptr);
  EXPECT_NE(EventManager->FindEvent(field, 22, 19, 2), nullptr);
  // Past the view range (and 8r events for a huge r) nothing is laid.
  run(*admin, "@TestFire 2000000000 3 5 1");
  // 13 is just past nSendRefMsgRange, set to 12 in the constructor.
  run(*admin, "@TestFire 13 3 5 1");
  EXPECT_EQ(EventManager->EventList.Count() - before, 17);
}

// The tick holds the moment the mutiny ends, and 0 means none is running. Without a number the
// configured 30000 milliseconds apply.
TEST_F(MonsterCommandTest, ThePrayerStartsAndStopsTheMutiny) {
  EXPECT_EQ(run(*admin, "@祈祷生效"_gbk), Lines{"祈祷叛变已开始。持续时长 30 秒。"_gbk});
  EXPECT_GT(dwSpiritMutinyTick, 0);
  EXPECT_EQ(run(*admin, "@祈祷生效 2000000000"_gbk), Lines{"祈祷叛变已开始。持续时长 2000000000 秒。"_gbk});
  // Two billion seconds are 2,000,000,000,000 milliseconds, which no 32-bit number holds, so the
  // product must be formed in 64 bits.
  EXPECT_GT(dwSpiritMutinyTick, int64_t{2000000000} * 1000);
  EXPECT_EQ(run(*admin, "@停止叛变"_gbk), Lines{"祈祷叛变已停止。"_gbk});
  EXPECT_EQ(dwSpiritMutinyTick, 0);
  EXPECT_EQ(run(*admin, "@停止叛变 ?"_gbk), Lines{"此命令用于停止祈祷生效导致宝宝叛变。"_gbk});
}

// The missing argument is noticed before the missing NPC, so @NpcScript alone gives its usage line
// while @NpcScript x gives the refusal.
TEST_F(MonsterCommandTest, DelNpcAndNpcScriptNeedAnNpcInFront) {
  const Lines refusal{"命令使用方法不正确，必须与NPC面对面，才能使用此命令！！！"_gbk};
  EXPECT_EQ(run(*admin, "@DelNpc"), refusal);
  EXPECT_EQ(run(*admin, "@NpcScript x"), refusal);
  EXPECT_EQ(run(*admin, "@NpcScript"), Lines{"命令格式: @NpcScript ？？？？"_gbk});
  int32_t x = 0, y = 0;
  // The NPC has to stand on the cell the administrator faces and be in the engine's NpcList before
  // the commands are run again.
  admin->GetFrontPosition(x, y);
  auto* npc = new TBaseObject;
  npc->sCharName = "Guide";
  place(npc, field, x, y);
  UserEngine->NpcList.Add(npc);
  EXPECT_EQ(run(*admin, "@NpcScript x"), Lines{});
  EXPECT_EQ(run(*admin, "@DelNpc"), Lines{"删除NPC成功..."_gbk});
  // Deleting marks the NPC as a ghost and does not free it at once, so the pointer can still be
  // read here.
  EXPECT_TRUE(npc->boGhost);
}

// The words are map, x, y, type, seconds and damage. A damage of -4 ends up as 1, and the seconds
// are stored as milliseconds.
TEST_F(MonsterCommandTest, MobFireBurnBurnsTheGivenMapAndLeavesTheAdministratorOnHis) {
  TEnvirnoment* other = add_map("other", 30, 30);
  EXPECT_EQ(run(*admin, "@MobFireBurn other 5 6 1 2000000 -4"), Lines{});
  TEvent* event = EventManager->FindEvent(other, 5, 6, 1);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->dwContinueTime, int64_t{2000000} * 1000);
  EXPECT_EQ(static_cast<TFireBurnEvent*>(event)->nDamage, 1);
  // Both the map pointer and the map name are compared, since the command works on another map and
  // must leave the administrator's own place as it was.
  EXPECT_EQ(admin->PEnvir, field);
  EXPECT_EQ(admin->sMapName.str(), "field");
  EXPECT_EQ(run(*admin, "@MobFireBurn nowhere 5 6 1 2 3"), Lines{"地图nowhere 不存在"_gbk});
  EXPECT_EQ(admin->PEnvir, field);
  EXPECT_EQ(run(*admin, "@MobFireBurn other -1 6 1 2"), Lines{"命令格式: MobFireBurn other -1 6 1 2 "_gbk});
}

// The port's MakeMerchant is replaced by one that records the request and returns a plain object,
// so the test sees exactly what the command passed on.
TEST_F(MonsterCommandTest, MobNpcMakesAMerchantInFrontAndRefusesAScriptInAPathForm) {
  std::vector<TNewMerchant> made;
  NpcCommandPort.MakeMerchant = [&made](const TNewMerchant& New) -> TBaseObject* {
    // Keeps a copy of the request, which can be examined after the command has returned.
    made.push_back(New);
    auto* m = new TBaseObject;
    m->sCharName = New.sName;
    m->PEnvir = New.Envir;
    m->sMapName = New.Envir->sMapName;
    m->nCurrX = New.nX;
    m->nCurrY = New.nY;
    return m;
  };
  // "擻" ends in the byte 0x5C, which is part of the character and no separator.
  const std::string script = "擻"_gbk;
  // Makes sure the sample really ends in that byte; otherwise the check for separators would not
  // be tested at all.
  ASSERT_EQ(script.back(), '\\');
  EXPECT_EQ(run(*admin, "@MobNpc " + "商人甲乙丙丁戊己庚"_gbk + " " + script + " 12 1"), Lines{});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].sScript, script);
  // The name given has nine two-byte characters, 18 bytes; seven of them fill the 14 exactly.
  EXPECT_EQ(made[0].sName, "商人甲乙丙丁戊"_gbk);  // held to 14 bytes
  EXPECT_EQ(made[0].wAppr, 12);
  EXPECT_TRUE(made[0].boCastle);
  EXPECT_EQ(made[0].Envir, field);
  EXPECT_EQ(UserEngine->MerchantList.Count(), 1);
  const Lines usage{"命令格式: @MobNpc NPC名称 脚本文件名 外形(数字) 属沙城(0,1)"_gbk};
  // One word for each refused form: a parent path, a slash, two dots alone, a real backslash and a
  // control character. Each gives the usage line, and the count of merchants below stays at one.
  for (const char* word : {"..\\..\\x", "a/b", "..", "a\\b", "x\x01"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(run(*admin, std::string("@MobNpc Bad ") + word + " 1 0"), usage);
  }
  EXPECT_EQ(made.size(), 1u);
  // The function refers to the local `made`, so it is removed before that vector goes.
  NpcCommandPort = {};
}

}  // namespace
