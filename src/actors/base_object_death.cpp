// Death in its three guarded stages (experience and scripts, the PK rules, drops, scores and the
// broadcast), the penalties of a player killed by a player, ghosts and revival.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "actors/actor_hooks.h"
#include "actors/base_object.h"
#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"

namespace {

constexpr int kMapQuestReach = 12;            // cells on either axis from the killer
constexpr int kGroupQuestMode = 1;            // the map quests a group shares
constexpr int32_t kGuildFightWinPoints = 100;
constexpr int32_t kMurderCurseChance = 5;     // one murder in this many curses the weapon
constexpr int kAtWar = 2;                     // guild relation: the two guilds are at war
constexpr int64_t kMaxLevel = 65535;
enum : int { LOG_DEATH = 19 };

bool is_player(const TBaseObject* a) { return a && a->btRaceServer == RC_PLAYOBJECT; }
bool is_monster_like(const TBaseObject* a) { return a && a->btRaceServer >= RC_ANIMAL; }
bool in_fight_zone(const TEnvirnoment* e) { return e && (e->boFIGHT || e->boFIGHT3); }

void log_failure(const std::string& line, const std::exception& e) {
  MainOutMessage(line);
  MainOutMessage(e.what());
}

uint16_t level_of(int64_t level) { return static_cast<uint16_t>(std::clamp<int64_t>(level, 0, kMaxLevel)); }

// A hero's split of the kill experience: the rate's part of it plus one, the sign dropped.
uint32_t hero_share(uint32_t dwExp, int64_t nRate) {
  const int64_t share = std::abs(int64_t{dwExp} * nRate) / 100 + 1;
  return static_cast<uint32_t>(std::min<int64_t>(share, std::numeric_limits<uint32_t>::max()));
}

bool near_killer(const TBaseObject& member, const TBaseObject& killer) {
  return member.PEnvir == killer.PEnvir && std::abs(member.nCurrX - killer.nCurrX) <= kMapQuestReach &&
         std::abs(member.nCurrY - killer.nCurrY) <= kMapQuestReach;
}

// A kill on a map with quests: the group's quests for each live member near the killer, then
// the killer's own when none of them ran for it.
void run_map_quests(TBaseObject& dead, TBaseObject& killer) {
  TEnvirnoment* envir = dead.PEnvir;
  if (!envir || !envir->HasMapQuest()) return;
  const std::string monster = dead.sCharName.str();
  bool ran_for_killer = false;
  std::vector<TBaseObject*> members;
  killer.GetGroupMembers(members);
  for (TBaseObject* member : members) {
    if (!member || member->boDeath || member->boGhost || !near_killer(*member, killer)) continue;
    if (TMerchant* npc = envir->FindMapQuest(member, monster, kGroupQuestMode, "")) {
      DeathScripts().RunMapQuest(npc, member);
      if (member == &killer) ran_for_killer = true;
    }
  }
  if (ran_for_killer) return;
  if (TMerchant* npc = envir->FindMapQuest(&killer, monster, 0, "")) DeathScripts().RunMapQuest(npc, &killer);
}

// The kill experience of a non-player: its player hitter, a slave's master (a hero splits it
// with its master), or the player that struck last when nobody earned it.
void credit_experience(TBaseObject& dead) {
  TBaseObject* last = dead.LastHiter.get();
  if (is_player(&dead) || !last) return;
  if (Config.boMonSayMsg) dead.MonsterSayMsg(last, MONSAY_DIED);
  TBaseObject* hitter = dead.ExpHitter.get();
  if (!hitter) {
    if (is_player(last)) last->GainExp(last->KillExpForLevelGap(dead.WAbility.Level, dead.dwFightExp));
    return;
  }
  const uint32_t exp = hitter->KillExpForLevelGap(dead.WAbility.Level, dead.dwFightExp);
  if (is_player(hitter)) {
    hitter->GainExp(exp);
    run_map_quests(dead, *hitter);
    return;
  }
  TBaseObject* master = hitter->Master.get();
  if (!master) return;
  if (hitter->btRaceServer == RC_HEROOBJECT) {
    if (Config.boVentureServer) return;
    hitter->GainExp(hero_share(exp, Config.nKillMonExpRate));
    master->GainExp(hero_share(exp, 100 - int64_t{Config.nKillMonExpRate}));
    return;
  }
  hitter->GainSlaveExp(1);
  if (!Config.boVentureServer) master->GainExp(exp);
}

// A player killer remembers the monster that last hit it and runs the kill-monster label.
void record_monster_of_killer(TBaseObject& dead) {
  TBaseObject* killer = dead.LastHiter.get();
  if (!is_player(killer)) return;
  const TBaseObject* monster = killer->ExpHitter.get();
  if (!is_monster_like(monster)) return;
  killer->SetKilledMonster(monster->sCharName.view(), monster->WAbility.Level);
  DeathScripts().RunFunctionLabel(killer, "@KillMonster");
}

// A dead player and its killer record each other for the scripts and run their triggers.
void record_player_killer(TBaseObject& dead) {
  TBaseObject* killer = dead.LastHiter.get();
  if (!is_player(&dead) || !killer) return;
  dead.SetKiller(killer->sCharName.view(), killer->WAbility.Level);
  TBaseObject* credited = is_player(killer) ? killer : nullptr;
  if (!credited && is_player(killer->Master.get())) credited = killer->Master.get();
  if (credited) {
    credited->SetKilledPlayer(dead.sCharName.view());
    credited->TriggerKillPlay();
  }
  dead.TriggerPlayDie();
}

// The murder rules: the protection of killing a grey name, or PK points, the two lines, the
// luck loss and now and then a cursed weapon.
void apply_murder_rules(TBaseObject& dead, TBaseObject& killer) {
  if (dead.boPKFlag) {
    killer.SysMsg("[你受到正当规则保护。]"_gbk, mcGreen, mtHint);
    return;
  }
  killer.AddPkPoint(Config.nKillHumanAddPKPoint);
  killer.SysMsg("你犯了谋杀罪！！！"_gbk, mcRed, mtHint);
  dead.SysMsg("你被"_gbk + killer.sCharName.str() + "杀害了！！！"_gbk, mcRed, mtHint);
  killer.AddBodyLuck(-static_cast<double>(Config.nKillHumanDecLuckPoint));
  if (dead.PKLevel() < 1 && Random(kMurderCurseChance) == 0) killer.CurseWeapon();
}

// What the killer's draining items take from the dead player, never below 0.
void apply_drain(TBaseObject& dead, const TBaseObject& killer) {
  const uint32_t lost_exp = killer.WornEffects.nPKDieLostExp;
  if (lost_exp > 0) {
    dead.Ability.Exp = dead.Ability.Exp > lost_exp ? dead.Ability.Exp - lost_exp : 0;
    dead.WAbility.Exp = dead.Ability.Exp;
  }
  const int32_t lost_levels = killer.WornEffects.nPKDieLostLevel;
  if (lost_levels > 0) {
    dead.Ability.Level = level_of(int64_t{dead.Ability.Level} - lost_levels);
    dead.ApplyLevel();
  }
}

bool pk_rewards_on(const TEnvirnoment* e) {
  return Config.boKillHumanWinLevel || Config.boKillHumanWinExp ||
         (e && (e->boPKWINLEVEL || e->boPKWINEXP || e->boPKLOSTLEVEL));
}

bool in_castle_war(const TBaseObject& actor) {
  const TGuildPort& guilds = GuildPort();
  const TUserCastle* castle = guilds.InCastleWarArea(actor);
  return castle && guilds.IsUnderWar(*castle);
}

void set_pk_flag(TBaseObject& killer) {
  killer.dwPKTick = GetTickCount();
  if (killer.boPKFlag) return;
  killer.boPKFlag = 1;
  killer.RefNameColor();
}

// The PK rules of a player killed outside a fight zone while not red-named.
void apply_pk_rules(TBaseObject& dead) {
  TBaseObject* killer = dead.LastHiter.get();
  if (!is_player(&dead) || !killer || Config.boVentureServer || in_fight_zone(dead.PEnvir) || dead.PKLevel() >= 2)
    return;
  if (!is_player(killer)) {
    TBaseObject* master = killer->Master.get();
    if (is_player(master)) {
      killer = master;
      dead.LastHiter = master;
    }
  }
  if (!is_player(killer) && killer->btRaceServer != RC_NPC) return;
  if (killer->PEnvir && killer->PEnvir->boFIGHTPK) set_pk_flag(*killer);
  // Guilds at war fight without murder.
  if (dead.GetGuildRelation(&dead, killer) == kAtWar || in_castle_war(dead) || dead.btAreaMode != 0) return;
  if (pk_rewards_on(dead.PEnvir)) {
    if (is_player(killer)) dead.KillPenalty(killer);
  } else {
    apply_murder_rules(dead, *killer);
  }
  apply_drain(dead, *killer);
}

// Drops at death by the kind of actor; the credited killer may pick them up first.
void drop_at_death(TBaseObject& dead) {
  TBaseObject* killer = dead.ExpHitter.get();
  if (killer)
    if (TBaseObject* master = killer->Master.get()) killer = master;
  if (dead.btRaceServer == RC_HEROOBJECT) {
    if (dead.boNoItem) return;
    const bool by_player = is_player(killer);
    if (!killer || (Config.boHeroKillByHumanDropUseItem && by_player) ||
        (Config.boHeroKillByMonstDropUseItem && !by_player))
      dead.DropUseItems(nullptr);
    if (Config.boHeroDieScatterBag) dead.ScatterBagItems(nullptr);
    return;
  }
  if (!is_player(&dead)) {
    if (killer) dead.DropUseItems(killer);
    const bool free_creature = !dead.Master.get() && !dead.boNoItem;
    if (free_creature) dead.ScatterBagItems(killer);
    if (!free_creature || !is_monster_like(&dead) || dead.nGold <= 0) return;
    if (is_player(killer) && Config.boDropGoldToPlayBag && killer->IncGold(dead.nGold)) {
      dead.nGold = 0;
      killer->GoldChanged();
    } else {
      dead.DropGoldPiles(killer);
    }
    return;
  }
  if (dead.boNoItem) return;
  dead.DropUseItems(nullptr);
  if (Config.boDieScatterBag) dead.ScatterBagItems(nullptr);
  if (Config.boDieDropGold) dead.DropGoldPiles(nullptr);
  dead.AddBodyLuck(-5.0 * dead.WAbility.Level);
}

// The guild fight of a FIGHT3 map: the death counts, and a kill between two guilds scores.
void keep_fight_scores(TBaseObject& dead) {
  ++dead.nFightZoneDieCount;
  const TGuildPort& guilds = GuildPort();
  TGUild* guild = dead.MyGuild;
  if (guild) guilds.MemberDiedInFight(*guild, dead);
  TBaseObject* killer = dead.LastHiter.get();
  TGUild* killer_guild = killer ? killer->MyGuild : nullptr;
  if (!guild || !killer_guild) return;
  guilds.WinFightPoints(*killer_guild, *killer, kGuildFightWinPoints);
  const std::string text = "- " + guilds.GuildName(*killer_guild) + ":" +
                           std::to_string(guilds.FightPoints(*killer_guild)) + "  " + guilds.GuildName(*guild) + ":" +
                           std::to_string(guilds.FightPoints(*guild));
  if (WorldPort* world = world_port())
    world->SendToMapPlayers(dead.PEnvir, RM_CRY, Config.btCryMsgFColor, Config.btCryMsgBColor, text);
}

void log_player_death(const TBaseObject& dead) {
  const TBaseObject* killer = dead.LastHiter.get();
  std::string killer_name = "####";
  if (killer) killer_name = is_player(killer) ? killer->sCharName.str() : "#" + killer->sCharName.str();
  const TEnvirnoment* e = dead.PEnvir;
  const std::string zones = std::string("FZ-") + (e && e->boFIGHT ? "1" : "0") + "_F3-" + (e && e->boFIGHT3 ? "1" : "0");
  AddGameDataLog(GameDataLogLine(LOG_DEATH, dead.sMapName.view(), dead.nCurrX, dead.nCurrY, dead.sCharName.view(),
                                 zones, 0, false, killer_name));
}

}  // namespace

void TBaseObject::Die() {
  if (boSuperMan || WornEffects.boDieItem) return;
  // Dying twice would pay the kill, the PK points and the drops twice.
  if (boDeath || boGhost) return;
  boDeath = 1;
  dwDeathTick = GetTickCount();
  if (Master.get()) {
    ExpHitter.clear();
    LastHiter.clear();
  }
  // The healing pools die with the actor.
  nIncHealth = nIncSpell = nIncHealing = 0;

  try {
    if (const auto taken = CallPlugIn("ObjectDie", ActorHooks.ObjectDie, this); taken && *taken != 0) return;
    credit_experience(*this);
    if (Config.boMonSayMsg && is_player(this))
      if (TBaseObject* killer = LastHiter.get()) killer->MonsterSayMsg(this, MONSAY_KILLED_PLAYER);
    record_monster_of_killer(*this);
    // A hero's own death handling lets its master go.
    if (btRaceServer != RC_HEROOBJECT) Master.clear();
    record_player_killer(*this);
  } catch (const std::exception& e) {
    log_failure("[Exception] TBaseObject::Die 1", e);
  }

  try {
    apply_pk_rules(*this);
  } catch (const std::exception& e) {
    log_failure("[Exception] TBaseObject::Die 2", e);
  }

  int code = 1000;
  try {
    code = 1001;
    if (!in_fight_zone(PEnvir) && !boAnimal) drop_at_death(*this);
    code = 1005;
    if (PEnvir && PEnvir->boFIGHT3) keep_fight_scores(*this);
    code = 1010;
    if (is_player(this)) {
      MarkDied();
      code = 1011;
      LeaveGroupAtDeath();
      code = 1012;
      log_player_death(*this);
    }
    code = 1015;
    if (PEnvir && !Master.get() && counted_on_map) {
      PEnvir->CountActorOut(this);
      counted_on_map = false;
      removed_from_map = true;
    }
    code = 1017;
    SendRefMsg(RM_DEATH, btDirection, nCurrX, nCurrY, 1, "");
  } catch (const std::exception& e) {
    log_failure("[Exception] TBaseObject::Die 3 CheckCode:" + std::to_string(code), e);
  }
}

void TBaseObject::KillPenalty(TBaseObject* Killer) {
  if (!Killer) return;
  if (int64_t{Killer->Ability.Level} - Ability.Level > Config.nHumanLevelDiffer) {
    apply_murder_rules(*this, *Killer);
    return;
  }
  // A map that sets its own amount switches its rule on with that amount.
  const TEnvirnoment* e = PEnvir;
  const auto rule = [e](bool on, int32_t amount, uint8_t TEnvirnoment::*map_on, int32_t TEnvirnoment::*map_amount,
                        int64_t& out) {
    out = amount;
    if (e && e->*map_on) {
      out = e->*map_amount;
      return true;
    }
    return on;
  };
  int64_t win_levels = 0, lost_levels = 0, win_exp = 0, lost_exp = 0;
  const bool win_level_on = rule(Config.boKillHumanWinLevel, Config.nKillHumanWinLevelPoint,
                                 &TEnvirnoment::boPKWINLEVEL, &TEnvirnoment::nPKWINLEVEL, win_levels);
  const bool lost_level_on = rule(Config.boKilledLostLevel, Config.nKilledLostLevelPoint,
                                  &TEnvirnoment::boPKLOSTLEVEL, &TEnvirnoment::nPKLOSTLEVEL, lost_levels);
  const bool win_exp_on = rule(Config.boKillHumanWinExp, Config.nKillHumanWinExpPoint, &TEnvirnoment::boPKWINEXP,
                               &TEnvirnoment::nPKWINEXP, win_exp);
  const bool lost_exp_on = rule(Config.boKilledLostExp, Config.nKillHumanLostExpPoint, &TEnvirnoment::boPKLOSTEXP,
                                &TEnvirnoment::nPKLOSTEXP, lost_exp);
  // Amounts of a map line may be anything: a negative one takes nothing.
  win_levels = std::max<int64_t>(0, win_levels);
  lost_levels = std::max<int64_t>(0, lost_levels);
  win_exp = std::max<int64_t>(0, win_exp);
  lost_exp = std::max<int64_t>(0, lost_exp);

  if (win_level_on) {
    Killer->Ability.Level = level_of(int64_t{Killer->Ability.Level} + win_levels);
    Killer->ApplyLevel();
    if (lost_level_on) {
      const int64_t loss = PKLevel() >= 2 ? 2 * lost_levels : lost_levels;
      if (Ability.Level >= loss) {
        Ability.Level = level_of(Ability.Level - loss);
        ApplyLevel();
      }
    }
  }
  if (win_exp_on) {
    Killer->GainExp(static_cast<uint32_t>(std::min<int64_t>(win_exp, std::numeric_limits<uint32_t>::max())));
    if (lost_exp_on) {
      const int64_t exp = Ability.Exp;
      if (exp >= lost_exp) {
        Ability.Exp = static_cast<uint32_t>(exp - lost_exp);
      } else if (Ability.Level > 0) {
        --Ability.Level;
        const int64_t left = int64_t{ExpForLevel(Ability.Level)} + exp - lost_exp;
        Ability.Exp = static_cast<uint32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<uint32_t>::max()));
        ApplyLevel();
      } else {
        Ability.Level = 0;
        Ability.Exp = 0;
      }
      WAbility.Exp = Ability.Exp;
    }
  }
}

void TBaseObject::MakeGhost() {
  boGhost = 1;
  dwGhostTick = GetTickCount();
  if (PEnvir) DisappearFromMap();
}

void TBaseObject::Revive() {
  boDeath = 0;
  // The death counted it out of its map's actors; alive again, it counts.
  if (PEnvir) PEnvir->CountActorBack(this);
  SendRefMsg(RM_ALIVE, btDirection, nCurrX, nCurrY, 0, "");
}
