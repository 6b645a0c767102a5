// The game parameters: fourteen tabs of game rules, each with its own Save. Every control edits
// the live setting at once, except the version date, the experience grid and the three map
// names, which Save checks and stores. Spin fields change through their arrows only unless they
// are marked typeable; leaving a tab while a change is unsaved asks first.
#include <string>

#include "admin/config_pages.h"

namespace {

using Form = HandlerForm;

// One helper for each section, so a tab names only the key. The same helper has to be used for a
// setting in the tab's save list and in its control; setup("X") in one and server("X") in the
// other would point at two different entries.
SettingRef setup(const char* key) { return SetupKey("Setup", key); }
SettingRef server(const char* key) { return SetupKey("Server", key); }
// Shares its name with the maths function. Calls inside this namespace find this one first, and it
// takes a key rather than a number.
SettingRef exp(const char* key) { return SetupKey("Exp", key); }

// Turns bare key names into setting references in the order given. It goes through setup() alone,
// so a tab that also saves keys from Server, Exp or another file has to write its save list out in
// full, as general_tab, option0_tab, exp_tab and msg_tab do.
std::vector<SettingRef> keys(std::initializer_list<const char*> names) {
  std::vector<SettingRef> out;
  for (const char* n : names) out.push_back(setup(n));
  return out;
}

// A spin field, changed through its arrows only.
PageControl spin(const char* id, const char* tab, const char* group, const char* label, SettingRef setting,
                 int64_t min, int64_t max, int64_t step = 1, Form form = Form::Plain) {
  // No kind is given, so a spin field relies on the default kind of PageControl. The arrows-only
  // state is set here explicitly, and typed() is what lifts it afterwards. Controls written out by
  // hand elsewhere skip this function and so do not get that state from it.
  return {.id = id, .form = form, .tab = tab, .group = group, .label = label, .setting = std::move(setting),
          .min = min, .max = max, .step = step, .typeable = false};
}

// Like the other small wrappers here, it takes the control by value, changes one thing and hands
// it back. The wrappers can therefore be nested around spin(), box() or text() without touching a
// shared object, and for those that set separate fields the nesting order makes no difference.
PageControl typed(PageControl c) {
  c.typeable = true;
  return c;
}

// Replaces a hint that is already set; it does not add to it.
PageControl hinted(PageControl c, const char* hint) {
  c.hint = hint;
  return c;
}

// Needed on the speed tab, the one tab that has a default button. The value is in the same unit as
// the control's own range, so a tick box takes 0 or 1.
PageControl with_default(PageControl c, int64_t def) {
  c.def = def;
  return c;
}

// Shows seconds (1,000) or minutes (60,000) of a setting held in milliseconds.
PageControl scaled(PageControl c, int64_t scale, const char* unit) {
  // Must run before the next line. The form tells whether an empty field counts as zero, and that
  // form is about to be overwritten with Scaled, so the answer is kept in its own flag. Calling
  // scaled() twice on one control would lose it, because the second call would find Scaled here
  // and set the flag to false.
  c.empty_to_zero = c.form == Form::EmptyToZero;
  c.form = Form::Scaled;
  // The range and step given to spin() stay as they are and count in the shown unit. With a scale
  // of 1,000 and a range of 10 to 2000, the field runs from 10 to 2000 seconds, which is 10,000 to
  // 2,000,000 milliseconds in the setting.
  c.scale = scale;
  c.unit = unit;
  return c;
}
// Milliseconds in one shown unit. time_tab also compares against kMinutes to choose the unit text.
constexpr int64_t kSeconds = 1000, kMinutes = 60000;

// The Flag form marks the setting as on or off, so no range is passed. Links to other controls are
// added afterwards, through enabling() or by setting fields on the result.
PageControl box(const char* id, const char* tab, const char* group, const char* label, SettingRef setting) {
  return {.id = id, .kind = ControlKind::Check, .form = Form::Flag, .tab = tab, .group = group, .label = label,
          .setting = std::move(setting)};
}

// The strings are ids of other controls, and nothing at compile time ties them together. When a
// control is renamed, search for its old id in the enables, disables, clears, enabled_by_any and
// target lists as well.
PageControl enabling(PageControl c, std::vector<std::string> enables) {
  c.enables = std::move(enables);
  return c;
}

// For text that is edited live. Text that must wait for Save, such as the map names in coords_tab,
// is built separately with the Deferred form and a check.
PageControl text(const char* id, const char* tab, const char* group, const char* label, SettingRef setting,
                 size_t max_length = 0) {
  // Trimming is on for text built here. A caller for whom leading or trailing blanks matter has to
  // switch it off on the result, as msg_tab does.
  return {.id = id, .kind = ControlKind::Text, .tab = tab, .group = group, .label = label,
          .setting = std::move(setting), .max_length = max_length, .trim = true};
}

// ---- 游戏速度 and 状态控制 ----

void speed_tab(PageSchema& s) {
  // Used both as the id of the tab and as the tab field of its controls, which is how a control
  // finds its tab. Sharing one constant keeps the two equal; it also has to differ from the ids of
  // the other tabs.
  constexpr const char* t = "speed";
  constexpr const char* kIntervals = "间隔控制(毫秒)";
  constexpr const char* kCounts = "数据量控制";
  constexpr const char* kStruck = "人物弯腰控制";
  constexpr const char* kOverSpeed = "操作数据控制";
  // The save list is separate from the controls, and neither is derived from the other. A new
  // control edits its setting while the server runs, but the key must be added here too if Save is
  // to write it. This is also the tab with a default button, so its controls that hold a setting
  // carry a default value.
  s.tabs.push_back({.id = t, .caption = "游戏速度", .save_caption = "保存(&S)", .default_caption = "默认(&D)",
                    .save = keys({"HitIntervalTime", "MagicHitIntervalTime", "RunIntervalTime", "WalkIntervalTime",
                                  "TurnIntervalTime", "ItemSpeedTime", "MaxHitMsgCount", "MaxSpellMsgCount",
                                  "MaxRunMsgCount", "MaxWalkMsgCount", "MaxTurnMsgCount", "MaxSitDonwMsgCount",
                                  "MaxDigUpMsgCount", "OverSpeedKickCount", "KickOverSpeed", "SpellSendUpdateMsg",
                                  "ActionSendActionMsg", "DropOverSpeed", "DisableStruck", "DisableSelfStruck",
                                  "StruckTime", "SpeedControlMode"})});
  // The five interval fields share a range of 10 to 2000 milliseconds in steps of 10 and differ in
  // key, default and hint. They are stored in milliseconds and shown the same way, so they do not
  // go through scaled().
  const auto interval = [&](const char* id, const char* label, const char* key, int64_t def, const char* hint) {
    return with_default(hinted(spin(id, t, kIntervals, label, setup(key), 10, 2000, 10), hint), def);
  };
  // Message counts run from 1 to 50, and their default is also the lowest value allowed.
  const auto count = [&](const char* id, const char* label, const char* key) {
    return with_default(spin(id, t, kCounts, label, setup(key), 1, 50), 1);
  };
  // Has an empty setting and the PageOnly form, so it is tied to no configuration key, and nothing
  // for it stands in the save list. It is built outside the list below because it also has to be
  // disabled.
  PageControl dig_up = spin("EditDigUpIntervalTime", t, kIntervals, "挖肉:", {}, 10, 2000, 10, Form::PageOnly);
  dig_up.disabled = true;
  // The range has to cover the option values: the options are 0 and 1, so the maximum is 1. A
  // third option with value 2 would need the maximum raised along with it.
  PageControl mode = {.id = "RadioSpeedControlMode", .kind = ControlKind::Radio, .tab = t, .group = "速度控制模式",
                      .setting = setup("SpeedControlMode"), .max = 1,
                      .options = {{"停顿操作处理", 0}, {"反弹卡刀处理", 1}}, .def = 0};
  // Works the opposite way to enabling(): ticking this box takes the stay time out of use, since a
  // character that never bends has no time to stay bent. The default of 0 means unticked, which
  // leaves the time field usable.
  PageControl no_struck = with_default(box("CheckBoxDisableStruck", t, kStruck, "人物无弯腰动作", setup("DisableStruck")), 0);
  no_struck.disables = {"EditStruckTime"};
  no_struck.hint = "人物被攻击后没有弯腰动作，此参数默认为关闭。";
  // The list fixes the order in which the controls are added to the schema. Controls that need
  // more than the wrappers offer (dig_up, mode, no_struck) are prepared above and only placed
  // here. The last entry is a button that opens another page; it holds no setting, so it has
  // neither a default nor a key in the save list.
  const std::vector<PageControl> controls = {
      interval("EditHitIntervalTime", "攻击:", "HitIntervalTime", 850, "游戏中人物二次攻击间隔时间，此参数默认为 900毫秒。"),
      interval("EditMagicHitIntervalTime", "魔法:", "MagicHitIntervalTime", 1350,
               "游戏中人物二次使用魔法间隔时间，此参数默认为 800毫秒。"),
      interval("EditRunIntervalTime", "跑步:", "RunIntervalTime", 600, "游戏中人物二次跑步间隔时间，此参数默认为 600毫秒。"),
      interval("EditWalkIntervalTime", "走路:", "WalkIntervalTime", 600, "游戏中人物二次走路间隔时间，此参数默认为 600毫秒。"),
      interval("EditTurnIntervalTime", "转向:", "TurnIntervalTime", 600, "游戏中人物二次转向间隔时间，此参数默认为 600毫秒。"),
      dig_up,
      count("EditMaxHitMsgCount", "攻击:", "MaxHitMsgCount"),
      count("EditMaxSpellMsgCount", "魔法:", "MaxSpellMsgCount"),
      count("EditMaxRunMsgCount", "跑步:", "MaxRunMsgCount"),
      count("EditMaxWalkMsgCount", "走路:", "MaxWalkMsgCount"),
      count("EditMaxTurnMsgCount", "转向:", "MaxTurnMsgCount"),
      count("EditMaxDigUpMsgCount", "挖肉:", "MaxDigUpMsgCount"),
      with_default(hinted(spin("EditItemSpeedTime", t, "装备速度", "速度:", setup("ItemSpeedTime"), 1, 50),
                          "装备上的速度属性的作用比例，此参数默认为 25。"),
                   25),
      mode,
      with_default(hinted(spin("EditStruckTime", t, kStruck, "停留时间:", setup("StruckTime"), 10, 1000),
                          "人物被攻击后弯腰停留的时间(毫秒)，此参数默认为 100毫秒。"),
                   300),
      no_struck,
      with_default(box("CheckBoxDisableSelfStruck", t, kStruck, "人物自己不弯腰", setup("DisableSelfStruck")), 0),
      with_default(enabling(box("CheckBoxKickOverSpeed", t, kOverSpeed, "掉线处理超速操作", setup("KickOverSpeed")),
                            {"EditOverSpeedKickCount"}),
                   1),
      with_default(spin("EditOverSpeedKickCount", t, kOverSpeed, "次数:", setup("OverSpeedKickCount"), 1, 50), 2),
      with_default(spin("EditDropOverSpeed", t, kOverSpeed, "过滤:", setup("DropOverSpeed"), 1, 1000, 10), 200),
      with_default(box("CheckBoxSpellSendUpdateMsg", t, kOverSpeed, "魔法操作数据量控制", setup("SpellSendUpdateMsg")), 1),
      with_default(box("CheckBoxActionSendActionMsg", t, kOverSpeed, "攻击操作数据量控制", setup("ActionSendActionMsg")), 1),
      {.id = "ButtonActionSpeedConfig", .kind = ControlKind::Button, .form = Form::PageOnly, .tab = t,
       .label = "组合速度设置(&A)", .hint = "设置组合操作(跑位攻击、走位攻击、跑位魔法等)的间隔时间。",
       .opens = kActionSpeedPage},
  };
  // Appends to what earlier tabs have added. The schema keeps the controls of the tabs in one
  // list, and the tab field alone tells them apart.
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// Four independent tick boxes with no links between them, so they are added directly instead of
// through a local list.
void status_tab(PageSchema& s) {
  constexpr const char* t = "status";
  constexpr const char* g = "麻痹控制";
  s.tabs.push_back({.id = t, .caption = "状态控制", .save_caption = "保存(&S)",
                    .save = keys({"ParalyCanRun", "ParalyCanWalk", "ParalyCanHit", "ParalyCanSpell"})});
  s.controls.push_back(box("CheckBoxParalyCanRun", t, g, "允许跑动", setup("ParalyCanRun")));
  s.controls.push_back(box("CheckBoxParalyCanWalk", t, g, "允许走动", setup("ParalyCanWalk")));
  s.controls.push_back(box("CheckBoxParalyCanHit", t, g, "允许攻击", setup("ParalyCanHit")));
  s.controls.push_back(box("CheckBoxParalyCanSpell", t, g, "允许魔法", setup("ParalyCanSpell")));
}

// ---- 环境设置 and 游戏选项(1) ----

void general_tab(PageSchema& s) {
  constexpr const char* t = "general";
  constexpr const char* kNotice = "游戏公告显示间隔(秒)";
  constexpr const char* kConsole = "控制台显示信息";
  constexpr const char* kOnline = "广播在线人数";
  constexpr const char* kRates = "物品怪物数据库倍率";
  // Marked as deferred because the version date below waits for Save. The tabs with a Deferred
  // control, this one, exp and coords, carry this mark, and a tab that gains such a control needs
  // it too. The list is written out in full because it mixes the Setup and Server sections with an
  // entry of the String file.
  s.tabs.push_back({.id = t, .caption = "环境设置", .save_caption = "保存(&S)", .deferred = true,
                    .save = {setup("SoftVersionDate"), setup("ConsoleShowUserCountTime"), setup("ShowLineNoticeTime"),
                             setup("LineNoticeColor"), {ConfigFile::String, "String", "LineNoticePreFix"},
                             setup("ShowMakeItemMsg"), server("ViewHackMessage"), server("ViewAdmissionFailure"),
                             setup("ShowExceptionMsg"), setup("SendOnlineCount"), setup("SendOnlineCountRate"),
                             setup("SendOnlineTime"), setup("MonsterPowerRate"), setup("ItemsPowerRate"),
                             setup("ItemsACPowerRate"), setup("CanOldClientLogon")}});
  // The version date has a lower limit of 0 and a range check, and its error text belongs to that
  // check at Save. The notice prefix is given as the same file, section and key as in the save
  // list above, and both must change together. The rate fields hold tenths according to their
  // hints: with 100 players online and a rate of 15, the broadcast number is 100 x 15 / 10 = 150,
  // and a rate of 10 leaves it at 100.
  const std::vector<PageControl> controls = {
      {.id = "EditSoftVersionDate", .kind = ControlKind::Text, .form = Form::Deferred, .tab = t,
       .group = "客户端版本号", .label = "版本日期:",
       .hint = "客户端的版本日期，与客户端中的版本号不一致的客户端不能登录；保存时检查。",
       .setting = setup("SoftVersionDate"), .min = 0, .check = ValueCheck::Range, .error = "客户端版号设置错误！！！"},
      hinted(scaled(spin("EditConsoleShowUserCountTime", t, "控制台显示人数时间(秒)", "显示间隔:",
                         setup("ConsoleShowUserCountTime"), 10, 2000, 10),
                    kSeconds, "秒"),
             "控制台显示在线人数的间隔时间(秒)，此参数默认为 600秒。"),
      hinted(scaled(spin("EditShowLineNoticeTime", t, kNotice, "显示间隔:", setup("ShowLineNoticeTime"), 10, 2000, 10),
                    kSeconds, "秒"),
             "游戏中滚动公告的显示间隔时间(秒)，此参数默认为 300秒。"),
      {.id = "ComboBoxLineNoticeColor", .kind = ControlKind::Select, .tab = t, .group = kNotice, .label = "文字颜色:",
       .hint = "游戏中滚动公告的文字颜色，此参数默认为蓝色。", .setting = setup("LineNoticeColor"), .max = 2,
       .options = {{"红色", 0}, {"绿色", 1}, {"蓝色", 2}}},
      hinted(text("EditLineNoticePreFix", t, kNotice, "前缀文字:", {ConfigFile::String, "String", "LineNoticePreFix"}, 20),
             "游戏中滚动公告前面显示的文字。"),
      hinted(box("CheckBoxShowMakeItemMsg", t, kConsole, "GM操作信息", setup("ShowMakeItemMsg")),
             "在控制台显示管理员制造物品等操作的信息。"),
      hinted(box("CheckBoxViewHackMessage", t, kConsole, "速度异常信息", server("ViewHackMessage")),
             "在控制台显示人物操作速度异常的信息。"),
      hinted(box("CheckBoxViewAdmissionFailure", t, kConsole, "非法登录信息", server("ViewAdmissionFailure")),
             "在控制台显示非法登录的信息。"),
      hinted(box("CheckBoxShowExceptionMsg", t, kConsole, "异常错误信息", setup("ShowExceptionMsg")),
             "在控制台显示程序异常错误的信息。"),
      enabling(box("CheckBoxSendOnlineCount", t, kOnline, "广播在线人数", setup("SendOnlineCount")),
               {"EditSendOnlineCountRate", "EditSendOnlineTime"}),
      hinted(spin("EditSendOnlineCountRate", t, kOnline, "倍率:", setup("SendOnlineCountRate"), 10, 2000),
             "广播的人数为实际人数乘以倍率除以10(设置为10则为实际人数)。"),
      scaled(spin("EditSendOnlineTime", t, kOnline, "间隔时间:", setup("SendOnlineTime"), 5, 200000, 10), kSeconds, "秒"),
      hinted(spin("EditMonsterPowerRate", t, kRates, "怪物:", setup("MonsterPowerRate"), 1, 20000),
             "怪物数据库属性的倍率，倍率除以10为实际倍率。"),
      hinted(spin("EditItemsPowerRate", t, kRates, "物品一:", setup("ItemsPowerRate"), 1, 20000000),
             "物品数据库攻击属性的倍率，倍率除以10为实际倍率。"),
      hinted(spin("EditItemsACPowerRate", t, kRates, "物品二:", setup("ItemsACPowerRate"), 1, 2000),
             "物品数据库防御属性的倍率，倍率除以10为实际倍率。"),
      box("CheckBoxCanOldClientLogon", t, "客户端版本控制", "允许普通客户端登录", setup("CanOldClientLogon")),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// The switches and limits here come partly from the Server section and partly from Setup, so each
// control names its section through server() or setup().
void option0_tab(PageSchema& s) {
  constexpr const char* t = "option0";
  constexpr const char* kModes = "游戏模式";
  constexpr const char* kTest = "测试模式";
  constexpr const char* kGold = "人物身上金币数限制";
  constexpr const char* kTry = "试玩等级限制";
  s.tabs.push_back({.id = t, .caption = "游戏选项(1)", .save_caption = "保存(&S)",
                    .save = {server("TestServer"), server("TestLevel"), server("TestGold"),
                             server("TestServerUserLimit"), server("ServiceMode"), server("NonPKServer"),
                             server("VentureServer"), setup("StartPermission"), server("UserFull"),
                             setup("HumanMaxGold"), setup("HumanTryModeMaxGold"), setup("TryModeLevel"),
                             setup("TryModeUseStorage"), setup("GroupMembersMax"), setup("LimitMinOrderLevel")}});
  // The test mode box governs the three test fields through their ids. Large amounts combine
  // typing with a coarse step: the arrows move the starting gold by 1000, and typing reaches the
  // values in between. The test fields and the user limit allow 0, so a field that is emptied and
  // counted as zero still lies in their range.
  const std::vector<PageControl> controls = {
      enabling(box("CheckBoxTestServer", t, kModes, "测试模式", server("TestServer")),
               {"EditTestLevel", "EditTestGold", "EditTestServerUserLimit"}),
      box("CheckBoxServiceMode", t, kModes, "免费模式", server("ServiceMode")),
      box("CheckBoxVentureServer", t, kModes, "不刷怪模式", server("VentureServer")),
      box("CheckBoxNonPKServer", t, kModes, "禁止PK模式", server("NonPKServer")),
      typed(spin("EditTestLevel", t, kTest, "开始等级:", server("TestLevel"), 0, 20000, 1, Form::EmptyToZero)),
      typed(spin("EditTestGold", t, kTest, "开始金币:", server("TestGold"), 0, 20000000, 1000, Form::EmptyToZero)),
      typed(spin("EditTestServerUserLimit", t, kTest, "人数限制:", server("TestServerUserLimit"), 0, 2000, 10,
                 Form::EmptyToZero)),
      spin("EditStartPermission", t, "人物起始设置", "起始权限:", setup("StartPermission"), 0, 10),
      typed(spin("EditUserFull", t, "上线人数限制", "人数:", server("UserFull"), 0, 10000, 1, Form::EmptyToZero)),
      typed(spin("EditHumanMaxGold", t, kGold, "正式模式:", setup("HumanMaxGold"), 1, 200000000, 10000, Form::EmptyToZero)),
      typed(spin("EditHumanTryModeMaxGold", t, kGold, "试玩模式:", setup("HumanTryModeMaxGold"), 1, 200000000, 10000,
                 Form::EmptyToZero)),
      spin("EditTryModeLevel", t, kTry, "等级:", setup("TryModeLevel"), 1, 100, 1, Form::EmptyToZero),
      box("CheckBoxTryModeUseStorage", t, kTry, "试玩模式使用仓库", setup("TryModeUseStorage")),
      spin("EditGroupMembersMax", t, "组队成员数量", "数量:", setup("GroupMembersMax"), 1, 2000),
      spin("EditLimitMinOrderLevel", t, "人物排行榜设置", "最低等级:", setup("LimitMinOrderLevel"), 0, 65535),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// ---- 升级经验 ----

void exp_tab(PageSchema& s) {
  constexpr const char* t = "exp";
  constexpr const char* kTable = "升级经验(最高有效等级65535)";
  constexpr const char* kKill = "杀怪经验";
  constexpr const char* kFixed = "1000级以后经验配制";
  constexpr const char* kLimit = "等级限制";
  // Deferred because of the experience grid. SetupTable names the whole level table as one entry,
  // and the grid below refers to the same entry.
  s.tabs.push_back({.id = t, .caption = "升级经验", .save_caption = "保存(&S)", .deferred = true,
                    .save = {exp("KillMonExpMultiple"), exp("HighLevelKillMonFixExp"), exp("HighLevelGroupFixExp"),
                             SetupTable("Exp", "Level"), exp("UseFixExp"), exp("BaseExp"), exp("AddExp"),
                             exp("LimitExpLevel"), exp("LimitExpValue")}});
  // Ticking it takes the base and added experience out of use, since those two numbers matter only
  // when the built-in values are not used. That is why the ids go into disables and not into
  // enables.
  PageControl fixed = box("CheckBoxUseFixExp", t, kFixed, "使用引擎内部固定经验", exp("UseFixExp"));
  fixed.disables = {"EditBaseExp", "EditAddExp"};
  fixed.hint = "1000级以后使用引擎内部的固定经验；不使用时每级经验为基本经验加上增加经验。";
  // The grid and the plan list work on the same table at different moments. Typed cells wait for
  // Save and are checked there, while a chosen plan applies at once after the question is
  // confirmed and needs Save only to reach the file. The plan list has no setting of its own and
  // reaches the table through its target, the id of the grid. The %d in the grid's error text is
  // the place of the level number and has to survive any rewording.
  const std::vector<PageControl> controls = {
      {.id = "GridLevelExp", .kind = ControlKind::Grid, .form = Form::Deferred, .tab = t, .group = kTable,
       .hint = "每个等级升级所需的经验值，保存后生效。", .setting = SetupTable("Exp", "Level"),
       .error = "等级 %d 升级经验设置错误！！！", .columns = {"等级", "经验值"}},
      {.id = "ComboBoxLevelExp", .kind = ControlKind::Plans, .tab = t, .group = kTable, .label = "计划:",
       .hint = "选择的经验计划立即生效，保存后写入配置文件。",
       .plans = ExperiencePlans(),
       .target = "GridLevelExp",
       .question = "升级经验计划设置的经验将立即生效，是否确认使用此经验计划？"},
      hinted(spin("EditKillMonExpMultiple", t, kKill, "倍率:", exp("KillMonExpMultiple"), 1, 2000, 1, Form::EmptyToZero),
             "杀死怪物所得经验的倍数，此参数默认为 1。"),
      box("CheckBoxHighLevelKillMonFixExp", t, kKill, "高等级杀怪经验不变", exp("HighLevelKillMonFixExp")),
      box("CheckBoxHighLevelGroupFixExp", t, kKill, "高等级组队经验不变", exp("HighLevelGroupFixExp")),
      fixed,
      typed(spin("EditBaseExp", t, kFixed, "基本经验:", exp("BaseExp"), 0, 2100000000)),
      typed(spin("EditAddExp", t, kFixed, "增加经验:", exp("AddExp"), 0, 2100000000)),
      spin("EditLimitExpLevel", t, kLimit, "限制等级:", exp("LimitExpLevel"), 1, 65535),
      spin("EditLimitExpValue", t, kLimit, "限制经验:", exp("LimitExpValue"), 1, 2100000000),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// ---- 城堡参数, 时间控制 and 价格费用 ----

void castle_tab(PageSchema& s) {
  constexpr const char* t = "castle";
  constexpr const char* kIncome = "费用收入";
  constexpr const char* kGold = "金币上限";
  constexpr const char* kHome = "回城点";
  constexpr const char* kWar = "攻城区域范围";
  constexpr const char* kTax = "税收";
  // By the hints of their controls, the castle's name, home point and war range are only defaults
  // here; the castle's own configuration file takes precedence over them.
  s.tabs.push_back({.id = t, .caption = "城堡参数", .save_caption = "保存(&S)",
                    .save = keys({"RepairDoor", "RepairWall", "HireArcher", "HireGuard", "CastleGoldMax",
                                  "CastleOneDayGold", "CastleName", "CastleHomeMap", "CastleHomeX", "CastleHomeY",
                                  "CastleWarRangeX", "CastleWarRangeY", "CastleTaxRate", "CastleGetAllNpcTax",
                                  "CastleMemberPriceRate"})});
  // For sums of money: 10,000 to 100,000,000, with the arrows moving by 10,000. The fields are
  // typeable, as stepping through such a range with the arrows alone would take thousands of
  // clicks.
  const auto gold = [&](const char* id, const char* group, const char* label, const char* key, const char* hint) {
    return hinted(typed(spin(id, t, group, label, setup(key), 10000, 100000000, 10000, Form::EmptyToZero)), hint);
  };
  // Serves the home point and the war range, and the tax rate as well. Changing its range of 1 to
  // 1000 for the coordinates would therefore change the limits of the tax rate too.
  const auto place = [&](const char* id, const char* group, const char* label, const char* key, const char* hint) {
    return hinted(typed(spin(id, t, group, label, setup(key), 1, 1000, 1, Form::EmptyToZero)), hint);
  };
  // The member discount is written out by hand because spin() has no parameter for a unit. It runs
  // from 10 to 200 percent, and it takes its step and its typeable state from the defaults of
  // PageControl, not from spin().
  const std::vector<PageControl> controls = {
      gold("EditRepairDoorPrice", kIncome, "维修城门:", "RepairDoor", "维修城门所需的费用，此参数默认为 2000000。"),
      gold("EditRepairWallPrice", kIncome, "维修城墙:", "RepairWall", "维修城墙所需的费用，此参数默认为 500000。"),
      gold("EditHireArcherPrice", kIncome, "雇用弓箭:", "HireArcher", "雇用弓箭手所需的费用，此参数默认为 300000。"),
      gold("EditHireGuardPrice", kIncome, "雇用卫士:", "HireGuard", "雇用卫士所需的费用，此参数默认为 300000。"),
      gold("EditCastleGoldMax", kGold, "城内资金:", "CastleGoldMax", "城堡内可存放资金的上限，此参数默认为 10000000。"),
      gold("EditCastleOneDayGold", kGold, "一天收入:", "CastleOneDayGold", "城堡一天收入的上限，此参数默认为 2000000。"),
      hinted(text("EditCastleName", t, "城堡名称", "名称:", setup("CastleName")),
             "城堡默认的名称，以城堡配置文件中的参数为准。"),
      hinted(text("EditCastleHomeMap", t, kHome, "地图号:", setup("CastleHomeMap"), 20),
             "城堡默认的回城点地图，以城堡配置文件中的参数为准。"),
      place("EditCastleHomeX", kHome, "座标 X:", "CastleHomeX", "城堡默认的回城点X座标，以城堡配置文件中的参数为准。"),
      place("EditCastleHomeY", kHome, "座标 Y:", "CastleHomeY", "城堡默认的回城点Y座标，以城堡配置文件中的参数为准。"),
      place("EditCastleWarRangeX", kWar, "座标 X:", "CastleWarRangeX", "城堡默认的攻城区域X范围，以城堡配置文件中的参数为准。"),
      place("EditCastleWarRangeY", kWar, "座标 Y:", "CastleWarRangeY", "城堡默认的攻城区域Y范围，以城堡配置文件中的参数为准。"),
      place("EditCastleTaxRate", kTax, "税收率:", "CastleTaxRate", "城堡收取的税率，此参数默认为 5。"),
      hinted(box("CheckBoxGetAllNpcTax", t, kTax, "所有商人交税", setup("CastleGetAllNpcTax")),
             "所有商人的交易都向城堡交税，不选则只有城堡范围内的商人交税。"),
      {.id = "EditCastleMemberPriceRate", .form = Form::EmptyToZero, .tab = t, .group = "成员折扣", .label = "折扣率:",
       .unit = "%", .setting = setup("CastleMemberPriceRate"), .min = 10, .max = 200},
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

void time_tab(PageSchema& s) {
  constexpr const char* t = "time";
  // The keys must be spelled exactly as in the controls below, down to the small w in
  // StartCastlewarTime. A difference in one letter would make Save write an entry that the control
  // does not edit.
  s.tabs.push_back({.id = t, .caption = "时间控制", .save_caption = "保存(&S)",
                    .save = keys({"StartCastleWarDays", "StartCastlewarTime", "ShowCastleWarEndMsgTime", "CastleWarTime",
                                  "GetCastleTime", "GuildWarTime", "SaveHumanRcdTime", "HumanFreeDelayTime",
                                  "MakeGhostTime", "ClearDropOnFloorItemTime", "FloorItemCanPickUpTime"})});
  // For durations held in milliseconds. The limits of 1 to 6,000,000 count in the shown unit, so
  // the same helper allows far longer times in minutes than in seconds.
  const auto lasting = [&](const char* id, const char* group, const char* label, const char* key, int64_t scale) {
    // The unit text is derived from the scale, so the two cannot disagree for minutes and seconds:
    // 3 with kMinutes shows as 3 分钟 and is stored as 180,000. Any other scale would be labelled as
    // seconds, so a new unit needs its own case here.
    return scaled(typed(spin(id, t, group, label, setup(key), 1, 6000000, 1, Form::EmptyToZero)), scale,
                  scale == kMinutes ? "分钟" : "秒");
  };
  // Shown but not editable. Its key stays in the save list, so Save still covers the value that is
  // in force.
  PageControl release = lasting("EditHumanFreeDelayTime", "人物退出释放", "时长:", "HumanFreeDelayTime", kMinutes);
  release.disabled = true;
  // The first two fields hold plain numbers, a count of days and an hour of the clock, so they get
  // a unit text but no scale. The day of the application counts as day one, which makes the lowest
  // value of 2 mean the day after it.
  const std::vector<PageControl> controls = {
      {.id = "EditStartCastleWarDays", .form = Form::EmptyToZero, .tab = t, .group = "申请攻城天数", .label = "天数:",
       .hint = "申请攻城后开始攻城的天数，申请的当天算一天。", .unit = "天", .setting = setup("StartCastleWarDays"),
       .min = 2, .max = 10},
      {.id = "EditStartCastlewarTime", .form = Form::EmptyToZero, .tab = t, .group = "攻城开始时间", .label = "时间:",
       .hint = "攻城开始的钟点(20 为 20:00)。", .unit = "点", .setting = setup("StartCastlewarTime"), .min = 1,
       .max = 24},
      lasting("EditShowCastleWarEndMsgTime", "攻城结束提示", "时间:", "ShowCastleWarEndMsgTime", kMinutes),
      lasting("EditCastleWarTime", "攻城时长", "时长:", "CastleWarTime", kMinutes),
      lasting("EditGetCastleTime", "禁止占领时间", "时长:", "GetCastleTime", kMinutes),
      lasting("EditGuildWarTime", "行会战时长", "时长:", "GuildWarTime", kMinutes),
      lasting("EditSaveHumanRcdTime", "人物数据保存间隔", "时长:", "SaveHumanRcdTime", kMinutes),
      release,
      lasting("EditMakeGhostTime", "清理时间", "死尸:", "MakeGhostTime", kSeconds),
      lasting("EditClearDropOnFloorItemTime", "清理时间", "物品:", "ClearDropOnFloorItemTime", kSeconds),
      lasting("EditFloorItemCanPickUpTime", "爆物品可捡时间", "时长:", "FloorItemCanPickUpTime", kSeconds),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// A short tab without links between its controls. The three fees can be typed, while the two
// repair values move only by their arrows within 1 to 100.
void price_tab(PageSchema& s) {
  constexpr const char* t = "price";
  constexpr const char* kRepair = "修理物品";
  s.tabs.push_back({.id = t, .caption = "价格费用", .save_caption = "保存(&S)",
                    .save = keys({"BuildGuild", "MakeDurg", "GuildWarFee", "SuperRepairPriceRate", "RepairItemDecDura"})});
  // The arrows move by 1 over a range of 1,000 to 100,000,000, so typing is the practical way to
  // set this fee.
  s.controls.push_back(typed(spin("EditBuildGuildPrice", t, "申请行会费用", "费用:", setup("BuildGuild"), 1000, 100000000, 1,
                                  Form::EmptyToZero)));
  s.controls.push_back(typed(spin("EditGuildWarPrice", t, "申请行会战费用", "费用:", setup("GuildWarFee"), 1000, 100000000, 1,
                                  Form::EmptyToZero)));
  s.controls.push_back(typed(spin("EditMakeDurgPrice", t, "炼药价格", "价格:", setup("MakeDurg"), 10, 100000000, 1,
                                  Form::EmptyToZero)));
  s.controls.push_back(spin("EditSuperRepairPriceRate", t, kRepair, "特修价格倍数:", setup("SuperRepairPriceRate"), 1, 100));
  s.controls.push_back(spin("EditRepairItemDecDura", t, kRepair, "普修掉持久:", setup("RepairItemDecDura"), 1, 100));
}

// ---- 座标范围 and PK控制 ----

void coords_tab(PageSchema& s) {
  constexpr const char* t = "coords";
  constexpr const char* kRedHome = "红名村";
  constexpr const char* kRedDie = "红名死亡回城点";
  constexpr const char* kHome = "应急回城点";
  // Deferred because of the three map names. The sizes and coordinates on the same tab are still
  // live.
  s.tabs.push_back({.id = t, .caption = "座标范围", .save_caption = "保存(&S)", .deferred = true,
                    .save = keys({"SafeZoneSize", "StartPointSize", "RedHomeMap", "RedHomeX", "RedHomeY",
                                  "RedDieHomeMap", "RedDieHomeX", "RedDieHomeY", "HomeMap", "HomeX", "HomeY"})});
  // Built by hand and not with text(), since it needs the Deferred form, the check for empty text
  // and an error message. It therefore sets neither trimming nor a maximum length. The type is
  // named in the return because a lambda cannot deduce it from a bare list in braces.
  const auto map = [&](const char* id, const char* group, const char* key, const char* error) {
    return PageControl{.id = id, .kind = ControlKind::Text, .form = Form::Deferred, .tab = t, .group = group,
                       .label = "地图:", .setting = setup(key), .check = ValueCheck::NotEmpty, .error = error};
  };
  // Coordinates take effect at once while the map name next to them waits for Save. After editing
  // both, the new X and Y are used with the old map until Save has stored the name.
  const auto place = [&](const char* id, const char* group, const char* label, const char* key) {
    return spin(id, t, group, label, setup(key), 1, 2000);
  };
  const std::vector<PageControl> controls = {
      spin("EditSafeZoneSize", t, "安全区范围", "大小:", setup("SafeZoneSize"), 1, 2000),
      spin("EditStartPointSize", t, "新人出生点范围", "范围:", setup("StartPointSize"), 1, 2000),
      map("EditRedHomeMap", kRedHome, "RedHomeMap", "红名村地图设置错误！！！"),
      place("EditRedHomeX", kRedHome, "座标X:", "RedHomeX"),
      place("EditRedHomeY", kRedHome, "座标Y:", "RedHomeY"),
      map("EditRedDieHomeMap", kRedDie, "RedDieHomeMap", "红名村地图设置错误！！！"),
      place("EditRedDieHomeX", kRedDie, "座标X:", "RedDieHomeX"),
      place("EditRedDieHomeY", kRedDie, "座标Y:", "RedDieHomeY"),
      map("EditHomeMap", kHome, "HomeMap", "应急回城地图设置错误！！！"),
      place("EditHomeX", kHome, "座标X:", "HomeX"),
      place("EditHomeY", kHome, "座标Y:", "HomeY"),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// Two parallel groups of rules, one for levels and one for experience, each led by the box for the
// killer's gain. The box for the victim's loss depends on that leading box.
void pk_tab(PageSchema& s) {
  constexpr const char* t = "pk";
  constexpr const char* kDec = "自动减PK点控制";
  constexpr const char* kRules = "PK规则";
  s.tabs.push_back({.id = t, .caption = "PK控制", .save_caption = "保存(&S)",
                    .save = keys({"DecPkPointTime", "DecPkPointCount", "PKFlagTime", "KillHumanAddPKPoint",
                                  "KillHumanDecLuckPoint", "KillHumanWinLevel", "KilledLostLevel",
                                  "KillHumanWinLevelPoint", "KilledLostLevelPoint", "KillHumanWinExp", "KilledLostExp",
                                  "KillHumanWinExpPoint", "KillHumanLostExpPoint", "HumanLevelDiffer", "PKProtect",
                                  "PKProtectLevel", "RedPKProtectLevel"})});
  // Leads the level rules: it governs the box for the lost level and both level counts.
  PageControl win_level = box("CheckBoxKillHumanWinLevel", t, kRules, "杀人增加等级", setup("KillHumanWinLevel"));
  win_level.enables = {"CheckBoxKilledLostLevel", "EditKillHumanWinLevelPoint", "EditKilledLostLevelPoint"};
  // Only the dependent tick box is listed for clearing. The two counts are left out, so the
  // numbers entered there are not reset along with it.
  win_level.clears = {"CheckBoxKilledLostLevel"};
  // Built the same way as the level rule above, with the ids of the experience controls. A change
  // to how one group behaves usually belongs in the other as well.
  PageControl win_exp = box("CheckBoxKillHumanWinExp", t, kRules, "杀人增加经验", setup("KillHumanWinExp"));
  win_exp.enables = {"CheckBoxKilledLostExp", "EditKillHumanWinExpPoint", "EditKillHumanLostExpPoint"};
  win_exp.clears = {"CheckBoxKilledLostExp"};
  // The level difference matters to both rules, so it has to be usable when either box is ticked.
  // The link is therefore stated on this field, naming both boxes, and not in the enables list of
  // each of them.
  PageControl differ = spin("EditHumanLevelDiffer", t, kRules, "PK等级:", setup("HumanLevelDiffer"), 1, 100);
  differ.enabled_by_any = {"CheckBoxKillHumanWinLevel", "CheckBoxKillHumanWinExp"};
  // Amounts of experience reach 200,000,000, so the arrows move by 1000 and typing is allowed for
  // exact values.
  const auto exp_points = [&](const char* id, const char* label, const char* key, const char* hint) {
    return hinted(typed(spin(id, t, kRules, label, setup(key), 1, 200000000, 1000, Form::EmptyToZero)), hint);
  };
  // The two loss fields are named by two boxes each. EditKilledLostLevelPoint, for example, stands
  // in the enables list of the box for the gained level and again in that of
  // CheckBoxKilledLostLevel; removing it from one list leaves the other link in place. The two
  // times are shown in seconds, so 60 in the field is 60,000 in the setting.
  const std::vector<PageControl> controls = {
      scaled(spin("EditDecPkPointTime", t, kDec, "间隔时间:", setup("DecPkPointTime"), 1, 2000), kSeconds, "秒"),
      spin("EditDecPkPointCount", t, kDec, "一次点数:", setup("DecPkPointCount"), 1, 2000),
      scaled(spin("EditPKFlagTime", t, "PK状态变色(秒)", "时间:", setup("PKFlagTime"), 1, 2000), kSeconds, "秒"),
      typed(spin("EditKillHumanAddPKPoint", t, "杀人增加PK点数", "点数:", setup("KillHumanAddPKPoint"), 1, 2000, 1,
                 Form::EmptyToZero)),
      win_level,
      enabling(box("CheckBoxKilledLostLevel", t, kRules, "被杀减等级", setup("KilledLostLevel")),
               {"EditKilledLostLevelPoint"}),
      win_exp,
      enabling(box("CheckBoxKilledLostExp", t, kRules, "被杀减经验", setup("KilledLostExp")),
               {"EditKillHumanLostExpPoint"}),
      spin("EditKillHumanWinLevelPoint", t, kRules, "增加等级数:", setup("KillHumanWinLevelPoint"), 1, 100),
      spin("EditKilledLostLevelPoint", t, kRules, "减少等级数:", setup("KilledLostLevelPoint"), 1, 100),
      exp_points("EditKillHumanWinExpPoint", "增加经验数:", "KillHumanWinExpPoint",
                 "杀死人物增加的经验值，此参数默认为 100000。"),
      exp_points("EditKillHumanLostExpPoint", "减少经验数:", "KillHumanLostExpPoint",
                 "被人物杀死减少的经验值，此参数默认为 100000。"),
      differ,
      enabling(box("CheckBoxPKProtect", t, kRules, "普通PK保护", setup("PKProtect")), {"EditPKProtectLevel"}),
      spin("EditPKProtectLevel", t, kRules, "PK保护等级:", setup("PKProtectLevel"), 1, 65535),
      spin("EditRedPKProtectLevel", t, kRules, "红名PK保护等级:", setup("RedPKProtectLevel"), 1, 65535),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// ---- 游戏选项(4) and 人物死亡 ----

void option3_tab(PageSchema& s) {
  constexpr const char* t = "option3";
  constexpr const char* kRun = "跑步穿人控制";
  constexpr const char* kDeal = "交易控制";
  constexpr const char* kDrop = "扔物品控制";
  s.tabs.push_back({.id = t, .caption = "游戏选项(4)", .save_caption = "保存(&S)",
                    .save = keys({"DiableHumanRun", "RunHuman", "RunMon", "RunNpc", "RunGuard", "WarDisableHumanRun",
                                  "GMRunAll", "SafeAreaLimitedRun", "TryDealTime", "DealOKTime", "CanNotGetBackDeal",
                                  "DisableDeal", "ControlDropItem", "InSafeDisableDrop", "CanDropGold", "CanDropPrice",
                                  "DecLightItemDrugTime", "PosionDecHealthTime", "PosionDamagarmor"})});
  // The ids of the boxes that depend on the master box below. A new box of this group must be
  // added here as well as to the list of controls.
  const std::vector<std::string> run_boxes = {"CheckBoxRunHuman",           "CheckBoxRunMon",  "CheckBoxWarDisHumRun",
                                              "CheckBoxRunNpc",             "CheckBoxRunGuard", "CheckBoxGMRunAll",
                                              "CheckBoxSafeAreaLimitedRun"};
  PageControl master = box("CheckBoxDisHumRun", t, kRun, "禁止跑步穿人", setup("DiableHumanRun"));
  // The box shows the opposite of the stored value, so the tick and DiableHumanRun never have the
  // same state. Keep this in mind when reading the setting elsewhere or changing the caption.
  master.inverted = true;
  // The same list serves both links, so a box that the master governs is also one that it clears,
  // and none can end up in only one of the two roles.
  master.enables = run_boxes;
  master.clears = run_boxes;
  // The two deal times are shown in seconds, 1 to 10, and stored as 1,000 to 10,000. The green
  // poison interval is shown in milliseconds, as its group caption says, so it has no scale and
  // its arrows move by 100.
  const std::vector<PageControl> controls = {
      master,
      box("CheckBoxRunHuman", t, kRun, "允许穿过人物", setup("RunHuman")),
      box("CheckBoxRunMon", t, kRun, "允许穿过怪物", setup("RunMon")),
      box("CheckBoxRunNpc", t, kRun, "允许穿过NPC", setup("RunNpc")),
      box("CheckBoxRunGuard", t, kRun, "允许穿过守卫", setup("RunGuard")),
      box("CheckBoxWarDisHumRun", t, kRun, "攻城区域全部禁止", setup("WarDisableHumanRun")),
      box("CheckBoxGMRunAll", t, kRun, "管理员不受控制", setup("GMRunAll")),
      box("CheckBoxSafeAreaLimitedRun", t, kRun, "安全区不受控制", setup("SafeAreaLimitedRun")),
      scaled(spin("EditTryDealTime", t, kDeal, "交易间隔:", setup("TryDealTime"), 1, 10), kSeconds, "秒"),
      scaled(spin("EditDealOKTime", t, kDeal, "确认交易:", setup("DealOKTime"), 1, 10), kSeconds, "秒"),
      box("CheckBoxCanNotGetBackDeal", t, kDeal, "禁止取回物品", setup("CanNotGetBackDeal")),
      box("CheckBoxDisableDeal", t, kDeal, "禁止交易", setup("DisableDeal")),
      typed(spin("EditPosionDecHealthTime", t, "绿毒减HP时间(毫秒)", "间隔时间:", setup("PosionDecHealthTime"), 1, 20000,
                 100, Form::EmptyToZero)),
      spin("EditPosionDamagarmor", t, "红毒减防御及持久率", "比率:", setup("PosionDamagarmor"), 1, 20000),
      box("CheckBoxControlDropItem", t, kDrop, "启用扔物品控制", setup("ControlDropItem")),
      typed(spin("EditCanDropPrice", t, kDrop, "物品价格:", setup("CanDropPrice"), 1, 20000000, 100)),
      typed(spin("EditCanDropGold", t, kDrop, "金币:", setup("CanDropGold"), 1, 20000000, 100)),
      box("CheckBoxInSafeDisableDrop", t, kDrop, "安全区禁止扔", setup("InSafeDisableDrop")),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// Tick boxes decide what can drop at death, and the scroll bars set how likely it is. No links are
// declared between the two, so a rate can be changed while its rule is off.
void die_tab(PageSchema& s) {
  constexpr const char* t = "die";
  constexpr const char* kRules = "死亡掉物品规则";
  constexpr const char* kRates = "掉物品机率";
  s.tabs.push_back({.id = t, .caption = "人物死亡", .save_caption = "保存(&S)",
                    .save = keys({"DieScatterBag", "DieScatterBagRate", "DieRedScatterBagAll", "DieDropUseItemRate",
                                  "DieRedDropUseItemRate", "DieDropGold", "KillByHumanDropUseItem",
                                  "KillByMonstDropUseItem"})});
  // A lower number means a higher chance, so 1 is the most generous setting and 200 the rarest.
  // The shared hint says so because a scroll bar suggests the reverse.
  const auto rate = [&](const char* id, const char* label, const char* key) {
    return PageControl{.id = id, .kind = ControlKind::Scroll, .tab = t, .group = kRates, .label = label,
                       .hint = "数字越小，掉落的机率越大。", .setting = setup(key), .min = 1, .max = 200};
  };
  const std::vector<PageControl> controls = {
      box("CheckBoxKillByMonstDropUseItem", t, kRules, "被怪物杀死掉装备", setup("KillByMonstDropUseItem")),
      box("CheckBoxKillByHumanDropUseItem", t, kRules, "被人物杀死掉装备", setup("KillByHumanDropUseItem")),
      box("CheckBoxDieScatterBag", t, kRules, "死亡掉背包物品", setup("DieScatterBag")),
      box("CheckBoxDieDropGold", t, kRules, "死亡掉金币", setup("DieDropGold")),
      box("CheckBoxDieRedScatterBagAll", t, kRules, "红名掉全部背包物品", setup("DieRedScatterBagAll")),
      rate("ScrollBarDieDropUseItemRate", "掉落装备:", "DieDropUseItemRate"),
      rate("ScrollBarDieRedDropUseItemRate", "红名装备:", "DieRedDropUseItemRate"),
      rate("ScrollBarDieScatterBagRate", "背包物品:", "DieScatterBagRate"),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// ---- 信息控制 and 文字颜色 ----

void msg_tab(PageSchema& s) {
  constexpr const char* t = "msg";
  constexpr const char* kLength = "发送信息长度";
  constexpr const char* kRed = "发送广播信息";
  constexpr const char* kSpeed = "发送信息速度控制";
  // Lives in the Command file, outside the Setup section. One variable feeds both the save list
  // and the control, so the two cannot drift apart.
  const SettingRef command = {ConfigFile::Command, "Command", "GMRedMsgCmd"};
  s.tabs.push_back({.id = t, .caption = "信息控制", .save_caption = "保存(&S)",
                    .save = {setup("SayMsgMaxLen"), setup("SayMsgTime"), setup("SayMsgCount"),
                             setup("DisableSayMsgTime"), setup("SayRedMsgMaxLen"), setup("ShutRedMsgShowGMName"),
                             setup("CanShoutMsgLevel"), command, setup("ShowPreFixMsg")}});
  PageControl cmd = text("EditGMRedMsgCmd", t, kRed, "发送命令:", command, 20);
  // Has to follow text(), which switches trimming on. The first character of this text is the
  // command, so cutting leading blanks would change it: a blank followed by ! would turn into !
  // alone.
  cmd.trim = false;
  cmd.hint = "管理员发送广播信息的命令字符(文字的第一个字符)。";
  // Typing is allowed for the lengths, the level, the count and the times, so the limits here
  // matter for typed values too. Times are shown in seconds: the longest sending interval,
  // 1,000,000 seconds, is stored as 1,000,000,000, which still fits a signed 32-bit number.
  const std::vector<PageControl> controls = {
      typed(spin("EditSayMsgMaxLen", t, kLength, "聊天信息:", setup("SayMsgMaxLen"), 1, 255, 1, Form::EmptyToZero)),
      typed(spin("EditSayRedMsgMaxLen", t, kLength, "广播信息:", setup("SayRedMsgMaxLen"), 1, 255, 1, Form::EmptyToZero)),
      typed(spin("EditCanShoutMsgLevel", t, "允许喊话等级", "人物等级:", setup("CanShoutMsgLevel"), 1, 65535, 1,
                 Form::EmptyToZero)),
      box("CheckBoxShutRedMsgShowGMName", t, kRed, "显示人物名称", setup("ShutRedMsgShowGMName")),
      cmd,
      scaled(typed(spin("EditSayMsgTime", t, kSpeed, "发送间隔:", setup("SayMsgTime"), 1, 1000000)), kSeconds, "秒"),
      typed(spin("EditSayMsgCount", t, kSpeed, "发送数量:", setup("SayMsgCount"), 1, 255)),
      scaled(typed(spin("EditDisableSayMsgTime", t, kSpeed, "禁言时间:", setup("DisableSayMsgTime"), 1, 100000)),
             kSeconds, "秒"),
      box("CheckBoxShowPreFixMsg", t, "显示前缀信息", "显示信息的前缀", setup("ShowPreFixMsg")),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// Generates its keys from ten message kinds with a text and a background colour each, giving
// twenty settings and twenty controls without writing them out.
void colour_tab(PageSchema& s) {
  constexpr const char* t = "colour";
  // The kind is the stem of the configuration key and not a text for display. The order of this
  // array is the order in which the groups are added to the page.
  const struct {
    const char* caption;
    const char* kind;
  } groups[] = {{"聊天文字", "Hear"},         {"私聊文字", "Whisper"},     {"GM私聊文字", "GMWhisper"},
                {"红色提示文字", "Red"},      {"绿色提示文字", "Green"},   {"蓝色提示文字", "Blue"},
                {"喊话文字", "Cry"},          {"行会聊天文字", "Guild"},   {"编组聊天文字", "Group"},
                {"祝福语文字", "Cust"}};
  PageTab tab{.id = t, .caption = "文字颜色", .save_caption = "保存(&S)"};
  // Must name the same ten kinds as the array above, though in its own order, since it sets the
  // order of the save list. A kind missing here could be edited on the page, but Save would not
  // write its colours.
  for (const char* kind : {"Hear", "Whisper", "GMWhisper", "Cry", "Green", "Blue", "Red", "Guild", "Group", "Cust"}) {
    // The joined string exists only until the end of this statement. SettingRef therefore has to
    // keep its own copy of the key and must not hold on to the pointer.
    tab.save.push_back(setup((std::string(kind) + "MsgFColor").c_str()));
    tab.save.push_back(setup((std::string(kind) + "MsgBColor").c_str()));
  }
  // The save list is complete at this point; tab is moved from here and must not be used
  // afterwards.
  s.tabs.push_back(std::move(tab));
  for (const auto& g : groups) {
    // std::pair turns the string literals into pointers, so both entries have one type and can
    // stand in the same list. The letter goes into the key and the label onto the page.
    for (const auto& [label, which] : {std::pair{"文字:", "F"}, std::pair{"背景:", "B"}}) {
      const std::string key = std::string(g.kind) + "Msg" + which + "Color";
      // The id is the key with Edit in front: the kind Hear and the letter F give the key
      // HearMsgFColor and the id EditHearMsgFColor. These controls do not pass through spin(), so
      // the range of 0 to 255 and the arrows-only state are set here.
      s.controls.push_back({.id = "Edit" + key, .kind = ControlKind::Colour, .tab = t, .group = g.caption,
                            .label = label, .setting = setup(key.c_str()), .min = 0, .max = 255,
                            .typeable = false});
    }
  }
}

}  // namespace

// Builds a fresh schema on each call and keeps nothing between calls. Each tab function adds its
// tab and its controls together, so a new tab needs one function with its own tab id and one call
// below. The tab functions are not visible outside this source.
PageSchema GameConfigSchema() {
  PageSchema s;
  s.name = "MENU_OPTION_GAME";
  s.caption = "游戏参数";
  s.footer = page_texts::kLiveWarning;
  s.guard_tabs = true;
  // The tabs in the order they stand.
  general_tab(s);
  option0_tab(s);
  coords_tab(s);
  pk_tab(s);
  option3_tab(s);
  speed_tab(s);
  status_tab(s);
  exp_tab(s);
  castle_tab(s);
  msg_tab(s);
  colour_tab(s);
  time_tab(s);
  price_tab(s);
  die_tab(s);
  return s;
}

// Called by exp_tab while the schema is built, and also reachable from other sources. The returned
// list only describes the plans; no experience values are computed here.
std::vector<TablePlan> ExperiencePlans() {
  // The caption and the divisor are passed separately, and nothing compares them. A new plan has
  // to state the same number in both, as in 1/50 with 50.
  const auto divide = [](const char* caption, int64_t by) {
    return TablePlan{.caption = caption, .op = TablePlan::Op::Divide, .by = by};
  };
  // The first two plans set values by their own rule and need no divisor. The others divide and
  // run from the mildest cut to the strongest: a level that needs 3000 points needs 1500 with the
  // divisor 2 and 10 with the divisor 300.
  return {{.caption = "原始经验值", .op = TablePlan::Op::BuiltIn},
          {.caption = "标准经验值", .op = TablePlan::Op::Linear, .from = 27, .step = 4000000},
          divide("当前1/2倍经验", 2), divide("当前1/5倍经验", 5), divide("当前1/8倍经验", 8),
          divide("当前1/10倍经验", 10), divide("当前1/20倍经验", 20), divide("当前1/30倍经验", 30),
          divide("当前1/40倍经验", 40), divide("当前1/50倍经验", 50), divide("当前1/60倍经验", 60),
          divide("当前1/70倍经验", 70), divide("当前1/80倍经验", 80), divide("当前1/90倍经验", 90),
          divide("当前1/100倍经验", 100), divide("当前1/150倍经验", 150), divide("当前1/200倍经验", 200),
          divide("当前1/250倍经验", 250), divide("当前1/300倍经验", 300)};
}
