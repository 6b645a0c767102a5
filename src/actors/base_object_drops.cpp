// What an actor leaves on the ground when it dies: its worn items, its bag and its gold. Nothing
// is lost on the way: whatever the map cannot take stays where it was, and the log says so.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "actors/base_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"
#include "platform/random.h"

namespace {

// Bits of a standard item's reserved byte.
constexpr uint8_t kVanishesAtDeath = 8;
constexpr uint8_t kKeptAtDeath = 2;
constexpr int kWornDropRange = 2;
constexpr int kBagDropRange = 3;
constexpr int kChosenBagDropRange = 2;  // a hero's or a player's bag, item by item
// Gold beyond the last pile stays on the actor: with a pile size of 1000, a purse of 20000 puts
// down 17000 and keeps 3000.
constexpr int kMaxGoldPiles = 17;
enum : int { LOG_WORN_ITEM_LOST = 16 };

// One in nRate; a rate of 0 or less always hits.
bool chance(int32_t nRate) { return nRate <= 0 || Random(nRate) == 0; }

// The amount is a MakeIndex when an item was refused and a number of coins when gold was.
void log_kept(const TBaseObject& actor, const std::string& what, int64_t amount) {
  MainOutMessage("Drop refused by the map: " + actor.sCharName.str() + " keeps " + what + " " +
                 std::to_string(amount) + " at " + actor.sMapName.str() + " " + std::to_string(actor.nCurrX) + ":" +
                 std::to_string(actor.nCurrY));
}

// An index without a standard item gives an empty string; ScatterBagItems relies on that to skip
// the limit lookup.
std::string std_name(const TUserItem& item) {
  const TStdItem* std = find_std_item(item.wStdIdx);
  return std ? std->Name.str() : std::string();
}

// Takes the list over, so the caller's pointer is empty afterwards. A null list (the rule wanted
// none) or an empty one sends nothing.
void send_drop_list(TBaseObject& actor, std::unique_ptr<TDropItemList> list) {
  if (list && !list->Items.empty()) actor.SendMsg(&actor, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::move(list));
}

}  // namespace

// Works in two passes over the same slots. The first destroys the vanishing items, so the second,
// which rolls for each remaining item, can no longer put them on the ground.
void TBaseObject::DropWornItemsAtDeath(TBaseObject* Killer, const TWornDropRule& Rule) {
  auto lost = Rule.boListLost ? std::make_unique<TDropItemList>() : nullptr;
  // No roll here: neither nRate nor boKeepFixed holds back an item that carries the vanishing bit.
  for (TUserItem& item : UseItems) {
    if (item.wStdIdx == 0) continue;
    const TStdItem* std = find_std_item(item.wStdIdx);
    if (!std || (std->Reserved & kVanishesAtDeath) == 0) continue;
    if (lost) lost->Items.push_back({Rule.boNameVanished ? std->Name.str() : std::string(), item.MakeIndex});
    if (std->boGameLog)
      AddGameDataLog(GameDataLogLine(LOG_WORN_ITEM_LOST, sMapName.view(), nCurrX, nCurrY, sCharName.view(),
                                     std->Name.view(), item.MakeIndex, Rule.boGameLogFlag, "0"));
    // Emptying the slot comes last because the list entry and the log line still read the item.
    item = TUserItem{};
  }
  for (TUserItem& item : UseItems) {
    if (item.wStdIdx == 0 || !chance(Rule.nRate)) continue;
    if (Rule.boKeepFixed && IsDisableTakeOffItem(item.wStdIdx)) continue;
    // An item marked to stay with its wearer stays: a copy on the ground would double it.
    const TStdItem* std = find_std_item(item.wStdIdx);
    if (std && (std->Reserved & kKeptAtDeath) != 0) continue;
    // The map gets a copy of the record, so the slot is emptied only after the drop succeeded.
    // Clearing it earlier would lose the item on a refusal, and not clearing it would double it.
    if (!DropItemToMap(item, kWornDropRange, Killer, this, true)) {
      log_kept(*this, std_name(item), item.MakeIndex);
      continue;
    }
    if (lost) lost->Items.push_back({std_name(item), item.MakeIndex});
    item = TUserItem{};
  }
  send_drop_list(*this, std::move(lost));
}

// With boAll set each item goes without a roll; otherwise each one is rolled separately at one in
// nRate.
void TBaseObject::ScatterBagByChance(TBaseObject* Killer, bool boAll, int32_t nRate) {
  auto lost = std::make_unique<TDropItemList>();
  // Running from the end keeps the indices still to be visited valid when Delete takes out entry
  // i.
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    TUserItem* item = ItemList[i];
    if (!item || (!boAll && !chance(nRate))) continue;
    if (!DropItemToMap(*item, kChosenBagDropRange, Killer, this, true)) {
      log_kept(*this, std_name(*item), item->MakeIndex);
      continue;
    }
    // The name and MakeIndex are read before the delete; the bag's own record is freed because the
    // ground holds a copy.
    lost->Items.push_back({std_name(*item), item->MakeIndex});
    delete item;
    ItemList.Delete(i);
  }
  send_drop_list(*this, std::move(lost));
}

void TBaseObject::DropUseItems(TBaseObject* BaseObject) {
  try {
    if (WornEffects.boDeathItemsItem || WornEffects.boDropUseItem) return;
    const bool hero = btRaceServer == RC_HEROOBJECT;
    // A hero still has its master here; every other creature of a master keeps its items.
    if (Master.get() && !hero) return;
    TWornDropRule rule;
    if (hero) {
      // The rate is a divisor, so a smaller number drops more: 5 means one worn item in five on
      // average, 1 means each of them.
      rule.nRate = PKLevel() > 2 ? Config.nHeroDieRedDropUseItemRate : Config.nHeroDieDropUseItemRate;
      rule.boKeepFixed = rule.boListLost = rule.boGameLogFlag = true;
    } else if (btRaceServer == RC_PLAYMOSTER) {
      rule.nRate = DieDropUseItemRate();
      rule.boKeepFixed = true;
    }
    DropWornItemsAtDeath(BaseObject, rule);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TBaseObject::DropUseItems");
    MainOutMessage(e.what());
  }
}

// A hero's bag goes through ScatterBagByChance and ignores the drop limits. Other actors offer
// each item they carry, held back only by the limit kept under the item's name.
void TBaseObject::ScatterBagItems(TBaseObject* ItemOfCreat) {
  try {
    if (btRaceServer == RC_HEROOBJECT) {
      if (WornEffects.boDeathItemsItem || WornEffects.boScatterBagItem) return;
      ScatterBagByChance(ItemOfCreat, Config.boHeroDieRedScatterBagAll && PKLevel() > 1,
                         Config.nHeroDieScatterBagRate);
      return;
    }
    // Held for the whole loop, because the counters read and raised below belong to the shared
    // limit list.
    ScopedLock lock(MonDropLimitList.lock());
    for (int i = ItemList.Count() - 1; i >= 0; --i) {
      TUserItem* item = ItemList[i];
      if (!item) continue;
      const std::string name = std_name(*item);
      TMonDrop* limit = nullptr;
      // An item without a standard record skips the limits and is then refused by DropItemToMap,
      // so it stays in the bag and is logged.
      if (!name.empty()) {
        const int k = MonDropLimitList.IndexOf(name);
        if (k >= 0) limit = static_cast<TMonDrop*>(MonDropLimitList.Objects(k));
      }
      // With a limit of 3 and 3 already dropped, the item stays in the bag and only the count of
      // withheld drops rises.
      if (limit && limit->nDropCount >= limit->nCountLimit) {
        ++limit->nNoDropCount;
        continue;
      }
      if (!DropItemToMap(*item, kBagDropRange, ItemOfCreat, this, true)) {
        log_kept(*this, name, item->MakeIndex);
        continue;
      }
      // Counted after the map took the item, so a refused drop does not use up the limit.
      if (limit) ++limit->nDropCount;
      delete item;
      ItemList.Delete(i);
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TBaseObject::ScatterBagItems " + sCharName.str());
    MainOutMessage(e.what());
  }
}

void TBaseObject::DropGoldPiles(TBaseObject* Killer) {
  for (int pile = 0; pile < kMaxGoldPiles && nGold > 0; ++pile) {
    // The last pile takes the rest: 2500 gold at 1000 a pile falls as 1000, 1000 and 500.
    const int32_t amount = std::min(nGold, Config.nMonOneDropGoldCount);
    // A configured pile size of 0 or less ends the loop here, before a refusal would be logged.
    if (amount <= 0) break;
    nGold -= amount;
    // The dropper comes before the owner here, the reverse of DropItemToMap. On a refusal the
    // amount goes back to nGold, so carried and dropped gold still add up.
    if (!DropGoldToMap(amount, true, this, Killer)) {
      nGold += amount;
      log_kept(*this, "gold", amount);
      break;
    }
  }
  GoldChanged();
}
