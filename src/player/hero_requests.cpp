// The hero requests: each row gives the request number and what it does with the parameters the
// world engine queued (N1 the client's nId, N2 its wParam1, N3 its wParam2, the text its body).
#include "player/hero_requests.h"

#include <algorithm>
#include <iterator>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "player/client_messages.h"
#include "player/hero_lists.h"
#include "player/hero_orders.h"
#include "player/play_object.h"

namespace {

using THeroRequest = void (*)(TPlayObject& p, const TProcessMessage& m);

struct THeroRequestRow {
  uint16_t wIdent;
  THeroRequest Handler;
};

// Dereferences the lookup without a check, so a handler must first make sure that a hero is found.
THeroOrders& orders(TPlayObject& p) { return *OrdersOf(OrderedHero(p)); }
bool has_hero(const TPlayObject& p) { return OrderedHero(p) != nullptr; }

void call(TPlayObject& p, const TProcessMessage&) { p.ClientCallHero(); }
void send_away(TPlayObject& p, const TProcessMessage&) { p.ClientHeroLogout(); }
void next_mode(TPlayObject& p, const TProcessMessage&) { p.ClientChangeHeroMode(); }
// ParamActor turns the number the client sent into an actor; the point travels along unchanged.
void lock_target(TPlayObject& p, const TProcessMessage& m) {
  p.ClientHeroTarget(ParamActor(m.nParam1), m.nParam2, m.nParam3);
}
void guard(TPlayObject& p, const TProcessMessage& m) { p.ClientHeroGuard(m.nParam2, m.nParam3); }
void use_item(TPlayObject& p, const TProcessMessage& m) { p.ClientHeroUseItem(m.nParam1, m.sText); }
void joint_attack(TPlayObject& p, const TProcessMessage&) { p.ClientHeroJointAttack(); }
// One handler serves eight request numbers, so wIdent is passed on to tell the exchanges apart.
// The slot is the low byte of nParam2: 0x0103 gives slot 3.
void exchange(TPlayObject& p, const TProcessMessage& m) {
  p.ClientHeroItemExchange(m.wIdent, m.nParam2 & 0xFF, m.nParam1, m.sText);
}

void bag_size(TPlayObject& p, const TProcessMessage&) {
  if (has_hero(p)) p.SendMsg(&p, RM_HEROBAGSIZE, 0, orders(p).BagLimit(), 0, 0, {});
}
// The hero sends its bag itself, reached by a cross-cast because TBaseObject does not declare the
// lists; if the cast fails, only the bag is skipped. The rest is queued to the player as messages
// to itself.
void bag_and_state(TPlayObject& p, const TProcessMessage&) {
  TBaseObject* hero = OrderedHero(p);
  if (!hero) return;
  if (THeroLists* lists = dynamic_cast<THeroLists*>(hero)) lists->SendBagItems();
  p.SendMsg(&p, RM_HEROUSEITEMS, 0, 0, 0, 0, {});
  p.SendMsg(&p, RM_HEROMAGICS, 0, 0, 0, 0, {});
  p.SendMsg(&p, RM_HEROBAGSIZE, 0, orders(p).BagLimit(), 0, 0, {});
  p.SendMsg(&p, RM_HEROABILITY, 0, 0, 0, 0, {});
  p.SendMsg(&p, RM_HEROSUBABILITY, 0, 0, 0, 0, {});
}
// Both outcomes are answered with the same serial and name, so the client can match the reply to
// its item; without a hero there is no reply.
void drop_item(TPlayObject& p, const TProcessMessage& m) {
  if (!has_hero(p)) return;
  const bool dropped = orders(p).ClientDropItem(m.sText, m.nParam1);
  p.SendDefMessage(dropped ? SM_HERODROPITEM_SUCCESS : SM_HERODROPITEM_FAIL, m.nParam1, 0, 0, 0, m.sText);
}
void charge_item(TPlayObject& p, const TProcessMessage& m) {
  if (has_hero(p)) orders(p).ChargeUseItem(m.nParam2 & 0xFF, m.nParam1, m.sText);
}

constexpr THeroRequestRow kHeroRequests[] = {
    {5000, call},         {5002, send_away},     {5006, next_mode}, {5007, lock_target},
    {5008, guard},        {5009, exchange},      {5010, exchange}, {5011, exchange},
    {5012, exchange},     {5013, exchange},      {5014, exchange}, {5023, exchange},
    {5024, exchange},     {5029, bag_size},      {5031, bag_and_state}, {5043, use_item},
    {5052, drop_item},    {5055, joint_attack},  {5058, charge_item},
};

// Checks for strictly ascending numbers, which the binary search in HeroRequest relies on; a
// duplicate fails too. A row added out of order stops the build.
constexpr bool rows_sound() {
  for (size_t i = 1; i < std::size(kHeroRequests); ++i)
    if (kHeroRequests[i - 1].wIdent >= kHeroRequests[i].wIdent) return false;
  return true;
}
static_assert(rows_sound());

}  // namespace

bool HeroRequest(TPlayObject& PlayObject, TProcessMessage& Msg, TBaseObject*) {
  const auto it = std::lower_bound(std::begin(kHeroRequests), std::end(kHeroRequests), Msg.wIdent,
                                   [](const THeroRequestRow& r, uint16_t v) { return r.wIdent < v; });
  // lower_bound gives the first row not below the number, so equality is still tested: 5015 lands
  // on row 5023 and runs nothing. A number above 5058 gives the end, which must not be read.
  if (it != std::end(kHeroRequests) && it->wIdent == Msg.wIdent) it->Handler(PlayObject, Msg);
  return true;
}
