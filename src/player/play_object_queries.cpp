// The player's queries and shop requests: the bag list, another player's look, doors, hot
// keys, NPC clicks and dialog choices, the merchant requests, the ranking window and the NPC's
// ranking page, and the personal storage list.
#include <cstdlib>
#include <exception>
#include <string>

#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/client_list.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "actors/item_unit.h"
#include "shared/codec.h"
#include "shared/game_routines.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

// Answers a client's lookups and shop requests, mostly by checking the player's state and reach,
// building a record and sending it or handing the request to the script service. The shop requests
// all go through merchant_request, which finds the ident's row in kMerchantRows, checks the
// merchant against it and only then calls the operation. Item records are written in a long or an
// old layout, depending on LongClientRecords. The ranking code reads the engine's lists under
// RankingLock, and the lists' records hold raw length-prefixed names.
constexpr uint16_t SM_BAGITEMS = 201;
constexpr uint16_t SM_SENDUSERSTATE = 751;
constexpr uint16_t SM_SAVEITEMLIST = 704;
// Reach is measured per axis by within, so it is a square: at 15 a player 15 cells away on both
// axes is accepted, and one 16 away on either axis is not.
constexpr int kClickReach = 15;       // at most, on both axes
constexpr int kDialogReach = 14;      // below 15
constexpr int kRankingPageSize = 10;  // the ranking window
constexpr int kNpcRankingPageSize = 7;
// One heading line and seven ranked rows make the eight lines of a full page; PrepareRankingPage
// pads shorter pages up to this number.
constexpr int kNpcRankingLines = 8;

int32_t actor_param(const TBaseObject* a) { return ActorParam(a); }

// A player without a map is near nobody, and an NPC on another map is refused even when its
// coordinates match.
bool within(const TPlayObject& p, const TNpcInfo& npc, int reach) {
  return p.PEnvir && npc.Envir == p.PEnvir && std::abs(npc.nX - p.nCurrX) <= reach &&
         std::abs(npc.nY - p.nCurrY) <= reach;
}

// --- The user-state record ---

void write_worn_items(ByteWriter& w, TBaseObject& a, int slots, bool boLong) {
  // Each slot writes a record, even when it is empty or its item cannot be converted. The blank
  // record keeps the later slots at their fixed places, because nothing in the data says which
  // slot a record belongs to.
  for (int i = 0; i < slots; ++i) {
    const TUserItem& item = a.UseItems[i];
    if (boLong) {
      TClientItem ci;
      if (item.wStdIdx == 0 || !MakeClientItem(item, TClientItemUse::Show, ci)) ci = TClientItem{};
      WriteClientItem(w, ci);
    } else {
      TOldClientItem ci;
      if (item.wStdIdx == 0 || !MakeOldClientItem(item, TClientItemUse::Show, ci)) ci = TOldClientItem{};
      WriteOldClientItem(w, ci);
    }
  }
}

// --- The merchant requests ---

struct TMerchantRequest {
  // One shape for all the merchant operations; a caller with no serial or position passes 0. The
  // text is only a view, so the caller's string must outlive the call.
  uint16_t wIdent = 0;
  int32_t nMakeIndex = 0;
  int32_t nPosition = 0;
  std::string_view sText;
};

using TMerchantOperation = void (*)(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r);

// The bag item of the serial whose shown name is the name, searched from the front or the back.
int bag_index(const TPlayObject& p, int32_t serial, std::string_view name, bool from_back) {
  // Both the serial and the shown name must match, so a request with a stale name finds nothing
  // and gives -1. The index holds only until the bag list changes.
  const int n = p.ItemList.Count();
  for (int k = 0; k < n; ++k) {
    const int i = from_back ? n - 1 - k : k;
    const TUserItem* item = p.ItemList[i];
    if (item && item->MakeIndex == serial && same_text(shown_item_name(*item), name)) return i;
  }
  return -1;
}

// The merchant took the bag item at i: its custom name goes, and the player lets go of it.
void let_go(TPlayObject& p, int i, bool free_record) {
  // The record is read through this pointer after it leaves the list, so the freeing comes last.
  // With free_record false, the caller must own the record from here on.
  TUserItem* item = p.ItemList[i];
  // A value of 1 here marks an item with a custom name. The name is removed by serial and item
  // index, so this must happen while the record still exists.
  if (item->btAddValue[13] == 1) {
    if (ItemUnit) ItemUnit->DelCustomName(item->MakeIndex, item->wStdIdx);
    item->btAddValue[13] = 0;
  }
  p.ItemList.Delete(i);
  if (free_record) delete item;
  p.BagWeightChanged();
}

void query_sell_price(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  // Asking the price leaves the bag as it is, so the operation only needs the index for this one
  // call.
  const int i = bag_index(p, r.nMakeIndex, r.sText, false);
  if (i >= 0) PlayerScripts().ClientQuerySellPrice(m, &p, p.ItemList[i]);
}
void sell_item(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  const int i = bag_index(p, r.nMakeIndex, r.sText, true);
  // An item that is no longer in the bag ends the request without an answer from here. The bag
  // gives the item up only after the merchant has accepted it, so a refusal leaves it with the
  // player.
  if (i < 0) return;
  // The merchant keeps a copy; the bag's record goes.
  if (PlayerScripts().ClientSellItem(m, &p, p.ItemList[i])) let_go(p, i, true);
}
void buy_item(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  PlayerScripts().ClientBuyItem(m, &p, r.sText, r.nMakeIndex);
}
void detail_goods(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  PlayerScripts().ClientGetDetailGoodsList(m, &p, r.sText, r.nPosition);
}
void make_drug(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  PlayerScripts().ClientMakeDrug(m, &p, r.sText);
}
void sell_off(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  int i = -1;
  // The text holds both name and price here, so bag_index cannot be used: the item is found by
  // serial alone, from the back, and its name is compared once the text is split.
  for (int k = p.ItemList.Count() - 1; k >= 0; --k)
    if (p.ItemList[k] && p.ItemList[k]->MakeIndex == r.nMakeIndex) {
      i = k;
      break;
    }
  if (i < 0) return;
  // The text is "name/price": "Ring/500" gives the name "Ring" and a price of 500. Without a slash
  // the whole text is the name and the price is 0, as it is for a price that is not a number.
  const size_t slash = r.sText.find('/');
  const std::string_view name = r.sText.substr(0, slash);
  const std::string_view price = slash == std::string_view::npos ? std::string_view() : r.sText.substr(slash + 1);
  const std::string shown = shown_item_name(*p.ItemList[i]);
  if (!same_text(shown, name)) return;
  TSellOffInfo offer;
  offer.sCharName = p.sCharName.view();
  offer.dSellDateTime = Now();
  offer.nSellGold = StrToIntDefault(price, 0);
  // The offer takes its own copy of the item record, because let_go deletes the bag's record once
  // the offer is accepted.
  offer.UseItems = *p.ItemList[i];
  if (PlayerScripts().ClientSellOffItem(m, &p, offer, shown)) let_go(p, i, true);
}
void buy_sell_off(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  PlayerScripts().ClientBuySellOffItem(m, &p, r.sText, r.nMakeIndex);
}
void sell_off_list(TPlayObject& p, TBaseObject* m, const TMerchantRequest& r) {
  PlayerScripts().ClientGetSellOffList(m, &p, r.sText, r.nPosition);
}

struct TMerchantRow {
  uint16_t wIdent;
  // A pointer to a member of TMerchantFlags: it names which of the merchant's flags must be set
  // for this request, so one check in merchant_request covers all the rows.
  uint8_t TMerchantFlags::*Flag;
  int nReach;           // at most, on both axes
  bool boNoTrade;       // refused while a trade is open
  const char* sFailure;  // the log line's start when the operation fails, or none
  TMerchantOperation Operation;
};

constexpr const char* kBuyFailure = "TUserHumah.ClientUserBuyItem wIdent = ";
constexpr const char* kBuySellOffFailure = "TPlayObject.ClientUserBuySellOffItem wIdent = ";

// The ident alone picks the row. ClientUserBuyItem and ClientUserBuySellOffItem pass on the
// client's ident, so 1014 buys while 1015 asks for the goods in detail. A new request needs a row
// here, or merchant_request drops it.
constexpr TMerchantRow kMerchantRows[] = {
    {1012, &TMerchantFlags::boSell, 14, false, nullptr, query_sell_price},
    {1013, &TMerchantFlags::boSell, 14, false, nullptr, sell_item},
    {1014, &TMerchantFlags::boBuy, 15, true, kBuyFailure, buy_item},
    {1015, &TMerchantFlags::boBuy, 15, true, kBuyFailure, detail_goods},
    {1034, &TMerchantFlags::boMakeDrug, 14, false, nullptr, make_drug},
    {4004, &TMerchantFlags::boSellOff, 14, false, nullptr, sell_off},
    {4005, &TMerchantFlags::boBuyOff, 15, true, kBuySellOffFailure, buy_sell_off},
    {4006, &TMerchantFlags::boBuyOff, 15, true, kBuySellOffFailure, sell_off_list},
};

void merchant_request(TPlayObject& p, TBaseObject* merchant, const TMerchantRequest& r) {
  const TMerchantRow* row = nullptr;
  for (const TMerchantRow& candidate : kMerchantRows)
    if (candidate.wIdent == r.wIdent) row = &candidate;
  // An ident without a row, or a null merchant, is dropped silently.
  if (!row || !merchant) return;
  TNpcInfo npc;
  // FindNpc must succeed before the other tests, since they read the details it fills in. The
  // merchant must then offer this service and stand within the row's reach on the player's map.
  if (!PlayerScripts().FindNpc(merchant, npc) || !npc.boMerchant || !(npc.Flags.*(row->Flag)) ||
      !within(p, npc, row->nReach))
    return;
  if (row->boNoTrade && p.boDealing) return;
  // Rows without a failure text run unguarded, so an exception from them travels on to the caller.
  // Rows with one log the text followed by the ident, then the exception's own message, and the
  // request ends there.
  if (!row->sFailure) {
    row->Operation(p, merchant, r);
    return;
  }
  try {
    row->Operation(p, merchant, r);
  } catch (const std::exception& e) {
    MainOutMessage(row->sFailure + std::to_string(r.wIdent));
    MainOutMessage(e.what());
  }
}

// --- Rankings ---

// The ranking window's list of a kind and sub-kind: the players' levels (kind 0, sub-kinds 1 to
// 4: all and by job), their heroes' levels (kind 1, likewise) and the masters (kind 2).
TSStringList* ranking_window_list(const TEngineLookup& engine, int32_t kind, int32_t sub_kind) {
  // The engine numbers its lists in one row: 0 to 3 for the players, 4 for the masters, 5 to 8 for
  // the heroes. Kind 1 with sub-kind 3 therefore gives 5 + 3 - 1 = 7. Other pairs give null.
  constexpr int kHeroLists = 5, kMasterList = 4;
  if (kind == 2) return engine.RankingList(kMasterList);
  if ((kind == 0 || kind == 1) && sub_kind >= 1 && sub_kind <= 4)
    return engine.RankingList((kind == 0 ? 0 : kHeroLists) + sub_kind - 1);
  return nullptr;
}

// The name at the start of a ranked record (a short string).
std::string ranked_name(const void* record) {
  if (!record) return {};
  const auto* bytes = static_cast<const uint8_t*>(record);
  // The first byte is the length and the characters follow it, with no closing zero to rely on.
  // The string is a copy, so it stays good after RankingLock is released.
  return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// The layout depends on the kind: masters carry a 32-bit value, the others a 16-bit one. A value
// that is not a number is written as 0. The closing slash lets several coded records be joined
// into one text.
std::string ranking_record(int32_t kind, int32_t place, const std::string& value, const std::string& name) {
  std::string bytes;
  ByteWriter w(bytes);
  w.i32(place);
  if (kind == 2) {
    w.i32(StrToIntDefault(value, 0));
    w.short_string(name, 14);
    w.zeros(1);
  } else if (kind == 1) {
    w.i16(static_cast<int16_t>(StrToIntDefault(value, 0)));
    // A hero's entry holds two names parted by a carriage return, written as two fields. Without
    // the return, the whole text goes into the first field and the second is empty.
    const size_t cr = name.find('\r');
    w.short_string(name.substr(0, cr), 14);
    w.short_string(cr == std::string::npos ? std::string() : name.substr(cr + 1), 14);
  } else {
    w.i16(static_cast<int16_t>(StrToIntDefault(value, 0)));
    w.short_string(name, 14);
    w.zeros(3);
  }
  return EncodeBufferLocked(bytes.data(), static_cast<int>(bytes.size())) + "/";
}

std::string padded(std::string text, size_t width) {
  // Pads by bytes and never cuts, so a text already wider than the column pushes the next one to
  // the right.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

// The result is binary data held in a string, so callers must go by its size and not look for a
// closing zero.
std::string SellOffRecord(const TSellOffInfo& Offer) {
  std::string bytes;
  ByteWriter w(bytes);
  WriteSellOffInfo(w, Offer);
  return bytes;
}

void TPlayObject::ClientQueryBagItems() {
  // A plug-in hook that returns true has taken over the request, and nothing more is sent from
  // here.
  if (CallPlugIn("ClientQueryBagItems", PlayObjectHooks.ClientQueryBagItems, this)) return;
  TClientListText list(kClientCodedTextMax);
  for (int i = 0; i < ItemList.Count(); ++i) {
    const TUserItem* item = ItemList[i];
    // Null entries and items that encode to nothing are left out of the text; each remaining
    // record ends with a slash. If none remains, the client gets no message at all.
    if (!item) continue;
    const std::string coded = EncodeClientItem(*item, LongClientRecords(), TClientItemUse::Show);
    if (!coded.empty()) list.Add(coded + "/");
  }
  if (list.Count() == 0) return;
  const std::string text = list.Take(*this, SM_BAGITEMS);
  DefMsg = MakeDefMsg(SM_BAGITEMS, client_id(), 0, 0, static_cast<uint16_t>(ItemList.Count()));
  SendSocket(&DefMsg, text);
}

std::string TPlayObject::UserStateRecord(TBaseObject* PlayObject) {
  std::string bytes;
  ByteWriter w(bytes);
  // Without a guild both guild and rank go out as empty strings, so a rank name still held by the
  // player is not shown.
  const std::string guild = PlayObject->MyGuild ? GuildPort().GuildName(*PlayObject->MyGuild) : std::string();
  const std::string rank = PlayObject->MyGuild ? PlayObject->sGuildRankName : std::string();
  // The look is asked for with the viewer as argument, so the record is made for this player and
  // should not be reused for another.
  w.i32(PlayObject->GetFeature(this));
  if (LongClientRecords()) {
    w.short_string(PlayObject->sCharName.view(), 14);
    w.zeros(1);
    w.i32(GetCharColor(PlayObject));
    w.short_string(guild, 14);
    w.short_string(rank, 16);
    write_worn_items(w, *PlayObject, kUseItemCount, true);
  } else {
    // The old layout is not just a shorter one: the name field is wider, the colour is 16 bits and
    // comes after the rank, and only nine worn slots follow. Field order and widths must stay as
    // they are for each kind of client.
    constexpr int kOldClientSlots = 9;
    w.short_string(PlayObject->sCharName.view(), 15);
    w.short_string(guild, 14);
    w.short_string(rank, 16);
    w.u16(GetCharColor(PlayObject));
    write_worn_items(w, *PlayObject, kOldClientSlots, false);
  }
  return bytes;
}

void TPlayObject::ClientQueryUserState(TBaseObject* PlayObject, int32_t nX, int32_t nY) {
  // The client names both the target and its position; the request is dropped unless CretInNearXY
  // accepts that pair.
  if (!PlayObject || !CretInNearXY(PlayObject, nX, nY)) return;
  const std::string record = UserStateRecord(PlayObject);
  DefMsg = MakeDefMsg(SM_SENDUSERSTATE, 0, 0, 0, 0);
  SendSocket(&DefMsg, EncodeBufferLocked(record.data(), static_cast<int>(record.size())));
}

void TPlayObject::ClientOpenDoor(int32_t nX, int32_t nY) {
  if (!PEnvir) return;
  const TMapDoor* door = PEnvir->DoorAt(nX, nY);
  if (!door) return;
  TPlayerCastle* castle = PlayerCastles().CastleByMap(PEnvir);
  // Only a player opening the castle's palace door needs the castle's leave, judged from where the
  // player stands. Other doors, and maps without a castle, skip that check because the tests stop
  // at the first true one.
  if (!castle || door->nDoorIndex != castle->PalaceDoorIndex() || btRaceServer != RC_PLAYOBJECT ||
      castle->CanEnterAt(nCurrX, nCurrY, this))
    if (WorldPort* world = world_port()) world->OpenDoor(PEnvir, nX, nY);
}

void TPlayObject::ClientSetMagicKey(uint16_t wMagIdx, uint8_t btKey) {
  // Only the first entry with this id gets the key, and an id the player has not learned changes
  // nothing.
  for (int i = 0; i < MagicList.Count(); ++i) {
    TUserMagic* magic = MagicList[i];
    if (magic && magic->wMagIdx == wMagIdx) {
      magic->btKey = btKey;
      return;
    }
  }
}

void TPlayObject::ClientClickNPC(TBaseObject* Npc) {
  // This test comes before the others, so a player barred from dealing gets the message box
  // whichever NPC was clicked.
  if (!boCanDeal) {
    SendMessageBox(StringIniTexts.sCanotTryDealMsg.text());
    return;
  }
  if (boDeath || boGhost || !Npc) return;
  TNpcInfo npc;
  if (!PlayerScripts().FindNpc(Npc, npc)) return;
  // A merchant's identity is easy to guess: it too answers only the players before it.
  if (!npc.boSystemNpc && !within(*this, npc, kClickReach)) return;
  PlayerScripts().Click(Npc, this);
}

void TPlayObject::ClientMerchantDlgSelect(TBaseObject* Npc, std::string_view sText) {
  if (boDeath || boGhost || !Npc) return;
  TNpcInfo npc;
  if (!PlayerScripts().FindNpc(Npc, npc)) return;
  // System NPCs answer from any distance. For the others the limit is one cell shorter than for a
  // click, so a dialog opened from 15 cells away takes no choice until the player steps closer.
  if (!npc.boSystemNpc && !within(*this, npc, kDialogReach)) return;
  PlayerScripts().UserSelect(Npc, this, Trim(sText));
}

void TPlayObject::ClientQuerySellPrice(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName) {
  merchant_request(*this, Merchant, {1012, nMakeIndex, 0, sItemName});
}

void TPlayObject::ClientSellItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName) {
  merchant_request(*this, Merchant, {1013, nMakeIndex, 0, sItemName});
}

void TPlayObject::ClientUserBuyItem(uint16_t wIdent, TBaseObject* Merchant, std::string_view sItemName,
                                    int32_t nMakeIndex, int32_t nPosition) {
  merchant_request(*this, Merchant, {wIdent, nMakeIndex, nPosition, sItemName});
}

void TPlayObject::ClientMakeDrugItem(TBaseObject* Merchant, std::string_view sItemName) {
  merchant_request(*this, Merchant, {1034, 0, 0, sItemName});
}

void TPlayObject::ClientSellOffItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sText) {
  merchant_request(*this, Merchant, {4004, nMakeIndex, 0, sText});
}

void TPlayObject::ClientUserBuySellOffItem(uint16_t wIdent, TBaseObject* Merchant, int32_t nMakeIndex,
                                           int32_t nPosition, std::string_view sText) {
  merchant_request(*this, Merchant, {wIdent, nMakeIndex, nPosition, sText});
}

void TPlayObject::ClientQueryRanking(int32_t nKind, int32_t nSubKind, int32_t nPage) {
  const TEngineLookup* engine = engine_lookup();
  if (!engine) return;
  // The lock is held until the replies are built, because the list belongs to the engine and its
  // entries are read in place.
  ScopedLock lock(RankingLock);
  TSStringList* list = ranking_window_list(*engine, nKind, nSubKind);
  if (!list) return;
  const int count = list->Count();
  // Rounds up: 23 entries make 3 pages. A request for page 7 is then moved to page 2, which shows
  // entries 20 to 22, with places 21 to 23. An empty list gives page -1, which is raised to 0.
  const int pages = count / kRankingPageSize + (count % kRankingPageSize != 0 ? 1 : 0);
  int page = nPage < pages ? nPage : pages - 1;
  if (page < 0) page = 0;
  const auto wParam = static_cast<uint16_t>(nPage);
  // A negative page asks for the player's own place. The name must match exactly, and for heroes
  // only the part before the carriage return counts. The answer is one record, or kind -1 with no
  // text when the player is not listed.
  if (nPage < 0) {
    for (int i = 0; i < count; ++i) {
      const std::string name = ranked_name(list->Objects(i));
      if (name.substr(0, name.find('\r')) != sCharName.view()) continue;
      SendMsg(this, RM_RANKINGLIST, wParam, nKind, nSubKind, 0, ranking_record(nKind, i + 1, (*list)[i], name));
      return;
    }
    SendMsg(this, RM_RANKINGLIST, wParam, -1, nSubKind, 0, {});
    return;
  }
  std::string text;
  for (int i = page * kRankingPageSize; i < count && i < (page + 1) * kRankingPageSize; ++i)
    text += ranking_record(nKind, i + 1, (*list)[i], ranked_name(list->Objects(i)));
  if (!text.empty()) SendMsg(this, RM_RANKINGLIST, wParam, nKind, nSubKind, pages, text);
}

void TPlayObject::SendStorageItems(TBaseObject* Merchant) {
  TClientListText list(kClientCodedTextMax);
  for (int i = 0; i < StorageItemList.Count(); ++i) {
    const TUserItem* item = StorageItemList[i];
    if (!item) continue;
    const std::string coded = EncodeClientItem(*item, LongClientRecords(), TClientItemUse::Stored);
    if (!coded.empty()) list.Add(coded + "/");
  }
  // Unlike the bag list, an empty storage is still answered, with a count of 0.
  const std::string text = list.Take(*this, SM_SAVEITEMLIST);
  DefMsg = MakeDefMsg(SM_SAVEITEMLIST, actor_param(Merchant), 0, 0, static_cast<uint16_t>(StorageItemList.Count()));
  SendSocket(&DefMsg, text);
}

void TPlayObject::PrepareRankingPage(TBaseObject* Npc) {
  {
    ScopedLock lock(RankingLock);
    RankingList.Clear();
    RankingList.Add(nRankKind == 4 ? "序位                  角色名                出师徒弟数\\"_gbk
                                   : "序位                  角色名                      等级\\"_gbk);
    // Without an engine or a list, only the heading is left, and the padding below still fills the
    // page.
    const TEngineLookup* engine = engine_lookup();
    TSStringList* list = engine ? engine->RankingList(nRankKind) : nullptr;
    if (list) {
      auto line = [&](int i) {
        const std::string place = padded(std::to_string(i + 1), 22);
        RankingList.Add(place + padded(ranked_name(list->Objects(i)), 28) + (*list)[i] + "\\");
      };
      if (boMyRankPage) {
        // The wish for one's own page is used up here, so the next call shows a numbered page
        // again.
        boMyRankPage = 0;
        bool found = false;
        for (int i = 0; i < list->Count() && !found; ++i)
          if (same_text(ranked_name(list->Objects(i)), sCharName.view())) {
            line(i);
            found = true;
          }
        if (!found) {
          RankingList.Clear();
          RankingList.Add("你没有上榜或不在该榜！！！\\"_gbk);
        }
      } else {
        // Pages count from 0 and anything below 1 is the first: page 2 starts at index 14 and
        // shows places 15 to 21.
        const int first = nRankPage < 1 ? 0 : nRankPage * kNpcRankingPageSize;
        for (int i = first; i < list->Count() && i < first + kNpcRankingPageSize; ++i) line(i);
      }
    }
    const int lines = RankingList.Count();
    // Fills a short page by adding blank lines to its last entry: a heading and three rows are 4
    // lines, so four " \\" are added. A page of eight lines is left alone.
    if (lines >= 1 && lines <= kNpcRankingPageSize) {
      std::string last = RankingList[lines - 1];
      for (int i = lines; i < kNpcRankingLines; ++i) last += " \\";
      RankingList.Delete(lines - 1);
      RankingList.Add(last);
    }
  }
  // RankingLock has been released by now, so the merchant's script does not run under it. The page
  // must be ready before the jump to the label.
  TNpcInfo npc;
  if (Npc && PlayerScripts().FindNpc(Npc, npc) && npc.boMerchant) PlayerScripts().GotoLabel(Npc, this, "@LevelOrder");
}

int StoragePageCount(int n) {
  constexpr int kStoragePageSize = 50;
  if (n <= 0) return 0;
  // Rounds up: 50 items fill one page and 51 need two.
  return n / kStoragePageSize + (n % kStoragePageSize != 0 ? 1 : 0);
}
