/*
 * Plays one game client against the server, sending its requests through the scripted gate. The
 * session must be opened first, because the index the gate reports goes into the address of later
 * messages. collect() takes the incoming frames, keeps the client's id, place and step counts
 * current and appends each message to received_. The wait functions run collect() and search
 * received_ from cursor_ onward, so successive waits follow the order of arrival. Walks, turns,
 * hits and spells queue in pending_steps_ until the server's "+GOOD/" or "+FAIL/" settles them.
 */
#include "peers/scripted_client.h"

#include <algorithm>

#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"

namespace peers {

namespace {

// Directions run from 0, which lowers y, through 2, which raises x, 4, which raises y, and 6,
// which lowers x; odd ones are diagonal.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

ScriptedClient::ScriptedClient(ScriptedGate& gate, ScriptedLoginServer& login, ScriptedDBServer& db, Options options)
    : gate_(gate), login_(login), db_(db), options_(std::move(options)) {}

void ScriptedClient::new_character(int32_t gold) { db_.put_character(options_.account, options_.character, gold); }

void ScriptedClient::grant() {
  login_.grant(options_.account, options_.session_no, options_.pay_mode, options_.pay_value, options_.address);
  login_.wait_granted(options_.account, options_.session_no);
}

bool ScriptedClient::connect(int timeout_ms) {
  open_session();
  return gate_.wait_until([this] { return opened(); }, timeout_ms);
}

void ScriptedClient::open_session() {
  // 0 means no index yet. Without the reset, opened() would accept the index of an earlier session
  // at once.
  user_index_ = 0;
  gate_.send_open(options_.socket, options_.gate_session, options_.address);
}

bool ScriptedClient::opened() {
  if (user_index_ > 0) return true;
  const int32_t socket = options_.socket;
  gate_.poll();
  // Takes only the frame for this client's socket, leaving those of other clients on the same
  // gate.
  const std::optional<GateFrame> index =
      gate_.take_frame([socket](const GateFrame& f) { return f.ident == kSessionIndex && f.socket == socket; });
  if (index) user_index_ = index->user_index;
  return user_index_ > 0;
}

void ScriptedClient::certify() {
  gate_.send_text({options_.socket, options_.gate_session, user_index_},
                  certification_text(options_.account, options_.character, options_.session_no,
                                     options_.client_version));
}

std::optional<ClientMessage> ScriptedClient::wait_notice(int timeout_ms) { return wait_for(kSmSendNotice, timeout_ms); }

std::vector<std::string> ScriptedClient::notice_lines() const {
  std::vector<std::string> lines;
  for (const ClientMessage& m : received_) {
    if (m.ident() != kSmSendNotice) continue;
    // Each line ends in a blank and an escape.
    const std::string_view body = m.body;
    // Cuts at each blank-and-escape pair, two characters, hence end + 2. "Hello \x1bBye" gives
    // "Hello" and "Bye"; text after the last pair still counts as a line.
    size_t start = 0;
    for (size_t end; (end = body.find(" \x1b", start)) != std::string_view::npos; start = end + 2)
      lines.emplace_back(body.substr(start, end - start));
    if (start < body.size()) lines.emplace_back(body.substr(start));
  }
  return lines;
}

void ScriptedClient::confirm_notice(int32_t number) {
  gate_.send_message({options_.socket, options_.gate_session, user_index_},
                     MakeDefMsg(kCmLoginNoticeOk, number, 0, 0, 0));
}

bool ScriptedClient::wait_logon(int timeout_ms) {
  // collect() takes the map and position from 51.
  return wait_for(kSmNewMap, timeout_ms) && wait_for(kSmAbility, timeout_ms);
}

// The steps depend on each other: the grant comes before the certification, and the notice must
// arrive before it is confirmed. timeout_ms applies to each wait by itself, so the notice, the new
// map and the ability message may together take three times as long.
bool ScriptedClient::enter(int32_t number, int timeout_ms) {
  grant();
  if (!connect()) return false;
  certify();
  if (!wait_notice(timeout_ms)) return false;
  confirm_notice(number);
  return wait_logon(timeout_ms);
}

// The result has moves set to false, so turn, hit and spell can queue it as a step that changes no
// place.
ScriptedClient::Step ScriptedClient::last_place() const {
  // Where the client stands once the steps sent so far are answered "+GOOD/".
  for (auto it = pending_steps_.rbegin(); it != pending_steps_.rend(); ++it)
    if (it->moves) return {false, it->x, it->y};
  return {false, x_, y_};
}

void ScriptedClient::send_step(uint16_t ident, Step step, uint8_t dir) {
  // Queued in sending order, because collect() matches each answer to the oldest entry.
  pending_steps_.push_back(step);
  // y goes in the upper 16 bits and x in the lower: x 300, y 200 gives 200 * 65536 + 300 =
  // 13107500.
  const uint32_t target = (static_cast<uint32_t>(step.y & 0xFFFF) << 16) | static_cast<uint32_t>(step.x & 0xFFFF);
  gate_.send_message({options_.socket, options_.gate_session, user_index_},
                     MakeDefMsg(ident, static_cast<int32_t>(target), 0, dir, 0));
}

// Starts from the expected place, not the confirmed one, so walks can be sent without waiting.
// From (10, 10), two walks in direction 2 aim at (11, 10) and (12, 10).
void ScriptedClient::walk(uint8_t dir) {
  const Step from = last_place();
  send_step(kCmWalk, {true, from.x + kStepX[dir & 7], from.y + kStepY[dir & 7]}, dir & 7);
}

void ScriptedClient::turn(uint8_t dir) { send_step(kCmTurn, last_place(), dir); }

void ScriptedClient::hit(uint8_t dir) { send_step(kCmHit, last_place(), dir); }

void ScriptedClient::spell(uint16_t magic_id, int32_t x, int32_t y, int32_t target_id) {
  // A spell is answered like a step, so it needs an entry too; without one its answer would settle
  // a later walk.
  pending_steps_.push_back(last_place());
  const auto point = static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
  const auto target = static_cast<uint32_t>(target_id);
  // The target id is split around the magic id: 70000 travels as 4464 in the low half and 1 in the
  // high half.
  gate_.send_message({options_.socket, options_.gate_session, user_index_},
                     MakeDefMsg(kCmSpell, point, static_cast<uint16_t>(target & 0xFFFF), magic_id,
                                static_cast<uint16_t>(target >> 16)));
}

void ScriptedClient::say(std::string_view text, int32_t colour) {
  // A negative colour means plain speech. 0 is a colour like the others and is sent with the first
  // value set to 1.
  const TDefMessage msg = colour < 0 ? MakeDefMsg(kCmSay, 0, 0, 0, 0)
                                     : MakeDefMsg(kCmSay, 1, static_cast<uint16_t>(colour), 0, 0);
  gate_.send_message({options_.socket, options_.gate_session, user_index_}, msg, EncodeString(text));
}

void ScriptedClient::drop_item(int32_t serial, std::string_view name) {
  send(MakeDefMsg(kCmDropItem, serial, 0, 0, 0), EncodeString(name));
}

// Uses the last confirmed place, so a walk still unanswered is not counted.
void ScriptedClient::pick_up() { send(MakeDefMsg(kCmPickUp, x_, static_cast<uint16_t>(y_), 0, 0)); }

void ScriptedClient::take_on(uint8_t slot, int32_t serial, std::string_view name) {
  send(MakeDefMsg(kCmTakeOnItem, serial, slot, 0, 0), EncodeString(name));
}

void ScriptedClient::take_off(uint8_t slot, int32_t serial, std::string_view name) {
  send(MakeDefMsg(kCmTakeOffItem, serial, slot, 0, 0), EncodeString(name));
}

void ScriptedClient::use_item(int32_t serial) { send(MakeDefMsg(kCmEat, serial, 0, 0, 0)); }

void ScriptedClient::drop_gold(int32_t amount) { send(MakeDefMsg(kCmDropGold, amount, 0, 0, 0)); }

void ScriptedClient::deal_try() { send(MakeDefMsg(kCmDealTry, 0, 0, 0, 0)); }

void ScriptedClient::deal_add_item(int32_t serial, std::string_view name) {
  send(MakeDefMsg(kCmDealAddItem, serial, 0, 0, 0), EncodeString(name));
}

void ScriptedClient::deal_gold(int32_t amount) { send(MakeDefMsg(kCmDealChgGold, amount, 0, 0, 0)); }

void ScriptedClient::deal_end() { send(MakeDefMsg(kCmDealEnd, 0, 0, 0, 0)); }

void ScriptedClient::group_mode(bool allow) { send(MakeDefMsg(kCmGroupMode, 0, allow ? 1 : 0, 0, 0)); }

void ScriptedClient::create_group(std::string_view name) {
  send(MakeDefMsg(kCmCreateGroup, 0, 0, 0, 0), EncodeString(name));
}

void ScriptedClient::click(int32_t npc_id) { send(MakeDefMsg(kCmClickNpc, npc_id, 0, 0, 0)); }

void ScriptedClient::choose(int32_t npc_id, std::string_view text) {
  send(MakeDefMsg(kCmMerchantDlgSelect, npc_id, 0, 0, 0), EncodeString(text));
}

namespace {
// The merchant fills the 32-bit field, so the serial is split over two 16-bit ones: 131075 becomes
// 3 and 2.
TDefMessage serial_request(uint16_t ident, int32_t merchant, int32_t serial) {
  const auto s = static_cast<uint32_t>(serial);
  return MakeDefMsg(ident, merchant, static_cast<uint16_t>(s & 0xFFFF), static_cast<uint16_t>(s >> 16), 0);
}
}  // namespace

void ScriptedClient::buy(int32_t merchant, std::string_view name, int32_t serial) {
  send(serial_request(kCmUserBuyItem, merchant, serial), EncodeString(name));
}

void ScriptedClient::sell(int32_t merchant, int32_t serial, std::string_view name) {
  send(serial_request(kCmUserSellItem, merchant, serial), EncodeString(name));
}

void ScriptedClient::repair(int32_t merchant, int32_t serial, std::string_view name) {
  send(serial_request(kCmUserRepairItem, merchant, serial), EncodeString(name));
}

// Name and price form one text, encoded as a whole; the caller joins them.
void ScriptedClient::sell_off(int32_t merchant, int32_t serial, std::string_view name_and_price) {
  send(serial_request(kCmSellOff, merchant, serial), EncodeString(name_and_price));
}

void ScriptedClient::buy_sell_off(int32_t merchant, std::string_view name, int32_t serial) {
  send(serial_request(kCmBuySellOff, merchant, serial), EncodeString(name));
}

void ScriptedClient::query_bag_items() { send(MakeDefMsg(kCmQueryBagItems, 0, 0, 0, 0)); }

void ScriptedClient::query_ranking(uint16_t kind, uint16_t sub_kind, int32_t page) {
  send(MakeDefMsg(kCmQueryRanking, page, kind, sub_kind, 0));
}

void ScriptedClient::password(uint16_t mode, std::string_view text) {
  send(MakeDefMsg(kCmPassword, 0, mode, 0, 0), EncodeString(text));
}

// The body must already be encoded; the callers above pass it through EncodeString.
void ScriptedClient::send(const TDefMessage& msg, std::string_view coded_body) {
  gate_.send_message({options_.socket, options_.gate_session, user_index_}, msg, coded_body);
}

void ScriptedClient::log_out() { gate_.send_close({options_.socket, options_.gate_session, user_index_}); }

void ScriptedClient::send_request(const TDefMessage& msg, std::string_view coded_body) {
  gate_.send_message({options_.socket, options_.gate_session, user_index_}, msg, coded_body);
}

void ScriptedClient::collect() {
  for (GateFrame& f : gate_.take_frames_of(options_.socket)) {
    if (f.ident != kData) continue;
    ClientMessage m;
    m.has_header = f.has_message();
    if (m.has_header) m.msg = f.message();
    m.coded = f.text();
    // Text without a message header is not encoded and is kept as it came.
    m.body = m.has_header ? DeCodeString(m.coded) : m.coded;
    // The answer to a walk says whether the client stands where it stepped.
    if (!m.has_header && !pending_steps_.empty()) {
      const bool good = starts_with(m.body, "+GOOD/");
      if (good || starts_with(m.body, "+FAIL/")) {
        // Answers carry no step number, so the oldest pending step is the one meant. A refused
        // step leaves the place alone but is still removed, which keeps later answers in line.
        const Step step = pending_steps_.front();
        if (good && step.moves) {
          x_ = step.x;
          y_ = step.y;
        }
        ++(good ? steps_good_ : steps_failed_);
        pending_steps_.erase(pending_steps_.begin());
      }
    }
    // A new map: the place is the world's, and the steps still unanswered were taken on the old one.
    if (m.ident() == kSmNewMap) {
      id_ = m.msg.nId;
      map_title_ = m.body;
    }
    if (m.ident() == kSmNewMap || m.ident() == kSmChangeMap) {
      x_ = m.msg.wParam1;
      y_ = m.msg.wParam2;
      // The entries stay, since their answers may still arrive and must be counted, but they no
      // longer move the client.
      for (Step& step : pending_steps_) step.moves = false;
    }
    received_.push_back(std::move(m));
  }
}

std::optional<ClientMessage> ScriptedClient::wait_for(uint16_t ident, int timeout_ms) {
  return wait_for([ident](const ClientMessage& m) { return m.ident() == ident; }, timeout_ms);
}

// A match moves cursor_ just past itself, so messages skipped on the way are out of reach of later
// waits, though they stay in received_. On a time-out nothing is found and cursor_ stays, so
// another wait can search the same messages again.
std::optional<ClientMessage> ScriptedClient::wait_for(const std::function<bool(const ClientMessage&)>& match,
                                                      int timeout_ms) {
  std::optional<ClientMessage> found;
  auto look = [&] {
    collect();
    for (size_t i = cursor_; i < received_.size(); ++i) {
      if (!match(received_[i])) continue;
      // Copied, because received_ may grow and move its elements later.
      found = received_[i];
      cursor_ = i + 1;
      return true;
    }
    return false;
  };
  gate_.wait_until(look, timeout_ms);
  return found;
}

std::optional<ClientMessage> ScriptedClient::wait_text(std::string_view prefix, int timeout_ms) {
  // Looks only at text without a header, such as the answers to steps.
  return wait_for([prefix](const ClientMessage& m) { return !m.has_header && starts_with(m.body, prefix); },
                  timeout_ms);
}

std::optional<ClientMessage> ScriptedClient::wait_system_line(std::string_view prefix, int timeout_ms) {
  return wait_for([prefix](const ClientMessage& m) { return m.ident() == kSmSysMessage && starts_with(m.body, prefix); },
                  timeout_ms);
}

void ScriptedClient::run_for(int ms) {
  gate_.wait_until(
      [this] {
        collect();
        // Never satisfied, so the wait lasts the whole time while collect() keeps the client's
        // state current.
        return false;
      },
      ms);
}

// The cursor is an index into received_, so both are reset together. Id, place, step counts and
// pending steps are kept.
void ScriptedClient::forget() {
  received_.clear();
  cursor_ = 0;
}

// Counts from the start of received_, independent of cursor_; a start past the end gives an empty
// list.
std::vector<uint16_t> ScriptedClient::idents(size_t from) const {
  std::vector<uint16_t> out;
  for (size_t i = from; i < received_.size(); ++i) out.push_back(received_[i].ident());
  return out;
}

// Covers everything collected since the last forget(), including lines a wait has already passed.
std::vector<std::string> ScriptedClient::system_lines() const {
  std::vector<std::string> out;
  for (const ClientMessage& m : received_)
    if (m.ident() == kSmSysMessage) out.push_back(m.body);
  return out;
}

// Does not collect by itself, so it knows only what an earlier wait or run_for() brought in.
bool ScriptedClient::told_to_go() const {
  return std::any_of(received_.begin(), received_.end(),
                     [](const ClientMessage& m) { return m.ident() == kSmOutOfConnection; });
}

}  // namespace peers
