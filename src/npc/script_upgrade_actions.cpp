// The two upgrades of a worn item by chance: UPGRADEITEM raises a value it draws, UPGRADEITEMEX
// the value the script names and lets the script choose what a failure costs. A value is one of
// the 14 added-value bytes (0 to 13, each at most 255) or the maximum durability (14, at most
// 65535, raised in steps of 1000). Whatever changes or destroys a worn item is told to the
// client and the wearer's abilities are built again, so that the player never keeps the power
// of an item it no longer has.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "actors/actor_messages.h"
#include "shared/items.h"
#include "npc/norm_npc.h"
#include "npc/script_bonds.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"

namespace {

using A = TQuestActionInfo;

constexpr int kDuraValue = 14;  // the value number of the maximum durability
constexpr int64_t kByteMost = 255;
constexpr int64_t kDuraMost = 65535;
constexpr int64_t kDuraStep = 1000;
constexpr int64_t kStepLimit = 255;  // the largest "step plus one" a script may give
constexpr size_t kShownNameBytes = 14;

enum class DetailSeparator : char { Slash = '/', Dash = '-' };

// P(n) read as a number with default -1, then as an integer variable when negative.
std::optional<int32_t> read(TScriptRun& run, A& info, int param) { return ScriptNumberOrVar(run, info, param); }

// The worn item of the slot with its standard item, or nullptr (the player told).
TUserItem* worn_item(TPlayObject& p, int32_t slot) {
  TUserItem& item = p.UseItems[slot];
  if (item.wStdIdx == 0 || !ScriptStdItem(item)) {
    p.SysMsg("你身上没有戴指定物品！！！"_gbk, mcRed, mtHint);
    return nullptr;
  }
  return &item;
}

// The step added to the value, held at the value's limit.
void raise(TUserItem& item, int value, int64_t step) {
  if (value == kDuraValue) {
    item.DuraMax = static_cast<uint16_t>(std::min(kDuraMost, item.DuraMax + step * kDuraStep));
  } else {
    item.btAddValue[value] = static_cast<uint8_t>(std::min(kByteMost, item.btAddValue[value] + step));
  }
}

// A worn item changed or left: the client hears of the new abilities and the new looks.
void worn_changed(TPlayObject& p) {
  p.RecalcAndSendAbilities();
  p.FeatureChanged();
}

// The item sent again, the abilities built again, then the two lines of a success.
void succeeded(TPlayObject& p, const TUserItem& item, DetailSeparator separator) {
  p.SendItemUpdate(&item);
  worn_changed(p);
  p.SysMsg("装备升级成功"_gbk, mcGreen, mtHint);
  std::string line = gbk_cut_string(ScriptStdItem(item)->Name.view(), kShownNameBytes);
  line += ": " + std::to_string(item.Dura) + "/" + std::to_string(item.DuraMax) + static_cast<char>(separator);
  for (size_t i = 0; i < std::size(item.btAddValue); ++i) {
    if (i > 0) line += '/';
    line += std::to_string(item.btAddValue[i]);
  }
  p.SysMsg(line, mcBlue, mtHint);
}

bool is_slot(int32_t slot) { return slot >= 0 && slot < kUseItemCount; }

void upgrade_item(TScriptRun& run, A& info) {
  const auto slot = read(run, info, 0);
  const auto divisor = read(run, info, 1);
  const auto steps = read(run, info, 2);
  if (!slot || !divisor || !steps || !is_slot(*slot) || *divisor < 0 || *steps < 0 || *steps > kStepLimit)
    return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  TUserItem* item = worn_item(p, *slot);
  if (!item) return;
  const int32_t chance = Random(*divisor);
  const int32_t step = Random(*steps);
  const int32_t value = Random(kDuraValue + 1);
  if (chance != 0) {
    p.SysMsg("装备升级失败！！！"_gbk, mcRed, mtHint);
    return;
  }
  raise(*item, value, step);
  succeeded(p, *item, DetailSeparator::Slash);
}

void upgrade_item_ex(TScriptRun& run, A& info) {
  const auto slot = read(run, info, 0);
  const auto value = read(run, info, 1);
  const auto factor = read(run, info, 2);
  const auto steps = read(run, info, 3);
  const int32_t mode = ScriptNumber(info.sParam5, -1);
  if (!slot || !value || !factor || !steps || *value < 0 || *value > kDuraValue || !is_slot(*slot) || *factor < 0 ||
      *steps < 0 || *steps > kStepLimit)
    return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  TUserItem* item = worn_item(p, *slot);
  if (!item) return;
  // Ten draws for each unit of the factor, held within what one draw can span.
  const int64_t draws = std::min<int64_t>(int64_t{*factor} * 10, std::numeric_limits<int32_t>::max());
  const int32_t chance = Random(static_cast<int32_t>(draws));
  const int32_t step = std::max(1, Random(*steps));
  if (chance < 11) {
    raise(*item, *value, step);
    return succeeded(p, *item, DetailSeparator::Dash);
  }
  switch (mode) {
    case 0: p.SysMsg("装备升级未成功！！！"_gbk, mcRed, mtHint); break;
    case 1:
      p.SendDelItem(item);
      *item = TUserItem{};
      p.SysMsg("装备破碎！！！"_gbk, mcRed, mtHint);
      worn_changed(p);
      break;
    case 2:
      p.SysMsg("装备升级失败，装备属性恢复默认！！！"_gbk, mcRed, mtHint);
      if (*value != kDuraValue) {
        item->btAddValue[*value] = 0;
        p.SendItemUpdate(item);
        worn_changed(p);
      }
      break;
    default: break;
  }
}

constexpr TActionSlot kUpgradeActions[] = {{339, upgrade_item}, {340, upgrade_item_ex}};

}  // namespace

std::span<const TActionSlot> UpgradeActionHandlers() { return kUpgradeActions; }
