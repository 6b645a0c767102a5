/*
 * Connects the engine to the lower libraries by implementing their interfaces in five small
 * adapters that share one engine reference. Gate events mark players for leaving, world and link
 * calls mostly pass to the engine, and the player and logon services go out to the login server,
 * the database thread, the hero rules and the NPC hooks. The constructor installs all five
 * adapters and the destructor withdraws those still installed. Targets such as FrmIDSoc and
 * FrontEngine may be null, and calls to them are then dropped.
 */
#include "engine/engine_ports.h"

#include <exception>

#include "actors/world_port.h"
#include "engine/entry_rules.h"
#include "engine/hero_rules.h"
#include "engine/user_engine.h"
#include "gate/gate_events.h"
#include "gate/run_socket.h"
#include "links/front_engine.h"
#include "links/link_world.h"
#include "links/server_links.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/logon_services.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/logs.h"
#include "shared/run_lock.h"

namespace {

// The cast is checked because an id can name any actor: 0, an unknown id and an actor that is no
// player all give nullptr, which callers treat as nothing to do.
TPlayObject* player_of(ObjectId id) { return id ? dynamic_cast<TPlayObject*>(find_actor(id)) : nullptr; }

}  // namespace

// Client data goes on the bound player's queue; a closed, lost or cancelled session makes its
// player leave, and the login server and the database thread hear of what they must.
struct EnginePorts::Gate final : GateEvents {
  explicit Gate(TUserEngine& engine) : engine_(engine) {}

  bool HasPlayer(ObjectId PlayerId) override { return player_of(PlayerId) != nullptr; }

  void ClientMessage(ObjectId PlayerId, const TDefMessage& DefMsg, std::string_view Body) override {
    // Only queues the message through the engine. Data for a player who is already gone is
    // dropped.
    if (TPlayObject* player = player_of(PlayerId)) engine_.ProcessUserMessage(player, &DefMsg, Body);
  }

  // A player still in the world is only marked here and leaves later. The login server is told at
  // once only for a ghost whose session has not been reported.
  void SessionClosed(int, const TGateUserInfo& Session) override {
    TPlayObject* player = player_of(Session.PlayerId);
    if (!player) return;
    try {
      player->boForceClose = 1;
    } catch (const std::exception&) {
      MainOutMessage("[Exception] TRunSocket::CloseUser 2");
    }
    // A separate try, so a failure in the step above does not keep the login server from being
    // told.
    try {
      if (player->boGhost && !player->boSessionClosedSent && FrmIDSoc) {
        // Set before sending, so that no other path reports the same session again.
        player->boSessionClosedSent = 1;
        FrmIDSoc->SendSessionClosed(Session.sAccount, Session.nSessionNo);
      }
    } catch (const std::exception&) {
      MainOutMessage("[Exception] TRunSocket::CloseUser 3");
    }
  }

  // Unlike SessionClosed, this reports the session at once, ghost or not, and asks for a soft
  // close instead of a forced one.
  void GateLost(int, const TGateUserInfo& Session) override {
    TPlayObject* player = player_of(Session.PlayerId);
    if (!player) return;
    player->boSoftClose = 1;
    // Offline mode is cleared along with the close request, here and in SessionKicked.
    player->boOffLineMode = 0;
    // Its turn, leaving, tells the login server unless this has: once a session.
    if (!player->boSessionClosedSent && FrmIDSoc) {
      player->boSessionClosedSent = 1;
      FrmIDSoc->SendSessionClosed(Session.sAccount, Session.nSessionNo);
    }
  }

  void SessionKicked(int, const TGateUserInfo& Session) override {
    TPlayObject* player = player_of(Session.PlayerId);
    if (!player) return;
    // Sent before the flags are set, while the player is not yet marked for leaving by this call.
    player->SysMsg("当前登录帐号正在其它位置登录，本机已被强行离线！！！"_gbk, mcRed, mtHint);
    player->boSoftClose = 1;
    player->boForceClose = 1;
    player->boKicked = 1;
    player->boOffLineMode = 0;
  }

  // Works without a player object: the gate index, socket and session index together tell the
  // front engine which load to cancel.
  void LoadCancelled(int nGateIdx, const TGateUserInfo& Session) override {
    if (FrontEngine) FrontEngine->CancelLoad(nGateIdx, Session.nSocket, Session.nGateSessionIdx);
  }

  TUserEngine& engine_;
};

// Passes the actors' requests to the engine, so the actor library needs to know only the WorldPort
// interface.
struct EnginePorts::World final : WorldPort {
  explicit World(TUserEngine& engine) : engine_(engine) {}
  void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) override { engine_.BroadcastSysMsg(sMsg, MsgType); }
  void SendToMapPlayers(const TEnvirnoment* Envir, uint16_t wIdent, int32_t nParam1, int32_t nParam2,
                        std::string_view sMsg) override {
    engine_.SendToMapPlayers(Envir, wIdent, nParam1, nParam2, sMsg);
  }
  int PlayerCount() override { return engine_.GetPlayObjectCount(); }
  int CountPlayersInRange(const TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nRange) override {
    return engine_.CountPlayersInRange(Envir, nX, nY, nRange);
  }
  TBaseObject* FindPlayer(std::string_view sChrName) override { return engine_.GetPlayObject(sChrName); }
  bool LookupAdmin(std::string_view sChrName, std::string_view sIPaddr, int32_t& nLevel, std::string& sText) override {
    return engine_.LookupAdmin(sChrName, sIPaddr, nLevel, sText);
  }
  TBaseObject* SpawnMonsterByName(TEnvirnoment* Envir, int32_t nX, int32_t nY, std::string_view sMonName) override {
    // The engine's spawn takes a map name, so Envir is read here and must be tested first; without
    // a map nothing is spawned.
    return Envir ? engine_.SpawnMonsterByName(Envir->sMapName, nX, nY, sMonName) : nullptr;
  }
  TBaseObject* SpawnPlayMonster(TBaseObject* Model, TEnvirnoment* Envir, int32_t nX, int32_t nY,
                                std::string_view sName) override {
    return engine_.SpawnPlayMonster(Model, Envir, nX, nY, sName);
  }
  bool OpenDoor(TEnvirnoment* Envir, int32_t nX, int32_t nY) override { return engine_.OpenDoor(Envir, nX, nY); }
  bool CopyToUserItemFromName(std::string_view sItemName, TUserItem& UserItem) override {
    return engine_.CopyToUserItemFromName(sItemName, UserItem);
  }
  TUserEngine& engine_;
};

// The links' view of the engine. The two methods that write to a player or a queued record take
// the run lock themselves, so their callers need not hold it.
struct EnginePorts::Links final : LinkWorld {
  explicit Links(TUserEngine& engine) : engine_(engine) {}
  void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) override { engine_.AddUserOpenInfo(UserOpenInfo); }
  void QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo) override { engine_.QueueGoldChange(GoldChangeInfo); }
  void MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) override {
    engine_.MarkPlayerForSoftClose(sAccount, sChrName);
  }
  TPlayObject* FindKeptPlayerByAccount(std::string_view sAccount) override {
    return engine_.FindKeptPlayerByAccount(sAccount);
  }
  void KickPlayerByName(std::string_view sChrName) override { engine_.KickPlayerByName(sChrName); }
  void MarkAccountExpired(std::string_view sAccount) override { engine_.MarkAccountExpired(sAccount); }
  bool FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) override {
    return engine_.FindPlayerByAccountAndName(sAccount, sChrName) != nullptr;
  }

  void SetSaveHandled(ObjectId PlayObject) override {
    // The run lock keeps the player from being freed between the lookup and the write.
    ScopedLock lock(RunLock);
    // When the id no longer finds a player, the mark is dropped.
    if (TPlayObject* player = player_of(PlayObject)) player->boRcdSaved = 1;
  }

  // Changes the gold wherever the character's live copy is: the listed player first, otherwise the
  // queued record. NotOnline means neither was found and nothing was changed. The run lock is held
  // throughout, so the player cannot be freed midway.
  TOnlineGold ChangeOnlineGold(std::string_view sChrName, int32_t nGold, int32_t& nResult) override {
    ScopedLock lock(RunLock);
    for (int i = 0; i < engine_.PlayObjectList.Count(); ++i) {
      auto* player = static_cast<TPlayObject*>(engine_.PlayObjectList.Objects(i));
      if (!player || !same_text(player->sCharName.view(), sChrName)) continue;
      // A ghost still listed has not had its last save made: the save it is about to make
      // carries the change (once it has left the list, its pending save holds the change back).
      const TOnlineGold done = add_gold(player->nGold, nGold, nResult);
      // Only a live player is told of its new gold; a ghost gets the change without the message.
      if (done == TOnlineGold::Applied && !player->boGhost) player->SendMsg(player, RM_GOLDCHANGED, 0, 0, 0, 0, "");
      // The first name match decides. An OutOfRange answer is final and does not lead on to the
      // queue.
      return done;
    }
    // Loaded and about to enter: the record it enters with carries the change.
    ScopedLock queue(engine_.EngineLock);
    // EngineLock guards the queue and is taken inside RunLock; taking the two in the opposite
    // order elsewhere could deadlock.
    for (int i = 0; i < engine_.LoadPlayList.Count(); ++i) {
      auto* open = static_cast<TUserOpenInfo*>(engine_.LoadPlayList.Objects(i));
      // Entries marked boReload are skipped, so the change lands only in a record that a player
      // will enter with.
      if (!open || open->LoadInfo.boReload || !same_text(open->sCharName.view(), sChrName)) continue;
      // No message is sent here, since the character has no player object in the list yet.
      return add_gold(open->HumanRcd.nGold, nGold, nResult);
    }
    return TOnlineGold::NotOnline;
  }

  // Adds a signed change. With 1500 gold, -500 leaves 1000 and sets result to 1000, while -1500
  // would leave 0 and is refused. On refusal neither gold nor result is touched.
  static TOnlineGold add_gold(int32_t& gold, int32_t change, int32_t& result) {
    // Widened first, so that the sum of two int32_t values cannot overflow before the range test.
    const int64_t sum = static_cast<int64_t>(gold) + change;
    if (sum <= 0 || sum >= 2000000000) return TOnlineGold::OutOfRange;
    gold = static_cast<int32_t>(sum);
    result = gold;
    return TOnlineGold::Applied;
  }

  TUserEngine& engine_;
};

// What a player's turn tells the login server and the other servers.
struct EnginePorts::PlayerLinks final : TPlayerLinks {
  explicit PlayerLinks(TUserEngine& engine) : engine_(engine) {}
  void SendPlayTime(std::string_view sAccount, int32_t nMinutes) override {
    // Without a login server link the report is dropped, not kept for later.
    if (FrmIDSoc) FrmIDSoc->SendPlayTime(sAccount, nMinutes);
  }
  void SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) override {
    if (FrmIDSoc) FrmIDSoc->SendSessionClosed(sAccount, nSessionNo);
  }
  void SendToServerGroup(uint16_t wIdent, int32_t nServerIndex, std::string_view sMsg) override {
    engine_.SendToServerGroup(wIdent, nServerIndex, sMsg);
  }
  // Mode 0 of a hero request loads the hero; the answer makes it (answer_hero_request).
  bool LoadHero(TPlayObject& Player) override {
    if (!FrontEngine) return false;
    // Only queues the request, so true means that it was handed over, not that the hero exists.
    FrontEngine->QueueReloadOfPlayer(Player.sHeroName.view(), {}, 0, &Player);
    return true;
  }
  void SaveHero(TPlayObject& Player) override { engine_.SaveHeroRecord(&Player); }
  TUserEngine& engine_;
};

// The hero's mode and joint energy are those the hero rules give; the manage NPC is the one the
// NPC library links in.
struct EnginePorts::Logon final : TLogonServices {
  explicit Logon(TUserEngine& engine) : engine_(engine) {}
  // The rules are fetched on each call, so a hero library installed after this object still
  // answers. Until then the default rules give 0.
  uint8_t HeroMode(const TBaseObject& Hero) override { return HeroRules().HeroMode(Hero); }
  int32_t HeroJointPoint(const TBaseObject& Hero) override { return HeroRules().HeroJointPoint(Hero); }
  // The hook is optional; until the NPC library sets it there is no manage NPC, and RunManageLabel
  // likewise does nothing.
  TBaseObject* ManageNpc() override { return engine_.Links.ManageNpc ? engine_.Links.ManageNpc() : nullptr; }
  void RunManageLabel(TPlayObject& Player, std::string_view sLabel) override {
    if (engine_.Links.RunManageLabel) engine_.Links.RunManageLabel(&Player, sLabel);
  }
  TUserEngine& engine_;
};

// All five adapters exist before the first is installed, so an exception while making one leaves
// nothing installed. They keep a reference to the engine, which must outlive this object.
EnginePorts::EnginePorts(TUserEngine& engine)
    : gate_(std::make_unique<Gate>(engine)),
      world_(std::make_unique<World>(engine)),
      links_(std::make_unique<Links>(engine)),
      player_links_(std::make_unique<PlayerLinks>(engine)),
      logon_(std::make_unique<Logon>(engine)) {
  // The libraries receive plain pointers; ownership stays with the members.
  set_gate_events(gate_.get());
  set_world_port(world_.get());
  set_link_world(links_.get());
  SetPlayerLinks(player_links_.get());
  SetLogonServices(logon_.get());
}

EnginePorts::~EnginePorts() {
  // Runs before the members are freed, so no library is left pointing at a dead adapter. Each is
  // compared first: if a newer set has installed its own, that one stays in place.
  if (gate_events() == gate_.get()) set_gate_events(nullptr);
  if (world_port() == world_.get()) set_world_port(nullptr);
  if (link_world() == links_.get()) set_link_world(nullptr);
  // The leading :: is needed because PlayerLinks alone names the nested struct here. The accessor
  // returns a reference, so addresses are compared.
  if (&::PlayerLinks() == player_links_.get()) SetPlayerLinks(nullptr);
  if (&LogonServices() == logon_.get()) SetLogonServices(nullptr);
}
