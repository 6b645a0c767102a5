// Arbitrary bytes as a run of hero requests (5000 to 5058) of a player whose hero stands beside
// it, queued as the world engine queues them: any slot, a serial of any item held or any number,
// the item's shown name or another, any body; the first byte gives both bags full or nearly
// empty and every slot worn or none. After every request each item is held exactly once (in a
// bag, a worn slot or on the floor); the exchanges lose none, and the orders that use, drop or
// charge items make none appear.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creatures/hero_object.h"
#include "fuzz_items.h"
#include "fuzz_world.h"
#include "maps/map_item.h"
#include "player/client_requests.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

// Layout of a record: byte 0 the request, 1 the item, 2 flags, 3 and 8 the first parameter, from 4
// the free serial, 9 and 10 the other parameters, 11 to 14 the raw body, 15 the time that passes.
constexpr size_t kRecordSize = 16;

class HeroItems : public FuzzItemTable {
public:
  // Indexes start at 1 in row order: Potion 1, Sword 2, up to Book 9. fill() relies on both the
  // order and the count of nine.
  HeroItems() {
    struct Row {
      const char* name;
      uint8_t kind, shape;
    };
    for (const Row& r : {Row{"Potion", 0, 0}, Row{"Sword", 5, 0}, Row{"Cloth", 10, 0}, Row{"Helmet", 15, 0},
                         Row{"Ring", 22, 0}, Row{"Amulet", 25, 5}, Row{"Energy", 25, 9}, Row{"Stone", 42, 0},
                         Row{"Book", 4, 0}}) {
      TStdItem s;
      s.Name = r.name;
      s.StdMode = r.kind;
      s.Shape = r.shape;
      s.DuraMax = 1000;
      s.Price = 1000;
      add(s);
    }
  }
};
HeroItems g_items;

void no_output(TPlayObject*, const TDefMessage*, const char*) {}

TUserItem* new_item(int32_t serial, int std_index) {
  auto* item = new TUserItem;
  item->MakeIndex = serial;
  item->wStdIdx = static_cast<uint16_t>(std_index);
  item->Dura = item->DuraMax = 1000;
  return item;
}

// The serial runs on through the caller's variable, so player and hero share no number. The bag
// keeps the pointers it is given; a worn slot holds a copy, so the temporary item is freed.
void fill(TBaseObject& owner, int32_t& serial, int count, bool wear_all) {
  for (int i = 0; i < count; ++i) owner.ItemList.Add(new_item(serial++, 1 + i % 9));
  if (!wear_all) return;
  // Each slot with an item of a kind it takes, or the kind another slot takes.
  const int kinds[kUseItemCount] = {3, 2, 4, 5, 4, 5, 5, 5, 5, 7, 8, 1, 6};
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem* item = new_item(serial++, kinds[slot]);
    owner.UseItems[slot] = *item;
    delete item;
  }
}

void add_floor(std::map<int32_t, int>& seen, TEnvirnoment* envir) {
  for (int x = 0; x < envir->nWidth; ++x)
    for (int y = 0; y < envir->nHeight; ++y) {
      TMapCell cell;
      if (!envir->CellAt(x, y, cell) || !cell.ObjectList) continue;
      for (const TCellObject& o : *cell.ObjectList)
        if (const TMapItem* item = o.item()) ++seen[item->UserItem.MakeIndex];
    }
}

// Counts places per serial: an item both in a bag and on the floor gives 2. A worn slot with index
// 0 is empty.
std::map<int32_t, int> holdings(const TPlayObject& p, const TBaseObject& hero, TEnvirnoment* envir) {
  std::map<int32_t, int> seen;
  for (const TBaseObject* owner : {static_cast<const TBaseObject*>(&p), &hero}) {
    for (int i = 0; i < owner->ItemList.Count(); ++i) ++seen[owner->ItemList[i]->MakeIndex];
    for (const TUserItem& worn : owner->UseItems)
      if (worn.wStdIdx != 0) ++seen[worn.MakeIndex];
  }
  add_floor(seen, envir);
  return seen;
}

void clear_floor(TEnvirnoment* envir) {
  for (int x = 0; x < envir->nWidth; ++x)
    for (int y = 0; y < envir->nHeight; ++y) {
      TMapItem* item = nullptr;
      while ((item = envir->ItemAtIfPassable(x, y)) != nullptr) {
        // Off the map first, then freed, so the cell does not keep a dead pointer.
        envir->DeleteFromMap(x, y, OS_ITEMOBJECT, item);
        delete item;
      }
    }
}

// These requests may lower the number of items; the others must leave it as it was.
bool uses_up_items(uint16_t ident) { return ident == 5043 || ident == 5052 || ident == 5058; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  set_item_lookup(&g_items);
  PlayObjectHooks.SendSocket = no_output;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TPlayObject>();
  auto hero = std::make_unique<THeroObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(hero.get(), town, 11, 11, RC_HEROOBJECT, 200, 50);
  player->sCharName = "Master";
  hero->sCharName = "Aide";
  player->boLogonDone = 1;
  player->Ability.MaxWeight = player->WAbility.MaxWeight = 10000;
  player->Ability.MaxWearWeight = player->WAbility.MaxWearWeight = 1000;
  player->Ability.MaxHandWeight = player->WAbility.MaxHandWeight = 1000;
  player->dwDealTick = g_fuzz_clock.tick_ms() - 100000;
  hero->Master = player.get();
  player->MyHero = hero.get();
  // Bits of the first byte: 1 full bags, 2 the player wears everything, 4 the hero does, 8 a deal
  // is open. 5 gives full bags and a dressed hero only.
  const bool full = data[0] & 1;
  int32_t serial = 1;
  fill(*player, serial, full ? kMaxBagItems : 2, data[0] & 2);
  fill(*hero, serial, full ? hero->nBagSize : 1, data[0] & 4);
  player->boDealing = (data[0] & 8) ? 1 : 0;

  for (size_t at = 1; at + kRecordSize <= size; at += kRecordSize) {
    const uint8_t* r = data + at;
    const auto before = holdings(*player, *hero, town);
    // Rebuilt for each record, since a request can move or free items. The pointers hold only
    // until the message is handled.
    std::vector<const TUserItem*> held;
    for (const TBaseObject* owner : {static_cast<const TBaseObject*>(player.get()), static_cast<const TBaseObject*>(hero.get())}) {
      for (int i = 0; i < owner->ItemList.Count(); ++i) held.push_back(owner->ItemList[i]);
      for (const TUserItem& worn : owner->UseItems)
        if (worn.wStdIdx != 0) held.push_back(&worn);
    }
    const TUserItem* item = held.empty() ? nullptr : held[r[1] % held.size()];
    TDefMessage msg;
    // Gives 5000 to 5058: byte 102 leaves 43, so 5043.
    msg.wIdent = static_cast<uint16_t>(5000 + r[0] % 59);
    msg.nId = (item && (r[2] & 1)) ? item->MakeIndex : fuzz_word(r + 4);
    // Flag 2 keeps the value within a byte: with r[3] = 4 and r[8] = 1 it is 4, without the flag
    // 260.
    msg.wParam1 = static_cast<uint16_t>(r[3] | ((r[2] & 2) ? 0 : r[8] << 8));
    msg.wParam2 = static_cast<uint16_t>(r[9]);
    msg.wParam3 = static_cast<uint16_t>(r[10]);
    std::string body;
    if (item && (r[2] & 4)) body = EncodeString(shown_item_name(*item));
    else body.assign(reinterpret_cast<const char*>(r + 11), 4);
    QueueClientMessage(player.get(), &msg, body, nullptr);
    TProcessMessage m;
    while (player->TakeMessage(m)) player->Operate(m);
    // Moves the clock up to 2550 ms on, so that messages due later are handled as well before the
    // items are counted again.
    g_fuzz_clock.advance(r[15] * 10);
    while (player->TakeMessage(m)) player->Operate(m);

    const auto after = holdings(*player, *hero, town);
    // A count of 2 is a duplicated item, a serial not there before is an invented one. With both
    // ruled out, equal sizes below mean that the same items are still held.
    for (const auto& [s, count] : after)
      if (count != 1 || before.count(s) == 0) std::abort();
    if (!uses_up_items(msg.wIdent) && after.size() != before.size()) std::abort();
  }
  // The town outlives this input, so both actors leave it before their pointers free them.
  for (TBaseObject* a : {static_cast<TBaseObject*>(player.get()), static_cast<TBaseObject*>(hero.get())})
    if (a->PEnvir) a->PEnvir->DeleteFromMap(a->nCurrX, a->nCurrY, a);
  // Serials start at 1 again with the next input, so an item left lying here would be counted as a
  // duplicate there.
  clear_floor(town);
  ClearLogQueues();
  return 0;
}
