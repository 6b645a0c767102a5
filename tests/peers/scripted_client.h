#pragma once
// A scripted game client on top of the scripted gate, login server and database server, with
// the steps a player takes so that a test reads like a story:
//
//   ScriptedClient hero(gate, login, db, {.account = "acc", .character = "Hero"});
//   hero.new_character();
//   hero.grant();
//   hero.connect();
//   hero.certify();
//   hero.wait_notice();
//   hero.confirm_notice(12345);
//   hero.wait_logon();        // 51 (map and position) and 52 (abilities)
//   hero.walk(kDirRight);
//   hero.hit(kDirUp);
//   hero.say("hello");
//   hero.log_out();
//
// Every message the world sends to the client's socket is kept, in order, with its header and
// decoded body (received()); the waits look through what came since the client last looked and
// pump the server through the gate's pump while they wait. Several clients may share one gate:
// each takes only the frames of its own socket.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/codec.h"

namespace peers {

class ScriptedGate;
class ScriptedLoginServer;
class ScriptedDBServer;

// The protocol numbers a client speaks.
enum ClientIdent : uint16_t {
  // Sent by the world.
  kSmTurn = 10,            // an actor in view (its appearance and name)
  kSmWalk = 11,            // an actor stepped
  kSmStruck = 31,          // an actor struck: its HP, its maximum and the damage
  kSmDeath = 32,           // an actor in view died (34: it died just now)
  kSmNowDeath = 34,
  kSmFeatureChanged = 41,
  kSmUserName = 42,
  kSmWinExp = 44,          // experience gained: nId the whole experience, w1 and w2 the gain
  kSmDayChanging = 46,
  kSmLogon = 50,           // the player's own appearance
  kSmNewMap = 51,          // the map and position the player is on
  kSmAbility = 52,
  kSmHealthSpellChanged = 53,
  kSmMapDescription = 54,
  kSmGameGoldName = 55,
  kSmSysMessage = 100,
  kSmAddItem = 200,        // a bag item came: its coded client record
  kSmBagItems = 201,       // the bag: each coded client record and "/", w3 the count
  kSmAddMagic = 210,       // a magic learned: its coded client record
  kSmDropItemOk = 600,     // a drop done: nId the serial
  kSmDropItemFail = 601,
  kSmItemShow = 610,       // an item or gold pile in view: nId it, w1 x, w2 y
  kSmItemHide = 611,       // it left the floor
  kSmTakeOnOk = 615,
  kSmTakeOnFail = 616,     // nId the code of the refusal
  kSmTakeOffOk = 619,
  kSmTakeOffFail = 620,
  kSmChangeMap = 634,      // a move: w1 x, w2 y, the map's file name
  kSmEatOk = 635,          // a bag item used
  kSmEatFail = 636,
  kSmMerchantSay = 643,    // an NPC's dialog: nId the NPC, the coded "name/text"
  kSmGoldChanged = 653,    // nId the gold
  kSmGroupModeChanged = 659,  // w1 whether the player allows groups
  kSmCreateGroupOk = 660,
  kSmGroupCancel = 666,
  kSmGroupMembers = 667,   // the members' names, each followed by "/"
  kSmDealMenu = 673,       // a trade opened: the partner's name
  kSmDealAddItemOk = 675,
  kSmDealRemoteAddItem = 682,  // nId the partner, the item's coded client record
  kSmDealChgGoldOk = 684,  // nId the offer
  kSmDealRemoteChgGold = 686,  // nId the partner's offer
  kSmDealSuccess = 687,
  kSmUseItems = 621,
  kSmMagics = 211,
  kSmChangeLight = 654,
  kSmCharStatusChanged = 657,
  kSmSendNotice = 658,
  kSmAreaState = 708,
  kSmSubAbility = 752,
  kSmAdjustBonus = 811,
  kSmServerConfig = 1106,
  kSmGoodsList = 645,      // a merchant's goods: nId the merchant, w1 the lines, the coded list
  kSmSellOk = 648,         // nId the gold afterwards
  kSmBuyOk = 650,          // nId the gold afterwards, w1 and w2 the serial asked for
  kSmBuyFail = 651,        // nId the code
  kSmRepairOk = 669,       // nId the gold, w1 the durability, w2 the maximum
  kSmRepairFail = 670,
  kSmRanking = 2500,       // the ranking window: nId the kind (-1 unranked), w1 the page
  kSmPasswordPrompt = 3030,  // the client asks for a password line
  kSmClientConf = 20002,
  kSmBuildGuildOk = 762,   // a guild founded at the guild official
  kSmBuildGuildFail = 763,  // nId the code
  kSmMenuOk = 767,         // an official's or merchant's message box: the coded text
  kSmSellOffOk = 20006,    // a market offer taken
  kSmSellOffFail = 20007,  // nId the code
  kSmSellOffBuyOk = 20010,  // a market purchase: nId the game gold afterwards
  kSmSellOffBuyFail = 20011,  // nId the code
  kSmOutOfConnection = 528,
  // Sent by the client.
  kCmQueryBagItems = 81,
  kCmDropItem = 1000,      // nId the serial, the coded name
  kCmPickUp = 1001,        // nId x, w1 y
  kCmTakeOnItem = 1003,    // nId the serial, w1 the slot, the coded name
  kCmTakeOffItem = 1004,
  kCmEat = 1006,           // nId the serial
  kCmClickNpc = 1010,      // nId the NPC
  kCmMerchantDlgSelect = 1011,  // nId the NPC, the coded label (and CR and a typed text)
  kCmDropGold = 1016,      // nId the amount
  kCmLoginNoticeOk = 1018,
  kCmGroupMode = 1019,     // w1 not 0 allows groups
  kCmCreateGroup = 1020,   // the coded name
  kCmUserSellItem = 1013,  // nId the merchant, w1 and w2 the serial, the coded name
  kCmUserBuyItem = 1014,   // nId the merchant, w1 and w2 the serial, the coded name
  kCmUserRepairItem = 1023,  // nId the merchant, w1 and w2 the serial, the coded name
  kCmDealTry = 1025,
  kCmDealAddItem = 1026,   // nId the serial, the coded name
  kCmDealChgGold = 1029,   // nId the amount
  kCmDealEnd = 1030,
  kCmAdjustBonus = 1043,   // ten int16 coded as a buffer; nId the points left
  kCmPassword = 1105,      // w1 0 (ask for the unlock) or the line typed, the coded text
  kCmQueryRanking = 3500,  // nId the page (-1 the own place), w1 the kind, w2 the sub-kind
  kCmTurn = 3010,
  kCmWalk = 3011,
  kCmHit = 3014,
  kCmSpell = 3017,
  kCmSay = 3030,
  kCmSellOff = 4004,       // nId the merchant, w1 and w2 the serial, the coded "name/price"
  kCmBuySellOff = 4005,    // nId the merchant, w1 and w2 the serial, the coded name
};

// Directions, 0 toward smaller y and then clockwise.
enum ClientDir : uint8_t {
  kDirUp = 0,
  kDirUpRight = 1,
  kDirRight = 2,
  kDirDownRight = 3,
  kDirDown = 4,
  kDirDownLeft = 5,
  kDirLeft = 6,
  kDirUpLeft = 7,
};

// One thing the world sent to the client: a message (header and body) or a raw text line.
struct ClientMessage {
  bool has_header = false;
  TDefMessage msg;     // zero without a header
  std::string coded;   // the body as it came
  std::string body;    // the body decoded as text
  uint16_t ident() const { return has_header ? msg.wIdent : 0; }
};

class ScriptedClient {
public:
  struct Options {
    std::string account = "acc";
    std::string character = "Hero";
    int32_t session_no = 12345;
    int32_t socket = 7;
    uint16_t gate_session = 3;
    std::string address = "192.168.1.20";
    // Above 100,000,000 the world takes the client for one of the newer kind (long records).
    int32_t client_version = 120080101;
    int32_t pay_mode = 0;
    int32_t pay_value = 0;
  };

  ScriptedClient(ScriptedGate& gate, ScriptedLoginServer& login, ScriptedDBServer& db, Options options);
  ScriptedClient(const ScriptedClient&) = delete;
  ScriptedClient& operator=(const ScriptedClient&) = delete;

  const Options& options() const { return options_; }

  // --- The story ---
  // A character of the account in the database that has never been in the world.
  void new_character(int32_t gold = 0);
  // The login server grants the client's session, and the world's link reads it (see
  // ScriptedLoginServer::wait_granted).
  void grant();
  // Opens the client's session on the gate; true when the world answered with its index.
  bool connect(int timeout_ms = 5000);
  // The same in two halves, for a caller that does not wait: the open goes to the gate, and
  // opened() says (without waiting) whether the world's index has come.
  void open_session();
  bool opened();
  // The client's first text: account, character, session number and version.
  void certify();
  // The login notice (658); its lines are the decoded body cut at each blank and escape.
  std::optional<ClientMessage> wait_notice(int timeout_ms = 5000);
  std::vector<std::string> notice_lines() const;
  // Confirms the notice with a number of the client's choice (1018).
  void confirm_notice(int32_t number);
  // 51 and then 52; the map and position of 51 become the client's own. False when either did
  // not come.
  bool wait_logon(int timeout_ms = 5000);
  // All of it: grant, connect, certify, the notice confirmed with the number, 51 and 52.
  bool enter(int32_t number = 12345, int timeout_ms = 5000);
  // One step from the client's position (3011); the position moves on when the world answers
  // "+GOOD/".
  void walk(uint8_t dir);
  // A turn on the client's cell (3010); answered "+GOOD/" or "+FAIL/".
  void turn(uint8_t dir);
  // An attack from the client's cell in the direction (3014); answered "+GOOD/" or "+FAIL/".
  void hit(uint8_t dir);
  // A spell of a learned magic at a point, aimed at an actor (its id; 0 for none) (3017);
  // answered "+GOOD/" or "+FAIL/" like a step.
  void spell(uint16_t magic_id, int32_t x, int32_t y, int32_t target_id = 0);
  // Steps (walks, turns, attacks, spells) sent and not answered yet; answered "+GOOD/" and "+FAIL/" so
  // far. The answers come in the order of the steps.
  size_t steps_pending() const { return pending_steps_.size(); }
  int64_t steps_good() const { return steps_good_; }
  int64_t steps_failed() const { return steps_failed_; }
  // A chat line (3030); a colour of 0 or more is the client's chosen colour of its speech.
  void say(std::string_view text, int32_t colour = -1);
  // The requests on the client's own items, by serial and shown name: a drop (1000), a pick-up
  // on the client's cell (1001), putting on into a worn slot (1003), taking off (1004), a use
  // (1006), and a drop of gold (1016).
  void drop_item(int32_t serial, std::string_view name);
  void pick_up();
  void take_on(uint8_t slot, int32_t serial, std::string_view name);
  void take_off(uint8_t slot, int32_t serial, std::string_view name);
  void use_item(int32_t serial);
  void drop_gold(int32_t amount);
  // The face-to-face trade with the player in front (1025), an item and an amount of gold
  // offered, the confirmation; the group mode (1019) and a group with a named player (1020).
  void deal_try();
  void deal_add_item(int32_t serial, std::string_view name);
  void deal_gold(int32_t amount);
  void deal_end();
  void group_mode(bool allow);
  void create_group(std::string_view name);
  // A click on an NPC by its actor id (1010), and a choice in its dialog (1011): a label, or a
  // label, a carriage return and a typed text.
  void click(int32_t npc_id);
  void choose(int32_t npc_id, std::string_view text);
  // At a merchant: buying (1014: the shown name and, for items that differ, the serial), selling
  // and repairing a bag item (1013, 1023).
  void buy(int32_t merchant, std::string_view name, int32_t serial);
  void sell(int32_t merchant, int32_t serial, std::string_view name);
  void repair(int32_t merchant, int32_t serial, std::string_view name);
  // On the player market: offering a bag item ("name/price", 4004) and buying an offer (4005).
  void sell_off(int32_t merchant, int32_t serial, std::string_view name_and_price);
  void buy_sell_off(int32_t merchant, std::string_view name, int32_t serial);
  // The bag list (81), a ranking page of a kind (3500) and a password line (1105).
  void query_bag_items();
  void query_ranking(uint16_t kind, uint16_t sub_kind, int32_t page);
  void password(uint16_t mode, std::string_view text);
  // Any message of the client's choice, with a coded body or none (a forged or broken request).
  void send(const TDefMessage& msg, std::string_view coded_body = {});
  // The client goes: its gate closes the session.
  void log_out();
  // Any request, with a body already coded as the client codes it (empty: none).
  void send_request(const TDefMessage& msg, std::string_view coded_body = {});

  // --- What came ---
  // Takes whatever arrived for the socket into the received list.
  void collect();
  // The first message of that ident received since the last wait that matched; it and the
  // messages before it are passed over by the next wait.
  std::optional<ClientMessage> wait_for(uint16_t ident, int timeout_ms = 5000);
  std::optional<ClientMessage> wait_for(const std::function<bool(const ClientMessage&)>& match,
                                        int timeout_ms = 5000);
  // A raw text line (no header) that begins with the prefix, such as "+GOOD/".
  std::optional<ClientMessage> wait_text(std::string_view prefix, int timeout_ms = 5000);
  // A system line (100) whose text (GBK) begins with the prefix.
  std::optional<ClientMessage> wait_system_line(std::string_view prefix, int timeout_ms = 5000);
  // Pumps for about the given time, collecting.
  void run_for(int ms);
  // Everything received, in order.
  const std::vector<ClientMessage>& received() const { return received_; }
  // Forgets everything received so far (a long run looks at each message once).
  void forget();
  // The idents of everything received from the given index on (raw lines as 0).
  std::vector<uint16_t> idents(size_t from = 0) const;
  // The decoded texts of the system lines received (100).
  std::vector<std::string> system_lines() const;
  // Whether the world told the client to go (528).
  bool told_to_go() const;

  // --- The client's own view ---
  // The map and position of the last 51 (at logon and at every change of map) or 634 (a move),
  // moved on by the steps answered "+GOOD/".
  std::string map_title() const { return map_title_; }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  int32_t id() const { return id_; }  // the actor id of 51
  int32_t user_index() const { return user_index_; }

private:
  ScriptedGate& gate_;
  ScriptedLoginServer& login_;
  ScriptedDBServer& db_;
  Options options_;
  int32_t user_index_ = 0;
  std::vector<ClientMessage> received_;
  size_t cursor_ = 0;  // where the next wait starts looking
  std::string map_title_;
  int32_t x_ = 0, y_ = 0, id_ = 0;
  struct Step {
    bool moves;  // a walk: its answer moves the client
    int32_t x, y;
  };
  Step last_place() const;
  void send_step(uint16_t ident, Step step, uint8_t dir);
  std::vector<Step> pending_steps_;  // the steps not yet answered, oldest first
  int64_t steps_good_ = 0, steps_failed_ = 0;
};

}  // namespace peers
