// The function settings: fifteen tabs of the game's optional features (energy, name colours,
// map events, password protection, master and apprentice, monster speech, prayer, consignment,
// engraving and the others), each with its own Save into section Setup of "!Setup.txt". Every
// control edits the live setting at once; leaving a tab while a change is unsaved asks first.
#include <string>

#include "admin/config_pages.h"

namespace {

using Form = HandlerForm;

constexpr const char* kSave = "保存(&S)";

SettingRef setup(const char* key) { return SetupKey("Setup", key); }

std::vector<SettingRef> keys(std::initializer_list<const char*> names) {
  std::vector<SettingRef> out;
  for (const char* n : names) out.push_back(setup(n));
  return out;
}

PageControl spin(const char* id, const char* tab, const char* group, const char* label, const char* key,
                 int64_t min, int64_t max, bool typeable, Form form = Form::Plain) {
  return {.id = id, .form = form, .tab = tab, .group = group, .label = label, .setting = setup(key), .min = min,
          .max = max, .typeable = typeable};
}

PageControl box(const char* id, const char* tab, const char* group, const char* label, const char* key,
                const char* hint = "") {
  return {.id = id, .kind = ControlKind::Check, .form = Form::Flag, .tab = tab, .group = group, .label = label,
          .hint = hint, .setting = setup(key)};
}

PageControl hinted(PageControl c, const char* hint) {
  c.hint = hint;
  return c;
}

// A box that enables its dependents while ticked; unticking it unticks them and stores them off
// (theirs in turn), and they show unticked while it is unticked.
PageControl heading(PageControl c, std::vector<std::string> dependents) {
  c.enables = dependents;
  c.clears = std::move(dependents);
  return c;
}

void add(PageSchema& s, std::initializer_list<PageControl> controls) {
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// A tab of which only the caption is built yet: no control, no Save.
void bare_tab(PageSchema& s, const char* id, const char* caption) { s.tabs.push_back({.id = id, .caption = caption}); }

// ---- 基本功能 ----

void general_tab(PageSchema& s) {
  constexpr const char* t = "general";
  constexpr const char* kColours = "名字显示颜色";
  constexpr const char* kShort = "能量不够时";
  s.tabs.push_back({.id = t, .caption = "基本功能", .save_caption = kSave,
                    .save = keys({"HungerSystem", "HungerDecHP", "HungerDecPower", "PKFlagNameColor",
                                  "AllyAndGuildNameColor", "WarGuildNameColor", "InFreePKAreaNameColor",
                                  "PKLevel1NameColor", "PKLevel2NameColor", "StartMapEvent"})});
  const auto colour = [&](const char* id, const char* label, const char* key, const char* hint) {
    return PageControl{.id = id, .kind = ControlKind::Colour, .tab = t, .group = kColours, .label = label,
                       .hint = hint, .setting = setup(key), .min = 0, .max = 255, .typeable = false};
  };
  add(s, {
             heading(box("CheckBoxHungerSystem", t, "能量控制", "启用能量控制系统", "HungerSystem",
                         "启用此功能后，人物必须定时吃食物以保持能量，如果长时间未吃食物，人物将被饿死。"),
                     {"CheckBoxHungerDecHP", "CheckBoxHungerDecPower"}),
             box("CheckBoxHungerDecHP", t, kShort, "自动减HP", "HungerDecHP",
                 "当人物长时间没吃食物后能量降到0后，将开始自动减少HP值，降到0后，人物死亡。"),
             box("CheckBoxHungerDecPower", t, kShort, "自动减攻击力", "HungerDecPower",
                 "人物的攻击力，与人物的能量相关，能量不够时人物的攻击力将随之下降。"),
             colour("EditPKFlagNameColor", "攻击状态:", "PKFlagNameColor", "当人物攻击其他人物时名字颜色，默认为47"),
             colour("EditPKLevel1NameColor", "黄名状态:", "PKLevel1NameColor", "当人物PK点超过100点时名字颜色，默认为251"),
             colour("EditPKLevel2NameColor", "红名状态:", "PKLevel2NameColor", "当人物PK点超过200点时名字颜色，默认为249"),
             colour("EditAllyAndGuildNameColor", "联盟战争:", "AllyAndGuildNameColor",
                    "当人物在行会战争时，本行会及联盟行会人物名字颜色，默认为180"),
             colour("EditWarGuildNameColor", "敌对战争:", "WarGuildNameColor",
                    "当人物在行会战争时，敌对行会人物名字颜色，默认为69"),
             colour("EditInFreePKAreaNameColor", "战争区域:", "InFreePKAreaNameColor",
                    "当人物在行会战争区域时人物名字颜色，默认为221"),
             box("CheckBoxStartMapEvent", t, "地图事件触发", "开启地图事件触发", "StartMapEvent"),
         });
}

// ---- 密码保护 ----

void password_tab(PageSchema& s) {
  constexpr const char* t = "password";
  constexpr const char* kLock = "锁定控制";
  constexpr const char* kLogin = "登录锁定";
  constexpr const char* kErrors = "密码输入错误控制";
  s.tabs.push_back({.id = t, .caption = "密码保护", .save_caption = kSave,
                    .save = keys({"PasswordLockSystem", "PasswordLockDealAction", "PasswordLockDropAction",
                                  "PasswordLockGetBackItemAction", "PasswordLockWalkAction", "PasswordLockRunAction",
                                  "PasswordLockHitAction", "PasswordLockSpellAction", "PasswordLockSendMsgAction",
                                  "PasswordLockInObModeAction", "PasswordLockUserItemAction", "PasswordLockHumanLogin",
                                  "PasswordErrorCountLock"})});
  PageControl kick = {.id = "CheckBoxErrorCountKick", .kind = ControlKind::Check, .form = Form::PageOnly, .tab = t,
                      .group = kErrors, .label = "超过指定次数踢下线", .disabled = true};
  add(s, {
             heading(box("CheckBoxEnablePasswordLock", t, "", "启用密码保护系统", "PasswordLockSystem"),
                     {"CheckBoxLockGetBackItem", "CheckBoxLockLogin"}),
             box("CheckBoxLockGetBackItem", t, kLock, "禁止取仓库仓库", "PasswordLockGetBackItemAction"),
             heading(box("CheckBoxLockLogin", t, kLogin, "锁定人物登录", "PasswordLockHumanLogin"),
                     {"CheckBoxLockWalk", "CheckBoxLockRun", "CheckBoxLockHit", "CheckBoxLockSpell",
                      "CheckBoxLockInObMode", "CheckBoxLockSendMsg", "CheckBoxLockDealItem", "CheckBoxLockDropItem",
                      "CheckBoxLockUseItem"}),
             box("CheckBoxLockWalk", t, kLogin, "禁止走路", "PasswordLockWalkAction"),
             box("CheckBoxLockRun", t, kLogin, "禁止跑步", "PasswordLockRunAction"),
             box("CheckBoxLockHit", t, kLogin, "禁止攻击", "PasswordLockHitAction"),
             box("CheckBoxLockSpell", t, kLogin, "禁止魔法", "PasswordLockSpellAction"),
             box("CheckBoxLockSendMsg", t, kLogin, "禁止聊天", "PasswordLockSendMsgAction"),
             box("CheckBoxLockInObMode", t, kLogin, "锁定时为隐身模式", "PasswordLockInObModeAction",
                 "如果有密码保护时，人物登录时为隐身状态，怪物不会攻击人物，在输入密码开锁后恢复正常。"),
             box("CheckBoxLockUseItem", t, kLogin, "禁止使用品", "PasswordLockUserItemAction"),
             box("CheckBoxLockDropItem", t, kLogin, "禁止扔物品", "PasswordLockDropAction"),
             box("CheckBoxLockDealItem", t, kLogin, "禁止交易物品", "PasswordLockDealAction"),
             hinted(spin("EditErrorPasswordCount", t, kErrors, "错误次数:", "PasswordErrorCountLock", 1, 10, false),
                    "在开锁时输入密码，如果输入错误超过指定次数，则锁定密码，必须重新登录一次才可以再次输入密码。"),
             kick,
         });
}

// ---- 师徒系统, 怪物说话, 祈祷生效, 寄售系统, 装备刻名 ----

void master_tab(PageSchema& s) {
  constexpr const char* t = "master";
  s.tabs.push_back({.id = t, .caption = "师徒系统", .save_caption = kSave,
                    .save = keys({"MasterOKLevel", "MasterOKCreditPoint", "MasterOKBonusPoint"})});
  add(s, {
             hinted(spin("EditMasterOKLevel", t, "出师等级", "出师等级:", "MasterOKLevel", 1, 65535, true,
                         Form::EmptyToZero),
                    "出师等级设置，人物在拜师后，到指定等级后将自动出师。"),
             hinted(spin("EditMasterOKCreditPoint", t, "师父所得", "声望点数:", "MasterOKCreditPoint", 0, 100, true,
                         Form::EmptyToZero),
                    "徒弟出师后，师父得到的声望点数。"),
             hinted(spin("EditMasterOKBonusPoint", t, "师父所得", "分配点数:", "MasterOKBonusPoint", 0, 1000, true,
                         Form::EmptyToZero),
                    "徒弟出师后，师父得到的分配点数。"),
         });
}

void mon_say_tab(PageSchema& s) {
  constexpr const char* t = "monsay";
  s.tabs.push_back({.id = t, .caption = "怪物说话", .save_caption = kSave, .save = keys({"MonSayMsg"})});
  add(s, {box("CheckBoxMonSayMsg", t, "怪物说话", "开启怪物说话", "MonSayMsg")});
}

void spirit_tab(PageSchema& s) {
  constexpr const char* t = "spirit";
  constexpr const char* g = "祈祷生效";
  s.tabs.push_back({.id = t, .caption = "祈祷生效", .save_caption = kSave,
                    .save = keys({"SpiritMutiny", "SpiritMutinyTime", "SpiritPowerRate"})});
  PageControl minutes = spin("EditSpiritMutinyTime", t, g, "生效时长:", "SpiritMutinyTime", 0, 9999, false, Form::Scaled);
  minutes.scale = 60000;
  minutes.unit = "分钟";
  // Shown, never edited: Save writes its live value.
  PageControl power = spin("EditSpiritPowerRate", t, g, "能量倍数:", "SpiritPowerRate", 0, 9999, false);
  power.disabled = true;
  PageControl on = box("CheckBoxSpiritMutiny", t, g, "启用祈祷特殊功能", "SpiritMutiny");
  on.enables = {"EditSpiritMutinyTime"};
  add(s, {on, minutes, power});
}

void sell_off_tab(PageSchema& s) {
  constexpr const char* t = "selloff";
  constexpr const char* g = "寄售系统";
  s.tabs.push_back({.id = t, .caption = "寄售系统", .save_caption = kSave,
                    .save = keys({"SellOffCountLimit", "SellOffRate"})});
  // A negative tax would pay the seller more than the buyer paid: the tax is a percentage
  // 0..100 and the count is never below 0.
  PageControl tax = hinted(spin("SpinEditSellOffTax", t, g, "税收率：", "SellOffRate", 0, 100, true),
                           "通过交易所收取的税率");
  tax.unit = "%";
  add(s, {
             hinted(spin("SpinEditSellOffCount", t, g, "数量限制：", "SellOffCountLimit", 0,
                         std::numeric_limits<int32_t>::max(), true),
                    "每个人寄售物品的数量"),
             tax,
         });
}

void item_name_tab(PageSchema& s) {
  constexpr const char* t = "itemname";
  constexpr const char* g = "装备刻名";
  s.tabs.push_back({.id = t, .caption = "装备刻名", .save_caption = kSave,
                    .save = keys({"ChangeUseItemNameByPlayName", "ChangeUseItemName"})});
  add(s, {
             box("CheckBoxItemName", t, g, "使用玩家的名称做前缀", "ChangeUseItemNameByPlayName"),
             {.id = "EditItemName", .kind = ControlKind::Text, .tab = t, .group = g, .label = "自定义前缀：",
              .setting = setup("ChangeUseItemName"), .trim = true},
         });
}

}  // namespace

PageSchema FunctionConfigSchema() {
  PageSchema s;
  s.name = "MENU_OPTION_FUNCTION";
  s.caption = "功能设置";
  s.footer = page_texts::kLiveWarning;
  s.guard_tabs = true;
  // The tabs in the order they stand.
  general_tab(s);
  password_tab(s);
  bare_tab(s, "marriage", "结婚系统");  // holds no control
  master_tab(s);
  bare_tab(s, "renewlevel", "转生系统");
  bare_tab(s, "monupgrade", "宝宝升级");
  mon_say_tab(s);
  bare_tab(s, "skill", "技能魔法");
  bare_tab(s, "upgradeweapon", "升级武器");
  bare_tab(s, "makemine", "挖矿控制");
  bare_tab(s, "makeluck", "祝福油控制");
  bare_tab(s, "lottery", "彩票控制");
  spirit_tab(s);
  sell_off_tab(s);
  item_name_tab(s);
  return s;
}
