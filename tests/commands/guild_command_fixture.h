/*
 * Gives command tests a fixture where a line is run as a player and its answers are read back as
 * text. The constructor resets the command table, installs recording links, puts an administrator
 * online and creates the castle manager; the destructor undoes those globals. Messages bound for
 * other servers land in `links` instead of leaving the process.
 */
#pragma once
// The guild and castle commands' world: the guild tests' world (guilds registered, players
// online in a town), the castle manager, the command table's defaults, and the messages to the
// other servers recorded.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_line.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_fixture.h"
#include "guilds/user_castle.h"
#include "links/msg_frames.h"
#include "player/player_services.h"
#include "shared/game_commands.h"


using Lines = std::vector<std::string>;
using Sent = std::vector<std::pair<uint16_t, std::string>>;

inline std::string usage(const std::string& word, const std::string& text) { return "命令格式: @"_gbk + word + " " + text; }

struct ServerGroup : TPlayerLinks {
  void SendToServerGroup(uint16_t wIdent, int32_t nServerIndex, std::string_view sMsg) override {
    sent.emplace_back(wIdent, std::string(sMsg));
    server_index = nServerIndex;
  }
  Sent sent;
  int32_t server_index = -1;
};

class GuildCommandTest : public GuildTest {
protected:
  GuildCommandTest() {
    ResetGameCmdTable();
    SetPlayerLinks(&links);
    admin = online("Admin");
    CastleManager = new TCastleManager;
  }
  ~GuildCommandTest() override {
    delete CastleManager;
    CastleManager = nullptr;
    SetPlayerLinks(nullptr);
    ResetGameCmdTable();
  }

  // Sets the permission on the player, where it stays after the call. Older messages are drained
  // first, so the result holds this command's text alone, without RM_USERNAME messages.
  Lines run(TPlayObject* p, std::string_view line, int permission = 10) {
    p->btPermission = static_cast<uint8_t>(permission);
    take_messages(p);
    ProcessCommandLine(*p, line);
    Lines out;
    for (const TProcessMessage& m : take_messages(p))
      if (!m.sText.empty() && m.wIdent != RM_USERNAME) out.push_back(m.sText);
    return out;
  }
  Lines run(std::string_view line, int permission = 10) { return run(admin, line, permission); }

  // The manager's list owns the castle; the reference lasts as long as its entry there.
  TUserCastle& castle(int32_t gold = 0) {
    auto& c = *CastleManager->CastleList.emplace_back(std::make_unique<TUserCastle>("0"));
    c.sCastleName = "Sabuk";
    c.nTotalGold = gold;
    return c;
  }

  ServerGroup links;
  TPlayObject* admin = nullptr;
};

