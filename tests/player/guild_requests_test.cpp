// The player's guild requests: the chief test, the dialog and member list, adding and removing
// members, the notice, the ranks and the alliances, against the in-memory guilds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "player/player_services.h"
#include "player/two_players_fixture.h"
#include "shared/game_commands.h"
#include "support/memory_guilds.h"

namespace {

// What the other servers of the cluster were told.
struct RecordingLinks : TPlayerLinks {
  // Registered for the life of the fixture and withdrawn before it is gone, as the player code
  // reaches the links through one shared pointer.
  RecordingLinks() { SetPlayerLinks(this); }
  ~RecordingLinks() override { SetPlayerLinks(nullptr); }
  // The number in the middle is not recorded, so no check here depends on it.
  void SendToServerGroup(uint16_t wIdent, int32_t, std::string_view sMsg) override { told.emplace_back(wIdent, sMsg); }
  std::vector<std::pair<uint16_t, std::string>> told;
};

class GuildRequestTest : public TwoPlayersTest {
protected:
  // The references bind to guilds made by the in-memory store, so that store has to be declared
  // before them: members are built in the order of declaration. The player starts as chief of
  // Blades and the mate without a guild.
  GuildRequestTest() : blades(guilds.add_guild("Blades")), ravens(guilds.add_guild("Ravens")) {
    guilds.join(player, blades, 1, "Chief");
  }
  // The code of the reply of the ident to the player; 1000 when it was not sent.
  int32_t code_of(uint16_t ident) {
    // Takes all waiting replies, so call it once for each request. 1000 lies outside the codes
    // used, which run from -4 to 5, and so cannot pass for one of them.
    const Replies r = replies();
    const QueuedMessage* m = find(r.hero, ident);
    return m ? m->def.nId : 1000;
  }
  static constexpr char CR = '\r';

  MemoryGuilds guilds;
  RecordingLinks links;
  MemoryGuild& blades;
  MemoryGuild& ravens;
};

using Told = std::vector<std::pair<uint16_t, std::string>>;

TEST_F(GuildRequestTest, OnlyTheFirstRankOfAGuildIsItsChief) {
  EXPECT_TRUE(player.IsGuildChief());
  guilds.leave(player);
  // The rank number alone is set back to 1 after leaving, to show that the chief test also needs a
  // guild.
  player.nGuildRankNo = 1;
  EXPECT_FALSE(player.IsGuildChief());  // a rank without a guild is nothing
  guilds.join(player, blades, 2, "Member");
  EXPECT_FALSE(player.IsGuildChief());
}

TEST_F(GuildRequestTest, TheGuildDialogListsNoticeWarsAndAllies) {
  blades.notices = {"Gather at noon", "Bring potions"};
  blades.wars = {&ravens};
  MemoryGuild& owls = guilds.add_guild("Owls");
  blades.allies = {&owls};
  player.ClientOpenGuildDlg();
  Replies r = replies();
  const QueuedMessage* dialog = find(r.hero, SM_OPENGUILDDLG);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->def.wParam3, 1);
  // Every entry ends with a carriage return: the name, a line with one blank, "1" for the chief,
  // then the three headed sections in this fixed order. A section without entries still has its
  // heading.
  const std::string expected = std::string("Blades") + CR + " " + CR + "1" + CR + "<Notice>" + CR + "Gather at noon" +
                               CR + "Bring potions" + CR + "<KillGuilds>" + CR + "Ravens" + CR + "<AllyGuilds>" + CR +
                               "Owls" + CR;
  EXPECT_EQ(dialog->decoded(), expected);

  // A member who is not the chief sees 0; outside a guild the dialog does not open.
  guilds.join(mate, blades, 99, "Member");
  mate.ClientOpenGuildDlg();
  r = replies();
  ASSERT_NE(find(r.mate, SM_OPENGUILDDLG), nullptr);
  // Ten characters are compared: 6 for the name, one return, the blank, another return and the
  // chief mark.
  EXPECT_EQ(find(r.mate, SM_OPENGUILDDLG)->decoded().substr(0, 10), std::string("Blades") + CR + " " + CR + "0");
  // After leaving, the same request gets the failure reply alone.
  guilds.leave(mate);
  mate.ClientOpenGuildDlg();
  EXPECT_EQ(idents(replies().mate), (std::vector<uint16_t>{SM_OPENGUILDDLG_FAIL}));
}

TEST_F(GuildRequestTest, ALongNoticeIsCutAfterTheLineThatPassesTheLimit) {
  // 80 lines of 99 letters are well over the limit, so the cut must come from the code and not
  // from the end of the notice.
  for (int i = 0; i < 80; ++i) blades.notices.push_back(std::string(99, static_cast<char>('a' + i % 26)));
  player.ClientOpenGuildDlg();
  const Replies r = replies();
  ASSERT_NE(find(r.hero, SM_OPENGUILDDLG), nullptr);
  const std::string text = find(r.hero, SM_OPENGUILDDLG)->decoded();
  const std::string head = std::string("Blades") + CR + " " + CR + "1" + CR + "<Notice>" + CR;
  // Each line takes 100 characters: the one that passes 5000 is the last.
  const size_t lines = (5000 - head.size()) / 100 + 1;
  // The head has 20 characters, so lines = 4980 / 100 + 1 = 50. After 49 lines the text has 4920
  // characters, still under 5000; the 50th brings it to 5020 and is kept whole. The two empty
  // sections add 26, which makes 5046.
  EXPECT_EQ(text.size(), head.size() + lines * 100 + std::string("<KillGuilds>\r<AllyGuilds>\r").size());
  // The cut ends only the notice: the headings of the other sections still follow, so the client
  // can read the text to its end.
  EXPECT_NE(text.find("<KillGuilds>\r<AllyGuilds>\r"), std::string::npos);
}

TEST_F(GuildRequestTest, TheMemberListGoesRankByRank) {
  guilds.join(mate, blades, 99, "Member");
  player.SendGuildMemberList();
  const Replies r = replies();
  ASSERT_NE(find(r.hero, SM_SENDGUILDMEMBERLIST), nullptr);
  EXPECT_EQ(find(r.hero, SM_SENDGUILDMEMBERLIST)->def.wParam3, 1);
  // Each rank starts with "#" and its number, then "*" and its title, then its members, with "/"
  // behind every part.
  EXPECT_EQ(find(r.hero, SM_SENDGUILDMEMBERLIST)->decoded(), "#1/*Chief/Hero/#99/*Member/Mate/");
  guilds.leave(mate);
  mate.SendGuildMemberList();
  // Without a guild the request is dropped without a reply, unlike the dialog, which answers with
  // a failure.
  EXPECT_TRUE(replies().mate.empty());
}

TEST_F(GuildRequestTest, TheChiefAddsAPlayerItFaces) {
  mate.boAllowGuild = 1;
  player.ClientGuildAddMember("mate");
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GUILDADDMEMBER_OK}));
  // Joining has two sides that must agree: the player's guild pointer, rank and title, and the
  // guild's own list. A new member comes in with rank 99.
  EXPECT_EQ(mate.MyGuild, blades.handle());
  EXPECT_EQ(mate.nGuildRankNo, 99);
  EXPECT_EQ(mate.sGuildRankName, "Member");
  EXPECT_TRUE(blades.has_member("Mate"));
  // The other servers are sent 207 with the guild's name once the change is made. The refusals
  // below send nothing.
  EXPECT_EQ(links.told, (Told{{207, "Blades"}}));
  EXPECT_EQ(lines(mate, RM_SYSMESSAGE).back(), "你已加入行会: Blades 当前封号为: Member"_gbk);
}

TEST_F(GuildRequestTest, AnAddThatCannotBeMadeAnswersItsCode) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int32_t code;
  };
  // A target that is offline, not online or turned away gets the same code 2, as all mean that no
  // player stands face to face. "A member already" puts only the name on the guild's list and
  // leaves the mate's own pointer empty, which keeps its code 3 apart from the 4 for another
  // guild.
  const std::vector<Case> cases = {
      {"not the chief", [this] { player.nGuildRankNo = 2; }, 1},
      {"not facing", [this] { mate.btDirection = 0; }, 2},
      {"offline", [this] { mate.boOffLineMode = 1; }, 2},
      {"not online", [this] { world.players = {&player}; }, 2},
      {"refuses guilds", [this] { mate.boAllowGuild = 0; }, 5},
      {"a member already", [this] { blades.ranks[0].members.push_back("Mate"); }, 3},
      {"in another guild", [this] { guilds.join(mate, ravens, 99, "Member"); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts right what the case before changed, on both players and in the world, so that only the
    // setup can cause the refusal.
    player.nGuildRankNo = 1;
    mate.btDirection = 4;
    mate.boOffLineMode = 0;
    mate.boAllowGuild = 1;
    world.players = {&player, &mate};
    c.setup();
    player.ClientGuildAddMember("Mate");
    EXPECT_EQ(code_of(SM_GUILDADDMEMBER_FAIL), c.code);
    EXPECT_TRUE(links.told.empty());
    // The guild side is undone after each case: the mate leaves whatever it joined and the first
    // rank holds the chief alone again.
    guilds.leave(mate);
    blades.ranks[0].members = {"Hero"};
  }
  // The one who refuses is told how to allow it.
  mate.boAllowGuild = 0;
  // The case of the refusing mate above has queued this same line before, so it is dropped to
  // leave exactly one.
  take_messages(&mate);
  player.ClientGuildAddMember("Mate");
  // The command's name is read from the command table, so the expected line follows a renamed
  // command.
  EXPECT_EQ(lines(mate, RM_SYSMESSAGE),
            (std::vector<std::string>{"你拒绝加入行会。 [允许命令为 @"_gbk +
                                      GameCmdTable[static_cast<size_t>(GameCmdId::LetGuild)].sName.str() + "]"}));
}

TEST_F(GuildRequestTest, TheChiefRemovesMembersAndDisbandsAGuildItIsAloneIn) {
  guilds.join(mate, blades, 99, "Member");
  // The codes in turn: 1 when the asker is not the chief, 2 when the name is not in the guild, and
  // 3 when the chief names itself while others remain.
  mate.ClientGuildDelMember("Hero");
  EXPECT_EQ(find(replies().mate, SM_GUILDDELMEMBER_FAIL)->def.nId, 1);
  player.ClientGuildDelMember("Stranger");
  EXPECT_EQ(code_of(SM_GUILDDELMEMBER_FAIL), 2);
  player.ClientGuildDelMember("Hero");  // others are still in it
  EXPECT_EQ(code_of(SM_GUILDDELMEMBER_FAIL), 3);

  player.ClientGuildDelMember("Mate");
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GUILDDELMEMBER_OK}));
  // Both sides are undone again: the member's pointer and rank as well as the guild's list.
  EXPECT_EQ(mate.MyGuild, nullptr);
  EXPECT_EQ(mate.nGuildRankNo, 0);
  EXPECT_FALSE(blades.has_member("Mate"));
  EXPECT_EQ(links.told, (Told{{207, "Blades"}}));

  // Alone in its only rank, the chief disbands the guild.
  blades.ranks.resize(1);
  take_messages(&player);
  player.ClientGuildDelMember("Hero");
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GUILDDELMEMBER_OK}));
  EXPECT_EQ(player.MyGuild, nullptr);
  EXPECT_TRUE(blades.deleted);
  // The list still holds the 207 from the mate's removal, so only the last entry is looked at. A
  // guild that is gone is reported with 206 instead.
  EXPECT_EQ(links.told.back(), (std::pair<uint16_t, std::string>{206, "Blades"}));
  EXPECT_EQ(lines(player, RM_SYSMESSAGE), (std::vector<std::string>{"行会Blades已被取消！！！"_gbk}));
}

TEST_F(GuildRequestTest, TheNoticeIsReplacedLineByLineWithoutControlCharacters) {
  guilds.join(mate, blades, 99, "Member");
  // A member who is not the chief is ignored: the notice stays empty and no refusal is sent.
  mate.ClientGuildUpdateNotice("not the chief's");
  EXPECT_TRUE(blades.notices.empty());
  EXPECT_TRUE(replies().mate.empty());

  // A line break inside a line would read back as a line of the guild file of its own.
  player.ClientGuildUpdateNotice(std::string("First\r#Wars\nRavens\r\tThird\x01"));
  // Only the carriage return parts lines. The line feed is dropped and joins its neighbours to
  // "#WarsRavens", and the tab and the character 1 vanish from "Third".
  EXPECT_EQ(blades.notices, (std::vector<std::string>{"First", "#WarsRavens", "Third"}));
  EXPECT_EQ(links.told, (Told{{207, "Blades"}}));
  // Success has no reply of its own: the dialog is sent again with the new notice.
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_OPENGUILDDLG}));
}

TEST_F(GuildRequestTest, TheRankTextAnswersByItsCode) {
  // 0 stands for a text that was taken, -1 for the one failure that is kept silent, and -3 for the
  // rest, which are sent on to the client.
  for (int32_t code : {0, -1, -3}) {
    SCOPED_TRACE(code);
    // The whole list is compared below, so the entry of the round with code 0 must not remain.
    links.told.clear();
    // The in-memory guild answers with this code whatever the text says, so the text sent below
    // does not decide the outcome.
    blades.rank_text_code = code;
    player.ClientGuildUpdateRankInfo("#1<Chief>\rHero\r");
    const Replies r = replies();
    // On success the client gets the member list anew, and only then are the other servers told.
    EXPECT_EQ(idents(r.hero), code == 0    ? std::vector<uint16_t>{SM_SENDGUILDMEMBERLIST}
                              : code == -1 ? std::vector<uint16_t>{}
                                           : std::vector<uint16_t>{SM_GUILDRANKUPDATE_FAIL});
    if (code < -1) {
      EXPECT_EQ(find(r.hero, SM_GUILDRANKUPDATE_FAIL)->def.nId, code);
    }
    const Told expected = code == 0 ? Told{{207, "Blades"}} : Told{};
    EXPECT_EQ(links.told, expected);
  }
}

TEST_F(GuildRequestTest, TwoChiefsFacingEachOtherAllyTheirGuilds) {
  guilds.join(mate, ravens, 1, "Chief");
  // Only the guild in front has to accept alliances; the asking one need not have it set.
  ravens.ally_allowed = true;
  player.ClientGuildAlly();
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GUILDMAKEALLY_OK}));
  // An alliance is held on both sides, so each direction is checked, here and after the break.
  EXPECT_TRUE(guilds.HasAlly(*blades.handle(), *ravens.handle()));
  EXPECT_TRUE(guilds.HasAlly(*ravens.handle(), *blades.handle()));
  EXPECT_EQ(blades.messages, (std::vector<std::string>{"Ravens行会已经和您的行会联盟成功。"_gbk}));
  EXPECT_EQ(ravens.messages, (std::vector<std::string>{"Blades行会已经和您的行会联盟成功。"_gbk}));
  // Each guild refreshes its names once, and each is reported to the other servers by itself.
  EXPECT_EQ(blades.names_refreshed, 1);
  EXPECT_EQ(ravens.names_refreshed, 1);
  EXPECT_EQ(links.told, (Told{{207, "Blades"}, {207, "Ravens"}}));

  // Broken by name: both guilds hear of it.
  player.ClientGuildBreakAlly("Ravens");
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GUILDBREAKALLY_OK}));
  EXPECT_FALSE(guilds.HasAlly(*blades.handle(), *ravens.handle()));
  EXPECT_FALSE(guilds.HasAlly(*ravens.handle(), *blades.handle()));
  // The two texts differ: the guild that broke the alliance reads that it succeeded, the other
  // that it was done to them.
  EXPECT_EQ(blades.messages.back(), "Ravens 行会与您的行会解除联盟成功！！！"_gbk);
  EXPECT_EQ(ravens.messages.back(), "Blades 行会解除了与您行会的联盟！！！"_gbk);
  // No longer allied, or no such guild: 769.
  player.ClientGuildBreakAlly("Ravens");
  player.ClientGuildBreakAlly("Nobody");
  // Both requests are answered before the replies are taken, so the two failures show up together.
  // They come as the failure of making an alliance, not of breaking one.
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_GUILDMAKEALLY_FAIL, SM_GUILDMAKEALLY_FAIL}));
  // Only a chief breaks an alliance; nothing is sent to another.
  player.nGuildRankNo = 2;
  player.ClientGuildBreakAlly("Ravens");
  EXPECT_TRUE(replies().hero.empty());
}

TEST_F(GuildRequestTest, AnAllianceThatCannotBeMadeAnswersItsCode) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int32_t code;
  };
  // The -1 covers every way of having no other guild in front, the same guild included. A war is
  // entered only on the other guild's side, so one side is enough for -2. Either of the two not
  // being chief gives -3.
  const std::vector<Case> cases = {
      {"not facing", [this] { mate.btDirection = 0; }, -1},
      {"no guild in front", [this] { guilds.leave(mate); }, -1},
      {"the same guild", [this] { guilds.leave(mate); guilds.join(mate, blades, 1, "Chief"); }, -1},
      {"not accepting", [this] { ravens.ally_allowed = false; }, -4},
      {"the other no chief", [this] { mate.nGuildRankNo = 2; }, -3},
      {"this one no chief", [this] { player.nGuildRankNo = 2; }, -3},
      {"at war", [this] { ravens.wars = {&blades}; }, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guilds.leave(mate);
    // The case of the same guild puts the mate into the first rank of Blades, so the rank is set
    // back to the chief alone, whatever was done before.
    blades.ranks[0].members = {"Hero"};
    guilds.join(mate, ravens, 1, "Chief");
    ravens.ally_allowed = true;
    ravens.wars.clear();
    mate.btDirection = 4;
    player.nGuildRankNo = 1;
    c.setup();
    player.ClientGuildAlly();
    EXPECT_EQ(code_of(SM_GUILDMAKEALLY_FAIL), c.code);
    // Neither side may keep a one-sided entry after a refusal.
    EXPECT_TRUE(blades.allies.empty());
    EXPECT_TRUE(ravens.allies.empty());
  }
}

}  // namespace
