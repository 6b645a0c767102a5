// Arbitrary bytes as an NPC's script file and as a merchant's, beside a small tree of "#CALL"
// targets (a section that calls another, one that calls itself, one left open) and "#INCLUDE"
// files (two that include each other): the load never crashes, ends, stays within its bounds, and
// only a merchant's script touches merchant values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "npc/norm_npc.h"
#include "npc/script_expand.h"
#include "npc/script_loader.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

void put(const std::string& relative, const std::string& text) {
  put_fuzz_file(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

size_t section_count(const TNormNpc& npc) {
  size_t n = 0;
  for (const auto& script : npc.ScriptList) n += script->SayingList.size();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* dir : {"/Envir/Npc_def", "/Envir/Market_Def", "/Envir/QuestDiary", "/Envir/Defines"})
    if (!make_dirs(fuzz_root() + dir)) std::abort();
  Config.sEnvirDir = fuzz_root() + "/Envir/";
  put("Envir/QuestDiary/a.txt", "[@a]\r\n#ACT\r\n#CALL [b.txt] @b\r\nGIVE x 1\r\n}\r\n");
  put("Envir/QuestDiary/b.txt", "[@b]\r\n{\r\n#SAY\r\nb text\r\n}\r\n[@self]\r\n#CALL [b.txt] @self\r\n}\r\n");
  put("Envir/QuestDiary/open.txt", "[@open]\r\n#IF\r\nCHECK [1] 1\r\n");
  put("Envir/Defines/d.txt", "#DEFINE $D 1\r\n#SETHOME @d\r\n#INCLUDE e.txt\r\n");
  put("Envir/Defines/e.txt", "#DEFINE $E two\r\n#INCLUDE d.txt\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_fuzz_file("Envir/Npc_def/x.txt", data, size);
  put_fuzz_file("Envir/Market_Def/m.txt", data, size);
  {
    TNormNpc npc;
    if (LoadScriptFile(&npc, "Npc_def/", "x", false) != 1) std::abort();
    if (section_count(npc) > kMaxExpandedLines) std::abort();
  }
  {
    TMerchant merchant;
    if (LoadScriptFile(&merchant, "Market_Def/", "m", true) != 1) std::abort();
    if (section_count(merchant) > kMaxExpandedLines) std::abort();
    if (merchant.nPriceRate != 100 && merchant.nPriceRate < 55) std::abort();
    for (const TRefillGoods& goods : merchant.RefillGoodsList)
      if (goods.sItemName.empty() || goods.sItemName.len > 14) std::abort();
  }
  {
    // A merchant whose script is read as an NPC's keeps its merchant values.
    TMerchant plain;
    if (LoadScriptFile(&plain, "Npc_def/", "x", false) != 1) std::abort();
    if (plain.nPriceRate != 100 || !plain.ItemTypeList.empty() || !plain.RefillGoodsList.empty() ||
        plain.boHeroName || plain.boBuy)
      std::abort();
  }
  ClearLogQueues();
  return 0;
}
