// Bag room and weight, gold, drops onto the map and the wear of the weapon.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "data/game_data.h"
#include "maps/map_item.h"
#include "platform/gbk.h"
#include "shared/world_lookups.h"
#include "test_items.h"

namespace {

// The actor stands at (10, 10) on a 40 x 40 map, far enough from the edges that no search in these
// tests leaves the map. The sword is added as a logged item and the meat and gem are not, which
// the log checks rely on.
class BagGoldTest : public ActorTest {
protected:
  BagGoldTest() {
    map = make_map("field", 40, 40);
    actor.sCharName = "Dropper";
    actor.btRaceServer = RC_PLAYOBJECT;  // counts as a player: hears its own broadcasts, logs as one
    place(&actor, map, 10, 10);
    sword = items.add("Sword", 5, 12, true);
    meat = items.add("Meat", 40, 3);
    gem = items.add("Gem", 45, 1);
  }
  // The bag holds raw pointers that the tests allocate, so they are freed here. The list is
  // cleared afterwards, before the actor member is destroyed, so it is left with no dangling
  // entries. The gold log switch is global and has to be turned off again for later tests.
  ~BagGoldTest() override {
    for (int i = 0; i < actor.ItemList.Count(); ++i) delete actor.ItemList[i];
    actor.ItemList.Clear();
    GameLogGold = false;
  }

  static TUserItem item(int index, int32_t serial = 77, uint16_t dura = 5000) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = static_cast<uint16_t>(index);
    u.Dura = dura;
    u.DuraMax = 6000;
    return u;
  }
  // Puts n items on a cell, beyond what a drop would put there.
  void fill_cell(int x, int y, int n) {
    for (int i = 0; i < n; ++i) {
      auto* it = new TMapItem;
      it->sName = "Junk";
      it->nCount = 1;
      // The first five items go through the map's own call. The rest are pushed straight into the
      // cell's list, which must exist by then, so counts such as 8 can be reached.
      if (i < 5) {
        ASSERT_EQ(map->AddToMap(x, y, OS_ITEMOBJECT, it), it);
      } else {
        // CellAt fills in a local cell, but its ObjectList points to the list the map uses, so
        // pushing to it changes the map.
        TMapCell cell;
        ASSERT_TRUE(map->CellAt(x, y, cell) && cell.ObjectList);
        TCellObject o;
        o.btKind = OS_ITEMOBJECT;
        o.boOwned = true;
        o.Obj = it;
        cell.ObjectList->push_back(o);
      }
    }
  }
  // Draining empties the whole queue, so messages with other idents are lost. To check two idents
  // from one action, drain once and filter the result.
  std::vector<TProcessMessage> of(uint16_t ident) {
    std::vector<TProcessMessage> out;
    for (auto& m : drain(&actor))
      if (m.wIdent == ident) out.push_back(std::move(m));
    return out;
  }

  TestItems items;
  TEnvirnoment* map = nullptr;
  TAnimalObject actor;
  int sword = 0, meat = 0, gem = 0;
};

TEST_F(BagGoldTest, TheBagHoldsFortySixAndWeighsItsStandardItems) {
  // Odd i gives a sword and even i gives meat, which makes 22 swords at 12 and 23 pieces of meat
  // at 3, a weight of 333.
  for (int i = 0; i < 45; ++i) actor.ItemList.Add(new TUserItem(item(i % 2 ? sword : meat, i + 1)));
  EXPECT_TRUE(actor.IsEnoughBag());
  actor.ItemList.Add(new TUserItem(item(99)));  // no such standard item: weighs nothing
  EXPECT_FALSE(actor.IsEnoughBag());
  EXPECT_EQ(actor.BagWeight(), 22 * 12 + 23 * 3);
  actor.WAbility.Weight = 90;
  actor.WAbility.MaxWeight = 100;
  // Reaching the maximum exactly is allowed: 90 + 10 = 100 passes and 101 does not.
  EXPECT_TRUE(actor.CanCarryWeight(10));
  EXPECT_FALSE(actor.CanCarryWeight(11));
}

// An amount is taken whole or refused whole, never cut down to fit. Zero is accepted even at the
// limit, and a refusal leaves the gold untouched.
TEST_F(BagGoldTest, GoldStopsAtTheLimitAndRefusesNegativeAmounts) {
  const int32_t max = Config.nHumanMaxGold;
  struct Case {
    int32_t start;
    int64_t amount;
    bool accepted;
    int32_t after;
  };
  const Case cases[] = {
      {0, max, true, max},
      {1, max, false, 1},
      {max, 0, true, max},
      {max, 1, false, max},
      {100, -1, false, 100},
      {100, int64_t{5000000000}, false, 100},  // would wrap a 32-bit sum
      {0, INT64_MAX, false, 0},
  };
  for (const Case& c : cases) {
    actor.nGold = c.start;
    EXPECT_EQ(actor.IncGold(c.amount), c.accepted) << c.start << " + " << c.amount;
    EXPECT_EQ(actor.nGold, c.after) << c.start << " + " << c.amount;
  }
}

// A second notice of the same kind takes the place of the one still queued, while the two kinds do
// not replace each other. Four calls therefore leave two messages.
TEST_F(BagGoldTest, AGoldNoticeReplacesTheOneWaitingAndOnlyPlayersGetOne) {
  actor.GoldChanged();
  actor.GoldChanged();
  actor.GameGoldChanged();
  actor.GameGoldChanged();
  const auto queued = drain(&actor);
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].wIdent, RM_GOLDCHANGED);
  EXPECT_EQ(queued[1].wIdent, RM_GAMEGOLDCHANGED);
  TAnimalObject monster;
  monster.GoldChanged();
  monster.GameGoldChanged();
  EXPECT_TRUE(drain(&monster).empty());
}

TEST_F(BagGoldTest, WhereEveryCellHoldsEightItemsTheDropSpotIsTheOwnCell) {
  // The filled square reaches four cells out, one more than the range searched, so no free cell is
  // in reach. The actor's own cell is left empty but is not accepted as a free one.
  for (int x = 6; x <= 14; ++x)
    for (int y = 6; y <= 14; ++y)
      if (x != 10 || y != 10) fill_cell(x, y, 8);
  // Starting from -1 shows that the outputs are written even when the search returns false.
  int dx = -1, dy = -1;
  EXPECT_FALSE(actor.FindDropSpot(10, 10, 3, dx, dy));
  EXPECT_EQ(dx, 10);
  EXPECT_EQ(dy, 10);
  // The item then lies under the actor.
  ASSERT_TRUE(actor.DropItemToMap(item(sword), 3, nullptr, &actor, false));
  int count = 0;
  ASSERT_NE(map->ItemAt(10, 10, count), nullptr);
  EXPECT_EQ(count, 1);
  const auto shown = of(RM_ITEMSHOW);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].nParam2, 10);
  EXPECT_EQ(shown[0].nParam3, 10);
}

// Rings are searched from the inside out, each row by row from the top left. True means an empty
// cell was found. False still delivers a usable cell, the least loaded one in range.
TEST_F(BagGoldTest, TheDropSpotIsTheFirstEmptyCellElseTheLeastLoaded) {
  int dx = -1, dy = -1;
  EXPECT_TRUE(actor.FindDropSpot(10, 10, 2, dx, dy));
  EXPECT_EQ(dx, 9);  // top row first, left to right
  EXPECT_EQ(dy, 9);
  // The ring around the actor full; two cells lighter than the rest, the first in scan order
  // wins the tie.
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y)
      if (x != 10 || y != 10) fill_cell(x, y, (y == 11 && x != 10) ? 1 : 3);
  // Two bottom corners hold one item and the other ring cells three. (9, 11) is scanned before
  // (11, 11), so a later equal count must not replace the earlier one.
  EXPECT_FALSE(actor.FindDropSpot(10, 10, 1, dx, dy));
  EXPECT_EQ(dx, 9);
  EXPECT_EQ(dy, 11);
  EXPECT_TRUE(actor.FindDropSpot(10, 10, 2, dx, dy));  // the next ring has empty cells
  EXPECT_EQ(dx, 8);
  EXPECT_EQ(dy, 8);
}

// The loss has to stop at 0: in unsigned 16 bits 1500 - 2000 would wrap to 65036. The second piece
// starts at 2500 and keeps 500.
TEST_F(BagGoldTest, DroppedMeatLosesTwoThousandDurabilityDownToNone) {
  ASSERT_TRUE(actor.DropItemToMap(item(meat, 5, 1500), 2, nullptr, &actor, false));
  int count = 0;
  TMapItem* on_ground = map->ItemAt(9, 9, count);
  ASSERT_NE(on_ground, nullptr);
  EXPECT_EQ(on_ground->UserItem.Dura, 0);
  ASSERT_TRUE(actor.DropItemToMap(item(meat, 6, 2500), 2, nullptr, &actor, false));
  // The first piece already lies on (9, 9), so the next empty cell in scan order takes this one.
  on_ground = map->ItemAt(10, 9, count);
  ASSERT_NE(on_ground, nullptr);
  EXPECT_EQ(on_ground->UserItem.Dura, 500);
}

TEST_F(BagGoldTest, ADropIsShownByTheMapItemsIdentityAndLogged) {
  TAnimalObject owner;
  // The lookup gives the name "Blade" to this serial and index together. The item also carries a
  // mark in btAddValue[13], set below.
  items.named_serial = 77;
  items.named_index = sword;
  items.named = "Blade";
  TUserItem named = item(sword);
  named.btAddValue[13] = 1;
  ASSERT_TRUE(actor.DropItemToMap(named, 1, &owner, &actor, true));
  int count = 0;
  TMapItem* on_ground = map->ItemAt(9, 9, count);
  ASSERT_NE(on_ground, nullptr);
  EXPECT_EQ(on_ground->sName, "Blade");
  EXPECT_EQ(on_ground->wLooks, 300);
  EXPECT_EQ(on_ground->btAniCount, 2);
  EXPECT_EQ(on_ground->nCount, 1);
  // Owner and dropper are stored as identities, not pointers, so the map item does not hold on to
  // actors that may be gone before it is picked up.
  EXPECT_EQ(on_ground->Owner, owner.Ident());
  EXPECT_EQ(on_ground->DropBy, actor.Ident());
  EXPECT_EQ(on_ground->dwDropTick, clock.tick_ms());
  const auto shown = of(RM_ITEMSHOW);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].wParam, 300);
  EXPECT_EQ(static_cast<ObjectId>(shown[0].nParam1), on_ground->nIdent);
  EXPECT_EQ(shown[0].nParam2, 9);
  EXPECT_EQ(shown[0].nParam3, 9);
  EXPECT_EQ(shown[0].sText, "Blade");
  const auto log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 1u);
  // The log keeps the standard name "Sword" although the ground shows "Blade", and it gives the
  // actor's cell (10, 10), not the cell (9, 9) where the item landed.
  EXPECT_EQ(log[0], "15\tfield\t10\t10\tDropper\tSword\t77\t1\t0");
  // Unlogged items and the plain flag.
  ASSERT_TRUE(actor.DropItemToMap(item(meat), 1, nullptr, &actor, false));
  EXPECT_TRUE(TakeGameDataLog().empty());
  // Item indexes start at 1, so the record behind an index sits one place earlier in the vector.
  items.items[static_cast<size_t>(sword - 1)].boGameLog = 1;
  ASSERT_TRUE(actor.DropItemToMap(item(sword, 78), 1, nullptr, &actor, false));
  ASSERT_EQ(TakeGameDataLog().size(), 1u);
  // Without a standard item nothing drops.
  EXPECT_FALSE(actor.DropItemToMap(item(99), 1, nullptr, &actor, false));
}

TEST_F(BagGoldTest, RandomLooksItemsShowOneOfTheirShapes) {
  // The scripted 3 shows up as looks 303. The draw is made out of 4, so the offset runs from 0 to
  // 3.
  random.values = {3};
  ASSERT_TRUE(actor.DropItemToMap(item(gem), 1, nullptr, &actor, false));
  int count = 0;
  EXPECT_EQ(map->ItemAt(9, 9, count)->wLooks, 303);
  EXPECT_EQ(random.asked.back(), 4);
}

// Gold on a cell that already has a pile is added to that pile: the same map item stays, its count
// goes from 100 to 350, and its looks are worked out again from the new total, 114 to 115. The
// pile is then shown again under its old identity.
TEST_F(BagGoldTest, GoldMergesIntoThePileOnItsCellWhichIsShown) {
  // Gold drops reach the game log only while this switch is on.
  GameLogGold = true;
  ASSERT_TRUE(actor.DropGoldToMap(100, false, &actor, nullptr));
  int count = 0;
  TMapItem* pile = map->ItemAt(9, 9, count);
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->sName, "金币"_gbk);
  EXPECT_EQ(pile->nCount, 100);
  EXPECT_EQ(pile->wLooks, 114);
  // Every other cell within reach holds more items than the pile's cell: the next gold goes
  // to the pile, which takes it in.
  for (int x = 7; x <= 13; ++x)
    for (int y = 7; y <= 13; ++y)
      if ((x != 10 || y != 10) && (x != 9 || y != 9)) fill_cell(x, y, 5);
  // The notice from the first drop is removed so that the one counted below belongs to the merge.
  drain(&actor);
  ASSERT_TRUE(actor.DropGoldToMap(250, true, &actor, nullptr));
  EXPECT_EQ(map->ItemAt(9, 9, count), pile);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pile->nCount, 350);
  EXPECT_EQ(pile->wLooks, 115);
  const auto shown = of(RM_ITEMSHOW);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(static_cast<ObjectId>(shown[0].nParam1), pile->nIdent);
  EXPECT_EQ(shown[0].wParam, 115);
  const auto log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 2u);
  // The flag picks the log code, 7 when false and 15 when true. The amount logged is what was
  // dropped, 250 in the second line, and not the pile's new total.
  EXPECT_EQ(log[0], "7\tfield\t10\t10\tDropper\t" + "金币"_gbk + "\t100\t1\t0");
  EXPECT_EQ(log[1], "15\tfield\t10\t10\tDropper\t" + "金币"_gbk + "\t250\t1\t0");
  EXPECT_FALSE(actor.DropGoldToMap(0, false, &actor, nullptr));
}

// The client is told of wear only when durability / 1.03, rounded, changes. 910 gives 883.5 and
// 909 gives 882.5, both rounded to 883, so nothing is sent. 907 gives 880.6, rounded to 881, so a
// notice goes out with the exact durability.
TEST_F(BagGoldTest, TheWeaponWearsInStepsAndIsGoneOnceWornOut) {
  actor.UseItems[1] = item(sword, 77, 910);
  actor.DamageWeapon(1);  // 910 / 1.03 and 909 / 1.03 round alike: no notice
  EXPECT_EQ(actor.UseItems[1].Dura, 909);
  EXPECT_TRUE(of(RM_DURACHANGE).empty());
  actor.DamageWeapon(2);
  auto notices = of(RM_DURACHANGE);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].wParam, 1);
  EXPECT_EQ(notices[0].nParam1, 907);
  EXPECT_EQ(notices[0].nParam2, 6000);
  actor.DamageWeapon(5000);
  notices = of(RM_DURACHANGE);
  ASSERT_EQ(notices.size(), 1u);  // the weapon is gone; no second notice for it
  EXPECT_EQ(notices[0].nParam1, 0);
  // The maximum is still 6000 in this notice, so it has to be built before the worn slot is
  // cleared.
  EXPECT_EQ(notices[0].nParam2, 6000);
  EXPECT_EQ(actor.UseItems[1].wStdIdx, 0);
  const auto log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "3\tfield\t10\t10\tDropper\tSword\t77\t1\t0");
  actor.DamageWeapon(5);  // nothing worn: nothing happens
  EXPECT_TRUE(drain(&actor).empty());
}

// Losing the weapon has to undo what wearing it added: the damage goes back to the base ability,
// and the changed looks and new abilities are each announced once.
TEST_F(BagGoldTest, AWeaponWornOutCountsNoMoreAndLeavesTheLooks) {
  items.items[static_cast<size_t>(sword - 1)].DC = MakeLong(5, 20);
  actor.UseItems[1] = item(sword, 77, 10);
  actor.RecalcAbility();
  const int32_t armed_dc = actor.WAbility.DC;
  const int32_t armed_looks = actor.GetFeatureToLong();
  // Messages queued while the weapon was set up are dropped, so the counts below cover the break
  // alone.
  drain(&actor);
  actor.DamageWeapon(5000);
  const int32_t dc = actor.WAbility.DC, bare_dc = actor.Ability.DC;
  EXPECT_NE(dc, armed_dc);
  EXPECT_EQ(dc, bare_dc);
  // One drain feeds both checks. The fixture's own filter would throw away the ability message
  // while looking for the looks.
  const auto msgs = drain(&actor);
  const auto looks = ::of(msgs, RM_FEATURECHANGED);
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_NE(looks[0]->nParam1, armed_looks);
  EXPECT_EQ(looks[0]->nParam1, actor.GetFeatureToLong());
  EXPECT_EQ(::of(msgs, RM_ABILITY).size(), 1u);
}

}  // namespace
