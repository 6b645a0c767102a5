#pragma once
// An item or a gold pile lying on a map cell. The cell that holds it owns it. Whoever remembers
// an item beyond the moment (a view list, a message) keeps its identity.
#include <cstdint>
#include <string>

#include "shared/identity.h"
#include "shared/items.h"

struct TMapItem {
  TMapItem() : nIdent(Identities().Register(ObjectKind::MapItem, this)) {}
  ~TMapItem() { Identities().Unregister(nIdent); }
  TMapItem(const TMapItem&) = delete;
  TMapItem& operator=(const TMapItem&) = delete;

  const ObjectId nIdent;
  std::string sName;      // shown name; gold piles are named "金币"
  uint16_t wLooks = 0;
  uint8_t btAniCount = 0;
  uint8_t btReserved = 0;
  int32_t nCount = 0;     // 1 for an item, the amount for gold
  uint32_t Owner = 0;     // identity of the actor that may pick it up first; 0 for anyone
  uint32_t DropBy = 0;    // identity of the actor that dropped it
  int64_t dwDropTick = 0;
  TUserItem UserItem;     // unused for gold
};
