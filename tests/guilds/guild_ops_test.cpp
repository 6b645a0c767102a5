// The operations on one guild: membership, allies, wars and their end in the manager's run,
// guild messages, the contest, the points and the saving rules; and the answers the guild
// manager gives the libraries below it.
#include <filesystem>
#include <string>
#include <vector>

#include "actors/guild_port.h"
#include "guild_fixture.h"

namespace {

namespace fs = std::filesystem;

// Exercises one guild's operations and the manager's run against a controlled clock and real files
// in a temporary directory. Most tests add a guild, act on it through its own methods, then read
// three results: the guild's fields, the messages queued for players online, and whether the
// guild's text file was written. A member's entry in the rank list carries a name and, once
// linked, a pointer to the player online, and guild messages go out through that pointer. Messages
// pile up until they are taken, so tests drain them before the step they measure.
class GuildOpsTest : public GuildTest {
protected:
  // Whether the action wrote the guild's text file.
  template <typename F>
  bool writes(const std::string& name, F&& action) {
    // The old file is removed first, so its existence after the action proves a write by that
    // action. An earlier save, even one with the same content, would otherwise count.
    fs::remove(dir.file("GuildDir/List/" + name + ".txt"));
    action();
    return fs::exists(dir.file("GuildDir/List/" + name + ".txt"));
  }

  // A guild with its chief online and linked, as entering the world leaves it.
  TGUild& guild_with_chief(const std::string& name, const std::string& chief, int x) {
    // Three things tie chief and guild together: the name in rank 1, MyGuild on the player, and
    // GetRankInfo, which puts the player's pointer into the member entry and fills in the rank
    // fields. Without that last call the chief would get no guild messages.
    TGUild& g = add_guild(name);
    g.AddChiefRank(chief);
    TPlayObject* p = online(chief, x);
    p->MyGuild = &g;
    g.GetRankInfo(*p, p->nGuildRankNo, p->sGuildRankName);
    // GetRankInfo queues a name change for the chief. It is dropped here so that tests count only
    // what they cause themselves.
    take_messages(p);
    return g;
  }
};

// AddChiefRank leaves a single rank, so Bob's joining has to create rank 99 and Cid's joining must
// find it again: two ranks in the end, not three.
TEST_F(GuildOpsTest, ANewMemberJoinsRank99WhichIsMadeAtTheEndWhenMissing) {
  TGUild& g = add_guild("Blades");
  g.AddChiefRank("Ann");
  TPlayObject* bob = online("Bob");
  TPlayObject* cid = online("Cid", 12);
  EXPECT_TRUE(writes("Blades", [&] { EXPECT_TRUE(g.AddMember(*bob)); }));
  EXPECT_TRUE(g.AddMember(*cid));
  ASSERT_EQ(g.RankList.Count(), 2);
  EXPECT_EQ(g.RankList[1]->nRankNo, 99);
  EXPECT_EQ(g.RankList[1]->sRankName, "行会成员"_gbk);
  EXPECT_EQ(g.RankList[1]->Members.Count(), 2);
  EXPECT_EQ(g.RankList[1]->Members.Objects(0), bob);
  EXPECT_TRUE(g.HasMember("Cid"));
  // Member names are compared with their case, so "cid" is nobody.
  EXPECT_FALSE(g.HasMember("cid"));
  EXPECT_EQ(g.MemberCount(), 3);
  EXPECT_EQ(g.GetChiefName(), "Ann");
  // The write at once does not settle the change: the guild stays marked for a second save by the
  // manager's run.
  EXPECT_EQ(g.boSavePending, 1);
}

// CanDisbandBy is more than a question. When the name given is the only member it also empties the
// rank list, which is why Ann has to be made chief again before the second half.
TEST_F(GuildOpsTest, AMemberLeavesByItsExactNameAndTheOnlyMemberDisbands) {
  TGUild& g = add_guild("Blades");
  g.AddChiefRank("Ann");
  EXPECT_FALSE(g.CanDisbandBy("Bob"));
  EXPECT_FALSE(g.DelMemberByName("ann"));
  EXPECT_TRUE(g.CanDisbandBy("Ann"));
  EXPECT_EQ(g.RankList.Count(), 0);
  g.AddChiefRank("Ann");
  g.AddMember(*online("Bob"));
  // Ann is still chief, but with Bob in the guild she is no longer the only member, so the answer
  // is no and the ranks stay.
  EXPECT_FALSE(g.CanDisbandBy("Ann"));
  EXPECT_TRUE(writes("Blades", [&] { EXPECT_TRUE(g.DelMemberByName("Bob")); }));
  EXPECT_FALSE(g.HasMember("Bob"));
  EXPECT_EQ(g.GetChiefName(), "Ann");
}

TEST_F(GuildOpsTest, TheRankInfoLinksTheMemberAndLeavingTheWorldUnlinksIt) {
  TGUild& g = add_guild("Blades");
  g.AddChiefRank("Ann");
  TPlayObject* ann = online("Ann");
  // Values no rank would give, to show what a failed lookup does to its outputs: the number stays
  // 7, the name is cleared.
  int32_t rank = 7;
  std::string rank_name = "old";
  TPlayObject* stranger = online("Zed", 12);
  EXPECT_FALSE(g.GetRankInfo(*stranger, rank, rank_name));
  EXPECT_EQ(rank, 7);
  EXPECT_EQ(rank_name, "");
  EXPECT_TRUE(texts_of(stranger, RM_CHANGEGUILDNAME).empty());
  // A successful lookup also changes the guild: it stores Ann's pointer in her entry and queues
  // one name change for her.
  ASSERT_TRUE(g.GetRankInfo(*ann, rank, rank_name));
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(rank_name, "掌门人"_gbk);
  EXPECT_EQ(g.RankList[0]->Members.Objects(0), ann);
  EXPECT_EQ(texts_of(ann, RM_CHANGEGUILDNAME).size(), 1u);
  // Leaving writes a second save that is due first.
  g.MarkChanged();
  // MarkChanged wrote at once and left a second save pending. One millisecond past 30 seconds it
  // is due, and DetachMember performs it without any run of the manager, which clears the mark.
  clock.advance(30001);
  EXPECT_TRUE(writes("Blades", [&] { g.DetachMember(*ann); }));
  // Only the pointer goes when a member leaves the world; the name stays in the rank.
  EXPECT_EQ(g.RankList[0]->Members.Objects(0), nullptr);
  EXPECT_EQ(g.boSavePending, 0);
}

TEST_F(GuildOpsTest, AGuildMessageReachesTheOnlineMembersWhoHearGuildChatOnly) {
  Config.boShowPreFixMsg = true;
  TGUild& g = guild_with_chief("Blades", "Ann", 10);
  TPlayObject* ann = UserEngine->GetPlayObject("Ann");
  TPlayObject* bob = online("Bob", 12);
  TPlayObject* cid = online("Cid", 14);
  TPlayObject* dan = online("Dan", 16);
  for (TPlayObject* p : {bob, cid, dan}) g.AddMember(*p);
  // With this field at 0 Dan gets no guild messages, so 0 is the silent setting here.
  dan->boBanGuildChat = 0;
  g.DetachMember(*cid);  // Cid left the world
  take_messages(ann);
  g.SendGuildMsg("hello");
  std::vector<TProcessMessage> got = take_messages(ann);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wIdent, RM_GUILDMESSAGE);
  EXPECT_EQ(got[0].sText, "〖行会〗hello"_gbk);
  EXPECT_EQ(got[0].nParam1, 219);
  EXPECT_EQ(got[0].nParam2, 255);
  EXPECT_EQ(texts_of(bob, RM_GUILDMESSAGE).size(), 1u);
  EXPECT_TRUE(texts_of(cid, RM_GUILDMESSAGE).empty());
  EXPECT_TRUE(texts_of(dan, RM_GUILDMESSAGE).empty());
  // A player the world no longer holds is not reached through the entry it left.
  UserEngine->PlayObjectList.Delete(UserEngine->PlayObjectList.IndexOf("Bob"));
  g.SendGuildMsg("again");
  EXPECT_EQ(texts_of(ann, RM_GUILDMESSAGE), std::vector<std::string>{"〖行会〗again"_gbk});
  // Bob goes back into the list, so that the test leaves the world holding the same players as
  // before.
  UserEngine->PlayObjectList.AddObject("Bob", bob);
}

TEST_F(GuildOpsTest, AlliesAreAddedOnceAndEveryRemovalSaves) {
  TGUild& blades = add_guild("Blades");
  TGUild& lions = add_guild("Lions");
  EXPECT_TRUE(writes("Blades", [&] { EXPECT_TRUE(blades.AddAlly(&lions)); }));
  // A second AddAlly of the same guild is refused and does not touch the file.
  EXPECT_FALSE(writes("Blades", [&] { EXPECT_FALSE(blades.AddAlly(&lions)); }));
  EXPECT_TRUE(blades.HasAlly(&lions));
  // An alliance is kept by each guild for itself: Blades listing Lions puts nothing into the list
  // of Lions.
  EXPECT_FALSE(lions.HasAlly(&blades));
  EXPECT_EQ(blades.AllyGuildNames(), std::vector<std::string>{"Lions"});
  EXPECT_TRUE(writes("Blades", [&] { EXPECT_TRUE(blades.DelAlly(&lions)); }));
  // Nothing is left to remove, so the answer is false, yet the file is written all the same.
  EXPECT_TRUE(writes("Blades", [&] { EXPECT_FALSE(blades.DelAlly(&lions)); }));
  EXPECT_FALSE(blades.HasAlly(&lions));
}

TEST_F(GuildOpsTest, AWarStartsOrRestartsToItsFullLengthAndNeverAgainstAnAlly) {
  Config.nGuildWarTime = 60000;
  TGUild& blades = guild_with_chief("Blades", "Ann", 10);
  TGUild& lions = add_guild("Lions");
  TGUild& tigers = add_guild("Tigers");
  TPlayObject* ann = UserEngine->GetPlayObject("Ann");
  // StartWar hands back the war's record in WarList. The caller must expect null, which is the
  // answer for an ally or for no guild.
  TGuildWar* war = blades.StartWar(&lions);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war->OtherGuild, &lions);
  EXPECT_EQ(war->dwDuration, 60000u);
  EXPECT_EQ(texts_of(ann, RM_GUILDMESSAGE), std::vector<std::string>{"***Lions行会战争开始(三个小时)"_gbk});
  EXPECT_TRUE(blades.IsAtWarWith(&lions));
  // Like an alliance, a war is held by one side. For both guilds to be at war, each has to start
  // its own.
  EXPECT_FALSE(lions.IsAtWarWith(&blades));
  EXPECT_TRUE(blades.HasWar());
  clock.advance(50000);
  // A second start while the war runs reuses the record: same pointer, one entry in the list, and
  // the start tick moved to now. The 50 seconds already fought no longer count, and members read a
  // different text.
  EXPECT_EQ(blades.StartWar(&lions), war);
  EXPECT_EQ(war->dwStartTick, clock.tick_ms());
  EXPECT_EQ(blades.WarList.Count(), 1);
  EXPECT_EQ(texts_of(ann, RM_GUILDMESSAGE), std::vector<std::string>{"***Lions行会战争将持续三个小时。"_gbk});
  // Against an ally or nobody: no war, and still the names refreshed and the guild saved.
  blades.AddAlly(&tigers);
  for (TGUild* other : {&tigers, static_cast<TGUild*>(nullptr)}) {
    // The earlier start and AddAlly may have left the mark set, so it is cleared to show that the
    // refused start sets it itself.
    blades.boSavePending = 0;
    take_messages(ann);
    EXPECT_TRUE(writes("Blades", [&] { EXPECT_EQ(blades.StartWar(other), nullptr); }));
    EXPECT_EQ(blades.boSavePending, 1);
    const std::vector<TProcessMessage> got = take_messages(ann);
    EXPECT_FALSE(of(got, RM_USERNAME).empty());
    EXPECT_TRUE(of(got, RM_GUILDMESSAGE).empty());
  }
  EXPECT_EQ(blades.WarList.Count(), 1);
}

// Both guilds start a war at the same tick, so one run has to end two records. Each side's members
// read the other guild's name.
TEST_F(GuildOpsTest, TheManagersRunEndsEachSidesWarAfterItsLengthWithItsOwnText) {
  Config.nGuildWarTime = 60000;
  TGUild& blades = guild_with_chief("Blades", "Ann", 10);
  TGUild& lions = guild_with_chief("Lions", "Leo", 12);
  TPlayObject* ann = UserEngine->GetPlayObject("Ann");
  TPlayObject* leo = UserEngine->GetPlayObject("Leo");
  blades.StartWar(&lions);
  lions.StartWar(&blades);
  take_messages(ann);
  take_messages(leo);
  // The end needs more than the full length: at exactly 60000 ms the war still stands, at 60001 it
  // is over.
  clock.advance(60000);
  GuildManager->Run();
  EXPECT_TRUE(blades.IsAtWarWith(&lions));
  clock.advance(1);
  EXPECT_TRUE(writes("Blades", [&] { GuildManager->Run(); }));
  EXPECT_FALSE(blades.IsAtWarWith(&lions));
  EXPECT_FALSE(lions.IsAtWarWith(&blades));
  EXPECT_EQ(texts_of(ann, RM_GUILDMESSAGE), std::vector<std::string>{"***Lions行会战争结束"_gbk});
  EXPECT_EQ(texts_of(leo, RM_GUILDMESSAGE), std::vector<std::string>{"***Blades行会战争结束"_gbk});
}

TEST_F(GuildOpsTest, AWarSetToEndEndsAtTheNextRunHoweverYoungTheClock) {
  // With the tick set this low, the run comes at tick 11000. If ending a war meant moving its
  // start back to tick 0, only 11 seconds would have passed and a longer war would go on.
  clock.set_tick(1000);
  TGUild& blades = add_guild("Blades");
  TGUild& lions = add_guild("Lions");
  blades.StartWar(&lions);
  blades.EndWarAtNextRun(&lions);
  clock.advance(10000);
  GuildManager->Run();
  EXPECT_FALSE(blades.IsAtWarWith(&lions));
}

TEST_F(GuildOpsTest, AChangeIsWrittenAtOnceAndOnceMoreAfterThirtySeconds) {
  TGUild& g = add_guild("Blades");
  EXPECT_TRUE(writes("Blades", [&] { g.MarkChanged(); }));
  // The wait is strict: nothing at 30000 ms, the second write at 30001. That write clears the
  // mark, so a run a minute later finds nothing to save.
  clock.advance(30000);
  EXPECT_FALSE(writes("Blades", [&] { GuildManager->Run(); }));
  clock.advance(1);
  EXPECT_TRUE(writes("Blades", [&] { GuildManager->Run(); }));
  clock.advance(60000);
  EXPECT_FALSE(writes("Blades", [&] { GuildManager->Run(); }));
}

TEST_F(GuildOpsTest, APointSetterOnlyMarksTheSaveForTheManagersRun) {
  TGUild& g = add_guild("Blades");
  g.MarkChanged();
  clock.advance(10000);
  // The setter neither writes nor restarts the wait. MarkChanged was at 0 and the setter at 10000;
  // the save comes at 30001, not 30 seconds after the setter.
  EXPECT_FALSE(writes("Blades", [&] { g.SetAuraePoint(12); }));
  clock.advance(10000);
  EXPECT_FALSE(writes("Blades", [&] { GuildManager->Run(); }));
  clock.advance(10001);
  EXPECT_TRUE(writes("Blades", [&] { GuildManager->Run(); }));
  // The points are kept in the .ini beside the member list, so the due save has to write both
  // files.
  EXPECT_EQ(dir.read("GuildDir/List/Blades.ini").find("Aurae=12") != std::string::npos, true);
  // Pointers to members let one loop check all four setters. Each gets 3, hence the sum of 12
  // below.
  for (auto set : {&TGUild::SetBuildPoint, &TGUild::SetStabilityPoint, &TGUild::SetFlourishPoint,
                   &TGUild::SetChiefItemCount}) {
    g.boSavePending = 0;
    (g.*set)(3);
    EXPECT_EQ(g.boSavePending, 1);
  }
  EXPECT_EQ(g.nBuildPoint + g.nStability + g.nFlourishing + g.nChiefItemCount, 12);
}

TEST_F(GuildOpsTest, TheContestPacksDeathsLowAndPointsHighWhileItRuns) {
  TGUild& g = add_guild("Blades");
  g.AddContestMember("Ann");
  // No contest is running yet, so the death is not counted. StartContest then empties the list,
  // and members have to be entered after it.
  g.CountContestDeath("Ann");
  EXPECT_EQ(g.ContestMembers.ObjectInt(0), 0);
  g.StartContest();
  EXPECT_EQ(g.ContestMembers.Count(), 0);
  g.AddContestMember("Ann");
  g.AddContestMember("Bob");
  g.CountContestDeath("Ann");
  g.CountContestDeath("Ann");
  g.AddContestPoints("Ann", 100);
  g.AddContestPoints("Bob", 300);
  // The lower 16 bits hold deaths and the upper 16 points, so Ann's two deaths and 100 points read
  // 100 * 65536 + 2 = 6553602.
  EXPECT_EQ(g.ContestMembers.ObjectInt(0), (100 << 16) | 2);
  EXPECT_EQ(g.ContestMembers.ObjectInt(1), 300 << 16);
  EXPECT_EQ(g.nContestTotal, 400);
  // Each half wraps within its 16 bits, as the packed value is read.
  g.AddContestPoints("Bob", 65300);
  // 300 + 65300 = 65600, which is 64 past 65536. Only the member's packed half wraps; the guild's
  // total goes on to 400 + 65300 = 65700, and points given after the end leave it there.
  EXPECT_EQ(g.ContestMembers.ObjectInt(1), 64 << 16);
  g.EndContest();
  g.AddContestPoints("Ann", 100);
  EXPECT_EQ(g.nContestTotal, 65700);
}

TEST_F(GuildOpsTest, TheManagerAnswersTheGuildPortWhileItLives) {
  TGUild& blades = guild_with_chief("Blades", "Ann", 10);
  TGUild& lions = add_guild("Lions");
  blades.AddAlly(&lions);
  blades.StartWar(&lions);
  const TGuildPort& port = GuildPort();
  TPlayObject* ann = UserEngine->GetPlayObject("Ann");
  EXPECT_EQ(port.GuildOfMember("Ann"), &blades);
  EXPECT_EQ(port.GuildOfMember("ann"), nullptr);
  EXPECT_EQ(port.GuildName(blades), "Blades");
  EXPECT_EQ(port.MemberCount(blades), 1);
  EXPECT_TRUE(port.HasAlly(blades, lions));
  EXPECT_TRUE(ann->IsGuildChief());
  EXPECT_EQ(port.GuildByName("Lions"), &lions);
  EXPECT_EQ(port.Ranks(blades).size(), 1u);
  EXPECT_EQ(port.Ranks(blades)[0].Members, std::vector<std::string>{"Ann"});
  // A deleted guild answers as none: no relation, no member.
  ASSERT_TRUE(GuildManager->DeleteGuild("Lions"));
  // Nobody called DelAlly: the alliance and the war recorded in Blades stop counting because Lions
  // is no longer one of the manager's guilds.
  EXPECT_FALSE(port.HasAlly(blades, lions));
  EXPECT_FALSE(port.GuildAtWar(blades));
  EXPECT_TRUE(port.WarGuildNames(blades).empty());
  EXPECT_FALSE(port.AddMember(lions, *ann));
  delete GuildManager;
  GuildManager = nullptr;
  // The port is asked for anew instead of using the reference above, which was obtained while the
  // manager lived. Without a manager the lookup answers null.
  EXPECT_EQ(GuildPort().GuildOfMember("Ann"), nullptr);
  // Ann still points at Blades, which belonged to the deleted manager. The pointer is cleared so
  // that nothing follows it later.
  ann->MyGuild = nullptr;
}

}  // namespace
