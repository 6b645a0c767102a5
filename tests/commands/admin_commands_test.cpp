// The administrator's commands on a player's currencies, points, level, job, gender, magics,
// flags and values, and the issuer's mode commands: a typed line and a fixture player, then the
// fields, the lines both sides read, the client notices and the log lines.
#include <algorithm>
#include <limits>
#include <memory>

#include "actors/actor_messages.h"
#include "actors/user_magic.h"
#include "actors/world_port.h"
#include "commands/command_line.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "player/two_players_fixture.h"
#include "shared/game_commands.h"
#include "shared/message_texts.h"

namespace {

const std::string kDenied = "权限不够！！！"_gbk;

std::string offline(const std::string& name) { return name + " 现在不在线，或在其它服务器上！！！"_gbk; }
// Puts one space between the word and the text. A text that starts with a space itself therefore
// gives two, as the GameGold and ChangeJob lines expect.
std::string usage(const std::string& word, const std::string& text) { return "命令格式: @"_gbk + word + " " + text; }

// The inherited player issues the commands and target receives them; both are in world.players, so
// a name typed in a line can be looked up. The command table, Config, the log switches and
// GameData are globals, so what one test sets can reach the next unless it is set again here or
// put back in the destructor.
class AdminCommandTest : public PlayerTest {
protected:
  AdminCommandTest() {
    ResetGameCmdTable();
    Config.boTestServer = false;
    Config.boShowPreFixMsg = false;
    Config.sGameGold = "Orvel币"_gbk;
    target.sCharName = "Target";
    // This low limit is what cuts the @AddGold test short: 990 + 100 stops at 1000.
    target.nGoldMax = 1000;
    world.players = {&player, &target};
    clock.set_tick(100000);
    GameLogGold = GameLogGameGold = GameLogGamePoint = true;
    // GameData only borrows the lists that data owns, and it must be set before ReplaceMagics is
    // called through it below.
    GameData = data.get();
    TMagic fire;
    fire.MagId = 1;
    fire.MagName = "FireBall";
    TMagic heal;
    heal.MagId = 2;
    heal.MagName = "Healing";
    // The order fixes the positions that learn() takes: FireBall is at 0 and Healing at 1, one
    // less than their MagId.
    GameData->ReplaceMagics({fire, heal});
  }
  ~AdminCommandTest() override {
    ResetGameCmdTable();
    GameLogGold = GameLogGameGold = GameLogGamePoint = false;
    // The destructor body runs before the members are destroyed, so the global is cleared while
    // the lists still exist and is not left pointing at freed memory.
    GameData = nullptr;
  }

  // Takes the player's whole queue and keeps only the messages with text. The others are gone
  // afterwards, so a test that needs both texts and idents must call take_messages itself.
  static std::vector<std::string> texts(TPlayObject& p) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(&p))
      if (!m.sText.empty()) out.push_back(m.sText);
    return out;
  }
  // Empties the queue just as texts() does, but keeps every message's ident in queue order, so
  // comparing the whole vector also proves that nothing else was sent.
  static std::vector<uint16_t> idents(TPlayObject& p) {
    std::vector<uint16_t> out;
    for (const TProcessMessage& m : take_messages(&p)) out.push_back(m.wIdent);
    return out;
  }
  // The issuer's lines; the target's messages stay queued for the test.
  std::vector<std::string> run(std::string_view line, int permission = 10) {
    // Set on each call, so a run with permission 5 or 9 does not weaken the next one, which is
    // back at 10 by default.
    player.btPermission = static_cast<uint8_t>(permission);
    // Drops what earlier steps left in the issuer's queue, so the returned lines come from this
    // command alone.
    take_messages(&player);
    ProcessCommandLine(player, line);
    return texts(player);
  }
  // Adds a magic directly, with no check for one already known, which lets a test build a list
  // with duplicates that @TrainingSkill would refuse. The position is the one in GameData, not the
  // MagId.
  void learn(TPlayObject& p, int position, uint8_t level) {
    auto* m = new TUserMagic;
    m->MagicInfo = GameData->MagicAt(position);
    m->wMagIdx = m->MagicInfo->MagId;
    m->btLevel = level;
    p.MagicList.Add(m);
  }

  // Declared before target, so it is destroyed after it, and the MagicInfo pointers in target's
  // list do not outlive the magics they lead to.
  std::unique_ptr<GameDataLists> data = std::make_unique<GameDataLists>();
  PlayersWorld world;
  TPlayObject target;
};

using Lines = std::vector<std::string>;

// One typed line with the target's value before and after it. The same shape serves the 32-bit
// currencies and the byte-sized credit points, whose start value is narrowed when it is stored.
struct ControlCase {
  const char* line;
  int32_t before;
  int32_t after;
  Lines issuer;  // with "T" for the target's line present too
};

// The answer repeats the typed amount, not the real change, and uses the same wording for +, - and
// =. Taking 50 from 20 answers with 50 and a new total of 0.
TEST_F(AdminCommandTest, TheControlCommandsAddSubtractAndSetWithinTheirRanges) {
  const std::string gg = "Orvel币"_gbk;
  const auto gold_line = [&](int amount, int now) {
    return "Target的"_gbk + gg + "已增加"_gbk + std::to_string(amount) + "，当前拥有"_gbk + std::to_string(now) + gg +
           "。"_gbk;
  };
  const std::string gold_usage = usage("GameGold", " 人物名称 控制符(+,-,=) 游戏币(1-200000000)"_gbk);
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The rows sit on both sides of each bound: 0 and 200000000 are accepted, 200000001 is refused
  // with the value untouched. Starting from kMax - 5, the largest amount would overflow 32 bits,
  // so the sum must be held at kMax.
  const ControlCase gold[] = {
      {"@GameGold Target + 0", 20, 20, {gold_line(0, 20)}},
      {"@GameGold Target + 200000000", 20, 200000020, {gold_line(200000000, 200000020)}},
      {"@GameGold Target + 200000001", 20, 20, {gold_usage}},
      {"@GameGold Target * 5", 20, 20, {gold_usage}},
      {"@GameGold Target", 20, 20, {gold_usage}},
      {"@GameGold ?Target + 5", 20, 20, {gold_usage}},
      {"@GameGold Target = 7", 20, 7, {gold_line(7, 7)}},
      {"@GameGold Target - 50", 20, 0, {gold_line(50, 0)}},  // held at 0
      {"@GameGold Target + 200000000", kMax - 5, kMax, {gold_line(200000000, kMax)}},
      {"@GameGold Nobody + 5", 20, 20, {offline("Nobody")}},
  };
  for (const ControlCase& c : gold) {
    SCOPED_TRACE(c.line);
    // Each row sets its own start value, so no row depends on the result of the one before.
    target.nGameGold = c.before;
    EXPECT_EQ(run(c.line), c.issuer);
    EXPECT_EQ(target.nGameGold, c.after);
  }
  const auto point_line = [](int amount, int now) {
    return "Target的游戏点已增加"_gbk + std::to_string(amount) + "点，当前总点数为"_gbk + std::to_string(now) + "点。"_gbk;
  };
  // The ceiling is half that of GameGold: 100000000 passes and one more brings the usage line.
  const ControlCase points[] = {
      {"@GamePoint Target + 100000000", 1, 100000001, {point_line(100000000, 100000001)}},
      {"@GamePoint Target + 100000001", 1, 1, {usage("GamePoint", "人物名称 控制符(+,-,=) 游戏点数(1-100000000)"_gbk)}},
      {"@GamePoint Target - 5", 1, 0, {point_line(5, 0)}},
  };
  for (const ControlCase& c : points) {
    SCOPED_TRACE(c.line);
    target.nGamePoint = c.before;
    EXPECT_EQ(run(c.line), c.issuer);
    EXPECT_EQ(target.nGamePoint, c.after);
  }
  const auto credit_line = [](int amount, int now) {
    return "Target的声望点已增加"_gbk + std::to_string(amount) + "点，当前总声望点数为"_gbk + std::to_string(now) +
           "点。"_gbk;
  };
  // The amount is checked before the sum is held: 255 is accepted and 256 refused even from 0,
  // while 250 + 10 is accepted and stops at 255.
  const ControlCase credit[] = {
      {"@CreditPoint Target + 10", 250, 255, {credit_line(10, 255)}},  // held, no wrap to 4
      {"@CreditPoint Target + 255", 0, 255, {credit_line(255, 255)}},
      {"@CreditPoint Target + 256", 0, 0, {usage("CreditPoint", "人物名称 控制符(+,-,=) 声望点数(0-255)"_gbk)}},
      {"@CreditPoint Target - 10", 5, 0, {credit_line(10, 0)}},
      {"@CreditPoint Target = 0", 5, 0, {credit_line(0, 0)}},
  };
  for (const ControlCase& c : credit) {
    SCOPED_TRACE(c.line);
    target.btRenownPoints = static_cast<uint8_t>(c.before);
    EXPECT_EQ(run(c.line), c.issuer);
    EXPECT_EQ(target.btRenownPoints, c.after);
  }
  // Permission 9 is one below what the command needs, and here the refusal is spoken; several
  // other commands in these tests stay silent instead.
  EXPECT_EQ(run("@GameGold Target + 5", 9), Lines{kDenied});
}

TEST_F(AdminCommandTest, GameGoldTellsTheTargetLogsItsFieldsAndSendsTheGoldNotice) {
  target.sMapName = "3";
  target.nCurrX = 5;
  target.nCurrY = 6;
  target.nGameGold = 20;
  take_messages(&target);
  // Clears the log lines gathered so far, as the target's queue was cleared above, so the exact
  // comparisons below see this command alone.
  TakeGameDataLog();
  run("@GameGold Target + 10");
  std::vector<TProcessMessage> got = take_messages(&target);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].sText, "你的Orvel币已增加10，当前拥有30Orvel币。"_gbk);
  EXPECT_EQ(got[1].wIdent, RM_GAMEGOLDCHANGED);
  // The map, the position and the first name are the target's; then come the currency, the amount
  // and the sign, with the issuer last.
  EXPECT_EQ(TakeGameDataLog(), Lines{"111\t3\t5\t6\tTarget\tOrvel币\t10\t+\tHero"_gbk});
  // With its switch off, the command still sets the points to 10 but writes no log line. Switched
  // on again, the next command logs its 3 with a minus sign.
  GameLogGamePoint = false;
  run("@GamePoint Target = 10");
  EXPECT_TRUE(TakeGameDataLog().empty());
  GameLogGamePoint = true;
  Config.sGamePoint = "Pts";
  run("@GamePoint Target - 3");
  EXPECT_EQ(TakeGameDataLog(), Lines{"112\t3\t5\t6\tTarget\tPts\t3\t-\tHero"});
}

TEST_F(AdminCommandTest, AddGoldRisesToTheLimitAndTheGameGoldCommandsHoldTheirBounds) {
  player.sMapName = "0";
  player.nCurrX = 1;
  player.nCurrY = 2;
  target.nGold = 990;
  TakeGameDataLog();
  // Unlike @GameGold, this answer gives the amount really added: from 990 with a limit of 1000,
  // only 10 of the 100 fit.
  EXPECT_EQ(run("@AddGold Target 100"), Lines{"Target的金币已增加10."_gbk});
  EXPECT_EQ(target.nGold, 1000);
  // Here the map, position and first name are the issuer's and the target comes last, the reverse
  // of the @GameGold line.
  EXPECT_EQ(TakeGameDataLog(), Lines{"14\t0\t1\t2\tHero\t金币\t10\t1\tTarget"_gbk});
  EXPECT_EQ(idents(target), std::vector<uint16_t>{RM_GOLDCHANGED});
  EXPECT_EQ(run("@AddGold Target 0"), Lines{"命令格式: @AddGold 人物名称  金币数量"_gbk});
  // Too low a permission gives no line at all here, not kDenied.
  EXPECT_TRUE(run("@AddGold Target 100", 5).empty());
  // With no database thread the change cannot be queued, and that is said.
  EXPECT_EQ(run("@AddGold Nobody 100"), Lines{offline("Nobody")});

  EXPECT_TRUE(run("@AddGamePoint Target 5", 5).empty());
  // The command names game points, but the field it changes is nGameGold, held at 2000000: 1999990
  // + 50 adds 10, and both players read that 10.
  target.nGameGold = 1999990;
  EXPECT_EQ(run("@AddGamePoint Target 50"), Lines{"Target的游戏点已增加10."_gbk});
  EXPECT_EQ(target.nGameGold, 2000000);
  EXPECT_EQ(texts(target), Lines{"游戏点已增加10."_gbk});
  target.nGameGold = 20;
  // Only 20 are there to take, so the answer says 20, not the 50 typed.
  EXPECT_EQ(run("@DelGamePoint Target 50"), Lines{"Target的游戏点已减少20."_gbk});
  EXPECT_EQ(target.nGameGold, 0);
  EXPECT_TRUE(run("@DelGamePoint Target 0").empty());
  EXPECT_EQ(run("@DelGamePoint Nobody 5"), Lines{offline("Nobody")});
}

TEST_F(AdminCommandTest, BonusPointsAreShownSetAndCleared) {
  target.nBonusPoint = 7;
  target.BonusAbil[0] = 1;
  // Index 0 is shown as DC and index 8 as SPEED, so filling the first and last slots checks both
  // ends of the line.
  target.BonusAbil[8] = 9;
  EXPECT_EQ(run("@BonusPoint Target"),
            Lines{"Target的属性点数为:未分配点数:7 已分配点数:(DC:1 MC:0 SC:0 AC:0 MAC:0 HP:0 MP:0 HIT:0 SPEED:9)"_gbk});
  take_messages(&target);
  EXPECT_TRUE(run("@BonusPoint Target 30").empty());
  EXPECT_EQ(target.nBonusPoint, 30);
  std::vector<TProcessMessage> got = take_messages(&target);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wIdent, RM_ADJUST_BONUS);
  // The notice carries the issuer as its sender although it lies in the target's queue.
  EXPECT_EQ(got[0].Sender, player.Ident());
  EXPECT_EQ(run("@BonusPoint"), Lines{"命令格式: @BonusPoint 人物名称 属性点数(不输入为查看点数)"_gbk});

  EXPECT_EQ(run("@RestBonusPoint Target"), Lines{"Target 的分配点数已复位."_gbk});
  // The spent points come back to the free ones: 30 + 1 + 9 = 40.
  EXPECT_EQ(target.nBonusPoint, 40);
  EXPECT_EQ(target.BonusAbil[8], 0);
  EXPECT_EQ(texts(target), Lines{"分配点数已复位！！！"_gbk});
  target.BonusAbil[2] = 3;
  EXPECT_EQ(run("@DelBonusPoint Target"), Lines{"Target 的分配点数已清除."_gbk});
  // Clearing gives nothing back: the 40 free points and the 3 assigned ones are both lost.
  EXPECT_EQ(target.nBonusPoint, 0);
  EXPECT_EQ(target.BonusAbil[2], 0);
  EXPECT_EQ(texts(target), Lines{"分配点数已清除！！！"_gbk});
  EXPECT_EQ(run("@DelBonusPoint Nobody"), Lines{offline("Nobody")});
}

TEST_F(AdminCommandTest, LevelsExperienceAndRebirthLevelAreHeldToTheirFields) {
  Config.boShowMakeItemMsg = true;
  player.Ability.Level = 5;
  EXPECT_TRUE(run("@Level 0").empty());
  EXPECT_EQ(int{player.Ability.Level}, 0);
  EXPECT_TRUE(logged("[等级调整] Hero (5 -> 0)"_gbk));
  // 99999 does not fit the 16-bit range and is held at 65535; a plain cut to 16 bits would give
  // 34463. Likewise -5 is held at 0.
  run("@Level 99999");
  EXPECT_EQ(int{player.Ability.Level}, 65535);
  run("@Level -5");
  EXPECT_EQ(int{player.Ability.Level}, 0);
  EXPECT_EQ(run("@Level ?"), Lines{"命令格式: @Level "_gbk});

  target.Ability.Level = 10;
  EXPECT_EQ(run("@AdjustLevel Target 0"), Lines{"Target 等级调整完成。"_gbk});
  // The lowest level here is 1, whereas @Level lets the issuer go down to 0.
  EXPECT_EQ(int{target.Ability.Level}, 1);
  EXPECT_TRUE(logged("[等级调整] Hero(Target 10 -> 1)"_gbk));
  run("@AdjustLevel Target 65535");
  EXPECT_EQ(int{target.Ability.Level}, 65535);
  EXPECT_EQ(run("@AdjustLevel"), Lines{"命令格式: @AdjustLevel 人物名称 等级"_gbk});
  EXPECT_EQ(run("@AdjustLevel Nobody 3"), Lines{offline("Nobody")});
  target.Ability.Level = 3;
  EXPECT_EQ(run("@AdjustExp Target 1234"), Lines{"Target 经验调整完成。"_gbk});
  EXPECT_EQ(uint32_t{target.Ability.Exp}, 1234u);

  EXPECT_TRUE(run("@ReNewLevel Target 3", 5).empty());
  EXPECT_EQ(run("@ReNewLevel Target 3"), Lines{"Target 的转生等级为 3"_gbk});
  // 256 is out of range and changes nothing, so the line still shows 3, the same answer as with no
  // number at all.
  EXPECT_EQ(run("@ReNewLevel Target 256"), Lines{"Target 的转生等级为 3"_gbk});
  EXPECT_EQ(run("@ReNewLevel Target"), Lines{"Target 的转生等级为 3"_gbk});
  EXPECT_EQ(run("@ReNewLevel ?"), Lines{"命令格式: @ReNewLevel 人物名称 点数(为空则查看)"_gbk});
  EXPECT_EQ(run("@ReNewLevel Nobody 1"), Lines{"Nobody 没在线上！！！"_gbk});
}

TEST_F(AdminCommandTest, JobAndGenderWordsAreReadAsWritten) {
  struct Case {
    const char* line;
    uint8_t before, after;
    Lines issuer;
  };
  // The words match in any letter case and give 0 for Warr, 1 for Wizard and 2 for Taos. An
  // unknown word leaves the job as it was.
  const Case jobs[] = {
      {"@ChangeJob Target wizard", 0, 1, {"Target 的职业更改成功。"_gbk}},
      {"@ChangeJob Target TAOS", 0, 2, {"Target 的职业更改成功。"_gbk}},
      {"@ChangeJob Target Warr", 2, 0, {"Target 的职业更改成功。"_gbk}},
      {"@ChangeJob Target Knight", 1, 1, {"Target 的职业更改成功。"_gbk}},  // applied and answered
      {"@ChangeJob Target", 1, 1, {usage("ChangeJob", " 人物名称 职业类型(Warr Wizard Taos)"_gbk)}},
  };
  for (const Case& c : jobs) {
    SCOPED_TRACE(c.line);
    target.btJob = c.before;
    // Emptied for each row, so the check after the loop covers the last row alone and shows that a
    // usage answer sends the target no text.
    take_messages(&target);
    EXPECT_EQ(run(c.line), c.issuer);
    EXPECT_EQ(target.btJob, c.after);
  }
  EXPECT_EQ(texts(target), Lines{});
  run("@ChangeJob Target Knight");
  EXPECT_EQ(texts(target), Lines{"职业更改成功。"_gbk});

  const std::string gender_usage = usage("ChangeGender", "人物名称 性别(男、女)"_gbk);
  // WoMan matches in any case and 0 and 1 are read as values, but man gets the usage line. A
  // gender the target already has is answered as unchanged.
  const Case genders[] = {
      {"@ChangeGender Target WoMan", 0, 1, {"Target 的性别已改变。"_gbk}},
      {"@ChangeGender Target 1", 1, 1, {"Target 的性别未改变！！！"_gbk}},
      {"@ChangeGender Target 0", 1, 0, {"Target 的性别已改变。"_gbk}},
      {"@ChangeGender Target man", 1, 1, {gender_usage}},
      {"@ChangeGender Target", 1, 1, {gender_usage}},
  };
  for (const Case& c : genders) {
    SCOPED_TRACE(c.line);
    target.btGender = c.before;
    EXPECT_EQ(run(c.line), c.issuer);
    EXPECT_EQ(target.btGender, c.after);
  }
  target.btGender = 0;
  EXPECT_EQ(run("@ChangeGender Target "_gbk + "女"_gbk), Lines{"Target 的性别已改变。"_gbk});
  EXPECT_EQ(run("@ChangeGender Nobody 1"), Lines{"Nobody没有在线！！！"_gbk});
}

TEST_F(AdminCommandTest, MagicsAreTrainedLevelledAndDeleted) {
  const std::string train_usage = usage("TrainingSkill", "人物名称  技能名称 修炼等级(0-3)"_gbk);
  EXPECT_EQ(run("@TrainingSkill Target FireBall 2"), Lines{"Target 的 FireBall 技能修炼成功！！！"_gbk});
  ASSERT_EQ(target.MagicList.Count(), 1);
  EXPECT_EQ(target.MagicList[0]->btLevel, 2);
  EXPECT_EQ(target.MagicList[0]->btKey, 0);
  // A magic already known is refused, so the count stays at 1 and its level is not touched.
  EXPECT_EQ(run("@TrainingSkill Target FireBall 2"), Lines{"FireBall 技能已修炼过了！！！"_gbk});
  EXPECT_EQ(target.MagicList.Count(), 1);
  EXPECT_EQ(run("@TrainingSkill Target Nothing 1"), Lines{"Nothing 技能名称不正确！！！"_gbk});
  EXPECT_EQ(run("@TrainingSkill Target FireBall 4"), Lines{train_usage});
  EXPECT_EQ(run("@TrainingSkill ? FireBall 1"), Lines{train_usage});

  take_messages(&target);
  // 9 is lowered to 3 here, while @TrainingSkill above refuses 4. The name matches in any case and
  // is shown back as typed.
  EXPECT_EQ(run("@Training Target fireball 9"), Lines{"Target的技能fireball修炼等级为3"_gbk});
  EXPECT_EQ(target.MagicList[0]->btLevel, 3);
  std::vector<TProcessMessage> got = take_messages(&target);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].wIdent, RM_MAGIC_LVEXP);
  // The first parameter equals FireBall's MagId, not its position 0 in the lists; the second is
  // the new level.
  EXPECT_EQ(got[0].nParam1, 1);
  EXPECT_EQ(got[0].nParam2, 3);
  EXPECT_EQ(got[1].sText, "fireball的修改炼等级为3"_gbk);
  EXPECT_EQ(run("@Training Target FireBall 0"), Lines{usage("Training", "人物名称  技能名称 修炼等级(0-3)"_gbk)});
  // The target has not learned Healing, and the command then says nothing and adds nothing.
  EXPECT_TRUE(run("@Training Target Healing 1").empty());

  // The list is now FireBall at level 3, Healing at 1 and Healing at 2. Deleting one healing must
  // leave the level 1 entry at index 1.
  learn(target, 1, 1);
  learn(target, 1, 2);
  EXPECT_EQ(run("@DeleteSkill Target healing"), Lines{"Target的技能healing已删除。"_gbk});
  ASSERT_EQ(target.MagicList.Count(), 2);
  EXPECT_EQ(target.MagicList[1]->btLevel, 1);  // the last match went first
  EXPECT_TRUE(run("@DeleteSkill Target all").empty());
  EXPECT_EQ(target.MagicList.Count(), 0);
}

TEST_F(AdminCommandTest, QuestFlagsAreShownAndCleared) {
  target.SetQuestFlagStatus(7, true);
  EXPECT_EQ(run("@showflag Target 7"), Lines{"Target: [7] = ON"});
  // A word that is not a number is read as flag 0 and brings no usage line.
  EXPECT_EQ(run("@showflag Target x"), Lines{"Target: [0] = OFF"});
  EXPECT_EQ(run("@ClearMission ?"), Lines{"此命令用于清除人物的任务标志。"_gbk});
  EXPECT_EQ(run("@ClearMission Target"), Lines{"Target的任务标志已经全部清零。"_gbk});
  EXPECT_EQ(target.GetQuestFlagStatus(7), 0);
  EXPECT_EQ(run("@ClearMission"), Lines{"命令格式: @ClearMission 人物名称)"_gbk});
}

TEST_F(AdminCommandTest, TheModeSwitchesToggleAndTheObserverDisappearsFirst) {
  EXPECT_EQ(run("@GameMaster"), Lines{"已进入管理员模式"_gbk});
  EXPECT_EQ(player.boAdminMode, 1);
  EXPECT_EQ(run("@GameMaster"), Lines{"已退出管理员模式"_gbk});
  EXPECT_EQ(player.boAdminMode, 0);
  // Asking for help must not flip the mode, which the check below confirms.
  EXPECT_EQ(run("@GameMaster ?"), Lines{"命令格式: @GameMaster "_gbk});
  EXPECT_EQ(player.boAdminMode, 0);
  EXPECT_EQ(run("@GameMaster", 9), Lines{kDenied});
  EXPECT_EQ(run("@Superman"), Lines{"已进入无敌模式"_gbk});
  EXPECT_EQ(player.boSuperMan, 1);

  TEnvirnoment* map = make_map("test", 20, 20);
  place(&player, map, 10, 10);
  // The target stands one cell to the right, near enough to be told when the observer disappears.
  place(&target, map, 11, 10);
  take_messages(&target);
  player.btPermission = 10;
  // Called directly because run() would drop the messages without text, and the test needs the
  // very last message to be the mode line.
  ProcessCommandLine(player, "@Observer");
  std::vector<TProcessMessage> got = take_messages(&player);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().sText, "已进入隐身模式"_gbk);
  EXPECT_EQ(player.boObserverMode, 1);
  std::vector<uint16_t> seen = idents(target);
  EXPECT_NE(std::find(seen.begin(), seen.end(), RM_DISAPPEAR), seen.end());
  EXPECT_EQ(run("@Observer"), Lines{"已退出隐身模式"_gbk});
  EXPECT_EQ(idents(target), std::vector<uint16_t>{});  // nothing broadcast when switched off
  // Both players leave their cells and lose their map before target is destroyed, so no cell keeps
  // a pointer to it. The direct call below then runs without a map.
  map->DeleteFromMap(10, 10, &player);
  map->DeleteFromMap(11, 10, &target);
  player.PEnvir = target.PEnvir = nullptr;
  // The script action passes the player's own permission and the wanted state.
  player.CmdGameMaster("", player.btPermission, true);
  EXPECT_EQ(player.boAdminMode, 1);
}

TEST_F(AdminCommandTest, AttackModesStepAndRestNeedsASlave) {
  struct Case {
    const char* line;
    uint8_t before, after;
  };
  // A typed 3 is set as it is, but 5 is not: from 2 the mode steps on to 3, as it would with no
  // number. Stepping on from 6 wraps to 0.
  const Case cases[] = {
      {"@AttackMode 3", 0, 3}, {"@AttackMode 5", 2, 3}, {"@AttackMode", 6, 0}, {"@AttackMode", 4, 5},
      {"@AttackMode 0", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    player.btAttatckMode = c.before;
    EXPECT_EQ(run(c.line, 0).size(), 1u);
    EXPECT_EQ(player.btAttatckMode, c.after);
  }
  // From 1 the three calls step through modes 2, 3 and 4, each with a name of its own.
  player.btAttatckMode = 1;
  EXPECT_EQ(run("@AttackMode", 0), Lines{"[攻击模式: 夫妻攻击]"_gbk});
  EXPECT_EQ(run("@AttackMode", 0), Lines{"[攻击模式: 师徒攻击]"_gbk});
  EXPECT_EQ(run("@AttackMode", 0), Lines{"[攻击模式: 编组攻击]"_gbk});

  // With no slave, the command neither answers nor changes the flag.
  EXPECT_TRUE(run("@Rest", 0).empty());
  EXPECT_EQ(player.boSlaveRelax, 0);
  // The target merely stands in as a slave, and the list is cleared at the end so that it does not
  // keep the pointer.
  player.SlaveList.emplace_back(&target);
  EXPECT_EQ(run("@Rest", 0), Lines{"下属：休息"_gbk});
  EXPECT_EQ(run("@Rest", 0), Lines{"下属：攻击"_gbk});
  player.SlaveList.clear();
}

TEST_F(AdminCommandTest, TheServerLimitsChangeLive) {
  EXPECT_EQ(run("@CHGUSERFULL 300"), Lines{"服务器上线人数限制: 300"_gbk});
  EXPECT_EQ(Config.nUserFull, 300);
  // 0 is not accepted as a speed and brings two lines, the description and then the usage.
  EXPECT_EQ(run("@CHGZENFASTSTEP 0"), (Lines{"设置怪物行动速度。"_gbk, "命令格式: @CHGZENFASTSTEP 速度"_gbk}));
  EXPECT_TRUE(run("@CHGUSERFULL 1", 5).empty());
  EXPECT_EQ(Config.nUserFull, 300);
}

TEST_F(AdminCommandTest, GoldPermissionHairAndHungerAreEdited) {
  target.nGold = 300;
  player.sMapName = "0";
  TakeGameDataLog();
  // 300 is all the target has, so the answer and the log both give 300, not 500.
  EXPECT_EQ(run("@DelGold Target 500"), Lines{"Target的金币已减少300."_gbk});
  EXPECT_EQ(target.nGold, 0);
  EXPECT_EQ(TakeGameDataLog(), Lines{"13\t0\t0\t0\tHero\t金币\t300\t1\tTarget"_gbk});
  EXPECT_EQ(idents(target), std::vector<uint16_t>{RM_GOLDCHANGED});
  EXPECT_EQ(run("@DelGold Nobody 5"), Lines{offline("Nobody")});
  EXPECT_TRUE(run("@DelGold Target 0").empty());

  const std::string perm_usage = usage("SetPermission", "人物名称 权限等级(0 - 10)"_gbk);
  target.btPermission = 3;
  EXPECT_EQ(run("@SetPermission Target 11"), Lines{perm_usage});
  // 11 and -1 lie just outside 0 to 10, and the check below shows the old 3 is kept; 0 itself is
  // accepted.
  EXPECT_EQ(run("@SetPermission Target -1"), Lines{perm_usage});
  EXPECT_EQ(target.btPermission, 3);
  Config.boShowMakeItemMsg = true;
  EXPECT_EQ(run("@SetPermission Target 0"), Lines{"Target 当前权限为: 0"_gbk});
  EXPECT_EQ(target.btPermission, 0);
  EXPECT_TRUE(logged("[权限调整] Hero (Target 3 -> 0)"_gbk));

  EXPECT_EQ(run("@hair Target 256"), Lines{usage("hair", "人物名称 类型值"_gbk)});
  EXPECT_EQ(run("@hair Target 4"), Lines{"Target 的头发已改变。"_gbk});
  EXPECT_EQ(target.btHair, 4);

  take_messages(&target);
  EXPECT_EQ(run("@Hunger Target 3000"), Lines{"Target 的能量值已改变。"_gbk});
  EXPECT_EQ(target.nHungerStatus, 3000);
  // Only the first message is compared, so others may follow it.
  EXPECT_EQ(idents(target).front(), RM_MYSTATUS);
  EXPECT_TRUE(run("@Hunger Target 3000", 5).empty());
  EXPECT_EQ(run("@Hunger Nobody 1"), Lines{"Nobody没有在线！！！"_gbk});
}

TEST_F(AdminCommandTest, PkPointsAreClearedRaisedLoweredAndShown) {
  target.nPkPoint = 20;
  // A negative amount is worded as a decrease, and the total may fall below zero: 20 - 50 = -30.
  EXPECT_EQ(run("@IncPkPoint Target -50"), Lines{"Target的PK值已减少50点..."_gbk});
  EXPECT_EQ(target.nPkPoint, -30);
  // -30 + 2147483647 = 2147483617, which still fits. Another 100 would pass the 32-bit limit, so
  // the total is held there.
  EXPECT_EQ(run("@IncPkPoint Target 2147483647"), Lines{"Target的PK值已增加2147483647点..."_gbk});
  EXPECT_EQ(target.nPkPoint, 2147483617);
  run("@IncPkPoint Target 100");
  EXPECT_EQ(target.nPkPoint, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(run("@PKpoint Target"), Lines{"Target的PK点数为:2147483647"_gbk});
  take_messages(&target);
  EXPECT_EQ(run("@FreePK Target"), Lines{"Target的PK值已经被清除..."_gbk});
  EXPECT_EQ(target.nPkPoint, 0);
  EXPECT_EQ(texts(target), Lines{"你的PK值已经被清除..."_gbk});
  // A missing name is looked up as an empty one, so the answer is the offline line with nothing
  // before its leading space.
  EXPECT_EQ(run("@PKpoint"), Lines{offline("")});
  EXPECT_EQ(run("@IncPkPoint ?"), Lines{usage("IncPkPoint", "人物名称 PK点数"_gbk)});
}

TEST_F(AdminCommandTest, LuckLotteryRevivalAndTheHarmlessWords) {
  target.nBodyLuckLevel = 2;
  target.duBodyLuck = 1.5;
  target.nLuck = 3;
  EXPECT_EQ(run("@LuckyPoint Target"), Lines{"Target 的幸运点数为:2/1.5 幸运值为:3"_gbk});
  // Anything typed after the name makes the command silent.
  EXPECT_TRUE(run("@LuckyPoint Target + 5").empty());
  Config.nWinLotteryCount = 4;
  Config.nWinLotteryLevel6 = 1;
  EXPECT_EQ(run("@LotteryTicket"),
            Lines{"已中彩票数:4 未中彩票数:0 一等奖:0 二等奖:0 三等奖:0 四等奖:0 五等奖:0 六等奖:1 "_gbk});
  EXPECT_TRUE(run("@showunit", 0).empty());
  EXPECT_TRUE(run("@showopen Target", 0).empty());

  target.WAbility.MaxHP = 50;
  target.WAbility.HP = 0;
  target.boDeath = 1;
  // The issuer gets two lines that differ only in the closing mark, and the target's HP goes from
  // 0 to its MaxHP of 50.
  EXPECT_EQ(run("@ReAlive Target"), (Lines{"Target 已获重生."_gbk, "Target 已获重生。"_gbk}));
  EXPECT_EQ(target.boDeath, 0);
  EXPECT_EQ(int{target.WAbility.HP}, 50);
  EXPECT_EQ(run("@ReAlive"), Lines{usage("ReAlive", " 人物名称"_gbk)});
}

TEST_F(AdminCommandTest, TestStatusTakesZeroToElevenAndTheSpeedModeToggles) {
  const std::string status_usage = usage("TestStatus", "类型(0..11) 时长"_gbk);
  EXPECT_EQ(run("@TestStatus 11 30"), Lines{"状态编号:11 时间长度: 30 秒"_gbk});
  EXPECT_EQ(player.wStatusTimeArr[11], 30);
  // Status 0 is the top bit and higher numbers move right, so 11 is 0x80000000 >> 11 = 0x00100000.
  EXPECT_NE(player.nCharStatus & (0x80000000u >> 11), 0);
  EXPECT_EQ(run("@TestStatus 12 30"), Lines{status_usage});
  EXPECT_EQ(run("@TestStatus -1 30"), Lines{status_usage});
  EXPECT_EQ(run("@TestStatus 0 -1"), Lines{status_usage});
  EXPECT_TRUE(run("@TestStatus 0 30", 5).empty());
  EXPECT_EQ(run("@TestSpeedMode"), Lines{"开启速度测试模式"_gbk});
  EXPECT_EQ(player.boShowSpeedInfo, 1);
  EXPECT_EQ(run("@TestSpeedMode"), Lines{"关闭速度测试模式"_gbk});
}

TEST_F(AdminCommandTest, BackstepStopsAtTheMapsEdgeWhateverTheCount) {
  TEnvirnoment* map = make_map("test", 20, 20);
  place(&player, map, 10, 10);
  player.btDirection = 4;  // facing down: pushed up
  // Ten cells lie between y 10 and the edge. The push has to end at the first step that fails, or
  // two thousand million turns would follow.
  EXPECT_TRUE(run("@Backstep 0 2000000000").empty());
  EXPECT_EQ(player.nCurrX, 10);
  EXPECT_EQ(player.nCurrY, 0);
  EXPECT_TRUE(run("@Backstep 0 3", 5).empty());
  EXPECT_EQ(player.nCurrY, 0);
  // Uses the player's current position, since the push has moved it away from 10, 10.
  map->DeleteFromMap(player.nCurrX, player.nCurrY, &player);
  player.PEnvir = nullptr;
}

TEST_F(AdminCommandTest, TargetNamesWithGbkBytesAreFoundAndShown) {
  // Two characters of two bytes each in GBK: the bytes must pass unchanged through the splitting
  // of the line, the name lookup and the answer.
  const std::string name = "英雄"_gbk;
  target.sCharName = name;
  target.nGameGold = 1;
  EXPECT_EQ(run("@GameGold " + name + " + 2"),
            Lines{name + "的Orvel币已增加2，当前拥有3Orvel币。"_gbk});
  EXPECT_EQ(run("@PKpoint " + name), Lines{name + "的PK点数为:0"_gbk});
}

}  // namespace
