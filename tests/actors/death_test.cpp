// Death: who cannot die, the plug-in that takes a death over, kill experience and the scripts of
// a kill, the PK rules and penalties, the fight-zone scores, the game-event line, the guarded
// stages, the broadcast, ghosts and revival.
#include <string>
#include <tuple>
#include <vector>

#include "death_fixture.h"
#include "platform/gbk.h"
#include "shared/envir_lists.h"

namespace {

// Two distinct addresses are all a guild needs to be here: RecordingGuilds compares and looks up
// pointers and never reads through them.
char g_blue_tag = 0, g_red_tag = 0;
TGUild* blue() { return reinterpret_cast<TGUild*>(&g_blue_tag); }
TGUild* red() { return reinterpret_cast<TGUild*>(&g_red_tag); }

TEST_F(DeathTest, SupermenAndDeathlessActorsDoNotDie) {
  Mortal* superman = make(RC_MONSTER, "Statue", 30, 30);
  // Two separate ways not to die: the flag on the actor itself and the effect of a worn item. Both
  // actors have a hitter, so a missing killer cannot be what spares them.
  superman->boSuperMan = 1;
  Mortal* deathless = make(RC_MONSTER, "Ghoul", 31, 30);
  deathless->WornEffects.boDieItem = 1;
  for (Mortal* m : {superman, deathless}) {
    m->SetLastHiter(&killer);
    m->Die();
    EXPECT_FALSE(m->boDeath) << m->sCharName.str();
  }
  // The refusal comes before the plug-in is asked, so the hook does not see these calls.
  EXPECT_EQ(g_hook_calls, 0);
  EXPECT_TRUE(killer.gained.empty());
  EXPECT_TRUE(messages_of(drain(&killer), RM_DEATH).empty());
}

TEST_F(DeathTest, TheDeadAndGhostsDoNotDieAgainUntilTheyRevive) {
  Mortal* deer = monster_hit_by(&killer);
  deer->nGold = 300;
  victim.SetLastHiter(&killer);
  // Clears out what the killer received while the actors were placed, so that the count below is
  // of this test's messages.
  drain(&killer);
  deer->Die();
  victim.Die();
  deer->Die();
  victim.Die();
  // Die ran twice on the deer and twice on the victim, yet there is one gain, one murder of 100
  // points and two broadcasts. The boDeath mark stops the second run before any reward or the
  // hook.
  EXPECT_EQ(killer.gained.size(), 1u);
  EXPECT_EQ(killer.nPkPoint, 100);
  EXPECT_EQ(messages_of(drain(&killer), RM_DEATH).size(), 2u);
  EXPECT_EQ(g_hook_calls, 2);

  Mortal* wolf = monster_hit_by(&killer, "Wolf", 24, 20);
  // A ghost is refused without ever having been dead: boDeath stays false and the hook count stays
  // at 2.
  wolf->MakeGhost();
  wolf->Die();
  EXPECT_FALSE(wolf->boDeath);
  EXPECT_EQ(g_hook_calls, 2);

  // A revived actor may die again.
  deer->Revive();
  // The hitter is named again so that the second death has somebody to credit, whatever the
  // revival kept of the first.
  deer->SetLastHiter(&killer);
  deer->Die();
  EXPECT_EQ(killer.gained.size(), 2u);
}

TEST_F(DeathTest, AHookThatTakesTheDeathOverLeavesTheActorDeadButUnseenAndUnlooted) {
  // The same deer is killed twice over, once with the hook answering 1 and once with 0, so any
  // difference in the results comes from that answer alone.
  for (bool taken : {true, false}) {
    g_hook_answer = taken;
    Mortal* deer = monster_hit_by(&killer);
    deer->UseItems[kWeaponSlot] = item(sword, 7);
    deer->nGold = 300;
    deer->nIncHealth = deer->nIncSpell = deer->nIncHealing = 40;
    // Taken after the deer is placed, so it includes the deer; a full death must bring it down by
    // exactly one.
    const int counted = map->nMonCount;
    clock.advance(5);
    deer->Die();
    // Set in both rounds: the mark and the tick precede the hook, so even a death taken over
    // leaves an actor that cannot die again.
    EXPECT_TRUE(deer->boDeath);
    EXPECT_EQ(deer->dwDeathTick, clock.tick_ms());
    // The healing pools go before the hook is asked.
    EXPECT_EQ(deer->nIncHealth + deer->nIncSpell + deer->nIncHealing, 0);
    const auto deaths = messages_of(drain(&killer), RM_DEATH);
    if (taken) {
      EXPECT_TRUE(deaths.empty());
      EXPECT_TRUE(killer.gained.empty());
      EXPECT_TRUE(ground().empty());
      EXPECT_EQ(deer->UseItems[kWeaponSlot].MakeIndex, 7);
      EXPECT_EQ(deer->nGold, 300);
      EXPECT_EQ(map->nMonCount, counted);
    } else {
      EXPECT_EQ(deaths.size(), 1u);
      EXPECT_EQ(killer.gained.size(), 1u);
      // Sword 7 is the one thing on the ground; the 300 gold is not there, since it goes to the
      // player who is credited.
      EXPECT_EQ(ground_serials(), std::vector<int32_t>{7});
      EXPECT_EQ(map->nMonCount, counted - 1);
    }
    // Takes the body off cell (22, 20), where the next round places its deer.
    deer->MakeGhost();
  }
  EXPECT_EQ(g_hook_calls, 2);
}

TEST_F(DeathTest, AMonsterKilledByASlaveCreditsTheMasterWhoPicksUpItsDropsFirst) {
  Mortal* skeleton = make(RC_MONSTER, "Skeleton", 23, 20);
  skeleton->Master = &killer;
  // The link is made from both ends, as Master on the slave and as an entry in the master's
  // SlaveList.
  killer.SlaveList.push_back(skeleton);
  Mortal* deer = monster_hit_by(skeleton);
  deer->dwFightExp = 300;
  deer->UseItems[kWeaponSlot] = item(sword, 7);
  give_bag(deer, {{potion, 8}});
  deer->nGold = 500;
  drain(&killer);
  deer->Die();
  // Killer and deer are both level 10, so no level gap cuts the 300. The slave that struck the
  // blow gains nothing itself.
  EXPECT_EQ(killer.gained, std::vector<uint32_t>{300});
  EXPECT_TRUE(skeleton->gained.empty());
  EXPECT_EQ(skeleton->nKillMonCount, 1);  // the slave counts the kill
  // The sword from the weapon slot and the potion from the bag; the gold makes no third pile.
  // Draws that a test does not script come out 0, which lets these drops succeed.
  ASSERT_EQ(ground().size(), 2u);
  for (const TMapItem* it : ground()) {
    EXPECT_EQ(it->Owner, killer.Ident());
    EXPECT_EQ(it->DropBy, deer->Ident());
  }
  // The credited killer is a player: the gold goes into its bag.
  EXPECT_EQ(killer.nGold, 500);
  EXPECT_EQ(deer->nGold, 0);
  EXPECT_EQ(messages_of(drain(&killer), RM_GOLDCHANGED).size(), 1u);

  Config.boVentureServer = true;
  Mortal* hen = monster_hit_by(skeleton, "Hen", 24, 20);
  hen->dwFightExp = 50;
  hen->Die();
  // The list still holds just the first 300: on a venture server the hen's 50 reaches nobody,
  // though the slave's kill is still counted.
  EXPECT_EQ(killer.gained, std::vector<uint32_t>{300});
  EXPECT_EQ(skeleton->nKillMonCount, 2);
}

TEST_F(DeathTest, AHeroSplitsItsKillWithItsMasterUnlessTheServerIsAVentureServer) {
  Mortal* hero = make(RC_HEROOBJECT, "Hero", 23, 20);
  hero->Master = &killer;
  Mortal* deer = monster_hit_by(hero);
  deer->dwFightExp = 1000;
  deer->Die();
  // The two shares add up to 1002, not 1000, because 1 is added to each after its own division.
  EXPECT_EQ(hero->gained, std::vector<uint32_t>{401});     // 1000 x 40 / 100 + 1
  EXPECT_EQ(killer.gained, std::vector<uint32_t>{601});    // 1000 x 60 / 100 + 1
  Config.boVentureServer = true;
  Mortal* hen = monster_hit_by(hero, "Hen", 24, 20);
  hen->dwFightExp = 1000;
  hen->Die();
  EXPECT_EQ(hero->gained.size(), 1u);
  EXPECT_EQ(killer.gained.size(), 1u);
}

TEST_F(DeathTest, WithoutAnExpHitterThePlayerWhoStruckLastGainsByItsOwnLevelGap) {
  // Only Ability.Level is raised and WAbility.Level stays 10. Reading the latter would give no gap
  // and the full 300, so the result below also shows which record counts.
  killer.Ability.Level = 30;
  Mortal* deer = monster_hit_by(&killer);
  deer->dwFightExp = 300;
  // SetLastHiter had filled in both hitters; clearing this one leaves LastHiter alone to decide
  // who gains.
  deer->ExpHitter.clear();
  deer->Die();
  EXPECT_EQ(killer.gained, std::vector<uint32_t>{100});  // 300 - 300 / 15 x (30 - 10 - 10)

  // A monster that struck last earns nothing, and neither does anybody else.
  Mortal* wolf = make(RC_MONSTER, "Wolf", 30, 30);
  Mortal* hen = monster_hit_by(wolf, "Hen", 31, 30);
  hen->Die();
  EXPECT_TRUE(wolf->gained.empty());
  EXPECT_EQ(killer.gained.size(), 1u);
}

TEST_F(DeathTest, WithMonsterSpeechOnADyingMonsterAndAMonsterThatKillsAPlayerSpeak) {
  Config.boMonSayMsg = true;
  // Without the prefix the lines can be compared whole.
  Config.boShowPreFixMsg = false;
  auto* deer_lines = new TMonSayMsgList;
  auto* wolf_lines = new TMonSayMsgList;
  deer_lines->Add(new TMonSayMsg{1, "%s falls", MONSAY_DIED, 0});
  // Here %s becomes the speaking monster and %d the name of the slain player, not a number: "Wolf
  // got Victim".
  wolf_lines->Add(new TMonSayMsg{1, "%s got %d", MONSAY_KILLED_PLAYER, 0});
  Mortal* deer = monster_hit_by(&killer);
  deer->MonSayMsgList = deer_lines;
  Mortal* wolf = make(RC_MONSTER, "Wolf", 22, 21);
  wolf->MonSayMsgList = wolf_lines;
  drain(&killer);
  // The victim is emptied too, since it may have received messages when the deer and the wolf were
  // placed.
  drain(&victim);
  deer->Die();
  EXPECT_EQ(lines(&killer), std::vector<std::string>{"Deer falls"});
  victim.SetLastHiter(wolf);
  victim.Die();
  // This is the victim's one system line, so a death by a masterless monster brings no murder
  // message with it.
  EXPECT_EQ(lines(&victim), std::vector<std::string>{"Wolf got Victim"});
  // The test allocated the lists and frees them once both monsters have spoken.
  FreeMonSayMsgList(deer_lines);
  FreeMonSayMsgList(wolf_lines);
}

TEST_F(DeathTest, AKillerRemembersTheMonsterThatLastHitItAndRunsTheKillMonsterLabel) {
  Mortal* wolf = make(RC_MONSTER, "Wolf", 30, 30);
  wolf->Ability.Level = wolf->WAbility.Level = 7;
  // This is the killer's own hitter, not the deer's. The wolf never takes part in the kill; it is
  // what the killer remembers when it makes one.
  killer.SetLastHiter(wolf);
  Mortal* deer = monster_hit_by(&killer);
  deer->Die();
  EXPECT_EQ(killer.killed_monster, (std::pair<std::string, int32_t>{"Wolf", 7}));
  ASSERT_EQ(scripts.labels.size(), 1u);
  EXPECT_EQ(scripts.labels[0], (std::pair<std::string, std::string>{"Killer", "@KillMonster"}));

  // A player as the killer's own hitter is no monster.
  Mortal* other = make(RC_PLAYOBJECT, "Other", 31, 30);
  // Just ExpHitter changes and LastHiter is still the wolf, so it is ExpHitter being a player that
  // keeps the label from running a second time.
  killer.ExpHitter = other;
  monster_hit_by(&killer, "Hen", 24, 20)->Die();
  EXPECT_EQ(scripts.labels.size(), 1u);
}

TEST_F(DeathTest, AKillOnAQuestMapRunsTheGroupsQuestForMembersNearTheKillerAndTheKillersOwnOnce) {
  // Two distinct addresses serve as merchants. RecordingScripts stores the pointers and never
  // follows them.
  TMerchant* grouped = reinterpret_cast<TMerchant*>(&scripts.labels);
  TMerchant* single = reinterpret_cast<TMerchant*>(&scripts.quests);
  // Both entries fit a deer; they differ in the fifth field, 1 for a quest of the group and 0 for
  // the killer's own. The order matters for the lone killer below.
  map->QuestList.push_back({0, 0, "Deer", "", 1, grouped});
  map->QuestList.push_back({0, 0, "Deer", "", 0, single});
  Mortal* near = make(RC_PLAYOBJECT, "Near", 32, 32);     // 12 cells on both axes
  Mortal* far = make(RC_PLAYOBJECT, "Far", 33, 20);       // 13 cells
  Mortal* fallen = make(RC_PLAYOBJECT, "Fallen", 21, 21);
  // Stands one cell from the killer, so it is left out for being dead and not for its distance.
  fallen->boDeath = 1;
  killer.group = {near, far, fallen, &killer};
  monster_hit_by(&killer)->Die();
  // Near, exactly 12 cells off on both axes, still counts; Far, 13 off on one axis, does not. The
  // killer gets its turn as a member of the group, and its own quest does not run on top of that.
  const std::vector<std::pair<TMerchant*, TBaseObject*>> group_run = {{grouped, near}, {grouped, &killer}};
  EXPECT_EQ(scripts.quests, group_run);

  // Alone, the killer runs the first quest of the kill, grouped or not.
  scripts.quests.clear();
  killer.group.clear();
  // The earlier body still lies on its cell, so this deer is given another one.
  monster_hit_by(&killer, "Deer", 24, 20)->Die();
  EXPECT_EQ(scripts.quests, (std::vector<std::pair<TMerchant*, TBaseObject*>>{{grouped, &killer}}));

  // In a group whose quest does not fit, the killer's own runs last.
  scripts.quests.clear();
  // Removes the group's entry and leaves the killer's own. Near is in range but gets nothing,
  // since that quest is not for the group.
  map->QuestList.erase(map->QuestList.begin());
  killer.group = {near, &killer};
  monster_hit_by(&killer, "Deer", 25, 20)->Die();
  EXPECT_EQ(scripts.quests, (std::vector<std::pair<TMerchant*, TBaseObject*>>{{single, &killer}}));
}

TEST_F(DeathTest, AMurderedPlayerAndItsKillerAreRecordedAndTheMurdererPays) {
  Config.boShowPreFixMsg = false;
  drain(&killer);
  drain(&victim);
  victim.SetLastHiter(&killer);
  victim.Die();
  EXPECT_EQ(killer.nPkPoint, 100);
  EXPECT_EQ(killer.duBodyLuck, -500);
  EXPECT_EQ(killer.curses, 1);  // the one-in-five draw came out 0
  // The last draw of the death was one out of 5, the weapon's curse.
  EXPECT_EQ(random.asked.back(), 5);
  const auto killer_lines = lines(&killer);
  EXPECT_NE(std::find(killer_lines.begin(), killer_lines.end(), "你犯了谋杀罪！！！"_gbk), killer_lines.end());
  // Compared as a whole list: the victim is told once, by name, and receives no other system line.
  EXPECT_EQ(lines(&victim), std::vector<std::string>{"你被Killer杀害了！！！"_gbk});
  EXPECT_EQ(victim.killer, (std::pair<std::string, int32_t>{"Killer", 10}));
  EXPECT_EQ(killer.killed_player, "Victim");
  EXPECT_EQ(killer.kill_triggers, 1);
  EXPECT_EQ(victim.die_triggers, 1);
  EXPECT_TRUE(victim.died);

  // The draw that does not come out 0 leaves the weapon alone.
  Mortal* second = make(RC_PLAYOBJECT, "Second", 22, 22);
  // The scripted 1 goes to the first draw the death makes. It reaches the curse because no other
  // draw comes before it.
  random.values = {1};
  second->SetLastHiter(&killer);
  second->Die();
  // The first murder already brought 100 points; the second adds another 100 whether or not the
  // weapon is cursed.
  EXPECT_EQ(killer.nPkPoint, 200);
  EXPECT_EQ(killer.curses, 1);
}

TEST_F(DeathTest, NoMurderIsChargedWhereTheRulesExemptTheKill) {
  Config.boShowPreFixMsg = false;
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing and get all they change as
    // arguments, apart from the global Config.
    void (*setup)(TEnvirnoment& map, RecordingGuilds& guilds, Mortal& k, Mortal& v);
    int pk_points;
    // Whether the killer is told that the rules protect it. Of the exempt kills, that line comes
    // just with the grey victim.
    bool protected_line;
  };
  const Case cases[] = {
      {"grey victim", [](TEnvirnoment&, RecordingGuilds&, Mortal&, Mortal& v) { v.boPKFlag = 1; }, 0, true},
      {"red victim", [](TEnvirnoment&, RecordingGuilds&, Mortal&, Mortal& v) { v.nPkPoint = 200; }, 0, false},
      {"fight zone", [](TEnvirnoment& m, RecordingGuilds&, Mortal&, Mortal&) { m.boFIGHT = 1; }, 0, false},
      {"FIGHT3 zone", [](TEnvirnoment& m, RecordingGuilds&, Mortal&, Mortal&) { m.boFIGHT3 = 1; }, 0, false},
      {"venture server", [](TEnvirnoment&, RecordingGuilds&, Mortal&, Mortal&) { Config.boVentureServer = true; }, 0, false},
      {"area mode", [](TEnvirnoment&, RecordingGuilds&, Mortal&, Mortal& v) { v.btAreaMode = 1; }, 0, false},
      {"castle war", [](TEnvirnoment&, RecordingGuilds& g, Mortal&, Mortal& v) { g.in_castle = &v; }, 0, false},
      {"castle at peace",
       [](TEnvirnoment&, RecordingGuilds& g, Mortal&, Mortal& v) {
         g.in_castle = &v;
         // Standing in the castle's area is not enough: with the war over, the same kill costs the
         // usual 100 points.
         g.castle_at_war = false;
       },
       100, false},
      // Relation 2 is the war of two guilds: no murder. Allied guilds (3) and one guild (1) are.
      {"guilds at war",
       [](TEnvirnoment&, RecordingGuilds& g, Mortal& k, Mortal& v) {
         k.MyGuild = red();
         v.MyGuild = blue();
         g.war(red(), blue());
       },
       0, false},
      {"allied guilds",
       [](TEnvirnoment&, RecordingGuilds& g, Mortal& k, Mortal& v) {
         k.MyGuild = red();
         v.MyGuild = blue();
         g.ally(red(), blue());
       },
       100, false},
      {"one guild",
       [](TEnvirnoment&, RecordingGuilds&, Mortal& k, Mortal& v) { k.MyGuild = v.MyGuild = red(); },
       100, false},
      {"monster killer", [](TEnvirnoment&, RecordingGuilds&, Mortal& k, Mortal&) { k.btRaceServer = RC_MONSTER; }, 0, false},
      {"NPC killer", [](TEnvirnoment&, RecordingGuilds&, Mortal& k, Mortal&) { k.btRaceServer = RC_NPC; }, 100, false},
      {"plain murder", [](TEnvirnoment&, RecordingGuilds&, Mortal&, Mortal&) {}, 100, false},
  };
  int x = 10;
  for (const Case& c : cases) {
    Mortal* k = make(RC_PLAYOBJECT, "K", x, 40);
    Mortal* v = make(RC_PLAYOBJECT, "V", x, 41);
    // Two columns further for the next pair, because the bodies of earlier cases stay on their
    // cells.
    x += 2;
    // Must come before the hitter is set and Die runs, as some cases change the killer's race or
    // guild.
    c.setup(*map, guilds, *k, *v);
    v->SetLastHiter(k);
    v->Die();
    EXPECT_EQ(k->nPkPoint, c.pk_points) << c.name;
    const auto k_lines = lines(k);
    const bool told = std::find(k_lines.begin(), k_lines.end(), "[你受到正当规则保护。]"_gbk) != k_lines.end();
    EXPECT_EQ(told, c.protected_line) << c.name;
    // Map flags, guild relations and the venture switch outlive a case and would exempt the next
    // one too. The actors need no reset, being new each time.
    map->boFIGHT = map->boFIGHT3 = 0;
    // Assigns into the existing object, so the address given to SetGuildPort stays valid.
    guilds = RecordingGuilds{};
    Config.boVentureServer = false;
  }
}

TEST_F(DeathTest, ASlaveOfAPlayerMurdersForItsMasterWhoBecomesTheLastHitter) {
  Mortal* skeleton = make(RC_MONSTER, "Skeleton", 22, 21);
  // Master alone makes the link here; the killer's SlaveList stays empty and the murder is still
  // charged to the master.
  skeleton->Master = &killer;
  victim.SetLastHiter(skeleton);
  victim.Die();
  EXPECT_EQ(killer.nPkPoint, 100);
  EXPECT_EQ(skeleton->nPkPoint, 0);
  EXPECT_TRUE(victim.LastHiter.is(&killer));
  EXPECT_EQ(killer.killed_player, "Victim");  // the player master of the slave killer
  EXPECT_EQ(victim.killer.first, "Skeleton");  // recorded before the master took its place
}

TEST_F(DeathTest, AKillerOnAPKFlagMapTurnsGreyWhateverElseFollows) {
  map->boFIGHTPK = 1;
  // A grey victim costs no PK points, so the 0 below shows that turning grey does not depend on
  // the kill being a murder.
  victim.boPKFlag = 1;  // the kill itself is lawful
  victim.SetLastHiter(&killer);
  victim.Die();
  EXPECT_TRUE(killer.boPKFlag);
  // The grey time is counted from the moment of this death.
  EXPECT_EQ(killer.dwPKTick, clock.tick_ms());
  EXPECT_EQ(killer.nPkPoint, 0);
}

TEST_F(DeathTest, DrainingItemsTakeExperienceAndLevelsFromTheMurderedButNotBelowZero) {
  // More than the 300 the victim has. The loss stops at 0; an unsigned 300 - 500 would wrap round
  // to 4294967096.
  killer.WornEffects.nPKDieLostExp = 500;
  killer.WornEffects.nPKDieLostLevel = 2;
  victim.Ability.Exp = 300;
  victim.SetLastHiter(&killer);
  victim.Die();
  EXPECT_EQ(uint32_t{victim.Ability.Exp}, 0u);
  EXPECT_EQ(victim.Ability.Level, 8);
  // The level went from 10 to 8, so the experience needed for the next one must be set anew to
  // match.
  EXPECT_EQ(uint32_t{victim.Ability.MaxExp}, victim.ExpForLevel(8));
}

// KillPenalty straight, with the switches and amounts of the configuration or of the map.
TEST_F(DeathTest, TheLevelRulesOfAPlayerKill) {
  // Above 65535, the highest level there is, so no gap in levels can lead to the murder rules
  // until this is lowered further down.
  Config.nHumanLevelDiffer = 70000;  // the level gap is tried last
  Config.boKillHumanWinLevel = true;
  Config.boKilledLostLevel = true;
  victim.KillPenalty(&killer);
  EXPECT_EQ(killer.Ability.Level, 11);
  EXPECT_EQ(uint32_t{killer.Ability.MaxExp}, killer.ExpForLevel(11));
  EXPECT_EQ(victim.Ability.Level, 9);
  // A red victim loses twice as much; one without that many levels loses none.
  victim.nPkPoint = 200;
  // The red victim goes from 9 to 7. The killer wins its single level here as well, reaching 12.
  victim.KillPenalty(&killer);
  EXPECT_EQ(victim.Ability.Level, 7);
  // A red victim would lose 2 and has 1, so it keeps it. The killer still wins a level, its gain
  // not depending on the victim's loss.
  victim.Ability.Level = 1;
  victim.KillPenalty(&killer);
  EXPECT_EQ(victim.Ability.Level, 1);
  EXPECT_EQ(killer.Ability.Level, 13);
  // The map's own amount switches its rule on; the sum stops at 65535.
  Config.boKillHumanWinLevel = false;
  // The configured win is off, so the step from 13 to 16 is the map's 3 alone.
  map->boPKWINLEVEL = 1;
  map->nPKWINLEVEL = 3;
  victim.KillPenalty(&killer);
  EXPECT_EQ(killer.Ability.Level, 16);
  // 65534 + 3 would not fit into 16 bits and would wrap round to 1.
  killer.Ability.Level = 65534;
  victim.KillPenalty(&killer);
  EXPECT_EQ(killer.Ability.Level, 65535);
  // Far above the victim, the murder rules apply instead.
  Config.nHumanLevelDiffer = 10;
  killer.Ability.Level = 30;
  victim.Ability.Level = 19;
  victim.KillPenalty(&killer);
  EXPECT_EQ(killer.Ability.Level, 30);
  EXPECT_EQ(killer.nPkPoint, 100);
}

TEST_F(DeathTest, TheExperienceRulesOfAPlayerKill) {
  Config.boKillHumanWinExp = true;
  Config.boKilledLostExp = true;
  // Enough to pay the whole loss: 150000 - 100000 leaves 50000 and the level is untouched.
  victim.Ability.Exp = 150000;
  victim.KillPenalty(&killer);
  EXPECT_EQ(killer.gained, std::vector<uint32_t>{100000});
  EXPECT_EQ(uint32_t{victim.Ability.Exp}, 50000u);
  // Too little experience costs a level: the new level's experience plus the old, less the loss.
  victim.Ability.Exp = 30000;
  victim.KillPenalty(&killer);
  EXPECT_EQ(victim.Ability.Level, 9);
  // Worked out in 64 signed bits, so that the sum can go below zero before it is raised to 0.
  const int64_t expected = std::max<int64_t>(0, int64_t{victim.ExpForLevel(9)} + 30000 - 100000);
  EXPECT_EQ(uint32_t{victim.Ability.Exp}, static_cast<uint32_t>(expected));
  EXPECT_EQ(uint32_t{victim.WAbility.Exp}, uint32_t{victim.Ability.Exp});
  // There is no level left to give up, so the level stays at 0 and the 10 points of experience are
  // simply used up.
  victim.Ability.Level = 0;
  victim.Ability.Exp = 10;
  victim.KillPenalty(&killer);
  EXPECT_EQ(victim.Ability.Level, 0);
  EXPECT_EQ(uint32_t{victim.Ability.Exp}, 0u);
  // Without the win, nothing is lost.
  Config.boKillHumanWinExp = false;
  victim.Ability.Exp = 5;
  victim.KillPenalty(&killer);
  EXPECT_EQ(uint32_t{victim.Ability.Exp}, 5u);
}

TEST_F(DeathTest, WithTheRewardRulesOnAPlayerKillIsPaidInLevelsNotPKPoints) {
  // The map's switch and amount are enough; none of the configuration's reward switches is set
  // here.
  map->boPKWINEXP = 1;
  map->nPKWINEXP = 777;
  victim.SetLastHiter(&killer);
  victim.Die();
  EXPECT_EQ(killer.gained, std::vector<uint32_t>{777});
  EXPECT_EQ(killer.nPkPoint, 0);
}

TEST_F(DeathTest, ADeathOnAGuildFightMapCountsAndScoresBetweenTwoGuilds) {
  guilds.names = {{blue(), "Blue"}, {red(), "Red"}};
  // The victim's guild starts with a score, so the line below can show that the kill adds to the
  // killer's guild and leaves the other's alone.
  guilds.points[blue()] = 300;
  map->boFIGHT3 = 1;
  victim.MyGuild = blue();
  killer.MyGuild = red();
  victim.UseItems[kWeaponSlot] = item(sword, 7);
  victim.SetLastHiter(&killer);
  victim.Die();
  EXPECT_EQ(victim.nFightZoneDieCount, 1);
  EXPECT_EQ(guilds.deaths, (std::vector<std::pair<const TGUild*, const TBaseObject*>>{{blue(), &victim}}));
  ASSERT_EQ(world.sent.size(), 1u);
  EXPECT_EQ(world.sent[0].envir, map);
  EXPECT_EQ(world.sent[0].ident, RM_CRY);
  EXPECT_EQ(world.sent[0].p1, Config.btCryMsgFColor);
  EXPECT_EQ(world.sent[0].p2, Config.btCryMsgBColor);
  // The killer's guild comes first. Its 100 is the score after this kill has been added.
  EXPECT_EQ(world.sent[0].text, "- Red:100  Blue:300");
  // No drops and no PK rules in a fight zone.
  EXPECT_EQ(victim.UseItems[kWeaponSlot].MakeIndex, 7);
  EXPECT_EQ(killer.nPkPoint, 0);

  // A guildless monster only counts its death.
  Mortal* deer = monster_hit_by(&killer);
  deer->Die();
  // The death count belongs to the actor and needs no guild, while the score line is not sent
  // again.
  EXPECT_EQ(deer->nFightZoneDieCount, 1);
  EXPECT_EQ(world.sent.size(), 1u);
}

TEST_F(DeathTest, APlayersDeathIsWrittenToTheGameLogWithItsZonesAndItsKiller) {
  Mortal* wolf = make(RC_MONSTER, "Wolf", 40, 40);
  struct Case {
    TBaseObject* hitter;
    const char* killer_field;
  };
  // The last field tells the kind of killer: a player by its bare name, a monster with # before
  // it, and #### when nobody struck the victim.
  const Case cases[] = {{&killer, "Killer"}, {wolf, "#Wolf"}, {nullptr, "####"}};
  int x = 30;
  for (const Case& c : cases) {
    Mortal* v = make(RC_PLAYOBJECT, "Victim", x, 30);
    if (c.hitter) v->SetLastHiter(c.hitter);
    // Emptied right before the death, so the one line found must come from it.
    ClearLogQueues();
    v->Die();
    const auto log = TakeGameDataLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "19\tfield\t" + std::to_string(x) + "\t30\tVictim\tFZ-0_F3-0\t0\t0\t" + c.killer_field);
    x += 2;
  }
  // A monster's death writes nothing.
  ClearLogQueues();
  monster_hit_by(&killer)->Die();
  EXPECT_TRUE(TakeGameDataLog().empty());
}

TEST_F(DeathTest, AFailingStageIsLoggedAndTheDeathIsStillBroadcast) {
  LogShowExceptionMsg = true;
  // GainExp throws in the first guarded stage, ahead of the drops and the broadcast.
  killer.gain_fails = true;
  Mortal* deer = monster_hit_by(&killer);
  deer->UseItems[kWeaponSlot] = item(sword, 7);
  drain(&killer);
  deer->Die();
  const auto log = TakeMainLog();
  EXPECT_TRUE(logged(log, "[Exception] TBaseObject::Die 1"));
  EXPECT_TRUE(logged(log, "no experience today"));
  // The exception ended its own stage and no other: the death is still broadcast, and the sword
  // still drops.
  EXPECT_EQ(messages_of(drain(&killer), RM_DEATH).size(), 1u);
  EXPECT_EQ(ground_serials(), std::vector<int32_t>{7});
}

TEST_F(DeathTest, AFailingPlugInDeathIsLoggedAndTheDeathRunsAsWithoutIt) {
  LogShowExceptionMsg = true;
  // A throwing hook counts as one that did not take the death over, so the rest of Die runs.
  ActorHooks.ObjectDie = [](TBaseObject*) -> int32_t { throw std::runtime_error("plug-in failed"); };
  Mortal* skeleton = make(RC_MONSTER, "Skeleton", 23, 20);
  skeleton->Master = &killer;
  skeleton->SetLastHiter(&victim);
  const int counted = map->nMonCount;
  drain(&killer);
  skeleton->Die();
  const auto log = TakeMainLog();
  EXPECT_TRUE(logged(log, "[Exception] plug-in an unknown module: ObjectDie: plug-in failed"));
  // The plug-in's exception is caught around the hook call itself and does not reach the guard of
  // a stage of Die.
  EXPECT_FALSE(logged(log, "[Exception] TBaseObject::Die"));
  EXPECT_TRUE(skeleton->Master.empty());
  EXPECT_TRUE(skeleton->LastHiter.empty());  // a slave forgets its hitters first
  EXPECT_EQ(map->nMonCount, counted - 1);     // let go, it is counted off as any monster
  EXPECT_EQ(messages_of(drain(&killer), RM_DEATH).size(), 1u);

  // Without a plug-in the slave lets its master go as well; a hero keeps its master.
  ActorHooks.ObjectDie = nullptr;
  // Neither the dog nor the hero has a hitter, so what happens to the master hangs on the race
  // alone.
  Mortal* dog = make(RC_MONSTER, "Dog", 24, 20);
  dog->Master = &killer;
  Mortal* hero = make(RC_HEROOBJECT, "Hero", 25, 20);
  hero->Master = &killer;
  dog->Die();
  hero->Die();
  EXPECT_TRUE(dog->Master.empty());
  EXPECT_TRUE(hero->Master.is(&killer));
}

TEST_F(DeathTest, TheDeathIsBroadcastTheActorGhostsOffItsCellAndMayRevive) {
  Mortal* deer = monster_hit_by(&killer);
  // A direction other than the default, to be found again as wParam of both the death and the
  // revival message.
  deer->btDirection = 6;
  const int counted = map->nMonCount;
  drain(&killer);
  deer->Die();
  auto seen = messages_of(drain(&killer), RM_DEATH);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Sender, deer->Ident());
  EXPECT_EQ(std::tuple(seen[0].wParam, seen[0].nParam1, seen[0].nParam2, seen[0].nParam3),
            std::tuple(uint16_t{6}, 22, 20, 1));
  EXPECT_EQ(map->nMonCount, counted - 1);
  // This mark is what keeps the map's count from dropping twice for one actor.
  EXPECT_FALSE(deer->counted_on_map);

  deer->Revive();
  EXPECT_FALSE(deer->boDeath);
  seen = messages_of(drain(&killer), RM_ALIVE);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::tuple(seen[0].wParam, seen[0].nParam1, seen[0].nParam2), std::tuple(uint16_t{6}, 22, 20));

  // Moves the clock on, so that the ghost's tick cannot be mistaken for the tick of the death.
  clock.advance(9);
  deer->MakeGhost();
  EXPECT_TRUE(deer->boGhost);
  EXPECT_EQ(deer->dwGhostTick, clock.tick_ms());
  EXPECT_EQ(map->ActorAt(22, 20, false), nullptr);
  // Neither the revival nor the ghosting changed the count: the deer was taken off it once, at its
  // death.
  EXPECT_EQ(map->nMonCount, counted - 1);  // uncounted once
  EXPECT_EQ(messages_of(drain(&killer), RM_DISAPPEAR).size(), 1u);
  drain(deer);
  // A ghost takes no more messages, so this one is dropped when sent and the queue emptied above
  // stays empty.
  deer->SendMsg(&killer, RM_STRUCK, 0, 0, 0, 0, "");
  EXPECT_TRUE(drain(deer).empty());
}

}  // namespace
