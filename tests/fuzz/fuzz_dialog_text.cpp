// Arbitrary bytes as a dialog text (brackets, "$" names, GBK, long runs) sent by a castle
// official, a guild official and a plain NPC to a player with a guild, a castle and named and
// fixed variables: no crash, no leak, and the dialog message stays within the client's frame.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actors/actor_messages.h"
#include "fuzz_world.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "npc/norm_npc.h"
#include "player/client_list.h"
#include "player/play_object.h"
#include "shared/dynamic_var.h"
#include "shared/logs.h"

namespace {

// What an NPC sends for the text: every dialog message must fit the frame.
void say_and_check(TNormNpc& npc, TPlayObject& player, const std::string& text) {
  npc.SendSayText(&player, text, false);
  TProcessMessage m;
  while (player.TakeMessage(m))
    if (m.wIdent == RM_MERCHANTSAY && m.sText.size() > kClientTextMax) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TGUild guild("Blades");
  TUserCastle castle("0");
  castle.OwnerGuild = &guild;
  TPlayObject player;
  player.sCharName = "Fuzzer";
  player.MyGuild = &guild;
  player.sGuildRankName = "<rank/@x>";
  player.DynamicVarList.Add(new TDynamicVar{"Score", 1, 42, ""});
  player.DynamicVarList.Add(new TDynamicVar{"Motto", 2, 0, std::string(3000, '<')});
  guild.NamedVars.Add(new TDynamicVar{"Fund", 1, 7, ""});
  player.sSVal[1] = "<$LEVEL>";

  TNormNpc npc;
  npc.sCharName = "npc";
  npc.Castle = &castle;
  TCastleOfficial official;
  official.sCharName = "official";
  official.Castle = &castle;
  TCastleOfficial homeless;
  homeless.sCharName = "homeless";
  TGuildOfficial clerk;
  clerk.sCharName = "clerk";
  for (TNormNpc* who : {static_cast<TNormNpc*>(&npc), static_cast<TNormNpc*>(&official),
                        static_cast<TNormNpc*>(&homeless), static_cast<TNormNpc*>(&clerk)})
    say_and_check(*who, player, text);

  for (int i = 0; i < player.DynamicVarList.Count(); ++i) delete player.DynamicVarList[i];
  player.DynamicVarList.Clear();
  player.MyGuild = nullptr;
  TakeMainLog();
  return 0;
}
