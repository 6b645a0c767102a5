#pragma once
// The commands of the storage password (the seven password words and the administrator's
// ClrPassword) and of the lists that keep players out or quiet: the three login deny lists,
// the chat-ban list, the timed mutes and the switch of the word filter.
#include "commands/command_table.h"

// The seven password words (rows 1-7): each runs the player's password operation of its slot.
void CmdPasswordWord(TCommandCall& Call);
void CmdClrPassword(TCommandCall& Call);

// DenyAccountLogon, DenyCharNameLogon, DenyIPLogon: one handler, the list chosen by the slot.
void CmdDenyLogon(TCommandCall& Call);
void CmdDelDenyLogon(TCommandCall& Call);
void CmdShowDenyLogon(TCommandCall& Call);

void CmdDisableSendMsg(TCommandCall& Call);
void CmdEnableSendMsg(TCommandCall& Call);
void CmdDisableSendMsgList(TCommandCall& Call);

void CmdShutup(TCommandCall& Call);
void CmdShutupRelease(TCommandCall& Call);
void CmdShutupList(TCommandCall& Call);

void CmdDisableFilter(TCommandCall& Call);
