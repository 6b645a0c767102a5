#pragma once
// What the administrator's NPC commands ask of the NPC library, which sits above the commands:
// the NPC library installs these entries at start-up. An empty entry finds nothing (the command
// then answers as if the NPC were absent).
#include <cstdint>
#include <functional>

class TBaseObject;

// The three script NPCs every server has.
enum class TSystemNpc : uint8_t { Manage, Function, Robot };

struct TNpcCommandPort {
  // The merchant list read again: merchants it names updated in place, new ones placed, the
  // others made ghosts.
  std::function<void()> ReloadMerchantList;
  // The manage, function or robot NPC; nil when it does not exist.
  std::function<TBaseObject*(TSystemNpc)> SystemNpc;
};

extern TNpcCommandPort NpcCommandPort;
