#pragma once
// A merchant with every service on, in a temporary world directory, with a player beside it: its
// script says the name of each outcome label it runs, so a test reads the labels from the
// player's queue (said()). Items are made by standard name (item()).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "actors/queued_message.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/fake_lookups.h"
#include "shared/logs.h"
#include "support/work_dir.h"

class ServicesTest : public ActorTest {
protected:
  // The labels the services run; each says its own name.
  static std::string outcome_labels() {
    std::string s;
    for (const char* l : {"~@upgradenow_ok", "~@upgradenow_ing", "~@upgradenow_fail", "~@getbackupgnow_ok",
                          "~@getbackupgnow_ing", "~@getbackupgnow_fail", "~@getbackupgnow_bagfull",
                          "@dealgoldPlayError", "@dealgoldInputFail", "@dealgoldFail", "@dealgoldpost", "@HaveHero",
                          "@HeroNameFilter", "@vantorHero", "~@request_ok"})
      s += std::string("[") + l + "]\r\n" + l + "\r\n";
    return s;
  }

  ServicesTest() {
    for (const char* d : {"Market_Saved", "Market_Prices", "Market_Upg", "Market_Def"})
      dir.write(std::string("Envir/") + d + "/.keep", "");
    weapon_index = items.add(std_item("Sword", 5, 0, 10000));
    ore_index = items.add(std_item(Config.sBlackStone, 43, 0, 0));
    ring_index = items.add(std_item("Ring", 22, 0, 0));
    potion_index = items.add(std_item("Potion", 0, 1, 0));
    UserEngine = engine.get();
    map = make_map("0");
    merchant.sScript = "Shop";
    merchant.sCharName = "Shop";
    place(&merchant, map, 10, 10);
    dir.write("Envir/Market_Def/Shop-0.txt", "+0\r\n[@main]\r\nHello\r\n" + outcome_labels());
    merchant.LoadMarketScript();
    for (const TShopFunction& f : kShopFunctions) merchant.*f.Flag = 1;
    merchant.boHeroName = 1;
    player = online("Ann", 11, 11);
  }
  ~ServicesTest() override { UserEngine = nullptr; }

  static TStdItem std_item(const std::string& name, uint8_t mode, uint8_t weight, uint16_t dura_max) {
    TStdItem s;
    s.Name = name;
    s.StdMode = mode;
    s.Weight = weight;
    s.DuraMax = dura_max;
    return s;
  }

  // A player of the world engine (which frees it) beside the merchant.
  TPlayObject* online(const std::string& name, int x, int y) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    place(p, map, x, y);
    p->WAbility.MaxWeight = 1000;
    p->nSoftVersionDateEx = 1;
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }

  TUserItem item(int index, uint16_t dura = 1000, uint16_t dura_max = 1000) {
    TUserItem i;
    i.wStdIdx = static_cast<uint16_t>(index);
    i.MakeIndex = ++serial;
    i.Dura = dura;
    i.DuraMax = dura_max;
    return i;
  }
  int32_t give(TPlayObject* p, const TUserItem& i) {
    p->ItemList.Add(new TUserItem(i));
    return i.MakeIndex;
  }
  // The labels the merchant's script said to the player, in order (the queue is emptied).
  std::vector<std::string> said(TPlayObject* p) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(p))
      if (m.wIdent == RM_MERCHANTSAY) out.push_back(m.sText.substr(m.sText.find('/') + 1));
    return out;
  }
  static std::vector<std::string> texts(const std::vector<TProcessMessage>& msgs, uint16_t ident) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : msgs)
      if (m.wIdent == ident) out.push_back(m.sText);
    return out;
  }
  int bag_count(TPlayObject* p, int index) const {
    int n = 0;
    for (int i = 0; i < p->ItemList.Count(); ++i)
      if (p->ItemList[i]->wStdIdx == index) ++n;
    return n;
  }

  WorkDir dir;
  FakeItems items;
  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
  TEnvirnoment* map = nullptr;
  TMerchant merchant;
  TPlayObject* player = nullptr;
  int weapon_index = 0, ore_index = 0, ring_index = 0, potion_index = 0;
  int32_t serial = 1000;
};
