// The administrator's item commands: what reaches his bag, what leaves the target's bag, worn
// slots and storage, the edited added values, the refusals and the lines both sides read.
#include <memory>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_world.h"
#include "engine/engine_ports.h"
#include "guilds/castle_manager.h"
#include "guilds/user_castle.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_commands.h"
#include "shared/items.h"
#include "platform/file_io.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Durability is 5000 for each item made here, so tests vary only name, mode, price and whether the
// item is logged.
TStdItem std_item(const std::string& name, uint8_t mode, int32_t price, bool log = false) {
  TStdItem item;
  item.Name = name;
  item.StdMode = mode;
  item.Price = price;
  item.DuraMax = 5000;
  item.boGameLog = log ? 1 : 0;
  return item;
}

// Item indexes count from one in the order given to ReplaceStdItems: Sword is 1, Crown 2 and 长剑 3.
// The tests use these numbers directly, so reordering the table breaks them. Only Sword is on the
// list of items that may be made below the maximum permission.
class ItemCommandTest : public CommandWorld {
protected:
  ItemCommandTest() {
    ResetGameCmdTable();
    Config.boShowPreFixMsg = false;
    Config.boTestServer = false;
    Config.nMakeRandomAddValue = 1000000;
    UserEngine = engine.get();
    ports = std::make_unique<EnginePorts>(*engine);
    GameData->ReplaceStdItems({std_item("Sword", 5, 100, true), std_item("Crown", 19, 20000),
                               std_item("长剑"_gbk, 5, 10)});
    EnableMakeItemList.Clear();
    EnableMakeItemList.Add("Sword");
    admin = online("Admin", 10);
    target = online("Target", 0);
    // Drains whatever the log already holds, so a test that reads it later finds only its own
    // command's lines.
    TakeGameDataLog();
  }
  // The ports were built on a reference to the engine, so they go first, then the engine, and last
  // the global pointer to it is cleared. The allowed list and the command table are global too and
  // are put back for the next test.
  ~ItemCommandTest() override {
    EnableMakeItemList.Clear();
    ports.reset();
    engine.reset();
    UserEngine = nullptr;
    ResetGameCmdTable();
  }

  // The lines the player read (the item notices carry no text).
  static Lines said(TPlayObject& p, const std::string& line) {
    Lines out;
    for (std::string& text : run(p, line))
      if (!text.empty()) out.push_back(std::move(text));
    return out;
  }
  // Serials restart at 1000 on each call, so two calls give items with equal MakeIndex values. The
  // default index 3 makes filler that is not counted as a Sword. The items are plain allocations
  // whose pointers go into the bag's list.
  static void fill_bag(TPlayObject& p, int n, uint16_t idx = 3) {
    for (int i = 0; i < n; ++i) {
      auto* item = new TUserItem;
      item->wStdIdx = idx;
      item->MakeIndex = 1000 + i;
      p.ItemList.Add(item);
    }
  }
  static int count_of(const TPlayObject& p, uint16_t idx) {
    int n = 0;
    for (int i = 0; i < p.ItemList.Count(); ++i) n += p.ItemList[i]->wStdIdx == idx;
    return n;
  }

  std::unique_ptr<EnginePorts> ports;
  TPlayObject* admin = nullptr;
  TPlayObject* target = nullptr;
};

// At permission 10 the administrator is at the command's maximum, so neither the safe area nor the
// allowed list is asked. A count of 50 is held to 10; with 33 fillers the bag has 43, and the
// second run stops after 3 at 46. The log has 10 + 3 = 13 lines because the fillers were never
// made by the command. The second line also spells the name in lower case, so case does not
// matter.
TEST_F(ItemCommandTest, MakeAtTheMaximumMakesUpToTenUntilTheBagHoldsFortySix) {
  EXPECT_EQ(said(*admin, "@make Sword 50"), Lines{});
  EXPECT_EQ(count_of(*admin, 1), 10);
  fill_bag(*admin, 33);  // 43 in the bag: three more fit
  run(*admin, "@make sword 50");
  EXPECT_EQ(admin->ItemList.Count(), 46);
  EXPECT_EQ(count_of(*admin, 1), 13);
  // The logged item's line: code, place, maker, item, serial, 1, 0.
  const std::vector<std::string> log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 13u);
  const TUserItem& last = *admin->ItemList[admin->ItemList.Count() - 1];
  EXPECT_EQ(log.back(), "5\tfield\t20\t20\tAdmin\tSword\t" + std::to_string(last.MakeIndex) + "\t1\t0");
}

// Covers the restricted path of the command, where the place and the allowed list decide and a
// count is ignored.
TEST_F(ItemCommandTest, MakeBelowTheMaximumMakesOneOfAnAllowedItemInASafeArea) {
  // Raising the maximum to 11 puts the administrator's 10 below it.
  GameCmd(GameCmdId::Make).nMaxPermission = 11;
  // A castle whose war area covers the cells within 5 of (24, 20): the administrator stands at
  // (20, 20), inside it when the area is this map's. The manager saves its castles when it goes:
  // into a scratch directory.
  WorkDir dir;
  // Declared after the scratch directory, so it is destroyed first and its save still finds that
  // directory in place.
  TCastleManager castles;
  CastleManager = &castles;
  TUserCastle& castle = *castles.CastleList.emplace_back(std::make_unique<TUserCastle>("0"));
  castle.nHomeX = 24;
  castle.nHomeY = 20;
  castle.nWarRangeX = castle.nWarRangeY = 5;
  struct Case {
    const char* line;
    bool safe;
    bool war_area;
    Lines answer;
    int made;
  };
  // The order of the checks shows in the cases. Outside a safe area the first answer is about
  // safety. Crown, which is not on the allowed list, gets the name refusal even inside the war
  // area, so the name is checked before the war area. In the last two cases counts of 5 and -3
  // both make exactly one item.
  for (const Case& c : {Case{"@make Sword 5", false, false, {"非安全区，禁止使用此功能！！！"_gbk}, 0},
                        Case{"@make Sword 5", true, true, {"攻城区域，禁止使用此功能！！！"_gbk}, 0},
                        Case{"@make Crown 1", true, true, {"输入的物品名称不正确，或权限不够！！！"_gbk}, 0},
                        Case{"@make Sword 5", true, false, {}, 1}, Case{"@make Sword -3", true, false, {}, 1}}) {
    SCOPED_TRACE(c.line);
    field->boSAFE = c.safe;
    // The administrator is 24 - 20 = 4 cells from the castle's home, within the range of 5, so
    // only the map decides: a null CastleEnvir takes the war area away.
    castle.CastleEnvir = c.war_area ? field : nullptr;
    const int before = admin->ItemList.Count();
    EXPECT_EQ(said(*admin, c.line), c.answer);
    EXPECT_EQ(admin->ItemList.Count() - before, c.made);
  }
}

// Compares a freshly made item with an unimproved copy to tell whether the random improvement ran.
// The price decides who gets it: the Sword costs 100, the Crown 20000.
TEST_F(ItemCommandTest, MakeImprovesOnARandomZeroAndADearItemOnlyOnATestServerOrFromPermissionFive) {
  TStdItem helmet = std_item("Helmet", 15, 100);
  helmet.Shape = 130;  // an unidentified helmet: its hidden values are drawn whatever the first draw
  GameData->ReplaceStdItems({std_item("Sword", 5, 100), std_item("Crown", 19, 20000), helmet});
  EnableMakeItemList.Clear();
  for (const char* name : {"Sword", "Crown", "Helmet"}) EnableMakeItemList.Add(name);
  // A minimum of 0 lets permission 4 use the command, and a maximum of 11 keeps both 4 and 5 on
  // the restricted path, so the two differ only in the improvement rule.
  GameCmd(GameCmdId::Make).nMinPermission = 0;
  GameCmd(GameCmdId::Make).nMaxPermission = 11;
  field->boSAFE = true;
  // The reference copy comes from the Sword, but it serves the Crown and the helmet as well, since
  // std_item gives the three the same DuraMax.
  const TUserItem plain = [] {
    TUserItem u;
    EXPECT_TRUE(UserEngine->CopyToUserItemFromName("Sword", u));
    return u;
  }();
  struct Case {
    const char* item;
    int permission;
    bool test_server;
    int32_t first_draw;  // the draw below MakeRandomAddValue: 0 improves
    bool improved;
  };
  // Sword improves on a draw of 0 and not on 1. Crown at permission 4 stays plain even on 0, but
  // improves on a test server or at permission 5. The helmet changes although its draw is 1,
  // because of its shape.
  for (const Case& c : {Case{"Sword", 4, false, 0, true}, Case{"Sword", 4, false, 1, false},
                        Case{"Crown", 4, false, 0, false}, Case{"Crown", 4, true, 0, true},
                        Case{"Crown", 5, false, 0, true}, Case{"Helmet", 4, false, 1, true}}) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.permission) + " " + std::to_string(c.test_server) +
                 " " + std::to_string(c.first_draw));
    admin->btPermission = static_cast<uint8_t>(c.permission);
    Config.boTestServer = c.test_server;
    // The list holds plain pointers, so the previous case's item is freed before the list is
    // cleared. The count of 1 below then proves that this case made its own item.
    for (int i = 0; i < admin->ItemList.Count(); ++i) delete admin->ItemList[i];
    admin->ItemList.Clear();
    // The scripted draw belongs to the improvement roll only if that roll is the first one asked
    // for. Clearing `asked` lets the check below confirm this by the bound of the first request.
    random.values = {c.first_draw};
    random.asked.clear();
    run(*admin, std::string("@make ") + c.item);
    ASSERT_EQ(admin->ItemList.Count(), 1);
    const TUserItem& made = *admin->ItemList[0];
    // Which value improves depends on later draws, so a difference in either durability or any
    // non-zero added value counts as improved.
    bool changed = made.Dura != plain.Dura || made.DuraMax != plain.DuraMax;
    for (uint8_t v : made.btAddValue) changed = changed || v != 0;
    EXPECT_EQ(changed, c.improved);
    // The bound is checked only where the draw of 0 did the improving; the helmet, with a draw of
    // 1, is left out.
    if (c.first_draw == 0 && c.improved) {
      ASSERT_FALSE(random.asked.empty());
      EXPECT_EQ(random.asked[0], Config.nMakeRandomAddValue);
    }
  }
}

// 长剑 is not on the allowed list, yet two are made, since at the maximum permission the list is not
// consulted. The name goes through the command line as GBK bytes.
TEST_F(ItemCommandTest, MakeOfAnUnknownNameSaysSoAndAGbkNameIsMade) {
  EXPECT_EQ(said(*admin, "@make Nothing 3"), Lines{"Nothing 物品名称不正确！！！"_gbk});
  EXPECT_EQ(admin->ItemList.Count(), 0);
  run(*admin, "@make " + "长剑"_gbk + " 2");
  EXPECT_EQ(count_of(*admin, 3), 2);
}

// The words are slot, value number and value. Numbers 14 and 15 set Dura and DuraMax in thousands:
// 200 would be 200000 and is held to 65000, while 3 gives 3000. Lower numbers set an added value,
// so 2 and 9 put a 9 in the third place. The answer prints index, serial, durability and the added
// values.
TEST_F(ItemCommandTest, SuperMakeSetsAValueOrTheDurabilityAndIsSilentOutOfRange) {
  admin->UseItems[4].wStdIdx = 1;
  admin->UseItems[4].MakeIndex = 77;
  EXPECT_EQ(said(*admin, "@Supermake 4 14 200"), Lines{"1-77 65000/0 0/0/0/0/0/0/0/0/0/0/0/0/0/0"});
  EXPECT_EQ(admin->UseItems[4].Dura, 65000);
  EXPECT_EQ(said(*admin, "@Supermake 4 15 3"), Lines{"1-77 65000/3000 0/0/0/0/0/0/0/0/0/0/0/0/0/0"});
  EXPECT_EQ(said(*admin, "@Supermake 4 2 9")[0], "1-77 65000/3000 0/0/9/0/0/0/0/0/0/0/0/0/0/0");
  // One case for each limit: value number 16, slot 13, value 256, and a word that is no number.
  // None gets an answer, unlike the empty slot below, which has its own line.
  for (const char* line : {"@Supermake 4 16 1", "@Supermake 13 0 1", "@Supermake 4 0 256", "@Supermake 4 x 1"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(said(*admin, line), Lines{});
  }
  EXPECT_EQ(said(*admin, "@Supermake 5 0 1"), Lines{"身上没指定物品！！！"_gbk});
}

// The first three numbers must add up to 10 or less, and the fourth is outside that sum. 5+5+1 =
// 11 is refused; -5+10+5 = 10 fits but has a negative; 1, 1, 1 fails on the -1 in fourth place;
// 4+3+3 = 10 passes with a 7 beside it. The refused lines come first, while the weapon still holds
// zeros, so a value written by mistake would show.
TEST_F(ItemCommandTest, RefineWeaponSetsTheWeaponsValuesOnlyForTenOrLessAndNoNegative) {
  TUserItem& weapon = admin->UseItems[1];
  weapon.wStdIdx = 1;
  struct Case {
    const char* line;
    uint8_t dc, mc, sc, hit;
  };
  for (const Case& c : {Case{"@RefineWeapon 5 5 1 3", 0, 0, 0, 0}, Case{"@RefineWeapon -5 10 5 3", 0, 0, 0, 0},
                        Case{"@RefineWeapon 1 1 1 -1", 0, 0, 0, 0}, Case{"@RefineWeapon 4 3 3 7", 4, 3, 3, 7}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(said(*admin, c.line), Lines{});
    EXPECT_EQ(weapon.btAddValue[0], c.dc);
    EXPECT_EQ(weapon.btAddValue[1], c.mc);
    EXPECT_EQ(weapon.btAddValue[2], c.sc);
    // The fourth number goes to place 5 of the added values, not to place 3.
    EXPECT_EQ(weapon.btAddValue[5], c.hit);
  }
}

// The bag is Sword, Sword, 长剑, Sword, Sword. Taking three from the end removes the last pair,
// passes over the 长剑 and removes the second Sword, which leaves serial 1000 in front.
TEST_F(ItemCommandTest, DeleteItemTakesFromTheEndOfTheBagUpToTheCount) {
  fill_bag(*target, 2, 1);
  fill_bag(*target, 1, 3);
  fill_bag(*target, 2, 1);
  EXPECT_EQ(said(*admin, "@DeleteItem Target sword 3"), Lines{});
  ASSERT_EQ(target->ItemList.Count(), 2);
  EXPECT_EQ(target->ItemList[0]->MakeIndex, 1000);  // the first Sword stays
  // A count of 0 still takes one: the last Sword goes.
  EXPECT_EQ(said(*admin, "@DeleteItem Target Sword 0"), Lines{});
  EXPECT_EQ(count_of(*target, 1), 0);
  EXPECT_EQ(said(*admin, "@DeleteItem Nobody Sword 1"), Lines{"Nobody 现在不在线，或在其它服务器上！！！"_gbk});
}

// The last word names the place: 0 for worn items, 1 for the bag, 2 for storage. The target's and
// issuer's counts are followed through the whole test, so each step depends on those before it.
TEST_F(ItemCommandTest, UserItemMovesWornBagOrStorageItemsIntoTheIssuersBag) {
  target->UseItems[1].wStdIdx = 1;
  target->UseItems[3].wStdIdx = 1;
  target->UseItems[5].wStdIdx = 3;
  const int64_t worn_dc = target->WAbility.DC = 0x0707;  // what the worn Swords gave, kept
  // Five are asked for but only slots 1 and 3 hold a Sword, so two move and the 长剑 in slot 5
  // stays.
  run(*admin, "@USERITEM Target Sword 5 0");
  EXPECT_EQ(count_of(*admin, 1), 2);
  EXPECT_EQ(target->UseItems[1].wStdIdx, 0);
  EXPECT_EQ(target->UseItems[5].wStdIdx, 3);
  EXPECT_EQ(static_cast<int64_t>(target->WAbility.DC), worn_dc);  // the abilities are not recomputed

  fill_bag(*target, 3, 1);
  // Two of three are taken from the end, which leaves the one with serial 1000. The issuer now has
  // 2 + 2 = 4 Swords, and the stored one below makes 5.
  run(*admin, "@USERITEM Target Sword 2 1");
  EXPECT_EQ(count_of(*target, 1), 1);
  EXPECT_EQ(target->ItemList[0]->MakeIndex, 1000);
  auto* stored = new TUserItem;
  stored->wStdIdx = 1;
  target->StorageItemList.Add(stored);
  run(*admin, "@USERITEM Target Sword 1 2");
  EXPECT_EQ(target->StorageItemList.Count(), 0);
  EXPECT_EQ(count_of(*admin, 1), 5);
  run(*admin, "@USERITEM Target Sword 1 3");  // no such place
  EXPECT_EQ(count_of(*admin, 1), 5);

  // It stops once the issuer's bag holds more than 45.
  fill_bag(*admin, 40);
  // The issuer holds 5 + 40 = 45 and the target 1 + 3 = 4 Swords. One move brings the issuer to 46
  // and ends the command, so the target keeps 3 although 9 were asked for.
  fill_bag(*target, 3, 1);
  run(*admin, "@USERITEM Target Sword 9 1");
  EXPECT_EQ(admin->ItemList.Count(), 46);
  EXPECT_EQ(count_of(*target, 1), 3);

  // From his own bag into it: the walk ends at the bag's start, whatever the count.
  for (int i = 0; i < admin->ItemList.Count(); ++i) delete admin->ItemList[i];
  admin->ItemList.Clear();
  fill_bag(*admin, 3, 1);
  // An item taken from this bag comes back into the same bag, so a loop bounded only by the count
  // would go round two billion times. The three Swords must still be there, neither lost nor
  // doubled.
  run(*admin, "@USERITEM Admin Sword 2000000000 1");
  EXPECT_EQ(count_of(*admin, 1), 3);
  EXPECT_EQ(admin->ItemList.Count(), 3);
}

// The initialisers are serial, item index, durability and maximum durability. Only the two filled
// slots give a line, in slot order.
TEST_F(ItemCommandTest, ShowUseItemInfoListsEachWornItem) {
  target->UseItems[1] = TUserItem{55, 1, 3000, 5000, {}};
  target->UseItems[7] = TUserItem{56, 3, 1, 2, {}};
  const Lines lines = run(*admin, "@ShowUseItemInfo Target");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[Sword]IDX[1]"_gbk + "系列号[55]持久[3000-5000]"_gbk), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("[长剑]IDX[3]"_gbk), std::string::npos);
}

// Account and character bindings are kept in separate lists, so the same item can be bound once in
// each. The issuer gets the full description of the item and the target a shorter notice.
TEST_F(ItemCommandTest, BindUseItemBindsOnceByEachKindAndSavesTheList) {
  WorkDir dir;
  // The path is relative, so the list file is written under the scratch directory, where it is
  // read back below.
  Config.sEnvirDir = "./Envir/";
  target->sAccount = "acct1";
  dir.write("Envir/ItemBindAccount.txt", "");
  target->UseItems[1] = TUserItem{55, 1, 3000, 5000, {}};
  const std::string slot = GetUseItemName(1);
  const std::string line = "@BindUseItem Target " + slot + " ";
  EXPECT_EQ(said(*admin, line + "帐号"_gbk),
            Lines{slot + "[Sword]IDX[1]系列号[55]持久[3000-5000]，绑定到acct1成功。"_gbk});
  Lines told;
  for (const TProcessMessage& m : take_messages(target)) told.push_back(m.sText);
  EXPECT_EQ(told, Lines{"你的"_gbk + slot + "[Sword]已经绑定到帐号[acct1]上了。"_gbk});
  // The repeated account binding is refused and leaves that list at one entry, while the character
  // binding that follows is accepted for the same item.
  EXPECT_EQ(said(*admin, line + "帐号"_gbk), Lines{"Target的"_gbk + slot + "上的物品早已绑定过了！！！"_gbk});
  EXPECT_EQ(said(*admin, line + "人物"_gbk).size(), 1u);
  EXPECT_EQ(ItemBindAccountList.Count(), 1);
  ASSERT_EQ(ItemBindChrNameList.Count(), 1);
  EXPECT_EQ(ItemBindChrNameList[0]->sBindName.str(), "Target");
  const auto saved = read_file(dir.path() + "/Envir/ItemBindAccount.txt");
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("1"), std::string::npos);
  EXPECT_NE(saved->find("55"), std::string::npos);
  EXPECT_NE(saved->find("acct1"), std::string::npos);
  // A bad slot name or kind gives the usage; an empty slot its own line.
  EXPECT_EQ(said(*admin, "@BindUseItem Target nowhere IP"),
            Lines{"命令格式: @BindUseItem 人物名称 物品类型 绑定方法"_gbk});
  EXPECT_EQ(said(*admin, line + "x").size(), 1u);
  EXPECT_EQ(said(*admin, "@BindUseItem Target " + GetUseItemName(2) + " IP"),
            Lines{"Target的"_gbk + GetUseItemName(2) + "没有戴物品！！！"_gbk});
  // Both lists are global and hold plain pointers, so the entries are freed here and do not reach
  // the next test.
  for (auto* list : {&ItemBindAccountList, &ItemBindChrNameList}) {
    for (int i = 0; i < list->Count(); ++i) delete (*list)[i];
    list->Clear();
  }
}

}  // namespace
