// Arbitrary bytes as an NPC's script, then "@main" and every section label of it run for a
// player with a bag of items, worn items and gold, on the fake clock with seeded chance: no
// crash, no leak, every run ends (the jump limit and the nesting guard), and afterwards no item
// serial is held twice and none has come from nowhere.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "fuzz_world.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "platform/path.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

// A fixed item table that stands in for the world's. The script commands and the bag setup below
// find items in it by number, and its address is registered once at start, so it has to outlive
// every run.
class RunItems : public TItemLookup {
public:
  RunItems() {
    for (const char* name : {"Dress", "Sword", "Ring", "Potion", "金币"}) {
      TStdItem s;
      s.Name = name;
      s.StdMode = 2;
      s.DuraMax = 5000;
      s.boGameLog = 1;
      items_.push_back(s);
    }
  }
  const TStdItem* GetStdItem(int index) const override {
    // Item numbers start at 1 while the vector starts at 0: 1 gives "Dress", 5 gives "金币", and 0
    // or 6 gives null.
    return index >= 1 && index <= static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index - 1)] : nullptr;
  }
  int StdItemCount() const override { return static_cast<int>(items_.size()); }
  std::string GetCustomItemName(int32_t, int) const override { return {}; }

private:
  std::vector<TStdItem> items_;
};
RunItems g_items;

struct SeededRandom : RandomSource {
  uint32_t state = 1;
  int32_t next(int32_t n) override {
    // Unsigned arithmetic wraps without undefined behaviour. From state 1 the next state is
    // 1103527590; shifted right by 8 that is 4310654, so next(10) returns 4.
    state = state * 1103515245u + 12345u;
    return n > 0 ? static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(n)) : 0;
  }
};
SeededRandom g_random;

std::map<int32_t, int> serials(const TPlayObject& p) {
  std::map<int32_t, int> held;
  for (int i = 0; i < p.ItemList.Count(); ++i) ++held[p.ItemList[i]->MakeIndex];
  for (const TUserItem& item : p.UseItems)
    if (item.wStdIdx != 0) ++held[item.MakeIndex];
  return held;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  set_random_source(&g_random);
  set_item_lookup(&g_items);
  if (!make_dirs(fuzz_root() + "/Envir/Npc_def")) std::abort();
  Config.sEnvirDir = fuzz_root() + "/Envir/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_fuzz_file("Envir/Npc_def/x.txt", data, size);
  // Restarting the sequence makes a run depend on its input alone, so a failing input fails again
  // when replayed.
  g_random.state = 1;
  TNormNpc npc;
  npc.sCharName = "x";
  if (LoadScriptFile(&npc, "Npc_def/", "x", false) != 1) std::abort();
  TPlayObject player;
  player.sCharName = "Fuzzer";
  place_actor(&player, MapManager->FindMap("town"), 10, 10, RC_PLAYOBJECT, 200, 50);
  player.nGold = 1000;
  for (int i = 0; i < 8; ++i) {
    auto* item = new TUserItem{};
    item->MakeIndex = 100 + i;
    item->wStdIdx = static_cast<uint16_t>(1 + i % g_items.StdItemCount());
    // Durability runs from 0 to 7000, so scripts meet both a spent item and ones above the table's
    // 5000.
    item->Dura = item->DuraMax = static_cast<uint16_t>(1000 * i);
    player.ItemList.Add(item);
  }
  // Even slots are worn and odd ones stay empty. Serials from 200 up cannot meet the bag's 100 to
  // 107.
  for (int slot = 0; slot < kUseItemCount; slot += 2)
    player.UseItems[slot] = TUserItem{200 + slot, static_cast<uint16_t>(1 + slot % 3), 3000, 3000, {}};
  const std::map<int32_t, int> before = serials(player);

  std::vector<std::string> labels{"@main"};
  for (const auto& script : npc.ScriptList)
    for (const TSayingRecord& record : script->SayingList) labels.push_back(record.sLabel);
  // The same player goes through every label, so each section starts from what the earlier ones
  // left.
  for (const std::string& label : labels) npc.GotoLable(&player, label, false);
  npc.Click(&player);

  // A script may use up or take items, so a missing serial is accepted; only a repeated or unknown
  // one aborts.
  for (const auto& [serial, count] : serials(player))
    if (count != 1 || !before.contains(serial)) std::abort();
  // The map outlives this local player, so its cell must not keep a pointer to it. The current
  // position is used because a script may have moved the player.
  if (player.PEnvir) player.PEnvir->DeleteFromMap(player.nCurrX, player.nCurrY, &player);
  TakeMainLog();
  return 0;
}
