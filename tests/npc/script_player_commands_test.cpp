// The script conditions and actions on the player's values, abilities, states, items, guild and
// castle, the list files, and the actions on its values, skills and timed effects: each row by
// its operand rules, its limits, its texts and its error line.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "npc/script_fixture.h"
#include "actors/actor_messages.h"
#include "creatures/guards.h"
#include "actors/user_magic.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "engine/mon_gen.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_date_lists.h"
#include "npc/script_loader.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "support/work_dir.h"

namespace {

// Runs single conditions through holds() and action blocks through act() on the fixture's player
// and NPC, then checks the player's fields, the queued messages, the list files and the log. These
// two prefixes tell a condition's error line from an action's. The log keeps its lines until they
// are taken, so a test empties it with TakeMainLog() before a run whose errors matter, and
// error_written() empties it again as it asks. Some tests set globals such as MapManager or
// UserEngine, or point the player at local objects, and must undo that before they end.
const std::string kConditionError = "[脚本参数不正确] "_gbk;
const std::string kActionError = "[脚本错误] "_gbk;

// Gives each test a level 10 player and three magics in GameData, which the fixture creates and
// deletes. Many expected values start from that level.
class PlayerCommands : public ScriptTest {
protected:
  PlayerCommands() {
    // Actions such as HUMANHP send their result text only with this on; tests that want silence
    // turn it off themselves.
    Config.boShowScriptActionMsg = true;
    player.sAccount = "acc1";
    player.sIPAddr = "10.0.0.7";
    player.Ability.Level = 10;
    GameData = new GameDataLists;
    std::vector<TMagic> magics(3);
    // Id, name and job. DELNOJOBSKILL relies on the jobs: for a player of job 1, Fire fits, Sword
    // does not, and 99 fits every job.
    const std::tuple<uint16_t, const char*, uint8_t> rows[] = {{1, "Fire", 1}, {7, "Sword", 0}, {9, "Any", 99}};
    for (size_t i = 0; i < magics.size(); ++i) {
      magics[i].MagId = std::get<0>(rows[i]);
      magics[i].MagName = std::get<1>(rows[i]);
      magics[i].Job = std::get<2>(rows[i]);
    }
    GameData->ReplaceMagics(std::move(magics));
  }
  ~PlayerCommands() override {
    delete GameData;
    // GameData is global, so it must not keep pointing at the deleted lists.
    GameData = nullptr;
  }

  void act(const std::string& lines) { run("#ACT\r\n" + lines + "\r\n"); }
  // Whether a system line holding the text was queued by the last run.
  bool told(const std::string& text) {
    // A part of the line is enough, so a test can leave out the end of a text, as with "50/" for
    // the experience.
    for (const TProcessMessage& m : queue)
      if (m.wIdent == RM_SYSMESSAGE && m.sText.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether an error line of that kind was written since the last ask.
  bool error_written(const std::string& kind) {
    bool found = false;
    // Taking the log removes lines of the other kind as well, so a second ask without a new run is
    // false.
    for (const std::string& line : TakeMainLog()) found = found || line.find(kind) != std::string::npos;
    return found;
  }
};

TEST_F(PlayerCommands, OperandsFollowTheirFormsAndABadOneIsAnError) {
  struct Case {
    const char* line;
    bool holds;
    bool error;
  };
  // D1 equals the player's level of 10, while D2 is left at 0 to match the pay mode.
  player.nDVal[1] = 10;
  player.Ability.Exp = 500;
  player.nPayMode = 0;
  // A false answer alone would not show a bad operand, so each row also states whether an error
  // line is due. Level 10 is above -5, yet "> -5" is false with an error, while "> 10" is false
  // without one.
  const Case cases[] = {
      {"CHECKLEVELEX > -5", false, true},   // a negative literal names no variable
      {"CHECKLEVELEX > 0", true, false},    // 0 is a valid operand
      {"CHECKLEVELEX = D1", true, false},   // a variable's value
      {"CHECKLEVELEX < X1", false, true},   // no number and no variable
      {"CHECKLEVELEX ? 10", true, false},   // another operator: greater or equal
      {"CHECKLEVELEX > 10", false, false},
      {"CHECKEXP > 0", false, true},        // 0 is no operand for the experience
      {"CHECKEXP > 499", true, false},
      {"CHECKPAYMENT 0", false, true},      // a literal 0 is an error
      {"CHECKPAYMENT D2", true, false},     // D2 is 0, as the pay mode
      {"CHECKGAMEGOLD = 0", true, false},
      {"CHECKBONUSPOINT = Q9", true, false},  // vn: no variable gives the number 0
  };
  for (const Case& c : cases) {
    TakeMainLog();
    EXPECT_EQ(holds(c.line), c.holds) << c.line;
    EXPECT_EQ(error_written(kConditionError), c.error) << c.line;
  }
}

TEST_F(PlayerCommands, AbilityPairsTestThePlayersOwnCurrentAndMaximum) {
  player.WAbility.HP = 40;
  player.WAbility.MaxHP = 45;
  // Differs from the player's 40, so reading the wrong actor's HP would show.
  npc.WAbility.HP = 99;
  // The low word is the current value, 5, and the high word the maximum, 20.
  player.WAbility.DC = (20 << 16) | 5;
  struct Case {
    const char* line;
    bool holds;
    bool error;
  };
  // The operator's first character tests the current value against P3's number and its third tests
  // the maximum against the last one. In "= 99 x 0" the maximum passes, 45 being at least 0, so
  // the current value alone makes it false.
  const Case cases[] = {
      {"CHECKHP < 50", false, true},            // P4 empty reads -1
      {"CHECKHP =?< 40 x 50", true, false},     // HP 40, maximum below 50
      {"CHECKHP =?> 40 x 50", false, false},    // the maximum is not above 50
      {"CHECKHP = 99 x 0", false, false},       // never the NPC's HP
      {"CHECKHP = 40 x 45", true, false},       // no third character: greater or equal
      {"CHECKDC =?= 5 x 20", true, false},      // both words of DC
      {"CHECKDC =?= 5 x 21", false, false},
  };
  for (const Case& c : cases) {
    TakeMainLog();
    EXPECT_EQ(holds(c.line), c.holds) << c.line;
    EXPECT_EQ(error_written(kConditionError), c.error) << c.line;
  }
}

TEST_F(PlayerCommands, TheBagSizeCountsFreePlacesOfFortySix) {
  EXPECT_TRUE(holds("CHECKBAGSIZE 46"));
  // One item leaves 46 - 1 = 45 free places. Asking for 46 is then false, while 47 or 0 can't be
  // asked at all and is an error.
  player.ItemList.Add(new TUserItem{});
  EXPECT_FALSE(holds("CHECKBAGSIZE 46"));
  EXPECT_TRUE(holds("CHECKBAGSIZE 45"));
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKBAGSIZE 47"));
  EXPECT_TRUE(error_written(kConditionError));
  EXPECT_FALSE(holds("CHECKBAGSIZE 0"));
  EXPECT_TRUE(error_written(kConditionError));
  // The test made this item, so it frees it and then empties the list, leaving no dead pointer in
  // the bag.
  delete player.ItemList[0];
  player.ItemList.Clear();
}

TEST_F(PlayerCommands, TheAddedValueIndexFourteenIsTheMaximumDurability) {
  // A nonzero item index marks the slot as filled; slot 2 is left without one.
  player.UseItems[1].wStdIdx = 3;
  // 30000 is set nowhere else, so the match on index 14 shows which field it reads.
  player.UseItems[1].DuraMax = 30000;
  player.UseItems[1].btAddValue[2] = 7;
  EXPECT_TRUE(holds("CHECKITEMADDVALUE 1 14 = 30000"));
  EXPECT_TRUE(holds("CHECKITEMADDVALUE 1 2 = 7"));
  EXPECT_FALSE(holds("CHECKITEMADDVALUE 2 2 = 0"));  // an empty slot
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKITEMADDVALUE 1 15 = 0"));
  EXPECT_TRUE(error_written(kConditionError));
  EXPECT_TRUE(holds("CHECKUSEITEM 1"));
  // No TakeMainLog() is needed before this, since the last error_written() emptied the log.
  EXPECT_FALSE(holds("CHECKUSEITEM 13"));
  EXPECT_TRUE(error_written(kConditionError));
}

TEST_F(PlayerCommands, FacingAndTheRelationsOfThePlayerInFront) {
  TEnvirnoment* map = make_map("town");
  TPlayObject other;
  other.sCharName = "Other";
  // The two stand on neighbouring cells, (10,10) and (11,10); the pose conditions look at the cell
  // in the direction the player faces.
  place(&player, map, 10, 10);
  place(&other, map, 11, 10);
  player.btDirection = 2;  // east, towards the other
  other.btDirection = 6;   // west, back
  player.btGender = 0;
  other.btGender = 1;
  EXPECT_TRUE(holds("CHECKPOSEDIR 0"));
  EXPECT_FALSE(holds("CHECKPOSEDIR 1"));
  EXPECT_TRUE(holds("CHECKPOSEDIR 2"));
  EXPECT_TRUE(holds("CHECKPOSEGENDER 女"_gbk));
  other.btDirection = 0;  // looks away: in front, but not facing
  EXPECT_FALSE(holds("CHECKPOSEDIR 0"));
  // The other player's level is compared, not the player's own 10. Being in front is enough here,
  // although the other looks away.
  other.Ability.Level = 33;
  EXPECT_TRUE(holds("CHECKPOSELEVEL = 33"));
  // The master tests: the player itself, against the player in front.
  player.sMasterName = "Pupil";
  player.boMaster = 1;
  EXPECT_TRUE(holds("CHECKPOSEISMASTER"));
  EXPECT_FALSE(holds("CHECKISMASTER"));
  other.sMasterName = "Teacher";
  other.boMaster = 0;
  EXPECT_TRUE(holds("CHECKPOSEMASTER"));
  EXPECT_FALSE(holds("CHECKISMASTER"));
  EXPECT_TRUE(holds("POSEHAVEMASTER"));
  // West of (10,10) is the empty cell (9,10). With nobody there even "level > 0" is false.
  player.btDirection = 6;  // nobody in front
  EXPECT_FALSE(holds("POSEHAVEMASTER"));
  EXPECT_FALSE(holds("CHECKPOSELEVEL > 0"));
  map->DeleteFromMap(10, 10, &player);
  // The other player is a local object, so the map must let go of it before the test ends.
  map->DeleteFromMap(11, 10, &other);
}

TEST_F(PlayerCommands, TheMapNameOfSelfComparesWithItsCase) {
  player.sMapName = "Town";
  player.nCurrX = 15;
  player.nCurrY = 5;
  EXPECT_TRUE(holds("CHECKMAPNAME Self Town"));
  EXPECT_FALSE(holds("CHECKMAPNAME Self town"));
  EXPECT_TRUE(holds("CHECKMAPNAME Hero Town"));
  // Player (15,5) is 5 away from (10,10) on each axis, so range 5 holds and 4 fails. The axes are
  // measured apart: the straight distance would be about 7.
  EXPECT_TRUE(holds("CHECKINMAPRANGE town 10 10 5"));  // this one ignores the case
  EXPECT_FALSE(holds("CHECKINMAPRANGE town 10 10 4"));
}

TEST_F(PlayerCommands, CountedMonstersLeaveOutSlavesAndArcherGuardsInAnyRange) {
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKRANGEMONCOUNT field 20 20 5 = 1"));  // no such map
  EXPECT_TRUE(error_written(kConditionError));
  MapManager = new TMapManager;
  auto* map = new TEnvirnoment;
  map->sMapName = "field";
  ASSERT_TRUE(map->AllocCells(100, 100));
  MapManager->Add(map);
  std::vector<std::unique_ptr<TBaseObject>> actors;
  for (const int race : {80, 80, 112, 0, 51}) {
    actors.push_back(std::make_unique<TBaseObject>());
    actors.back()->btRaceServer = static_cast<uint8_t>(race);
    make_alive(actors.back().get());
    // The size is read after the push, so the five actors stand at x 21 to 25 in the order of
    // their races.
    place(actors.back().get(), map, 20 + static_cast<int>(actors.size()), 20);
  }
  actors[1]->Master = ActorRef(actors[0].get());  // a slave
  // All five are within 10 cells, but the slave at 22 and the archer guard at 23 are among those
  // left out. Range 1 reaches only the actor at 21.
  EXPECT_TRUE(holds("CHECKRANGEMONCOUNT field 20 20 10 = 2"));
  EXPECT_TRUE(holds("CHECKRANGEMONCOUNT field 20 20 1 = 1"));
  // A range far past the map's size finds what the map holds, and a point far outside nothing.
  EXPECT_TRUE(holds("CHECKRANGEMONCOUNT field 20 20 2000000000 = 2"));
  // A point off the map is a valid question with the answer 0; a negative range is an error.
  EXPECT_TRUE(holds("CHECKRANGEMONCOUNT field 2000000000 2000000000 5 = 0"));
  EXPECT_FALSE(holds("CHECKRANGEMONCOUNT field 20 20 -1 = 0"));
  EXPECT_TRUE(error_written(kConditionError));
  // The map is used again below and must not hold actors that are about to be freed.
  for (auto& a : actors) map->DeleteFromMap(a->nCurrX, a->nCurrY, a.get());

  // The generation points' monsters on the map: CHECKMAPMONCOUNT counts the slave among them,
  // CHECKMONMAP does not.
  auto engine = std::make_unique<TUserEngine>();
  UserEngine = engine.get();
  auto* gen = new TMonGenInfo;
  engine->MonGenInfoList.emplace_back(gen);
  for (const int race : {80, 80, 112}) {
    auto* monster = new TBaseObject;
    monster->btRaceServer = static_cast<uint8_t>(race);
    // These monsters are not placed on any cell. The two conditions below find them through the
    // generation point's list and this map pointer.
    monster->PEnvir = map;
    gen->MonList.Add(monster);
  }
  gen->MonList[1]->Master = ActorRef(gen->MonList[0]);
  EXPECT_TRUE(holds("CHECKMAPMONCOUNT field = 3"));
  // Only the first of the three counts, the slave and the race 112 monster being left out, so 1 is
  // reached and 2 is not.
  EXPECT_TRUE(holds("CHECKMONMAP field 1"));
  EXPECT_FALSE(holds("CHECKMONMAP field 2"));
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKMAPMONCOUNT nowhere > 0"));
  EXPECT_TRUE(error_written(kConditionError));
  // The global goes first, then the engine, and the map last, because the engine's monsters still
  // point at the map.
  UserEngine = nullptr;
  engine.reset();
  delete MapManager;
  MapManager = nullptr;
}

TEST_F(PlayerCommands, AnAccountAndAddressListComparesBothExactly) {
  dir.write("Envir/ips.txt", ";acc1 10.0.0.7\r\nACC1 10.0.0.7\r\nacc1 10.0.0.70\r\nacc1\r\n");
  EXPECT_FALSE(holds("CHECKACCOUNTIPLIST ips.txt"));  // a comment, the case, another address, none
  // A slash with blanks after it separates the two parts, and blanks at the end of the line do no
  // harm.
  dir.write("Envir/ips.txt", "acc1/ 10.0.0.7  \r\n");
  EXPECT_TRUE(holds("CHECKACCOUNTIPLIST ips.txt"));
  // The same kind of list, matched by the character's name instead of the account.
  dir.write("Envir/names.txt", "Hero/10.0.0.7\r\n");
  EXPECT_TRUE(holds("CHECKNAMEIPLIST names.txt"));
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKNAMEIPLIST missing.txt"));
  EXPECT_TRUE(error_written(kConditionError));
  EXPECT_FALSE(holds("CHECKNAMEIPLIST ../outside.txt"));
  EXPECT_TRUE(error_written(kConditionError));
}

TEST_F(PlayerCommands, APositionCountsEveryLineAndIsStoredEvenWithoutAFile) {
  dir.write("Envir/order.txt", ";first\r\n;second\r\n hero \r\nHero\r\n");
  EXPECT_TRUE(holds("CHECKNAMELISTPOSITION order.txt = 3 D4"));
  EXPECT_EQ(player.nDVal[4], 3);
  EXPECT_FALSE(holds("CHECKNAMELISTPOSITION order.txt > -1 D4"));  // stored, then the error
  EXPECT_EQ(player.nDVal[4], 3);
  TakeMainLog();
  // A missing file writes the error line and still gives an answer: position -1 is below 0, so the
  // condition holds.
  EXPECT_TRUE(holds("CHECKNAMELISTPOSITION none.txt < 0 D5"));
  EXPECT_EQ(player.nDVal[5], -1);
  EXPECT_TRUE(error_written(kConditionError));
}

TEST_F(PlayerCommands, NameDateLinesGiveTheDaysSinceAndCleanFailedLines) {
  // Noon on 11 March. From 1 March that is 10.5 days, which counts as 10.
  clock.set_now(EncodeDate(2026, 3, 11) + 0.5);
  dir.write("Envir/Npc_def/dates.txt", "Other\t2026-03-01\r\nhero\t2026-03-01\r\nBad\tnot-a-date\r\n");
  EXPECT_TRUE(holds("CHECKNAMEDATELIST dates.txt = 10 D1 D2"));
  EXPECT_EQ(player.nDVal[1], 10);
  EXPECT_EQ(player.nDVal[2], 0);
  EXPECT_TRUE(holds("CHECKUSERDATE dates.txt < 30 D1 D2"));
  // The limit of 30 less the 10 days gone.
  EXPECT_EQ(player.nDVal[2], 20);  // the days left
  // Option "1": the first line whatever its name.
  player.sCharName = "Nobody";
  // The first line belongs to Other, whose date is also 10 days back; without the option Nobody
  // has no line and the test fails.
  EXPECT_TRUE(holds("CHECKNAMEDATELIST dates.txt = 10 D1 D2 1"));
  EXPECT_FALSE(holds("CHECKNAMEDATELIST dates.txt = 10 D1 D2"));
  // A bad date is 2147483647 days old.
  player.sCharName = "Bad";
  EXPECT_FALSE(holds("CHECKNAMEDATELIST dates.txt < 100000 D1"));
  EXPECT_EQ(player.nDVal[1], 2147483647);
  EXPECT_TRUE(holds("CHECKNAMEDATELIST dates.txt > 100000"));
  // "清理" deletes the line of a failed test and saves the file at once.
  player.sCharName = "Hero";
  // 10 days is not below 5, so the test fails and Hero's line goes. The lines of other names stay,
  // even the one with the bad date.
  EXPECT_FALSE(holds("CHECKNAMEDATELIST dates.txt < 5 D1 D2 清理"_gbk));
  const auto lines = read_lines(dir.path() + "/Envir/Npc_def/dates.txt");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"Other\t2026-03-01", "Bad\tnot-a-date"}));
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKNAMEDATELIST gone.txt > 0"));
  // A missing date file has a message of its own, without the usual condition prefix.
  EXPECT_TRUE(error_written("file not found => "));
}

TEST_F(PlayerCommands, TheNameDateRulesReadDatesStrictly) {
  const double now = EncodeDate(2026, 3, 11) + 0.25;
  EXPECT_EQ(ScriptNameDateElapsed("a 2026-03-10", now), 1);
  EXPECT_EQ(ScriptNameDateElapsed("a\t2026/03/11", now), 0);
  EXPECT_EQ(ScriptNameDateElapsed("a 2027-01-01", now), 0);  // a date ahead is no days
  // A day or month that does not exist, no date at all, no separators, a leading minus sign and an
  // empty day each count as a bad date.
  for (const char* bad : {"a 2026-02-30", "a 2026-13-01", "a", "a 20260311", "a -1-1-1", "a 2026-3-"})
    EXPECT_EQ(ScriptNameDateElapsed(bad, now), 2147483647) << bad;
}

TEST_F(PlayerCommands, GuildRowsAreFalseWithoutAGuildAndReadTheGuildsValues) {
  TakeMainLog();
  EXPECT_FALSE(holds("HAVEGUILD"));
  EXPECT_FALSE(holds("CHECKGUILDBUILDPOINT > 0"));
  EXPECT_FALSE(holds("ISGUILDMASTER"));
  // Having no guild is an ordinary false, not an error, unlike the castle rows in the next test.
  EXPECT_FALSE(error_written(kConditionError));
  TGUild guild("Blades");
  guild.nBuildPoint = 300;
  guild.nChiefItemCount = 2;
  player.MyGuild = &guild;
  // Rank 1 is what makes the player the guild's master.
  player.nGuildRankNo = 1;
  EXPECT_TRUE(holds("HAVEGUILD"));
  EXPECT_TRUE(holds("ISGUILDMASTER"));
  EXPECT_TRUE(holds("CHECKOFGUILD blades"));
  EXPECT_TRUE(holds("CHECKGUILDBUILDPOINT = 300"));
  EXPECT_TRUE(holds("CHECKGUILDCHIEFITEMCOUNT < 3"));
  EXPECT_FALSE(holds("CHECKGUILDCHIEFITEMCOUNT < D1"));  // a plain number only
  EXPECT_TRUE(error_written(kConditionError));
  EXPECT_FALSE(holds("ISCASTLEMASTER"));  // no castle owned
  // The guild is a local object that ends with this test, so the player must not keep pointing at
  // it.
  player.MyGuild = nullptr;
}

TEST_F(PlayerCommands, CastleRowsAreErrorsWithoutACastleAndReadTheNpcsCastle) {
  TGUild blades("Blades");
  TGUild wolves("Wolves");
  player.MyGuild = &blades;
  for (const char* line : {"ISATTACKGUILD", "CASTLECHANGEDAY > 0", "CHECKCASTLEGOLD > 0", "CHECKCASTLEDOOR 开启 0"}) {
    TakeMainLog();
    // The loop's texts are plain literals, so they are converted here; scripts are matched in GBK.
    EXPECT_FALSE(holds(to_gbk(line))) << line;
    EXPECT_TRUE(error_written(kConditionError)) << line;
  }
  // The castle the NPC stands in: owned by the Wolves, the Blades registered for today's siege.
  TUserCastle castle("0");
  castle.OwnerGuild = &wolves;
  // The owner is listed too, which shows below that being registered does not make the owner an
  // attacker.
  castle.WarGuilds = {&blades, &wolves};
  castle.dtChangeDate = clock.now() - 12;
  castle.dtWarDate = clock.now() - 3;
  castle.nTotalGold = 5000;
  TCastleDoor door;
  door.boOpened = 1;
  castle.MainDoor.Creature = &door;
  npc.Castle = &castle;
  EXPECT_TRUE(holds("ISATTACKGUILD"));
  EXPECT_FALSE(holds("ISDEFENSEGUILD"));
  EXPECT_FALSE(holds("ISATTACKALLYGUILD"));
  EXPECT_TRUE(holds("CASTLECHANGEDAY = 12"));
  EXPECT_TRUE(holds("CASTLEWARAY < 4"));
  EXPECT_TRUE(holds("CHECKCASTLEGOLD > 4999"));
  EXPECT_TRUE(holds("CHECKCASTLEDOOR 开启 0"_gbk));
  EXPECT_FALSE(holds("CHECKCASTLEDOOR 关闭 0"_gbk));
  EXPECT_FALSE(holds("CHECKCASTLEDOOR 损坏 0"_gbk));
  door.boOpened = 0;
  // Closed and broken are separate flags, so with both set both tests hold.
  door.boDeath = 1;
  EXPECT_TRUE(holds("CHECKCASTLEDOOR 关闭 0"_gbk));
  EXPECT_TRUE(holds("CHECKCASTLEDOOR 损坏 0"_gbk));
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKCASTLEDOOR open 0"));
  EXPECT_TRUE(error_written(kConditionError));
  EXPECT_FALSE(holds("CHECKCASTLEDOOR 开启"_gbk));  // P2 must give 0 or more
  EXPECT_TRUE(error_written(kConditionError));
  // The owner during a war, and without a guild nothing at all.
  player.MyGuild = &wolves;
  EXPECT_FALSE(holds("ISDEFENSEGUILD"));
  // The owner counts as defender only while the war is on; the Blades counted as attackers above
  // without it.
  castle.boWarOn = true;
  EXPECT_TRUE(holds("ISDEFENSEGUILD"));
  EXPECT_FALSE(holds("ISATTACKGUILD"));
  player.MyGuild = nullptr;
  EXPECT_FALSE(holds("ISATTACKGUILD"));
  EXPECT_FALSE(error_written(kConditionError));
  // The door is declared after the castle and so ends before it; the castle must not be left
  // pointing at it.
  castle.MainDoor.Creature = nullptr;
  npc.Castle = nullptr;
}

TEST_F(PlayerCommands, TextsAndTheUndefinedListCount) {
  player.sSVal[1] = "Dragon Blade";
  EXPECT_TRUE(holds("CHECKCONTAINSTEXT S1 blade"));
  EXPECT_FALSE(holds("CHECKCONTAINSTEXT S1 sword"));
  // The underscore is compared as it stands and does not match the blank in "Dragon Blade".
  EXPECT_TRUE(holds("COMPARETEXT S1 dragon_blade") == false);
  EXPECT_TRUE(holds("COMPARETEXT Abc aBC"));
  TakeMainLog();
  EXPECT_FALSE(holds("CHECKLISTCOUNT list.txt > 0"));
  EXPECT_TRUE(error_written(kConditionError));
}

// --- Actions ---

TEST_F(PlayerCommands, LevelChangesApplyTheLevelOnlyWhenTheyChange) {
  // Setting the level to 0 is refused and sends nothing, whereas adding 0 below keeps level 10 and
  // still sends the level-up message.
  act("CHANGELEVEL = 0");
  EXPECT_EQ(player.Ability.Level, 10);
  EXPECT_TRUE(of(queue, RM_LEVELUP).empty());
  act("CHANGELEVEL + 0");
  EXPECT_EQ(player.Ability.Level, 10);
  EXPECT_EQ(of(queue, RM_LEVELUP).size(), 1u);
  act("CHANGELEVEL - 20");
  EXPECT_EQ(player.Ability.Level, 0);
  // A set beyond the 16-bit range is ignored, but an addition beyond it is cut: 0 + 70000 ends at
  // 65535.
  act("CHANGELEVEL = 70000");
  EXPECT_EQ(player.Ability.Level, 0);
  act("CHANGELEVEL + 70000");
  EXPECT_EQ(player.Ability.Level, 65535);
}

TEST_F(PlayerCommands, ExperienceStopsAtItsLargestValueAndTellsTheAmountAdded) {
  // Five below the largest 32-bit value, so of the 100 added only 5 fit, and the message tells 5.
  player.Ability.Exp = 4294967290u;
  act("CHANGEEXP + 100");
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 4294967295u);
  const auto won = of(queue, RM_WINEXP);
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(won[0]->nParam1, 5);
  act("CHANGEEXP - 4294967295");
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 4294967295u);  // no operand past 32 bits: the low bits are -1
  act("CHANGEEXP = 12");
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 12u);
  // 12 - 100 stops at 0 instead of wrapping round to a huge unsigned number.
  act("CHANGEEXP - 100");
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 0u);
}

TEST_F(PlayerCommands, CreditPointsTakeTheLowByteAndStayWithinTheByte) {
  // 300 is 256 + 44, so 44 is added.
  act("CREDITPOINT + 300");
  EXPECT_EQ(player.btRenownPoints, 44);
  player.btRenownPoints = 250;
  act("CREDITPOINT + 10");
  EXPECT_EQ(player.btRenownPoints, 255);
  act("CREDITPOINT - 256");  // the low byte is 0
  EXPECT_EQ(player.btRenownPoints, 255);
  // A set above 255 changes nothing; it is neither cut to 255 nor reduced to its low byte.
  act("CREDITPOINT = 1000");
  EXPECT_EQ(player.btRenownPoints, 255);
  // The low byte again: 255 - 44 = 211.
  act("CREDITPOINT - 300");
  EXPECT_EQ(player.btRenownPoints, 211);
  TakeMainLog();
  act("CREDITPOINT ? 1");
  EXPECT_TRUE(error_written(kActionError));
}

TEST_F(PlayerCommands, CurrenciesAndPkPointsAddInSixtyFourBitsUpToTheLargestValue) {
  player.nGameGold = 2147483000;
  // The sum, 2147484000, does not fit 32 bits and is cut to 2147483647.
  act("GAMEGOLD + 1000");
  EXPECT_EQ(player.nGameGold, 2147483647);
  EXPECT_EQ(of(queue, RM_GAMEGOLDCHANGED).size(), 1u);
  act("GAMEGOLD + 1000");
  EXPECT_TRUE(of(queue, RM_GAMEGOLDCHANGED).empty());  // unchanged
  act("GAMEGOLD - 2147483647");
  EXPECT_EQ(player.nGameGold, 0);
  player.nGamePoint = 2147483600;
  act("GAMEPOINT + 100");
  EXPECT_EQ(player.nGamePoint, 2147483647);
  player.nPkPoint = 2147483600;
  act("CHANGEPKPOINT + 100");
  EXPECT_EQ(player.nPkPoint, 2147483647);
  TakeMainLog();
  act("GAMEGOLD + -5");
  EXPECT_TRUE(error_written(kActionError));
  // Logged when the game gold's name is in the game-log list: code 111, and for "=" the operand.
  GameLogGameGold = true;
  Config.sGameGold = "Ingot";
  player.sMapName = "town";
  TakeGameDataLog();
  act("GAMEGOLD = 70");
  // Turned off before the next action, which must then write no game log, and so that later tests
  // don't inherit it.
  GameLogGameGold = false;
  EXPECT_EQ(TakeGameDataLog(), std::vector<std::string>{"111\ttown\t0\t0\tHero\tIngot\t70\t=\tV"});
  act("GAMEGOLD + 1");
  EXPECT_TRUE(TakeGameDataLog().empty());
}

TEST_F(PlayerCommands, HpMayBeSetAboveTheMaximumButNotPastSixteenBits) {
  player.WAbility.HP = 10;
  player.WAbility.MaxHP = 50;
  // 10 + 100 is cut to the maximum of 50, while "=" below passes it and is cut only at 65535.
  act("HUMANHP + 100");
  EXPECT_EQ(player.WAbility.HP, 50);
  act("HUMANHP = 80");
  EXPECT_EQ(player.WAbility.HP, 80);
  EXPECT_TRUE(told("当前HP值为:80"_gbk));
  act("HUMANHP = 70000");
  EXPECT_EQ(player.WAbility.HP, 65535);
  act("HUMANHP - 70000");
  EXPECT_EQ(player.WAbility.HP, 0);
  Config.boShowScriptActionMsg = false;
  act("HUMANMP = 5");
  EXPECT_EQ(player.WAbility.MP, 5);
  EXPECT_FALSE(told("当前MP值为:5"_gbk));
}

TEST_F(PlayerCommands, RenewalsStopBeforeTwoHundredFiftySix) {
  player.btReLevel = 250;
  player.Ability.Exp = 77;
  // 250 + 6 is 256, which a byte can't hold, so the whole action is refused: level, experience and
  // bonus points stay. With 5 the sum is 255 and all parts apply.
  act("RENEWLEVEL 6 1 5");
  EXPECT_EQ(player.btReLevel, 250);
  EXPECT_EQ(player.Ability.Level, 10);
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 77u);
  EXPECT_TRUE(of(queue, RM_ADJUST_BONUS).empty());
  act("RENEWLEVEL 5 1 5");
  EXPECT_EQ(player.btReLevel, 255);
  EXPECT_EQ(player.Ability.Level, 1);
  EXPECT_EQ(player.nBonusPoint, 5);
  EXPECT_EQ(of(queue, RM_ADJUST_BONUS).size(), 1u);
}

TEST_F(PlayerCommands, BonusPointsStayWithinTheirRanges) {
  act("BONUSPOINT + 10000");
  EXPECT_EQ(player.nBonusPoint, 10000);
  EXPECT_EQ(of(queue, RM_ADJUST_BONUS).size(), 1u);
  TakeMainLog();
  act("BONUSPOINT + 10001");
  EXPECT_TRUE(error_written(kActionError));
  player.BonusAbil[2] = 3;
  // Attribute 3 is index 2 of the array, since scripts count from 1. 3 - 10 stops at 0.
  act("USEBONUSPOINT 3 - 10");
  EXPECT_EQ(player.BonusAbil[2], 0);  // never a negative word
  act("USEBONUSPOINT 3 + 40000");
  EXPECT_EQ(player.BonusAbil[2], 32767);
  act("RESTBONUSPOINT");
  EXPECT_EQ(player.BonusAbil[2], 0);
  // The reset returns what was spent, 32767, on top of the 10000 still unspent.
  EXPECT_EQ(player.nBonusPoint, 10000 + 32767);
  EXPECT_TRUE(told("分配点数已复位！！！"_gbk));
}

TEST_F(PlayerCommands, ExeActionSendsItsTextsWhateverTheMode) {
  Config.boShowScriptActionMsg = false;
  player.Ability.Exp = 50;
  // Mode 5 changes nothing but still sends the experience text; mode 1 adds.
  act("EXEACTION CHANGEEXP 5 100");
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 50u);
  EXPECT_TRUE(told("您当前经验点数为: 50/"_gbk));
  act("EXEACTION CHANGEEXP 1 100");
  EXPECT_EQ(uint32_t{player.Ability.Exp}, 150u);
  act("EXEACTION CHANGELEVEL 1 5");
  EXPECT_EQ(player.Ability.Level, 15);
  EXPECT_TRUE(told("您当前等级为: 15"_gbk));
  act("EXEACTION KICK");
  EXPECT_EQ(player.boKicked, 1);
}

TEST_F(PlayerCommands, JobLooksRightsAndRates) {
  act("CHANGEJOB wizard");
  EXPECT_EQ(player.btJob, 1);
  TakeMainLog();
  act("CHANGEJOB monk");
  EXPECT_TRUE(error_written(kActionError));
  act("CHANGEPERMISSION 6");
  EXPECT_EQ(player.btPermission, 6);
  EXPECT_TRUE(told("当前权限等级为:6"_gbk));
  // The rate is in hundredths: 250 is told as 2.5 times.
  act("KILLMONEXPRATE 250 60");
  EXPECT_EQ(player.nKillMonExpRate, 250);
  EXPECT_EQ(player.nKillMonExpRateTime, 60);
  EXPECT_TRUE(told("经验倍数:2.5 时长60秒"_gbk));
  act("SETSCRIPTFLAG 1 1");
  EXPECT_EQ(player.boRenameRight, 1);
  act("SETRANKLEVELNAME Lord");
  EXPECT_EQ(player.sRankLevelFormat, "%s\\Lord");
  player.sBankPassword = "abc";
  player.boStorageLocked = 1;
  // Clearing the password also unlocks the storage.
  act("CLEARPASSWORD");
  EXPECT_TRUE(player.sBankPassword.empty());
  EXPECT_EQ(player.boStorageLocked, 0);
  TakeMainLog();
  act("KILL 4");
  EXPECT_TRUE(error_written(kActionError));
}

TEST_F(PlayerCommands, SkillsAreLearnedTrainedAndForgotten) {
  act("ADDSKILL Fire 2");
  ASSERT_EQ(player.MagicList.Count(), 1);
  EXPECT_EQ(player.MagicList[0]->btLevel, 2);
  EXPECT_TRUE(told("Fire练习成功。"_gbk));
  act("ADDSKILL Fire 3");  // learned already: unchanged
  EXPECT_EQ(player.MagicList[0]->btLevel, 2);
  TakeMainLog();
  // An unknown magic, a negative level and a parameter too many are each refused, and the count
  // below shows that nothing was learned.
  for (const char* bad : {"ADDSKILL Nothing", "ADDSKILL Sword -1", "ADDSKILL Sword 1 1"}) {
    act(bad);
    EXPECT_TRUE(error_written(kActionError)) << bad;
  }
  EXPECT_EQ(player.MagicList.Count(), 1);
  // Levels stop at 3.
  act("SKILLLEVEL Fire = 5");
  EXPECT_EQ(player.MagicList[0]->btLevel, 3);
  act("SKILLLEVEL Fire = 0");
  EXPECT_EQ(player.MagicList[0]->btLevel, 0);
  EXPECT_TRUE(of(queue, RM_MAGIC_LVEXP).empty());  // 100 ms later
  // The messages are delayed by 100 ms on the test's clock, so they arrive only once it moves.
  clock.advance(100);
  const auto trained = messages_of(take_messages(&player), RM_MAGIC_LVEXP);
  ASSERT_EQ(trained.size(), 2u);  // one a change
  EXPECT_EQ(trained[0].nParam2, 3);
  EXPECT_EQ(trained[1].nParam1, 1);
  EXPECT_EQ(trained[1].nParam2, 0);
  // Learned while the job allows it or not; the job is set to 1 afterwards, and DELNOJOBSKILL then
  // removes Sword, which is of job 0.
  act("ADDSKILL Sword 1\r\nADDSKILL Any 1");
  player.btJob = 1;
  act("DELNOJOBSKILL");
  ASSERT_EQ(player.MagicList.Count(), 2);  // Fire of the job, Any of every job
  act("DELSKILL Fire");
  ASSERT_EQ(player.MagicList.Count(), 1);
  act("CLEARSKILL");
  EXPECT_EQ(player.MagicList.Count(), 0);
}

TEST_F(PlayerCommands, TimedGameGoldNeedsItsParamRegisters) {
  TakeMainLog();
  // PARAM1 and PARAM2, the amount and the seconds, have not been set yet, so the start is refused.
  act("AUTOADDGAMEGOLD START");
  EXPECT_TRUE(error_written(kActionError));
  EXPECT_EQ(player.boIncGameGold, 0);
  act("PARAM1 5\r\nPARAM2 3000000\r\nAUTOADDGAMEGOLD start");
  EXPECT_EQ(player.boIncGameGold, 1);
  EXPECT_EQ(player.nIncGameGold, 5);
  // 3000000 seconds times 1000 is more than a signed 32-bit number holds.
  EXPECT_EQ(player.dwIncGameGoldTime, 3000000000);  // in 64 bits
  act("AUTOADDGAMEGOLD STOP");
  EXPECT_EQ(player.boIncGameGold, 0);
  act("PARAM1 2\r\nPARAM2 60\r\nAUTOSUBGAMEGOLD START");
  EXPECT_EQ(player.boDecGameGold, 1);
  EXPECT_EQ(player.dwDecGameGoldTick, 0);
  act("SETAUTOGETEXP 3000000 7 1");
  EXPECT_EQ(player.dwTimedExpInterval, 3000000000);
  EXPECT_EQ(player.boTimedExpInSafeOnly, 1);
  TakeMainLog();
  act("SETAUTOGETEXP 60 7 0 NoSuchMap");
  EXPECT_TRUE(error_written(kActionError));
}

TEST_F(PlayerCommands, OfflinePlaySetsItsFieldsAndKickOfflineEndsIt) {
  // Set to 1 first, so that the zeros checked below come from OFFLINEPLAY.
  player.boAllowDeal = player.boAllowGroup = player.boCanDearRecall = 1;
  act("KICKOFFLINE");
  EXPECT_EQ(player.boSoftClose, 0);  // not offline
  act("OFFLINEPLAY 50000 3");
  EXPECT_EQ(player.boOffLineMode, 1);
  EXPECT_EQ(player.boAutoExp, 1);
  // The first parameter is in minutes, turned into milliseconds: 50000 * 60000 = 3000000000.
  EXPECT_EQ(player.dwAutoExpTime, int64_t{50000} * 60000);
  EXPECT_EQ(player.nAutoExpValue, 3);
  EXPECT_EQ(player.dwAutoExpStartTick, clock.tick_ms());
  EXPECT_EQ(player.boAllowDeal, 0);
  EXPECT_EQ(player.boAllowGroup, 0);
  EXPECT_EQ(player.boCanDearRecall, 0);
  act("OFFLINEPLAY 1 1");
  EXPECT_EQ(player.nAutoExpValue, 3);  // once in offline play, unchanged
  act("KICKOFFLINE");
  EXPECT_EQ(player.boSoftClose, 1);
  EXPECT_EQ(player.boTriggerOffline, 0);
  EXPECT_EQ(player.boReconnect, 0);
}

TEST_F(PlayerCommands, TakeGoldRunsItsLabelByFacing) {
  // Nobody stands facing the player, so the action goes to the dealgoldpost label, whose text is
  // the result, and the state stays 0.
  EXPECT_EQ(run("#ACT\r\nSTARTTAKEGOLD\r\n[@startdealgold]\r\nstart\r\n[@dealgoldpost]\r\n#SAY\r\npost\r\n"), "post");
  EXPECT_EQ(player.nTakeGoldState, 0);
}

TEST_F(PlayerCommands, TheQuietActionsDoNothing) {
  TakeMainLog();
  player.Ability.Level = 7;
  // Each of these is accepted without an error line, and the level stays at 7.
  act("MAPTING\r\nRECALLGROUPMEMBERS\r\nCHANGERECOMMENDGAMEGOLD 5\r\nDECODETEXT S1");
  EXPECT_FALSE(error_written(kActionError));
  EXPECT_EQ(player.Ability.Level, 7);
}

}  // namespace
