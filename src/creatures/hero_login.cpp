// The hero's login, once right after it was made: a new hero's starting items, its bag and worn
// items checked against the item table as it is now, its timers restarted, the manage NPC's login
// label for its master; then it shows itself and starts to act.
#include <exception>
#include <string>

#include "actors/world_port.h"
#include "creatures/hero_object.h"
#include "platform/clock.h"
#include "player/logon_services.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

void give_starting_items(THeroObject& h) {
  WorldPort* world = world_port();
  if (!world) return;
  const std::string* names[] = {&Config.sHeroBasicDrug, &Config.sHeroWoodenSword,
                                h.btGender == 0 ? &Config.sHeroClothsMan : &Config.sHeroClothsWoman};
  for (const std::string* name : names) {
    TUserItem item;
    if (world->CopyToUserItemFromName(*name, item)) h.ItemList.Add(new TUserItem(item));
  }
}

void check_worn_slots(THeroObject& h) {
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem& worn = h.UseItems[slot];
    if (worn.wStdIdx == 0) continue;
    const TStdItem* std_item = find_std_item(worn.wStdIdx);
    if (std_item && CheckUseItemType(slot, *std_item)) continue;
    if (!std_item) {
      h.LogUnknownItemDestroyed("worn slot", slot, worn);
    } else if (h.IsEnoughBag()) {
      h.ItemList.Add(new TUserItem(worn));
    } else {
      // The save keeps no more bag items than the bag holds: a full bag cannot take it, so it stays
      // worn until there is room at a later login.
      MainOutMessage("[Hero login] " + h.sCharName.str() + ": the item " + std_item->Name.str() + " (serial " +
                     std::to_string(worn.MakeIndex) + ") does not fit worn slot " + std::to_string(slot) +
                     " and the bag is full; it stays worn");
      continue;
    }
    worn = TUserItem{};
  }
}

// Of two bag items with one name and one serial, the later one stays.
void drop_duplicate_bag_items(THeroObject& h) {
  for (int i = h.ItemList.Count() - 1; i > 0; --i) {
    const TUserItem* item = h.ItemList[i];
    const TStdItem* std_item = find_std_item(item->wStdIdx);
    if (!std_item) continue;
    for (int j = i - 1; j >= 0; --j) {
      const TUserItem* earlier = h.ItemList[j];
      const TStdItem* earlier_std = find_std_item(earlier->wStdIdx);
      if (!earlier_std || earlier->MakeIndex != item->MakeIndex || earlier_std->Name.view() != std_item->Name.view())
        continue;
      delete h.ItemList[j];
      h.ItemList.Delete(j);
      break;
    }
  }
}

}  // namespace

void THeroObject::HeroLogin() {
  try {
    if (boNewHero) {
      give_starting_items(*this);
      boNewHero = 0;
    }
    DropUnknownBagItems();
    if (Config.boCheckUserItemPlace) check_worn_slots(*this);
    drop_duplicate_bag_items(*this);
    const int64_t now = GetTickCount();
    for (int i = 0; i < kStatusCount; ++i)
      if (wStatusTimeArr[i] > 0) dwStatusArrTick[i] = now;
    TLogonServices& services = LogonServices();
    if (auto* master = dynamic_cast<TPlayObject*>(Master.get()); master && services.ManageNpc())
      services.RunManageLabel(*master, "@HeroLogin");
    boUnseen = 0;
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] THeroObject::Login");
    MainOutMessage(e.what());
  }
}
