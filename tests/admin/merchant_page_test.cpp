// The merchant page on the sample world: the memo's head built from the live merchant, the
// script body taken from its file, field edits on the live merchant (names that cannot stand in
// the files refused, a new place taken through the map), the script and Merchant.txt Saves.
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "admin/console_page.h"
#include "admin/merchant_page.h"
#include "admin/view_pages.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/map_objects.h"
#include "npc/norm_npc.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "server/frm_main_fixture.h"
#include "shared/envir_file.h"

using nlohmann::json;

namespace {

// The flags are listed as member pointers so that a case can set them in any order. Setting repair
// before buy still gives "(@buy @repair )", each label followed by a blank, and no flags at all
// give "()".
TEST(MerchantMemo, TheLabelLineFollowsTheFlagsInItsOwnOrder) {
  struct Case {
    std::vector<uint8_t TMerchant::*> flags;
    const char* line;
  } cases[] = {
      {{}, "()"},
      {{&TMerchant::boBuy, &TMerchant::boSell}, "(@buy @sell )"},
      {{&TMerchant::boRepair, &TMerchant::boBuy}, "(@buy @repair )"},
      {{&TMerchant::boRepair}, "(@repair )"},
      {{&TMerchant::boSellOff, &TMerchant::boRepair}, "(@repair @selloff )"},
      {{&TMerchant::boGetSellGold, &TMerchant::boSendMsg, &TMerchant::boSRepair, &TMerchant::boBuyOff,
        &TMerchant::boGetBackUpgNow, &TMerchant::boMakeDrug, &TMerchant::boStorage, &TMerchant::boGetback,
        &TMerchant::boUpgradeNow},
       "(@makedrug @storage @getback @upgradenow @getbackupgnow @s_repair @@sendmsg @buyoff @getsellgold )"},
      // Functions the page has no box for stay out of the line.
      {{&TMerchant::boPrices, &TMerchant::boBigStorage}, "()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TMerchant m;
    for (auto flag : c.flags) m.*flag = 1;
    EXPECT_EQ(MerchantLabelLine(m), c.line);
  }
}

// The head of the file (rate, item types and label line) is dropped up to the first line that
// opens the script. A bare bracket is enough to open it, and so is the #IF line, which is kept
// with the lines after it. A file with a head alone gives an empty body.
TEST(MerchantMemo, TheBodyStartsAtTheFirstLabelAndLeavesOutBlankAndCommentLines) {
  struct Case {
    const char* file;
    std::vector<std::string> body;
  } cases[] = {
      {";shop\r\n\r\n%80\r\n+3\r\n(@buy)\r\n  \r\n[@main]\r\nhello\r\n;note\r\n\r\n<bye/@exit>\r\n",
       {"[@main]", "hello", "<bye/@exit>"}},
      {"#IF\nCHECK\n[@main]\n", {"#IF", "CHECK", "[@main]"}},
      {"%100\n+5\n(@sell)\n", {}},
      {"", {}},
      {"\n\n[", {"["}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(MerchantScriptBody(c.file), c.body);
  }
}

// The check returns null for a name that fits and a reason otherwise. Two dots in a row are
// refused anywhere in the name, while a single one, as in a.b, is allowed.
TEST(MerchantFiles, UnfitNamesAreTold) {
  for (const char* name : {"", "..", "a..b", "..\\x", "a/b", "a\\b", "a b", "a\tb", "c:x", "a\x01"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(UnfitFileName(name), nullptr);
  }
  for (const char* name : {"杂货店", "Shop_1", "0", "a.b"}) EXPECT_EQ(UnfitFileName(to_gbk(name)), nullptr) << name;
  EXPECT_NE(UnfitShownName("a b"), nullptr);
  EXPECT_NE(UnfitShownName(""), nullptr);
  // A shown name is not used to build a path, so a slash is fine there; blanks and an empty name
  // are still refused.
  EXPECT_EQ(UnfitShownName("a/b"), nullptr);
}

// Starts a server on the sample world and talks to the merchant page as a client would, with JSON
// requests, while checking the live merchant, the map and the files behind the answers.
class MerchantPage : public FrmMainTest {
protected:
  void SetUp() override {
    FrmMainTest::SetUp();
    start();
    // The pages have to be registered before the lookup below can find one; the tear-down takes
    // them out again while the server still stands.
    RegisterViewPages();
    page = FindConsolePage("MENU_TOOLS_MERCHANT");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(UserEngine, nullptr);
    shop = find("杂货商");
    ASSERT_NE(shop, nullptr);
  }
  void TearDown() override {
    UnregisterViewPages();
    FrmMainTest::TearDown();
  }
  // Entries that are not of the merchant type are passed over by the cast. The result is null when
  // no merchant has the name, which callers have to check.
  static TMerchant* find(const char* name) {
    for (int i = 0; i < UserEngine->MerchantList.Count(); ++i)
      if (auto* m = dynamic_cast<TMerchant*>(UserEngine->MerchantList[i]); m && m->sCharName.view() == to_gbk(name)) return m;
    return nullptr;
  }
  json open() {
    const ConsolePage::Answer a = page->Open(*form);
    EXPECT_EQ(a.status, 200);
    return json::parse(a.json);
  }
  json act(json body, int status = 200) {
    // A request that names no merchant is sent for the shop, so a test passes the field itself
    // when it wants another one or an invalid one.
    if (!body.contains("merchant")) body["merchant"] = shop->Ident();
    const ConsolePage::Answer a = page->Act(*form, body.dump());
    // The expected status is 200 unless told otherwise. An edit that is refused for its value
    // still answers 200 with ok false; 400 is for requests the page cannot take.
    EXPECT_EQ(a.status, status) << a.json;
    return json::parse(a.json);
  }
  json set(const char* control, const json& value) { return act({{"action", "set"}, {"control", control}, {"value", value}}); }
  // Asks the map instead of the merchant's own coordinates: true when the cell's object list holds
  // a moving object with this merchant's id. A place outside the map or a cell without objects
  // gives false.
  static bool stands_at(const TMerchant& m, int x, int y) {
    TMapCell cell;
    if (!m.PEnvir->CellAt(x, y, cell) || !cell.ObjectList) return false;
    for (const TCellObject& o : *cell.ObjectList)
      if (o.btKind == OS_MOVINGOBJECT && o.nActorId == m.MapActorId()) return true;
    return false;
  }
  // A file that cannot be read gives a question mark, so a comparison with the expected text fails
  // visibly.
  std::string envir(const std::string& name) { return read_file(envir_file(name)).value_or("?"); }

  ConsolePage* page = nullptr;
  TMerchant* shop = nullptr;
};

TEST_F(MerchantPage, ListsEveryMerchantButThoseOnMapZeroAtTheOrigin) {
  const json j = open();
  EXPECT_EQ(j["caption"], "交易NPC配置");
  std::vector<std::string> entries;
  for (const json& m : j["merchants"]) entries.push_back(m["text"]);
  EXPECT_EQ(entries, (std::vector<std::string>{"杂货商 - 0 (15:8)", "武器商 - 0 (24:8)", "城堡商人 - 3 (22:18)",
                                                "拍卖商 - 3 (16:16)"}));
  ASSERT_NE(FunctionNpc, nullptr);
  // The function NPC is left out of the list, and asking for it by its id is refused too, as is an
  // id of 0.
  act({{"action", "choose"}, {"merchant", FunctionNpc->Ident()}}, 400);
  act({{"action", "choose"}, {"merchant", 0}}, 400);
}

TEST_F(MerchantPage, ChoosingAMerchantGivesItsFieldsAndTheMemo) {
  const json a = act({{"action", "choose"}});
  EXPECT_EQ(a["values"]["EditScriptName"], "杂货店");
  EXPECT_EQ(a["values"]["EditMapName"], "0");
  EXPECT_EQ(a["values"]["EditX"], 15);
  EXPECT_EQ(a["values"]["EditImageIdx"], 14);
  EXPECT_EQ(a["values"]["CheckBoxRepair"], true);
  const std::vector<std::string> memo = a["memo"];
  // The next check reads the first seven lines, so the memo has to be long enough for that range
  // to be valid.
  ASSERT_GE(memo.size(), 8u);
  // The file's own head (its comment, rate, types and labels) is replaced by the generated one.
  EXPECT_EQ(std::vector<std::string>(memo.begin(), memo.begin() + 7),
            (std::vector<std::string>{"(@buy @sell @makedrug @repair )", "%100", "+0", "+3", "+5", "+30", "[@main]"}));
}

// Most edits are checked on the merchant itself, since the change must reach the running object at
// once and not wait for a save. The label and rate lines in the answer are rebuilt from the new
// values.
TEST_F(MerchantPage, FieldEditsWriteTheLiveMerchant) {
  EXPECT_EQ(set("CheckBoxBuy", false)["labelLine"], "(@sell @makedrug @repair )");
  EXPECT_EQ(shop->boBuy, 0);
  EXPECT_EQ(set("EditPriceRate", 80)["rateLine"], "%80");
  EXPECT_EQ(shop->nPriceRate, 80);
  // A value below the range is raised to its lower end instead of refused: 20 becomes 60.
  EXPECT_EQ(set("EditPriceRate", 20)["rateLine"], "%60");  // the spin's range
  set("ComboBoxDir", 5);
  EXPECT_EQ(shop->btFlag, 5);
  set("EditShowName", "  新杂货店  ");
  EXPECT_EQ(to_utf8(shop->sCharName.view()), "新杂货店");
  set("EditMapName", "abcdefghijklmnopqrs");
  // The 19 letters typed are cut to 16, so the name ends at p.
  EXPECT_EQ(shop->sMapName.str(), "abcdefghijklmnop");
  set("CheckBoxDenyRefStatus", true);
  EXPECT_EQ(shop->boNoVerifyMapTime, 1);
  set("CheckBoxDenyRefStatus", false);
  EXPECT_EQ(shop->boNoVerifyMapTime, 0);
  act({{"action", "set"}, {"control", "EditMoveTime"}, {"value", json::array()}}, 400);
  // The value would do for the rate, so the refusal comes from the control's name: a field of the
  // merchant is not a control of the page.
  act({{"action", "set"}, {"control", "nPriceRate"}, {"value", 80}}, 400);
}

TEST_F(MerchantPage, NamesThatCannotStandInTheFilesAreRefused) {
  struct Case {
    const char* control;
    const char* typed;
  } cases[] = {
      {"EditScriptName", "..\\..\\evil"}, {"EditScriptName", "a/b"},  {"EditScriptName", "two words"},
      {"EditScriptName", "   "},          {"EditMapName", "..\\0"},    {"EditMapName", "0\t1"},
      {"EditShowName", "two words"},      {"EditShowName", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const json a = set(c.control, c.typed);
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_EQ(a["title"], "提示信息");
    EXPECT_FALSE(a["message"].get<std::string>().empty());
  }
  // After all the refused edits the three names still hold what the merchant started with.
  EXPECT_EQ(to_utf8(shop->sScript), "杂货店");
  EXPECT_EQ(shop->sMapName.str(), "0");
  EXPECT_EQ(to_utf8(shop->sCharName.view()), "杂货商");
}

// Each step checks the new cell and the old one. Setting the coordinate alone would leave the
// merchant listed in the cell it came from, here 15:8, then 16:8 on the way to 16:9.
TEST_F(MerchantPage, ANewPlaceIsTakenThroughTheMap) {
  ASSERT_TRUE(stands_at(*shop, 15, 8));
  set("EditX", 16);
  EXPECT_EQ(shop->nCurrX, 16);
  EXPECT_TRUE(stands_at(*shop, 16, 8));
  EXPECT_FALSE(stands_at(*shop, 15, 8));
  set("EditY", 9);
  EXPECT_TRUE(stands_at(*shop, 16, 9));
  EXPECT_FALSE(stands_at(*shop, 16, 8));
}

TEST_F(MerchantPage, TheScriptSaveWritesTheMemoAndTheReloadReadsIt) {
  const std::vector<std::string> memo = {"(@buy @repair )", "%80", "+5", "[@main]", "你好", "<离开/@exit>"};
  json lines = json::array();
  for (const std::string& s : memo) lines.push_back(s);
  EXPECT_TRUE(act({{"action", "saveScript"}, {"memo", lines}})["ok"].get<bool>());
  // The file is named after the script and the map, and the memo's lines are stored in GBK, each
  // ended by a carriage return and a line feed.
  EXPECT_EQ(to_utf8(envir("Market_Def\\杂货店-0.txt"_gbk)), "(@buy @repair )\r\n%80\r\n+5\r\n[@main]\r\n你好\r\n<离开/@exit>\r\n");
  EXPECT_EQ(shop->nPriceRate, 100);  // not before the reload
  act({{"action", "reload"}});
  EXPECT_EQ(shop->nPriceRate, 80);
  EXPECT_EQ(shop->boBuy, 1);
  // The saved label line has no @sell, so the reload has to switch selling off as well as read
  // what is there.
  EXPECT_EQ(shop->boSell, 0);
  EXPECT_EQ(shop->ItemTypeList, (std::vector<int32_t>{5}));
  const json again = act({{"action", "choose"}});
  // Choosing the merchant again builds the head from the reloaded fields and must give back the
  // memo exactly as it was saved.
  EXPECT_EQ(again["memo"], json(memo));

  // A name set outside the page that could leave Market_Def is not written to.
  shop->sScript = "..\\escape";
  // The script name was assigned directly, past the check made for edits, so the save has to check
  // the name itself before it builds a path.
  EXPECT_FALSE(act({{"action", "saveScript"}, {"memo", lines}})["ok"].get<bool>());
  EXPECT_FALSE(std::filesystem::exists(envir_file("escape-0.txt")));
}

TEST_F(MerchantPage, TheListSaveWritesEveryPlacedMerchantWithItsColumns) {
  shop->boNameColorCycle = 1;
  // The interval is held in milliseconds and written in seconds, so 3000 shows up as the last
  // column, 3. The merchants without the colour cycle end their lines two columns earlier.
  shop->dwNameColorInterval = 3000;
  EXPECT_TRUE(act({{"action", "save"}})["ok"].get<bool>());
  EXPECT_EQ(to_utf8(envir("Merchant.txt")),
            "杂货店\t0\t15\t8\t杂货商\t0\t14\t0\t0\t0\t1\t3\r\n"
            "武器店\t0\t24\t8\t武器商\t0\t15\t0\t0\t0\r\n"
            "城堡商店\t3\t22\t18\t城堡商人\t0\t14\t1\t0\t0\r\n"
            "拍卖行\t3\t16\t16\t拍卖商\t0\t14\t0\t0\t0\r\n");
}

TEST_F(MerchantPage, FailedWritesAreTold) {
  // Directories where the files should be: they cannot be replaced.
  std::filesystem::remove(envir_file("Merchant.txt"));
  ASSERT_EQ(::mkdir(envir_file("Merchant.txt").c_str(), 0755), 0);
  // The request itself is in order, so the failed write is told with status 200, ok false and a
  // message title.
  json a = act({{"action", "save"}});
  EXPECT_FALSE(a["ok"].get<bool>());
  EXPECT_EQ(a["title"], "提示信息");
  std::filesystem::remove(MerchantScriptPath(*shop));
  ASSERT_EQ(::mkdir(MerchantScriptPath(*shop).c_str(), 0755), 0);
  a = act({{"action", "saveScript"}, {"memo", json::array({"()"})}});
  EXPECT_FALSE(a["ok"].get<bool>());
}

TEST_F(MerchantPage, ClearingDataEmptiesEveryMerchantsGoodsAndPrices) {
  TMerchant* other = find("武器商");
  for (TMerchant* m : {shop, other}) m->AddItemPrice(1, 120);
  // The request carries the shop's id, yet the other merchant's prices must be gone as well: the
  // action works on the whole list, not on the chosen merchant.
  EXPECT_TRUE(act({{"action", "clearData"}})["ok"].get<bool>());
  for (TMerchant* m : {shop, other}) {
    EXPECT_TRUE(m->ItemPriceList.empty());
    EXPECT_TRUE(m->GoodsList.empty());
  }
}

}  // namespace
