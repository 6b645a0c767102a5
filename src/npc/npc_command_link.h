#pragma once
// The administrator's NPC commands reach the NPC library through the commands' port
// (commands/npc_command_port.h); start-up and tests install it.
void InstallNpcCommandPort();
void RemoveNpcCommandPort();
