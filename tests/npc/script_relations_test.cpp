// The ceremonies of marriage and of the master-apprentice bond between two players face to face
// before an NPC: the labels each step runs for whom, the announcements, the names and counts they
// leave, the consent each step needs, and the name lists a forced ending leaves for a partner who
// is away.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actors/world_port.h"
#include "npc/script_fixture.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/envir_lists.h"
#include "shared/message_texts.h"

namespace {

// Writes a script of one command, lets a player run it before the NPC, and compares the labels,
// broadcasts and player fields that follow. Relations::step() is the path for this: it drains old
// messages, loads the line with one echoing section for each label here, runs @main and files the
// answers by player name in ran. RecordingWorld catches the broadcasts and answers name lookups,
// so a name missing from its online list counts as a partner who is away. Ceremony state stays on
// the players from one step() to the next, so the order of calls within a test matters.
const char* const kLabels[] = {
    "@MarryCheckDir", "@HumanTypeErr", "@MarryDirErr", "@MarrySexErr", "@StartMarry", "@WateMarry", "@RevMarry",
    "@EndMarry", "@EndMarryFail", "@ExeMarryFail", "@UnMarryCheckDir", "@UnMarryTypeErr", "@StartUnMarry",
    "@WateUnMarry", "@UnMarryEnd", "@MasterCheckDir", "@StartGetMaster", "@StartMaster", "@MasterDirErr",
    "@WateMaster", "@RevMaster", "@EndMaster", "@EndMasterFail", "@ExeMasterFail", "@UnMasterCheckDir",
    "@UnMasterTypeErr", "@UnIsMaster", "@StartUnMaster", "@WateUnMaster", "@RevUnMaster", "@UnMasterEnd",
    "@MarryError", "@MasterError"};

// The world as the ceremonies see it: the announcements, and the players online by name.
struct RecordingWorld : WorldPort {
  // The type is checked here, so an announcement on another channel fails the test that caused it.
  // The text is copied because a string_view does not own it.
  void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) override {
    EXPECT_EQ(MsgType, mtSay);
    said.emplace_back(sMsg);
  }
  // Null is the answer for a player who is away: the tests get it by using a name such as "Absent"
  // that is not in online.
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    for (TPlayObject* p : online)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }
  // Emptied at the start of each step(), so its size counts the announcements of the last step
  // alone.
  std::vector<std::string> said;
  std::vector<TPlayObject*> online;
};

class Relations : public ScriptTest {
protected:
  Relations() {
    set_world_port(&world);
    map = make_map("town");
    man.sCharName = "Adam";
    woman.sCharName = "Eve";
    woman.btGender = 1;
    third.sCharName = "Lilith";
    third.btGender = 1;
    world.online = {&man, &woman, &third};
    place(&man, map, 10, 10);
    place(&woman, map, 11, 10);
    place(&third, map, 30, 30);
    face();
    npc.sCharName = "Priest";
    // Here l + 1 skips the "@": the section [@StartMarry] says "StartMarry", and that word in a
    // player's messages proves the label ran for that player.
    for (const char* l : kLabels) sections += std::string("[") + l + "]\r\n#SAY\r\n" + (l + 1) + "\r\n";
  }
  // The players are members of this class and die before the base fixture does, so they must leave
  // the map first. Their present cell is used, since tests move them. The port is reset because
  // world dies with them.
  ~Relations() override {
    set_world_port(nullptr);
    for (TPlayObject* p : {&man, &woman, &third}) p->PEnvir->DeleteFromMap(p->nCurrX, p->nCurrY, p);
  }

  // Adam looks east at Eve, who looks west at him.
  void face() {
    // Direction 2 leads from x 10 to x 11 and direction 6 leads back, so each of the two stands on
    // the cell the other looks at.
    man.btDirection = 2;
    woman.btDirection = 6;
  }
  // The player runs the action line; the labels run for each of the three since, in order.
  void step(TPlayObject& who, const std::string& line) {
    // Messages left from an earlier step would otherwise be counted as labels of this one.
    for (TPlayObject* p : {&man, &woman, &third}) take_messages(p);
    world.said.clear();
    // The same NPC and file serve each step, so the old sections go before the rewritten file is
    // loaded.
    npc.ClearScript();
    dir.write("Envir/Npc_def/V.txt", "[@main]\r\n#ACT\r\n" + line + "\r\n" + sections);
    LoadScriptFile(&npc, "Npc_def\\", "V", false);
    npc.GotoLable(&who, "@main", false);
    ran.clear();
    // The text up to the first "/" is cut away, leaving the label's own word. Without a "/" find
    // gives npos, npos + 1 wraps to 0 and the whole text is kept.
    for (TPlayObject* p : {&man, &woman, &third})
      for (const TProcessMessage& m : take_messages(p))
        if (m.wIdent == RM_MERCHANTSAY) ran[p->sCharName.str()].push_back(m.sText.substr(m.sText.find('/') + 1));
  }
  // A player who heard nothing gets an empty list, because operator[] adds the missing entry. That
  // makes a comparison with {} work, and keeps the method from being const.
  std::vector<std::string> labels_of(const TPlayObject& p) { return ran[p.sCharName.str()]; }
  using Labels = std::vector<std::string>;

  RecordingWorld world;
  TEnvirnoment* map = nullptr;
  TPlayObject man, woman, third;
  std::string sections;
  std::map<std::string, std::vector<std::string>> ran;
};

TEST_F(Relations, AWeddingRunsItsStepsInOrderAndEachNeedsItsTurn) {
  struct Step {
    TPlayObject* who;
    const char* line;
    Labels man_labels, woman_labels;
    size_t announcements;
  };
  // The rows are one continuous wedding and cannot be reordered. The woman's same answer does
  // nothing in the first and third rows and marries them in the seventh, because only by then has
  // the man's request of the fifth row been made.
  const Step steps[] = {
      {&woman, "MARRY RESPONSEMARRY OK", {}, {}, 0},  // nothing open: no word of his
      {&man, "MARRY", {"StartMarry"}, {"StartMarry"}, 2},
      {&woman, "MARRY RESPONSEMARRY OK", {}, {}, 0},  // he has not asked yet
      {&woman, "MARRY REQUESTMARRY", {}, {}, 0},      // only the man asks
      {&man, "MARRY REQUESTMARRY", {"WateMarry"}, {"RevMarry"}, 2},
      {&man, "MARRY RESPONSEMARRY OK", {}, {}, 0},    // only the woman answers
      {&woman, "MARRY RESPONSEMARRY OK", {"EndMarry"}, {"EndMarry"}, 2},
      {&man, "MARRY", {}, {}, 0},  // married: nothing at all
  };
  for (const Step& s : steps) {
    step(*s.who, s.line);
    EXPECT_EQ(labels_of(man), s.man_labels) << s.line;
    EXPECT_EQ(labels_of(woman), s.woman_labels) << s.line;
    EXPECT_EQ(world.said.size(), s.announcements) << s.line;
  }
  EXPECT_EQ(man.sDearName.str(), "Eve");
  EXPECT_EQ(woman.sDearName.str(), "Adam");
  EXPECT_TRUE(man.DearHuman.is(&woman));
  // The sum is 0 only when both flags are 0, so a finished wedding leaves neither of them with an
  // open ceremony.
  EXPECT_EQ(man.boMarryRequested + woman.boMarryRequested, 0);
}

TEST_F(Relations, TheAnnouncementsNameTheNpcAndBothPlayers) {
  // Whoever starts, the second announcement puts the question to the man first. His request then
  // turns the question to the woman.
  step(woman, "MARRY");  // the woman starts: her texts
  ASSERT_EQ(world.said.size(), 2u);
  EXPECT_EQ(world.said[0], "[Priest]: Adam 与 Eve 的婚礼现在开始..."_gbk);
  EXPECT_EQ(world.said[1], "[Priest]: Adam 你愿意娶 Eve 小姐为妻，并照顾她一生一世吗？"_gbk);
  step(man, "MARRY REQUESTMARRY");
  EXPECT_EQ(world.said[1], "[Priest]: Eve 你愿意嫁给 Adam 先生为妻，并照顾他一生一世吗？"_gbk);
  step(woman, "MARRY RESPONSEMARRY NO");
  EXPECT_EQ(labels_of(man), Labels{"EndMarryFail"});
  EXPECT_EQ(labels_of(woman), Labels{"EndMarryFail"});
  ASSERT_EQ(world.said.size(), 2u);
  // Both places of this configured text take a name: %s the woman who refuses and %d the man,
  // although %d looks like a number.
  EXPECT_EQ(world.said[0], StringIniTexts.sMarryWoManDenyMsg.fill({{"%s", "Eve"}, {"%d", "Adam"}}));
  EXPECT_EQ(world.said[1], "[Priest]: 真是可惜，二个人这个时候才翻脸，你们培养好感情后再来找我吧！！！"_gbk);
  step(woman, "MARRY RESPONSEMARRY OK");  // refused: they start again
  EXPECT_TRUE(woman.sDearName.empty());
  EXPECT_TRUE(world.said.empty());
}

TEST_F(Relations, AMarriageNeedsAFreePairFacingEachOther) {
  struct Case {
    const char* what;
    // A plain function pointer, which lambdas without captures convert to. The players are
    // therefore passed in instead of captured.
    void (*set)(TPlayObject& man, TPlayObject& woman);
    Labels man_labels, woman_labels;
  };
  // When she looks away both are told, but differently: he sees someone who does not face him,
  // while she, turned to direction 0, has an empty cell before her.
  const Case cases[] = {
      {"nobody in front", [](TPlayObject& m, TPlayObject&) { m.btDirection = 6; }, {"MarryCheckDir"}, {}},
      {"she looks away", [](TPlayObject&, TPlayObject& w) { w.btDirection = 0; }, {"MarryDirErr"}, {"MarryCheckDir"}},
      {"same gender", [](TPlayObject&, TPlayObject& w) { w.btGender = 0; }, {"MarrySexErr"}, {"MarrySexErr"}},
      {"he is married", [](TPlayObject& m, TPlayObject&) { m.sDearName = "Other"; }, {}, {}},
  };
  // Each case spoils one condition, so directions, gender and his spouse's name are put right
  // first. Otherwise a later row could fail for an earlier row's reason.
  for (const Case& c : cases) {
    face();
    woman.btGender = 1;
    man.sDearName.clear();
    c.set(man, woman);
    step(man, "MARRY");
    EXPECT_EQ(labels_of(man), c.man_labels) << c.what;
    EXPECT_EQ(labels_of(woman), c.woman_labels) << c.what;
  }
  // A married man who never gave his word cannot be married by the woman in front of him.
  face();
  // Her answer is tried both before and after his question, since neither order may overwrite a
  // spouse he already has.
  man.sDearName = "Wife";
  step(woman, "MARRY");
  step(woman, "MARRY RESPONSEMARRY OK");
  step(man, "MARRY REQUESTMARRY");
  step(woman, "MARRY RESPONSEMARRY OK");
  EXPECT_EQ(man.sDearName.str(), "Wife");
  EXPECT_TRUE(woman.sDearName.empty());
}

TEST_F(Relations, EachCeremonyHasItsErrorLabels) {
  enum Front { Nobody, NotAPlayer, LooksAway, Facing };
  struct Case {
    Front front;
    // One column fills both name fields, so the same table can serve the marriage and the master
    // commands.
    const char* dear;    // the man's spouse and master before the step
    const char* line;
    Labels man_labels, woman_labels;
  };
  const Case cases[] = {
      {Nobody, "Eve", "UNMARRY", {"UnMarryCheckDir"}, {}},
      {Nobody, "", "MASTER", {"MasterCheckDir"}, {}},
      {Nobody, "Eve", "UNMASTER", {"UnMasterCheckDir"}, {}},
      {Nobody, "", "GETMARRY", {"MarryError"}, {}},
      {NotAPlayer, "", "MARRY", {"HumanTypeErr"}, {}},
      {NotAPlayer, "Eve", "UNMARRY", {"UnMarryTypeErr"}, {}},
      {NotAPlayer, "", "MASTER", {"HumanTypeErr"}, {}},
      {NotAPlayer, "Eve", "UNMASTER", {"UnMasterTypeErr"}, {}},
      {LooksAway, "", "MASTER", {"MasterDirErr"}, {"MasterCheckDir"}},
      {LooksAway, "Eve", "UNMARRY", {}, {}},  // not facing: nothing starts
      {Facing, "", "UNMARRY", {"ExeMarryFail"}, {}},
      {Facing, "", "UNMASTER", {"ExeMasterFail"}, {}},
  };
  TNormNpc stranger;  // stands where Eve stood
  for (const Case& c : cases) {
    face();
    // Undoes a NotAPlayer row, which sent her to 12,12 to free the cell in front of the man.
    if (woman.nCurrX != 11) move(&woman, 11, 10);
    if (stranger.PEnvir) stranger.PEnvir->DeleteFromMap(stranger.nCurrX, stranger.nCurrY, &stranger);
    // A null PEnvir marks the stranger as off the map, so the check above does not remove it a
    // second time in the next row.
    stranger.PEnvir = nullptr;
    if (c.front == Nobody) man.btDirection = 6;
    if (c.front == LooksAway) woman.btDirection = 0;
    if (c.front == NotAPlayer) {
      move(&woman, 12, 12);
      place(&stranger, map, 11, 10);
    }
    man.sDearName = c.dear;
    man.sMasterName = c.dear;
    step(man, c.line);
    EXPECT_EQ(labels_of(man), c.man_labels) << c.line << " " << c.front;
    EXPECT_EQ(labels_of(woman), c.woman_labels) << c.line << " " << c.front;
  }
  // The stranger is a local object and must not stay on the map after it is destroyed. With the
  // present last row it is already off; the check matters if a NotAPlayer row ever ends the table.
  if (stranger.PEnvir) stranger.PEnvir->DeleteFromMap(stranger.nCurrX, stranger.nCurrY, &stranger);
}

TEST_F(Relations, TurningToAnotherClosesTheCeremonyWithTheFirst) {
  step(man, "MARRY");
  // Eve turns to a second man, who stands behind her.
  TPlayObject other;
  other.sCharName = "Cain";
  // Cain takes the cell behind Eve and looks west at her. He is not in world.online, so step()
  // neither drains nor records his messages.
  place(&other, map, 12, 10);
  other.btDirection = 6;
  woman.btDirection = 2;
  step(woman, "MARRY");
  // Starting with Cain took Adam out of his open ceremony, although Adam himself did nothing.
  EXPECT_EQ(man.boMarryRequested, 0);
  // Back to Adam: his question has nothing open.
  face();
  step(man, "MARRY REQUESTMARRY");
  EXPECT_TRUE(labels_of(woman).empty());
  // Her flag is still 1 from the ceremony with Cain. Facing Adam again does not turn it into
  // consent for him.
  EXPECT_EQ(woman.boMarryRequested, 1);
  // The local player leaves the map before it goes out of scope.
  map->DeleteFromMap(12, 10, &other);
}

TEST_F(Relations, ADivorceByAgreementNeedsBothSpousesAndForceListsTheAbsent) {
  man.sDearName = "Eve";
  woman.sDearName = "Adam";
  step(man, "UNMARRY");
  EXPECT_EQ(labels_of(man), Labels{"StartUnMarry"});
  EXPECT_EQ(labels_of(woman), Labels{"StartUnMarry"});
  // The first consent only makes him wait: nothing is announced until the second spouse asks too,
  // and either request alone ends nothing.
  step(man, "UNMARRY REQUESTUNMARRY");
  EXPECT_EQ(labels_of(man), Labels{"WateUnMarry"});
  EXPECT_TRUE(world.said.empty());
  step(woman, "UNMARRY REQUESTUNMARRY");
  EXPECT_EQ(labels_of(man), Labels{"UnMarryEnd"});
  EXPECT_EQ(labels_of(woman), Labels{"UnMarryEnd"});
  ASSERT_EQ(world.said.size(), 1u);
  EXPECT_EQ(world.said[0], "[Priest]: 我宣布Adam 与Eve  正式脱离夫妻关系。"_gbk);
  EXPECT_TRUE(man.sDearName.empty() && woman.sDearName.empty());
  EXPECT_EQ(man.btMarryCount, 1);
  EXPECT_EQ(woman.btMarryCount, 1);
  step(man, "UNMARRY");
  EXPECT_EQ(labels_of(man), Labels{"ExeMarryFail"});

  // Two who are not married to each other end nothing by agreement.
  man.sDearName = "Lilith";
  woman.sDearName = "Cain";
  // Her consent is set by hand, so the names that do not match are the one thing left to stop the
  // divorce.
  woman.boUnMarryRequested = 1;
  step(man, "UNMARRY REQUESTUNMARRY");
  EXPECT_EQ(man.sDearName.str(), "Lilith");
  EXPECT_EQ(woman.sDearName.str(), "Cain");

  // Forced, with the spouse away: one line each time.
  for (TPlayObject* p : {&man, &woman}) {
    p->sDearName = "Absent";
    step(*p, "UNMARRY REQUESTUNMARRY FORCE");
    EXPECT_EQ(labels_of(*p), Labels{"UnMarryEnd"});
    EXPECT_TRUE(p->sDearName.empty());
  }
  // The list grows by a line for each forced ending and keeps duplicates, so the same absent name
  // stands there twice.
  EXPECT_EQ(dir.read("Envir/UnMarry.txt"), "Absent\r\nAbsent\r\n");
  // One from the agreed divorce and one from the forced one; the attempt between them, with the
  // wrong partner, added nothing.
  EXPECT_EQ(man.btMarryCount, 2);
  // Forced with the spouse online: the spouse's name goes too, unless it married again.
  man.sDearName = "Lilith";
  // Lilith stands at 30,30, far from the NPC and from Adam, so a forced ending must find her by
  // name and not by the cell in front.
  third.sDearName = "Adam";
  step(man, "UNMARRY REQUESTUNMARRY FORCE");
  ASSERT_EQ(world.said.size(), 1u);
  EXPECT_EQ(world.said[0], "[Priest]: 我宣布Adam 与Lilith  已经正式脱离夫妻关系！！！"_gbk);
  EXPECT_TRUE(third.sDearName.empty());
  EXPECT_EQ(third.btMarryCount, 1);
  man.sDearName = "Lilith";
  third.sDearName = "Cain";
  step(man, "UNMARRY REQUESTUNMARRY FORCE");
  EXPECT_EQ(third.sDearName.str(), "Cain");
}

TEST_F(Relations, ABondNeedsNoGenderAndTheAnswererBecomesTheMaster) {
  woman.btGender = 0;
  step(man, "MASTER");
  EXPECT_EQ(labels_of(man), Labels{"StartGetMaster"});
  EXPECT_EQ(labels_of(woman), Labels{"StartMaster"});
  step(man, "MASTER RESPONSEMASTER OK");  // nobody asked yet
  EXPECT_TRUE(labels_of(man).empty());
  step(man, "MASTER REQUESTMASTER");
  EXPECT_EQ(labels_of(man), Labels{"WateMaster"});
  EXPECT_EQ(labels_of(woman), Labels{"RevMaster"});
  step(woman, "MASTER RESPONSEMASTER OK");
  EXPECT_EQ(labels_of(man), Labels{"EndMaster"});
  // sMasterName holds the other side's name on both players, so it does not tell who is the
  // master. boMaster does: 1 on the one who answered, 0 on the one who asked.
  EXPECT_EQ(woman.sMasterName.str(), "Adam");
  EXPECT_EQ(woman.boMaster, 1);
  ASSERT_EQ(woman.ApprenticeList.Count(), 1);
  EXPECT_EQ(woman.ApprenticeList[0], "Adam");
  EXPECT_EQ(man.sMasterName.str(), "Eve");
  EXPECT_EQ(man.boMaster, 0);
  // Both orders are tried while they face each other: the master is turned away with a label, and
  // the apprentice can open the separation.
  step(woman, "UNMASTER");  // the master facing its apprentice ends nothing
  EXPECT_EQ(labels_of(woman), Labels{"UnIsMaster"});
  step(man, "UNMASTER");
  EXPECT_EQ(labels_of(man), Labels{"StartUnMaster"});
  EXPECT_EQ(labels_of(woman), Labels{"WateUnMaster"});
  step(man, "UNMASTER REQUESTUNMASTER");
  EXPECT_EQ(labels_of(woman), Labels{"RevUnMaster"});
  step(woman, "UNMASTER REQUESTUNMASTER");
  ASSERT_EQ(world.said.size(), 1u);
  EXPECT_EQ(world.said[0], "[Priest]: 我宣布Adam与Eve正式脱离师徒关系。"_gbk);
  EXPECT_TRUE(man.sMasterName.empty() && woman.sMasterName.empty());
  EXPECT_EQ(labels_of(man), Labels{"UnMasterEnd"});

  step(man, "GETMASTER");  // the same gender
  EXPECT_EQ(labels_of(man), Labels{"MasterError"});
  woman.btGender = 1;
  // GETMARRY writes the name at once with no consent, and only on the player who runs it.
  step(man, "GETMARRY");  // one side only
  EXPECT_EQ(man.sDearName.str(), "Eve");
  EXPECT_TRUE(woman.sDearName.empty());
  step(man, "DELMARRY");
  EXPECT_TRUE(man.sDearName.empty());
}

TEST_F(Relations, AForcedBreakListsAnAbsentPartnerUnderTheLock) {
  {
    // The list is global, so names from elsewhere are cleared first. The inner block gives up the
    // lock before step() runs the command that adds to this list.
    ScopedLock guard(UnForceMasterList.lock());
    UnForceMasterList.Clear();
  }
  man.sMasterName = "Absent";
  step(man, "UNMASTER REQUESTUNMASTER FORCE");
  ASSERT_EQ(world.said.size(), 1u);
  EXPECT_EQ(world.said[0], "[Priest]: 我宣布Adam与Absent已经正式脱离师徒关系！！！"_gbk);
  EXPECT_TRUE(man.sMasterName.empty());
  EXPECT_EQ(labels_of(man), Labels{"UnMasterEnd"});
  {
    ScopedLock guard(UnForceMasterList.lock());
    ASSERT_EQ(UnForceMasterList.Count(), 1);
    EXPECT_EQ(UnForceMasterList[0], "Absent");
    UnForceMasterList.Clear();
  }
  EXPECT_EQ(dir.read("Envir/UnForceMaster.txt"), "Absent\r\n");
  // An online partner loses its side of the bond, unless it is bound to another since.
  man.sMasterName = "Lilith";
  third.sMasterName = "Adam";
  step(man, "UNMASTER REQUESTUNMASTER FORCE");
  EXPECT_TRUE(third.sMasterName.empty());
  man.sMasterName = "Lilith";
  third.sMasterName = "Cain";
  step(man, "UNMASTER REQUESTUNMASTER FORCE");
  EXPECT_EQ(third.sMasterName.str(), "Cain");
  // The list was emptied above, so a count of 0 shows that neither forced break with Lilith online
  // was listed, not even the one where she is bound to Cain.
  ScopedLock guard(UnForceMasterList.lock());
  EXPECT_EQ(UnForceMasterList.Count(), 0);
}

}  // namespace
