// Arbitrary bytes as a run of messages to a player on a small map with a monster, a merchant
// and its hero beside it, some marked as its client's, each followed by the player's turn: any
// number in any field, often naming one of the actors. No message or turn crashes or reads
// outside what it owns, and a message of the client that is no request with a handler (a
// world notice among them) changes nothing and sends the client nothing.
//
// An input that begins with "ITEM" is instead a run of the client's item requests (drop, pick
// up, put on, take off, use, drop gold) and steps, with any header and any body, queued as the
// world engine queues them, to a player with a full bag and every slot worn: afterwards every
// item is in the bag, a worn slot or on the floor, each serial exactly once, and the gold of
// the purse and the floor is what it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "fuzz_items.h"
#include "fuzz_world.h"
#include "maps/map_item.h"
#include "platform/gbk.h"
#include "player/client_requests.h"
#include "player/play_object.h"
#include "player/request_handlers.h"
#include "shared/codec.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr size_t kRecordSize = 20;
int64_t g_sent = 0;

void count_sent(TPlayObject*, const TDefMessage*, const char*) { ++g_sent; }

// What a forged message could change.
struct Snapshot {
  uint8_t flags[6];
  ObjectId hero, hiter, target;
  int32_t x, y, gold, game_gold, heal;
  uint16_t hp;
  uint8_t hero_ghost;

  Snapshot(const TPlayObject& p, const TBaseObject& hero_actor)
      : flags{p.boReconnect, p.boSoftClose, p.boForceClose, p.boKicked, p.boDealing, p.boGhost},
        hero(p.MyHero.id()), hiter(p.LastHiter.id()), target(p.TargetCret.id()), x(p.nCurrX), y(p.nCurrY),
        gold(p.nGold), game_gold(p.nGameGold), heal(p.nIncHealing), hp(p.WAbility.HP), hero_ghost(hero_actor.boGhost) {}
  bool operator==(const Snapshot& o) const {
    for (int i = 0; i < 6; ++i)
      if (flags[i] != o.flags[i]) return false;
    return hero == o.hero && hiter == o.hiter && target == o.target && x == o.x && y == o.y && gold == o.gold &&
           game_gold == o.game_gold && heal == o.heal && hp == o.hp && hero_ghost == o.hero_ghost;
  }
};



// Items none of the requests can use up: what is worn in each slot, and what a use refuses.
class FuzzItems : public FuzzItemTable {
public:
  FuzzItems() {
    const struct {
      const char* name;
      uint8_t kind, shape, ani_count, reserved;
    } rows[] = {
        {"Dress", 10, 0, 0, 0},    {"Sword", 5, 0, 0, 0},     {"Candle", 30, 0, 0, 0},   {"Necklace", 19, 0, 0, 0},
        {"Helmet", 15, 0, 0, 0},   {"Bracelet", 24, 0, 0, 0}, {"Armlet", 26, 0, 0, 2},   {"Ring", 22, 0, 0, 0},
        {"Locked", 22, 0, 0, 4},   {"Amulet", 51, 0, 0, 0},   {"Belt", 54, 0, 0, 0},     {"Boots", 52, 0, 0, 0},
        {"Gem", 53, 0, 0, 0},      {"Scripted", 31, 0, 5, 0}, {"Bundle", 31, 2, 0, 0},   {"Book", 4, 0, 0, 0},
        {"Plain", 2, 0, 0, 0},     {"Thing", 50, 0, 0, 0},    {"Wand", 7, 1, 0, 0},
    };
    for (const auto& r : rows) {
      TStdItem s;
      s.Name = r.name;
      s.StdMode = r.kind;
      s.Shape = r.shape;
      s.AniCount = r.ani_count;
      s.Reserved = r.reserved;
      s.DuraMax = 1000;
      s.Price = 1000;
      add(s);
    }
  }
};
FuzzItems g_items;

constexpr size_t kItemRecordSize = 24;
constexpr uint16_t kItemRequests[] = {1000, 1001, 1003, 1004, 1006, 1016, 3011};

// The serial of every item the player and the floor hold, with how often it is held; and the
// gold of the purse and the floor.
struct Holdings {
  std::map<int32_t, int> serials;
  int64_t gold = 0;
};

Holdings holdings(const TPlayObject& p, TEnvirnoment* envir) {
  Holdings h;
  for (int i = 0; i < p.ItemList.Count(); ++i) ++h.serials[p.ItemList[i]->MakeIndex];
  for (const TUserItem& worn : p.UseItems)
    if (worn.wStdIdx != 0) ++h.serials[worn.MakeIndex];
  h.gold = p.nGold;
  for (int x = 0; x < envir->nWidth; ++x)
    for (int y = 0; y < envir->nHeight; ++y) {
      TMapCell cell;
      if (!envir->CellAt(x, y, cell) || !cell.ObjectList) continue;
      for (const TCellObject& o : *cell.ObjectList) {
        const TMapItem* item = o.item();
        if (!item) continue;
        if (item->sName == "金币"_gbk) h.gold += item->nCount;
        else ++h.serials[item->UserItem.MakeIndex];
      }
    }
  return h;
}

void clear_floor(TEnvirnoment* envir) {
  for (int x = 0; x < envir->nWidth; ++x)
    for (int y = 0; y < envir->nHeight; ++y) {
      TMapItem* item = nullptr;
      while ((item = envir->ItemAtIfPassable(x, y)) != nullptr) {
        envir->DeleteFromMap(x, y, OS_ITEMOBJECT, item);
        delete item;
      }
    }
}

// A player with a full bag and every worn slot filled: serials 1 to 59.
void equip(TPlayObject& p) {
  int32_t serial = 1;
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem& worn = p.UseItems[slot];
    worn.MakeIndex = serial++;
    worn.wStdIdx = static_cast<uint16_t>(slot + 1);
    worn.Dura = worn.DuraMax = 1000;
  }
  p.UseItems[7].btAddValue[7] = 1;  // a locked ring
  while (p.ItemList.Count() < kMaxBagItems) {
    auto* item = new TUserItem;
    item->MakeIndex = serial++;
    item->wStdIdx = static_cast<uint16_t>(1 + serial % g_items.StdItemCount());
    item->Dura = item->DuraMax = 1000;
    p.ItemList.Add(item);
  }
  p.Ability.MaxWeight = p.WAbility.MaxWeight = 60000;
  p.Ability.MaxWearWeight = p.WAbility.MaxWearWeight = 255;
  p.Ability.MaxHandWeight = p.WAbility.MaxHandWeight = 255;
  p.nGold = 5000;
}

// The serial and shown name of one of the player's items, chosen by a byte.
const TUserItem* chosen_item(const TPlayObject& p, uint8_t pick) {
  const int count = p.ItemList.Count() + kUseItemCount;
  const int i = pick % count;
  return i < p.ItemList.Count() ? p.ItemList[i] : &p.UseItems[i - p.ItemList.Count()];
}

int item_requests(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TPlayObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  player->sCharName = "Fuzz";
  equip(*player);
  const Holdings before = holdings(*player, town);

  for (size_t at = 0; at + kItemRecordSize <= size; at += kItemRecordSize) {
    const uint8_t* r = data + at;
    const uint8_t flags = r[11];
    TDefMessage msg = MakeDefMsg(kItemRequests[r[0] % std::size(kItemRequests)], fuzz_word(r + 1),
                                 static_cast<uint16_t>(r[5] | (r[6] << 8)), static_cast<uint16_t>(r[7] | (r[8] << 8)),
                                 static_cast<uint16_t>(r[9] | (r[10] << 8)));
    std::string body;
    const TUserItem* item = chosen_item(*player, r[12]);
    if (flags & 1) msg.nId = item->MakeIndex;
    // The slot of a chosen worn item, or any slot up to a few beyond the last.
    if (flags & 2) msg.wParam1 = static_cast<uint16_t>(item >= player->UseItems && item < player->UseItems + kUseItemCount
                                                           ? item - player->UseItems
                                                           : r[12] % 16);
    if (flags & 4) {
      msg.nId = player->nCurrX;
      msg.wParam1 = static_cast<uint16_t>(player->nCurrY);
    }
    if (flags & 8) body = EncodeString(shown_item_name(*item) + ((flags & 16) ? " 9" : ""));
    else body.assign(reinterpret_cast<const char*>(r + 13), 10);
    if (flags & 32) msg.nId = -msg.nId;
    QueueClientMessage(player.get(), &msg, body, nullptr);
    TProcessMessage m;
    while (player->TakeMessage(m)) player->Operate(m);
    g_fuzz_clock.advance(r[23] * 20);
  }

  const Holdings after = holdings(*player, town);
  if (after.gold != before.gold) std::abort();
  if (after.serials.size() != before.serials.size()) std::abort();
  for (const auto& [serial, count] : after.serials)
    if (count != 1 || before.serials.count(serial) == 0) std::abort();
  town->DeleteFromMap(player->nCurrX, player->nCurrY, player.get());
  clear_floor(town);
  ClearLogQueues();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  set_item_lookup(&g_items);
  PlayObjectHooks.SendSocket = count_sent;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "ITEM", 4) == 0) return item_requests(data + 4, size - 4);
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TPlayObject>();
  auto monster = std::make_unique<TAnimalObject>();
  auto merchant = std::make_unique<TAnimalObject>();
  auto hero = std::make_unique<TAnimalObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(monster.get(), town, 12, 10, RC_MONSTER, 200, 50);
  place_actor(merchant.get(), town, 10, 12, RC_NPC, 200, 50);
  place_actor(hero.get(), town, 11, 11, RC_HEROOBJECT, 200, 50);
  player->MyHero = hero.get();
  TBaseObject* actors[] = {player.get(), monster.get(), merchant.get(), hero.get()};

  for (size_t at = 0; at + kRecordSize <= size && !player->boGhost; at += kRecordSize) {
    const uint8_t* r = data + at;
    const uint8_t flags = r[18];
    int32_t n1 = fuzz_word(r + 4), n2 = fuzz_word(r + 8), n3 = fuzz_word(r + 12);
    // Often a parameter names one of the actors, as the world's notices and the requests do.
    if (flags & 0x10) n1 = ActorParam(actors[r[16] % 4]);
    if (flags & 0x20) n2 = ActorParam(actors[r[17] % 4]);
    if (flags & 0x40) n3 = ActorParam(actors[(r[16] >> 2) % 4]);
    const auto ident = static_cast<uint16_t>(r[0] | (r[1] << 8));
    const auto wParam = static_cast<uint16_t>(r[2] | (r[3] << 8));
    const std::string text = (flags & 0x80) ? "field" : std::string(reinterpret_cast<const char*>(r + 4), 3);
    if (flags & 1) {
      player->QueueClientRequest(TClientQueueMode::Append, ident, wParam, n1, n2, n3, text);
      TProcessMessage m;
      while (player->TakeMessage(m) && !m.boFromClient) player->Operate(m);
      if (m.boFromClient) {
        const bool checked = FindRequestHandler(m.wIdent) == nullptr;
        const Snapshot before(*player, *hero);
        const int64_t sent = g_sent;
        player->Operate(m);
        if (checked && (!(Snapshot(*player, *hero) == before) || g_sent != sent)) std::abort();
      }
    } else {
      player->SendMsg(actors[(flags >> 1) % 4], ident, wParam, n1, n2, n3, text);
    }
    g_fuzz_clock.advance(r[19] * 40);
    player->Run();
  }
  for (TBaseObject* a : actors)
    if (a->PEnvir) a->PEnvir->DeleteFromMap(a->nCurrX, a->nCurrY, a);
  ClearLogQueues();
  return 0;
}
