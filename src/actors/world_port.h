#pragma once
// What an actor asks of the world that only the world engine knows. The engine installs its
// port when it is made and takes it away when it is freed; without a world the requests do
// nothing.
#include <cstdint>
#include <string_view>

#include "actors/actor_messages.h"

class TEnvirnoment;

class WorldPort {
public:
  virtual ~WorldPort() = default;
  // A system line to every player of the world.
  virtual void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) = 0;
  // A message with no sender to every player of a map.
  virtual void SendToMapPlayers(const TEnvirnoment* Envir, uint16_t wIdent, int32_t nParam1, int32_t nParam2,
                                std::string_view sMsg) {}
};

// The installed port, or nullptr.
WorldPort* world_port();
void set_world_port(WorldPort* port);
