#pragma once
// A stand-in for the NPCs and merchants, for the tests of the libraries below them: for its
// lifetime it is the player's script interface, with the labels recorded as RecordingScripts
// records them. The actors a test adds are its NPCs (by default merchants with every shop
// label); every merchant operation that reaches it is recorded as one line, and items the
// merchant takes are kept here.
//
//   TestMerchants shop;
//   shop.add(&merchant).flags.boSell = 0;
//   ... shop.calls == {"1014 Sword 77"}
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "actors/base_object.h"
#include "player/player_services.h"
#include "support/recording_scripts.h"

struct TestMerchants : RecordingScripts {
  struct Npc {
    bool merchant = true;
    bool system = false;
    bool function = false;
    TMerchantFlags flags;
  };

  // The actor as a merchant with every flag, or (merchant false) a plain NPC.
  Npc& add(const TBaseObject* actor, bool merchant = true) {
    Npc& npc = npcs[actor];
    npc = Npc{};
    npc.merchant = merchant;
    if (merchant) npc.flags = TMerchantFlags{1, 1, 1, 1, 1, 1, 1, 0, 0};
    return npc;
  }

  bool FindNpc(const TBaseObject* Object, TNpcInfo& Info) override {
    const auto it = npcs.find(Object);
    if (it == npcs.end()) return false;
    Info = TNpcInfo{};
    Info.boMerchant = it->second.merchant;
    Info.boSystemNpc = it->second.system;
    Info.boFunctionNpc = it->second.function;
    Info.Envir = Object->PEnvir;
    Info.nX = Object->nCurrX;
    Info.nY = Object->nCurrY;
    if (it->second.merchant) Info.Flags = it->second.flags;
    return true;
  }
  void Click(TBaseObject* Npc, TPlayObject*) override { calls.push_back("click " + Npc->sCharName.str()); }
  void UserSelect(TBaseObject* Npc, TPlayObject*, std::string_view sText) override {
    calls.push_back("select " + Npc->sCharName.str() + " " + std::string(sText));
  }

  void ClientQuerySellPrice(TBaseObject*, TPlayObject*, TUserItem* UserItem) override {
    calls.push_back("1012 " + std::to_string(UserItem->MakeIndex));
  }
  bool ClientSellItem(TBaseObject*, TPlayObject*, TUserItem* UserItem) override {
    calls.push_back("1013 " + std::to_string(UserItem->MakeIndex));
    if (!takes_items) return false;
    taken.push_back(std::make_unique<TUserItem>(*UserItem));
    return true;
  }
  void ClientBuyItem(TBaseObject*, TPlayObject*, std::string_view sItemName, int32_t nMakeIndex) override {
    calls.push_back("1014 " + std::string(sItemName) + " " + std::to_string(nMakeIndex));
    if (fails) throw std::runtime_error("the goods are gone");
  }
  void ClientGetDetailGoodsList(TBaseObject*, TPlayObject*, std::string_view sItemName, int32_t nPosition) override {
    calls.push_back("1015 " + std::string(sItemName) + " " + std::to_string(nPosition));
  }
  void ClientMakeDrug(TBaseObject*, TPlayObject*, std::string_view sItemName) override {
    calls.push_back("1034 " + std::string(sItemName));
  }
  bool ClientSellOffItem(TBaseObject*, TPlayObject*, const TSellOffInfo& Offer, std::string_view sItemName) override {
    calls.push_back("4004 " + std::string(sItemName) + " " + std::to_string(Offer.nSellGold));
    offers.push_back(Offer);
    return takes_items;
  }
  void ClientBuySellOffItem(TBaseObject*, TPlayObject*, std::string_view sText, int32_t nMakeIndex) override {
    calls.push_back("4005 " + std::string(sText) + " " + std::to_string(nMakeIndex));
    if (fails) throw std::runtime_error("the offer is gone");
  }
  void ClientGetSellOffList(TBaseObject*, TPlayObject*, std::string_view sText, int32_t nPosition) override {
    calls.push_back("4006 " + std::string(sText) + " " + std::to_string(nPosition));
  }
  void ClientQueryRepairCost(TBaseObject*, TPlayObject*, TUserItem* UserItem) override {
    calls.push_back("1024 " + std::to_string(UserItem->MakeIndex));
  }
  void ClientRepairItem(TBaseObject*, TPlayObject*, TUserItem* UserItem) override {
    calls.push_back("1023 " + std::to_string(UserItem->MakeIndex));
  }

  std::map<const TBaseObject*, Npc> npcs;
  bool takes_items = true;  // the merchant takes what it is sold or offered
  bool fails = false;       // the buying operations fail
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<TUserItem>> taken;
  std::vector<TSellOffInfo> offers;
};
