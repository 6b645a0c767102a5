// The function settings: fifteen tabs of the game's optional features (energy, name colours,
// map events, password protection, master and apprentice, monster speech, prayer, consignment,
// engraving and the others), each with its own Save into section Setup of "!Setup.txt". Every
// control edits the live setting at once; leaving a tab while a change is unsaved asks first.
#include <string>

#include "admin/config_pages.h"

namespace {

using Form = HandlerForm;

constexpr const char* kSave = "保存(&S)";
constexpr const char* kDefault = "默认(&D)";

SettingRef setup(const std::string& key) { return SetupKey("Setup", key); }

std::vector<SettingRef> keys(std::initializer_list<const char*> names) {
  std::vector<SettingRef> out;
  for (const char* n : names) out.push_back(setup(n));
  return out;
}

PageControl spin(const std::string& id, const char* tab, const char* group, const char* label, const std::string& key,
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

// ---- 转生系统 and 宝宝升级 ----

constexpr const char* kNumbers[] = {"一:", "二:", "三:", "四:", "五:", "六:", "七:", "八:", "九:", "十:"};

// A row of colour boxes: box k edits entry k - 1 of the indexed keys stem0, stem1, ...
void colour_row(PageSchema& s, const char* tab, const char* group, const std::string& id_stem, const std::string& key,
                int count) {
  for (int k = 1; k <= count; ++k)
    s.controls.push_back({.id = id_stem + std::to_string(k), .kind = ControlKind::Colour, .tab = tab, .group = group,
                          .label = kNumbers[k - 1], .setting = setup(key + std::to_string(k - 1)), .min = 0,
                          .max = 255, .typeable = false});
}

std::vector<SettingRef> indexed(const std::string& stem, int count) {
  std::vector<SettingRef> out;
  for (int i = 0; i < count; ++i) out.push_back(setup(stem + std::to_string(i)));
  return out;
}

PageControl seconds(PageControl c) {
  c.form = Form::Scaled;
  c.scale = 1000;
  c.unit = "秒";
  return c;
}

void renew_tab(PageSchema& s) {
  constexpr const char* t = "renewlevel";
  PageTab tab{.id = t, .caption = "转生系统", .save_caption = kSave, .save = indexed("ReNewNameColor", 10)};
  for (const char* k : {"ReNewNameColorTime", "ReNewChangeColor", "ReNewLevelClearExp"}) tab.save.push_back(setup(k));
  s.tabs.push_back(std::move(tab));
  colour_row(s, t, "自动变色", "EditReNewNameColor", "ReNewNameColor", 10);
  add(s, {
             box("CheckBoxReNewChangeColor", t, "名字变色", "自动变色", "ReNewChangeColor",
                 "打开此功能后，转生的人物的名字颜色会自动变化。"),
             seconds(spin("EditReNewNameColorTime", t, "名字变色", "间隔:", "ReNewNameColorTime", 1, 10, false)),
             box("CheckBoxReNewLevelClearExp", t, "转生控制", "清除已有经验", "ReNewLevelClearExp",
                 "转生时是否清除已经有的经验值。"),
         });
}

void mon_upgrade_tab(PageSchema& s) {
  constexpr const char* t = "monupgrade";
  constexpr const char* kKills = "升级杀怪数";
  constexpr const char* kMutiny = "主人死亡控制";
  PageTab tab{.id = t, .caption = "宝宝升级", .save_caption = kSave, .save = keys({"MonUpLvNeedKillBase", "MonUpLvRate"})};
  // All eight kill counts, the eighth (not on the page) with its live value.
  for (const SettingRef& r : indexed("MonUpLvNeedKillCount", 8)) tab.save.push_back(r);
  for (const SettingRef& r : indexed("SlaveColor", 9)) tab.save.push_back(r);
  for (const char* k : {"MasterDieMutiny", "MasterDieMutinyRate", "MasterDieMutinyPower", "MasterDieMutinySpeed",
                        "BBMonAutoChangeColor", "BBMonAutoChangeColorTime"})
    tab.save.push_back(setup(k));
  s.tabs.push_back(std::move(tab));
  colour_row(s, t, "等级颜色", "EditMonUpgradeColor", "SlaveColor", 9);
  const auto tens = [&](const std::string& id, const char* label, const std::string& key) {
    PageControl c = spin(id, t, kKills, label, key, 0, 9999, false);
    c.step = 10;
    return c;
  };
  for (int k = 1; k <= 7; ++k)
    s.controls.push_back(tens("EditMonUpgradeKillCount" + std::to_string(k), kNumbers[k - 1],
                              "MonUpLvNeedKillCount" + std::to_string(k - 1)));
  s.controls.push_back(hinted(tens("EditMonUpLvNeedKillBase", "基数:", "MonUpLvNeedKillBase"),
                              "杀怪数量=等级 * 倍率 + 等级 + 基数 + 每级数量"));
  s.controls.push_back(hinted(tens("EditMonUpLvRate", "倍率:", "MonUpLvRate"), "杀怪数量=怪物等级 * 倍率 + 等级 + 基数 + 每级数量"));
  // Unticked, the three fields are disabled; their values stay and Save still writes them.
  PageControl mutiny = box("CheckBoxMasterDieMutiny", t, kMutiny, "主人死亡后变异", "MasterDieMutiny");
  mutiny.enables = {"EditMasterDieMutinyRate", "EditMasterDieMutinyPower", "EditMasterDieMutinySpeed"};
  add(s, {
             mutiny,
             hinted(spin("EditMasterDieMutinyRate", t, kMutiny, "变异机率:", "MasterDieMutinyRate", 0, 9999, false),
                    "数字越小，变异机率越大。"),
             spin("EditMasterDieMutinyPower", t, kMutiny, "增加攻击:", "MasterDieMutinyPower", 0, 9999, false),
             spin("EditMasterDieMutinySpeed", t, kMutiny, "增加速度:", "MasterDieMutinySpeed", 0, 9999, false),
             box("CheckBoxBBMonAutoChangeColor", t, "七彩宝宝", "宝宝自动变色", "BBMonAutoChangeColor"),
             hinted(seconds(spin("EditBBMonAutoChangeColorTime", t, "七彩宝宝", "时间间隔:", "BBMonAutoChangeColorTime",
                                 1, 9999, false)),
                    "数字越小，变色速度越快，单位(秒)。"),
         });
}

// ---- 升级武器 and 祝福油控制 ----

// A scroll bar with its number box; Default sets def.
PageControl bar(const char* id, const char* tab, const char* group, const char* label, const char* key, int64_t min,
                int64_t max, int64_t def, const char* hint) {
  return {.id = id, .kind = ControlKind::Scroll, .tab = tab, .group = group, .label = label, .hint = hint,
          .setting = setup(key), .min = min, .max = max, .def = def};
}

PageControl with_default(PageControl c, int64_t def) {
  c.def = def;
  return c;
}

void upgrade_weapon_tab(PageSchema& s) {
  constexpr const char* t = "upgradeweapon";
  constexpr const char* kBasic = "基本设置";
  s.tabs.push_back({.id = t, .caption = "升级武器", .save_caption = kSave, .default_caption = kDefault,
                    .save = keys({"UpgradeWeaponMaxPoint", "UpgradeWeaponPrice", "ClearExpireUpgradeWeaponDays",
                                  "UPgradeWeaponGetBackTime", "UpgradeWeaponDCRate", "UpgradeWeaponDCTwoPointRate",
                                  "UpgradeWeaponDCThreePointRate", "UpgradeWeaponMCRate", "UpgradeWeaponMCTwoPointRate",
                                  "UpgradeWeaponMCThreePointRate", "UpgradeWeaponSCRate", "UpgradeWeaponSCTwoPointRate",
                                  "UpgradeWeaponSCThreePointRate"})});
  PageControl days = spin("EditClearExpireUpgradeWeaponDays", t, kBasic, "过期时间:", "ClearExpireUpgradeWeaponDays", 1, 100, false);
  days.unit = "天";
  add(s, {
             with_default(spin("EditUpgradeWeaponMaxPoint", t, kBasic, "最高点数:", "UpgradeWeaponMaxPoint", 1, 1000, false), 20),
             with_default(spin("EditUpgradeWeaponPrice", t, kBasic, "所需费用:", "UpgradeWeaponPrice", 1, 1000000, false), 10000),
             with_default(seconds(spin("EditUPgradeWeaponGetBackTime", t, kBasic, "所需时间:", "UPgradeWeaponGetBackTime",
                                       1, 36000000, false)),
                          3600000),
             with_default(days, 8),
         });
  const struct {
    const char* group;
    const char* code;
    const char* what;
  } kinds[] = {{"攻击力升级", "DC", "攻击力"}, {"道术升级", "SC", "道术"}, {"魔法升级", "MC", "魔法"}};
  for (const auto& k : kinds) {
    const std::string stem = std::string("UpgradeWeapon") + k.code;
    const std::string success = std::string("升级") + k.what + "点数成功机率，机率为左大右小。";
    const struct {
      std::string key;
      const char* label;
      int64_t max, def;
      std::string hint;
    } bars[] = {{stem + "Rate", "成功机率:", 500, 100, success},
                {stem + "TwoPointRate", "二点机率:", 100, 30, "得到二点属性机率，机率为左大右小。"},
                {stem + "ThreePointRate", "三点机率:", 500, 200, "得到三点属性机率，机率为左大右小。"}};
    for (const auto& b : bars)
      s.controls.push_back({.id = "ScrollBar" + b.key, .kind = ControlKind::Scroll, .tab = t, .group = k.group,
                            .label = b.label, .hint = b.hint, .setting = setup(b.key), .min = 0, .max = b.max,
                            .def = b.def});
  }
}

void make_luck_tab(PageSchema& s) {
  constexpr const char* t = "makeluck";
  constexpr const char* g = "机率设置";
  // Its Save is not one of those that show the modified mark: it is always enabled.
  s.tabs.push_back({.id = t, .caption = "祝福油控制", .save_caption = kSave, .default_caption = kDefault,
                    .save_always = true,
                    .save = keys({"WeaponMakeUnLuckRate", "WeaponMakeLuckPoint1", "WeaponMakeLuckPoint2",
                                  "WeaponMakeLuckPoint3", "WeaponMakeLuckPoint2Rate", "WeaponMakeLuckPoint3Rate"})});
  const char* kBelow = "当武器的幸运点小于此点数时使用祝福油则按指定机率决定是否加幸运。";
  add(s, {
             bar("ScrollBarWeaponMakeUnLuckRate", t, g, "诅咒机率:", "WeaponMakeUnLuckRate", 1, 50, 20,
                 "使用祝福油诅咒机率，数字越大机率越小。"),
             bar("ScrollBarWeaponMakeLuckPoint1", t, g, "一级点数:", "WeaponMakeLuckPoint1", 1, 10, 1,
                 "当武器的幸运点小于此点数时使用祝福油则100% 成功。"),
             bar("ScrollBarWeaponMakeLuckPoint2", t, g, "二级点数:", "WeaponMakeLuckPoint2", 1, 10, 3, kBelow),
             bar("ScrollBarWeaponMakeLuckPoint2Rate", t, g, "二级机率:", "WeaponMakeLuckPoint2Rate", 1, 50, 6,
                 "机率点数，数字越大机率越小。"),
             bar("ScrollBarWeaponMakeLuckPoint3", t, g, "三级点数:", "WeaponMakeLuckPoint3", 1, 10, 7, kBelow),
             bar("ScrollBarWeaponMakeLuckPoint3Rate", t, g, "三级机率:", "WeaponMakeLuckPoint3Rate", 1, 50, 40,
                 "机率点数，数字越大机率越小。"),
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
  renew_tab(s);
  mon_upgrade_tab(s);
  mon_say_tab(s);
  bare_tab(s, "skill", "技能魔法");
  upgrade_weapon_tab(s);
  bare_tab(s, "makemine", "挖矿控制");
  make_luck_tab(s);
  bare_tab(s, "lottery", "彩票控制");
  spirit_tab(s);
  sell_off_tab(s);
  item_name_tab(s);
  return s;
}
