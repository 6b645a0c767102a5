// The player's shown name by its patterns (rank level, renewal by job, guild with and without a
// castle, spouse, master, keys in any letter case, names holding keys), the guild-name notice
// (10301 to 750) and the list of lost items (10148 to 709).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "platform/gbk.h"
#include "player/player_fixture.h"
#include "shared/message_texts.h"
#include "support/memory_guilds.h"

namespace {

// Checks the text GetShowName builds from a wording pattern and the player's own state, and what
// the player's Operate sends out for two queued notices. The name test runs a table of cases
// against one shared player, resetting the fields first and then letting the case's setup change a
// few. The wording is shared beyond the fixture, so it is saved at construction and put back in
// the destructor. The notice tests build a message by hand, pass it straight to Operate and
// compare what was sent.
class ShowNameTest : public PlayerTest {
protected:
  ShowNameTest() {
    town = make_map("town", 100, 100);
    place(&player, town, 10, 10);
  }
  ~ShowNameTest() override { StringIniTexts.sHumanShowName.set_wording(human_show_name_); }

  // The notice as the player's queue hands it over.
  std::vector<QueuedMessage> notice(uint16_t ident, ObjectId sender, std::unique_ptr<TMessagePayload> payload = {}) {
    TProcessMessage m = queued_message(ident, 0, 0, 0, 0, sender, false);
    m.Payload = std::move(payload);
    // Operate must report the notice as handled even when it sends nothing, which the last test
    // relies on for its two empty results.
    EXPECT_TRUE(player.Operate(m)) << ident;
    return sent();
  }

  TEnvirnoment* town = nullptr;

private:
  const std::string human_show_name_ = StringIniTexts.sHumanShowName.wording();
};

TEST_F(ShowNameTest, TheShownNameFollowsItsPatterns) {
  // The pattern has three backslash separators, and they stay when the values between them are
  // empty. A player without guild, spouse or master therefore still ends in three of them.
  const std::string kNoLines = "\\\\\\";  // the empty guild, spouse and master lines
  const std::string kRank = "Hero\\平民"_gbk;
  // What a case may set up: the player, and guilds and castles of its own.
  struct Env {
    TPlayObject& player;
    MemoryGuilds& guilds;
    MemoryGuild& blades;
    TEnvirnoment* town;
  };
  struct Case {
    const char* what;
    std::function<void(Env&)> setup;
    std::string expected;
  };
  // Renewed once, of a job, with the rank-level line off.
  const auto renewed = [](uint8_t job) {
    // The job is captured by value because the returned setup runs later, in the loop, when the
    // parameter no longer exists.
    return [job](Env& t) {
      Config.boShowRankLevelName = false;
      t.player.btReLevel = 1;
      t.player.btJob = job;
    };
  };
  // Expected texts follow the order name, guild, spouse, master. Two rows surprise: a renewed
  // player with job 5 loses even "Hero", and a format of "%s<%d>" has its %s filled while %d stays
  // as plain text.
  const Case cases[] = {
      {"the rank-level line", [](Env&) {}, kRank + kNoLines},
      {"the rank-level line before a renewal",
       [](Env& t) { t.player.btReLevel = 2; }, kRank + kNoLines},
      {"the plain name without the rank level",
       [](Env&) { Config.boShowRankLevelName = false; }, "Hero" + kNoLines},
      {"a renewed warrior", renewed(0), "Hero\\*<圣>*"_gbk + kNoLines},
      {"a renewed wizard", renewed(1), "Hero\\*<神>*"_gbk + kNoLines},
      {"a renewed taoist", renewed(2), "Hero\\*<尊>*"_gbk + kNoLines},
      {"a renewed player of an unlisted job", renewed(5), kNoLines},
      {"a rank-level pattern with a wrong placeholder",
       [](Env& t) { t.player.sRankLevelFormat = "%s<%d>"; }, "Hero<%d>" + kNoLines},
      {"an apprentice", [](Env& t) { t.player.sMasterName = "Sage"; },
       kRank + "\\\\\\" + "Sage的徒弟"_gbk},
      {"a master",
       [](Env& t) {
         t.player.sMasterName = "Pupil";
         // The same name field serves both roles; this flag turns the label from 徒弟 to 师父.
         t.player.boMaster = 1;
       },
       kRank + "\\\\\\" + "Pupil的师父"_gbk},
      {"a husband", [](Env& t) { t.player.sDearName = "Eve"; }, kRank + "\\\\" + "Eve的老公"_gbk + "\\"},
      {"a wife",
       [](Env& t) {
         t.player.sDearName = "Adam";
         t.player.btGender = 1;
       },
       kRank + "\\\\" + "Adam的老婆"_gbk + "\\"},
      {"a guild member", [](Env& t) { t.guilds.join(t.player, t.blades, 3, "Guard"); },
       kRank + "\\Blades[Guard]\\\\"},
      {"a guild member with guild names off",
       [](Env& t) {
         Config.boShowGuildName = false;
         t.guilds.join(t.player, t.blades, 3, "Guard");
       },
       kRank + kNoLines},
      {"guild names off inside a castle war",
       [](Env& t) {
         Config.boShowGuildName = false;
         t.guilds.join(t.player, t.blades, 3, "Guard");
         MemoryCastle& c = t.guilds.add_castle("Sabuk");
         // The player stands at 10, 10, two cells from this centre on both axes, so the area
         // covers him. Together with the running war that brings the guild line back although
         // guild names are off.
         c.set_war_area(t.town, 12, 12, 5);
         c.under_war = true;
       },
       kRank + "\\Blades[Guard]\\\\"},
      {"guild names off in a war zone",
       [](Env& t) {
         Config.boShowGuildName = false;
         t.guilds.join(t.player, t.blades, 3, "Guard");
         t.player.btAreaMode = 1;
       },
       kRank + "\\Blades[Guard]\\\\"},
      {"a guild that owns a castle",
       [](Env& t) {
         Config.boShowGuildName = false;
         t.guilds.join(t.player, t.blades, 1, "Chief");
         // Owning a castle is enough to show the guild line with guild names off, and it puts the
         // castle's name in front.
         t.guilds.add_castle("Sabuk").owner = &t.blades;
       },
       kRank + "\\(Sabuk)Blades[Chief]\\\\"},
      {"a name holding a key",
       [](Env& t) {
         // The inserted name is not scanned again: "%guildname" comes out as typed, while the
         // pattern's own %GuildName still becomes Blades[Guard].
         t.player.sCharName = "%guildname";
         t.guilds.join(t.player, t.blades, 3, "Guard");
       },
       "%guildname\\平民\\Blades[Guard]\\\\"_gbk},
      {"keys of any letter case",
       [](Env& t) {
         // This replaces the pattern the loop has just set. The empty master leaves "||", showing
         // that text between the keys is copied as it stands.
         StringIniTexts.sHumanShowName.set_wording("%CHRNAME|%mastername|%DearName");
         t.player.sDearName = "Eve";
       },
       kRank + "||" + "Eve的老公"_gbk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetConfigToDefaults();
    // Set again for each case, since one of the setups replaces the pattern.
    StringIniTexts.sHumanShowName.set_wording("%ChrName\\%GuildName\\%DearName\\%MasterName");
    MemoryGuilds guilds;
    Env env{player, guilds, guilds.add_guild("Blades"), town};
    player.sCharName = "Hero";
    player.sRankLevelFormat = StringIniTexts.sRankLevelName.wording();
    player.btJob = 0;
    player.btGender = 0;
    player.btReLevel = 0;
    player.btAreaMode = 0;
    player.sMasterName.clear();
    player.boMaster = 0;
    player.sDearName.clear();
    // The guilds of the previous case ended with its loop pass, so a pointer left from a join must
    // be cleared before the name is built.
    player.MyGuild = nullptr;
    // Runs after the defaults above, which would otherwise overwrite what the case sets.
    c.setup(env);
    EXPECT_EQ(player.GetShowName(), c.expected);
  }
}

TEST_F(ShowNameTest, TheGuildNameNoticeCarriesTheGuildAndTheRankOrNothing) {
  MemoryGuilds guilds;
  MemoryGuild& blades = guilds.add_guild("Blades");
  auto out = notice(RM_CHANGEGUILDNAME, player.Ident());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, SM_CHANGEGUILDNAME);
  EXPECT_EQ(out[0].def.nId, 0);
  // Without a guild the notice is still sent, with an empty body.
  EXPECT_EQ(out[0].decoded(), "");
  guilds.join(player, blades, 1, "Chief");
  out = notice(RM_CHANGEGUILDNAME, player.Ident());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, SM_CHANGEGUILDNAME);
  EXPECT_EQ(out[0].def.nId, 0);
  // The OR is 0 only if none of the three parameters has a bit set.
  EXPECT_EQ(out[0].def.wParam1 | out[0].def.wParam2 | out[0].def.wParam3, 0);
  EXPECT_EQ(out[0].decoded(), "Blades/Chief");
}

TEST_F(ShowNameTest, TheLostItemsAreListedWithTheirSerialsAndCountOnlyForThePlayersOwnList) {
  // Builds a new list per call because notice() takes ownership of the payload.
  auto lost = [] {
    auto list = std::make_unique<TDropItemList>();
    list->Items = {{"Sword", 11}, {"Ring", 1234567}};
    return list;
  };
  auto out = notice(RM_DROPITEMLIST, player.Ident(), lost());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, SM_DELITEMS);
  EXPECT_EQ(out[0].def.nId, 0);
  EXPECT_EQ(out[0].def.wParam1, 0);
  EXPECT_EQ(out[0].def.wParam2, 0);
  EXPECT_EQ(out[0].def.wParam3, 2);
  // Name and serial alternate, with a slash after the last one too; the comparison is made on the
  // encoded text.
  EXPECT_EQ(out[0].text, EncodeString("Sword/11/Ring/1234567/"));

  // The hero's list is not the player's to show, and a notice without a list shows nothing.
  TAnimalObject hero;
  hero.btRaceServer = RC_HEROOBJECT;
  place(&hero, town, 11, 11);
  // The hero is linked to the player so that the refusal is tested on the player's own hero, not
  // on a stranger.
  player.MyHero = &hero;
  EXPECT_TRUE(notice(RM_DROPITEMLIST, hero.Ident(), lost()).empty());
  EXPECT_TRUE(notice(RM_DROPITEMLIST, player.Ident()).empty());
}

}  // namespace
