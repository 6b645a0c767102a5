/*
 * Keeps the table of in-game command words and permission levels, and the settings of the red
 * broadcast. build_table lists the defaults once, in GameCmdId order, and built_in keeps that list
 * unchanged for the life of the process. ResetGameCmdTable copies the defaults into GameCmdTable,
 * first during static initialisation, and LoadGameCommand then overlays the settings from
 * Command.ini through load_record. A load starts from the current values, not the defaults, so a
 * caller who wants defaults for missing keys must reset first.
 */
#include "shared/game_commands.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "shared/config_values.h"

// Must stay above g_table_defaults: objects of one file are initialised in order of definition,
// and that initialiser fills this array.
std::array<TGameCmd, kGameCmdCount> GameCmdTable;
namespace {
constexpr char kGMRedMsgCmd = '!';
constexpr int32_t kGMRedMsgPermission = 6;
}  // namespace

char GMRedMsgCmd = kGMRedMsgCmd;
int32_t GMRedMsgPermission = kGMRedMsgPermission;

namespace {

using Id = GameCmdId;

// One default row. The key pointers refer to string literals, which live as long as the process,
// so GameCmdKeys can hand them out without copying.
struct BuiltInCmd {
  Id id;
  const char* key;  // section Command; null for a record without keys
  // Separate from key, which is the fixed name looked up in the file; this is the default for what
  // stands there. The row GroupCall has key GroupCall and word GroupRecall.
  std::string word;
  int32_t min;
  int32_t max;
  // Null means a load leaves the level as it is. The name may differ from key, as MoveMin and
  // MoveMax do in the row Move.
  const char* permission = nullptr;      // section Permission, sets nMinPermission
  const char* max_permission = nullptr;  // section Permission, sets nMaxPermission
};

// Builds the rows through the local function t, whose last two arguments stay null when a row
// names no permission key. A new command needs an enumerator, a row at the same place and a higher
// kGameCmdCount; the checks here catch a mismatch. Static initialisation already needs this table,
// and an exception there ends the process, so a mismatch shows at start rather than as a wrong
// command later.
std::vector<BuiltInCmd> build_table() {
  std::vector<BuiltInCmd> rows;
  rows.reserve(kGameCmdCount);
  const auto t = [&rows](Id id, const char* key, const std::string& word, int32_t min, int32_t max,
                         const char* permission = nullptr, const char* max_permission = nullptr) {
    // The new row gets index rows.size(), which must equal its enumerator, because LoadGameCommand
    // and GameCmdKeys index the rows by GameCmdId. If AllowMsg (2) came straight after Date (0),
    // one row would exist and 2 against 1 would throw.
    if (static_cast<size_t>(id) != rows.size()) throw std::logic_error("command table order");
    rows.push_back({id, key, word, min, max, permission, max_permission});
  };
  t(Id::Date, "Date", "Date", 0, 10, "Date");
  t(Id::PrvMsg, "PrvMsg", "PrvMsg", 0, 10, "PrvMsg");
  t(Id::AllowMsg, "AllowMsg", "AllowMsg", 0, 10, "AllowMsg");
  // From here to StorageChgPassword the rows have no permission key: the word can be configured,
  // but a load does not touch the levels 0 and 10.
  t(Id::LetShout, "LetShout", "LetShout", 0, 10);
  t(Id::LetTrade, "LetTrade", "LetTrade", 0, 10);
  t(Id::LetGuild, "LetGuild", "LetGuild", 0, 10);
  t(Id::EndGuild, "EndGuild", "EndGuild", 0, 10);
  t(Id::BanGuildChat, "BanGuildChat", "BanGuildChat", 0, 10);
  t(Id::AuthAlly, "AuthAlly", "AuthAlly", 0, 10);
  // A Chinese word needs the _gbk suffix; in GBK each of its characters takes two bytes, which
  // count against the length of sName.
  t(Id::Auth, "Auth", "联盟"_gbk, 0, 10);
  t(Id::AuthCancel, "AuthCancel", "取消联盟"_gbk, 0, 10);
  t(Id::ViewDiary, "ViewDiary", "Diary", 0, 10);
  // Shares the built-in word Move with the row Id::Move further down, so the word alone does not
  // identify a record; the GameCmdId does.
  t(Id::UserMove, "UserMove", "Move", 0, 10);
  t(Id::Searching, "Searching", "Searching", 0, 10);
  t(Id::AllowGroupCall, "AllowGroupCall", "AllowGroupRecall", 0, 10);
  t(Id::GroupCall, "GroupCall", "GroupRecall", 0, 10);
  t(Id::AllowGuildReCall, "AllowGuildReCall", "AllowGuildRecall", 0, 10);
  t(Id::GuildReCall, "GuildReCall", "GuildRecall", 0, 10);
  t(Id::StorageUnLock, "StorageUnLock", "UnLockStorage", 0, 10);
  t(Id::PasswordUnLock, "PasswordUnLock", "UnLock", 0, 10);
  t(Id::StorageLock, "StorageLock", "Lock", 0, 10);
  t(Id::PasswordLock, "PasswordLock", "PasswordLock", 0, 10);
  t(Id::StorageSetPassword, "StorageSetPassword", "SetPassword", 0, 10);
  t(Id::StorageChgPassword, "StorageChgPassword", "ChgPassword", 0, 10);
  t(Id::StorageClearPassword, "StorageClearPassword", "ClrPassword", 10, 10, "StorageClearPassword");
  t(Id::StorageUserClearPassword, "StorageUserClearPassword", "UnPassword", 0, 10);
  t(Id::MemberFunc, "MemberFunc", "MemberFunc", 0, 10);
  t(Id::MemberFuncEx, "MemberFuncEx", "MemberFuncEx", 0, 10);
  t(Id::Dear, "Dear", "Dear", 0, 10);
  t(Id::AllowDearRecall, "AllowDearRecall", "AllowDearRecall", 0, 10);
  t(Id::DearRecall, "DearRecall", "DearRecall", 0, 10);
  t(Id::Master, "Master", "Master", 0, 10);
  t(Id::AllowMasterRecall, "AllowMasterRecall", "AllowMasterRecall", 0, 10);
  t(Id::MasterRecall, "MasterRecall", "MasterRecall", 0, 10);
  t(Id::AttackMode, "AttackMode", "AttackMode", 0, 10);
  t(Id::Rest, "Rest", "Rest", 0, 10);
  t(Id::TakeOnHorse, "TakeOnHorse", "骑马"_gbk, 0, 10);
  t(Id::TakeOffHorse, "TakeOffHorse", "下马"_gbk, 0, 10);
  // From here on, a row with a command key also has a permission key.
  t(Id::HumanLocal, "HumanLocal", "HumanLocal", 3, 10, "HumanLocal");
  // Minimum and maximum each have a key here; Move, PositionMove and Make are the rows that set
  // both.
  t(Id::Move, "Move", "Move", 3, 6, "MoveMin", "MoveMax");
  t(Id::PositionMove, "PositionMove", "PositionMove", 3, 6, "PositionMoveMin", "PositionMoveMax");
  t(Id::Info, "Info", "Info", 3, 10, "Info");
  t(Id::MobLevel, "MobLevel", "MobLevel", 3, 10, "MobLevel");
  t(Id::MobCount, "MobCount", "MobCount", 3, 10, "MobCount");
  t(Id::HumanCount, "HumanCount", "HumanCount", 3, 10, "HumanCount");
  t(Id::Map, "Map", "Map", 3, 10, "Map");
  t(Id::Kick, "Kick", "Kick", 10, 10, "Kick");
  t(Id::Ting, "Ting", "Ting", 10, 10, "Ting");
  t(Id::SuperTing, "SuperTing", "SuperTing", 10, 10, "SuperTing");
  t(Id::MapMove, "MapMove", "MapMove", 10, 10, "MapMove");
  t(Id::Shutup, "Shutup", "Shutup", 10, 10, "Shutup");
  t(Id::ReleaseShutup, "ReleaseShutup", "ReleaseShutup", 10, 10, "ReleaseShutup");
  t(Id::ShutupList, "ShutupList", "ShutupList", 10, 10, "ShutupList");
  t(Id::GameMaster, "GameMaster", "GameMaster", 10, 10, "GameMaster");
  t(Id::ObServer, "ObServer", "Observer", 10, 10, "ObServer");
  t(Id::SuperMan, "SuperMan", "Superman", 10, 10, "SuperMan");
  t(Id::Level, "Level", "Level", 10, 10, "Level");
  t(Id::SabukWallGold, "SabukWallGold", "SabukWallGold", 10, 10, "SabukWallGold");
  t(Id::Recall, "Recall", "Recall", 10, 10, "Recall");
  t(Id::ReGoto, "ReGoto", "ReGoto", 10, 10, "ReGoto");
  t(Id::Flag, "Flag", "showflag", 10, 10, "Flag");
  t(Id::ShowOpen, "ShowOpen", "showopen", 10, 10, "ShowOpen");
  t(Id::ShowUnit, "ShowUnit", "showunit", 10, 10, "ShowUnit");
  t(Id::Attack, "Attack", "Attack", 10, 10, "Attack");
  t(Id::Mob, "Mob", "Mob", 10, 10, "Mob");
  t(Id::MobNpc, "MobNpc", "MobNpc", 10, 10, "MobNpc");
  t(Id::DelNpc, "DelNpc", "DelNpc", 10, 10, "DelNpc");
  t(Id::NpcScript, "NpcScript", "NpcScript", 10, 10, "NpcScript");
  t(Id::RecallMob, "RecallMob", "RecallMob", 10, 10, "RecallMob");
  t(Id::LuckPoint, "LuckPoint", "LuckyPoint", 10, 10, "LuckPoint");
  t(Id::LotteryTicket, "LotteryTicket", "LotteryTicket", 10, 10, "LotteryTicket");
  t(Id::ReloadGuild, "ReloadGuild", "ReloadGuild", 10, 10, "ReloadGuild");
  t(Id::ReloadLineNotice, "ReloadLineNotice", "ReloadLineNotice", 10, 10, "ReloadLineNotice");
  t(Id::ReloadAbuse, "ReloadAbuse", "ReloadAbuse", 10, 10, "ReloadAbuse");
  t(Id::BackStep, "BackStep", "Backstep", 10, 10, "BackStep");
  t(Id::Ball, "Ball", "Ball", 10, 10, "Ball");
  t(Id::FreePenalty, "FreePenalty", "FreePK", 10, 10, "FreePenalty");
  t(Id::PkPoint, "PkPoint", "PKpoint", 10, 10, "PkPoint");
  t(Id::IncPkPoint, "IncPkPoint", "IncPkPoint", 10, 10, "IncPkPoint");
  t(Id::ChangeLuck, "ChangeLuck", "ChangeLuck", 10, 10, "ChangeLuck");
  t(Id::Hunger, "Hunger", "Hunger", 10, 10, "Hunger");
  t(Id::Hair, "Hair", "hair", 10, 10, "Hair");
  t(Id::Training, "Training", "Training", 10, 10, "Training");
  t(Id::DeleteSkill, "DeleteSkill", "DeleteSkill", 10, 10, "DeleteSkill");
  t(Id::ChangeJob, "ChangeJob", "ChangeJob", 10, 10, "ChangeJob");
  t(Id::ChangeGender, "ChangeGender", "ChangeGender", 10, 10, "ChangeGender");
  t(Id::NameColor, "NameColor", "NameColor", 10, 10, "NameColor");
  t(Id::Mission, "Mission", "Mission", 10, 10, "Mission");
  t(Id::MobPlace, "MobPlace", "MobPlace", 10, 10, "MobPlace");
  // The key is Transparecy, the word Transparency. Keys are the names looked up in Command.ini:
  // under a renamed key, an entry already in the file would no longer be read, and the current
  // value would be written as a new one.
  t(Id::Transparecy, "Transparecy", "Transparency", 10, 10, "Transparecy");
  t(Id::DeleteItem, "DeleteItem", "DeleteItem", 10, 10, "DeleteItem");
  t(Id::Level0, "Level0", "Level0", 10, 10, "Level0");
  t(Id::ClearMission, "ClearMission", "ClearMission", 10, 10, "ClearMission");
  t(Id::SetFlag, "SetFlag", "setflag", 10, 10, "SetFlag");
  t(Id::SetOpen, "SetOpen", "setopen", 10, 10, "SetOpen");
  t(Id::SetUnit, "SetUnit", "setunit", 10, 10, "SetUnit");
  t(Id::ReConnection, "ReConnection", "Reconnection", 10, 10, "ReConnection");
  t(Id::DisableFilter, "DisableFilter", "DisableFilter", 10, 10, "DisableFilter");
  t(Id::ChangeUserFull, "ChangeUserFull", "CHGUSERFULL", 10, 10, "ChangeUserFull");
  t(Id::ChangeZenFastStep, "ChangeZenFastStep", "CHGZENFASTSTEP", 10, 10, "ChangeZenFastStep");
  t(Id::ContestPoint, "ContestPoint", "ContestPoint", 10, 10, "ContestPoint");
  t(Id::StartContest, "StartContest", "StartContest", 10, 10, "StartContest");
  t(Id::EndContest, "EndContest", "EndContest", 10, 10, "EndContest");
  t(Id::Announcement, "Announcement", "Announcement", 10, 10, "Announcement");
  t(Id::OXQuizRoom, "OXQuizRoom", "OXQuizRoom", 10, 10, "OXQuizRoom");
  t(Id::Gsa, "Gsa", "gsa", 10, 10, "Gsa");
  t(Id::ChangeItemName, "ChangeItemName", "ChangeItemName", 10, 10, "ChangeItemName");
  t(Id::DisableSendMsg, "DisableSendMsg", "DisableSendMsg", 10, 10, "DisableSendMsg");
  t(Id::EnableSendMsg, "EnableSendMsg", "EnableSendMsg", 10, 10, "EnableSendMsg");
  t(Id::DisableSendMsgList, "DisableSendMsgList", "DisableSendMsgList", 10, 10, "DisableSendMsgList");
  t(Id::Kill, "Kill", "Kill", 10, 10, "Kill");
  t(Id::Make, "Make", "make", 10, 10, "MakeMin", "MakeMax");
  t(Id::SuperMake, "SuperMake", "Supermake", 10, 10, "SuperMake");
  t(Id::BonusPoint, "BonusPoint", "BonusPoint", 10, 10, "BonusPoint");
  t(Id::DelBonuPoint, "DelBonuPoint", "DelBonusPoint", 10, 10, "DelBonuPoint");
  t(Id::RestBonuPoint, "RestBonuPoint", "RestBonusPoint", 10, 10, "RestBonuPoint");
  t(Id::FireBurn, "FireBurn", "FireBurn", 10, 10, "FireBurn");
  // A null command key makes load_record skip the row, so neither word nor levels can be set from
  // Command.ini. The row still needs its place, or the next one would fail the order check.
  t(Id::TestFire, nullptr, "TestFire", 10, 10);
  t(Id::TestStatus, "TestStatus", "TestStatus", 10, 10, "TestStatus");
  t(Id::DelGold, "DelGold", "DelGold", 10, 10, "DelGold");
  t(Id::AddGold, "AddGold", "AddGold", 10, 10, "AddGold");
  t(Id::DelGameGold, "DelGameGold", "DelGamePoint", 10, 10, "DelGameGold");
  t(Id::AddGamePoint, "AddGamePoint", "AddGamePoint", 10, 10, "AddGameGold");
  t(Id::GameGold, "GameGold", "GameGold", 10, 10, "GameGold");
  t(Id::GamePoint, "GamePoint", "GamePoint", 10, 10, "GamePoint");
  t(Id::CreditPoint, "CreditPoint", "CreditPoint", 10, 10, "CreditPoint");
  t(Id::TestGoldChange, "TestGoldChange", "Test_GOLD_Change", 10, 10, "TestGoldChange");
  t(Id::RefineWeapon, "RefineWeapon", "RefineWeapon", 10, 10, "RefineWeapon");
  t(Id::ReloadAdmin, "ReloadAdmin", "ReloadAdmin", 10, 10, "ReloadAdmin");
  t(Id::ReloadNpc, "ReloadNpc", "ReloadNpc", 10, 10, "ReloadNpc");
  t(Id::ReloadManage, "ReloadManage", "ReloadManage", 10, 10, "ReloadManage");
  t(Id::ReloadRobotManage, "ReloadRobotManage", "ReloadRobotManage", 10, 10, "ReloadRobotManage");
  t(Id::ReloadRobot, "ReloadRobot", "ReloadRobot", 10, 10, "ReloadRobot");
  t(Id::ReloadMonitems, "ReloadMonitems", "ReloadMonItems", 10, 10, "ReloadMonitems");
  t(Id::ReloadDiary, "ReloadDiary", "ReloadDiary", 10, 10, "ReloadDiary");
  t(Id::ReloadItemDB, "ReloadItemDB", "ReloadItemDB", 10, 10, "ReloadItemDB");
  t(Id::ReloadMagicDB, "ReloadMagicDB", "ReloadMagicDB", 10, 10, "ReloadMagicDB");
  t(Id::ReloadMonsterDB, "ReloadMonsterDB", "ReloadMonsterDB", 10, 10, "ReloadMonsterDB");
  t(Id::ReLoadMinMap, nullptr, "ReLoadMinMap", 10, 10);
  t(Id::ReAlive, "ReAlive", "ReAlive", 10, 10, "ReAlive");
  t(Id::AdjuestTLevel, "AdjuestTLevel", "AdjustLevel", 10, 10, "AdjuestTLevel");
  t(Id::AdjuestExp, "AdjuestExp", "AdjustExp", 10, 10, "AdjuestExp");
  t(Id::AddGuild, "AddGuild", "AddGuild", 10, 10, "AddGuild");
  t(Id::DelGuild, "DelGuild", "DelGuild", 10, 10, "DelGuild");
  t(Id::ChangeSabukLord, "ChangeSabukLord", "ChangeSabukLord", 10, 10, "ChangeSabukLord");
  t(Id::ForcedWallConQuestWar, "ForcedWallConQuestWar", "ForcedWallconquestWar", 10, 10, "ForcedWallConQuestWar");
  t(Id::AddToItemEvent, "AddToItemEvent", "AddToItemEvent", 10, 10, "AddToItemEvent");
  t(Id::AddToItemEventAspieces, "AddToItemEventAspieces", "AddToItemEventAsPieces", 10, 10, "AddToItemEventAspieces");
  t(Id::ItemEventList, "ItemEventList", "ItemEventList", 10, 10, "ItemEventList");
  t(Id::StartIngGiftNO, "StartIngGiftNO", "StartingGiftNo", 10, 10, "StartIngGiftNO");
  t(Id::DeleteAllItemEvent, "DeleteAllItemEvent", "DeleteAllItemEvent", 10, 10, "DeleteAllItemEvent");
  t(Id::StartItemEvent, "StartItemEvent", "StartItemEvent", 10, 10, "StartItemEvent");
  t(Id::ItemEventTerm, "ItemEventTerm", "ItemEventTerm", 10, 10, "ItemEventTerm");
  t(Id::AdjuestTestLevel, "AdjuestTestLevel", "AdjustTestLevel", 10, 10, "AdjuestTestLevel");
  t(Id::OpTraining, "OpTraining", "TrainingSkill", 10, 10, "OpTraining");
  t(Id::OpDeleteSkill, "OpDeleteSkill", "OPDeleteSkill", 10, 10, "OpDeleteSkill");
  t(Id::ChangeWeaponDura, "ChangeWeaponDura", "ChangeWeaponDura", 10, 10, "ChangeWeaponDura");
  t(Id::ReloadGuildAll, "ReloadGuildAll", "ReloadGuildAll", 10, 10, "ReloadGuildAll");
  t(Id::Who, "Who", "Who ", 3, 10, "Who");
  t(Id::Total, "Total", "Total ", 5, 10, "Total");
  t(Id::TestGa, "TestGa", "Testga", 10, 10, "TestGa");
  t(Id::MapInfo, "MapInfo", "MapInfo", 10, 10, "MapInfo");
  t(Id::SbkDoor, "SbkDoor", "SbkDoor", 10, 10, "SbkDoor");
  t(Id::ChangeDearName, "ChangeDearName", "DearName", 10, 10, "ChangeDearName");
  t(Id::ChangeMasterName, "ChangeMasterName", "MasterName", 10, 10, "ChangeMasterName");
  t(Id::StartQuest, "StartQuest", "StartQuest", 10, 10, "StartQuest");
  t(Id::SetPermission, "SetPermission", "SetPermission", 10, 10, "SetPermission");
  t(Id::ClearMon, "ClearMon", "ClearMon", 10, 10, "ClearMon");
  t(Id::ReNewLevel, "ReNewLevel", "ReNewLevel", 10, 10, "ReNewLevel");
  t(Id::DenyIPaddrLogon, "DenyIPaddrLogon", "DenyIPLogon", 10, 10, "DenyIPaddrLogon");
  t(Id::DenyAccountLogon, "DenyAccountLogon", "DenyAccountLogon", 10, 10, "DenyAccountLogon");
  t(Id::DenyCharNameLogon, "DenyCharNameLogon", "DenyCharNameLogon", 10, 10, "DenyCharNameLogon");
  t(Id::DelDenyIPLogon, "DelDenyIPLogon", "DelDenyIPLogon", 10, 10, "DelDenyIPLogon");
  t(Id::DelDenyAccountLogon, "DelDenyAccountLogon", "DelDenyAccountLogon", 10, 10, "DelDenyAccountLogon");
  t(Id::DelDenyCharNameLogon, "DelDenyCharNameLogon", "DelDenyCharNameLogon", 10, 10, "DelDenyCharNameLogon");
  t(Id::ShowDenyIPLogon, "ShowDenyIPLogon", "ShowDenyIPLogon", 10, 10, "ShowDenyIPLogon");
  t(Id::ShowDenyAccountLogon, "ShowDenyAccountLogon", "ShowDenyAccountLogon", 10, 10, "ShowDenyAccountLogon");
  t(Id::ShowDenyCharNameLogon, "ShowDenyCharNameLogon", "ShowDenyCharNameLogon", 10, 10, "ShowDenyCharNameLogon");
  t(Id::ViewWhisper, "ViewWhisper", "ViewWhisper", 10, 10, "ViewWhisper");
  t(Id::SpiritStart, "SpiritStart", "祈祷生效"_gbk, 10, 10, "SpiritStart");
  t(Id::SpiritStop, "SpiritStop", "停止叛变"_gbk, 10, 10, "SpiritStop");
  t(Id::SetMapMode, "SetMapMode", "SetMapMode", 10, 10, "SetMapMode");
  t(Id::ShoweMapMode, "ShoweMapMode", "ShowMapMode", 10, 10, "ShoweMapMode");
  t(Id::TestServerConfig, nullptr, "TestServerConfig", 10, 10);
  t(Id::ServerStatus, nullptr, "ServerStatus", 10, 10);
  t(Id::TestGetBagItem, nullptr, "TestGetBagItem", 10, 10);
  t(Id::ClearBag, "ClearBag", "ClearBag", 10, 10, "ClearBag");
  t(Id::ShowUseItemInfo, nullptr, "ShowUseItemInfo", 10, 10);
  t(Id::BindUseItem, nullptr, "BindUseItem", 10, 10);
  t(Id::MobFireBurn, nullptr, "MobFireBurn", 10, 10);
  t(Id::TestSpeedMode, nullptr, "TestSpeedMode", 10, 10);
  t(Id::RemoteMsg, "RemoteMsg", "RemoteMsg", 10, 10, "RemoteMsg");
  t(Id::ColorSay, "ColorSay", "允许彩色字体聊天"_gbk, 10, 10, "ColorSay");
  // Both levels start at 0, and the key sets the minimum alone; a load leaves the maximum as it
  // is.
  t(Id::SETCOLORSAY, "SETCOLORSAY", "设置聊天字体颜色"_gbk, 0, 0, "SETCOLORSAY");
  t(Id::AllowRebirth, "AllowRebirth", "允许复活"_gbk, 0, 0, "AllowReAlive");
  t(Id::USERITEM, "USERITEM", "USERITEM", 10, 10, "USERITEM");
  t(Id::SIGNMOVE, "SIGNMOVE", "SIGNMOVE", 10, 10, "SIGNMOVE");
  t(Id::SHOWEFFECT, "SHOWEFFECT", "SHOWEFFECT", 10, 10, "SHOWEFFECT");
  t(Id::LockLogin, "LockLogin", "LockLogin", 0, 0, "LockLogin");
  // The order check cannot notice rows missing at the end: with LockLogin left out, 198 rows would
  // pass it and fail here.
  if (rows.size() != kGameCmdCount) throw std::logic_error("command table size");
  return rows;
}

// Built on the first call, so the rows are ready whenever static initialisation asks for them; a
// plain global vector would depend on standing above g_table_defaults.
const std::vector<BuiltInCmd>& built_in() {
  static const std::vector<BuiltInCmd> rows = build_table();
  return rows;
}

// The loader's order departs from the table's in these groups: the records of a group take
// the group's places in the table in the order listed.
const std::vector<std::vector<Id>> kVisitGroups = {
    {Id::StorageSetPassword, Id::PasswordLock},
    {Id::Dear, Id::Master, Id::DearRecall, Id::MasterRecall, Id::AllowDearRecall, Id::AllowMasterRecall},
};

// Starts from table order and rewrites the places of each group, giving a list of table indexes.
// The ids of a group must hold consecutive places in the table and appear once each; otherwise the
// result would repeat some records and leave out others. StorageSetPassword is 22 and PasswordLock
// 21, so first is 21, order[21] becomes 22 and order[22] becomes 21.
std::array<size_t, kGameCmdCount> visit_order() {
  std::array<size_t, kGameCmdCount> order{};
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (const std::vector<Id>& group : kVisitGroups) {
    size_t first = kGameCmdCount;
    for (Id id : group) first = std::min(first, static_cast<size_t>(id));
    // For the group that begins with Dear, places 28 to 33 become 28, 31, 30, 33, 29, 32.
    for (size_t j = 0; j < group.size(); ++j) order[first + j] = static_cast<size_t>(group[j]);
  }
  return order;
}

// Overlays one record with its settings. Each setting call is given the current value, so what cmd
// held before the load survives where the file has no entry.
void load_record(const BuiltInCmd& row, TGameCmd& cmd) {
  if (!row.key) return;
  std::string word = cmd.sName.str();
  LoadTextSetting(ConfigFile::Command, "Command", row.key, word);
  cmd.sName = word;
  if (row.permission) LoadIntegerSetting(ConfigFile::Command, "Permission", row.permission, cmd.nMinPermission);
  if (row.max_permission) LoadIntegerSetting(ConfigFile::Command, "Permission", row.max_permission, cmd.nMaxPermission);
}

// The prefix is a single character but is read as text, so it passes through a string; of a longer
// setting such as !x the first character is kept.
void load_red_message() {
  std::string prefix(1, GMRedMsgCmd);
  LoadTextSetting(ConfigFile::Command, "Command", "GMRedMsgCmd", prefix);
  GMRedMsgCmd = prefix.front();
  LoadIntegerSetting(ConfigFile::Command, "Permission", "GMRedMsgCmd", GMRedMsgPermission);
}

// Exists for the effect of its initialiser: the comma expression calls ResetGameCmdTable and
// yields true, so the table holds the defaults before main starts. Without it the records would
// have empty words and levels of 0 until someone called the reset.
const bool g_table_defaults = (ResetGameCmdTable(), true);

}  // namespace

// One index picks both the default row, which supplies the key names, and the live record, which
// supplies the current values. If a setting raises, the records visited earlier keep their new
// values, the rest stay as they were, and the red broadcast, read last, is not loaded.
void LoadGameCommand() {
  // Depends on constants alone, so it is computed once. The sequence matters because missing keys
  // are written back as the records are visited.
  static const std::array<size_t, kGameCmdCount> order = visit_order();
  for (size_t i : order) load_record(built_in()[i], GameCmdTable[i]);
  load_red_message();
}

// Overwrites the word and both levels of each record, along with the two broadcast settings, and
// does not touch Command.ini. It also runs during static initialisation, so it should not come to
// depend on objects that other files set up at run time.
void ResetGameCmdTable() {
  for (const BuiltInCmd& row : built_in()) {
    TGameCmd& cmd = GameCmdTable[static_cast<size_t>(row.id)];
    cmd.sName = row.word;
    cmd.nMinPermission = row.min;
    cmd.nMaxPermission = row.max;
  }
  GMRedMsgCmd = kGMRedMsgCmd;
  GMRedMsgPermission = kGMRedMsgPermission;
}

// Reads the default row, not the live record, so loads and resets do not change the answer. The id
// must be one of the enumerators. Move gives the keys Move, MoveMin and MoveMax, LetShout gives
// its command key and two nulls, and TestFire gives three nulls.
TGameCmdKeys GameCmdKeys(GameCmdId id) {
  const BuiltInCmd& row = built_in()[static_cast<size_t>(id)];
  return {row.key, row.permission, row.max_permission};
}
