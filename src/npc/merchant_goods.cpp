// A merchant's goods and prices: the list price and the price of one item by its wear and added
// values, what a player pays and what the merchant pays, the castle tax on its income, the
// refill of its goods and the trimming of kinds that grew too long, its files and its turn.
#include <algorithm>
#include <exception>
#include <string>

#include "actors/actor_messages.h"
#include "actors/guild_port.h"
#include "engine/user_engine.h"
#include "npc/merchant_castle.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

// Run drives the stock: on its timers it calls RefillGoods and ClearExpiredUpgrades, then writes
// the files if boGoodsChanged is set. GoodsList holds one list for each kind, and the front item
// of a list tells which kind it is, so empty lists have to be passed over. A price is built in
// stages: GetItemPrice finds the list price, GetUserItemPrice adjusts it to the single item, and
// GetUserPrice or GetSellPrice turns a price into what the player pays or gets.
constexpr int64_t kRefillInterval = 30'000;
constexpr int64_t kExpireSweepInterval = 600'000;
constexpr int64_t kMinute = 60'000;
// Only kinds above 1000 items are looked at. One with 3000 items stays whole if a refill entry
// names it and is cut to 1000 if none does.
constexpr size_t kKindTrimAbove = 1000;
constexpr size_t kKindKeepWithRefill = 5000;
constexpr size_t kKindKeepWithout = 1000;
constexpr int32_t kLeastCastleRate = 60;
constexpr int32_t kLeastPrice = 2;
constexpr uint16_t kFullKind43 = 10000;

int32_t clamp32(int64_t v) { return ClampToInt32(v); }

// Less for wear, never below 2.
double worn(double price, double max, double dura) {
  // Full wear takes off half the price: price 100 with 5 of 10 left gives 100 - 50 / 10 * 5 = 75,
  // and with 0 left 50. max must not be 0; GetUserItemPrice returns early in that case.
  return std::max<double>(kLeastPrice, static_cast<double>(Round(price - (price / 2) / max * (max - dura))));
}

// Steps 3 and 4 of an item's price: less for wear, or more (by the factor) for an over-full item.
double worn_or_over(double price, double max, double dura, double over_factor) {
  if (max >= dura) return worn(price, max, dura);
  return static_cast<double>(Round(price + (price / max) * over_factor * (max - dura)));
}

// Without an engine the index is 0, which RefillGoods treats as an unknown item.
int std_index_of(std::string_view name) { return UserEngine ? UserEngine->StdItemIndexOf(name) : 0; }

}  // namespace

// --- Prices ---

int32_t TMerchant::GetItemPrice(int32_t nIndex) const {
  // The first entry for the index wins. An entry of 0 or more counts even for a type the merchant
  // does not trade; a negative one gives way to the standard price if the type is traded. With no
  // entry and no traded type the result is -1.
  for (const TItemPrice& entry : ItemPriceList) {
    if (entry.wStdIdx != nIndex) continue;
    if (entry.nPrice >= 0) return entry.nPrice;
    const TStdItem* std = find_std_item(nIndex);
    if (std && IsTradeItemType(std->StdMode)) return std->Price;
    return entry.nPrice;
  }
  const TStdItem* std = find_std_item(nIndex);
  if (std && IsTradeItemType(std->StdMode)) return std->Price;
  return -1;
}

// Gives a kind its own price once, a tenth above the standard one (200 becomes 220), and leaves an
// existing entry alone. AddItemPrice does not look for duplicates, so this check is what prevents
// them.
void TMerchant::CheckItemPrice(int32_t nIndex) {
  for (const TItemPrice& entry : ItemPriceList)
    if (entry.wStdIdx == nIndex) return;
  if (const TStdItem* std = find_std_item(nIndex)) AddItemPrice(nIndex, clamp32(Round(std->Price * 1.1)));
}

void TMerchant::AddItemPrice(int32_t nIndex, int32_t nPrice) {
  TItemPrice entry;
  entry.wStdIdx = static_cast<uint16_t>(nIndex);
  entry.nPrice = nPrice;
  ItemPriceList.push_back(entry);
  // The price file is written at once. If that fails, the price still holds in memory and the
  // failure is logged.
  if (SaveGoodPriceRecord(ItemPriceList, FileName()) < 0) MainOutMessage("Cannot save the prices of " + FileName());
}

int32_t TMerchant::GetUserItemPrice(TUserItem* UserItem) {
  if (!UserItem) return -1;
  double price = GetItemPrice(UserItem->wStdIdx);
  // A price of 0 or below, such as -1 for goods not traded, goes back unchanged, so callers have
  // to test for it.
  if (price <= 0) return static_cast<int32_t>(price);
  const TStdItem* std = find_std_item(UserItem->wStdIdx);
  // Besides leaving simple kinds at the list price, this keeps zero out of the divisions by either
  // DuraMax below.
  if (!std || std->StdMode <= 4 || std->DuraMax == 0 || UserItem->DuraMax == 0) return static_cast<int32_t>(price);
  if (std->StdMode == 40) price = worn_or_over(price, UserItem->DuraMax, UserItem->Dura, 2);
  if (std->StdMode == 43) {
    // This writes to the caller's item, not to a copy: pricing an item can raise its DuraMax for
    // good, and the steps below use the raised value.
    if (UserItem->DuraMax < kFullKind43) UserItem->DuraMax = kFullKind43;
    price = worn_or_over(price, UserItem->DuraMax, UserItem->Dura, 1.3);
  }
  int64_t sum = 0;
  const bool weapon = std->StdMode == 5 || std->StdMode == 6;
  for (int i = 0; i < 8; ++i) {
    const int value = UserItem->btAddValue[i];
    // For weapons the value at index 6 counts only above 10, and then double: 13 adds 6, while 10
    // or less adds nothing.
    if (weapon && i == 6) sum += value > 10 ? 2 * (value - 10) : 0;
    else sum += value;
  }
  // The whole-number division comes first: price 1003 with a sum of 10 gives 200 * 10 = 2000. A
  // sum of 0 leaves the price alone.
  if (sum > 0) price = static_cast<double>((static_cast<int64_t>(price) / 5) * sum);
  // The price follows the item's maximum against the standard one, then its wear: 2000 with 12000
  // against 10000 becomes 2400, and with 6000 of the 12000 left it ends at 1800.
  price = static_cast<double>(Round(price / std->DuraMax * UserItem->DuraMax));
  price = worn(price, UserItem->DuraMax, UserItem->Dura);
  return clamp32(static_cast<int64_t>(price));
}

int32_t TMerchant::GetUserPrice(const TPlayObject* PlayObject, int32_t nPrice) const {
  if (boCastle && Castle && PlayObject && PlayObject->MyGuild &&
      GuildPort().IsMasterGuild(*Castle, *PlayObject->MyGuild)) {
    // Members of the owning guild pay a reduced percentage, but never less than 60: a rate of 100
    // with a member rate of 80 gives 80, while 70 with 80 gives 56 and is raised to 60.
    const int32_t rate =
        std::max<int32_t>(kLeastCastleRate, clamp32(Round(nPriceRate * Config.nCastleMemberPriceRate / 100.0)));
    return clamp32(Round(nPrice / 100.0 * rate));
  }
  return clamp32(Round(nPrice / 100.0 * nPriceRate));
}

int32_t TMerchant::GetSellPrice(int32_t nPrice) { return clamp32(Round(nPrice / 2.0)); }

bool TMerchant::IsTradeItemType(int32_t nStdMode) const {
  return std::find(ItemTypeList.begin(), ItemTypeList.end(), nStdMode) != ItemTypeList.end();
}

// The pointer leads into GoodsList itself, so changes through it change the stock. A kind that was
// cut to nothing is not found again, and new items of that kind start a new list.
TGoodsKindList* TMerchant::GetRefillList(int32_t nIndex) {
  if (nIndex <= 0) return nullptr;
  for (TGoodsKindList& kind : GoodsList)
    if (!kind.empty() && kind.front().wStdIdx == nIndex) return &kind;
  return nullptr;
}

// Refuses an item with no durability left; otherwise a copy goes to the front of its kind. Nothing
// is written here: the flag leaves that to Run.
bool TMerchant::AddItemToGoods(const TUserItem& UserItem) {
  if (UserItem.Dura == 0) return false;
  if (TGoodsKindList* kind = GetRefillList(UserItem.wStdIdx)) {
    kind->push_front(UserItem);
  } else {
    GoodsList.emplace_back();
    GoodsList.back().push_front(UserItem);
  }
  boGoodsChanged = 1;
  return true;
}

void TMerchant::TakeCastleTax(int32_t nGold) const {
  if (!boCastle && !Config.boCastleGetAllNpcTax) return;
  // A merchant with a castle pays that castle alone, even if the setting taxes all merchants; the
  // spread over every castle is for those without one.
  if (Castle) MerchantCastles().AddTaxGold(*Castle, nGold);
  else if (Config.boCastleGetAllNpcTax) MerchantCastles().IncRateGold(nGold);
}

// --- Goods ---

void TMerchant::RefillGoods() {
  try {
    const int64_t now = GetTickCount();
    for (TRefillGoods& entry : RefillGoodsList) {
      if (now - entry.dwRefillTick < static_cast<int64_t>(entry.nRefillMinutes) * kMinute) continue;
      // The time is set before the lookup, so an entry with an unknown name waits its full
      // interval again.
      entry.dwRefillTick = now;
      const int index = std_index_of(entry.sItemName.view());
      if (index <= 0) continue;
      TGoodsKindList* kind = GetRefillList(index);
      const int64_t n = kind ? static_cast<int64_t>(kind->size()) : 0;
      if (n < entry.nCount) {
        CheckItemPrice(index);
        for (int64_t i = n; i < entry.nCount; ++i) {
          TUserItem item;
          // An item that cannot be made is skipped and the loop goes on. The new kind is added
          // only after a first success, so no empty list enters GoodsList here.
          if (!UserEngine || !UserEngine->CopyToUserItemFromName(entry.sItemName.view(), item)) continue;
          if (!kind) {
            GoodsList.emplace_back();
            kind = &GoodsList.back();
          }
          kind->push_front(item);
        }
        SaveNpcData();
      } else if (n > entry.nCount) {
        // New items go in at the front and the cut is made at the back: with 8 in stock and 5
        // wanted, the last three go.
        kind->resize(static_cast<size_t>(std::max<int32_t>(entry.nCount, 0)));
        SaveNpcData();
      }
    }
    for (TGoodsKindList& kind : GoodsList) {
      if (kind.size() <= kKindTrimAbove) continue;
      const int index = kind.front().wStdIdx;
      const bool refilled = std::any_of(RefillGoodsList.begin(), RefillGoodsList.end(),
                                        [&](const TRefillGoods& e) { return std_index_of(e.sItemName.view()) == index; });
      const size_t keep = refilled ? kKindKeepWithRefill : kKindKeepWithout;
      // Needed because resize also grows a list: a refilled kind of 3000 would otherwise be padded
      // to 5000 with blank items.
      if (kind.size() > keep) {
        kind.resize(keep);
        boGoodsChanged = 1;
      }
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TMerchant::RefillGoods " + sCharName.str() + "/" + std::to_string(nCurrX) + ":" +
                   std::to_string(nCurrY) + " [" + e.what() + "] Code:1");
  }
}

void TMerchant::ClearData() {
  try {
    GoodsList.clear();
    ItemPriceList.clear();
    SaveNpcData();
  } catch (const std::exception& e) {
    MainOutMessage(std::string("[Exception] TMerchant::ClearData") + e.what());
  }
}

void TMerchant::LoadNpcData() {
  const std::string name = FileName();
  GoodsList.clear();
  ItemPriceList.clear();
  // A merchant new to the data set has no files yet.
  LoadGoodRecord(GoodsList, name);
  LoadGoodPriceRecord(ItemPriceList, name);
  // Memory now matches the files, so the next turn has nothing to write back.
  boGoodsChanged = 0;
  LoadUpgradeList();
}

void TMerchant::SaveNpcData() {
  const std::string name = FileName();
  // The flag drops before the writing, so a failed save is logged and tried again only with a
  // later save.
  boGoodsChanged = 0;
  if (SaveGoodRecord(GoodsList, name) < 0) MainOutMessage("Cannot save the goods of " + name);
  if (SaveGoodPriceRecord(ItemPriceList, name) < 0) MainOutMessage("Cannot save the prices of " + name);
}

// --- The turn ---

void TMerchant::Run() {
  int step = 0;
  bool failed = false;
  try {
    const int64_t now = GetTickCount();
    if (now - dwRefillGoodsTick > kRefillInterval) {
      dwRefillGoodsTick = now;
      RefillGoods();
    }
    step = 1;
    if (now - dwClearExpireTick > kExpireSweepInterval) {
      dwClearExpireTick = now;
      ClearExpiredUpgrades();
    }
    step = 2;
    // The second draw is made only if the first one misses, so one turn brings a turn of direction
    // or a strike, never both.
    if (Random(50) == 0) TurnTo(static_cast<uint8_t>(Random(8)));
    else if (Random(50) == 0) SendRefMsg(RM_HIT, btDirection, nCurrX, nCurrY, 0, "");
    step = 3;
    const bool at_war = boCastle && Castle && GuildPort().IsUnderWar(*Castle);
    // boHidden remembers what was announced, so each message goes out once when the war state
    // changes, not on every turn. Both messages are sent while the flag is 0: it rises after the
    // first and drops before the second.
    if (at_war && !boHidden) {
      SendRefMsg(RM_DISAPPEAR, 0, 0, 0, 0, "");
      boHidden = 1;
    } else if (!at_war && boHidden) {
      boHidden = 0;
      SendRefMsg(RM_HIT, btDirection, nCurrX, nCurrY, 0, "");
    }
    // Collects the sales and trims since the last save into one write.
    if (boGoodsChanged) SaveNpcData();
  } catch (const std::exception& e) {
    failed = true;
    MainOutMessage("[Exception] TMerchant::Run... Code = " + std::to_string(step) + e.what());
  }
  try {
    const int64_t now = GetTickCount();
    // dwMoveTime is in seconds and the clock in milliseconds; the product is made in 64 bits so
    // that a long time cannot overflow.
    if (boCanMove && now - dwMoveTick > static_cast<int64_t>(dwMoveTime) * 1000) {
      dwMoveTick = now;
      SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
      MapRandomMove(sMapName.view(), 0);
    }
  } catch (const std::exception& e) {
    // If the first block failed too, its step is logged here again; otherwise 4 stands for the
    // move.
    MainOutMessage("[Exception] TMerchant::Run -> Move Code = " + std::to_string(failed ? step : 4) + e.what());
  }
  // Stands outside both blocks, so the base turn still runs after a caught failure in either.
  TNormNpc::Run();
}
