// The archers' target rules in town and for a castle, their shot, and the castle's door and
// walls: the cells they block by state, their look by HP, their death and repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "actors/guild_port.h"
#include "creatures/guards.h"
#include "monster_world.h"

namespace {

// Guilds and castles are opaque here: distinct tags stand for them.
int g_tags[5];
// The pointer serves only as an identity: the rules below compare addresses and never read through
// it. Each castle and guild has its own index, so no two compare equal.
TUserCastle* castle_tag(int i) { return reinterpret_cast<TUserCastle*>(&g_tags[i]); }
TGUild* guild_tag(int i) { return reinterpret_cast<TGUild*>(&g_tags[i]); }

// Guilds and castles as a test lays them out: one castle, its owner, its allies, its war.
struct CastleRules : TGuildPort {
  const TUserCastle* castle = nullptr;
  const TGUild* owner = nullptr;
  std::vector<const TGUild*> allies;
  bool war = false;
  // The answer goes one way: only the owner has allies here. Asking whether a friend's guild is
  // allied with the owner gives false.
  bool HasAlly(const TGUild& Guild, const TGUild& Other) const override {
    return &Guild == owner && std::find(allies.begin(), allies.end(), &Other) != allies.end();
  }
  bool IsUnderWar(const TUserCastle& Castle) const override { return war && &Castle == castle; }
  // A castle other than the configured one has no owner, which is told by null.
  const TGUild* CastleOwner(const TUserCastle& Castle) const override { return &Castle == castle ? owner : nullptr; }
};

// Puts one set of castle rules behind the global guild port, so a test changes war, owner or
// allies by writing to rules between two questions. Tags 0 and 1 stand for castles, 2 to 4 for
// guilds, and the references let the tests use them by name.
class Guards : public MonsterWorld {
protected:
  Guards() {
    GameData->ReplaceMonsters({mon_row("Archer", 112), mon_row("Door", 110, 300), mon_row("Wall", 111, 300),
                               mon_row("Hen", 80)});
    SetGuildPort(&rules);
    rules.castle = &castle;
    rules.owner = &owners;
  }
  // The port points at a member of this fixture, so it is cleared before the members are
  // destroyed.
  ~Guards() override { SetGuildPort(nullptr); }

  TArcherGuard* archer(int x, int y) { return monster<TArcherGuard>("Archer", x, y); }

  TUserCastle& castle = *castle_tag(0);
  TUserCastle& other_castle = *castle_tag(1);
  TGUild& owners = *guild_tag(2);
  TGUild& friends = *guild_tag(3);
  TGUild& strangers = *guild_tag(4);
  CastleRules rules;
};

TEST_F(Guards, TownArchersShootFrom200PKPointsTheirAttackersAndNeverGameMasters) {
  TArcherGuard* a = archer(50, 50);
  TestPlayer* p = player(52, 50);
  struct Case {
    const char* what;
    int32_t pk;
    bool attacked, admin, stone;
    bool target;
  } cases[] = {
      {"199 points", 199, false, false, false, false},
      {"200 points", 200, false, false, false, true},
      {"199 points that struck it", 199, true, false, false, true},
      {"a game master", 500, true, true, false, false},
      {"in stone", 500, false, false, true, false},
  };
  // The same player is used for each case, so every field that a case varies is written again and
  // nothing carries over from the case before.
  for (const Case& c : cases) {
    p->nPkPoint = c.pk;
    p->boAdminMode = c.admin;
    p->boStoneMode = c.stone;
    a->LastHiter = c.attacked ? p : nullptr;
    EXPECT_EQ(a->IsProperTarget(p), c.target) << c.what;
  }
  EXPECT_FALSE(a->IsProperTarget(a));
  // One that hunts an archer is a target.
  p->nPkPoint = 0;
  // The last case left the player in stone with 500 points. With points, stone and last hitter all
  // cleared, hunting an archer is the only reason left to be a target.
  p->boStoneMode = 0;
  a->LastHiter.clear();
  TArcherGuard* other = archer(55, 55);
  p->TargetCret = other;
  EXPECT_TRUE(a->IsProperTarget(p));
}

TEST_F(Guards, ACastlesArchersTakeEveryStrangerInWarAndTheOwnersSideOnlyWhenStruck) {
  TArcherGuard* a = archer(50, 50);
  a->Castle = &castle;
  TestPlayer* stranger = player(52, 50, "Stranger");
  stranger->MyGuild = &strangers;
  TestPlayer* member = player(53, 50, "Member");
  member->MyGuild = &owners;
  TestPlayer* ally = player(54, 50, "Ally");
  ally->MyGuild = &friends;
  rules.allies = {&friends};
  TBaseObject* slave = monster("Hen", 55, 50);
  // The slave belongs to the owner's member, so its side is decided through its master.
  slave->Master = member;

  struct Case {
    const char* what;
    bool war;
    TBaseObject* last_hiter;
    bool stranger, member, ally, slave;
  } cases[] = {
      {"peace", false, nullptr, false, false, false, false},
      {"war", true, nullptr, true, false, false, false},
      {"war, the member struck it", true, member, true, true, false, true},
      {"peace, the ally struck it", false, ally, false, false, true, false},
      {"war, the slave struck it", true, slave, true, false, false, true},
  };
  for (const Case& c : cases) {
    rules.war = c.war;
    // Only the striker's own side is opened up. When the member strikes, the member and its slave
    // become targets; when the slave strikes, the slave does but its master does not. The ally's
    // blow in peace exposes the ally alone.
    a->LastHiter = c.last_hiter;
    EXPECT_EQ(a->IsProperTarget(stranger), c.stranger) << c.what;
    EXPECT_EQ(a->IsProperTarget(member), c.member) << c.what;
    EXPECT_EQ(a->IsProperTarget(ally), c.ally) << c.what;
    EXPECT_EQ(a->IsProperTarget(slave), c.slave) << c.what;
  }
  // A unit of the same castle, and any NPC or guard race, is never one.
  rules.war = true;
  TArcherGuard* b = archer(56, 56);
  b->Castle = &castle;
  EXPECT_FALSE(a->IsProperTarget(b));
}

TEST_F(Guards, StrikingACastleUnitMakesTheAttackerATargetOfThatCastleFor120Seconds) {
  TArcherGuard* a = archer(50, 50);
  TArcherGuard* b = archer(60, 60);
  TArcherGuard* elsewhere = archer(70, 70);
  a->Castle = b->Castle = &castle;
  elsewhere->Castle = &other_castle;
  TestPlayer* p = player(52, 50);
  // Only archer a is struck. Archer b learns of it through the mark left on the player, which
  // names the castle; the archer of the other castle sees a mark that is not its own.
  a->OnStruck(p);
  EXPECT_TRUE(b->IsProperTarget(p));
  EXPECT_FALSE(elsewhere->IsProperTarget(p));
  clock.advance(119999);
  EXPECT_TRUE(b->IsProperTarget(p));
  // The limit is exclusive: at 119999 ms the player is still a target, at exactly 120000 no
  // longer.
  clock.advance(1);
  EXPECT_FALSE(b->IsProperTarget(p));
  // The mark itself is gone by now, not merely ignored.
  EXPECT_EQ(p->StruckByCastle, nullptr);
}

TEST_F(Guards, AnArcherShootsTheNearestTargetWithADelayedStruckAndNeverWalks) {
  TArcherGuard* a = archer(50, 50);
  // The far player is made first and stands 6 cells away, the near one 3, so distance and not
  // order of arrival decides.
  TestPlayer* far = player(50, 56, "Far");
  TestPlayer* near = player(53, 50, "Near");
  far->nPkPoint = near->nPkPoint = 300;
  const uint16_t hp = near->WAbility.HP;
  turn(a);
  EXPECT_EQ(a->TargetCret.get(), near);
  EXPECT_LT(near->WAbility.HP, hp);
  EXPECT_TRUE(near->LastHiter.is(a));
  EXPECT_EQ(a->btDirection, 2);  // toward the east
  EXPECT_EQ(a->nCurrX, 50);
  EXPECT_EQ(a->nCurrY, 50);
  const auto seen = drain(near);
  EXPECT_EQ(of(seen, RM_FLYAXE).size(), 1u);
  // Without a target it turns back home.
  near->nPkPoint = far->nPkPoint = 0;
  // The constructor leaves -1 as the home direction. A 3 differs from the 2 left by the shot, so
  // the turn back can be seen.
  a->nHomeDirection = 3;
  turn(a, 2000);
  EXPECT_EQ(a->TargetCret.get(), nullptr);
  EXPECT_EQ(a->btDirection, 3);
}

// --- The door ---

class Doors : public Guards {
protected:
  TCastleDoor* door_at(int x, int y) { return monster<TCastleDoor>("Door", x, y); }
  // Which of the door's nine cells around (x, y) are closed, in the door's order.
  std::vector<bool> closed_cells(int x, int y) {
    // Offsets from the door's own cell. The order is part of the check, since the expected lists
    // below are matched by position: entries 2, 3 and 4, counted from 0, are the leaves.
    static constexpr int cells[9][2] = {{0, 0}, {0, -1}, {0, -2}, {1, -1}, {1, -2}, {-1, 0}, {-2, 0}, {-1, -1}, {-1, 1}};
    std::vector<bool> out;
    for (const auto& c : cells) out.push_back(!field->CellNotClosed(x + c[0], y + c[1]));
    return out;
  }
};

TEST_F(Doors, ADoorBlocksItsCellsByState) {
  TCastleDoor* door = door_at(50, 50);
  const std::vector<bool> all(9, true), none(9, false);
  // The leaves: (x, y-2), (x+1, y-1), (x+1, y-2), the 3rd, 4th and 5th cells.
  const std::vector<bool> leaves = {false, false, true, true, true, false, false, false, false};
  door->Close();
  EXPECT_EQ(closed_cells(50, 50), all);
  EXPECT_FALSE(door->boOpened);
  door->Open();
  // For a door at (50, 50) the cells (50, 48), (51, 49) and (51, 48) stay shut while the passage
  // opens.
  EXPECT_EQ(closed_cells(50, 50), leaves);
  EXPECT_TRUE(door->boOpened);
  // An open door is in stone mode, and direction 7 is its open look; the looks for its HP stages
  // stay below that.
  EXPECT_TRUE(door->boStoneMode);
  EXPECT_EQ(door->btDirection, 7);
  EXPECT_FALSE(door->boObstacle);
  door->Close();
  EXPECT_EQ(closed_cells(50, 50), all);
  EXPECT_TRUE(door->boObstacle);
  door->WAbility.HP = 0;
  door->Die();
  // Death frees the leaves too, unlike opening, which keeps them shut.
  EXPECT_EQ(closed_cells(50, 50), none);
  // A destroyed door neither opens nor closes.
  door->Open();
  door->Close();
  EXPECT_EQ(closed_cells(50, 50), none);
  EXPECT_FALSE(door->boOpened);
}

TEST_F(Doors, ADoorAtTheMapsEdgeSetsOnlyItsCellsOnTheMap) {
  // Of the cells of a door at (0, 1) only (0, 1), (0, 0) and the leaf (1, 0) lie on the map.
  TCastleDoor* door = door_at(0, 1);
  door->Close();
  EXPECT_FALSE(field->CellNotClosed(0, 1));
  EXPECT_FALSE(field->CellNotClosed(0, 0));
  EXPECT_FALSE(field->CellNotClosed(1, 0));
  // This cell is on the map but is not one of the nine, so closing must leave it alone.
  EXPECT_TRUE(field->CellNotClosed(1, 1));
  door->Open();
  EXPECT_TRUE(field->CellNotClosed(0, 1));
  EXPECT_TRUE(field->CellNotClosed(0, 0));
  EXPECT_FALSE(field->CellNotClosed(1, 0));
}

TEST_F(Doors, TheLookStageFollowsTheShareOfHP) {
  TCastleDoor* door = door_at(50, 50);
  struct Case {
    uint16_t hp, max;
    // A full door is at stage 0, two thirds give 1 and one third gives 2. With 10 of 300 left the
    // stage is 0 again, not 3, and a maximum of 0 gives 0 as well.
    int32_t closed_stage, refreshed;
  } cases[] = {{300, 300, 0, 0}, {100, 300, 2, 2}, {200, 300, 1, 1}, {10, 300, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    door->WAbility.HP = c.hp;
    door->WAbility.MaxHP = c.max;
    EXPECT_EQ(door->ClosedStage(), c.closed_stage) << c.hp << "/" << c.max;
    door->RefreshStatus();
    EXPECT_EQ(door->btDirection, c.refreshed) << c.hp << "/" << c.max;
  }
  // The loop ended with 0 of 0, so a third is set again; closing then has to send stage 2 to those
  // nearby.
  door->WAbility.HP = 100;
  door->WAbility.MaxHP = 300;
  // The watcher stands next to the door, on a cell that the door does not close.
  TestPlayer* watcher = player(51, 51);
  door->Close();
  const auto seen = drain(watcher);
  const auto closes = of(seen, RM_GOUNDER);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0]->wParam, 2);
}

TEST_F(Doors, ADestroyedCastleDoorNeverBecomesAGhostAndAStandingOneNeverRegenerates) {
  TCastleDoor* door = door_at(50, 50);
  door->Castle = &castle;
  door->WAbility.HP = 100;
  // Twenty seconds at 100 of 300 HP leave plenty of room to heal, so an unchanged 100 means that
  // none took place.
  for (int i = 0; i < 20; ++i) turn(door, 1000);
  EXPECT_EQ(door->WAbility.HP, 100);
  door->WAbility.HP = 0;
  door->Die();
  // Ten minutes dead, and because the door belongs to a castle the body stays for a later repair.
  for (int i = 0; i < 10; ++i) turn(door, 60000);
  EXPECT_TRUE(door->boDeath);
  EXPECT_FALSE(door->boGhost);
}

// --- The wall ---

TEST_F(Guards, ADestroyedWallOpensItsCellAndARepairedOneClosesIt) {
  auto* wall = monster<TWallStructure>("Wall", 40, 40);
  EXPECT_EQ(wall->btDirection, 0);
  turn(wall);
  EXPECT_FALSE(field->CellNotClosed(40, 40));
  EXPECT_TRUE(wall->boCellClosed);
  wall->WAbility.HP = 100;  // a third
  turn(wall);
  EXPECT_EQ(wall->btDirection, 2);
  wall->WAbility.HP = 0;
  wall->Die();
  // The cell is opened by the turn after the death. Look 4 belongs to a destroyed wall; a standing
  // one gets no further than 3.
  turn(wall);
  EXPECT_TRUE(field->CellNotClosed(40, 40));
  EXPECT_EQ(wall->btDirection, 4);
  // The castle repairs it: alive again at full HP, the next turn closes the cell.
  wall->Revive();
  wall->WAbility.HP = wall->WAbility.MaxHP;
  // The look is renewed at once, but the cell stays open until the wall's next turn.
  wall->RefreshStatus();
  EXPECT_EQ(wall->btDirection, 0);
  turn(wall);
  EXPECT_FALSE(field->CellNotClosed(40, 40));
  EXPECT_EQ(wall->Stage(), 0);
}

TEST_F(Guards, AWallWithoutMaximumHPCountsAShareOfNone) {
  auto* wall = monster<TWallStructure>("Wall", 40, 40);
  wall->WAbility.MaxHP = 0;
  wall->WAbility.HP = 5;
  // There is no share to work out with a maximum of 0, so it counts as nothing left: stage 3. The
  // wall still stands, so its look is 3 and not 4, whereas a door with no maximum shows 0.
  EXPECT_EQ(wall->Stage(), 3);
  wall->RefreshStatus();
  EXPECT_EQ(wall->btDirection, 3);
}

}  // namespace
