// The upgrades of a worn item by chance (the draws, the limits, the failure modes, the detail
// line and what the client hears), and the commands on the player's hero companion: its
// conditions, its creation and deletion requests to the database thread and the changes of the
// summoned hero.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "actors/user_magic.h"
#include "creatures/hero_object.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "npc/script_fixture.h"
#include "platform/event_loop.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

// Runs script lines for one player and reads the outcome from his worn weapon, his hero, his
// message queue and the main log. BondCommands fills the global item and magic tables, act() wraps
// lines as an action section, and random.values feeds the draws in order, so a test can choose
// each outcome. Errors are told apart by these two tags: one for actions, one for conditions.
// Reading the log empties it, so tests call TakeMainLog() before a line whose error they check.
// HeroRequests adds a front engine, whose waiting requests the tests read back.
const std::string kActionError = "[脚本错误] "_gbk;
const std::string kConditionError = "[脚本参数不正确] "_gbk;

class BondCommands : public ScriptTest {
protected:
  BondCommands() {
    // GameData is a global pointer owned by the fixture: made here, and deleted and set to null in
    // the destructor.
    GameData = new GameDataLists;
    TStdItem sword;
    sword.Name = "Sword";
    sword.StdMode = 5;
    sword.DuraMax = 10000;
    GameData->ReplaceStdItems({sword});
    InstallGameDataItemLookup();
    std::vector<TMagic> magics(2);
    magics[0].MagId = 1;
    magics[0].MagName = "Fire";
    magics[1].MagId = 31;
    magics[1].MagName = "Shield";
    magics[1].Descr = "英雄"_gbk;  // a hero magic
    GameData->ReplaceMagics(std::move(magics));
    player.sAccount = "acc1";
    player.Ability.Level = 40;
    // wStdIdx counts from 1, so 1 is the sword, the only item in the table, and 0 marks an empty
    // slot. The test of failed upgrades relies on this to see a broken item.
    weapon().wStdIdx = 1;
    weapon().MakeIndex = 77;
    weapon().Dura = 5000;
    weapon().DuraMax = 10000;
  }
  ~BondCommands() override {
    // The hero is a member of this class and is destroyed before the base fixture's player, so the
    // player's link to it is cut first.
    player.MyHero.clear();
    delete GameData;
    GameData = nullptr;
  }

  // Returns the worn item itself, so tests set it up and read it in place. Slot 1 is the first
  // parameter of the upgrade lines.
  TUserItem& weapon() { return player.UseItems[1]; }
  void act(const std::string& lines) { run("#ACT\r\n" + lines + "\r\n"); }
  // The system lines the last run queued to the player, in order.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const TProcessMessage& m : queue)
      if (m.wIdent == RM_SYSMESSAGE) out.push_back(m.sText);
    return out;
  }
  size_t count(uint16_t ident) const { return of(queue, ident).size(); }
  // Takes the whole log, so a second call sees only what was written in between. Asking for two
  // kinds after one run would not work.
  bool error_written(const std::string& kind) {
    bool found = false;
    for (const std::string& line : TakeMainLog()) found = found || line.find(kind) != std::string::npos;
    return found;
  }
  // A summoned hero of the job at the level.
  void summon(uint8_t job = 0, uint16_t level = 5) {
    player.boHasHero = 1;
    player.sHeroName = "Aide";
    hero.sCharName = "Aide";
    hero.btJob = job;
    hero.Ability.Level = level;
    make_alive(&hero);
    // The link is set in both directions: the hero finds its owner through Master, and the
    // player's commands find the hero through MyHero.
    hero.Master = &player;
    player.MyHero = &hero;
  }

  THeroObject hero;
};

// --- Upgrades ---

TEST_F(BondCommands, AnUpgradeAddsItsDrawnStepToItsValueWithinTheLimits) {
  struct Case {
    const char* line;
    std::vector<int32_t> draws;  // the draws of 0 to n-1 for n above 0, in order
    int value;                   // the value number that changes (14 the maximum durability)
    int before;
    int after;
  };
  // UPGRADEITEM draws the chance when P2 is above 0, the step when P3 is above 0, and last the
  // value number: {3, 2} with P2 0 adds 3 to value 2. UPGRADEITEMEX names its value in P2 and
  // draws only chance and step. For value 14 a step counts 1000: 64000 and a step of 3 would be
  // 67000, and the result is held at 65535.
  const Case cases[] = {
      {"UPGRADEITEM 1 0 5", {3, 2}, 2, 0, 3},            // P2 0: always a success, no chance drawn
      {"UPGRADEITEM 1 1 1", {0, 0, 6}, 6, 4, 4},         // P3 1: the step is always 0
      {"UPGRADEITEM 1 1 0", {0, 7}, 7, 4, 4},            // P3 0: no step drawn, 0 added
      {"UPGRADEITEM 1 0 4", {2, 14}, 14, 10000, 12000},  // the durability in thousands
      {"UPGRADEITEM 1 0 4", {3, 14}, 14, 64000, 65535},  // held at 65535
      {"UPGRADEITEM 1 0 20", {10, 0}, 0, 250, 255},      // a byte stops at 255
      {"UPGRADEITEMEX 1 3 0 0 0", {}, 3, 7, 8},          // P3 0 always, P4 0 adds 1
      {"UPGRADEITEMEX 1 4 2 6 0", {10, 4}, 4, 1, 5},     // a draw of 10 of 20 succeeds
      {"UPGRADEITEMEX 1 14 1 3 0", {0, 2}, 14, 10000, 12000},
  };
  for (const Case& c : cases) {
    // Each row starts from a plain weapon, so only the value named in the row carries a starting
    // amount.
    weapon().DuraMax = 10000;
    std::fill(std::begin(weapon().btAddValue), std::end(weapon().btAddValue), uint8_t{0});
    if (c.value == 14) weapon().DuraMax = static_cast<uint16_t>(c.before);
    else weapon().btAddValue[c.value] = static_cast<uint8_t>(c.before);
    random.values.assign(c.draws.begin(), c.draws.end());
    act(c.line);
    const int now = c.value == 14 ? weapon().DuraMax : weapon().btAddValue[c.value];
    EXPECT_EQ(now, c.after) << c.line;
    const auto told = lines();
    ASSERT_EQ(told.size(), 2u) << c.line;
    EXPECT_NE(told[0].find("装备升级成功"_gbk), std::string::npos) << c.line;
    // The client hears of the abilities the item now gives.
    EXPECT_EQ(count(RM_ABILITY), 1u) << c.line;
    EXPECT_EQ(count(RM_SUBABILITY), 1u) << c.line;
  }
}

TEST_F(BondCommands, TheDetailLineShowsTheItemWithItsSeparator) {
  weapon().btAddValue[0] = 1;
  weapon().btAddValue[13] = 9;
  // Step 1 goes to value 0, which rises from 1 to 2. The second command raises it to 3 and joins
  // it to the durability with "-" where the first uses "/".
  random.values = {1, 0};
  act("UPGRADEITEM 1 0 2");
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_NE(lines()[1].find("Sword: 5000/10000/2/0/0/0/0/0/0/0/0/0/0/0/0/9"), std::string::npos) << lines()[1];
  act("UPGRADEITEMEX 1 0 0 0 0");
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_NE(lines()[1].find("Sword: 5000/10000-3/0/0/0/0/0/0/0/0/0/0/0/0/9"), std::string::npos) << lines()[1];
}

TEST_F(BondCommands, AFailedUpgradeCostsWhatItsModeSays) {
  struct Case {
    const char* line;
    const char* text;
    bool gone;
    int value3;       // added value 3 afterwards (it was 6)
    size_t notices;   // the ability notices the client got
  };
  // The last parameter of UPGRADEITEMEX chooses what a failure costs: 0 nothing, 1 the item, 2 the
  // named value, which falls to 0. An unknown mode such as 7 changes nothing and says nothing.
  // UPGRADEITEM has no such parameter and leaves the item alone.
  const Case cases[] = {
      {"UPGRADEITEM 1 5 3", "装备升级失败！！！", false, 6, 0},
      {"UPGRADEITEMEX 1 3 2 3 0", "装备升级未成功！！！", false, 6, 0},
      {"UPGRADEITEMEX 1 3 2 3 1", "装备破碎！！！", true, 0, 1},
      {"UPGRADEITEMEX 1 3 2 3 2", "装备升级失败，装备属性恢复默认！！！", false, 0, 1},
      {"UPGRADEITEMEX 1 14 2 3 2", "装备升级失败，装备属性恢复默认！！！", false, 6, 0},  // only the text
      {"UPGRADEITEMEX 1 3 2 3 7", nullptr, false, 6, 0},
  };
  for (const Case& c : cases) {
    // The item is rebuilt for each row, since mode 1 leaves the slot empty for the next.
    weapon() = TUserItem{77, 1, 5000, 10000, {}};
    weapon().btAddValue[3] = 6;
    // With a factor of 2 the chance draw is one of 0 to 19 and succeeds up to 10, so 19 fails.
    random.values = {19, 0, 0};  // the chance draw fails
    act(c.line);
    EXPECT_EQ(weapon().wStdIdx == 0, c.gone) << c.line;
    EXPECT_EQ(weapon().btAddValue[3], c.value3) << c.line;
    EXPECT_EQ(weapon().DuraMax, c.gone ? 0 : 10000) << c.line;
    const auto told = lines();
    if (c.text) {
      ASSERT_EQ(told.size(), 1u) << c.line;
      EXPECT_NE(told[0].find(to_gbk(c.text)), std::string::npos) << c.line;
    } else {
      EXPECT_TRUE(told.empty()) << c.line;
    }
    // The client is told of its abilities only when the failure changed the item.
    EXPECT_EQ(count(RM_ABILITY), c.notices) << c.line;
  }
}

TEST_F(BondCommands, AnUpgradeWithBadParametersIsAnErrorAndAnEmptySlotIsTold) {
  for (const char* bad : {"UPGRADEITEM 13 0 1", "UPGRADEITEM 1 -1 1", "UPGRADEITEM 1 0 256", "UPGRADEITEM X 0 1",
                          "UPGRADEITEMEX 1 15 0 1 0", "UPGRADEITEMEX 1 0 0 256 0", "UPGRADEITEMEX 13 0 0 1 0"}) {
    TakeMainLog();
    // asked records the draws requested. Cleared here, it must stay empty, which shows that the
    // parameters are checked before luck is used.
    random.asked.clear();
    act(bad);
    EXPECT_TRUE(error_written(kActionError)) << bad;
    EXPECT_TRUE(random.asked.empty()) << bad << ": no draw";
  }
  // M4 reads nMVal[4], so the slot becomes 1. That slot is emptied below, and the player gets a
  // message instead of a script error.
  player.nMVal[4] = 1;  // a variable names the slot
  player.UseItems[1] = TUserItem{};
  act("UPGRADEITEM M4 0 1");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].find("你身上没有戴指定物品！！！"_gbk), std::string::npos);
}

// A real generator in place of the scripted draws.
struct SeededRandom : RandomSource {
  // The fixed seed gives the same draws on each run, so a result near the limit cannot pass once
  // and fail the next time.
  std::mt19937 engine{20270101};
  // n must be above 0; with 0 the range would run from 0 to -1.
  int32_t next(int32_t n) override { return std::uniform_int_distribution<int32_t>(0, n - 1)(engine); }
};

TEST_F(BondCommands, TheChanceFactorGivesElevenInTenTimesTheFactor) {
  SeededRandom seeded;
  // The guard puts the generator in place for this test only. The generator is declared first so
  // that it outlives the guard.
  ScopedRandom guard(seeded);
  Config.boShowScriptActionMsg = false;
  struct Case {
    const char* line;
    double chance;
  };
  // The draw runs over ten times the factor and eleven results succeed: 11 of 20 for factor 2, and
  // 11 of 110, or 1 in 10, for factor 11.
  for (const Case& c : {Case{"UPGRADEITEMEX 1 5 2 1 0", 11.0 / 20}, Case{"UPGRADEITEMEX 1 5 11 1 0", 1.0 / 10}}) {
    weapon().btAddValue[5] = 0;
    act(c.line);
    // The value starts at 0 and a success leaves it at 1, so adding it up counts successes. act()
    // loads the script and makes the first draw, hence the loop starts at 1 and only clicks.
    int successes = weapon().btAddValue[5];
    constexpr int kDraws = 10000;
    for (int i = 1; i < kDraws; ++i) {
      weapon().btAddValue[5] = 0;
      npc.Click(&player);
      successes += weapon().btAddValue[5];
    }
    take_messages(&player);
    // Four standard deviations either way.
    const double sd = std::sqrt(kDraws * c.chance * (1 - c.chance));
    // For factor 2 this allows 5500 give or take about 199; for factor 11 the deviation is 30, so
    // 1000 give or take 120.
    EXPECT_NEAR(successes, kDraws * c.chance, 4 * sd) << c.line;
  }
}

// --- The hero ---

TEST_F(BondCommands, TheHeroConditionsAskForAHeroAndItsSummonedSelf) {
  struct Case {
    const char* line;
    bool holds;
    bool error;
  };
  // Without a hero the first two conditions are simply false, while those that ask for its level
  // or job count as script errors.
  const Case without[] = {
      {"HAVEHERO", false, false},
      {"CHECKHEROONLINE", false, false},
      {"CHECKHEROLEVEL > 0", false, true},
      {"CHECKHEROJOB WARRIOR", false, true},
  };
  for (const Case& c : without) {
    TakeMainLog();
    EXPECT_EQ(holds(c.line), c.holds) << c.line;
    EXPECT_EQ(error_written(kConditionError), c.error) << c.line;
  }
  player.boHasHero = 1;  // in the database, not summoned
  EXPECT_TRUE(holds("HAVEHERO"));
  EXPECT_FALSE(holds("CHECKHEROONLINE"));
  // A hero that exists but is not summoned has no job to compare, so the condition fails even with
  // no job named.
  EXPECT_FALSE(holds("CHECKHEROJOB"));
  summon(0, 12);
  // Job names match in either case. A missing or unknown name does not fail the condition here,
  // whereas a negative level is an error.
  const Case with[] = {
      {"CHECKHEROONLINE", true, false},   {"CHECKHEROLEVEL = 12", true, false}, {"CHECKHEROLEVEL > 12", false, false},
      {"CHECKHEROLEVEL > -1", false, true}, {"CHECKHEROJOB", true, false},      {"CHECKHEROJOB warrior", true, false},
      {"CHECKHEROJOB WIZARD", false, false}, {"CHECKHEROJOB Nobody", true, false},
  };
  for (const Case& c : with) {
    TakeMainLog();
    EXPECT_EQ(holds(c.line), c.holds) << c.line;
    EXPECT_EQ(error_written(kConditionError), c.error) << c.line;
  }
}

TEST_F(BondCommands, TheHeroActionsChangeTheSummonedHeroOnly) {
  TakeMainLog();
  act("CHANGEHEROEXP + X");  // no hero: the error, whatever the operand
  EXPECT_TRUE(error_written(kActionError));
  player.boHasHero = 1;
  // None of the three lines is an error once the player has a hero; they have no summoned hero to
  // act on.
  act("CHANGEHEROLEVEL + 1\r\nCHANGEHEROJOB WIZARD\r\nCHANGEHEROEXP + 5");  // not summoned: nothing
  EXPECT_FALSE(error_written(kActionError));
  summon(0, 5);
  act("CHANGEHEROLEVEL + 1");
  EXPECT_EQ(uint16_t{hero.Ability.Level}, 6);
  EXPECT_EQ(uint16_t{player.Ability.Level}, 40);
  act("CHANGEHEROLEVEL = 0");  // "=" needs 1 to 65535
  EXPECT_EQ(uint16_t{hero.Ability.Level}, 6);
  act("CHANGEHEROJOB TAOIST");
  EXPECT_EQ(hero.btJob, 2);
  // Unlike the job condition, the action does not accept an unknown job name.
  act("CHANGEHEROJOB Nobody");
  EXPECT_TRUE(error_written(kActionError));
  act("CHANGEHEROPKPOINT + 250");
  EXPECT_EQ(hero.nPkPoint, 250);
  // 250 less 900 stops at 0 instead of going negative.
  act("CHANGEHEROPKPOINT - 900");
  EXPECT_EQ(hero.nPkPoint, 0);
  // Only 5 points are left below the 32-bit maximum. Adding 100 fills it without wrapping round,
  // and the notice reports the 5 really gained.
  hero.Ability.Exp = 4294967290u;
  act("CHANGEHEROEXP + 100");
  EXPECT_EQ(uint32_t{hero.Ability.Exp}, 4294967295u);
  const auto gained = of(queue, RM_HEROWINEXP);
  ASSERT_EQ(gained.size(), 1u);
  EXPECT_EQ(gained[0]->nParam1, 5);
  act("CHANGEHEROEXP - Z1");  // no number and no variable
  EXPECT_TRUE(error_written(kActionError));
  act("CHANGEHEROEXP = 7");
  EXPECT_EQ(uint32_t{hero.Ability.Exp}, 7u);
}

TEST_F(BondCommands, TheHeroLearnsAndForgetsMagicsOfTheHeroTable) {
  // The success line checked below is one of the messages this setting controls.
  Config.boShowScriptActionMsg = true;
  TakeMainLog();
  act("ADDSKILL Shield 2 1");  // no hero
  EXPECT_TRUE(error_written(kActionError));
  summon();
  act("ADDSKILL Fire 2 1");  // a player's magic is no hero's
  EXPECT_TRUE(error_written(kActionError));
  // The last parameter 1 sends the command to the hero instead of the player. The level asked for
  // is 5, but the magic is stored at 3, the highest level given.
  act("ADDSKILL Shield 5 1");
  ASSERT_EQ(hero.MagicList.Count(), 1);
  EXPECT_EQ(hero.MagicList[0]->btLevel, 3);
  EXPECT_EQ(player.MagicList.Count(), 0);
  bool told = false;
  for (const std::string& line : lines()) told = told || line.find("(英雄)Shield练习成功。"_gbk) != std::string::npos;
  EXPECT_TRUE(told);
  act("DELSKILL Shield 1");
  EXPECT_EQ(hero.MagicList.Count(), 0);
  act("ADDSKILL Shield 1 1\r\nCLEARHEROSKILL");
  EXPECT_EQ(hero.MagicList.Count(), 0);
}

class HeroRequests : public BondCommands {
protected:
  HeroRequests() { FrontEngine = &front; }
  ~HeroRequests() override {
    // The global pointer is cleared first, so nothing can reach the engine through it while it
    // stops.
    FrontEngine = nullptr;
    front.Terminate();
  }
  std::vector<TLoadDBInfo> requests() { return front.PendingLoads(); }

  // The order of these three matters: the socket takes the loop and the engine takes both. Members
  // are destroyed in reverse, so the engine goes before what it uses.
  EventLoop loop;
  TDBSocket db_socket{loop};
  TFrontEngine front{db_socket, loop};
};

TEST_F(HeroRequests, CreatingAHeroQueuesItsRequestTextWithTheHairOfItsGender) {
  Config.nStartLevel = 7;
  struct Case {
    const char* line;
    std::vector<int32_t> draws;
    const char* text;
  };
  // The text is account, hero name, hair, job, gender and start level. Gender 0 gets hair 2
  // without a draw, gender 1 draws and gets 3 from a draw of 1, and another gender gets 0.
  const Case cases[] = {
      {"CREATEHERO 1 0", {}, "acc1/Aide/2/1/0/7"},
      {"CREATEHERO 2 1", {1}, "acc1/Aide/3/2/1/7"},
      {"CREATEHERO 0 2", {}, "acc1/Aide/0/0/2/7"},
  };
  player.sHeroName = "Aide";
  for (const Case& c : cases) {
    // The previous row's request still waits in the engine and the player is still marked as
    // pending. Both are undone, or the next creation would be refused or the count would not be 1.
    front.CancelLoad(player.nGateIdx, player.nSocket, player.wGateSessionIdx);
    player.boHeroRequestPending = 0;
    random.values.assign(c.draws.begin(), c.draws.end());
    TakeMainLog();
    act(c.line);
    EXPECT_TRUE(logged("ActionOfCreateHero")) << c.line;
    const auto queued = requests();
    ASSERT_EQ(queued.size(), 1u) << c.line;
    EXPECT_EQ(queued[0].sText, c.text);
    EXPECT_EQ(queued[0].sCharName.str(), "Aide");
    EXPECT_EQ(queued[0].btReloadMode, 1);
    EXPECT_EQ(player.boHeroRequestPending, 1);
  }
}

TEST_F(HeroRequests, ANameThatWouldShiftTheRequestOrASecondHeroIsRefused) {
  // "/" separates the fields of the request, so "A/3/1" would push a false hair and job in front
  // of the real ones. Empty names and names with spaces or control characters are refused too.
  for (const char* name : {"", "A/3/1", "A b", "A\tb", "A\x7f"}) {
    player.sHeroName = name;
    TakeMainLog();
    act("CREATEHERO 1 0");
    EXPECT_TRUE(error_written(kActionError)) << name;
    EXPECT_TRUE(requests().empty()) << name;
  }
  player.sHeroName = "Aide";
  // A request under way and a hero already owned each block creation by themselves, so one is
  // cleared before the other is set.
  player.boHeroRequestPending = 1;
  act("CREATEHERO 1 0");
  player.boHeroRequestPending = 0;
  player.boHasHero = 1;
  act("CREATEHERO 1 0");
  EXPECT_TRUE(requests().empty());
  player.boHasHero = 0;
  act("CREATEHERO -1 0");
  EXPECT_TRUE(error_written(kActionError));
  EXPECT_TRUE(requests().empty());
}

TEST_F(HeroRequests, DeletingAHeroNeedsItDismissedOrDead) {
  // These sections give the two refusals a text that run() returns, which shows which label the
  // command jumped to.
  const std::string labels = "[@NotHaveHero]\r\n#SAY\r\nnone\r\n[@LogOutHeroFirst]\r\n#SAY\r\nout first\r\n";
  EXPECT_EQ(run("#ACT\r\nDELETEHERO\r\n" + labels), "none");
  summon();
  EXPECT_EQ(run("#ACT\r\nDELETEHERO\r\n" + labels), "out first");
  EXPECT_TRUE(requests().empty());
  // The hero is still linked to the player, but being dead is enough for the deletion to be
  // queued.
  hero.boDeath = 1;
  run("#ACT\r\nDELETEHERO\r\n" + labels);
  const auto queued = requests();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].sCharName.str(), "Aide");
  // Creation and deletion use the same queue, and the mode tells them apart: 1 creates and 2
  // deletes.
  EXPECT_EQ(queued[0].btReloadMode, 2);
  EXPECT_EQ(queued[0].sText, "");
}

}  // namespace
