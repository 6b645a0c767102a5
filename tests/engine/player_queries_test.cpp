// The world engine's answers about its players: by name, account and identity through the
// registry's indexes, and the count of the players near a point through the map's cells, each
// the answer of a walk over every listed player.
#include <random>

#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "engine/user_engine.h"
#include "links/link_world.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

// The tests put players straight into the engine's list and then ask the engine about them. They
// fix which player wins when several share a name or an account, which flags hide or keep one, and
// that the answers follow the list as it is reordered or edited. The last test fills a map from a
// seeded generator and checks the range count against a plain walk over the same list.
class PlayerQueriesTest : public ActorTest {
protected:
  // The list key and the player's own name get the same text, while the account is held on the
  // player alone. The engine frees the players still listed when it is destroyed, so a test that
  // takes one out of the list has to delete it itself.
  TPlayObject* add(const std::string& name, const std::string& account) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    p->sAccount = account;
    engine.PlayObjectList.AddObject(name, p);
    return p;
  }
  TUserEngine engine;
};

TEST_F(PlayerQueriesTest, GetPlayObjectFindsTheFirstLivePlayerByNameInAnyCase) {
  TPlayObject* bob = add("Bob", "acc1");
  add("bob", "acc2");
  // Both names match when case is ignored, so list order decides, and Bob was added first.
  EXPECT_EQ(engine.GetPlayObject("BOB"), bob);
  EXPECT_EQ(engine.GetPlayObject("Nobody"), nullptr);
  bob->boGhost = 1;  // still listed, but gone
  // The second bob is alive, yet the answer is null: the first entry of the name decides, and a
  // ghost there is not passed over for a later namesake.
  EXPECT_EQ(engine.GetPlayObject("bob"), nullptr);
}

TEST_F(PlayerQueriesTest, AHiddenAdministratorIsNotFoundByName) {
  struct Case {
    bool locked, observer, admin;
    bool found;
  };
  // The first row sets all three flags and is the one hidden case. The next three rows each clear
  // a single flag, which shows that no pair of them is enough to hide the player.
  const Case cases[] = {{true, true, true, false},  {false, true, true, true}, {true, false, true, true},
                        {true, true, false, true},  {false, false, false, true}};
  for (const Case& c : cases) {
    // A new engine for each row leaves one Gm in the list; in a shared engine the player of an
    // earlier row would answer for the later ones.
    TUserEngine local;
    auto* p = new TPlayObject;
    p->sCharName = "Gm";
    p->boStorageLocked = c.locked;
    p->boObserverMode = c.observer;
    p->boAdminMode = c.admin;
    local.PlayObjectList.AddObject("Gm", p);
    EXPECT_EQ(local.GetPlayObject("Gm") != nullptr, c.found) << c.locked << c.observer << c.admin;
  }
}

TEST_F(PlayerQueriesTest, IsPlayerAnswersOnlyForListedPlayers) {
  TPlayObject* bob = add("Bob", "a");
  TPlayObject stranger;
  TAnimalObject monster;
  EXPECT_EQ(engine.IsPlayer(bob), bob);
  // The stranger is a real player object, so the null comes from its absence from the list and not
  // from its type.
  EXPECT_EQ(engine.IsPlayer(&stranger), nullptr);
  EXPECT_EQ(engine.IsPlayer(&monster), nullptr);
  EXPECT_EQ(engine.IsPlayer(nullptr), nullptr);
}

TEST_F(PlayerQueriesTest, AccountAndNameMustBothMatch) {
  add("Bob", "one");
  TPlayObject* second = add("Bob", "two");
  TPlayObject* ann = add("Ann", "two");
  // The first Bob has the right name but the account one, so the search has to go on past a match
  // by name alone, and both texts are compared without regard to case.
  EXPECT_EQ(engine.FindPlayerByAccountAndName("TWO", "bob"), second);
  EXPECT_EQ(engine.FindPlayerByAccountAndName("two", "Ann"), ann);
  EXPECT_EQ(engine.FindPlayerByAccountAndName("one", "Ann"), nullptr);
  // Set beforehand so that the test can see the soft close clear it.
  second->boReconnect = 1;
  engine.MarkPlayerForSoftClose("two", "Bob");
  EXPECT_EQ(second->boSoftClose, 1);
  EXPECT_EQ(second->boReconnect, 0);
  EXPECT_EQ(ann->boSoftClose, 0);
  engine.MarkPlayerForSoftClose("three", "Bob");  // nobody: nothing happens
}

TEST_F(PlayerQueriesTest, AKeptPlayerIsFoundByItsAccountOnly) {
  TPlayObject* online = add("Bob", "acc");
  // Bob has this account but is not in offline mode, so he does not count as kept.
  EXPECT_EQ(engine.FindKeptPlayerByAccount("acc"), nullptr);
  TPlayObject* kept = add("Ann", "acc");
  kept->boOffLineMode = 1;
  // Bob shares the account and comes earlier in the list, but he is skipped because only Ann has
  // the offline flag so far.
  EXPECT_EQ(engine.FindKeptPlayerByAccount("ACC"), kept);
  EXPECT_EQ(engine.FindKeptPlayerByAccount("other"), nullptr);
  EXPECT_EQ(engine.OfflinePlayerCount(), 1);
  online->boOffLineMode = 1;
  // With both players kept, list order decides again: Bob stands at 0 and Ann at 1.
  EXPECT_EQ(engine.FindKeptPlayerByAccount("acc"), online);
  EXPECT_EQ(engine.OfflinePlayerCount(), 2);
}

TEST_F(PlayerQueriesTest, KickMarksTheFirstPlayerOfTheName) {
  TPlayObject* first = add("Bob", "a");
  TPlayObject* second = add("BOB", "b");
  // Bob and BOB match alike, and the mark goes to the earlier entry alone.
  engine.KickPlayerByName("bob");
  EXPECT_EQ(first->boKicked, 1);
  EXPECT_EQ(second->boKicked, 0);
  first->boGhost = 1;
  engine.KickPlayerByName("Nobody");  // no one to kick
  EXPECT_EQ(second->boKicked, 0);
}

TEST_F(PlayerQueriesTest, TheCountsCoverTheQueueAndBothLists) {
  add("A", "a");
  add("B", "b");
  engine.ExtraPlayerList.AddObject("X", nullptr);
  auto* open = new TUserOpenInfo;
  open->sCharName = "C";
  engine.AddUserOpenInfo(open);
  EXPECT_EQ(engine.PlayerListCount(), 2);
  EXPECT_EQ(engine.GetPlayObjectCount(), 3);
  EXPECT_EQ(engine.GetLoadPlayCount(), 1);
  // The waiting login is listed under its character name, and C is found at index 0 by a
  // lower-case c.
  EXPECT_EQ(engine.LoadPlayList.IndexOf("c"), 0);
}

TEST_F(PlayerQueriesTest, BroadcastLinesReachEveryLivePlayer) {
  Config.boShowPreFixMsg = false;
  TPlayObject* a = add("A", "a");
  TPlayObject* ghost = add("G", "g");
  ghost->boGhost = 1;
  engine.BroadcastSysMsgLocked("all", mtHint);
  const auto msgs = drain(a);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "all");
  // A hint travels with the red message foreground colour in nParam1.
  EXPECT_EQ(msgs[0].nParam1, Config.btRedMsgFColor);
  EXPECT_EQ(ghost->MsgCount(), 0);
}

TEST_F(PlayerQueriesTest, AdministratorsAreLookedUpByName) {
  // The value 2 differs from the administrator's 9 and from the initial -1, so each result below
  // shows where its level came from.
  Config.nStartPermission = 2;
  auto* admin = new TAdminInfo;
  admin->nLv = 9;
  admin->sChrName = "Boss";
  admin->sIPaddr = "127.0.0.1";
  engine.AdminList.Add(admin);
  int32_t level = -1;
  std::string text;
  EXPECT_TRUE(engine.LookupAdmin("boss", level, text));
  EXPECT_EQ(level, 9);
  EXPECT_EQ(text, "127.0.0.1");
  EXPECT_FALSE(engine.LookupAdmin("Nobody", level, text));
  // A failed lookup still writes the level: the 9 left by the call before is replaced with the
  // configured starting permission.
  EXPECT_EQ(level, 2);
}

TEST_F(PlayerQueriesTest, AnAccountTheLoginServerCancelledLeavesOnlyWhenExpiredAccountsAreKicked) {
  TPlayObject* first = add("Bob", "acc");
  TPlayObject* second = add("Bob2", "ACC");
  TPlayObject* other = add("Ann", "other");
  // An assertion that ends the test is needed here, as the next line goes through this pointer.
  ASSERT_NE(link_world(), nullptr);
  link_world()->MarkAccountExpired("acc");
  // The first message arrives before the setting is switched on and leaves the player unmarked;
  // the same message afterwards sets the flag.
  EXPECT_EQ(first->boExpire, 0);
  Config.boKickExpireHuman = true;
  link_world()->MarkAccountExpired("acc");
  EXPECT_EQ(first->boExpire, 1);
  EXPECT_EQ(second->boExpire, 0);
  EXPECT_EQ(other->boExpire, 0);
}

TEST_F(PlayerQueriesTest, NamesAndAccountsFoldOnlyAsciiLettersOutsideTwoByteCharacters) {
  // The second byte of this two-byte character is 'A'; with 'a' there it is another character.
  const std::string upper_second = "\x81" "A" "x", lower_second = "\x81" "a" "x";
  TPlayObject* odd = add(upper_second, "odd");
  struct Case {
    std::string account, name;
    // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
    // and A is one. The second row differs from the listed name only in its last letter, an
    // ordinary x, which folds; the third differs in the second byte of the pair, which must not.
    TPlayObject* found;
  } cases[] = {{"ODD", upper_second, odd}, {"odd", "\x81" "AX", odd}, {"odd", lower_second, nullptr}, {"", "", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account + "/" + c.name);
    EXPECT_EQ(engine.FindPlayerByAccountAndName(c.account, c.name), c.found);
    EXPECT_EQ(engine.CharacterStillInWorld(c.account, c.name), c.found != nullptr);
    EXPECT_EQ(engine.GetPlayObject(c.name), c.found);
  }
}

TEST_F(PlayerQueriesTest, TheFirstInTheListsOrderIsFoundAsTheListChanges) {
  TPlayObject* first = add("Twin", "a");
  TPlayObject* second = add("twin", "b");
  add("Other", "a");
  EXPECT_EQ(engine.GetPlayObject("TWIN"), first);
  // The twins change places without being added or removed, so an answer remembered from the
  // lookup above would now be the wrong player.
  engine.PlayObjectList.Exchange(0, 1);
  EXPECT_EQ(engine.GetPlayObject("twin"), second);
  engine.KickPlayerByName("Twin");
  EXPECT_EQ(second->boKicked, 1);
  EXPECT_EQ(first->boKicked, 0);
  // Index 0 holds the second twin after the exchange. Delete drops the entry and not the player,
  // hence the separate delete; an index that kept the old pointer would hand out freed memory in
  // the lookups below.
  engine.PlayObjectList.Delete(engine.PlayObjectList.IndexOf("twin"));
  delete second;
  EXPECT_EQ(engine.GetPlayObject("twin"), first);
  EXPECT_EQ(engine.FindPlayerByAccountAndName("b", "twin"), nullptr);
}

TEST_F(PlayerQueriesTest, ChangesMadeThroughThePlainListAreNoticed) {
  TPlayObject* listed = add("Listed", "a");
  // The edits below go through a TStringList reference, as code that knows only the plain list
  // would make them, and the name and identity lookups must still follow.
  TStringList& plain = engine.PlayObjectList;
  auto* late = new TPlayObject;
  late->sCharName = "Late";
  plain.AddObject("Late", late);
  EXPECT_EQ(engine.GetPlayObject("late"), late);
  EXPECT_EQ(engine.IsPlayer(late), late);
  plain.Delete(0);
  EXPECT_EQ(engine.IsPlayer(listed), nullptr);
  EXPECT_EQ(engine.GetPlayObject("listed"), nullptr);
  delete listed;
  // A reordering through the list's own items is noticed as well.
  add("Twin", "x");
  TPlayObject* second = add("Twin", "y");
  // Late moved to 0 when Listed was deleted, so the two Twins stand at 1 and 2. The swap writes to
  // the items directly, with no list method called that could announce the change.
  std::swap(engine.PlayObjectList.items()[1], engine.PlayObjectList.items()[2]);
  EXPECT_EQ(engine.GetPlayObject("twin"), second);
}

// What the count must answer: the listed players on the map, not ghosts, whose x and y both
// differ from the point by less than the range.
int walk_count(TUserEngine& engine, const TEnvirnoment* envir, int x, int y, int range) {
  int n = 0;
  for (int i = 0; i < engine.PlayObjectList.Count(); ++i) {
    const auto* p = static_cast<const TPlayObject*>(engine.PlayObjectList.Objects(i));
    // The comparison is strict: with x = 30 and range 10 the columns 21 to 39 count, range 1
    // leaves the point itself, and range 0 leaves nothing. Death is not looked at, so a dead
    // player counts.
    if (p && p->PEnvir == envir && !p->boGhost && std::abs(p->nCurrX - x) < range && std::abs(p->nCurrY - y) < range)
      ++n;
  }
  return n;
}

TEST_F(PlayerQueriesTest, TheRangeCountThroughTheCellsIsTheCountOfAWalkOverEveryPlayer) {
  TEnvirnoment* map = make_map("town", 60, 60);
  TEnvirnoment* cave = make_map("cave", 60, 60);
  // The fixed seed gives the same layout on each run, so a mismatch can be repeated.
  std::mt19937 rng(11);
  auto coord = [&] { return static_cast<int>(rng() % 60); };
  // The engine does not own these actors, so the test holds them and frees them at its end.
  std::vector<std::unique_ptr<TBaseObject>> strangers;
  for (int i = 0; i < 400; ++i) {
    const int kind = static_cast<int>(rng() % 10);
    if (kind == 9) {
      // Not listed: a monster, and a player the registry does not hold, on cells of the map.
      auto other = i % 2 ? std::unique_ptr<TBaseObject>(new TAnimalObject) : std::make_unique<TPlayObject>();
      place(other.get(), map, coord(), coord());
      strangers.push_back(std::move(other));
      continue;
    }
    TPlayObject* p = add("P" + std::to_string(i), "a" + std::to_string(i));
    switch (kind) {
      case 0:  // loaded, not yet on its cell
        p->PEnvir = map;
        p->nCurrX = coord();
        p->nCurrY = coord();
        break;
      case 1:  // on another map
        place(p, cave, coord(), coord());
        break;
      case 2:  // on its cell, and still listed on the cell it came from
        place(p, map, coord(), coord());
        // The extra cell entry does not change nCurrX and nCurrY, so the player must count once,
        // by its own coordinates, even when both cells lie within range.
        map->AddToMap(coord(), coord(), p);
        break;
      case 3:  // a ghost that has not left its cell
        place(p, map, coord(), coord());
        p->boGhost = 1;
        break;
      case 4:  // dead, on its cell
        place(p, map, coord(), coord());
        p->boDeath = 1;
        break;
      default:  // placed after it was listed, and logged on
        p->PEnvir = map;
        p->nCurrX = coord();
        p->nCurrY = coord();
        if (map->AddToMap(p->nCurrX, p->nCurrY, p)) engine.PlayObjectList.Entered(p);
        break;
    }
  }
  // Each row is x, y and range. The rows cover corners, an empty range, a range wider than the map
  // and points off it: y = 600 with range 560 reaches rows 41 to 59, and -5 with range 7 reaches
  // only coordinates 0 and 1.
  const int points[][3] = {{30, 30, 10}, {0, 0, 10}, {59, 59, 3}, {5, 50, 1}, {30, 30, 0},
                           {30, 30, 100}, {-500, 30, 10}, {30, 600, 560}, {-5, -5, 7}};
  for (const auto& pt : points) {
    SCOPED_TRACE(std::to_string(pt[0]) + "," + std::to_string(pt[1]) + " range " + std::to_string(pt[2]));
    EXPECT_EQ(engine.CountPlayersInRange(map, pt[0], pt[1], pt[2]), walk_count(engine, map, pt[0], pt[1], pt[2]));
  }
  for (int i = 0; i < 200; ++i) {
    const int x = coord(), y = coord(), range = static_cast<int>(rng() % 15);
    ASSERT_EQ(engine.CountPlayersInRange(map, x, y, range), walk_count(engine, map, x, y, range)) << x << "," << y;
  }
  // The cells must let go of the strangers before the vector frees them.
  for (auto& s : strangers) s->PEnvir->DeleteFromMap(s->nCurrX, s->nCurrY, s.get());
}

}  // namespace
