// A typical dialogue: a click on an NPC whose "@main" has three blocks with thirteen conditions
// (CHECKLEVEL, CHECK, CHECKGOLD, CHECKITEM, CHECKLEVELEX, CHECKGAMEGOLD, CHECKHP, CHECKBAGSIZE,
// CHECKCREDITPOINT, CHECKJOB, EQUAL, LARGE, HOUR) and thirteen actions (MOV, INC, DEC, SET, SUM,
// CREDITPOINT twice, CHANGEPKPOINT, CHANGEEXP, SETSCRIPTFLAG, PARAM1, GOTO, BREAK), the jump's
// label with a say text, up to the queued dialog messages (10126).
//
// Baseline of the same run: a bare loop that reads and changes the same fields (the level, a
// quest flag, the gold, the bag by name, the game gold, HP, the credit and PK points, the
// experience, a right, the job, three variables, the hour, a PARAM text).
// Figures: conditions and actions a second for both, the click's time, the ratio (goal: at most
// 10 times), and the allocations of one click, say texts included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/world_lookups.h"
#include "support/work_dir.h"
#include "bench_dialog.h"
#include "bench_main.h"

namespace {

std::atomic<int64_t> g_allocations{0};

// The commands one click runs: thirteen conditions and thirteen actions.
constexpr int kCommandsPerClick = 26;

class Items : public TItemLookup {
public:
  Items() {
    for (const char* name : {"Ring", "Sword", "Potion"}) {
      TStdItem s;
      s.Name = name;
      s.DuraMax = 1000;
      items_.push_back(s);
    }
  }
  const TStdItem* GetStdItem(int index) const override {
    return index >= 1 && index <= static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index - 1)] : nullptr;
  }
  int StdItemCount() const override { return static_cast<int>(items_.size()); }
  std::string GetCustomItemName(int32_t, int) const override { return {}; }

private:
  std::vector<TStdItem> items_;
};

constexpr const char* kScript =
    "[@main]\r\n"
    "#IF\r\nCHECKLEVEL 5\r\nCHECK [1] 0\r\nCHECKGOLD 100\r\nCHECKITEM Ring 1\r\n"
    "CHECKLEVELEX > 5\r\nCHECKGAMEGOLD < 1000\r\nCHECKHP >?> 0 x 0\r\nCHECKBAGSIZE 5\r\nCHECKCREDITPOINT = 0\r\n"
    "#ACT\r\nMOV M1 5\r\nINC M1 2\r\nDEC M2 1\r\nSET [2] 1\r\nSUM M1 M2\r\n"
    "CREDITPOINT + 1\r\nCREDITPOINT - 1\r\nCHANGEPKPOINT + 0\r\nCHANGEEXP - 0\r\nSETSCRIPTFLAG 0 0\r\n"
    "#SAY\r\nWelcome back.\r\n"
    "#IF\r\nCHECKJOB WARRIOR\r\nEQUAL M3 0\r\nLARGE M1 3\r\nHOUR 0 23\r\n"
    "#ACT\r\nPARAM1 town\r\nGOTO @next\r\n"
    "#IF\r\n#ACT\r\nBREAK\r\n"
    "[@next]\r\n<Go on/@more>\r\n";

struct Dialogue {
  Dialogue() : guard(clock) {
    ResetConfigToDefaults();
    Config.sEnvirDir = dir.path() + "/Envir/";
    set_item_lookup(&items);
    dir.write("Envir/Npc_def/V.txt", kScript);
    npc.sCharName = "V";
    LoadScriptFile(&npc, "Npc_def\\", "V", false);
    player.sCharName = "Hero";
    player.Ability.Level = 10;
    player.nGold = 500;
    player.WAbility.HP = player.WAbility.MaxHP = 100;
    for (int i = 0; i < 10; ++i) player.ItemList.Add(new TUserItem{1000 + i, static_cast<uint16_t>(1 + i % 3), 500, 1000, {}});
  }
  ~Dialogue() { set_item_lookup(nullptr); }

  // One click, up to the queued dialog texts; how many came.
  int click() {
    npc.Click(&player);
    return take_dialog_messages(player, message);
  }

  WorkDir dir;
  Items items;
  FakeClock clock;
  ScopedClock guard;
  TNormNpc npc;
  TPlayObject player;
  TProcessMessage message;
};

// The same reads and changes without the interpreter.
int64_t bare_pass(TPlayObject& p, std::string& param) {
  int64_t holds = 0;
  int32_t count = 0, max_dura = 0, sum = 0;
  holds += p.Ability.Level >= 5;
  holds += p.GetQuestFlagStatus(1) == 0;
  holds += p.nGold >= 100;
  holds += p.CountBagItemsByName("Ring", count, max_dura, sum) != nullptr && count >= 1;
  p.nMVal[1] = 5;
  p.nMVal[1] += 2;
  p.nMVal[2] -= 1;
  p.SetQuestFlagStatus(2, true);
  p.nMVal[99] += p.nMVal[1] + p.nMVal[2];
  holds += p.Ability.Level > 5;
  holds += p.nGameGold < 1000;
  holds += p.WAbility.HP > 0 && p.WAbility.MaxHP > 0;
  holds += p.ItemList.Count() < 42;
  holds += p.btRenownPoints == 0;
  p.btRenownPoints = static_cast<uint8_t>(std::min(255, p.btRenownPoints + 1));
  p.btRenownPoints = static_cast<uint8_t>(std::max(0, p.btRenownPoints - 1));
  p.nPkPoint = std::max(0, p.nPkPoint + 0);
  p.Ability.Exp = static_cast<uint32_t>(std::max<int64_t>(0, int64_t{p.Ability.Exp} - 0));
  p.boBlessRight = 0;
  holds += p.btJob == 0;
  holds += p.nMVal[3] == 0;
  holds += p.nMVal[1] > 3;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  holds += tm.tm_hour >= 0 && tm.tm_hour <= 23;
  param = "town";
  return holds;
}

void BM_BareLoop(benchmark::State& state) {
  Dialogue d;
  std::string param;
  int64_t holds = 0;
  for (auto _ : state) benchmark::DoNotOptimize(holds += bare_pass(d.player, param));
  state.SetItemsProcessed(state.iterations() * kCommandsPerClick);
}

void BM_DialogueClick(benchmark::State& state) {
  Dialogue d;
  if (d.click() != 2) state.SkipWithError("the dialogue did not send its text");
  for (auto _ : state) benchmark::DoNotOptimize(d.click());
  state.SetItemsProcessed(state.iterations() * kCommandsPerClick);
}

class DialogueReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (time_of("BM_BareLoop") <= 0 || time_of("BM_DialogueClick") <= 0) return;
    std::printf("\ncommands a second: %.3g in the dialogue against %.3g in the bare loop = %.2f x (goal: at most 10)\n",
                rate_of("BM_DialogueClick"), rate_of("BM_BareLoop"), time_of("BM_DialogueClick") / time_of("BM_BareLoop"));
    std::printf("click to queued 10126: %.0f ns\n", time_of("BM_DialogueClick"));
    Dialogue d;
    d.click();
    const int64_t before = g_allocations.load();
    d.click();
    std::printf("allocations of one click, its two say texts and messages included: %lld\n",
                static_cast<long long>(g_allocations.load() - before));
  }
};

}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK(BM_BareLoop)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DialogueClick)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) { return run_benchmarks<DialogueReporter>(argc, argv); }
