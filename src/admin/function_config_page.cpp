// The function settings: fifteen tabs of the game's optional features (energy, name colours,
// map events, password protection, master and apprentice, monster speech, prayer, consignment,
// engraving and the others), each with its own Save into section Setup of "!Setup.txt". Every
// control edits the live setting at once; leaving a tab while a change is unsaved asks first.
#include <algorithm>
#include <limits>
#include <string>

#include "admin/config_pages.h"
#include "admin/summon_grid.h"

namespace {

using Form = HandlerForm;

constexpr const char* kSave = "保存(&S)";
// Four tabs use this caption: weapon upgrade, mining, luck oil and lottery. Every control on them
// carries a def, so a control added there needs one too.
constexpr const char* kDefault = "默认(&D)";

// Nearly every setting here lives in section Setup. The two summon names in section Names are the
// exception, and skill_tab reaches them through SetupKey directly.
SettingRef setup(const std::string& key) { return SetupKey("Setup", key); }

std::vector<SettingRef> keys(std::initializer_list<const char*> names) {
  std::vector<SettingRef> out;
  // The order is kept and nothing is filtered. The result becomes a tab's save list, so a control
  // whose key is left out would still change the live setting, but Save would not write it to the
  // file.
  for (const char* n : names) out.push_back(setup(n));
  return out;
}

// A number box. The id and key are std::string rather than const char* because the numbered rows
// pass texts they have put together, such as a stem plus an index. No def is set here;
// with_default adds one where the tab has a Default button.
PageControl spin(const std::string& id, const char* tab, const char* group, const char* label, const std::string& key,
                 int64_t min, int64_t max, bool typeable, Form form = Form::Plain) {
  return {.id = id, .form = form, .tab = tab, .group = group, .label = label, .setting = setup(key), .min = min,
          .max = max, .typeable = typeable};
}

// A check box on a flag setting. It can take its hint directly, while spin has no such parameter
// and gets one through hinted.
PageControl box(const char* id, const char* tab, const char* group, const char* label, const char* key,
                const char* hint = "") {
  return {.id = id, .kind = ControlKind::Check, .form = Form::Flag, .tab = tab, .group = group, .label = label,
          .hint = hint, .setting = setup(key)};
}

// Like heading, seconds, on_page, with_unit and with_default, this takes the control by value and
// returns the changed copy, so the calls can be nested inside one add list.
PageControl hinted(PageControl c, const char* hint) {
  c.hint = hint;
  return c;
}

// A box that enables its dependents while ticked; unticking it unticks them and stores them off
// (theirs in turn), and they show unticked while it is unticked.
PageControl heading(PageControl c, std::vector<std::string> dependents) {
  // The copy for enables must be made before the move, or it would be taken from an emptied list.
  // Dependents are named by control id, not by setting key. A box that should merely disable its
  // dependents and leave their values alone sets enables without clears, as CheckBoxSpiritMutiny
  // and CheckBoxMasterDieMutiny do.
  c.enables = dependents;
  c.clears = std::move(dependents);
  return c;
}

void add(PageSchema& s, std::initializer_list<PageControl> controls) {
  // The elements of an initializer_list are const, so the controls are copied. They go after those
  // of the tabs built earlier and keep the order of the list.
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// A tab of which only the caption is built yet: no control, no Save.
void bare_tab(PageSchema& s, const char* id, const char* caption) { s.tabs.push_back({.id = id, .caption = caption}); }

// ---- 基本功能 ----

void general_tab(PageSchema& s) {
  constexpr const char* t = "general";
  constexpr const char* kColours = "名字显示颜色";
  constexpr const char* kShort = "能量不够时";
  // Ten keys for the ten controls below: three flags for hunger, six name colours and the map
  // event.
  s.tabs.push_back({.id = t, .caption = "基本功能", .save_caption = kSave,
                    .save = keys({"HungerSystem", "HungerDecHP", "HungerDecPower", "PKFlagNameColor",
                                  "AllyAndGuildNameColor", "WarGuildNameColor", "InFreePKAreaNameColor",
                                  "PKLevel1NameColor", "PKLevel2NameColor", "StartMapEvent"})});
  // Fixes the tab, the group and the range 0 to 255 for the six colour boxes, so that each call
  // gives just what differs.
  const auto colour = [&](const char* id, const char* label, const char* key, const char* hint) {
    return PageControl{.id = id, .kind = ControlKind::Colour, .tab = t, .group = kColours, .label = label,
                       .hint = hint, .setting = setup(key), .min = 0, .max = 255, .typeable = false};
  };
  // Unticking the first box stores HungerDecHP and HungerDecPower off. Ticking it again makes the
  // two boxes usable but does not bring their old values back.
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
  // Thirteen keys: the main switch, the warehouse lock, the login lock with its nine actions, and
  // the number of wrong passwords. CheckBoxErrorCountKick adds none.
  s.tabs.push_back({.id = t, .caption = "密码保护", .save_caption = kSave,
                    .save = keys({"PasswordLockSystem", "PasswordLockDealAction", "PasswordLockDropAction",
                                  "PasswordLockGetBackItemAction", "PasswordLockWalkAction", "PasswordLockRunAction",
                                  "PasswordLockHitAction", "PasswordLockSpellAction", "PasswordLockSendMsgAction",
                                  "PasswordLockInObModeAction", "PasswordLockUserItemAction", "PasswordLockHumanLogin",
                                  "PasswordErrorCountLock"})});
  // This box has no setting behind it: its form is PageOnly and it is disabled, so it appears on
  // the page without a key in the save list.
  PageControl kick = {.id = "CheckBoxErrorCountKick", .kind = ControlKind::Check, .form = Form::PageOnly, .tab = t,
                      .group = kErrors, .label = "超过指定次数踢下线", .disabled = true};
  // The headings stand in two levels. Unticking CheckBoxEnablePasswordLock clears the warehouse
  // box and CheckBoxLockLogin, and the latter in turn clears its nine, so one click can store
  // twelve flags off, its own included. Ticking it again frees two boxes at first; the nine stay
  // disabled until CheckBoxLockLogin is ticked. The error count hangs on neither heading and keeps
  // its value.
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
  // Each box uses the same name for its key as the save list above. The three limits differ: the
  // level starts at 1, while the two rewards may be 0, which gives the master nothing of that
  // kind.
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
  // The box works in minutes and the setting holds milliseconds: 5 on the page is stored as
  // 300000. The top of 9999 minutes makes 599940000, which still fits a 32-bit signed integer.
  minutes.scale = 60000;
  minutes.unit = "分钟";
  // Shown, never edited: Save writes its live value.
  PageControl power = spin("EditSpiritPowerRate", t, g, "能量倍数:", "SpiritPowerRate", 0, 9999, false);
  // It is also not named in on.enables, so ticking the main box has no hold on it.
  power.disabled = true;
  PageControl on = box("CheckBoxSpiritMutiny", t, g, "启用祈祷特殊功能", "SpiritMutiny");
  // Without clears, unticking disables the minutes box but leaves SpiritMutinyTime at its value,
  // and Save still writes it.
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
  // The rate is in whole percent: at 5, a price of 1000 bears a tax of 50, and at 100 nothing is
  // left for the seller.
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
  // The prefix is trimmed, so blanks around it are not kept. The box for the player's name and the
  // text field do not depend on each other: neither one enables or clears the other.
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
  // Ids count from 1 and keys from 0: EditReNewNameColor1 edits ReNewNameColor0. The labels come
  // from kNumbers, which has ten entries, so count must not go above 10; the callers pass 10 and
  // 9.
  for (int k = 1; k <= count; ++k)
    s.controls.push_back({.id = id_stem + std::to_string(k), .kind = ControlKind::Colour, .tab = tab, .group = group,
                          .label = kNumbers[k - 1], .setting = setup(key + std::to_string(k - 1)), .min = 0,
                          .max = 255, .typeable = false});
}

std::vector<SettingRef> indexed(const std::string& stem, int count) {
  std::vector<SettingRef> out;
  // The keys run from stem0 to the one before count: indexed("SlaveColor", 9) ends at SlaveColor8.
  // Where the same stem also feeds a colour_row, both counts must agree, or a box would edit a key
  // that Save leaves out.
  for (int i = 0; i < count; ++i) out.push_back(setup(stem + std::to_string(i)));
  return out;
}

PageControl seconds(PageControl c) {
  // The page shows seconds while the setting holds milliseconds, so 10 on the page is 10000 in the
  // setting. The form has to be Scaled along with the factor, which is why the helper sets both
  // together with the unit.
  c.form = Form::Scaled;
  c.scale = 1000;
  c.unit = "秒";
  return c;
}

void renew_tab(PageSchema& s) {
  constexpr const char* t = "renewlevel";
  // The ten colours come first and the three single keys follow. The list must be complete before
  // the tab is moved into the schema, because tab is not to be used after that.
  PageTab tab{.id = t, .caption = "转生系统", .save_caption = kSave, .save = indexed("ReNewNameColor", 10)};
  for (const char* k : {"ReNewNameColorTime", "ReNewChangeColor", "ReNewLevelClearExp"}) tab.save.push_back(setup(k));
  s.tabs.push_back(std::move(tab));
  colour_row(s, t, "自动变色", "EditReNewNameColor", "ReNewNameColor", 10);
  // The interval runs from 1 to 10 seconds, stored as 1000 to 10000. It does not hang on
  // CheckBoxReNewChangeColor and stays editable while that box is unticked.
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
  // The list grows to 25 keys: base and factor, eight kill counts, nine colours and the six single
  // ones. The page has 24 controls, one fewer, because the eighth kill count has none.
  PageTab tab{.id = t, .caption = "宝宝升级", .save_caption = kSave, .save = keys({"MonUpLvNeedKillBase", "MonUpLvRate"})};
  // All eight kill counts, the eighth (not on the page) with its live value.
  for (const SettingRef& r : indexed("MonUpLvNeedKillCount", 8)) tab.save.push_back(r);
  for (const SettingRef& r : indexed("SlaveColor", 9)) tab.save.push_back(r);
  for (const char* k : {"MasterDieMutiny", "MasterDieMutinyRate", "MasterDieMutinyPower", "MasterDieMutinySpeed",
                        "BBMonAutoChangeColor", "BBMonAutoChangeColorTime"})
    tab.save.push_back(setup(k));
  s.tabs.push_back(std::move(tab));
  colour_row(s, t, "等级颜色", "EditMonUpgradeColor", "SlaveColor", 9);
  // A kill count box that moves in steps of 10. The range is 0 to 9999 for the seven counts, the
  // base and the factor alike.
  const auto tens = [&](const std::string& id, const char* label, const std::string& key) {
    PageControl c = spin(id, t, kKills, label, key, 0, 9999, false);
    c.step = 10;
    return c;
  };
  // Boxes 1 to 7 edit MonUpLvNeedKillCount0 to 6. The eighth count, index 7, has no box.
  for (int k = 1; k <= 7; ++k)
    s.controls.push_back(tens("EditMonUpgradeKillCount" + std::to_string(k), kNumbers[k - 1],
                              "MonUpLvNeedKillCount" + std::to_string(k - 1)));
  // By the formula in the hint, level 3 with factor 2, base 10 and a count of 5 for that level
  // needs 3 * 2 + 3 + 10 + 5 = 24 kills.
  s.controls.push_back(hinted(tens("EditMonUpLvNeedKillBase", "基数:", "MonUpLvNeedKillBase"),
                              "杀怪数量=等级 * 倍率 + 等级 + 基数 + 每级数量"));
  s.controls.push_back(hinted(tens("EditMonUpLvRate", "倍率:", "MonUpLvRate"), "杀怪数量=怪物等级 * 倍率 + 等级 + 基数 + 每级数量"));
  // Unticked, the three fields are disabled; their values stay and Save still writes them.
  PageControl mutiny = box("CheckBoxMasterDieMutiny", t, kMutiny, "主人死亡后变异", "MasterDieMutiny");
  // The colour change at the end of this tab is not tied in this way: its interval stays editable
  // whether or not its box is ticked.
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

// ---- 技能魔法 ----

// The inner tabs of the skills tab, in order; most hold no control.
const std::vector<std::string> kSkillPages = {
    "技能参数", "攻杀剑法", "刺杀剑法", "半月弯刀", "烈火剑法", "野蛮冲撞", "火球术", "抗拒火环", "地狱火",
    "疾光电影", "雷电术", "诱惑之光", "瞬息移动", "火墙", "魔法盾", "圣言术", "地狱雷光", "爆裂火焰",
    "冰咆哮", "治愈术", "群体治愈术", "施毒术", "群体施毒术", "灵魂火符", "幽灵盾", "神圣战甲术", "捆魔咒",
    "隐身术", "集体隐身术", "召唤骷髅", "召唤神兽", "心灵启示", "火焰冰", "狮子吼", "擒龙手", "灭天火",
    "移行换位", "复活术", "分身术", "分身术", "分身术", "彻地钉"};

int skill_page(const char* caption) {
  // Gives the index of the first entry with this caption. The clone caption stands three times, so
  // a search would find 38 each time, and those pages use the constants below instead. A caption
  // that is not in the list gives 42, one past the last page, so the text must match its entry
  // character by character.
  return static_cast<int>(std::find(kSkillPages.begin(), kSkillPages.end(), caption) - kSkillPages.begin());
}
// The three clone pages share a caption.
constexpr int kClonePage1 = 38, kClonePage2 = 39, kClonePage3 = 40;

// Places a control on an inner tab. The number is an index into the tab's subpages, counted from
// 0.
PageControl on_page(PageControl c, int subpage) {
  c.subpage = subpage;
  return c;
}

PageControl with_unit(PageControl c, const char* unit) {
  c.unit = unit;
  return c;
}

void skill_tab(PageSchema& s) {
  constexpr const char* t = "skill";
  // The rates under this hint are hundredths: 150 means one and a half times, and 100 leaves the
  // value as it is. Their range of 1 to 10000 therefore reaches from 0.01 to 100 times.
  constexpr const char* kRate = "实际倍数等于当前数字以100";
  constexpr const char* kRange = "魔法攻击范围半径。";
  // The tab gets its own copy of the captions, and controls point into it by index. A caption
  // inserted before the clone pages shifts them, so kClonePage1 to kClonePage3 must be changed by
  // hand, while the pages found through skill_page follow by themselves.
  PageTab tab{.id = t, .caption = "技能魔法", .save_caption = kSave, .deferred = true, .subpages = kSkillPages};
  // A summon grid is stored under several keys, so SummonKeys lists them for each stem; the grid
  // control further down names the stem alone.
  for (const char* stem : {"BoneFamm", "Dogz"})
    for (const SettingRef& r : SummonKeys(stem)) tab.save.push_back(r);
  for (const char* k : {"LimitSwordLong", "SwordLongPowerRate", "BoneFammCount"}) tab.save.push_back(setup(k));
  // The monster's name stands in section Names under the bare stem. The same word in section Setup
  // is what the grid uses as its stem, so the two sections must not be mixed up.
  tab.save.push_back(SetupKey("Names", "BoneFamm"));
  tab.save.push_back(setup("DogzCount"));
  tab.save.push_back(SetupKey("Names", "Dogz"));
  // MagicValidTimeRate and MagicPowerRate have no control: their live values are written.
  for (const char* k : {"FireBoomRage", "SnowWindRange", "ElecBlizzardRange", "AmyOunsulPoint", "MagicAttackRage",
                        "MagTurnUndeadLevel", "MagTammingLevel", "MagTammingTargetLevel", "MagTammingTargetHPRate",
                        "MagTammingCount", "MabMabeHitRandRate", "MabMabeHitMinLvLimit", "MabMabeHitSucessRate",
                        "MabMabeHitMabeTimeRate", "DisableInSafeZoneFireCross", "GroupMbAttackPlayObject",
                        "PullPlayObject", "PullCrossInSafeZone", "GroupMbAttackSlave", "DamageMP", "MagicValidTimeRate",
                        "MagicPowerRate", "MagicDedingUseTime", "DedingAllowPK", "FireDelayTimeRate", "FirePowerRate",
                        "ChangeMapFireExtinguish", "DidingPowerRate", "CopyHumanBagCount", "AllowCopyHumanCount",
                        "AddMasterName", "CopyHumName", "CopyHumAddHPRate", "CopyHumAddMPRate", "CopyHumBagItems1",
                        "CopyHumBagItems2", "CopyHumBagItems3", "AllowGuardAttack", "WarrorAttackTime",
                        "WizardAttackTime", "TaoistAttackTime", "AllowReCallMobOtherHum", "NeedLevelHighTarget"})
    tab.save.push_back(setup(k));
  // Checked with the grids, before anything is written: a refused Save leaves the file as it was.
  tab.checks.push_back({.flag = setup("AddMasterName"), .text = setup("CopyHumName"),
                        .error = "分身人物名称不能为空！！！", .focus = "EditCopyHumName"});
  // Keys and checks have to be added above this line, because tab is moved from here on. The
  // controls go straight into the schema and can follow it.
  s.tabs.push_back(std::move(tab));

  // The inner tab is given by caption and turned into its index, so a control keeps its page when
  // the list is reordered. The hint may be left out.
  const auto sp = [&](const char* page, const char* id, const char* group, const char* label, const char* key,
                      int64_t min, int64_t max, bool typeable, const char* hint = "") {
    return on_page(hinted(spin(id, t, group, label, key, min, max, typeable), hint), skill_page(page));
  };
  const auto bx = [&](const char* page, const char* id, const char* group, const char* label, const char* key,
                      const char* hint = "") { return on_page(box(id, t, group, label, key, hint), skill_page(page)); };
  // The summon name: only marks the page; Save stores it trimmed, before its checks.
  const auto summon_name = [&](const char* page, const char* id, const char* key) {
    // The form is Deferred, so typing a name does not change the live setting as the other text
    // fields here do. With store_first the name is in place by the time the checks of Save run.
    return on_page(PageControl{.id = id, .kind = ControlKind::Text, .form = Form::Deferred, .tab = t, .group = "基本设置",
                               .label = "怪物名称:", .hint = "设置默认召唤的怪物名称。",
                               .setting = SetupKey("Names", key), .store_first = true},
                   skill_page(page));
  };
  const auto grid = [&](const char* page, const char* id, const char* stem) {
    // The setting carries just the stem that SummonKeys expands, not a key with a value of its
    // own. Like the summon name, a grid waits for Save: the checks can then refuse a bad row
    // before the file is touched.
    return on_page(PageControl{.id = id, .kind = ControlKind::Summon, .form = Form::Deferred, .tab = t,
                               .group = "高级设置", .setting = setup(stem),
                               .columns = {"人物等级", "怪物名称", "数量", "等级"}},
                   skill_page(page));
  };
  // Takes the page number instead of a caption, since the three clone pages cannot be told apart
  // by theirs.
  const auto clone = [&](int page, PageControl c) { return on_page(c, page); };
  constexpr const char* kClone1 = "参数配制(1)";
  constexpr const char* kClone2 = "参数配制(2)";
  constexpr const char* kOther = "召唤其他职业的分身";
  constexpr const char* kBag = "出生后包裹中放入物品";
  const auto bag = [&](const char* id, const char* label, const char* key) {
    // The items for each of the three classes are one text, trimmed when stored. The clone's name
    // on the first clone page is not trimmed.
    return clone(kClonePage3, PageControl{.id = id, .kind = ControlKind::Text, .tab = t, .group = kBag, .label = label,
                                          .setting = setup(key), .trim = true});
  };
  // The limits are the ends of int32_t, so the box adds no narrower range of its own. The three
  // attack times use it, all in milliseconds according to the hint.
  const auto unbounded = [&](const char* id, const char* label, const char* key, const char* hint) {
    return clone(kClonePage2, hinted(spin(id, t, kClone2, label, key, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), true),
                                     hint));
  };
  PageControl pull = bx("擒龙手", "CheckBoxPullPlayObject", "是否可以抓人物", "允许抓人物", "PullPlayObject");
  pull.enables = {"CheckBoxPullCrossInSafeZone"};  // enabled with it; never unticked by it
  PageControl recall = clone(kClonePage2, box("CheckBoxAllowReCallMobOtherHum", t, kOther, "允许以目标为对象召唤分身",
                                              "AllowReCallMobOtherHum",
                                              "选择这个功能后，使用分身术时，就会以鼠标选择的人物为对象，完全复制一个等级、职业、性别、身上装备完全和你选择的人物一模一样的分身。"));
  // The level rule can be changed only while this box is ticked. It is not in clears, so
  // NeedLevelHighTarget keeps its value when the box is unticked.
  recall.enables = {"CheckBoxNeedLevelHighTarget"};
  // The subpage in each control decides where it appears, so the order here matters just among
  // controls of the same inner tab. The clone controls are spread by number: general limits on the
  // first page, attack times and copying of others on the second, bag contents on the third. Ids
  // must stay unique over the whole page, because enables, focus and the bands refer to controls
  // by id alone.
  add(s, {
      sp("技能参数", "EditMagicAttackRage", "魔法攻击范围限制", "范围大小:", "MagicAttackRage", 1, 20, false,
         "魔法攻击有效距离，超过指定距离攻击无效。"),
      bx("刺杀剑法", "CheckBoxLimitSwordLong", "无限刺杀", "禁止无限刺杀", "LimitSwordLong",
         "打开此功能后，将检查检查隔位是否有角色存在，以禁止刀刀刺杀。"),
      with_unit(sp("刺杀剑法", "EditSwordLongPowerRate", "攻击力倍数", "倍数:", "SwordLongPowerRate", 1, 1000, false,
                   "攻击力倍数，数字大小 除以 100为实际倍数。"),
                "/100"),
      sp("诱惑之光", "EditMagTammingLevel", "怪物等级限制", "等级:", "MagTammingLevel", 1, 65535, false,
         "指定等级以下的怪物才会被诱惑，指定等级以上的怪物诱惑无效。"),
      sp("诱惑之光", "EditMagTammingTargetLevel", "诱惑机率", "怪物等级:", "MagTammingTargetLevel", 1, 65535, false,
         "怪物等级比率，此数字越小机率越大。"),
      sp("诱惑之光", "EditMagTammingHPRate", "诱惑机率", "怪物血量:", "MagTammingTargetHPRate", 1, 65535, false,
         "怪物血量比率，此数字越大，机率越大。"),
      sp("诱惑之光", "EditTammingCount", "诱惑数量", "数量:", "MagTammingCount", 1, 65535, false, "可诱惑怪物数量。"),
      bx("火墙", "CheckBoxFireCrossInSafeZone", "安全区禁止火墙", "禁止火墙", "DisableInSafeZoneFireCross",
         "打开此功能后，在安全区不允许放火墙。"),
      bx("火墙", "CheckBoxFireChgMapExtinguish", "换地图自动消失", "换地图自动消失", "ChangeMapFireExtinguish"),
      sp("火墙", "SpinEditFireDelayTime", "技能参数", "有效时间倍数：", "FireDelayTimeRate", 1, 10000, true, kRate),
      sp("火墙", "SpinEditFirePower", "技能参数", "威力倍数：", "FirePowerRate", 1, 10000, true, kRate),
      sp("圣言术", "EditMagTurnUndeadLevel", "怪物等级限制", "等级:", "MagTurnUndeadLevel", 1, 65535, false,
         "指定等级以下的怪物才会被圣言，指定等级以上的怪物圣言无效。"),
      sp("地狱雷光", "EditElecBlizzardRange", "攻击范围", "范围:", "ElecBlizzardRange", 1, 12, false, kRange),
      sp("爆裂火焰", "EditFireBoomRage", "攻击范围", "范围:", "FireBoomRage", 1, 12, false, kRange),
      sp("冰咆哮", "EditSnowWindRange", "攻击范围", "范围:", "SnowWindRange", 1, 12, false, kRange),
      sp("施毒术", "EditAmyOunsulPoint", "毒药降点", "点数控制:", "AmyOunsulPoint", 1, 100, false,
         "中毒后指定时间内降点数，实际点数跟技能等级及本身道术高低有关，此参数只是调其中算法参数，此数字越小，点数越大。"),
      summon_name("召唤骷髅", "EditBoneFammName", "BoneFamm"),
      sp("召唤骷髅", "EditBoneFammCount", "基本设置", "召唤数量:", "BoneFammCount", 1, 255, false, "设置可召唤最大数量。"),
      grid("召唤骷髅", "GridBoneFamm", "BoneFamm"),
      summon_name("召唤神兽", "EditDogzName", "Dogz"),
      sp("召唤神兽", "EditDogzCount", "基本设置", "召唤数量:", "DogzCount", 1, 255, false, "设置可召唤最大数量。"),
      grid("召唤神兽", "GridDogz", "Dogz"),
      sp("火焰冰", "EditMabMabeHitRandRate", "角色等级机率设置", "相差机率:", "MabMabeHitRandRate", 1, 20, false,
         "攻击被攻击双方相差等级命中机率，数字越大机率越小。"),
      sp("火焰冰", "EditMabMabeHitMinLvLimit", "角色等级机率设置", "相差限制:", "MabMabeHitMinLvLimit", 1, 20, false,
         "攻击被攻击双方相差等级命中机率，最小限制，数字越小机率越低。"),
      sp("火焰冰", "EditMabMabeHitSucessRate", "麻痹命中机率", "命中机率:", "MabMabeHitSucessRate", 1, 20, false,
         "攻击麻痹机率，最小限制，数字越小机率越低。"),
      sp("火焰冰", "EditMabMabeHitMabeTimeRate", "麻痹时间参数倍率", "命中机率:", "MabMabeHitMabeTimeRate", 1, 20, false,
         "麻痹时间长度倍率，基数与角色的魔法有关。"),
      bx("狮子吼", "CheckBoxGroupMbAttackPlayObject", "对人物有效", "允许麻痹人物", "GroupMbAttackPlayObject",
         "打开此功能后，就可以麻痹人物"),
      bx("狮子吼", "CheckBoxGroupMbAttackSlave", "对宝宝有效", "允许麻痹宝宝", "GroupMbAttackSlave"),
      pull,
      bx("擒龙手", "CheckBoxPullCrossInSafeZone", "是否可以抓人物", "禁止抓安全区人物", "PullCrossInSafeZone"),
      bx("灭天火", "CheckBoxPlayObjectReduceMP", "减MP值", "击中减MP值", "DamageMP"),
      bx("彻地钉", "CheckBoxDedingAllowPK", "允许PK", "允许PK", "DedingAllowPK"),
      with_unit(sp("彻地钉", "SpinEditSkill39Sec", "使用间隔时间", "时间：", "MagicDedingUseTime", 0, 100, true), "秒"),
      sp("彻地钉", "SpinEditDidingPowerRate", "技能参数", "威力倍数：", "DidingPowerRate", 1, 10000, true, kRate),
      clone(kClonePage1, hinted(spin("SpinEditAllowCopyCount", t, kClone1, "允许分身数量：", "AllowCopyHumanCount", 1, 100,
                                     true),
                                "允许分身的数量")),
      // Stored as typed, blanks included, at once.
      clone(kClonePage1, PageControl{.id = "EditCopyHumName", .kind = ControlKind::Text, .tab = t, .group = kClone1,
                                     .label = "分身名称：", .setting = setup("CopyHumName")}),
      clone(kClonePage1, box("CheckBoxMasterName", t, kClone1, "使用主人名称做前缀", "AddMasterName")),
      clone(kClonePage1,
            hinted(spin("SpinEditPickUpItemCount", t, kClone1, "允许包袱中捡药品数量：", "CopyHumanBagCount",
                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), true),
                   "分身可以捡取药物的数量，分身捡到药物，包裹中没有超过设定的数值时，才会放到自己包裹中。捡到其他物品，或者包裹已经超过设定的数值时，直接放到主人的包裹中。")),
      clone(kClonePage1, with_unit(spin("SpinEditEatHPItemRate", t, kClone1, "血值低于总血值的：", "CopyHumAddHPRate", 1,
                                        100, true),
                                   "% 时开始吃药")),
      clone(kClonePage1, with_unit(spin("SpinEditEatMPItemRate", t, kClone1, "魔法值低于总魔法值的：", "CopyHumAddMPRate",
                                        1, 100, true),
                                   "% 时开始吃药")),
      clone(kClonePage1, box("CheckBoxAllowGuardAttack", t, kClone1, "允许大刀攻击分身", "AllowGuardAttack")),
      unbounded("SpinEditWarrorAttackTime", "战士攻击速度：", "WarrorAttackTime", "单位毫秒"),
      unbounded("SpinEditWizardAttackTime", "法师攻击速度：", "WizardAttackTime", "单位毫秒"),
      unbounded("SpinEditTaoistAttackTime", "道士攻击速度：", "TaoistAttackTime", "单位毫秒"),
      recall,
      clone(kClonePage2, box("CheckBoxNeedLevelHighTarget", t, kOther, "等级必须大于目标等级", "NeedLevelHighTarget",
                             "如果不选择，就会出现一个等级不高的玩家召唤一个等级很高的分身。")),
      bag("EditBagItems1", "战士：", "CopyHumBagItems1"),
      bag("EditBagItems2", "法师：", "CopyHumBagItems2"),
      bag("EditBagItems3", "道士：", "CopyHumBagItems3"),
  });
}

// ---- 升级武器 and 祝福油控制 ----

// A scroll bar with its number box; Default sets def.
PageControl bar(const char* id, const char* tab, const char* group, const char* label, const char* key, int64_t min,
                int64_t max, int64_t def, const char* hint) {
  // The key is taken as plain text for section Setup. The def should lie between min and max, as
  // it does in every call below, so that Default sets a value the bar can show.
  return {.id = id, .kind = ControlKind::Scroll, .tab = tab, .group = group, .label = label, .hint = hint,
          .setting = setup(key), .min = min, .max = max, .def = def};
}

PageControl with_default(PageControl c, int64_t def) {
  // The value is in the unit of the setting, not in that of the page. For a box made with seconds,
  // a default of 8 seconds would have to be given as 8000.
  c.def = def;
  return c;
}

void upgrade_weapon_tab(PageSchema& s) {
  constexpr const char* t = "upgradeweapon";
  constexpr const char* kBasic = "基本设置";
  // Thirteen keys: four basic settings and three chances for each of the three attributes. The
  // keys of the chances are spelled out here and put together from parts in the loop below, so a
  // renamed key has to be changed in both places.
  s.tabs.push_back({.id = t, .caption = "升级武器", .save_caption = kSave, .default_caption = kDefault,
                    .save = keys({"UpgradeWeaponMaxPoint", "UpgradeWeaponPrice", "ClearExpireUpgradeWeaponDays",
                                  "UPgradeWeaponGetBackTime", "UpgradeWeaponDCRate", "UpgradeWeaponDCTwoPointRate",
                                  "UpgradeWeaponDCThreePointRate", "UpgradeWeaponMCRate", "UpgradeWeaponMCTwoPointRate",
                                  "UpgradeWeaponMCThreePointRate", "UpgradeWeaponSCRate", "UpgradeWeaponSCTwoPointRate",
                                  "UpgradeWeaponSCThreePointRate"})});
  PageControl days = spin("EditClearExpireUpgradeWeaponDays", t, kBasic, "过期时间:", "ClearExpireUpgradeWeaponDays", 1, 100, false);
  days.unit = "天";
  // The time needed has its default in milliseconds: 3600000 appears as 3600 seconds, which is one
  // hour. The other three boxes have no scale, so their defaults read as they are shown.
  add(s, {
             with_default(spin("EditUpgradeWeaponMaxPoint", t, kBasic, "最高点数:", "UpgradeWeaponMaxPoint", 1, 1000, false), 20),
             with_default(spin("EditUpgradeWeaponPrice", t, kBasic, "所需费用:", "UpgradeWeaponPrice", 1, 1000000, false), 10000),
             with_default(seconds(spin("EditUPgradeWeaponGetBackTime", t, kBasic, "所需时间:", "UPgradeWeaponGetBackTime",
                                       1, 36000000, false)),
                          3600000),
             with_default(days, 8),
         });
  // One row for each attribute: the group's caption, the code inside the keys and the word for the
  // hint. The groups stand in the order of this table, DC, SC, MC, while the save list has MC
  // before SC.
  const struct {
    const char* group;
    const char* code;
    const char* what;
  } kinds[] = {{"攻击力升级", "DC", "攻击力"}, {"道术升级", "SC", "道术"}, {"魔法升级", "MC", "魔法"}};
  for (const auto& k : kinds) {
    // For DC the stem is "UpgradeWeaponDC". With "TwoPointRate" it gives the key
    // UpgradeWeaponDCTwoPointRate, and the bar's id is that key after "ScrollBar".
    const std::string stem = std::string("UpgradeWeapon") + k.code;
    const std::string success = std::string("升级") + k.what + "点数成功机率，机率为左大右小。";
    // The three chances share limits and defaults over all attributes; only the hint for the first
    // one names the attribute. The strings are held as std::string because they are put together
    // at run time and must outlive the loop that copies them into the controls.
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
  // With the default points 1, 3 and 7, a weapon with luck 0 lies below the first point, where the
  // hint promises success. Luck 1 and 2 fall under the second point and its chance, and luck 3 to
  // 6 under the third. For the chances a larger number means a rarer result, so the third step, at
  // 40, is harder than the second, at 6.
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

// ---- 挖矿控制 and 彩票控制 ----

void make_mine_tab(PageSchema& s) {
  constexpr const char* t = "makemine";
  constexpr const char* kFind = "得到矿石机率";
  constexpr const char* kKinds = "矿石类型机率";
  constexpr const char* kQuality = "矿石品质";
  // The factor and the four ore bars share this top, so any of them can be shown on the same
  // scale. How far a bar opens at a given moment comes from the bands.
  constexpr int64_t kTop = 500;
  // Sixteen keys for eleven controls. The other five are the lower bounds and StoneTypeRateMin,
  // which have no control on the page.
  PageTab tab{.id = t, .caption = "挖矿控制", .save_caption = kSave, .default_caption = kDefault,
              .save = keys({"MakeMineHitRate", "MakeMineRate", "StoneTypeRate", "StoneTypeRateMin", "GoldStoneMin",
                            "GoldStoneMax", "SilverStoneMin", "SilverStoneMax", "SteelStoneMin", "SteelStoneMax",
                            "BlackStoneMin", "BlackStoneMax", "StoneMinDura", "StoneGeneralDuraRate",
                            "StoneAddDuraRate", "StoneAddDuraMax"})};
  // The five settings without a control cannot carry a def, so their defaults are listed here.
  // Together with the bars' defaults they give gold 1 to 2, silver 3 to 20, steel 21 to 45 and
  // black iron 46 to 56, with no gap between them. Changing one of these numbers means changing
  // the bound next to it as well.
  tab.more_defaults = {{setup("StoneTypeRateMin"), 56}, {setup("GoldStoneMin"), 1},   {setup("SilverStoneMin"), 3},
                       {setup("SteelStoneMin"), 21},    {setup("BlackStoneMin"), 46}};
  // Each ore's bar opens between its neighbours' upper bounds; gold starts at 1, black iron ends
  // at the factor.
  tab.bands = BandChain{
      .factor = "ScrollBarStoneTypeRate",
      .factor_open_min = setup("StoneTypeRateMin"),
      .bars = {{.control = "ScrollBarGoldStoneMax", .low = setup("GoldStoneMin"), .narrows_below = true,
                .open_min_value = 1, .open_max = setup("SilverStoneMax")},
               {.control = "ScrollBarSilverStoneMax", .low = setup("SilverStoneMin"), .narrows_below = true,
                .open_min = setup("GoldStoneMax"), .open_max = setup("SteelStoneMax")},
               {.control = "ScrollBarSteelStoneMax", .low = setup("SteelStoneMin"), .narrows_below = true,
                .open_min = setup("SilverStoneMax"), .open_max = setup("BlackStoneMax")},
               {.control = "ScrollBarBlackStoneMax", .low = setup("BlackStoneMin"), .narrows_below = true,
                .open_min = setup("SteelStoneMax"), .open_max = setup("StoneTypeRate")}}};
  s.tabs.push_back(std::move(tab));
  // For the qualities that are stored a thousand times larger than shown. The limits 1 to 1000 are
  // in the page's unit but def is in the stored one: 3000 stands for 3 on the page.
  const auto thousandths = [&](const char* id, const char* label, const char* key, int64_t def, const char* hint) {
    PageControl c = with_default(hinted(spin(id, t, kQuality, label, key, 1, 1000, false, Form::Scaled), hint), def);
    c.scale = 1000;
    return c;
  };
  // An ore bar needs no hint. Its limits are the full scale; the band chain above narrows them.
  const auto band = [&](const char* id, const char* label, const char* key, int64_t def) {
    return bar(id, t, kKinds, label, key, 0, kTop, def, "");
  };
  // The ids of the five bars for the ore kinds are the ones the band chain refers to.
  // StoneAddDuraRate is a chance and not a quality, so it is a plain box without the factor of
  // 1000.
  add(s, {
      bar("ScrollBarMakeMineHitRate", t, kFind, "命中机率:", "MakeMineHitRate", 0, 10, 4, "设置的数字越小机率越大。"),
      bar("ScrollBarMakeMineRate", t, kFind, "挖矿机率:", "MakeMineRate", 0, 50, 12, "设置的数字越小机率越大。"),
      band("ScrollBarStoneTypeRate", "矿石因子:", "StoneTypeRate", 120),
      band("ScrollBarGoldStoneMax", "金矿率:", "GoldStoneMax", 2),
      band("ScrollBarSilverStoneMax", "银矿率:", "SilverStoneMax", 20),
      band("ScrollBarSteelStoneMax", "铁矿率:", "SteelStoneMax", 45),
      band("ScrollBarBlackStoneMax", "黑铁矿率:", "BlackStoneMax", 56),
      thousandths("EditStoneMinDura", "矿石最小品质:", "StoneMinDura", 3000, "矿石出现最低品质点数。"),
      thousandths("EditStoneGeneralDuraRate", "普通品质范围:", "StoneGeneralDuraRate", 13000, "矿石随机出现品质点数范围。"),
      with_default(hinted(spin("EditStoneAddDuraRate", t, kQuality, "高品质机率:", "StoneAddDuraRate", 1, 1000, false),
                          "矿石出现高品质点数机率，高品质量指可达到20或以上的点数。"),
                   20),
      thousandths("EditStoneAddDuraMax", "高品质范围:", "StoneAddDuraMax", 10000, "高品质矿石随机出现品质点数范围。"),
  });
}

void lottery_tab(PageSchema& s) {
  constexpr const char* t = "lottery";
  constexpr const char* kOdds = "中奖机率";
  constexpr int64_t kTop = 100000;
  // Prize k stands at index k - 1 in this table and the three below, so all four need six entries
  // in the same order, first prize first.
  const char* const kPrizes[] = {"一等奖:", "二等奖:", "三等奖:", "四等奖:", "五等奖:", "六等奖:"};
  const int64_t kGold[] = {1000000, 200000, 100000, 10000, 1000, 500};
  // The default bands, with the ends in the next table: the first prize covers 16180 to 16185, six
  // numbers; the second ten, the third twenty, the fourth 150, the fifth 2000 and the sixth 4999.
  // Against the factor of 30000, the first prize has 6 numbers in 30000.
  const int64_t kMin[] = {16180, 16170, 16150, 16000, 14000, 1};
  const int64_t kMax[] = {16185, 16179, 16169, 16149, 15999, 4999};
  // Puts together the name of one setting of prize k: key(1, "Max") gives "WinLottery1Max". The
  // save list, the bands and the controls all go through it, so they cannot drift apart in
  // spelling.
  const auto key = [](int k, const char* what) { return "WinLottery" + std::to_string(k) + what; };
  PageTab tab{.id = t, .caption = "彩票控制", .save_caption = kSave, .default_caption = kDefault,
              .save_closes = true};  // its Save also closes the page
  // First the six amounts, then a lower and an upper bound for each prize, then the factor:
  // nineteen keys in all.
  for (int k = 1; k <= 6; ++k) tab.save.push_back(setup(key(k, "Gold")));
  for (int k = 1; k <= 6; ++k) {
    tab.save.push_back(setup(key(k, "Min")));
    tab.save.push_back(setup(key(k, "Max")));
  }
  tab.save.push_back(setup("WinLotteryRate"));
  // The lower bounds have no control on this page, so their defaults are given here. The upper
  // bounds get theirs from the bars below.
  for (int k = 1; k <= 6; ++k) tab.more_defaults.push_back({setup(key(k, "Min")), kMin[k - 1]});
  // Bands 6 up to 1 from low numbers to high; only the first prize's bar narrows the one below.
  BandChain chain{.factor = "ScrollBarWinLotteryRate", .factor_open_min = setup("WinLottery1Max")};
  // Each bar opens from its own lower bound to the upper bound of the next better prize. With the
  // defaults, the sixth runs from 1 to 15999 and the second from 16170 to 16185. The first prize
  // has no better one, so it ends at the factor, 30000, and k - 1 is never used to ask for a prize
  // 0.
  for (int k = 6; k >= 1; --k)
    chain.bars.push_back({.control = "ScrollBar" + key(k, "Max"), .low = setup(key(k, "Min")), .narrows_below = k == 1,
                          .open_min = setup(key(k, "Min")),
                          .open_max = k == 1 ? setup("WinLotteryRate") : setup(key(k - 1, "Max"))});
  tab.bands = std::move(chain);
  s.tabs.push_back(std::move(tab));
  s.controls.push_back(bar("ScrollBarWinLotteryRate", t, kOdds, "因子:", "WinLotteryRate", 0, kTop, 30000, ""));
  for (int k = 1; k <= 6; ++k) {
    // The same text as the control name in the band chain; the two must agree for the limits to
    // find their bar.
    const std::string id = "ScrollBar" + key(k, "Max");
    s.controls.push_back({.id = id, .kind = ControlKind::Scroll, .tab = t, .group = kOdds, .label = kPrizes[k - 1],
                          .setting = setup(key(k, "Max")), .min = 0, .max = kTop, .def = kMax[k - 1]});
  }
  for (int k = 1; k <= 6; ++k) {
    PageControl gold = spin("Edit" + key(k, "Gold"), t, "奖金", kPrizes[k - 1], key(k, "Gold"), 1, 100000000, true,
                            Form::EmptyToZero);
    // The arrows move the amount by 500, which is also the default of the sixth prize. Other
    // amounts can be typed, from 1 up to 100000000.
    gold.step = 500;
    s.controls.push_back(with_default(gold, kGold[k - 1]));
  }
}

}  // namespace

PageSchema FunctionConfigSchema() {
  // Built anew on each call and returned by value, so a caller may change its schema without
  // affecting another. Each function below appends its tab and controls to s, so the order of the
  // calls fixes the order of both lists. Controls refer to their tab by the id it was pushed with.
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
  skill_tab(s);
  upgrade_weapon_tab(s);
  make_mine_tab(s);
  make_luck_tab(s);
  lottery_tab(s);
  spirit_tab(s);
  sell_off_tab(s);
  item_name_tab(s);
  return s;
}
