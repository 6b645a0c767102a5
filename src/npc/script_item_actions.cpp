// The actions on the player's items: gifts of gold and items, putting on and taking off by the
// shown name, repairs of worn items, and the removal of items by their requirement kind or by
// their serial from the bag, the storage and the worn slots. Unusable parameters write the action
// error line and change nothing.
#include <algorithm>
#include <string>

#include "data/game_data.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "npc/script_world_actions.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

using A = TQuestActionInfo;

// GIVE makes at most so many pieces at once; a count beyond gives one.
constexpr int32_t kGiveMostPieces = 50;
constexpr int kGiveDropSpread = 3;
constexpr int kGiveLogCode = 9;

void log_given(TScriptRun& run, std::string_view sName, int64_t nSerialOrAmount) {
  const TPlayObject& p = run.Player;
  const std::string x = std::to_string(p.nCurrX), y = std::to_string(p.nCurrY);
  const std::string value = std::to_string(nSerialOrAmount);
  AddGameDataLog(GameDataLogText(kGiveLogCode, {p.sMapName.view(), x, y, p.sCharName.view(), sName, value, "1",
                                                run.Npc.sCharName.view()}));
}

// GIVE: gold into the purse, or new items of the name into the bag, dropped near the player
// once the bag is full.
void give(TScriptRun& run, A& info) {
  const std::string name = ScriptTextOrVar(run, info, 0);
  int32_t count = ScriptVarOrNumber(run, info, 1);
  if (name.empty() || count <= 0) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  if (name == "金币"_gbk) {
    if (!p.IncGold(count)) return;
    p.GoldChanged();
    if (GameLogGold) log_given(run, name, count);
    return;
  }
  const TStdItem* std_item = UserEngine ? UserEngine->GetStdItemByName(name) : nullptr;
  if (!std_item) return;
  if (count > kGiveMostPieces) count = 1;
  for (int32_t i = 0; i < count; ++i) {
    TUserItem made;
    if (!UserEngine->CopyToUserItemFromName(name, made)) return;
    auto* item = new TUserItem(made);
    if (p.IsEnoughBag() && p.AddItemToBag(item)) {
      p.SendAddItem(item);
    } else {
      delete item;
      p.DropItemToMap(made, kGiveDropSpread, &p, &p, false);
    }
    if (std_item->boGameLog) log_given(run, std_item->Name.view(), made.MakeIndex);
  }
}

// The worn slot of P2 (a number, 0 to 12), or -1.
int worn_slot(const A& info) {
  const int32_t slot = ScriptNumber(info.sParam2, -1);
  return slot >= 0 && slot < kUseItemCount ? slot : -1;
}

void take_on_item(TScriptRun& run, A& info) {
  const int slot = worn_slot(info);
  if (info.sParam1.empty() || slot < 0) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  for (int i = 0; i < p.ItemList.Count(); ++i) {
    const TUserItem& item = *p.ItemList[i];
    if (!ScriptStdItem(item)) continue;
    const std::string shown = shown_item_name(item);
    if (!same_text(shown, info.sParam1)) continue;
    p.ClientTakeOnItems(static_cast<uint8_t>(slot), item.MakeIndex, shown);
    return;
  }
}

void take_off_item(TScriptRun& run, A& info) {
  const int slot = worn_slot(info);
  if (info.sParam1.empty() || slot < 0) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  const TUserItem& worn = p.UseItems[slot];
  if (worn.wStdIdx == 0) return;
  const std::string shown = shown_item_name(worn);
  if (same_text(shown, info.sParam1)) p.ClientTakeOffItems(static_cast<uint8_t>(slot), worn.MakeIndex, shown);
}

// REPAIRITEM: one worn slot, or every slot when P1 is no number.
void repair_item(TScriptRun& run, A& info) {
  const int32_t slot = ScriptNumber(info.sParam1, -1);
  if (slot >= kUseItemCount) return ScriptActionFailed(run, info);
  run.Player.RepairWornItems(slot < 0 ? -1 : slot);
}

// Frees every item of the list that the test picks; each is told first when boTell.
template <typename Pick>
void remove_items(TPlayObject& p, TListOf<TUserItem>& list, bool boTell, Pick&& picks) {
  for (int i = list.Count() - 1; i >= 0; --i) {
    TUserItem* item = list[i];
    if (!picks(*item)) continue;
    if (boTell) p.SendDelItem(item);
    list.Delete(i);
    delete item;
  }
}

void clear_need_items(TScriptRun& run, A& info) {
  const auto need = ScriptNumberOrVar(run, info, 0);
  if (!need) return ScriptActionFailed(run, info);
  const auto picks = [kind = *need](const TUserItem& item) {
    const TStdItem* std_item = ScriptStdItem(item);
    return std_item && std_item->Need == kind;
  };
  TPlayObject& p = run.Player;
  remove_items(p, p.ItemList, true, picks);
  p.BagWeightChanged();
  remove_items(p, p.StorageItemList, false, picks);
}

// CLEARMAKEITEMS: the items of the serial (with P3 "1" only those of the standard name P1) leave
// the bag, the storage and the worn slots. A worn one is told to the client, and the player's
// abilities and looks follow.
void clear_make_items(TScriptRun& run, A& info) {
  const int32_t serial = info.nParam2;
  if (info.sParam1.empty() || serial <= 0) return ScriptActionFailed(run, info);
  const bool by_name = info.sParam3 == "1";
  const auto picks = [&](const TUserItem& item) {
    if (item.MakeIndex != serial) return false;
    if (!by_name) return true;
    const TStdItem* std_item = ScriptStdItem(item);
    return std_item && same_text(std_item->Name.view(), info.sParam1);
  };
  TPlayObject& p = run.Player;
  remove_items(p, p.ItemList, true, picks);
  p.BagWeightChanged();
  remove_items(p, p.StorageItemList, false, picks);
  bool worn_changed = false;
  for (TUserItem& worn : p.UseItems) {
    if (worn.wStdIdx == 0 || !picks(worn)) continue;
    p.SendDelItem(&worn);
    worn = TUserItem{};
    worn_changed = true;
  }
  if (!worn_changed) return;
  p.RecalcAndSendAbilities();
  p.FeatureChanged();
}

constexpr TActionSlot kRows[] = {
    {3, give},          {390, take_on_item},     {391, take_off_item},
    {135, repair_item}, {336, clear_need_items}, {337, clear_make_items},
};

}  // namespace

std::span<const TActionSlot> ItemActionRows() { return kRows; }
