// The performance values: the time budgets of the world pass, the gate link's block sizes, two
// log switches and the monster regeneration controls. Every change is written at once.
#include "admin/config_pages.h"

namespace {

// The id of the single tab. The controls refer to their tab by it, so a second tab needs an id of
// its own.
constexpr const char* kTab = "main";
constexpr const char* kBudgets = "处理时间分配";
constexpr const char* kBlocks = "网关数据传输";
constexpr const char* kLogs = "信息显示";
constexpr const char* kMonsters = "怪物刷新控制";

SettingRef server(const char* key) { return SetupKey("Server", key); }

// The fields must be named in the order PageControl declares them, a rule of C++ designated
// initialisers; a field left out keeps its default. The range of 0 to 150 ms is common to the
// budgets.
PageControl budget(const char* id, const char* label, const char* key, int64_t def, const char* hint) {
  return {.id = id, .tab = kTab, .group = kBudgets, .label = label, .hint = hint, .unit = "ms",
          .setting = server(key), .min = 0, .max = 150, .def = def};
}

// Takes a whole SettingRef where budget takes a key name. It sets a minimum of 10 bytes and no
// maximum, so the upper limit is the one PageControl starts with.
PageControl block(const char* id, const char* label, SettingRef setting, int64_t def, const char* hint) {
  return {.id = id, .tab = kTab, .group = kBlocks, .label = label, .hint = hint, .unit = "B",
          .setting = std::move(setting), .min = 10, .def = def};
}

// Sets kind and form as well, which budget and block leave at their defaults; def 0 is the
// unticked state.
PageControl flag(const char* id, const char* label, const char* key) {
  return {.id = id, .kind = ControlKind::Check, .form = HandlerForm::Flag, .tab = kTab, .group = kLogs,
          .label = label, .setting = server(key), .def = 0};
}

}  // namespace

// Reads no setting: the controls carry references and defaults, and a new schema is built at each
// call.
PageSchema ServerValueSchema() {
  PageSchema s;
  s.name = "MENU_OPTION_SERVERCONFIG";
  s.caption = "性能参数配置";
  s.footer = page_texts::kLiveWarning;
  // The save list is kept apart from the controls, so a new control needs its key added here as
  // well. DecLimit is in the list although its control is disabled, while AvailableBlock, also
  // disabled, is not.
  s.tabs = {{.id = kTab,
             .save_caption = "确定(&O)",
             .default_caption = "默认设置",
             .save = {server("HumLimit"), server("MonLimit"), server("ZenLimit"), server("SocLimit"),
                      server("DecLimit"), server("NpcLimit"), server("SendBlock"), server("CheckBlock"),
                      server("GateLoad"), server("ViewHackMessage"), server("ViewAdmissionFailure"),
                      SetupKey("Setup", "GenMonRate"), server("ProcessMonstersTime"),
                      server("RegenMonstersTime")}}};

  // The helpers have no parameter for disabled, so the two reserved controls are built first,
  // changed, and then copied into the list at their place.
  PageControl reserved = budget("EditDecLimit", "保留处理:", "DecLimit", 20, "");
  reserved.disabled = true;
  PageControl reserved_block = block("EditAvailableBlock", "保留数据块:", server("AvailableBlock"), 8000, "");
  reserved_block.disabled = true;
  // GateLoad is spelled out because it counts in KB and may be 0, which block does not allow.
  // GenMonRate sits in section Setup, not Server; by its hint the value is divided by 10, so the
  // default 10 means 1 to 1.
  s.controls = {
      budget("EditHumLimit", "人物处理:", "HumLimit", 30, "处理人物数据分配时间。"),
      budget("EditMonLimit", "怪物处理:", "MonLimit", 10, "处理怪物数据分配时间。"),
      budget("EditZenLimit", "怪物刷新:", "ZenLimit", 5, "刷新怪物数据分配时间。"),
      budget("EditSocLimit", "数据传输:", "SocLimit", 10, "处理网关数据分配时间。"),
      reserved,
      budget("EditNpcLimit", "NPC处理:", "NpcLimit", 5, "处理NPC数据分配时间。"),
      block("EditSendBlock", "数据块大小:", server("SendBlock"), 1024, "与网关之间一次传输数据块大小(字节)。"),
      block("EditCheckBlock", "自检数据块:", server("CheckBlock"), 8000, "与网关之间传输指定大小数据后，进行一次自检。"),
      reserved_block,
      {.id = "EditGateLoad", .tab = kTab, .group = kBlocks, .label = "负载测试:",
       .hint = "设置与网关传输负载测试数据量大小。", .unit = "KB", .setting = server("GateLoad"), .min = 0, .def = 0},
      flag("CheckBoxViewHackMessage", "显示游戏速度异常信息", "ViewHackMessage"),
      flag("CheckBoxViewAdmissionFailure", "显示非法登录信息", "ViewAdmissionFailure"),
      {.id = "EditGenMonRate", .tab = kTab, .group = kMonsters, .label = "刷怪倍数:",
       .hint = "刷怪倍率，倍率除以10为实际倍率(设置为10则为1:1)，此倍率以刷怪文件设置为准，数字越大，刷怪数量越小。",
       .setting = SetupKey("Setup", "GenMonRate"), .min = 0, .max = 1000, .def = 10},
      {.id = "EditRegenMonstersTime", .tab = kTab, .group = kMonsters, .label = "刷怪间隔:",
       .hint = "刷怪间隔控制，数字越大，刷怪速度越慢。", .setting = server("RegenMonstersTime"), .min = 0,
       .max = 1000, .step = 10, .def = 200},
      {.id = "EditProcessMonstersTime", .tab = kTab, .group = kMonsters, .label = "处理间隔:",
       .hint = "处理怪物间隔时间，此设置数字越大，怪物行动越慢。", .setting = server("ProcessMonstersTime"),
       .min = 0, .max = 1000, .step = 10, .def = 50},
  };
  return s;
}
