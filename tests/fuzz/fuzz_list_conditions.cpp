// Arbitrary bytes as the list files the conditions read (an account or name with an address, a
// name list, a name-date list), with the player's name put on the line the first byte chooses:
// every list-file condition runs over them, the "清理" option among them. No crash, no leak; the
// position stored is the position the lines give, and a cleaned file keeps every other line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "fuzz_world.h"
#include "npc/norm_npc.h"
#include "npc/script_date_lists.h"
#include "npc/script_loader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

const char* const kScript =
    "[@main]\r\n"
    "#IF\r\nCHECKACCOUNTIPLIST list.txt\r\n#ACT\r\nINC D5 1\r\n"
    "#IF\r\nCHECKNAMEIPLIST list.txt\r\n#ACT\r\nINC D5 1\r\n"
    "#IF\r\nCHECKNAMELISTPOSITION list.txt > 0 D1\r\n"
    "#IF\r\nCHECKNAMEDATELIST Npc_def/dates.txt > 3 D2 D3\r\n"
    "#IF\r\nCHECKUSERDATE Npc_def/dates.txt < 3 D2 D3 1\r\n"
    "#IF\r\nCHECKNAMEDATELIST Npc_def/dates.txt > 100000 D2 D3 清理\r\n";

// The input with the player's line put after the newline the first byte counts to.
std::string with_name(const uint8_t* data, size_t size, const std::string& line) {
  if (size == 0) return line;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t at = 0;
  for (int n = data[0] % 8; n > 0 && at != std::string::npos; --n) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos || at > text.size()) at = text.size();
  const bool own_line = at == 0 || text[at - 1] == '\n';
  text.insert(at, (own_line ? "" : "\r\n") + line + "\r\n");
  return text;
}

void put_text(const std::string& relative, const std::string& text) {
  put_fuzz_file(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  if (!make_dirs(fuzz_root() + "/Envir/Npc_def")) std::abort();
  Config.sEnvirDir = fuzz_root() + "/Envir/";
  put_text("Envir/Npc_def/L.txt", to_gbk(kScript));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_text("Envir/list.txt", with_name(data, size, "Fuzzer 10.1.2.3"));
  put_text("Envir/Npc_def/dates.txt", with_name(data, size, "Fuzzer\t2026-01-01"));
  const auto list_before = read_lines(fuzz_root() + "/Envir/list.txt");
  const auto dates_before = read_lines(fuzz_root() + "/Envir/Npc_def/dates.txt");
  if (!list_before || !dates_before) std::abort();

  TNormNpc npc;
  npc.sCharName = "L";
  npc.sPath = "Npc_def/";
  if (LoadScriptFile(&npc, "Npc_def/", "L", false) != 1) std::abort();
  TPlayObject player;
  player.sCharName = "Fuzzer";
  player.sAccount = "Fuzzer";
  player.sIPAddr = "10.1.2.3";
  npc.GotoLable(&player, "@main", false);

  // The player's own line is found, whatever stands around it.
  if (player.nDVal[5] != 2) std::abort();
  if (player.nDVal[1] != ScriptNameListPosition(*list_before, "Fuzzer")) std::abort();
  // A cleaned file lost one line at most.
  const auto dates_after = read_lines(fuzz_root() + "/Envir/Npc_def/dates.txt");
  if (!dates_after || dates_after->size() + 1 < dates_before->size() || dates_after->size() > dates_before->size())
    std::abort();
  TakeMainLog();
  return 0;
}
