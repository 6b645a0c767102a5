#pragma once
// The in-game command table: for each command typed as "@" and a word, the word and the
// permission levels it needs, configurable in Command.ini. Handlers find their record by its
// place in the table (GameCmdId), so the order is fixed. Beside the table: the character that,
// after "@", starts a game master's red broadcast, and the level that broadcast needs.
#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/short_string.h"

struct TGameCmd {
  ShortString<25> sName;       // the command word
  int32_t nMinPermission = 0;  // a player below it is refused
  int32_t nMaxPermission = 0;  // Move, PositionMove and Make: at or above it, free of their limits
};
static_assert(sizeof(TGameCmd) == 36);

constexpr size_t kGameCmdCount = 199;

// The records in table order, named by their key in section Command (or, for the nine without
// a key, by their word).
enum class GameCmdId : uint8_t {
  Date, PrvMsg, AllowMsg, LetShout, LetTrade, LetGuild, EndGuild, BanGuildChat, AuthAlly, Auth, AuthCancel,
  ViewDiary, UserMove, Searching, AllowGroupCall, GroupCall, AllowGuildReCall, GuildReCall, StorageUnLock,
  PasswordUnLock, StorageLock, PasswordLock, StorageSetPassword, StorageChgPassword, StorageClearPassword,
  StorageUserClearPassword, MemberFunc, MemberFuncEx, Dear, AllowDearRecall, DearRecall, Master,
  AllowMasterRecall, MasterRecall, AttackMode, Rest, TakeOnHorse, TakeOffHorse, HumanLocal, Move, PositionMove,
  Info, MobLevel, MobCount, HumanCount, Map, Kick, Ting, SuperTing, MapMove, Shutup, ReleaseShutup, ShutupList,
  GameMaster, ObServer, SuperMan, Level, SabukWallGold, Recall, ReGoto, Flag, ShowOpen, ShowUnit, Attack, Mob,
  MobNpc, DelNpc, NpcScript, RecallMob, LuckPoint, LotteryTicket, ReloadGuild, ReloadLineNotice, ReloadAbuse,
  BackStep, Ball, FreePenalty, PkPoint, IncPkPoint, ChangeLuck, Hunger, Hair, Training, DeleteSkill, ChangeJob,
  ChangeGender, NameColor, Mission, MobPlace, Transparecy, DeleteItem, Level0, ClearMission, SetFlag, SetOpen,
  SetUnit, ReConnection, DisableFilter, ChangeUserFull, ChangeZenFastStep, ContestPoint, StartContest,
  EndContest, Announcement, OXQuizRoom, Gsa, ChangeItemName, DisableSendMsg, EnableSendMsg, DisableSendMsgList,
  Kill, Make, SuperMake, BonusPoint, DelBonuPoint, RestBonuPoint, FireBurn, TestFire, TestStatus, DelGold,
  AddGold, DelGameGold, AddGamePoint, GameGold, GamePoint, CreditPoint, TestGoldChange, RefineWeapon,
  ReloadAdmin, ReloadNpc, ReloadManage, ReloadRobotManage, ReloadRobot, ReloadMonitems, ReloadDiary,
  ReloadItemDB, ReloadMagicDB, ReloadMonsterDB, ReLoadMinMap, ReAlive, AdjuestTLevel, AdjuestExp, AddGuild,
  DelGuild, ChangeSabukLord, ForcedWallConQuestWar, AddToItemEvent, AddToItemEventAspieces, ItemEventList,
  StartIngGiftNO, DeleteAllItemEvent, StartItemEvent, ItemEventTerm, AdjuestTestLevel, OpTraining,
  OpDeleteSkill, ChangeWeaponDura, ReloadGuildAll, Who, Total, TestGa, MapInfo, SbkDoor, ChangeDearName,
  ChangeMasterName, StartQuest, SetPermission, ClearMon, ReNewLevel, DenyIPaddrLogon, DenyAccountLogon,
  DenyCharNameLogon, DelDenyIPLogon, DelDenyAccountLogon, DelDenyCharNameLogon, ShowDenyIPLogon,
  ShowDenyAccountLogon, ShowDenyCharNameLogon, ViewWhisper, SpiritStart, SpiritStop, SetMapMode, ShoweMapMode,
  TestServerConfig, ServerStatus, TestGetBagItem, ClearBag, ShowUseItemInfo, BindUseItem, MobFireBurn,
  TestSpeedMode, RemoteMsg, ColorSay, SETCOLORSAY, AllowRebirth, USERITEM, SIGNMOVE, SHOWEFFECT, LockLogin
};

extern std::array<TGameCmd, kGameCmdCount> GameCmdTable;
inline TGameCmd& GameCmd(GameCmdId id) { return GameCmdTable[static_cast<size_t>(id)]; }

extern char GMRedMsgCmd;            // key GMRedMsgCmd of section Command
extern int32_t GMRedMsgPermission;  // key GMRedMsgCmd of section Permission

// Reads Command.ini into the table and the red-broadcast settings; a missing key is written
// back with the current value. The records are visited in table order, except that
// StorageSetPassword comes before PasswordLock and the marriage and master records go Dear,
// Master, DearRecall, MasterRecall, AllowDearRecall, AllowMasterRecall. May raise
// EIniFileException.
void LoadGameCommand();

// The built-in words and levels, as at process start.
void ResetGameCmdTable();

// The keys LoadGameCommand reads for a record: its word in section Command and its levels in
// section Permission; null where it reads none (a record without a Command key has no keys).
struct TGameCmdKeys {
  const char* command = nullptr;
  const char* permission = nullptr;      // nMinPermission
  const char* max_permission = nullptr;  // nMaxPermission
};
TGameCmdKeys GameCmdKeys(GameCmdId id);
