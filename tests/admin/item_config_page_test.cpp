// The item settings page through its table, on a scratch copy of the sample world: the three
// tabs in their order, what each Save writes and in which order (the group recall interval and
// the hidden ring odds included), the bounds of every spin, and one modified mark for all three.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "admin/config_pages.h"
#include "admin/schema_page_fixture.h"

using nlohmann::json;

namespace {

using ItemConfig = SchemaPageTest<ItemConfigSchema>;

// Every key of a prefix for the attributes given, each attribute's suffixes in the order given.
std::vector<std::string> keys_of(const std::string& prefix, std::initializer_list<const char*> attrs,
                                 std::initializer_list<const char*> suffixes) {
  // The attribute is the outer loop, so all suffixes of DC come before any of MC: the Weapon list
  // starts WeaponDCAddValueMaxLimit, WeaponDCAddValueRate, WeaponMCAddValueMaxLimit.
  std::vector<std::string> out;
  for (const char* a : attrs)
    for (const char* s : suffixes) out.push_back(prefix + a + s);
  return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The order here is the expected order in the file. The total is 2 single keys, 6 for Weapon, 27
// for the first loop, 9 for Ring22 and 27 for the second loop, 71 in all.
std::vector<std::string> add_value_keys() {
  std::vector<std::string> k = {"MonRandomAddValue", "MakeRandomAddValue"};
  append(k, keys_of("Weapon", {"DC", "MC", "SC"}, {"AddValueMaxLimit", "AddValueRate"}));
  for (const char* p : {"Dress", "NeckLace19", "NeckLace202124"})
    append(k, keys_of(p, {"DC", "MC", "SC"}, {"AddRate", "AddValueMaxLimit", "AddValueRate"}));
  // Ring22 stands outside the loops because its AddRate comes last, not first; folding it into
  // either one would change the expected order.
  append(k, keys_of("Ring22", {"DC", "MC", "SC"}, {"AddValueMaxLimit", "AddValueRate", "AddRate"}));
  for (const char* p : {"ArmRing26", "Ring23", "HelMet"})
    append(k, keys_of(p, {"DC", "MC", "SC"}, {"AddRate", "AddValueMaxLimit", "AddValueRate"}));
  return k;
}

// Three prefixes, five attributes and two suffixes give 30 keys, with AddRate ahead of
// AddValueMaxLimit for each attribute.
std::vector<std::string> unknown_keys() {
  std::vector<std::string> k;
  for (const char* p : {"UnknowRing", "UnknowNecklace", "UnknowHelMet"})
    append(k, keys_of(p, {"AC", "MAC", "DC", "MC", "SC"}, {"AddRate", "AddValueMaxLimit"}));
  return k;
}

TEST_F(ItemConfig, TheThreeTabsStandInOrderAndEachSavesItsKeysInOrder) {
  std::vector<std::string> captions;
  for (const PageTab& t : pg().Schema().tabs) captions.push_back(t.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"特殊属性", "神秘套装", "极品机率"}));
  const json opened = open(pg()).body;
  EXPECT_EQ(opened["schema"]["caption"], "特殊属性物品设置");
  EXPECT_FALSE(opened["modified"].get<bool>());

  const struct {
    const char* tab;
    std::vector<std::string> keys;
  } tabs[] = {
      {"itemset",
       {"ItemPowerRate", "ItemExpRate", "GuildRecallTime", "GroupRecallTime", "AttackPosionRate", "AttackPosionTime",
        "UserMoveCanDupObj", "UserMoveCanOnItem", "UserMoveTime"}},
      {"unknowitem", unknown_keys()},
      {"addvalue", add_value_keys()},
  };
  // The comparison in the loop takes its keys from these same lists, so a key lost while building
  // them could go unnoticed there. The fixed counts catch that.
  EXPECT_EQ(tabs[1].keys.size(), 30u);
  EXPECT_EQ(tabs[2].keys.size(), 71u);
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    // Removed first, each key written comes last: the section's order is the order written.
    for (const std::string& k : t.keys) ConfigIni.DeleteKey("Setup", k);
    const Reply r = save(pg(), t.tab);
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_FALSE(r.body["modified"].get<bool>());
    EXPECT_EQ(written(t.keys), t.keys);
  }
}

TEST_F(ItemConfig, EverySpinIsArrowsOnlyFromOneToItsMaximumAndLiveAtOnce) {
  // These three controls go up to 60000; every other enabled spin stops at 100. A new wide spin
  // has to be named here or its maximum check fails.
  const std::vector<std::string> wide = {"EditItemPowerRate", "EditItemExpRate", "EditGuildRecallTime"};
  size_t spins = 0;
  for (const PageControl& c : pg().Schema().controls) {
    // Disabled spins are left out because the page answers an edit of them with 400, which would
    // fail the status check below.
    if (c.kind != ControlKind::Spin || c.disabled) continue;
    SCOPED_TRACE(c.id);
    ++spins;
    const int64_t max = std::find(wide.begin(), wide.end(), c.id) != wide.end() ? 60000 : 100;
    EXPECT_FALSE(c.typeable);
    EXPECT_EQ(c.min, 1);
    EXPECT_EQ(c.max, max);
    // Zero and a negative are raised to 1, one above the maximum falls back to it (101 to 100, or
    // 60001 to 60000), and 2 passes unchanged.
    for (const auto& [sent, kept] : {std::pair<int64_t, int64_t>{0, 1}, {-7, 1}, {max + 1, max}, {2, 2}}) {
      const Reply r = set_to(c.id, sent);
      ASSERT_EQ(r.status, 200) << r.body;
      EXPECT_TRUE(r.body["modified"].get<bool>());
      EXPECT_EQ(setting(c.id), kept) << sent;
    }
  }
  // 6 on the first tab, 30 on the second, 71 - 6 hidden on the third.
  EXPECT_EQ(spins, 6u + 30u + 65u);
}

TEST_F(ItemConfig, TheTeleportFlagsAreLiveAndWrittenAsOneOrZero) {
  ASSERT_EQ(set_to("CheckBoxUserMoveCanDupObj", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxUserMoveCanOnItem", false).status, 200);
  // Both flags are read from Config before the Save, so the edit alone must have made them live;
  // the Save then turns true and false into 1 and 0.
  EXPECT_TRUE(Config.boUserMoveCanDupObj);
  EXPECT_FALSE(Config.boUserMoveCanOnItem);
  ASSERT_TRUE(save(pg(), "itemset").body["ok"].get<bool>());
  EXPECT_EQ(file_value("UserMoveCanDupObj"), "1");
  EXPECT_EQ(file_value("UserMoveCanOnItem"), "0");
}

TEST_F(ItemConfig, TheGroupRecallIntervalIsWrittenFromItsLiveValueThoughNothingEditsIt) {
  // Set directly in Config since no control offers it. The edit of another field and the Save that
  // follow must leave it alone and carry 4321 to the file.
  Config.nGroupRecallTime = 4321;
  ASSERT_EQ(set_to("EditAttackPosionTime", 9).status, 200);
  ASSERT_TRUE(save(pg(), "itemset").body["ok"].get<bool>());
  EXPECT_EQ(file_value("GroupRecallTime"), "4321");
  EXPECT_EQ(file_value("AttackPosionTime"), "9");
  // Confirms what the test rests on: if a control were ever bound to this key, the value could
  // come from the page and the check above would prove less.
  EXPECT_FALSE(std::any_of(pg().Schema().controls.begin(), pg().Schema().controls.end(),
                           [](const PageControl& c) { return c.setting.key == "GroupRecallTime"; }));
}

TEST_F(ItemConfig, TheHiddenRingOddsAreShownDisabledYetLoadedAndSaved) {
  for (const char* id : {"EditRing22DCAddRate", "EditRing22SCAddRate", "EditRing23MCAddRate"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(control(id).disabled);
    // Disabled is enforced by the page and not just shown: the edit is refused with 400.
    EXPECT_EQ(set_to(id, 5).status, 400) << "never edited";
  }
  // Page edits are refused, so the odds are changed in Config. The page must then show the 37, and
  // Save must write the live numbers instead of dropping the disabled fields.
  Config.nRing22DCAddRate = 37;
  Config.nRing23MCAddRate = 41;
  EXPECT_EQ(live(pg())["EditRing22DCAddRate"], 37);
  ASSERT_TRUE(save(pg(), "addvalue").body["ok"].get<bool>());
  EXPECT_EQ(file_value("Ring22DCAddRate"), "37");
  EXPECT_EQ(file_value("Ring23MCAddRate"), "41");
  // The weapon kind has no AddRate field at all.
  EXPECT_THROW(control("EditWeaponDCAddRate"), std::logic_error);
}

TEST_F(ItemConfig, EachSpecialPropertyNamesItsCode) {
  // Each pair ties a control to the bracketed code its hint must mention; a changed code has to be
  // updated in both places.
  for (const auto& [id, code] : {std::pair{"EditItemExpRate", "[141]"}, {"EditItemPowerRate", "[142]"},
                                 {"EditGuildRecallTime", "[145]"}, {"EditAttackPosionRate", "[113]"},
                                 {"EditUserMoveTime", "[112]"}}) {
    SCOPED_TRACE(id);
    const std::string& hint = control(id).hint;
    // Only fragments of the hint are searched for, so the wording around them is free to change
    // while the code and the two field names must stay.
    EXPECT_NE(hint.find(std::string("数据库设置编号 ") + code), std::string::npos);
    EXPECT_NE(hint.find("武器、蜡烛类使用字段: AniCount"), std::string::npos);
    EXPECT_NE(hint.find("首饰类使用字段: Shape"), std::string::npos);
  }
  // The worked example of a multiplier is required in the experience rate's hint alone, hence its
  // place outside the loop.
  EXPECT_NE(control("EditItemExpRate").hint.find("6.5倍经验"), std::string::npos);
}

}  // namespace
