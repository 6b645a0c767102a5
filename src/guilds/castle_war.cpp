// What a castle does over time and on request: its 10 s run (the new day, the siege of the day
// starting at the configured hour, the end warning, the end, the walls' protection outside sieges,
// forgetting fallen defenders), the registration of attackers, the change of owner, the treasury
// and the repairs of the main door and walls.
#include <exception>

#include "actors/actor_messages.h"
#include "creatures/guards.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "guilds/castle_texts.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "links/msg_frames.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/server_state.h"

namespace {

// In milliseconds: at most one treasury note per ten minutes.
constexpr int64_t kGoldNoteInterval = 600000;
// In milliseconds: a unit must have gone unstruck for more than a minute before it can be
// repaired.
constexpr int64_t kRepairAfterStruck = 60000;
// CanTakeOver measures this from the corner 0,0, so it covers palace maps whose sides stay within
// 1000 cells.
constexpr int32_t kPalaceScanRange = 1000;
constexpr int32_t kNameRefreshRange = 100;

bool live(const TGUild* guild) { return guild && guild->IsLive(); }

void log_gold(int code, const TPlayObject& player, int32_t amount) {
  if (!GameLogGold) return;
  AddGameDataLog(GameDataLogLine(code, player.sMapName.view(), player.nCurrX, player.nCurrY, player.sCharName.view(),
                                 "金币"_gbk, amount, true, "0"));
}

// Brings a fallen door or wall back at full HP.
bool repair(TBaseObject* unit, bool boWarOn) {
  // Units that are damaged but still standing are repaired too; full HP counts as nothing to do
  // and gives false.
  if (!unit || boWarOn || unit->WAbility.HP >= unit->WAbility.MaxHP) return false;
  if (GetTickCount() - unit->dwStruckTick <= kRepairAfterStruck) return false;
  unit->WAbility.HP = unit->WAbility.MaxHP;
  // Read before the flag is cleared, because only a door that had fallen is closed again. A door
  // that was merely damaged stays open or closed as it was.
  const bool was_dead = unit->boDeath != 0;
  unit->boDeath = 0;
  if (auto* door = dynamic_cast<TCastleDoor*>(unit)) {
    if (was_dead) door->Close();
    door->RefreshStatus();
  } else if (auto* wall = dynamic_cast<TWallStructure*>(unit)) {
    wall->RefreshStatus();
  }
  return true;
}

}  // namespace

// Reaches the players here, the other servers of the group and the log. Without UserEngine only
// the log gets the text.
void TUserCastle::tell_world(const std::string& sText) {
  if (UserEngine) {
    UserEngine->BroadcastSysMsgLocked(sText, mtSystem);
    UserEngine->SendToServerGroup(ISM_CASTLEMSG, ServerIndex, sText);
  }
  MainOutMessage(sText);
}

// Drops the pointer once the creature is marked boGhost, so later runs do not touch it. Run passes
// only guards and archers here; the door and walls keep their pointers, which is why
// SwitchMainDoor tests boGhost itself.
void TUserCastle::forget_fallen(TObjUnit& Unit) {
  if (Unit.Creature && Unit.Creature->boGhost) {
    Unit.Creature = nullptr;
    Unit.nHP = 0;  // written so: the slot stays empty until it is hired again
  }
}

void TUserCastle::Run() {
  if (!HostedHere()) return;
  try {
    const double now = Now();
    // The first run of a new day reopens the daily tax allowance and the siege check. It must come
    // before the hour test below, which relies on boWarCheckedToday having been reset.
    if (!SameDay(now, dtIncomeDay)) {
      nTodayIncome = 0;
      dtIncomeDay = now;
      boWarCheckedToday = false;
      // A registration whose day passed (the server was down at the hour, or it came after the
      // check) would block its guild for ever.
      const double today = Date();
      const size_t before = AttackerList.size();
      std::erase_if(AttackerList, [&](const TAttackerInfo& a) {
        if (a.dtAttackDate >= today || SameDay(a.dtAttackDate, today)) return false;
        MainOutMessage("Castle " + sCastleName + ": the registration of " + a.sGuildName + " for " +
                       CastleDateText(a.dtAttackDate) + " has passed and is dropped");
        return true;
      });
      if (AttackerList.size() != before) SaveAttackerList();
    }
    // The hour matches for about 360 runs at one per 10 s; boWarCheckedToday lets only the first
    // of them through.
    if (!boWarCheckedToday && !boWarOn && DecodeDateTime(now).hour == Config.nStartCastlewarTime) start_siege();
    for (TObjUnit& g : Guards) forget_fallen(g);
    for (TObjUnit& a : Archers) forget_fallen(a);
    // Worked out after start_siege, so the walls can be attacked from the very run that opens the
    // siege. StopWar comes later in the run, so their protection returns with the next one.
    const uint8_t dormant = boWarOn ? 0 : 1;
    for (TObjUnit* wall : {&LeftWall, &CenterWall, &RightWall})
      if (wall->Creature) wall->Creature->boDormant = dormant;
    if (boWarOn) {
      const int64_t elapsed = GetTickCount() - dwWarStartTick;
      // With nCastleWarTime at 10800000 and the warning time at 600000, the warning goes out on
      // the first run after 10200000 ms and announces 10 minutes. The flag keeps the following
      // runs quiet.
      if (!boEndWarningSent && elapsed > int64_t{Config.nCastleWarTime} - Config.nShowCastleWarEndMsgTime) {
        boEndWarningSent = true;
        tell_world(CastleText("[%s 攻城战离结束还有%d分钟]"_gbk, {sCastleName, Config.nShowCastleWarEndMsgTime / 60000}));
      }
      if (elapsed > Config.nCastleWarTime) StopWar();
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TUserCastle::Run");
  }
}

void TUserCastle::start_siege() {
  // Set before any registration is looked at, so a day without attackers is also checked just
  // once.
  boWarCheckedToday = true;
  WarGuilds.clear();
  const double now = Now();
  bool started = false;
  // Walks backwards because erase shifts the entries behind i, which have been visited already.
  // Several guilds may be registered for the same day; each joins WarGuilds and they share one
  // siege.
  for (size_t i = AttackerList.size(); i-- > 0;) {
    if (!SameDay(AttackerList[i].dtAttackDate, now)) continue;
    boWarOn = true;
    boEndWarningSent = false;
    dtWarDate = now;
    dwWarStartTick = GetTickCount();
    WarGuilds.push_back(AttackerList[i].AttackGuild);
    AttackerList.erase(AttackerList.begin() + static_cast<std::ptrdiff_t>(i));
    started = true;
  }
  if (!started) return;
  // The owner joins the list as well, and may be null. IsAttackGuild and IsAttackAllyGuild
  // therefore leave out whoever owns the castle at the time of the question. If the castle changes
  // hands mid-siege, the former owner, still listed here, counts as an attacker from then on.
  WarGuilds.push_back(OwnerGuild);
  RefreshPlayerNames();
  SaveAttackerList();
  if (UserEngine) UserEngine->SendToServerGroup(ISM_CASTLEWARSTART, ServerIndex, "");
  tell_world(CastleText("[%s 攻城战已经开始]"_gbk, {sCastleName}));
  SwitchMainDoor(true);
}

// Emptying WarGuilds is what makes the attack questions answer false outside a siege, as they do
// not test boWarOn.
void TUserCastle::StopWar() {
  boWarOn = false;
  WarGuilds.clear();
  tell_world(CastleText("[%s 攻城战已经结束]"_gbk, {sCastleName}));
}

// A guild can hold one registration at a time. The siege day is counted from today: with
// nStartCastleWarDays at 3, a request on the 10th is entered for the 13th.
bool TUserCastle::RegisterAttacker(TGUild* Guild) {
  if (!live(Guild) || IsAttackerRegistered(Guild)) return false;
  TAttackerInfo info;
  info.dtAttackDate = AddDaysToDate(Config.nStartCastleWarDays, Date());
  info.sGuildName = Guild->sGuildName;
  info.AttackGuild = Guild;
  AttackerList.push_back(std::move(info));
  SaveAttackerList();
  if (UserEngine) UserEngine->SendToServerGroup(ISM_CASTLEWARSTART, ServerIndex, "");
  return true;
}

bool TUserCastle::IsAttackGuild(const TGUild* Guild) const {
  if (!live(Guild) || Guild == OwnerGuild) return false;
  for (const TGUild* g : WarGuilds)
    if (g == Guild) return true;
  return false;
}

// Asks each attacking guild whether it lists Guild as an ally; Guild's own ally list is not
// consulted.
bool TUserCastle::IsAttackAllyGuild(const TGUild* Guild) const {
  if (!live(Guild)) return false;
  for (const TGUild* g : WarGuilds)
    if (live(g) && g != OwnerGuild && g->HasAlly(Guild)) return true;
  return false;
}

bool TUserCastle::IsDefenseGuild(const TGUild* Guild) const { return boWarOn && live(Guild) && Guild == OwnerGuild; }

bool TUserCastle::IsDefenseAllyGuild(const TGUild* Guild) const {
  return boWarOn && live(OwnerGuild) && live(Guild) && OwnerGuild->HasAlly(Guild);
}

// The palace can be taken once more than nGetCastleTime has passed since the siege began and no
// living player of another guild is inside. Players without a guild and members of allied guilds
// block it too, while the dead do not. An empty palace passes.
bool TUserCastle::CanTakeOver(const TGUild* Guild) const {
  if (GetTickCount() - dwWarStartTick <= Config.nGetCastleTime) return false;
  if (!PalaceEnvir || !UserEngine) return true;
  TList players;
  UserEngine->PlayersInRange(PalaceEnvir, 0, 0, kPalaceScanRange, players);
  for (int i = 0; i < players.Count(); ++i) {
    const auto* p = static_cast<const TBaseObject*>(players[i]);
    if (p && !p->boDeath && p->MyGuild != Guild) return false;
  }
  return true;
}

// The new owner is stored and saved before the names are refreshed, so a refresh that asks about
// ownership sees the new state. The former owner can be null or disbanded, hence the live test.
void TUserCastle::SetOwner(TGUild* Guild) {
  if (!Guild) return;
  TGUild* old = OwnerGuild;
  OwnerGuild = Guild;
  sOwnerGuildName = Guild->sGuildName;
  dtChangeDate = Now();
  SaveConfig();
  if (live(old)) old->RefreshMemberNames();
  Guild->RefreshMemberNames();
  tell_world(CastleText("[%s 已被 %s 占领]"_gbk, {sCastleName, Guild->sGuildName}));
}

void TUserCastle::RefreshPlayerNames() {
  if (!PalaceEnvir || !UserEngine) return;
  TList players;
  UserEngine->PlayersInRange(PalaceEnvir, nHomeX, nHomeY, kNameRefreshRange, players);
  for (int i = 0; i < players.Count(); ++i)
    if (auto* p = static_cast<TBaseObject*>(players[i])) p->RefShowName();
}

void TUserCastle::SwitchMainDoor(bool boClose) {
  // The cast gives null for an empty slot as well as for a creature of another kind.
  auto* door = dynamic_cast<TCastleDoor*>(MainDoor.Creature);
  if (!door || door->boGhost) return;
  if (boClose) {
    if (door->boOpened) door->Close();
  } else if (!door->boOpened) {
    door->Open();
  }
}

// Books the tax on one trade and returns the part that fits the daily limit. At a rate of 5, a
// trade of 1000 yields 50; with nCastleOneDayGold at 2000 and 1980 already taken today, only 20 is
// booked and the day is full. The treasury has a separate ceiling, nCastleGoldMax.
int32_t TUserCastle::AddTaxGold(int32_t nAmount) {
  int64_t tax = Round(static_cast<double>(nAmount) * Config.nCastleTaxRate / 100.0);
  const int64_t limit = Config.nCastleOneDayGold;
  if (nTodayIncome + tax <= limit) {
    nTodayIncome = ClampToInt32(nTodayIncome + tax);
  } else if (nTodayIncome < limit) {
    tax = limit - nTodayIncome;
    nTodayIncome = static_cast<int32_t>(limit);
  } else {
    tax = 0;
  }
  if (tax > 0) nTotalGold = ClampToInt32(std::min<int64_t>(int64_t{nTotalGold} + tax, Config.nCastleGoldMax));
  const int64_t now = GetTickCount();
  // The note records the treasury's total rather than this tax, and is due even when the tax came
  // to 0.
  if (now - dwGoldLogTick > kGoldNoteInterval) {
    dwGoldLogTick = now;
    if (GameLogGold)
      AddGameDataLog(GameDataLogLine(GAMELOG_CASTLE_GOLD_IN, "0", 0, 0, "autosave", "金币"_gbk, nTotalGold, true, "0"));
  }
  return ClampToInt32(tax);
}

// Returns 1 on success, -4 for an amount of zero or less, -1 unless the player has rank 1 in the
// owning guild, -2 if the treasury holds too little and -3 if the player's purse would overflow.
// Both balances change only after every check has passed.
int32_t TUserCastle::WithdrawGold(TPlayObject* Player, int32_t nAmount) {
  if (nAmount <= 0) return -4;
  if (!Player || !IsMasterGuild(Player->MyGuild) || Player->nGuildRankNo != 1) return -1;
  if (nAmount > nTotalGold) return -2;
  // Added in 64 bits, as the sum of two int32 values could wrap and slip under the limit.
  if (int64_t{Player->nGold} + nAmount > Player->nGoldMax) return -3;
  nTotalGold -= nAmount;
  Player->IncGold(nAmount);
  log_gold(GAMELOG_CASTLE_GOLD_OUT, *Player, nAmount);
  Player->GoldChanged();
  return 1;
}

int32_t TUserCastle::DepositGold(TPlayObject* Player, int32_t nAmount) {
  // A negative amount would pass the checks below and move gold from the treasury to the player.
  if (nAmount <= 0) return -4;
  if (!Player || !IsMasterGuild(Player->MyGuild) || Player->nGuildRankNo != 1) return -1;
  if (nAmount > Player->nGold) return -2;
  if (int64_t{nTotalGold} + nAmount > Config.nCastleGoldMax) return -3;
  Player->nGold -= nAmount;
  nTotalGold += nAmount;
  log_gold(GAMELOG_CASTLE_GOLD_IN, *Player, nAmount);
  Player->GoldChanged();
  return 1;
}

bool TUserCastle::RepairDoor() { return repair(MainDoor.Creature, boWarOn); }

// 1 is the left wall, 2 the centre and 3 the right; any other number gives false, as a refused
// repair does.
bool TUserCastle::RepairWall(int nWall) {
  switch (nWall) {
    case 1: return repair(LeftWall.Creature, boWarOn);
    case 2: return repair(CenterWall.Creature, boWarOn);
    case 3: return repair(RightWall.Creature, boWarOn);
    default: return false;
  }
}
