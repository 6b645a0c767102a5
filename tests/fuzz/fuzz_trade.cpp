// Arbitrary bytes as a run of trade requests (1025 to 1030) from both players of a trade, with
// any serial, a right or a wrong name and any amount, queued as the world engine queues them,
// mixed with turns away, waits, changes of the take-back rule and disconnects (the player a
// ghost at once, its record saved when it comes back). After every step every item is in one
// bag or one offer, each serial exactly once, no bag and its offer hold more than a bag holds,
// and the gold of both purses and both offers is what it was.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_items.h"
#include "fuzz_world.h"
#include "player/client_requests.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr size_t kRecordSize = 10;
constexpr uint16_t kTradeRequests[] = {1025, 1026, 1027, 1028, 1029, 1030};

class TradeItems : public FuzzItemTable {
public:
  TradeItems() {
    for (const char* name : {"Sword", "Potion", "Ring"}) {
      TStdItem s;
      s.Name = name;
      s.StdMode = 5;
      s.DuraMax = 1000;
      add(s);
    }
  }
};
TradeItems g_items;

void no_output(TPlayObject*, const TDefMessage*, const char*) {}

void give(TPlayObject& p, int32_t first, int count) {
  for (int i = 0; i < count; ++i) {
    auto* item = new TUserItem;
    item->MakeIndex = first + i;
    item->wStdIdx = static_cast<uint16_t>(1 + i % 3);
    item->Dura = item->DuraMax = 1000;
    p.ItemList.Add(item);
  }
}

void check(const TPlayObject& a, const TPlayObject& b, int total_items, int64_t total_gold) {
  std::map<int32_t, int> seen;
  for (const TPlayObject* p : {&a, &b}) {
    if (p->ItemList.Count() + p->DealItemList.Count() > kMaxBagItems) std::abort();
    for (const TListOf<TUserItem>* list : {&p->ItemList, &p->DealItemList})
      for (int i = 0; i < list->Count(); ++i)
        if (++seen[(*list)[i]->MakeIndex] > 1) std::abort();
  }
  if (static_cast<int>(seen.size()) != total_items) std::abort();
  const int64_t gold = int64_t{a.nGold} + a.nDealGold + b.nGold + b.nDealGold;
  if (gold != total_gold || a.nGold < 0 || b.nGold < 0 || a.nDealGold < 0 || b.nDealGold < 0) std::abort();
}

// The player's queued messages: its client's requests handled, the rest dropped.
void drain(TPlayObject& p) {
  TProcessMessage m;
  while (p.TakeMessage(m))
    if (m.boFromClient) p.Operate(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  set_item_lookup(&g_items);
  PlayObjectHooks.SendSocket = no_output;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  auto a = std::make_unique<TPlayObject>();
  auto b = std::make_unique<TPlayObject>();
  place_actor(a.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(b.get(), town, 10, 9, RC_PLAYOBJECT, 200, 50);
  a->sCharName = "A";
  b->sCharName = "B";
  TPlayObject* players[] = {a.get(), b.get()};
  for (TPlayObject* p : players) {
    p->boLogonDone = 1;
    p->nGoldMax = 100000;
    p->dwDealTick = g_fuzz_clock.tick_ms() - 100000;
  }
  a->btDirection = 0;
  b->btDirection = 4;
  give(*a, 1, 40);
  give(*b, 1001, 30);
  a->nGold = 50000;
  b->nGold = 70000;
  const int total_items = 70;
  const int64_t total_gold = 120000;
  Config.boCanNotGetBackDeal = true;

  for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
    const uint8_t* r = data + at;
    TPlayObject& p = *players[r[0] & 1];
    TPlayObject& other = *players[(r[0] & 1) ^ 1];
    const uint8_t op = r[1] % 9;
    if (op < 6) {
      // A serial of either bag or offer, or any number; its shown name or another.
      std::vector<const TUserItem*> known;
      for (const TPlayObject* q : players)
        for (const TListOf<TUserItem>* list : {&q->ItemList, &q->DealItemList})
          for (int i = 0; i < list->Count(); ++i) known.push_back((*list)[i]);
      const TUserItem* item = known.empty() ? nullptr : known[r[2] % known.size()];
      int32_t n = fuzz_word(r + 4);
      std::string name = "x";
      if (item && (r[3] & 1)) n = item->MakeIndex;
      if (item && (r[3] & 2)) name = shown_item_name(*item) + ((r[3] & 4) ? " (13)" : "");
      if (op == 4 && (r[3] & 8)) n = static_cast<int32_t>(fuzz_word(r + 4) % 20000);
      const TDefMessage msg = MakeDefMsg(kTradeRequests[op], n, 0, 0, 0);
      QueueClientMessage(&p, &msg, EncodeString(name), nullptr);
      drain(p);
    } else if (op == 6) {
      // The connection ends: a ghost at once; coming back, its record is saved first.
      if (!p.boGhost) {
        p.boGhost = 1;
      } else {
        p.PrepareSaveData();
        p.boGhost = 0;
      }
    } else if (op == 7) {
      p.btDirection = (r[3] & 1) ? static_cast<uint8_t>(r[3] % 8) : (&p == a.get() ? 0 : 4);
    } else {
      Config.boCanNotGetBackDeal = (r[3] & 1) != 0;
    }
    g_fuzz_clock.advance(r[8] * 10);
    drain(other);
    check(*a, *b, total_items, total_gold);
  }
  for (TPlayObject* p : players) {
    p->PrepareSaveData();
    drain(*p);
  }
  check(*a, *b, total_items, total_gold);
  if (a->boDealing || b->boDealing || a->DealItemList.Count() || b->DealItemList.Count()) std::abort();
  town->DeleteFromMap(a->nCurrX, a->nCurrY, a.get());
  town->DeleteFromMap(b->nCurrX, b->nCurrY, b.get());
  ClearLogQueues();
  return 0;
}
