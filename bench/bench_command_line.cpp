// An "@" line whose word is no command: cut into its word and parameters, then compared with the
// words of all 193 positions of the command table (the player passes both gates) before the
// unknown-command answer is queued to the player.
//
// Baseline of the same run: cutting the same line into its word and seven parameters, which
// every command line costs. Figure: the unknown word's walk against the cut (goal: at most 5).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "bench_main.h"
#include "commands/command_line.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_commands.h"

namespace {

const std::string kLine = "@NoSuchCommandWord Hero 12 34 some words";

struct Typist {
  Typist() : guard(clock) {
    ResetConfigToDefaults();
    ResetGameCmdTable();
    player.sCharName = "Hero";
    player.btPermission = 10;
  }
  FakeClock clock;
  ScopedClock guard;
  TPlayObject player;
};

void BM_CutLine(benchmark::State& state) {
  std::array<std::string, 7> params;
  for (auto _ : state) {
    std::string word = CutCommandWords(std::string_view(kLine).substr(1), params);
    benchmark::DoNotOptimize(word);
    benchmark::DoNotOptimize(params);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_UnknownWord(benchmark::State& state) {
  Typist t;
  TProcessMessage m;
  int64_t answers = 0;
  for (auto _ : state) {
    ProcessCommandLine(t.player, kLine);
    while (t.player.TakeMessage(m)) ++answers;
  }
  if (answers != state.iterations()) state.SkipWithError("the unknown word was not answered once a line");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CutLine);
BENCHMARK(BM_UnknownWord);

class WalkReporter : public FigureReporter {
public:
  void Finalize() override {
    FigureReporter::Finalize();
    const double cut = time_of("BM_CutLine"), walk = time_of("BM_UnknownWord");
    if (cut > 0 && walk > 0)
      std::printf("\nunknown word through all 193 positions and its answer: %.0f ns = %.2f x cutting the line "
                  "(%.0f ns); goal at most 5\n",
                  walk, walk / cut, cut);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<WalkReporter>(argc, argv); }
