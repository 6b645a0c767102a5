#pragma once
// The world engine with what player entry and exit reach: maps of this server and of another,
// the magic table, the database thread (suspended, so that its queues stay where the test sees
// them), a gate link that records what the engine asks of it, and stand-ins for the guilds,
// castles, heroes and NPCs above the engine that record their calls.
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "actors/world_fixture.h"
#include "data/game_data.h"
#include "data/start_points.h"
#include "engine/entry_rules.h"
#include "engine/user_engine.h"
#include "gate/run_socket_stub.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "platform/event_loop.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"

struct GateCall {
  std::string what;  // "bind", "kick", "close" (by session index) or "close-socket"
  int gate = 0;
  int32_t socket = 0;
  int32_t gate_session = 0;
  friend bool operator==(const GateCall&, const GateCall&) = default;
};

class RecordingGate : public RunSocketStub {
public:
  bool BindSessionPlayer(int gate, int32_t socket, int32_t gate_session, ObjectId) override {
    calls.push_back({"bind", gate, socket, gate_session});
    return sessions_open;
  }
  void SendKickToGate(int gate, int32_t socket, int32_t gate_session) override {
    calls.push_back({"kick", gate, socket, gate_session});
  }
  void CloseUserSession(int gate, int32_t socket, int32_t gate_session) override {
    calls.push_back({"close", gate, socket, gate_session});
  }
  void CloseUser(int gate, int32_t socket) override { calls.push_back({"close-socket", gate, socket, 0}); }

  bool sessions_open = true;
  std::vector<GateCall> calls;
};

// A hero companion as the rules make it.
struct TestHero : TAnimalObject {
  TestHero() { btRaceServer = RC_HEROOBJECT; }
};

class RecordingRules : public TEntryRules {
public:
  TBaseObject* MakeHero(TPlayObject& owner, const THumanRcd& record) override {
    if (!make_heroes) return nullptr;
    auto hero = std::make_unique<TestHero>();
    hero->sCharName = record.sCharName.view();
    hero->nCurrX = owner.nCurrX + 1;
    hero->nCurrY = owner.nCurrY;
    hero->btDirection = 6;
    heroes.push_back(std::move(hero));
    return heroes.back().get();
  }
  void HeroLogin(TBaseObject& hero) override { logins.push_back(hero.sCharName.str()); }
  uint8_t HeroMode(const TBaseObject&) override { return hero_mode; }
  bool FillHeroRecord(TBaseObject& hero, THumanRcd& record) override {
    if (!fill_heroes) return false;
    record.btHeroMark = 1;
    record.sCharName = hero.sCharName.view();
    return true;
  }
  void RunFunctionLabel(TPlayObject& player, std::string_view label) override {
    labels.push_back(player.sCharName.str() + " " + std::string(label));
  }
  std::string LineVariableText(TPlayObject& player, std::string_view line) override {
    std::string out(line);
    const size_t at = out.find("<$USERNAME>");
    if (at != std::string::npos) out.replace(at, 11, player.sCharName.str());
    return out;
  }
  bool InCastleWarArea(const TPlayObject&) override { return in_war_area; }
  bool GuildOwnsCastle(const TPlayObject&) override { return owns_castle; }
  bool GuildCastleHome(const TPlayObject&, std::string_view map, bool at_war, TMapPoint& home) override {
    if (!owns_castle || (at_war && !castle_at_war)) return false;
    if (!map.empty() && map != castle_home.sMapName) return false;
    home = castle_home;
    return true;
  }

  bool make_heroes = true, fill_heroes = true;
  uint8_t hero_mode = 0;
  bool in_war_area = false, owns_castle = false, castle_at_war = false;
  TMapPoint castle_home;
  std::vector<std::unique_ptr<TestHero>> heroes;
  std::vector<std::string> logins;
  std::vector<std::string> labels;
};

class EntryTest : public WorldTest {
protected:
  EntryTest() {
    LogShowExceptionMsg = true;
    previous_data_ = GameData;
    GameData = &data;
    for (uint16_t id : {1, 2, 3}) {
      auto m = std::make_unique<TMagic>();
      m->MagId = id;
      data.MagicList.push_back(std::move(m));
    }
    town = add_map("town");
    arena = add_map("arena");
    arena->boFIGHT3 = 1;
    add_map("red");
    add_map("far", 50, 50, 1);
    Config.sHomeMap = "town";
    Config.nHomeX = 10;
    Config.nHomeY = 10;
    Config.sRedDieHomeMap = "red";
    Config.nRedDieHomeX = 30;
    Config.nRedDieHomeY = 31;
    ServerIndex = 0;
    Config.boShowPreFixMsg = false;  // system lines as the engine wrote them
    UserEngine = new TUserEngine;
    FrontEngine = &front;
    RunSocket = &gates;
    SetEntryRules(&rules);
  }

  ~EntryTest() override {
    SetEntryRules(nullptr);
    front.Terminate();
    delete UserEngine;
    UserEngine = nullptr;
    FrontEngine = nullptr;
    RunSocket = nullptr;
    GameData = previous_data_;
    ClearStartPoints();
    LogShowExceptionMsg = false;
  }

  // A character record as the database server sends it: the fields given, sent through the
  // stored bytes (which a test may damage) and read back as the database thread reads them.
  static THumanRcd from_wire(const THumanRcd& rcd, const std::function<void(std::string&)>& damage = {}) {
    std::string bytes = EncodeHumanRcd(rcd);
    if (damage) damage(bytes);
    THumanRcd out;
    EXPECT_TRUE(DecodeHumanRcd(bytes, out));
    return out;
  }
  // A character who has played before: at home in town, alive.
  static THumanRcd veteran(const std::string& name = "Vet") {
    THumanRcd r;
    r.sCharName = name;
    r.sAccount = "acc";
    r.sMapName = "town";
    r.nCurrX = 25;
    r.nCurrY = 26;
    r.sHomeMap = "town";
    r.wHomeX = 12;
    r.wHomeY = 14;
    r.wLevel = 20;
    r.wHP = 50;
    r.wMP = 40;
    r.wMaxHP = 90;
    r.wMaxMP = 80;
    r.dwExp = 500;
    r.dwMaxExp = 900;
    return r;
  }
  // A login's loaded character, as the database thread hands it to the engine.
  static std::unique_ptr<TUserOpenInfo> login(const THumanRcd& rcd, int32_t socket = 7, int32_t gate_session = 3,
                                              int gate = 0) {
    auto open = std::make_unique<TUserOpenInfo>();
    open->sAccount = rcd.sAccount.view();
    open->sCharName = rcd.sCharName.view();
    open->LoadInfo.sAccount = rcd.sAccount.view();
    open->LoadInfo.sCharName = rcd.sCharName.view();
    open->LoadInfo.sAddress = "192.168.1.20";
    open->LoadInfo.nSessionNo = 4711;
    open->LoadInfo.nClientVersion = 220020522;
    open->LoadInfo.nPayMode = 2;
    open->LoadInfo.nPayValue = 30;
    open->LoadInfo.nSocket = socket;
    open->LoadInfo.nGateSessionIdx = gate_session;
    open->LoadInfo.nGateIdx = gate;
    open->LoadInfo.btCertFlag = 1;
    open->LoadInfo.dwQueueTick = 1234;
    open->HumanRcd = rcd;
    return open;
  }
  // A player in the world, registered with the engine; its next turn is a run interval away.
  TPlayObject* in_world(const std::string& name, const std::string& account = "acc") {
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->sAccount = account;
    p->boNoticeConfirmed = 1;
    p->boLogonDone = 1;
    p->dwRunTick = clock.tick_ms();
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }
  // Runs the player phase once the login-queue interval has passed.
  void login_step() {
    clock.advance(201);
    UserEngine->ProcessHumans();
  }
  std::unique_ptr<TSaveRcd> save_of(const std::string& account, const std::string& name) {
    auto save = std::make_unique<TSaveRcd>();
    save->sAccount = account;
    save->sCharName = name;
    return save;
  }
  std::vector<std::string> main_log() {
    auto lines = TakeMainLog();
    log_lines.insert(log_lines.end(), lines.begin(), lines.end());
    return log_lines;
  }
  bool logged(const std::string& needle) {
    for (const std::string& line : main_log())
      if (line.find(needle) != std::string::npos) return true;
    return false;
  }

  GameDataLists data;
  TEnvirnoment* town = nullptr;
  TEnvirnoment* arena = nullptr;
  EventLoop loop;
  TDBSocket db_socket{loop};
  TFrontEngine front{db_socket, loop};
  RecordingGate gates;
  RecordingRules rules;
  std::vector<std::string> log_lines;

private:
  GameDataLists* previous_data_ = nullptr;
};
