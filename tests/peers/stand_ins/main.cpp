// korvane-stand-ins: the scripted database and login servers, one scripted gate and its clients,
// driven by lines on standard input, for a test written in another language (the browser tests)
// that runs the server beside it. It answers every line with one line on standard output:
//
//   (at start)              ready db=PORT login=PORT
//   gate PORT               gate connected | failed gate
//   links                   links ready | failed links      (the server reached both stand-ins)
//   enter NAME              entered NAME MAP X Y | failed enter NAME STAGE
//   steps NAME KIND DIR...  per step: answer NAME KIND GOOD|FAIL sent=MS at=MS; then steps NAME done
//                           (KIND walk, turn or hit; each sent once the one before is answered)
//   say NAME TEXT           said NAME
//   hear NAME PREFIX        heard NAME TEXT | failed hear NAME   (the next system line that
//                           begins with PREFIX, within a minute; texts in UTF-8)
//   hear-all PREFIX         listening, then heard-all NAME... | failed hear-all NAME...   (every
//                           client in the world waits for the next system line that begins
//                           with PREFIX, within a minute; the names are those that heard it,
//                           or, failing, those that did not. Send what causes the line after
//                           "listening": between lines what came for the clients is dropped)
//   ask NAME WORD TEXT      asked NAME IDENTS LINE | failed ask NAME   (says TEXT, then waits as
//                           hear does for a system line holding WORD, which has no blank;
//                           IDENTS: the idents of what came from the saying up to that line,
//                           comma-separated)
//   logout NAME             left NAME
//   gone NAME               gone NAME | failed gone NAME   (the world told the client to go, at
//                           any time since it entered; waits up to a minute for it)
//   told NAME               told NAME yes|no   (whether the world told the client to go so far)
//   shop NAME MERCHANT      goods NAME LINES LIST | failed shop NAME STAGE [IDENT:ID...]   (clicks
//                           the merchant of that ident, chooses @buy and waits for its goods
//                           list, in UTF-8; a failure lists what came since the click)
//   quit                    bye, and the program ends
//
// Times are milliseconds of a steady clock. A line it does not understand is answered
// "error ..." and changes nothing.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "peers/peer_wait.h"
#include "platform/gbk.h"
#include "peers/scripted_client.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"

namespace {

// The world reads the grant and the certification on different links: the grant goes first.
constexpr int kGrantTravelMs = 1000;
constexpr int kLinksMs = 60000;
constexpr int kEntryMs = 30000;
constexpr int kAnswerMs = 30000;
constexpr int64_t kAliveCheckMs = 10000;
constexpr int64_t kHearMs = 60000;

void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class StandIns {
public:
  StandIns() : gate_([this] { pump(); }) {}

  bool start() {
    db_.keep_log(false);
    if (!db_.start(0) || !login_.listen(0)) return false;
    say("ready db=" + std::to_string(db_.port()) + " login=" + std::to_string(login_.port()));
    return true;
  }

  // One line of standard input; false once it said quit.
  bool run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command.empty()) return true;
    if (command == "quit") {
      for (auto& [name, client] : clients_) client->log_out();
      if (gate_.is_connected()) gate_.run_for(200);
      say("bye");
      return false;
    }
    if (command == "gate") gate(in);
    else if (command == "links") links();
    else if (command == "enter") enter(in);
    else if (command == "steps") steps(in);
    else if (command == "say") chat(in);
    else if (command == "hear") hear(in);
    else if (command == "hear-all") hear_all(in);
    else if (command == "ask") ask(in);
    else if (command == "logout") logout(in);
    else if (command == "gone") gone(in);
    else if (command == "told") told(in);
    else if (command == "shop") shop(in);
    else say("error unknown command " + command);
    return true;
  }

  // Between lines: the sockets are served and what came for the clients is taken.
  void idle() {
    pump();
    if (!gate_.is_connected()) return;
    gate_.poll();
    for (auto& [name, client] : clients_) {
      client->collect();
      note_told(name, *client);
      client->forget();
    }
    idle_gate();
  }

  // Kept across the forgetting of what came: whether the world told the client to go.
  void note_told(const std::string& name, const peers::ScriptedClient& client) {
    if (client.told_to_go()) told_.insert(name);
  }

  void idle_gate() {
    const int64_t now = peers::steady_ms();
    if (now >= next_alive_) {
      next_alive_ = now + kAliveCheckMs;
      gate_.send_alive_check();
    }
  }

  void stop() {
    gate_.close();
    login_.stop();
    db_.stop();
  }

private:
  void pump() {
    login_.poll();
    login_.take_frames();
  }

  void gate(std::istringstream& in) {
    int port = 0;
    if (!(in >> port) || port <= 0 || port > 65535) return say("error gate needs a port");
    const int64_t end = peers::steady_ms() + kLinksMs;
    while (!gate_.connect(port, "127.0.0.1", 1000)) {
      if (peers::steady_ms() > end) return say("failed gate");
      ::usleep(200000);
    }
    gate_port_ = port;
    say("gate connected");
  }

  // The world closes a gate that comes before its start-up is done: a gate it closed is
  // connected again (within the links' time) before a client enters through it.
  bool keep_gate() {
    if (gate_port_ == 0) return false;
    gate_.poll();
    for (const int64_t end = peers::steady_ms() + kLinksMs; !gate_.is_connected();) {
      if (peers::steady_ms() > end) return false;
      if (gate_.connect(gate_port_, "127.0.0.1", 1000)) gate_.run_for(500);
      if (!gate_.is_connected()) ::usleep(200000);
    }
    return true;
  }

  void links() {
    const bool ok = peers::poll_until([this] { pump(); }, [] {},
                                      [this] { return login_.is_connected() && db_.connections() > 0; }, kLinksMs, -1);
    say(ok ? "links ready" : "failed links");
  }

  peers::ScriptedClient* client_of(std::istringstream& in, std::string& name) {
    if (!(in >> name)) return nullptr;
    const auto it = clients_.find(name);
    return it == clients_.end() ? nullptr : it->second.get();
  }

  void enter(std::istringstream& in) {
    std::string name;
    if (!(in >> name) || clients_.count(name)) return say("error enter needs a new name");
    if (!keep_gate()) return say("failed enter " + name + " gate");
    const int n = static_cast<int>(clients_.size()) + 1;
    peers::ScriptedClient::Options o;
    o.account = "acc" + name;
    o.character = name;
    o.session_no = 5000 + n;
    o.socket = 100 + n;
    o.gate_session = static_cast<uint16_t>(n);
    o.address = "10.9.0." + std::to_string(n);
    if (!db_.record(name) && !db_.put_character(o.account, name)) return say("failed enter " + name + " database");
    auto client = std::make_unique<peers::ScriptedClient>(gate_, login_, db_, o);
    client->grant();
    login_.run_for(kGrantTravelMs);
    const char* stage = nullptr;
    if (!client->connect(kEntryMs)) stage = "session";
    if (!stage) {
      client->certify();
      if (!client->wait_notice(kEntryMs)) stage = "notice";
    }
    if (!stage) {
      client->confirm_notice(12345);
      if (!client->wait_logon(kEntryMs)) stage = "logon";
    }
    if (stage) return say("failed enter " + name + " " + stage);
    say("entered " + name + " " + client->map_title() + " " + std::to_string(client->x()) + " " +
        std::to_string(client->y()));
    clients_[name] = std::move(client);
  }

  void steps(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error steps needs a client in the world");
    std::string kind;
    int dir = 0;
    std::vector<std::pair<std::string, int>> plan;
    while (in >> kind >> dir) {
      if ((kind != "walk" && kind != "turn" && kind != "hit") || dir < 0 || dir > 7)
        return say("error steps: walk, turn or hit and a direction 0..7");
      plan.emplace_back(kind, dir);
    }
    c->collect();
    c->forget();
    for (const auto& [k, d] : plan) {
      const int64_t good = c->steps_good(), failed = c->steps_failed();
      const int64_t sent = peers::steady_ms();
      const auto dir8 = static_cast<uint8_t>(d);
      if (k == "walk") c->walk(dir8);
      else if (k == "turn") c->turn(dir8);
      else c->hit(dir8);
      const bool answered = gate_.wait_until(
          [&] {
            c->collect();
            return c->steps_good() + c->steps_failed() > good + failed;
          },
          kAnswerMs);
      if (!answered) return say("failed steps " + name + " " + k);
      say("answer " + name + " " + k + (c->steps_good() > good ? " GOOD" : " FAIL") + " sent=" + std::to_string(sent) +
          " at=" + std::to_string(peers::steady_ms()));
    }
    say("steps " + name + " done");
  }

  void chat(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error say needs a client in the world");
    std::string text;
    std::getline(in >> std::ws, text);
    c->say(text);
    gate_.run_for(50);
    say("said " + name);
  }

  void hear(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error hear needs a client in the world");
    std::string prefix;
    std::getline(in >> std::ws, prefix);
    const std::string gbk = to_gbk(prefix);
    // In slices, so that the gate keeps answering the world's checks while it waits.
    for (const int64_t end = peers::steady_ms() + kHearMs; peers::steady_ms() < end;) {
      if (const auto line = c->wait_system_line(gbk, 1000)) return say("heard " + name + " " + to_utf8(line->body));
      idle_gate();
    }
    say("failed hear " + name);
  }

  void hear_all(std::istringstream& in) {
    if (clients_.empty()) return say("error hear-all needs clients in the world");
    std::string prefix;
    std::getline(in >> std::ws, prefix);
    const std::string gbk = to_gbk(prefix);
    say("listening");
    std::map<std::string, bool> heard;
    for (const auto& [name, client] : clients_) heard[name] = false;
    size_t count = 0;
    for (const int64_t end = peers::steady_ms() + kHearMs; count < heard.size() && peers::steady_ms() < end;) {
      for (auto& [name, done] : heard) {
        if (done || !clients_[name]->wait_system_line(gbk, 100)) continue;
        done = true;
        ++count;
      }
      idle_gate();
    }
    std::string names;
    for (const auto& [name, done] : heard)
      if (done == (count == heard.size())) names += " " + name;
    say((count == heard.size() ? "heard-all" : "failed hear-all") + names);
  }

  // Clicks the merchant, waits for its dialog, chooses "@buy" and waits for the goods list.
  void shop(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error shop needs a client in the world");
    int64_t merchant = 0;
    if (!(in >> merchant)) return say("error shop needs a merchant");
    const auto id = static_cast<int32_t>(merchant);
    const auto from = [id](uint16_t ident) {
      return [id, ident](const peers::ClientMessage& m) { return m.ident() == ident && m.msg.nId == id; };
    };
    c->collect();
    c->forget();
    c->click(id);
    bool dialog = false;
    for (const int64_t end = peers::steady_ms() + kAnswerMs; !dialog && peers::steady_ms() < end;) {
      dialog = c->wait_for(from(peers::kSmMerchantSay), 1000).has_value();
      if (!dialog) idle_gate();
    }
    if (!dialog) return say("failed shop " + name + " dialog");
    c->choose(id, "@buy");
    for (const int64_t end = peers::steady_ms() + kAnswerMs; peers::steady_ms() < end;) {
      if (const auto goods = c->wait_for(from(peers::kSmGoodsList), 1000))
        return say("goods " + name + " " + std::to_string(goods->msg.wParam1) + " " + to_utf8(goods->body));
      idle_gate();
    }
    std::string idents;
    for (const peers::ClientMessage& m : c->received()) idents += " " + std::to_string(m.ident()) + ":" + std::to_string(m.msg.nId);
    say("failed shop " + name + " goods" + idents);
  }

  void ask(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error ask needs a client in the world");
    std::string prefix, text;
    in >> prefix;
    std::getline(in >> std::ws, text);
    if (prefix.empty() || text.empty()) return say("error ask needs a prefix and a text");
    const std::string gbk = to_gbk(prefix);
    c->collect();
    c->forget();
    c->say(text);
    for (const int64_t end = peers::steady_ms() + kHearMs; peers::steady_ms() < end;) {
      const auto line = c->wait_for(
          [&](const peers::ClientMessage& m) {
            return m.ident() == peers::kSmSysMessage && m.body.find(gbk) != std::string::npos;
          },
          1000);
      if (line) {
        std::string idents;
        for (const peers::ClientMessage& m : c->received()) {
          idents += (idents.empty() ? "" : ",") + std::to_string(m.ident());
          if (m.ident() == line->ident() && m.body == line->body) break;
        }
        return say("asked " + name + " " + idents + " " + to_utf8(line->body));
      }
      idle_gate();
    }
    say("failed ask " + name);
  }

  void logout(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error logout needs a client in the world");
    c->log_out();
    gate_.run_for(50);
    clients_.erase(name);
    say("left " + name);
  }

  void gone(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error gone needs a client in the world");
    for (const int64_t end = peers::steady_ms() + kHearMs; peers::steady_ms() < end;) {
      c->run_for(100);
      note_told(name, *c);
      if (told_.count(name)) return say("gone " + name);
      idle_gate();
    }
    say("failed gone " + name);
  }

  void told(std::istringstream& in) {
    std::string name;
    peers::ScriptedClient* c = client_of(in, name);
    if (!c) return say("error told needs a client in the world");
    c->collect();
    note_told(name, *c);
    say("told " + name + (told_.count(name) ? " yes" : " no"));
  }

  peers::ScriptedDBServer db_;
  peers::ScriptedLoginServer login_;
  peers::ScriptedGate gate_;
  int gate_port_ = 0;
  std::map<std::string, std::unique_ptr<peers::ScriptedClient>> clients_;
  std::set<std::string> told_;  // the clients the world told to go
  int64_t next_alive_ = 0;
};

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  StandIns stand_ins;
  if (!stand_ins.start()) {
    say("failed start");
    return 1;
  }
  std::string pending;
  for (;;) {
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 5) > 0) {
      char buf[4096];
      const ssize_t n = ::read(0, buf, sizeof buf);
      if (n <= 0) break;  // the test went away
      pending.append(buf, static_cast<size_t>(n));
      size_t at;
      bool go_on = true;
      while (go_on && (at = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, at);
        pending.erase(0, at + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        go_on = stand_ins.run(line);
      }
      if (!go_on) break;
    }
    stand_ins.idle();
  }
  stand_ins.stop();
  return 0;
}
