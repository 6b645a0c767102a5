#pragma once
// The world engine: the registries of everything that lives in the world (players, monsters
// through their generation points, merchants, NPCs), the queues the database thread fills, the
// rankings, and the world pass that gives every actor its turn within the time budgets. The
// standard-item, monster and magic tables stay in GameData, which the engine reads.
//
// Everything runs on the main thread; ProcessData runs under RunLock. Only the login queue and
// the gold-change queue are filled from the database thread, under the engine lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/actor_messages.h"
#include "engine/engine_records.h"
#include "engine/mon_gen.h"
#include "engine/player_list.h"
#include "links/db_records.h"
#include "platform/lock.h"
#include "player/client_requests.h"
#include "shared/lists.h"
#include "shared/short_string.h"

class EnginePorts;
class TBaseObject;
struct THumanRcd;
struct TUserItem;
class TEngineLookup;
class TEnvirnoment;
class TPlayObject;
struct TMagic;
struct TMapDoor;
struct TStdItem;

// The nine ranking lists; the shared routines read kinds 0 to 4.
enum TRankingKind : int {
  RANK_ALL = 0,
  RANK_WARRIOR = 1,
  RANK_WIZARD = 2,
  RANK_TAOIST = 3,
  RANK_MASTER = 4,
  RANK_HERO = 5,
  RANK_HERO_WARRIOR = 6,
  RANK_HERO_WIZARD = 7,
  RANK_HERO_TAOIST = 8,
  RANK_KINDS = 9,
};

// A ranked player: its name, up to 15 bytes (16-byte record).
struct TRankedName {
  ShortString<15> sName;
};
static_assert(sizeof(TRankedName) == 16);
// A ranked hero: the owner's name, a carriage return and the hero's name, up to 30 bytes.
struct TRankedHero {
  ShortString<30> sName;
};
static_assert(sizeof(TRankedHero) == 31);

// A map's configured monster total.
struct TMapMonsterTotal {
  ShortString<14> sMapName;
  int32_t nTotal = 0;
  int64_t dwTick1 = 0;
  int64_t dwTick2 = 0;
  int32_t nZero = 0;
  uint8_t boFlag = 1;
};

// Durations of the pass and its phases for the administration views (ms).
struct TWorldPassCounters {
  int64_t nPassTime = 0, nPassMaxTime = 0;
  int64_t nHumanPhaseTime = 0, nHumanPhaseMaxTime = 0;
  int32_t nHumanPassCount = 0;  // passes of the player walk since its last full round
  int64_t nHumanRoundTime = 0, nHumanRoundMaxTime = 0;  // from one full round to the next
  int64_t nMonsterPhaseTime = 0, nMonsterPhaseMaxTime = 0;
};
extern TWorldPassCounters WorldPassCounters;

// Calls into subsystems that sit beside the engine and are wired by start-up; each may be empty.
struct TEngineLinks {
  std::function<void(int)> ReportUserCount;  // the login server learns the player count
  std::function<void()> ReloadNotices;
  std::function<void()> SaveCastles;
  // After each merchant placed at start-up: the merchants listed and how many were handled.
  std::function<void(int count, int done)> MerchantPlaced;
  // Runs a label of the manage NPC's script for the player; nothing happens without one.
  std::function<void(TPlayObject* PlayObject, std::string_view sLabel)> RunManageLabel;
  // The manage NPC, the sender of the message boxes; none without one.
  std::function<TBaseObject*()> ManageNpc;
};

struct TDefMessage;

class TUserEngine {
public:
  TUserEngine();
  ~TUserEngine();
  TUserEngine(const TUserEngine&) = delete;
  TUserEngine& operator=(const TUserEngine&) = delete;

  // One world pass (under RunLock).
  void ProcessData();
  // Periodic housekeeping (outside RunLock).
  void Run();

  void ProcessHumans();
  void ProcessMonsters();
  void ProcessMerchants();
  void ProcessNpcs();
  void RefreshRankings();
  void SweepEventGroups();

  bool OpenDoor(TEnvirnoment* Envir, int nX, int nY);
  bool CloseDoor(TEnvirnoment* Envir, TMapDoor* Door);
  void AutoCloseDoors();
  // To every live player in the 25 x 25 cells around a point.
  void SendToPlayersAround(TEnvirnoment* Envir, int nX, int nY, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                           int32_t nParam2, int32_t nParam3, std::string_view sMsg);

  // Players. Names compare without regard to case.
  TPlayObject* GetPlayObject(std::string_view sName);
  TPlayObject* IsPlayer(const TBaseObject* BaseObject);
  TPlayObject* FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName);
  void MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName);
  TPlayObject* FindKeptPlayerByAccount(std::string_view sAccount);
  void KickPlayerByName(std::string_view sChrName);
  // With KickExpireHuman on, the first player of the account leaves the world.
  void MarkAccountExpired(std::string_view sAccount);
  int GetLoadPlayCount();
  int PlayerListCount() const { return PlayObjectList.Count(); }
  int GetPlayObjectCount() const { return PlayObjectList.Count() + ExtraPlayerList.Count(); }
  int OfflinePlayerCount();
  // Players of the other world servers are not known here: always false.
  bool FindPlayerOnOtherServer(std::string_view sName, int32_t& nServerIndex);
  // Live players (neither dead nor ghost) on the named map; 0 for a map that does not exist.
  int CountPlayersOnMap(std::string_view sMapName);
  // Non-ghost players on the map whose x and y both differ from the point by less than the range.
  int CountPlayersInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange);
  // Adds the live players whose x and y both differ by at most the range; how many were added.
  int PlayersInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List);
  // Runs the label of the manage NPC's script for every live player.
  void RunManageLabelForAll(std::string_view sLabel);

  // Standard items, addressed by a 1-based index (GameData holds the table).
  const TStdItem* GetStdItemByIndex(int nIndex) const;
  const TStdItem* GetStdItemByName(std::string_view sName) const;
  int StdItemIndexOf(std::string_view sName) const;
  std::string StdItemNameOf(int nIndex) const;
  int StdItemWeightOf(int nIndex) const;

  // Magics (GameData holds the lists). While a reload of the table runs, lookups read the list
  // it retired; once it has ended they read MagicList again.
  const TMagic* FindMagic(int nMagId) const;
  const TMagic* FindHeroMagic(int nMagId) const;
  const TMagic* FindMagicByName(std::string_view sName) const;
  const TMagic* FindHeroMagicByName(std::string_view sName) const;
  bool AddMagic(const TMagic& Magic);
  bool DelMagic(int nMagId);
  void RetireMagicList();

  // Live monsters of every generation point standing on the map; each is added to the list
  // when one is given.
  int CountMapMonsters(const TEnvirnoment* Envir, TList* List);

  void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType);
  void BroadcastSysMsgLocked(std::string_view sMsg, TMsgType MsgType);
  // Queues the ident (no sender; the two values as bytes) to every non-ghost player on the map
  // that hears shouts and whose x and y both differ from the point by less than the range.
  void SendToPlayersNear(uint16_t wIdent, const TEnvirnoment* Envir, int nX, int nY, int nRange, int32_t nValue1,
                         int32_t nValue2, std::string_view sMsg);
  // Queues the ident (no sender) to every non-ghost player on the map.
  void SendToMapPlayers(const TEnvirnoment* Envir, uint16_t wIdent, int32_t nParam1, int32_t nParam2,
                        std::string_view sMsg);
  // A cluster notice: from a slave to its master, from the master to every slave. Callers pass
  // this server's ServerIndex.
  void SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText);

  // The database thread's hand-overs (engine lock).
  void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo);
  void QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo);

  // Start-up: places the merchants and the NPCs, then gives every generation point the race of
  // its monster.
  void Initialize();
  // Places each merchant (each NPC) on its map, last to first, and loads its script; one that has
  // no map or cannot be placed is logged, removed and freed.
  void InitMerchants();
  void InitNpcs();

  // --- Monsters ---
  // Makes the class of the race, fills it from the monster table row of the name, gives it its
  // drops and places it near (nX, nY) on the map; nil for a race without a class, a missing map
  // or no free cell.
  TBaseObject* CreateMonsterOfRace(std::string_view sMapName, int32_t nX, std::string_view sMonName, int nRace,
                                   int32_t nY);
  // The monster's looks, level, abilities and timings from the table row; false when no row has
  // the name.
  bool ApplyMonRecord(TBaseObject* Monster, std::string_view sMonName);
  // Spawns up to nCount monsters of the point; false when the time budget ran out first.
  bool RegenMonsters(TMonGenInfo* MonGen, int nCount);
  // A monster made outside the generation file: it joins the catch-all point.
  TBaseObject* SpawnMonsterByName(std::string_view sMapName, int32_t nX, int32_t nY, std::string_view sMonName);
  // A player-like monster that copies the model's abilities, looks, worn items and magics, on the
  // model's map or on the one given.
  TBaseObject* SpawnPlayMonster(TBaseObject* Model, int32_t nX, int32_t nY, std::string_view sName);
  TBaseObject* SpawnPlayMonster(TBaseObject* Model, TEnvirnoment* Envir, int32_t nX, int32_t nY,
                                std::string_view sName);
  // A hero filled from its character record, on its owner's map.
  TBaseObject* SpawnHero(TBaseObject* Owner, int32_t nX, int32_t nY, const THumanRcd& HumanRcd);
  // The race of a monster name (without regard to case), or -1.
  int MonsterRaceOf(std::string_view sMonName) const;
  // Adds a generation point's count to its map's total; the new total.
  int AddMapMonsterTotal(std::string_view sMapName, int nCount);
  // Fills the monster's bag and gold from its drop lines.
  void MonGetRandomItems(TBaseObject* Monster);
  // A new item of the standard item of that name (without regard to case), with a serial and full
  // durability; false for an empty or unknown name.
  bool CopyToUserItemFromName(std::string_view sItemName, TUserItem& UserItem) const;
  // The random added values of a new item, and the hidden values of an unidentified one, by the
  // kind of its standard item.
  void RandomUpgradeItem(TUserItem& UserItem) const;
  void RandomUpgradeUnknownItem(TUserItem& UserItem) const;
  // The last point of MonGenInfoList, which holds the monsters made outside a generation line;
  // appended when the list has none.
  TMonGenInfo& CatchAllMonGen();

  // --- Player entry ---
  // A player made from a loaded character and put on its map's point (its first turn enters
  // the map); nullptr when its map is served by another world server or making it failed.
  TPlayObject* MakeNewHuman(TUserOpenInfo* UserOpenInfo);
  // Where a new character begins: the configured home point without start points, else the
  // first start point, or a random one of the first StartPointSize when there are more.
  static void GetNewHumanStartPoint(std::string& sMapName, int32_t& nX, int32_t& nY);
  // Whether a login of this account and character must wait: a save of it is pending, or a
  // player of that account and name is still in the world.
  bool CharacterStillInWorld(std::string_view sAccount, std::string_view sChrName);

  // --- Saving ---
  // The player's record (or its hero's) goes to the database thread's save queue, replacing a
  // pending save of the same character. The caller prepares the player's data first.
  void SavePlayerRecord(TPlayObject* PlayObject);
  void SaveHeroRecord(TPlayObject* PlayObject);

  void AddMerchant(TBaseObject* Merchant);
  // The object when it is a merchant (an NPC) of the engine's lists, else nil.
  TBaseObject* IsMerchant(const TBaseObject* BaseObject);
  TBaseObject* IsNpc(const TBaseObject* BaseObject);
  // Adds the merchants (the NPCs) on the map whose x and y both differ from the point by at most
  // the range, ghosts among them; the list's count afterwards.
  int MerchantsInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List);
  int NpcsInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List);
  // Every merchant but the ghosts drops its script and loads its market script again; every NPC
  // drops its script and loads it again.
  void ReloadMerchantScripts();
  void ReloadNpcScripts();
  // Every merchant empties its goods and prices and loads its goods again.
  void ClearMerchantGoods();
  // The level and third column of an administrator; the level is StartPermission when not listed.
  bool LookupAdmin(std::string_view sChrName, int32_t& nLevel, std::string& sText);
  // The same for a session from an address, which is what grants a player its level: with
  // AdminCheckAddr on, an entry that names an address counts only for a session from it.
  bool LookupAdmin(std::string_view sChrName, std::string_view sIPaddr, int32_t& nLevel, std::string& sText);
  // A player that left the world waits here until it is freed.
  void AddToClosedList(TPlayObject* PlayObject);

  // A request of a player's client, as its gate session delivered it: the message header and
  // the body text (up to its first NUL; empty when there is none). It goes on the player's queue
  // as a client request (client_requests.h), with the plug-in's hook (user_engine_hooks.h).
  void ProcessUserMessage(TPlayObject* PlayObject, const TDefMessage* DefMsg, std::string_view Buff);

  // --- Registries, in declaration order ---
  TCriticalSection EngineLock;      // guards LoadPlayList and GoldChangeQueue
  TStringList LoadPlayList;         // character name -> TUserOpenInfo (owned)
  TPlayerList PlayObjectList;       // character name -> TPlayObject (owned)
  TStringList ExtraPlayerList;      // counted with the players; not owned
  TListOf<TPlayObject> ClosedPlayerList;   // owned
  TListOf<TGoldChangeInfo> GoldChangeQueue;  // owned
  int64_t OnlineLogTick = 0, LoginCountTick = 0, DoorTick = 0, SecondTick = 0, RegenTick = 0, RunTick = 0,
          LoginQueueTick = 0;
  int32_t RegenCursor = 0;
  int32_t MonsterGenCursor = 0, MonsterCursor = 0;
  int32_t PlayerCursor = 0;
  int32_t PlayerPassCount = 0;
  int32_t MerchantCursor = 0, NpcCursor = 0;
  std::vector<std::unique_ptr<TMonGenInfo>> MonGenInfoList;
  TListOf<TBaseObject> HeldActors;         // owned, freed at shut-down
  std::vector<TMapMonsterTotal> MapMonsterTotals;
  TGListOf<TAdminInfo> AdminList;          // owned; its own lock
  TGListOf<TBaseObject> MerchantList;      // owned; its own lock
  TListOf<TBaseObject> NpcList;            // owned
  TList SwitchDataList;                    // never filled: players are not moved between servers
  std::vector<std::unique_ptr<TEventGroup>> EventGroupList;
  int32_t MonstersLastRound = 0, MonstersVisited = 0, MonstersRunThisPhase = 0, MonstersRunAverage = 0;
  int64_t MerchantPhaseTime = 0, MerchantPhaseMaxTime = 0, NpcPhaseTime = 0, NpcPhaseMaxTime = 0;
  TListOf<TPlayObject> NewPlayerList;      // not owned
  // Refused logins whose sessions are to be closed, at equal indexes: gate, socket and the gate's
  // session index (a gate reuses socket numbers, so the socket alone may name a later client).
  std::vector<int32_t> RefusedGateList, RefusedSocketList, RefusedGateSessionList;
  TSStringList Rankings[RANK_KINDS];
  int64_t RankingTick = 0;

  // Our own: the online-count broadcast's last time, the monster walk's progress for the status
  // view, and the calls to the neighbouring subsystems.
  int64_t SendOnlineTick = 0;
  int64_t HumanRoundTick = 0;  // when the player walk last completed a round
  std::string sMonsterProgress;
  std::string sRegenProgress;  // the generation point checked last: monster name, ",", cursor, "/", points
  TEngineLinks Links;

private:
  void process_login_queue();
  void work_login_queue();  // under the engine lock
  void answer_hero_request(const TUserOpenInfo& Open);
  void bind_new_players();
  void close_refused_sessions();
  void free_closed_players();
  void run_player_turns(int64_t phase_start);
  void retire_player(int index, TPlayObject* player);
  void player_turn(TPlayObject* player, int64_t now, bool save_queue_busy);
  void show_line_notice(TPlayObject* player, int64_t now);
  void count_player_pass(int64_t start);
  void broadcast_online_count();
  void clear_rankings();
  bool monster_turn(TBaseObject* monster, int64_t now, int& step);
  void regen_step(int64_t now);
  int64_t regen_interval(int64_t dwZenTime) const;
  bool place_by_search(TBaseObject* actor);
  TBaseObject* join_catch_all(TBaseObject* actor);
  // A player-like monster or hero made outside the generation file takes its place on its map
  // (searching when its cell is taken) and joins the catch-all point; freed and nil when no cell
  // takes it.
  TBaseObject* enter_outside_generation(TBaseObject* actor);
  void npc_phase(TList& list, int32_t& cursor, int64_t& phase_time, int64_t& phase_max, const char* failure);

  std::unique_ptr<TEngineLookup> lookup_;  // what the shared routines read of the engine
  std::unique_ptr<EnginePorts> ports_;     // what the gate, the actors and the links ask of it
};

// The process-wide engine; created by start-up (and by tests that need it).
extern TUserEngine* UserEngine;
