// The hero settings: the hero experience table with its plans, the start level, the share of kill
// experience, the bag levels, the attack intervals per job and the potion thresholds; what a dying
// hero drops; the rage gauge and power of the joint attack. Three tabs, each with its own Save;
// every control is live at once, the experience table once its tab is saved (or a plan applied).
#include <string>

#include "admin/config_pages.h"
#include "platform/edition.h"

namespace {

using Form = HandlerForm;

constexpr const char* kSave = "保存(&S)";

// Binds a key in section HeroSetup. The experience table sits outside it, under HeroExp, and is
// bound with SetupTable instead.
SettingRef hero(const std::string& key) { return SetupKey("HeroSetup", key); }

std::vector<SettingRef> keys(std::initializer_list<const char*> names) {
  std::vector<SettingRef> out;
  for (const char* n : names) out.push_back(hero(n));
  return out;
}

PageControl spin(const char* id, const char* tab, const char* group, const char* label, const char* key, int64_t min,
                 int64_t max, const char* hint = "", const char* unit = "") {
  // Kind and form are not set, so a spin runs on the defaults of PageControl. hint comes before
  // unit in the parameters, so a caller with only a unit passes an empty hint first, as the potion
  // thresholds do.
  return {.id = id, .tab = tab, .group = group, .label = label, .hint = hint, .unit = unit, .setting = hero(key),
          .min = min, .max = max};
}

// ---- 基本设置 ----

void base_tab(PageSchema& s) {
  constexpr const char* t = "base";
  constexpr const char* kTable = "升级经验(最高有效等级65535)";
  constexpr const char* kHero = "英雄设置";
  constexpr const char* kSpeed = "攻击速度";
  constexpr const char* kDrug = "自动吃药";
  constexpr const char* kBag = "包裹设置";
  // The table goes first in the save list and the plain keys are appended below. The grid is bound
  // to the same SetupTable, so a change of section or key has to be made in both places.
  PageTab tab{.id = t, .caption = "基本设置", .save_caption = kSave, .deferred = true,
              .save = {SetupTable("HeroExp", "Level")}};
  // Spelling counts: WarrorAttackTime appears here and in the spin that edits it, and changing
  // just one of them would edit one key and save another.
  const std::vector<SettingRef> rest =
      keys({"StartLevel", "KillMonExpRate", "BagItemCount0", "BagItemCount1", "BagItemCount2", "BagItemCount3",
            "WarrorAttackTime", "WizardAttackTime", "TaoistAttackTime", "HeroAddHPRate", "HeroAddMPRate"});
  tab.save.insert(tab.save.end(), rest.begin(), rest.end());
  // tab is moved from here and must not be read afterwards, so its save list has to be complete by
  // now.
  s.tabs.push_back(std::move(tab));
  // Built ahead of the list because its question depends on the edition; it is then copied in
  // after the grid. target holds the grid's id, so GridLevelExp must be renamed in both places.
  PageControl plans{.id = "ComboBoxLevelExp", .kind = ControlKind::Plans, .tab = t, .group = kTable, .label = "计划:",
                    .hint = "选择的经验计划立即生效，保存后写入配置文件。", .plans = ExperiencePlans(),
                    .target = "GridLevelExp"};
  if (SecondEdition()) {
    plans.question = "Would you like to configure hero exp?";
    plans.question_caption = "Hero Exp";
  } else {
    plans.question = "升级经验计划设置的经验将立即生效，是否确认使用此经验计划？";
    plans.question_caption = page_texts::kConfirmCaption;
  }
  constexpr const char* kMs = "单位毫秒";
  // The bag selector has no setting of its own: its option values 0 to 3 pair by position with the
  // ids in chooses. "35格" has the value 2, which leads to SpinEditNeedLevel2 and so to the key
  // BagItemCount2. A new bag size needs an option, an id, a spin and a key in the save list.
  const std::vector<PageControl> controls = {
      {.id = "GridLevelExp", .kind = ControlKind::Grid, .form = Form::Deferred, .tab = t, .group = kTable,
       .hint = "英雄每个等级升级所需的经验值，保存后生效。", .setting = SetupTable("HeroExp", "Level"),
       .error = "等级 %d 升级经验设置错误！！！", .columns = {"等级", "经验值"}},
      plans,
      spin("EditStartLevel", t, kHero, "开始等级:", "StartLevel", 0, 65535),
      spin("EditKillMonExpRate", t, kHero, "分配比例:", "KillMonExpRate", 0, 100),
      {.id = "ComboBoxBagItemCount", .kind = ControlKind::Select, .form = Form::PageOnly, .tab = t, .group = kBag,
       .label = "包裹数:", .hint = "选择包裹数后设置英雄使用此包裹所需要的等级。",
       .options = {{"20格", 0}, {"30格", 1}, {"35格", 2}, {"40格", 3}},
       .chooses = {"SpinEditNeedLevel0", "SpinEditNeedLevel1", "SpinEditNeedLevel2", "SpinEditNeedLevel3"},
       .placeholder = "选择包裹数"},
      spin("SpinEditNeedLevel0", t, kBag, "需要等级:", "BagItemCount0", 0, 65535),
      spin("SpinEditNeedLevel1", t, kBag, "需要等级:", "BagItemCount1", 0, 65535),
      spin("SpinEditNeedLevel2", t, kBag, "需要等级:", "BagItemCount2", 0, 65535),
      spin("SpinEditNeedLevel3", t, kBag, "需要等级:", "BagItemCount3", 0, 65535),
      spin("SpinEditWarrorAttackTime", t, kSpeed, "战士速度：", "WarrorAttackTime", 0, 2147483647, kMs),
      spin("SpinEditWizardAttackTime", t, kSpeed, "法师速度：", "WizardAttackTime", 0, 2147483647, kMs),
      spin("SpinEditTaoistAttackTime", t, kSpeed, "道士速度：", "TaoistAttackTime", 0, 2147483647, kMs),
      spin("SpinEditEatHPItemRate", t, kDrug, "血值低于总血值的：", "HeroAddHPRate", 1, 100, "", "% 时开始吃药"),
      spin("SpinEditEatMPItemRate", t, kDrug, "魔值低于总魔值的：", "HeroAddMPRate", 1, 100, "", "% 时开始吃药"),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// ---- 英雄死亡 ----

void die_tab(PageSchema& s) {
  constexpr const char* t = "die";
  constexpr const char* kDrop = "死亡掉物品";
  constexpr const char* kRate = "掉落机率";
  // These seven keys are the ones behind the four boxes and three bars below; a control added
  // there is written to the file only if its key is added here too.
  s.tabs.push_back({.id = t, .caption = "英雄死亡", .save_caption = kSave,
                    .save = keys({"KillByMonstDropUseItem", "KillByHumanDropUseItem", "DieScatterBag",
                                  "DieRedScatterBagAll", "DieDropUseItemRate", "DieRedDropUseItemRate",
                                  "DieScatterBagRate"})});
  const auto box = [&](const char* key, const char* label) {
    // The id is made from the key, so DieScatterBag gives CheckBoxDieScatterBag, and renaming a
    // key renames its control. The std::string around the prefix is needed because two char
    // pointers cannot be added.
    return PageControl{.id = std::string("CheckBox") + key, .kind = ControlKind::Check, .form = Form::Flag, .tab = t,
                       .group = kDrop, .label = label, .setting = hero(key)};
  };
  const auto bar = [&](const char* key, const char* label, const char* hint) {
    // A smaller number means a better chance of a drop, so 1 stands for the highest odds and 200
    // for the lowest.
    return PageControl{.id = std::string("ScrollBar") + key, .kind = ControlKind::Scroll, .tab = t, .group = kRate,
                       .label = label, .hint = hint, .setting = hero(key), .min = 1, .max = 200};
  };
  const std::vector<PageControl> controls = {
      box("KillByMonstDropUseItem", "被怪物杀死掉装备"),
      box("KillByHumanDropUseItem", "被人物杀死掉装备"),
      box("DieScatterBag", "死亡掉背包物品"),
      box("DieRedScatterBagAll", "红名掉全部背包物品"),
      bar("DieDropUseItemRate", "掉落装备:", "英雄死亡时掉落身上装备的机率，数字越小，机率越大。"),
      bar("DieRedDropUseItemRate", "红名装备:", "红名英雄死亡时掉落身上装备的机率，数字越小，机率越大。"),
      bar("DieScatterBagRate", "背包物品:", "英雄死亡时掉落背包物品的机率，数字越小，机率越大。"),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

// ---- 英雄合击 ----

void attack_tab(PageSchema& s) {
  constexpr const char* t = "attack";
  constexpr const char* kRage = "怒槽设置";
  constexpr const char* kPower = "合击威力";
  s.tabs.push_back({.id = t, .caption = "英雄合击", .save_caption = kSave,
                    .save = keys({"MaxFirDragonPoint", "AddFirDragonPoint", "DecFirDragonPoint", "HeroAttackRate"})});
  // The three gauge values may be 0, while the range of the power starts at 1.
  const std::vector<PageControl> controls = {
      spin("EditMaxFirDragonPoint", t, kRage, "怒槽最大值:", "MaxFirDragonPoint", 0, 100),
      spin("EditAddFirDragonPoint", t, kRage, "怒槽每次增加:", "AddFirDragonPoint", 0, 100),
      spin("EditDecFirDragonPoint", t, kRage, "火龙之心每次减少:", "DecFirDragonPoint", 0, 100),
      spin("EditHeroAttackRate", t, kPower, "威力倍数：", "HeroAttackRate", 1, 10000, "实际倍数等于当前数字以100"),
  };
  s.controls.insert(s.controls.end(), controls.begin(), controls.end());
}

}  // namespace

PageSchema HeroConfigSchema() {
  PageSchema s{.name = "MENU_OPTION_HERO", .caption = "英雄设置"};
  // Each call appends one tab to s.tabs and its controls to s.controls, so the order of the calls
  // is the order of the tabs.
  base_tab(s);
  die_tab(s);
  attack_tab(s);
  return s;
}
