// The small bag and worn-item operations, the weight notice and the guild rank.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/base_object.h"
#include "actor_fixture.h"
#include "shared/fake_lookups.h"

namespace {

// An actor that records what its client would be told.
struct Holder : TBaseObject {
  // The item is copied because its record may be freed or its slot cleared right after this call.
  // Added items are kept as pointers, since those records live on in the bag.
  void SendDelItem(const TUserItem* item) override { deleted.push_back(*item); }
  void SendAddItem(const TUserItem* item) override { added.push_back(item); }
  std::vector<TUserItem> deleted;
  std::vector<const TUserItem*> added;
};

class BagOpsTest : public ActorTest {
protected:
  BagOpsTest() {
    sword = items.add("Sword", 5);
    meat = items.add("Meat", 40);
    // The stone is the one item here given a weight, so the expected totals are multiples of 7.
    TStdItem heavy;
    heavy.Name = "Stone";
    heavy.Weight = 7;
    stone = items.add(heavy);
  }

  // The item goes straight into the list, so neither the stored weight nor a notice changes until
  // the code under test causes it.
  TUserItem* give(Holder& actor, int index, int32_t serial, uint16_t dura = 0) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->MakeIndex = serial;
    item->Dura = dura;
    actor.ItemList.Add(item);
    return item;
  }
  static std::vector<int32_t> serials(const Holder& actor) {
    std::vector<int32_t> out;
    for (int i = 0; i < actor.ItemList.Count(); ++i) out.push_back(actor.ItemList[i]->MakeIndex);
    return out;
  }
  // Counting empties the queue, so a second call reports only notices sent after the first.
  static int weight_notices(TBaseObject& actor) {
    int n = 0;
    for (const auto& m : take_messages(&actor)) n += m.wIdent == RM_WEIGHTCHANGED ? 1 : 0;
    return n;
  }

  FakeItems items;
  int sword = 0, meat = 0, stone = 0;
  Holder me;
};

// The whole name has to match, apart from case. A prefix such as "Swo" finds nothing.
TEST_F(BagOpsTest, SearchesByTheStandardNameInAnyCase) {
  give(me, meat, 1);
  TUserItem* first = give(me, sword, 2);
  give(me, sword, 3);
  EXPECT_EQ(me.FindBagItemByName("SWORD"), first);
  EXPECT_EQ(me.FindBagItemByName("Swo"), nullptr);
}

// The out values are set anew by each call, and count returns to 0 when nothing matches. With
// durabilities 0, 0, 40, 90 and 90 the sum is 220, and the earlier of the two at 90 is returned
// because an equal value does not replace it.
TEST_F(BagOpsTest, CountingFindsTheMostDurableOrTheFirst) {
  TUserItem* worn_out = give(me, sword, 1, 0);
  give(me, sword, 2, 0);
  int32_t count = -1, max_dura = -1, sum = -1;
  // The first match has to be remembered even at durability 0, or a bag of worn-out items would
  // look like one without a match.
  EXPECT_EQ(me.CountBagItemsByName("sword", count, max_dura, sum), worn_out);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(max_dura, 0);
  give(me, sword, 3, 40);
  TUserItem* best = give(me, sword, 4, 90);
  give(me, sword, 5, 90);
  give(me, meat, 6, 500);
  EXPECT_EQ(me.CountBagItemsByName("sword", count, max_dura, sum), best);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(max_dura, 90);
  EXPECT_EQ(sum, 220);
  EXPECT_EQ(me.CountBagItemsByName("axe", count, max_dura, sum), nullptr);
  EXPECT_EQ(count, 0);
}

// The slots are searched in rising order and a later match replaces an earlier one, so slot 6 is
// returned over slot 1 while both are counted.
TEST_F(BagOpsTest, TheWornSearchCountsAndAnswersTheLastOne) {
  me.UseItems[1].wStdIdx = static_cast<uint16_t>(sword);
  me.UseItems[6].wStdIdx = static_cast<uint16_t>(sword);
  me.UseItems[8].wStdIdx = static_cast<uint16_t>(meat);
  int32_t count = 0;
  EXPECT_EQ(me.FindUseItemByName("Sword", count), &me.UseItems[6]);
  EXPECT_EQ(count, 2);
}

// An index equal to the count is already outside the bag. A refused deletion sends no weight
// notice, a successful one sends exactly one.
TEST_F(BagOpsTest, DeletingAtAnIndexOutsideTheBagDoesNothing) {
  give(me, sword, 1);
  EXPECT_FALSE(me.DelBagItemAt(1));
  EXPECT_FALSE(me.DelBagItemAt(-1));
  EXPECT_EQ(me.ItemList.Count(), 1);
  EXPECT_EQ(weight_notices(me), 0);
  EXPECT_TRUE(me.DelBagItemAt(0));
  EXPECT_TRUE(me.ItemList.Empty());
  EXPECT_EQ(weight_notices(me), 1);
}

// Serials can repeat, so the search direction decides which record goes. Deleting 7 by name takes
// the third entry and leaves sword 7, meat 7 and sword 8.
TEST_F(BagOpsTest, DeletionsBySerialSearchFromTheEnd) {
  give(me, sword, 7);
  give(me, meat, 7);
  give(me, sword, 7);
  give(me, sword, 8);
  EXPECT_TRUE(me.DelBagItemByName(7, "sword"));
  ASSERT_EQ(me.ItemList.Count(), 3);
  EXPECT_EQ(me.ItemList[0]->wStdIdx, sword);  // the earlier sword stays
  EXPECT_EQ(me.ItemList[1]->wStdIdx, meat);
  EXPECT_FALSE(me.DelBagItemByName(8, "meat"));
  // The copy lets later calls pass serial 7 without pointing at a record that has been deleted.
  TUserItem copy = *me.ItemList[0];
  EXPECT_TRUE(me.DeleteBagItem(&copy));  // serial 7, whatever the name: the meat, last of them
  EXPECT_EQ(serials(me), (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(me.ItemList[0]->wStdIdx, sword);
  // The argument is the very record being removed, so it must not be used after this call.
  EXPECT_TRUE(me.DeleteBagItem(me.ItemList[1]));  // the bag's own record
  EXPECT_EQ(serials(me), (std::vector<int32_t>{7}));
  EXPECT_TRUE(me.DeleteBagItem(&copy));
  EXPECT_FALSE(me.DeleteBagItem(&copy));
  EXPECT_FALSE(me.DeleteBagItem(nullptr));
}

// The match is by address, not by serial. A record that is not in the bag but is one of the worn
// slots is cleared in place, since slots are part of the actor and cannot be freed.
TEST_F(BagOpsTest, DeletingARecordTellsTheClientAndEmptiesAWornSlot) {
  TUserItem* kept = give(me, sword, 1);
  TUserItem* gone = give(me, sword, 2);
  EXPECT_TRUE(me.DelBagItemPtr(gone));
  EXPECT_EQ(serials(me), (std::vector<int32_t>{1}));
  me.UseItems[3].wStdIdx = static_cast<uint16_t>(sword);
  me.UseItems[3].MakeIndex = 55;
  EXPECT_TRUE(me.DelBagItemPtr(&me.UseItems[3]));
  ASSERT_EQ(me.deleted.size(), 2u);
  EXPECT_EQ(me.deleted[0].MakeIndex, 2);
  // Serial 55 shows that the client is told before the slot is emptied.
  EXPECT_EQ(me.deleted[1].MakeIndex, 55);
  EXPECT_EQ(me.UseItems[3].wStdIdx, 0);
  EXPECT_EQ(me.UseItems[3].MakeIndex, 0);
  // A record in neither place is refused and the bag stays as it was.
  TUserItem stranger;
  EXPECT_FALSE(me.DelBagItemPtr(&stranger));
  EXPECT_EQ(me.ItemList[0], kept);
}

// The actor's meat quality is written over the durability of meat only. The sword keeps its 100.
TEST_F(BagOpsTest, MeatTakesTheActorsMeatQuality) {
  give(me, meat, 1, 100);
  give(me, sword, 2, 100);
  me.nMeatQuality = 4321;
  me.SetBagMeatQuality();
  EXPECT_EQ(me.ItemList[0]->Dura, 4321);
  EXPECT_EQ(me.ItemList[1]->Dura, 100);
}

// With two places left, the stones move over from the front of the other bag: 100 and 101 go, 102
// stays. The call succeeds although it took only part, and both weights are brought up to date, 2
// x 7 = 14 here and 7 there.
TEST_F(BagOpsTest, TakingAnothersBagStopsWhenTheBagIsFull) {
  Holder other;
  for (int i = 0; i < kMaxBagItems - 2; ++i) give(me, sword, i);
  for (int s : {100, 101, 102}) give(other, stone, s);
  EXPECT_TRUE(me.TakeBagItemsFrom(&other));
  EXPECT_EQ(me.ItemList.Count(), kMaxBagItems);
  EXPECT_EQ(me.ItemList[kMaxBagItems - 2]->MakeIndex, 100);
  EXPECT_EQ(me.ItemList[kMaxBagItems - 1]->MakeIndex, 101);
  EXPECT_EQ(serials(other), (std::vector<int32_t>{102}));
  ASSERT_EQ(me.added.size(), 2u);
  EXPECT_EQ(me.WAbility.Weight, 14);
  EXPECT_EQ(other.WAbility.Weight, 7);
  // With no room left nothing moves and the answer is false. Taking from oneself is answered the
  // same way.
  EXPECT_FALSE(me.TakeBagItemsFrom(&other));
  EXPECT_FALSE(me.TakeBagItemsFrom(&me));
}

// The weight is recalculated on each call, but a waiting notice is replaced, not joined by
// another. The client hears once, when the total is already 14.
TEST_F(BagOpsTest, TwoWeightChangesBeforeTheTurnLeaveOneNotice) {
  give(me, stone, 1);
  me.BagWeightChanged();
  give(me, stone, 2);
  me.BagWeightChanged();
  EXPECT_EQ(me.WAbility.Weight, 14);
  EXPECT_EQ(weight_notices(me), 1);
}

TEST_F(BagOpsTest, TheGuildRankIsSetAndTold) {
  me.SetGuildRank(3, "Captain");
  EXPECT_EQ(me.nGuildRankNo, 3);
  EXPECT_EQ(me.sGuildRankName, "Captain");
  const auto msgs = take_messages(&me);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_CHANGEGUILDNAME);
}

}  // namespace
