// The merchants' market and other services: offering with every refusal, buying (one's own offer
// free, another's for game gold with its earnings entry), the overview and the offers of one
// name, collecting the earnings less the tax, the game-gold transfer face to face, the song link,
// the offline reply, renaming a worn item and choosing a hero's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/item_unit.h"
#include "services_fixture.h"
#include "shared/envir_lists.h"
#include "shared/market.h"
#include "shared/message_texts.h"

namespace {

// Drives the merchant's services directly and checks what they leave behind: the offers in goods,
// the earnings in gold, the players' game gold and the messages queued for each player. A purchase
// moves an offer out of goods and, when the seller is someone else, adds an entry to gold that the
// seller collects later, less the tax. Refusals come back as a code in nParam1 or as a dialog
// label. Reading a player's messages also empties the queue, so each check sees only what happened
// since the last read.
constexpr uint16_t kBuyOk = 21010, kBuyFail = 21011, kOfferOk = 2006, kOfferFail = 2007;

class MarketTest : public ServicesTest {
protected:
  // The services reach the two lists through global pointers, which must be set before any call.
  // "Ring" is left off the allowed names so that one item can be refused, and the Anvil's weight
  // of 250 is above the 100 Ann can carry.
  MarketTest() {
    SellOffGoodList = &goods;
    SellOffGoldList = &gold;
    charm_index = items.add(std_item("Charm", 25, 0, 10000));
    anvil_index = items.add(std_item("Anvil", 10, 250, 100));
    for (const char* name : {"Sword", "Potion", "Charm", "Anvil"}) AllowSellOffItemList.Add(name);
    bob = online("Bob", 12, 12);
    player->WAbility.MaxWeight = 100;
    Config.nSellOffRate = 10;
  }
  // The allowed names are global and would be added again by the next test, and the two pointers
  // would outlive the lists they point at.
  ~MarketTest() override {
    AllowSellOffItemList.Clear();
    SellOffGoodList = nullptr;
    SellOffGoldList = nullptr;
  }
  // An offer of the seller's, put on the market directly.
  int32_t offer(const std::string& seller, int index, int32_t price) {
    auto o = std::make_unique<TSellOffInfo>();
    o->sCharName = seller;
    o->nSellGold = price;
    o->UseItems = item(index);
    // The serial is what a buyer names the offer by. It must be read before the move, after which
    // o is empty.
    const int32_t s = o->UseItems.MakeIndex;
    goods.AddItem(std::move(o));
    return s;
  }
  // Builds an offer as the seller hands it to the merchant; it is not on the market until
  // ClientSellOffItem accepts it.
  TSellOffInfo prepared(TPlayObject* seller, int index, int32_t price, uint16_t dura = 1000) {
    TSellOffInfo o;
    o.sCharName = seller->sCharName.view();
    o.nSellGold = price;
    o.UseItems = item(index, dura, 10000);
    return o;
  }
  // Takes the whole queue and drops merchant speech and messages without text. A second call
  // without new events returns nothing, so a test that checks several lines must keep the result.
  std::vector<std::string> system_lines(TPlayObject* p) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(p))
      if (!m.sText.empty() && m.wIdent != RM_MERCHANTSAY) out.push_back(m.sText);
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  TSellOffGoodList goods;
  TSellOffGoldList gold;
  TPlayObject* bob = nullptr;
  int charm_index = 0, anvil_index = 0;
};

// The lower limit on wear concerns only kind 25: a Charm at 3999 is refused with -2 and passes at
// 4000, while a Sword with 1 left is accepted.
TEST_F(MarketTest, AnOfferIsRefusedByNameLimitAndWearElseTheMarketTakesIt) {
  struct Case {
    const char* what;
    int index;
    uint16_t dura;
    int32_t code;  // 0: accepted
  };
  const Case cases[] = {{"not on the allowed list", ring_index, 1000, -4},
                        {"kind 25 below 4000", charm_index, 3999, -2},
                        {"kind 25 at 4000", charm_index, 4000, 0},
                        {"any other", weapon_index, 1, 0}};
  for (const Case& c : cases) {
    // The return value and the message must agree: the caller learns from the bool whether the
    // market took the item, the player from the message.
    const bool taken = merchant.ClientSellOffItem(player, prepared(player, c.index, 50, c.dura),
                                                  items.GetStdItem(c.index)->Name.view());
    const auto msgs = take_messages(player);
    EXPECT_EQ(taken, c.code == 0) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(of(msgs, kOfferOk).size(), 1u) << c.what;
    } else {
      ASSERT_EQ(of(msgs, kOfferFail).size(), 1u) << c.what;
      EXPECT_EQ(of(msgs, kOfferFail)[0]->nParam1, c.code) << c.what;
    }
  }
  while (goods.OfferCount() < Config.nSellOffCountLimit) offer("ann", potion_index, 5);  // the name in any case
  // The two offers accepted above count too, so the loop only fills up to the limit. Those it adds
  // are under "ann" and still count against Ann, which gives -3.
  EXPECT_FALSE(merchant.ClientSellOffItem(player, prepared(player, weapon_index, 50), "Sword"));
  EXPECT_EQ(of(take_messages(player), kOfferFail)[0]->nParam1, -3);
}

// Taking back one's own offer costs nothing: the price is 70, yet Ann keeps her 100, which the
// answer repeats in nParam1. No earnings entry is made.
TEST_F(MarketTest, OnesOwnOfferComesBackFreeAndAnothersCostsGameGoldAndLeavesAnEarningsEntry) {
  const int32_t own = offer("Ann", weapon_index, 70);
  player->nGameGold = 100;
  merchant.ClientBuySellOffItem(player, "Sword", own);
  auto msgs = take_messages(player);
  ASSERT_EQ(of(msgs, kBuyOk).size(), 1u);
  EXPECT_EQ(of(msgs, kBuyOk)[0]->nParam1, 100);
  EXPECT_EQ(player->nGameGold, 100);
  EXPECT_EQ(gold.Entries().Count(), 0);
  EXPECT_EQ(goods.OfferCount(), 0);
  EXPECT_EQ(bag_count(player, weapon_index), 1);

}

TEST_F(MarketTest, BuyingAnothersOfferMovesTheGameGoldIntoTheEarningsAndTellsTheSeller) {
  const int32_t bobs = offer("Bob", weapon_index, 95);
  player->nGameGold = 100;
  merchant.ClientBuySellOffItem(player, "Sword", bobs);
  const auto msgs = take_messages(player);
  ASSERT_EQ(of(msgs, kBuyOk).size(), 1u);
  // nParam1 carries the game gold left after the purchase, 100 - 95 = 5, and nParam2 the serial of
  // the offer bought.
  EXPECT_EQ(of(msgs, kBuyOk)[0]->nParam1, 5);
  EXPECT_EQ(of(msgs, kBuyOk)[0]->nParam2, bobs);
  EXPECT_EQ(player->nGameGold, 5);
  EXPECT_EQ(goods.OfferCount(), 0);
  ASSERT_EQ(gold.Entries().Count(), 1);
  // The entry holds the full price. The tax is taken only when the seller collects, so it follows
  // the rate in force at that time.
  EXPECT_EQ(gold.Entries()[0]->nSellGold, 95);
  EXPECT_TRUE(has(system_lines(bob), "Ann 购买了你的 Sword"_gbk));

  // Bob collects: 95 at 10 % pays 86 and a tax of 9.
  merchant.CollectSellGold(bob);
  EXPECT_EQ(bob->nGameGold, 86);
  EXPECT_EQ(gold.Entries().Count(), 0);
  const auto lines = system_lines(bob);
  EXPECT_TRUE(has(lines, "物品:Sword 金额:86 税:9"_gbk));
  EXPECT_TRUE(has(lines, "总金额:86 税:9"_gbk));
}

// Code 1 means that no offer has the serial, 2 that the item is too heavy and 3 that the price
// cannot be paid, 101 against 100 for example. A price of 0 also gives 3 and does not make the
// item free. A refusal must leave the gold and the earnings untouched.
TEST_F(MarketTest, APurchaseIsRefusedWithItsCode) {
  struct Case {
    const char* what;
    int index;
    int32_t price;
    int32_t game_gold;
    bool wrong_serial;
    int32_t code;
  };
  const Case cases[] = {{"no such offer", weapon_index, 10, 100, true, 1},
                        {"too heavy", anvil_index, 10, 100, false, 2},
                        {"too little game gold", weapon_index, 101, 100, false, 3},
                        {"a price of 0", weapon_index, 0, 100, false, 3}};
  for (const Case& c : cases) {
    const int32_t s = offer("Bob", c.index, c.price);
    player->nGameGold = c.game_gold;
    merchant.ClientBuySellOffItem(player, items.GetStdItem(c.index)->Name.view(), c.wrong_serial ? s + 1000 : s);
    const auto msgs = take_messages(player);
    ASSERT_EQ(of(msgs, kBuyFail).size(), 1u) << c.what;
    EXPECT_EQ(of(msgs, kBuyFail)[0]->nParam1, c.code) << c.what;
    EXPECT_EQ(player->nGameGold, c.game_gold) << c.what;
    EXPECT_EQ(gold.Entries().Count(), 0) << c.what;
    // A refused purchase leaves the offer on the market, so it is removed by its real serial
    // before the next case.
    goods.DeleteBySerial(s);
  }
}

// Both entries carry the serial 77. If paid entries were removed by serial, one could be lost or
// paid twice; the sum of 90 + 270 and the empty list show that each is handled by itself.
TEST_F(MarketTest, TwoEarningsOfOneSerialArePaidEachOnce) {
  for (const int32_t price : {100, 300}) {
    auto entry = std::make_unique<TSellOffInfo>();
    entry->sCharName = "Bob";
    entry->nSellGold = price;
    entry->UseItems = item(weapon_index);
    entry->UseItems.MakeIndex = 77;
    gold.AddEntry(std::move(entry));
  }
  merchant.CollectSellGold(bob);
  EXPECT_EQ(bob->nGameGold, 90 + 270);
  EXPECT_EQ(gold.Entries().Count(), 0);
}

TEST_F(MarketTest, EarningsThatWouldPassTheTopOfGameGoldWaitInTheList) {
  auto entry = std::make_unique<TSellOffInfo>();
  entry->sCharName = "Bob";
  entry->nSellGold = 1000;
  entry->UseItems = item(weapon_index);
  gold.AddEntry(std::move(entry));
  // 1000 less 10 % pays 900, which from here would pass the largest 32-bit value by 1. The entry
  // stays whole in the list and no part of it is paid.
  bob->nGameGold = 2147483647 - 899;
  merchant.CollectSellGold(bob);
  EXPECT_EQ(bob->nGameGold, 2147483647 - 899);
  EXPECT_EQ(gold.Entries().Count(), 1);
  // One less, and the payment lands exactly on the maximum. The check therefore uses the amount
  // after tax; the full 1000 would not fit here either.
  bob->nGameGold = 2147483647 - 900;
  merchant.CollectSellGold(bob);
  EXPECT_EQ(bob->nGameGold, 2147483647);
  EXPECT_EQ(gold.Entries().Count(), 0);
}

// The negative price is how the receiver tells the reader's own offers from others. The 7 offered
// under "ann" reads -7 for Ann, so the owner is matched without regard to case. nParam2 is the
// number of different names.
TEST_F(MarketTest, TheOverviewShowsEachNameOnceAndTheReadersOwnPriceNegated) {
  offer("Bob", weapon_index, 40);
  offer("ann", potion_index, 7);
  merchant.SendSellOffOverview(player);
  const auto msgs = take_messages(player);
  ASSERT_EQ(of(msgs, 21008).size(), 1u);
  EXPECT_EQ(of(msgs, 21008)[0]->nParam2, 2);
  const std::string& text = of(msgs, 21008)[0]->sText;
  EXPECT_NE(text.find("Sword/1/40/2/"), std::string::npos) << text;
  EXPECT_NE(text.find("Potion/0/-7/2/"), std::string::npos) << text;
}

TEST_F(MarketTest, TheOffersOfANameAreAllSentUntilOneMessageIsFullAndTheCutIsLogged) {
  for (int i = 0; i < 12; ++i) offer("Bob", weapon_index, 10 + i);
  // The index 50 lies far past the end; with 12 offers it is brought back to 12 - 10 = 2.
  merchant.ClientGetSellOffList(player, "Sword", 50);
  auto msgs = take_messages(player);
  ASSERT_EQ(of(msgs, 22009).size(), 1u);
  EXPECT_EQ(of(msgs, 22009)[0]->nParam2, 12);  // more than the ten of the shop's detail list
  EXPECT_EQ(of(msgs, 22009)[0]->nParam3, 2);   // the top index clamped to count - 10
  EXPECT_FALSE(logged("22009"));
  // With 212 offers the text no longer fits into one message. The exact number sent is left open;
  // the test asks only that it lies between 12 and 212 and that the text is a multiple of 92
  // bytes, so no offer is cut in the middle.
  for (int i = 0; i < 200; ++i) offer("Bob", weapon_index, 10);
  merchant.ClientGetSellOffList(player, "Sword", 0);
  msgs = take_messages(player);
  ASSERT_EQ(of(msgs, 22009).size(), 1u);
  const int32_t sent = of(msgs, 22009)[0]->nParam2;
  EXPECT_GT(sent, 12);
  EXPECT_LT(sent, 212);
  EXPECT_EQ(of(msgs, 22009)[0]->sText.size() % 92, 0u) << "whole offers only";
  EXPECT_TRUE(logged("22009"));
  // A name with no offers still gets an answer, with a count of 0.
  merchant.ClientGetSellOffList(player, "Nothing", 0);
  EXPECT_EQ(of(take_messages(player), 22009)[0]->nParam2, 0);
}

// --- Game gold face to face ---

class DealGoldTest : public MarketTest {
protected:
  // Bob stands one cell from Ann with the smaller y, which is direction 0, and direction 4 looks
  // back at her. Both must hold for a transfer.
  DealGoldTest() {
    move(player, 20, 20);
    move(bob, 20, 19);
    player->btDirection = 0;  // facing Bob
    bob->btDirection = 4;     // facing Ann
    player->nGameGold = 500;
    bob->nGameGold = 10;
  }
  // Returns what the merchant said to Ann in this call; what Bob is told has to be read
  // separately.
  std::vector<std::string> deal(const std::string& typed) {
    merchant.DealGold(player, typed);
    return said(player);
  }
};

// A transfer runs only while nTakeGoldState is 1. An attempt sets it to 2 even when the amount is
// refused, so every further try needs a new start, and a call without one gets @dealgoldPlayError.
TEST_F(DealGoldTest, EachTransferNeedsItsStartAndAValidAmountToTheOneFacingBack) {
  using L = std::vector<std::string>;
  EXPECT_EQ(deal("50"), L{"@dealgoldPlayError"});
  struct Case {
    const char* typed;
    const char* label;
  };
  for (const Case& c : {Case{"0", "@dealgoldInputFail"}, Case{"abc", "@dealgoldInputFail"},
                        Case{"501", "@dealgoldFail"}}) {
    player->nTakeGoldState = 1;
    EXPECT_EQ(deal(c.typed), L{c.label}) << c.typed;
    EXPECT_EQ(player->nTakeGoldState, 2);
  }
  // The position alone is not enough: with Bob turned away the merchant answers @dealgoldpost and
  // moves nothing.
  bob->btDirection = 0;  // looking away
  player->nTakeGoldState = 1;
  EXPECT_EQ(deal("50"), L{"@dealgoldpost"});
  bob->btDirection = 4;
  player->nTakeGoldState = 1;
  const L done = deal("50");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_NE(done[0].find("转出"_gbk), std::string::npos);
  EXPECT_EQ(player->nGameGold, 450);
  // The full 50 arrives, 10 + 50 = 60, as the market's tax does not apply to a direct transfer.
  EXPECT_EQ(bob->nGameGold, 60);
  const L told = said(bob);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("增加"_gbk), std::string::npos);
  // A second transfer without a new start.
  EXPECT_EQ(deal("50"), L{"@dealgoldPlayError"});
  EXPECT_EQ(player->nGameGold, 450);
  // One that would carry Bob past the top of game gold.
  bob->nGameGold = 2147483647 - 49;
  player->nTakeGoldState = 1;
  // Bob could take only 49 more, so 50 is refused before anything is taken from Ann, who keeps her
  // 450.
  EXPECT_EQ(deal("50"), L{"@dealgoldFail"});
  EXPECT_EQ(player->nGameGold, 450);
}

// --- Messages ---

TEST_F(MarketTest, ASongLinkReachesAFriendWhoAcceptsAndALabelOfOtherCharactersNothing) {
  bob->boRemoteMsg = 1;
  // The blanks around the name are ignored, and the link shown to Bob has one "@" less than the
  // label passed in.
  merchant.SendSongLink(player, "@@rmstsong_1", " Bob ");
  auto told = said(bob);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("<播放歌曲/@rmstsong_1>"_gbk), std::string::npos);
  // The "><" would close the link early and open a second one with its own label. The call is
  // dropped without a word to either player.
  merchant.SendSongLink(player, "@@rmst1><evil/@give>", "Bob");
  EXPECT_TRUE(take_messages(bob).empty());
  EXPECT_TRUE(take_messages(player).empty());
  // When the receiver does not accept songs, the refusal goes to the sender.
  bob->boRemoteMsg = 0;
  merchant.SendSongLink(player, "@@rmstsong", "Bob");
  EXPECT_TRUE(has(system_lines(player), " 拒绝接受歌曲！！！"_gbk));
  merchant.SendSongLink(player, "@@rmstsong", "Nobody");
  EXPECT_TRUE(has(system_lines(player), "Nobody" + StringIniTexts.sUserNotOnLine.text()));
}

TEST_F(MarketTest, TheOfflineReplyIsHeldAtItsSettingAndAControlCharacterRefusesIt) {
  // A text that is too long is cut to 100 bytes and kept, whereas the control character in the
  // next call makes the whole text fail and leaves the earlier reply in place.
  merchant.SetOffLineMsg(player, std::string(150, 'a'));
  EXPECT_EQ(player->sOffLineMsg, std::string(100, 'a'));
  merchant.SetOffLineMsg(player, "away\rnow");
  EXPECT_EQ(player->sOffLineMsg, std::string(100, 'a'));
  merchant.SetOffLineMsg(player, "away");
  EXPECT_EQ(player->sOffLineMsg, "away");
}

// --- Renaming a worn item ---

TEST_F(MarketTest, ARenameNeedsTheRightNamesTheWornItemAndAnEmptyTextRemovesTheName) {
  // ItemUnit is global and points at this local, so it is set to null again before the test ends.
  TItemUnit unit;
  ItemUnit = &unit;
  player->UseItems[kWeaponSlot] = item(weapon_index);
  // A reference, so the checks of btAddValue further down see the worn item as each call leaves
  // it.
  const TUserItem& weapon = player->UseItems[kWeaponSlot];
  merchant.ChangeUseItemName(player, "@@useitemname1", "Edge");
  EXPECT_EQ(unit.GetCustomItemName(weapon.MakeIndex, weapon.wStdIdx), "");  // no right

  player->boRenameRight = 1;
  // A tab inside the name would break the record apart when it is stored. The refused name does
  // not use up the right, which stays 1.
  merchant.ChangeUseItemName(player, "@@useitemname1", "Ed\tge");  // the file's separator
  EXPECT_EQ(player->boRenameRight, 1);
  EXPECT_EQ(weapon.btAddValue[13], 0);
  merchant.ChangeUseItemName(player, "@@useitemname1", "Edge");
  // A successful change uses up the right, so each further rename must be granted again. The
  // stored name puts the player's own name in front, and btAddValue[13] marks the item as having
  // one.
  EXPECT_EQ(player->boRenameRight, 0);
  EXPECT_EQ(unit.GetCustomItemName(weapon.MakeIndex, weapon.wStdIdx), "Ann的Edge"_gbk);
  EXPECT_EQ(weapon.btAddValue[13], 1);
  EXPECT_EQ(of(take_messages(player), RM_SENDUSEITEMS).size(), 1u);

  // Removing a name needs the right as well, and sets the mark in btAddValue[13] back to 0.
  player->boRenameRight = 1;
  merchant.ChangeUseItemName(player, "@@useitemname1", "");
  EXPECT_EQ(unit.GetCustomItemName(weapon.MakeIndex, weapon.wStdIdx), "");
  EXPECT_EQ(weapon.btAddValue[13], 0);

  // Clears the messages of the earlier renames, so the one RM_MENU_OK expected below can only come
  // from the empty slot.
  take_messages(player);
  player->boRenameRight = 1;
  merchant.ChangeUseItemName(player, "@@useitemname4", "Edge");  // nothing worn there
  const auto msgs = take_messages(player);
  ASSERT_EQ(of(msgs, RM_MENU_OK).size(), 1u);
  EXPECT_EQ(of(msgs, RM_MENU_OK)[0]->sText, "你的"_gbk + GetUseItemName(4) + "处没有放上装备！！！"_gbk);
  ItemUnit = nullptr;
}

// --- A hero's name ---

TEST_F(MarketTest, AHeroNameOf14BytesIsTakenAndLongerOrSeparatedNamesAreFiltered) {
  using L = std::vector<std::string>;
  struct Case {
    std::string name;
    const char* label;
  };
  // The limit of 14 counts bytes, not characters: seven Chinese characters of two bytes each just
  // fit. The last literal is split because "\x01b" would be read as one longer hex escape.
  const Case cases[] = {{"abcdefghijklmn", "@vantorHero"},      // 14 bytes
                        {"abcdefghijklmno", "@HeroNameFilter"},  // 15
                        {"七个汉字的名字"_gbk, "@vantorHero"},     // 14 bytes in GBK
                        {"", "@HeroNameFilter"},
                        {"a/b", "@HeroNameFilter"},
                        {"a b", "@HeroNameFilter"},
                        {"a\x01" "b", "@HeroNameFilter"}};
  for (const Case& c : cases) {
    merchant.ChooseHeroName(player, "@@vantorHero", c.name);
    EXPECT_EQ(said(player), L{c.label}) << c.name;
    // A refused name also empties sHeroName: the second row expects "" although the first row has
    // just stored a valid name there.
    EXPECT_EQ(player->sHeroName.view(), std::string(c.label) == "@vantorHero" ? c.name : "") << c.name;
  }
  player->boHasHero = 1;
  merchant.ChooseHeroName(player, "@@vantorHero", "Fine");
  EXPECT_EQ(said(player), L{"@HaveHero"});
  // A request still pending is checked before the question of an existing hero. boHasHero is still
  // 1 here, yet the merchant says nothing at all.
  player->boHeroRequestPending = 1;
  merchant.ChooseHeroName(player, "@@vantorHero", "Fine");
  EXPECT_TRUE(said(player).empty());
}

}  // namespace
