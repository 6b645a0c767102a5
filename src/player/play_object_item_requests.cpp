// The client's requests on the player's own items: putting a bag item on, taking a worn item
// off, using a bag item by its kind, dropping an item or gold; and what they share with the rest
// of the server: the repair of every worn item, the random move in the map, the position memory,
// the scripted items, the message box and the function NPC's triggers of the player.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/item_unit.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/random.h"
#include "player/client_messages.h"
#include "player/item_request_rules.h"
#include "player/logon_services.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

namespace {

constexpr int32_t kDone = 1;  // a request's code when nothing refused it

constexpr uint8_t kToolKind = 2;  // the repair and teleport tools
constexpr uint8_t kRepairToolShape = 1;
constexpr uint8_t kTeleportToolShape = 2;
constexpr uint8_t kBookKind = 4;
constexpr uint8_t kWornDownKind = 7;  // used a thousand points at a time, without an effect
constexpr uint8_t kScriptedKind = 31;
constexpr uint8_t kMemoryStoneShape = 1;
constexpr uint8_t kNeverRepairedKind = 43;
constexpr uint16_t kRepairToolWear = 100;
constexpr uint16_t kTeleportToolWear = 1000;
constexpr uint16_t kWornDownWear = 1000;

// The added-value bytes the lockable kinds carry: the lock, and the byte a new wearer clears.
constexpr int kLockByte = 7;
constexpr int kClearedOnWear = 8;
// The standard item's flag bits: off only with the unlocking potion, never off.
constexpr uint8_t kUnlockedOnlyFlag = 2;
constexpr uint8_t kNeverOffFlag = 4;

constexpr int kBundleItems = 6;
constexpr int kBundleRoom = 5;  // the bundle's own place counts for the sixth
constexpr int kDropRange = 1;
constexpr int64_t kDropAfterDeal = 3001;

bool lockable_kind(uint8_t kind) { return kind == 15 || (kind >= 19 && kind <= 24) || kind == 26; }

void log_refused(const TPlayObject& p, uint16_t request, const std::string& why) {
  MainOutLimited("item request refused", "request " + std::to_string(request) + " of " + p.sCharName.str() +
                                             " refused: " + why);
}

int bag_index(const TPlayObject& p, int32_t serial, const std::string_view* name, bool from_last) {
  return FindBagItem(p, serial, name, from_last);
}

// The bag item of the serial is freed, when it is still there (from the last item).
void remove_bag_item(TPlayObject& p, int32_t serial) {
  for (int i = p.ItemList.Count() - 1; i >= 0; --i) {
    if (p.ItemList[i]->MakeIndex != serial) continue;
    p.DelBagItemAt(i);
    return;
  }
}

TUserItem* bag_item(TPlayObject& p, int32_t serial) {
  for (int i = p.ItemList.Count() - 1; i >= 0; --i)
    if (p.ItemList[i]->MakeIndex == serial) return p.ItemList[i];
  return nullptr;
}

// The code of a worn item that stays on (the player told why), or kDone.
int32_t removal_code(TPlayObject& p, const TUserItem& worn) {
  const int32_t code = WornRemovalCode(p, worn);
  if (code != kDone) p.SysMsg(StringIniTexts.sCanotTakeOffItem.text(), mcRed, mtHint);
  return code;
}

// The two appearance words after a change of what is worn, to the client and to those around.
void worn_items_changed(TPlayObject& p, uint16_t ok_ident) {
  p.RecalcAndSendAbilities();
  p.SendDefMessage(ok_ident, p.GetFeatureToLong(), p.GetHorseFeature(), 0, 0, {});
  p.FeatureChanged();
}

int32_t take_on(TPlayObject& p, int slot, int32_t serial, std::string_view name) {
  if (slot >= kUseItemCount) {
    log_refused(p, 1003, "no worn slot " + std::to_string(slot));
    return 0;
  }
  const int i = bag_index(p, serial, &name, false);
  if (i < 0) {
    log_refused(p, 1003, "no bag item " + std::to_string(serial) + " of that name");
    return 0;
  }
  TUserItem* item = p.ItemList[i];
  const TStdItem& std_item = *find_std_item(item->wStdIdx);
  if (!CheckUseItemType(slot, std_item)) return -1;
  TStdItem valued = std_item;
  TItemUnit::GetItemAddValue(*item, valued);
  if (!p.CheckItemUse(slot, valued) || !p.CheckItemBindUse(*item)) return -1;
  const TUserItem worn = p.UseItems[slot];
  if (worn.wStdIdx != 0)
    if (const int32_t code = removal_code(p, worn); code != kDone) return code;
  p.UseItems[slot] = ItemPutOn(*item, std_item);
  p.DelBagItemAt(i);
  if (worn.wStdIdx != 0) {
    auto* back = new TUserItem(worn);
    if (p.AddItemToBag(back)) p.SendAddItem(back);
    else delete back;
  }
  worn_items_changed(p, SM_TAKEON_OK);
  return kDone;
}

int32_t take_off(TPlayObject& p, int slot, int32_t serial, std::string_view name) {
  if (slot >= kUseItemCount) {
    log_refused(p, 1004, "no worn slot " + std::to_string(slot));
    return -1;
  }
  if (p.boDealing) return -1;
  TUserItem& worn = p.UseItems[slot];
  if (worn.wStdIdx == 0) return -2;
  if (worn.MakeIndex != serial) return 0;
  if (const int32_t code = removal_code(p, worn); code != kDone) return code;
  if (!same_text(shown_item_name(worn), name)) return 0;
  auto* copy = new TUserItem(worn);
  if (!p.AddItemToBag(copy)) {
    delete copy;
    return -3;
  }
  worn = TUserItem{};
  p.SendAddItem(copy);
  worn_items_changed(p, SM_TAKEOFF_OK);
  return kDone;
}

// What became of a used item.
enum class Used : uint8_t {
  Refused,     // kept as it was
  WornDown,    // kept with less durability: a failure for the client, then the changed item
  UsedUp,      // to be taken out of the bag: a success
  Spent,       // to be taken out of the bag, though it did nothing now: a failure
  Done,        // a success that took care of the bag itself
};

// A tool that wears by a number of points a use and does its work while it has any left.
template <typename Work>
Used wear_tool(TUserItem& item, uint16_t wear, Work work) {
  const bool worked = item.Dura > 0;
  if (worked) {
    item.Dura = item.Dura < wear ? 0 : static_cast<uint16_t>(item.Dura - wear);
    work();
  }
  if (item.Dura > 0) return Used::WornDown;
  return worked ? Used::UsedUp : Used::Spent;
}

Used read_book(TPlayObject& p, const TStdItem& std_item) {
  if (!p.ReadBook(std_item)) return Used::Refused;
  // A warrior skill just learned starts switched on.
  if (p.SkillMagics[kThrustSkill] && !p.boThrust) {
    TBaseObject::SkillSwitchThrust(&p, true);
    p.SendSocket(nullptr, "+LNG");
  }
  if (p.SkillMagics[kHalfMoonSkill] && !p.boHalfMoon) {
    TBaseObject::SkillSwitchHalfMoon(&p, true);
    p.SendSocket(nullptr, "+WID");
  }
  return Used::UsedUp;
}

Used use_memory_stone(TPlayObject& p, const TStdItem& std_item, int32_t serial) {
  std::string map;
  int32_t x = 0, y = 0;
  if (p.UseMemoryStone(std_item.Name.view(), serial, map, x, y)) {
    remove_bag_item(p, serial);
    p.SpaceMove(map, x, y, 0);
    return Used::Done;
  }
  p.SendMessageBox("当前地图坐标保存成功！！！\\再次双击，将传送到\\地图："_gbk + p.sMapName.str() + " 坐标："_gbk +
                   std::to_string(p.nCurrX) + ":" + std::to_string(p.nCurrY));
  return Used::Refused;
}

Used unpack_bundle(TPlayObject& p, const TStdItem& std_item, int32_t serial) {
  if (p.ItemList.Count() + p.ItemsOutOfBag() + kBundleRoom > kMaxBagItems) return Used::Refused;
  const std::string name = unbind_item_name(std_item.Shape);
  // A bundle that would unpack into nothing is kept.
  TUserItem made;
  if (!make_item_by_name(name, made)) {
    log_refused(p, 1006, "bundle " + std::to_string(serial) + " of shape " + std::to_string(std_item.Shape) +
                             " unpacks into no item");
    return Used::Refused;
  }
  remove_bag_item(p, serial);
  for (int n = 0; n < kBundleItems; ++n) {
    if (n > 0 && !make_item_by_name(name, made)) break;
    auto* item = new TUserItem(made);
    if (!p.AddItemToBag(item)) {
      delete item;
      break;
    }
    p.SendAddItem(item);
  }
  return Used::Done;
}

Used use_by_kind(TPlayObject& p, TUserItem& item, const TStdItem& std_item) {
  const int32_t serial = item.MakeIndex;
  switch (std_item.StdMode) {
    case 0: case 1: case 3: return p.UseBuffItem(std_item) ? Used::UsedUp : Used::Refused;
    case kToolKind:
      if (std_item.Shape == kRepairToolShape) return wear_tool(item, kRepairToolWear, [&] { p.RepairWornItems(); });
      if (std_item.Shape == kTeleportToolShape) return wear_tool(item, kTeleportToolWear, [&] { p.RandomMoveInMap(); });
      return Used::Refused;
    case kBookKind: return read_book(p, std_item);
    case kWornDownKind:
      if (std_item.Shape != 0) return Used::Refused;
      item.Dura = item.Dura < kWornDownWear ? 0 : static_cast<uint16_t>(item.Dura - kWornDownWear);
      return item.Dura > 0 ? Used::WornDown : Used::UsedUp;
    case kScriptedKind:
      if (std_item.AniCount == 0) return unpack_bundle(p, std_item, serial);
      if (std_item.Shape == 0) return p.RunStdModeFunc(std_item) ? Used::UsedUp : Used::Refused;
      if (std_item.Shape == kMemoryStoneShape) return use_memory_stone(p, std_item, serial);
      return Used::Refused;
    default: return Used::Refused;
  }
}

}  // namespace

int FindBagItem(const TBaseObject& Owner, int32_t nMakeIndex, const std::string_view* sName, bool boFromLast) {
  const int count = Owner.ItemList.Count();
  for (int n = 0; n < count; ++n) {
    const int i = boFromLast ? count - 1 - n : n;
    const TUserItem& item = *Owner.ItemList[i];
    if (item.MakeIndex != nMakeIndex || !find_std_item(item.wStdIdx)) continue;
    if (sName && !same_text(shown_item_name(item), *sName)) continue;
    return i;
  }
  return -1;
}

int32_t WornRemovalCode(const TPlayObject& Player, const TUserItem& Worn) {
  if (const TStdItem* std_item = find_std_item(Worn.wStdIdx)) {
    const bool unlocked = Player.boUnlockItems != 0;
    if (lockable_kind(std_item->StdMode) && Worn.btAddValue[kLockByte] != 0 && !unlocked) return -4;
    if ((std_item->Reserved & kUnlockedOnlyFlag) != 0 && !unlocked) return -4;
    if ((std_item->Reserved & kNeverOffFlag) != 0) return -4;
  }
  return IsDisableTakeOffItem(Worn.wStdIdx) ? 0 : kDone;
}

TUserItem ItemPutOn(const TUserItem& Item, const TStdItem& StdItem) {
  TUserItem put_on = Item;
  if (lockable_kind(StdItem.StdMode)) put_on.btAddValue[kClearedOnWear] = 0;
  return put_on;
}

void TPlayObject::ClientTakeOnItems(uint8_t btWhere, int32_t nItemIdx, std::string_view sItemName) {
  if (const int32_t code = take_on(*this, btWhere, nItemIdx, sItemName); code != kDone)
    SendDefMessage(SM_TAKEON_FAIL, code, 0, 0, 0, {});
}

void TPlayObject::ClientTakeOffItems(uint8_t btWhere, int32_t nItemIdx, std::string_view sItemName) {
  if (const int32_t code = take_off(*this, btWhere, nItemIdx, sItemName); code != kDone)
    SendDefMessage(SM_TAKEOFF_FAIL, code, 0, 0, 0, {});
}

void TPlayObject::ClientUseItems(int32_t nItemIdx, std::string_view) {
  const auto fail = [this] { SendDefMessage(SM_EAT_FAIL, 0, 0, 0, 0, {}); };
  if (!boCanUseItem) {
    SendMessageBox(StringIniTexts.sCanotUseItemMsg.text());
    return fail();
  }
  if (boDeath) return fail();
  const int i = bag_index(*this, nItemIdx, nullptr, true);
  if (i < 0) {
    log_refused(*this, 1006, "no bag item " + std::to_string(nItemIdx));
    return fail();
  }
  TUserItem* item = ItemList[i];
  // A copy: what the item does may run a script, and the script may change the bag.
  const TStdItem std_item = *find_std_item(item->wStdIdx);
  if (PEnvir && !PEnvir->ItemAllowed(item->wStdIdx)) {
    SysMsg("当前地图不允许使用"_gbk + std_item.Name.str() + "！！！"_gbk, mcRed, mtHint);
    return fail();
  }
  switch (use_by_kind(*this, *item, std_item)) {
    case Used::Refused: return fail();
    case Used::WornDown:
      fail();
      if (const TUserItem* kept = bag_item(*this, nItemIdx)) SendItemUpdate(kept);
      return;
    case Used::Spent:
      remove_bag_item(*this, nItemIdx);
      return fail();
    case Used::UsedUp: remove_bag_item(*this, nItemIdx); break;
    case Used::Done: break;
  }
  BagWeightChanged();
  SendDefMessage(SM_EAT_OK, 0, 0, 0, 0, {});
  if (std_item.boGameLog)
    AddGameDataLog(GameDataLogLine(GAMELOG_USE, sMapName.view(), nCurrX, nCurrY, sCharName.view(), std_item.Name.view(),
                                   nItemIdx, true, "0"));
}

bool TPlayObject::ClientDropItem(std::string_view sItemName, int32_t nItemIdx) {
  if (Config.boInSafeDisableDrop && IsInSafeArea()) {
    SendMessageBox(StringIniTexts.sCanotDropInSafeZoneMsg.text());
    return false;
  }
  if (!boCanDrop) {
    SendMessageBox(StringIniTexts.sCanotDropItemMsg.text());
    return false;
  }
  const std::string_view name = sItemName.substr(0, sItemName.find(' '));
  if (GetTickCount() - dwDealTick < kDropAfterDeal) return false;
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    const TUserItem& item = *ItemList[i];
    const TStdItem* std_item = find_std_item(item.wStdIdx);
    if (item.MakeIndex != nItemIdx || !std_item) continue;
    const std::string shown = shown_item_name(item);
    if (!same_text(shown, name)) continue;
    if (TCheckClientDropItemHook hook = PlayObjectHooks.CheckClientDropItem) {
      const std::string std_name = std_item->Name.str();
      // A check that fails refuses, as a refusing one does.
      const auto allowed = CallPlugIn("CheckClientDropItem", hook, this, std_name.c_str(), int32_t{1});
      if (!allowed || *allowed == 0) return false;
    }
    const bool vanishes = Config.boControlDropItem && std_item->Price < Config.nCanDropPrice;
    if (!vanishes && !DropItemToMap(item, kDropRange, this, this, false)) continue;
    DelBagItemAt(i);
    // Only a drop that happened can earn what a script gives for it.
    if (Config.boStartMapEvent && btRaceServer == RC_PLAYOBJECT) MapEventDrop(shown);
    return true;
  }
  return false;
}

bool TPlayObject::ClientDropGold(int32_t nGold) {
  if (Config.boInSafeDisableDrop && IsInSafeArea()) {
    SendMessageBox(StringIniTexts.sCanotDropInSafeZoneMsg.text());
    return false;
  }
  if (Config.boControlDropItem && nGold < Config.nCanDropGold) {
    SendMessageBox(StringIniTexts.sCanotDropGoldMsg.text());
    return false;
  }
  if (!boCanDrop) {
    SendMessageBox(StringIniTexts.sCanotDropItemMsg.text());
    return false;
  }
  if (nGold <= 0 || nGold >= this->nGold) return false;
  this->nGold -= nGold;
  if (!DropGoldToMap(nGold, false, this, this)) this->nGold += nGold;
  GoldChanged();
  return true;
}

void TPlayObject::RepairWornItems(int nSlot) {
  const int first = nSlot >= 0 ? nSlot : 0;
  const int last = nSlot >= 0 ? std::min(nSlot, kUseItemCount - 1) : kUseItemCount - 1;
  for (int slot = first; slot <= last; ++slot) {
    TUserItem& item = UseItems[slot];
    const TStdItem* std_item = find_std_item(item.wStdIdx);
    if (!std_item || item.Dura >= item.DuraMax || std_item->StdMode == kNeverRepairedKind) continue;
    if (TCheckClientItemHook hook = PlayObjectHooks.CheckClientRepairItem) {
      const std::string std_name = std_item->Name.str();
      const auto allowed = CallPlugIn("CheckClientRepairItem", hook, this, std_name.c_str(), int32_t{0});
      if (!allowed || *allowed == 0) continue;
    }
    item.Dura = item.DuraMax;
    SendMsg(this, RM_DURACHANGE, static_cast<uint16_t>(slot), item.Dura, item.DuraMax, 0, "");
  }
}

void TPlayObject::RandomMoveInMap() {
  if (!PEnvir) return;
  const int32_t x = Random(PEnvir->nWidth);
  const int32_t y = Random(PEnvir->nHeight);
  SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  SpaceMove(sMapName.view(), x, y, 0);
}

bool TPlayObject::UseMemoryStone(std::string_view sItemName, int32_t nItemIdx, std::string& sMap, int32_t& nX,
                                 int32_t& nY) {
  bool stored = false;
  {
    ScopedLock guard(ItemDblClickList.lock());
    for (int i = ItemDblClickList.Count() - 1; i >= 0; --i) {
      const TItemDblClick* entry = ItemDblClickList[i];
      if (entry->nMakeIndex != nItemIdx) continue;
      sMap = entry->sMapName.str();
      nX = entry->nX;
      nY = entry->nY;
      delete entry;
      ItemDblClickList.Delete(i);
      stored = true;
      break;
    }
    if (!stored) {
      auto* entry = new TItemDblClick;
      entry->sItemName = sItemName;
      entry->nMakeIndex = nItemIdx;
      entry->sMapName = sMapName.view();
      entry->nX = nCurrX;
      entry->nY = nCurrY;
      ItemDblClickList.Add(entry);
    }
  }
  SaveItemDblClickList();
  return stored;
}

bool TPlayObject::RunStdModeFunc(const TStdItem& StdItem) {
  return PlayerScripts().RunFunctionLabel(this, "@StdModeFunc" + std::to_string(StdItem.AniCount));
}

int32_t TPlayObject::TriggerPlayDie() { return PlayerScripts().RunFunctionLabel(this, "@PlayDie") ? 1 : 0; }
int32_t TPlayObject::TriggerKillPlay() { return PlayerScripts().RunFunctionLabel(this, "@KillPlay") ? 1 : 0; }
int32_t TPlayObject::TriggerPlayLevelUp() { return PlayerScripts().RunFunctionLabel(this, "@PlayLevelUp") ? 1 : 0; }

void TPlayObject::SendMessageBox(std::string_view sText) {
  SendMsg(LogonServices().ManageNpc(), RM_MENU_OK, 0, ActorParam(this), 0, 0, sText);
}
