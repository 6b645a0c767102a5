#pragma once
// The players' travel and relation commands, the administrator's movement, map and player-control
// commands, and the character's information text that Info shows. Each family lives in its own
// file: travel_commands.cpp, admin_move_commands.cpp, info_text.cpp.
#include <string>
#include <string_view>

#include "commands/command_table.h"

// Players: Move (the position move), Searching, GroupRecall, GuildRecall, Dear, Master, 骑马,
// 下马, MemberFunc, MemberFuncEx, PrvMsg, LockLogin.
void CmdUserMove(TCommandCall& Call);
void CmdSearching(TCommandCall& Call);
void CmdGroupRecall(TCommandCall& Call);
void CmdGuildRecall(TCommandCall& Call);
void CmdSearchDear(TCommandCall& Call);
void CmdSearchMaster(TCommandCall& Call);
void CmdTakeOnHorse(TCommandCall& Call);
void CmdTakeOffHorse(TCommandCall& Call);
void CmdMemberFunc(TCommandCall& Call);
void CmdPrvMsg(TCommandCall& Call);
void CmdLockLogin(TCommandCall& Call);

// The most names a player's whisper-block list holds.
constexpr int kWhisperBlockListMax = 100;

// Administrators: Map, ShowMapMode, SetMapMode, SIGNMOVE, Move, PositionMove, MapMove, Recall,
// ReGoto, Ting, SuperTing, Kick, Kill, HumanLocal, Info, ViewWhisper, Reconnection, MapInfo.
void CmdShowMapInfo(TCommandCall& Call);
void CmdShowMapMode(TCommandCall& Call);
void CmdSetMapMode(TCommandCall& Call);
void CmdSignMove(TCommandCall& Call);
void CmdMapMoveHuman(TCommandCall& Call);
void CmdPositionMove(TCommandCall& Call);
void CmdMapMove(TCommandCall& Call);
void CmdRecallHuman(TCommandCall& Call);
void CmdReGotoHuman(TCommandCall& Call);
void CmdTing(TCommandCall& Call);
void CmdSuperTing(TCommandCall& Call);
void CmdKickHuman(TCommandCall& Call);
void CmdKill(TCommandCall& Call);
void CmdHumanLocal(TCommandCall& Call);
void CmdHumanInfo(TCommandCall& Call);
void CmdViewWhisper(TCommandCall& Call);
void CmdReconnection(TCommandCall& Call);
void CmdMapInfo(TCommandCall& Call);

// The one-line summary of a player: identity, permission and modes, place, level and experience,
// abilities, whether a storage password is set (never the password), log-in data, pay and member
// data, rates and reputation. Reads the player and the configuration only.
std::string GetInfoText(const TPlayObject& PlayObject);
// A rate in hundredths as a decimal without trailing zeros (100: "1", 150: "1.5").
std::string RateText(int32_t nRate);
