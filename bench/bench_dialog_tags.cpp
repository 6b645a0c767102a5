// A dialog text with 20 player tags through SendSayText, against the same text with the values
// already in place, in the same run: the cost of filling the tags (goal: at most 3 times).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "bench_dialog.h"
#include "bench_main.h"

namespace {

// Twenty "<$" tags, matching the count the report prints; the two links at the end have no "$" and
// stay as they are.
constexpr const char* kTagged =
    "Welcome <$USERNAME>, level <$LEVEL> (<$EXP>/<$MAXEXP>).\\HP <$HP>/<$MAXHP> MP <$MP>/<$MAXMP>\\"
    "AC <$AC>-<$MAXAC> MAC <$MAC>-<$MAXMAC> DC <$DC>-<$MAXDC> MC <$MC>-<$MAXMC>\\"
    "Gold <$GOLDCOUNT>, game gold <$GAMEGOLD>, "
    "points <$GAMEPOINT>, PK <$PKPOINT>.\\ \\<Go on/@more> <Leave/@exit>";

struct TagDialog {
  TagDialog() : guard(clock) {
    ResetConfigToDefaults();
    npc.sCharName = "V";
    player.sCharName = "Hero";
    player.Ability.Level = 40;
    player.Ability.Exp = 123456;
    player.Ability.MaxExp = 999999;
    player.WAbility.HP = player.WAbility.MaxHP = 480;
    player.WAbility.MP = player.WAbility.MaxMP = 120;
    player.nGold = 5000;
    player.nGoldMax = 5000000;
    player.nGameGold = 77;
    player.nGamePoint = 8;
    // Runs after the fields above are set, since their values are baked into this text once.
    plain = npc.GetLineVariableText(&player, kTagged);
  }
  // Emptying the queue inside the timed call keeps it from growing between iterations, and both
  // benchmarks pay for it alike.
  int say(const std::string& text) {
    npc.SendSayText(&player, text, false);
    return take_dialog_messages(player, message);
  }

  // Must stay declared before the guard, whose initializer uses it.
  FakeClock clock;
  ScopedClock guard;
  TNormNpc npc;
  TPlayObject player;
  TProcessMessage message;
  std::string plain;  // the text with its values in place
};

void BM_ValuesInPlace(benchmark::State& state) {
  TagDialog d;
  for (auto _ : state) benchmark::DoNotOptimize(d.say(d.plain));
}

void BM_TwentyTags(benchmark::State& state) {
  TagDialog d;
  // Built once outside the loop: passing the literal to say() would construct a temporary string
  // on every iteration, which the baseline does not do.
  const std::string tagged = kTagged;
  // A leftover tag would make the baseline text do tag work too, so the ratio would mean little.
  if (d.plain.find("<$") != std::string::npos) state.SkipWithError("a tag was not filled");
  for (auto _ : state) benchmark::DoNotOptimize(d.say(tagged));
}

class TagReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    // The ratio divides by the baseline's time, so both must be positive.
    if (time_of("BM_ValuesInPlace") <= 0 || time_of("BM_TwentyTags") <= 0) return;
    // 900 ns against 300 ns prints 3.00 x; the goal is only printed, not enforced.
    std::printf("\n20 tags: %.0f ns against %.0f ns with the values in place = %.2f x (goal: at most 3)\n",
                time_of("BM_TwentyTags"), time_of("BM_ValuesInPlace"),
                time_of("BM_TwentyTags") / time_of("BM_ValuesInPlace"));
  }
};

}  // namespace

// The reporter looks both results up by these function names, so a rename must be made there too.
BENCHMARK(BM_ValuesInPlace)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TwentyTags)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) { return run_benchmarks<TagReporter>(argc, argv); }
