// The function settings page through its table, on a scratch copy of the sample world: the
// fifteen tabs in their order, what each tab's Save writes and in which order, the switches that
// enable and clear their dependents (energy, password protection, prayer), the name colours,
// minutes, the consignment bounds and the engraving prefix.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <tuple>

#include "admin/schema_page_fixture.h"
#include "admin/config_pages.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_load.h"

using nlohmann::json;

namespace {

// Tests work on two places: the live Config, which an edit changes at once, and the setup file,
// which changes on Save. Many of the checks below depend on keeping the two apart.
class FunctionConfig : public SchemaPageTest<FunctionConfigSchema> {
protected:
  ConfigPage& fn() { return pg(); }
  // What the skills tab's Save sends: the two names and the two grids, with some changed.
  json skill_values(const std::map<std::string, json>& changes = {}) {
    // A grid travels as one flat list of 40 cells, ten rows of four columns. Left empty, as here,
    // it clears its table when saved.
    json v = {{"EditBoneFammName", "变异骷髅"},
              {"EditDogzName", "神兽"},
              {"GridBoneFamm", std::vector<std::string>(40)},
              {"GridDogz", std::vector<std::string>(40)}};
    // A change replaces the whole value of a control, so a grid has to be given with all 40 cells.
    for (const auto& [id, value] : changes) v[id] = value;
    return v;
  }
  Reply save_tab(const std::string& tab, const json& values = nullptr) {
    // Just the skills tab gets default values, because its names and grids are sent with the Save;
    // the others pass on what the caller gave, by default null.
    return save(fn(), tab, tab == "skill" && values.is_null() ? skill_values() : values);
  }
  // A move of a banded bar from the state the page opened with.
  Reply move(const std::string& id, int64_t to, json bars = nullptr) {
    // Without bars the page is opened afresh and its state used. To continue after an earlier
    // move, pass the bars of that reply, otherwise the request describes the page as newly opened.
    if (bars.is_null()) bars = open(fn()).body["bars"];
    json sent = json::object();
    // Each bar is sent as the array [min, max, pos]; the box text that comes with it in a reply is
    // left out.
    for (const auto& [bar, state] : bars.items()) sent[bar] = {state["min"], state["max"], state["pos"]};
    json body = set(id, to);
    body["bars"] = sent;
    return act(fn(), body);
  }
};

// Counts from 0, as the keys in the file do: indexed("SlaveColor", 9) ends with SlaveColor8. The
// boxes on the page count from 1.
std::vector<std::string> indexed(const std::string& stem, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The skills tab's keys of section Setup: the two tables entry by entry, then the scalars.
std::vector<std::string> skill_setup_keys() {
  // Gives sixty table keys first, two tables of ten entries with three keys each:
  // BoneFammHumLevel0, BoneFammCount0, BoneFammLevel0, BoneFammHumLevel1 and so on. The monsters'
  // names are missing because they are written to section Names.
  std::vector<std::string> out;
  for (const std::string stem : {"BoneFamm", "Dogz"})
    for (int n = 0; n < 10; ++n)
      for (const char* part : {"HumLevel", "Count", "Level"}) out.push_back(stem + part + std::to_string(n));
  for (const char* k :
       {"LimitSwordLong", "SwordLongPowerRate", "BoneFammCount", "DogzCount", "FireBoomRage", "SnowWindRange",
        "ElecBlizzardRange", "AmyOunsulPoint", "MagicAttackRage", "MagTurnUndeadLevel", "MagTammingLevel",
        "MagTammingTargetLevel", "MagTammingTargetHPRate", "MagTammingCount", "MabMabeHitRandRate",
        "MabMabeHitMinLvLimit", "MabMabeHitSucessRate", "MabMabeHitMabeTimeRate", "DisableInSafeZoneFireCross",
        "GroupMbAttackPlayObject", "PullPlayObject", "PullCrossInSafeZone", "GroupMbAttackSlave", "DamageMP",
        "MagicValidTimeRate", "MagicPowerRate", "MagicDedingUseTime", "DedingAllowPK", "FireDelayTimeRate",
        "FirePowerRate", "ChangeMapFireExtinguish", "DidingPowerRate", "CopyHumanBagCount", "AllowCopyHumanCount",
        "AddMasterName", "CopyHumName", "CopyHumAddHPRate", "CopyHumAddMPRate", "CopyHumBagItems1", "CopyHumBagItems2",
        "CopyHumBagItems3", "AllowGuardAttack", "WarrorAttackTime", "WizardAttackTime", "TaoistAttackTime",
        "AllowReCallMobOtherHum", "NeedLevelHighTarget"})
    out.push_back(k);
  return out;
}

// The keys stand in the order in which the tab's Save writes them. They are compared as a whole
// list, so a new setting must be inserted at its place and not just appended.
struct TabKeys {
  const char* tab;
  std::vector<std::string> keys;
};

const std::vector<TabKeys>& tab_keys() {
  // Holds the fourteen tabs that can be saved; the marriage tab is left out because it has no
  // Save. The order of the entries is not that of the tabs on the page and does not matter.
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
      {"skill", skill_setup_keys()},
      {"makemine",
       {"MakeMineHitRate", "MakeMineRate", "StoneTypeRate", "StoneTypeRateMin", "GoldStoneMin", "GoldStoneMax",
        "SilverStoneMin", "SilverStoneMax", "SteelStoneMin", "SteelStoneMax", "BlackStoneMin", "BlackStoneMax",
        "StoneMinDura", "StoneGeneralDuraRate", "StoneAddDuraRate", "StoneAddDuraMax"}},
      {"lottery",
       {"WinLottery1Gold", "WinLottery2Gold", "WinLottery3Gold", "WinLottery4Gold", "WinLottery5Gold",
        "WinLottery6Gold", "WinLottery1Min", "WinLottery1Max", "WinLottery2Min", "WinLottery2Max", "WinLottery3Min",
        "WinLottery3Max", "WinLottery4Min", "WinLottery4Max", "WinLottery5Min", "WinLottery5Max", "WinLottery6Min",
        "WinLottery6Max", "WinLotteryRate"}},
  };
  return t;
}

// These nine need both the password system and the login lock switched on. The lock on taking
// items back is not among them, as it needs the system alone.
const std::vector<std::string> kLoginLocks = {
    "CheckBoxLockWalk",     "CheckBoxLockRun",      "CheckBoxLockHit",      "CheckBoxLockSpell",  "CheckBoxLockInObMode",
    "CheckBoxLockSendMsg",  "CheckBoxLockDealItem", "CheckBoxLockDropItem", "CheckBoxLockUseItem"};

TEST_F(FunctionConfig, TheFifteenTabsStandInOrderUnderTheLiveWarning) {
  std::vector<std::string> captions;
  // Tests further down pick tabs by index, for instance tabs[7] for the skills, so they rest on
  // the order checked here.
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
  // A Save for a tab without one is refused as a bad request, even though the tab exists.
  EXPECT_EQ(save(fn(), "marriage").status, 400);
}

TEST_F(FunctionConfig, EachTabWritesItsKeysInOrderIntoSectionSetup) {
  for (const TabKeys& t : tab_keys()) {
    SCOPED_TRACE(t.tab);
    // Removed first, each key written comes last: the section's order is the order written.
    for (const std::string& k : t.keys) ConfigIni.DeleteKey("Setup", k);
    const Reply r = save_tab(t.tab);
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_FALSE(r.body["modified"].get<bool>());
    // The keys are read back in file order, so this fails for a key that was not written as well
    // as for one written out of turn.
    EXPECT_EQ(written(t.keys), t.keys);
    const PageTab& tab = *std::find_if(fn().Schema().tabs.begin(), fn().Schema().tabs.end(),
                                       [&](const PageTab& x) { return x.id == t.tab; });
    EXPECT_EQ(tab.save_caption, "保存(&S)");
  }
}

TEST_F(FunctionConfig, WithPasswordProtectionOffItsLocksShowOffAndDisabledAndKeepTheirSettings) {
  // Config is set directly because the page itself cannot produce this state: switching the system
  // off there clears the locks. A file edited by hand can hold it.
  Config.boPasswordLockSystem = false;
  Config.boPasswordLockHumanLogin = true;
  Config.boPasswordLockGetBackItemAction = true;
  Config.boPasswordLockWalkAction = true;
  const json values = live(fn());
  EXPECT_FALSE(values["CheckBoxLockLogin"].get<bool>());
  EXPECT_FALSE(values["CheckBoxLockGetBackItem"].get<bool>());
  EXPECT_FALSE(values["CheckBoxLockWalk"].get<bool>());
  // Even sending the value already shown is refused, so a disabled control cannot be used to
  // overwrite the setting hidden behind it.
  EXPECT_EQ(set_to("CheckBoxLockWalk", false).status, 400) << "disabled";
  EXPECT_EQ(set_to("CheckBoxLockLogin", false).status, 400) << "disabled";
  ASSERT_TRUE(save(fn(), "password").body["ok"].get<bool>());
  // Save takes the values from Config and not from what the page shows, so the file gets 1
  // although the box appears unticked.
  EXPECT_EQ(file_value("PasswordLockHumanLogin"), "1");
  EXPECT_EQ(file_value("PasswordLockWalkAction"), "1");
  EXPECT_EQ(file_value("PasswordLockGetBackItemAction"), "1");
  EXPECT_TRUE(Config.boPasswordLockWalkAction);
}

TEST_F(FunctionConfig, TheLoginLockEnablesNineAndSwitchingTheSystemOffWritesFalseToAllEleven) {
  // The order matters in this test: first the system, then the login lock, and after that the
  // nine. An edit sent too early gets 400, as the next step shows.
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
  // The nine plus the two that hang directly on the system switch.
  std::vector<std::string> eleven = kLoginLocks;
  eleven.push_back("CheckBoxLockGetBackItem");
  eleven.push_back("CheckBoxLockLogin");
  for (const std::string& id : eleven) {
    EXPECT_EQ(setting(id), 0) << id;
    // The reply has to name the controls that were cleared along with the switch, since the page
    // sent a change for the switch alone and would go on showing the others ticked.
    EXPECT_EQ(off.body["changed"][id], false) << id;
  }
  ASSERT_TRUE(save(fn(), "password").body["ok"].get<bool>());
  EXPECT_EQ(file_value("PasswordLockSystem"), "0");
  EXPECT_EQ(file_value("PasswordLockDealAction"), "0");
}

TEST_F(FunctionConfig, TheErrorCountIsOneToTenAndTheKickBoxIsNeverEdited) {
  // A number out of range is accepted and moved to the nearest bound, with status 200: 0 becomes 1
  // and 11 becomes 10. Status 400 is kept for controls that cannot be edited.
  for (const auto& [sent, kept] : {std::pair{0, 1}, {5, 5}, {11, 10}}) {
    ASSERT_EQ(set_to("EditErrorPasswordCount", sent).status, 200);
    EXPECT_EQ(Config.nPasswordErrorCountLock, kept) << sent;
  }
  EXPECT_FALSE(control("EditErrorPasswordCount").typeable);
  EXPECT_TRUE(control("CheckBoxErrorCountKick").disabled);
  EXPECT_EQ(set_to("CheckBoxErrorCountKick", true).status, 400);
  // The box gets no value at all, not even false, so code that reads the live values must not
  // expect an entry for every control.
  EXPECT_FALSE(live(fn()).contains("CheckBoxErrorCountKick"));
}

TEST_F(FunctionConfig, TheEnergySwitchEnablesItsTwoBoxesAndClearsThem) {
  // The switch has to come first, as the two boxes are disabled without it.
  ASSERT_EQ(set_to("CheckBoxHungerSystem", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxHungerDecHP", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxHungerDecPower", true).status, 200);
  EXPECT_TRUE(Config.boHungerDecHP && Config.boHungerDecPower);
  ASSERT_EQ(set_to("CheckBoxHungerSystem", false).status, 200);
  // Switching off clears the dependents in Config at once, so switching on again does not bring
  // them back.
  EXPECT_FALSE(Config.boHungerSystem || Config.boHungerDecHP || Config.boHungerDecPower);
  EXPECT_EQ(set_to("CheckBoxHungerDecHP", true).status, 400);
}

TEST_F(FunctionConfig, NameColoursAreBytesShownFromThePaletteAndChangedByArrowsOnly) {
  const json schema = open(fn()).body["schema"];
  // One palette entry for each value a byte can take, so any stored colour can be looked up.
  EXPECT_EQ(schema["palette"].size(), 256u);
  for (const char* id : {"EditPKFlagNameColor", "EditPKLevel1NameColor", "EditPKLevel2NameColor",
                         "EditAllyAndGuildNameColor", "EditWarGuildNameColor", "EditInFreePKAreaNameColor"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(control(id).kind, ControlKind::Colour);
    EXPECT_FALSE(control(id).typeable);
    // Bounded to a byte, not wrapped: 300 becomes 255, whereas cutting off the high bits would
    // give 44.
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
  // The setting is in milliseconds and the box shows whole minutes, rounded down: 90000 / 60000
  // gives 1. In the other direction 2 is stored as 120000.
  EXPECT_EQ(live(fn())["EditSpiritMutinyTime"], 1);
  ASSERT_EQ(set_to("EditSpiritMutinyTime", 2).status, 200);
  EXPECT_EQ(Config.nSpiritMutinyTime, 120000);
  EXPECT_EQ(set_to("EditSpiritPowerRate", 3).status, 400) << "never enabled";
  ASSERT_TRUE(save(fn(), "spirit").body["ok"].get<bool>());
  EXPECT_EQ(file_value("SpiritMutinyTime"), "120000");
  // Though the box refuses edits, Save still writes its key, so a rate that came from the file or
  // the program is not lost.
  EXPECT_EQ(file_value("SpiritPowerRate"), "7");
  ASSERT_EQ(set_to("CheckBoxSpiritMutiny", false).status, 200);
  EXPECT_EQ(set_to("EditSpiritMutinyTime", 3).status, 400) << "disabled while prayer is off";
}

TEST_F(FunctionConfig, TheConsignmentTaxIsAPercentageAndTheCountNeverNegative) {
  struct Case {
    const char* id;
    int64_t sent, kept;
  };
  // The last case for each control leaves the value that is saved below, 35 and 2000000000, so new
  // cases belong before those. The count has no tight upper bound; the largest value tried still
  // fits a signed 32-bit integer.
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
  // Zero is raised to the lower bound of 1.
  ASSERT_EQ(set_to("EditMasterOKLevel", 0).status, 200);
  EXPECT_EQ(Config.nMasterOKLevel, 1);
  ASSERT_EQ(set_to("EditMasterOKBonusPoint", 1001).status, 200);
  EXPECT_EQ(Config.nMasterOKBonusPoint, 1000);
  ASSERT_EQ(set_to("EditItemName", "  【刻】 ").status, 200);
  // The surrounding blanks are gone from the live value already, before any Save. The page gets
  // UTF-8 while the file holds the same text in GBK.
  EXPECT_EQ(live(fn())["EditItemName"], "【刻】");
  ASSERT_TRUE(save(fn(), "itemname").body["ok"].get<bool>());
  EXPECT_EQ(file_value("ChangeUseItemName"), to_gbk("【刻】"));
}

TEST_F(FunctionConfig, RebirthAndPetColoursAreIndexedBytesAndTheirIntervalsSeconds) {
  // The third box belongs to index 2 of the array and to the key ReNewNameColor2, so number, index
  // and key must be shifted consistently.
  ASSERT_EQ(set_to("EditReNewNameColor3", 249).status, 200);
  EXPECT_EQ(Config.ReNewNameColor[2], 249);
  EXPECT_EQ(live(fn())["EditReNewNameColor3"], 249);
  ASSERT_EQ(set_to("EditMonUpgradeColor9", 300).status, 200);
  EXPECT_EQ(Config.SlaveColor[8], 255);
  Config.nReNewNameColorTime = 1500;
  EXPECT_EQ(live(fn())["EditReNewNameColorTime"], 1);
  ASSERT_TRUE(save(fn(), "renewlevel").body["ok"].get<bool>());
  // The box shows 1 for 1500 ms. Saving the shown second would write 1000 and lose half a second,
  // so the stored value is written until someone edits the box.
  EXPECT_EQ(file_value("ReNewNameColorTime"), "1500") << "kept until the box changes";
  EXPECT_EQ(file_value("ReNewNameColor2"), "249");
  // Bounded first and converted afterwards: 11 becomes 10 seconds, stored as 10000 ms.
  ASSERT_EQ(set_to("EditReNewNameColorTime", 11).status, 200);
  EXPECT_EQ(Config.nReNewNameColorTime, 10000);
  ASSERT_EQ(set_to("EditBBMonAutoChangeColorTime", 4).status, 200);
  EXPECT_EQ(Config.nBBMonAutoChangeColorTime, 4000);
}

TEST_F(FunctionConfig, TheKillCountsStepByTenAndAllEightAreSaved) {
  EXPECT_EQ(control("EditMonUpgradeKillCount1").step, 10);
  // Asking for a control that the page lacks throws, which here is the proof that there is no
  // eighth box.
  EXPECT_THROW(control("EditMonUpgradeKillCount8"), std::logic_error) << "the eighth is not shown";
  // Index 7 has no box, yet Save must write it, or a value set in the file would vanish from it.
  // The seventh box belongs to index 6, and its 10000 is cut to 9999.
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
  // Unlike the energy switch this one leaves its dependents' values alone: they are disabled, but
  // 12 and 3 are saved below.
  ASSERT_EQ(set_to("CheckBoxMasterDieMutiny", false).status, 200);
  EXPECT_EQ(set_to("EditMasterDieMutinySpeed", 4).status, 400) << "disabled while off";
  ASSERT_TRUE(save(fn(), "monupgrade").body["ok"].get<bool>());
  EXPECT_EQ(file_value("MasterDieMutinyPower"), "12");
  EXPECT_EQ(file_value("MasterDieMutinySpeed"), "3");
  // Both are zeroed so that the numbers checked afterwards can only come from the file. As 12 and
  // 3 differ, a key read into the wrong setting would show.
  Config.nMasterDieMutinyPower = Config.nMasterDieMutinySpeed = 0;
  LoadConfig();
  EXPECT_EQ(Config.nMasterDieMutinyPower, 12);
  EXPECT_EQ(Config.nMasterDieMutinySpeed, 3);
}

TEST_F(FunctionConfig, TheUpgradeDefaultsAreLiveAndUnwrittenAndTheBarsBounded) {
  ASSERT_EQ(set_to("ScrollBarUpgradeWeaponDCTwoPointRate", 150).status, 200);
  EXPECT_EQ(Config.nUpgradeWeaponDCTwoPointRate, 100);
  Config.nUPgradeWeaponGetBackTime = 1500;
  // Whole seconds, rounded down from 1500 ms.
  EXPECT_EQ(live(fn())["EditUPgradeWeaponGetBackTime"], 1);
  // The file is compared as a whole before and after, so a default written to any key would be
  // noticed.
  const std::string before = setup_file();
  const Reply d = act(fn(), {{"action", "default"}, {"tab", "upgradeweapon"}});
  ASSERT_EQ(d.status, 200);
  // The live value is in milliseconds: 3600000 is one hour.
  EXPECT_EQ(Config.nUPgradeWeaponGetBackTime, 3600000);
  EXPECT_EQ(Config.nUpgradeWeaponDCTwoPointRate, 30);
  EXPECT_EQ(Config.nUpgradeWeaponSCThreePointRate, 200);
  EXPECT_EQ(Config.nUpgradeWeaponPrice, 10000);
  EXPECT_EQ(setup_file(), before);
}

TEST_F(FunctionConfig, ALuckPointBeyondItsBarShowsAtTheEndAndIsKeptUntilMoved) {
  Config.nWeaponMakeLuckPoint2 = 12;
  // The bar ends at 10, so 12 is drawn at its end without touching the setting. A Save in that
  // state must write 12; moving the bar replaces it.
  EXPECT_EQ(live(fn())["ScrollBarWeaponMakeLuckPoint2"], 10);
  ASSERT_TRUE(save(fn(), "makeluck").body["ok"].get<bool>());
  EXPECT_EQ(file_value("WeaponMakeLuckPoint2"), "12");
  ASSERT_EQ(set_to("ScrollBarWeaponMakeLuckPoint2", 9).status, 200);
  EXPECT_EQ(Config.nWeaponMakeLuckPoint2, 9);
  const json tabs = open(fn()).body["schema"]["tabs"];
  // One comparison checks both directions: the flag is set for makeluck and clear on every other
  // tab.
  for (const json& t : tabs) EXPECT_EQ(t["saveAlways"].get<bool>(), t["id"] == "makeluck") << t["id"];
  const Reply d = act(fn(), {{"action", "default"}, {"tab", "makeluck"}});
  ASSERT_EQ(d.status, 200);
  EXPECT_EQ(Config.nWeaponMakeLuckPoint3Rate, 40);
  EXPECT_EQ(Config.nWeaponMakeUnLuckRate, 20);
}

TEST_F(FunctionConfig, TheSkillsTabHoldsFortyTwoInnerTabsAndItsNamesGoToSectionNames) {
  const PageTab& skills = fn().Schema().tabs[7];
  ASSERT_EQ(skills.id, "skill");
  ASSERT_EQ(skills.subpages.size(), 42u);
  EXPECT_EQ(skills.subpages.front(), "技能参数");
  // Three inner tabs share this caption, so a control has to refer to its inner tab by number; the
  // caption would not be unique.
  EXPECT_EQ(std::count(skills.subpages.begin(), skills.subpages.end(), "分身术"), 3);
  EXPECT_EQ(skills.subpages.back(), "彻地钉");
  std::set<int> used;
  // Collects the inner tabs that hold at least one control. With 23 of the 42 empty, 19 numbers
  // must remain.
  for (const PageControl& c : fn().Schema().controls)
    if (c.tab == "skill") used.insert(c.subpage);
  // Twenty-three inner tabs hold no control; every control of the tab stands on one.
  EXPECT_EQ(used.size(), 42u - 23u);
  EXPECT_FALSE(used.count(-1));
  EXPECT_FALSE(used.count(1)) << "攻杀剑法 is empty";

  // Removed beforehand so that a value found afterwards must have been written by this Save.
  ConfigIni.DeleteKey("Names", "BoneFamm");
  ConfigIni.DeleteKey("Names", "Dogz5");
  const Reply r = save_tab("skill", skill_values({{"EditBoneFammName", "  白骨  "}}));
  ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
  EXPECT_EQ(file_value("BoneFamm", "Names"), to_gbk("白骨")) << "stored trimmed";
  // An empty name is still written as a key with an empty value. That is different from a key that
  // is absent, for which file_value gives "?", as the next check shows.
  EXPECT_EQ(file_value("Dogz5", "Names"), "");
  EXPECT_EQ(file_value("BoneFamm"), "?") << "not in Setup";
  EXPECT_EQ(file_value("MagicPowerRate"), std::to_string(Config.nMagicPowerRate));
}

TEST_F(FunctionConfig, TheSummonGridsAreCheckedRowByRowAndWrittenWhole) {
  // The names in the grids are checked against the loaded monsters, so the world must be running
  // before a Save with filled rows can pass.
  start();
  ASSERT_NE(UserEngine, nullptr);
  // A monster of race 0 beside the sample world's.
  std::vector<TMonInfo> monsters = GameData->MonInfoList;
  TMonInfo still;
  // The name is stored in GBK like the world's own data; the page's UTF-8 input has to be
  // converted before it can match.
  still.sName = to_gbk("木桩");
  still.btRace = 0;
  monsters.push_back(still);
  // The list is copied, extended and put back whole, so the monsters used by the other cases
  // remain known.
  GameData->ReplaceMonsters(monsters);

  // Lays the rows out as the page sends them, cell = row * 4 + column: the name in the second row
  // is cell 1 * 4 + 1 = 5. Rows not given stay empty.
  const auto rows = [](std::vector<std::vector<std::string>> filled) {
    std::vector<std::string> cells(40);
    for (size_t r = 0; r < filled.size(); ++r)
      for (size_t c = 0; c < filled[r].size(); ++c) cells[r * 4 + c] = filled[r][c];
    return cells;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> cells;
    const char* message;  // empty: saved
    // The reply counts rows from 1, as below a heading, and columns from 0. The columns are the
    // player's level, the monster, the count and the monster's level.
    int row, column;
  };
  // The first empty row ends the table, which is why the nonsense in the first case's fourth row
  // does no harm. A level that is no number is treated like 0 and refused, while 0 is fine for the
  // monster's own level.
  const std::vector<Case> cases = {
      {"level 0 accepted; a row below an empty one is neither checked nor saved",
       {{"1", "鸡", "1", "0"}, {"20", " 骷髅 ", "2", "3"}, {}, {"x", "nobody", "0", "-5"}}, "", 0, 0},
      {"no such monster", {{"1", "鸡", "1", "0"}, {"20", "无名", "2", "3"}}, "怪物名称设置错误！！！", 2, 1},
      {"a monster of race 0", {{"5", "木桩", "1", "1"}}, "怪物名称设置错误！！！", 1, 1},
      {"level 0", {{"0", "鸡", "1", "1"}}, "人物等级设置错误！！！", 1, 0},
      {"a level that is no number", {{"abc", "鸡", "1", "1"}}, "人物等级设置错误！！！", 1, 0},
      {"count 0", {{"1", "鸡", "1", "1"}, {"9", "鹿", "0", "1"}}, "召唤数量设置错误！！！", 2, 2},
      {"monster level below 0", {{"1", "鸡", "1", "-1"}}, "召唤等级设置错误！！！", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Old values are put back before each case: a refused Save must leave entry 5 as it is, and a
    // successful one must clear it along with the beast table.
    Config.BoneFammArray[5] = {70, to_gbk("旧"), 9, 9};
    Config.DogzArray[0] = {1, to_gbk("鹿"), 1, 1};
    Config.sBoneFamm = "old";
    const std::string before = setup_file();
    const Reply r = save_tab("skill", skill_values({{"GridBoneFamm", rows(c.cells)}, {"EditBoneFammName", "新"}}));
    ASSERT_EQ(r.status, 200) << r.body;
    // A refusal does not undo everything: the name is already changed in Config although neither
    // the tables nor the file were touched.
    EXPECT_EQ(Config.sBoneFamm, to_gbk("新")) << "the names are taken first, whatever the checks find";
    // An empty message marks the case that is saved; the others end at the continue.
    if (*c.message) {
      EXPECT_FALSE(r.body["ok"].get<bool>());
      EXPECT_EQ(r.body["message"], c.message);
      EXPECT_EQ(r.body["title"], "错误信息");
      EXPECT_EQ(r.body["focus"], "GridBoneFamm");
      EXPECT_EQ(r.body["row"], c.row);
      EXPECT_EQ(r.body["column"], c.column);
      EXPECT_EQ(setup_file(), before);
      EXPECT_EQ(Config.BoneFammArray[5].nHumLevel, 70) << "the table is unchanged";
      continue;
    }
    ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_EQ(Config.BoneFammArray[1].sMonName, to_gbk("骷髅"));
    EXPECT_EQ(Config.BoneFammArray[1].nHumLevel, 20);
    // The fourth row was sent with "x" and "nobody", but it lies below the empty third one and is
    // stored as an empty entry.
    EXPECT_EQ(Config.BoneFammArray[3].nHumLevel, 0);
    EXPECT_EQ(Config.BoneFammArray[5].nHumLevel, 0) << "cleared";
    EXPECT_EQ(file_value("BoneFammHumLevel0"), "1");
    EXPECT_EQ(file_value("BoneFammLevel0"), "0");
    EXPECT_EQ(file_value("BoneFamm1", "Names"), to_gbk("骷髅"));
    // Unused entries are written as zeros and empty names, so entries from an earlier, longer
    // table do not survive in the file.
    for (int n = 2; n < 10; ++n) {
      EXPECT_EQ(file_value("BoneFammHumLevel" + std::to_string(n)), "0") << n;
      EXPECT_EQ(file_value("BoneFammCount" + std::to_string(n)), "0") << n;
      EXPECT_EQ(file_value("BoneFamm" + std::to_string(n), "Names"), "") << n;
    }
    EXPECT_EQ(file_value("DogzHumLevel0"), "0") << "the beast grid sent empty";
    // Shown again down to the first entry of level 0.
    const json shown = r.body["values"]["GridBoneFamm"];
    // Cells 4 and 5 are the start of the second row, with the name now trimmed. Cell 12 starts the
    // fourth row, which comes back empty.
    EXPECT_EQ(shown[4], "20");
    EXPECT_EQ(shown[5], "骷髅");
    EXPECT_EQ(shown[12], "");
  }
}

TEST_F(FunctionConfig, AnEmptyCloneNameRefusesTheSaveBeforeAnyKeyIsWritten) {
  // The name is required when the clone does not take its master's, so this box must be off for
  // the refusal to occur.
  ASSERT_EQ(set_to("CheckBoxMasterName", false).status, 200);
  ASSERT_EQ(set_to("EditCopyHumName", "").status, 200);
  EXPECT_EQ(Config.sCopyHumName, "") << "stored at once";
  ASSERT_EQ(set_to("ScrollBarMakeMineHitRate", 7).status, 200);  // any change
  // Taken after the edits and compared after the Save. The check on the name must therefore come
  // before the first write; a later one would leave the file half updated.
  const std::string before = setup_file();
  const Reply refused = save_tab("skill");
  EXPECT_FALSE(refused.body["ok"].get<bool>());
  EXPECT_EQ(refused.body["message"], "分身人物名称不能为空！！！");
  EXPECT_EQ(refused.body["focus"], "EditCopyHumName");
  EXPECT_EQ(setup_file(), before) << "neither the tables nor the skills are written";

  // A name of blanks is kept as typed and passes; so does an empty name under the master's.
  ASSERT_EQ(set_to("EditCopyHumName", "  ").status, 200);
  EXPECT_EQ(Config.sCopyHumName, "  ");
  // The check asks for a non-empty string and does not trim, so two blanks pass here, unlike the
  // engraving prefix, which is stored trimmed.
  ASSERT_TRUE(save_tab("skill").body["ok"].get<bool>());
  EXPECT_EQ(file_value("AddMasterName"), "0");
  ASSERT_EQ(set_to("EditCopyHumName", "").status, 200);
  ASSERT_EQ(set_to("CheckBoxMasterName", true).status, 200);
  ASSERT_TRUE(save_tab("skill").body["ok"].get<bool>());
  EXPECT_EQ(file_value("CopyHumName"), "");
}

TEST_F(FunctionConfig, ThePullAndRecallBoxesEnableTheirDependentsWithoutClearingThem) {
  // Each tuple names the switch, the box that depends on it, and the live setting behind that box.
  // Reading through the pointer shows the state after the switch has gone off.
  for (const auto& [head, dependent, flag] :
       {std::tuple{"CheckBoxPullPlayObject", "CheckBoxPullCrossInSafeZone", &Config.boPullCrossInSafeZone},
        std::tuple{"CheckBoxAllowReCallMobOtherHum", "CheckBoxNeedLevelHighTarget", &Config.boNeedLevelHighTarget}}) {
    SCOPED_TRACE(head);
    ASSERT_EQ(set_to(head, true).status, 200);
    ASSERT_EQ(set_to(dependent, true).status, 200);
    ASSERT_EQ(set_to(head, false).status, 200);
    // The opposite of the energy and password switches, which write false to their dependents.
    // Which of the two applies is a property of the individual switch.
    EXPECT_TRUE(*flag) << "left as it was";
    EXPECT_EQ(set_to(dependent, false).status, 400) << "disabled";
  }
  // Bounded at 100, while the attack time below takes even a negative number as it is.
  ASSERT_EQ(set_to("SpinEditSkill39Sec", 101).status, 200);
  EXPECT_EQ(Config.nMagicDedingUseTime, 100);
  ASSERT_EQ(set_to("SpinEditWarrorAttackTime", -20).status, 200);
  EXPECT_EQ(Config.nWarrorAttackTime, -20) << "no bounds";
  ASSERT_EQ(set_to("EditBagItems2", " 金创药 ").status, 200);
  EXPECT_EQ(Config.sCopyHumBagItems2, to_gbk("金创药"));
}

// Moves of the banded bars from the default bands: the stored keys and the boxes.
TEST_F(FunctionConfig, MovingABandShiftsItsNeighbours) {
  struct Case {
    const char* bar;
    int64_t to;
    // What a move must leave in Config, by key; boxes holds the texts shown for the bands and
    // bounds the limits of the bars, both from the reply.
    std::vector<std::pair<std::string, int32_t>> keys;
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::tuple<std::string, int64_t, int64_t>> bounds;  // bar, min, max
  };
  // Neighbouring bands touch and must not overlap. Moving silver's end to 30 puts the start of the
  // steel band at 31, keeps steel's bar from going below 31 and gold's from going above 29. The
  // bands of the lottery follow the same pattern with the numbers falling: raising the end of band
  // 3 to 16160 moves the start of band 2 to 16161.
  const std::vector<Case> cases = {
      {"ScrollBarSilverStoneMax", 30, {{"SilverStoneMax", 30}, {"SteelStoneMin", 31}, {"GoldStoneMax", 2}},
       {{"ScrollBarSilverStoneMax", "3-30"}, {"ScrollBarSteelStoneMax", "31-45"}},
       {{"ScrollBarSteelStoneMax", 31, 56}, {"ScrollBarGoldStoneMax", 1, 29}}},
      // Up to the factor's value: the factor can then not go below it.
      {"ScrollBarBlackStoneMax", 120, {{"BlackStoneMax", 120}, {"StoneTypeRate", 120}},
       {{"ScrollBarBlackStoneMax", "46-120"}, {"ScrollBarStoneTypeRate", "120"}},
       {{"ScrollBarStoneTypeRate", 120, 500}, {"ScrollBarSteelStoneMax", 20, 119}}},
      // Gold up to silver's value as the page opened: silver is pushed one up, and iron's start.
      {"ScrollBarGoldStoneMax", 20, {{"GoldStoneMax", 20}, {"SilverStoneMin", 21}, {"SilverStoneMax", 21}, {"SteelStoneMin", 22}},
       {{"ScrollBarGoldStoneMax", "1-20"}, {"ScrollBarSilverStoneMax", "21-21"}, {"ScrollBarSteelStoneMax", "22-45"}},
       {{"ScrollBarSilverStoneMax", 21, 45}}},
      {"ScrollBarWinLottery3Max", 16160, {{"WinLottery3Max", 16160}, {"WinLottery2Min", 16161}, {"WinLottery4Max", 16149}},
       {{"ScrollBarWinLottery3Max", "16150-16160"}, {"ScrollBarWinLottery2Max", "16161-16179"}},
       {{"ScrollBarWinLottery2Max", 16161, 16185}, {"ScrollBarWinLottery4Max", 16000, 16169}}},
      // Bar 6 closes the gap below band 5.
      {"ScrollBarWinLottery6Max", 9000, {{"WinLottery6Max", 9000}, {"WinLottery5Min", 9001}},
       {{"ScrollBarWinLottery6Max", "1-9000"}, {"ScrollBarWinLottery5Max", "9001-15999"}}, {}},
      // The first prize's bar narrows the second's and holds the factor above it.
      {"ScrollBarWinLottery1Max", 16182, {{"WinLottery1Max", 16182}},
       {{"ScrollBarWinLottery1Max", "16180-16182"}},
       {{"ScrollBarWinLottery2Max", 16170, 16181}, {"ScrollBarWinLotteryRate", 16182, 100000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    // Each case is worked out from the default bands, so the effect of the previous move has to be
    // removed first.
    ResetConfigToDefaults();
    const Reply r = move(c.bar, c.to);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_TRUE(r.body["modified"].get<bool>());
    // Looks the setting up by its key and reads it from Config, since a move takes effect at once
    // and nothing has been saved.
    for (const auto& [key, v] : c.keys) EXPECT_EQ(SettingRow(SetupKey("Setup", key)).field.get_int(Config), v) << key;
    for (const auto& [bar, box] : c.boxes) EXPECT_EQ(r.body["bars"][bar]["box"], box) << bar;
    for (const auto& [bar, min, max] : c.bounds) {
      EXPECT_EQ(r.body["bars"][bar]["min"], min) << bar;
      EXPECT_EQ(r.body["bars"][bar]["max"], max) << bar;
    }
    // The moved bar itself is reported too, with the position that was accepted.
    EXPECT_EQ(r.body["changed"][c.bar], c.to);
  }
  // The factor cannot pass below the black-iron band once that reached it.
  ResetConfigToDefaults();
  const Reply up = move("ScrollBarBlackStoneMax", 120);
  // The bars of the first reply go along, because this move starts from the state that reply left.
  // Asked for 60, the factor stays at 120, the end of the black band.
  const Reply down = move("ScrollBarStoneTypeRate", 60, up.body["bars"]);
  EXPECT_EQ(down.body["bars"]["ScrollBarStoneTypeRate"]["pos"], 120);
  EXPECT_EQ(Config.nStoneTypeRate, 120);
  // A state no page holds is refused and changes nothing.
  json bad = open(fn()).body["bars"];
  // The position is checked even though this is the very bar being moved and its new place would
  // be valid.
  bad["ScrollBarGoldStoneMax"]["pos"] = 400;
  EXPECT_EQ(move("ScrollBarGoldStoneMax", 5, bad).status, 400);
  // The move concerns silver, but a missing neighbour is enough to refuse it: the bands are worked
  // out together.
  bad.erase("ScrollBarGoldStoneMax");
  EXPECT_EQ(move("ScrollBarSilverStoneMax", 25, bad).status, 400);
  // Still at the default set by the last reset, so the refused moves did not apply even in part.
  EXPECT_EQ(Config.nSilverStoneMax, 20);
}

TEST_F(FunctionConfig, TheBandDefaultsComeBackLiveAndOnlyAChangeMarksThePage) {
  ASSERT_EQ(move("ScrollBarSilverStoneMax", 30).status, 200);
  // Changed directly, next to a band moved through the page, so the defaults must restore the
  // scalar settings of the tab as well as the bars.
  Config.nStoneTypeRateMin = 70;
  Config.nStoneMinDura = 5000;
  const std::string before = setup_file();
  const Reply d = act(fn(), {{"action", "default"}, {"tab", "makemine"}});
  ASSERT_EQ(d.status, 200);
  EXPECT_TRUE(d.body["modified"].get<bool>());
  EXPECT_EQ(Config.nSilverStoneMax, 20);
  EXPECT_EQ(Config.nSteelStoneMin, 21);
  EXPECT_EQ(Config.nStoneTypeRateMin, 56);
  EXPECT_EQ(Config.nStoneMinDura, 3000);
  // The box shows the stored 3000 divided by 1000.
  EXPECT_EQ(d.body["values"]["EditStoneMinDura"], 3) << "thousandths";
  EXPECT_EQ(d.body["bars"]["ScrollBarSteelStoneMax"]["box"], "21-45");
  // The defaults change Config alone; they reach the file with the next Save.
  EXPECT_EQ(setup_file(), before);
  // Again, with everything at its default: nothing changes, nothing is marked.
  EXPECT_FALSE(act(fn(), {{"action", "default"}, {"tab", "makemine"}}).body["modified"].get<bool>());
  // No setting of this tab was touched since the start, so its defaults change nothing and must
  // not mark the page either.
  EXPECT_FALSE(act(fn(), {{"action", "default"}, {"tab", "upgradeweapon"}}).body["modified"].get<bool>());
  // Written past the page, so the page cannot know of an edit. It is marked all the same, because
  // the defaults are compared with the live values.
  Config.nWinLottery3Gold = 7;
  Config.nWinLottery6Min = 2;
  const Reply lottery = act(fn(), {{"action", "default"}, {"tab", "lottery"}});
  EXPECT_TRUE(lottery.body["modified"].get<bool>());
  EXPECT_EQ(Config.nWinLottery3Gold, 100000);
  EXPECT_EQ(Config.nWinLottery6Min, 1);
}

TEST_F(FunctionConfig, ThePrizesStepBy500AndOnlyTheLotterySaveClosesThePage) {
  EXPECT_EQ(control("EditWinLottery4Gold").step, 500);
  EXPECT_EQ(control("EditWinLottery4Gold").form, HandlerForm::EmptyToZero);
  ASSERT_EQ(set_to("EditWinLottery4Gold", 0).status, 200);
  // Zero is raised to 1, the lowest prize that can be set.
  EXPECT_EQ(Config.nWinLottery4Gold, 1);
  ASSERT_EQ(set_to("EditStoneGeneralDuraRate", 5).status, 200);
  // This box counts in thousands, 5 giving 5000, while the similarly named one below stores the
  // number unscaled. The factor belongs to the individual control and cannot be told from its
  // name.
  EXPECT_EQ(Config.nStoneGeneralDuraRate, 5000);
  ASSERT_EQ(set_to("EditStoneAddDuraRate", 5).status, 200);
  EXPECT_EQ(Config.nStoneAddDuraRate, 5) << "stored as shown";
  const json tabs = open(fn()).body["schema"]["tabs"];
  // Set for the lottery and clear on every other tab, which a single comparison covers.
  for (const json& t : tabs) EXPECT_EQ(t["saveCloses"].get<bool>(), t["id"] == "lottery") << t["id"];
}

}  // namespace
