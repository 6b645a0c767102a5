#pragma once
// The commands the dispatcher answers itself (the player's switches, the date, the remote-text
// switch, the quest-flag setter) and the handler pattern the command handlers share.
#include <string>
#include <string_view>

#include "commands/command_table.h"

// The red usage line "命令格式: @<word> <description>".
void SendCommandUsage(TPlayObject& PlayObject, std::string_view sWord, std::string_view sDescription);
// The named player online, or none after the red "<name>不在线，或在其它服务器上！！".
TPlayObject* FindCommandTarget(TPlayObject& PlayObject, std::string_view sName);
// A parameter as a number; a word that is not a number gives the default.
int32_t CommandNumber(std::string_view sParam, int32_t nDefault = 0);
// Whether the first parameter is absent or asks for the usage ("?").
bool WantsCommandUsage(const TCommandCall& Call);
// The game-log line: the fields separated by tabs.
std::string GameLogLine(std::initializer_list<std::string_view> Fields);

// The long date, the weekday and the time: "2027年1月1日,星期五,02:03:04".
std::string CommandDateText(double dt);

void CmdDate(TCommandCall& Call);
// The player's switches: the flag of the matched slot flipped and its new state said.
void CmdSwitch(TCommandCall& Call);
// The guild chief's switch of the guild's alliances; nothing for anyone else.
void CmdAuthAlly(TCommandCall& Call);
// The chief's alliance with the guild of the chief in front, and its end with the named guild.
void CmdGuildAlly(TCommandCall& Call);
void CmdGuildBreakAlly(TCommandCall& Call);
// The standard-item, magic and monster tables and the mini-map list read again.
void CmdReloadTable(TCommandCall& Call);
void CmdRemoteMsg(TCommandCall& Call);
void CmdSetFlag(TCommandCall& Call);
void CmdTestServerConfig(TCommandCall& Call);
