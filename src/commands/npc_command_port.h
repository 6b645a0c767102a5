#pragma once
// What the administrator's NPC commands ask of the NPC library, which sits above the commands:
// the NPC library installs these entries at start-up. An empty entry finds nothing (the command
// then answers as if the NPC were absent).
#include <cstdint>
#include <functional>
#include <string>

class TBaseObject;
class TEnvirnoment;

// A merchant an administrator makes on his map.
struct TNewMerchant {
  std::string sName;    // at most 14 characters
  std::string sScript;  // a confined name: its file is "Market_Def\" + script + "-" + map + ".txt"
  TEnvirnoment* Envir = nullptr;
  int32_t nX = 0;
  int32_t nY = 0;
  uint16_t wAppr = 0;
  bool boCastle = false;
};

// The three script NPCs every server has.
enum class TSystemNpc : uint8_t { Manage, Function, Robot };

struct TNpcCommandPort {
  // The merchant list read again: merchants it names updated in place, new ones placed, the
  // others made ghosts.
  std::function<void()> ReloadMerchantList;
  // The manage, function or robot NPC; nil when it does not exist.
  std::function<TBaseObject*(TSystemNpc)> SystemNpc;
  // A new merchant object filled from the record, not yet initialised or listed; nil when none
  // can be made.
  std::function<TBaseObject*(const TNewMerchant&)> MakeMerchant;
};

extern TNpcCommandPort NpcCommandPort;
