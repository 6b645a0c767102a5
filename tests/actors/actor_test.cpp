// The name viewers see, retaliation when struck, and the attacker links.
#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "platform/gbk.h"

namespace {

// An animal whose target test answers as told.
struct Beast : TAnimalObject {
  // Cases clear this flag to make the target test refuse, so the retaliation rule can be tried
  // without a map, races or attack modes deciding the answer.
  bool proper = true;
  bool IsProperTarget(TBaseObject*) override { return proper; }
};

using ActorNamesTest = ActorTest;

// The shown name starts as the part before the first digit or minus sign, and the kind then
// decides what the master adds. Kinds 0 and 1 append the master's name in brackets, so "Skeleton7"
// becomes "Skeleton(Bob)". Kind 2 drops its own name for the configured copy name, with the
// master's name in front if the switch is on: "Bob" + "Copy". Kind 3 keeps the cut name even with
// a master and the switch on.
TEST_F(ActorNamesTest, ShowNameCutsDigitsAndAddsTheMaster) {
  Config.sCopyHumName = "Copy";
  struct Case {
    const char* what;
    const char* name;
    int kind;
    bool has_master, master_observes, add_master_name;
    const char* shown;
  };
  const Case cases[] = {
      {"no master", "Deer12", 0, false, false, false, "Deer"},
      {"a minus sign cuts too", "Ox-2b", 0, false, false, false, "Ox"},
      {"a slave", "Skeleton7", 0, true, false, false, "Skeleton(Bob)"},
      {"a slave marked by a script", "Skeleton7", 1, true, false, false, "Skeleton(Bob)"},
      {"a master in observer mode is not named", "Skeleton7", 0, true, true, false, "Skeleton"},
      {"a player-like monster with the master's name", "Clone3", 2, true, false, true, "BobCopy"},
      {"a player-like monster without it", "Clone3", 2, true, false, false, "Copy"},
      {"a hero keeps its cut name", "Hero9", 3, true, false, true, "Hero"},
      {"a name without digits", "Guard", 0, false, false, false, "Guard"},
  };
  for (const Case& c : cases) {
    // Fresh actors for each row keep a master link or kind from leaking into the next one. The
    // actor is declared last, so it is destroyed before the master it links to.
    TAnimalObject master, actor;
    master.sCharName = "Bob";
    master.boObserverMode = c.master_observes;
    actor.sCharName = c.name;
    actor.nActorKind = c.kind;
    if (c.has_master) actor.Master = &master;
    Config.boAddMasterName = c.add_master_name;
    EXPECT_EQ(actor.GetShowName(), c.shown) << c.what;
  }
  // A master that is gone leaves the cut name.
  TAnimalObject actor;
  actor.sCharName = "Skeleton7";
  {
    // The inner block ends the master's life while the actor lives on, so the link has to read as
    // empty afterwards instead of pointing at a dead object.
    TAnimalObject master;
    master.sCharName = "Bob";
    actor.Master = &master;
  }
  EXPECT_EQ(actor.GetShowName(), "Skeleton");
}

using OnStruckTest = ActorTest;

// An attacker that passes the target test is taken at once if there is no current target or the
// current one is at most a neighbouring cell away. With a distant target the switch depends on a
// draw out of six, where 0 hits. An attacker that fails the test is dropped before any draw is
// made.
TEST_F(OnStruckTest, TheAttackerBecomesTheTargetByTheRules) {
  struct Case {
    const char* what;
    bool has_target;
    int target_dx;                // the current target's distance on x
    bool proper;
    std::deque<int32_t> draws;   // scripted Random values
    bool retargets;
    // Holds the range passed to Random, not the value drawn, so {6} means a single draw out of six
    // and {} means the rule decided without chance.
    std::vector<int32_t> asked;  // the draws the rule made
  };
  const Case cases[] = {
      {"no target: taken without a draw", false, 0, true, {}, true, {}},
      {"target on a neighbouring cell: taken without a draw", true, 1, true, {}, true, {}},
      {"target on the same cell counts as near", true, 0, true, {}, true, {}},
      {"target far away, the one-in-six draw hits", true, 5, true, {0}, true, {6}},
      {"target far away, the draw misses", true, 5, true, {4}, false, {6}},
      {"not a proper target", false, 0, false, {}, false, {}},
  };
  for (const Case& c : cases) {
    Beast actor, old_target, attacker;
    actor.nCurrX = actor.nCurrY = 50;
    old_target.nCurrX = 50 + c.target_dx;
    old_target.nCurrY = 50;
    if (c.has_target) actor.SetTargetCreat(&old_target);
    actor.proper = c.proper;
    random.values = c.draws;
    // Cleared after the setup calls, so the recorded ranges come from OnStruck alone.
    random.asked.clear();
    actor.OnStruck(&attacker);
    EXPECT_EQ(actor.TargetCret.get(), c.retargets ? &attacker : (c.has_target ? &old_target : nullptr)) << c.what;
    EXPECT_EQ(random.asked, c.asked) << c.what;
    // The struck time is stamped even when the attacker is refused as a target.
    EXPECT_EQ(actor.dwStruckTick, clock.tick_ms()) << c.what;
  }
}

// Meat quality falls by a draw out of 300 and stops at 0: 1000 - 250 = 750, but 100 - 250 gives 0.
// The enemy search tick moves on by 150 less four per level, with that part capped at 130, so
// level 40 gives 150 - 130 = 20 and not 150 - 160 = -10.
TEST_F(OnStruckTest, AnAnimalLosesMeatAndTheEnemySearchMovesOn) {
  struct Case {
    int level;
    int meat;
    int32_t draw;
    int meat_after;
    int64_t search_step;
  };
  const Case cases[] = {
      {10, 1000, 250, 750, 110},  // 150 - 4 x 10
      {40, 100, 250, 0, 20},      // never below 0; 130 caps the level's part
      {1, 5, 0, 5, 146},
  };
  for (const Case& c : cases) {
    Beast actor;
    actor.boAnimal = 1;
    actor.nMeatQuality = c.meat;
    actor.WAbility.Level = static_cast<uint16_t>(c.level);
    // The step is measured against the value the actor starts with, so the test does not depend on
    // what that value is.
    const int64_t search = actor.dwSearchEnemyTick;
    random.values = {c.draw};
    random.asked.clear();
    // With no attacker there is no target to choose, which leaves the meat draw as the one entry
    // in the recorded list.
    actor.OnStruck(nullptr);
    EXPECT_EQ(actor.nMeatQuality, c.meat_after) << c.level;
    EXPECT_EQ(random.asked, std::vector<int32_t>{300});
    EXPECT_EQ(actor.dwSearchEnemyTick - search, c.search_step) << c.level;
  }
  // Not an animal: no draw for meat.
  Beast plain;
  plain.nMeatQuality = 100;
  random.asked.clear();
  plain.OnStruck(nullptr);
  EXPECT_EQ(plain.nMeatQuality, 100);
  EXPECT_TRUE(random.asked.empty());
}

using StruckMessageTest = ActorTest;

// The message is consumed in each case, but it has effect only if the actor sent it to itself and
// the attacker it names still exists. Otherwise the hitter links, the target, the walk lock and
// the struck time stay as they were.
TEST_F(StruckMessageTest, OnlyAStruckMessageToItselfNamingTheAttackerRetaliates) {
  struct Case {
    const char* what;
    bool from_itself;
    bool names_attacker;
    bool attacker_freed;
    bool takes_effect;
  };
  const Case cases[] = {
      {"sent to itself with the attacker", true, true, false, true},
      {"from another sender", false, true, false, false},
      {"without an attacker", true, false, false, false},
      {"naming an attacker that is gone", true, true, true, false},
  };
  for (const Case& c : cases) {
    Beast actor;
    auto attacker = std::make_unique<Beast>();
    Beast other;
    actor.boWalkLock = 1;
    // The attacker travels in the message as a number, with 0 for none. It has to be computed
    // before the attacker may be freed below.
    const int32_t named = c.names_attacker ? ActorParam(attacker.get()) : 0;
    actor.SendMsg(c.from_itself ? &actor : &other, RM_STRUCK, 5, 10, 20, named, "");
    // Freeing the attacker between sending and processing shows that the number is looked up when
    // the message is handled, not when it is queued.
    if (c.attacker_freed) attacker.reset();
    TProcessMessage msg;
    ASSERT_TRUE(actor.TakeMessage(msg));
    EXPECT_TRUE(actor.Operate(msg)) << c.what;  // consumed either way
    const TBaseObject* expected = c.takes_effect ? attacker.get() : nullptr;
    EXPECT_EQ(actor.LastHiter.get(), expected) << c.what;
    EXPECT_EQ(actor.ExpHitter.get(), expected) << c.what;
    EXPECT_EQ(actor.TargetCret.get(), expected) << c.what;
    // Being struck also releases the walk lock that was set before the message was sent.
    EXPECT_EQ(actor.boWalkLock, c.takes_effect ? 0 : 1) << c.what;
    EXPECT_EQ(actor.dwStruckTick, c.takes_effect ? clock.tick_ms() : 0) << c.what;
  }
}

TEST_F(StruckMessageTest, TheStruckLineIsSpokenOnlyWithTheSwitchOn) {
  TMonSayMsgList lines;
  // The first placeholder takes the monster's shown name and the second the attacker's name,
  // although it is written %d. "Deer3" is cut to "Deer", which gives "Deer hit by Bob".
  TMonSayMsg struck{1, "%s hit by %d", MONSAY_STRUCK, mcGreen};
  lines.Add(&struck);
  for (bool on : {false, true}) {
    Config.boMonSayMsg = on;
    Config.boShowPreFixMsg = false;
    Beast monster;
    monster.sCharName = "Deer3";
    monster.MonSayMsgList = &lines;
    monster.nMonSayGeneration = MonSayMsgGeneration();
    TBaseObject player;
    player.btRaceServer = RC_PLAYOBJECT;
    player.sCharName = "Bob";
    monster.SendMsg(&monster, RM_STRUCK, 0, 0, 0, ActorParam(&player), "");
    TProcessMessage msg;
    ASSERT_TRUE(monster.TakeMessage(msg));
    monster.Operate(msg);
    // The line is looked for in the attacking player's own queue, since the player is the one who
    // hears it.
    const auto heard = drain(&player);
    if (!on) {
      EXPECT_TRUE(heard.empty());
      continue;
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].wIdent, RM_SYSMESSAGE);
    EXPECT_EQ(heard[0].sText, "Deer hit by Bob");
  }
}

// The last hitter follows each new attacker, while the experience hitter stays with the first one
// as long as it exists. Its tick is refreshed only by hits from that same actor: the second
// attacker at t0 + 100 leaves it at t0, and the first one's return moves it to t0 + 200.
TEST_F(StruckMessageTest, TheLastAttackerKeepsTheExperienceHitterUntilItIsGone) {
  TAnimalObject actor, first, second;
  actor.SetLastHiter(&first);
  const int64_t t0 = clock.tick_ms();
  clock.advance(100);
  actor.SetLastHiter(&second);
  EXPECT_EQ(actor.LastHiter.get(), &second);
  EXPECT_EQ(actor.LastHitTick, t0 + 100);
  EXPECT_EQ(actor.ExpHitter.get(), &first);  // another attacker leaves it
  EXPECT_EQ(actor.ExpHitterTick, t0);
  clock.advance(100);
  actor.SetLastHiter(&first);
  EXPECT_EQ(actor.ExpHitterTick, t0 + 200);  // the same attacker refreshes it
  auto third = std::make_unique<TAnimalObject>();
  TAnimalObject fresh;
  {
    auto gone = std::make_unique<TAnimalObject>();
    fresh.SetLastHiter(gone.get());
  }
  fresh.SetLastHiter(third.get());
  EXPECT_EQ(fresh.ExpHitter.get(), third.get());  // a freed one counts as none
  // Dropping the target also sets the target x to -1.
  actor.DelTargetCreat();
  EXPECT_EQ(actor.nTargetX, -1);
}

}  // namespace
