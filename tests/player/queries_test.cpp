// The player's queries and shop requests: the bag list, the look at another player, doors, hot
// keys, NPC clicks and dialog choices, the merchant requests by their distance table, the market
// offer, the ranking window and the NPC's ranking page, and the storage list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/user_magic.h"
#include "maps/map_objects.h"
#include "platform/binary.h"
#include "player/client_item.h"
#include "player/item_request_fixture.h"
#include "player/player_services.h"
#include "shared/game_routines.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "support/test_merchants.h"

namespace {

// Gives the actor the race of an NPC and a name. The scripts know it only once it is registered
// with merchants, which the stranger in a later test never is.
struct Npc : TAnimalObject {
  explicit Npc(const char* name) {
    btRaceServer = RC_NPC;
    sCharName = name;
  }
};

class QueryTest : public ItemRequestTest {
protected:
  QueryTest() {
    sword = add_item("Sword", 5);
    candle = add_item("Candle", 50);
    // The shop starts at 20,20, the point from which the distance test measures its offsets.
    place(&shop, town, 20, 20);
    merchants.add(&shop);
  }

  // The buffer has 2000 bytes, more than the 940 of the largest record compared here. It comes
  // back at full length, so callers cut out the part they need.
  std::string decoded_body(const QueuedMessage& m) {
    std::string bytes(2000, '\0');
    DecodeBuffer(m.text, bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
  }
  // The coded records of a list body, each followed by "/", decoded.
  static std::vector<std::string> records(const std::string& body, size_t size) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t slash; (slash = body.find('/', from)) != std::string::npos; from = slash + 1) {
      std::string bytes(size, '\0');
      DecodeBuffer(body.substr(from, slash - from), bytes.data(), static_cast<int>(size));
      out.push_back(bytes);
    }
    return out;
  }
  // The first byte is the length and the characters follow. The cast keeps a length above 127 from
  // turning negative where char is signed.
  static std::string short_string_at(const std::string& bytes, size_t at) {
    return bytes.substr(at + 1, static_cast<uint8_t>(bytes[at]));
  }
  static int32_t i32_at(const std::string& bytes, size_t at) {
    ByteReader r(std::string_view(bytes).substr(at));
    return r.i32();
  }
  static int16_t i16_at(const std::string& bytes, size_t at) {
    ByteReader r(std::string_view(bytes).substr(at));
    return r.i16();
  }

  TestMerchants merchants;
  Npc shop{"Shop"};
  int sword = 0, candle = 0;
};

// --- Bag list (81) ---

TEST_F(QueryTest, TheBagListCountsEveryItemAndNamesAKind50ItemWithItsDurability) {
  // 1 selects the newer client's record and 0, further down, the older one. The serial sits at
  // offset 60 in the newer record and at 44 in the older.
  player.nSoftVersionDateEx = 1;
  give(sword, 11);
  give(candle, 12, 7);
  TUserItem* lost = give(sword, 13);
  // The count in wParam3 includes this item, but no record can be built for it; hence 3 in the
  // header and 2 records in the body.
  lost->wStdIdx = 999;  // no such standard item
  request(81, 0);
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 201);
  EXPECT_EQ(out[0].def.nId, ActorParam(&player));
  EXPECT_EQ(out[0].def.wParam3, 3);
  const auto recs = records(out[0].text, kClientItemSize);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(short_string_at(recs[0], 0), "Sword");
  EXPECT_EQ(i32_at(recs[0], 60), 11);
  // The kind 50 item was given durability 7, and the list shows that number behind its name.
  EXPECT_EQ(short_string_at(recs[1], 0), "Candle #7");

  // The older client gets the short records; an empty bag gets nothing.
  player.nSoftVersionDateEx = 0;
  // Deleting the entry only takes the pointer out of the list, so the record is freed by hand
  // afterwards.
  player.ItemList.Delete(2);
  delete lost;
  request(81, 0);
  const auto old = sent();
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(records(old[0].text, kOldClientItemSize).size(), 2u);
  EXPECT_EQ(i32_at(records(old[0].text, kOldClientItemSize)[0], 44), 11);
  // Runs from the end because each removal shifts the later entries down.
  for (int i = player.ItemList.Count() - 1; i >= 0; --i) player.DelBagItemAt(i);
  request(81, 0);
  EXPECT_TRUE(sent().empty());
}

TEST_F(QueryTest, ThePluginsBagListTakesThePlaceOfTheAnswer) {
  // Static, so that the lambda can set it without a capture.
  static TPlayObject* asked = nullptr;
  PlayObjectHooks.ClientQueryBagItems = [](TPlayObject* p) { asked = p; };
  give(sword, 11);
  request(81, 0);
  EXPECT_EQ(asked, &player);
  EXPECT_TRUE(sent().empty());
}

// --- Look (82) ---

class LookTest : public QueryTest {
protected:
  LookTest() {
    other.sCharName = "Other";
    place(&other, town, 22, 20);
    make_alive(&other);
    other.sGuildRankName = "Chief";
    // Slots 0 and 12 are chosen on purpose: both client records hold the first, while only the
    // newer one reaches the second.
    wear_other(0, 21);
    wear_other(12, 22);
  }
  void wear_other(int slot, int32_t serial) {
    other.UseItems[slot].wStdIdx = static_cast<uint16_t>(sword);
    other.UseItems[slot].MakeIndex = serial;
    other.UseItems[slot].Dura = 500;
  }
  TPlayObject other;
};

TEST_F(LookTest, TheUserStateRecordOfTheNewerClientHasItsFieldsAtTheirPlaces) {
  player.nSoftVersionDateEx = 1;
  // The other player stands at 22,20, so the requested point 22,21 is one cell off and still
  // accepted. ALookTwoCellsOffThePointSendsNothing asks for 24,20 and is refused.
  request(82, static_cast<int32_t>(other.Ident()), 22, 21);  // one cell off the point
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 751);
  EXPECT_EQ(out[0].def.nId, 0);
  const std::string rec = player.UserStateRecord(&other);
  // A head of 56 bytes and 13 slots of 68 bytes each: 56 + 884 = 940.
  ASSERT_EQ(rec.size(), 940u);
  // Once the sent body is known to equal the record, the offsets below can be checked on the
  // record alone.
  EXPECT_EQ(decoded_body(out[0]).substr(0, 940), rec);
  EXPECT_EQ(i32_at(rec, 0), other.GetFeature(&player));
  EXPECT_EQ(short_string_at(rec, 4), "Other");
  EXPECT_EQ(rec[19], 0);
  EXPECT_EQ(i32_at(rec, 20), player.GetCharColor(&other));
  // The rank name "Chief" is set on the other player, yet it is left out as long as there is no
  // guild.
  EXPECT_EQ(short_string_at(rec, 24), "");  // no guild: no rank either
  EXPECT_EQ(short_string_at(rec, 39), "");
  EXPECT_EQ(short_string_at(rec, 56), "Sword");
  EXPECT_EQ(i32_at(rec, 56 + 60), 21);
  EXPECT_EQ(i32_at(rec, 56 + 68 + 60), 0);  // an empty slot is zero
  // Slot 12 starts at 56 + 816 = 872, and its serial lies 60 bytes further on, at 932.
  EXPECT_EQ(i32_at(rec, 56 + 12 * 68 + 60), 22);
}

TEST_F(LookTest, TheUserStateRecordOfTheOlderClientHasItsFieldsAtTheirPlaces) {
  const std::string rec = player.UserStateRecord(&other);
  // A head of 54 bytes and 9 slots of 52 bytes each: 54 + 468 = 522. The client version is not set
  // in this test, so its starting value selects the older record.
  ASSERT_EQ(rec.size(), 522u);
  EXPECT_EQ(short_string_at(rec, 4), "Other");
  // The colour takes two bytes in this record, not four. The cast undoes the sign of the 16-bit
  // read before comparing.
  EXPECT_EQ(static_cast<uint16_t>(i16_at(rec, 52)), player.GetCharColor(&other));
  EXPECT_EQ(short_string_at(rec, 54), "Sword");
  EXPECT_EQ(i32_at(rec, 54 + 44), 21);
  // Slot 8 is the last one in the record. It is empty, so its serial reads 0 and the item worn in
  // slot 12 appears nowhere.
  EXPECT_EQ(i32_at(rec, 54 + 8 * 52 + 44), 0);  // slot 12 is not sent
}

TEST_F(LookTest, ALookTwoCellsOffThePointSendsNothing) {
  request(82, static_cast<int32_t>(other.Ident()), 24, 20);
  EXPECT_TRUE(sent().empty());
}

// --- Doors (1002) and hot keys (1008) ---

struct PalaceCastle : TPlayerCastle, TPlayerCastles {
  PalaceCastle() { SetPlayerCastles(this); }
  ~PalaceCastle() override { SetPlayerCastles(nullptr); }
  std::string Name() const override { return "Castle"; }
  std::string HomeMap() const override { return "town"; }
  int32_t HomeX() const override { return 0; }
  int32_t HomeY() const override { return 0; }
  bool WarRunning() const override { return false; }
  const TEnvirnoment* PalaceEnvir() const override { return nullptr; }
  bool IsMasterGuild(const TGUild*) const override { return false; }
  bool IsAttackGuild(const TGUild*) const override { return false; }
  bool CanTakeOver(TGUild*) override { return false; }
  void SetOwner(TGUild*) override {}
  int WarGuildCount() const override { return 0; }
  void StopWar() override {}
  // Matches the index of the door at 22,20 in the door test; the door at 21,20 has index 3 and
  // stays an ordinary one.
  int32_t PalaceDoorIndex() const override { return 7; }
  bool CanEnterAt(int32_t, int32_t, const TBaseObject*) override { return lets_in; }
  // Only the map assigned by the test belongs to the castle, so map must be set before the door
  // requests.
  TPlayerCastle* CastleByMap(const TEnvirnoment* Envir) override { return Envir == map ? this : nullptr; }
  const TEnvirnoment* map = nullptr;
  bool lets_in = false;
};

TEST_F(QueryTest, ADoorOpensThroughTheWorldUnlessThePalaceKeepsThePlayerOut) {
  for (auto [x, index] : {std::pair{21, 3}, std::pair{22, 7}}) {
    auto door = std::make_unique<TMapDoor>();
    door->nX = x;
    door->nY = 20;
    door->nDoorIndex = index;
    town->DoorList.push_back(std::move(door));
  }
  request(1002, 0, 21, 20);
  request(1002, 0, 23, 20);  // no door there
  EXPECT_EQ(world.opened, std::vector<std::string>{"town 21,20"});
  // Until here no castle is registered, and the first door opens by the ordinary way.
  PalaceCastle castle;
  castle.map = town;
  world.opened.clear();
  request(1002, 0, 21, 20);  // not the palace door
  request(1002, 0, 22, 20);  // the palace door, closed to the player
  EXPECT_EQ(world.opened, std::vector<std::string>{"town 21,20"});
  // The same request as before now succeeds, so the castle's answer alone decided about the palace
  // door.
  castle.lets_in = true;
  request(1002, 0, 22, 20);
  EXPECT_EQ(world.opened.back(), "town 22,20");
}

TEST_F(QueryTest, AHotKeyGoesToTheFirstMagicOfTheId) {
  // The id 8 occurs twice. Only the entry at index 1 gets the key 3; the later duplicate keeps 0.
  for (uint16_t id : {5, 8, 8}) {
    auto* magic = new TUserMagic;
    magic->wMagIdx = id;
    player.MagicList.Add(magic);
  }
  request(1008, 8, 3);
  EXPECT_EQ(player.MagicList[0]->btKey, 0);
  EXPECT_EQ(player.MagicList[1]->btKey, 3);
  EXPECT_EQ(player.MagicList[2]->btKey, 0);
  // The test made these records, so it frees them and then empties the list; otherwise the list
  // would keep pointers to freed memory.
  for (int i = 0; i < player.MagicList.Count(); ++i) delete player.MagicList[i];
  player.MagicList.Clear();
}

// --- NPCs and merchants by distance ---

struct DistanceCase {
  uint16_t ident;
  int reach;  // answered at this many cells on an axis, not one more
  const char* call;
};

TEST_F(QueryTest, EachRequestReachesItsOperationOnlyWithinItsDistance) {
  give(sword, 77);
  // A reach of 14 means an answer at 14 and silence at 15 and 16; a reach of 15 means silence at
  // 16 only. The three distances in the loop cover both sides of either limit.
  const DistanceCase cases[] = {
      {1010, 15, "click Shop"},       {1011, 14, "select Shop @buy"}, {1012, 14, "1012 77"},
      {1013, 14, "1013 77"},          {1014, 15, "1014 Sword 77"},    {1015, 15, "1015 Sword 77"},
      {1034, 14, "1034 Sword"},       {4004, 14, "4004 Sword 300"},   {4005, 15, "4005 Sword 77"},
      {4006, 15, "4006 Sword 0"},
  };
  // The merchant refuses what it is offered, so the sword with serial 77 stays in the bag for each
  // round. With true, the first accepted sale would leave the later requests without their item.
  merchants.takes_items = false;
  for (const DistanceCase& c : cases) {
    for (int d : {14, 15, 16}) {
      for (bool on_x : {true, false}) {
        SCOPED_TRACE(std::to_string(c.ident) + " at " + std::to_string(d) + (on_x ? " on x" : " on y"));
        // The shop moves to higher x or to lower y, so both axes and both signs of the difference
        // are tried.
        move(&shop, on_x ? 20 + d : 20, on_x ? 20 : 20 - d);
        merchants.calls.clear();
        // A market offer needs a price behind the slash. The dialog choice is sent with spaces
        // around it, and the expected call "@buy" shows that they are trimmed.
        const std::string text = c.ident == 4004 ? "Sword/300" : c.ident == 1011 ? "  @buy " : "Sword";
        request(c.ident, static_cast<int32_t>(shop.Ident()), 77, 0, text);
        if (d <= c.reach) {
          EXPECT_EQ(merchants.calls, std::vector<std::string>{c.call});
        } else {
          EXPECT_TRUE(merchants.calls.empty());
        }
      }
    }
  }
  EXPECT_TRUE(in_bag(77));
}

TEST_F(QueryTest, AMerchantNeedsTheFlagOfTheRequestAndItsMap) {
  give(sword, 77);
  // Default flags grant nothing, so none of the eight requests below may reach the merchant
  // although it stands near enough.
  merchants.npcs[&shop].flags = TMerchantFlags{};
  for (uint16_t ident : {1012, 1013, 1014, 1015, 1034, 4004, 4005, 4006})
    request(ident, static_cast<int32_t>(shop.Ident()), 77, 0, "Sword/1");
  EXPECT_TRUE(merchants.calls.empty());
  // A merchant on another map is out of reach even for a click (its identity is easy to guess).
  merchants.add(&shop);
  // Taken off the old map before it is placed on the new one. The coordinates stay 20,20, so the
  // map is the only thing that can put the shop out of reach.
  town->DeleteFromMap(shop.nCurrX, shop.nCurrY, &shop);
  place(&shop, field, 20, 20);
  request(1010, static_cast<int32_t>(shop.Ident()));
  request(1011, static_cast<int32_t>(shop.Ident()), 0, 0, "@main");
  request(1014, static_cast<int32_t>(shop.Ident()), 77, 0, "Sword");
  EXPECT_TRUE(merchants.calls.empty());
  // A system NPC answers a choice from anywhere; an object that is no NPC of the scripts, never.
  merchants.npcs[&shop].system = true;
  request(1011, static_cast<int32_t>(shop.Ident()), 0, 0, "@main");
  Npc stranger("Stranger");
  // One cell away and of the NPC race, but not registered with merchants, so the click finds
  // nobody to answer.
  place(&stranger, town, 21, 21);
  request(1010, static_cast<int32_t>(stranger.Ident()));
  EXPECT_EQ(merchants.calls, std::vector<std::string>{"select Shop @main"});
}

TEST_F(QueryTest, AClickIsAnsweredByTheLockBoxWhileDealingIsLockedAndNotAtAllWhenDead) {
  // While dealing is locked the click is not dropped: the player gets a message box with the
  // configured text.
  player.boCanDeal = 0;
  request(1010, static_cast<int32_t>(shop.Ident()));
  EXPECT_EQ(told().boxes, std::vector<std::string>{StringIniTexts.sCanotTryDealMsg.text()});
  player.boCanDeal = 1;
  player.boDeath = 1;
  // Called directly and not through request(), so it must be these two operations themselves that
  // turn a dead player away.
  player.ClientClickNPC(&shop);
  player.ClientMerchantDlgSelect(&shop, "@main");
  EXPECT_TRUE(merchants.calls.empty());
}

TEST_F(QueryTest, BuyingWaitsForAnOpenTradeToEndAndAFailureIsLogged) {
  player.boDealing = 1;
  // All four buying requests stop while a trade is open, and nothing is kept for later: after the
  // trade ends each must be sent again.
  for (uint16_t ident : {1014, 1015, 4005, 4006}) request(ident, static_cast<int32_t>(shop.Ident()), 1, 0, "Sword");
  EXPECT_TRUE(merchants.calls.empty());
  player.boDealing = 0;
  merchants.fails = true;
  // Emptied here so that the log holds nothing but the lines of the next two requests.
  ClearLogQueues();
  request(1014, static_cast<int32_t>(shop.Ident()), 1, 0, "Sword");
  request(4005, static_cast<int32_t>(shop.Ident()), 1, 0, "Sword");
  const auto lines = TakeMainLog();
  const std::vector<std::string> log(lines.begin(), lines.end());
  // Each failure leaves two lines, first the operation with its request number and then the
  // merchant's own message.
  const std::vector<std::string> wanted = {"TUserHumah.ClientUserBuyItem wIdent = 1014", "the goods are gone",
                                           "TPlayObject.ClientUserBuySellOffItem wIdent = 4005",
                                           "the offer is gone"};
  ASSERT_EQ(log.size(), wanted.size());
  // Only the end of a line is compared, so whatever the log puts in front of the text does not
  // matter.
  for (size_t i = 0; i < log.size(); ++i) EXPECT_TRUE(log[i].ends_with(wanted[i])) << log[i];
}

TEST_F(QueryTest, ASoldItemLeavesTheBagByItsShownName) {
  TUserItem* item = give(sword, 77);
  item->btAddValue[13] = 1;
  // The shown name now comes from this entry for serial 77. The plain "Sword" no longer matches,
  // while "dragon" does, because case is ignored.
  items.name_item(77, sword, "Dragon");
  request(1013, static_cast<int32_t>(shop.Ident()), 77, 0, "Sword");  // not its shown name
  EXPECT_TRUE(merchants.calls.empty());
  request(1013, static_cast<int32_t>(shop.Ident()), 77, 0, "dragon");
  EXPECT_FALSE(in_bag(77));
  // The merchant keeps its own copy; the bag's record is freed.
  ASSERT_EQ(merchants.taken.size(), 1u);
  // The freed record is compared by address only and is not read.
  EXPECT_NE(merchants.taken[0].get(), item);
  EXPECT_EQ(merchants.taken[0]->MakeIndex, 77);
}

TEST_F(QueryTest, AMarketOfferCutsNameAndPriceAtTheFirstSlash) {
  give(sword, 77);
  give(sword, 78);
  merchants.takes_items = false;
  request(4004, static_cast<int32_t>(shop.Ident()), 77, 0, "Axe/300");  // the shown name must match
  // The name ends at the first slash and the price at the next: "Sword", then "12x", and the "5"
  // is dropped. The offer still goes through, at price 0.
  request(4004, static_cast<int32_t>(shop.Ident()), 77, 0, "Sword/12x/5");  // not a number: 0
  EXPECT_EQ(merchants.calls, std::vector<std::string>{"4004 Sword 0"});
  ASSERT_EQ(merchants.offers.size(), 1u);
  const TSellOffInfo& offer = merchants.offers[0];
  EXPECT_EQ(offer.sCharName.str(), "Hero");
  EXPECT_EQ(offer.UseItems.MakeIndex, 77);
  EXPECT_GT(offer.dSellDateTime, 0);
  // Builds the stored form of the offer; the checks below fix the offsets at which its fields lie.
  const std::string rec = SellOffRecord(offer);
  ASSERT_EQ(rec.size(), kSellOffRecordSize);
  EXPECT_EQ(short_string_at(rec, 0), "Hero");
  EXPECT_EQ(i32_at(rec, 23), 0);       // the price
  EXPECT_EQ(i32_at(rec, 27), 0);       // no seller reference in the file
  EXPECT_EQ(i32_at(rec, 31), 77);      // the item's serial
  EXPECT_EQ(i32_at(rec, 55), -1);
  EXPECT_TRUE(in_bag(77));
  merchants.takes_items = true;
  // Two swords share the name, so the serial decides: 77 leaves the bag and 78 stays.
  request(4004, static_cast<int32_t>(shop.Ident()), 77, 0, "Sword/300");
  EXPECT_FALSE(in_bag(77));
  EXPECT_TRUE(in_bag(78));
}

// --- Ranking window (3500) ---

class RankingTest : public QueryTest {
protected:
  RankingTest() {
    for (int k = 0; k < 9; ++k) engine.rankings[k] = &lists[k];
  }
  // The lists are members of this fixture, so the engine must let go of them before they are
  // destroyed.
  ~RankingTest() override {
    for (int k = 0; k < 9; ++k) engine.rankings[k] = nullptr;
  }
  // n entries "P1".."Pn" with the values n..1 in list k.
  void fill(int k, int n, const char* second = nullptr) {
    for (int i = 0; i < n; ++i) {
      std::string name = "P" + std::to_string(i + 1);
      if (second) name += "\r" + std::string(second);
      // The lists keep bare pointers to the names. Holding each one in its own allocation keeps
      // its address the same when the vector grows.
      names.push_back(std::make_unique<ShortString<30>>(name));
      lists[k].AddObject(std::to_string(n - i), names.back().get());
    }
  }
  // Lets only the ranking answers through; other messages told to the player in the meantime are
  // dropped.
  std::vector<TProcessMessage> rankings() {
    std::vector<TProcessMessage> out;
    for (TProcessMessage& m : told().rest)
      if (m.wIdent == RM_RANKINGLIST) out.push_back(std::move(m));
    return out;
  }

  TSStringList lists[9];
  std::vector<std::unique_ptr<ShortString<30>>> names;
};

TEST_F(RankingTest, TheRecordsOfTheThreeKindsHaveTheirFieldsAtTheirPlaces) {
  fill(0, 1);
  fill(5, 1, "Pet");
  fill(4, 1);
  struct Case {
    int kind, sub_kind;
    size_t size;
  };
  // Kind 0 with sub-kind 1 reads list 0, kind 1 with sub-kind 1 reads list 5, and kind 2 reads
  // list 4. The size is that of one record.
  for (const Case& c : {Case{0, 1, 24}, Case{1, 1, 36}, Case{2, 9, 24}}) {
    SCOPED_TRACE(c.kind);
    request(3500, c.kind, c.sub_kind, 0);
    const auto out = rankings();
    ASSERT_EQ(out.size(), 1u);
    const auto recs = records(out[0].sText, c.size);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(i32_at(recs[0], 0), 1);
    if (c.kind == 2) {
      // This kind stores its value in 32 bits, which moves the name to offset 8. The other two use
      // 16 bits and have the name at 6.
      EXPECT_EQ(i32_at(recs[0], 4), 1);
      EXPECT_EQ(short_string_at(recs[0], 8), "P1");
    } else {
      EXPECT_EQ(i16_at(recs[0], 4), 1);
      EXPECT_EQ(short_string_at(recs[0], 6), "P1");
    }
    if (c.kind == 1) {
      // The first name fills 15 bytes from offset 6, so the second starts at 21 and ends the
      // record at 36.
      EXPECT_EQ(short_string_at(recs[0], 21), "Pet");
    }
    // The record is no longer than its size: the coded text decodes to zeros after it.
    EXPECT_EQ(EncodeBuffer(recs[0].data(), static_cast<int>(c.size)) + "/", out[0].sText);
  }
}

TEST_F(RankingTest, APageBeyondTheLastShowsTheLastPage) {
  // Ten entries make a page, so 23 give three pages and the last holds places 21 to 23. The answer
  // repeats the page asked for, 5, and reports the page count in nParam3.
  fill(0, 23);
  request(3500, 0, 1, 5);
  const auto out = rankings();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].wParam, 5);
  EXPECT_EQ(out[0].nParam1, 0);
  EXPECT_EQ(out[0].nParam2, 1);
  EXPECT_EQ(out[0].nParam3, 3);
  const auto recs = records(out[0].sText, 24);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(i32_at(recs[0], 0), 21);
  EXPECT_EQ(short_string_at(recs[2], 6), "P23");
  // The dispatch sends it as 2500.
  TProcessMessage m = queued_message(RM_RANKINGLIST, out[0].wParam, out[0].nParam1, out[0].nParam2, out[0].nParam3,
                                     player.Ident(), false, out[0].sText);
  player.Operate(m);
  const auto client = sent();
  ASSERT_EQ(client.size(), 1u);
  EXPECT_EQ(client[0].def.wIdent, 2500);
  EXPECT_EQ(client[0].def.wParam3, 3);
}

TEST_F(RankingTest, TheOwnPlaceIsOneRecordOrMinusOneWithoutABody) {
  fill(0, 12);
  player.sCharName = "P11";
  // Page -1 asks for the player's own place. In the 16-bit wParam it comes back as 0xFFFF.
  request(3500, 0, 1, -1);
  auto out = rankings();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].wParam, 0xFFFF);
  EXPECT_EQ(out[0].nParam1, 0);
  EXPECT_EQ(out[0].nParam3, 0);
  const auto recs = records(out[0].sText, 24);
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(i32_at(recs[0], 0), 11);
  player.sCharName = "p11";  // the name must match exactly
  request(3500, 0, 1, -1);
  out = rankings();
  ASSERT_EQ(out.size(), 1u);
  // -1 here takes the place of the kind and marks a player who is not in the list, which is
  // different from getting no answer.
  EXPECT_EQ(out[0].nParam1, -1);
  EXPECT_TRUE(out[0].sText.empty());
}

TEST_F(RankingTest, AKindWithoutAListOrAnEmptyPageSendsNothing) {
  request(3500, 0, 1, 0);  // an empty list
  request(3500, 0, 5, 0);
  request(3500, 3, 1, 0);
  engine.rankings[0] = nullptr;
  // Without a list even the question for the own place stays unanswered; the -1 reply is given
  // only when there is a list to search.
  request(3500, 0, 1, -1);
  EXPECT_TRUE(rankings().empty());
}

// --- Ranking page of an NPC (20148) ---

TEST_F(RankingTest, ARankingPageOfThreeLinesIsFilledToEight) {
  fill(0, 2);
  player.nRankKind = 0;
  player.PrepareRankingPage(&shop);
  ASSERT_EQ(player.RankingList.Count(), 3);
  EXPECT_EQ(player.RankingList[0], "序位                  角色名                      等级\\"_gbk);
  // The columns are padded to fixed widths: the place takes 1 + 21 = 22 characters and the name 2
  // + 26 = 28. A backslash ends each line of the dialog.
  EXPECT_EQ(player.RankingList[1], std::string("1") + std::string(21, ' ') + "P1" + std::string(26, ' ') + "2\\");
  EXPECT_EQ(player.RankingList[2],
            std::string("2") + std::string(21, ' ') + "P2" + std::string(26, ' ') + "1\\ \\ \\ \\ \\ \\");
  EXPECT_EQ(merchants.labels, std::vector<std::string>{"Shop:@LevelOrder"});
}

TEST_F(RankingTest, ARankingPageShowsSevenOfItsPageOrTheOwnPlace) {
  fill(4, 20);
  player.nRankKind = 4;
  // Pages count from 0 and hold seven entries, so page 1 covers places 8 to 14. With the title
  // that makes eight lines and no filling is needed.
  player.nRankPage = 1;
  player.PrepareRankingPage(nullptr);
  ASSERT_EQ(player.RankingList.Count(), 8);
  EXPECT_EQ(player.RankingList[0], "序位                  角色名                出师徒弟数\\"_gbk);
  EXPECT_EQ(player.RankingList[1].substr(0, 2), "8 ");
  EXPECT_EQ(player.RankingList[7].substr(0, 3), "14 ");
  // The own place, the name's case aside; the flag is used once.
  player.sCharName = "p5";
  player.boMyRankPage = 1;
  player.PrepareRankingPage(nullptr);
  // The title and one entry. Here "p5" finds "P5", whereas the ranking window demands the exact
  // name.
  ASSERT_EQ(player.RankingList.Count(), 2);
  EXPECT_EQ(player.RankingList[1].substr(0, 2), "5 ");
  EXPECT_EQ(player.boMyRankPage, 0);
  player.sCharName = "Nobody";
  player.boMyRankPage = 1;
  player.PrepareRankingPage(nullptr);
  ASSERT_EQ(player.RankingList.Count(), 1);
  // One line of text and seven blank ones again make eight; the title is left out.
  EXPECT_EQ(player.RankingList[0], "你没有上榜或不在该榜！！！\\"_gbk + std::string(" \\ \\ \\ \\ \\ \\ \\"));
  EXPECT_TRUE(merchants.labels.empty());  // no merchant sent it
}

// --- Storage list (10147) and its pages ---

TEST_F(QueryTest, TheStorageListIsSentAlsoWhenEmptyAndWithoutTheDurabilitySuffix) {
  // The sender of this message is the merchant, and its identity must reach the client in nId. An
  // empty storage is answered too, unlike an empty bag.
  TProcessMessage m = queued_message(RM_USERSTORAGEITEM, 0, 0, 0, 0, shop.Ident(), false);
  player.Operate(m);
  auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 704);
  EXPECT_EQ(out[0].def.nId, ActorParam(&shop));
  EXPECT_EQ(out[0].def.wParam3, 0);
  EXPECT_TRUE(out[0].text.empty());
  auto* item = new TUserItem;
  item->wStdIdx = static_cast<uint16_t>(candle);
  item->MakeIndex = 5;
  // In the bag list the durability of a candle would follow its name as "#3"; the storage list
  // must show "Candle" alone.
  item->Dura = 3;
  player.StorageItemList.Add(item);
  player.SendStorageItems(&shop);
  out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wParam3, 1);
  EXPECT_EQ(short_string_at(records(out[0].text, kOldClientItemSize)[0], 0), "Candle");
}

TEST(StoragePageCountTest, PagesOfFifty) {
  // Rounds up, so a page begun counts as a whole one: 50 items fit on one page and 51 need two. A
  // negative count gives 0 pages.
  for (auto [n, pages] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}})
    EXPECT_EQ(StoragePageCount(n), pages) << n;
}

}  // namespace
