// The cost of the plug-in exports as a module calls them, through a pointer bound by name: a
// field-address export with the check of its creature handle against the live actors, measured
// against the same export without the check in the same run, and the world engine's player
// lookup by name.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_main.h"
#include "engine/user_engine.h"
#include "korvane/plugin.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"

namespace {

// A world's worth of live actors, so that the check looks among many.
constexpr int kActors = 2000;
constexpr int kPlayers = 500;

struct World {
  World() {
    for (int i = 0; i < kActors; ++i) actors.push_back(std::make_unique<TBaseObject>());
    UserEngine = &engine;
    for (int i = 0; i < kPlayers; ++i) {
      auto* player = new TPlayObject();
      player->sCharName = "Player" + std::to_string(i);
      names.push_back(player->sCharName.str());
      engine.PlayObjectList.AddObject(names.back(), player);
    }
  }
  ~World() { UserEngine = nullptr; }
  std::vector<std::unique_ptr<TBaseObject>> actors;
  std::vector<std::string> names;
  TUserEngine engine;
};
World& world() {
  static World w;
  return w;
}

// The same export without the check: the guard and the field's address.
extern "C" __attribute__((noinline)) int32_t* unchecked_nCurrX(TBaseObject* Actor) {
  return plug_exports::guarded<int32_t*>("TBaseObject_nCurrX", nullptr, [&] { return &Actor->nCurrX; });
}

template <typename Proc>
Proc bound(const char* name) {
  return reinterpret_cast<Proc>(::dlsym(RTLD_DEFAULT, name));
}

using FieldExport = int32_t* (*)(TBaseObject*);

// The export's address alone, or (argument 1) the field read through it, as a module does.
void field_loop(benchmark::State& state, FieldExport field) {
  auto& actors = world().actors;
  const bool read = state.range(0) != 0;
  size_t i = 0;
  for (auto _ : state) {
    int32_t* x = field(actors[i].get());
    if (read) benchmark::DoNotOptimize(*x);
    else benchmark::DoNotOptimize(x);
    if (++i == actors.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FieldUnchecked(benchmark::State& state) {
  FieldExport field = &unchecked_nCurrX;
  benchmark::DoNotOptimize(field);
  field_loop(state, field);
}

void BM_FieldChecked(benchmark::State& state) {
  const auto field = bound<FieldExport>("TBaseObject_nCurrX");
  if (!field) return state.SkipWithError("TBaseObject_nCurrX is not exported");
  field_loop(state, field);
}

void BM_GetPlayObject(benchmark::State& state) {
  const auto find = bound<TPlayObject* (*)(const char*)>("TUserEngine_GetPlayObject");
  if (!find) return state.SkipWithError("TUserEngine_GetPlayObject is not exported");
  auto& names = world().names;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(names[i].c_str()));
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FieldUnchecked)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_FieldChecked)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);
BENCHMARK(BM_GetPlayObject)->Unit(benchmark::kNanosecond)->Repetitions(5);

class ExportReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [arg, what] : {std::pair<const char*, const char*>{"0", "the address alone"},
                                    {"1", "the address and the read of the field"}}) {
      const double unchecked = time_or_median(std::string("BM_FieldUnchecked/") + arg);
      const double checked = time_or_median(std::string("BM_FieldChecked/") + arg);
      if (unchecked <= 0 || checked <= 0) continue;
      const double added = (checked - unchecked) / unchecked * 100.0;
      std::printf("\nTBaseObject_nCurrX, %s: %.2f ns with the handle check, %.2f ns without (%d live actors)\n", what,
                  checked, unchecked, kActors);
      std::printf("the check adds %.1f%% (goal: at most 20%%): %s\n", added, added <= 20.0 ? "met" : "NOT met");
    }
    const double find = time_or_median("BM_GetPlayObject");
    if (find > 0) std::printf("TUserEngine_GetPlayObject among %d players: %.2f ns\n", kPlayers, find);
  }

private:
  double time_or_median(const std::string& name) {
    const double median = time_of(name + "/repeats:5_median");
    return median > 0 ? median : time_of(name);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<ExportReporter>(argc, argv); }
