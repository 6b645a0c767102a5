/*
 * Answers castle questions from players, map entry and player entry by asking the live
 * CastleManager on each call. Three static objects implement the interfaces, and
 * InstallCastleAnswers puts them in place once. The two rule objects keep the rules installed
 * before them in previous, and pass on what is not about castles as well as castle questions asked
 * while there is no manager. The player's castles have no such predecessor and answer null then.
 */
#include "guilds/castle_answers.h"

#include "actors/actor_hooks.h"
#include "engine/entry_rules.h"
#include "guilds/castle_manager.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"

namespace {

TPlayerCastle* view(TUserCastle* castle) { return castle ? &castle->PlayerView() : nullptr; }

// A player not yet placed on a map has no PEnvir, so its map is looked up by name; null when that
// fails too.
const TEnvirnoment* map_of(const TPlayObject& p) {
  if (p.PEnvir) return p.PEnvir;
  return MapManager ? MapManager->FindMap(p.sMapName.view()) : nullptr;
}

struct CastlePlayerCastles : TPlayerCastles {
  TPlayerCastle* CastleAtPosition(const TBaseObject* Actor) override {
    return CastleManager ? view(CastleManager->CastleAtPosition(Actor)) : nullptr;
  }
  TPlayerCastle* CastleOfGuildMember(const TBaseObject* Actor) override {
    return CastleManager ? view(CastleManager->CastleOfGuildMember(Actor)) : nullptr;
  }
  TPlayerCastle* CastleByMap(const TEnvirnoment* Envir) override {
    return CastleManager ? view(CastleManager->CastleByMap(Envir)) : nullptr;
  }
};

// A palace admits a player only as its castle lets one pass from where the player stands (a
// member of the owner guild, or through a fallen wall).
struct CastleMapEntryRules : TMapEntryRules {
  void RunEntryScript(TBaseObject* Actor, TEnvirnoment* Envir) override { previous->RunEntryScript(Actor, Envir); }
  bool CastleAdmits(TBaseObject* Player, TEnvirnoment* Envir, int32_t nX, int32_t nY) override {
    if (!CastleManager || !Player) return previous->CastleAdmits(Player, Envir, nX, nY);
    const TUserCastle* castle = CastleManager->CastleByPalaceMap(Envir);
    // A map that is no castle's palace is open as far as this rule goes, and a player already
    // inside may move within it.
    if (!castle || Player->PEnvir == Envir) return true;
    return castle->CanEnterAt(Player->nCurrX, Player->nCurrY, Player);
  }
  TMapEntryRules* previous = nullptr;
};

struct CastleEntryRules : TEntryRules {
  bool InCastleWarArea(const TPlayObject& Player) override {
    if (!CastleManager) return previous->InCastleWarArea(Player);
    return CastleManager->CastleAtMapPoint(map_of(Player), Player.nCurrX, Player.nCurrY) != nullptr;
  }
  bool GuildOwnsCastle(const TPlayObject& Player) override {
    if (!CastleManager) return previous->GuildOwnsCastle(Player);
    return CastleManager->CastleOfGuildMember(&Player) != nullptr;
  }
  bool GuildCastleHome(const TPlayObject& Player, std::string_view sOnMap, bool boAtWar, TMapPoint& Home) override {
    if (!CastleManager) return previous->GuildCastleHome(Player, sOnMap, boAtWar, Home);
    const TUserCastle* castle = CastleManager->CastleOfGuildMember(&Player);
    // During a war only a castle whose own war is on serves as a home.
    if (!castle || (boAtWar && !castle->boWarOn)) return false;
    // An empty sOnMap asks for the home from anywhere; otherwise the player must be asking from
    // the castle's map or its home map. Home is left untouched on refusal.
    if (!sOnMap.empty() && !same_text(sOnMap, castle->GetMapName()) && !same_text(sOnMap, castle->sHomeMap))
      return false;
    Home.sMapName = castle->sHomeMap;
    Home.nX = castle->HomeX();
    Home.nY = castle->HomeY();
    return true;
  }
  void RunFunctionLabel(TPlayObject& Player, std::string_view sLabel) override {
    previous->RunFunctionLabel(Player, sLabel);
  }
  std::string LineVariableText(TPlayObject& Player, std::string_view sLine) override {
    return previous->LineVariableText(Player, sLine);
  }
  TEntryRules* previous = nullptr;
};

CastlePlayerCastles g_player_castles;
CastleMapEntryRules g_map_entry_rules;
CastleEntryRules g_entry_rules;
bool g_installed = false;

}  // namespace

void InstallCastleAnswers() {
  // A second run would store each rule object as its own previous, and forwarding would then call
  // itself without end.
  if (g_installed) return;
  g_installed = true;
  SetPlayerCastles(&g_player_castles);
  // The rules in force have to be read before the next line replaces them.
  g_map_entry_rules.previous = &MapEntryRules();
  SetMapEntryRules(&g_map_entry_rules);
  g_entry_rules.previous = &EntryRules();
  SetEntryRules(&g_entry_rules);
}
