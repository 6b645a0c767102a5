// The item settings: the items with special properties (experience and attack multipliers,
// recall and teleport intervals, paralysis), the values of unidentified rings, bracelets and
// helmets, and the odds and maxima of the random added values of new items by item kind. Three
// tabs, each with its own Save into section Setup of "!Setup.txt"; every spin is changed by its
// arrows only, from 1, and is live at once.
#include <algorithm>
#include <string>

#include "admin/config_pages.h"

namespace {

constexpr const char* kSave = "保存(&S)";

SettingRef setup(const std::string& key) { return SetupKey("Setup", key); }

PageControl spin(const std::string& key, const char* tab, const std::string& group, const std::string& label,
                 int64_t max, const std::string& hint = "", const char* unit = "") {
  return {.id = "Edit" + key, .tab = tab, .group = group, .label = label, .hint = hint, .unit = unit,
          .setting = setup(key), .min = 1, .max = max, .typeable = false};
}

PageControl box(const std::string& key, const char* tab, const char* group, const char* label, const char* hint) {
  return {.id = "CheckBox" + key, .kind = ControlKind::Check, .form = HandlerForm::Flag, .tab = tab, .group = group,
          .label = label, .hint = hint, .setting = setup(key)};
}

// The code a special property has in the standard-item table, and the fields it stands in.
std::string code_box(int code) {
  return "数据库设置编号 [" + std::to_string(code) + "]\n武器、蜡烛类使用字段: AniCount\n首饰类使用字段: Shape";
}

constexpr const char* kRateExplanation =
    "倍率以持久为标准，除以设定值，为正真的倍率，物品最高持久为65，也就是65000点，以此持久来算除以设置的数字就是"
    "倍数了，如果设置为10000，则为 6.5倍经验。如果身上带了多个此属性装备，倍率是累加的。";

// ---- 特殊属性 ----

void special_tab(PageSchema& s) {
  constexpr const char* t = "itemset";
  s.tabs.push_back({.id = t, .caption = "特殊属性", .save_caption = kSave,
                    .save = {setup("ItemPowerRate"), setup("ItemExpRate"), setup("GuildRecallTime"),
                             setup("GroupRecallTime"), setup("AttackPosionRate"), setup("AttackPosionTime"),
                             setup("UserMoveCanDupObj"), setup("UserMoveCanOnItem"), setup("UserMoveTime")}});
  const std::string rate_hint = std::string(kRateExplanation);
  s.controls.push_back(spin("ItemExpRate", t, "经验翻倍", "倍率:", 60000, code_box(141) + "\n" + rate_hint));
  s.controls.push_back(spin("ItemPowerRate", t, "攻击翻倍", "倍率:", 60000, code_box(142) + "\n" + rate_hint));
  // "组队传送" holds no control: its interval is written from the live setting.
  s.controls.push_back(spin("GuildRecallTime", t, "行会传送", "使用间隔:", 60000,
                            code_box(145) + "\n重复使用此功能，所需间隔时间。此设置修改后不能立即生效，需在下次使用时生效。"));
  s.controls.push_back(spin("AttackPosionRate", t, "麻痹攻击", "麻痹机率:", 100,
                            code_box(113) + "\n麻痹成功机率，数字越小机率越大，此设置默认为5"));
  s.controls.push_back(
      spin("AttackPosionTime", t, "麻痹攻击", "麻痹时间:", 100, "麻痹时间长度，单位秒，默认设置为6", "秒"));
  s.controls.push_back(box("UserMoveCanDupObj", t, "传送", "允许传送角色重叠", "关闭此选项后，传送座标上有角色时将不允许传送"));
  s.controls.push_back(box("UserMoveCanOnItem", t, "传送", "允许传送物品重叠", "关闭此选项后，传送座标上有物品时将不允许传送"));
  s.controls.push_back(spin("UserMoveTime", t, "传送", "使用间隔:", 100, code_box(112) + "\n传送命令使用间隔时间", "秒"));
}

// ---- 神秘套装 ----

void unknown_tab(PageSchema& s) {
  constexpr const char* t = "unknowitem";
  PageTab tab{.id = t, .caption = "神秘套装", .save_caption = kSave};
  const struct {
    const char* caption;
    const char* prefix;
  } kinds[] = {{"戒指类", "UnknowRing"}, {"手镯类", "UnknowNecklace"}, {"头盔类", "UnknowHelMet"}};
  const struct {
    const char* caption;
    const char* code;
  } attrs[] = {{"防御", "AC"}, {"魔法防御", "MAC"}, {"攻击", "DC"}, {"魔法", "MC"}, {"道术", "SC"}};
  for (const auto& k : kinds) {
    for (const auto& a : attrs) {
      const std::string stem = std::string(k.prefix) + a.code;
      tab.save.push_back(setup(stem + "AddRate"));
      tab.save.push_back(setup(stem + "AddValueMaxLimit"));
    }
    // Shown per attribute in the order attack, magic, Taoist, defence, magic defence.
    for (const char* code : {"DC", "MC", "SC", "AC", "MAC"}) {
      const auto& a = *std::find_if(std::begin(attrs), std::end(attrs),
                                    [&](const auto& x) { return std::string(x.code) == code; });
      const std::string stem = std::string(k.prefix) + code;
      const std::string head = std::string(a.caption) + " ";
      s.controls.push_back(spin(stem + "AddValueMaxLimit", t, k.caption, head + "最高点数:", 100, "极品属性点最高限制。"));
      s.controls.push_back(spin(stem + "AddRate", t, k.caption, head + "点数机率:", 100,
                                "极品属性点机率，数据越大机率越小，最高不超过最高点数控制。"));
    }
  }
  s.tabs.push_back(std::move(tab));
}

// ---- 极品机率 ----

enum class Order : uint8_t {
  RateLimitValue,  // AddRate, AddValueMaxLimit, AddValueRate
  LimitValueRate,  // AddValueMaxLimit, AddValueRate, AddRate (the hidden ring field last)
  LimitValue,      // the weapon: no AddRate
};

struct AddValueKind {
  const char* caption;  // the kind's label, the group of its fields
  const char* prefix;
  Order order;
  bool hidden_rate;  // the AddRate fields are shown disabled; their settings are still saved
};

void add_value_tab(PageSchema& s) {
  constexpr const char* t = "addvalue";
  PageTab tab{.id = t, .caption = "极品机率", .save_caption = kSave,
              .save = {setup("MonRandomAddValue"), setup("MakeRandomAddValue")}};
  constexpr const char* kOdds = "机率控制 (极品出现机率)";
  s.controls.push_back(spin("MonRandomAddValue", t, kOdds, "怪物掉落:", 100,
                            "怪物死亡掉落物品极品出现机率，数据越大，机率越小。"));
  s.controls.push_back(spin("MakeRandomAddValue", t, kOdds, "命令制造:", 100,
                            "GM命令制造物品极品出现机率，数据越大，机率越小。"));
  // In the order the Save writes them.
  const AddValueKind kinds[] = {
      {"武器类，物品数据库字段 StdMode 5 或6", "Weapon", Order::LimitValue, false},
      {"衣服类，物品数据库字段 StdMode 10 或11", "Dress", Order::RateLimitValue, false},
      {"项链类，物品数据库字段 StdMode 19", "NeckLace19", Order::RateLimitValue, false},
      {"项链手镯类，数据库字段 StdMode 21,21,24", "NeckLace202124", Order::RateLimitValue, false},
      {"戒指类，物品数据库字段 StdMode 22", "Ring22", Order::LimitValueRate, true},
      {"手镯类，物品数据库字段 StdMode 26", "ArmRing26", Order::RateLimitValue, false},
      {"戒指类，物品数据库字段 StdMode 23", "Ring23", Order::RateLimitValue, true},
      {"头盔类，物品数据库字段 StdMode 15", "HelMet", Order::RateLimitValue, false},
  };
  const struct {
    const char* caption;
    const char* code;
  } attrs[] = {{"攻击", "DC"}, {"魔法", "MC"}, {"道术", "SC"}};
  for (const AddValueKind& k : kinds) {
    for (const auto& a : attrs) {
      const std::string stem = std::string(k.prefix) + a.code;
      const std::string head = std::string(a.caption) + " ";
      PageControl limit = spin(stem + "AddValueMaxLimit", t, k.caption, head + "最高点数:", 100, "极品属性点最高限制。");
      PageControl value = spin(stem + "AddValueRate", t, k.caption, head + "点数机率:", 100,
                               "极品属性点机率，数据越大机率越小，最高不超过最高点数控制。");
      PageControl rate = spin(stem + "AddRate", t, k.caption, head + "属性机率:", 100,
                              "加属极品属性机率，数据越大机率越小，此机率决定是否加上属性。");
      rate.disabled = k.hidden_rate;
      switch (k.order) {
      case Order::LimitValue:
        tab.save.insert(tab.save.end(), {limit.setting, value.setting});
        s.controls.insert(s.controls.end(), {limit, value});
        break;
      case Order::RateLimitValue:
        tab.save.insert(tab.save.end(), {rate.setting, limit.setting, value.setting});
        s.controls.insert(s.controls.end(), {rate, limit, value});
        break;
      case Order::LimitValueRate:
        tab.save.insert(tab.save.end(), {limit.setting, value.setting, rate.setting});
        s.controls.insert(s.controls.end(), {limit, value, rate});
        break;
      }
    }
  }
  s.tabs.push_back(std::move(tab));
}

}  // namespace

PageSchema ItemConfigSchema() {
  PageSchema s{.name = "MENU_OPTION_ITEMFUNC", .caption = "特殊属性物品设置"};
  special_tab(s);
  unknown_tab(s);
  add_value_tab(s);
  return s;
}
