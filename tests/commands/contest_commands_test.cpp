// The contest and clean-up commands: the guild contest on a guild-fight map (its shouts in order,
// its members and scores), monsters cleared from maps, a bag emptied with the list of what went,
// and custom item names.
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "actors/item_unit.h"
#include "actors/queued_message.h"
#include "commands/guild_command_fixture.h"
#include "data/game_data.h"
#include "maps/map_manager.h"
#include "shared/world_lookups.h"

namespace {

// Types contest, monster, bag and item name commands as the fixture's administrator and checks the
// lines he reads, what other players receive and the state left behind. The constructor marks the
// town as a guild-fight map, without which the contest cannot be started. Listening to shouts
// empties a player's whole queue and keeps only the RM_CRY texts, so each call covers the time
// since the last one. Tests that need a map manager, game data or an item unit put their own into
// the global pointers and must clear them before they end.
class ContestCommandTest : public GuildCommandTest {
protected:
  ContestCommandTest() { town->boFIGHT3 = 1; }

  // The shouts a player heard, in order.
  static Lines shouts(TPlayObject* p) {
    Lines out;
    for (const TProcessMessage& m : take_messages(p))
      if (m.wIdent == RM_CRY) out.push_back(m.sText);
    return out;
  }
};

// The guilds are gathered from the players on the map. Hid belongs to Blades, which Ann brings in
// anyway, so his exclusion shows only in the member count. The death counts start at 7 so that
// their reset to 0 can be seen.
TEST_F(ContestCommandTest, StartContestNeedsAGuildFightMapAndNamesEveryGuildInReach) {
  TPlayObject* a = online("Ann", 12);
  TPlayObject* b = online("Bob", 14);
  TPlayObject* hidden = online("Hid", 15);
  TGUild& blades = guild_of("Blades", {{"Ann", "Hid"}});
  TGUild& wolves = guild_of("Wolves", {{"Bob"}});
  a->MyGuild = hidden->MyGuild = &blades;
  b->MyGuild = &wolves;
  hidden->boObserverMode = hidden->boAdminMode = 1;
  a->nFightZoneDieCount = b->nFightZoneDieCount = 7;

  town->boFIGHT3 = 0;
  EXPECT_EQ(run("@StartContest"), Lines{"此命令不能在当前地图中使用！！！"_gbk});
  EXPECT_TRUE(shouts(a).empty());
  town->boFIGHT3 = 1;
  // A question mark asks for help: it prints the description and the format and starts nothing.
  EXPECT_EQ(run("@StartContest ?"), (Lines{"开始行会争霸赛。"_gbk, "命令格式: @StartContest"_gbk}));

  take_messages(a);
  // The issuer, in reach, hears the shouts too.
  EXPECT_EQ(run("@StartContest"),
            (Lines{"行会争霸赛已经开始。"_gbk, "- 行会战争已爆发。"_gbk, " -参加的门派:Blades Wolves "_gbk}));
  EXPECT_EQ(shouts(b), (Lines{"- 行会战争已爆发。"_gbk, " -参加的门派:Blades Wolves "_gbk}));
  EXPECT_EQ(a->nFightZoneDieCount, 0);
  EXPECT_EQ(b->nFightZoneDieCount, 0);
  EXPECT_EQ(blades.boContestOn, 1);
  ASSERT_EQ(blades.ContestMembers.Count(), 1);  // the hidden administrator takes no part
  EXPECT_EQ(blades.ContestMembers[0], "Ann");
  EXPECT_EQ(wolves.ContestMembers.Count(), 1);

  blades.AddContestPoints("Ann", 3);
  blades.CountContestDeath("Ann");
  // The total is read from the guild instead of being written as a number, so this test does not
  // depend on how points and deaths add up to it.
  EXPECT_EQ(run("@ContestPoint Blades"), Lines{"Blades 的得分为: "_gbk + std::to_string(blades.nContestTotal)});
  EXPECT_EQ(run("@ContestPoint Nobody"), Lines{"行会: Nobody 不存在！！！"_gbk});
  take_messages(b);
  run("@Announcement Blades");
  // The order matters to the listener: heading, a line per member with points and deaths, the
  // guild's total, then a closing rule.
  EXPECT_EQ(shouts(b), (Lines{" - Blades 行会争霸赛结果: "_gbk, " - Ann  : 3 分/死亡1次。 "_gbk,
                              " - [Blades] : "_gbk + std::to_string(blades.nContestTotal) + " 分。"_gbk,
                              "------------------------------------"}));
  // An unknown guild: nothing is shouted, the issuer is told.
  EXPECT_EQ(run("@Announcement Nobody"), Lines{"行会: Nobody 不存在！！！"_gbk});
  EXPECT_TRUE(shouts(b).empty());

  // Takes no guild name: both guilds in the contest are ended, each with its own shout.
  run("@EndContest");
  EXPECT_EQ(shouts(b), (Lines{" - Blades 行会争霸赛已结束。"_gbk, " - Wolves 行会争霸赛已结束。"_gbk}));
  EXPECT_EQ(blades.boContestOn, 0);
}

// Map and monster names are compared without regard to case, and * stands for all of them. The
// third parameter is required; leaving it out brings the usage line. Only exactly 1 lets the
// monsters drop items.
TEST_F(ContestCommandTest, ClearMonSetsHpToZeroOnMatchingMapsWithOrWithoutDrops) {
  MapManager = new TMapManager;
  auto* field = new TEnvirnoment;
  field->sMapName = "Field";
  MapManager->Add(field);
  auto* cave = new TEnvirnoment;
  cave->sMapName = "Cave";
  MapManager->Add(cave);
  auto* gen = new TMonGenInfo;
  UserEngine->MonGenInfoList.emplace_back(gen);
  // The monsters are not placed on a map. They hang in a spawn entry's list and point to their
  // map, which is enough for the command to find them.
  auto monster = [&](TEnvirnoment* envir, const std::string& name) {
    auto* m = new TAnimalObject;
    m->PEnvir = envir;
    m->sCharName = name;
    m->WAbility.HP = 50;
    gen->MonList.Add(m);
    return m;
  };
  TAnimalObject* hen = monster(field, "Hen");
  TAnimalObject* deer = monster(field, "Deer");
  TAnimalObject* bat = monster(cave, "Bat");

  EXPECT_EQ(run("@ClearMon * *"), Lines{usage("ClearMon", "地图号(* 为所有) 怪物名称(* 为所有) 掉物品(0,1)"_gbk)});
  EXPECT_EQ(run("@ClearMon Nowhere * 1"), Lines{"输入的地图不存在！！！"_gbk});
  EXPECT_EQ(run("@ClearMon field hen 1x"), Lines{"已清除怪物数: 1"_gbk});
  EXPECT_EQ(hen->WAbility.HP, 0);
  EXPECT_EQ(hen->boNoItem, 1);  // "1x" is not "1": no drops
  EXPECT_EQ(deer->WAbility.HP, 50);
  // Revives the hen, which carries boNoItem from the run before. The second run must set her to 0
  // again and also take that mark back, since this time drops are allowed.
  hen->WAbility.HP = 50;
  EXPECT_EQ(run("@ClearMon * * 1"), Lines{"已清除怪物数: 3"_gbk});
  for (TAnimalObject* m : {hen, deer, bat}) {
    EXPECT_EQ(m->WAbility.HP, 0);
    EXPECT_EQ(m->boNoItem, 0);
  }
  // The list and the manager are shared by the whole game, so the next test must find neither
  // these monsters nor these maps.
  UserEngine->MonGenInfoList.clear();
  delete MapManager;
  MapManager = nullptr;
}

// The list sent to the owner has to carry its own names and serials, because the items are freed
// by the same command. The issuer reads no line on success.
TEST_F(ContestCommandTest, ClearBagFreesEveryItemAndSendsCopiesOfTheirNamesAndSerials) {
  auto data = std::make_unique<GameDataLists>();
  GameData = data.get();
  TStdItem sword;
  sword.Name = "Sword";
  TStdItem potion;
  potion.Name = "Potion";
  GameData->ReplaceStdItems({sword, potion});
  InstallGameDataItemLookup();
  TPlayObject* bob = online("Bob", 12);
  // Item indices count from 1: index 1 is Sword, the first entry of the table above, and 2 is
  // Potion.
  for (auto [index, serial] : {std::pair{1, 501}, std::pair{2, 502}}) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->MakeIndex = serial;
    bob->ItemList.Add(item);
  }
  EXPECT_EQ(run("@ClearBag"), Lines{"命令格式: @ClearBag 人物名称"_gbk});
  EXPECT_EQ(run("@ClearBag Nobody"), Lines{"Nobody 现在不在线，或在其它服务器上！！！"_gbk});
  take_messages(bob);
  EXPECT_EQ(run("@ClearBag Bob"), Lines{});
  EXPECT_EQ(bob->ItemList.Count(), 0);
  std::vector<std::pair<std::string, int32_t>> listed;
  // Both the ident and the payload's type must fit. If either is wrong, listed stays empty and the
  // comparison below fails.
  for (const TProcessMessage& m : take_messages(bob))
    if (m.wIdent == RM_DROPITEMLIST)
      if (auto* list = dynamic_cast<const TDropItemList*>(m.Payload.get()))
        for (const TDroppedItem& d : list->Items) listed.emplace_back(d.sName, d.nMakeIndex);
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int32_t>>{{"Sword", 501}, {"Potion", 502}}));
  // An empty bag: no message.
  run("@ClearBag Bob");
  EXPECT_TRUE(take_messages(bob).empty());
  // The lookup is taken out before the data pointer is cleared. The data itself belongs to this
  // test and is freed when it ends.
  set_item_lookup(nullptr);
  GameData = nullptr;
}

TEST_F(ContestCommandTest, ChangeItemNameKeepsTheFirstNameAndRefusesBadWords) {
  // Writing any file here makes sure the Envir folder exists, so the name list can be saved into
  // it.
  dir.write("Envir/.keep", "");
  TItemUnit unit;
  ItemUnit = &unit;
  const std::string bad_usage = usage("ChangeItemName", "物品编号 物品ID号 物品名称"_gbk);
  EXPECT_EQ(run("@ChangeItemName 5 1 Blade", 5), Lines{});
  // One row for each refusal: a zero number, a negative ID, no name, a number that does not
  // convert, and a control character in the name. The last literal is split so that d and e are
  // not read as part of the escape.
  for (const char* line : {"@ChangeItemName 0 1 Blade", "@ChangeItemName 5 -1 Blade", "@ChangeItemName 5 1",
                           "@ChangeItemName x 1 Blade", "@ChangeItemName 5 1 Bla\x01" "de"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(run(line), Lines{bad_usage});
  }
  EXPECT_EQ(run("@ChangeItemName 5 1 Blade"), Lines{"物品名称设置成功。"_gbk});
  // A name is kept for the pair 5 and 1, and the first one given stays. The checks below confirm
  // it in memory and in the saved file.
  EXPECT_EQ(run("@ChangeItemName 5 1 Other"), Lines{"此物品，已经设置了其它的名称！！！"_gbk});
  EXPECT_EQ(unit.GetCustomItemName(5, 1), "Blade");
  EXPECT_NE(dir.read("Envir/ItemNameList.txt").find("Blade"), std::string::npos);
  // The unit is a local of this test, so the global pointer must not outlive it.
  ItemUnit = nullptr;
}

}  // namespace
