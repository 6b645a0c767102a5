// Arbitrary bytes as a variable file that LOADVAR reads into a player's integer and text
// variables and SAVEVAR writes back: no crash, no leak, and a loaded text never holds a line
// break (which would let the next SAVEVAR add keys of its own).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "fuzz_world.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/dynamic_var.h"
#include "shared/logs.h"

namespace {

constexpr char kScript[] =
    "[@main]\r\n#IF\r\n#ACT\r\n"
    "VAR Integer HUMAN N 0\r\nVAR String HUMAN T x\r\n"
    "LOADVAR HUMAN N v.ini\r\nLOADVAR HUMAN T v.ini\r\n"
    "CALCVAR HUMAN N * 3\r\n"
    "SAVEVAR HUMAN N v.ini\r\nSAVEVAR HUMAN T v.ini\r\n"
    "LOADVAR HUMAN T v.ini\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  if (!make_dirs(fuzz_root() + "/Envir/Npc_def")) std::abort();
  Config.sEnvirDir = fuzz_root() + "/Envir/";
  put_fuzz_file("Envir/Npc_def/x.txt", reinterpret_cast<const uint8_t*>(kScript), sizeof kScript - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_fuzz_file("Envir/Npc_def/v.ini", data, size);
  TNormNpc npc;
  npc.sCharName = "x";
  if (LoadScriptFile(&npc, "Npc_def/", "x", false) != 1) std::abort();
  TPlayObject player;
  player.sCharName = "Fuzzer";
  npc.Click(&player);
  for (int i = 0; i < player.DynamicVarList.Count(); ++i) {
    const TDynamicVar* var = player.DynamicVarList[i];
    if (var->sValue.find_first_of("\r\n") != std::string::npos) std::abort();
    delete var;
  }
  player.DynamicVarList.Clear();
  TakeMainLog();
  return 0;
}
