// A merchant's trade on long kinds, and the merchants' turn with refills due.
//
// Sale and purchase: one item sold to a merchant and bought back by its serial, on a kind of 10
// items (the baseline) and on one of 5,000; goal: the long kind costs at most 2 times the short.
// Also the whole of 10,000 items of one kind sold and bought back. The pass: 1,000 merchants whose
// refill of 10 potions each is due, each run once (refill, price entry, both files written), the
// time against the world pass's budget for merchants (NpcLimit).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/merchant_files.h"
#include "support/work_dir.h"
#include "bench_main.h"

namespace {

TStdItem std_item(const char* name, uint8_t mode, int32_t price, uint16_t dura_max) {
  TStdItem s;
  s.Name = name;
  s.StdMode = mode;
  s.Price = price;
  s.DuraMax = dura_max;
  s.Weight = 1;
  return s;
}

struct World {
  World() : guard(clock) {
    map.sMapName = "0";
    map.AllocCells(100, 100);
    ResetConfigToDefaults();
    MerchantDataRoot = dir.path();
    for (const char* d : {"Market_Saved", "Market_Prices", "Market_Upg"}) dir.write(std::string("Envir/") + d + "/.keep", "");
    GameData = new GameDataLists;
    GameData->ReplaceStdItems({std_item("Potion", 0, 100, 0), std_item("Sword", 5, 1000, 10000)});
    InstallGameDataItemLookup();
    engine = std::make_unique<TUserEngine>();
    UserEngine = engine.get();
  }
  ~World() {
    UserEngine = nullptr;
    engine.reset();
    delete GameData;
    GameData = nullptr;
    MerchantDataRoot.clear();
  }
  WorkDir dir;
  TEnvirnoment map;
  FakeClock clock;
  ScopedClock guard;
  std::unique_ptr<TUserEngine> engine;
};

struct Shop {
  explicit Shop(int kind_size) {
    merchant.sScript = "Bench";
    merchant.ItemTypeList = {5};
    merchant.boSell = merchant.boBuy = 1;
    merchant.nPriceRate = 50;  // it sells at what it pays: the gold stays put however long the run
    for (int i = 0; i < kind_size; ++i) merchant.AddItemToGoods(sword());
    player.WAbility.MaxWeight = 1000;
    player.nGold = 1'000'000;
    player.ItemList.Add(new TUserItem(sword()));
  }
  ~Shop() { merchant.boGoodsChanged = 0; }
  TUserItem sword() {
    TUserItem i;
    i.wStdIdx = 2;
    i.MakeIndex = ++serial;
    i.Dura = i.DuraMax = 10000;
    return i;
  }
  // The bag's item sold and bought back.
  void sell_and_buy() {
    TUserItem* item = player.ItemList[0];
    const int32_t sold = item->MakeIndex;
    if (merchant.ClientSellItem(&player, item)) {
      player.ItemList.Delete(0);
      delete item;
    }
    merchant.ClientBuyItem(&player, "Sword", sold);
    while (player.TakeMessage(message)) {
    }
  }
  TMerchant merchant;
  TPlayObject player;
  TProcessMessage message;
  int32_t serial = 0;
};

void BM_SellAndBuyBack(benchmark::State& state) {
  World world;
  Shop shop(static_cast<int>(state.range(0)));
  for (auto _ : state) shop.sell_and_buy();
  if (shop.player.ItemList.Count() != 1 || shop.merchant.GetRefillList(2)->size() != static_cast<size_t>(state.range(0)))
    state.SkipWithError("the item did not come back");
}

void BM_TenThousandSoldAndBoughtBack(benchmark::State& state) {
  World world;
  Shop shop(0);
  std::vector<int32_t> serials;
  for (auto _ : state) {
    state.PauseTiming();
    serials.clear();
    for (int i = shop.player.ItemList.Count(); i < 10'000; ++i) shop.player.ItemList.Add(new TUserItem(shop.sword()));
    state.ResumeTiming();
    while (shop.player.ItemList.Count() > 0) {
      TUserItem* item = shop.player.ItemList[shop.player.ItemList.Count() - 1];
      serials.push_back(item->MakeIndex);
      if (!shop.merchant.ClientSellItem(&shop.player, item)) break;
      shop.player.ItemList.Delete(shop.player.ItemList.Count() - 1);
      delete item;
      while (shop.player.TakeMessage(shop.message)) {
      }
    }
    // Bought back newest first; each leaves the bag again, which holds 46 at most.
    for (auto it = serials.rbegin(); it != serials.rend(); ++it) {
      shop.merchant.ClientBuyItem(&shop.player, "Sword", *it);
      if (shop.player.ItemList.Count() > 0) shop.player.DelBagItemAt(shop.player.ItemList.Count() - 1);
      while (shop.player.TakeMessage(shop.message)) {
      }
    }
  }
  if (!shop.merchant.GoodsList.empty()) state.SkipWithError("not every item was bought back");
}

void BM_MerchantPassWithRefillsDue(benchmark::State& state) {
  World world;
  std::vector<std::unique_ptr<TMerchant>> merchants;
  for (int i = 0; i < 1000; ++i) {
    auto m = std::make_unique<TMerchant>();
    m->sScript = "M" + std::to_string(i);
    TRefillGoods potions;
    potions.sItemName = "Potion";
    potions.nCount = 10;
    potions.nRefillMinutes = 1;
    m->RefillGoodsList = {potions};
    m->PEnvir = &world.map;
    m->sMapName = "0";
    m->nCurrX = i % 100;
    m->nCurrY = i / 100;
    world.map.AddToMap(m->nCurrX, m->nCurrY, m.get());
    merchants.push_back(std::move(m));
  }
  for (auto _ : state) {
    state.PauseTiming();
    world.clock.advance(61'000);
    for (auto& m : merchants) m->dwRefillGoodsTick = 0;
    for (auto& m : merchants) m->GoodsList.clear();
    state.ResumeTiming();
    for (auto& m : merchants) m->Run();
  }
  for (auto& m : merchants) world.map.DeleteFromMap(m->nCurrX, m->nCurrY, m.get());
}

class MerchantReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double short_kind = time_of("BM_SellAndBuyBack/10"), long_kind = time_of("BM_SellAndBuyBack/5000");
    if (short_kind > 0 && long_kind > 0)
      std::printf("\nsale and purchase: %.0f ns on a kind of 5000 against %.0f ns on a kind of 10 = %.2f x (goal: at most 2)\n",
                  long_kind, short_kind, long_kind / short_kind);
    if (const double all = time_of("BM_TenThousandSoldAndBoughtBack"); all > 0)
      std::printf("10,000 of one kind sold and bought back: %.1f ms\n", all / 1e6);
    if (const double pass = time_of("BM_MerchantPassWithRefillsDue"); pass > 0)
      std::printf("1,000 merchants with refills due, one turn each: %.1f ms against NpcLimit %d ms\n", pass / 1e6,
                  NpcLimit);
  }
};

}  // namespace

BENCHMARK(BM_SellAndBuyBack)->Arg(10)->Arg(5000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TenThousandSoldAndBoughtBack)->Unit(benchmark::kNanosecond)->Iterations(3);
BENCHMARK(BM_MerchantPassWithRefillsDue)->Unit(benchmark::kNanosecond)->Iterations(3);

int main(int argc, char** argv) { return run_benchmarks<MerchantReporter>(argc, argv); }
