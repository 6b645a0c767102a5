#include "shared/identity.h"

#include <gtest/gtest.h>

#include <set>

TEST(Identity, ResolvesOnlyLiveIdentitiesOfTheirKind) {
  IdentityRegistry reg;
  int a = 0, b = 0;
  const ObjectId ia = reg.Register(ObjectKind::Actor, &a);
  const ObjectId ib = reg.Register(ObjectKind::MapItem, &b);
  EXPECT_NE(ia, 0u);
  EXPECT_NE(ia, ib);
  EXPECT_EQ(reg.FindAs<int>(ia, ObjectKind::Actor), &a);
  EXPECT_EQ(reg.Find(ia, ObjectKind::MapItem), nullptr);
  EXPECT_EQ(reg.FindAs<int>(ib, ObjectKind::MapItem), &b);
  reg.Unregister(ia);
  EXPECT_EQ(reg.Find(ia, ObjectKind::Actor), nullptr);
  reg.Unregister(ia);  // twice is harmless
  EXPECT_EQ(reg.Count(), 1u);
  EXPECT_EQ(reg.Register(ObjectKind::Actor, nullptr), 0u);
}

TEST(Identity, ForgedAndZeroIdentitiesFindNothing) {
  IdentityRegistry reg;
  int a = 0;
  const ObjectId ia = reg.Register(ObjectKind::Actor, &a);
  for (ObjectId forged : {0u, ia + 1, ia ^ 0x80000000u, 0xFFFFFFFFu, ia & ~IdentityRegistry::kSlotMask})
    EXPECT_EQ(reg.Find(forged, ObjectKind::Actor), nullptr) << forged;
  reg.Unregister(ia ^ (1u << 22));  // a wrong generation frees nothing
  EXPECT_EQ(reg.Find(ia, ObjectKind::Actor), &a);
}

TEST(Identity, FreedIdentitiesAreNotHandedOutAgainSoon) {
  IdentityRegistry reg;
  int obj = 0;
  std::set<ObjectId> seen;
  // Create and free many objects one at a time: no identity repeats within the window.
  for (int i = 0; i < 200'000; ++i) {
    const ObjectId id = reg.Register(ObjectKind::Event, &obj);
    ASSERT_TRUE(seen.insert(id).second) << i;
    reg.Unregister(id);
  }
}
