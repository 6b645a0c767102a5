// Arbitrary bytes as a player-like monster's setup file: reading never crashes, every item name
// it keeps is at most 16 bytes and never ends in the first byte of a two-byte character, every
// magic name is trimmed and not empty, and the same bytes split as a magic list give names that
// hold no separator outside a two-byte character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "creatures/play_monster_setup.h"
#include "fuzz_files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "shared/text_routines.h"

namespace {

bool separator(char c) { return c == ',' || c == '/' || c == '\\' || c == '|'; }

// Whether the name holds a separator that stands as a character of its own.
bool splits(std::string_view name) {
  for (size_t i = 0; i < name.size(); i += gbk_char_len(name, i))
    if (separator(name[i])) return true;
  return false;
}

void check_names(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (n.empty() || n != Trim(n) || splits(n)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_fuzz_file("setup.txt", data, size);
  TIniFile ini(fuzz_root() + "/setup.txt");
  const TPlayMonsterSetupFile f = ReadPlayMonsterSetup(ini);
  for (const std::string& name : f.UseItemNames)
    if (name.size() > 16 || gbk_cut(name, name.size()).size() != name.size()) std::abort();
  check_names(f.Magics);
  check_names(SplitSetupNames(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
