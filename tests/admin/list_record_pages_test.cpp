// The list editor's record pages on a copy of the sample world: the bindings, custom names, drop
// limits and administrators changed live through the page, with their files read back.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "actors/item_unit.h"
#include "engine/user_engine.h"
#include "admin/list_editor_fixture.h"
#include "shared/envir_lists.h"

using nlohmann::json;

// Both helpers build the nested "fields" object and go through act(), so each call expects status
// 200 and a refusal by the page is seen in "message". Requests that should give 400 use raw()
// instead.
class ListRecords : public ListEditorTest {
protected:
  // Row -1 means no row is selected, which suits an add; modify needs the row of the entry to
  // change.
  json bind(const std::string& id, const std::string& action, int index, int serial, const std::string& name,
            int row = -1) {
    return act(id, action, {{"row", row}, {"fields", {{"index", index}, {"serial", serial}, {"name", name}}}});
  }
  json admin(const std::string& action, const std::string& name, int level, const std::string& address = "",
             int row = -1) {
    return act("AdminList", action,
               {{"row", row}, {"fields", {{"name", name}, {"level", level}, {"address", address}}}});
  }
};

namespace {

// The page id and the file name are kept apart because they differ for character names:
// ItemBindCharName writes ItemBindChrName.txt.
struct BindPage {
  const char* id;
  const char* file;
  const char* taken;
  const char* bound;  // a name the page accepts
};
const BindPage kBindPages[] = {
    {"ItemBindAccount", "ItemBindAccount.txt", "此物品已经绑定到其他的帐号了！！！", "acc1"},
    {"ItemBindCharName", "ItemBindChrName.txt", "此物品已经绑定到其他的角色上了！！！", "勇士"},
    {"ItemBindIPaddr", "ItemBindIPaddr.txt", "此物品已经绑定到其他的IP地址上了！！！", "10.0.0.7"},
};

}  // namespace

TEST_F(ListRecords, AnItemIsBoundOnceOnEachPageAndTheNewestBindingComesFirst) {
  for (const BindPage& p : kBindPages) {
    SCOPED_TRACE(p.id);
    json j = bind(p.id, "add", 1, 500, p.bound);
    EXPECT_EQ(j["ok"], true) << j;
    const json again = bind(p.id, "add", 1, 500, p.bound);
    EXPECT_EQ(again["ok"], false);
    EXPECT_EQ(again["title"], "提示信息");
    EXPECT_EQ(again["message"], p.taken);
    // An item is known by index and serial together: 2 with serial 500 is a new item, although 1
    // with serial 500 is already bound.
    j = bind(p.id, "add", 2, 500, p.bound);
    const json rows = j["page"]["rows"];
    ASSERT_EQ(rows.size(), 2u);
    // The columns are item name, index, serial and bound name. The second binding is at row 0 and
    // has pushed the first to row 1.
    EXPECT_EQ(rows[0], json::array({to_utf8(UserEngine->StdItemNameOf(2)), 2, 500, p.bound}));
    EXPECT_EQ(rows[1][1], 1);
    EXPECT_EQ(rows[1][0], "金创药(小量)");
    EXPECT_NE(envir_text(p.file).find(p.bound), std::string::npos) << envir_text(p.file);

    // Mended: Modify cannot bind an item that another entry binds.
    const json dup = bind(p.id, "modify", 1, 500, p.bound, 0);
    // Row 0 holds item 2/500 and the request would turn it into 1/500, which row 1 already binds.
    // The entry must come back unchanged, still with index 2.
    EXPECT_EQ(dup["message"], p.taken);
    EXPECT_EQ(dup["page"]["rows"][0][1], 2);
    // Modify keeps its own entry's item; Delete takes the row away.
    EXPECT_EQ(bind(p.id, "modify", 2, 501, p.bound, 0)["page"]["rows"][0][2], 501);
    EXPECT_EQ(act(p.id, "delete", {{"row", 1}})["page"]["rows"].size(), 1u);
    // Past the list or without a row nothing happens.
    EXPECT_EQ(act(p.id, "delete", {{"row", 5}})["page"]["rows"].size(), 1u);
    // Modify without a row is answered normally and leaves the remaining entry as it was, with
    // index 2 and not 3.
    EXPECT_EQ(bind(p.id, "modify", 3, 3, p.bound, -1)["page"]["rows"][0][1], 2);
  }
  // Each page has its own list, and each must end with the single entry left by its delete.
  EXPECT_EQ(ItemBindAccountList.Count(), 1);
  EXPECT_EQ(ItemBindChrNameList.Count(), 1);
  EXPECT_EQ(ItemBindIPaddrList.Count(), 1);
}

TEST_F(ListRecords, ABindingNeedsAnIndexASerialAndANameAndIsCutWithoutSplittingACharacter) {
  // Index 0, serial -1 and a name of blanks only are each refused with a message at status 200,
  // the answer for wrong input typed into the boxes.
  struct Case {
    int index, serial;
    std::string name;
  } bad[] = {{0, 1, "x"}, {1, -1, "x"}, {1, 1, "   "}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bind("ItemBindCharName", "add", c.index, c.serial, c.name)["message"], "输入的信息不正确！！！");
  }
  EXPECT_EQ(ItemBindChrNameList.Count(), 0);
  // 21 bytes: the cut to 20 leaves the last two-byte character out whole.
  const json j = bind("ItemBindCharName", "add", 1, 1, "a一二三四五六七八九十");
  // The text is 1 + 10 × 2 = 21 bytes. Byte 20 is the first half of the tenth two-byte character,
  // so the result has 19 bytes.
  EXPECT_EQ(j["page"]["rows"][0][3], "a一二三四五六七八九");
  // A field the page cannot send.
  for (const json& f : {json{{"index", 1}, {"serial", 1}, {"name", "a\tb"}}, json{{"index", 5001}, {"serial", 1}, {"name", "x"}},
                        json{{"index", 1}, {"name", "x"}}}) {
    SCOPED_TRACE(f.dump());
    // A tab inside the name, an index of 5001 and an absent serial are refused with status 400 and
    // no message box.
    EXPECT_EQ(raw({{"action", "add"}, {"page", "ItemBindCharName"}, {"fields", f}}).status, 400);
  }
}

TEST_F(ListRecords, AnAddressThatIsNoFourPartAddressIsRefusedOnAddAndModify) {
  // Gives row 0 an entry, so that the modify requests below fail because of the address and not
  // for want of a row.
  bind("ItemBindIPaddr", "add", 1, 1, "10.0.0.1");
  // A part above 255, three parts, five parts, letters and nothing at all.
  for (const char* address : {"10.0.0.256", "10.0.0", "10.0.0.1.2", "a.b.c.d", ""}) {
    for (const char* action : {"add", "modify"}) {
      SCOPED_TRACE(std::string(action) + " " + address);
      const json j = bind("ItemBindIPaddr", action, 2, 2, address, 0);
      EXPECT_EQ(j["message"], "IP地址格式输入不正确！！！");
      EXPECT_EQ(j["focus"], "EditItemBindIPaddrName");
    }
  }
  // The blanks around the address are cut before it is checked. Index and serial stay those of row
  // 0 itself, so the entry does not count as bound elsewhere.
  EXPECT_EQ(bind("ItemBindIPaddr", "modify", 1, 1, " 10.0.0.2 ", 0)["page"]["rows"][0][3], "10.0.0.2");
  EXPECT_NE(envir_text("ItemBindIPaddr.txt").find("10.0.0.2"), std::string::npos);
}

TEST_F(ListRecords, ACustomNameIsGivenOnceAndWrittenAtOnce) {
  ASSERT_NE(ItemUnit, nullptr);
  // The count is compared with its starting value and not with 0, so names already in the sample
  // world do not matter.
  const int before = ItemUnit->CustomNameCount();
  json j = act("ItemName", "add", {{"fields", {{"index", 3}, {"serial", 77}, {"name", " 屠龙 "}}}});
  EXPECT_EQ(j["page"]["rows"][0], json::array({to_utf8(UserEngine->StdItemNameOf(3)), 77, "屠龙"}));
  // The serial comes first and the index second, the same order as the first two columns of the
  // file.
  EXPECT_EQ(ItemUnit->GetCustomItemName(77, 3), "屠龙"_gbk);
  EXPECT_NE(envir_text("ItemNameList.txt").find("77\t3\t屠龙"), std::string::npos) << envir_text("ItemNameList.txt");
  j = act("ItemName", "add", {{"fields", {{"index", 3}, {"serial", 77}, {"name", "别名"}}}});
  // The refusal is about the item, not the name: a different name for 77/3 is turned down as well.
  EXPECT_EQ(j["message"], "此物品已经自定义过名称了！！！");
  // The ground tells gold from items by its name: no item may take it.
  for (const json& f : {json{{"index", 0}, {"serial", 1}, {"name", "x"}}, json{{"index", 4}, {"serial", 1}, {"name", "金币"}}}) {
    SCOPED_TRACE(f.dump());
    EXPECT_EQ(act("ItemName", "add", {{"fields", f}})["message"], "输入的信息不正确！！！");
  }
  // Modify applies the same rule as add; otherwise the reserved name could be given in two steps.
  EXPECT_EQ(act("ItemName", "modify", {{"row", 0}, {"fields", {{"index", 3}, {"serial", 77}, {"name", "金币"}}}})["message"],
            "输入的信息不正确！！！");
  j = act("ItemName", "modify", {{"row", 0}, {"fields", {{"index", 3}, {"serial", 77}, {"name", "别名"}}}});
  EXPECT_EQ(ItemUnit->GetCustomItemName(77, 3), "别名"_gbk);
  act("ItemName", "delete", {{"row", 0}});
  EXPECT_EQ(ItemUnit->CustomNameCount(), before);
  EXPECT_EQ(envir_text("ItemNameList.txt").find("77\t3"), std::string::npos);
}

TEST_F(ListRecords, ADropLimitIsListedOnceAndARenameReachesTheLiveEntry) {
  // The two counts are fixed at 3 and 4 so they can be recognised in the page's rows. The file has
  // only the name and the limit.
  auto drop = [&](const std::string& action, const std::string& name, int limit, int row = -1) {
    return act("MonDropLimit", action,
               {{"row", row}, {"fields", {{"name", name}, {"dropCount", 3}, {"limit", limit}, {"noDropCount", 4}}}});
  };
  json j = drop("add", " Ring ", 10);
  // The name is stored without its blanks. New limits go to the end, unlike bindings, which go to
  // the front.
  EXPECT_EQ(j["page"]["rows"].back(), json::array({"Ring", 3, 10, 4}));
  // Names are compared without regard to case, so RING collides with Ring.
  EXPECT_EQ(drop("add", "RING", 5)["message"], "输入的物品名已经在列表中！！！");
  drop("add", "Gem", 7);
  EXPECT_EQ(envir_text("MonDropLimitList.txt"), "Ring\t10\r\nGem\t7\r\n");
  // Mended: the renamed limit is found under its new name at once, as the file has it.
  j = drop("modify", "Sword", 12, 0);
  EXPECT_EQ(j["page"]["rows"][0], json::array({"Sword", 3, 12, 4}));
  ASSERT_EQ(MonDropLimitList.Count(), 2);
  // The list's own string has to change along with the entry's fields, because that string is the
  // name the limit is listed under.
  EXPECT_EQ(MonDropLimitList.Strings(0), "Sword");
  EXPECT_EQ(envir_text("MonDropLimitList.txt"), "Sword\t12\r\nGem\t7\r\n");
  act("MonDropLimit", "delete", {{"row", 1}});
  EXPECT_EQ(envir_text("MonDropLimitList.txt"), "Sword\t12\r\n");
}

TEST_F(ListRecords, AnAdministratorIsLiveAtOnceAndReachesTheFileOnlyThroughSave) {
  // Kept to show later that the live changes leave the file alone until Save.
  const std::string file = envir_text("AdminList.txt");
  for (const auto& [name, level] : std::vector<std::pair<std::string, int>>{{"Keeper", 0}, {"Keeper", 11}, {" ", 5}}) {
    SCOPED_TRACE(level);
    const json j = admin("add", name, level);
    EXPECT_EQ(j["message"], "输入不正确！！！");
    EXPECT_EQ(j["focus"], "EditAdminName");
  }
  // Names to 14 bytes, addresses to 15, never half a character.
  json j = admin("add", "a管理员管理员管理员", 5, "  10.100.100.10012 ");
  // The name has 1 + 9 × 2 = 19 bytes. Cutting at 14 would split the seventh two-byte character,
  // so six remain, 13 bytes in all. The address loses its blanks first and then its sixteenth
  // character.
  EXPECT_EQ(j["page"]["rows"].back(), "a管理员管理员 - 5");
  EXPECT_EQ(j["page"]["saveEnabled"], true);
  int32_t level = 0;
  std::string address;
  EXPECT_TRUE(UserEngine->LookupAdmin("a管理员管理员"_gbk, level, address));
  EXPECT_EQ(level, 5);
  EXPECT_EQ(address, "10.100.100.1001");
  // The name is compared without regard to case, and against the shortened name that was stored.
  EXPECT_EQ(admin("add", "A管理员管理员", 3)["message"], "输入的角色名已经在GM列表中！！！");
  EXPECT_EQ(envir_text("AdminList.txt"), file);  // not yet written

  // The new administrator is the last row. The count comes from the answer to the successful add,
  // which j still holds.
  const int row = static_cast<int>(j["page"]["rows"].size()) - 1;
  j = act("AdminList", "select", {{"row", row}});
  EXPECT_EQ(j["fields"]["address"], "10.100.100.1001");
  admin("modify", "Keeper", 4, "10.0.0.9", row);
  // The lookup ignores case and fills in level and address, here the values just given by modify.
  EXPECT_TRUE(UserEngine->LookupAdmin("keeper", level, address));
  EXPECT_EQ(level, 4);
  j = act("AdminList", "save");
  // Save is enabled by an unsaved change and goes off again once the file is written.
  EXPECT_EQ(j["page"]["saveEnabled"], false);
  // The Save keeps each entry's address as the third column, which binds it when read back.
  EXPECT_NE(envir_text("AdminList.txt").find("6\tKeeper\t10.0.0.9"), std::string::npos) << envir_text("AdminList.txt");
  // The delete works like the other edits: gone from the live list at once, still in the file
  // until the next Save.
  act("AdminList", "delete", {{"row", row}});
  EXPECT_FALSE(UserEngine->LookupAdmin("Keeper", level, address));
  EXPECT_NE(envir_text("AdminList.txt").find("Keeper"), std::string::npos);
}
