#pragma once
// What the tests of the trade, the groups and the whispers share: the player "Hero" and the
// player "Mate" face to face on a town map, a world that finds players by name, a small
// standard-item table, and the client messages and queued lines of each side read apart.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/world_port.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/player_fixture.h"
#include "shared/fake_lookups.h"

// Finds the players it lists by name, whatever the letter case.
struct PlayersWorld : WorldPort {
  PlayersWorld() { set_world_port(this); }
  ~PlayersWorld() override { set_world_port(nullptr); }
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    for (TPlayObject* p : players)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }
  std::vector<TPlayObject*> players;
};

class TwoPlayersTest : public PlayerTest {
protected:
  TwoPlayersTest() {
    Config.boShowPreFixMsg = false;
    town = make_map("town");
    sword = items.add("Sword", 5);
    potion = items.add("Potion", 0);
    place(&player, town, 20, 20);
    player.btDirection = 0;  // facing (20, 19)
    mate.sCharName = "Mate";
    mate.nSocket = 5555;
    mate.wGateSessionIdx = 78;
    mate.nGateIdx = player.nGateIdx;
    place(&mate, town, 20, 19);
    mate.btDirection = 4;  // facing (20, 20)
    for (TPlayObject* p : {&player, &mate}) {
      make_alive(p);
      p->boLogonDone = 1;
      p->nGoldMax = 1000000;
      p->sMapName = "town";
      // Long past the last trade change.
      p->dwDealTick = clock.tick_ms() - 100000;
    }
    player.nGold = 500;
    mate.nGold = 1000;
    world.players = {&player, &mate};
  }
  ~TwoPlayersTest() override { PlayObjectHooks = {}; }

  // A new bag item of the standard item.
  static TUserItem* give(TPlayObject& p, int index, int32_t serial) {
    auto* item = new TUserItem;
    item->MakeIndex = serial;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->Dura = item->DuraMax = 1000;
    p.ItemList.Add(item);
    return item;
  }
  static std::vector<int32_t> serials(const TListOf<TUserItem>& list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->MakeIndex);
    return out;
  }

  // The client messages sent so far to each side (others' dropped); the record is emptied.
  struct Replies {
    std::vector<QueuedMessage> hero, mate;
  };
  Replies replies() {
    Replies out;
    for (QueuedMessage& m : sent()) {
      if (m.header.nSocket == player.nSocket) out.hero.push_back(m);
      if (m.header.nSocket == mate.nSocket) out.mate.push_back(m);
    }
    return out;
  }
  static std::vector<uint16_t> idents(const std::vector<QueuedMessage>& list) {
    std::vector<uint16_t> out;
    for (const QueuedMessage& m : list)
      if (m.has_def) out.push_back(m.def.wIdent);
    return out;
  }
  static const QueuedMessage* find(const std::vector<QueuedMessage>& list, uint16_t ident) {
    for (const QueuedMessage& m : list)
      if (m.has_def && m.def.wIdent == ident) return &m;
    return nullptr;
  }
  // The texts of the actor messages of the ident queued to the player; the queue is emptied.
  static std::vector<std::string> lines(TBaseObject& p, uint16_t ident) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(&p))
      if (m.wIdent == ident) out.push_back(m.sText);
    return out;
  }

  FakeItems items;
  PlayersWorld world;
  TEnvirnoment* town = nullptr;
  TPlayObject mate;
  int sword = 0, potion = 0;
};
