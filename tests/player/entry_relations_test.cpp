// The spouse and the master at entry: a forced divorce read from UnMarry.txt (one listing a
// time), the spouse online told where the other is, an apprentice graduating at the level,
// the renown that may not pass 255, and credits owed to a master who was away; and as a player
// leaves, its spouse, its apprentices or its master told where it left and unlinked from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/world_port.h"
#include "platform/gbk.h"
#include "player/leading_players.h"
#include "player/player_fixture.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/message_texts.h"
#include "support/work_dir.h"

namespace {

// Stands in for the world while it exists: the constructor registers it and the destructor takes
// it out again, so the global port does not point at a destroyed object. A player counts as online
// when a test puts it in the list, which starts empty, so by default everybody is away.
class OnlinePlayers : public WorldPort {
public:
  OnlinePlayers() { set_world_port(this); }
  ~OnlinePlayers() override { set_world_port(nullptr); }
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    for (TBaseObject* p : online)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }
  std::vector<TBaseObject*> online;
};

std::vector<std::string> lines(TBaseObject& actor) {
  std::vector<std::string> out;
  for (const auto& m : take_messages(&actor))
    if (m.wIdent == RM_SYSMESSAGE) out.push_back(m.sText);
  return out;
}

// Compares the end of each line, so text in front of the message does not matter: "[x]Hello"
// matches "Hello", but "Hello!" does not. The length is checked first because the subtraction is
// unsigned and would wrap around for a shorter line.
bool has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) return true;
  return false;
}

class EntryRelationsTest : public PlayerTest {
protected:
  // Both players stand on the same map at different cells, 3:4 and 7:8, so a notice that names the
  // wrong player's position is caught.
  EntryRelationsTest() {
    Config.boShowPreFixMsg = false;
    map = make_map("0", 50, 50);
    map->sMapDesc = "Town";
    for (TPlayObject* p : {&player, &other}) {
      p->PEnvir = map;
      p->sMapName = "0";
    }
    player.nCurrX = 3;
    player.nCurrY = 4;
    other.sCharName = "Dear";
    other.nCurrX = 7;
    other.nCurrY = 8;
    // These lists are global and outlive a test. They are emptied before and after, so a credit
    // left by one test cannot graduate or release someone in another.
    UnMasterList.Clear();
    UnForceMasterList.Clear();
  }
  ~EntryRelationsTest() override {
    UnMasterList.Clear();
    UnForceMasterList.Clear();
  }

  WorkDir dir;
  OnlinePlayers world;
  TEnvirnoment* map = nullptr;
  // Members are destroyed in reverse order, so this player goes while world is still registered.
  TPlayObject other;
};

TEST_F(EntryRelationsTest, AForcedDivorceTakesOneListingAndIsTheOnlyNotice) {
  // The player's name is listed twice in different case. The last listing is the one taken, so the
  // search ignores case and runs from the end, and the first stays in the file for a later check.
  dir.write("Envir/UnMarry.txt", "Hero\r\nSomeone\r\nhero\r\n");
  player.sDearName = "Dear";
  player.CheckUnMarryList();
  EXPECT_TRUE(player.sDearName.empty());
  EXPECT_EQ(dir.read("Envir/UnMarry.txt"), "Hero\r\nSomeone\r\n");
  const auto said = lines(player);
  EXPECT_TRUE(has(said, StringIniTexts.sForceUnMarryManLoginMsg.fill({{"%d", "Dear"}, {"%s", "Dear"}})));
  // The divorce empties sDearName, and the notice about an absent spouse must not follow it.
  EXPECT_FALSE(has(said, StringIniTexts.sManLoginDearNotOnlineMsg.text()));
}

TEST_F(EntryRelationsTest, TheSpouseOnlineIsLinkedAndBothAreToldWhereTheOtherIs) {
  world.online = {&other};
  player.sDearName = "Dear";
  // Gender 1 is the wife, so the player is told about her husband and the other about his wife.
  // Each message gives the position of the one it speaks of: 7:8 for the player, 3:4 for the
  // other.
  player.btGender = 1;
  player.CheckUnMarryList();
  EXPECT_EQ(player.DearHuman.get(), &other);
  EXPECT_EQ(other.DearHuman.get(), &player);
  EXPECT_TRUE(has(lines(player), "你的老公当前位于Town(7:8)。"_gbk));
  EXPECT_TRUE(has(lines(other), "你的老婆Hero在:Town(3:4) 上线了！！！。"_gbk));
}

TEST_F(EntryRelationsTest, ASpouseAwayIsSaidToBeAway) {
  player.sDearName = "Dear";
  player.CheckUnMarryList();
  // A reference that was not set and one that no longer leads to a player are both accepted as
  // unlinked.
  EXPECT_TRUE(player.DearHuman.empty() || !player.DearHuman.get());
  EXPECT_TRUE(has(lines(player), StringIniTexts.sManLoginDearNotOnlineMsg.text()));
}

TEST_F(EntryRelationsTest, AnApprenticeAtExactlyTheLevelGraduatesAndTheMasterKeepsARenownThatWouldPass255) {
  Config.nMasterOKLevel = 30;
  Config.nMasterOKCreditPoint = 10;
  Config.nMasterOKBonusPoint = 4;
  world.online = {&other};
  other.boMaster = 1;
  other.sMasterName = "Hero";
  // 250 + 10 would be 260, past the 255 limit, so the whole award is dropped and the renown stays
  // 250 instead of rising to 255. The bonus points are separate and are still credited.
  other.btRenownPoints = 250;
  other.ApprenticeList.AddObjectInt("Hero", IdentityParam(player.Ident()));
  player.sMasterName = "Dear";
  // Equal to nMasterOKLevel, which shows that the limit itself is enough to graduate.
  player.Ability.Level = 30;
  player.CheckMasterList();
  EXPECT_TRUE(player.sMasterName.empty());
  EXPECT_TRUE(other.sMasterName.empty());
  EXPECT_EQ(other.ApprenticeList.Count(), 0);
  EXPECT_EQ(other.nGraduateCount, 1);
  EXPECT_EQ(other.btRenownPoints, 250);
  EXPECT_EQ(other.nBonusPoint, 4);
  EXPECT_TRUE(has(lines(player), StringIniTexts.sYouAreUnMasterOKMsg.text()));
  const auto told = take_messages(&other);
  EXPECT_EQ(of(told, 10400).size(), 1u);
}

// No one is in world.online, so each graduation leaves an entry in UnMasterList instead of
// crediting the master directly. Each CheckMasterList of the master uses up one entry, so the
// count goes to 1 and then 2, and the list ends empty.
TEST_F(EntryRelationsTest, TwoApprenticesGraduatingWhileTheMasterIsAwayCreditItOnItsNextTwoEntries) {
  Config.nMasterOKLevel = 30;
  TPlayObject second;
  second.sCharName = "Second";
  for (TPlayObject* apprentice : {&player, &second}) {
    apprentice->sMasterName = "Dear";
    apprentice->Ability.Level = 31;
    apprentice->CheckMasterList();
    EXPECT_TRUE(apprentice->sMasterName.empty());
  }
  EXPECT_EQ(UnMasterList.Count(), 2);
  other.boMaster = 1;
  other.sMasterName = "Hero";
  other.CheckMasterList();
  EXPECT_EQ(other.nGraduateCount, 1);
  EXPECT_TRUE(has(lines(other), StringIniTexts.sUnMasterLoginMsg.text()));
  other.CheckMasterList();
  EXPECT_EQ(other.nGraduateCount, 2);
  EXPECT_EQ(UnMasterList.Count(), 0);
}

TEST_F(EntryRelationsTest, AnApprenticeMeetsItsMasterOnline) {
  world.online = {&other};
  other.boMaster = 1;
  other.sMasterName = "Hero";
  player.sMasterName = "Dear";
  // A low level keeps the player from graduating, so the check goes on to link the two and enter
  // the apprentice in the master's list, which was empty.
  player.Ability.Level = 1;
  player.CheckMasterList();
  EXPECT_EQ(player.MasterHuman.get(), &other);
  EXPECT_EQ(other.MasterHuman.get(), &player);
  ASSERT_EQ(other.ApprenticeList.Count(), 1);
  EXPECT_EQ(other.ApprenticeList[0], "Hero");
  EXPECT_TRUE(has(lines(player), "你的师父Dear当前位于Town(7:8)。"_gbk));
  EXPECT_TRUE(has(lines(other), "你的徒弟Hero在:Town(3:4)上线了！！！。"_gbk));
}

// ---- Leaving ----

TEST_F(EntryRelationsTest, ALeavingPlayerTellsItsSpouseWhereItLeftAndBothAreUnlinked) {
  for (const uint8_t gender : {0, 1}) {
    SCOPED_TRACE(gender);
    // Each pass needs a new player, since MakeGhost turns the old one into a ghost. The links are
    // set by hand in both directions, as no entry check runs here.
    TPlayObject leaving;
    leaving.sCharName = "Hero";
    leaving.btGender = gender;
    leaving.sDearName = "Dear";
    leaving.PEnvir = map;
    leaving.nCurrX = 3;
    leaving.nCurrY = 4;
    leaving.DearHuman = &other;
    other.DearHuman = &leaving;
    leaving.MakeGhost();
    // The wording follows the gender of the one who leaves, not of the one who is told.
    EXPECT_TRUE(has(lines(other), gender ? "你的老婆在:Town(3:4)下线了！！！。"_gbk : "你的老公在:Town(3:4)下线了！！！。"_gbk));
    EXPECT_FALSE(other.DearHuman.get());
    EXPECT_FALSE(leaving.DearHuman.get());
    EXPECT_EQ(leaving.boGhost, 1);
  }
}

TEST_F(EntryRelationsTest, ALeavingMasterTellsEveryApprenticeOnline) {
  TPlayObject second;
  second.sCharName = "Second";
  player.boMaster = 1;
  player.sMasterName = "Dear";
  for (TPlayObject* apprentice : {&other, &second}) {
    apprentice->MasterHuman = &player;
    // The list entry carries the apprentice's identity beside its name, and each apprentice points
    // back through MasterHuman, so both sides of the link are in place before the master leaves.
    player.ApprenticeList.AddObjectInt(apprentice->sCharName.str(), IdentityParam(apprentice->Ident()));
  }
  player.MakeGhost();
  for (TPlayObject* apprentice : {&other, &second}) {
    SCOPED_TRACE(apprentice->sCharName.str());
    EXPECT_TRUE(has(lines(*apprentice), "你的师父在:Town(3:4)下线了！！！。"_gbk));
    EXPECT_FALSE(apprentice->MasterHuman.get());
  }
  EXPECT_EQ(player.boGhost, 1);
}

// One entry is removed per departure, found from the end without regard to case: of "Hero",
// "Other" and "HERO" the last goes and the first stays. The master's own sMasterName is "hero" and
// still counts as this apprentice.
TEST_F(EntryRelationsTest, ALeavingApprenticeTellsItsMasterAndLeavesItsListFromTheEnd) {
  player.sMasterName = "Dear";
  player.MasterHuman = &other;
  other.boMaster = 1;
  other.sMasterName = "hero";
  other.MasterHuman = &player;
  for (const char* name : {"Hero", "Other", "HERO"}) other.ApprenticeList.AddObjectInt(name, IdentityParam(player.Ident()));
  player.MakeGhost();
  EXPECT_TRUE(has(lines(other), "你的徒弟Hero在:Town(3:4)下线了！！！。"_gbk));
  EXPECT_FALSE(other.MasterHuman.get());
  ASSERT_EQ(other.ApprenticeList.Count(), 2);
  EXPECT_EQ(other.ApprenticeList[0], "Hero");
  EXPECT_EQ(other.ApprenticeList[1], "Other");
}

// MasterHuman is left unset here. Without that link the name in sMasterName is not enough: the
// master hears nothing and keeps its list entry, but the player still becomes a ghost.
TEST_F(EntryRelationsTest, AnApprenticeWhoseMasterIsNotLinkedTellsNobodyAndStillLeaves) {
  player.sMasterName = "Dear";
  other.boMaster = 1;
  other.sMasterName = "Hero";
  other.ApprenticeList.AddObjectInt("Hero", IdentityParam(player.Ident()));
  player.MakeGhost();
  EXPECT_TRUE(lines(other).empty());
  EXPECT_EQ(other.ApprenticeList.Count(), 1);
  EXPECT_EQ(player.boGhost, 1);
}

TEST_F(EntryRelationsTest, ALeavingPlayerGivesUpItsPlacesAmongTheLeadingPlayers) {
  // Every leading place is given to the player first, then one is handed to the other, which shows
  // that leaving clears the places by who holds them and not all at once.
  for (ActorRef* ref : LeadingPlayers) *ref = &player;
  HighOnlineHuman = &other;
  player.MakeGhost();
  for (ActorRef* ref : LeadingPlayers) EXPECT_TRUE(ref == &HighOnlineHuman || ref->empty());
  EXPECT_EQ(HighOnlineHuman.get(), &other);
  // This reference is global while other belongs to the fixture, so it is cleared before other is
  // destroyed.
  HighOnlineHuman.clear();
}

}  // namespace
