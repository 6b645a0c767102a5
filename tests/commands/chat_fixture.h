#pragma once
// A world of players for the chat tests: a world engine (its ports installed), the dispatcher
// installed as the players' line processor, a town map, and the links and guilds recorded.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/guild_port.h"
#include "commands/command_line.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_commands.h"
#include "shared/server_lists.h"
#include "support/work_dir.h"

struct RecordedLinks : TPlayerLinks {
  void SendToServerGroup(uint16_t wIdent, int32_t nServerIndex, std::string_view sMsg) override {
    sent.emplace_back(wIdent, std::string(sMsg));
  }
  std::vector<std::pair<uint16_t, std::string>> sent;
};

struct RecordedGuilds : TGuildPort {
  std::string GuildName(const TGUild&) const override { return "Knights"; }
  void SendGuildMsg(TGUild&, std::string_view sMsg) const override { heard.emplace_back(sMsg); }
  mutable std::vector<std::string> heard;
};

class ChatTest : public ActorTest {
protected:
  ChatTest() {
    ResetGameCmdTable();
    Config.sEnvirDir = ".\\Envir\\";
    Config.boShowPreFixMsg = false;
    dir.write("Envir/.keep", "");
    UserEngine = new TUserEngine;
    SetPlayerLinks(&links);
    SetGuildPort(&guilds);
    InstallCommandLine();
    town = make_map("town", 200, 200);
    clock.set_tick(1000000);
  }
  ~ChatTest() override {
    UninstallCommandLine();
    SetGuildPort(nullptr);
    SetPlayerLinks(nullptr);
    delete UserEngine;
    UserEngine = nullptr;
    FreeEnvirLists();
    ScopedLock guard(ShutUpList.lock());
    ShutUpList.Clear();
    ResetGameCmdTable();
  }

  // A player of the world engine, standing in the town (or on the given map).
  TPlayObject* online(const std::string& name, int x = 50, int y = 50, TEnvirnoment* envir = nullptr) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->Ability.Level = 20;
    p->boLogonDone = 1;
    place(p, envir ? envir : town, x, y);
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }

  // Runs a chat line as request 3030 does.
  void say(TPlayObject* p, std::string_view line) { ProcessCommandLine(*p, line); }

  // The texts of the messages of an ident queued to the actor, taken off its queue.
  static std::vector<std::string> texts_of(TBaseObject* actor, uint16_t ident) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(actor))
      if (m.wIdent == ident) out.push_back(m.sText);
    return out;
  }
  static std::vector<std::string> told(TBaseObject* actor) { return texts_of(actor, RM_SYSMESSAGE); }

  WorkDir dir;
  RecordedLinks links;
  RecordedGuilds guilds;
  TEnvirnoment* town = nullptr;
};
