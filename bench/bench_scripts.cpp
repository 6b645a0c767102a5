// Script loading: 1,000 NPC files of 300 lines, with an include, defines and "#CALL"s into a
// quest file, loaded into scripts, against only reading and splitting the same files (the
// baseline, in the same process). The sample world's scripts (its NPC, its merchants and the
// built-in NPCs' scripts) are timed as a start-up loads them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 1000;
constexpr int kLinesPerFile = 300;
constexpr int kCallSections = 5;

std::string file_name(int i) { return "npc" + std::to_string(i); }

// One section of an ordinary dialog: conditions, actions with defined names, say texts, and a
// "#CALL" every few sections.
void add_section(std::vector<std::string>& lines, int n) {
  lines.push_back("[@label" + std::to_string(n) + "]");
  lines.push_back("#IF");
  lines.push_back("CHECKLEVEL $LEVEL");
  lines.push_back("CHECKGOLD $PRICE");
  lines.push_back("#ACT");
  lines.push_back("TAKE 金币 $PRICE"_gbk);
  lines.push_back("GIVE $ITEM 1");
  if (n % 4 == 0) lines.push_back("#CALL [common.txt] @q" + std::to_string(n % kCallSections));
  lines.push_back("#SAY");
  lines.push_back("欢迎来到$TOWN，你要的$ITEM准备好了。\\ \\"_gbk);
  lines.push_back("<继续/@label" + std::to_string(n + 1) + ">\\");
  lines.push_back("<返回/@HOME>");
  lines.push_back("#ELSESAY");
  lines.push_back("你的金币不够。\\ \\<返回/@HOME>"_gbk);
}

std::vector<std::string> npc_file() {
  std::vector<std::string> lines = {";一个商人的对白"_gbk, "#INCLUDE town.txt", "#DEFINE $ITEM 金创药(小量)"_gbk,
                                    "#DEFINE $PRICE 500", "#DEFINE $LEVEL 7"};
  for (int n = 0; lines.size() < kLinesPerFile; ++n) add_section(lines, n);
  lines.resize(kLinesPerFile);
  return lines;
}

// The scratch world, made once: the NPC files, the quest file their calls read and the include.
struct ScriptWorld {
  ScriptWorld() {
    Config.sEnvirDir = ".\\Envir\\";
    const std::vector<std::string> npc = npc_file();
    for (int i = 0; i < kFiles; ++i) dir.write("Envir/Npc_def/" + file_name(i) + ".txt", join_lines(npc));
    std::vector<std::string> quest;
    for (int q = 0; q < kCallSections; ++q) {
      quest.push_back("[@q" + std::to_string(q) + "]");
      quest.push_back("{");
      quest.push_back("#IF");
      quest.push_back("CHECK [" + std::to_string(100 + q) + "] 0");
      quest.push_back("#ACT");
      quest.push_back("SET [" + std::to_string(100 + q) + "] 1");
      quest.push_back("#SAY");
      quest.push_back("任务完成。"_gbk);
      quest.push_back("}");
    }
    dir.write("Envir/QuestDiary/common.txt", join_lines(quest));
    dir.write("Envir/Defines/town.txt", join_lines({"#DEFINE $TOWN 比奇村"_gbk, "#SETHOME @label0"}));
  }
  WorkDir dir;
};

ScriptWorld& world() {
  static ScriptWorld w;
  return w;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double read_and_split_once() {
  size_t lines = 0;
  const auto start = Clock::now();
  for (int i = 0; i < kFiles; ++i)
    lines += read_lines(envir_file("Npc_def\\" + file_name(i) + ".txt")).value_or(std::vector<std::string>{}).size();
  benchmark::DoNotOptimize(lines);
  return seconds_since(start);
}

// The baseline, the best of many runs.
double baseline_seconds() {
  static const double best = [] {
    world();
    double b = 1e9;
    for (int i = 0; i < 50; ++i) b = std::min(b, read_and_split_once());
    return b;
  }();
  return best;
}

// The mean and the best run, and the best against the baseline's best: on a shared machine the
// best runs are the ones least disturbed.
void report(benchmark::State& state, double total_seconds, double best_seconds) {
  state.counters["ms"] = total_seconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["best_ms"] = best_seconds * 1e3;
  state.counters["read_split_ms"] = baseline_seconds() * 1e3;
  state.counters["x_read_split"] = best_seconds / baseline_seconds();
}

void BM_ReadAndSplit(benchmark::State& state) {
  baseline_seconds();
  double total = 0, best = 1e9;
  for (auto _ : state) {
    const double once = read_and_split_once();
    total += once;
    best = std::min(best, once);
  }
  report(state, total, best);
}

void BM_LoadScripts(benchmark::State& state) {
  baseline_seconds();
  std::vector<std::unique_ptr<TNormNpc>> npcs;
  for (int i = 0; i < kFiles; ++i) npcs.push_back(std::make_unique<TNormNpc>());
  double total = 0, best = 1e9;
  size_t sections = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& npc : npcs) npc->ClearScript();
    ClearLogQueues();
    state.ResumeTiming();
    const auto start = Clock::now();
    for (int i = 0; i < kFiles; ++i) {
      TNormNpc& npc = *npcs[static_cast<size_t>(i)];
      LoadScriptFile(&npc, "Npc_def\\", file_name(i), false);
      sections += npc.ScriptList.empty() ? 0 : npc.ScriptList[0]->SayingList.size();
    }
    const double once = seconds_since(start);
    total += once;
    best = std::min(best, once);
  }
  benchmark::DoNotOptimize(sections);
  report(state, total, best);
}

// The sample world's scripts as a start-up loads them: the NPC and the two merchants of its
// lists, the three map quests' NPCs and the function NPC.
void BM_SampleWorldScripts(benchmark::State& state) {
  WorkDir sample(WorkDir::Contents::SampleWorld);
  Config.sEnvirDir = ".\\Envir\\";
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    TNormNpc veteran;
    veteran.sCharName = "老兵"_gbk;
    veteran.sMapName = "0";
    veteran.LoadNpcScript();
    for (const char* script : {"杂货店", "武器店", "QFunction"}) {
      TMerchant merchant;
      merchant.sScript = to_gbk(script);
      merchant.sMapName = "0";
      merchant.LoadMarketScript();
    }
    for (const char* name : {"猎鹿", "讨伐半兽人", "挖金矿"}) {
      TMerchant quest;
      quest.sCharName = to_gbk(name);
      quest.sFilePath = "MapQuest_def\\";
      quest.boMapScriptName = 0;
      quest.LoadNpcScript();
    }
    total += seconds_since(start);
    ClearLogQueues();
  }
  state.counters["ms"] = total / static_cast<double>(state.iterations()) * 1e3;
}

}  // namespace

BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScripts)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SampleWorldScripts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
