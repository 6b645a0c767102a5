// The action speeds: the least time between combined player actions that the speed control
// enforces, and the switches of each control. The master switch holds the four others: while it
// is off they are stored off, whatever their boxes show, and their intervals are disabled.
#include "admin/config_pages.h"

namespace {

constexpr const char* kTab = "main";

// Ties a key to the Setup section, so the save list and the controls name a setting in the same
// way.
SettingRef setup(const char* key) { return SetupKey("Setup", key); }

// An interval box takes 0 to 60000 milliseconds in steps of 10; def is its default value.
PageControl interval(const char* id, const char* key, int64_t def, const char* hint) {
  return {.id = id, .tab = kTab, .hint = hint, .unit = "毫秒", .setting = setup(key), .min = 0, .max = 60000,
          .step = 10, .def = def};
}

// A check box stored as a flag, on by default. The enables list names the controls that depend on
// it, cascade those that go off with it. Both lists are taken by value, so a caller can pass the
// same one again.
PageControl switch_box(const char* id, const char* label, const char* key, std::vector<std::string> enables,
                       std::vector<std::string> cascade = {}) {
  return {.id = id, .kind = ControlKind::Check, .form = HandlerForm::Flag, .tab = kTab, .label = label,
          .setting = setup(key), .enables = std::move(enables), .cascade_off = std::move(cascade), .def = 1};
}

}  // namespace

// Builds a new schema at each call. Controls refer to one another by id text, so an id in an
// enables list, a cascade or the step targets must match a control's id exactly. Each setting
// appears both in the save list and on its control, and a new one belongs in both.
PageSchema ActionSpeedSchema() {
  PageSchema s;
  s.name = kActionSpeedPage;
  s.caption = "组合速度设置";
  s.close_question = "设置已被修改是否不保存设置退出？";
  s.tabs = {{.id = kTab,
             .save_caption = "保存(&S)",
             .default_caption = "默认(&D)",
             .save = {setup("ControlActionInterval"), setup("ControlWalkHit"), setup("ControlRunLongHit"),
                      setup("ControlRunHit"), setup("ControlRunMagic"), setup("ActionIntervalTime"),
                      setup("RunLongHitIntervalTime"), setup("RunHitIntervalTime"), setup("WalkHitIntervalTime"),
                      setup("RunMagicIntervalTime")}}};
  // The four switches under the master switch, used both for its cascade and as the base of its
  // enables list.
  const std::vector<std::string> held = {"CheckBoxControlRunLongHit", "CheckBoxControlRunHit",
                                         "CheckBoxControlWalkHit", "CheckBoxControlRunMagic"};
  std::vector<std::string> master_enables = held;
  // The master also enables its own interval box, which is added here only, so the cascade holds
  // nothing but switches.
  master_enables.insert(master_enables.begin(), "EditActionIntervalTime");
  // Each switch stands right before the interval it enables. The last box is tied to no setting:
  // ticked, it sets the step of its targets to 1, so 400 goes to 401 instead of 410. The run-magic
  // interval is not a target and keeps its step of 10.
  s.controls = {
      switch_box("CheckBoxControlActionInterval", "启用组合操作控制", "ControlActionInterval", master_enables, held),
      interval("EditActionIntervalTime", "ActionIntervalTime", 400, "控制组合普通操作间隔时间，单位为(毫秒)。"),
      switch_box("CheckBoxControlRunLongHit", "启用跑位刺杀控制", "ControlRunLongHit", {"EditRunLongHitIntervalTime"}),
      interval("EditRunLongHitIntervalTime", "RunLongHitIntervalTime", 800, "控制跑位刺杀攻击间隔时间，单位为(毫秒)。"),
      switch_box("CheckBoxControlRunHit", "启用跑位攻击控制", "ControlRunHit", {"EditRunHitIntervalTime"}),
      interval("EditRunHitIntervalTime", "RunHitIntervalTime", 800, "控制跑位攻击间隔时间，单位为(毫秒)。"),
      switch_box("CheckBoxControlWalkHit", "启用走位攻击控制", "ControlWalkHit", {"EditWalkHitIntervalTime"}),
      interval("EditWalkHitIntervalTime", "WalkHitIntervalTime", 800, "控制走位攻击间隔时间，单位为(毫秒)。"),
      switch_box("CheckBoxControlRunMagic", "启用跑位魔法控制", "ControlRunMagic", {"EditRunMagicIntervalTime"}),
      interval("EditRunMagicIntervalTime", "RunMagicIntervalTime", 900, "控制跑位魔法间隔时间，单位为(毫秒)。"),
      {.id = "CheckBoxFineAdjust", .kind = ControlKind::Check, .form = HandlerForm::PageOnly, .tab = kTab,
       .label = "微调参数",
       .steps = {.targets = {"EditActionIntervalTime", "EditRunLongHitIntervalTime", "EditRunHitIntervalTime",
                             "EditWalkHitIntervalTime"},
                 .checked = 1,
                 .unchecked = 10}},
  };
  return s;
}
