// Arbitrary bytes as the lines a player types: chat, "@" lines with any word, dividers, GBK and
// invalid bytes, NULs and long lines, from a player of any permission, on a test server or not,
// in a guild as its chief or not, with the plug-ins' filter and command hooks present or not,
// over every handler the dispatcher has. No line crashes, reads outside what it owns or leaks,
// a line never changes the player's permission, and a filter's answer is read within its buffer.
//
// Layout: byte 0 the permission, byte 1 the switches (1 test server, 2 a filter, 4 a command
// hook, 8 the hook takes the line, 16 the guild chief, 32 the red broadcast's name), then the
// lines, separated by "\n".
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "actors/world_port.h"
#include "commands/command_line.h"
#include "fuzz_world.h"
#include "guilds/guild.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/game_commands.h"
#include "shared/logs.h"

namespace {

// Finds the two players by name; broadcasts go nowhere.
class FuzzWorldPort : public WorldPort {
public:
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    for (TPlayObject* p : players)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }
  std::vector<TPlayObject*> players;
};

// Fills the whole buffer, its last byte too: the dispatcher must stop at the buffer's end.
uint8_t fill_filter(TPlayObject*, const char* sMsg, char* sOut) {
  const size_t n = std::strlen(sMsg);
  std::memset(sOut, n ? sMsg[0] : 'x', KORVANE_FILTER_MSG_SIZE);
  return 1;
}

bool g_hook_takes = false;
uint8_t user_cmd(TPlayObject*, const char* sCmd, const char* p1, const char* p2, const char* p3, const char* p4,
                 const char* p5, const char* p6, const char* p7) {
  // Every parameter is a readable text.
  size_t n = std::strlen(sCmd);
  for (const char* p : {p1, p2, p3, p4, p5, p6, p7}) n += std::strlen(p);
  return g_hook_takes && n > 0 ? 1 : 0;
}

struct World {
  World() {
    make_fuzz_world();
    set_world_port(&port);
    player.sCharName = "Hero";
    other.sCharName = "Other";
    port.players = {&player, &other};
    player.MyGuild = &guild;
    other.MyGuild = &guild;
    other.nGuildRankNo = 2;
  }
  FuzzWorldPort port;
  TGUild guild{"Blades"};
  TPlayObject player, other;
};

void drain(TPlayObject& p) {
  TProcessMessage m;
  while (p.TakeMessage(m)) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  if (size < 2) return 0;
  TPlayObject& p = world->player;
  const uint8_t permission = data[0];
  const uint8_t switches = data[1];
  Config.boTestServer = (switches & 1) != 0;
  CommandHooks().FilterMsg = (switches & 2) ? fill_filter : nullptr;
  CommandHooks().UserCmd = (switches & 4) ? user_cmd : nullptr;
  g_hook_takes = (switches & 8) != 0;
  p.nGuildRankNo = (switches & 16) ? 1 : 2;
  Config.boShutRedMsgShowGMName = (switches & 32) != 0;

  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    p.btPermission = permission;
    g_fuzz_clock.advance(700);
    const std::string_view line = text.substr(start, end - start);
    ProcessCommandLine(p, line);
    // Only SetPermission, on the issuer's own name, may change the issuer's permission.
    std::array<std::string, 7> params;
    const bool may_change = !line.empty() && line[0] == '@' &&
                            same_text(CutCommandWords(line.substr(1), params),
                                      GameCmd(GameCmdId::SetPermission).sName.view());
    if (p.btPermission != permission && !may_change) std::abort();
    drain(p);
    drain(world->other);
    start = end + 1;
  }
  ClearLogQueues();
  return 0;
}
