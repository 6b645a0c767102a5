// The guild files: the text file read and written back (a table of round trips over the edge
// cases), the INI file of points, the saves of another server of the cluster, disbanding, and the
// guild list with its four steps at start-up.
#include <filesystem>
#include <string>
#include <vector>

#include "guild_fixture.h"
#include "platform/file_io.h"
#include "shared/text_routines.h"

namespace {

namespace fs = std::filesystem;

// Ends a line with CR LF, as write_guild_file does, so an expected list can be compared byte for
// byte with what guild_file returns. An empty list gives an empty string.
std::string lines_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The four headers as the defaults name them.
const std::string& notices() { return "公告"_gbk; }
const std::string& wars() { return "敌对行会"_gbk; }
const std::string& allies() { return "联盟行会"_gbk; }
const std::string& members() { return "行会成员"_gbk; }

// Adds nothing to GuildTest but a suite name. The fixture is built anew for a test, so the guild
// registry, the working folder and ServerIndex 0 don't carry over from the one before.
class GuildFilesTest : public GuildTest {};

// One guild object is loaded again for case after case, so the table also checks that LoadGuild
// replaces what it held: a notice or rank left over from the case before would show up in the next
// expected file.
TEST_F(GuildFilesTest, TheTextFileReadsAndWritesBackByItsRules) {
  // The two lengths lie on either side of the limit of 30. 35 characters are over it and come back
  // as the first 16, while 25 is longer than 16 but within 30 and comes back whole. The cut length
  // is thus shorter than the longest name that is accepted.
  const std::string name35(35, 'n'), name25(25, 'm');
  // The lines of "in" are put in the file before loading, "out" is the whole file expected after
  // saving, and "what" names the case when a check fails. The writer puts out all four headers
  // even when "in" has none of them, with a line of one blank between blocks.
  struct Case {
    const char* what;
    std::vector<std::string> in;
    std::vector<std::string> out;
  } cases[] = {
      {"the four blocks in order, separated by a line of one blank",
       {notices(), "+Welcome", "+ keep blanks ", " ", wars(), "+Lions 5000", " ", allies(), "+Tigers", " ", members(),
        "#1 Chief", "+Ann", "#99 Members", "+Bob", "+Cid"},
       {notices(), "+Welcome", "+ keep blanks ", " ", wars(), "+Lions 5000", " ", allies(), "+Tigers", " ", members(),
        "#1 Chief", "+Ann", "#99 Members", "+Bob", "+Cid"}},
      {"a war or ally naming no guild of the registry is dropped",
       {wars(), "+Ghost 5000 Lions 7000", allies(), "+Ghost x Tigers y"},
       {notices(), " ", wars(), "+Lions 7000", " ", allies(), "+Tigers", " ", members()}},
      {"a rank name over 30 characters is cut to GuildRankNameLen, one of 25 stays whole",
       {members(), "#2 " + name35, "+Ann", "#3 " + name25, "+Bob"},
       {notices(), " ", wars(), " ", allies(), " ", members(), "#2 " + name35.substr(0, 16), "+Ann", "#3 " + name25, "+Bob"}},
      {"a rank without member lines is no rank",
       {members(), "#1 Chief", "+Ann", "#5 Elders"},
       {notices(), " ", wars(), " ", allies(), " ", members(), "#1 Chief", "+Ann"}},
      {"a member line holds names divided by blanks and commas",
       {members(), "#99 Members", "+Ann Bob,Cid"},
       {notices(), " ", wars(), " ", allies(), " ", members(), "#99 Members", "+Ann", "+Bob", "+Cid"}},
      {"a rank line opens a rank in any section, and the comma divides it too",
       {"#2,Elders", members(), "+Ann"},
       {notices(), " ", wars(), " ", allies(), " ", members(), "#2 Elders", "+Ann"}},
      {"comments, blank lines, lines before any header and unknown lines change nothing",
       {"+stray", ";" + members(), "", "what", notices(), "; +not a notice", "+one"},
       {notices(), "+one", " ", wars(), " ", allies(), " ", members()}},
      {"a rank numbered 0, not a number or without a name takes no members",
       {members(), "#0 Zero", "+Ann", "#x Letters", "+Bob", "#4", "+Cid"},
       {notices(), " ", wars(), " ", allies(), " ", members()}},
      {"two rank lines of one number give two ranks",
       {members(), "#99 A", "+Ann", "#99 B", "+Bob"},
       {notices(), " ", wars(), " ", allies(), " ", members(), "#99 A", "+Ann", "#99 B", "+Bob"}},
      {"a war time that is not a number, or below nothing, has run out",
       {wars(), "+Lions soon", "+Tigers -5"},
       {notices(), " ", wars(), " ", allies(), " ", members()}},
  };
  // Lions and Tigers have to be registered before the loop, because war and ally names are looked
  // up among the registered guilds on loading. Ghost is never added, which is why its entries
  // vanish from the expected output.
  add_guild("Lions");
  add_guild("Tigers");
  TGUild& blades = add_guild("Blades");
  // The clock isn't advanced in this loop, so a war read with 5000 left is written with 5000
  // again. Any advance between load and save would make the expected war times too high.
  for (const Case& c : cases) {
    write_guild_file("Blades", c.in);
    ASSERT_TRUE(blades.LoadGuild()) << c.what;
    blades.SaveGuildInfoFile();
    EXPECT_EQ(guild_file("Blades"), lines_text(c.out)) << c.what;
    // What was written reads back to the same file.
    ASSERT_TRUE(blades.LoadGuild()) << c.what;
    blades.SaveGuildInfoFile();
    EXPECT_EQ(guild_file("Blades"), lines_text(c.out)) << c.what;
  }
}

// No text file is written for Blades here. The notice that survives shows that a failed load
// returns false before it clears the lists, so a caller doesn't lose the guild in memory.
TEST_F(GuildFilesTest, AMissingTextFileLoadsNothingAndLeavesTheGuildAsItWas) {
  TGUild& blades = add_guild("Blades");
  blades.NoticeLines.Add("kept");
  EXPECT_FALSE(blades.LoadGuild());
  EXPECT_EQ(blades.NoticeLines.Count(), 1);
}

TEST_F(GuildFilesTest, AWarReadBackEndsAtTheFirstRunAfterItsRemainingTime) {
  TGUild& lions = add_guild("Lions");
  TGUild& blades = add_guild("Blades");
  write_guild_file("Blades", {wars(), "+Lions 5000"});
  ASSERT_TRUE(blades.LoadGuild());
  // The number in the file is time left, counted from the moment of loading. With exactly 5000
  // gone, Run still leaves the war standing; it ends on the first Run at 5001.
  clock.advance(5000);
  GuildManager->Run();
  EXPECT_TRUE(blades.IsAtWarWith(&lions));
  clock.advance(1);
  GuildManager->Run();
  EXPECT_FALSE(blades.IsAtWarWith(&lions));
  // The end was saved: the war is gone from the file.
  EXPECT_EQ(guild_file("Blades"), lines_text({notices(), " ", wars(), " ", allies(), " ", members()}));
}

TEST_F(GuildFilesTest, TheRemainingTimeOfAWarIsWrittenAndAWarThatRanOutIsNot) {
  TGUild& lions = add_guild("Lions");
  TGUild& tigers = add_guild("Tigers");
  TGUild& blades = add_guild("Blades");
  // Set before StartWar, which takes the length of the war from it.
  Config.nGuildWarTime = 60000;
  blades.StartWar(&lions);
  clock.advance(20000);
  blades.StartWar(&tigers);
  clock.advance(30000);
  // 50000 have passed since the first war began and 30000 since the second, so 60000 - 50000 =
  // 10000 is left for Lions and 60000 - 30000 = 30000 for Tigers.
  blades.SaveGuildInfoFile();
  EXPECT_NE(guild_file("Blades").find("+Lions 10000\r\n+Tigers 30000\r\n"), std::string::npos);
  // Lions now has exactly 0 left. Run hasn't been called, so it is the writer itself that leaves
  // out a war with no time remaining.
  clock.advance(10000);
  blades.SaveGuildInfoFile();
  EXPECT_EQ(guild_file("Blades").find("+Lions"), std::string::npos);
}

TEST_F(GuildFilesTest, TheWriterDropsControlCharactersSoNoNameCanBeginALine) {
  TGUild& blades = add_guild("Blades");
  // The rank is built in memory rather than loaded, since a line break could never arrive inside a
  // name read from a file. Written as it stands, "Elders\n+Intruder" would read back as a rank
  // with an extra member, and "Ann\r\n#1 Boss" would open a rank of its own.
  auto* rank = new TGuildRank{2, "Elders\n+Intruder", {}};
  rank->Members.Add("Ann\r\n#1 Boss");
  blades.RankList.Add(rank);
  blades.NoticeLines.Add("line\r\n+more\tand");
  blades.SaveGuildInfoFile();
  // CR, LF and tab are removed and nothing takes their place, so "more\tand" becomes "moreand".
  EXPECT_EQ(guild_file("Blades"), lines_text({notices(), "+line+moreand", " ", wars(), " ", allies(), " ", members(),
                                              "#2 Elders+Intruder", "+Ann#1 Boss"}));
}

TEST_F(GuildFilesTest, TheIniFileHoldsThePointsAndIsMadeWithTheNameWhenTheGuildIs) {
  TGUild& blades = add_guild("Blades");
  // Nothing has been saved or loaded yet: constructing the guild is enough to make the INI file,
  // and it holds the name without any of the point keys.
  EXPECT_EQ(dir.read("GuildDir/List/Blades.ini"), "[Guild]\r\nGuildName=Blades\r\n");
  blades.nBuildPoint = 5;
  blades.nAurae = 6;
  blades.nStability = 7;
  blades.nFlourishing = 8;
  blades.nChiefItemCount = 9;
  ASSERT_TRUE(blades.SaveGuildConfig());
  EXPECT_EQ(dir.read("GuildDir/List/Blades.ini"),
            "[Guild]\r\nGuildName=Blades\r\nBuildPoint=5\r\nAurae=6\r\nStability=7\r\nFlourishing=8\r\nChiefItemCount=9\r\n");
  // A key that is missing keeps the value in memory.
  dir.write("GuildDir/List/Blades.ini", "[Guild]\r\nAurae=60\r\nStability=x\r\n");
  // BuildPoint is missing from the file and stays 5, Aurae is read as 60, and Stability=x isn't a
  // number, so it stays 7 as a missing key would.
  blades.LoadGuildConfig();
  EXPECT_EQ(blades.nBuildPoint, 5);
  EXPECT_EQ(blades.nAurae, 60);
  EXPECT_EQ(blades.nStability, 7);
}

TEST_F(GuildFilesTest, AnotherServerOfTheClusterWritesOnlyTheTextFileUnderItsIndex) {
  // Has to be set before the first guild is made, because constructing one already deals with its
  // INI file. The fixture's destructor puts it back to 0 for later tests.
  ServerIndex = 2;
  TGUild& blades = add_guild("Blades");
  // A snapshot to compare with after the points change, so the check further down doesn't depend
  // on what the constructor left on disk.
  const std::string ini = dir.read("GuildDir/List/Blades.ini");
  ASSERT_TRUE(GuildManager->CreateGuild("Lions", "Ann"));
  TGUild* lions = GuildManager->GuildByName("Lions");
  ASSERT_NE(lions, nullptr);
  EXPECT_TRUE(fs::exists(dir.file("GuildDir/List/Lions.2")));
  EXPECT_FALSE(fs::exists(dir.file("GuildDir/List/Lions.txt")));
  EXPECT_FALSE(fs::exists(dir.file("GuildDir/List.txt")));
  blades.SetBuildPoint(3);
  blades.MarkChanged();
  EXPECT_EQ(dir.read("GuildDir/List/Blades.ini"), ini);
  // Disbanding on a server with an index other than 0 must leave no .bak copy in the folder,
  // unlike the same call in the next test.
  lions->Disband();
  for (const auto& entry : fs::directory_iterator(dir.file("GuildDir/List")))
    EXPECT_NE(entry.path().extension(), ".bak") << entry.path();
}

TEST_F(GuildFilesTest, DisbandingKeepsACopyLetsTheMembersGoAndLeavesOnlyTheHeaders) {
  TGUild& blades = add_guild("Blades");
  write_guild_file("Blades", {notices(), "+hi", members(), "#1 Chief", "+Ann", "#99 Members", "+Bob"});
  ASSERT_TRUE(blades.LoadGuild());
  TPlayObject* bob = online("Bob");
  bob->MyGuild = &blades;
  int32_t rank = 0;
  std::string rank_name;
  ASSERT_TRUE(blades.GetRankInfo(*bob, rank, rank_name));
  // Empties Bob's queue, so that the single RM_CHANGEGUILDNAME counted at the end can only come
  // from Disband.
  take_messages(bob);
  // The file written by hand lacks the war and ally headers. Saving first puts it in the writer's
  // own form, and that is the text the .bak copy must match.
  blades.SaveGuildInfoFile();
  const std::string before = guild_file("Blades");
  blades.Disband();
  EXPECT_EQ(guild_file("Blades"), lines_text({notices(), " ", wars(), " ", allies(), " ", members()}));
  // The copy's name carries the tick of the moment of disbanding. It can be rebuilt here because
  // the test clock hasn't been advanced since.
  EXPECT_EQ(dir.read("GuildDir/List/Blades." + IntToStr(clock.tick_ms()) + ".bak"), before);
  EXPECT_EQ(bob->MyGuild, nullptr);
  EXPECT_EQ(bob->nGuildRankNo, 0);
  EXPECT_EQ(bob->sGuildRankName, "");
  EXPECT_EQ(texts_of(bob, RM_CHANGEGUILDNAME).size(), 1u);
}

TEST_F(GuildFilesTest, AFailedSaveIsLoggedWithItsPath) {
  // A plain file stands where the path needs a folder, so nothing below it can be opened for
  // writing.
  dir.write("blocker", "a file where the guild folder should be");
  Config.sGuildDir = ".\\blocker\\List\\";
  Config.sGuildFile = ".\\blocker\\List.txt";
  TGUild& blades = add_guild("Blades");
  blades.SaveGuildInfoFile();
  // The path is configured with backslashes but logged with forward slashes.
  EXPECT_TRUE(logged("保存行会信息失败！！！ "_gbk + "./blocker/List/Blades.txt"));
  GuildManager->SaveGuildList();
  EXPECT_TRUE(logged("行会信息保存失败！！！"_gbk));
}

TEST_F(GuildFilesTest, ANameThatWouldLeaveTheGuildFolderWritesNothing) {
  // Built directly and not registered with GuildManager. Joined to GuildDir/List/, the name would
  // lead to GuildDir/escaped, which is where the two checks look for files.
  TGUild guild("../escaped");
  guild.SaveGuildInfoFile();
  EXPECT_FALSE(fs::exists(dir.file("GuildDir/escaped.txt")));
  EXPECT_FALSE(fs::exists(dir.file("GuildDir/escaped.ini")));
  EXPECT_TRUE(logged("Guild name refused as a file name: ../escaped"));
}

// --- The guild list ---

TEST_F(GuildFilesTest, TheListLoadsEveryGuildAndDropsOneWhoseFileIsMissing) {
  // Failed first: loaded from the last to the first, Blades names it before it is dropped.
  dir.write("GuildDir/List.txt", lines_text({"Failed", "", "  Lions  ", "Blades"}));
  write_guild_file("Lions", {members(), "#1 Chief", "+Leo"});
  write_guild_file("Blades", {wars(), "+Failed 90000 Lions 90000", allies(), "+Failed", members(), "#1 Chief", "+Ann"});
  EXPECT_EQ(GuildManager->LoadGuildList(), 2);
  EXPECT_TRUE(logged("Failed 读取出错！！！"_gbk));
  EXPECT_TRUE(logged("已读取 2个行会信息..."_gbk));
  // Loading rewrites the list file: Failed and the empty line are gone, the blanks around Lions
  // are trimmed, and the remaining names keep their order.
  EXPECT_EQ(dir.read("GuildDir/List.txt"), lines_text({"Lions", "Blades"}));
  TGUild* blades = GuildManager->GuildByName("Blades");
  TGUild* lions = GuildManager->GuildByName("Lions");
  ASSERT_TRUE(blades && lions);
  EXPECT_EQ(GuildManager->GuildByName("Failed"), nullptr);
  EXPECT_TRUE(blades->IsAtWarWith(lions));
  EXPECT_EQ(blades->WarGuildNames(), std::vector<std::string>{"Lions"});
  EXPECT_EQ(GuildManager->GuildOfMember("Leo"), lions);
  // The dropped guild is kept for whoever still points at it, but is nobody's ally or enemy,
  // and the next save leaves it out.
  EXPECT_EQ(GuildManager->RetiredCount(), 1);
  ASSERT_EQ(blades->AllyList.Count(), 1);
  // GuildByName no longer finds the dropped guild, so it is reached through the pointer still held
  // in the ally list. Reading its name is valid only because the manager keeps retired guilds
  // allocated.
  const auto* failed = static_cast<const TGUild*>(blades->AllyList.Objects(0));
  EXPECT_EQ(failed->sGuildName, "Failed");
  EXPECT_FALSE(blades->HasAlly(failed));
  EXPECT_FALSE(blades->IsAtWarWith(failed));
  blades->SaveGuildInfoFile();
  EXPECT_EQ(guild_file("Blades").find("Failed"), std::string::npos);
}

// Of five lines two survive. The first Blades is taken, "blades" counts as the same name despite
// its case, and the later Blades is a repeat. Both survivors need a text file, or they would be
// dropped for lacking one.
TEST_F(GuildFilesTest, TheListTakesANameOnceAndNoNameThatWouldLeaveTheFolder) {
  dir.write("GuildDir/List.txt", lines_text({"Blades", "../Envir", "blades", "Blades", "Lions"}));
  write_guild_file("Blades", {members(), "#1 Chief", "+Ann"});
  write_guild_file("Lions", {members(), "#1 Chief", "+Leo"});
  EXPECT_EQ(GuildManager->LoadGuildList(), 2);
  EXPECT_TRUE(logged("Guild list: \"../Envir\" refused"));
  EXPECT_TRUE(logged("Guild list: blades is listed again"));
  EXPECT_TRUE(logged("Guild list: Blades is listed again"));
  ASSERT_EQ(GuildManager->GuildList.size(), 2u);
  // The guilds stand in the order of the list file, even though they are loaded from the last to
  // the first.
  EXPECT_EQ(GuildManager->GuildList[0]->sGuildName, "Blades");
  EXPECT_EQ(GuildManager->GuildList[1]->sGuildName, "Lions");
}

TEST_F(GuildFilesTest, WithoutAListFileThereAreNoGuilds) {
  EXPECT_EQ(GuildManager->LoadGuildList(), 0);
  EXPECT_TRUE(logged("行会信息文件未找到！！！"_gbk));
  EXPECT_TRUE(GuildManager->GuildList.empty());
}

TEST_F(GuildFilesTest, ANewGuildHasItsChiefAndIsWrittenAtOnce) {
  // Makes the last refused name, 17 characters long, one too many.
  Config.nGuildNameLen = 16;
  ASSERT_TRUE(GuildManager->CreateGuild("Blades", "Ann"));
  // The test calls no save: CreateGuild itself has written the text file, with the chief as the
  // sole member of rank 1, and the list file checked next.
  EXPECT_EQ(guild_file("Blades"), lines_text({notices(), " ", wars(), " ", allies(), " ", members(), "#1 " + "掌门人"_gbk, "+Ann"}));
  EXPECT_EQ(dir.read("GuildDir/List.txt"), lines_text({"Blades"}));
  EXPECT_EQ(GuildManager->GuildByName("Blades")->GetChiefName(), "Ann");
  // A name taken, one whose files another guild has (the folder ignores case), and one that
  // CheckGuildName refuses.
  for (const char* refused : {"Blades", "BLADES", "Bl/des", "", "ABCDEFGHIJKLMNOPQ"})
    EXPECT_FALSE(GuildManager->CreateGuild(refused, "Bob")) << refused;
  EXPECT_EQ(GuildManager->GuildList.size(), 1u);
}

TEST_F(GuildFilesTest, AGuildOfOneRankIsDeletedByItsNameInAnyCaseAndKeptForThoseWhoPointAtIt) {
  ASSERT_TRUE(GuildManager->CreateGuild("Blades", "Ann"));
  ASSERT_TRUE(GuildManager->CreateGuild("Lions", "Leo"));
  TGUild* lions = GuildManager->GuildByName("Lions");
  TGUild* blades = GuildManager->GuildByName("Blades");
  ASSERT_TRUE(blades->AddAlly(lions));
  TPlayObject* bob = online("Bob");
  blades->AddMember(*bob);  // a second rank: no deletion
  EXPECT_FALSE(GuildManager->DeleteGuild("blades"));
  // Lions has only its chief's rank, so it may go, and "lions" finds it despite the case. The list
  // file is rewritten by the same call.
  EXPECT_TRUE(GuildManager->DeleteGuild("lions"));
  EXPECT_EQ(GuildManager->GuildByName("Lions"), nullptr);
  EXPECT_EQ(dir.read("GuildDir/List.txt"), lines_text({"Blades"}));
  // The old pointer can still be used after deletion, since the guild is retired rather than
  // freed. IsLive tells it from a registered one, and Blades stops counting it as an ally.
  EXPECT_FALSE(lions->IsLive());
  EXPECT_FALSE(blades->HasAlly(lions));
  EXPECT_EQ(lions->RankList.Count(), 0);
  EXPECT_FALSE(GuildManager->DeleteGuild("Nobody"));
  // A new guild of the old name has files of its own that the retired one never writes again.
  ASSERT_TRUE(GuildManager->CreateGuild("Lions", "Lea"));
  lions->MarkChanged();
  // The retired guild has no ranks left, so had it written to the shared file name, Lea's line
  // would be gone.
  EXPECT_NE(guild_file("Lions").find("+Lea"), std::string::npos);
}

}  // namespace
