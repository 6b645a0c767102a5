// The client requests a player's dispatch acts on, their handlers and the objects they name.
#include "player/request_handlers.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/gbk.h"
#include "player/action_requests.h"
#include "player/client_messages.h"
#include "player/hero_requests.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "shared/logs.h"

namespace {

constexpr uint16_t kQueryReply = 1;  // the answer to 1017

// The serial number of a merchant request: its low half in N2, its high half in N3.
int32_t serial_of(const TProcessMessage& m) {
  // N1 already holds the merchant's object number, so the serial travels in two halves. The masks
  // drop whatever lies above 16 bits, sign extension included, and the unsigned casts keep the
  // shift well defined for a high half of 0x8000 or more. N2 = 0x5678 with N3 = 0x1234 gives
  // 0x12345678.
  return static_cast<int32_t>((static_cast<uint32_t>(m.nParam2) & 0xFFFF) +
                              ((static_cast<uint32_t>(m.nParam3) & 0xFFFF) << 16));
}

// The dispatcher gives a pending password state its line first.
bool say_line(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  ProcessUserLineMsg(p, m.sText);
  return true;
}
bool name_query(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.SendUserName(o, m.nParam2, m.nParam3);
  return true;
}
bool reconnect(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  // Only the two flags are set here; nothing is closed inside the handler, and the answer true
  // lets the turn's remaining messages go on.
  p.boReconnect = 1;
  p.boSoftClose = 1;
  return true;
}
bool query_reply(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.SendDefMessage(kQueryReply, 0, 0, 0, 0, {});
  return true;
}
bool repair_item(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  // The object can be dereferenced unchecked only because the table lists this request as Npc, and
  // resolve refuses a null for that kind. Under None or Target the same line could meet a null
  // pointer.
  p.ClientRepairItem(o->Ident(), serial_of(m), m.sText);
  return true;
}
bool repair_cost(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientQueryRepairCost(o->Ident(), serial_of(m), m.sText);
  return true;
}
bool deal_cancel(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.DealCancel();
  return true;
}
bool deal_try(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.ClientDealTry();
  return true;
}
bool deal_add_item(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // A deal request names no object, so N1 is free to carry its number whole and serial_of is not
  // needed.
  p.ClientAddDealItem(m.nParam1, m.sText);
  return true;
}
bool deal_del_item(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientDelDealItem(m.nParam1, m.sText);
  return true;
}
bool deal_gold(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientChangeDealGold(m.nParam1);
  return true;
}
bool deal_end(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.ClientDealEnd();
  return true;
}
// 1019 carries the mode in wParam1 (the queue's N2).
bool group_mode(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // Every value other than 0 switches the mode on, not just 1.
  p.ClientGroupMode(m.nParam2 != 0);
  return true;
}
bool create_group(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientCreateGroup(m.sText);
  return true;
}
bool add_group_member(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientAddGroupMember(m.sText);
  return true;
}
bool del_group_member(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientDelGroupMember(m.sText);
  return true;
}
bool guild_dialog(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  // Both 1035 and 1036 lead here and the request number is not passed on, so the two get the same
  // treatment.
  p.ClientOpenGuildDlg();
  return true;
}
bool guild_members(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.SendGuildMemberList();
  return true;
}
bool guild_add_member(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientGuildAddMember(m.sText);
  return true;
}
bool guild_del_member(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientGuildDelMember(m.sText);
  return true;
}
bool guild_notice(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientGuildUpdateNotice(m.sText);
  return true;
}
bool guild_ranks(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientGuildUpdateRankInfo(m.sText);
  return true;
}
bool guild_ally(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.ClientGuildAlly();
  return true;
}
bool guild_break_ally(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientGuildBreakAlly(m.sText);
  return true;
}
bool mini_map(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.ClientQueryMiniMap();
  return true;
}
bool bad_data(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  constexpr size_t kLineMax = 25;
  // The cut falls on the prefix and the name together. The prefix is shorter than the limit, so
  // only the end of a long name can be lost.
  MainOutLimited("bad data from a client", gbk_cut_string("[非法数据] "_gbk + p.sCharName.str(), kLineMax));
  return true;
}
// 2006 and 2007 come back as 20006 and 20007 with the client's own values.
bool echo(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  constexpr uint16_t kEchoBase = 18000;
  // 2006 + 18000 = 20006, well inside 16 bits. N1 goes back whole, but N2 and N3 are narrowed to
  // their low 16 bits: 70000 would return as 4464.
  p.SendDefMessage(static_cast<uint16_t>(m.wIdent + kEchoBase), m.nParam1, static_cast<uint16_t>(m.nParam2),
                   static_cast<uint16_t>(m.nParam3), 0, {});
  return true;
}

bool adjust_bonus(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientAdjustBonus(m.nParam1, m.sText);
  return true;
}

// Unlike the small wrappers around it, this one hands on the answer of the function it calls, so a
// false from there ends the turn's messages. The object is null for every action row but 3017, and
// may be null there too.
bool action(TPlayObject& p, TProcessMessage& m, TBaseObject* o) { return OperateActionRequest(p, m, o); }

// The worn slot of 1003 and 1004: the low byte the client sent.
uint8_t worn_slot(const TProcessMessage& m) { return static_cast<uint8_t>(m.nParam2 & 0xFF); }

bool drop_item(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // The drop is tried first because its result picks the answer. One of the two answers is sent in
  // either case, and both carry back the number and the text of the request.
  const bool dropped = p.ClientDropItem(m.sText, m.nParam1);
  p.SendDefMessage(dropped ? SM_DROPITEM_SUCCESS : SM_DROPITEM_FAIL, m.nParam1, 0, 0, 0, m.sText);
  return true;
}
// Shared by the item handlers that turn a request down before calling the player. It writes to the
// log only; the client gets no answer from here.
void log_item_request(const TPlayObject& p, const TProcessMessage& m, const std::string& why) {
  MainOutLimited("item request refused",
                 "request " + std::to_string(m.wIdent) + " of " + p.sCharName.str() + " refused: " + why);
}
bool pick_up(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // N1 and N2 are compared with the cell the player stands on when the request is handled, not
  // when it was sent. A player at 10,20 whose request says 10,21 picks up nothing and the mismatch
  // is logged.
  if (m.nParam1 == p.nCurrX && m.nParam2 == p.nCurrY) p.PickUp();
  else log_item_request(p, m, "not the player's cell");
  return true;
}
bool take_on(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientTakeOnItems(worn_slot(m), m.nParam1, m.sText);
  return true;
}
bool take_off(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientTakeOffItems(worn_slot(m), m.nParam1, m.sText);
  return true;
}
bool use_item(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientUseItems(m.nParam1, m.sText);
  return true;
}
bool drop_gold(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // N1 is signed, so the test turns away negative amounts as well as 0, and ClientDropGold sees 1
  // or more.
  if (m.nParam1 > 0) p.ClientDropGold(m.nParam1);
  else log_item_request(p, m, "no amount");
  return true;
}

// Queries, shop requests and storage.
bool bag_items(TPlayObject& p, TProcessMessage&, TBaseObject*) {
  p.ClientQueryBagItems();
  return true;
}
bool user_state(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientQueryUserState(o, m.nParam2, m.nParam3);
  return true;
}
bool open_door(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientOpenDoor(m.nParam2, m.nParam3);
  return true;
}
bool magic_key(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // Both values are narrowed without a range check: the first keeps its low 16 bits, the second
  // its low 8, so 65537 arrives as 1.
  p.ClientSetMagicKey(static_cast<uint16_t>(m.nParam1), static_cast<uint8_t>(m.nParam2));
  return true;
}
bool click_npc(TPlayObject& p, TProcessMessage&, TBaseObject* o) {
  p.ClientClickNPC(o);
  return true;
}
bool dialog_choice(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientMerchantDlgSelect(o, m.sText);
  return true;
}
bool sell_price(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientQuerySellPrice(o, serial_of(m), m.sText);
  return true;
}
bool sell(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientSellItem(o, serial_of(m), m.sText);
  return true;
}
// 1014 names a serial, 1015 a position in the list.
bool buy(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  // N2 is read twice, as the low half of the serial and as the position, and the request number
  // tells the callee which reading counts. N2 = 20 with N3 = 1 passes serial 65556 and position
  // 20.
  p.ClientUserBuyItem(m.wIdent, o, m.sText, serial_of(m), m.nParam2);
  return true;
}
bool make_drug(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientMakeDrugItem(o, m.sText);
  return true;
}
bool store(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientStoreItem(o, serial_of(m), m.sText);
  return true;
}
bool take_back(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientTakeBackItem(o, serial_of(m), m.sText);
  return true;
}
bool password(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  // The number comes from wParam, whereas the other wrappers that unpack a value take it from N1
  // to N3.
  p.ClientPasswordInput(m.wParam, m.sText);
  return true;
}
bool ranking(TPlayObject& p, TProcessMessage& m, TBaseObject*) {
  p.ClientQueryRanking(m.nParam1, m.nParam2, m.nParam3);
  return true;
}
bool sell_off(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  p.ClientSellOffItem(o, serial_of(m), m.sText);
  return true;
}
// 4005 names a serial, 4006 a position in the list.
bool buy_sell_off(TPlayObject& p, TProcessMessage& m, TBaseObject* o) {
  // The position of 4006 sits in N3, not in N2 as for 1015, so the two buy handlers cannot share
  // their argument list. N2 = 5 with N3 = 2 passes serial 131077 and position 2.
  p.ClientUserBuySellOffItem(m.wIdent, o, serial_of(m), m.nParam3, m.sText);
  return true;
}

using O = TRequestObject;

// In order of the request number. A row without a handler records what its object number must
// name; the request takes the default path until its handler is in place.
constexpr TRequestRow kRequests[] = {
    {80, O::Known, name_query},  // a corpse has its name too; one away from the point gets 803
    {81, O::None, bag_items},
    {82, O::Player, user_state},  // another player's worn items
    {1000, O::None, drop_item},
    {1001, O::None, pick_up},  // only on the player's own cell
    {1002, O::None, open_door},
    {1003, O::None, take_on},
    {1004, O::None, take_off},
    {1006, O::None, use_item},
    {1007, O::None, action},  // butcher
    {1008, O::None, magic_key},
    {1009, O::None, reconnect},
    {1010, O::Npc, click_npc},
    {1011, O::Npc, dialog_choice},
    {1012, O::Npc, sell_price},
    {1013, O::Npc, sell},
    {1014, O::Npc, buy},
    {1015, O::Npc, buy},  // the detailed goods list
    {1016, O::None, drop_gold},  // only an amount above 0
    {1017, O::None, query_reply},
    {1019, O::None, group_mode},
    {1020, O::None, create_group},
    {1021, O::None, add_group_member},
    {1022, O::None, del_group_member},
    {1023, O::Npc, repair_item},
    {1024, O::Npc, repair_cost},
    {1025, O::None, deal_try},
    {1026, O::None, deal_add_item},
    {1027, O::None, deal_del_item},
    {1028, O::None, deal_cancel},
    {1029, O::None, deal_gold},
    {1030, O::None, deal_end},
    {1031, O::Npc, store},
    {1032, O::Npc, take_back},
    {1033, O::None, mini_map},
    {1034, O::Npc, make_drug},
    {1035, O::None, guild_dialog},
    {1036, O::None, guild_dialog},
    {1037, O::None, guild_members},
    {1038, O::None, guild_add_member},
    {1039, O::None, guild_del_member},
    {1040, O::None, guild_notice},
    {1041, O::None, guild_ranks},
    {1042, O::None, bad_data},
    {1043, O::None, adjust_bonus},
    {1044, O::None, guild_ally},
    {1045, O::None, guild_break_ally},
    {1105, O::None, password},  // the storage password
    {2006, O::None, echo},
    {2007, O::None, echo},
    {3009, O::None, action},  // movement and attacks
    {3010, O::None, action},
    {3011, O::None, action},
    {3012, O::None, action},
    {3013, O::None, action},
    {3014, O::None, action},
    {3015, O::None, action},
    {3016, O::None, action},
    {3017, O::Target, action},  // a spell
    {3018, O::None, action},
    {3019, O::None, action},
    {3024, O::None, action},
    {3025, O::None, action},
    {3030, O::None, say_line},  // a chat line or command
    {3036, O::None, action},
    {3037, O::None, action},
    {3038, O::None, action},
    {3500, O::None, ranking},
    {4004, O::Npc, sell_off},
    {4005, O::Npc, buy_sell_off},
    {4006, O::Npc, buy_sell_off},  // the market list
    {5000, O::None, HeroRequest},  // hero orders: the hero's target is found there
    {5002, O::None, HeroRequest},
    {5006, O::None, HeroRequest},
    {5007, O::None, HeroRequest},
    {5008, O::None, HeroRequest},
    {5009, O::None, HeroRequest},
    {5010, O::None, HeroRequest},
    {5011, O::None, HeroRequest},
    {5012, O::None, HeroRequest},
    {5013, O::None, HeroRequest},
    {5014, O::None, HeroRequest},
    {5023, O::None, HeroRequest},
    {5024, O::None, HeroRequest},
    {5029, O::None, HeroRequest},
    {5031, O::None, HeroRequest},
    {5043, O::None, HeroRequest},
    {5052, O::None, HeroRequest},
    {5055, O::None, HeroRequest},
    {5058, O::None, HeroRequest},
};

// Evaluated at compile time over the whole table. It demands strictly rising numbers because
// find_row searches by halves: a row out of order could be missed, and the second of two equal
// numbers would never be reached. The upper bound is inclusive, so 10000 itself would pass.
constexpr bool rows_sound() {
  for (size_t i = 0; i < std::size(kRequests); ++i) {
    // The first row has no predecessor, hence the test of i before the index i - 1. Equal
    // neighbours fail as well as falling ones: 1006 followed by 1004, or 1004 listed twice, both
    // give false.
    if (i > 0 && kRequests[i - 1].wIdent >= kRequests[i].wIdent) return false;
    // Requests are numbered below the world's own notices.
    if (kRequests[i].wIdent > 10000) return false;
  }
  return true;
}
// A misplaced row stops the build, so the lookup needs no check of the order at run time.
static_assert(rows_sound());

// lower_bound yields the first row whose number is not below the one sought, which need not be a
// match. For 1005 it stops at 1006 and the comparison turns that into null; for 5059 it returns
// the end, which must be tested before the row is read.
const TRequestRow* find_row(uint16_t ident) {
  const auto it = std::lower_bound(std::begin(kRequests), std::end(kRequests), ident,
                                   [](const TRequestRow& r, uint16_t v) { return r.wIdent < v; });
  return it != std::end(kRequests) && it->wIdent == ident ? it : nullptr;
}

// The map must be non-null as well as equal; otherwise an actor and a player who both stand on no
// map would count as sharing one. The null test of the actor comes first because the rest reads
// through it.
bool in_the_players_world(const TPlayObject& p, const TBaseObject* a) {
  return a && !a->boGhost && !a->boDeath && a->PEnvir && a->PEnvir == p.PEnvir;
}

// Callers use this only after the actor was found live, so a stale number does not reach the log.
// The value is printed unsigned: -1 appears as 4294967295.
void log_foreign(const TPlayObject& p, const TProcessMessage& m, int32_t value, const char* wanted) {
  MainOutLimited("object number of another kind", "request " + std::to_string(m.wIdent) + " of " +
                                                     p.sCharName.str() + " refused: " +
                                                     std::to_string(static_cast<uint32_t>(value)) + " names no " + wanted);
}

// The object of the request, or none; refused is set when the request is to do nothing. A
// number that finds nothing, a dead actor or one elsewhere is an actor that left, not logged;
// an actor of another kind than the request wants is a forged number, logged.
TBaseObject* resolve(const TPlayObject& p, const TRequestRow& row, const TProcessMessage& m, bool& refused) {
  // Cleared here so that the outcome does not depend on what the caller left in the flag.
  refused = false;
  // A spell request names its target in N3; the other kinds that name an object do so in N1.
  const int32_t value = row.Object == TRequestObject::Target ? m.nParam3 : m.nParam1;
  // For None the registry is not asked at all, since N1 then holds an ordinary value. The x
  // coordinate of 1001, for example, could otherwise be taken for some actor's number.
  TBaseObject* a = row.Object == TRequestObject::None ? nullptr : ParamActor(value);
  switch (row.Object) {
    // None and Target both leave refused false, so null is a valid result for them and the handler
    // still runs. A spell whose target has left therefore proceeds without one instead of being
    // dropped.
    case TRequestObject::None: return nullptr;
    // A dead player may be a spell's target (a revival).
    case TRequestObject::Target: return a && !a->boGhost && a->PEnvir && a->PEnvir == p.PEnvir ? a : nullptr;
    case TRequestObject::Actor:
      refused = !in_the_players_world(p, a);
      return refused ? nullptr : a;
    case TRequestObject::Known:
      // Death and map are left out on purpose of the kind: a corpse or an actor on another map
      // still resolves, and only a missing actor or a ghost is refused.
      refused = !a || a->boGhost;
      return refused ? nullptr : a;
    case TRequestObject::Player:
      refused = !in_the_players_world(p, a);
      // The kind is looked at only once the first test has passed. That keeps the read of
      // btRaceServer off a null pointer, and keeps an actor that merely died or changed maps from
      // being logged as a wrong kind.
      if (!refused && a->btRaceServer != RC_PLAYOBJECT) {
        log_foreign(p, m, value, "player");
        refused = true;
      }
      return refused ? nullptr : a;
    case TRequestObject::Npc:
      // in_the_players_world would not do here: it demands a shared map, and so would refuse a
      // system NPC, which stands on none.
      refused = !a || a->boGhost || a->boDeath;
      if (!refused && a->btRaceServer != RC_NPC) {
        log_foreign(p, m, value, "NPC");
        refused = true;
      }
      return refused ? nullptr : a;
  }
  // Reached only by a value outside the enumerators, since each case returns. It is refused, so
  // the handler does not run. With no default label, compilers can warn when a new kind lacks its
  // case.
  refused = true;
  return nullptr;
}

}  // namespace

// Callers get a row only if it can be run. A listed number with a null handler gives null here,
// just like an unlisted one, while IsClientRequestIdent still answers true for it.
const TRequestRow* FindRequestHandler(uint16_t wIdent) {
  const TRequestRow* row = find_row(wIdent);
  return row && row->Handler ? row : nullptr;
}

bool IsClientRequestIdent(uint16_t wIdent) { return find_row(wIdent) != nullptr; }

// The row should come from FindRequestHandler, because the handler is called below without a null
// test. Handlers in turn rely on resolve having run first: those of Npc, Player and Known rows
// receive a non-null object.
bool DispatchClientRequest(TPlayObject& PlayObject, const TRequestRow& Row, TProcessMessage& Msg) {
  bool refused = false;
  TBaseObject* object = resolve(PlayObject, Row, Msg, refused);
  // True means the message is used up and the turn goes on; false would end the turn's messages
  // over one stale object number.
  if (refused) return true;
  return Row.Handler(PlayObject, Msg, object);
}
