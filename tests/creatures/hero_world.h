#pragma once
// A world for the hero tests: the monster world (its field, monster table, world engine with the
// creature classes and the hero's rules, and event manager) with a standard-item table of the
// hero's starting items, amulets and energy items, a hero magic table, the magic manager, and a
// master player on the field whose
// client blocks a recording gate link keeps, and a database thread that keeps the saves queued. Heroes are made as the engine makes them for a
// loaded record, beside the master, and logged in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/hero_object.h"
#include "creatures/magic_manager.h"
#include "engine/hero_rules.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "monster_world.h"
#include "platform/event_loop.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "shared/human_rcd.h"

// The standard items, by their 1-based index.
enum : uint16_t {
  kDrug = 1,
  kSword = 2,
  kClothsMan = 3,
  kClothsWoman = 4,
  kTalisman = 5,     // kind 25, shape 5
  kPoison = 6,       // kind 25, shape 1
  kEnergyItem = 7,   // kind 25, shape 9: the joint magic's energy
  kEnergyStone = 8,  // kind 42
  kRing = 9,         // kind 22: a jewel that glows when it comes into the bag
  kCounted = 10,     // kind 50: shown with its durability
  kHelmet = 11,      // kind 15: worn in slot 4 only
};

// A monster in the hero's way whose target rule the test leaves to the actor core.
struct Foe : TAnimalObject {
  Foe() { btRaceServer = RC_MONSTER; }
};

class HeroWorld : public MonsterWorld {
protected:
  HeroWorld() {
    GameData->ReplaceStdItems({std_item("Drug", 0, 1000), std_item("Sword", 5, 4000), std_item("ClothsM", 10, 5000),
                               std_item("ClothsW", 11, 5000), std_item("Talisman", 25, 5000, 5),
                               std_item("Poison", 25, 5000, 1), std_item("Energy", 25, 60000, 9),
                               std_item("Stone", 42, 2000), std_item("Ring", 22, 1000, 4),
                               std_item("Counted", 50, 100), std_item("Helmet", 15, 3000)});
    Config.sHeroBasicDrug = "Drug";
    Config.sHeroWoodenSword = "Sword";
    Config.sHeroClothsMan = "ClothsM";
    Config.sHeroClothsWoman = "ClothsW";
    std::vector<TMagic> magics;
    for (uint16_t id : {1, 2, 5, 6, 11, 12, 13, 15, 22, 23, 25, 26, 29, 31, 33, 37, 38, 39, 40, 41, 45, 47, 50, 52,
                        60, 61, 62, 63, 64, 65})
      magics.push_back(hero_magic(id));
    GameData->ReplaceMagics(magics);
    MagicManager = new TMagicManager;
    FrontEngine = &front;
    RunSocket = &gates;
    master = std::make_unique<TPlayObject>();
    master->sCharName = "Master";
    master->nSoftVersionDateEx = 20080101;
    master->nSocket = 4321;
    master->wGateSessionIdx = 77;
    master->Ability.Level = master->WAbility.Level = 30;
    make_alive(master.get(), 500);
    place(master.get(), field, 50, 50);
    master->btDirection = 4;  // the cell in front is (50, 51)
  }
  ~HeroWorld() override {
    master->MyHero.clear();
    foes_.clear();
    // The heroes go with the world engine, after their master.
    master.reset();
    RunSocket = nullptr;
    front.Terminate();
    FrontEngine = nullptr;
    delete MagicManager;
    MagicManager = nullptr;
  }

  // A hero magic of the id, of no cost and no need.
  static TMagic hero_magic(uint16_t id) {
    TMagic m;
    m.MagId = id;
    m.MagName = "H" + std::to_string(id);
    m.Descr = "英雄"_gbk;
    m.Job = 99;
    return m;
  }

  // A hero's record as the database server keeps it: one that played before unless it is new.
  static THumanRcd record(const std::string& name = "Buddy", uint8_t job = 0, uint16_t level = 10) {
    THumanRcd r;
    r.sCharName = name;
    r.sHomeMap = "field";
    r.btJob = job;
    r.wLevel = level;
    r.wHP = r.wMaxHP = 300;
    r.wMP = r.wMaxMP = 300;
    return r;
  }

  // The hero of the record made in front of the master, linked to it and logged in; its clocks
  // start long past, so that it acts on its first turn.
  THeroObject* make_hero(const THumanRcd& r) {
    TBaseObject* made = HeroRules().MakeHero(*master, r);
    auto* hero = dynamic_cast<THeroObject*>(made);
    EXPECT_NE(hero, nullptr);
    if (!hero) return nullptr;
    master->MyHero = hero;
    hero->HeroLogin();
    hero->dwThinkTick = hero->dwHitTick = hero->dwWalkTick = 0;
    hero->WAbility.HP = hero->WAbility.MaxHP;
    hero->WAbility.MP = hero->WAbility.MaxMP;
    take_messages(master.get());
    gates.queued.clear();
    return hero;
  }
  THeroObject* make_hero(uint8_t job = 0, uint16_t level = 10) { return make_hero(record("Buddy", job, level)); }

  // A hero magic learned at a training level.
  static TUserMagic* learn(THeroObject* hero, uint16_t id, uint8_t level = 0) {
    const TMagic* row = GameData->FindHeroMagic(id);
    EXPECT_NE(row, nullptr) << id;
    auto* um = new TUserMagic;
    um->MagicInfo = row;
    um->wMagIdx = id;
    um->btLevel = level;
    hero->MagicList.Add(um);
    return um;
  }

  // Frees what the hero carries or knows.
  static void empty_bag(TBaseObject* hero) {
    while (hero->ItemList.Count() > 0) hero->DelBagItemAt(0);
  }
  static void forget_magics(THeroObject* hero) {
    for (int i = 0; i < hero->MagicList.Count(); ++i) delete hero->MagicList[i];
    hero->MagicList.Clear();
  }

  static TUserItem item(uint16_t std_index, int32_t serial, uint16_t dura = 100, uint16_t dura_max = 100) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = std_index;
    u.Dura = dura;
    u.DuraMax = dura_max;
    return u;
  }

  // A monster on a cell of the field that fights back with nothing.
  Foe* foe(int x, int y, uint16_t hp = 1000, uint16_t level = 1) {
    auto m = std::make_unique<Foe>();
    m->sCharName = "Foe" + std::to_string(foes_.size());
    m->Ability.Level = m->WAbility.Level = level;
    make_alive(m.get(), hp);
    place(m.get(), field, x, y);
    foes_.push_back(std::move(m));
    return foes_.back().get();
  }

  // The client messages the master's client got so far; the record is emptied.
  std::vector<QueuedMessage> client() {
    std::vector<QueuedMessage> out;
    for (const auto& [gate, block] : gates.queued) out.push_back(read_block(block));
    gates.queued.clear();
    return out;
  }
  static std::vector<QueuedMessage> of_ident(const std::vector<QueuedMessage>& msgs, uint16_t ident) {
    std::vector<QueuedMessage> out;
    for (const QueuedMessage& m : msgs)
      if (m.has_def && m.def.wIdent == ident) out.push_back(m);
    return out;
  }

  // The database thread, never started: its queue holds the saves where the test sees them.
  EventLoop loop;
  TDBSocket db_socket{loop};
  TFrontEngine front{db_socket, loop};
  RecordingRunSocket gates;
  std::unique_ptr<TPlayObject> master;

private:
  std::vector<std::unique_ptr<Foe>> foes_;
};
