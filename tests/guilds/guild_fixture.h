#pragma once
// The guild tests' world: a temporary working directory with the default guild folder, a fake
// clock, a world engine whose players are "online", and the guild manager (the installed guild
// port) for the test's lifetime.
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "support/work_dir.h"

class GuildTest : public ActorTest {
protected:
  GuildTest() {
    ServerIndex = 0;
    Config.boShowPreFixMsg = false;
    UserEngine = new TUserEngine;
    GuildManager = new TGuildManager;
    town = make_map("town");
  }
  ~GuildTest() override {
    delete GuildManager;
    GuildManager = nullptr;
    delete UserEngine;
    UserEngine = nullptr;
    ServerIndex = 0;
  }

  // A player of the world engine, standing in the town.
  TPlayObject* online(const std::string& name, int x = 10) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    place(p, town, x, 10);
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }

  // Writes the lines (GBK) as a guild's text file, CR LF after each.
  void write_guild_file(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.write("GuildDir/List/" + name + ".txt", text);
  }
  std::string guild_file(const std::string& name) const { return dir.read("GuildDir/List/" + name + ".txt"); }

  // Registers a guild under the name (no file read).
  TGUild& add_guild(const std::string& name) {
    GuildManager->GuildList.push_back(std::make_unique<TGUild>(name));
    return *GuildManager->GuildList.back();
  }

  // A guild of the given ranks, each rank's members by name.
  TGUild& guild_of(const std::string& name, const std::vector<std::vector<std::string>>& ranks) {
    TGUild& g = add_guild(name);
    int no = 1;
    for (const auto& members : ranks) {
      auto* rank = new TGuildRank;
      rank->nRankNo = no++;
      rank->sRankName = "Rank" + std::to_string(rank->nRankNo);
      for (const std::string& m : members) rank->Members.Add(m);
      g.RankList.Add(rank);
    }
    return g;
  }

  // The texts of the messages of an ident queued to the actor, taken off its queue.
  static std::vector<std::string> texts_of(TBaseObject* actor, uint16_t ident) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(actor))
      if (m.wIdent == ident) out.push_back(m.sText);
    return out;
  }

  WorkDir dir;
  TEnvirnoment* town = nullptr;
};
