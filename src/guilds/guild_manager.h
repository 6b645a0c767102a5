#pragma once
// The registry of every guild of the world (the singleton GuildManager, made and freed by
// start-up): loaded from the guild list file, saved back to it on the master server, run every
// 10 s (wars that ran out end, second saves are written). While it lives it is the actor core's
// guild port: every library below it asks its guild questions there.
//
// A guild removed from the registry (a failed load, a deleted guild) is retired, not freed:
// players, allies and wars may still point at it. Retired guilds are freed with the registry,
// answer no relation, and are never written again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "guilds/guild.h"

class TGuildPort;

class TGuildManager {
public:
  TGuildManager();
  ~TGuildManager();
  TGuildManager(const TGuildManager&) = delete;
  TGuildManager& operator=(const TGuildManager&) = delete;

  std::vector<std::unique_ptr<TGUild>> GuildList;  // registry order, new guilds last

  // Reads the list file and each guild's files; the number of guilds loaded.
  int LoadGuildList();
  void SaveGuildList();
  // Exact name, first match.
  TGUild* GuildByName(std::string_view sName) const;
  TGUild* GuildOfMember(std::string_view sCharName) const;
  bool CreateGuild(std::string_view sGuildName, std::string_view sChief);
  bool DeleteGuild(std::string_view sGuildName);
  void Run();

  int RetiredCount() const { return static_cast<int>(retired_.size()); }

private:
  // Another guild's files under this name (the folder is searched without regard to case).
  bool shares_files(std::string_view sName) const;
  void retire(size_t index);

  std::vector<std::unique_ptr<TGUild>> retired_;
  std::unique_ptr<TGuildPort> answers_;
};

extern TGuildManager* GuildManager;
