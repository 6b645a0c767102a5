// The rebuild of a fully equipped player's working abilities, which runs on every item change,
// level and buff. Baseline of the same run: the least a rebuild must do, copying the base
// abilities and laying the added values of each of the 13 worn items over a copy of its
// standard item. A naked player's rebuild shows the fixed part.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "actors/item_unit.h"
#include "bench_main.h"
#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

// One row per worn slot: kind, shape, animation count, weight and the five pairs.
struct SlotItem {
  uint8_t kind, shape, ani, weight;
  int32_t ac, mac, dc, mc, sc;
};
constexpr int32_t P(uint16_t lo, uint16_t hi) { return AbilityPair(lo, hi); }
// Rows are in slot order: row i becomes standard item i + 1 and is worn in slot i. Moving a row
// therefore puts its item on another part of the body. The array has kUseItemCount elements, so a
// surplus row does not compile, while a forgotten one is silently filled with zeros.
const SlotItem kWorn[kUseItemCount] = {
    {10, 3, 0, 20, P(3, 7), P(2, 4), 0, 0, 0},           // dress
    {5, 20, 0, 15, P(1, 2), P(0, 3), P(5, 22), 0, 0},    // weapon
    {30, 12, 0, 1, 0, 0, 0, 0, 0},                       // right hand, a light
    {20, 0, 0, 1, P(0, 3), P(0, 2), P(1, 3), 0, 0},      // necklace
    {15, 0, 0, 3, P(2, 4), P(1, 3), 0, 0, 0},            // helmet
    {26, 0, 0, 1, P(1, 2), P(1, 1), P(0, 2), 0, 0},      // arm rings
    {26, 0, 0, 1, P(1, 2), P(1, 1), P(0, 2), 0, 0},
    {22, 141, 0, 1, 0, 0, P(0, 4), 0, 0},                // rings, one of them raising experience
    {22, 0, 0, 1, 0, 0, P(0, 4), 0, 0},
    {25, 6, 0, 1, 0, 0, 0, 0, 0},                        // amulet slot
    {54, 0, 0, 2, P(1, 1), P(1, 2), P(0, 1), 0, 0},      // belt, boots, stone, charm
    {52, 0, 0, 2, P(0, 1), P(0, 2), 0, 0, 0},
    {53, 0, 0, 1, P(0, 1), P(0, 2), 0, 0, 0},
};
constexpr int kBagItems = 40;
constexpr int kMagics = 10;

// Each benchmark builds its own world, but the clock, the game data and the item lookup are set
// globally, so two of these must not be alive at once. The members at the end are destroyed in
// reverse order, the player first, then the map it stands on.
struct EquippedPlayer {
  EquippedPlayer() {
    ResetConfigToDefaults();
    // Nothing here advances this clock, so time stands still for the whole benchmark.
    set_clock(&clock);
    GameData = &data;
    InstallGameDataItemLookup();
    for (int i = 0; i < kUseItemCount; ++i) {
      const SlotItem& s = kWorn[i];
      TStdItem std;
      std.Name = "Item" + std::to_string(i);
      std.StdMode = s.kind;
      std.Shape = s.shape;
      std.AniCount = s.ani;
      std.Weight = s.weight;
      std.AC = s.ac;
      std.MAC = s.mac;
      std.DC = s.dc;
      std.MC = s.mc;
      std.SC = s.sc;
      // Worn and bag items name an entry by its position here plus one: Item0 is index 1 and
      // Item12 is index 13.
      data.StdItemList.push_back(std);
    }
    TMagic fire;
    fire.MagId = 1;
    // The name comes from Config, so the reset to defaults has to come first.
    fire.MagName = Config.sFireBallSkill;
    data.AddMagic(fire);
    map.sMapName = "field";
    map.AllocCells(50, 50);
    player.sCharName = "Bench";
    player.PEnvir = &map;
    player.sMapName = "field";
    player.nCurrX = player.nCurrY = 25;
    map.AddToMap(25, 25, &player);
    // The level is set before CalcLevelStats, so the base abilities belong to level 40.
    player.Ability.Level = 40;
    player.CalcLevelStats();
    player.BonusAbil[7] = 40;
    player.BonusAbil[8] = 70;
    for (int i = 0; i < kUseItemCount; ++i) {
      TUserItem& u = player.UseItems[i];
      u.MakeIndex = 1000 + i;
      u.wStdIdx = static_cast<uint16_t>(i + 1);
      u.Dura = u.DuraMax = 5000;
      // One added value per item, so GetItemAddValue in the baseline is not handed a blank array.
      u.btAddValue[0] = 1;
    }
    for (int i = 0; i < kBagItems; ++i) {
      auto* u = new TUserItem;
      // The bag runs through the same 13 standard items again and again: bag item 12 gets index
      // 13, item 13 gets index 1, and the 40 items make three full rounds and one more.
      u->wStdIdx = static_cast<uint16_t>(1 + i % kUseItemCount);
      player.ItemList.Add(u);
    }
    const uint16_t ids[kMagics] = {3, 7, 12, 25, 26, 40, 41, 42, 43, 99};
    for (uint16_t id : ids) {
      auto* m = new TUserMagic;
      m->wMagIdx = id;
      m->btLevel = 3;
      player.MagicList.Add(m);
    }
    player.wStatusArrValue[0] = 5;
    player.wStatusArrValue[6] = 2;
    // Fills WAbility once, so a timed loop starts from a player already rebuilt with all items on.
    player.RecalcAbility();
  }
  // This body runs before the members are destroyed, so the global pointers no longer lead to the
  // data and the clock when those go.
  ~EquippedPlayer() {
    GameData = nullptr;
    set_item_lookup(nullptr);
    set_clock(nullptr);
  }
  FakeClock clock;
  GameDataLists data;
  TEnvirnoment map;
  TPlayObject player;
};

void BM_CopyBaseline(benchmark::State& state) {
  EquippedPlayer world;
  TPlayObject& p = world.player;
  for (auto _ : state) {
    p.WAbility = p.Ability;
    int32_t sum = 0;
    for (const TUserItem& u : p.UseItems) {
      const TStdItem* std = find_std_item(u.wStdIdx);
      if (!std) continue;
      // The added values are laid over a private copy; writing through std would change the shared
      // standard item, and each pass would start from other values.
      TStdItem copy = *std;
      TItemUnit::GetItemAddValue(u, copy);
      sum += copy.AC + copy.DC;
    }
    // The sum and the abilities have no other reader, so without these two calls the optimizer
    // could drop the work being timed.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(p.WAbility);
  }
}

void BM_RecalcEquipped(benchmark::State& state) {
  EquippedPlayer world;
  TPlayObject& p = world.player;
  for (auto _ : state) {
    p.RecalcAbility();
    benchmark::DoNotOptimize(p.WAbility);
  }
  // Guards the figure: if damage after the rebuild equals the base damage, the worn items were not
  // counted and the time would describe a cheaper rebuild.
  if (p.WAbility.DC == p.Ability.DC) state.SkipWithError("the items added nothing");
}

void BM_RecalcNaked(benchmark::State& state) {
  EquippedPlayer world;
  TPlayObject& p = world.player;
  // Only the worn slots are blanked. The bag, the learned magics and the status values stay, so
  // their share remains in the fixed part.
  for (TUserItem& u : p.UseItems) u = TUserItem{};
  for (auto _ : state) {
    p.RecalcAbility();
    benchmark::DoNotOptimize(p.WAbility);
  }
}

BENCHMARK(BM_CopyBaseline);
BENCHMARK(BM_RecalcEquipped);
BENCHMARK(BM_RecalcNaked);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Keyed by function name alone, so with repetitions the last reported run wins. The benchmarks
    // set no unit, which leaves these times in the library's default, nanoseconds, as the summary
    // prints them.
    for (const Run& r : runs) ns_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A benchmark filtered out on the command line reads as 0 here. Without the baseline the
    // summary is left out, which also avoids the division by zero. With 200 ns for the baseline
    // and 900 ns for the full rebuild it shows 4.50 x.
    const double base = ns_["BM_CopyBaseline"], full = ns_["BM_RecalcEquipped"], naked = ns_["BM_RecalcNaked"];
    if (base > 0)
      std::printf("\nrebuild of a fully equipped player: %.0f ns = %.2f x copying its abilities and 13 worn items "
                  "(%.0f ns); a naked player: %.0f ns\n",
                  full, full / base, base, naked);
  }

private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RatioReporter>(argc, argv); }
