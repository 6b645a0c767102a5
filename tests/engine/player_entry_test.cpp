// Making a player from a loaded character: the record fixtures of new, dead, red-named, lost and
// blocked characters, fight zones, castles and maps of another server; the record as outside
// input; the start-point choice; what the session gives the player.
#include <deque>
#include <functional>

#include "engine/entry_fixture.h"
#include "platform/gbk.h"
#include "player/human_record.h"

namespace {

// Where the finished player must stand and the hit points it must have there.
struct Placed {
  std::string map;
  int32_t x, y;
  uint16_t hp;
};

struct RecordCase {
  const char* name;
  // Must be set in each case, since the loop calls it without a check and an empty std::function
  // throws. A case with nothing to change passes an empty lambda; more may stay empty because it
  // is tested first.
  std::function<void(THumanRcd&)> rcd;
  std::function<void(std::string&)> damage;  // the stored bytes as the wire may bring them
  Placed placed;
  const char* log;  // a main-log line that must appear (or nullptr: none of the entry's lines)
  std::function<void(const TPlayObject&)> more;
};

// Writes the value as four bytes, lowest first, so 33 becomes 21 00 00 00 in hex. The cast to
// unsigned keeps the shifts well defined for negative values. The caller must see to it that at +
// 3 lies inside the string.
void put_i32(std::string& b, size_t at, int32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

TUserItem item(int32_t serial, uint16_t index = 5) {
  TUserItem u;
  u.MakeIndex = serial;
  u.wStdIdx = index;
  return u;
}

class PlayerEntryTest : public EntryTest {
protected:
  PlayerEntryTest() {
    TEnvirnoment* rocky = add_map("rocky");
    // Closes the 3 by 3 block from (20, 20) to (22, 22). A shift of up to 3 can leave it, while on
    // the wall map below no cell is ever free.
    for (int x = 20; x <= 22; ++x)
      for (int y = 20; y <= 22; ++y) rocky->SetCellOpen(x, y, false);
    TEnvirnoment* wall = add_map("wall", 20, 20);
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 20; ++y) wall->SetCellOpen(x, y, false);
    // The only start point of the record cases; a new character takes its home from it.
    AddStartPoint(start_point("town", 20, 21));
  }
  static TStartPoint start_point(const std::string& map, int32_t x, int32_t y) {
    TStartPoint p;
    p.sMapName = map;
    p.nX = x;
    p.nY = y;
    return p;
  }
  // Returns an empty pointer when the engine refuses the character, so callers test it before use.
  // The session lives only until this function returns, while the player goes on under the
  // caller's ownership.
  std::unique_ptr<TPlayObject> make(const THumanRcd& rcd) {
    auto open = login(rcd);
    return std::unique_ptr<TPlayObject>(UserEngine->MakeNewHuman(open.get()));
  }
};

TEST_F(PlayerEntryTest, RecordFixtures) {
  const RecordCase cases[] = {
      {"a new character begins near a start point with the beginner's abilities",
       [](THumanRcd& r) {
         // Drops all of the veteran's values, so the name and account set below are the only ones
         // that differ from a default record.
         r = THumanRcd{};
         r.sCharName = "Newbie";
         r.sAccount = "acc";
       },
       {}, {"town", 18, 19, 15}, nullptr,
       [](const TPlayObject& p) {
         EXPECT_EQ(p.sHomeMap.str(), "town");
         // The home is the start point itself, while the player stands two cells less on each
         // axis, at (18, 19).
         EXPECT_EQ(p.nHomeX, 20);
         EXPECT_EQ(p.nHomeY, 21);
         EXPECT_EQ(p.boNewHuman, 1);
         EXPECT_EQ(+p.Ability.Level, 1);
         EXPECT_EQ(+p.Ability.AC, 0);
         EXPECT_EQ(+p.Ability.MAC, 0);
         EXPECT_EQ(+p.Ability.DC, MakeLong(1, 2));
         EXPECT_EQ(+p.Ability.MC, MakeLong(1, 2));
         EXPECT_EQ(+p.Ability.SC, MakeLong(1, 2));
         EXPECT_EQ(+p.Ability.MP, 15);
         EXPECT_EQ(+p.Ability.MaxHP, 15);
         EXPECT_EQ(+p.Ability.MaxMP, 15);
         EXPECT_EQ(+p.Ability.Exp, 10u);
         EXPECT_EQ(+p.Ability.MaxExp, 100u);
         EXPECT_EQ(+p.Ability.Weight, 100);
         EXPECT_EQ(+p.Ability.MaxWeight, 100);
         EXPECT_EQ(+p.WAbility.HP, 15);  // the working abilities start from the base ones
       }},
      {"a veteran stays where it was saved",
       [](THumanRcd&) {}, {}, {"town", 25, 26, 50}, nullptr,
       [](const TPlayObject& p) {
         EXPECT_EQ(p.boNewHuman, 0);
         EXPECT_EQ(p.sLogonMapName.str(), "town");
         EXPECT_EQ(p.nLogonX, 25);
         EXPECT_EQ(p.nLogonY, 26);
         EXPECT_EQ(p.nRecordValue1, 2);  // a levelled character's value of 1 or less becomes 2
       }},
      {"a dead character with PK level 2 wakes at the red home point",
       [](THumanRcd& r) {
         r.wHP = 0;
         // The lowest value that counts as level 2: the next case has 199, is still level 1 and
         // wakes near its home instead.
         r.nPkPoint = 200;
         r.wStatusTimeArr[0] = 30;
         r.wStatusTimeArr[11] = 65000;
       },
       {}, {"red", 30, 31, 14}, nullptr,
       [](const TPlayObject& p) {
         // All the status times must be gone after waking, not just the two that were set.
         for (uint16_t t : p.wStatusTimeArr) EXPECT_EQ(t, 0);
       }},
      {"a dead character with PK level 1 wakes near its home",
       [](THumanRcd& r) {
         r.wHP = 0;
         r.nPkPoint = 199;
       },
       {}, {"town", 10, 12, 14}, nullptr, {}},
      {"a character on a missing map counts as dead and wakes at home",
       [](THumanRcd& r) { r.sMapName = "gone"; }, {}, {"town", 10, 12, 14}, nullptr, {}},
      {"a character on an unwalkable cell is shifted until the cell is free",
       [](THumanRcd& r) {
         r.sMapName = "rocky";
         // The zeros of the random source move the point by -3 on each axis, from (21, 22) to (18,
         // 19), which is outside the block after a single shift.
         r.nCurrX = 21;
         r.nCurrY = 22;
       },
       {}, {"rocky", 18, 19, 50}, nullptr, {}},
      {"a character that no shift frees goes to the configured home point",
       [](THumanRcd& r) {
         r.sMapName = "wall";
         // Every cell of this map is closed, so all shifts fail and the configured home point is
         // used. The character is not treated as dead: it keeps its 50 hit points, where a waking
         // one gets 14.
         r.nCurrX = 5;
         r.nCurrY = 5;
       },
       {}, {"town", 10, 10, 50}, "chg-server-fail-2 [0] -> [0] [wall]", {}},
      {"a point outside the map is refused like a blocked cell",
       [](THumanRcd& r) {
         // Far beyond one edge and below zero on the other axis, so both bounds are tested and no
         // shift can bring the point back inside.
         r.nCurrX = 30000;
         r.nCurrY = -5;
       },
       {}, {"town", 10, 10, 50}, "chg-server-fail-2 [0] -> [0] [town]", {}},
      {"a dead character with 2 fight-zone deaths is revived in the fight zone",
       [](THumanRcd& r) {
         r.sMapName = "arena";
         r.wHP = 0;
         // Two deaths still allow a revival on the spot: the saved position stays and the hit
         // points become 90 instead of 14. With three, in the next case, the character goes home
         // and the count returns to 0.
         r.btFightZoneDieCount = 2;
       },
       {}, {"arena", 25, 26, 90}, nullptr,
       [](const TPlayObject& p) {
         EXPECT_EQ(+p.Ability.MP, 80);
         EXPECT_EQ(p.boFightZoneRevive, 1);
         EXPECT_EQ(p.nFightZoneDieCount, 2);
       }},
      {"a dead character with 3 fight-zone deaths goes home and its count restarts",
       [](THumanRcd& r) {
         r.sMapName = "arena";
         r.wHP = 0;
         r.btFightZoneDieCount = 3;
       },
       {}, {"town", 10, 12, 14}, nullptr,
       [](const TPlayObject& p) {
         EXPECT_EQ(p.boFightZoneRevive, 0);
         EXPECT_EQ(p.nFightZoneDieCount, 0);
       }},
      {"a map name whose length byte is beyond its field is read cut to the field",
       [](THumanRcd&) {}, [](std::string& b) { b[HumanRcdOffset::MapName] = static_cast<char>(0xFF); },
       {"town", 10, 12, 14}, nullptr,  // no map has the 16 bytes read as its name
       [](const TPlayObject& p) { EXPECT_EQ(p.sLogonMapName.view().size(), 16u); }},
      {"worn items in record positions 3 and 4, an unknown magic and empty slots",
       [](THumanRcd& r) {
         r.Magics[0] = {2, 1, 5, 10};
         r.Magics[1] = {999, 1, 6, 10};  // not in the magic table
         // Stored in the fourth slot with empty ones before it. The player's list must close the
         // gaps, so the item is expected at index 0.
         r.BagItems[3] = item(77);
         r.StorageItems[10] = item(88);
         // Zeros stand for values that the entry must repair: the experience becomes 1 and the
         // maximum is taken from the level table.
         r.dwExp = 0;
         r.dwMaxExp = 0;
         r.sStoragePwd = "s3cret";
       },
       [](std::string& b) {
         // A worn item takes 24 bytes in the record and begins with its MakeIndex, so only those
         // first four bytes are written. Going through the bytes fixes the position in the record
         // itself.
         put_i32(b, HumanRcdOffset::WornItems + 3 * 24, 33);  // record position 3
         put_i32(b, HumanRcdOffset::WornItems + 4 * 24, 44);  // record position 4
       },
       {"town", 25, 26, 50}, nullptr,
       [](const TPlayObject& p) {
         // Positions 3 and 4 of the record are exchanged in the player: 33, stored at 3, is worn
         // at 4, and 44 the other way round.
         EXPECT_EQ(p.UseItems[4].MakeIndex, 33);
         EXPECT_EQ(p.UseItems[3].MakeIndex, 44);
         // The magic that the table does not know is left out instead of being kept as an entry
         // without data.
         ASSERT_EQ(p.MagicList.Count(), 1);
         EXPECT_EQ(p.MagicList[0]->wMagIdx, 2);
         ASSERT_EQ(p.ItemList.Count(), 1);
         EXPECT_EQ(p.ItemList[0]->MakeIndex, 77);
         ASSERT_EQ(p.StorageItemList.Count(), 1);
         EXPECT_EQ(+p.Ability.Exp, 1u);
         EXPECT_EQ(+p.Ability.MaxExp, p.ExpForLevel(20));
         // A stored password is enough to make the storage start locked.
         EXPECT_EQ(p.boStorageLocked, 1);
       }},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both log stores are emptied for each case; a failure line left by an earlier case would
    // otherwise satisfy or break the checks below.
    log_lines.clear();
    ClearLogQueues();
    // Each case starts from a fresh veteran, is changed as a record and then as stored bytes, in
    // that order. The damage has to come last, because it edits the encoded form.
    THumanRcd r = veteran();
    c.rcd(r);
    auto player = make(from_wire(r, c.damage));
    // A missing player ends the whole test and not just this case, as everything after it reads
    // through the pointer.
    ASSERT_TRUE(player);
    EXPECT_EQ(player->sMapName.str(), c.placed.map);
    EXPECT_EQ(player->nCurrX, c.placed.x);
    EXPECT_EQ(player->nCurrY, c.placed.y);
    EXPECT_EQ(+player->Ability.HP, c.placed.hp);
    EXPECT_EQ(player->PEnvir, MapManager->FindMap(c.placed.map));
    EXPECT_EQ(player->btRaceServer, RC_PLAYOBJECT);
    if (c.log) {
      EXPECT_TRUE(logged(c.log));
    } else {
      EXPECT_FALSE(logged("chg-server-fail"));
    }
    if (c.more) c.more(*player);
    // The storage password is the peer's to keep: no line of the entry shows it.
    for (const std::string& line : main_log()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  }
}

// Scripted answers to the shifts' Random(6) alone; 0 for whatever else the entry asks.
struct ShiftRandom : RandomSource {
  std::deque<int32_t> shifts;
  int asked = 0;
  int32_t next(int32_t n) override {
    // Other questions are answered without touching the script, so an extra Random elsewhere in
    // the entry does not use up a shift.
    if (n != 6) return 0;
    ++asked;
    // Once the script has run out, each shift moves by -3. The question is still counted in asked.
    if (shifts.empty()) return 0;
    const int32_t v = shifts.front();
    shifts.pop_front();
    return v;
  }
};

TEST_F(PlayerEntryTest, TheShiftsMoveByMinusThreeToPlusTwoOnEachAxis) {
  ShiftRandom shifts;
  ScopedRandom use(shifts);
  shifts.shifts = {5, 5, 0, 0};  // +2, +2 (still in the rock), then -3, -3
  THumanRcd r = veteran();
  r.sMapName = "rocky";
  r.nCurrX = 20;
  r.nCurrY = 20;
  auto player = make(r);
  ASSERT_TRUE(player);
  // From (20, 20) the first shift leads to (22, 22), the closed corner of the block, and the
  // second from there to (19, 19). The shifts add up; they do not start again from the saved
  // point.
  EXPECT_EQ(player->nCurrX, 19);
  EXPECT_EQ(player->nCurrY, 19);
  // Two questions for each of the two shifts, and none after the free cell is found.
  EXPECT_EQ(shifts.asked, 4);
}

TEST_F(PlayerEntryTest, ACharacterOnAMapOfAnotherServerIsNotMade) {
  THumanRcd r = veteran();
  r.sMapName = "far";
  EXPECT_FALSE(make(r));
  EXPECT_TRUE(logged("chg-server-fail-1 [0] -> [1] [far]"));
  // Sent home dead to such a map, it is not made either, and without the line.
  log_lines.clear();
  // Starts again from a fresh record, so the saved map is no longer "far" and only the home leads
  // to the other server.
  r = veteran();
  r.wHP = 0;
  r.sHomeMap = "far";
  EXPECT_FALSE(make(r));
  EXPECT_FALSE(logged("chg-server-fail"));
}

TEST_F(PlayerEntryTest, CastlesSendCharactersInTheirWarAreaAwayOrHome) {
  rules.in_war_area = true;
  auto away = make(veteran());
  ASSERT_TRUE(away);
  EXPECT_EQ(away->nCurrX, 10);  // no castle of its own: near its home
  EXPECT_EQ(away->nCurrY, 12);
  // The war area is still on from above. Owning a castle changes only the destination, from the
  // character's home to the castle's.
  rules.owns_castle = true;
  rules.castle_home = {"town", 40, 41};
  auto owner = make(veteran());
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->nCurrX, 40);
  EXPECT_EQ(owner->nCurrY, 41);
  // Dead, a member of a guild whose castle is at war wakes at the castle's home point.
  rules.in_war_area = false;
  rules.castle_at_war = true;
  THumanRcd dead = veteran();
  dead.wHP = 0;
  auto woken = make(dead);
  ASSERT_TRUE(woken);
  EXPECT_EQ(woken->nCurrX, 40);
  EXPECT_EQ(+woken->Ability.HP, 14);
}

TEST_F(PlayerEntryTest, TheSessionsValuesComeWithThePlayer) {
  // The three numbers are the socket, the gate session index and the gate index checked below.
  // They differ from one another, so a mix-up would show. The session is opened here instead of
  // through make, because its account is changed before the player is made.
  auto open = login(veteran(), 9, 4, 2);
  open->LoadInfo.sAccount = "account-too-long";
  std::unique_ptr<TPlayObject> p(UserEngine->MakeNewHuman(open.get()));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->sAccount.str(), "account-too");  // cut to the player's 11 characters
  EXPECT_EQ(p->sIPAddr.str(), "192.168.1.20");
  EXPECT_FALSE(p->sIPLocation.empty());
  EXPECT_EQ(p->nSocket, 9);
  EXPECT_EQ(p->wGateSessionIdx, 4);
  EXPECT_EQ(p->nGateIdx, 2);
  EXPECT_EQ(p->nSelectID, 4711);
  EXPECT_EQ(p->nPayMode, 2);
  EXPECT_EQ(p->nPayType, 30);
  EXPECT_EQ(p->dwQueueTick, 1234);
  EXPECT_EQ(p->nSoftVersionDateEx, 200000000);
  EXPECT_EQ(p->nSoftVersionDate, 20020522);
  // Making the player does not complete the logon; the flag must still be unset here.
  EXPECT_EQ(p->boLogonDone, 0);
}

TEST_F(PlayerEntryTest, TheStartPointOfANewCharacter) {
  struct Case {
    int points;
    std::vector<int32_t> random_values;
    std::string map;
    int32_t x;
    // The limits passed to the random source. An empty list means that the choice was made without
    // asking it.
    std::vector<int32_t> asked;
  } cases[] = {
      {0, {}, "town", 10, {}},           // the configured home point
      {1, {1}, "p0", 100, {}},           // the only one
      {2, {1}, "p0", 100, {}},           // not more than StartPointSize: the first
      {3, {1}, "p1", 101, {2}},          // one of the first StartPointSize, at random
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // Removes the point added by the constructor and those of the case before; otherwise the
    // number of points would be wrong.
    ClearStartPoints();
    for (int i = 0; i < c.points; ++i) AddStartPoint(start_point("p" + std::to_string(i), 100 + i, 200 + i));
    // The answer 1 is offered even where no question is expected. With two points, a needless
    // question would therefore pick p1 and the case would fail.
    random.values.assign(c.random_values.begin(), c.random_values.end());
    random.asked.clear();
    std::string map;
    int32_t x = 0, y = 0;
    TUserEngine::GetNewHumanStartPoint(map, x, y);
    EXPECT_EQ(map, c.map);
    EXPECT_EQ(x, c.x);
    // Point i lies at (100 + i, 200 + i), so y is x + 100, for example 201 for p1. The configured
    // home point has y 10.
    EXPECT_EQ(y, c.map == "town" ? 10 : c.x + 100);
    EXPECT_EQ(random.asked, c.asked);
  }
}

TEST_F(PlayerEntryTest, WithoutAnyMapANewCharacterIsStillMadeAndTheLackIsLogged) {
  Config.sHomeMap = "nowhere";
  // With the home map unknown as well, neither source of a starting place is left.
  ClearStartPoints();
  THumanRcd r;
  r.sCharName = "Lost";
  auto p = make(r);
  ASSERT_TRUE(p);
  // A player can therefore come out of MakeNewHuman without a map; code that uses PEnvir
  // afterwards must allow for null.
  EXPECT_EQ(p->PEnvir, nullptr);
  EXPECT_TRUE(logged("[Error] PlayObject.PEnvir = nil"));
}

}  // namespace
