// "游戏命令设置" (menu item G1): the live command table on three pages (user, administrator and
// debug commands), each a grid of fixed rows with the record's word, its levels, its format and
// a description. OK renames a record and sets its minimum level at once; each page's Save writes
// to Command.ini the keys the loader reads for every record of the page. The page keeps nothing
// between requests but the table itself.
#include <nlohmann/json.hpp>

#include <span>

#include "admin/page_request.h"
#include "admin/view_page_parts.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "shared/config_files.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

constexpr const char* kPage = "G1";
constexpr size_t kNameLimit = 25;
// Upper end to which level_of bounds a typed level.
constexpr int32_t kTopLevel = 10;

using Id = GameCmdId;

// Holds just the fixed texts of a grid row. The word and the levels are read from the live record
// through id whenever the rows are built.
struct CmdRow {
  Id id;
  const char* hint;  // after "@" and the word in the format cell
  const char* description;
};

// Description for commands that have no text of their own beyond the note that their level can be
// assigned.
constexpr const char* kShared = "(支持权限分配)";

// The order is part of the page's protocol: the page sends a row number, and row 1 is the first
// entry here. Moving an entry changes which record an OK on that row renames.
constexpr CmdRow kUserRows[] = {
    {Id::Date, "", "查看当前服务器日期时间"},
    {Id::PrvMsg, "", "禁止指定人物发的私聊信息"},
    {Id::AllowMsg, "", "禁止别人向自己发私聊信息"},
    {Id::LetShout, "", "禁止接收组队聊天信息"},
    {Id::LetTrade, "", "禁止交易交易物品"},
    {Id::LetGuild, "", "允许加入行会"},
    {Id::EndGuild, "", "退出当前所加入的行会"},
    {Id::BanGuildChat, "", "禁止接收行会聊天信息"},
    {Id::AuthAlly, "", "许行会进入联盟"},
    {Id::Auth, "", "开始进行行会联盟"},
    {Id::AuthCancel, "", "取消行会联盟关系"},
};

// Each hint that is not empty starts with a blank because it is joined straight to the word: the
// Move row reads "@", its current word, then " 地图号".
constexpr CmdRow kMasterRows[] = {
    {Id::StorageClearPassword, " 人物名称", "清除人物仓库/登录密码(支持权限分配)"},
    {Id::Who, "", "查看当前服务器在线人数(支持权限分配)"},
    {Id::Total, "", "查看所有服务器在线人数(支持权限分配)"},
    {Id::GameMaster, "", "进入/退出管理员模式(支持权限分配)"},
    {Id::ObServer, "", "进入/退出隐身模式(支持权限分配)"},
    {Id::SuperMan, "", "进入/退出无敌模式(支持权限分配)"},
    {Id::Make, " 物品名称 数量", "制造指定物品(支持权限分配，小于最大权限受允许、禁止制造列表限制)"},
    {Id::SuperMake, " 参数详见使用说明", "调整自己身上的物品属性(支持权限分配)"},
    {Id::Move, " 地图号", "移动到指定地图(支持权限分配，小于最大权限受受禁止传送地图列表限制)"},
    {Id::PositionMove, " 地图号 X Y", "移动到指定地图(支持权限分配，小于最大权限受受禁止传送地图列表限制)"},
    {Id::Recall, " 人物名称", "将指定人物召唤到身边(支持权限分配)"},
    {Id::ReGoto, " 人物名称", "跟踪指定人物(支持权限分配)"},
    {Id::Ting, " 人物名称", "将指定人物随机传送(支持权限分配)"},
    {Id::SuperTing, " 人物名称 范围(0-10)", "将指定人物身边范围内的人物随机传送(支持权限分配)"},
    {Id::MapMove, " 源地图号 目标地图号", "将地图中的人物全部移动到另一地图(支持权限分配)"},
    {Id::Info, " 人物名称", "查看指定人物的信息(支持权限分配)"},
    {Id::HumanLocal, " 人物名称", "查看指定人物所在的地图位置(支持权限分配)"},
    {Id::ViewWhisper, " 人物名称", "查看指定人物的私聊信息(支持权限分配)"},
    {Id::MobLevel, "", "查看身边怪物的等级(支持权限分配)"},
    {Id::MobCount, " 地图号", "查看地图中的怪物数量(支持权限分配)"},
    {Id::HumanCount, " 地图号", "查看地图中的人物数量(支持权限分配)"},
    {Id::Map, "", "显示当前所在地图的信息(支持权限分配)"},
    {Id::Level, " 等级", "调整自己的等级(支持权限分配)"},
    {Id::Kick, " 人物名称", "将指定人物踢下线(支持权限分配)"},
    {Id::ReAlive, " 人物名称", "复活指定人物(支持权限分配)"},
    {Id::Kill, " 人物名称", "杀死指定人物或面前的怪物(支持权限分配)"},
    {Id::ChangeJob, " 人物名称 职业类型(Warr Wizard Taos)", "调整人物的职业(支持权限分配)"},
    {Id::FreePenalty, " 人物名称", "清除指定人物的PK值(支持权限分配)"},
    {Id::PkPoint, " 人物名称", "查看指定人物的PK值(支持权限分配)"},
    {Id::IncPkPoint, " 人物名称 点数", "增加指定人物的PK值(支持权限分配)"},
    {Id::ChangeGender, " 人物名称 性别(男、女)", "调整人物的性别(支持权限分配)"},
    {Id::Hair, " 类型值", "更改自己的发型(支持权限分配)"},
    {Id::BonusPoint, " 人物名称 属性点", "调整人物的属性点数(支持权限分配)"},
    {Id::DelBonuPoint, " 人物名称", "删除人物的属性点数(支持权限分配)"},
    {Id::RestBonuPoint, " 人物名称", "将人物已分配的属性点重新分配(支持权限分配)"},
    {Id::SetPermission, " 人物名称 权限等级(0 - 10)", "调整人物的权限等级，可以将普通人物升为GM权限(支持权限分配)"},
    {Id::ReNewLevel, " 人物名称 点数(为空则查看)", "调整人物的转生等级(支持权限分配)"},
    {Id::DelGold, " 人物名称 数量", "删除人物指定数量的金币(支持权限分配)"},
    {Id::AddGold, " 人物名称 数量", "增加人物指定数量的金币(支持权限分配)"},
    {Id::GameGold, " 人物名称 控制符(+ - =) 数量", "调整人物的游戏币数量(支持权限分配)"},
    {Id::GamePoint, " 人物名称 控制符(+ - =) 数量", "调整人物的游戏点数量(支持权限分配)"},
    {Id::CreditPoint, " 人物名称 控制符(+ - =) 数量", "调整人物的声望点数(支持权限分配)"},
    {Id::RefineWeapon, " 攻击力 魔法力 道术 准确度", "调整身上武器的属性(支持权限分配)"},
    {Id::AdjuestTLevel, " 人物名称 等级", "调整指定人物的等级(支持权限分配)"},
    {Id::AdjuestExp, " 人物名称 经验值", "调整指定人物的经验值(支持权限分配)"},
    {Id::ChangeDearName, " 人物名称 配偶名称(为 无 则清除)", "更改指定人物的配偶名称(支持权限分配)"},
    {Id::ChangeMasterName, " 人物名称 师徒名称(为 无 则清除)", "更改指定人物的师徒名称(支持权限分配)"},
    {Id::RecallMob, " 怪物名称 数量 召唤等级", "召唤指定数量的宝宝(支持权限分配)"},
    {Id::Training, " 人物名称 技能名称 修炼等级(0-3)", "调整人物的技能修炼等级(支持权限分配)"},
    {Id::OpTraining, " 人物名称 技能名称 修炼等级(0-3)", "给指定人物增加技能(支持权限分配)"},
    {Id::DeleteSkill, " 人物名称 技能名称(All)", "删除人物的技能，All代表删除全部技能(支持权限分配)"},
    {Id::DeleteItem, " 人物名称 物品名称 数量", "删除人物身上的指定物品(支持权限分配)"},
    {Id::ClearMission, " 人物名称", "清除人物的任务标志(支持权限分配)"},
    {Id::AddGuild, " 行会名称 掌门人", "新建一个行会(支持权限分配)"},
    {Id::DelGuild, " 行会名称", "删除一个行会(支持权限分配)"},
    {Id::ChangeSabukLord, " 行会名称", "更改城堡所属的行会(支持权限分配)"},
    {Id::ForcedWallConQuestWar, "", "强行开始或停止攻城战(支持权限分配)"},
    {Id::ContestPoint, " 行会名称", "查看行会战的得分情况(支持权限分配)"},
    {Id::StartContest, "", "开始行会争霸赛(支持权限分配)"},
    {Id::EndContest, "", "结束行会争霸赛(支持权限分配)"},
    {Id::Announcement, "", kShared},
    {Id::Mob, " 怪物名称 数量", "在身边放置指定数量的怪物(支持权限分配)"},
    {Id::Mission, " X Y", "设置怪物的集中目标(支持权限分配)"},
    {Id::MobPlace, " X Y 怪物名称 怪物数量", "在当前地图的指定位置放置怪物(支持权限分配)"},
    {Id::ClearMon, " 地图号(*为所有) 怪物名称(*为所有) 掉物品(0,1)", "清除地图中的怪物(支持权限分配)"},
    {Id::DisableSendMsg, " 人物名称", "将指定人物加入发言过滤列表(支持权限分配)"},
    {Id::EnableSendMsg, " 人物名称", "将指定人物从发言过滤列表中删除(支持权限分配)"},
    {Id::DisableSendMsgList, "", "查看发言过滤列表(支持权限分配)"},
    {Id::Shutup, " 人物名称 时间长度(分钟)", "将指定人物禁言(支持权限分配)"},
    {Id::ReleaseShutup, " 人物名称", "将指定人物从禁言列表中删除(支持权限分配)"},
    {Id::ShutupList, "", "查看禁言列表(支持权限分配)"},
    {Id::SabukWallGold, "", "查看城堡的金币数(支持权限分配)"},
    {Id::StartQuest, "", "开始提问，游戏中所有人同时收到问题对话框(支持权限分配)"},
    {Id::DenyIPaddrLogon, " IP地址 是否永久封(0,1)",
     "将指定IP地址加入禁止登录列表，以这些IP登录的用户将无法进入游戏(支持权限分配)"},
    {Id::DenyAccountLogon, " 登录帐号 是否永久封(0,1)",
     "将指定登录帐号加入禁止登录列表，以此帐号登录的用户将无法进入游戏(支持权限分配)"},
    {Id::DenyCharNameLogon, " 人物名称 是否永久封(0,1)", "将指定人物名称加入禁止登录列表，此人物将无法进入游戏(支持权限分配)"},
    {Id::DelDenyIPLogon, "", kShared},
    {Id::DelDenyAccountLogon, "", kShared},
    {Id::DelDenyCharNameLogon, "", kShared},
    {Id::ShowDenyIPLogon, "", kShared},
    {Id::ShowDenyAccountLogon, "", kShared},
    {Id::ShowDenyCharNameLogon, "", kShared},
    {Id::SetMapMode, " 地图号 模式", "设置地图模式"},
    {Id::ShoweMapMode, " 地图号", "显示地图模式"},
    {Id::Attack, "", ""},
    {Id::LuckPoint, "", ""},
    {Id::ChangeLuck, "", ""},
    {Id::Hunger, "", ""},
    {Id::NameColor, "", ""},
    {Id::Transparecy, "", ""},
    {Id::Level0, "", ""},
    {Id::ChangeItemName, "", ""},
    {Id::AddToItemEvent, "", ""},
    {Id::AddToItemEventAspieces, "", ""},
    {Id::ItemEventList, "", ""},
    {Id::StartIngGiftNO, "", ""},
    {Id::DeleteAllItemEvent, "", ""},
    {Id::StartItemEvent, "", ""},
    {Id::ItemEventTerm, "", ""},
    {Id::OpDeleteSkill, "", ""},
    {Id::ChangeWeaponDura, "", ""},
    {Id::SbkDoor, "", ""},
    {Id::SpiritStart, "", ""},
    {Id::SpiritStop, "", ""},
};
// With the header these rows make the 105 grid rows given in kTabs, so a row added here needs both
// numbers raised. A record beyond grid_rows would be shown but refused by OK.
static_assert(std::size(kMasterRows) == 104);

// The hints are empty, and the debug tab has its hints switched off in kTabs, so a hint added here
// would not show until that flag is set.
constexpr CmdRow kDebugRows[] = {
    {Id::Flag, "", ""},
    {Id::SetFlag, "", ""},
    {Id::ShowOpen, "", ""},
    {Id::SetOpen, "", ""},
    {Id::ShowUnit, "", ""},
    {Id::SetUnit, "", ""},
    {Id::MobNpc, "", ""},
    {Id::DelNpc, "", ""},
    {Id::LotteryTicket, "", ""},
    {Id::ReloadAdmin, "", "重新加载管理员列表"},
    {Id::ReloadNpc, "", "重新加载NPC脚本"},
    {Id::ReloadManage, "", "重新加载登录脚本"},
    {Id::ReloadRobotManage, "", "重新加载机器人配置"},
    {Id::ReloadRobot, "", "重新加载机器人脚本"},
    {Id::ReloadMonitems, "", "重新加载怪物爆率配置"},
    {Id::ReloadDiary, "", "未使用"},
    {Id::ReloadItemDB, "", "重新加载物品数据库"},
    {Id::ReloadMagicDB, "", "未使用"},
    {Id::ReloadMonsterDB, "", "重新加载怪物数据库"},
    {Id::ReLoadMinMap, "", "重新加载小地图配置"},
    {Id::ReloadGuild, "", ""},
    {Id::ReloadGuildAll, "", ""},
    {Id::ReloadLineNotice, "", "重新加载游戏公告信息"},
    {Id::ReloadAbuse, "", "重新加载脏话过滤配置"},
    {Id::BackStep, "", ""},
    {Id::ReConnection, "", "将指定人物重新切换网络连接"},
    {Id::DisableFilter, "", "禁用脏话过滤功能"},
    {Id::ChangeUserFull, "", ""},
    {Id::ChangeZenFastStep, "", ""},
    {Id::OXQuizRoom, "", ""},
    {Id::Ball, "", ""},
    {Id::FireBurn, "", ""},
    {Id::TestFire, "", ""},
    {Id::TestStatus, "", ""},
    {Id::TestGoldChange, "", ""},
    {Id::Gsa, "", ""},
    {Id::TestGa, "", ""},
    {Id::MapInfo, "", "显示地图信息"},
    {Id::ClearBag, "", "清除背包全部物品"},
};
// The debug grid has 41 rows: the header, these 39 and one empty row at the end, which OK accepts
// without changing anything.
static_assert(std::size(kDebugRows) == 39);

// The user page's Save writes these words, in this order, and then the levels of the first three.
constexpr Id kUserSave[] = {
    Id::Date, Id::PrvMsg, Id::AllowMsg, Id::LetShout, Id::LetTrade, Id::LetGuild, Id::EndGuild, Id::BanGuildChat,
    Id::AuthAlly, Id::Auth, Id::AuthCancel, Id::ViewDiary, Id::UserMove, Id::Searching, Id::AllowGroupCall,
    Id::GroupCall, Id::AllowGuildReCall, Id::GuildReCall, Id::StorageUnLock, Id::PasswordUnLock, Id::StorageLock,
    Id::StorageSetPassword, Id::StorageChgPassword, Id::StorageUserClearPassword, Id::MemberFunc, Id::Dear,
    Id::Master, Id::DearRecall, Id::MasterRecall, Id::AllowDearRecall, Id::AllowMasterRecall, Id::AttackMode,
    Id::Rest, Id::TakeOnHorse, Id::TakeOffHorse,
};
// The list holds more records than the user grid shows, such as ViewDiary and Rest, so Save writes
// their words too. Its first three entries must stay in place, because write_tab takes the levels
// from them.
static_assert(std::size(kUserSave) == 35);

// The administrator page's Save goes through these first (words, then levels), and then through
// its other rows in row order, so that every record of the page survives the next load.
constexpr Id kMasterSave[] = {
    Id::ObServer, Id::GameMaster, Id::SuperMan, Id::StorageClearPassword, Id::Who, Id::Total, Id::Make,
    Id::PositionMove, Id::Move, Id::Recall, Id::ReGoto, Id::Ting, Id::SuperTing, Id::MapMove, Id::Info,
    Id::HumanLocal, Id::ViewWhisper, Id::MobLevel, Id::MobCount, Id::HumanCount, Id::Map, Id::Level, Id::Kick,
    Id::ReAlive, Id::Kill, Id::ChangeJob, Id::FreePenalty, Id::PkPoint, Id::IncPkPoint, Id::ChangeGender, Id::Hair,
    Id::BonusPoint, Id::DelBonuPoint, Id::RestBonuPoint, Id::SetPermission, Id::ReNewLevel, Id::DelGold,
    Id::AddGold, Id::GameGold, Id::GamePoint, Id::CreditPoint, Id::RefineWeapon, Id::AdjuestTLevel,
    Id::AdjuestExp, Id::ChangeDearName, Id::ChangeMasterName, Id::RecallMob, Id::Training, Id::OpTraining,
    Id::DeleteSkill, Id::DeleteItem, Id::ClearMission, Id::AddGuild, Id::DelGuild, Id::ChangeSabukLord,
    Id::ForcedWallConQuestWar, Id::ContestPoint, Id::StartContest, Id::EndContest, Id::Announcement,
    Id::Mission, Id::MobPlace,
};

// Describes one of the three pages: its grid size, its records, and the control names sent along
// for the page to use. grid_rows may exceed the records, and the surplus rows stay empty.
struct CmdTab {
  const char* id;
  const char* caption;
  size_t grid_rows;  // header included
  std::span<const CmdRow> rows;
  bool hints;        // the format cell carries the row's hint
  const char* grid;
  const char* name_edit;
  const char* level_edit;
  const char* ok;
  const char* save;
  const char* param_label;
  const char* func_label;
};

// The order matters: saved_records and write_tab recognise the user tab as the address of element
// 0 and the administrator tab as that of element 1. The user grid has 50 rows for 11 records, so
// rows 12 to 49 are empty.
const CmdTab kTabs[] = {
    {"user", "普通命令", 50, kUserRows, false, "StringGridGameCmd", "EditUserCmdName", "EditUserCmdPerMission",
     "EditUserCmdOK", "EditUserCmdSave", "LabelUserCmdParam", "LabelUserCmdFunc"},
    {"master", "管理命令", 105, kMasterRows, true, "StringGridGameMasterCmd", "EditGameMasterCmdName",
     "EditGameMasterCmdPerMission", "EditGameMasterCmdOK", "EditGameMasterCmdSave", "LabelGameMasterCmdParam",
     "LabelGameMasterCmdFunc"},
    {"debug", "调试命令", 41, kDebugRows, false, "StringGridGameDebugCmd", "EditGameDebugCmdName",
     "EditGameDebugCmdPerMission", "EditGameDebugCmdOK", "EditGameDebugCmdSave", "LabelGameDebugCmdParam",
     "LabelGameDebugCmdFunc"},
};

// Returns the element itself, not a copy, because the saving code compares its address with those
// of kTabs. Null for an unknown id.
const CmdTab* find_tab(std::string_view id) {
  for (const CmdTab& t : kTabs)
    if (id == t.id) return &t;
  return nullptr;
}

// Reads every record afresh, so a rename or a new level shows in the next answer without any
// cached text to update.
json rows_of(const CmdTab& tab) {
  json rows = json::array();
  for (const CmdRow& r : tab.rows) {
    const TGameCmd& cmd = GameCmd(r.id);
    const std::string name = to_utf8(cmd.sName.view());
    rows.push_back({{"name", name},
                    {"level", std::to_string(cmd.nMinPermission) + "/" + std::to_string(cmd.nMaxPermission)},
                    {"format", "@" + name + (tab.hints ? r.hint : "")},
                    {"description", r.description},
                    {"permission", cmd.nMinPermission}});
  }
  return rows;
}

// Describes a whole tab. Open sends it for each tab, and OK sends it for the changed one, so the
// page replaces its rows with what was really stored.
json tab_json(const CmdTab& tab) {
  return {{"id", tab.id},
          {"caption", tab.caption},
          {"gridRows", tab.grid_rows},
          {"rows", rows_of(tab)},
          {"controls",
           {{"grid", tab.grid},
            {"name", tab.name_edit},
            {"permission", tab.level_edit},
            {"ok", tab.ok},
            {"save", tab.save},
            {"param", tab.param_label},
            {"func", tab.func_label}}}};
}

// The level as the spin edit reads it: a number brought into 0..10, anything else 0.
int32_t level_of(const json& v) {
  // Stays 0 for null, fractions, booleans and a text that is no number.
  int64_t n = 0;
  if (v.is_number_integer()) n = v.get<int64_t>();
  else if (v.is_string()) n = StrToIntDefault(v.get<std::string>(), 0);
  // Bounded before narrowing, so a huge number becomes 10 instead of wrapping: 15 gives 10, -2
  // gives 0 and "7" gives 7.
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, kTopLevel));
}

// Why a trimmed word can never be typed as the command, or null. The line is cut into words at
// blanks, and ":" and "," end a word too.
const char* unusable_name(std::string_view name) {
  if (name.empty()) return "命令名称不能为空！！！";
  for (char c : name) {
    // Where char is signed, the bytes of a Chinese character are negative and would pass for
    // control characters without this cast.
    const auto b = static_cast<unsigned char>(c);
    // Testing single bytes is enough in GBK: the second byte of a character is 0x40 or above, so
    // it cannot be mistaken for a blank, a colon or a comma.
    if (b < 0x20 || b == 0x7F || c == ' ' || c == ':' || c == ',') return "命令名称不能包含空格、冒号、逗号或控制字符！！！";
  }
  return nullptr;
}

// Writes the current word of each record, in the order given. A record whose command key is null
// is skipped, as it has no place in the file.
void write_words(TIniFile& ini, std::span<const Id> ids) {
  for (Id id : ids)
    if (const TGameCmdKeys k = GameCmdKeys(id); k.command) ini.WriteString("Command", k.command, GameCmd(id).sName.view());
}

void write_levels(TIniFile& ini, std::span<const Id> ids) {
  for (Id id : ids) {
    // The two level keys are tested apart, since a record may have one without the other.
    const TGameCmdKeys k = GameCmdKeys(id);
    if (k.permission) ini.WriteInteger("Permission", k.permission, GameCmd(id).nMinPermission);
    if (k.max_permission) ini.WriteInteger("Permission", k.max_permission, GameCmd(id).nMaxPermission);
  }
}

// The records a tab's Save writes, in the order it writes them.
std::vector<Id> saved_records(const CmdTab& tab) {
  // Stays empty for the debug tab, so the loop below then yields its rows in plain grid order.
  std::vector<Id> ids;
  // The user tab returns its own list at once; the rows of its grid are not consulted.
  if (&tab == &kTabs[0]) return {std::begin(kUserSave), std::end(kUserSave)};
  if (&tab == &kTabs[1]) ids.assign(std::begin(kMasterSave), std::end(kMasterSave));
  // Adds the rows not yet in the list, so nothing is written twice. On the administrator tab Mob
  // is such a row: kMasterSave lacks it, and it follows after the fixed part.
  for (const CmdRow& r : tab.rows)
    if (std::find(ids.begin(), ids.end(), r.id) == ids.end()) ids.push_back(r.id);
  return ids;
}

// Writes one tab from the live table, including renames made by earlier OKs, and lets
// EIniFileException pass to the caller.
void write_tab(const CmdTab& tab) {
  const std::vector<Id> ids = saved_records(tab);
  // Opened before the first write so that all words and levels go to Command.ini together at
  // commit.
  IniBatch batch(CommandIni);
  write_words(CommandIni, ids);
  // The user page writes the levels of the three records the loader reads them for.
  write_levels(CommandIni, &tab == &kTabs[0] ? std::span<const Id>(ids).first(3) : std::span<const Id>(ids));
  batch.commit();
}

// Has no members: OK changes the shared command table in memory, and Save writes that table's
// records to the file. A rename without a later Save is therefore in force but not in Command.ini.
class CommandTablePage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    json tabs = json::array();
    for (const CmdTab& t : kTabs) tabs.push_back(tab_json(t));
    return {200, DumpPageJson(json{{"caption", "游戏命令设置"}, {"tabs", std::move(tabs)}})};
  }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    const std::string action = PageAction(body, req);
    // The tab is settled before the action is looked at, so a body without a known tab is refused
    // for that, whatever it asks. contains() is false on JSON that is no object, which covers an
    // unreadable body.
    const CmdTab* tab = req.contains("tab") && req["tab"].is_string() ? find_tab(req["tab"].get<std::string>()) : nullptr;
    if (!tab) return RefusePageAction(kPage, "no such tab");
    if (action == "ok") return ok(*tab, req);
    if (action == "save") return save(*tab);
    return RefusePageAction(kPage, "unknown action");
  }

private:
  // Changes a record only after every check has passed. Wrong types, a bad row and an overlong
  // name are refused as malformed; an unusable word gets a message for the user and the field to
  // focus.
  static Answer ok(const CmdTab& tab, const json& req) {
    if (!req.contains("row") || !req["row"].is_number_integer()) return RefusePageAction(kPage, "row expected");
    if (!req.contains("name") || !req["name"].is_string()) return RefusePageAction(kPage, "name expected");
    const int64_t row = req["row"].get<int64_t>();
    // Row 0 is the header, so the user grid's 50 rows allow 1 to 49.
    if (row < 1 || row >= static_cast<int64_t>(tab.grid_rows)) return RefusePageAction(kPage, "no such row");
    const std::string& typed = req["name"].get_ref<const std::string&>();
    // Measures the text as sent, before the work of converting it.
    if (typed.size() > kMaxPageText) return RefusePageAction(kPage, "name too long");
    // Trimmed first, so blanks around the word are dropped and only those inside it make the name
    // unusable.
    const std::string name = Trim(to_gbk(typed));
    if (const char* why = unusable_name(name))
      return {200, DumpPageJson(json{{"ok", false}, {"message", why}, {"title", "提示信息"}, {"focus", tab.name_edit}})};
    // A row beyond the filled ones holds no record and takes no change.
    if (row <= static_cast<int64_t>(tab.rows.size())) {
      // Grid rows count from 1 and the records from 0: row 1 edits rows[0]. On the user tab row 11
      // is the last with a record; row 12 skips this block and is still answered with ok.
      TGameCmd& cmd = GameCmd(tab.rows[static_cast<size_t>(row - 1)].id);
      // A long word is shortened to the limit instead of being refused, and gbk_cut is given the
      // GBK text for that.
      cmd.sName = gbk_cut(name, kNameLimit);
      // A request without "permission" passes null to level_of and so stores level 0. The maximum
      // level is not touched here.
      cmd.nMinPermission = level_of(req.contains("permission") ? req["permission"] : json());
    }
    return {200, DumpPageJson(json{{"ok", true}, {"tab", tab_json(tab)}})};
  }

  // On failure the error is logged and also shown to the user. The table in memory keeps its
  // changes, so Save can be tried again.
  static Answer save(const CmdTab& tab) {
    try {
      write_tab(tab);
    } catch (const EIniFileException& e) {
      MainOutMessage(std::string("Command table page: ") + e.what());
      return {200, DumpPageJson(json{{"ok", false}, {"message", to_utf8(e.what())}, {"title", "提示信息"}})};
    }
    return {200, DumpPageJson(json{{"ok", true}})};
  }
};

}  // namespace

std::unique_ptr<ConsolePage> MakeCommandTablePage() { return std::make_unique<CommandTablePage>(); }
