// The built-in commands by family: quest flags, chance and time, gold and items taken, worn
// items found and taken, the list files, the moves that end a list or find nobody, the PARAM
// values MONGEN reads, the dice and the timed jump.
#include <gtest/gtest.h>

#include <ctime>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "npc/script_fixture.h"
#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "support/work_dir.h"

namespace {

// Runs built-in script commands through a small script rewritten for each call, and checks the
// player's state, the queued messages, the log or the files afterwards. Conditions go through
// holds, which turns the branch taken into a bool; actions go through run with #ACT. The player
// lives through the whole test while the NPC's script is replaced on each run, so state set by one
// run is what the next one sees. The queue holds only the messages of the last run. Tests that
// need other players or maps set up the globals UserEngine and MapManager themselves and clear
// them before their objects go.
class Commands : public ScriptTest {
protected:
  // A failed ASSERT leaves a test before its own reset; this keeps the global from pointing at
  // that test's destroyed engine.
  ~Commands() override { UserEngine = nullptr; }
};

// Any value but 0 sets a flag, so SET [5] 7 reads back as 1. RESET takes a first flag and a count:
// [5] 2 clears 5 and 6 and leaves 7 set.
TEST_F(Commands, QuestFlagsAreSetResetAndChecked) {
  struct Case {
    const char* actions;
    const char* check;
    bool holds;
  };
  const Case cases[] = {
      {"SET [5] 1", "CHECK [5] 1", true},      {"SET [5] 1", "CHECK [5] 0", false},
      {"SET [5] 0", "CHECK [5] 0", true},      {"SET [5] 7", "CHECK [5] 1", true},
      {"SET [5] 1\r\nSET [6] 1\r\nSET [7] 1\r\nRESET [5] 2", "CHECK [6] 0", true},
      {"SET [5] 1\r\nSET [6] 1\r\nSET [7] 1\r\nRESET [5] 2", "CHECK [7] 1", true},
  };
  for (const Case& c : cases) {
    // The player is shared by all cases, so flags left by the previous one are cleared first.
    for (int flag = 0; flag < 10; ++flag) player.SetQuestFlagStatus(flag, false);
    run(std::string("#ACT\r\n") + c.actions + "\r\n");
    EXPECT_EQ(holds(c.check), c.holds) << c.actions << " / " << c.check;
  }
}

// Repeated because a condition based on chance could hold once by luck.
TEST_F(Commands, RandomOfNoneOrOneAlwaysHolds) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(holds("RANDOM 0"));
    EXPECT_TRUE(holds("RANDOM 1"));
  }
}

TEST_F(Commands, HourWithOneBoundIsThatHourAndTheCommandKeepsIt) {
  // HOUR is compared with the system's local time, so the test works out its arguments from the
  // current hour instead of fixing them.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const int other = (tm.tm_hour + 12) % 24;
  EXPECT_TRUE(holds("HOUR " + std::to_string(tm.tm_hour)));
  const bool other_holds = holds("HOUR " + std::to_string(other));
  // The other hour is 0 only when the test runs at hour 12, and HOUR 0 is then expected to hold;
  // for any other hour the condition must fail.
  EXPECT_EQ(other_holds, other == 0) << "HOUR 0 without a second bound is 0 to 0";
  // Looks into the script still loaded from the last holds call, before another run replaces it.
  // At 10 o'clock the line was HOUR 22, and the second parameter, absent in the text, now reads 22
  // as well.
  EXPECT_EQ(npc.ScriptList[0]->SayingList[0].ProcedureList[0].ConditionList[0].nParam2, other)
      << "the second bound was set for good";
}

// Level and gold are lower bounds that the exact value meets. CHECKGOLD D2 takes its amount from
// the variable, 600 against the 500 carried, and fails. Words the command does not know, as in
// CHECKJOB other or DAYTIME whenever, leave the condition true.
TEST_F(Commands, SimpleStateConditions) {
  player.Ability.Level = 20;
  player.btJob = 1;
  player.btGender = 1;
  player.nGold = 500;
  player.nDVal[2] = 600;
  player.btPermission = 4;
  struct Case {
    const char* line;
    bool holds;
  };
  const Case cases[] = {
      {"CHECKLEVEL 20", true},  {"CHECKLEVEL 21", false}, {"CHECKJOB WIZ", true},     {"CHECKJOB warrior", false},
      {"CHECKJOB other", true}, {"GENDER MAN", false},    {"GENDER WOMAN", true},     {"CHECKGOLD 500", true},
      {"CHECKGOLD D2", false},  {"ISSYSOP", true},        {"ISADMIN", false},         {"CHECKBBCOUNT 1", false},
      {"ISTAKEITEM x", false},  {"DAYTIME whenever", true}, {"DAYOFWEEK ANY", true},  {"ISOFFLINEMODE", false},
      {"CHECKSIGNMAP", false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.line), c.holds) << c.line;
  player.btSignFlag = 1;
  EXPECT_TRUE(holds("CHECKSIGNMAP"));
}

// With 50 gold a demand for 80 is refused whole, not taken in part, yet the client is still sent
// its gold. The 30 that follow are covered and leave 20.
TEST_F(Commands, TakeOfGoldTheyLackTakesNothingButRefreshesTheGold) {
  player.nGold = 50;
  run("#ACT\r\nTAKE 金币 80\r\n"_gbk);
  EXPECT_EQ(player.nGold, 50);
  // Moving the queue away is fine, since each run assigns it anew.
  EXPECT_EQ(messages_of(std::move(queue), RM_GOLDCHANGED).size(), 1u);
  run("#ACT\r\nTAKE 金币 30\r\n"_gbk);
  EXPECT_EQ(player.nGold, 20);
}

// Both ring slots are filled, so the order of search shows in which one is emptied. A wStdIdx of 0
// marks an empty slot, and the MakeIndex tells which ring stayed.
TEST_F(Commands, TheRingsAreFoundAndTakenInTheirOwnOrders) {
  player.UseItems[7] = TUserItem{71, 3, 100, 100, {}};
  player.UseItems[8] = TUserItem{81, 3, 100, 100, {}};
  run("#IF\r\nCHECKITEMW [RING]\r\n#ACT\r\nTAKECHECKITEM\r\n");
  EXPECT_EQ(player.UseItems[8].wStdIdx, 0) << "CHECKITEMW finds slot 8 first";
  EXPECT_EQ(player.UseItems[7].MakeIndex, 71);
  // Slot 8 is filled again so that TAKEW too has a choice between both slots.
  player.UseItems[8] = TUserItem{82, 3, 100, 100, {}};
  run("#ACT\r\nTAKEW [RING] 1\r\n");
  EXPECT_EQ(player.UseItems[7].wStdIdx, 0) << "TAKEW takes slot 7 first";
  EXPECT_EQ(player.UseItems[8].MakeIndex, 82);
  EXPECT_EQ(messages_of(std::move(queue), RM_ABILITY).size(), 1u) << "the abilities without the ring";
  run("#ACT\r\nTAKEW [RING] 1\r\n");
  EXPECT_EQ(player.UseItems[8].wStdIdx, 0) << "then slot 8";
}

// TAKECHECKITEM works on the item the condition found. The first take uses that up, so the second
// has nothing to take and logs a script error.
TEST_F(Commands, AFoundItemTakenTwiceIsAnErrorTheSecondTime) {
  player.UseItems[3] = TUserItem{31, 3, 100, 100, {}};
  run("#IF\r\nCHECKITEMW [NECKLACE]\r\n#ACT\r\nTAKECHECKITEM\r\nTAKECHECKITEM\r\n");
  EXPECT_EQ(player.UseItems[3].wStdIdx, 0);
  EXPECT_TRUE(logged("脚本命令:TAKECHECKITEM"_gbk));
}

// The steps build on each other: the file made by ADDNAMELIST is overwritten with a differently
// cased and indented name, which the check and DELNAMELIST must both recognise.
TEST_F(Commands, NameListsAreAddedToRemovedFromAndMissingOnesFail) {
  EXPECT_FALSE(holds("CHECKNAMELIST names.txt"));
  EXPECT_TRUE(logged("file not found => "));
  run("#ACT\r\nADDNAMELIST names.txt\r\nADDNAMELIST names.txt\r\n");
  EXPECT_EQ(read_file(dir.file("Envir/Npc_def/names.txt")).value_or(""), "Hero\r\n") << "created, added once";
  dir.write("Envir/Npc_def/names.txt", "Other\r\n  hero  \r\nLast\r\n");
  EXPECT_TRUE(holds("CHECKNAMELIST names.txt")) << "trimmed, case ignored";
  run("#ACT\r\nDELNAMELIST names.txt\r\n");
  // The removal drops only the matching line and keeps the others in their order.
  EXPECT_EQ(read_file(dir.file("Envir/Npc_def/names.txt")).value_or(""), "Other\r\nLast\r\n");
  EXPECT_FALSE(holds("CHECKNAMELIST names.txt"));
  player.sSVal[1] = "bad\r\nline";
  run("#ACT\r\nADDTEXTLIST S1 texts.txt\r\n");
  EXPECT_FALSE(read_file(dir.file("Envir/Npc_def/texts.txt")).has_value()) << "a text with a line end is refused";
  EXPECT_TRUE(logged("脚本命令:ADDTEXTLIST"_gbk));
  // Two levels up from Envir/Npc_def is the root of the temporary folder, so that is where a file
  // would appear if the path were followed.
  run("#ACT\r\nADDNAMELIST ../../outside.txt\r\n");
  EXPECT_FALSE(read_file(dir.file("outside.txt")).has_value());
  // The test asks whether the text contains a line of the list, ignoring case: foo is found in
  // FOOL. The blank line has to be skipped, because an empty string is contained in every text and
  // would make the second check hold.
  dir.write("Envir/Npc_def/words.txt", "foo\r\n\r\nbar\r\n");
  player.sSVal[2] = "a FOOL said";
  EXPECT_TRUE(holds("CHECKCONTAINSTEXTLIST S2 words.txt"));
  player.sSVal[2] = "nothing";
  EXPECT_FALSE(holds("CHECKCONTAINSTEXTLIST S2 words.txt"));
}

// The actions after the failed move are dropped, so D1 stays 0, but the text of the same block is
// still sent.
TEST_F(Commands, AGuildMoveWithoutAGuildEndsTheListButTheSayTextGoes) {
  EXPECT_EQ(run("#ACT\r\nGUILDMOVE 3\r\nINC D1 1\r\n#SAY\r\nsaid\r\n"), "said");
  EXPECT_EQ(player.nDVal[1], 0);
}

TEST_F(Commands, RegotoToAPlayerNotOnlineDoesNothing) {
  auto engine = std::make_unique<TUserEngine>();
  UserEngine = engine.get();
  player.sMapName = "0";
  run("#ACT\r\nREGOTO Nobody\r\n");
  EXPECT_EQ(player.sMapName.str(), "0");
  EXPECT_TRUE(messages_of(take_messages(&player), RM_SPACEMOVE_FIRE).empty());
  UserEngine = nullptr;
}

// Thirty players stand on far at x 10 to 39, inside its 60 by 60 cells. The destination comes from
// the NPC's sMapName, and with 22 moved the remaining 8 keep their map. An unknown source map is a
// script error.
TEST_F(Commands, RecallMapBringsAtMostTheFirst22PlayersOfTheMapToTheNpcsMap) {
  MapManager = new TMapManager;
  for (const char* name : {"home", "far"}) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    ASSERT_TRUE(envir->AllocCells(60, 60));
    MapManager->Add(envir);
  }
  TEnvirnoment* home = MapManager->FindMap("home");
  TEnvirnoment* far = MapManager->FindMap("far");
  auto engine = std::make_unique<TUserEngine>();
  UserEngine = engine.get();
  for (int i = 0; i < 30; ++i) {
    auto* p = new TPlayObject;
    p->sCharName = "P" + std::to_string(i);
    engine->PlayObjectList.AddObject(p->sCharName.str(), p);
    place(p, far, 10 + i, 30);
  }
  npc.sMapName = "home";
  run("#ACT\r\nRECALLMAP far\r\n");
  int at_home = 0, still_far = 0;
  for (int i = 0; i < engine->PlayObjectList.Count(); ++i) {
    const auto* p = static_cast<TPlayObject*>(engine->PlayObjectList.Objects(i));
    at_home += p->PEnvir == home;
    still_far += p->PEnvir == far;
  }
  EXPECT_EQ(at_home, 22);
  EXPECT_EQ(still_far, 8);
  EXPECT_FALSE(logged("RECALLMAP"));
  run("#ACT\r\nRECALLMAP nowhere\r\n");
  EXPECT_TRUE(logged("[脚本错误]  脚本命令:RECALLMAP"_gbk));
  UserEngine = nullptr;
  // The listed players still point to their maps through PEnvir, so the engine is destroyed while
  // the maps exist.
  engine.reset();
  delete MapManager;
  MapManager = nullptr;
}

// Neither player is online, so the refusal repeats the name that was looked up; for S2 it must be
// the variable's content and not the text S2.
TEST_F(Commands, RecallHumanAsksForThePlayerNamedAsTextOrInAVariable) {
  auto engine = std::make_unique<TUserEngine>();
  UserEngine = engine.get();
  player.sSVal[2] = "Friend";
  const std::pair<const char*, const char*> cases[] = {{"RECALLHUMAN Nobody", "Nobody"}, {"RECALLHUMAN S2", "Friend"}};
  for (const auto& [line, name] : cases) {
    run(std::string("#ACT\r\n") + line + "\r\n");
    const auto told = messages_of(std::move(queue), RM_SYSMESSAGE);
    ASSERT_EQ(told.size(), 1u) << line;
    EXPECT_NE(told[0].sText.find(name + " 现在不在线，或在其它服务器上！！！"_gbk), std::string::npos) << line;
  }
  UserEngine = nullptr;
}

// D0 to D7 fill two parameters, four to each with the lowest variable in the lowest byte: 1, 2, 3,
// 4 become 0x04030201. D8 and D9 share the third, where 9 and the low byte 0xFF of 0x1FF give
// 0xFF09. All ten are sent although only 3 dice are asked for.
TEST_F(Commands, TheDicePackTheDVariablesAndWaitForTheirLabel) {
  for (int i = 0; i < 10; ++i) player.nDVal[i] = i + 1;
  player.nDVal[9] = 0x1FF;  // only the low byte counts
  run("#ACT\r\nPLAYDICE 3 @rolled\r\n");
  EXPECT_EQ(player.sPendingLabel, "@rolled");
  const auto dice = messages_of(std::move(queue), 10500);
  ASSERT_EQ(dice.size(), 1u);
  EXPECT_EQ(dice[0].wParam, 3);
  EXPECT_EQ(dice[0].nParam1, 0x04030201);
  EXPECT_EQ(dice[0].nParam2, 0x08070605);
  EXPECT_EQ(dice[0].nParam3, 0xFF09);
  EXPECT_EQ(dice[0].sText, "@rolled");
}

TEST_F(Commands, DelayGotoAndCloseAndTheBlessRight) {
  run("#ACT\r\nDELAYGOTO 5 @later\r\nSETSENDMSGFLAG\r\nCLOSE\r\n");
  EXPECT_EQ(player.boTimeGoto, 1);
  // The delay is given in seconds and stored as a tick; the fake clock does not move during a run,
  // so the sum is exact.
  EXPECT_EQ(player.dwTimeGotoTick, GetTickCount() + 5000);
  EXPECT_EQ(player.sTimeGotoLabel, "@later");
  EXPECT_TRUE(player.TimeGotoNpc.is(&npc));
  EXPECT_EQ(player.boBlessRight, 1);
  const auto closes = messages_of(std::move(queue), 10127);
  ASSERT_EQ(closes.size(), 1u);
  // The close message carries the NPC's identifier, which ties it to this NPC.
  EXPECT_EQ(closes[0].nParam3, static_cast<int32_t>(npc.Ident()));
  run("#ACT\r\nCLEARDELAYGOTO\r\nCLOSE\r\n");
  EXPECT_EQ(player.boTimeGoto, 0);
  EXPECT_TRUE(player.TimeGotoNpc.empty());
}

// Points stop at 10000 on the way up, and PKPOINT 0 brings them back to 0. CHANGEMODE takes a mode
// and a switch: 1 is the admin mode, 3 the observer mode.
TEST_F(Commands, PkPointsAreBoundedAndChangeModeSwitches) {
  player.nPkPoint = 50;
  run("#ACT\r\nPKPOINT 20000\r\n");
  EXPECT_EQ(player.nPkPoint, 10000);
  player.nDVal[0] = -20000;
  run("#ACT\r\nPKPOINT 0\r\n");
  EXPECT_EQ(player.nPkPoint, 0);
  run("#ACT\r\nCHANGEMODE 1 1\r\nCHANGEMODE 3 1\r\n");
  EXPECT_EQ(player.boAdminMode, 1);
  EXPECT_EQ(player.boObserverMode, 1);
  // The unknown mode 9 is logged as a script error, while the valid line before it still takes
  // effect.
  run("#ACT\r\nCHANGEMODE 1 0\r\nCHANGEMODE 9 1\r\n");
  EXPECT_EQ(player.boAdminMode, 0);
  EXPECT_TRUE(logged("脚本命令:CHANGEMODE"_gbk));
}

}  // namespace
