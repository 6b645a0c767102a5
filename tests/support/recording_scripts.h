#pragma once
// A stand-in for the scripts, for the tests of the libraries below them: for its lifetime it is
// the player's script interface (SetPlayerScripts). It records every label the function NPC and
// the other NPCs are asked to run, with the player, and answers as a function NPC would that is
// there (has_function_npc) or not; a test may give a label a script of its own (on_label).
//
//   RecordingScripts scripts;
//   scripts.has_function_npc = true;
//   scripts.on_label["@StdModeFunc5"] = [](TPlayObject& p) { p.DelBagItemAt(0); };
//   ... scripts.labels == {"@PlayDie"}, scripts.players == {player}
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "actors/base_object.h"
#include "player/player_services.h"

struct RecordingScripts : TPlayerScripts {
  RecordingScripts() { SetPlayerScripts(this); }
  ~RecordingScripts() override { SetPlayerScripts(nullptr); }
  RecordingScripts(const RecordingScripts&) = delete;
  RecordingScripts& operator=(const RecordingScripts&) = delete;

  bool RunFunctionLabel(TPlayObject* PlayObject, std::string_view sLabel) override {
    if (!has_function_npc) return false;
    labels.emplace_back(sLabel);
    players.push_back(PlayObject);
    if (auto it = on_label.find(std::string(sLabel)); it != on_label.end() && PlayObject) it->second(*PlayObject);
    return true;
  }
  void GotoLabel(TBaseObject* Npc, TPlayObject* PlayObject, std::string_view sLabel) override {
    labels.push_back(Npc->sCharName.str() + ":" + std::string(sLabel));
    players.push_back(PlayObject);
  }

  bool has_function_npc = true;
  std::vector<std::string> labels;
  std::vector<TPlayObject*> players;
  std::map<std::string, std::function<void(TPlayObject&)>> on_label;
};
