// The hero settings page through its table, on a scratch copy of the sample world: the three tabs
// and what each Save writes in which order and section (the hero experience table first), the
// bounds of every field, the plans acting on the hero table live, and the grid's check.
#include <nlohmann/json.hpp>

#include "admin/config_pages.h"
#include "admin/schema_page_fixture.h"
#include "shared/exp_tables.h"

using nlohmann::json;

namespace {

using HeroConfig = SchemaPageTest<HeroConfigSchema>;

// Keys count from Level1 while the array counts from 0, so HeroNeedExps[9] is stored as Level10
// and the last key, Level1000, belongs to index 999.
std::vector<std::string> levels() {
  std::vector<std::string> out;
  for (int i = 1; i <= 1000; ++i) out.push_back("Level" + std::to_string(i));
  return out;
}

TEST_F(HeroConfig, EachTabWritesItsKeysInOrderTheExperienceTableFirst) {
  std::vector<std::string> captions;
  for (const PageTab& t : pg().Schema().tabs) captions.push_back(t.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"基本设置", "英雄死亡", "英雄合击"}));
  EXPECT_EQ(open(pg()).body["schema"]["caption"], "英雄设置");

  // Each list is both the set of keys a tab must write and the order they must stand in, so
  // reordering a tab's save means reordering its list here.
  const struct {
    const char* tab;
    std::vector<std::string> keys;
  } tabs[] = {
      {"base",
       {"StartLevel", "KillMonExpRate", "BagItemCount0", "BagItemCount1", "BagItemCount2", "BagItemCount3",
        "WarrorAttackTime", "WizardAttackTime", "TaoistAttackTime", "HeroAddHPRate", "HeroAddMPRate"}},
      {"die",
       {"KillByMonstDropUseItem", "KillByHumanDropUseItem", "DieScatterBag", "DieRedScatterBagAll",
        "DieDropUseItemRate", "DieRedDropUseItemRate", "DieScatterBagRate"}},
      {"attack", {"MaxFirDragonPoint", "AddFirDragonPoint", "DecFirDragonPoint", "HeroAttackRate"}},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    // A key found after the Save must have been written by that Save, because every expected key
    // is deleted first. Deleting also makes the keys line up in the order they are written back.
    for (const std::string& k : t.keys) ConfigIni.DeleteKey("HeroSetup", k);
    // The level keys are cleared for all three tabs, not just base, so that a count of 0 proves
    // die and attack leave the HeroExp section alone.
    for (const std::string& k : levels()) ConfigIni.DeleteKey("HeroExp", k);
    const Reply r = save_tab(t.tab);
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_FALSE(r.body["modified"].get<bool>());
    EXPECT_EQ(written(t.keys, "HeroSetup"), t.keys);
    EXPECT_EQ(written(levels(), "HeroExp").size(), std::string(t.tab) == "base" ? 1000u : 0u);
  }
  // The last pass, for attack, deleted the levels that base had written in the first pass, and
  // nothing may have put them back.
  EXPECT_EQ(written(levels(), "HeroExp"), std::vector<std::string>{}) << "removed above, written by base only";
}

TEST_F(HeroConfig, EveryFieldIsBoundedAndLiveAtOnce) {
  struct Case {
    const char* id;
    int64_t sent, kept;
  };
  // The cases run in sequence on one page and their effects stay. The final 250 for
  // EditHeroAttackRate is what the live check after the loop reads, and the 201 held to 200 for
  // the scatter rate is what the saved file must show, so keep those last for their controls.
  for (const Case& c : {Case{"EditStartLevel", -1, 0}, Case{"EditStartLevel", 70000, 65535},
                        Case{"EditKillMonExpRate", 101, 100}, Case{"EditKillMonExpRate", 0, 0},
                        Case{"SpinEditWarrorAttackTime", 900, 900}, Case{"SpinEditTaoistAttackTime", -5, 0},
                        Case{"SpinEditEatHPItemRate", 0, 1}, Case{"SpinEditEatMPItemRate", 150, 100},
                        Case{"ScrollBarDieDropUseItemRate", 0, 1}, Case{"ScrollBarDieScatterBagRate", 201, 200},
                        Case{"EditMaxFirDragonPoint", 101, 100}, Case{"EditDecFirDragonPoint", -1, 0},
                        Case{"EditHeroAttackRate", 0, 1}, Case{"EditHeroAttackRate", 10001, 10000},
                        Case{"EditHeroAttackRate", 250, 250}}) {
    SCOPED_TRACE(c.id);
    const Reply r = set_to(c.id, c.sent);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_TRUE(r.body["modified"].get<bool>());
    // A number out of range is not refused: the reply is still 200 and the nearest bound is kept,
    // so 70000 becomes 65535 and -1 becomes 0.
    EXPECT_EQ(setting(c.id), c.kept) << c.sent;
  }
  EXPECT_EQ(Config.nHeroAttackRate, 250);
  ASSERT_EQ(set_to("CheckBoxDieScatterBag", false).status, 200);
  EXPECT_FALSE(Config.boHeroDieScatterBag);
  // Only the die tab is saved, which is enough for both keys checked next: the flag is stored as 0
  // and the rate as its bounded value.
  ASSERT_TRUE(save_tab("die").body["ok"].get<bool>());
  EXPECT_EQ(file_value("DieScatterBag", "HeroSetup"), "0");
  EXPECT_EQ(file_value("DieScatterBagRate", "HeroSetup"), "200");
}

TEST_F(HeroConfig, ThePlansChangeTheLiveHeroTableAndSaveWritesItUnderHeroExp) {
  // Copied before any plan runs, so that a plan touching the players' table would show as a
  // difference.
  const TLevelNeedExps players = Config.NeedExps;
  // Picks plan n through the combo box and returns the grid the reply reports as changed. The
  // status check is an EXPECT because a fatal ASSERT cannot be used in a lambda that returns a
  // value.
  const auto plan = [&](int n) {
    const Reply r = set_to("ComboBoxLevelExp", n);
    EXPECT_EQ(r.status, 200) << r.body;
    return r.body["changed"]["GridLevelExp"];
  };
  const std::string file = setup_file();
  const json shown = plan(1);
  EXPECT_EQ(Config.HeroNeedExps[25], BuiltInHeroNeedExps()[25]) << "the built-in hero table to level 26";
  // From index 26 on, the plan gives (index - 25) * 4000000: 1 step at 26 and 4 steps, 16000000,
  // at 29. Index 561 takes 536 steps, 2144000000, which still fits a 32-bit int; one more step
  // would be 2148000000, so index 562 is held at 2147483647.
  EXPECT_EQ(Config.HeroNeedExps[26], 4000000);
  EXPECT_EQ(Config.HeroNeedExps[29], 16000000);
  EXPECT_EQ(Config.HeroNeedExps[561], 536 * 4000000);
  EXPECT_EQ(Config.HeroNeedExps[562], 2147483647);
  EXPECT_EQ(shown[29], 16000000);
  EXPECT_EQ(Config.NeedExps, players) << "the player table is not the hero's";
  EXPECT_EQ(setup_file(), file) << "a plan writes nothing";

  // Small values show the lower end of a plan that shrinks the table: 3 comes down to 1, but 1
  // stays 1 instead of falling to 0, a value the base tab refuses to save.
  Config.HeroNeedExps[0] = 1;
  Config.HeroNeedExps[1] = 3;
  plan(2);
  EXPECT_EQ(Config.HeroNeedExps[0], 1);
  EXPECT_EQ(Config.HeroNeedExps[1], 1);
  // Plan 0 puts back the whole built-in table, whatever earlier plans or direct edits left in it.
  plan(0);
  EXPECT_EQ(Config.HeroNeedExps, BuiltInHeroNeedExps());

  Config.HeroNeedExps[9] = 12345;
  ASSERT_TRUE(save_tab("base").body["ok"].get<bool>());
  EXPECT_EQ(file_value("Level10", "HeroExp"), "12345");
}

TEST_F(HeroConfig, AnEmptyOrZeroLevelStopsTheSaveAndChangesNothing) {
  const TLevelNeedExps table = Config.HeroNeedExps;
  for (const char* text : {"", "0"}) {
    SCOPED_TRACE(text);
    json values = tab_values(pg(), "base");
    // Only one row of otherwise valid values is spoiled. Index 36 is level 37, the number that
    // both the message and the row field must give.
    values["GridLevelExp"][36] = text;
    const std::string file = setup_file();
    const Reply r = save(pg(), "base", values);
    ASSERT_EQ(r.status, 200) << r.body;
    // The refusal arrives as status 200 with ok false, so a caller has to look at the body and not
    // only at the status.
    EXPECT_FALSE(r.body["ok"].get<bool>());
    EXPECT_EQ(r.body["message"], "等级 37 升级经验设置错误！！！");
    EXPECT_EQ(r.body["row"], 37);
    // Table and file are both compared with copies taken before the Save, so rows ahead of the bad
    // one must not have been applied either.
    EXPECT_EQ(Config.HeroNeedExps, table);
    EXPECT_EQ(setup_file(), file);
  }
}

TEST_F(HeroConfig, TheBagListChoosesWhichLevelIsEditedAndSaveWritesAllFour) {
  const json schema = open(pg()).body["schema"];
  const auto list = std::find_if(schema["controls"].begin(), schema["controls"].end(),
                                 [](const json& c) { return c["id"] == "ComboBoxBagItemCount"; });
  ASSERT_NE(list, schema["controls"].end());
  EXPECT_EQ((*list)["placeholder"], "选择包裹数");
  // One control name for each of the four options, a pairing the page's constructor enforces.
  EXPECT_EQ((*list)["chooses"].size(), 4u);
  EXPECT_EQ((*list)["options"][2]["caption"], "35格");
  EXPECT_FALSE(live(pg()).contains("ComboBoxBagItemCount")) << "the list edits no setting";
  // An edit sent to the list itself is rejected with 400, unlike an out-of-range number, which is
  // accepted and bounded.
  EXPECT_EQ(set_to("ComboBoxBagItemCount", 2).status, 400);

  ASSERT_EQ(set_to("SpinEditNeedLevel2", 33).status, 200);
  EXPECT_EQ(Config.BagItemCount[2], 33);
  ASSERT_EQ(set_to("SpinEditNeedLevel3", 70000).status, 200);
  EXPECT_EQ(Config.BagItemCount[3], 65535);
  // Two different levels were edited without touching the list, and a single Save must write both,
  // the second as its bounded 65535.
  ASSERT_TRUE(save_tab("base").body["ok"].get<bool>());
  EXPECT_EQ(file_value("BagItemCount2", "HeroSetup"), "33");
  EXPECT_EQ(file_value("BagItemCount3", "HeroSetup"), "65535");
}

TEST_F(HeroConfig, AChooserListMustBePageOnlyAndNameOneControlPerOption) {
  // The unchanged schema has to pass first, otherwise the throws below could come from something
  // other than the change made.
  EXPECT_NO_THROW(ConfigPage{HeroConfigSchema()});
  // Each call starts from a fresh schema and alters the chooser alone, so every faulty schema
  // carries exactly one fault.
  const auto with = [](auto change) {
    PageSchema s = HeroConfigSchema();
    for (PageControl& c : s.controls)
      if (c.id == "ComboBoxBagItemCount") change(c);
    return s;
  };
  // In turn: three names for four options, a name that matches no control, and a list tied to a
  // setting, which makes it more than a page-only choice.
  const PageSchema faulty[] = {
      with([](PageControl& c) { c.chooses.pop_back(); }),
      with([](PageControl& c) { c.chooses[1] = "NoSuchControl"; }),
      with([](PageControl& c) { c.form = HandlerForm::Plain, c.setting = SetupKey("HeroSetup", "BagItemCount0"); }),
  };
  for (const PageSchema& s : faulty) EXPECT_THROW(ConfigPage{s}, std::logic_error);
}

TEST_F(HeroConfig, ThePlanQuestionIsTheFirstEditionsBox) {
  const PageControl& plans = control("ComboBoxLevelExp");
  EXPECT_EQ(plans.question, "升级经验计划设置的经验将立即生效，是否确认使用此经验计划？");
  EXPECT_EQ(plans.question_caption, "确认信息");
  // Plans are numbered from 0, so the last of the 19 is index 18.
  EXPECT_EQ(plans.plans.size(), 19u);
  EXPECT_EQ(plans.plans[18].caption, "当前1/300倍经验");
}

}  // namespace
