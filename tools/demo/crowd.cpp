#include "crowd.h"

#include <algorithm>
#include <set>

#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"

namespace {

// How far from the place it entered at a player walks (in cells, either way): the town square
// around the start point.
constexpr int kHomeRadius = 5;
// Between the login server's grant and the certification that names it: the world reads the two
// on different links, and a certification read before its grant is refused.
constexpr int64_t kGrantTravelMs = 1000;
// A login that has not entered the world by then is given up.
constexpr int64_t kEntryTimeOutMs = 60000;
// A step the world has not answered in this time: the player logs out and comes back.
constexpr int64_t kAnswerTimeOutMs = 30000;
// From an answer to the next step: above the world's walk, turn and attack intervals.
constexpr int64_t kPaceLowMs = 1000, kPaceHighMs = 1400;
// Away before logging in again: after a stay in the world, and after a login that failed.
constexpr int64_t kAwayLowMs = 5000, kAwayHighMs = 15000;
constexpr int64_t kRetryLowMs = 2000, kRetryHighMs = 5000;
// The most a player that left waits for its save before it logs in again.
constexpr int64_t kSaveWaitMs = 30000;
// The logins of the first round are spread over this much time per player.
constexpr int64_t kFirstLoginSpreadMs = 150;

constexpr uint16_t kSmNewMap = peers::kSmNewMap, kSmAbility = peers::kSmAbility,
                   kSmSendNotice = peers::kSmSendNotice, kSmOutOfConnection = peers::kSmOutOfConnection;

constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

int sign(int32_t v) { return (v > 0) - (v < 0); }

// The direction of one step from (x, y) toward (to_x, to_y).
uint8_t toward(int32_t x, int32_t y, int32_t to_x, int32_t to_y) {
  const int dx = sign(to_x - x), dy = sign(to_y - y);
  for (uint8_t d = 0; d < 8; ++d)
    if (kStepX[d] == dx && kStepY[d] == dy) return d;
  return 0;
}

}  // namespace

struct Crowd::Player {
  enum class State { Away, Opening, Entering, Living };
  int index = 0;
  std::string account, character;
  State state = State::Away;
  std::unique_ptr<peers::ScriptedClient> client;
  int64_t due = -1;      // Away: when to log in (-1: not planned yet); Living: the next step
  int64_t deadline = 0;  // Opening, Entering: when to give up; Living: when to log out
  int64_t granted_at = 0;
  bool confirmed = false, mapped = false;
  std::string home_map;
  int32_t home_x = 0, home_y = 0;
  bool awaiting_answer = false;
  int64_t step_sent = 0;
  int64_t good_seen = 0, failed_seen = 0;
  bool awaiting_save = false;
  int64_t saves_before = 0;
  int64_t left_at = 0;
  bool entered_once = false;
};

Crowd::Crowd(peers::ScriptedGate& gate, peers::ScriptedLoginServer& login, peers::ScriptedDBServer& db, int players,
             int64_t stay_ms, uint32_t seed)
    : gate_(gate), login_(login), db_(db), stay_ms_(std::max<int64_t>(stay_ms, 2)), rng_(seed) {
  counts_.players = players;
  // Session numbers of an earlier run may still be granted in a login server that outlived it.
  next_session_ = static_cast<int32_t>(1000 + rng_() % 1000000);
  for (int i = 1; i <= players; ++i) {
    auto p = std::make_unique<Player>();
    p->index = i;
    p->account = account_of(i);
    p->character = character_of(i);
    players_.push_back(std::move(p));
  }
}

Crowd::~Crowd() = default;

std::string Crowd::account_of(int i) { return "demo" + std::to_string(i); }
std::string Crowd::character_of(int i) { return "Demo" + std::to_string(i); }

int Crowd::create_characters() {
  int created = 0;
  for (const auto& p : players_) {
    if (db_.record(p->character)) continue;
    if (!db_.put_character(p->account, p->character)) return -1;
    ++created;
  }
  return created;
}

int64_t Crowd::between(int64_t low, int64_t high) {
  return low + static_cast<int64_t>(rng_() % static_cast<uint32_t>(high - low + 1));
}

void Crowd::begin_login(Player& p, int64_t now) {
  peers::ScriptedClient::Options o;
  o.account = p.account;
  o.character = p.character;
  o.session_no = next_session_++;
  o.socket = next_socket_++;
  o.gate_session = static_cast<uint16_t>(p.index);
  o.address = "10.70." + std::to_string(p.index / 250) + "." + std::to_string(p.index % 250 + 1);
  p.client = std::make_unique<peers::ScriptedClient>(gate_, login_, db_, o);
  p.client->grant();
  p.client->open_session();
  p.granted_at = now;
  p.deadline = now + kEntryTimeOutMs;
  p.confirmed = p.mapped = false;
  p.awaiting_answer = false;
  p.good_seen = p.failed_seen = 0;
  p.state = Player::State::Opening;
}

void Crowd::watch_entry(Player& p, int64_t now) {
  if (p.state == Player::State::Opening) {
    if (p.client->opened() && now - p.granted_at >= kGrantTravelMs) {
      p.client->certify();
      p.state = Player::State::Entering;
    } else if (now > p.deadline) {
      ++counts_.refused;
      log_out(p, now, false);
    }
    return;
  }
  p.client->collect();
  bool entered = false, sent_away = false;
  for (const peers::ClientMessage& m : p.client->received()) {
    switch (m.ident()) {
      case kSmSendNotice:
        if (!p.confirmed) p.client->confirm_notice(static_cast<int32_t>(rng_() % 100000));
        p.confirmed = true;
        break;
      case kSmNewMap: p.mapped = true; break;
      case kSmAbility: entered = entered || p.mapped; break;
      case kSmOutOfConnection: sent_away = true; break;
      default: break;
    }
  }
  p.client->forget();
  if (sent_away || (!entered && now > p.deadline)) {
    ++counts_.refused;
    log_out(p, now, false);
    return;
  }
  if (!entered) return;
  ++counts_.logins;
  if (!p.entered_once) ++counts_.entered_characters;
  p.entered_once = true;
  p.state = Player::State::Living;
  p.home_map = p.client->map_title();
  p.home_x = p.client->x();
  p.home_y = p.client->y();
  p.due = now + between(kPaceLowMs, kPaceHighMs);
  p.deadline = now + between(stay_ms_ / 2, stay_ms_ * 3 / 2);
  if (leaving_) log_out(p, now, true);
}

void Crowd::live(Player& p, int64_t now) {
  p.client->collect();
  bool sent_away = false;
  for (const peers::ClientMessage& m : p.client->received()) sent_away = sent_away || m.ident() == kSmOutOfConnection;
  p.client->forget();
  if (sent_away) {
    ++counts_.refused;
    log_out(p, now, true);
    return;
  }
  if (p.client->steps_pending() > 0) {
    if (now - p.step_sent > kAnswerTimeOutMs) log_out(p, now, true);
    return;
  }
  if (p.awaiting_answer) {
    p.awaiting_answer = false;
    p.due = now + between(kPaceLowMs, kPaceHighMs);
  }
  if (leaving_ || now >= p.deadline) {
    log_out(p, now, true);
    return;
  }
  if (now < p.due) return;
  act(p);
  p.awaiting_answer = true;
  p.step_sent = now;
}

void Crowd::act(Player& p) {
  peers::ScriptedClient& c = *p.client;
  // A map link took the player elsewhere: that is its home now.
  if (c.map_title() != p.home_map) {
    p.home_map = c.map_title();
    p.home_x = c.x();
    p.home_y = c.y();
  }
  const uint32_t roll = rng_() % 10;
  uint8_t dir = static_cast<uint8_t>(rng_() % 8);
  if (roll < 6) {
    const int32_t x = c.x() + kStepX[dir], y = c.y() + kStepY[dir];
    if (std::abs(x - p.home_x) > kHomeRadius || std::abs(y - p.home_y) > kHomeRadius)
      dir = toward(c.x(), c.y(), p.home_x, p.home_y);
    c.walk(dir);
  } else if (roll < 8) {
    c.turn(dir);
  } else {
    c.hit(dir);
  }
}

void Crowd::log_out(Player& p, int64_t now, bool was_in_world) {
  if (p.client) {
    counts_.steps_good += p.client->steps_good() - p.good_seen;
    counts_.steps_failed += p.client->steps_failed() - p.failed_seen;
    if (gate_.is_connected()) p.client->log_out();
    p.client.reset();
  }
  if (was_in_world) {
    p.awaiting_save = true;
    p.saves_before = db_.saves_stored(p.character);
  }
  p.left_at = now;
  p.state = Player::State::Away;
  p.due = now + (was_in_world ? between(kAwayLowMs, kAwayHighMs) : between(kRetryLowMs, kRetryHighMs));
}

void Crowd::step(int64_t now) {
  for (size_t i = 0; i < players_.size(); ++i) {
    Player& p = *players_[i];
    if (p.awaiting_save && db_.saves_stored(p.character) > p.saves_before) p.awaiting_save = false;
    switch (p.state) {
      case Player::State::Away:
        if (leaving_ || !gate_.is_connected()) break;
        if (p.due < 0) p.due = now + static_cast<int64_t>(i) * kFirstLoginSpreadMs;
        if (now >= p.due && (!p.awaiting_save || now - p.left_at > kSaveWaitMs)) begin_login(p, now);
        break;
      case Player::State::Opening:
      case Player::State::Entering: watch_entry(p, now); break;
      case Player::State::Living: live(p, now); break;
    }
    if (p.client) {
      counts_.steps_good += p.client->steps_good() - p.good_seen;
      counts_.steps_failed += p.client->steps_failed() - p.failed_seen;
      p.good_seen = p.client->steps_good();
      p.failed_seen = p.client->steps_failed();
    }
  }
  drop_stray_frames();
}

void Crowd::leave_all(int64_t now) {
  leaving_ = true;
  for (const auto& p : players_)
    if (p->state == Player::State::Living) log_out(*p, now, true);
}

bool Crowd::settled() const {
  return std::all_of(players_.begin(), players_.end(),
                     [](const auto& p) { return p->state == Player::State::Away; });
}

bool Crowd::all_saved() const {
  return std::none_of(players_.begin(), players_.end(), [this](const auto& p) {
    return p->awaiting_save && db_.saves_stored(p->character) <= p->saves_before;
  });
}

void Crowd::gate_lost(int64_t now) {
  for (const auto& p : players_) {
    if (p->state == Player::State::Away) continue;
    // The world saves those it held when their gate goes.
    log_out(*p, now, p->state == Player::State::Living);
  }
}

void Crowd::drop_stray_frames() {
  std::set<int32_t> sockets;
  for (const auto& p : players_)
    if (p->client) sockets.insert(p->client->options().socket);
  gate_.drop_frames([&](const peers::GateFrame& f) { return sockets.count(f.socket) == 0; });
}

CrowdCounts Crowd::counts() const {
  CrowdCounts c = counts_;
  c.in_world = static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                              [](const auto& p) { return p->state == Player::State::Living; }));
  c.saves = db_.saves_stored();
  return c;
}
