#include "shared/script_decode.h"

#include <atomic>
#include <cstring>

#include "shared/lists.h"
#include "shared/plug_procs.h"
#include "shared/plugin_call.h"

namespace {

std::atomic<int> g_decrypt_slot{-1};

bool begins_enciphered(std::string_view first_line) { return first_line.starts_with(kEncipheredScriptMarker); }

TDeCryptStringProc decrypt_proc() {
  const int slot = g_decrypt_slot.load();
  if (slot < 0 || slot >= kProcArraySlots) return nullptr;
  return reinterpret_cast<TDeCryptStringProc>(PlugProcArray[slot].nProcAddr);
}

}  // namespace

void RegisterDeCryptStringProc() { g_decrypt_slot.store(AddPlugProcName("DeCryptString")); }

int DeCryptStringSlot() { return g_decrypt_slot.load(); }

std::string DecodeScriptLine(std::string_view line) {
  TDeCryptStringProc proc = decrypt_proc();
  if (!proc) return std::string(line);
  const std::string source(line);  // ends with its zero byte
  char dest[kDecodedLineSize];
  std::memset(dest, 0, sizeof dest);
  if (!CallPlugIn("DeCryptString", proc, source.c_str(), dest, static_cast<int32_t>(source.size())))
    return std::string(line);
  // A plug-in that fills the whole area leaves no end of its own.
  dest[kDecodedLineSize - 1] = '\0';
  return std::string(dest, ::strnlen(dest, kDecodedLineSize - 1));
}

void DecodeScriptList(std::vector<std::string>& lines) {
  if (lines.empty() || !begins_enciphered(lines.front())) return;
  for (std::string& line : lines) line = DecodeScriptLine(line);
}

void DecodeScriptList(TStringList& lines) {
  if (lines.Empty() || !begins_enciphered(lines[0])) return;
  for (int i = 0; i < lines.Count(); ++i) lines.SetString(i, DecodeScriptLine(lines[i]));
}
