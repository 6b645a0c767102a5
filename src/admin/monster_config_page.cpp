// The monster settings: how monsters drop gold. The page "怪物类型" holds no setting.
#include "admin/config_pages.h"

PageSchema MonsterConfigSchema() {
  PageSchema s;
  s.name = "MENU_OPTION_MONSTER";
  s.caption = "怪物设置";
  s.tabs = {{.id = "basic",
             .caption = "基本参数",
             .save_caption = "保存(&S)",
             .save = {SetupKey("Setup", "MonOneDropGoldCount"), SetupKey("Setup", "DropGoldToPlayBag")}},
            {.id = "types", .caption = "怪物类型"}};
  s.controls = {
      // An emptied field reads 0, which the lower bound raises to 1: a pile is never empty.
      {.id = "EditMonOneDropGoldCount", .form = HandlerForm::EmptyToZero, .tab = "basic", .group = "爆物品设置",
       .label = "金币堆:", .setting = SetupKey("Setup", "MonOneDropGoldCount"), .min = 1, .max = 99999999},
      {.id = "CheckBoxDropGoldToPlayBag", .kind = ControlKind::Check, .form = HandlerForm::Flag, .tab = "basic",
       .group = "爆物品设置", .label = "金币直接入背包", .setting = SetupKey("Setup", "DropGoldToPlayBag")},
  };
  return s;
}
