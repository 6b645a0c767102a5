#pragma once
// The world engine's side of the interfaces that the lower libraries declare: the gate link's
// events, the actors' world port, the links' world, the player's links and its logon services.
// The engine makes one set when it is made, which installs each interface, and frees it with
// itself, which takes back whatever is still its own.
#include <memory>

class TUserEngine;

class EnginePorts {
public:
  explicit EnginePorts(TUserEngine& engine);
  ~EnginePorts();
  EnginePorts(const EnginePorts&) = delete;
  EnginePorts& operator=(const EnginePorts&) = delete;

private:
  struct Gate;
  struct World;
  struct Links;
  struct PlayerLinks;
  struct Logon;
  std::unique_ptr<Gate> gate_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Links> links_;
  std::unique_ptr<PlayerLinks> player_links_;
  std::unique_ptr<Logon> logon_;
};
