#pragma once
// A world for the spell tests: the creature world with the magic manager and the event manager,
// a caster (a player of a new client, who records the items its client is told are gone) and
// monsters placed around it, the magics it learns made to measure, and the amulets of the
// standard-item table.
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "creature_world.h"
#include "creatures/magic_manager.h"
#include "engine/monster_fixture.h"
#include "maps/event_manager.h"
#include "player/play_object.h"

// The standard items, by their 1-based index.
enum : uint16_t {
  kCharmItem = 1,        // an amulet of kind 1 (shape 5)
  kGreenPowder = 2,      // kind 2, shape 1: green poison
  kRedPowder = 3,        // kind 2, shape 2: red poison
  kPlainPowder = 4,      // kind 2, shape 0: poisons nothing
  kBraceletItem = 5,     // worn in the amulet's slot, but no amulet
  kOtherShapeAmulet = 6  // an amulet of a shape neither kind takes
};

// A message as a test reads it (the queue's own records move, they do not copy).
struct Seen {
  uint16_t wIdent = 0;
  uint16_t wParam = 0;
  int32_t nParam1 = 0;
  int32_t nParam2 = 0;
  int32_t nParam3 = 0;
  ObjectId Sender = 0;
};

inline std::vector<Seen> seen_of(const std::vector<TProcessMessage>& msgs) {
  std::vector<Seen> out;
  for (const TProcessMessage& m : msgs) out.push_back({m.wIdent, m.wParam, m.nParam1, m.nParam2, m.nParam3, m.Sender});
  return out;
}

inline std::vector<Seen> messages_of(const std::vector<Seen>& msgs, uint16_t ident) {
  std::vector<Seen> out;
  for (const Seen& m : msgs)
    if (m.wIdent == ident) out.push_back(m);
  return out;
}

struct SpellCaster : TPlayObject {
  SpellCaster() { nSoftVersionDateEx = 20080101; }
  void SendDelItem(const TUserItem* item) override {
    deleted.push_back(*item);
    TPlayObject::SendDelItem(item);
  }
  std::vector<TUserItem> deleted;
};

class SpellWorld : public CreatureWorld {
protected:
  SpellWorld() {
    EventManager = new TEventManager;
    MagicManager = new TMagicManager;
    GameData->ReplaceStdItems({std_item("Charm", 25, 5000, 5), std_item("GreenPowder", 25, 5000, 1),
                               std_item("RedPowder", 25, 5000, 2), std_item("GreyPowder", 25, 5000, 0),
                               std_item("Bracelet", 26, 5000, 0), std_item("OddAmulet", 25, 5000, 4)});
    caster = std::make_unique<SpellCaster>();
    caster->sCharName = "Mage";
    caster->Ability.Level = caster->WAbility.Level = 20;
    make_alive(caster.get(), 500);
    place(caster.get(), field, 30, 30);
  }
  ~SpellWorld() override {
    monsters.clear();
    others.clear();
    caster.reset();
    delete MagicManager;
    MagicManager = nullptr;
    delete EventManager;
    EventManager = nullptr;
  }

  // A magic of the id whose powers the test sets; by default every power is 0, so a roll is
  // the caster's working stat alone.
  static TMagic magic_row(uint16_t id) {
    TMagic m;
    m.MagId = id;
    m.MagName = "M" + std::to_string(id);
    m.EffectType = 2;
    m.Effect = 7;
    m.NeedL[0] = m.NeedL[1] = m.NeedL[2] = m.NeedL[3] = 10;
    m.LTrain[0] = m.LTrain[1] = m.LTrain[2] = m.LTrain[3] = 1000;
    return m;
  }
  // The caster learns the magic at a training level.
  TUserMagic* learn(const TMagic& row, uint8_t level = 0) {
    rows.push_back(std::make_unique<TMagic>(row));
    auto* um = new TUserMagic;
    um->MagicInfo = rows.back().get();
    um->wMagIdx = row.MagId;
    um->btLevel = level;
    caster->MagicList.Add(um);
    return um;
  }
  TUserMagic* learn(uint16_t id, uint8_t level = 0) { return learn(magic_row(id), level); }

  // A monster of the race on a cell, of a level and HP.
  TAnimalObject* monster_at(int x, int y, uint16_t level = 5, uint8_t race = RC_MONSTER, uint16_t hp = 1000) {
    auto m = std::make_unique<TAnimalObject>();
    m->btRaceServer = race;
    m->sCharName = "Mon" + std::to_string(monsters.size());
    m->Ability.Level = m->WAbility.Level = level;
    make_alive(m.get(), hp);
    place(m.get(), field, x, y);
    monsters.push_back(std::move(m));
    return monsters.back().get();
  }

  // An item of the standard table worn in a slot.
  void wear(int slot, uint16_t std_index, uint16_t dura, uint16_t dura_max = 5000) {
    TUserItem item;
    item.MakeIndex = 1000 + slot;
    item.wStdIdx = std_index;
    item.Dura = dura;
    item.DuraMax = dura_max;
    caster->UseItems[slot] = item;
  }

  bool cast(TUserMagic* um, int x, int y, TBaseObject* target) {
    return MagicManager->DoSpell(caster.get(), um, x, y, target);
  }

  // Everything queued to the caster and due by now.
  std::vector<Seen> caster_messages() { return seen_of(take_messages(caster.get())); }
  // The same once the delayed ones are due.
  std::vector<Seen> caster_messages_after(int64_t ms) {
    clock.advance(ms);
    return caster_messages();
  }

  std::unique_ptr<SpellCaster> caster;
  std::vector<std::unique_ptr<TAnimalObject>> monsters;
  std::vector<std::unique_ptr<TBaseObject>> others;
  std::vector<std::unique_ptr<TMagic>> rows;
};
