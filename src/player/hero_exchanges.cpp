// The item exchanges between a player and its hero (requests 5009 to 5014, 5023 and 5024): one
// routine driven by a table of rows, each naming where the item comes from and where it goes
// (a bag or a worn slot, of the player or of the hero), the reply of a success and of a failure.
// The checks and their codes are those of the player's own putting on and taking off.
#include <cstdint>
#include <string_view>

#include "actors/actor_messages.h"
#include "actors/item_unit.h"
#include "player/client_messages.h"
#include "player/hero_orders.h"
#include "player/hero_requests.h"
#include "player/item_request_rules.h"
#include "player/play_object.h"
#include "shared/game_routines.h"
#include "shared/message_texts.h"
#include "shared/world_lookups.h"

namespace {

constexpr int32_t kDone = 1;

enum class Place : uint8_t { HeroBag, PlayerBag, HeroSlot, PlayerSlot };

struct TExchangeRow {
  uint16_t wIdent;
  Place From;
  Place To;
  bool boFromLast;        // a bag is searched from its last item
  uint16_t wOkIdent;
  uint16_t wFailIdent;
  int32_t nWearRefused;   // the code when the wearer may not wear the item
  bool boHeroWeight;      // the hero's weight is recomputed after the move
};

using P = Place;
constexpr TExchangeRow kExchanges[] = {
    {5009, P::HeroBag, P::HeroSlot, false, SM_HEROTAKEON_OK, SM_HEROTAKEON_FAIL, -2, false},
    {5010, P::HeroSlot, P::HeroBag, false, SM_HEROTAKEOFF_OK, SM_HEROTAKEOFF_FAIL, 0, false},
    {5011, P::PlayerSlot, P::HeroBag, false, SM_TAKEOFFTOHEROBAG_OK, SM_TAKEOFFTOHEROBAG_FAIL, 0, false},
    {5012, P::HeroSlot, P::PlayerBag, false, SM_TAKEOFFTOMASTERBAG_OK, SM_TAKEOFFTOMASTERBAG_FAIL, 0, true},
    {5013, P::HeroBag, P::PlayerBag, true, SM_TOMASTERBAG_OK, SM_TOMASTERBAG_FAIL, 0, false},
    {5014, P::PlayerBag, P::HeroBag, true, SM_TOHEROBAG_OK, SM_TOHEROBAG_FAIL, 0, false},
    {5023, P::PlayerBag, P::HeroSlot, false, SM_HEROTAKEON_OK, SM_TAKEON_FAIL, -1, true},
    {5024, P::HeroBag, P::PlayerSlot, false, SM_TAKEON_OK, SM_HEROTAKEON_FAIL, -1, false},
};

bool is_slot(Place place) { return place == Place::HeroSlot || place == Place::PlayerSlot; }
bool is_hero(Place place) { return place == Place::HeroBag || place == Place::HeroSlot; }

class Exchange {
public:
  Exchange(TPlayObject& p, TBaseObject& hero, const TExchangeRow& row)
      : p_(p), hero_(hero), orders_(*OrdersOf(&hero)), row_(row) {}

  int32_t run(int nSlot, int32_t nMakeIndex, std::string_view sName) {
    if (is_slot(row_.To)) return put_on(nSlot, nMakeIndex, sName);
    if (is_slot(row_.From)) return take_off(nSlot, nMakeIndex, sName);
    return between_bags(nMakeIndex, sName);
  }

private:
  TBaseObject& owner(Place place) { return is_hero(place) ? hero_ : p_; }

  bool bag_full(Place bag) {
    return bag == Place::HeroBag ? hero_.ItemList.Count() >= orders_.BagLimit() : !p_.IsEnoughBag();
  }

  // The record goes into the bag and its owner's client hears of it; false with a full bag.
  bool add_to_bag(Place bag, TUserItem* item) {
    if (bag == Place::HeroBag) {
      if (!orders_.AddItemToBag(item)) return false;
      hero_.SendAddItem(item);
      return true;
    }
    if (!p_.AddItemToBag(item)) return false;
    p_.SendAddItem(item);
    return true;
  }

  // kDone when the worn item may leave its slot; else the code, the reason told to the player
  // (through the hero for the hero's slot).
  int32_t removal(Place slot, const TUserItem& worn) {
    const int32_t code = WornRemovalCode(p_, worn);
    if (code == kDone) return kDone;
    const std::string_view text = StringIniTexts.sCanotTakeOffItem.text();
    if (is_hero(slot))
      hero_.HeroSysMsgToMaster(text, mcRed, mtHint);
    else
      p_.SysMsg(text, mcRed, mtHint);
    return code;
  }

  // What is worn in the slot changed: the wearer's abilities and looks.
  void worn_changed(Place slot) {
    if (is_hero(slot)) {
      hero_.RecalcAbility();
      if (row_.boHeroWeight) orders_.WeightChanged();
      p_.SendMsg(&p_, RM_HEROABILITY, 0, 0, 0, 0, {});
      p_.SendMsg(&p_, RM_HEROSUBABILITY, 0, 0, 0, 0, {});
      p_.SendDefMessage(row_.wOkIdent, hero_.GetFeatureToLong(), hero_.GetHorseFeature(), 0, 0, {});
      hero_.FeatureChanged();
      return;
    }
    p_.RecalcAndSendAbilities();
    p_.SendDefMessage(row_.wOkIdent, p_.GetFeatureToLong(), p_.GetHorseFeature(), 0, 0, {});
    p_.FeatureChanged();
  }

  int32_t put_on(int slot, int32_t serial, std::string_view name) {
    TBaseObject& from = owner(row_.From);
    const int i = FindBagItem(from, serial, &name, row_.boFromLast);
    if (i < 0) return 0;
    TUserItem* item = from.ItemList[i];
    const TStdItem& std_item = *find_std_item(item->wStdIdx);
    if (!CheckUseItemType(slot, std_item)) return -1;
    TStdItem valued = std_item;
    TItemUnit::GetItemAddValue(*item, valued);
    const bool may_wear =
        row_.To == Place::HeroSlot ? orders_.CheckTakeOnItems(slot, valued) : p_.CheckItemUse(slot, valued);
    if (!may_wear) return row_.nWearRefused;
    if (slot < 0 || slot >= kUseItemCount) return 0;
    TBaseObject& wearer = owner(row_.To);
    const TUserItem worn = wearer.UseItems[slot];
    // The item taken off goes back into the bag the new one came from.
    if (worn.wStdIdx != 0) {
      if (const int32_t code = removal(row_.To, worn); code != kDone) return code;
      if (bag_full(row_.From)) return -3;
    }
    wearer.UseItems[slot] = ItemPutOn(*item, std_item);
    from.DelBagItemAt(i);
    if (worn.wStdIdx != 0) {
      auto* back = new TUserItem(worn);
      if (!add_to_bag(row_.From, back)) delete back;
    }
    worn_changed(row_.To);
    return kDone;
  }

  int32_t take_off(int slot, int32_t serial, std::string_view name) {
    if (p_.boDealing || slot < 0 || slot >= kUseItemCount) return -1;
    TUserItem& worn = owner(row_.From).UseItems[slot];
    if (worn.wStdIdx == 0) return -2;
    if (worn.MakeIndex != serial) return 0;
    if (const int32_t code = removal(row_.From, worn); code != kDone) return code;
    if (!same_text(shown_item_name(worn), name)) return 0;
    if (bag_full(row_.To)) return -3;
    auto* copy = new TUserItem(worn);
    if (!add_to_bag(row_.To, copy)) {
      delete copy;
      return -3;
    }
    worn = TUserItem{};
    worn_changed(row_.From);
    return kDone;
  }

  // The record itself moves.
  int32_t between_bags(int32_t serial, std::string_view name) {
    TBaseObject& from = owner(row_.From);
    const int i = FindBagItem(from, serial, &name, row_.boFromLast);
    if (i < 0) return 0;
    if (bag_full(row_.To)) return -3;
    TUserItem* item = from.ItemList[i];
    from.ItemList.Delete(i);
    from.BagWeightChanged();
    if (!add_to_bag(row_.To, item)) {
      from.ItemList.Insert(i, item);
      from.BagWeightChanged();
      return -3;
    }
    p_.SendDefMessage(row_.wOkIdent, 0, 0, 0, 0, {});
    return kDone;
  }

  TPlayObject& p_;
  TBaseObject& hero_;
  THeroOrders& orders_;
  const TExchangeRow& row_;
};

const TExchangeRow* find_exchange(uint16_t ident) {
  for (const TExchangeRow& row : kExchanges)
    if (row.wIdent == ident) return &row;
  return nullptr;
}

}  // namespace

void TPlayObject::ClientHeroItemExchange(uint16_t wIdent, int nSlot, int32_t nMakeIndex, std::string_view sItemName) {
  const TExchangeRow* row = find_exchange(wIdent);
  TBaseObject* hero = OrderedHero(*this);
  if (!row || !hero) return;
  if (const int32_t code = Exchange(*this, *hero, *row).run(nSlot, nMakeIndex, sItemName); code != kDone)
    SendDefMessage(row->wFailIdent, code, 0, 0, 0, {});
}
