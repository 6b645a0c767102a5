#pragma once
// What the script command tests share: an NPC whose script is written afresh for each run, a
// player it talks to, and the run of "@main" with the say text and the messages it queued.
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "support/work_dir.h"

class ScriptTest : public ActorTest {
protected:
  ScriptTest() {
    Config.sEnvirDir = dir.path() + "/Envir/";
    player.sCharName = "Hero";
    npc.sCharName = "V";
    npc.sPath = "Npc_def/";
  }

  // Runs the lines as the actions (or, with "#IF" first, the conditions) of "@main"; the say
  // text sent back, or empty. What the run queued to the player is kept in queue.
  std::string run(const std::string& body) {
    npc.ClearScript();
    dir.write("Envir/Npc_def/V.txt", "[@main]\r\n" + body);
    LoadScriptFile(&npc, "Npc_def\\", "V", false);
    take_messages(&player);
    npc.Click(&player);
    std::string said;
    queue = take_messages(&player);
    for (const TProcessMessage& m : queue)
      if (m.wIdent == RM_MERCHANTSAY) said = m.sText.substr(2);
    return said;
  }
  // Whether the condition line holds.
  bool holds(const std::string& line) { return run("#IF\r\n" + line + "\r\n#SAY\r\ny\r\n#ELSESAY\r\nn\r\n") == "y"; }

  WorkDir dir;
  TNormNpc npc;
  TPlayObject player;
  std::vector<TProcessMessage> queue;  // what the last run queued to the player
};
