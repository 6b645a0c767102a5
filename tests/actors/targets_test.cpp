// Who may attack whom and who counts as a friend: the attack modes, a slave's quarrels, the PK
// protections and the first seconds on a map, the safe areas, the grey name of an attacker, and
// a creature's nearest target and idle wandering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"

namespace {

// Who stands opposite a player in the attack-mode and friend tables.
enum class Kind {
  Self, Npc, Monster, Player, Spouse, Apprentice, MasterOfMe, MastersMaster, GroupMate, GuildMate, Ally, Red, Admin, Stone
};

class TargetTest : public CombatTest {
protected:
  TargetTest() { ally(mine, allied); }

  // The player "Me" of the guild mine, facing the tables' candidates.
  Fighter* make_me() {
    auto* me = spawn<Fighter>(map, 50, 50, "Me");
    join(me, mine);
    return me;
  }

  // A new candidate of the kind beside the player, with its relation to the player; the
  // player's own relations are those of this candidate alone.
  TBaseObject* opposite(Fighter* me, Kind kind) {
    me->spouse = nullptr;
    me->is_master = false;
    me->master_list.clear();
    me->group.clear();
    if (kind == Kind::Self) return me;
    if (kind == Kind::Npc) {
      auto* npc = spawn<Beast>(map, 51, 50, "Npc");
      npc->btRaceServer = RC_NPC;
      return npc;
    }
    if (kind == Kind::Monster) return spawn<Beast>(map, 51, 50, "Deer");
    // Each candidate has its own name: the guild rules go by name.
    const std::string n = std::to_string(++made_);
    auto* other = spawn<Fighter>(map, 51, 50, "Other" + n);
    switch (kind) {
      case Kind::Spouse: me->spouse = other; break;
      case Kind::Apprentice:
        me->is_master = true;
        me->master_list.push_back(other);
        break;
      case Kind::MasterOfMe:
        other->is_master = true;
        other->master_list.push_back(me);
        break;
      case Kind::MastersMaster:
        // The player is a master with an apprentice, and another master lists it.
        me->is_master = true;
        me->master_list.push_back(spawn<Fighter>(map, 52, 50, "Pupil" + n));
        other->is_master = true;
        other->master_list.push_back(me);
        break;
      case Kind::GroupMate: me->group.push_back(other); break;
      case Kind::GuildMate: join(other, mine); break;
      case Kind::Ally: join(other, allied); break;
      case Kind::Red: other->nPkPoint = 200; break;
      case Kind::Admin: other->boAdminMode = 1; break;
      case Kind::Stone: other->boStoneMode = 1; break;
      default: break;
    }
    return other;
  }

  TGUild mine, allied;

private:
  int made_ = 0;
};

TEST_F(TargetTest, APlayerAttacksByItsAttackMode) {
  struct Case {
    uint8_t mode;
    Kind kind;
    bool non_pk_server;
    bool war_area;  // the attacker's guild-war flag, which lets allies off in mode 5
    bool attacks;
  };
  const Case cases[] = {
      {0, Kind::Npc, false, false, false},       {0, Kind::Monster, false, false, true},
      {0, Kind::Player, false, false, true},     {0, Kind::Spouse, false, false, true},
      {0, Kind::GuildMate, false, false, true},  {0, Kind::Npc, true, false, true},
      {1, Kind::Npc, false, false, false},       {1, Kind::Monster, false, false, true},
      {1, Kind::Player, false, false, false},    {1, Kind::Player, true, false, false},
      {2, Kind::Spouse, false, false, false},    {2, Kind::Player, false, false, true},
      {2, Kind::Npc, false, false, true},        {2, Kind::Spouse, true, false, false},
      {3, Kind::Apprentice, false, false, false}, {3, Kind::MasterOfMe, false, false, false},
      {3, Kind::Player, false, false, true},     {3, Kind::Npc, false, false, true},
      {4, Kind::GroupMate, false, false, false}, {4, Kind::Npc, false, false, false},
      {4, Kind::Player, false, false, true},     {4, Kind::GroupMate, true, false, true},
      {5, Kind::GuildMate, false, false, false}, {5, Kind::Ally, false, true, false},
      {5, Kind::Ally, false, false, true},       {5, Kind::Npc, false, false, false},
      {5, Kind::GuildMate, true, false, true},   {6, Kind::Player, false, false, false},
      {6, Kind::Red, false, false, true},        {6, Kind::Monster, false, false, true},
      {6, Kind::Npc, false, false, false},       {6, Kind::Player, true, false, true},
      {7, Kind::Monster, false, false, false},   {7, Kind::Player, true, false, false},
      {0, Kind::Admin, true, false, false},      {0, Kind::Stone, false, false, false},
  };
  Fighter* me = make_me();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " kind " << int(c.kind) << " NonPKServer "
                                      << c.non_pk_server);
    Config.boNonPKServer = c.non_pk_server;
    me->btAttatckMode = c.mode;
    me->boGuildWarArea = c.war_area;
    TBaseObject* target = opposite(me, c.kind);
    EXPECT_EQ(me->IsAttackTarget(target), c.attacks);
  }
}

TEST_F(TargetTest, NobodyAttacksNobodyOrItself) {
  auto* me = spawn<Fighter>(map, 50, 50, "Me");
  auto* beast = spawn<Beast>(map, 52, 50, "Deer");
  auto* guard = spawn<Beast>(map, 54, 50, "Guard");
  guard->btRaceServer = RC_GUARD;
  for (TBaseObject* a : {static_cast<TBaseObject*>(me), static_cast<TBaseObject*>(beast), static_cast<TBaseObject*>(guard)}) {
    EXPECT_FALSE(a->IsAttackTarget(a));
    EXPECT_FALSE(a->IsAttackTarget(nullptr));
  }
  // A non-player below the monsters attacks anything; a red player attacks white ones in mode 6.
  EXPECT_TRUE(guard->IsAttackTarget(me));
  EXPECT_TRUE(guard->IsAttackTarget(beast));
  auto* white = spawn<Fighter>(map, 56, 50, "White");
  me->nPkPoint = 250;
  me->btAttatckMode = 6;
  EXPECT_TRUE(me->IsAttackTarget(white));
  white->nPkPoint = 200;
  EXPECT_FALSE(me->IsAttackTarget(white));
}

TEST_F(TargetTest, AMonsterAttacksPlayersAndSlavesAndInCrazyModeAnything) {
  auto* wolf = spawn<Beast>(map, 50, 50, "Wolf");
  auto* player = spawn<Fighter>(map, 51, 50, "P");
  auto* deer = spawn<Beast>(map, 52, 50, "Deer");
  auto* pet = spawn<Beast>(map, 53, 50, "Pet");
  pet->Master = player;
  EXPECT_TRUE(wolf->IsAttackTarget(player));
  EXPECT_TRUE(wolf->IsAttackTarget(pet));
  EXPECT_FALSE(wolf->IsAttackTarget(deer));
  wolf->boCrazyMode = 1;
  EXPECT_TRUE(wolf->IsAttackTarget(deer));
  EXPECT_TRUE(wolf->boCrazyMode);  // only a slave's crazy mode ends
}

TEST_F(TargetTest, ASlaveTakesUpItsMastersQuarrelsAndSparesItsOwnSide) {
  auto* master = spawn<Fighter>(map, 50, 50, "Master");
  auto* slave = spawn<Beast>(map, 51, 50, "Skeleton");
  slave->Master = master;
  auto* brother = spawn<Beast>(map, 52, 50, "Brother");
  brother->Master = master;
  auto* stranger = spawn<Beast>(map, 53, 50, "Stranger");
  auto* hitter = spawn<Beast>(map, 54, 50, "Hitter");
  auto* hunter = spawn<Beast>(map, 55, 50, "Hunter");
  auto* enemy = spawn<Fighter>(map, 56, 50, "Enemy");
  auto* enemy_pet = spawn<Beast>(map, 57, 50, "EnemyPet");
  enemy_pet->Master = enemy;
  auto* bully = spawn<Beast>(map, 58, 50, "Bully");

  master->LastHiter = hitter;
  hunter->TargetCret = master;
  bully->TargetCret = brother;
  master->TargetCret = enemy;
  EXPECT_TRUE(slave->IsAttackTarget(hitter));     // the master was hit by it
  EXPECT_TRUE(slave->IsAttackTarget(hunter));     // it attacks the master
  EXPECT_TRUE(slave->IsAttackTarget(bully));      // it attacks a slave of the master
  EXPECT_TRUE(slave->IsAttackTarget(enemy));      // the master attacks it
  EXPECT_TRUE(slave->IsAttackTarget(enemy_pet));  // its master is the master's target
  EXPECT_FALSE(slave->IsAttackTarget(stranger));
  EXPECT_FALSE(slave->IsAttackTarget(brother));

  stranger->TargetCret = slave;
  EXPECT_TRUE(slave->IsAttackTarget(stranger));  // a monster after the slave itself
  hitter->boWalkLock = 1;
  EXPECT_FALSE(slave->IsAttackTarget(hitter));
  master->boSlaveRelax = 1;
  EXPECT_FALSE(slave->IsAttackTarget(hunter));
  master->boSlaveRelax = 0;
  map->boSAFE = 1;  // the enemy player now stands in a safe area
  EXPECT_FALSE(slave->IsAttackTarget(enemy));
  map->boSAFE = 0;

  // In crazy mode every target is valid; asking ends a slave's crazy mode.
  slave->boCrazyMode = 1;
  EXPECT_TRUE(slave->IsAttackTarget(brother));
  EXPECT_FALSE(slave->boCrazyMode);
  EXPECT_FALSE(slave->IsAttackTarget(brother));
}

TEST_F(TargetTest, TwoPlayersJustArrivedOnAMapCannotFightUntil3000ms) {
  auto* a = spawn<Fighter>(map, 50, 50, "A");
  auto* b = spawn<Fighter>(map, 51, 50, "B");
  EXPECT_TRUE(a->IsProperTarget(b));
  a->dwMapMoveTick = b->dwMapMoveTick = GetTickCount();
  EXPECT_FALSE(a->IsProperTarget(b));
  EXPECT_FALSE(b->IsProperTarget(a));
  clock.advance(2999);
  EXPECT_FALSE(a->IsProperTarget(b));
  clock.advance(1);
  EXPECT_TRUE(a->IsProperTarget(b));
  EXPECT_TRUE(b->IsProperTarget(a));
  // Either side's arrival protects both.
  b->dwMapMoveTick = GetTickCount();
  EXPECT_FALSE(a->IsProperTarget(b));
  EXPECT_FALSE(b->IsProperTarget(a));
}

TEST_F(TargetTest, PKProtectKeepsLevel30AndWhiteLevel8Apart) {
  auto* strong = spawn<Fighter>(map, 50, 50, "Strong");
  auto* weak = spawn<Fighter>(map, 51, 50, "Weak");
  strong->WAbility.Level = 30;
  weak->WAbility.Level = 8;
  EXPECT_TRUE(strong->IsProtectTarget(weak));
  Config.boPKProtect = true;
  EXPECT_FALSE(strong->IsProtectTarget(weak));
  EXPECT_FALSE(weak->IsProtectTarget(strong));
  EXPECT_FALSE(strong->IsProperTarget(weak));
  // A grey name loses the protection of the low level.
  weak->boPKFlag = 1;
  EXPECT_TRUE(strong->IsProtectTarget(weak));
  // A target in an area with its own rules answers at once by the safe areas alone.
  weak->boPKFlag = 0;
  weak->btAreaMode = 4;
  EXPECT_TRUE(strong->IsProtectTarget(weak));
  EXPECT_TRUE(strong->IsProtectTarget(nullptr));
}

TEST_F(TargetTest, RedNamesAndLowLevelsAreKeptApartWithoutPKProtect) {
  struct Case {
    int attacker_level, attacker_pk, target_level, target_pk;
    bool allowed;
  };
  const Case cases[] = {
      {30, 200, 8, 0, false},   // a red name above the level on a white one below it
      {30, 200, 10, 0, false},  // the level itself counts as below
      {30, 200, 11, 0, true},
      {30, 200, 8, 200, true},  // a red one below is fair game
      {8, 0, 30, 200, false},   // a white one at or below the level on a red one above it
      {8, 0, 30, 0, true},
      {11, 0, 30, 200, true},
  };
  auto* a = spawn<Fighter>(map, 50, 50, "A");
  auto* b = spawn<Fighter>(map, 51, 50, "B");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.attacker_level << "/" << c.attacker_pk << " on " << c.target_level << "/"
                                      << c.target_pk);
    a->WAbility.Level = static_cast<uint16_t>(c.attacker_level);
    a->nPkPoint = c.attacker_pk;
    b->WAbility.Level = static_cast<uint16_t>(c.target_level);
    b->nPkPoint = c.target_pk;
    EXPECT_EQ(a->IsProtectTarget(b), c.allowed);
  }
}

TEST_F(TargetTest, NobodyFightsInASafeArea) {
  auto* a = spawn<Fighter>(map, 50, 50, "A");
  auto* b = spawn<Fighter>(map, 51, 50, "B");
  engine.start_points.push_back({"field", 45, 50, 0, 0});
  EXPECT_FALSE(a->IsProtectTarget(b));  // both within 10 cells of the start point
  move(a, 40, 50);
  move(b, 61, 50);
  EXPECT_FALSE(a->IsProtectTarget(b));  // the attacker still is
  move(a, 34, 50);
  EXPECT_TRUE(a->IsProtectTarget(b));
}

TEST_F(TargetTest, SafeAreasAreTheSafeMapTheRedHomeAndTheStartPoints) {
  auto* home = add_map("3", 1000, 1000);
  auto* actor = spawn<Beast>(home, 855, 684, "A");
  EXPECT_TRUE(actor->IsInSafeArea());  // 10 cells from the red home on both axes
  move(actor, 856, 684);
  EXPECT_FALSE(actor->IsInSafeArea());
  engine.start_points.push_back({"3", 866, 684, 0, 0});
  EXPECT_TRUE(actor->IsInSafeArea());
  engine.start_points.push_back({"other", 856, 684, 0, 0});
  EXPECT_FALSE(actor->IsSafeAreaAt(home, 100, 100));
  EXPECT_TRUE(actor->IsSafeAreaAt(home, 845, 674));
  home->boSAFE = 1;
  EXPECT_TRUE(actor->IsSafeAreaAt(home, 100, 100));
  EXPECT_TRUE(actor->IsInSafeArea());

  Beast lost;
  EXPECT_TRUE(lost.IsInSafeArea());
  EXPECT_TRUE(lost.IsSafeAreaAt(map, 1, 1));
}

TEST_F(TargetTest, APlayerOnOthersSlavesAndItsOwn) {
  auto* me = spawn<Fighter>(map, 50, 50, "Me");
  auto* pet = spawn<Beast>(map, 51, 50, "Pet");
  pet->Master = me;
  auto* hero = spawn<Beast>(map, 52, 50, "Hero");
  hero->btRaceServer = RC_HEROOBJECT;
  hero->Master = me;
  me->hero = hero;
  EXPECT_TRUE(me->IsProperTarget(pet));   // attack mode 0
  EXPECT_FALSE(me->IsProperTarget(hero));  // never its own hero
  me->btAttatckMode = 4;
  EXPECT_FALSE(me->IsProperTarget(pet));

  // Another player's slave is attacked as that player would be, outside the safe areas.
  auto* other = spawn<Fighter>(map, 60, 50, "Other");
  auto* other_pet = spawn<Beast>(map, 61, 50, "OtherPet");
  other_pet->Master = other;
  me->group.push_back(other);
  EXPECT_FALSE(me->IsProperTarget(other_pet));
  me->btAttatckMode = 0;
  EXPECT_TRUE(me->IsProperTarget(other_pet));
  engine.start_points.push_back({"field", 65, 50, 0, 0});
  EXPECT_FALSE(me->IsProperTarget(other_pet));
}

TEST_F(TargetTest, APlayersFriendsByItsAttackMode) {
  struct Case {
    uint8_t mode;
    Kind kind;
    bool war_area;  // the actor's guild-war flag
    bool red;       // the actor's own PK colour
    bool is_friend;
  };
  const Case cases[] = {
      // Modes 0 and 1 spare every player, and every player is a friend.
      {0, Kind::Self, false, false, true},     {0, Kind::Player, false, false, true},
      {0, Kind::Red, false, false, true},      {0, Kind::Monster, false, false, false},
      {1, Kind::Player, false, false, true},   {1, Kind::Red, false, true, true},
      {2, Kind::Self, false, false, true},     {2, Kind::Spouse, false, false, true},
      {2, Kind::Player, false, false, false},
      // A master's apprentices, an apprentice's master; not a master's own master.
      {3, Kind::Self, false, false, true},     {3, Kind::Apprentice, false, false, true},
      {3, Kind::MasterOfMe, false, false, true}, {3, Kind::MastersMaster, false, false, false},
      {3, Kind::Player, false, false, false},
      {4, Kind::Self, false, false, true},     {4, Kind::GroupMate, false, false, true},
      {4, Kind::Player, false, false, false},
      // Allies only while the actor's guild is at war.
      {5, Kind::Self, false, false, true},     {5, Kind::GuildMate, false, false, true},
      {5, Kind::Ally, true, false, true},      {5, Kind::Ally, false, false, false},
      {5, Kind::Player, true, false, false},
      // The PK mode befriends the players of the actor's own colour, whom its attacks spare.
      {6, Kind::Self, false, true, true},      {6, Kind::Player, false, false, true},
      {6, Kind::Red, false, false, false},     {6, Kind::Red, false, true, true},
      {6, Kind::Player, false, true, false},
      {7, Kind::Self, false, false, false},    {7, Kind::Player, false, false, false},
  };
  Fighter* me = make_me();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " kind " << int(c.kind));
    me->btAttatckMode = c.mode;
    me->boGuildWarArea = c.war_area;
    me->nPkPoint = c.red ? 200 : 0;
    TBaseObject* candidate = opposite(me, c.kind);
    EXPECT_EQ(me->IsProperFriend(candidate), c.is_friend);
  }
}

TEST_F(TargetTest, SlavesAndHeroesAreFriendsThroughTheirMasters) {
  auto* me = spawn<Fighter>(map, 50, 50, "Me");
  auto* mate = spawn<Fighter>(map, 51, 50, "Mate");
  auto* pet = spawn<Beast>(map, 52, 50, "Pet");
  pet->Master = me;
  auto* mate_pet = spawn<Beast>(map, 53, 50, "MatePet");
  mate_pet->Master = mate;
  auto* wild = spawn<Beast>(map, 54, 50, "Wild");
  auto* guard = spawn<Beast>(map, 55, 50, "Guard");
  guard->btRaceServer = RC_GUARD;

  // A player's own slave in any mode; another's as its master is judged.
  me->btAttatckMode = 2;
  EXPECT_TRUE(me->IsProperFriend(pet));
  EXPECT_FALSE(me->IsProperFriend(mate_pet));
  EXPECT_FALSE(me->IsProperFriend(wild));
  me->spouse = mate;
  EXPECT_TRUE(me->IsProperFriend(mate_pet));
  me->btAttatckMode = 7;
  EXPECT_TRUE(me->IsProperFriend(pet));

  // Monsters befriend wild monsters; the lower non-players everybody.
  EXPECT_FALSE(wild->IsProperFriend(guard));
  EXPECT_TRUE(pet->IsProperFriend(wild));
  EXPECT_FALSE(wild->IsProperFriend(pet));
  EXPECT_FALSE(wild->IsProperFriend(me));
  EXPECT_TRUE(guard->IsProperFriend(me));
  EXPECT_TRUE(guard->IsProperFriend(wild));

  // A hero with a master befriends the master, and players and slaves by its own attack mode.
  auto* hero = spawn<Beast>(map, 56, 50, "Hero");
  hero->btRaceServer = RC_HEROOBJECT;
  hero->btAttatckMode = 6;
  EXPECT_TRUE(hero->IsProperFriend(wild));
  EXPECT_FALSE(hero->IsProperFriend(me));
  hero->Master = me;
  EXPECT_TRUE(hero->IsProperFriend(me));
  EXPECT_FALSE(hero->IsProperFriend(wild));
  EXPECT_TRUE(hero->IsProperFriend(mate));
  EXPECT_TRUE(hero->IsProperFriend(mate_pet));
  mate->nPkPoint = 200;
  EXPECT_FALSE(hero->IsProperFriend(mate));
  EXPECT_FALSE(hero->IsProperFriend(mate_pet));
  EXPECT_TRUE(hero->IsProperFriend(me));
}

TEST_F(TargetTest, AnAttackOnAnInnocentGivesTheAttackerAGreyName) {
  struct Case {
    const char* what;
    int victim_pk, attacker_pk;
    bool victim_flag;
    uint8_t fight, fight3;
    bool marks;
  };
  const Case cases[] = {
      {"two white names", 0, 0, false, 0, 0, true},
      {"a red victim", 200, 0, false, 0, 0, false},
      {"a red attacker", 0, 200, false, 0, 0, false},
      {"a grey victim", 0, 0, true, 0, 0, false},
      {"a fight zone", 0, 0, false, 1, 0, false},
      {"the third fight zone", 0, 0, false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* arena = add_map(std::string("arena-") + c.what);
    arena->boFIGHT = c.fight;
    arena->boFIGHT3 = c.fight3;
    auto* victim = spawn<Fighter>(arena, 10, 10, "Victim");
    auto* attacker = spawn<Fighter>(arena, 11, 10, "Attacker");
    victim->nPkPoint = c.victim_pk;
    attacker->nPkPoint = c.attacker_pk;
    victim->boPKFlag = c.victim_flag;
    clock.advance(10);
    victim->MarkPKAttacker(attacker);
    EXPECT_EQ(attacker->boPKFlag != 0, c.marks);
    EXPECT_EQ(attacker->dwPKTick, c.marks ? GetTickCount() : 0);
    EXPECT_EQ(taken_of(victim, RM_CHANGENAMECOLOR).size(), c.marks ? 1u : 0u);
  }
}

TEST_F(TargetTest, AGreyNameIsRenewedWithoutANewColour) {
  auto* victim = spawn<Fighter>(map, 10, 10, "Victim");
  auto* attacker = spawn<Fighter>(map, 11, 10, "Attacker");
  attacker->boPKFlag = 1;
  victim->MarkPKAttacker(attacker);
  EXPECT_EQ(attacker->dwPKTick, GetTickCount());
  EXPECT_TRUE(taken_of(victim, RM_CHANGENAMECOLOR).empty());
}

TEST_F(TargetTest, TheNearestProperTargetInViewIsPicked) {
  auto* wolf = spawn<Beast>(map, 50, 50, "Wolf");
  wolf->nViewRange = 8;
  auto* far = spawn<Fighter>(map, 54, 50, "Far");
  auto* tie = spawn<Fighter>(map, 50, 46, "Tie");
  auto* hidden = spawn<Fighter>(map, 51, 50, "Hidden");
  hidden->boTransparent = 1;
  auto* deer = spawn<Beast>(map, 50, 51, "Deer");  // not a target of a monster
  auto* dead = spawn<Fighter>(map, 49, 50, "Dead");
  dead->boDeath = 1;
  wolf->SearchViewRange();

  wolf->PickNearestTarget();
  // Far and Tie stand 4 cells away: the first found wins.
  const TBaseObject* picked = wolf->TargetCret.get();
  ASSERT_TRUE(picked == far || picked == tie);
  EXPECT_NE(picked, deer);
  wolf->boCoolEye = 1;
  wolf->PickNearestTarget();
  EXPECT_EQ(wolf->TargetCret.get(), hidden);
  wolf->boCoolEye = 0;
  wolf->DelTargetCreat();
  wolf->PickNearestTargetAny();
  EXPECT_EQ(wolf->TargetCret.get(), hidden);
  EXPECT_EQ(wolf->dwTargetFocusTick, GetTickCount());
}

TEST_F(TargetTest, NobodyInViewLeavesTheTargetAlone) {
  auto* wolf = spawn<Beast>(map, 50, 50, "Wolf");
  wolf->SearchViewRange();
  wolf->PickNearestTarget();
  EXPECT_EQ(wolf->TargetCret.get(), nullptr);
}

TEST_F(TargetTest, AWandererTurnsOrStepsOnceInTwentyCalls) {
  auto* deer = spawn<Beast>(map, 50, 50, "Deer");
  deer->btDirection = 2;
  random.values = {1};  // not this time
  deer->Wander();
  EXPECT_EQ(deer->nCurrX, 50);
  EXPECT_TRUE(drain(deer).empty());
  random.values = {0, 1};  // a step in its direction
  deer->Wander();
  EXPECT_EQ(deer->nCurrX, 51);
  EXPECT_EQ(deer->nCurrY, 50);
  random.values = {0, 0, 6};  // a turn to the west
  deer->Wander();
  EXPECT_EQ(deer->btDirection, 6);
  EXPECT_EQ(deer->nCurrX, 51);
}

}  // namespace
