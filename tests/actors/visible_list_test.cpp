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
  for (ObjectId id : ids) list.append(TVisibleBaseObject{ActorRef::OfIdentity(id), VS_NEW});
  ASSERT_EQ(list.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    TVisibleBaseObject* e = list.find(ids[i]);
    ASSERT_NE(e, nullptr) << ids[i];
    EXPECT_EQ(e, &list[i]);
  }
  EXPECT_EQ(list.find(0), nullptr);
  EXPECT_EQ(list.find(601), nullptr);
  EXPECT_EQ(list.find(7), nullptr);  // 7 is listed only under its later generation

  list.set_all_states(VS_UNSEEN);
  for (size_t i = 0; i < ids.size(); i += 3) list.find(ids[i])->nVisibleFlag = VS_SEEN;
  EXPECT_EQ(list.purge_unseen(), 400u);
  ASSERT_EQ(list.size(), 200u);
  for (size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].BaseObject.id(), ids[k * 3]);
    EXPECT_EQ(list.find(ids[k * 3]), &list[k]);
  }
  EXPECT_EQ(list.find(ids[1]), nullptr);
  // What comes in after the purge is found too, at the end.
  list.append(TVisibleBaseObject{ActorRef::OfIdentity(ids[1]), VS_NEW});
  EXPECT_EQ(list.find(ids[1]), &list[200]);
  EXPECT_EQ(list.purge_unseen(), 0u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.find(ids[0]), nullptr);
}

TEST(IdentityIndex, CollidingIdentitiesProbeOnAndResetKeepsRoom) {
  IdentityIndex index;
  // Many identities, so some share a home slot whatever the hash.
  for (uint32_t i = 0; i < 5000; ++i) index.insert(i * 4096 + 1, i);
  for (uint32_t i = 0; i < 5000; ++i) ASSERT_EQ(index.find(i * 4096 + 1), i);
  EXPECT_EQ(index.find(2), IdentityIndex::kNone);
  index.reset(10);
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.find(1), IdentityIndex::kNone);
  index.insert(1, 9);
  EXPECT_EQ(index.find(1), 9u);
}

}  // namespace
