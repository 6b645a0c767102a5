// The small operations on an actor's bag and worn items that scripts, commands and the other
// actor operations call, the weight notice and the guild rank.
#include <algorithm>

#include "actors/base_object.h"
#include "platform/gbk.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint8_t kMeatKind = 40;

// Whether the item's standard item bears the name (without regard to case).
bool named(const TUserItem& item, std::string_view name) {
  // An item whose standard item is missing matches no name.
  const TStdItem* std = find_std_item(item.wStdIdx);
  return std && same_text(std->Name.view(), name);
}

}  // namespace

// Returns the first match in bag order, or null. The bag still owns the record, so the pointer
// lasts only until the item is removed.
TUserItem* TBaseObject::FindBagItemByName(std::string_view sName) {
  for (int i = 0; i < ItemList.Count(); ++i)
    if (named(*ItemList[i], sName)) return ItemList[i];
  return nullptr;
}

// Returns the match with the highest Dura, the earlier one on a tie: with Dura 5, 9 and 9 it gives
// count 3, maximum 9, sum 23 and the second item. If all have Dura 0 the first match is returned,
// and null if none match.
TUserItem* TBaseObject::CountBagItemsByName(std::string_view sName, int32_t& nCount, int32_t& nMaxDura,
                                            int32_t& nDuraSum) {
  nCount = nMaxDura = nDuraSum = 0;
  TUserItem* first = nullptr;
  TUserItem* most = nullptr;
  for (int i = 0; i < ItemList.Count(); ++i) {
    TUserItem* item = ItemList[i];
    if (!named(*item, sName)) continue;
    ++nCount;
    nDuraSum += item->Dura;
    if (!first) first = item;
    if (item->Dura > nMaxDura) {
      nMaxDura = item->Dura;
      most = item;
    }
  }
  return most ? most : first;
}

// Unlike the bag search, this returns the last match in slot order, along with the count.
TUserItem* TBaseObject::FindUseItemByName(std::string_view sName, int32_t& nCount) {
  nCount = 0;
  TUserItem* last = nullptr;
  for (TUserItem& item : UseItems) {
    if (item.wStdIdx == 0 || !named(item, sName)) continue;
    ++nCount;
    last = &item;
  }
  return last;
}

// Frees the record, so pointers to it are dead afterwards and later items move down one place.
bool TBaseObject::DelBagItemAt(int nIndex) {
  if (nIndex < 0 || nIndex >= ItemList.Count()) return false;
  delete ItemList[nIndex];
  ItemList.Delete(nIndex);
  BagWeightChanged();
  return true;
}

void TBaseObject::LogUnknownItemDestroyed(std::string_view sWhere, int nSlot, const TUserItem& Item) const {
  MainOutMessage(sCharName.str() + ": the item of " + std::string(sWhere) + " " + std::to_string(nSlot) +
                 " (serial " + std::to_string(Item.MakeIndex) + ") names standard item " +
                 std::to_string(Item.wStdIdx) + ", which no longer exists; it is destroyed");
}

void TBaseObject::DropUnknownBagItems() {
  // Runs from the end so that a removal shifts only places already checked.
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    if (find_std_item(ItemList[i]->wStdIdx)) continue;
    LogUnknownItemDestroyed("bag place", i, *ItemList[i]);
    delete ItemList[i];
    ItemList.Delete(i);
  }
}

bool TBaseObject::DelBagItemByName(int32_t nMakeIndex, std::string_view sName) {
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    const TUserItem& item = *ItemList[i];
    // Serial and name must both match. Returning at once matters, as item refers to a freed record
    // after the call.
    if (item.MakeIndex == nMakeIndex && named(item, sName)) return DelBagItemAt(i);
  }
  return false;
}

// Matches by serial rather than by address, so a copy of the record works as well.
bool TBaseObject::DeleteBagItem(const TUserItem* UserItem) {
  if (!UserItem) return false;
  // The record given may be the bag's own, which the removal frees.
  const int32_t serial = UserItem->MakeIndex;
  for (int i = ItemList.Count() - 1; i >= 0; --i)
    if (ItemList[i]->MakeIndex == serial) return DelBagItemAt(i);
  return false;
}

// Matches by address, first in the bag and then among the worn items; a copy is not found, even
// with the same serial.
bool TBaseObject::DelBagItemPtr(const TUserItem* UserItem) {
  if (!UserItem) return false;
  for (int i = 0; i < ItemList.Count(); ++i) {
    TUserItem* item = ItemList[i];
    if (item != UserItem) continue;
    // Sent while the record still exists, since the message is built from it.
    SendDelItem(item);
    ItemList.Delete(i);
    delete item;
    return true;
  }
  for (TUserItem& worn : UseItems) {
    if (&worn != UserItem) continue;
    SendDelItem(&worn);
    // The slot is emptied: a slot left with its standard index would still be worn.
    worn = TUserItem{};
    return true;
  }
  return false;
}

void TBaseObject::SetBagMeatQuality() {
  // Dura is 16 bits wide: a quality of -5 is stored as 0 and 70000 as 65535.
  const auto quality = static_cast<uint16_t>(std::clamp(nMeatQuality, 0, 65535));
  for (int i = 0; i < ItemList.Count(); ++i) {
    const TStdItem* std = find_std_item(ItemList[i]->wStdIdx);
    if (std && std->StdMode == kMeatKind) ItemList[i]->Dura = quality;
  }
}

// Moves the records themselves, from the front and in order, until the other bag is empty or this
// one is full; what does not fit stays with Other. Ownership passes with the pointer, so nothing
// is freed.
bool TBaseObject::TakeBagItemsFrom(TBaseObject* Other) {
  // With itself as the source, each record would be put back at the end and the list would never
  // get shorter.
  if (!Other || Other == this) return false;
  bool moved = false;
  while (Other->ItemList.Count() > 0 && IsEnoughBag()) {
    TUserItem* item = Other->ItemList[0];
    Other->ItemList.Delete(0);
    ItemList.Add(item);
    SendAddItem(item);
    moved = true;
  }
  // Both weights are worked out once, after the last move, and not at all if nothing moved.
  if (moved) {
    BagWeightChanged();
    Other->BagWeightChanged();
  }
  return moved;
}

void TBaseObject::BagWeightChanged() {
  // Capped before the cast, as 70000 would otherwise wrap round to 4464.
  WAbility.Weight = static_cast<uint16_t>(std::min(BagWeight(), 65535));
  ReplaceMsg(this, RM_WEIGHTCHANGED, 0, 0, 0, 0, "");
}

void TBaseObject::SetGuildRank(int32_t nRankNo, std::string_view sRankName) {
  nGuildRankNo = nRankNo;
  sGuildRankName = std::string(sRankName);
  // Queued after both fields are set, so whoever handles it finds the new rank.
  SendMsg(this, RM_CHANGEGUILDNAME, 0, 0, 0, 0, "");
}
