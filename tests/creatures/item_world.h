#pragma once
// The hero world with a standard-item table of what heroes and player-like monsters use: potions,
// a bundle that opens into potions, repair oil, weapon oils and repairs, buff scrolls, a book, a
// cheap item and one whose need a test sets; and the helpers that give, lay down and read.
#include <initializer_list>
#include <string>
#include <vector>

#include "creatures/companion_items.h"
#include "engine/world_files.h"
#include "hero_world.h"
#include "maps/map_item.h"
#include "maps/map_objects.h"
#include "shared/envir_lists.h"
#include "shared/message_texts.h"


enum : uint16_t {
  kHPPot = 12,
  kMPPot,
  kSunPot,
  kHPBundle,   // kind 31, shape 7: opens into HPPot
  kRepairOil,  // kind 2, shape 1
  kWeaponOil,  // kind 3, shape 4
  kWeaponRepair,
  kFullRepair,
  kBuffScroll,
  kEmptyScroll,
  kBook,       // kind 4, "H11"
  kCheap,      // kind 5, price 10
  kNeedy,      // kind 19 (a necklace), its need set by the test
};

inline TStdItem with(TStdItem s, int32_t ac, int32_t mac, int32_t dc = 0, int32_t mc = 0, int32_t sc = 0) {
  s.AC = ac;
  s.MAC = mac;
  s.DC = dc;
  s.MC = mc;
  s.SC = sc;
  return s;
}

inline int32_t pair(uint16_t lo, uint16_t hi) { return static_cast<int32_t>(lo | (uint32_t{hi} << 16)); }

class ItemWorld : public HeroWorld {
protected:
  ItemWorld() {
    Config.boShowPreFixMsg = false;
    TStdItem sword = std_item("Sword", 5, 4000);
    sword.DC = pair(2, 40);  // a spread of 38: S = 7
    TStdItem bundle = std_item("HPBundle", 31, 1, 7);
    TStdItem book = std_item("H11", 4, 1);
    TStdItem cheap = std_item("Cheap", 5, 100);
    cheap.Price = 10;
    TStdItem with_price = std_item("Helmet", 15, 3000);
    with_price.Price = 1000;
    GameData->ReplaceStdItems({std_item("Drug", 0, 1000), sword, std_item("ClothsM", 10, 5000),
                               std_item("ClothsW", 11, 5000), std_item("Talisman", 25, 5000, 5),
                               std_item("Poison", 25, 5000, 1), std_item("Energy", 25, 60000, 9),
                               std_item("Stone", 42, 2000), std_item("Ring", 22, 1000, 4),
                               std_item("Counted", 50, 100), with_price,
                               with(std_item("HPPot", 0, 1), 50, 0), with(std_item("MPPot", 0, 1), 0, 50),
                               with(std_item("SunPot", 0, 1, 1), 30, 30), bundle, std_item("RepairOil", 2, 150, 1),
                               std_item("WeaponOil", 3, 1, 4), std_item("WeaponRepair", 3, 1, 9),
                               std_item("FullRepair", 3, 1, 10),
                               with(std_item("Buff", 3, 1, 12), pair(20, 3), pair(0, 60), pair(5, 0), 0, pair(7, 0)),
                               std_item("EmptyScroll", 3, 1, 12), book, cheap, std_item("Needy", 19, 1000)});
    UnbindList.AddObjectInt("HPPot", 7);
    LoadUnbindItemTable();
  }
  ~ItemWorld() override {
    UnbindList.Clear();
    LoadUnbindItemTable();
    ScopedLock guard(AllowPickUpItemList.lock());
    AllowPickUpItemList.Clear();
  }

  // A hero with an empty bag and nothing worn, its abilities as its level makes them.
  THeroObject* hero_of(uint8_t job = 0, uint16_t level = 10) {
    THeroObject* hero = make_hero(job, level);
    empty_bag(hero);
    for (TUserItem& worn : hero->UseItems) worn = {};
    hero->RecalcAbility();
    take_messages(master.get());
    client();
    return hero;
  }
  TUserItem* give(TBaseObject* hero, uint16_t std_index, int32_t serial, uint16_t dura = 100, uint16_t dura_max = 100) {
    auto* u = new TUserItem(item(std_index, serial, dura, dura_max));
    hero->ItemList.Add(u);
    return u;
  }
  bool in_bag(TBaseObject* hero, int32_t serial) {
    for (int i = 0; i < hero->ItemList.Count(); ++i)
      if (hero->ItemList[i]->MakeIndex == serial) return true;
    return false;
  }
  // The answers 5044 (true) and 5045 (false) the master's client got, in order.
  std::vector<bool> answers(const std::vector<QueuedMessage>& msgs) {
    std::vector<bool> out;
    for (const QueuedMessage& m : msgs)
      if (m.has_def && (m.def.wIdent == SM_HEROEATOK || m.def.wIdent == SM_HEROEATFAIL))
        out.push_back(m.def.wIdent == SM_HEROEATOK);
    return out;
  }
  std::vector<bool> answers() { return answers(client()); }
  std::vector<std::string> master_lines(const std::vector<TProcessMessage>& msgs) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : msgs)
      if (m.wIdent == RM_SYSMESSAGE) out.push_back(unprefixed(m.sText));
    return out;
  }
  // A line the hero sends its master without the hero's mark before it.
  static std::string unprefixed(const std::string& line) {
    const std::string mark = "(英雄)"_gbk;
    return line.starts_with(mark) ? line.substr(mark.size()) : line;
  }
  static std::vector<const TProcessMessage*> of(const std::vector<TProcessMessage>& msgs, uint16_t ident) {
    std::vector<const TProcessMessage*> out;
    for (const TProcessMessage& m : msgs)
      if (m.wIdent == ident) out.push_back(&m);
    return out;
  }
  std::vector<std::string> master_lines() { return master_lines(take_messages(master.get())); }

  TMapItem* lay(int x, int y, uint16_t std_index, int32_t serial, uint32_t owner = 0) {
    auto* m = new TMapItem;
    m->UserItem = item(std_index, serial);
    m->sName = GameData->GetStdItemByIndex(std_index)->Name.str();
    m->nCount = 1;
    m->Owner = owner;
    EXPECT_EQ(field->AddToMap(x, y, OS_ITEMOBJECT, m), m);
    return m;
  }
  TMapItem* lay_gold(int x, int y, int32_t amount) {
    auto* m = new TMapItem;
    m->sName = "金币"_gbk;
    m->nCount = amount;
    EXPECT_EQ(field->AddToMap(x, y, OS_ITEMOBJECT, m), m);
    return m;
  }
  static void allow_pick_up(std::initializer_list<std::string> names) {
    ScopedLock guard(AllowPickUpItemList.lock());
    for (const std::string& n : names) AllowPickUpItemList.Add(n);
  }
  int items_at(int x, int y) {
    int n = 0;
    field->ItemAt(x, y, n);
    return n;
  }
};

