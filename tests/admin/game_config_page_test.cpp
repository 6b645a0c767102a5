// The game parameter page through its table, on a scratch copy of the sample world: each tab
// writes its keys in its order into its file and section, flags in the form their keys are read
// by, times in milliseconds; live writes are bounded; the deferred values (the version date, the
// experience grid, the three map names) are checked first and change nothing when refused; the
// experience plans; the enabling rules of the switches; the character and text settings.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "admin/config_page_fixture.h"
#include "admin/config_pages.h"
#include "admin/page_keys.h"
#include "platform/gbk.h"
#include "shared/config_files.h"
#include "shared/exp_tables.h"
#include "shared/game_commands.h"
#include "shared/palette.h"

using nlohmann::json;

namespace {

// Drives one configuration page the way its client does: a test sends a set, save or default
// action, then compares three places that can disagree, namely the reply, the live globals such as
// Config, and the ini files on disk. A set is expected to reach the live value at once and the
// file not until Save, except for deferred fields, which go live on Save too. Tests also write
// Config directly to create states the page itself would refuse. Cases inside one test share that
// state, so their order matters.
class GameConfig : public ConfigPageTest {
protected:
  // The page is looked up on first use and the pointer kept, so all calls in a test reach the same
  // page and its modified state carries over from one action to the next. The pointer doesn't own
  // the page.
  ConfigPage& game() {
    if (!game_) game_ = &page(GameConfigSchema());
    return *game_;
  }
  // Returns a reference into the schema's own list. An unknown id throws, so a mistyped control
  // name fails the test with that name instead of comparing against nothing.
  const PageControl& control(const std::string& id) {
    for (const PageControl& c : game().Schema().controls)
      if (c.id == id) return c;
    throw std::logic_error("no control " + id);
  }
  // Reads the live value through the settings table, not through the page, so the result is in the
  // stored unit: 180 minutes in EditCastleWarTime comes back as 10800000. It works just for
  // settings that can be read as an integer.
  int64_t setting(const std::string& id) { return SettingRow(control(id).setting).field.get_int(Config); }
  Reply set_to(const std::string& id, const json& value) { return act(game(), set(id, value)); }
  // The keys of the section that are among the wanted ones, in the file's order.
  static std::vector<std::string> written(ConfigFile file, const std::string& section,
                                          const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    // The result follows the file, not the wanted list. Comparing it with the wanted list
    // therefore fails on a missing key as well as on a swapped pair, while keys of the same
    // section that belong to other tabs are skipped.
    for (const std::string& k : IniFor(file).ReadSection(section))
      if (std::find(wanted.begin(), wanted.end(), k) != wanted.end()) out.push_back(k);
    return out;
  }
  // A tab with deferred fields has to send their values along with the save, here the current ones
  // overlaid with the changes; other tabs send null, and changes passed for them would have no
  // effect. The tab must be an id found in the schema.
  Reply save_tab(const std::string& tab, const std::map<std::string, json>& changes = {}) {
    const PageTab& t = *std::find_if(game().Schema().tabs.begin(), game().Schema().tabs.end(),
                                     [&](const PageTab& x) { return x.id == tab; });
    return save(game(), tab, t.deferred ? tab_values(game(), tab, changes) : json(nullptr));
  }
  std::string read(ConfigFile file, const char* section, const std::string& key) {
    // The "?" default makes an absent key differ from a stored "0" or empty text, so an
    // expectation of "0" can't pass just because nothing was written.
    return IniFor(file).ReadString(section, key, "?");
  }

private:
  ConfigPage* game_ = nullptr;
};

// Key names count from 1 while the table is indexed from 0: Level1 belongs to NeedExps[0] and
// Level1000 to NeedExps[999].
std::vector<std::string> levels() {
  std::vector<std::string> out;
  for (int i = 1; i <= kExpTableLevels; ++i) out.push_back("Level" + std::to_string(i));
  return out;
}

// The first list is taken by value and extended, so neither argument of the caller changes. The
// exp tab uses it to put the Level keys between its leading and trailing keys.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What each tab's Save writes, per file and section, in order.
struct Written {
  ConfigFile file;
  const char* section;
  std::vector<std::string> keys;
};
struct TabKeys {
  const char* tab;
  std::vector<Written> sections;
};

// The expected keys are spelled out here and not derived from the schema, so an unintended change
// of the page's table shows up as a failed comparison. A new setting on a tab needs its key added
// at the place where Save writes it.
const std::vector<TabKeys>& tab_keys() {
  // Spellings such as DiableHumanRun and MaxSitDonwMsgCount are the keys as they stand in the
  // file; changing the spelling here would make the order test fail.
  static const std::vector<TabKeys> t = {
      {"general",
       {{ConfigFile::Setup, "Setup",
         {"SoftVersionDate", "ConsoleShowUserCountTime", "ShowLineNoticeTime", "LineNoticeColor", "ShowMakeItemMsg",
          "ShowExceptionMsg", "SendOnlineCount", "SendOnlineCountRate", "SendOnlineTime", "MonsterPowerRate",
          "ItemsPowerRate", "ItemsACPowerRate", "CanOldClientLogon"}},
        {ConfigFile::Setup, "Server", {"ViewHackMessage", "ViewAdmissionFailure"}},
        {ConfigFile::String, "String", {"LineNoticePreFix"}}}},
      {"option0",
       {{ConfigFile::Setup, "Server",
         {"TestServer", "TestLevel", "TestGold", "TestServerUserLimit", "ServiceMode", "NonPKServer", "VentureServer",
          "UserFull"}},
        {ConfigFile::Setup, "Setup",
         {"StartPermission", "HumanMaxGold", "HumanTryModeMaxGold", "TryModeLevel", "TryModeUseStorage",
          "GroupMembersMax", "LimitMinOrderLevel"}}}},
      {"coords",
       {{ConfigFile::Setup, "Setup",
         {"SafeZoneSize", "StartPointSize", "RedHomeMap", "RedHomeX", "RedHomeY", "RedDieHomeMap", "RedDieHomeX",
          "RedDieHomeY", "HomeMap", "HomeX", "HomeY"}}}},
      {"pk",
       {{ConfigFile::Setup, "Setup",
         {"DecPkPointTime", "DecPkPointCount", "PKFlagTime", "KillHumanAddPKPoint", "KillHumanDecLuckPoint",
          "KillHumanWinLevel", "KilledLostLevel", "KillHumanWinLevelPoint", "KilledLostLevelPoint", "KillHumanWinExp",
          "KilledLostExp", "KillHumanWinExpPoint", "KillHumanLostExpPoint", "HumanLevelDiffer", "PKProtect",
          "PKProtectLevel", "RedPKProtectLevel"}}}},
      {"option3",
       {{ConfigFile::Setup, "Setup",
         {"DiableHumanRun", "RunHuman", "RunMon", "RunNpc", "RunGuard", "WarDisableHumanRun", "GMRunAll",
          "SafeAreaLimitedRun", "TryDealTime", "DealOKTime", "CanNotGetBackDeal", "DisableDeal", "ControlDropItem",
          "InSafeDisableDrop", "CanDropGold", "CanDropPrice", "DecLightItemDrugTime", "PosionDecHealthTime",
          "PosionDamagarmor"}}}},
      {"speed",
       {{ConfigFile::Setup, "Setup",
         {"HitIntervalTime", "MagicHitIntervalTime", "RunIntervalTime", "WalkIntervalTime", "TurnIntervalTime",
          "ItemSpeedTime", "MaxHitMsgCount", "MaxSpellMsgCount", "MaxRunMsgCount", "MaxWalkMsgCount",
          "MaxTurnMsgCount", "MaxSitDonwMsgCount", "MaxDigUpMsgCount", "OverSpeedKickCount", "KickOverSpeed",
          "SpellSendUpdateMsg", "ActionSendActionMsg", "DropOverSpeed", "DisableStruck", "DisableSelfStruck",
          "StruckTime", "SpeedControlMode"}}}},
      {"status", {{ConfigFile::Setup, "Setup", {"ParalyCanRun", "ParalyCanWalk", "ParalyCanHit", "ParalyCanSpell"}}}},
      {"exp",
       {{ConfigFile::Setup, "Exp",
         concat(concat({"KillMonExpMultiple", "HighLevelKillMonFixExp", "HighLevelGroupFixExp"}, levels()),
                {"UseFixExp", "BaseExp", "AddExp", "LimitExpLevel", "LimitExpValue"})}}},
      {"castle",
       {{ConfigFile::Setup, "Setup",
         {"RepairDoor", "RepairWall", "HireArcher", "HireGuard", "CastleGoldMax", "CastleOneDayGold", "CastleName",
          "CastleHomeMap", "CastleHomeX", "CastleHomeY", "CastleWarRangeX", "CastleWarRangeY", "CastleTaxRate",
          "CastleGetAllNpcTax", "CastleMemberPriceRate"}}}},
      {"msg",
       {{ConfigFile::Setup, "Setup",
         {"SayMsgMaxLen", "SayMsgTime", "SayMsgCount", "DisableSayMsgTime", "SayRedMsgMaxLen", "ShutRedMsgShowGMName",
          "CanShoutMsgLevel", "ShowPreFixMsg"}},
        {ConfigFile::Command, "Command", {"GMRedMsgCmd"}}}},
      {"colour",
       {{ConfigFile::Setup, "Setup",
         {"HearMsgFColor", "HearMsgBColor", "WhisperMsgFColor", "WhisperMsgBColor", "GMWhisperMsgFColor",
          "GMWhisperMsgBColor", "CryMsgFColor", "CryMsgBColor", "GreenMsgFColor", "GreenMsgBColor", "BlueMsgFColor",
          "BlueMsgBColor", "RedMsgFColor", "RedMsgBColor", "GuildMsgFColor", "GuildMsgBColor", "GroupMsgFColor",
          "GroupMsgBColor", "CustMsgFColor", "CustMsgBColor"}}}},
      {"time",
       {{ConfigFile::Setup, "Setup",
         {"StartCastleWarDays", "StartCastlewarTime", "ShowCastleWarEndMsgTime", "CastleWarTime", "GetCastleTime",
          "GuildWarTime", "SaveHumanRcdTime", "HumanFreeDelayTime", "MakeGhostTime", "ClearDropOnFloorItemTime",
          "FloorItemCanPickUpTime"}}}},
      {"price",
       {{ConfigFile::Setup, "Setup", {"BuildGuild", "MakeDurg", "GuildWarFee", "SuperRepairPriceRate", "RepairItemDecDura"}}}},
      {"die",
       {{ConfigFile::Setup, "Setup",
         {"DieScatterBag", "DieScatterBagRate", "DieRedScatterBagAll", "DieDropUseItemRate", "DieRedDropUseItemRate",
          "DieDropGold", "KillByHumanDropUseItem", "KillByMonstDropUseItem"}}}},
  };
  return t;
}

// ---- Per tab, from the table ----

TEST_F(GameConfig, TheFourteenTabsStandInOrderAndTheTableIsAccepted) {
  std::vector<std::string> captions;
  for (const PageTab& t : game().Schema().tabs) {
    captions.push_back(t.caption);
    EXPECT_EQ(t.save_caption, "保存(&S)");
  }
  // Captions are compared as one list, so a moved, renamed, missing or extra tab fails here.
  EXPECT_EQ(captions, (std::vector<std::string>{"环境设置", "游戏选项(1)", "座标范围", "PK控制", "游戏选项(4)", "游戏速度",
                                                "状态控制", "升级经验", "城堡参数", "信息控制", "文字颜色", "时间控制",
                                                "价格费用", "人物死亡"}));
  const json opened = open(game()).body;
  // Opening must not count as an edit: a page that has just been opened reports itself unmodified.
  EXPECT_FALSE(opened["modified"].get<bool>());
  EXPECT_TRUE(opened["schema"]["guardTabs"].get<bool>());
  EXPECT_EQ(opened["schema"]["footer"], page_texts::kLiveWarning);
  // The per-tab key test walks tab_keys(), so a tab missing from that list would go untested
  // there. This size check catches a tab added to the schema without its keys.
  EXPECT_EQ(tab_keys().size(), game().Schema().tabs.size());
}

TEST_F(GameConfig, EachTabWritesItsKeysInOrderIntoItsFileAndSection) {
  for (const TabKeys& t : tab_keys()) {
    SCOPED_TRACE(t.tab);
    // Removed first, each key written comes last: the section's order is the order written.
    for (const Written& w : t.sections)
      for (const std::string& k : w.keys) IniFor(w.file).DeleteKey(w.section, k);
    // Nothing is changed before the save, so the deleted keys can return only if Save writes the
    // tab's whole set of values and not just the edited ones.
    const Reply r = save_tab(t.tab);
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_FALSE(r.body["modified"].get<bool>());
    // Each section is compared on its own. For the general tab this checks the order within Setup,
    // Server and String, but not which of the three is written first.
    for (const Written& w : t.sections) EXPECT_EQ(written(w.file, w.section, w.keys), w.keys) << w.section;
  }
}

TEST_F(GameConfig, EveryFlagIsWrittenInTheFormItsKeyIsReadBy) {
  // Both states are needed: with ticks alone, a flag stuck at its on form would pass.
  for (const bool tick : {true, false}) {
    // Ticked in table order (a switch before the boxes it enables), unticked the other way.
    std::vector<const PageControl*> boxes;
    for (const PageControl& c : game().Schema().controls)
      if (c.kind == ControlKind::Check && c.form == HandlerForm::Flag) boxes.push_back(&c);
    // Clearing a master first would disable its dependents, and their own set would then be
    // refused with 400. CheckBoxRunMon, for one, can't be set once CheckBoxDisHumRun is unticked.
    if (!tick) std::reverse(boxes.begin(), boxes.end());
    for (const PageControl* c : boxes) {
      SCOPED_TRACE(c->id);
      ASSERT_EQ(set_to(c->id, tick).status, 200);
      // The save runs once per box, so the value read next is the one this box has just produced
      // and not the result of a later box.
      ASSERT_TRUE(save_tab(c->tab).body["ok"].get<bool>());
      // An inverted box stores the opposite of its tick: ticked (true) with inverted (true) gives
      // on = false, so the file must hold the off form.
      const bool on = tick != c->inverted;
      // Flags in the Server section of the Setup file are expected as the words TRUE and FALSE,
      // flags elsewhere as 1 and 0. Moving a flag to or from that section thus changes its written
      // form too.
      const bool words = c->setting.file == ConfigFile::Setup && c->setting.section == "Server";
      EXPECT_EQ(read(c->setting.file, c->setting.section.c_str(), c->setting.key),
                words ? (on ? "TRUE" : "FALSE") : (on ? "1" : "0"));
    }
  }
}

TEST_F(GameConfig, EveryNumberIsBoundedLiveAndSavedInTheSettingsUnit) {
  // Every switch on, so that every field is enabled.
  for (const char* id : {"CheckBoxSendOnlineCount", "CheckBoxTestServer", "CheckBoxKickOverSpeed",
                         "CheckBoxKillHumanWinLevel", "CheckBoxKilledLostLevel", "CheckBoxKillHumanWinExp",
                         "CheckBoxKilledLostExp", "CheckBoxPKProtect"})
    ASSERT_EQ(set_to(id, true).status, 200) << id;
  // These two work the other way round: ticked, they disable fields such as EditStruckTime and
  // EditBaseExp, so they have to be off here.
  for (const char* id : {"CheckBoxDisableStruck", "CheckBoxUseFixExp"}) ASSERT_EQ(set_to(id, false).status, 200) << id;
  for (const PageControl& c : game().Schema().controls) {
    const bool numeric = c.kind == ControlKind::Spin || c.kind == ControlKind::Colour || c.kind == ControlKind::Scroll;
    // Controls that are disabled outright would answer 400 to a set, and page-only ones aren't
    // covered by this check of stored values.
    if (!numeric || c.form == HandlerForm::PageOnly || c.disabled) continue;
    SCOPED_TRACE(c.id);
    const std::string before = setup_file();
    // One past either end must be held at that end, not refused. The in-range value comes last
    // because it is the one left live for the save below; it also proves that a legal value passes
    // through unchanged.
    for (const auto& [sent, shown] : {std::pair{c.max + 1, c.max}, std::pair{c.min - 1, c.min},
                                      std::pair{c.min + 1, c.min + 1}}) {
      const Reply r = set_to(c.id, sent);
      ASSERT_EQ(r.status, 200) << r.body;
      EXPECT_TRUE(r.body["modified"].get<bool>());
      const int64_t most = std::numeric_limits<int32_t>::max();
      // The product is formed in 64 bits and then held at the largest 32-bit value, so a large
      // time can't wrap to a negative one. A scale of 60000 reaches that limit at 35792.
      EXPECT_EQ(setting(c.id), std::min(shown * c.scale, most));
    }
    EXPECT_EQ(setup_file(), before) << "nothing is written before Save";
    ASSERT_TRUE(save_tab(c.tab).body["ok"].get<bool>());
    // The expected text is in the stored unit: with a least value of 1 and a scale of 1000, the
    // last set of 2 must be saved as "2000".
    EXPECT_EQ(read(c.setting.file, c.setting.section.c_str(), c.setting.key), std::to_string((c.min + 1) * c.scale));
  }
}

// ---- 游戏速度 and 状态控制 ----

TEST_F(GameConfig, TheSpeedDefaultsAreLiveAndLeaveTheSitDownCountAlone) {
  // The 7 is a marker: the defaults must not touch this count, so it has to differ from the 1 that
  // the other message counts receive. The three values below likewise start away from their
  // defaults, so that a reset which did nothing would be noticed.
  Config.nMaxSitDonwMsgCount = 7;
  Config.nHitIntervalTime = 1990;
  Config.boKickOverSpeed = false;
  Config.btSpeedControlMode = 1;
  const std::string before = setup_file();
  const Reply r = act(game(), {{"action", "default"}, {"tab", "speed"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(r.body["modified"].get<bool>());
  // MaxSitDonwMsgCount stands here with its marker 7, not with a default; the other entries are
  // what the default action must set.
  const std::map<std::string, int64_t> defaults = {
      {"HitIntervalTime", 850}, {"MagicHitIntervalTime", 1350}, {"RunIntervalTime", 600}, {"WalkIntervalTime", 600},
      {"TurnIntervalTime", 600}, {"MaxHitMsgCount", 1}, {"MaxSpellMsgCount", 1}, {"MaxRunMsgCount", 1},
      {"MaxWalkMsgCount", 1}, {"MaxTurnMsgCount", 1}, {"MaxDigUpMsgCount", 1}, {"OverSpeedKickCount", 2},
      {"DropOverSpeed", 200}, {"KickOverSpeed", 1}, {"ItemSpeedTime", 25}, {"DisableStruck", 0},
      {"DisableSelfStruck", 0}, {"StruckTime", 300}, {"SpellSendUpdateMsg", 1}, {"ActionSendActionMsg", 1},
      {"SpeedControlMode", 0}, {"MaxSitDonwMsgCount", 7}};
  for (const auto& [key, value] : defaults)
    EXPECT_EQ(SettingRow(SetupKey("Setup", key)).field.get_int(Config), value) << key;
  // The reply has to carry the new values as well, since the page's fields would otherwise go on
  // showing the old 1990.
  EXPECT_EQ(r.body["values"]["EditHitIntervalTime"], 850);
  EXPECT_EQ(setup_file(), before) << "Default writes nothing";
  ASSERT_TRUE(save_tab("speed").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "MaxSitDonwMsgCount"), "7");
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "HitIntervalTime"), "850");
}

TEST_F(GameConfig, TheSpeedSwitchesDisableTheirFieldsAndTheValuesAreStillSaved) {
  // Both values are put straight into Config so that they are known before the switches disable
  // their fields.
  Config.nOverSpeedKickCount = 9;
  Config.nStruckTime = 444;
  ASSERT_EQ(set_to("CheckBoxKickOverSpeed", false).status, 200);
  ASSERT_EQ(set_to("CheckBoxDisableStruck", true).status, 200);
  EXPECT_EQ(set_to("EditOverSpeedKickCount", 3).status, 400) << "disabled while the box is unticked";
  EXPECT_EQ(set_to("EditStruckTime", 50).status, 400) << "disabled while no stagger is ticked";
  EXPECT_EQ(set_to("EditDigUpIntervalTime", 100).status, 400) << "never editable";
  // Disabling a field blocks edits but doesn't drop its value: the save still writes 9 and 444
  // from Config.
  ASSERT_TRUE(save_tab("speed").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "OverSpeedKickCount"), "9");
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "StruckTime"), "444");
  // The radio pair stores which one is picked; the action-speed button names its page.
  ASSERT_EQ(set_to("RadioSpeedControlMode", 1).status, 200);
  EXPECT_EQ(Config.btSpeedControlMode, 1);
  EXPECT_EQ(control("ButtonActionSpeedConfig").opens, kActionSpeedPage);
  // The button only names another page and holds no value, so a set on it is refused.
  EXPECT_EQ(set_to("ButtonActionSpeedConfig", 1).status, 400);
}

// ---- 环境设置 and 游戏选项(1) ----

TEST_F(GameConfig, TheVersionDateIsCheckedBySaveAndOnlySaveAppliesIt) {
  Config.nSoftVersionDate = 20020522;
  struct Case {
    const char* text;
    int64_t stored;  // -1: refused
  };
  // "020522" is read as decimal with its leading zero dropped, giving 20522, and " 20240101 "
  // loses its blanks. Letters, a negative number, empty text and blanks alone are refused.
  for (const Case& c : {Case{"abc", -1}, Case{"-1", -1}, Case{"", -1}, Case{"   ", -1}, Case{"020522", 20522},
                        Case{" 20240101 ", 20240101}}) {
    SCOPED_TRACE(c.text);
    // The snapshots are taken anew for each case, because an accepted case changes what the next
    // one has to start from.
    const json before = live(game());
    const std::string file = setup_file();
    // This tab also writes into String.ini, so a refused date must leave that file untouched as
    // well as the Setup file.
    const std::string strings = dir.read("String.ini");
    // A change of the field itself stores nothing.
    ASSERT_EQ(set_to("EditSoftVersionDate", c.text).status, 200);
    EXPECT_EQ(live(game()), before);
    const Reply r = save_tab("general", {{"EditSoftVersionDate", c.text}});
    // A value that fails its check is not a malformed request: the status stays 200, while ok is
    // false and the message, title and focus tell the page what to show.
    ASSERT_EQ(r.status, 200) << r.body;
    if (c.stored < 0) {
      EXPECT_FALSE(r.body["ok"].get<bool>());
      EXPECT_EQ(r.body["message"], "客户端版号设置错误！！！");
      EXPECT_EQ(r.body["title"], "错误信息");
      EXPECT_EQ(r.body["focus"], "EditSoftVersionDate");
      EXPECT_EQ(live(game()), before);
      EXPECT_EQ(setup_file(), file);
      EXPECT_EQ(dir.read("String.ini"), strings);
    } else {
      EXPECT_TRUE(r.body["ok"].get<bool>()) << r.body;
      EXPECT_EQ(Config.nSoftVersionDate, c.stored);
      EXPECT_EQ(read(ConfigFile::Setup, "Setup", "SoftVersionDate"), std::to_string(c.stored));
      // The field is sent back in its stored form, so a typed "020522" turns into "20522" on the
      // page.
      EXPECT_EQ(r.body["values"]["EditSoftVersionDate"], std::to_string(c.stored));
    }
  }
}

TEST_F(GameConfig, TheNoticePrefixIsTrimmedLimitedAndSavedIntoTheStringFile) {
  ASSERT_EQ(set_to("EditLineNoticePreFix", "  【通告】 ").status, 200);
  EXPECT_EQ(Config.sLineNoticePreFix, "【通告】"_gbk);
  // The length is counted in GBK, two bytes for each of these characters: eleven make 22 bytes and
  // are refused, ten make 20 and fit. Text over the limit is refused whole, not cut, and the old
  // prefix stays.
  EXPECT_EQ(set_to("EditLineNoticePreFix", "一二三四五六七八九十甲").status, 400) << "22 bytes";
  EXPECT_EQ(Config.sLineNoticePreFix, "【通告】"_gbk);
  ASSERT_EQ(set_to("EditLineNoticePreFix", "一二三四五六七八九十").status, 200) << "20 bytes";
  ASSERT_TRUE(save_tab("general").body["ok"].get<bool>());
  EXPECT_EQ(StringIni.ReadString("String", "LineNoticePreFix", ""), "一二三四五六七八九十"_gbk);
}

TEST_F(GameConfig, TheNoticeColourShowsAnEntryThatExists) {
  // A stored index outside the list is shown as the nearest entry: 3 and 99 as 2, and -1 as 0.
  // Config is written directly because the page itself refuses such an index.
  for (const auto& [stored, shown] : {std::pair{3, 2}, std::pair{-1, 0}, std::pair{1, 1}, std::pair{99, 2}}) {
    Config.nLineNoticeColor = stored;
    EXPECT_EQ(live(game())["ComboBoxLineNoticeColor"], shown) << stored;
  }
  // Unlike the number fields, which hold a value at their limit, the list refuses an index it
  // doesn't have.
  EXPECT_EQ(set_to("ComboBoxLineNoticeColor", 3).status, 400);
  ASSERT_EQ(set_to("ComboBoxLineNoticeColor", 0).status, 200);
  EXPECT_EQ(Config.nLineNoticeColor, 0);
}

TEST_F(GameConfig, TheTestModeBoxDisablesTheTestValuesWhichAreStillSaved) {
  Config.nTestGold = 5000;
  ASSERT_EQ(set_to("CheckBoxTestServer", false).status, 200);
  EXPECT_EQ(set_to("EditTestGold", 1000).status, 400);
  // The gold amount can't be edited now, yet Save must still write the 5000 held in Config.
  ASSERT_TRUE(save_tab("option0").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Server", "TestServer"), "FALSE");
  EXPECT_EQ(read(ConfigFile::Setup, "Server", "TestGold"), "5000");
}

// ---- 升级经验 ----

std::vector<std::string> grid_cells() {
  std::vector<std::string> cells;
  for (int32_t v : Config.NeedExps) cells.push_back(std::to_string(v));
  return cells;
}

TEST_F(GameConfig, TheGridIsCheckedRowByRowAndSavedAsOneBlock) {
  // A copy, not a reference: after each refused save the live table is compared with it to prove
  // that no row got in.
  const TLevelNeedExps table = Config.NeedExps;
  struct Case {
    std::map<size_t, std::string> cells;  // row (from 1) -> text
    size_t reported;                      // 0: accepted
  };
  // Rows 5 and 3 are both bad in the first case and row 3 must be reported, since checking runs
  // from the top. Zero, empty text, a negative number and 2147483648, one past the 32-bit limit,
  // are refused. The accepted case comes last because the others expect the table unchanged.
  const Case cases[] = {
      {{{5, "0"}, {3, "x"}}, 3},
      {{{1, ""}}, 1},
      {{{1000, "-5"}}, 1000},
      {{{7, "2147483648"}}, 7},
      {{{2, " 150 "}, {1000, "2147483647"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    std::vector<std::string> cells = grid_cells();
    // Rows count from 1 as in the error message, cells from 0: row 1000 is cells[999].
    for (const auto& [row, text] : c.cells) cells[row - 1] = text;
    const std::string file = setup_file();
    const Reply r = save_tab("exp", {{"GridLevelExp", cells}});
    ASSERT_EQ(r.status, 200) << r.body;
    if (c.reported) {
      EXPECT_FALSE(r.body["ok"].get<bool>());
      EXPECT_EQ(r.body["message"], "等级 " + std::to_string(c.reported) + " 升级经验设置错误！！！");
      EXPECT_EQ(r.body["row"], c.reported);
      EXPECT_EQ(r.body["focus"], "GridLevelExp");
      EXPECT_EQ(Config.NeedExps, table);
      EXPECT_EQ(setup_file(), file);
    } else {
      EXPECT_TRUE(r.body["ok"].get<bool>()) << r.body;
    }
  }
  // " 150 " was sent for row 2, so it must arrive trimmed at index 1 and under the key Level2.
  EXPECT_EQ(Config.NeedExps[1], 150);
  EXPECT_EQ(Config.NeedExps[999], 2147483647);
  EXPECT_EQ(read(ConfigFile::Setup, "Exp", "Level2"), "150");
  EXPECT_EQ(read(ConfigFile::Setup, "Exp", "Level1000"), "2147483647");
  // A save that sends fewer cells than the table has is no page's.
  EXPECT_EQ(save(game(), "exp", tab_values(game(), "exp", {{"GridLevelExp", std::vector<std::string>{"1"}}})).status,
            400);
}

TEST_F(GameConfig, ThePlansChangeTheLiveTableAtOnceAndSaveWritesIt) {
  const TLevelNeedExps& builtin = BuiltInNeedExps();
  // Picking a plan goes through the same set action as a plain field, but its reply lists the
  // whole grid as changed, which the page needs to redraw it.
  const auto plan = [&](int n) {
    const Reply r = set_to("ComboBoxLevelExp", n);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_TRUE(r.body["modified"].get<bool>());
    return r.body["changed"]["GridLevelExp"];
  };
  const std::string file = setup_file();
  const json shown = plan(1);
  // The standard plan: the built-in table to level 26, then 4,000,000 a level, computed in 64
  // bits: from level 563 on the largest entry.
  EXPECT_EQ(Config.NeedExps[25], builtin[25]);
  EXPECT_EQ(Config.NeedExps[26], 4000000);
  EXPECT_EQ(Config.NeedExps[27], 8000000);
  // Index 561 is level 562, and 562 - 26 = 536 steps of 4,000,000 give 2,144,000,000, which still
  // fits in 32 bits. One more step gives 2,148,000,000, so index 562 is held at 2147483647.
  EXPECT_EQ(Config.NeedExps[561], 536 * 4000000);
  EXPECT_EQ(Config.NeedExps[562], 2147483647);
  EXPECT_EQ(Config.NeedExps[999], 2147483647);
  EXPECT_EQ(shown[26], 4000000);
  EXPECT_EQ(setup_file(), file) << "a plan writes nothing";

  // The divisions act on the current table: twice halves twice; never below 1.
  Config.NeedExps[0] = 1;
  Config.NeedExps[1] = 7;
  plan(2);
  EXPECT_EQ(Config.NeedExps[0], 1);
  EXPECT_EQ(Config.NeedExps[1], 3);
  EXPECT_EQ(Config.NeedExps[26], 2000000);
  plan(2);
  EXPECT_EQ(Config.NeedExps[26], 1000000);
  // Plan 18 continues from the 1,000,000 left by the two halvings; 3333 is that amount divided by
  // 300 with the fraction dropped.
  plan(18);
  EXPECT_EQ(Config.NeedExps[26], 3333);
  EXPECT_EQ(Config.NeedExps[1], 1);
  // Plan 0 replaces the table instead of dividing it, so it undoes the earlier plans and the two
  // hand-set entries. It also shows that the plans left the built-in table itself alone.
  plan(0);
  EXPECT_EQ(Config.NeedExps, builtin);
  // The 19 plans are numbered 0 to 18, so these are the nearest numbers outside the list.
  EXPECT_EQ(set_to("ComboBoxLevelExp", 19).status, 400);
  EXPECT_EQ(set_to("ComboBoxLevelExp", -1).status, 400);

  plan(2);
  ASSERT_TRUE(save_tab("exp").body["ok"].get<bool>());
  // The table was the built-in one when plan 2 halved it, so Level10, index 9, is half its
  // built-in entry.
  EXPECT_EQ(read(ConfigFile::Setup, "Exp", "Level10"), std::to_string(builtin[9] / 2));
  EXPECT_EQ(control("ComboBoxLevelExp").plans.size(), 19u);
  EXPECT_EQ(control("ComboBoxLevelExp").question, "升级经验计划设置的经验将立即生效，是否确认使用此经验计划？");
}

TEST_F(GameConfig, TheFixedExperienceBoxDisablesTheTwoValues) {
  ASSERT_EQ(set_to("CheckBoxUseFixExp", true).status, 200);
  // Here the tick disables the field, the reverse of switches such as CheckBoxTestServer.
  EXPECT_EQ(set_to("EditBaseExp", 5).status, 400);
  ASSERT_EQ(set_to("CheckBoxUseFixExp", false).status, 200);
  ASSERT_EQ(set_to("EditBaseExp", 5).status, 200);
  EXPECT_EQ(Config.nBaseExp, 5);
}

// ---- 城堡参数, 时间控制 and 价格费用 ----

TEST_F(GameConfig, TimesAreStoredInMillisecondsWithoutWrapping) {
  struct Case {
    const char* control;
    int64_t sent;
    int64_t stored;
    int64_t shown;
  };
  // Castle war time is in minutes: 180 x 60000 = 10800000. Sending 6000000 would need
  // 360,000,000,000 ms, so 2147483647 is stored and shown as 2147483647 / 60000 = 35791. Ghost
  // time is in seconds, so the same limit shows as 2147483.
  for (const Case& c : {Case{"EditCastleWarTime", 180, 10800000, 180},
                        Case{"EditCastleWarTime", 6000000, 2147483647, 35791},
                        Case{"EditMakeGhostTime", 6000000, 2147483647, 2147483},
                        Case{"EditTryDealTime", 3, 3000, 3}, Case{"EditSayMsgTime", 2, 2000, 2},
                        Case{"EditDisableSayMsgTime", 100000, 100000000, 100000}}) {
    SCOPED_TRACE(c.control);
    const Reply r = set_to(c.control, c.sent);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(setting(c.control), c.stored);
    // The reply must show the time derived from what was stored, not the number sent, or the page
    // would display a time that isn't in force.
    EXPECT_EQ(r.body["changed"][c.control], c.shown);
    ASSERT_TRUE(save_tab(control(c.control).tab).body["ok"].get<bool>());
    EXPECT_EQ(read(ConfigFile::Setup, "Setup", control(c.control).setting.key), std::to_string(c.stored));
  }
  // The release delay is shown, never edited, and saved.
  Config.nHumanFreeDelayTime = 240000;
  EXPECT_EQ(live(game())["EditHumanFreeDelayTime"], 4);
  EXPECT_EQ(set_to("EditHumanFreeDelayTime", 9).status, 400);
  ASSERT_TRUE(save_tab("time").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "HumanFreeDelayTime"), "240000");
}

TEST_F(GameConfig, TheCastleTextsAreTrimmedAndTheHomeMapLimited) {
  ASSERT_EQ(set_to("EditCastleName", "  沙城 ").status, 200);
  EXPECT_EQ(Config.sCastleName, "沙城"_gbk);
  // 21 single-byte letters are one more than the 20 bytes that the notice prefix test accepts for
  // its own field.
  EXPECT_EQ(set_to("EditCastleHomeMap", std::string(21, 'M')).status, 400);
  ASSERT_EQ(set_to("EditCastleHomeMap", " 3 ").status, 200);
  EXPECT_EQ(Config.sCastleHomeMap, "3");
  // An emptied field reads 0 and is held at the field's least.
  ASSERT_EQ(set_to("EditRepairDoorPrice", 0).status, 200);
  // The 0 is raised to the field's least value, 10000, and the request still succeeds.
  EXPECT_EQ(Config.nRepairDoor, 10000);
  ASSERT_TRUE(save_tab("castle").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "CastleName"), "沙城"_gbk);
}

// ---- 座标范围 and PK控制 ----

TEST_F(GameConfig, TheMapNamesAreAllCheckedBeforeAnyIsStored) {
  // Known starting names, different from the 4, 5 and 6 that the cases send, so a single name
  // stored too early would show.
  Config.sRedHomeMap = "3";
  Config.sRedDieHomeMap = "3";
  Config.sHomeMap = "0";
  struct Case {
    std::map<std::string, json> changes;
    const char* message;  // null: accepted
    const char* focus;
  };
  // Each refused case has one bad name beside two good ones, so it also proves that the good ones
  // aren't stored. Blanks alone count as empty. The two red-name fields share a message, so just
  // the focus tells them apart. The accepted case must stay last, as the others expect the
  // starting names.
  const Case cases[] = {
      {{{"EditRedHomeMap", ""}, {"EditRedDieHomeMap", "5"}, {"EditHomeMap", "6"}}, "红名村地图设置错误！！！",
       "EditRedHomeMap"},
      {{{"EditRedHomeMap", "4"}, {"EditRedDieHomeMap", "   "}, {"EditHomeMap", "6"}}, "红名村地图设置错误！！！",
       "EditRedDieHomeMap"},
      {{{"EditRedHomeMap", "4"}, {"EditRedDieHomeMap", "5"}, {"EditHomeMap", ""}}, "应急回城地图设置错误！！！",
       "EditHomeMap"},
      {{{"EditRedHomeMap", " 4 "}, {"EditRedDieHomeMap", "5"}, {"EditHomeMap", "6"}}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.focus : "accepted");
    const std::string file = setup_file();
    const Reply r = save_tab("coords", c.changes);
    ASSERT_EQ(r.status, 200) << r.body;
    if (c.message) {
      EXPECT_FALSE(r.body["ok"].get<bool>());
      EXPECT_EQ(r.body["message"], c.message);
      EXPECT_EQ(r.body["focus"], c.focus);
      EXPECT_EQ(Config.sRedHomeMap, "3") << "no map name is stored";
      EXPECT_EQ(Config.sRedDieHomeMap, "3");
      EXPECT_EQ(Config.sHomeMap, "0");
      EXPECT_EQ(setup_file(), file);
    } else {
      EXPECT_TRUE(r.body["ok"].get<bool>()) << r.body;
    }
  }
  EXPECT_EQ(Config.sRedHomeMap, "4");
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "HomeMap"), "6");
}

TEST_F(GameConfig, ThePkRulesEnableAndClearTheirDependents) {
  ASSERT_EQ(set_to("CheckBoxKillHumanWinLevel", true).status, 200);
  ASSERT_EQ(set_to("CheckBoxKilledLostLevel", true).status, 200);
  // The experience rule has to be off here: either rule alone keeps EditHumanLevelDiffer enabled,
  // so the refusal checked below needs both off.
  ASSERT_EQ(set_to("CheckBoxKillHumanWinExp", false).status, 200);
  ASSERT_EQ(set_to("EditHumanLevelDiffer", 9).status, 200);
  // Unticking the level rule with the experience rule off clears the loss of levels and
  // disables the PK level.
  const Reply r = set_to("CheckBoxKillHumanWinLevel", false);
  ASSERT_EQ(r.status, 200);
  EXPECT_FALSE(Config.boKilledLostLevel);
  // The cleared dependent is reported in the reply too, so the page can untick it without loading
  // everything again.
  EXPECT_EQ(r.body["changed"]["CheckBoxKilledLostLevel"], false);
  EXPECT_EQ(set_to("EditHumanLevelDiffer", 5).status, 400);
  EXPECT_EQ(set_to("CheckBoxKilledLostLevel", true).status, 400);
  EXPECT_EQ(set_to("EditKilledLostLevelPoint", 5).status, 400);
  // The experience rule alone keeps the PK level enabled.
  ASSERT_EQ(set_to("CheckBoxKillHumanWinExp", true).status, 200);
  ASSERT_EQ(set_to("EditHumanLevelDiffer", 5).status, 200);
  EXPECT_EQ(Config.nHumanLevelDiffer, 5);
  // A loss flag left on by the file shows unticked while its rule is off, and nothing of it
  // is editable.
  Config.boKillHumanWinLevel = false;
  Config.boKilledLostLevel = true;
  EXPECT_EQ(live(game())["CheckBoxKilledLostLevel"], false);
  // Changed in Config alone, with no set action, to show that Save takes this key from the live
  // value.
  Config.nKillHumanDecLuckPoint = 77;
  ASSERT_TRUE(save_tab("pk").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "KillHumanDecLuckPoint"), "77");
}

// ---- 游戏选项(4) and 人物死亡 ----

TEST_F(GameConfig, UntickingTheRunThroughMasterTurnsTheSevenOff) {
  // Control ids paired with their file keys; the two don't always match, as CheckBoxWarDisHumRun
  // and WarDisableHumanRun show.
  const std::pair<const char*, const char*> seven[] = {
      {"CheckBoxRunHuman", "RunHuman"},         {"CheckBoxRunMon", "RunMon"},
      {"CheckBoxRunNpc", "RunNpc"},             {"CheckBoxRunGuard", "RunGuard"},
      {"CheckBoxWarDisHumRun", "WarDisableHumanRun"}, {"CheckBoxGMRunAll", "GMRunAll"},
      {"CheckBoxSafeAreaLimitedRun", "SafeAreaLimitedRun"}};
  ASSERT_EQ(set_to("CheckBoxDisHumRun", true).status, 200);
  // The seven are ticked first, otherwise finding them at 0 afterwards would prove nothing.
  for (const auto& [id, key] : seven) ASSERT_EQ(set_to(id, true).status, 200) << id;
  const Reply r = set_to("CheckBoxDisHumRun", false);
  ASSERT_EQ(r.status, 200);
  // The master box is the inverse of its flag: unticked, boDiableHumanRun is true and the file
  // holds "1".
  EXPECT_TRUE(Config.boDiableHumanRun);
  // Eight changes: the master itself and the seven boxes it turned off.
  EXPECT_EQ(r.body["changed"].size(), 8u);
  EXPECT_EQ(set_to("CheckBoxRunMon", true).status, 400) << "disabled with the master unticked";
  ASSERT_TRUE(save_tab("option3").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "DiableHumanRun"), "1");
  for (const auto& [id, key] : seven) EXPECT_EQ(read(ConfigFile::Setup, "Setup", key), "0") << key;
}

TEST_F(GameConfig, ADropRateBeyondTheBarShowsAtItsEndAndIsKeptUnlessMoved) {
  Config.nDieDropUseItemRate = 500;
  // The bar ends at 200, so 500 is shown there. That limit is for display and must not flow back:
  // the save that follows still writes 500, and just an actual move to 150 replaces it.
  EXPECT_EQ(live(game())["ScrollBarDieDropUseItemRate"], 200);
  ASSERT_TRUE(save_tab("die").body["ok"].get<bool>());
  EXPECT_EQ(read(ConfigFile::Setup, "Setup", "DieDropUseItemRate"), "500");
  ASSERT_EQ(set_to("ScrollBarDieDropUseItemRate", 150).status, 200);
  EXPECT_EQ(Config.nDieDropUseItemRate, 150);
}

// ---- 信息控制 and 文字颜色 ----

TEST_F(GameConfig, TheBroadcastCommandIsTheFirstCharacterOfItsText) {
  struct Case {
    const char* text;
    int status;
    char stored;
  };
  // The cases run on one shared value. "@abc" keeps its first character, and empty text leaves '@'
  // in place. The first character of "公告" takes two bytes in GBK and can't fit in a single char,
  // so it is refused.
  for (const Case& c : {Case{"@abc", 200, '@'}, Case{"", 200, '@'}, Case{"公告", 400, '@'}, Case{"#", 200, '#'}}) {
    SCOPED_TRACE(c.text);
    const Reply r = set_to("EditGMRedMsgCmd", c.text);
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(GMRedMsgCmd, c.stored);
    if (c.status == 200) {
      // The reply carries the one character that was stored, so a typed "@abc" shrinks to "@" on
      // the page.
      EXPECT_EQ(r.body["changed"]["EditGMRedMsgCmd"], std::string(1, c.stored));
    }
  }
  ASSERT_TRUE(save_tab("msg").body["ok"].get<bool>());
  // This command lives in a global of its own and in the Command file, not in Config or the Setup
  // file.
  EXPECT_EQ(CommandIni.ReadString("Command", "GMRedMsgCmd", ""), "#");
  EXPECT_EQ(live(game())["EditGMRedMsgCmd"], "#");
}

TEST_F(GameConfig, TheColourPageCarriesThePaletteItsSwatchesArePaintedFrom) {
  const json schema = open(game()).body["schema"];
  ASSERT_EQ(schema["palette"].size(), 256u);
  for (int i : {0, 1, 56, 151, 255}) {
    const uint32_t rgb = GetRGB(i);
    char want[8];
    // GetRGB holds red in its lowest byte, so the bytes are printed from low to high to give the
    // #rrggbb order. The buffer of 8 fits the seven characters and the closing null exactly.
    std::snprintf(want, sizeof want, "#%02x%02x%02x", rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
    EXPECT_EQ(schema["palette"][i], want) << i;
  }
  ASSERT_EQ(set_to("EditGuildMsgFColor", 300).status, 200);
  // A colour is a palette index from 0 to 255; 300 is held at 255 and doesn't wrap to 44 in its
  // byte.
  EXPECT_EQ(Config.btGuildMsgFColor, 255);
}

TEST_F(GameConfig, ARequestThisPageCannotSendIsRefusedAndChangesNothing) {
  // Raw bodies are sent past the helpers. They cover a grid cell list sent by set, a number sent
  // as text, text sent as a number, a single text where the grid needs a list, a list where a map
  // name is needed, and a default action for the castle tab.
  for (const std::string body : {
           R"({"action":"set","control":"GridLevelExp","value":["1"]})",
           R"({"action":"set","control":"ComboBoxLevelExp","value":"2"})",
           R"({"action":"set","control":"EditSoftVersionDate","value":5})",
           R"({"action":"save","tab":"exp","values":{"GridLevelExp":"1"}})",
           R"({"action":"save","tab":"coords","values":{"EditRedHomeMap":["1"]}})",
           R"({"action":"default","tab":"castle"})",
       }) {
    SCOPED_TRACE(body);
    const json before = live(game());
    const std::string file = setup_file();
    // These are malformed for their control or tab, so the answer is 400 and not the 200 with ok
    // false that a wrongly typed value gets from Save.
    EXPECT_EQ(game().Act(*form, body).status, 400);
    EXPECT_EQ(live(game()), before);
    EXPECT_EQ(setup_file(), file);
  }
}

}  // namespace
