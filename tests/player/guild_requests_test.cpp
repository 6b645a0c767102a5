// The player's guild requests: the chief test, the dialog and member list, adding and removing
// members, the notice, the ranks and the alliances, against the in-memory guilds.
#include <string>

#include "player/player_fixture.h"
#include "support/memory_guilds.h"

namespace {

class GuildRequestTest : public PlayerTest {
protected:
  MemoryGuilds guilds;
};

TEST_F(GuildRequestTest, OnlyTheFirstRankOfAGuildIsItsChief) {
  EXPECT_FALSE(player.IsGuildChief());  // no guild
  player.nGuildRankNo = 1;
  EXPECT_FALSE(player.IsGuildChief());  // a rank without a guild is nothing
  MemoryGuild& blades = guilds.add_guild("Blades");
  guilds.join(player, blades, 2, "Member");
  EXPECT_FALSE(player.IsGuildChief());
  guilds.leave(player);
  guilds.join(player, blades, 1, "Chief");
  EXPECT_TRUE(player.IsGuildChief());
}

}  // namespace
