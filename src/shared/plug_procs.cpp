#include "shared/plug_procs.h"

#include <atomic>
#include <cstring>

#include "platform/gbk.h"
#include "shared/plugin_call.h"
#include "shared/res_text.h"

TProcArrayInfo ProcArray[kProcArraySlots];
TProcArrayInfo PlugProcArray[kProcArraySlots];
TObjectArrayInfo ObjectArray[kProcArraySlots];

namespace {
std::atomic<int> g_ip_location_slot{-1};
constexpr int32_t kLocationSize = KORVANE_IP_LOCATION_SIZE;
}  // namespace

int AddPlugProcName(std::string_view name) {
  for (int i = 0; i < kProcArraySlots; ++i) {
    if (PlugProcArray[i].sProcName.empty()) {
      PlugProcArray[i].sProcName = std::string(name);
      return i;
    }
  }
  return -1;
}

bool AddEngineProc(void* proc, std::string_view name) {
  for (auto& slot : ProcArray) {
    if (slot.nProcAddr == nullptr) {
      slot.nProcAddr = proc;
      slot.sProcName = std::string(name);
      return true;
    }
  }
  return false;
}

void ClearProcArrays() {
  for (auto& slot : ProcArray) slot = TProcArrayInfo{};
  for (auto& slot : PlugProcArray) slot = TProcArrayInfo{};
  for (auto& slot : ObjectArray) slot = TObjectArrayInfo{};
  g_ip_location_slot.store(-1);
}

void RegisterIPLocationProc() {
  const std::string name = GetResText(ResText::IPLocationProcName);
  // An empty name would not hold its slot: the next name registered would take the same slot,
  // and its procedure would be called with this one's arguments.
  g_ip_location_slot.store(name.empty() ? -1 : AddPlugProcName(name));
}

int IPLocationProcSlot() { return g_ip_location_slot.load(); }

std::string GetIPLocation(std::string_view ip_address) {
  const std::string& unknown = "未知！！！"_gbk;
  const int slot = g_ip_location_slot.load();
  if (slot < 0 || slot >= kProcArraySlots) return unknown;
  auto proc = reinterpret_cast<TIPLocationProc>(PlugProcArray[slot].nProcAddr);
  if (!proc) return unknown;
  const std::string address(ip_address);
  // One byte more than the plug-in is told, so the text always ends inside the buffer.
  char location[kLocationSize + 1];
  std::memset(location, 0, sizeof location);
  if (!CallPlugIn("GetIPLocation", proc, address.c_str(), location, kLocationSize)) return unknown;
  location[kLocationSize] = '\0';
  return std::string(location, ::strnlen(location, kLocationSize));
}
