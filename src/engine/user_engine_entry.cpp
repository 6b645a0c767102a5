// Making a player from a loaded character: new characters at a start point, revival in fight
// zones, castles, the dead and the red-named sent home, and a point that this server's map can
// take. The record comes from the database server, so its map and point are checked here
// before the player is put anywhere.
#include <exception>
#include <memory>
#include <string>

#include "actors/guild_port.h"
#include "data/start_points.h"
#include "engine/entry_rules.h"
#include "engine/user_engine.h"
#include "links/front_engine.h"
#include "maps/map_manager.h"
#include "platform/lock.h"
#include "platform/random.h"
#include "player/human_record.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/items.h"
#include "shared/logs.h"
#include "shared/plug_procs.h"
#include "shared/text_routines.h"

namespace {

constexpr int kFreeCellTries = 5;
// Doubles as a marker in MakeNewHuman: a character with exactly this HP is turned away from
// another server's map without a log line.
constexpr uint16_t kRevivedHP = 14;

// The new character's abilities.
void give_new_character_abilities(TAbility& a) {
  a.Level = 1;
  a.AC = 0;
  a.MAC = 0;
  a.DC = MakeLong(1, 2);
  a.MC = MakeLong(1, 2);
  a.SC = MakeLong(1, 2);
  a.HP = a.MP = a.MaxHP = a.MaxMP = 15;
  a.Exp = 10;
  a.MaxExp = 100;
  a.Weight = 100;
  a.MaxWeight = 100;
}

// At a start point, as its home, within a cell of it.
void place_at_start_point(TPlayObject& p) {
  std::string map;
  int32_t x = 0, y = 0;
  TUserEngine::GetNewHumanStartPoint(map, x, y);
  p.sHomeMap = map;
  p.nHomeX = x;
  p.nHomeY = y;
  p.sMapName = map;
  p.nCurrX = x - 2 + Random(3);
  p.nCurrY = y - 2 + Random(3);
}

void place_near_home(TPlayObject& p) {
  p.sMapName = p.sHomeMap.view();
  // With Random(5) giving 0 to 4, a home x of 100 yields 98 to 102.
  p.nCurrX = p.nHomeX - 2 + Random(5);
  p.nCurrY = p.nHomeY - 2 + Random(5);
}

void place_at(TPlayObject& p, const TMapPoint& point) {
  p.sMapName = point.sMapName;
  p.nCurrX = point.nX;
  p.nCurrY = point.nY;
}

std::string server_line(const char* what, int32_t map_server, std::string_view map) {
  return std::string(what) + " [" + std::to_string(ServerIndex) + "] -> [" + std::to_string(map_server) + "] [" +
         std::string(map) + "]";
}

// Finds a map only if this server runs it, unlike the plain FindMap calls below, which also accept
// maps of other servers.
TEnvirnoment* map_here(std::string_view name) {
  return MapManager ? MapManager->FindMapOnServer(ServerIndex, name) : nullptr;
}

// Copies what the certification and the login server said of the session.
void take_login_info(TPlayObject& p, const TLoadDBInfo& info) {
  // Left at 0 so that the player's first turn after its notice runs UserLogon instead of a view
  // refresh.
  p.boLogonDone = 0;
  p.sAccount = info.sAccount.view();
  p.sIPAddr = info.sAddress.view();
  p.sIPLocation = GetIPLocation(p.sIPAddr.view());
  p.nSocket = info.nSocket;
  p.wGateSessionIdx = static_cast<uint16_t>(info.nGateSessionIdx);
  p.nGateIdx = info.nGateIdx;
  p.nSelectID = info.nSessionNo;
  p.nPayMode = info.nPayMode;
  p.nPayType = info.nPayValue;
  p.dwQueueTick = info.dwQueueTick;
  int64_t rest = 0;
  p.nSoftVersionDateEx = static_cast<int32_t>(SplitHundredMillions(info.nClientVersion, rest));
  p.nSoftVersionDate = static_cast<int32_t>(rest);
}

}  // namespace

void TUserEngine::GetNewHumanStartPoint(std::string& sMapName, int32_t& nX, int32_t& nY) {
  // Held across both the count and the read, so the index drawn still fits the list when
  // GetStartPoint uses it.
  ScopedLock guard(StartPointList.lock());
  const int count = StartPointList.Count();
  if (count == 0) {
    sMapName = Config.sHomeMap;
    nX = Config.nHomeX;
    nY = Config.nHomeY;
    return;
  }
  // The draw happens only when the list is longer than nStartPointSize: with a size of 3, five
  // points give index 0 to 2, while three points always give index 0.
  const int index = count > Config.nStartPointSize ? Random(Config.nStartPointSize) : 0;
  GetStartPoint(index, sMapName, nX, nY);
}

// The login queue refuses a character while this is true, since a record loaded before the last
// save is finished could be out of date. The account is compared as well as the name.
bool TUserEngine::CharacterStillInWorld(std::string_view sAccount, std::string_view sChrName) {
  if (FrontEngine && FrontEngine->IsSaving(sAccount, sChrName)) return true;
  return PlayObjectList.FirstNamed(sChrName, [&](const TPlayObject& p) { return same_text(p.sAccount.view(), sAccount); }) !=
         nullptr;
}

// Settles the position in stages, each able to override the one before: start point, fight zone,
// castle war, death, then the search for a usable cell. The player is owned by the unique_ptr
// until the final release, so every early return or exception frees it. The caller takes ownership
// of the result, and on null the login queue refuses the session.
TPlayObject* TUserEngine::MakeNewHuman(TUserOpenInfo* UserOpenInfo) {
  try {
    if (!UserOpenInfo) return nullptr;
    auto player = std::make_unique<TPlayObject>();
    TPlayObject& p = *player;
    TEntryRules& rules = EntryRules();
    LoadHumanRcd(p, UserOpenInfo->HumanRcd);
    p.btRaceServer = RC_PLAYOBJECT;
    // An empty home map is what marks a character as new; placing it fills the home, so later
    // loads of the saved record skip this branch.
    if (p.sHomeMap.empty()) {
      place_at_start_point(p);
      give_new_character_abilities(p.Ability);
      p.boNewHuman = 1;
    }
    // A character that died here with a count of 0 to 2 gets full HP, which keeps it out of the
    // death branch below and so on this map. At 3, or if it is alive, the count restarts, and a
    // dead one is sent home.
    if (const TEnvirnoment* envir = map_here(p.sMapName.view()); envir && envir->boFIGHT3) {
      if (p.Ability.HP == 0 && p.nFightZoneDieCount < 3) {
        p.Ability.HP = p.Ability.MaxHP;
        p.Ability.MP = p.Ability.MaxMP;
        p.boFightZoneRevive = 1;
      } else {
        p.nFightZoneDieCount = 0;
      }
    }
    p.MyGuild = GuildPort().GuildOfMember(p.sCharName.view());
    // Players outside the owning guild are moved to their home. An owner goes to the castle's home
    // point, or stays put if the lookup yields none.
    if (rules.InCastleWarArea(p)) {
      TMapPoint home;
      if (!rules.GuildOwnsCastle(p))
        place_near_home(p);
      else if (rules.GuildCastleHome(p, p.sMapName.view(), false, home))
        place_at(p, home);
    }
    if (p.Ability.Level >= 1 && p.nRecordValue1 <= 1) p.nRecordValue1 = 2;
    // A map that no server knows is handled as a death, so the branch below picks a new place for
    // the character.
    if (!MapManager || !MapManager->FindMap(p.sMapName.view())) p.Ability.HP = 0;
    if (p.Ability.HP == 0) {
      p.ClearStatusTimers();
      TMapPoint home;
      // Tested before the castle, so a player with a PK level of 2 or more goes to the red-named
      // home even if its guild has a castle.
      if (p.PKLevel() >= 2) {
        p.sMapName = Config.sRedDieHomeMap;
        p.nCurrX = Config.nRedDieHomeX + Random(13);
        p.nCurrY = Config.nRedDieHomeY + Random(13);
      } else if (rules.GuildCastleHome(p, {}, true, home)) {
        place_at(p, home);
      } else {
        place_near_home(p);
      }
      p.Ability.HP = kRevivedHP;
    }
    p.ResetWAbility();
    // Runs after the relocations above, because they may have chosen a map that belongs to another
    // server.
    if (MapManager && MapManager->FindMap(p.sMapName.view())) {
      const int32_t map_server = MapManager->ServerIndexOfMap(p.sMapName.view());
      if (map_server != ServerIndex) {
        // Players are not moved between servers: the character does not enter here.
        if (p.Ability.HP != kRevivedHP) MainOutMessage(server_line("chg-server-fail-1", map_server, p.sMapName.view()));
        return nullptr;
      }
    }
    TEnvirnoment* envir = map_here(p.sMapName.view());
    // Each try moves on from the previous cell, by -3 to +2 on each axis, so the search can drift
    // away from the starting point. The loop may end on an untested fifth move, hence the same
    // check again below.
    for (int i = 0; envir && i < kFreeCellTries && !envir->CellIsWalkable(p.nCurrX, p.nCurrY, true); ++i) {
      p.nCurrX += Random(6) - 3;
      p.nCurrY += Random(6) - 3;
    }
    if (!envir || !envir->CellIsWalkable(p.nCurrX, p.nCurrY, true)) {
      MainOutMessage(server_line("chg-server-fail-2", envir ? envir->nServerIndex : ServerIndex, p.sMapName.view()));
      p.sMapName = Config.sHomeMap;
      p.nCurrX = Config.nHomeX;
      p.nCurrY = Config.nHomeY;
      envir = map_here(p.sMapName.view());
    }
    // Reached when this server doesn't run the configured home map either. The start point also
    // replaces the character's home, not just its position.
    if (!envir) {
      MainOutMessage("[Error] PlayObject.PEnvir = nil");
      place_at_start_point(p);
      envir = map_here(p.sMapName.view());
    }
    p.PEnvir = envir;
    take_login_info(p, UserOpenInfo->LoadInfo);
    return player.release();
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TUserEngine::MakeNewHuman");
    MainOutMessage(e.what());
    return nullptr;
  }
}
