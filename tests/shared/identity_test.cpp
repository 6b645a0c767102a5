#include "shared/identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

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
  // Slots far beyond those made (in chunks not made yet), and the last slot, which is never used.
  for (ObjectId forged : {0u, ia + 1, ia ^ 0x80000000u, 0xFFFFFFFFu, ia & ~IdentityRegistry::kSlotMask, ia + 5000,
                          IdentityRegistry::kSlotMask, IdentityRegistry::kSlotMask - 1})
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

TEST(Identity, LookupsOnAnotherThreadSeeOnlyWholeSlots) {
  IdentityRegistry reg;
  static int objects[64];
  std::vector<ObjectId> first;
  for (int& o : objects) first.push_back(reg.Register(ObjectKind::Actor, &o));
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  // While the main thread frees and makes identities (and the registry grows by chunks), a
  // reader resolves the first ones: each finds its own object or, once freed, nothing.
  std::thread reader([&] {
    while (!stop.load()) {
      for (size_t i = 0; i < first.size(); ++i) {
        void* found = reg.Find(first[i], ObjectKind::Actor);
        if (found != nullptr && found != &objects[i]) ++wrong;
      }
    }
  });
  for (int round = 0; round < 20000; ++round) {
    if (round < 64) reg.Unregister(first[static_cast<size_t>(round)]);
    const ObjectId id = reg.Register(ObjectKind::MapItem, &objects[round % 64]);
    if (round % 2) reg.Unregister(id);
  }
  stop = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(reg.Find(first[0], ObjectKind::Actor), nullptr);
}

TEST(Identity, AnAddressIsFoundOnlyWhileItsObjectLivesAsThatKind) {
  IdentityRegistry reg;
  int a = 0, b = 0;
  const ObjectId ia = reg.Register(ObjectKind::Actor, &a);
  EXPECT_EQ(reg.FindAddress(&a, ObjectKind::Actor), ia);
  EXPECT_EQ(reg.FindAddress(&a, ObjectKind::MapItem), 0u);
  EXPECT_EQ(reg.FindAddress(&b, ObjectKind::Actor), 0u);
  EXPECT_EQ(reg.FindAddress(nullptr, ObjectKind::Actor), 0u);
  reg.Unregister(ia);
  EXPECT_EQ(reg.FindAddress(&a, ObjectKind::Actor), 0u);
  // The same address made again is found under its new identity.
  const ObjectId again = reg.Register(ObjectKind::Actor, &a);
  reg.Unregister(ia);  // the old identity forgets nothing of the new
  EXPECT_EQ(reg.FindAddress(&a, ObjectKind::Actor), again);
}

TEST(Identity, AWatchHoldsOnlyWhileItsSlotHoldsThatObjectUnderThatIdentity) {
  IdentityRegistry reg;
  int a = 0, b = 0;
  EXPECT_FALSE(IdentityRegistry::Holds(IdentityRegistry::SlotWatch{}, &a));
  const ObjectId ia = reg.Register(ObjectKind::Actor, &a);
  EXPECT_FALSE(IdentityRegistry::Holds(reg.Watch(ia, ObjectKind::MapItem), &a));
  EXPECT_FALSE(IdentityRegistry::Holds(reg.Watch(ia + 1, ObjectKind::Actor), &a));
  const IdentityRegistry::SlotWatch watch = reg.Watch(ia, ObjectKind::Actor);
  EXPECT_TRUE(IdentityRegistry::Holds(watch, &a));
  EXPECT_FALSE(IdentityRegistry::Holds(watch, &b));
  reg.Unregister(ia);
  EXPECT_FALSE(IdentityRegistry::Holds(watch, &a));
  // The same object made again in the same slot has another generation: the old watch fails.
  ObjectId again = 0;
  for (int i = 0; i < 3 * static_cast<int>(kIdentityReuseDelay) && again == 0; ++i) {
    const ObjectId id = reg.Register(ObjectKind::Actor, &a);
    if ((id & IdentityRegistry::kSlotMask) == (ia & IdentityRegistry::kSlotMask)) again = id;
    else reg.Unregister(id);
  }
  ASSERT_NE(again, 0u);
  ASSERT_NE(again, ia);
  EXPECT_FALSE(IdentityRegistry::Holds(watch, &a));
  EXPECT_TRUE(IdentityRegistry::Holds(reg.Watch(again, ObjectKind::Actor), &a));
}

TEST(Identity, TheLiveObjectsOfAKindAreListedUntilTheyAreForgotten) {
  IdentityRegistry reg;
  int a = 0, b = 0, c = 0;
  const ObjectId ia = reg.Register(ObjectKind::Actor, &a);
  reg.Register(ObjectKind::Actor, &b);
  reg.Register(ObjectKind::MapItem, &c);
  std::vector<void*> actors = reg.Objects(ObjectKind::Actor);
  std::sort(actors.begin(), actors.end());
  std::vector<void*> expected{&a, &b};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(actors, expected);
  reg.Unregister(ia);
  EXPECT_EQ(reg.Objects(ObjectKind::Actor), std::vector<void*>{&b});
  EXPECT_EQ(reg.Objects(ObjectKind::MapItem), std::vector<void*>{&c});
  EXPECT_TRUE(reg.Objects(ObjectKind::Event).empty());
}
