// The rank table rebuilt from the chief's text: every code in its check order, and what an
// accepted text does to the members online and to the guild file.
#include <string>
#include <vector>

#include "guild_fixture.h"

namespace {

// Feeds rank tables written as text to UpdateRanksFromText and compares the code it returns, the
// table it leaves, the players' rank fields and the guild file. In such a text a line starting
// with # opens a rank with its number and name, and the lines after it list members. Tests build
// the starting table by hand, so the members have to be put online separately where a check or a
// link depends on it. A text may only redistribute the members the guild already has.
class GuildRanksTest : public GuildTest {
protected:
  // Blades: rank 1 "Chief" with Ann, rank 99 "Members" with Bob, Cid and Dan; Ann and Bob online.
  TGUild& blades() {
    TGUild& g = add_guild("Blades");
    g.RankList.Add(rank(1, "Chief", {"Ann"}));
    g.RankList.Add(rank(99, "Members", {"Bob", "Cid", "Dan"}));
    return g;
  }
  // Entries are added by name alone, with no player linked. Any link seen after an update was
  // therefore made by the update.
  static TGuildRank* rank(int32_t no, const std::string& name, const std::vector<std::string>& members) {
    auto* r = new TGuildRank{no, name, {}};
    for (const std::string& m : members) r->Members.Add(m);
    return r;
  }
  // Flattens the table to lines such as "99 Members: Bob Cid Dan", so that numbers, names, members
  // and their order are compared together.
  static std::vector<std::string> table(const TGUild& g) {
    std::vector<std::string> out;
    for (int r = 0; r < g.RankList.Count(); ++r) {
      std::string line = std::to_string(g.RankList[r]->nRankNo) + " " + g.RankList[r]->sRankName + ":";
      for (int i = 0; i < g.RankList[r]->Members.Count(); ++i) line += " " + g.RankList[r]->Members[i];
      out.push_back(line);
    }
    return out;
  }
};

// The codes follow the order of the checks. Two ranks numbered 1 give -4 and not the -7 of a
// repeated number, because the chiefs are looked at first. A single chief has to be online, while
// two chiefs pass even with both offline. A text equal to the current table answers -1, not 0.
TEST_F(GuildRanksTest, ATextIsAcceptedOrRefusedByTheFirstCheckThatFails) {
  struct Case {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"no rank", "", -2},
      {"lines before the first rank only", "Ann Bob", -2},
      {"a first rank other than 1", "#2 <Elders>\rAnn\r#99 <Members>\rBob Cid Dan", -2},
      {"a number that is no number counts as 99", "#one <Chief>\rAnn\r#99 <Members>\rBob Cid Dan", -2},
      {"a first rank without a name", "#1\rAnn\r#99 <Members>\rBob Cid Dan", -3},
      {"a later rank without a name", "#1 <Chief>\rAnn\r#99 <>\rBob Cid Dan", -3},
      {"three chiefs", "#1 <Chief>\rAnn Bob Cid\r#99 <Members>\rDan", -4},
      {"one chief, offline", "#1 <Chief>\rCid\r#99 <Members>\rAnn Bob Dan", -5},
      {"no chief", "#1 <Chief>\r#99 <Members>\rAnn Bob Cid Dan", -5},
      {"two chiefs, both offline", "#1 <Chief>\rCid Dan\r#99 <Members>\rAnn Bob", 0},
      {"two chiefs, the first offline", "#1 <Chief>\rCid Ann\r#99 <Members>\rBob Dan", 0},
      {"a member left out", "#1 <Chief>\rAnn\r#99 <Members>\rBob Cid", -6},
      {"a name that is no member", "#1 <Chief>\rAnn\r#99 <Members>\rBob Cid Dan Eve", -6},
      {"a member named twice", "#1 <Chief>\rAnn\r#5 <Elders>\rBob\r#99 <Members>\rBob Cid Dan", -6},
      {"two ranks numbered 1", "#1 <Chief>\rAnn\r#1 <Vice>\rBob\r#99 <Members>\rCid Dan", -4},
      {"a number twice", "#1 <Chief>\rAnn\r#5 <A>\rBob\r#5 <B>\rCid Dan", -7},
      {"a number above 99", "#1 <Chief>\rAnn\r#150 <Members>\rBob Cid Dan", -7},
      {"a number below 1", "#1 <Chief>\rAnn\r#0 <Members>\rBob Cid Dan", -7},
      {"the current table", "#1 <Chief>\rAnn\r#99 <Members>\rBob Cid Dan", -1},
      {"the current table, names bare and lines ended by CR LF",
       "  #1 Chief\r\nAnn\r\n\r\n#99 Members \r\nBob,Cid  Dan\r\n", -1},
      {"a member moved to a new rank", "#1 <Chief>\rAnn\r#5 <Elders>\rBob\r#99 <Members>\rCid Dan", 0},
  };
  online("Ann", 10);
  online("Bob", 12);
  for (const Case& c : cases) {
    // Every case starts from a fresh Blades, since an accepted text would change the table for the
    // next one. Ann and Bob stay online throughout.
    TGUild& g = blades();
    const std::vector<std::string> before = table(g);
    EXPECT_EQ(g.UpdateRanksFromText(c.text), c.code) << c.what;
    // Any code but 0 must leave the table as it was: the text is checked in full before anything
    // is replaced.
    if (c.code != 0) {
      EXPECT_EQ(table(g), before) << c.what;
    }
    // Empties the manager's list so that the next round can add a guild of the same name.
    GuildManager->GuildList.clear();
  }
}

TEST_F(GuildRanksTest, AnAcceptedTableTellsTheMembersOnlineTheirRanksAndIsSaved) {
  TPlayObject* ann = online("Ann", 10);
  TPlayObject* bob = online("Bob", 12);
  TGUild& g = blades();
  ASSERT_EQ(g.UpdateRanksFromText("#1 <Chief>\rAnn\r#5 <Elders>\rBob\r#99 <Members>\rCid Dan"), 0);
  EXPECT_EQ(table(g), (std::vector<std::string>{"1 Chief: Ann", "5 Elders: Bob", "99 Members: Cid Dan"}));
  // The update writes the new rank straight into the player online; Bob does not have to ask for
  // it.
  EXPECT_EQ(bob->nGuildRankNo, 5);
  EXPECT_EQ(bob->sGuildRankName, "Elders");
  EXPECT_EQ(texts_of(bob, RM_CHANGEGUILDNAME).size(), 1u);
  // Ann is told as well, although her own rank did not change.
  EXPECT_EQ(texts_of(ann, RM_CHANGEGUILDNAME).size(), 1u);
  EXPECT_EQ(g.RankList[1]->Members.Objects(0), bob);
  // Cid is offline, so his entry holds a name without a player.
  EXPECT_EQ(g.RankList[2]->Members.Objects(0), nullptr);
  // In the guild file a rank line begins with # and a member line with +. Here the name stands
  // without the angle brackets of the text.
  EXPECT_NE(guild_file("Blades").find("#5 Elders\r\n+Bob\r\n"), std::string::npos);
  EXPECT_EQ(g.boSavePending, 1);
}

TEST_F(GuildRanksTest, AMemberLineTakesGuildMemberMaxLimitAndOneNames) {
  // With the limit at 200 a line yields 201 names: m0 to m200 are read, m201 to m204 are not.
  Config.nGuildMemberMaxLimit = 200;
  online("Ann");
  TGUild& g = add_guild("Blades");
  g.RankList.Add(rank(1, "Chief", {"Ann"}));
  auto* members = rank(99, "Members", {});
  std::string line;
  for (int i = 0; i < 205; ++i) {
    const std::string name = "m" + std::to_string(i);
    // Exactly the 201 names that will be read are made members, so one name more or fewer taken
    // from the line would give -6.
    if (i < 201) members->Members.Add(name);
    line += name + " ";
  }
  g.RankList.Add(members);
  // The four names past the limit are not read: with them the text would name non-members.
  EXPECT_EQ(g.UpdateRanksFromText("#1 <Chief>\rAnn\r#98 <Members>\r" + line), 0);
  // The text numbers the rank 98 where the table had 99. With the same number it would equal the
  // current table and answer -1 without showing that it was accepted.
  EXPECT_EQ(g.RankList[1]->Members.Count(), 201);
  // The count starts again on every line.
  EXPECT_EQ(g.UpdateRanksFromText("#1 <Chief>\rAnn\r#98 <Members>\r" + line + "\rm201"), -6);
}

TEST_F(GuildRanksTest, ARankNameIsCutTo30AndReadBackWholeAndALineFeedInItCannotAddAMemberThroughTheFile) {
  online("Ann");
  TGUild& g = blades();
  const std::string long_name(40, 'x');
  ASSERT_EQ(g.UpdateRanksFromText("#1 <Chief>\rAnn\r#5 <" + long_name + ">\rBob\r#99 <Mem\n+Intruder>\rCid Dan"), 0);
  EXPECT_EQ(g.RankList[1]->sRankName, std::string(30, 'x'));
  // In memory the line feed stays in the name. Written as it is, it would put "+Intruder" on a
  // line of its own, which reads as a member; reading the file back shows the name joined to
  // "Mem+Intruder" instead.
  EXPECT_EQ(g.RankList[2]->sRankName, "Mem\n+Intruder");
  ASSERT_TRUE(g.LoadGuild());
  EXPECT_EQ(table(g), (std::vector<std::string>{"1 Chief: Ann", "5 " + std::string(30, 'x') + ": Bob",
                                                "99 Mem+Intruder: Cid Dan"}));
  EXPECT_FALSE(g.HasMember("Intruder"));
}

}  // namespace
