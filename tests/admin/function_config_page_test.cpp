// The function settings page through its table, on a scratch copy of the sample world: the
// fifteen tabs in their order, what each tab's Save writes and in which order, the switches that
// enable and clear their dependents (energy, password protection, prayer), the name colours,
// minutes, the consignment bounds and the engraving prefix.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "admin/config_page_fixture.h"
#include "admin/config_pages.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_load.h"

using nlohmann::json;

namespace {

class FunctionConfig : public ConfigPageTest {
protected:
  ConfigPage& fn() {
    if (!page_) page_ = &page(FunctionConfigSchema());
    return *page_;
  }
  const PageControl& control(const std::string& id) {
    for (const PageControl& c : fn().Schema().controls)
      if (c.id == id) return c;
    throw std::logic_error("no control " + id);
  }
  int64_t setting(const std::string& id) { return SettingRow(control(id).setting).field.get_int(Config); }
  Reply set_to(const std::string& id, const json& value) { return act(fn(), set(id, value)); }
  std::vector<std::string> written(const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const std::string& k : ConfigIni.ReadSection("Setup"))
      if (std::find(wanted.begin(), wanted.end(), k) != wanted.end()) out.push_back(k);
    return out;
  }
  std::string file_value(const char* key) { return ConfigIni.ReadString("Setup", key, "?"); }

private:
  ConfigPage* page_ = nullptr;
};

std::vector<std::string> indexed(const std::string& stem, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct TabKeys {
  const char* tab;
  std::vector<std::string> keys;
};

const std::vector<TabKeys>& tab_keys() {
  static const std::vector<TabKeys> t = {
      {"general",
       {"HungerSystem", "HungerDecHP", "HungerDecPower", "PKFlagNameColor", "AllyAndGuildNameColor",
        "WarGuildNameColor", "InFreePKAreaNameColor", "PKLevel1NameColor", "PKLevel2NameColor", "StartMapEvent"}},
      {"password",
       {"PasswordLockSystem", "PasswordLockDealAction", "PasswordLockDropAction", "PasswordLockGetBackItemAction",
        "PasswordLockWalkAction", "PasswordLockRunAction", "PasswordLockHitAction", "PasswordLockSpellAction",
        "PasswordLockSendMsgAction", "PasswordLockInObModeAction", "PasswordLockUserItemAction",
        "PasswordLockHumanLogin", "PasswordErrorCountLock"}},
      {"master", {"MasterOKLevel", "MasterOKCreditPoint", "MasterOKBonusPoint"}},
      {"renewlevel", concat(indexed("ReNewNameColor", 10), {"ReNewNameColorTime", "ReNewChangeColor", "ReNewLevelClearExp"})},
      {"monupgrade",
       concat(concat(concat({"MonUpLvNeedKillBase", "MonUpLvRate"}, indexed("MonUpLvNeedKillCount", 8)),
                     indexed("SlaveColor", 9)),
              {"MasterDieMutiny", "MasterDieMutinyRate", "MasterDieMutinyPower", "MasterDieMutinySpeed",
               "BBMonAutoChangeColor", "BBMonAutoChangeColorTime"})},
      {"upgradeweapon",
       {"UpgradeWeaponMaxPoint", "UpgradeWeaponPrice", "ClearExpireUpgradeWeaponDays", "UPgradeWeaponGetBackTime",
        "UpgradeWeaponDCRate", "UpgradeWeaponDCTwoPointRate", "UpgradeWeaponDCThreePointRate", "UpgradeWeaponMCRate",
        "UpgradeWeaponMCTwoPointRate", "UpgradeWeaponMCThreePointRate", "UpgradeWeaponSCRate",
        "UpgradeWeaponSCTwoPointRate", "UpgradeWeaponSCThreePointRate"}},
      {"makeluck",
       {"WeaponMakeUnLuckRate", "WeaponMakeLuckPoint1", "WeaponMakeLuckPoint2", "WeaponMakeLuckPoint3",
        "WeaponMakeLuckPoint2Rate", "WeaponMakeLuckPoint3Rate"}},
      {"monsay", {"MonSayMsg"}},
      {"spirit", {"SpiritMutiny", "SpiritMutinyTime", "SpiritPowerRate"}},
      {"selloff", {"SellOffCountLimit", "SellOffRate"}},
      {"itemname", {"ChangeUseItemNameByPlayName", "ChangeUseItemName"}},
  };
  return t;
}

const std::vector<std::string> kLoginLocks = {
    "CheckBoxLockWalk",     "CheckBoxLockRun",      "CheckBoxLockHit",      "CheckBoxLockSpell",  "CheckBoxLockInObMode",
    "CheckBoxLockSendMsg",  "CheckBoxLockDealItem", "CheckBoxLockDropItem", "CheckBoxLockUseItem"};

TEST_F(FunctionConfig, TheFifteenTabsStandInOrderUnderTheLiveWarning) {
  std::vector<std::string> captions;
  for (const PageTab& t : fn().Schema().tabs) captions.push_back(t.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"基本功能", "密码保护", "结婚系统", "师徒系统", "转生系统", "宝宝升级",
                                                "怪物说话", "技能魔法", "升级武器", "挖矿控制", "祝福油控制", "彩票控制",
                                                "祈祷生效", "寄售系统", "装备刻名"}));
  const json opened = open(fn()).body;
  EXPECT_EQ(opened["schema"]["caption"], "功能设置");
  EXPECT_TRUE(opened["schema"]["guardTabs"].get<bool>());
  EXPECT_EQ(opened["schema"]["footer"], page_texts::kLiveWarning);
  EXPECT_FALSE(opened["modified"].get<bool>());
  // The marriage tab holds nothing and has no Save.
  const PageTab& marriage = fn().Schema().tabs[2];
  EXPECT_TRUE(marriage.save_caption.empty());
  EXPECT_FALSE(std::any_of(fn().Schema().controls.begin(), fn().Schema().controls.end(),
                           [](const PageControl& c) { return c.tab == "marriage"; }));
  EXPECT_EQ(save(fn(), "marriage").status, 400);
}

TEST_F(FunctionConfig, EachTabWritesItsKeysInOrderIntoSectionSetup) {
  for (const TabKeys& t : tab_keys()) {
    SCOPED_TRACE(t.tab);
    // Removed first, each key written comes last: the section's order is the order written.
    for (const std::string& k : t.keys) ConfigIni.DeleteKey("Setup", k);
    const Reply r = save(fn(), t.tab);
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_FALSE(r.body["modified"].get<bool>());
    EXPECT_EQ(written(t.keys), t.keys);
    const PageTab& tab = *std::find_if(fn().Schema().tabs.begin(), fn().Schema().tabs.end(),
                                       [&](const PageTab& x) { return x.id == t.tab; });
    EXPECT_EQ(tab.save_caption, "保存(&S)");
  }
}

TEST_F(FunctionConfig, WithPasswordProtectionOffItsLocksShowOffAndDisabledAndKeepTheirSettings) {
  Config.boPasswordLockSystem = false;
  Config.boPasswordLockHumanLogin = true;
  Config.boPasswordLockGetBackItemAction = true;
  Config.boPasswordLockWalkAction = true;
  const json values = live(fn());
  EXPECT_FALSE(values["CheckBoxLockLogin"].get<bool>());
  EXPECT_FALSE(values["CheckBoxLockGetBackItem"].get<bool>());
  EXPECT_FALSE(values["CheckBoxLockWalk"].get<bool>());
  EXPECT_EQ(set_to("CheckBoxLockWalk", false).status, 400) << "disabled";
  EXPECT_EQ(set_to("CheckBoxLockLogin", false).status, 400) << "disabled";
  ASSERT_TRUE(save(fn(), "password").body["ok"].get<bool>());
  EXPECT_EQ(file_value("PasswordLockHumanLogin"), "1");
  EXPECT_EQ(file_value("PasswordLockWalkAction"), "1");
  EXPECT_EQ(file_value("PasswordLockGetBackItemAction"), "1");
  EXPECT_TRUE(Config.boPasswordLockWalkAction);
}

TEST_F(FunctionConfig, TheLoginLockEnablesNineAndSwitchingTheSystemOffWritesFalseToAllEleven) {
  ASSERT_EQ(set_to("CheckBoxEnablePasswordLock", true).status, 200);
  EXPECT_TRUE(Config.boPasswordLockSystem);
  EXPECT_EQ(set_to("CheckBoxLockWalk", true).status, 400) << "the login lock is off";
  ASSERT_EQ(set_to("CheckBoxLockGetBackItem", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxLockLogin", true).status, 200);
  for (const std::string& id : kLoginLocks) ASSERT_EQ(set_to(id, true).status, 200) << id;
  for (const std::string& id : kLoginLocks) EXPECT_EQ(setting(id), 1) << id;

  const Reply off = set_to("CheckBoxEnablePasswordLock", false);
  ASSERT_EQ(off.status, 200);
  EXPECT_FALSE(Config.boPasswordLockSystem);
  std::vector<std::string> eleven = kLoginLocks;
  eleven.push_back("CheckBoxLockGetBackItem");
  eleven.push_back("CheckBoxLockLogin");
  for (const std::string& id : eleven) {
    EXPECT_EQ(setting(id), 0) << id;
    EXPECT_EQ(off.body["changed"][id], false) << id;
  }
  ASSERT_TRUE(save(fn(), "password").body["ok"].get<bool>());
  EXPECT_EQ(file_value("PasswordLockSystem"), "0");
  EXPECT_EQ(file_value("PasswordLockDealAction"), "0");
}

TEST_F(FunctionConfig, TheErrorCountIsOneToTenAndTheKickBoxIsNeverEdited) {
  for (const auto& [sent, kept] : {std::pair{0, 1}, {5, 5}, {11, 10}}) {
    ASSERT_EQ(set_to("EditErrorPasswordCount", sent).status, 200);
    EXPECT_EQ(Config.nPasswordErrorCountLock, kept) << sent;
  }
  EXPECT_FALSE(control("EditErrorPasswordCount").typeable);
  EXPECT_TRUE(control("CheckBoxErrorCountKick").disabled);
  EXPECT_EQ(set_to("CheckBoxErrorCountKick", true).status, 400);
  EXPECT_FALSE(live(fn()).contains("CheckBoxErrorCountKick"));
}

TEST_F(FunctionConfig, TheEnergySwitchEnablesItsTwoBoxesAndClearsThem) {
  ASSERT_EQ(set_to("CheckBoxHungerSystem", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxHungerDecHP", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxHungerDecPower", true).status, 200);
  EXPECT_TRUE(Config.boHungerDecHP && Config.boHungerDecPower);
  ASSERT_EQ(set_to("CheckBoxHungerSystem", false).status, 200);
  EXPECT_FALSE(Config.boHungerSystem || Config.boHungerDecHP || Config.boHungerDecPower);
  EXPECT_EQ(set_to("CheckBoxHungerDecHP", true).status, 400);
}

TEST_F(FunctionConfig, NameColoursAreBytesShownFromThePaletteAndChangedByArrowsOnly) {
  const json schema = open(fn()).body["schema"];
  EXPECT_EQ(schema["palette"].size(), 256u);
  for (const char* id : {"EditPKFlagNameColor", "EditPKLevel1NameColor", "EditPKLevel2NameColor",
                         "EditAllyAndGuildNameColor", "EditWarGuildNameColor", "EditInFreePKAreaNameColor"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(control(id).kind, ControlKind::Colour);
    EXPECT_FALSE(control(id).typeable);
    ASSERT_EQ(set_to(id, 300).status, 200);
    EXPECT_EQ(setting(id), 255);
    ASSERT_EQ(set_to(id, 56).status, 200);
    EXPECT_EQ(live(fn())[id], 56);
  }
  ASSERT_TRUE(save(fn(), "general").body["ok"].get<bool>());
  EXPECT_EQ(file_value("PKLevel2NameColor"), "56");
}

TEST_F(FunctionConfig, ThePrayerTimeIsShownInMinutesAndThePowerRateSavedFromItsLiveValue) {
  Config.boSpiritMutiny = true;
  Config.nSpiritMutinyTime = 90000;
  Config.nSpiritPowerRate = 7;
  EXPECT_EQ(live(fn())["EditSpiritMutinyTime"], 1);
  ASSERT_EQ(set_to("EditSpiritMutinyTime", 2).status, 200);
  EXPECT_EQ(Config.nSpiritMutinyTime, 120000);
  EXPECT_EQ(set_to("EditSpiritPowerRate", 3).status, 400) << "never enabled";
  ASSERT_TRUE(save(fn(), "spirit").body["ok"].get<bool>());
  EXPECT_EQ(file_value("SpiritMutinyTime"), "120000");
  EXPECT_EQ(file_value("SpiritPowerRate"), "7");
  ASSERT_EQ(set_to("CheckBoxSpiritMutiny", false).status, 200);
  EXPECT_EQ(set_to("EditSpiritMutinyTime", 3).status, 400) << "disabled while prayer is off";
}

TEST_F(FunctionConfig, TheConsignmentTaxIsAPercentageAndTheCountNeverNegative) {
  struct Case {
    const char* id;
    int64_t sent, kept;
  };
  for (const Case& c : {Case{"SpinEditSellOffTax", -5, 0}, Case{"SpinEditSellOffTax", 150, 100},
                        Case{"SpinEditSellOffTax", 35, 35}, Case{"SpinEditSellOffCount", -1, 0},
                        Case{"SpinEditSellOffCount", 0, 0}, Case{"SpinEditSellOffCount", 2000000000, 2000000000}}) {
    ASSERT_EQ(set_to(c.id, c.sent).status, 200);
    EXPECT_EQ(setting(c.id), c.kept) << c.id << " " << c.sent;
  }
  ASSERT_TRUE(save(fn(), "selloff").body["ok"].get<bool>());
  EXPECT_EQ(file_value("SellOffRate"), "35");
  EXPECT_EQ(file_value("SellOffCountLimit"), "2000000000");
}

TEST_F(FunctionConfig, TheMasterLevelIsAtLeastOneAndTheEngravingPrefixIsStoredTrimmed) {
  EXPECT_EQ(control("EditMasterOKLevel").form, HandlerForm::EmptyToZero);
  ASSERT_EQ(set_to("EditMasterOKLevel", 0).status, 200);
  EXPECT_EQ(Config.nMasterOKLevel, 1);
  ASSERT_EQ(set_to("EditMasterOKBonusPoint", 1001).status, 200);
  EXPECT_EQ(Config.nMasterOKBonusPoint, 1000);
  ASSERT_EQ(set_to("EditItemName", "  【刻】 ").status, 200);
  EXPECT_EQ(live(fn())["EditItemName"], "【刻】");
  ASSERT_TRUE(save(fn(), "itemname").body["ok"].get<bool>());
  EXPECT_EQ(file_value("ChangeUseItemName"), to_gbk("【刻】"));
}

TEST_F(FunctionConfig, RebirthAndPetColoursAreIndexedBytesAndTheirIntervalsSeconds) {
  ASSERT_EQ(set_to("EditReNewNameColor3", 249).status, 200);
  EXPECT_EQ(Config.ReNewNameColor[2], 249);
  EXPECT_EQ(live(fn())["EditReNewNameColor3"], 249);
  ASSERT_EQ(set_to("EditMonUpgradeColor9", 300).status, 200);
  EXPECT_EQ(Config.SlaveColor[8], 255);
  Config.nReNewNameColorTime = 1500;
  EXPECT_EQ(live(fn())["EditReNewNameColorTime"], 1);
  ASSERT_TRUE(save(fn(), "renewlevel").body["ok"].get<bool>());
  EXPECT_EQ(file_value("ReNewNameColorTime"), "1500") << "kept until the box changes";
  EXPECT_EQ(file_value("ReNewNameColor2"), "249");
  ASSERT_EQ(set_to("EditReNewNameColorTime", 11).status, 200);
  EXPECT_EQ(Config.nReNewNameColorTime, 10000);
  ASSERT_EQ(set_to("EditBBMonAutoChangeColorTime", 4).status, 200);
  EXPECT_EQ(Config.nBBMonAutoChangeColorTime, 4000);
}

TEST_F(FunctionConfig, TheKillCountsStepByTenAndAllEightAreSaved) {
  EXPECT_EQ(control("EditMonUpgradeKillCount1").step, 10);
  EXPECT_THROW(control("EditMonUpgradeKillCount8"), std::logic_error) << "the eighth is not shown";
  Config.MonUpLvNeedKillCount[7] = 4321;
  ASSERT_EQ(set_to("EditMonUpgradeKillCount7", 10000).status, 200);
  EXPECT_EQ(Config.MonUpLvNeedKillCount[6], 9999);
  ASSERT_TRUE(save(fn(), "monupgrade").body["ok"].get<bool>());
  EXPECT_EQ(file_value("MonUpLvNeedKillCount7"), "4321");
  EXPECT_EQ(file_value("MonUpLvNeedKillCount6"), "9999");
}

TEST_F(FunctionConfig, ThePetMutinyKeepsPowerAndSpeedApartThroughAReload) {
  ASSERT_EQ(set_to("CheckBoxMasterDieMutiny", true).status, 200);
  ASSERT_EQ(set_to("EditMasterDieMutinyPower", 12).status, 200);
  ASSERT_EQ(set_to("EditMasterDieMutinySpeed", 3).status, 200);
  ASSERT_EQ(set_to("CheckBoxMasterDieMutiny", false).status, 200);
  EXPECT_EQ(set_to("EditMasterDieMutinySpeed", 4).status, 400) << "disabled while off";
  ASSERT_TRUE(save(fn(), "monupgrade").body["ok"].get<bool>());
  EXPECT_EQ(file_value("MasterDieMutinyPower"), "12");
  EXPECT_EQ(file_value("MasterDieMutinySpeed"), "3");
  Config.nMasterDieMutinyPower = Config.nMasterDieMutinySpeed = 0;
  LoadConfig();
  EXPECT_EQ(Config.nMasterDieMutinyPower, 12);
  EXPECT_EQ(Config.nMasterDieMutinySpeed, 3);
}

TEST_F(FunctionConfig, TheUpgradeDefaultsAreLiveAndUnwrittenAndTheBarsBounded) {
  ASSERT_EQ(set_to("ScrollBarUpgradeWeaponDCTwoPointRate", 150).status, 200);
  EXPECT_EQ(Config.nUpgradeWeaponDCTwoPointRate, 100);
  Config.nUPgradeWeaponGetBackTime = 1500;
  EXPECT_EQ(live(fn())["EditUPgradeWeaponGetBackTime"], 1);
  const std::string before = setup_file();
  const Reply d = act(fn(), {{"action", "default"}, {"tab", "upgradeweapon"}});
  ASSERT_EQ(d.status, 200);
  EXPECT_EQ(Config.nUPgradeWeaponGetBackTime, 3600000);
  EXPECT_EQ(Config.nUpgradeWeaponDCTwoPointRate, 30);
  EXPECT_EQ(Config.nUpgradeWeaponSCThreePointRate, 200);
  EXPECT_EQ(Config.nUpgradeWeaponPrice, 10000);
  EXPECT_EQ(setup_file(), before);
}

TEST_F(FunctionConfig, ALuckPointBeyondItsBarShowsAtTheEndAndIsKeptUntilMoved) {
  Config.nWeaponMakeLuckPoint2 = 12;
  EXPECT_EQ(live(fn())["ScrollBarWeaponMakeLuckPoint2"], 10);
  ASSERT_TRUE(save(fn(), "makeluck").body["ok"].get<bool>());
  EXPECT_EQ(file_value("WeaponMakeLuckPoint2"), "12");
  ASSERT_EQ(set_to("ScrollBarWeaponMakeLuckPoint2", 9).status, 200);
  EXPECT_EQ(Config.nWeaponMakeLuckPoint2, 9);
  const json tabs = open(fn()).body["schema"]["tabs"];
  for (const json& t : tabs) EXPECT_EQ(t["saveAlways"].get<bool>(), t["id"] == "makeluck") << t["id"];
  const Reply d = act(fn(), {{"action", "default"}, {"tab", "makeluck"}});
  ASSERT_EQ(d.status, 200);
  EXPECT_EQ(Config.nWeaponMakeLuckPoint3Rate, 40);
  EXPECT_EQ(Config.nWeaponMakeUnLuckRate, 20);
}

}  // namespace
