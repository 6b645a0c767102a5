// The merchant's shop: the goods list and the make-item list, buying, the single items of one
// kind, the sell price and selling, the repair price and repairing, and making an item from its
// materials. Gold moves only by the prices; an item lives either in the goods or in a bag.
#include <algorithm>
#include <memory>
#include <string>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "actors/queued_message.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "platform/binary.h"
#include "platform/gbk.h"
#include "platform/rounding.h"
#include "player/client_item.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint16_t RM_SENDGOODSLIST = 10128;
constexpr uint16_t RM_SENDUSERSELLPRICE = 10130;
constexpr uint16_t RM_USERSELLITEM_OK = 10131;
constexpr uint16_t RM_USERSELLITEM_FAIL = 10132;
constexpr uint16_t RM_BUYITEM_SUCCESS = 10133;
constexpr uint16_t RM_BUYITEM_FAIL = 10134;
constexpr uint16_t RM_SENDDETAILGOODSLIST = 10135;
constexpr uint16_t RM_SENDREPAIRCOST = 10142;
constexpr uint16_t RM_USERREPAIRITEM_OK = 10143;
constexpr uint16_t RM_USERREPAIRITEM_FAIL = 10144;
constexpr uint16_t RM_SENDUSERMAKEDRUGITEMLIST = 10149;
constexpr uint16_t RM_MAKEDRUG_SUCCESS = 10150;
constexpr uint16_t RM_MAKEDRUG_FAIL = 10151;
constexpr size_t kDetailItems = 10;
constexpr int32_t kLeastSellDura = 4000;
constexpr int kBuyLogCode = 9;
constexpr int kSellLogCode = 10;
constexpr int kMakeLogCode = 2;

// Kinds whose items are all alike: bought by name, whatever the serial.
bool all_alike(const TStdItem& std) { return std.StdMode <= 4 || std.StdMode == 31 || std.StdMode == 42; }

// An index with no standard item gives an empty name, so callers can compare the result without a
// null check.
std::string std_name(const TUserItem& item) {
  const TStdItem* std = find_std_item(item.wStdIdx);
  return std ? std->Name.str() : std::string();
}

// Writes a line only for kinds whose boGameLog is 1. The map and position are the player's, and
// the merchant's name closes the line as the other party.
void game_log(int code, const TPlayObject& p, const TStdItem& std, const TUserItem& item, const TMerchant& m) {
  if (std.boGameLog != 1) return;
  AddGameDataLog(GameDataLogLine(code, p.sMapName.view(), p.nCurrX, p.nCurrY, p.sCharName.view(), std.Name.view(),
                                 item.MakeIndex, true, m.sCharName.view()));
}

// (price div 3) spread over the missing durability; the price itself for an item without a
// maximum.
int32_t repair_cost(int32_t price, const TUserItem& item) {
  if (item.DuraMax == 0) return price;
  // The third is taken in whole numbers before the division by DuraMax. With price 1000, DuraMax
  // 5000 and Dura 2000, 1000 / 3 gives 333, and 333 / 5000 * 3000 = 199.8 is rounded to 200. Both
  // callers first make sure that DuraMax is above Dura, so the cost is not negative.
  return ClampToInt32(Round(static_cast<double>(price / 3) / item.DuraMax * (item.DuraMax - item.Dura)));
}

}  // namespace

std::string TMerchant::GoodsName(const TUserItem& First) { return shown_item_name(First); }

// --- Lists ---

void TMerchant::SendGoodsList(TPlayObject* PlayObject) {
  // Each kind adds four fields, each closed by a slash: shown name, single-item mark, price and
  // stock. The first item stands for its whole kind, so twelve alike items at 500 end in
  // "/0/500/12/".
  std::string text;
  int32_t lines = 0;
  for (const TGoodsKindList& kind : GoodsList) {
    if (kind.empty()) continue;
    const TStdItem* std = find_std_item(kind.front().wStdIdx);
    if (!std) continue;
    const int32_t price = GetUserPrice(PlayObject, GetItemPrice(kind.front().wStdIdx));
    // A mark of 1 means the items differ, and ClientBuyItem then needs the serial of one of them;
    // 0 means the name is enough.
    text += GoodsName(kind.front()) + "/" + (all_alike(*std) ? "0" : "1") + "/" + std::to_string(price) + "/" +
            std::to_string(kind.size()) + "/";
    ++lines;
  }
  // Goes out even when no kind was listed, with a line count of 0.
  PlayObject->SendMsg(this, RM_SENDGOODSLIST, 0, ActorParam(this), lines, 0, text);
}

void TMerchant::SendMakeDrugList(TPlayObject* PlayObject) {
  std::string text;
  for (const TGoodsKindList& kind : GoodsList) {
    if (kind.empty()) continue;
    const TStdItem* std = find_std_item(kind.front().wStdIdx);
    if (!std) continue;
    // Has the same four-field form as the goods list, but the price is the making fee for every
    // kind and the mark and stock are constant. The plain standard name is sent because
    // ClientMakeDrug compares against that name, not against GoodsName.
    text += std->Name.str() + "/0/" + std::to_string(Config.nMakeDurg) + "/1/";
  }
  if (!text.empty()) PlayObject->SendMsg(this, RM_SENDUSERMAKEDRUGITEMLIST, 0, ActorParam(this), 0, 0, text);
}

// --- Buying ---

void TMerchant::ClientBuyItem(TPlayObject* PlayObject, std::string_view sItemName, int32_t nMakeIndex) {
  // Result codes: 0 sold, 1 nothing matched, 2 the weight or the bag refused, 3 too little gold or
  // no positive price.
  int32_t code = 1;
  bool handled = false;
  for (size_t k = 0; k < GoodsList.size() && !handled; ++k) {
    TGoodsKindList& kind = GoodsList[k];
    if (kind.empty()) continue;
    const TStdItem* std = find_std_item(kind.front().wStdIdx);
    if (!std) continue;
    if (!PlayObject->CanCarryWeight(std->Weight)) {
      code = 2;
      continue;
    }
    // The request must carry the name exactly as SendGoodsList showed it, so both go through
    // GoodsName.
    if (GoodsName(kind.front()) != sItemName) continue;
    const bool alike = all_alike(*std);
    for (size_t i = 0; i < kind.size(); ++i) {
      // Alike kinds sell their first item whatever the serial. Otherwise only the item with the
      // asked serial counts, and if it is not here the search goes on to later kinds.
      if (!alike && kind[i].MakeIndex != nMakeIndex) continue;
      handled = true;
      const int32_t price = GetUserPrice(PlayObject, GetUserItemPrice(&kind[i]));
      if (PlayObject->nGold < price || price <= 0) {
        code = 3;
        break;
      }
      // The bag gets its own copy while the goods still hold the original. If the bag refuses, the
      // copy is freed on leaving and neither gold nor goods have changed.
      auto item = std::make_unique<TUserItem>(kind[i]);
      TUserItem* bagged = item.get();
      if (!PlayObject->AddItemToBag(bagged)) {
        code = 2;
        break;
      }
      item.release();  // the bag owns it now
      // Paid only after the bag accepted the item; the check above keeps the gold from falling
      // below zero.
      PlayObject->nGold -= price;
      TakeCastleTax(price);
      PlayObject->SendAddItem(bagged);
      game_log(kBuyLogCode, *PlayObject, *std, *bagged, *this);
      // Erasing moves the later items, and dropping an emptied kind ends the life of the reference
      // kind. Nothing may use kind, i or k after this, which is why the break follows and handled
      // stops the outer loop.
      kind.erase(kind.begin() + static_cast<std::ptrdiff_t>(i));
      if (kind.empty()) GoodsList.erase(GoodsList.begin() + static_cast<std::ptrdiff_t>(k));
      // Tells the merchant's destructor that the goods must be saved.
      boGoodsChanged = 1;
      code = 0;
      break;
    }
  }
  if (code == 0) PlayObject->SendMsg(this, RM_BUYITEM_SUCCESS, 0, PlayObject->nGold, nMakeIndex, 0, "");
  else PlayObject->SendMsg(this, RM_BUYITEM_FAIL, 0, code, 0, 0, "");
}

void TMerchant::ClientGetDetailGoodsList(TPlayObject* PlayObject, std::string_view sItemName, int32_t nTop) {
  if (NpcHooks.ClientGetDetailGoodsList) {
    // The hook takes a C string, and a string_view need not end in a zero, so the name is copied.
    // A set hook replaces the whole answer below.
    const std::string name(sItemName);
    CallPlugIn("ClientGetDetailGoodsList", NpcHooks.ClientGetDetailGoodsList, this, PlayObject, name.c_str(), nTop);
    return;
  }
  // Decides two things for this client: which record layout is written, and whether the name must
  // match exactly or through same_text.
  const bool newer = PlayObject->LongClientRecords();
  std::string text;
  int32_t count = 0;
  for (TGoodsKindList& kind : GoodsList) {
    if (kind.empty()) continue;
    const TStdItem* std = find_std_item(kind.front().wStdIdx);
    if (!std) continue;
    const std::string_view name = std->Name.view();
    if (newer ? name != sItemName : !same_text(name, sItemName)) continue;
    const int64_t size = static_cast<int64_t>(kind.size());
    // A position past the last item is pulled back to ten before the end, but not below 0: 25
    // items with nTop 30 give 15, and 4 items with nTop 9 give 0.
    if (size - 1 < nTop) nTop = static_cast<int32_t>(std::max<int64_t>(0, size - static_cast<int64_t>(kDetailItems)));
    for (size_t n = 0; n < kDetailItems && n < kind.size(); ++n) {
      // Reads from the back of the kind: with 25 items, indexes 24 down to 15 are sent in that
      // order.
      TUserItem& item = kind[kind.size() - 1 - n];
      // The price travels in the maximum-durability field, cut to 16 bits.
      const auto price = static_cast<uint16_t>(GetUserPrice(PlayObject, GetUserItemPrice(&item)));
      std::string record;
      ByteWriter w(record);
      if (newer) {
        TClientItem ci;
        ci.S = *std;
        ci.MakeIndex = item.MakeIndex;
        ci.Dura = item.Dura;
        ci.DuraMax = price;
        WriteClientItem(w, ci);
      } else {
        TOldClientItem ci;
        ci.S = CopyStdItemToClientItem(*std);
        ci.MakeIndex = item.MakeIndex;
        ci.Dura = item.Dura;
        ci.DuraMax = price;
        WriteOldClientItem(w, ci);
      }
      text += EncodeBuffer(record.data(), static_cast<int>(record.size())) + "/";
      ++count;
    }
    // Only the first kind with a matching name is listed. With no match the message below still
    // goes out, with a count of 0.
    break;
  }
  PlayObject->SendMsg(this, RM_SENDDETAILGOODSLIST, 0, ActorParam(this), count, nTop, text);
}

// --- Selling ---

void TMerchant::ClientQuerySellPrice(TPlayObject* PlayObject, TUserItem* UserItem) {
  // Uses the same calculation as ClientSellItem, so the quote and the payment agree. A negative
  // result is shown as 0, and selling refuses both.
  const int32_t price = GetSellPrice(GetUserItemPrice(UserItem));
  PlayObject->SendMsg(this, RM_SENDUSERSELLPRICE, 0, std::max(price, 0), 0, 0, "");
}

bool TMerchant::ClientSellItem(TPlayObject* PlayObject, TUserItem* UserItem) {
  const int32_t price = GetSellPrice(GetUserItemPrice(UserItem));
  const TStdItem* std = find_std_item(UserItem->wStdIdx);
  // Items of these two kinds need at least 4000 durability left: 3999 is refused, 4000 is
  // accepted.
  const bool too_worn = std && (std->StdMode == 25 || std->StdMode == 30) && UserItem->Dura < kLeastSellDura;
  // IncGold must stay last: the earlier tests short-circuit it, so gold is paid only once nothing
  // else stands against the sale.
  if (price <= 0 || too_worn || !PlayObject->IncGold(price)) {
    PlayObject->SendMsg(this, RM_USERSELLITEM_FAIL, 0, 0, 0, 0, "");
    return false;
  }
  TakeCastleTax(price);
  PlayObject->SendMsg(this, RM_USERSELLITEM_OK, 0, PlayObject->nGold, 0, 0, "");
  // The goods keep a copy; the player frees its record. One worn to nothing is not kept.
  AddItemToGoods(*UserItem);
  if (std) game_log(kSellLogCode, *PlayObject, *std, *UserItem, *this);
  return true;
}

// --- Repairing ---

void TMerchant::ClientQueryRepairCost(TPlayObject* PlayObject, TUserItem* UserItem) {
  const int32_t price = GetUserPrice(PlayObject, GetUserItemPrice(UserItem));
  // A cost of -1 tells the client that no repair is offered, either for this item or by this
  // merchant.
  int32_t cost = -1;
  // The strict comparison also rules out a maximum of 0, so repair_cost has a real durability to
  // divide by.
  if (price > 0 && UserItem->DuraMax > UserItem->Dura) {
    cost = repair_cost(price, *UserItem);
    if (PlayObject->sLastSelect == "@s_repair") {
      // Multiplied in 64 bits and then clamped, so a high rate cannot overflow the 32-bit cost.
      cost = boSRepair ? ClampToInt32(static_cast<int64_t>(cost) * Config.nSuperRepairPriceRate) : -1;
    } else if (!boRepair) {
      cost = -1;
    }
  }
  PlayObject->SendMsg(this, RM_SENDREPAIRCOST, 0, cost, 0, 0, "");
}

bool TMerchant::ClientRepairItem(TPlayObject* PlayObject, TUserItem* UserItem) {
  // The script label the player chose last selects the kind of repair, and each kind has its own
  // merchant flag.
  const bool special = PlayObject->sLastSelect == "@s_repair";
  const bool allowed = special ? boSRepair != 0 : boRepair != 0;
  if (PlayObject->sLastSelect == "@fail_s_repair") {
    SendMsgToUser(PlayObject, "Sorry, I cant special repair this item\\ \\ \\<Main/@main>");
    PlayObject->SendMsg(this, RM_USERREPAIRITEM_FAIL, 0, 0, 0, 0, "");
    return false;
  }
  int64_t price = GetUserPrice(PlayObject, GetUserItemPrice(UserItem));
  if (special) price *= Config.nSuperRepairPriceRate;
  const TStdItem* std = find_std_item(UserItem->wStdIdx);
  if (!std) return false;
  if (!allowed || price <= 0 || UserItem->DuraMax <= UserItem->Dura || std->StdMode == 43) {
    PlayObject->SendMsg(this, RM_USERREPAIRITEM_FAIL, 0, 0, 0, 0, "");
    return false;
  }
  const int32_t cost = repair_cost(ClampToInt32(price), *UserItem);
  // The gold is taken before the item is touched; a refusal leaves both durability fields as they
  // were.
  if (!PlayObject->DecGold(cost)) {
    PlayObject->SendMsg(this, RM_USERREPAIRITEM_FAIL, 0, 0, 0, 0, "");
    return false;
  }
  TakeCastleTax(cost);
  if (special) {
    UserItem->Dura = UserItem->DuraMax;
  } else {
    // A setting below 1 counts as 1 (no division by zero).
    const int32_t dec = std::max(Config.nRepairItemDecDura, 1);
    // An ordinary repair lowers the maximum by a share of the missing durability. With DuraMax
    // 10000, Dura 4000 and dec 30, 6000 / 30 = 200 is lost and both fields become 9800. Less
    // missing than dec costs nothing, by whole division.
    UserItem->DuraMax = static_cast<uint16_t>(UserItem->DuraMax - (UserItem->DuraMax - UserItem->Dura) / dec);
    UserItem->Dura = UserItem->DuraMax;
  }
  PlayObject->SendMsg(this, RM_USERREPAIRITEM_OK, 0, PlayObject->nGold, UserItem->Dura, UserItem->DuraMax, "");
  GotoLable(PlayObject, special ? "~@s_repair" : "~@repair", false);
  return true;
}

// --- Making ---

void TMerchant::ClientMakeDrug(TPlayObject* PlayObject, std::string_view sItemName) {
  // Result codes: 0 made, 1 no such kind in the goods, 2 no item created or no room, 3 too little
  // gold, 4 no recipe or materials short. A failed kind does not end the search, so the last code
  // set is the one reported.
  int32_t code = 1;
  for (const TGoodsKindList& kind : GoodsList) {
    if (kind.empty() || std_name(kind.front()) != sItemName) continue;
    if (PlayObject->nGold < Config.nMakeDurg) {
      code = 3;
      continue;
    }
    const TStringList* recipe = GetMakeItemInfo(sItemName);
    bool enough = recipe != nullptr;
    for (int m = 0; enough && m < recipe->Count(); ++m) {
      // Each bag entry of the material's name counts as one piece.
      int64_t held = 0;
      for (int i = 0; i < PlayObject->ItemList.Count(); ++i)
        if (PlayObject->ItemList[i] && std_name(*PlayObject->ItemList[i]) == (*recipe)[m]) ++held;
      enough = held >= recipe->ObjectInt(m);
    }
    if (!enough) {
      code = 4;
      continue;
    }
    // The new item and the room for it first: a refusal takes nothing.
    auto made = std::make_unique<TUserItem>();
    const bool created = UserEngine && UserEngine->CopyToUserItemFromName(sItemName, *made);
    int64_t taking = 0;
    // A negative amount counts as 0 because the removal loop below takes nothing for it. With 40
    // items held and 3 to be taken, 37 must be below kMaxBagItems for the new item to fit.
    for (int m = 0; m < recipe->Count(); ++m) taking += std::max<intptr_t>(recipe->ObjectInt(m), 0);
    if (!created || PlayObject->ItemList.Count() + PlayObject->ItemsOutOfBag() - taking >= kMaxBagItems) {
      code = 2;
      continue;
    }
    auto taken = std::make_unique<TDropItemList>();
    for (int m = 0; m < recipe->Count(); ++m) {
      int64_t left = recipe->ObjectInt(m);
      // Runs backwards so that removing entry i does not shift the entries still to be visited.
      for (int i = PlayObject->ItemList.Count() - 1; i >= 0 && left > 0; --i) {
        const TUserItem* item = PlayObject->ItemList[i];
        if (!item || std_name(*item) != (*recipe)[m]) continue;
        // Name and serial are noted before the removal, since item must not be read afterwards;
        // the list then tells the client what left the bag.
        taken->Items.push_back({(*recipe)[m], item->MakeIndex});
        PlayObject->DelBagItemAt(i);
        --left;
      }
    }
    if (!taken->Items.empty()) PlayObject->SendMsg(this, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::move(taken));
    TUserItem* bagged = made.get();
    if (!PlayObject->AddItemToBag(bagged)) {
      code = 2;  // cannot happen: the room was counted
      continue;
    }
    made.release();
    // The fee was checked before any material was taken. Unlike a purchase, making pays no castle
    // tax.
    PlayObject->nGold -= Config.nMakeDurg;
    PlayObject->SendAddItem(bagged);
    if (const TStdItem* std = find_std_item(bagged->wStdIdx)) game_log(kMakeLogCode, *PlayObject, *std, *bagged, *this);
    code = 0;
    break;
  }
  if (code == 0) PlayObject->SendMsg(this, RM_MAKEDRUG_SUCCESS, 0, PlayObject->nGold, 0, 0, "");
  else PlayObject->SendMsg(this, RM_MAKEDRUG_FAIL, 0, code, 0, 0, "");
}
