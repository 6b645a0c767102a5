#pragma once
// The tables of procedures exchanged with plug-ins: what the server offers (ProcArray), what it
// wants a plug-in to supply (PlugProcArray) and a table of objects that the server never fills.
// Slots hold plain function pointers with their names and numbers.
#include <cstdint>
#include <string>
#include <string_view>

#include "korvane/plugin.h"

constexpr int kProcArraySlots = 20;

struct TProcArrayInfo {
  std::string sProcName;
  void* nProcAddr = nullptr;
  int32_t nProcCode = 0;  // 0 until a plug-in sets one
};

struct TObjectArrayInfo {
  void* Obj = nullptr;
  std::string sObjcName;
  int32_t nObjcCode = 0;
};

extern TProcArrayInfo ProcArray[kProcArraySlots];
extern TProcArrayInfo PlugProcArray[kProcArraySlots];
extern TObjectArrayInfo ObjectArray[kProcArraySlots];

// Puts a wanted procedure name into the first free slot of PlugProcArray: its slot, or -1.
int AddPlugProcName(std::string_view name);
// Puts an offered procedure into the first free slot of ProcArray; false when all are taken.
bool AddEngineProc(void* proc, std::string_view name);
// Empties the three tables.
void ClearProcArrays();

// The address-to-region procedure a plug-in may supply is a TIPLocationProc.
// Registers the name under which plug-ins supply the address-to-region procedure, and
// remembers its slot (-1 when the name is empty, as in the first edition, or no slot is free).
void RegisterIPLocationProc();
int IPLocationProcSlot();
// The region of an address as a plug-in gives it, or "未知！！！".
std::string GetIPLocation(std::string_view ip_address);
