// The player's view refresh: what comes into and goes out of its view square is queued to it as
// notices (actors, floor items, map events), and those notices reach its client; offline play,
// stale cell entries, expired floor items, pick-up owners and a lost map.
#include <algorithm>
#include <string>
#include <vector>

#include "actors/world_fixture.h"
#include "maps/event.h"
#include "maps/map_item.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "support/main_log.h"

namespace {

// Three bytes become four characters, rounded up: (32 + 2) / 3 = 11. EachNoticeReachesTheClient
// skips this many characters to reach the name behind the record.
constexpr size_t kFeatureChars = (8 * 4 + 2) / 3;  // an 8-byte record coded

// One player at 20,20 does the looking. A test places things around it, calls refresh() and
// compares the notices that were queued.
class PlayerViewTest : public WorldTest {
protected:
  PlayerViewTest() {
    RunSocket = &gates;
    map = add_map("field");
    viewer = spawn<TPlayObject>(map, 20, 20, "Viewer");
    viewer->nSocket = 4321;
    viewer->wGateSessionIdx = 77;
    viewer->nGateIdx = 3;
  }
  // RunSocket is a global that points at the member gates, so it must be cleared before gates is
  // destroyed with the fixture.
  ~PlayerViewTest() override { RunSocket = nullptr; }

  // The direction matters to the checks: the notices for an actor coming into view carry it in
  // wParam.
  TestMonster* monster(int x, int y, const std::string& name = "Deer", uint8_t dir = 3) {
    TestMonster* m = spawn(map, x, y, name);
    m->btDirection = dir;
    return m;
  }
  TMapItem* drop(int x, int y, const std::string& name = "Sword", uint16_t looks = 31) {
    auto* item = new TMapItem;
    item->sName = name;
    item->wLooks = looks;
    item->nCount = 1;
    // Floor time and pick-up protection are both measured from this tick, so pass_time(5000) right
    // after a drop makes the item exactly 5000 ms old.
    item->dwDropTick = GetTickCount();
    EXPECT_EQ(map->AddToMap(x, y, OS_ITEMOBJECT, item), item);
    return item;
  }
  // A refresh and what it queued to the viewer.
  std::vector<TProcessMessage> refresh() {
    // The refresh only queues its notices. Draining empties the queue, so a second refresh with
    // nothing changed must return an empty list.
    viewer->SearchViewRange();
    return drain(viewer);
  }
  // Keeps the order of VisbleActors, so a test can check the order of the walk as well as the
  // members.
  std::vector<ObjectId> seen_ids() const {
    std::vector<ObjectId> ids;
    for (const TVisibleBaseObject& e : viewer->VisbleActors) ids.push_back(e.BaseObject.id());
    return ids;
  }
  // Time passes while the viewer's own cell entry is renewed, as a live actor's is.
  void pass_time(int64_t ms) {
    clock.advance(ms);
    map->VerifyMapTime(viewer->nCurrX, viewer->nCurrY, viewer);
  }

  // The sender differs by kind of notice: for an actor it is that actor, while for an item or a
  // map event it is the viewer, and the identity of the thing travels in n1.
  static void expect_msg(const TProcessMessage& m, uint16_t ident, ObjectId sender, uint16_t w, int32_t n1, int32_t n2,
                         int32_t n3, const std::string& text) {
    EXPECT_EQ(m.wIdent, ident);
    EXPECT_EQ(m.Sender, sender) << ident;
    EXPECT_EQ(m.wParam, w) << ident;
    EXPECT_EQ(m.nParam1, n1) << ident;
    EXPECT_EQ(m.nParam2, n2) << ident;
    EXPECT_EQ(m.nParam3, n3) << ident;
    EXPECT_EQ(m.sText, text) << ident;
  }

  RecordingRunSocket gates;
  TEnvirnoment* map = nullptr;
  TPlayObject* viewer = nullptr;
};

TEST_F(PlayerViewTest, ANewcomerAppearsOnceWithItsShownNameAndThePlayerIsNeverReportedToItself) {
  TestMonster* deer = monster(22, 21, "Deer", 3);
  const auto first = refresh();
  ASSERT_EQ(first.size(), 1u);
  expect_msg(first[0], RM_TURN, deer->Ident(), 3, 22, 21, 0, deer->GetShowName());
  EXPECT_EQ(first[0].sText, "Deer");
  // The player is listed itself, in the order of the walk (x outer, y inner).
  EXPECT_EQ(seen_ids(), (std::vector<ObjectId>{viewer->Ident(), deer->Ident()}));
  EXPECT_TRUE(refresh().empty());
  // The first refresh leaves a new entry as VS_NEW; finding the actor again turns it into VS_SEEN
  // and queues nothing.
  EXPECT_EQ(viewer->VisbleActors.find(deer->Ident())->nVisibleFlag, VS_SEEN);
}

TEST_F(PlayerViewTest, AnActorLeavingViewDisappearsUnlessHiddenOrAGhost) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the monster comes in
    // as an argument.
    void (*leave)(PlayerViewTest&, TestMonster*);
    bool told;
  };
  // In all four cases the actor leaves VisbleActors. The flag told says whether the client also
  // hears of it: a hidden actor or a ghost is dropped without a notice.
  const Case cases[] = {
      {"walked out of range", [](PlayerViewTest&, TestMonster* m) { move(m, 40, 40); }, true},
      {"became hidden", [](PlayerViewTest&, TestMonster* m) { m->boUnseen = 1; }, false},
      {"became a ghost", [](PlayerViewTest&, TestMonster* m) { m->boGhost = 1; }, false},
      {"went into observer mode", [](PlayerViewTest&, TestMonster* m) { m->boObserverMode = 1; }, true},
  };
  int y = 15;
  for (const Case& c : cases) {
    TestMonster* m = monster(18, y++);
    // Each case uses its own cell, from 18,15 to 18,18. Exactly one message also shows that the
    // monsters of the earlier cases have stayed out of view.
    ASSERT_EQ(refresh().size(), 1u) << c.what;
    c.leave(*this, m);
    const auto msgs = refresh();
    EXPECT_EQ(viewer->VisbleActors.find(m->Ident()), nullptr) << c.what;
    if (!c.told) {
      EXPECT_TRUE(msgs.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(msgs.size(), 1u) << c.what;
    expect_msg(msgs[0], RM_DISAPPEAR, m->Ident(), 0, 0, 0, 0, "");
  }
}

TEST_F(PlayerViewTest, ADeadActorComingIntoViewIsShownDeadOrAsASkeletonNeverAsAppearing) {
  struct Case {
    const char* what;
    bool skeleton;
    uint16_t ident;
  };
  // The direction and the cell are sent as for a living actor, but the text stays empty: no name
  // comes with a corpse or a skeleton.
  const Case cases[] = {{"a corpse", false, RM_DEATH}, {"a skeleton", true, 10024}};
  int x = 16;
  for (const Case& c : cases) {
    TestMonster* m = monster(x, 23, "Wolf", 5);
    m->boDeath = 1;
    m->boSkeleton = c.skeleton;
    const auto msgs = refresh();
    ASSERT_EQ(msgs.size(), 1u) << c.what;
    expect_msg(msgs[0], c.ident, m->Ident(), 5, x, 23, 0, "");
    // The earlier corpse remains in view beside the new one. It has been seen already, so each
    // refresh still yields a single message.
    ++x;
  }
}

TEST_F(PlayerViewTest, AFloorItemAppearsWithItsLooksAndNameAndDisappearsWhenOutOfView) {
  TMapItem* sword = drop(23, 18, "Sword", 31);
  const ObjectId id = sword->nIdent;
  auto msgs = refresh();
  ASSERT_EQ(msgs.size(), 1u);
  expect_msg(msgs[0], RM_ITEMSHOW, viewer->Ident(), 31, IdentityParam(id), 23, 18, "Sword");
  EXPECT_TRUE(refresh().empty());
  // From 10,10 the item is 13 cells away on x, which is out of view. The hide notice still names
  // the item's own cell, 23,18, and sends 0 for the looks.
  move(viewer, 10, 10);
  msgs = refresh();
  ASSERT_EQ(msgs.size(), 1u);
  expect_msg(msgs[0], RM_ITEMHIDE, viewer->Ident(), 0, IdentityParam(id), 23, 18, "");
  EXPECT_TRUE(viewer->VisbleItems.empty());
}

TEST_F(PlayerViewTest, AnItemLyingLongerThanTheFloorTimeIsClearedByTheViewerAndEveryViewerIsTold) {
  Config.nClearDropOnFloorItemTime = 5000;
  TMapItem* old = drop(21, 21, "Rusty");
  // The identity is copied first because the refresh frees the item; reading old->nIdent after
  // that would touch freed memory.
  const ObjectId id = old->nIdent;
  ASSERT_EQ(refresh().size(), 1u);
  pass_time(5000);  // exactly the floor time: it stays
  EXPECT_TRUE(refresh().empty());
  pass_time(1);
  const auto msgs = refresh();
  ASSERT_EQ(msgs.size(), 1u);
  expect_msg(msgs[0], RM_ITEMHIDE, viewer->Ident(), 0, IdentityParam(id), 21, 21, "");
  EXPECT_EQ(Identities().FindAs<TMapItem>(id, ObjectKind::MapItem), nullptr);  // freed
  TMapCell cell;
  EXPECT_TRUE(map->CellAt(21, 21, cell));
  // The cell itself can still be read, but once its last object is gone it has no list at all, not
  // an empty one.
  EXPECT_EQ(cell.ObjectList, nullptr);
}

TEST_F(PlayerViewTest, APickUpOwnerAndDropperAreClearedAfterTheProtectionOrOnceAGhost) {
  Config.nFloorItemCanPickUpTime = 1000;
  struct Case {
    const char* what;
    bool owner_ghost;
    int64_t elapsed;
    bool owner_kept, dropper_kept;
  };
  // The limit is inclusive: at 1000 ms both references stay, at 1001 both are cleared. A ghost
  // owner loses its claim at once, and the dropper's reference is not affected by that.
  const Case cases[] = {
      {"both live, within the protection", false, 1000, true, true},
      {"the owner a ghost", true, 0, false, true},
      {"the protection over", false, 1001, false, false},
  };
  int x = 15;
  for (const Case& c : cases) {
    // Both stand far from the viewer at 20,20, so neither is in its view when the item is
    // examined.
    TestMonster* owner = monster(45, 45, "Owner");
    TestMonster* dropper = monster(46, 46, "Dropper");
    owner->boGhost = c.owner_ghost;
    // Dropped anew in each case, on a cell of its own, so the elapsed time counts from this case
    // and not from the start of the test.
    TMapItem* item = drop(x++, 19);
    item->Owner = owner->Ident();
    item->DropBy = dropper->Ident();
    pass_time(c.elapsed);
    viewer->SearchViewRange();
    EXPECT_EQ(item->Owner != 0, c.owner_kept) << c.what;
    EXPECT_EQ(item->DropBy != 0, c.dropper_kept) << c.what;
    drain(viewer);
  }
}

TEST_F(PlayerViewTest, AVisibleMapEventAppearsWithItsTypeAndParameterAndDisappearsWhenClosed) {
  TEvent fire(map, 19, 22, 3, 10000, true);
  fire.nEventParam = 0x1234;
  TEvent unseen(map, 18, 22, 4, 10000, false);  // never put on its cell
  auto msgs = refresh();
  ASSERT_EQ(msgs.size(), 1u);
  // The third number packs two values: x in the low word and the event's parameter in the high
  // word, here 0x12340013 for x = 19 (0x13). The closing notice below carries x alone.
  expect_msg(msgs[0], 10334, viewer->Ident(), 3, IdentityParam(fire.Ident()), 19 | (0x1234 << 16), 22, "");
  EXPECT_TRUE(refresh().empty());
  fire.Close();
  msgs = refresh();
  ASSERT_EQ(msgs.size(), 1u);
  expect_msg(msgs[0], 10333, viewer->Ident(), 0, IdentityParam(fire.Ident()), 19, 22, "");
  EXPECT_TRUE(viewer->VisbleEvents.empty());
}

TEST_F(PlayerViewTest, InOfflinePlayTheRefreshDoesNothing) {
  monster(21, 21);
  drop(22, 22);
  viewer->boOffLineMode = 1;
  EXPECT_TRUE(refresh().empty());
  EXPECT_TRUE(viewer->VisbleActors.empty());
  EXPECT_TRUE(viewer->VisbleItems.empty());
  // Lists already kept stay as they are.
  viewer->boOffLineMode = 0;
  refresh();
  viewer->boOffLineMode = 1;
  move(viewer, 45, 45);
  EXPECT_TRUE(refresh().empty());
  EXPECT_EQ(viewer->VisbleActors.size(), 2u);
  // VS_NEW proves that the list was left alone: the one online refresh set it, and another pass
  // would have changed the flag or dropped the monster. Index 1 is the monster because the walk
  // reaches 20,20 before 21,21.
  EXPECT_EQ(viewer->VisbleActors[1].nVisibleFlag, VS_NEW);
}

TEST_F(PlayerViewTest, AStaleCellEntryIsSweptAndItsActorDisappears) {
  TestMonster* idle = monster(23, 23);
  ASSERT_EQ(refresh().size(), 1u);
  // A cell entry lives for less than 60000 ms without renewal: at 59999 the monster is still
  // found, and one millisecond later its entry is swept.
  pass_time(59999);
  EXPECT_TRUE(refresh().empty());
  pass_time(1);
  const auto msgs = refresh();
  ASSERT_EQ(msgs.size(), 1u);
  expect_msg(msgs[0], RM_DISAPPEAR, idle->Ident(), 0, 0, 0, 0, "");
  EXPECT_FALSE(stands_on(idle, map, 23, 23));
  EXPECT_EQ(idle->boGhost, 0);  // the actor itself is untouched
  EXPECT_EQ(seen_ids(), std::vector<ObjectId>{viewer->Ident()});
}

TEST_F(PlayerViewTest, APlayerWithoutAMapIsSentHomeAndKicked) {
  // The flag is global, so it is switched on only around this refresh and put back before the
  // checks.
  LogShowExceptionMsg = true;
  viewer->PEnvir = nullptr;
  EXPECT_TRUE(refresh().empty());
  LogShowExceptionMsg = false;
  // The line still names the map "field" although PEnvir is null, so that name cannot be read
  // through PEnvir.
  EXPECT_TRUE(main_log_has("[Exception] TPlayObject::SearchViewRange 1-1 Viewer field 20 20 0 no map"));
  EXPECT_EQ(viewer->boKicked, 1);
}

// Each notice of the refresh, handed to the player's dispatch, reaches the client with the fields
// the refresh gave it.
TEST_F(PlayerViewTest, EachNoticeReachesTheClient) {
  TestMonster* deer = monster(22, 21, "Deer", 3);
  TestMonster* corpse = monster(17, 17, "Wolf", 5);
  corpse->boDeath = 1;
  TestMonster* bones = monster(17, 18, "Bones", 6);
  bones->boDeath = 1;
  bones->boSkeleton = 1;
  TMapItem* sword = drop(23, 18, "Sword", 31);
  TEvent fire(map, 19, 22, 3, 10000, true);
  fire.nEventParam = 0x0042;
  const int32_t sword_id = IdentityParam(sword->nIdent), fire_id = IdentityParam(fire.Ident());

  // Takes the notices by value because Operate wants a modifiable message. The recorder is cleared
  // first, so the result holds only what these notices sent.
  const auto to_client = [&](std::vector<TProcessMessage> msgs) {
    gates.queued.clear();
    for (TProcessMessage& m : msgs) EXPECT_TRUE(viewer->Operate(m)) << m.wIdent;
    std::vector<QueuedMessage> out;
    for (const auto& [gate, block] : gates.queued) out.push_back(read_block(block));
    return out;
  };
  // Returns a pointer into the vector passed in, so it is good only until out is assigned again.
  const auto find = [](const std::vector<QueuedMessage>& out, uint16_t client) -> const QueuedMessage* {
    for (const QueuedMessage& q : out)
      if (q.has_def && q.def.wIdent == client) return &q;
    return nullptr;
  };
  struct Expect {
    uint16_t client;
    int32_t id;
    uint16_t w1, w2, w3;
  };
  // ASSERT_NE returns from this lambda only, so one missing message does not keep the others from
  // being checked. The match needs both ident and identity, as several actors may share an ident.
  const auto check = [&](const std::vector<QueuedMessage>& out, const Expect& e) {
    const QueuedMessage* q = nullptr;
    for (const QueuedMessage& m : out)
      if (m.has_def && m.def.wIdent == e.client && m.def.nId == e.id) q = &m;
    ASSERT_NE(q, nullptr) << e.client;
    EXPECT_EQ(q->def.nId, e.id) << e.client;
    EXPECT_EQ(q->def.wParam1, e.w1) << e.client;
    EXPECT_EQ(q->def.wParam2, e.w2) << e.client;
    EXPECT_EQ(q->def.wParam3 & 0xFF, e.w3) << e.client;  // the high byte of a turn is the light
  };

  auto out = to_client(refresh());
  // Actors and items put x and y first, then the direction or the looks; the event (804) puts its
  // type first and then x and y.
  for (const Expect& e : {Expect{10, IdentityParam(deer->Ident()), 22, 21, 3},
                          Expect{32, IdentityParam(corpse->Ident()), 17, 17, 5},
                          Expect{33, IdentityParam(bones->Ident()), 17, 18, 6}, Expect{610, sword_id, 23, 18, 31},
                          Expect{804, fire_id, 3, 19, 22}})
    check(out, e);
  // rfind with position 0 tests only the start of the text, so whatever follows "Deer/" is left
  // open.
  EXPECT_EQ(DeCodeString(find(out, 10)->text.substr(kFeatureChars)).rfind("Deer/", 0), 0u);
  EXPECT_EQ(find(out, 610)->decoded(), "Sword");
  {
    std::string raw(4, '\0');  // the parameter word, then 0
    DecodeBuffer(find(out, 804)->text, raw.data(), static_cast<int>(raw.size()));
    ByteReader r(raw);
    EXPECT_EQ(r.u16(), 0x0042);
  }

  // From 45,45 everything placed above is out of view, so this refresh produces the notices of
  // leaving.
  move(viewer, 45, 45);
  out = to_client(refresh());
  for (const Expect& e : {Expect{30, IdentityParam(deer->Ident()), 0, 0, 0}, Expect{611, sword_id, 23, 18, 0},
                          Expect{805, fire_id, 0, 19, 22}})
    check(out, e);
}

}  // namespace
