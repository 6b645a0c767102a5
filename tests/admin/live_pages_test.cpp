// The castle page (defender rows, registrations and their file, the settings saved once) and the
// online player list with its sheet (the text sort, the expiry, identities instead of objects,
// the sheet's bounds).
#include <nlohmann/json.hpp>

#include <cmath>

#include "admin/console_page.h"
#include "admin/view_page_parts.h"
#include "creatures/hero_object.h"
#include "admin/view_pages.h"
#include "view_page_fixture.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_manager.h"
#include "maps/map_objects.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"

using nlohmann::json;

// Each test talks to the two pages through act_json and then reads the world's own objects and
// files, so what the page answers and what it did are checked separately. Time comes from the
// fixture's clock, which the tests move by hand.
class LivePages : public ViewPageTest {
protected:
  // The last argument is the status the request must be answered with; a test passes 400 for a
  // request that has to be refused outright.
  json castle(const json& body, int status = 200) { return act_json("MENU_MANAGE_CASTLE", body, status); }
  json humans(const json& body, int status = 200) { return act_json("MENU_VIEW_ONLINEHUMAN", body, status); }

  // A player put straight into the world's list (it never logs on: the tests run no pass).
  TPlayObject* add_player(const std::string& name, int level) {
    // The world's list holds the bare pointer, so the returned object stays usable until
    // remove_player() frees it.
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->sAccount = "acc-" + name;
    p->Ability.Level = static_cast<uint16_t>(level);
    p->boLogonDone = 1;
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }
  // The player leaves the world and is freed.
  void remove_player(const std::string& name) {
    auto& list = UserEngine->PlayObjectList;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Strings(i) == name) {
        auto* p = static_cast<TPlayObject*>(list.Objects(i));
        // The entry leaves the list before the object is freed, so the list never holds a dead
        // pointer. The return ends the loop, whose index no longer fits the shortened list.
        list.Delete(i);
        delete p;
        return;
      }
  }
  // Column 0 is the row's number and column 1 the name.
  static std::vector<std::string> names(const json& j) {
    std::vector<std::string> out;
    for (const json& r : j["rows"]) out.push_back(r[1]);
    return out;
  }
  // The whole part of the time value is the day, so floor() drops the time of day. It uses the
  // same clock as the page and not the computer's.
  std::string today() { return to_utf8(CastleDateText(std::floor(clock.now()))); }
};

TEST_F(LivePages, ACastleWithoutADoorCreatureShowsItsSlotAndNoDoorState) {
  json j = open("MENU_MANAGE_CASTLE");
  EXPECT_EQ(j["caption"], "城堡管理");
  ASSERT_EQ(j["castles"], json::array({json::array({"0", "0", "沙巴克"})}));
  // Before a castle is chosen the answer has only the list of castles, without any details.
  EXPECT_FALSE(j.contains("castle"));
  TUserCastle& c = *CastleManager->CastleList[0];
  ASSERT_NE(c.MainDoor.Creature, nullptr);
  j = castle({{"action", "select"}, {"folder", "0"}});
  const json& door = j["castle"]["guards"][0];
  EXPECT_EQ(door[0], "0");
  EXPECT_EQ(door[1], to_utf8(c.MainDoor.Creature->sCharName.view()));
  // The state of the main door follows the door object, and a missing door object counts as
  // closed.
  EXPECT_EQ(door[4], c.PalaceDoor && c.PalaceDoor->State->boOpened ? "开启" : "关闭");
  ASSERT_EQ(j["castle"]["guards"].size(), 20u);
  EXPECT_EQ(j["castle"]["guards"][19][0], "19");

  TBaseObject* creature = c.MainDoor.Creature;
  c.MainDoor.Creature = nullptr;
  // The refresh names no castle: the page remembers the one selected before.
  j = castle({{"action", "refresh"}});
  // The creature is put back right after the request, before the checks, so the rest of the test
  // finds the castle whole again.
  c.MainDoor.Creature = creature;
  // Without the creature the row falls back on the slot's own monster name and its set position,
  // with "0/0" and an empty door state.
  EXPECT_EQ(j["castle"]["guards"][0],
            json::array({"0", to_utf8(c.MainDoor.sMonName), std::to_string(c.MainDoor.nX) + ":" + std::to_string(c.MainDoor.nY),
                         "0/0", ""}));
  // The castle stays selected from one opening to the next.
  EXPECT_EQ(open("MENU_MANAGE_CASTLE")["castle"]["settings"]["castleName"], "沙巴克");
}

TEST_F(LivePages, ARegistrationIsStoredUnderTheGuildsOwnNameAndNumberedOnFromTheRows) {
  castle({{"action", "select"}, {"folder", "0"}});
  const std::string day = today();
  // "ravens" finds Ravens; the file is read back by exact name, so the entry keeps "Ravens".
  json j = castle({{"action", "register"}, {"mode", "add"}, {"guild", " ravens "}, {"date", day}});
  EXPECT_EQ(j["ok"], true);
  j = castle({{"action", "register"}, {"mode", "add"}, {"guild", "Wolves"}, {"date", "2027-02-03"}});
  j = castle({{"action", "register"}, {"mode", "add"}, {"guild", "Wolves"}, {"date", "2027-02-04"}});
  EXPECT_EQ(j["castle"]["attackers"].size(), 3u);
  // The file is GBK and is read here as raw bytes, so the day is converted before it is compared.
  // The lines stand in the order of registration.
  EXPECT_EQ(dir.read("CastleDir/0/AttackSabukWall.txt"), "Ravens       \"" + to_gbk(day) +
                                                             "\"\r\nWolves       \"2027-02-03\"\r\nWolves       \"2027-02-04\"\r\n");
  // Already listed with that day: the overlay closes, nothing is added.
  j = castle({{"action", "register"}, {"mode", "add"}, {"guild", "RAVENS"}, {"date", day}});
  // The guild is matched in any case together with the day, so RAVENS with the same day is the
  // entry already listed.
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(j["castle"]["attackers"].size(), 3u);

  // A guild that does not exist: the message, nothing added, the overlay stays.
  j = castle({{"action", "register"}, {"mode", "add"}, {"guild", "Nobody"}, {"date", day}});
  // The whole answer is compared, which also shows that a refusal sends no castle details.
  EXPECT_EQ(j, json({{"ok", false}, {"message", "输入的行会名不存在！！！"}, {"title", "提示信息"}}));

  // Reopened: three rows 0..2; the next added is 3, also after a row went.
  j = open("MENU_MANAGE_CASTLE");
  ASSERT_EQ(j["castle"]["attackers"].size(), 3u);
  EXPECT_EQ(j["castle"]["attackers"][2][0], "2");
  castle({{"action", "delete"}, {"row", 1}});
  j = castle({{"action", "register"}, {"mode", "add"}, {"guild", "Wolves"}, {"date", "2027-03-01"}});
  ASSERT_EQ(j["castle"]["attackers"].size(), 3u);
  // After the delete the numbers 0 and 2 are left, and the new row gets 3. Counting the rows would
  // have given 2, a number already in use.
  EXPECT_EQ(j["castle"]["attackers"][2], json::array({"3", "Wolves", "2027-03-01"}));
  EXPECT_EQ(j["castle"]["attackers"][1][2], "2027-02-04");

  // Editing finds the first row of the guild in any case and gives it the new day.
  j = castle({{"action", "register"}, {"mode", "edit"}, {"guild", "wolves"}, {"date", "2027-05-05"}});
  // Wolves has two rows here, 2027-02-04 and 2027-03-01. Only the first takes the new day, and it
  // keeps its number 2.
  EXPECT_EQ(j["castle"]["attackers"][1], json::array({"2", "Wolves", "2027-05-05"}));
  const TUserCastle& c = *CastleManager->CastleList[0];
  ASSERT_EQ(c.AttackerList.size(), 3u);
  EXPECT_EQ(c.AttackerList[1].sGuildName, "Wolves");
  EXPECT_EQ(CastleDateText(c.AttackerList[1].dtAttackDate), "2027-05-05");

  // The row in a request is a position, not the number shown in column 0. The three rows have
  // positions 0 to 2, so 3 is refused although one of them is shown as "3".
  castle({{"action", "delete"}, {"row", 3}}, 400);  // no such row
}

TEST_F(LivePages, AllGuildsAddsEveryGuildNotYetListedOnThatDayOnce) {
  GuildManager->CreateGuild("Hawks", "Chief");
  // The sample world brings two guilds, Ravens and Wolves; Hawks is the third.
  ASSERT_EQ(GuildManager->GuildList.size(), 3u);
  castle({{"action", "select"}, {"folder", "0"}});
  castle({{"action", "register"}, {"mode", "add"}, {"guild", "Ravens"}, {"date", "2027-04-01"}});
  castle({{"action", "register"}, {"mode", "add"}, {"guild", "Hawks"}, {"date", "2027-04-01"}});
  castle({{"action", "register"}, {"mode", "add"}, {"guild", "Hawks"}, {"date", "2027-04-02"}});
  // With "all" set the empty guild name does not matter.
  const json j = castle({{"action", "register"}, {"mode", "add"}, {"guild", ""}, {"date", "2027-04-01"}, {"all", true}});
  EXPECT_EQ(j["ok"], true);
  std::vector<std::string> rows;
  for (const json& r : j["castle"]["attackers"]) rows.push_back(r[1].get<std::string>() + " " + r[2].get<std::string>());
  // Guild and day count together: Ravens and Hawks already have 2027-04-01 and are not doubled, so
  // only Wolves is added. The later day of Hawks stays as it was.
  EXPECT_EQ(rows, (std::vector<std::string>{"Ravens 2027-04-01", "Hawks 2027-04-01", "Hawks 2027-04-02",
                                            "Wolves 2027-04-01"}));
}

TEST_F(LivePages, TheSettingsAreSavedOncePerOpeningWithoutTheNameAndOwner) {
  castle({{"action", "select"}, {"folder", "0"}});
  const TUserCastle& c = *CastleManager->CastleList[0];
  json s = castle({{"action", "refresh"}})["castle"]["settings"];
  json req{{"action", "save"}, {"palace", "0150"}, {"homeMap", "3"}, {"homeX", 650}, {"homeY", 600},
           {"secretMap", "D2071"}, {"castleName", "Renamed"}};
  json j = castle(req);
  // The first save switches the button off in the same answer.
  EXPECT_EQ(j["saveEnabled"], false);
  EXPECT_EQ(c.nHomeX, 650);
  EXPECT_EQ(c.sSecretMapName, "D2071");
  // The request carried a new castle name, and it is ignored rather than refused.
  EXPECT_EQ(c.sCastleName, "沙巴克"_gbk);
  EXPECT_NE(dir.read("CastleDir/0/SabukW.txt").find("D2071"), std::string::npos);
  req["homeX"] = 700;
  // A save while the button is off is still answered with 200; only the unchanged 650 shows that
  // it did nothing.
  castle(req);  // disabled until the page is opened again
  EXPECT_EQ(c.nHomeX, 650);
  // The page has to be opened again before the next request: with the button off a save is passed
  // over with 200 and would not show the refusal.
  EXPECT_EQ(open("MENU_MANAGE_CASTLE")["saveEnabled"], true);
  req["homeMap"] = "3\r\n[Setup]";
  castle(req, 400);  // a line break would make a second INI line
  // Still the map from the first save.
  EXPECT_EQ(c.sHomeMap, "3");
}

TEST_F(LivePages, LevelsAreSortedAsTextAndTheListEmptiesItselfAfterThirtyOneSeconds) {
  add_player("Nine", 9);
  add_player("Ten", 10);
  add_player("TwentyTwo", 22);
  json j = open("MENU_VIEW_ONLINEHUMAN");
  EXPECT_EQ(j["title"], "在线人物 [在线人数：3]");
  ASSERT_EQ(j["headings"].size(), 17u);
  EXPECT_EQ(j["headings"][11], to_utf8(Config.sGameGold));
  EXPECT_EQ(names(j), (std::vector<std::string>{"Nine", "Ten", "TwentyTwo"}));
  j = humans({{"action", "sort"}, {"item", 3}});
  // As text "10" comes before "22" and "22" before "9", so level 9 ends last. By number it would
  // be first.
  EXPECT_EQ(names(j), (std::vector<std::string>{"Ten", "TwentyTwo", "Nine"}));
  // The rows are numbered anew after sorting, so the number is the place in the list and does not
  // travel with the player.
  EXPECT_EQ(j["rows"][0][0], "0");
  EXPECT_EQ(j["rows"][0][4], "10");

  // At 30 seconds the tick reports no change; one second more, 31 in all, and it empties the list.
  clock.advance(30000);
  EXPECT_EQ(humans({{"action", "tick"}})["unchanged"], true);
  clock.advance(1000);
  EXPECT_TRUE(humans({{"action", "tick"}})["rows"].empty());
  // Only the page's own list had expired. The players are still in the world, and a refresh finds
  // all three.
  EXPECT_EQ(names(humans({{"action", "refresh"}})).size(), 3u);
}

TEST_F(LivePages, ThePlayersAreResolvedAtEveryRequestSoOneWhoLeftIsNeverTouched) {
  add_player("Anna", 5);
  TPlayObject* dan = add_player("DANIEL", 6);
  TPlayObject* bob = add_player("Bob", 7);
  open("MENU_VIEW_ONLINEHUMAN");
  // The page still has three rows: Anna at 0, DANIEL at 1 and Bob at 2. The requests below must
  // cope with a row whose player has been freed.
  remove_player("Anna");  // left after the snapshot was taken

  // The text is trimmed and looked for inside the names in any case. Both Anna and DANIEL contain
  // it, but only the one still online is counted.
  EXPECT_EQ(humans({{"action", "match"}, {"text", " an "}})["count"], 1);
  EXPECT_EQ(humans({{"action", "kick"}, {"text", ""}})["message"], "请输入一个人物名称！！！");
  // Bob is still row 2: the departure of Anna does not renumber the page's list.
  EXPECT_EQ(humans({{"action", "search"}, {"text", "bob"}})["row"], 2);
  // Search wants the whole name, in any case, while match and kick accept a part of it.
  EXPECT_EQ(humans({{"action", "search"}, {"text", "Bo"}})["message"], "人物没有在线！！！");
  EXPECT_EQ(humans({{"action", "sheet"}, {"row", 0}})["message"], "此人物已经不在线！！！");
  // Row 3 is past the three rows, so it counts as no selection; row 0 above is a real row whose
  // player has gone.
  EXPECT_EQ(humans({{"action", "sheet"}, {"row", 3}})["message"], "请先选择一个要查看的人物！！！");

  // Both offline marks are set so that the test can see the kick clear them.
  dan->boOffLineMode = 1;
  dan->boAutoExp = 1;
  const json j = humans({{"action", "kick"}, {"text", "an"}});
  EXPECT_EQ(j["kicked"], 1);
  EXPECT_EQ(dan->boKicked, 1);
  EXPECT_EQ(dan->boOffLineMode, 0);
  EXPECT_EQ(dan->boAutoExp, 0);
  EXPECT_EQ(bob->boKicked, 0);
  // The answer to the kick has a fresh list, now without Anna. DANIEL is still in it: the kick
  // only marks him, and the tests run no pass that would remove him.
  EXPECT_EQ(names(j), (std::vector<std::string>{"DANIEL", "Bob"}));

  // Clearing the offline-hanging players ends their offline play and kicks no one.
  bob->boOffLineMode = 1;
  bob->boAutoExp = 1;
  humans({{"action", "clearOffline"}});
  EXPECT_EQ(bob->boOffLineMode, 0);
  EXPECT_EQ(bob->boAutoExp, 0);
  EXPECT_EQ(bob->boKicked, 0);
}

TEST_F(LivePages, TheSheetRefusesValuesOutOfBoundsAndDoesNothingOnceThePlayerLeft) {
  TPlayObject* p = add_player("Sheet", 30);
  open("MENU_VIEW_ONLINEHUMAN");
  // Choosing a row fixes the player for the sheet; the later sheet requests name no row.
  json j = humans({{"action", "sheet"}, {"row", 0}});
  EXPECT_EQ(j["status"], "在线");
  EXPECT_EQ(j["values"]["level"], 30);
  // Thirteen places are listed whether or not something is worn, since this player was given
  // nothing.
  ASSERT_EQ(j["worn"].size(), 13u);
  EXPECT_EQ(j["worn"][12]["head"], "宝石");

  json save{{"action", "sheetSave"}, {"reply", " away "}, {"level", 70000}, {"gold", 5}, {"pk", 0}, {"gameGold", -3},
            {"gamePoint", 4}, {"credit", 9}, {"bonus", 0}, {"gm", false}, {"hidden", false}, {"invincible", true}};
  EXPECT_EQ(humans(save), json({{"ok", false}, {"message", "输入数据不正确！！！"}, {"title", "错误信息"}}));
  // One bad value refuses the whole request, so nothing else from it may be applied.
  EXPECT_EQ(p->Ability.Level, 30);
  // Each round breaks one field just past a limit, for example a credit of 256. The level is set
  // to a valid 31, so the refusal can only come from the field under test.
  for (auto [key, bad] : {std::pair{"gold", 200000001}, {"pk", 2000001}, {"credit", 256}, {"bonus", -1}}) {
    SCOPED_TRACE(key);
    json b = save;
    b["level"] = 31;
    b[key] = bad;
    EXPECT_EQ(humans(b)["message"], "输入数据不正确！！！");
  }
  save["level"] = 31;
  j = humans(save);
  EXPECT_EQ(j["message"], "人物数据已保存。");
  EXPECT_EQ(p->Ability.Level, 31);
  EXPECT_EQ(p->nGameGold, -3);  // game gold has no bound here
  EXPECT_EQ(p->btRenownPoints, 9);
  // The reply is stored without the blanks around it.
  EXPECT_EQ(p->sOffLineMsg, "away");
  EXPECT_EQ(p->boSuperMan, 1);
  // A reply with a line break inside would break the lines of whoever whispers: refused whole.
  json broken = save;
  broken["reply"] = "back\r\nsoon";
  broken["level"] = 32;
  humans(broken, 400);
  EXPECT_EQ(p->sOffLineMsg, "away");
  // The refused request also carried level 32; that it is still 31 shows that no part was taken.
  EXPECT_EQ(p->Ability.Level, 31);

  p->boOffLineMode = 1;
  humans({{"action", "sheetKick"}});
  EXPECT_EQ(p->boKicked, 1);
  EXPECT_EQ(p->boOffLineMode, 0);

  // With a hero: its pages, and its level and PK taken from the sheet and applied.
  auto hero = std::make_unique<THeroObject>();
  hero->sCharName = "Helper";
  hero->btJob = 2;
  hero->Ability.Level = 10;
  p->MyHero = hero.get();
  j = humans({{"action", "sheetShow"}});
  ASSERT_TRUE(j.contains("hero"));
  EXPECT_EQ(j["hero"]["name"], "Helper");
  EXPECT_EQ(j["hero"]["worn"].size(), 13u);
  json with_hero = save;
  with_hero["heroLevel"] = 70000;
  with_hero["heroPk"] = 0;
  // The hero's level is checked in the same way as the player's: 70000 refuses the save.
  EXPECT_EQ(humans(with_hero)["message"], "输入数据不正确！！！");
  with_hero["heroLevel"] = 40;
  with_hero["heroPk"] = 7;
  EXPECT_EQ(humans(with_hero)["message"], "人物数据已保存。");
  EXPECT_EQ(hero->Ability.Level, 40);
  EXPECT_EQ(hero->nPkPoint, 7);
  // Its level was applied: the experience it needs is that of a level-40 hero.
  THeroObject level40;
  level40.btJob = 2;
  level40.Ability.Level = 40;
  level40.ApplyLevel();
  // Makes sure that level 40 differs from a fresh hero at all; otherwise the comparison below
  // would pass without the level having been applied.
  EXPECT_NE(uint32_t{level40.Ability.MaxExp}, uint32_t{THeroObject().Ability.MaxExp});
  EXPECT_EQ(uint32_t{hero->Ability.MaxExp}, uint32_t{level40.Ability.MaxExp});
  // The pointer is cleared before the hero is freed, so the player is not left with a dead one
  // when it is removed itself.
  p->MyHero = nullptr;
  hero.reset();

  remove_player("Sheet");
  // The answer is still ok, but has only the offline status and the "gone" mark, with no values to
  // show.
  EXPECT_EQ(humans({{"action", "sheetShow"}}), json({{"ok", true}, {"status", "下线"}, {"gone", true}}));
  save["level"] = 40;
  // The values sent are valid, so it is the missing player alone that stops the save.
  EXPECT_EQ(humans(save)["status"], "下线");
  // With the player freed, the kick only has to be answered normally; there is nobody left to
  // mark.
  humans({{"action", "sheetKick"}});
}

TEST(PageJsonText, GbkAndAsciiTextsAreWrittenAsJsonStrings) {
  // The flag tells AppendJsonText whether the text has to be converted from GBK. Text that is
  // already UTF-8 would be garbled by a second conversion.
  struct Case {
    std::string text;  // GBK
    bool gbk;
    std::string expected;  // what a JSON reader gets back (UTF-8)
  } cases[] = {
      {"Alpha", true, "Alpha"},
      {"a\"b\\c", true, "a\"b\\c"},
      {"tab\there\x01", true, "tab\there\x01"},
      {"比奇省"_gbk, true, "比奇省"},
      {"x比"_gbk + "\"", true, "x比\""},
      {"已经", false, "已经"},  // already UTF-8
      {"", true, ""},
  };
  // The cases cover quotes, backslashes and control characters, which JSON needs escaped, and a
  // quote straight after a two-byte character, which must not be taken for part of it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string out;
    AppendJsonText(out, c.text, c.gbk);
    // The output is parsed and the value compared, not the written form, so any valid way of
    // escaping passes. Missing quotes or a bare control character would make the parser throw.
    EXPECT_EQ(json::parse(out).get<std::string>(), c.expected);
  }
}
