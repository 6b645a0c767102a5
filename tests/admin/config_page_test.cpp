// The configuration pages, driven through their tables: each tab writes its keys in its order,
// section and flag form; live writes are bounded; deferred saves check in order and change
// nothing when a check fails; requests no page can send are refused, logged, and change nothing.
#include <nlohmann/json.hpp>

#include <map>

#include "admin/config_page.h"
#include "admin/config_page_fixture.h"
#include "admin/config_pages.h"
#include "shared/config_keys.h"
#include "shared/config_load.h"

using nlohmann::json;

namespace {

class ConfigPages : public ConfigPageTest {};

// ---- The tables are sound ----

TEST_F(ConfigPages, EveryPageTableIsAcceptedAndAFaultyOneIsNot) {
  // The tables are held as function pointers, so each turn builds a new one. This is also the
  // ground for the rest of the test: the monster and game tables pass here unchanged, so a throw
  // further down can only come from the one change made to them.
  for (PageSchema (*schema)() :
       {ServerValueSchema, GeneralConfigSchema, ActionSpeedSchema, MonsterConfigSchema, GameConfigSchema})
    EXPECT_NO_THROW(ConfigPage{schema()}) << schema().name;

  // Takes a new copy of the sound monster table, lets the caller spoil one thing in it and hands
  // it back. Nothing carries over from one faulty table to the next.
  const auto with = [](auto change) {
    PageSchema s = MonsterConfigSchema();
    change(s);
    return s;
  };
  // Each entry breaks one rule: an unknown key, control or tab name, a kind or form that does not
  // suit the control, or an id used twice. The maximum of 1 << 40 is 1099511627776, more than a
  // 32-bit int can hold. The last entry spoils the save list of the tab instead of a control.
  const PageSchema faulty[] = {
      with([](PageSchema& s) { s.controls[0].setting.key = "NoSuchKey"; }),
      with([](PageSchema& s) { s.controls[0].max = int64_t{1} << 40; }),
      with([](PageSchema& s) { s.controls[0].tab = "nowhere"; }),
      with([](PageSchema& s) { s.controls[1].enables = {"NoSuchControl"}; }),
      with([](PageSchema& s) { s.controls[1].kind = ControlKind::Spin; }),
      with([](PageSchema& s) { s.controls[0].form = HandlerForm::Deferred; }),
      with([](PageSchema& s) { s.controls[1].id = s.controls[0].id; }),
      with([](PageSchema& s) { s.tabs[0].save.push_back(SetupKey("Setup", "NoSuchKey")); }),
  };
  // The constructor itself has to throw, and with std::logic_error: another exception type would
  // fail the test too. A faulty table is thus found when the page is built, before a request
  // reaches it.
  for (const PageSchema& s : faulty) EXPECT_THROW(ConfigPage{s}, std::logic_error);

  // The grid, its plans, the button and the switches of the game page.
  const auto game = [](const char* id, auto change) {
    // The control is looked up by id, not by position, so the order of the game table may change.
    // If an id no longer matches, the table stays sound, nothing throws and the check below fails,
    // which shows that the entry has to be brought up to date.
    PageSchema s = GameConfigSchema();
    for (PageControl& c : s.controls)
      if (c.id == id) change(c);
    return s;
  };
  // These rules tie controls to one another: a plan's target, the page a button opens, the boxes a
  // switch clears and the switches that enable a field. The entry with plans[2] needs a control
  // with at least three plans. The last entry makes two changes in one lambda, joined by a comma,
  // as the form and the tab are spoiled together.
  const PageSchema faulty_game[] = {
      game("GridLevelExp", [](PageControl& c) { c.setting = SetupTable("Exp", "NoSuchTable"); }),
      game("GridLevelExp", [](PageControl& c) { c.form = HandlerForm::Plain; }),
      game("ComboBoxLevelExp", [](PageControl& c) { c.target = "EditBaseExp"; }),
      game("ComboBoxLevelExp", [](PageControl& c) { c.plans[2].by = 0; }),
      game("ButtonActionSpeedConfig", [](PageControl& c) { c.opens = "../x"; }),
      game("CheckBoxDisHumRun", [](PageControl& c) { c.clears.push_back("EditTryDealTime"); }),
      game("EditHumanLevelDiffer", [](PageControl& c) { c.enabled_by_any.push_back("EditTryDealTime"); }),
      game("EditSoftVersionDate", [](PageControl& c) { c.form = HandlerForm::Deferred, c.tab = "castle"; }),
  };
  for (const PageSchema& s : faulty_game) EXPECT_THROW(ConfigPage{s}, std::logic_error);
}

// ---- Save: the keys of each tab in their order, section and form ----

struct SavedTab {
  // One row covers one section of one tab. A tab that writes into two sections takes two rows, as
  // the main tab of ServerValueSchema does with Server and Setup.
  PageSchema (*schema)();
  const char* tab;
  const char* section;
  std::vector<const char*> keys;  // in the order Save writes them into the section
};

TEST_F(ConfigPages, EachTabWritesItsKeysInOrderIntoItsSection) {
  const SavedTab tables[] = {
      {ServerValueSchema, "main", "Server",
       {"HumLimit", "MonLimit", "ZenLimit", "SocLimit", "DecLimit", "NpcLimit", "SendBlock", "CheckBlock", "GateLoad",
        "ViewHackMessage", "ViewAdmissionFailure", "ProcessMonstersTime", "RegenMonstersTime"}},
      {ServerValueSchema, "main", "Setup", {"GenMonRate"}},
      {ActionSpeedSchema, "main", "Setup",
       {"ControlActionInterval", "ControlWalkHit", "ControlRunLongHit", "ControlRunHit", "ControlRunMagic",
        "ActionIntervalTime", "RunLongHitIntervalTime", "RunHitIntervalTime", "WalkHitIntervalTime",
        "RunMagicIntervalTime"}},
      {MonsterConfigSchema, "basic", "Setup", {"MonOneDropGoldCount", "DropGoldToPlayBag"}},
      {GeneralConfigSchema, "network", "Server",
       {"GateAddr", "GatePort", "IDSAddr", "IDSPort", "DBAddr", "DBPort", "LogServerAddr", "LogServerPort",
        "MsgSrvAddr", "MsgSrvPort"}},
      {GeneralConfigSchema, "server", "Server",
       {"ServerName", "ServerIndex", "ServerNumber", "TestServer", "TestLevel", "TestGold", "TestServerUserLimit",
        "UserFull", "DBName", "Minimize"}},
      {GeneralConfigSchema, "directories", "Share",
       {"GuildDir", "GuildFile", "VentureDir", "ConLogDir", "CastleDir", "EnvirDir", "MapDir", "NoticeDir",
        "PlugDir"}},
  };
  // The directories the directory tab checks.
  for (const char* d : {"GuildDir/List", "VentureDir", "ConLogDir", "CastleDir"}) dir.write(std::string(d) + "/.keep", "");
  // The guild list is both a file, List.txt, and a directory, List, beside it. Both must be there
  // before the directories tab is saved, or its checks would refuse the save and no key would be
  // written.
  dir.write("GuildDir/List.txt", "");
  for (const SavedTab& t : tables) {
    SCOPED_TRACE(std::string(t.tab) + " " + t.section);
    ConfigPage& p = page(t.schema());
    // Removed first, each key written comes last: the section's order is the order written.
    for (const char* k : t.keys) ConfigIni.DeleteKey(t.section, k);
    // The general page is the one here whose values travel with Save. The other pages have already
    // stored each change when it was made, so their Save sends no values and writes what is live.
    const bool deferred = std::string(t.schema().name) == "MENU_OPTION_GENERAL";
    const Reply r = save(p, t.tab, deferred ? tab_values(p, t.tab) : json(nullptr));
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_TRUE(r.body["ok"].get<bool>()) << r.body;
    EXPECT_FALSE(r.body["modified"].get<bool>());
    std::vector<std::string> written;
    // The outer loop follows the section, so written takes the order of the file and not that of
    // the table. Keys of the section that the row does not name are passed over, as other tabs may
    // own them.
    for (const std::string& k : ConfigIni.ReadSection(t.section))
      for (const char* want : t.keys)
        if (k == want) written.push_back(k);
    // Comparing whole lists catches a missing key, a key written twice and a wrong order alike.
    EXPECT_EQ(written, std::vector<std::string>(t.keys.begin(), t.keys.end()));
  }
}

// The two texts a flag may have in the file. They differ from key to key, TRUE and FALSE or 1 and
// 0, because each key must be written in the form its reader expects.
struct FlagForm {
  PageSchema (*schema)();
  const char* tab;
  const char* control;
  const char* section;
  const char* key;
  const char* on;
  const char* off;
};

TEST_F(ConfigPages, FlagsAreWrittenInTheFormTheirKeysAreReadBy) {
  const FlagForm forms[] = {
      {ServerValueSchema, "main", "CheckBoxViewHackMessage", "Server", "ViewHackMessage", "TRUE", "FALSE"},
      {ServerValueSchema, "main", "CheckBoxViewAdmissionFailure", "Server", "ViewAdmissionFailure", "TRUE", "FALSE"},
      {ActionSpeedSchema, "main", "CheckBoxControlRunMagic", "Setup", "ControlRunMagic", "1", "0"},
      {MonsterConfigSchema, "basic", "CheckBoxDropGoldToPlayBag", "Setup", "DropGoldToPlayBag", "1", "0"},
      {GeneralConfigSchema, "server", "CheckBoxTestServer", "Server", "TestServer", "TRUE", "FALSE"},
      // Read back as a number, as the loader does: "FALSE" would be taken for a missing key.
      {GeneralConfigSchema, "server", "CheckBoxMinimize", "Server", "Minimize", "1", "0"},
  };
  for (const FlagForm& f : forms) {
    SCOPED_TRACE(f.key);
    ConfigPage& p = page(f.schema());
    const bool deferred = std::string(f.schema().name) == "MENU_OPTION_GENERAL";
    // On is saved before off, so each flag ends up off. The reload at the end of the test relies
    // on this: Minimize is the last row and leaves 0 in the file.
    for (const bool on : {true, false}) {
      Reply r;
      if (deferred) {
        // On the deferred page the tick is sent among the values of its tab. On the others it is
        // set first, which changes the live setting, and Save then writes that setting.
        r = save(p, f.tab, tab_values(p, f.tab, {{f.control, on}}));
      } else {
        ASSERT_EQ(act(p, set(f.control, on)).status, 200);
        r = save(p, f.tab);
      }
      ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
      // The fallback "?" equals neither form, so a key that was not written at all fails here
      // instead of passing for off.
      EXPECT_EQ(ConfigIni.ReadString(f.section, f.key, "?"), on ? f.on : f.off);
    }
  }
  // And a saved Minimize holds after a reload.
  LoadConfig();
  EXPECT_FALSE(MinimizeOnStart);
}

// ---- Live writes ----

struct Bound {
  // One write and what must come of it: sent is the number in the request, shown is the number
  // after it has been brought into range. The setting is read through a function because its value
  // is needed after the write, not when the table is built.
  PageSchema (*schema)();
  const char* control;
  int64_t sent;
  int64_t shown;
  std::function<int64_t()> live;
};

TEST_F(ConfigPages, ALiveWriteIsBoundedAndInForceAtOnce) {
  // The rows stand on both sides of the limits: 500 for EditHumLimit is brought down to 150 and -3
  // up to 0, while 12 for EditGateLoad is in range and stays 12. The gold count runs from 1 to
  // 99999999, so 100000000 loses one.
  const Bound bounds[] = {
      {ServerValueSchema, "EditHumLimit", 500, 150, [] { return int64_t{HumLimit}; }},
      {ServerValueSchema, "EditHumLimit", -3, 0, [] { return int64_t{HumLimit}; }},
      {ServerValueSchema, "EditSendBlock", 5, 10, [] { return int64_t{Config.nSendBlock}; }},
      {ServerValueSchema, "EditCheckBlock", 5, 10, [] { return int64_t{Config.nCheckBlock}; }},
      {ServerValueSchema, "EditGenMonRate", 1001, 1000, [] { return int64_t{Config.nGenMonRate}; }},
      {ServerValueSchema, "EditGateLoad", 12, 12, [] { return int64_t{Config.nGateLoad}; }},
      {ActionSpeedSchema, "EditActionIntervalTime", 70000, 60000, [] { return int64_t{Config.nActionIntervalTime}; }},
      // An emptied gold field reads 0: a pile still holds at least one coin.
      {MonsterConfigSchema, "EditMonOneDropGoldCount", 0, 1, [] { return int64_t{Config.nMonOneDropGoldCount}; }},
      {MonsterConfigSchema, "EditMonOneDropGoldCount", 100000000, 99999999,
       [] { return int64_t{Config.nMonOneDropGoldCount}; }},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(std::string(b.control) + " " + std::to_string(b.sent));
    ConfigPage& p = page(b.schema());
    const std::string before = setup_file();
    // A number out of range is not an error: it is answered with 200 and the nearest allowed
    // value. A value of the wrong type is refused with 400, as the refusal test below shows.
    const Reply r = act(p, set(b.control, b.sent));
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_TRUE(r.body["modified"].get<bool>());
    // The answer carries the bounded number, not the one sent, so the page can correct its field.
    // The live setting must agree with it.
    EXPECT_EQ(r.body["changed"][b.control], b.shown);
    EXPECT_EQ(b.live(), b.shown);
    EXPECT_EQ(setup_file(), before) << "nothing is written before Save";
  }
}

TEST_F(ConfigPages, OpeningShowsTheLiveSettingsAndMarksNothing) {
  // These values are set behind the page's back, straight in the settings, so the page can only
  // show them if it reads the live settings when it is opened.
  HumLimit = 77;
  Config.boDropGoldToPlayBag = false;
  Config.nMonOneDropGoldCount = 321;
  const std::string before = setup_file();
  // Both references are used side by side below, so page() has to keep the first page alive when
  // it is asked for the second.
  ConfigPage& perf = page(ServerValueSchema());
  ConfigPage& monster = page(MonsterConfigSchema());
  // Opened twice, so that a first opening which marked the page as modified or altered a value
  // would show up in the second.
  for (int i = 0; i < 2; ++i) {
    const Reply a = open(perf), b = open(monster);
    EXPECT_FALSE(a.body["modified"].get<bool>());
    EXPECT_FALSE(b.body["modified"].get<bool>());
    EXPECT_EQ(a.body["values"]["EditHumLimit"], 77);
    EXPECT_EQ(b.body["values"]["EditMonOneDropGoldCount"], 321);
    EXPECT_EQ(b.body["values"]["CheckBoxDropGoldToPlayBag"], false);
    EXPECT_EQ(a.body["schema"]["caption"], "性能参数配置");
  }
  // Filling the controls must not run their handlers backwards into the settings: the value is
  // still 77 and the file is untouched.
  EXPECT_EQ(HumLimit, 77);
  EXPECT_EQ(setup_file(), before);
}

TEST_F(ConfigPages, DefaultSetsTheTableDefaultsLiveAndSaveWritesThem) {
  ConfigPage& p = page(ServerValueSchema());
  // Moved away from the defaults first, so that Default has something to restore: MonLimit has to
  // go from 99 to 10 and SocLimit from 3 to 10.
  MonLimit = 99;
  SocLimit = 3;
  Config.nAvailableBlock = 123;
  Config.nProcessMonstersTime = 999;
  const std::string before = setup_file();
  const Reply r = act(p, {{"action", "default"}, {"tab", "main"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(r.body["modified"].get<bool>());
  EXPECT_EQ(r.body["values"]["EditMonLimit"], 10);
  EXPECT_EQ(MonLimit, 10);
  EXPECT_EQ(SocLimit, 10);
  EXPECT_EQ(Config.nCheckBlock, 8000);
  // A set request for EditAvailableBlock is refused in the refusal test, yet Default resets the
  // setting behind it. Default therefore has to reach further than the controls that accept a set.
  EXPECT_EQ(Config.nAvailableBlock, 8000) << "the reserved block size too";
  EXPECT_EQ(Config.nProcessMonstersTime, 50);
  EXPECT_EQ(setup_file(), before) << "Default writes nothing";
  // Default has left the values live and the page modified, so a plain Save without values is
  // enough to bring them into the file.
  ASSERT_TRUE(save(p, "main").body["ok"].get<bool>());
  EXPECT_EQ(ConfigIni.ReadString("Server", "MonLimit", ""), "10");
  EXPECT_EQ(ConfigIni.ReadString("Server", "SocLimit", ""), "10");
}

TEST_F(ConfigPages, TheMasterSwitchHoldsTheOtherSwitchesOffWhileItIsOff) {
  ConfigPage& p = page(ActionSpeedSchema());
  // The state of the four boxes below the master switch, sent with both master changes in this
  // test. Walk-hit is unticked on purpose, to tell a tick that is restored from a switch that is
  // simply turned on.
  const json ticks = {{"CheckBoxControlRunLongHit", true},
                      {"CheckBoxControlRunHit", true},
                      {"CheckBoxControlWalkHit", false},
                      {"CheckBoxControlRunMagic", true}};
  json off = set("CheckBoxControlActionInterval", false);
  // The ticks have to go along because the settings cannot keep them: while the master is off, all
  // four switches are stored as off, whatever their boxes show.
  off["with"] = ticks;
  const Reply r = act(p, off);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_FALSE(Config.boControlActionInterval);
  EXPECT_FALSE(Config.boControlRunHit) << "a ticked box is stored off while the master is off";
  EXPECT_FALSE(Config.boControlRunLongHit);
  EXPECT_FALSE(Config.boControlRunMagic);
  // The master and its four switches make five. Walk-hit is reported too, although its box was
  // already unticked.
  EXPECT_EQ(r.body["changed"].size(), 5u);
  // Held off, a switch cannot be set on its own, nor its interval.
  EXPECT_EQ(act(p, set("CheckBoxControlRunHit", true)).status, 400);
  // The interval hangs on its own switch, which is off because the master is off, so the refusal
  // passes down two steps.
  EXPECT_EQ(act(p, set("EditRunHitIntervalTime", 100)).status, 400);
  EXPECT_FALSE(Config.boControlRunHit);

  // The same ticks with the master on: the three ticked switches come on and walk-hit stays off.
  json on = set("CheckBoxControlActionInterval", true);
  on["with"] = ticks;
  ASSERT_EQ(act(p, on).status, 200);
  EXPECT_TRUE(Config.boControlRunHit);
  EXPECT_TRUE(Config.boControlRunLongHit);
  EXPECT_FALSE(Config.boControlWalkHit);
  EXPECT_TRUE(Config.boControlRunMagic);
  EXPECT_EQ(act(p, set("EditWalkHitIntervalTime", 100)).status, 400) << "its switch is off";
  // The same value of 100 was refused for this field while the master was off and has just been
  // refused for walk-hit. Only the state of the switch makes the difference.
  ASSERT_EQ(act(p, set("EditRunHitIntervalTime", 100)).status, 200);
  EXPECT_EQ(Config.nRunHitIntervalTime, 100);
}

// ---- Refusals ----

TEST_F(ConfigPages, ARequestNoPageCanSendIsRefusedLoggedAndChangesNothing) {
  // The body is kept as raw text because some cases are not valid JSON and could not be built as a
  // json value.
  struct Case {
    PageSchema (*schema)();
    std::string body;
  };
  // The number 18446744073709551615 is the largest unsigned 64-bit value, too large for int64_t,
  // and must be refused, not wrapped or bounded. The text "50", the fraction 1.5 and 1 for a check
  // box show that types are not converted. A general tab saved without its values is refused too,
  // since there would be nothing to check.
  const Case cases[] = {
      {ServerValueSchema, R"({"action":"set","control":"NoSuchControl","value":1})"},
      {ServerValueSchema, R"({"action":"set","control":"EditDecLimit","value":1})"},
      {ServerValueSchema, R"({"action":"set","control":"EditAvailableBlock","value":100})"},
      {ServerValueSchema, R"({"action":"set","control":"EditHumLimit","value":"50"})"},
      {ServerValueSchema, R"({"action":"set","control":"EditHumLimit","value":1.5})"},
      {ServerValueSchema, R"({"action":"set","control":"EditHumLimit","value":18446744073709551615})"},
      {ServerValueSchema, R"({"action":"set","control":"EditHumLimit"})"},
      {ServerValueSchema, R"({"action":"set","control":"CheckBoxViewHackMessage","value":1})"},
      {ServerValueSchema, R"({"action":"set","control":"../EditHumLimit","value":1})"},
      {ServerValueSchema, R"({"action":"drop","tab":"main"})"},
      {ServerValueSchema, R"({"action":"save","tab":"other"})"},
      {ServerValueSchema, R"([1,2])"},
      {ServerValueSchema, R"({"action":)"},
      {ActionSpeedSchema, R"({"action":"set","control":"CheckBoxFineAdjust","value":true})"},
      {ActionSpeedSchema, R"({"action":"set","control":"CheckBoxControlActionInterval","value":false,"with":{"CheckBoxControlRunHit":1}})"},
      {MonsterConfigSchema, R"({"action":"default","tab":"basic"})"},
      {MonsterConfigSchema, R"({"action":"save","tab":"types"})"},
      {GeneralConfigSchema, R"({"action":"save","tab":"server"})"},
      {GeneralConfigSchema, R"({"action":"save","tab":"server","values":{"EditServerName":7}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ConfigPage& p = page(c.schema());
    const json before = live(p);
    const std::string file = setup_file();
    // Takes the lines logged so far and drops them, so that the refusal of the case before cannot
    // count for this one.
    log_lines();
    // The page is called directly with the text, past the json helper, so that broken bodies
    // arrive as they are.
    const ConsolePage::Answer a = p.Act(*form, c.body);
    EXPECT_EQ(a.status, 400);
    // Even a body that cannot be parsed gets an answer in JSON; if not, the parse here would
    // throw.
    EXPECT_FALSE(json::parse(a.json)["ok"].get<bool>());
    EXPECT_EQ(live(p), before);
    EXPECT_EQ(setup_file(), file);
    bool logged = false;
    for (const std::string& line : log_lines()) logged = logged || line.find("refused") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

// ---- Deferred saves ----

struct Check {
  // One save of a general tab. The changes are what the user typed, and numbers are typed as text,
  // so their checks belong to Save. The focus names the control the page should return to after a
  // failure.
  const char* tab;
  std::map<std::string, json> changes;
  const char* message;  // null: accepted
  const char* focus;
};

TEST_F(ConfigPages, ADeferredSaveChecksInOrderAndAFailureChangesNothing) {
  dir.write("GuildDir/List.txt", "");
  for (const char* d : {"GuildDir/List", "VentureDir", "ConLogDir", "CastleDir"}) dir.write(std::string(d) + "/.keep", "");
  const Check checks[] = {
      {"server", {{"EditServerIndex", "256"}}, "服务器号设置错误！！！", "EditServerIndex"},
      {"server", {{"EditServerIndex", "255"}}, nullptr, nullptr},
      {"server", {{"EditServerNumber", "two"}}, "服务器数设置错误！！！", "EditServerNumber"},
      {"server", {{"EditTestGold", "1073741824"}}, "开始金币设置错误！！！", "EditTestGold"},
      {"server", {{"EditTestGold", "1073741823"}}, nullptr, nullptr},
      {"server", {{"EditDBName", " "}, {"EditUserFull", "10001"}}, "上限人数设置错误！！！", "EditUserFull"},
      {"server", {{"EditDBName", ""}}, "数据库名称设置错误！！！", "EditDBName"},
      {"server", {{"EditServerName", ""}}, "游戏名称设置错误！！！", "EditServerName"},
      {"server", {{"EditServerName", "a/b"}}, "游戏名称设置错误！！！", "EditServerName"},
      {"network", {{"EditGatePort", "65536"}}, "网关端口设置错误！！！", "EditGatePort"},
      {"network", {{"EditGatePort", "-1"}}, "网关端口设置错误！！！", "EditGatePort"},
      {"network", {{"EditDBAddr", "10.0.0"}}, "数据库服务器地址设置错误！！！", "EditDBAddr"},
      {"network", {{"EditMsgSrvAddr", "10.0.0.01"}}, "游戏主服务器地址设置错误！！！", "EditMsgSrvAddr"},
      {"network", {{"EditGatePort", " 7200 "}, {"EditGateAddr", " 10.1.2.3 "}}, nullptr, nullptr},
      {"directories", {{"EditMapDir", ".\\NoSuchMap\\"}}, "地图目录设置错误！！！", "EditMapDir"},
      {"directories", {{"EditGuildFile", ".\\GuildDir\\List\\"}}, "行会文件设置错误！！！", "EditGuildFile"},
      {"directories", {{"EditConLogDir", ".\\conlogdir\\"}}, nullptr, nullptr},
  };
  for (const Check& c : checks) {
    // Accepted rows have no message, so they are traced by the first control they change. Such a
    // row needs at least one change.
    SCOPED_TRACE(c.message ? c.message : c.changes.begin()->first);
    ConfigPage& p = page(GeneralConfigSchema());
    // The whole tab is sent, with the changes of the row put into it. An accepted row stays in
    // force for later rows, so a failing row must never leave a faulty value behind.
    const json values = tab_values(p, c.tab, c.changes);
    const json before = live(p);
    const std::string file = setup_file();
    const Reply r = save(p, c.tab, values);
    // A failed check is a normal answer with status 200 and ok set to false, as the user can
    // correct it. Status 400 is kept for requests the page could not have sent.
    ASSERT_EQ(r.status, 200) << r.body;
    if (c.message) {
      EXPECT_FALSE(r.body["ok"].get<bool>());
      EXPECT_EQ(r.body["message"], c.message);
      EXPECT_EQ(r.body["title"], "错误信息");
      EXPECT_EQ(r.body["focus"], c.focus);
      // All checks have to pass before the first value is stored; otherwise the values ahead of
      // the faulty one would already be live.
      EXPECT_EQ(live(p), before);
      EXPECT_EQ(setup_file(), file);
    } else {
      EXPECT_TRUE(r.body["ok"].get<bool>()) << r.body;
      EXPECT_FALSE(r.body["modified"].get<bool>());
    }
  }
  // What passed is live, trimmed, and in the file.
  EXPECT_EQ(ServerIndex, 255);
  // Index and gold were accepted in different rows of the same tab, and both still hold after the
  // other saves.
  EXPECT_EQ(Config.nTestGold, 1073741823);
  EXPECT_EQ(Config.sGateAddr, "10.1.2.3");
  EXPECT_EQ(Config.nGatePort, 7200);
  EXPECT_EQ(ConfigIni.ReadString("Server", "GatePort", ""), "7200");
  EXPECT_EQ(Config.sConLogDir, ".\\conlogdir\\");
}

TEST_F(ConfigPages, TheFreePlayBoxIsLiveButNotWrittenAndTheCaptionFollowsTheName) {
  // This test needs the page as it is registered and found by name, so registration has to come
  // before the lookup.
  RegisterConfigPages();
  auto& p = dynamic_cast<ConfigPage&>(*FindConsolePage("MENU_OPTION_GENERAL"));
  // Removed beforehand, so that finding the key afterwards could only mean that Save had written
  // it.
  ConfigIni.DeleteKey("Server", "ServiceMode");
  // The name travels as UTF-8 in the JSON, while the setting, the file and the caption are
  // compared with its GBK bytes, so it must be converted on the way in.
  const Reply r = save(p, "server", tab_values(p, "server", {{"CheckBoxServiceMode", true}, {"EditServerName", "新世界"}}));
  ASSERT_TRUE(r.body["ok"].get<bool>()) << r.body;
  EXPECT_TRUE(Config.boServiceMode);
  EXPECT_FALSE(ConfigIni.ValueExists("Server", "ServiceMode"));
  EXPECT_EQ(Config.sServerName, "新世界"_gbk);
  EXPECT_EQ(ConfigIni.ReadString("Server", "ServerName", ""), "新世界"_gbk);
  EXPECT_EQ(form->Status.Caption, "新世界"_gbk);
  // The registered pages outlive the test body, so they are taken out again before other tests
  // run.
  UnregisterConfigPages();
}

// ---- The engine's other forms, on a small table of its own ----

PageSchema forms_schema() {
  // A table made only for the test, covering a scaled number, an inverted flag and a choice
  // between options. The range of Seconds is in shown units: 1 to 3600 with a scale of 1000 is
  // stored as 1000 to 3600000.
  PageSchema s;
  s.name = "FormsPage";
  s.tabs = {{.id = "t", .save_caption = "保存(&S)", .save = {SetupKey("Setup", "HealthFillTime")}}};
  s.controls = {
      {.id = "Seconds", .form = HandlerForm::Scaled, .tab = "t", .setting = SetupKey("Setup", "HealthFillTime"),
       .min = 1, .max = 3600, .scale = 1000},
      {.id = "NoHunger", .kind = ControlKind::Check, .form = HandlerForm::Flag, .tab = "t",
       .setting = SetupKey("Setup", "HungerSystem"), .inverted = true},
      {.id = "Mode", .kind = ControlKind::Radio, .tab = "t", .setting = SetupKey("Setup", "SpeedControlMode"),
       .max = 1, .options = {{"停顿操作处理", 0}, {"反弹卡刀处理", 1}}},
  };
  return s;
}

TEST_F(ConfigPages, ScaledInvertedAndOptionControlsStoreWhatTheyShow) {
  ConfigPage& p = page(forms_schema());
  // Not a whole number of seconds on purpose: 2500 / 1000 is shown as 2, with the rest cut off and
  // not rounded up.
  Config.nHealthFillTime = 2500;
  Config.boHungerSystem = true;
  EXPECT_EQ(open(p).body["values"]["Seconds"], 2) << "shown in whole seconds";
  EXPECT_EQ(open(p).body["values"]["NoHunger"], false);
  // The way back multiplies: 7 is answered as 7, in shown units, and stored as 7 * 1000 = 7000.
  EXPECT_EQ(act(p, set("Seconds", 7)).body["changed"]["Seconds"], 7);
  EXPECT_EQ(Config.nHealthFillTime, 7000);
  // The box says the opposite of its setting, so ticking it turns the setting off.
  ASSERT_EQ(act(p, set("NoHunger", true)).status, 200);
  EXPECT_FALSE(Config.boHungerSystem);
  ASSERT_EQ(act(p, set("Mode", 1)).status, 200);
  EXPECT_EQ(Config.btSpeedControlMode, 1);
  // Unlike a number field, a choice is not brought into range: 2 is refused, not lowered to 1, and
  // the setting keeps its value.
  EXPECT_EQ(act(p, set("Mode", 2)).status, 400) << "no such option";
  EXPECT_EQ(Config.btSpeedControlMode, 1);
}

}  // namespace
