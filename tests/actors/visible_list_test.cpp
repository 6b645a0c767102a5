// The view lists: insertion order, lookup by identity through the index, and the purge.
#include "actors/visible.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VisibleList, EntriesAreFoundByIdentityInACrowdAndKeepTheirOrderThroughThePurge) {
  TVisibleActorList list;
  std::vector<ObjectId> ids;
  // Identities as the registry makes them: slot numbers, some with a later generation.
  for (uint32_t i = 1; i <= 600; ++i) ids.push_back(i % 7 == 0 ? (i | (3u << 22)) : i);
  // Entries go in by index, so list[i] stands for ids[i] in the checks that follow.
  for (ObjectId id : ids) list.append(TVisibleBaseObject{ActorRef::OfIdentity(id), VS_NEW});
  ASSERT_EQ(list.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    TVisibleBaseObject* e = list.find(ids[i]);
    ASSERT_NE(e, nullptr) << ids[i];
    // Addresses are compared, not contents: find hands out a pointer into the list itself, which
    // is why a flag written through it further down changes the listed entry.
    EXPECT_EQ(e, &list[i]);
  }
  EXPECT_EQ(list.find(0), nullptr);
  EXPECT_EQ(list.find(601), nullptr);
  EXPECT_EQ(list.find(7), nullptr);  // 7 is listed only under its later generation

  list.set_all_states(VS_UNSEEN);
  // Indexes 0, 3, ... 597 are marked, 200 of the 600, which leaves 400 entries for the purge to
  // drop.
  for (size_t i = 0; i < ids.size(); i += 3) list.find(ids[i])->nVisibleFlag = VS_SEEN;
  EXPECT_EQ(list.purge_unseen(), 400u);
  ASSERT_EQ(list.size(), 200u);
  for (size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].BaseObject.id(), ids[k * 3]);
    // Survivors close up, so the index has to follow them: ids[3] moves from position 3 to
    // position 1, and a stale index would point at another entry.
    EXPECT_EQ(list.find(ids[k * 3]), &list[k]);
  }
  EXPECT_EQ(list.find(ids[1]), nullptr);
  // What comes in after the purge is found too, at the end.
  list.append(TVisibleBaseObject{ActorRef::OfIdentity(ids[1]), VS_NEW});
  EXPECT_EQ(list.find(ids[1]), &list[200]);
  // Only VS_UNSEEN entries are dropped, so the 200 seen ones and the one just appended as VS_NEW
  // all stay.
  EXPECT_EQ(list.purge_unseen(), 0u);
  list.clear();
  EXPECT_TRUE(list.empty());
  // Clearing must empty the index along with the entries, or this lookup would still give a
  // position in an empty list.
  EXPECT_EQ(list.find(ids[0]), nullptr);
}

// A list of the given identities, all as they stand after a refresh that saw them.
TVisibleActorList listed(const std::vector<ObjectId>& ids) {
  TVisibleActorList list;
  for (ObjectId id : ids) list.append(TVisibleBaseObject{ActorRef::OfIdentity(id), VS_SEEN});
  return list;
}

// Flattens the list to identity and flag pairs, so one comparison checks membership, order and
// state. In the expected tables 0 is VS_UNSEEN, 1 is VS_SEEN and 2 is VS_NEW.
std::vector<std::pair<ObjectId, int32_t>> contents(const TVisibleActorList& list) {
  std::vector<std::pair<ObjectId, int32_t>> out;
  for (const TVisibleBaseObject& e : list) out.emplace_back(e.BaseObject.id(), e.nVisibleFlag);
  return out;
}

// A refresh that meets the identities in turn: each listed one is seen again, the others come in.
bool refresh(TVisibleActorList& list, const std::vector<ObjectId>& met) {
  TVisibleActorList::Pass pass(list);
  for (ObjectId id : met)
    if (!pass.seen_again(id)) pass.append(TVisibleBaseObject{ActorRef::OfIdentity(id), VS_NEW});
  return pass.finish();
}

TEST(VisibleListPass, WhatIsMetInAnyOrderIsSeenAgainWhatIsNewComesInAndTheRestIsUnseen) {
  struct Case {
    const char* what;
    std::vector<ObjectId> met;
    // What finish() returns: true only if the identities met are exactly the listed ones, once
    // each and in list order. Out of order or met twice gives false even though every entry ends
    // up seen.
    bool met_all;
    // A newcomer goes to the end wherever it was met, so 20 follows 14. Met a second time, it is
    // found by seen_again and turns from 2 to 1 instead of being listed twice.
    std::vector<std::pair<ObjectId, int32_t>> after;  // before the purge
  };
  const Case cases[] = {
      {"all in the order listed", {11, 12, 13, 14}, true, {{11, 1}, {12, 1}, {13, 1}, {14, 1}}},
      {"one missing", {11, 12, 14}, false, {{11, 1}, {12, 1}, {13, 0}, {14, 1}}},
      {"the last missing", {11, 12, 13}, false, {{11, 1}, {12, 1}, {13, 1}, {14, 0}}},
      {"out of order", {13, 11, 14, 12}, false, {{11, 1}, {12, 1}, {13, 1}, {14, 1}}},
      {"a newcomer in the middle", {11, 20, 12, 13, 14}, false, {{11, 1}, {12, 1}, {13, 1}, {14, 1}, {20, 2}}},
      {"a newcomer met twice", {11, 12, 20, 13, 20, 14}, false, {{11, 1}, {12, 1}, {13, 1}, {14, 1}, {20, 1}}},
      {"one met twice", {11, 12, 12, 13, 14}, false, {{11, 1}, {12, 1}, {13, 1}, {14, 1}}},
      {"nobody", {}, false, {{11, 0}, {12, 0}, {13, 0}, {14, 0}}},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, since both the pass and the purge change it.
    TVisibleActorList list = listed({11, 12, 13, 14});
    EXPECT_EQ(refresh(list, c.met), c.met_all) << c.what;
    EXPECT_EQ(contents(list), c.after) << c.what;
    list.purge_unseen();
    for (const auto& [id, state] : c.after)
      EXPECT_EQ(list.find(id) != nullptr, state != VS_UNSEEN) << c.what << " " << id;
  }
  TVisibleActorList empty;
  // Nothing listed and nothing met counts as a full match; a single newcomer is enough to make it
  // false.
  EXPECT_TRUE(refresh(empty, {}));
  EXPECT_FALSE(refresh(empty, {5}));
  EXPECT_EQ(contents(empty), (std::vector<std::pair<ObjectId, int32_t>>{{5, VS_NEW}}));
}

TEST(VisibleListPass, APassLeftUnfinishedMarksWhatItDidNotMeetAsUnseen) {
  // Everything starts as VS_SEEN, so a 0 at the end can only come from the pass.
  TVisibleActorList list = listed({1, 2, 3});
  {
    TVisibleActorList::Pass pass(list);
    EXPECT_TRUE(pass.seen_again(1));
  }
  // The pass ended with its scope and finish() was not called, yet 2 and 3 no longer keep their
  // old seen state.
  EXPECT_EQ(contents(list), (std::vector<std::pair<ObjectId, int32_t>>{{1, 1}, {2, 0}, {3, 0}}));
}

TEST(VisibleListPass, MeetLetsInOnlyWhatItIsToldAndListsNewcomersItsWay) {
  TVisibleActorList list = listed({1, 2, 3, 4});
  const std::vector<ObjectId> met = {1, 2, 7, 3, 4, 8};
  TVisibleActorList::Pass pass(list);
  // The first callback decides who is let in, the second builds the entry for an accepted identity
  // that is not listed yet. Refused, the listed 2 counts as not met and the unlisted 8 stays out.
  pass.meet(
      met.data(), met.data() + met.size(), [](ObjectId id) { return id != 2 && id != 8; },
      [](ObjectId id) { return TVisibleBaseObject{ActorRef::OfIdentity(id), VS_NEW}; });
  EXPECT_FALSE(pass.finish());
  EXPECT_EQ(contents(list), (std::vector<std::pair<ObjectId, int32_t>>{{1, 1}, {2, 0}, {3, 1}, {4, 1}, {7, 2}}));
  EXPECT_EQ(list.purge_unseen(), 1u);
  // With 2 purged the order is 1, 3, 4, 7, which puts 7 at position 3.
  EXPECT_EQ(list.find(7), &list[3]);
}

TEST(IdentityIndex, CollidingIdentitiesProbeOnAndResetKeepsRoom) {
  IdentityIndex index;
  // Many identities, so some share a home slot whatever the hash.
  for (uint32_t i = 0; i < 5000; ++i) index.insert(i * 4096 + 1, i);
  // The keys 1, 4097, 8193 and so on are equal in their low 12 bits; each must still give its own
  // value.
  for (uint32_t i = 0; i < 5000; ++i) ASSERT_EQ(index.find(i * 4096 + 1), i);
  // Every key inserted leaves remainder 1 when divided by 4096, so 2 is absent, and the search for
  // it has to end among 5000 occupied slots.
  EXPECT_EQ(index.find(2), IdentityIndex::kNone);
  index.reset(10);
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.find(1), IdentityIndex::kNone);
  index.insert(1, 9);
  // Key 1 held 0 before the reset, so 9 shows that the new value is read and not a leftover.
  EXPECT_EQ(index.find(1), 9u);
}

}  // namespace
