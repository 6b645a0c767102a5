// The merchant: list prices and item prices by wear and added values, what players pay and what
// the merchant pays, the refill and trimming of its goods on the fake clock, buying with every
// reply code, the single items of a kind, selling, repairing, making items from materials, the
// dialog's shop labels, and goods that stay right across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "actors/guild_port.h"
#include "actors/queued_message.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "npc/merchant_castle.h"
#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/merchant_files.h"
#include "shared/fake_lookups.h"
#include "support/work_dir.h"

// Drives a merchant through direct calls and checks the replies a player gets, the goods and gold
// left behind, and the files written. A shared fixture builds a work directory, a small item table
// installed as global game data, one merchant with goods kinds to trade, and one player beside it.
// The tests mostly stock goods or fill the bag, clear old messages, make one request, then read
// the reply by its message number. Derived fixtures add recipes, a dialog script or single-label
// pages; for the dialog, a click must come before a choice, since the shown page decides what is
// offered. Time moves only when a test advances the clock.
class TUserCastle {};
// Both classes need a definition here because the tests create objects of them. Empty bodies are
// enough: a guild is told apart by its address and the castle argument goes unread.
class TGUild {};

namespace {

// One castle, at war or not, owned by one guild; it records the taxes it takes.
struct CastleStandIn : TGuildPort, TMerchantCastles {
  // Registers itself as both global ports, so creating the object is all a test does to bring a
  // castle into play. Only one may live at a time, as a second would replace the first and clear
  // the ports when it goes.
  CastleStandIn() {
    SetGuildPort(this);
    SetMerchantCastles(this);
  }
  ~CastleStandIn() override {
    SetGuildPort(nullptr);
    SetMerchantCastles(nullptr);
  }
  // The ports hold this object's address, so a copy would not be the registered one, and its
  // destructor would still clear the ports.
  CastleStandIn(const CastleStandIn&) = delete;
  CastleStandIn& operator=(const CastleStandIn&) = delete;
  bool IsUnderWar(const TUserCastle&) const override { return at_war; }
  // Ownership is decided by address, so another TGUild object is a stranger even though the class
  // has no content.
  bool IsMasterGuild(const TUserCastle&, const TGUild& Guild) const override { return &Guild == &owner; }
  void AddTaxGold(const TUserCastle&, int32_t nGold) override { taxes.push_back(nGold); }
  void IncRateGold(int32_t nGold) override { all_taxes.push_back(nGold); }

  TUserCastle castle;
  TGUild owner;
  bool at_war = false;
  // Two lists keep the two ways of taxing apart: income of a castle's own merchant lands here,
  // income taken from any merchant by the config switch lands in all_taxes.
  std::vector<int32_t> taxes;
  std::vector<int32_t> all_taxes;
};

// Fields not given keep the defaults of TStdItem. The default weight of 1 keeps ordinary items
// well below the player's limit of 100, so only an item given a large weight can fail on weight.
TStdItem std_item(const std::string& name, uint8_t mode, int32_t price, uint16_t dura_max, uint8_t weight = 1) {
  TStdItem s;
  s.Name = name;
  s.StdMode = mode;
  s.Price = price;
  s.DuraMax = dura_max;
  s.Weight = weight;
  return s;
}

class MerchantTest : public ActorTest {
protected:
  MerchantTest() {
    // Writing a placeholder file creates each directory, so that the saves of goods and prices
    // have a place to go.
    for (const char* d : {"Market_Saved", "Market_Prices", "Market_Upg"}) dir.write(std::string("Envir/") + d + "/.keep", "");
    GameData = new GameDataLists;
    // Position in this list is the item index, counted from 1, and the tests use the bare numbers.
    // Inserting an entry in the middle would shift every later index; add new ones at the end.
    GameData->ReplaceStdItems({
        std_item("Potion", 0, 100, 0),        // 1: all alike
        std_item("Armour", 10, 1000, 10000),  // 2
        std_item("Sword", 5, 1000, 10000),    // 3: a weapon
        std_item("Lamp", 40, 1000, 100),      // 4
        std_item("Jewel", 43, 1000, 10000),   // 5
        std_item("Anvil", 10, 1000, 10000, 200),  // 6: heavy
        std_item("Charm", 25, 1000, 10000),   // 7
        std_item("Herb", 0, 10, 0),           // 8
        std_item("Cheap", 3, 105, 0),         // 9
    });
    InstallGameDataItemLookup();
    // The global only borrows the engine, which the fixture's member owns. The destructor body
    // clears the global before that member is destroyed.
    UserEngine = engine.get();
    map = make_map("0");
    merchant.sScript = "Shop";
    merchant.sCharName = "Shop";
    place(&merchant, map, 10, 10);
    // These are item modes, not item indexes: every mode in the table above is traded until a test
    // narrows the list.
    merchant.ItemTypeList = {0, 3, 5, 10, 25, 40, 43};
    for (uint8_t* flag : {&merchant.boBuy, &merchant.boSell, &merchant.boRepair, &merchant.boSRepair,
                          &merchant.boMakeDrug, &merchant.boStorage, &merchant.boSendMsg})
      *flag = 1;
    player.sCharName = "Ann";
    place(&player, map, 11, 11);
    // A limit of 100 lets the Anvil, weight 200, be too heavy on its own, while the other kinds
    // weigh 1.
    player.WAbility.MaxWeight = 100;
    player.nGold = 10000;
    // A non-zero value makes the player a newer client, for which letter case counts in the detail
    // list's name lookup.
    player.nSoftVersionDateEx = 1;
  }
  ~MerchantTest() override {
    UserEngine = nullptr;
    delete GameData;
    GameData = nullptr;
  }

  // Each call uses the next serial, so items can be told apart by MakeIndex, and a higher serial
  // means a later item. The defaults give an unworn item at the usual maximum.
  TUserItem item(int index, uint16_t dura = 10000, uint16_t dura_max = 10000) {
    TUserItem i;
    i.wStdIdx = static_cast<uint16_t>(index);
    i.MakeIndex = ++serial;
    i.Dura = dura;
    i.DuraMax = dura_max;
    return i;
  }
  // n items of one kind in the goods, the first made first (and so at the end).
  TGoodsKindList& stock(int index, int n) {
    for (int k = 0; k < n; ++k) merchant.AddItemToGoods(item(index));
    return *merchant.GetRefillList(index);
  }
  // Goes straight into the bag list, without weight or room checks, so a test can fill the bag
  // exactly. The returned pointer is the one in the bag and is good only until that item is
  // deleted.
  TUserItem* give(const TUserItem& i) {
    auto* copy = new TUserItem(i);
    player.ItemList.Add(copy);
    return copy;
  }
  // The one reply of the ident (fails when there is not exactly one).
  TProcessMessage reply(uint16_t ident) {
    auto m = messages_of(take_messages(&player), ident);
    EXPECT_EQ(m.size(), 1u) << ident;
    if (m.empty()) return TProcessMessage{};
    return std::move(m[0]);
  }
  void empty_bag() {
    while (player.ItemList.Count() > 0) player.DelBagItemAt(0);
  }

  // Members are destroyed in reverse order, so dir must stay ahead of merchant: a merchant writes
  // changed goods when it is destroyed, and the directory has to exist until then.
  WorkDir dir;
  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
  TEnvirnoment* map = nullptr;
  TMerchant merchant;
  TPlayObject player;
  int32_t serial = 1000;
};

// --- Prices ---

TEST_F(MerchantTest, AListPriceComesFromTheEntryOrTheStandardPriceOfATradedKind) {
  // Three entries cover the paths: a usable price, a negative price of a kind that is traded at
  // first, and a negative price of a kind whose trade is switched off below.
  merchant.ItemPriceList = {{2, 700}, {3, -5}, {8, -7}};
  EXPECT_EQ(merchant.GetItemPrice(2), 700);   // the entry
  EXPECT_EQ(merchant.GetItemPrice(3), 1000);  // a negative entry of a traded kind: the standard price
  EXPECT_EQ(merchant.GetItemPrice(4), 1000);  // traded, no entry
  merchant.ItemTypeList = {10};
  EXPECT_EQ(merchant.GetItemPrice(8), -7);  // not traded: the entry's negative price
  EXPECT_EQ(merchant.GetItemPrice(9), -1);  // neither
  EXPECT_EQ(merchant.GetItemPrice(99), -1);
}

TEST_F(MerchantTest, ANewKindIsPricedAtElevenTenthsOfItsStandardPriceAndSaved) {
  merchant.CheckItemPrice(9);  // 105 x 1.1 = 115.5
  merchant.CheckItemPrice(9);
  // Changed in memory only, to show two things: the next check leaves the entry at 50, while the
  // file still holds the 116 written when the entry was made, 115.5 being rounded up.
  merchant.ItemPriceList[0].nPrice = 50;
  merchant.CheckItemPrice(9);  // an entry stays as it is
  ASSERT_EQ(merchant.ItemPriceList.size(), 1u);
  EXPECT_EQ(merchant.ItemPriceList[0].nPrice, 50);
  TItemPriceList saved;
  ASSERT_EQ(LoadGoodPriceRecord(saved, "Shop-0"), 1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].nPrice, 116);
}

// Each case sets wear, maximum and at most one added value. Half wear costs a quarter: 1000 - 500
// x 5000/10000 = 750. Added points replace the price by a fifth of it per point: 2 points give 200
// x 2 = 400, 13 points give 2600, and a weapon's 13 at index 6 counts as (13 - 10) x 2 = 6 points,
// so 1200. Without points the price stays.
TEST_F(MerchantTest, AnItemsPriceFollowsItsWearItsAddedValuesAndItsMaximum) {
  struct Case {
    const char* what;
    int index;
    uint16_t dura, dura_max;
    int add_index, add_value;
    int32_t price;
  };
  // The kinds 40 and 43 pass a second step. Worn, 750 loses another quarter: 562.5, rounded to
  // 562. Over-full by a fifth, the first step raises 1000 to 1100 and the second takes more off:
  // 1100 - 1100 x 2 x 0.2 = 660 for kind 40, and 1100 - 1100 x 1.3 x 0.2 = 814 for kind 43.
  const Case cases[] = {
      {"new", 2, 10000, 10000, 0, 0, 1000},
      {"half worn", 2, 5000, 10000, 0, 0, 750},
      {"all alike: wear counts nothing", 1, 0, 0, 0, 0, 100},
      {"kind 40 worn: both wear steps", 4, 50, 100, 0, 0, 562},
      {"kind 40 over-full", 4, 120, 100, 0, 0, 660},
      {"kind 40 used up", 4, 0, 100, 0, 0, 250},
      {"kind 43 over-full: factor 1.3", 5, 12000, 10000, 0, 0, 814},
      {"weapon index 6 above 10 counts twice its excess", 3, 10000, 10000, 6, 13, 1200},
      {"weapon index 6 at 10 counts nothing", 3, 10000, 10000, 6, 10, 1000},
      {"weapon other index in full", 3, 10000, 10000, 0, 2, 400},
      {"armour index 6 in full", 2, 10000, 10000, 6, 13, 2600},
      {"half the standard maximum: half the price", 2, 5000, 5000, 0, 0, 500},
  };
  for (const Case& c : cases) {
    TUserItem i = item(c.index, c.dura, c.dura_max);
    i.btAddValue[c.add_index] = static_cast<uint8_t>(c.add_value);
    EXPECT_EQ(merchant.GetUserItemPrice(&i), c.price) << c.what;
  }
  // A price of 0 must come through the wear and maximum steps as 0, not be lifted to some least
  // price.
  merchant.ItemPriceList = {{2, 0}};
  merchant.ItemTypeList.clear();
  TUserItem free_item = item(2);
  EXPECT_EQ(merchant.GetUserItemPrice(&free_item), 0);
}

TEST_F(MerchantTest, APriceQueryRaisesAKind43ItemToFullMaximum) {
  TUserItem jewel = item(5, 5000, 5000);
  EXPECT_EQ(merchant.GetUserItemPrice(&jewel), 562);  // 750 for the wear of 5000 of 10000, then 562
  // The query changes the item it is given. Callers that only want a price still get a jewel with
  // a raised maximum, which is also why the price counts it as half worn rather than whole.
  EXPECT_EQ(jewel.DuraMax, 10000);
}

TEST_F(MerchantTest, PlayersPayTheMerchantsRateAndTheOwnerGuildTheCastleRateOfAtLeast60) {
  CastleStandIn castles;
  merchant.nPriceRate = 110;
  EXPECT_EQ(merchant.GetUserPrice(&player, 1000), 1100);
  merchant.boCastle = 1;
  merchant.Castle = &castles.castle;
  player.MyGuild = &castles.owner;
  merchant.nPriceRate = 100;
  // At 80 the owner guild pays 800 of 1000. At 50 the floor of 60 applies, hence 600 below.
  Config.nCastleMemberPriceRate = 80;
  EXPECT_EQ(merchant.GetUserPrice(&player, 1000), 800);
  Config.nCastleMemberPriceRate = 50;
  EXPECT_EQ(merchant.GetUserPrice(&player, 1000), 600);
  TGUild other;
  // A member of another guild pays the merchant's own rate of 100, although the castle is set.
  player.MyGuild = &other;
  EXPECT_EQ(merchant.GetUserPrice(&player, 1000), 1000);
  // The guild is a local that dies before the fixture's player, so the pointer is cleared first.
  player.MyGuild = nullptr;
}

TEST_F(MerchantTest, TheMerchantPaysHalfTheHalvesGoingToTheEvenNeighbour) {
  // Exact halves show the rounding: 2.5 goes to 2 but 3.5 to 4, and 0.5 to 0, so an item worth 1
  // sells for nothing. The negative price passes through halved, so callers must handle it
  // themselves.
  for (auto [price, paid] : {std::pair{5, 2}, {7, 4}, {3, 2}, {1, 0}, {1000, 500}, {-4, -2}})
    EXPECT_EQ(TMerchant::GetSellPrice(price), paid) << price;
}

// --- Refill ---

TEST_F(MerchantTest, ARefillTopsAKindUpAtTheFrontOrDropsTheOldestAtTheEnd) {
  TRefillGoods potions;
  potions.sItemName = "Potion";
  potions.nCount = 10;
  potions.nRefillMinutes = 5;
  merchant.RefillGoodsList = {potions};
  // Starts the waiting time now; the refill is due once the full 5 minutes have passed, so 4
  // minutes do nothing and the fifth brings 7 new potions.
  merchant.RefillGoodsList[0].dwRefillTick = GetTickCount();
  TGoodsKindList& kind = stock(1, 3);
  const int32_t oldest = kind.back().MakeIndex;
  clock.advance(4 * 60'000);
  merchant.RefillGoods();
  EXPECT_EQ(merchant.GetRefillList(1)->size(), 3u);  // not yet
  clock.advance(60'000);
  merchant.RefillGoods();
  ASSERT_EQ(merchant.GetRefillList(1)->size(), 10u);
  EXPECT_EQ(merchant.GetRefillList(1)->back().MakeIndex, oldest);  // the new ones went in front
  ASSERT_EQ(merchant.ItemPriceList.size(), 1u);                     // the kind got its price entry
  TGoodsList saved;
  ASSERT_EQ(LoadGoodRecord(saved, "Shop-0"), 1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].size(), 10u);

  // Players sold 4: after five more minutes the 4 oldest go.
  for (int k = 0; k < 4; ++k) merchant.AddItemToGoods(item(1));
  const int32_t newest = merchant.GetRefillList(1)->front().MakeIndex;
  // Now 14 potions stand against a count of 10. The oldest 4 are the 3 stocked at the start and
  // one from the first refill, so the first serial must be gone and the last item sold must still
  // be in front.
  clock.advance(5 * 60'000);
  merchant.RefillGoods();
  ASSERT_EQ(merchant.GetRefillList(1)->size(), 10u);
  EXPECT_EQ(merchant.GetRefillList(1)->front().MakeIndex, newest);
  EXPECT_TRUE(std::none_of(merchant.GetRefillList(1)->begin(), merchant.GetRefillList(1)->end(),
                           [&](const TUserItem& i) { return i.MakeIndex == oldest; }));
}

TEST_F(MerchantTest, ALongKindKeeps5000WithARefillEntryAnd1000Without) {
  // 3000 items lie between the two limits, so the same stock is kept whole with an entry and cut
  // to 1000 without one. In both runs the cut must leave the front, the newest items, alone.
  for (const bool refilled : {true, false}) {
    merchant.GoodsList.clear();
    merchant.RefillGoodsList.clear();
    if (refilled) {
      TRefillGoods entry;
      entry.sItemName = "Armour";
      entry.nCount = 3000;
      // A refill that is not due keeps topping up and dropping to nCount out of the way, leaving
      // only the length limit to act.
      entry.nRefillMinutes = 1000;  // not due
      entry.dwRefillTick = GetTickCount();
      merchant.RefillGoodsList = {entry};
    }
    stock(2, 3000);
    const int32_t front = merchant.GetRefillList(2)->front().MakeIndex;
    merchant.RefillGoods();
    EXPECT_EQ(merchant.GetRefillList(2)->size(), refilled ? 3000u : 1000u);
    EXPECT_EQ(merchant.GetRefillList(2)->front().MakeIndex, front);
  }
}

TEST_F(MerchantTest, ARefillCountAbove5000IsCutWhenTheScriptLoads) {
  // One count above the limit and one below it: 900000 is cut to 5000 and logged, 20 stays.
  dir.write("Envir/Market_Def/Shop-0.txt", "[goods]\r\nPotion 900000 1\r\nHerb 20 1\r\n");
  merchant.LoadMarketScript();
  ASSERT_EQ(merchant.RefillGoodsList.size(), 2u);
  EXPECT_EQ(merchant.RefillGoodsList[0].nCount, 5000);
  EXPECT_EQ(merchant.RefillGoodsList[1].nCount, 20);
  EXPECT_TRUE(logged("Refill count of Potion in Shop-0 cut from 900000 to 5000"));
}

// --- Buying ---

TEST_F(MerchantTest, BuyingAnswersEachCode) {
  struct Case {
    const char* what;
    const char* name;
    int32_t serial_offset;  // from the wanted sword's serial
    int32_t gold;
    bool heavy_first, full_bag;
    int32_t code;
  };
  const Case cases[] = {
      {"bought", "Sword", 0, 10000, false, false, 0},
      {"no such name", "Axe", 0, 10000, false, false, 1},
      {"no such serial", "Sword", 1000, 10000, false, false, 1},
      {"a heavy kind makes a miss code 2", "Axe", 0, 10000, true, false, 2},
      {"too little gold", "Sword", 0, 999, false, false, 3},
      {"a full bag", "Sword", 0, 10000, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    merchant.GoodsList.clear();
    empty_bag();
    if (c.heavy_first) stock(6, 1);
    stock(3, 2);
    // The item at the end is the older of the two, so a purchase that simply took the front one
    // would hand over the wrong serial. An offset of 1000 points past every serial in stock.
    const int32_t wanted = merchant.GetRefillList(3)->back().MakeIndex;
    player.nGold = c.gold;
    if (c.full_bag)
      for (int k = 0; k < kMaxBagItems; ++k) give(item(8));
    // The bag was filled behind the player's back, so its weight has to be worked out again before
    // the purchase checks it.
    player.BagWeightChanged();
    // Clears what the setup has queued, so the reply read below can only come from the purchase.
    take_messages(&player);
    merchant.ClientBuyItem(&player, c.name, wanted + c.serial_offset);
    if (c.code == 0) {
      const TProcessMessage m = reply(10133);
      EXPECT_EQ(m.nParam1, c.gold - 1000);
      EXPECT_EQ(m.nParam2, wanted);
      EXPECT_EQ(player.nGold, c.gold - 1000);
      ASSERT_EQ(player.ItemList.Count(), 1);
      EXPECT_EQ(player.ItemList[0]->MakeIndex, wanted);
      EXPECT_EQ(merchant.GetRefillList(3)->size(), 1u);
      EXPECT_EQ(merchant.boGoodsChanged, 1);
    } else {
      EXPECT_EQ(reply(10134).nParam1, c.code);
      EXPECT_EQ(player.nGold, c.gold);
      EXPECT_EQ(merchant.GetRefillList(3)->size(), 2u);
    }
  }
}

TEST_F(MerchantTest, AlikeItemsAreBoughtByNameAndTheLastOneRemovesTheKind) {
  stock(1, 1);
  stock(2, 1);
  merchant.nPriceRate = 150;
  // The serial 0 matches no item in stock, yet the purchase succeeds: for a kind whose items are
  // all alike the name alone decides. The rate of 150 makes the potion cost 150.
  merchant.ClientBuyItem(&player, "Potion", 0);
  EXPECT_EQ(reply(10133).nParam1, 10000 - 150);
  ASSERT_EQ(merchant.GoodsList.size(), 1u);
  EXPECT_EQ(merchant.GoodsList[0].front().wStdIdx, 2);
  merchant.ClientBuyItem(&player, "potion", 0);  // the name's case counts
  // The last potion was just sold, so its kind is gone from the goods; this name finds nothing on
  // either count, and the code is 1.
  EXPECT_EQ(reply(10134).nParam1, 1);
}

TEST_F(MerchantTest, ACastleMerchantPaysItsCastleTheTaxOnEveryIncome) {
  CastleStandIn castles;
  stock(2, 1);
  merchant.ClientBuyItem(&player, "Armour", merchant.GoodsList[0].front().MakeIndex);
  EXPECT_TRUE(castles.taxes.empty());  // not a castle merchant
  merchant.boCastle = 1;
  merchant.Castle = &castles.castle;
  stock(2, 1);
  merchant.ClientBuyItem(&player, "Armour", merchant.GoodsList[0].front().MakeIndex);
  // Both directions are taxed on the gold that changes hands: 1000 for the purchase, 500 for the
  // sale.
  merchant.ClientSellItem(&player, player.ItemList[0]);
  EXPECT_EQ(castles.taxes, (std::vector<int32_t>{1000, 500}));
  merchant.boCastle = 0;
  merchant.Castle = nullptr;
  // Without a castle of its own, the merchant's income is reported through the other port call,
  // and only because this switch is on.
  Config.boCastleGetAllNpcTax = true;
  // Index 1 still holds the second armour because selling index 0 did not take it out of the bag
  // list; removing a sold item is the caller's job.
  merchant.ClientSellItem(&player, player.ItemList[1]);
  EXPECT_EQ(castles.all_taxes, (std::vector<int32_t>{500}));
}

// --- The detail list ---

TEST_F(MerchantTest, TheDetailListShowsTheLastTenWhateverTheTopAndEchoesItClamped) {
  stock(3, 25);
  const TGoodsKindList& kind = *merchant.GetRefillList(3);
  // The top asked for changes only the echoed number, not the ten items sent. Tops up to 24 are
  // echoed as they are; from 25, the number in stock, the echo becomes 25 - 10 = 15.
  for (auto [top, echoed] : {std::pair{3, 3}, {24, 24}, {25, 15}, {400, 15}}) {
    merchant.ClientGetDetailGoodsList(&player, "Sword", top);
    const TProcessMessage m = reply(10135);
    EXPECT_EQ(m.nParam2, 10);
    EXPECT_EQ(m.nParam3, echoed) << top;
    // The last item of the kind comes first.
    const std::string first = m.sText.substr(0, m.sText.find('/'));
    TClientItem ci;
    DecodeBuffer(first, &ci, sizeof(ci));
    EXPECT_EQ(ci.MakeIndex, kind.back().MakeIndex);
    EXPECT_EQ(ci.DuraMax, 1000);  // the price in the maximum's place
    // Each item is followed by a slash, the last one too, so ten slashes mean ten items.
    EXPECT_EQ(std::count(m.sText.begin(), m.sText.end(), '/'), 10);
  }
  merchant.ClientGetDetailGoodsList(&player, "sword", 0);  // a newer client: case counts
  EXPECT_EQ(reply(10135).nParam2, 0);
  // An older client finds the same kind with the name in other letter case.
  player.nSoftVersionDateEx = 0;
  merchant.ClientGetDetailGoodsList(&player, "sword", 0);
  EXPECT_EQ(reply(10135).nParam2, 10);
}

// --- Selling ---

TEST_F(MerchantTest, SellingPaysHalfAndKeepsTheItemAtTheFrontOfItsKind) {
  stock(2, 2);
  merchant.nPriceRate = 200;  // selling ignores the rate
  TUserItem* armour = give(item(2));
  merchant.ClientQuerySellPrice(&player, armour);
  EXPECT_EQ(reply(10130).nParam1, 500);
  EXPECT_TRUE(merchant.ClientSellItem(&player, armour));
  EXPECT_EQ(reply(10131).nParam1, 10500);
  // The serial is read from the player's item after the sale, which works because the merchant
  // keeps a copy and the bag item lives on.
  EXPECT_EQ(merchant.GetRefillList(2)->front().MakeIndex, armour->MakeIndex);
  EXPECT_EQ(merchant.GetRefillList(2)->size(), 3u);
  EXPECT_EQ(merchant.boGoodsChanged, 1);
}

// The charm limit is tested on both sides: 3999 is refused and 4000 accepted. At 4000 of 10000 the
// price is 1000 - 500 x 0.6 = 700, and half of it is 350. The rich player has room for 10 gold,
// less than the 500 due.
TEST_F(MerchantTest, SellingRefusesWornCharmsUnpricedItemsAndGoldPastTheLimit) {
  struct Case {
    const char* what;
    int index;
    uint16_t dura;
    bool rich;
    bool sold;
  };
  const Case cases[] = {
      {"kind 25 at 3999", 7, 3999, false, false},
      {"kind 25 at 4000", 7, 4000, false, true},
      {"not traded", 9, 10000, false, false},
      {"past the gold limit", 2, 10000, true, false},
  };
  merchant.ItemTypeList = {10, 25};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TUserItem* it = give(item(c.index, c.dura));
    player.nGold = c.rich ? Config.nHumanMaxGold - 10 : 0;
    take_messages(&player);
    EXPECT_EQ(merchant.ClientSellItem(&player, it), c.sold);
    EXPECT_EQ(messages_of(take_messages(&player), c.sold ? 10131 : 10132).size(), 1u);
    EXPECT_EQ(player.nGold, c.rich ? Config.nHumanMaxGold - 10 : (c.sold ? 350 : 0));  // 700 for its wear
  }
  TUserItem* unpriced = give(item(9));
  merchant.ClientQuerySellPrice(&player, unpriced);
  EXPECT_EQ(reply(10130).nParam1, 0);  // -1 shown as 0
}

// --- Repairing ---

TEST_F(MerchantTest, RepairsLowerTheMaximumOrSpecialRepairsKeepIt) {
  struct Case {
    const char* last_select;
    int32_t dec_dura;
    uint16_t dura, dura_max;
    int32_t cost;
  };
  // Price 850 for the wear (1000 - 500 x 3000/10000): (850 div 3) x 3000/10000 = 84.9.
  const Case cases[] = {
      {"@repair", 30, 9900, 9900, 85},
      {"@s_repair", 30, 10000, 10000, 255},  // price 2550 (x 3): (850 div 1) ...
      {"@repair", 0, 7000, 7000, 85},        // a setting of 0 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_select);
    Config.nRepairItemDecDura = c.dec_dura;
    player.sLastSelect = c.last_select;
    player.nGold = 10000;
    TUserItem* armour = give(item(2, 7000, 10000));
    merchant.ClientQueryRepairCost(&player, armour);
    EXPECT_EQ(reply(10142).nParam1, c.cost);
    EXPECT_TRUE(merchant.ClientRepairItem(&player, armour));
    const TProcessMessage m = reply(10143);
    EXPECT_EQ(m.nParam1, 10000 - c.cost);
    EXPECT_EQ(armour->Dura, c.dura);
    EXPECT_EQ(armour->DuraMax, c.dura_max);
    EXPECT_EQ(m.nParam2, c.dura);
    EXPECT_EQ(m.nParam3, c.dura_max);
  }
}

// A query answers a refusal with cost -1, a repair with its own failure reply. The worn armour is
// used for both the missing function and the short gold, so the last checks also show that no
// refusal touched its durability.
TEST_F(MerchantTest, RepairsAreRefusedForKind43UnwornItemsMissingFunctionsAndShortGold) {
  TUserItem* jewel = give(item(5, 7000, 10000));
  player.sLastSelect = "@repair";
  EXPECT_FALSE(merchant.ClientRepairItem(&player, jewel));
  reply(10144);
  TUserItem* whole = give(item(2));
  merchant.ClientQueryRepairCost(&player, whole);
  EXPECT_EQ(reply(10142).nParam1, -1);
  EXPECT_FALSE(merchant.ClientRepairItem(&player, whole));
  reply(10144);
  TUserItem* worn = give(item(2, 7000, 10000));
  merchant.boSRepair = 0;
  player.sLastSelect = "@s_repair";
  merchant.ClientQueryRepairCost(&player, worn);
  EXPECT_EQ(reply(10142).nParam1, -1);
  EXPECT_FALSE(merchant.ClientRepairItem(&player, worn));
  reply(10144);
  player.sLastSelect = "@repair";
  player.nGold = 10;
  EXPECT_FALSE(merchant.ClientRepairItem(&player, worn));
  reply(10144);
  EXPECT_EQ(player.nGold, 10);
  EXPECT_EQ(worn->Dura, 7000);
  // This label is refused with a spoken page instead of the plain failure reply.
  player.sLastSelect = "@fail_s_repair";
  EXPECT_FALSE(merchant.ClientRepairItem(&player, worn));
  auto said = messages_of(take_messages(&player), RM_MERCHANTSAY);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].sText, "Shop/Sorry, I cant special repair this item\\ \\ \\<Main/@main>");
}

// --- Making ---

class MakeTest : public MerchantTest {
protected:
  // Both items to be made are in the goods as well as in the recipe list. Armour has neither here,
  // which is the "not listed" case.
  MakeTest() {
    auto recipe = std::make_unique<TStringList>();
    recipe->AddObjectInt("Herb", 2);
    // The list takes over the recipe as a raw pointer, so the unique_ptr must let go. The list is
    // global; the destructor frees it so that nothing reaches the next test.
    MakeItemList.AddObject("Potion", recipe.release());
    MakeItemList.AddObject("Lamp", new TStringList);  // needs nothing
    stock(1, 1);
    stock(4, 1);
    player.nGold = 1000;
  }
  ~MakeTest() override { FreeWorldLists(); }
};

// Two cases fill the bag. With nothing to use up, the full bag refuses the lamp; when two of the
// items in it are herbs, they leave first and make room, so the potion is made. Making costs the
// item's price, 100, so 99 gold is too little.
TEST_F(MakeTest, MakingAnswersEachCodeAndTakesNothingOnARefusal) {
  struct Case {
    const char* what;
    const char* name;
    int herbs;
    int32_t gold;
    int fillers;
    int32_t code;
  };
  const Case cases[] = {
      {"made", "Potion", 3, 1000, 0, 0},
      {"not listed", "Armour", 3, 1000, 0, 1},
      {"too little gold", "Potion", 3, 99, 0, 3},
      {"materials short", "Potion", 1, 1000, 0, 4},
      {"a full bag", "Lamp", 0, 1000, kMaxBagItems, 2},
      {"a full bag with the materials", "Potion", 2, 1000, kMaxBagItems - 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    empty_bag();
    for (int k = 0; k < c.herbs; ++k) give(item(8));
    // The fillers are armours, so they cannot count as materials.
    for (int k = 0; k < c.fillers; ++k) give(item(2));
    player.nGold = c.gold;
    take_messages(&player);
    const int before = player.ItemList.Count();
    merchant.ClientMakeDrug(&player, c.name);
    auto msgs = take_messages(&player);
    if (c.code == 0) {
      ASSERT_EQ(of(msgs, 10150).size(), 1u);
      EXPECT_EQ(of(msgs, 10150)[0]->nParam1, c.gold - 100);
      // Two herbs go and one potion comes, so the bag shrinks by one; the new item is at its end.
      EXPECT_EQ(player.ItemList.Count(), before - 2 + 1);
      int herbs = 0;
      for (int i = 0; i < player.ItemList.Count(); ++i) herbs += player.ItemList[i]->wStdIdx == 8;
      EXPECT_EQ(herbs, c.herbs - 2);
      EXPECT_EQ(player.ItemList[player.ItemList.Count() - 1]->wStdIdx, 1);
      // The materials taken are reported to the player in one message, not one for each herb.
      EXPECT_EQ(of(msgs, RM_DROPITEMLIST).size(), 1u);
    } else {
      ASSERT_EQ(of(msgs, 10151).size(), 1u);
      EXPECT_EQ(of(msgs, 10151)[0]->nParam1, c.code);
      EXPECT_EQ(player.ItemList.Count(), before);
      EXPECT_EQ(player.nGold, c.gold);
      EXPECT_TRUE(of(msgs, RM_DROPITEMLIST).empty());
    }
  }
}

// --- The dialog ---

class DialogTest : public MerchantTest {
protected:
  DialogTest() {
    dir.write("Envir/Market_Def/Shop-0.txt",
              "+0\r\n(@buy @sell @repair @s_repair @makedrug @storage @@sendmsg @UserLevelOrder)\r\n"
              "[@main]\r\nHello\\<Buy/@buy>\\<Sell/@sell>\\<Tell/@@sendmsg>\\<Rank/@UserLevelOrder>"
              "\\<Next/@LevelOrderNextPage>\\<Gift/@gift>\\<Back/@back>\\<Other/@other>\r\n"
              "[@buy]\r\nbuy text\r\n[@gift]\r\n#ACT\r\nGIVE Potion 1\r\n[@secret]\r\n#ACT\r\nGIVE Potion 1\r\n");
    merchant.LoadMarketScript();
    Config.boSendCustemMsg = true;
  }
  // Shows the main page, whose links become the labels the player may choose, and drops its
  // messages so that a test sees only the answer to its choice.
  void click() {
    merchant.Click(&player);
    take_messages(&player);
  }
};

TEST_F(DialogTest, AnOfferedShopLabelOpensItsWindowAndAnUnofferedOneNothing) {
  stock(1, 2);
  click();
  merchant.UserSelect(&player, "@buy");
  auto msgs = take_messages(&player);
  ASSERT_EQ(of(msgs, 10128).size(), 1u);
  // The entry carries the name, the price 100 and the number in stock, 2. The number of kinds
  // follows in nParam2.
  EXPECT_EQ(of(msgs, 10128)[0]->sText, "Potion/0/100/2/");
  EXPECT_EQ(of(msgs, 10128)[0]->nParam2, 1);
  click();
  // The script's function line names @repair but the main page has no link to it, so having the
  // function is not enough.
  merchant.UserSelect(&player, "@repair");  // a function of the merchant, but not offered
  EXPECT_TRUE(messages_of(take_messages(&player), 11139).empty());
}

TEST_F(DialogTest, ACastleMerchantAtWarIgnoresEveryChoice) {
  CastleStandIn castles;
  merchant.boCastle = 1;
  merchant.Castle = &castles.castle;
  castles.at_war = true;
  // The click during the war still records the offered labels: after the war @sell works with no
  // second click.
  click();
  for (const char* choice : {"@buy", "@main", "@sell"}) {
    merchant.UserSelect(&player, choice);
    EXPECT_TRUE(take_messages(&player).empty()) << choice;
  }
  castles.at_war = false;
  merchant.UserSelect(&player, "@sell");
  EXPECT_EQ(messages_of(take_messages(&player), 10129).size(), 1u);
}

TEST_F(DialogTest, SendMsgWithoutTextRunsNeitherTheLabelNorTheBlessing) {
  click();
  player.boBlessRight = 1;
  merchant.UserSelect(&player, "@@sendmsg");
  EXPECT_EQ(player.boBlessRight, 1);
  // A carriage return separates the label from the typed text. Only with text after it is the
  // message sent and the right used up.
  merchant.UserSelect(&player, "@@sendmsg\rhello all");
  EXPECT_EQ(player.boBlessRight, 0);
}

TEST_F(DialogTest, BackNeverLeadsToALabelThatWasNotOffered) {
  click();
  // The script does have this section and it would give a potion. The empty bag checked at the end
  // shows that neither this choice nor the step back ran it.
  merchant.UserSelect(&player, "@secret");  // forged: runs only as an outside jump, and is not kept
  EXPECT_EQ(player.sCurLabel, "");
  merchant.UserSelect(&player, "@other");  // offered: kept, with the one before it
  EXPECT_EQ(player.sCurLabel, "@other");
  EXPECT_EQ(player.sPrevLabel, "");
  merchant.UserSelect(&player, "@back");  // back to "@main", not to the forged label
  EXPECT_EQ(player.ItemList.Count(), 0);
  EXPECT_EQ(player.sPrevLabel, "@main");
}

// Every offered label with its function: the window or page it sends.
class ShopLabelTest : public MerchantTest {
protected:
  void offer(const std::string& label) {
    dir.write("Envir/Market_Def/Shop-0.txt", "+0\r\n[@main]\r\nHello\\<Go/" + label + ">\r\n");
    merchant.LoadMarketScript();
    // The script written here has no function line, so every flag is switched on by hand after
    // loading. A test can then turn off one flag and know that this alone stopped the label.
    for (const TShopFunction& f : kShopFunctions) merchant.*f.Flag = 1;
    merchant.Click(&player);
    take_messages(&player);
  }
};

TEST_F(ShopLabelTest, EachShopLabelSendsItsWindowOrPageAndNothingWithItsFlagOff) {
  struct Case {
    const char* label;
    uint8_t TMerchant::*flag;
    uint16_t ident;
    int32_t rank_kind;
  };
  // A null flag marks a label that no flag controls, so its switched-off pass is skipped. A
  // rank_kind of -1 means the label picks no ranking and is not checked for one.
  const Case cases[] = {
      {"@sell", &TMerchant::boSell, 10129, -1},
      {"@REPAIR", &TMerchant::boRepair, 11139, -1},  // letter case ignored
      {"@s_repair", &TMerchant::boSRepair, 10141, -1},
      {"@makedrug", &TMerchant::boMakeDrug, 10149, -1},
      {"@storage", &TMerchant::boStorage, 10146, -1},
      {"@bigstorage", &TMerchant::boBigStorage, 10146, -1},
      {"@getback", &TMerchant::boGetback, 10147, -1},
      {"@biggetback", &TMerchant::boBigGetback, 20147, -1},
      {"@WarrorLevelOrder", &TMerchant::boWarrorLevelOrder, 20148, 1},
      {"@MasterCountOrder", &TMerchant::boMasterCountOrder, 20148, 4},
      {"@exit", nullptr, 10127, -1},
  };
  stock(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const bool on : {true, false}) {
      if (!on && !c.flag) continue;
      offer(c.label);
      if (c.flag) merchant.*c.flag = on ? 1 : 0;
      // Reset before each choice, so that a kind left over from the previous label cannot pass for
      // this one's.
      player.nRankKind = -1;
      merchant.UserSelect(&player, c.label);
      // Some answers are queued with a delay; without this step they would not be due yet.
      clock.advance(100);
      auto msgs = take_messages(&player);
      EXPECT_EQ(of(msgs, c.ident).size(), on ? 1u : 0u);
      if (on && !of(msgs, c.ident).empty()) {
        EXPECT_EQ(of(msgs, c.ident)[0]->Sender, merchant.Ident());
      }
      if (on && c.rank_kind >= 0) {
        EXPECT_EQ(player.nRankKind, c.rank_kind);
      }
    }
  }
}

TEST_F(ShopLabelTest, TheBigStoragePagesStepAndNeverGoBelowTheFirst) {
  // Stepping back from page 0 stays at 0 but still sends the page, and opening the big storage
  // anew returns from page 5 to page 0.
  for (auto [label, before, after] : {std::tuple{"@getnextpage", 3, 4}, {"@getpreviouspage", 3, 2},
                                      {"@getpreviouspage", 0, 0}, {"@biggetback", 5, 0}}) {
    offer(label);
    player.nBigStoragePage = before;
    merchant.UserSelect(&player, label);
    auto pages = messages_of(take_messages(&player), RM_USERBIGSTORAGEITEM);
    ASSERT_EQ(pages.size(), 1u) << label;
    EXPECT_EQ(player.nBigStoragePage, after) << label;
    EXPECT_EQ(pages[0].wParam, after) << label;
  }
}

// Pages count from 0 and hold 7 entries, so the last one is the number of entries div 7, less one
// when it divides evenly: 15 gives 2, 14 gives 1, 8 gives 1. A step past either end stays put and
// sends the page again.
TEST_F(ShopLabelTest, TheRankingPagesStopAtTheLastPage) {
  FakeEngine rankings;
  TSStringList list;
  rankings.rankings[0] = &list;
  struct Case {
    int entries;
    const char* label;
    int32_t page_before, page_after;
    bool sent;
  };
  const Case cases[] = {
      {7, "@LevelOrderNextPage", 0, 0, true},   // below 8 entries: one page
      {8, "@LevelOrderNextPage", 0, 1, true},
      {14, "@LevelOrderNextPage", 1, 1, true},  // 14 div 7, less one for a multiple of 7
      {15, "@LevelOrderNextPage", 1, 2, true},
      {15, "@LevelOrderLastPage", 0, 2, true},
      {15, "@LevelOrderPreviousPage", 0, 0, true},
      {15, "@LevelOrderHomePage", 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.entries));
    list.Clear();
    for (int i = 0; i < c.entries; ++i) list.Add(std::to_string(i));
    offer(c.label);
    player.nRankKind = 0;
    player.nRankPage = c.page_before;
    merchant.UserSelect(&player, c.label);
    clock.advance(100);
    EXPECT_EQ(player.nRankPage, c.page_after);
    EXPECT_EQ(messages_of(take_messages(&player), RM_LEVELORDER).size(), c.sent ? 1u : 0u);
  }
  // A kind without a list: the next page does nothing.
  offer("@LevelOrderNextPage");
  // Only kind 0 was given a list above, so kind 7 has no pages to step through.
  player.nRankKind = 7;
  player.nRankPage = 0;
  merchant.UserSelect(&player, "@LevelOrderNextPage");
  clock.advance(100);
  EXPECT_TRUE(messages_of(take_messages(&player), RM_LEVELORDER).empty());
  offer("@MyLevelOrder");
  merchant.UserSelect(&player, "@MyLevelOrder");
  EXPECT_EQ(player.boMyRankPage, 1);
}

TEST_F(DialogTest, AnyOtherOfferedLabelGoesToThePlugInHook) {
  // Static, so the hook below can reach it without a capture; cleared because a static outlives a
  // single run of the test.
  static std::vector<std::string> seen;
  seen.clear();
  NpcHooks.CheckUserSelect = [](TMerchant*, TPlayObject*, const char* sLabel, const char* sData) {
    seen.push_back(std::string(sLabel) + "|" + sData);
  };
  click();
  merchant.UserSelect(&player, "@other\rtyped");
  click();
  merchant.UserSelect(&player, "@nowhere");  // not offered
  click();
  merchant.boSell = 0;
  merchant.UserSelect(&player, "@sell");  // a shop label whose flag is off
  // The hook is global and would stay in force for the tests that follow.
  NpcHooks.CheckUserSelect = nullptr;
  // Just one of the three choices arrives: a label that was not offered and a shop label with its
  // flag off both stop before the hook, and the typed text is passed apart from its label.
  EXPECT_EQ(seen, std::vector<std::string>{"@other|typed"});
}

// --- Restart ---

TEST_F(MerchantTest, GoodsBoughtAndSoldAreRightAfterARestart) {
  stock(2, 3);
  // Puts the three armours on file first, so the later write has an outdated file to correct: one
  // of them is bought and a sword is sold to the merchant.
  merchant.SaveNpcData();
  const int32_t bought = merchant.GetRefillList(2)->back().MakeIndex;
  merchant.ClientBuyItem(&player, "Armour", bought);
  TUserItem* sold = give(item(3));
  const int32_t sold_serial = sold->MakeIndex;
  ASSERT_TRUE(merchant.ClientSellItem(&player, sold));
  merchant.Run();  // the turn writes what changed

  TMerchant again;
  // Script and map name form the file name, Shop-0, so the same pair makes this merchant load what
  // the first one wrote.
  again.sScript = "Shop";
  again.sMapName = "0";
  again.LoadNpcData();
  std::set<int32_t> serials;
  for (const auto& kind : again.GoodsList)
    for (const TUserItem& i : kind) serials.insert(i.MakeIndex);
  // Three armours less the one bought, plus the sword, make 3. A set of serials would also expose
  // a lost item hidden behind a doubled one.
  EXPECT_EQ(serials.size(), 3u);
  EXPECT_EQ(serials.count(bought), 0u);
  EXPECT_EQ(serials.count(sold_serial), 1u);
}

TEST_F(MerchantTest, TheCloseWritesGoodsChangedSinceTheLastTurn) {
  {
    // The inner block ends the merchant's life before the file is read. It has had neither a turn
    // nor a save call, so the destructor is the only writer.
    TMerchant shop;
    shop.sScript = "Other";
    shop.sMapName = "0";
    shop.AddItemToGoods(item(2));
  }
  TGoodsList saved;
  ASSERT_EQ(LoadGoodRecord(saved, "Other-0"), 1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].size(), 1u);
}

}  // namespace
