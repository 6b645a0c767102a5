// "内核数据查看": the live counters, polled by the page once a second while it is open (the
// server keeps nothing between polls, so a closed page refreshes nothing).
#include <malloc.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "links/db_client.h"
#include "links/front_engine.h"
#include "platform/clock.h"
#include "shared/config.h"

using nlohmann::json;

namespace {

// The engine's three thread records, cleared when the program starts; no thread fills them
// in, so each row shows a cleared record.
struct TThreadRecord {
  int32_t nHandle = 0;
  int32_t nThreadId = 0;
  int64_t dwStartTick = 0;
  int32_t nRunCount = 0;
  int32_t nRunState = 0;
  int32_t nRunFlag = 0;
};
TThreadRecord g_threads[3];

std::string run_time(const TThreadRecord& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%d/%d/%d", static_cast<int32_t>(GetTickCount() - t.dwStartTick), t.nRunCount,
                t.nRunFlag);
  return text;
}

class KernelInfoPage : public ConsolePage {
public:
  KernelInfoPage() {
    for (TThreadRecord& t : g_threads) t = TThreadRecord{};
  }
  Answer Open(TFrmMain&) override {
    json db = {{"loaded", 0}, {"loadErrors", 0}, {"saved", 0}, {"queryId", 0}};
    if (FrontEngine) {
      TDBClient& c = FrontEngine->Client();
      db = {{"loaded", c.nLoadHumanCount.load()},
            {"loadErrors", c.nRefusedCount.load()},
            {"saved", c.nSaveHumanCount.load()},
            {"queryId", c.nQueryId.load()}};
    }
    json globals = json::array();
    for (int i = 0; i < 10; ++i) globals.push_back(Config.GlobalVal[i]);
    const struct mallinfo2 heap = mallinfo2();
    json threads = json::array();
    for (int i = 0; i < 3; ++i) {
      const TThreadRecord& t = g_threads[i];
      threads.push_back(json::array({i, t.nHandle, t.nThreadId, run_time(t), t.nRunState}));
    }
    json j = {
        {"caption", "内核数据查看"},
        {"db", std::move(db)},
        {"itemNumber", Config.nItemNumber},
        {"itemNumberEx", Config.nItemNumberEx},
        {"lottery",
         {{"win", Config.nWinLotteryCount},
          {"noWin", Config.nNoWinLotteryCount},
          {"levels", json::array({Config.nWinLotteryLevel1, Config.nWinLotteryLevel2, Config.nWinLotteryLevel3,
                                  Config.nWinLotteryLevel4, Config.nWinLotteryLevel5, Config.nWinLotteryLevel6})}}},
        {"globals", std::move(globals)},
        // Bytes handed out by the allocator (its arenas and its mapped blocks); it counts the
        // mapped blocks but not the single allocations.
        {"memory", {{"allocated", heap.uordblks + heap.hblkhd}, {"mappedBlocks", heap.hblks}}},
        {"threadHeadings", json::array({"序号", "句柄", "线程ID", "运行时间", "运行状态"})},
        {"threads", std::move(threads)},
    };
    return {200, DumpPageJson(j)};
  }
  Answer Act(TFrmMain&, std::string_view) override {
    return RefusePageAction("MENU_VIEW_KERNELINFO", "this page takes no action");
  }
};

}  // namespace

std::unique_ptr<ConsolePage> MakeKernelInfoPage() { return std::make_unique<KernelInfoPage>(); }
