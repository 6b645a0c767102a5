// Items lying on the ground and map events are found again by identity while they exist.
#include <gtest/gtest.h>

#include <memory>

#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/map_item.h"
#include "shared/identity.h"

namespace {

// Checks that an object gets a nonzero identity when it is built, that the global registry finds
// it by that number and its kind, and that the entry goes when the object is destroyed. Lookups
// use the saved number, so they never touch the freed object.
TEST(ObjectIdentity, AMapItemResolvesOnlyWhileItLies) {
  auto item = std::make_unique<TMapItem>();
  const ObjectId id = item->nIdent;
  EXPECT_NE(id, 0u);
  EXPECT_EQ(Identities().FindAs<TMapItem>(id, ObjectKind::MapItem), item.get());
  EXPECT_EQ(Identities().Find(id, ObjectKind::Actor), nullptr);  // the kind must match
  auto other = std::make_unique<TMapItem>();
  EXPECT_NE(other->nIdent, id);
  item.reset();
  EXPECT_EQ(Identities().Find(id, ObjectKind::MapItem), nullptr);
}

TEST(ObjectIdentity, AnEventResolvesOnlyWhileItExists) {
  TEnvirnoment map;
  ASSERT_TRUE(map.AllocCells(10, 10));
  auto event = std::make_unique<TEvent>(&map, 3, 3, 1, 1000, true);
  // Built without a map, the ore event still gets an identity, which resolves under the same kind
  // as its base TEvent. Registration therefore does not depend on being placed on a map.
  auto ore = std::make_unique<TStoneMineEvent>(nullptr, 0, 0, 2);
  const ObjectId id = event->Ident();
  EXPECT_NE(id, 0u);
  EXPECT_NE(ore->Ident(), id);
  EXPECT_EQ(Identities().FindAs<TEvent>(id, ObjectKind::Event), event.get());
  EXPECT_EQ(Identities().FindAs<TEvent>(ore->Ident(), ObjectKind::Event), ore.get());
  event->Close();
  EXPECT_EQ(Identities().FindAs<TEvent>(id, ObjectKind::Event), event.get());  // closed, not yet freed
  event.reset();
  EXPECT_EQ(Identities().Find(id, ObjectKind::Event), nullptr);
}

}  // namespace
