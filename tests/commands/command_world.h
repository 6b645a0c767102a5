#pragma once
// A world for the command tests: the creature tests' field and engine, players put on it by name
// and permission, and a line typed by one of them with the texts it read back.
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "creatures/creature_world.h"
#include "player/play_object.h"

class CommandWorld : public CreatureWorld {
protected:
  // An online player on the field.
  TPlayObject* online(const std::string& name, int permission, int x = 20, int y = 20) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->btPermission = static_cast<uint8_t>(permission);
    place(p, field, x, y);
    engine->PlayObjectList.AddObject(name, p);
    return p;
  }
  // The texts of the messages the line queued for the player (empty ones too).
  static std::vector<std::string> run(TPlayObject& p, const std::string& line) {
    take_messages(&p);
    ProcessCommandLine(p, line);
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(&p)) out.push_back(m.sText);
    return out;
  }
};
