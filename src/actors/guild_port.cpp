/*
 * Holds one never-null guild port pointer; passing null restores the built-in guildless answers.
 */
#include "actors/guild_port.h"

namespace {
const TGuildPort g_no_guilds;
const TGuildPort* g_port = &g_no_guilds;
}  // namespace

void SetGuildPort(TGuildPort* Port) { g_port = Port ? Port : &g_no_guilds; }

const TGuildPort& GuildPort() { return *g_port; }
