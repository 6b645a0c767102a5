// The NPC and merchant exports: the script directories, the variable expansion of a text, a
// label's run, the two script NPCs, and the merchant's goods and prices. NPC and merchant
// handles are checked against the live actors (and by their class) first.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "korvane/plugin.h"
#include "npc/norm_npc.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"
#include "shared/lists.h"

using plug_exports::guarded;
using plug_exports::guarded_void;
using plug_exports::live_merchant;
using plug_exports::live_npc;
using plug_exports::live_player;
using plug_exports::prefixed;
using plug_exports::text_of;

namespace {

template <typename Read>
const char* npc_text(const char* name, TNormNpc* handle, char (&buffer)[256], Read&& read) {
  return guarded<const char*>(name, nullptr, [&]() -> const char* {
    TNormNpc* npc = live_npc(handle);
    return npc ? prefixed(buffer, read(*npc)) : nullptr;
  });
}

}  // namespace

extern "C" {

const char* TNormNpc_sFilePath(TNormNpc* Npc) {
  static char buffer[256];
  return npc_text("TNormNpc_sFilePath", Npc, buffer, [](TNormNpc& npc) -> std::string_view { return npc.sFilePath; });
}

const char* TNormNpc_sPath(TNormNpc* Npc) {
  static char buffer[256];
  return npc_text("TNormNpc_sPath", Npc, buffer, [](TNormNpc& npc) -> std::string_view { return npc.sPath; });
}

void TNormNpc_GetLineVariableText(TNormNpc* Npc, TPlayObject* PlayObject, const char* sMsg, char* sOut,
                                  int32_t nOutSize) {
  guarded_void("TNormNpc_GetLineVariableText", [&] {
    if (!sOut || nOutSize <= 0) return;
    sOut[0] = '\0';
    TNormNpc* npc = live_npc(Npc);
    TPlayObject* player = live_player(PlayObject);
    if (!npc || !player || !sMsg) return;
    const std::string text = npc->GetLineVariableText(player, sMsg);
    const size_t n = std::min(text.size(), static_cast<size_t>(nOutSize) - 1);
    std::memcpy(sOut, text.data(), n);
    sOut[n] = '\0';
  });
}

void TNormNpc_GotoLable(TNormNpc* Npc, TPlayObject* PlayObject, const char* sLabel) {
  guarded_void("TNormNpc_GotoLable", [&] {
    TNormNpc* npc = live_npc(Npc);
    TPlayObject* player = live_player(PlayObject);
    if (npc && player && sLabel) npc->GotoLable(player, sLabel, false);
  });
}

TNormNpc* TNormNpc_GetManageNpc(void) {
  return guarded<TNormNpc*>("TNormNpc_GetManageNpc", nullptr, [] { return static_cast<TNormNpc*>(ManageNpc); });
}

TNormNpc* TNormNpc_GetFunctionNpc(void) {
  return guarded<TNormNpc*>("TNormNpc_GetFunctionNpc", nullptr, [] { return static_cast<TNormNpc*>(FunctionNpc); });
}

TList* TMerchant_GoodsList(TMerchant* Merchant) {
  // The goods are kept as one list of items a kind; the module gets a list of lists of them.
  static TList kinds;
  static std::vector<std::unique_ptr<TList>> items;
  return guarded<TList*>("TMerchant_GoodsList", nullptr, [&]() -> TList* {
    TMerchant* merchant = live_merchant(Merchant);
    if (!merchant) return nullptr;
    kinds.Clear();
    items.clear();
    for (TGoodsKindList& kind : merchant->GoodsList) {
      auto& list = items.emplace_back(std::make_unique<TList>());
      for (TUserItem& item : kind) list->Add(&item);
      kinds.Add(list.get());
    }
    return &kinds;
  });
}

int32_t TMerchant_GetItemPrice(TMerchant* Merchant, int32_t nIndex) {
  return guarded<int32_t>("TMerchant_GetItemPrice", -1, [&]() -> int32_t {
    TMerchant* merchant = live_merchant(Merchant);
    if (!merchant || nIndex < 0 || static_cast<size_t>(nIndex) >= merchant->ItemPriceList.size()) return -1;
    return merchant->ItemPriceList[static_cast<size_t>(nIndex)].nPrice;
  });
}

// What the player pays at that merchant for a price (a stale or absent player pays the
// merchant's own rate).
int32_t TMerchant_GetUserPrice(TMerchant* Merchant, TPlayObject* PlayObject, int32_t nPrice) {
  return guarded<int32_t>("TMerchant_GetUserPrice", 0, [&]() -> int32_t {
    TMerchant* merchant = live_merchant(Merchant);
    return merchant ? merchant->GetUserPrice(live_player(PlayObject), nPrice) : 0;
  });
}

// The price of an item by its wear and added values: asked of a copy, so the module's item is
// never changed by the pricing.
int32_t TMerchant_GetUserItemPrice(TMerchant* Merchant, const TUserItem* UserItem) {
  return guarded<int32_t>("TMerchant_GetUserItemPrice", -1, [&]() -> int32_t {
    TMerchant* merchant = live_merchant(Merchant);
    if (!merchant || !UserItem) return -1;
    TUserItem item = *UserItem;
    return merchant->GetUserItemPrice(&item);
  });
}

}  // extern "C"
