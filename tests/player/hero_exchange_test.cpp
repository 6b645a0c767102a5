// The item exchanges between a player and its hero (5009 to 5014, 5023, 5024): for every row each
// refusal with its code and reply, leaving both bags and both sets of slots as they were; each
// success with both bags, the slots and the replies; the item taken off finding no room.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "item_request_fixture.h"
#include "player/hero_lists.h"
#include "player/hero_orders.h"

namespace {

// A hero with a real bag of its own limit, that records what its master's client hears of it.
struct BagHero : TAnimalObject, THeroLists, THeroOrders {
  BagHero() {
    btRaceServer = RC_HEROOBJECT;
    sCharName = "Aide";
  }
  void HeroSysMsgToMaster(std::string_view sMsg, TMsgColor, TMsgType) override { told.emplace_back(sMsg); }
  void SendAddItem(const TUserItem* item) override { added.push_back(item->MakeIndex); }
  void SendUseItems() override {}
  void SendBagItems() override {}
  void SendUseMagic() override {}
  void SendItemNameList(const TDropItemList&) override {}
  uint8_t HeroMode() const override { return 0; }
  void SetHeroMode(uint8_t) override {}
  bool IsGuarding() const override { return false; }
  void SetGuard(bool, int32_t, int32_t) override {}
  void LockTarget(TBaseObject*) override {}
  int32_t BagLimit() const override { return limit; }
  // A full bag refuses without freeing the item, so the record still belongs to the caller, who
  // has to leave it where it was.
  bool AddItemToBag(TUserItem* item) override {
    if (ItemList.Count() >= limit) return false;
    ItemList.Add(item);
    return true;
  }
  // Slot and item are ignored: the flag alone decides whether the hero may wear something. A wrong
  // slot for the kind of item is therefore found outside this check.
  bool CheckTakeOnItems(int, const TStdItem&) override { return may_wear; }
  void WeightChanged() override { ++weighed; }
  void EatItem(int32_t, std::string_view) override {}
  bool ClientDropItem(std::string_view, int32_t) override { return false; }
  void ChargeUseItem(int32_t, int32_t, std::string_view) override {}
  bool ArmJointMagic() override { return false; }

  int limit = 10;
  bool may_wear = true;
  int weighed = 0;
  std::vector<std::string> told;
  std::vector<int32_t> added;
};

class HeroExchangeTest : public ItemRequestTest {
protected:
  HeroExchangeTest() {
    // The kinds decide the slots used below: the swords go to slot 1, the helmet to 4 and the ring
    // to 7.
    sword = add_item("Sword", 5);
    old_sword = add_item("OldSword", 5);
    ring = add_item("Ring", 22);
    helmet = add_item("Helmet", 15);
    place(&hero, town, 21, 20);
    // Hero and player must point to each other: the requests find the hero through the player, and
    // what the hero has to say goes to its master.
    hero.Master = &player;
    player.MyHero = &hero;
  }
  ~HeroExchangeTest() override {
    while (hero.ItemList.Count() > 0) hero.DelBagItemAt(0);
  }

  TUserItem* give_hero(int index, int32_t serial) {
    auto* item = new TUserItem;
    item->MakeIndex = serial;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->Dura = item->DuraMax = 1000;
    hero.ItemList.Add(item);
    return item;
  }
  void hero_wear(int slot, int index, int32_t serial) {
    // The whole record is blanked first, so no lock mark of an earlier item stays in the slot.
    hero.UseItems[slot] = TUserItem{};
    hero.UseItems[slot].MakeIndex = serial;
    hero.UseItems[slot].wStdIdx = static_cast<uint16_t>(index);
  }
  std::vector<int32_t> hero_bag() const {
    std::vector<int32_t> out;
    for (int i = 0; i < hero.ItemList.Count(); ++i) out.push_back(hero.ItemList[i]->MakeIndex);
    return out;
  }
  // Both bags and all 26 slots, as serials.
  std::vector<int32_t> everything() const {
    std::vector<int32_t> out = bag_serials();
    // The mark keeps the two bags apart. Without it, an item 100 moved from the player's bag to
    // the hero's would give the same row of numbers, while now 100, -1 becomes -1, 100.
    out.push_back(-1);
    for (int32_t s : hero_bag()) out.push_back(s);
    // An empty slot counts as serial 0, so every slot keeps its place in the row and an item in
    // the wrong slot shows.
    for (const TUserItem& u : player.UseItems) out.push_back(u.MakeIndex);
    for (const TUserItem& u : hero.UseItems) out.push_back(u.MakeIndex);
    return out;
  }
  // The start of every case: both bags emptied, nothing worn, nothing told.
  void reset() {
    for (TUserItem& u : player.UseItems) u = TUserItem{};
    for (TUserItem& u : hero.UseItems) u = TUserItem{};
    while (player.ItemList.Count() > 0) player.DelBagItemAt(0);
    while (hero.ItemList.Count() > 0) hero.DelBagItemAt(0);
    hero.limit = 10;
    hero.may_wear = true;
    hero.told.clear();
    hero.added.clear();
    player.boDealing = 0;
    player.boUnlockItems = 0;
    // One refusal raises the level needed for the sword. Standard items are shared by all cases,
    // so it has to be taken back here.
    std_item(sword).NeedLevel = 0;
    DisableTakeOffList.Clear();
    // Both calls take what is waiting and throw it away, so that each case sees only its own lines
    // and replies.
    told();
    replies();
  }

  BagHero hero;
  int sword, old_sword, ring, helmet;
};

TEST_F(HeroExchangeTest, EachRefusalAnswersItsCodeAndMovesNothing) {
  struct Case {
    const char* what;
    uint16_t ident;
    std::function<void()> setup;
    int slot;
    int32_t serial;
    const char* name;
    uint16_t reply;
    int32_t code;
    bool hero_told;  // the reason goes to the master through the hero
    const PlainText* player_told_instead = nullptr;  // the wearer's rules tell the player why
  };
  // In the table, serial 100 is the item to be moved, 200 the item already worn in its place, 400
  // the helmet taken off, and 999 a serial nobody has.
  const auto hero_sword = [this] { give_hero(sword, 100); };
  const auto own_sword = [this] { give(sword, 100); };
  // Taking off is barred in two ways: a mark on the item or its standard record gives -4, and the
  // list of barred items gives 0. That list holds the item's index less one. Room is needed only
  // when a worn item has to go back, and it is counted before the new one leaves: with a limit of
  // 1 and the sword in the bag, the hero's bag is full.
  const Case cases[] = {
      // The hero puts on from its bag.
      {"5009 not found", 5009, hero_sword, 1, 999, "Sword", 5016, 0, false},
      {"5009 another name", 5009, hero_sword, 1, 100, "Ring", 5016, 0, false},
      {"5009 slot kind", 5009, hero_sword, 4, 100, "Sword", 5016, -1, false},
      {"5009 slot above 12", 5009, hero_sword, 13, 100, "Sword", 5016, -1, false},
      {"5009 the hero may not", 5009, [&] { hero_sword(); hero.may_wear = false; }, 1, 100, "Sword", 5016, -2, false},
      {"5009 worn item locked", 5009, [&] { hero_sword(); hero_wear(1, old_sword, 200); std_item(old_sword).Reserved = 4; },
       1, 100, "Sword", 5016, -4, true},
      {"5009 worn item listed", 5009,
       [&] { hero_sword(); hero_wear(1, old_sword, 200); DisableTakeOffList.AddObjectInt("OldSword", old_sword - 1); }, 1,
       100, "Sword", 5016, 0, true},
      {"5009 full bag for the old item", 5009,
       [&] { hero_sword(); hero_wear(1, old_sword, 200); hero.limit = 1; }, 1, 100, "Sword", 5016, -3, false},
      // From the player's bag onto the hero.
      {"5023 not found", 5023, own_sword, 1, 999, "Sword", 616, 0, false},
      {"5023 slot kind", 5023, own_sword, 7, 100, "Sword", 616, -1, false},
      {"5023 the hero may not", 5023, [&] { own_sword(); hero.may_wear = false; }, 1, 100, "Sword", 616, -1, false},
      {"5023 worn item locked", 5023, [&] { own_sword(); hero_wear(7, ring, 200); hero.UseItems[7].btAddValue[7] = 1; give(ring, 101); },
       7, 101, "Ring", 616, -4, true},
      {"5023 full bag for the old item", 5023, [&] { own_sword(); hero_wear(1, old_sword, 200); fill_bag(ring, kMaxBagItems); },
       1, 100, "Sword", 616, -3, false},
      // From the hero's bag onto the player.
      {"5024 not found", 5024, hero_sword, 1, 999, "Sword", 5016, 0, false},
      {"5024 slot kind", 5024, hero_sword, 4, 100, "Sword", 5016, -1, false},
      {"5024 the player may not", 5024, [&] { hero_sword(); std_item(sword).NeedLevel = 99; }, 1, 100, "Sword", 5016, -1, false,
       &StringIniTexts.sLevelNot},
      {"5024 worn item locked", 5024, [&] { hero_sword(); wear(1, old_sword, 200); std_item(old_sword).Reserved = 4; }, 1,
       100, "Sword", 5016, -4, false},
      {"5024 full hero bag for the old item", 5024, [&] { hero_sword(); wear(1, old_sword, 200); hero.limit = 1; }, 1, 100,
       "Sword", 5016, -3, false},
      // The hero takes off into its bag.
      {"5010 trading", 5010, [&] { hero_wear(4, helmet, 400); player.boDealing = 1; }, 4, 400, "Helmet", 5018, -1, false},
      {"5010 slot above 12", 5010, [&] { hero_wear(4, helmet, 400); }, 13, 400, "Helmet", 5018, -1, false},
      {"5010 empty", 5010, [] {}, 4, 400, "Helmet", 5018, -2, false},
      {"5010 serial", 5010, [&] { hero_wear(4, helmet, 400); }, 4, 401, "Helmet", 5018, 0, false},
      {"5010 locked", 5010, [&] { hero_wear(4, helmet, 400); hero.UseItems[4].btAddValue[7] = 1; }, 4, 400, "Helmet", 5018,
       -4, true},
      {"5010 name", 5010, [&] { hero_wear(4, helmet, 400); }, 4, 400, "Ring", 5018, 0, false},
      {"5010 full", 5010, [&] { hero_wear(4, helmet, 400); hero.limit = 0; }, 4, 400, "Helmet", 5018, -3, false},
      // A worn item of the player into the hero's bag.
      {"5011 trading", 5011, [&] { wear(4, helmet, 400); player.boDealing = 1; }, 4, 400, "Helmet", 5020, -1, false},
      {"5011 empty", 5011, [] {}, 4, 400, "Helmet", 5020, -2, false},
      {"5011 serial", 5011, [&] { wear(4, helmet, 400); }, 4, 1, "Helmet", 5020, 0, false},
      {"5011 locked", 5011, [&] { wear(4, helmet, 400).btAddValue[7] = 1; }, 4, 400, "Helmet", 5020, -4, false},
      {"5011 name", 5011, [&] { wear(4, helmet, 400); }, 4, 400, "Sword", 5020, 0, false},
      {"5011 full", 5011, [&] { wear(4, helmet, 400); hero.limit = 0; }, 4, 400, "Helmet", 5020, -3, false},
      // A worn item of the hero into the player's bag.
      {"5012 trading", 5012, [&] { hero_wear(4, helmet, 400); player.boDealing = 1; }, 4, 400, "Helmet", 5022, -1, false},
      {"5012 empty", 5012, [] {}, 4, 400, "Helmet", 5022, -2, false},
      {"5012 serial", 5012, [&] { hero_wear(4, helmet, 400); }, 4, 1, "Helmet", 5022, 0, false},
      {"5012 listed", 5012, [&] { hero_wear(4, helmet, 400); DisableTakeOffList.AddObjectInt("Helmet", helmet - 1); }, 4,
       400, "Helmet", 5022, 0, true},
      {"5012 name", 5012, [&] { hero_wear(4, helmet, 400); }, 4, 400, "Sword", 5022, 0, false},
      {"5012 full", 5012, [&] { hero_wear(4, helmet, 400); fill_bag(ring, kMaxBagItems); }, 4, 400, "Helmet", 5022, -3, false},
      // Bag to bag.
      {"5013 not found", 5013, hero_sword, 0, 999, "Sword", 5026, 0, false},
      {"5013 no standard item", 5013, [&] { give_hero(999, 100); }, 0, 100, "Sword", 5026, 0, false},
      {"5013 full", 5013, [&] { hero_sword(); fill_bag(ring, kMaxBagItems); }, 0, 100, "Sword", 5026, -3, false},
      {"5014 not found", 5014, own_sword, 0, 100, "Ring", 5028, 0, false},
      {"5014 full", 5014, [&] { own_sword(); hero.limit = 0; }, 0, 100, "Sword", 5028, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // Not part of reset, as only the cases of this table lock the old sword.
    std_item(old_sword).Reserved = 0;
    c.setup();
    // Taken after the setup, so it holds the state the request meets and must leave unchanged,
    // down to the order in the bags.
    const std::vector<int32_t> before = everything();
    request(c.ident, c.serial, c.slot, 0, c.name);
    // replies takes the blocks, and reply then looks one up among those just taken, so the order
    // of these lines matters.
    EXPECT_EQ(replies(), std::vector<uint16_t>{c.reply});
    ASSERT_NE(reply(c.reply), nullptr);
    EXPECT_EQ(reply(c.reply)->def.nId, c.code);
    EXPECT_EQ(everything(), before);
    const std::vector<std::string> lines = told().lines;
    const std::vector<std::string> off{StringIniTexts.sCanotTakeOffItem.text()};
    // Code 0 alone does not say whether a line is due: a wrong serial or name gives it silently,
    // and a listed item gives it with a reason. A filled list tells them apart. Code -4 always
    // comes with the line, which goes either through the hero or straight to the player.
    const bool player_told = (c.code == -4 || (c.code == 0 && DisableTakeOffList.Count() > 0)) && !c.hero_told;
    EXPECT_EQ(hero.told, c.hero_told ? off : std::vector<std::string>{});
    // A player too low in level gets the text about the level instead of the one about taking off.
    if (c.player_told_instead)
      EXPECT_EQ(lines, std::vector<std::string>{c.player_told_instead->text()});
    else
      EXPECT_EQ(lines, player_told ? off : std::vector<std::string>{});
  }
}

TEST_F(HeroExchangeTest, EachSuccessMovesTheItemAndAnswersOnlyWithItsSuccess) {
  struct Case {
    const char* what;
    uint16_t ident;
    std::function<void()> setup;
    int slot;
    int32_t serial;
    const char* name;
    uint16_t reply;
    // The expected bags are given as serials in order. An item that was worn goes into the bag the
    // new one came from: 5023 puts the hero's old sword 200 into the player's bag.
    std::vector<int32_t> player_bag, hero_bag;
    int32_t player_slot, hero_slot;  // the serial in the slot afterwards
    std::vector<int32_t> hero_told_of;  // items the master's client hears came into the hero's bag
  };
  // The full bag at 5009 succeeds here because the slot is empty and nothing has to come back. The
  // same limit with a worn sword is refused with -3 above.
  const Case cases[] = {
      {"5009 with an old item", 5009, [&] { give_hero(sword, 100); hero_wear(1, old_sword, 200); }, 1, 100, "sword", 5015,
       {}, {200}, 0, 100, {200}},
      {"5023 with an old item", 5023, [&] { give(sword, 100); hero_wear(1, old_sword, 200); }, 1, 100, "Sword", 5015,
       {200}, {}, 0, 100, {}},
      {"5024 with an old item", 5024, [&] { give_hero(sword, 100); wear(1, old_sword, 200); }, 1, 100, "Sword", 615,
       {}, {200}, 100, 0, {200}},
      {"5009 into an empty slot with a full bag", 5009, [&] { give_hero(sword, 100); hero.limit = 1; }, 1, 100, "Sword",
       5015, {}, {}, 0, 100, {}},
      {"5010", 5010, [&] { hero_wear(4, helmet, 400); }, 4, 400, "Helmet", 5017, {}, {400}, 0, 0, {400}},
      {"5011", 5011, [&] { wear(4, helmet, 400); }, 4, 400, "Helmet", 5019, {}, {400}, 0, 0, {400}},
      {"5012", 5012, [&] { hero_wear(4, helmet, 400); }, 4, 400, "Helmet", 5021, {400}, {}, 0, 0, {}},
      {"5013", 5013, [&] { give_hero(sword, 100); }, 0, 100, "Sword", 5025, {100}, {}, 0, 0, {}},
      {"5014", 5014, [&] { give(sword, 100); }, 0, 100, "Sword", 5027, {}, {100}, 0, 0, {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    c.setup();
    request(c.ident, c.serial, c.slot, 0, c.name);
    const std::vector<uint16_t> got = replies();
    ASSERT_FALSE(got.empty());
    // Other replies, such as those for an item that came into a bag, may go before; the success
    // has to be the last.
    EXPECT_EQ(got.back(), c.reply);
    for (uint16_t fail : {5016, 616, 5018, 5020, 5022, 5026, 5028}) EXPECT_EQ(reply(fail), nullptr) << fail;
    EXPECT_EQ(bag_serials(), c.player_bag);
    EXPECT_EQ(hero_bag(), c.hero_bag);
    const int slot = c.slot;
    // 0 means that the slot is empty afterwards. For the two bag exchanges, slot 0 is looked at
    // and must have stayed empty.
    EXPECT_EQ(player.UseItems[slot].MakeIndex, c.player_slot);
    EXPECT_EQ(hero.UseItems[slot].MakeIndex, c.hero_slot);
    EXPECT_EQ(hero.added, c.hero_told_of);
    const QueuedMessage& ok = *reply(c.reply);
    // These three change what the hero wears, so the reply carries the hero's new looks and its
    // abilities are announced. The next branch is the same for the player. The exchanges between
    // bags change neither and are left out.
    if (c.reply == 5015 || c.reply == 5017 || c.reply == 5021) {
      EXPECT_EQ(ok.def.nId, hero.GetFeatureToLong());
      // Only the presence of the two notices counts, so others may stand among them in any order.
      std::vector<uint16_t> notices;
      for (const TProcessMessage& m : told().rest) notices.push_back(m.wIdent);
      EXPECT_NE(std::find(notices.begin(), notices.end(), RM_HEROABILITY), notices.end());
      EXPECT_NE(std::find(notices.begin(), notices.end(), RM_HEROSUBABILITY), notices.end());
    } else if (c.reply == 615 || c.reply == 5019) {
      EXPECT_EQ(ok.def.nId, player.GetFeatureToLong());
      std::vector<uint16_t> notices;
      for (const TProcessMessage& m : told().rest) notices.push_back(m.wIdent);
      EXPECT_NE(std::find(notices.begin(), notices.end(), RM_ABILITY), notices.end());
      EXPECT_NE(std::find(notices.begin(), notices.end(), RM_SUBABILITY), notices.end());
    }
  }
}

TEST_F(HeroExchangeTest, TheItemPutOnLosesItsEighthByteAndTheRecordMovedBetweenBagsIsTheSame) {
  TUserItem* r = give_hero(ring, 300);
  // Given a value beforehand, so the 0 found after putting it on shows that the byte was cleared
  // and was not just empty.
  r->btAddValue[8] = 5;
  request(5009, 300, 7, 0, "Ring");
  EXPECT_EQ(hero.UseItems[7].MakeIndex, 300);
  EXPECT_EQ(hero.UseItems[7].btAddValue[8], 0);
  TUserItem* s = give(sword, 100);
  request(5014, 100, 0, 0, "Sword");
  // The ring has left the bag for the slot, so the sword is the only item in it.
  ASSERT_EQ(hero.ItemList.Count(), 1);
  // The pointers are compared, not the serials: the bags hand over the record itself and make no
  // copy, so a pointer to it stays good after the exchange.
  EXPECT_EQ(hero.ItemList[0], s);
}

TEST_F(HeroExchangeTest, TheExchangesWaitWhileAHeroLoadsAndDoNothingWithoutAHero) {
  give(sword, 100);
  player.boHeroRequestPending = 1;
  request(5014, 100, 0, 0, "Sword");
  // Set back before the hero is taken away, so that the second request can fail only for want of a
  // hero.
  player.boHeroRequestPending = 0;
  player.MyHero.clear();
  request(5014, 100, 0, 0, "Sword");
  // Neither request is answered, not even with the failure reply 5028, and the sword stays with
  // the player.
  EXPECT_TRUE(replies().empty());
  EXPECT_EQ(bag_serials(), std::vector<int32_t>{100});
}

}  // namespace
