#pragma once
// The administrator's commands on a player's currencies, points, level, job, gender, magics,
// flags and values, and the commands that switch the issuer's modes. Each family lives in its
// own file: money_commands.cpp, character_commands.cpp, mode_commands.cpp, edit_commands.cpp.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "commands/command_table.h"
#include "shared/text_format.h"

// The named player online, or none after the red "<name> 现在不在线，或在其它服务器上！！！".
TPlayObject* FindOnlineTarget(TPlayObject& PlayObject, std::string_view sName);
// The target the first parameter names: without a name the usage line with sUsage, offline the
// red offline line; none then.
TPlayObject* CommandTarget(TCommandCall& Call, std::string_view sUsage);
// The named player online, or none (nothing said; an empty name finds none).
TPlayObject* FindPlayerQuietly(std::string_view sName);
// The gold notice to the target, the issuer's green "<name>的金币已增加<n>." or "...已减少...", and
// with the gold game-log switch on the game-log line (14 or 13) of the issuer's place and name.
void TellGoldChanged(TPlayObject& PlayObject, TPlayObject& Target, std::string_view sName, int64_t nAmount,
                     bool boAdded);
// The gold change of a character that is not in this world: the other server that holds it
// said in green ("<name>[ ]现在<n>号服务器上"), else the change queued for the database thread
// and the name with sQueued said in green; false (nothing said) when neither can be done.
bool ChangeOfflineGold(TPlayObject& PlayObject, std::string_view sName, int32_t nChange, const std::string& sQueued);
// A text with "%s", "%d" and "%g" filled from the arguments in order.
std::string CommandText(std::string_view sFormat, std::initializer_list<TextArg> Args);
// A parameter as a 64-bit number; a word that is not a number gives the default.
int64_t CommandNumber64(std::string_view sParam, int64_t nDefault = 0);
// A 64-bit result held to the 32-bit range.
int32_t HeldToInt32(int64_t nValue);

// Money and points: GameGold, GamePoint and CreditPoint (the control commands), AddGold,
// AddGamePoint, DelGamePoint, BonusPoint, DelBonusPoint.
void CmdControlPoint(TCommandCall& Call);
void CmdAddGold(TCommandCall& Call);
void CmdAddGamePoint(TCommandCall& Call);
void CmdDelGamePoint(TCommandCall& Call);
void CmdBonusPoint(TCommandCall& Call);
void CmdDelBonusPoint(TCommandCall& Call);

// Character: Level, AdjustLevel, AdjustExp, ReNewLevel, ChangeJob, ChangeGender, TrainingSkill,
// Training, ClearMission, Backstep.
void CmdLevel(TCommandCall& Call);
void CmdAdjustLevel(TCommandCall& Call);
void CmdAdjustExp(TCommandCall& Call);
void CmdReNewLevel(TCommandCall& Call);
void CmdChangeJob(TCommandCall& Call);
void CmdChangeGender(TCommandCall& Call);
void CmdTrainingSkill(TCommandCall& Call);
void CmdTraining(TCommandCall& Call);
void CmdClearMission(TCommandCall& Call);
void CmdBackStep(TCommandCall& Call);

// Modes: GameMaster, Observer, Superman (toggles of the player's operations), AttackMode, Rest,
// CHGUSERFULL, CHGZENFASTSTEP.
void CmdModeSwitch(TCommandCall& Call);
void CmdAttackMode(TCommandCall& Call);
void CmdRest(TCommandCall& Call);
void CmdChangeServerLimit(TCommandCall& Call);

// Character edits: DelGold, RestBonusPoint, SetPermission, hair, Hunger, FreePK, IncPkPoint,
// PKpoint, DeleteSkill, LuckyPoint, LotteryTicket, showflag, showunit/showopen, ReAlive,
// TestStatus, TestSpeedMode.
void CmdDelGold(TCommandCall& Call);
void CmdRestBonusPoint(TCommandCall& Call);
void CmdSetPermission(TCommandCall& Call);
void CmdHair(TCommandCall& Call);
void CmdHunger(TCommandCall& Call);
void CmdPkPoints(TCommandCall& Call);
void CmdDeleteSkill(TCommandCall& Call);
void CmdLuckPoint(TCommandCall& Call);
void CmdLotteryTicket(TCommandCall& Call);
void CmdShowHumanFlag(TCommandCall& Call);
void CmdNothing(TCommandCall& Call);
void CmdReAlive(TCommandCall& Call);
void CmdTestStatus(TCommandCall& Call);
void CmdTestSpeedMode(TCommandCall& Call);

class TUserCastle;
// The named castle, or none after the red "城堡<name>未找到！！！".
TUserCastle* FindCommandCastle(TPlayObject& PlayObject, const std::string& sName);

// Guilds and castles (guild_castle_commands.cpp): EndGuild, DelGuild, ReloadGuild,
// ForcedWallconquestWar, SabukWallGold.
void CmdEndGuild(TCommandCall& Call);
void CmdDelGuild(TCommandCall& Call);
void CmdReloadGuild(TCommandCall& Call);
void CmdForcedWallConquestWar(TCommandCall& Call);
void CmdSabukWallGold(TCommandCall& Call);

// Relations, guild founding and castle lords (relation_commands.cpp): DearName and MasterName
// (one handler), DearRecall, MasterRecall, AllowGroupRecall, AddGuild, ChangeSabukLord.
void CmdRelationName(TCommandCall& Call);
void CmdDearRecall(TCommandCall& Call);
void CmdMasterRecall(TCommandCall& Call);
void CmdAllowGroupRecall(TCommandCall& Call);
void CmdAddGuild(TCommandCall& Call);
void CmdChangeSabukLord(TCommandCall& Call);

// Contests and clean-up (contest_commands.cpp): StartContest, EndContest, ContestPoint,
// Announcement, ClearMon, ClearBag, ChangeItemName.
void CmdStartContest(TCommandCall& Call);
void CmdEndContest(TCommandCall& Call);
void CmdContestPoint(TCommandCall& Call);
void CmdAnnouncement(TCommandCall& Call);
void CmdClearMon(TCommandCall& Call);
void CmdClearBag(TCommandCall& Call);
void CmdChangeItemName(TCommandCall& Call);
