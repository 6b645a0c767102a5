// Face-to-face trade: starting it, items and gold in and out of the offers, the confirmation
// and its timing, the four room tests, the exchange, and the trade's protection of the goods
// (the bag place an offered item keeps, a refused item, a partner that left).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "player/client_item.h"
#include "player/two_players_fixture.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"

namespace {

// Hero stands at 20,20 and Mate at 20,19 on the town map, facing each other, with 500 and 1000
// gold. Time comes from a test clock, so waiting periods pass only through advance() or by setting
// dwDealTick back.
class TradeTest : public TwoPlayersTest {
protected:
  // Opens the trade from the player's side; the replies so far are dropped.
  void open_trade() {
    player.ClientDealTry();
    // An ASSERT in a helper leaves the helper and not the test, so after a failure here the test
    // body still runs on.
    ASSERT_TRUE(player.boDealing);
    ASSERT_TRUE(mate.boDealing);
    replies();
    take_messages(&player);
    take_messages(&mate);
  }
  // Both sides confirm, the partner first, long enough after the last change.
  void confirm_both() {
    // Exactly nDealOKTime after the last change is long enough. The player confirms second, so his
    // call runs the room tests and the exchange.
    clock.advance(Config.nDealOKTime);
    mate.ClientDealEnd();
    player.ClientDealEnd();
  }
  // Joins all hint lines into one string, so a test can search for a single text without knowing
  // what else was said.
  static std::string hints(TPlayObject& p) {
    std::string out;
    for (const std::string& line : lines(p, RM_SYSMESSAGE)) out += line + "|";
    return out;
  }
};

TEST_F(TradeTest, TwoPlayersFacingEachOtherOpenATradeOnBothSides) {
  player.ClientDealTry();
  EXPECT_TRUE(player.DealPartner.is(&mate));
  EXPECT_TRUE(mate.DealPartner.is(&player));
  const Replies r = replies();
  ASSERT_NE(find(r.hero, SM_DEALMENU), nullptr);
  // Each side's trade window is opened with the name of the other one.
  EXPECT_EQ(find(r.hero, SM_DEALMENU)->decoded(), "Mate");
  ASSERT_NE(find(r.mate, SM_DEALMENU), nullptr);
  EXPECT_EQ(find(r.mate, SM_DEALMENU)->decoded(), "Hero");
  EXPECT_EQ(lines(player, RM_SYSMESSAGE), (std::vector<std::string>{"Mate开始交易。"_gbk}));
  EXPECT_EQ(lines(mate, RM_SYSMESSAGE), (std::vector<std::string>{"Hero开始交易。"_gbk}));
  // Opening stamps the trade time, from which both the wait before a confirmation and the wait
  // before a new attempt are counted.
  EXPECT_EQ(player.dwDealTick, clock.tick_ms());
}

TEST_F(TradeTest, AnAttemptThatCannotStartSaysWhy) {
  struct Case {
    const char* what;
    // Breaks a single condition of a trade that would otherwise start. Just one of the three
    // outcomes that follow is expected, and the other two must stay empty.
    std::function<void()> setup;
    std::string box;   // the message box, or
    bool fail674;      // client message 674, or
    std::string hint;  // a hint line
  };
  const std::vector<Case> cases = {
      {"trading off", [] { Config.boDisableDeal = true; }, StringIniTexts.sDisableDealItemsMsg.text(), false, ""},
      {"too soon", [this] { player.dwDealTick = clock.tick_ms() - 1000; },
       StringIniTexts.sPleaseTryDealLaterMsg.text(), false, ""},
      {"locked", [this] { player.boCanDeal = 0; }, StringIniTexts.sCanotTryDealMsg.text(), false, ""},
      {"nobody in front", [this] { player.btDirection = 2; }, "", true, ""},
      {"not facing back", [this] { mate.btDirection = 0; }, "", true, ""},
      {"already trading", [this] { mate.boDealing = 1; }, "", true, ""},
      {"refuses trades", [this] { mate.boAllowDeal = 0; }, "", false,
       StringIniTexts.sPoseDisableDealMsg.text()},
      {"locked partner", [this] { mate.boCanDeal = 0; }, "", false, StringIniTexts.sPoseDisableDealMsg.text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case changes the configuration, so each round starts from the defaults. The prefix
    // setting has to be switched off again after that, because the hints are compared whole.
    ResetConfigToDefaults();
    Config.boShowPreFixMsg = false;
    // Directions 0 and 4 are opposite, so the two look at each other until a case turns one away.
    player.btDirection = 0;
    mate.btDirection = 4;
    player.boCanDeal = mate.boCanDeal = mate.boAllowDeal = 1;
    mate.boDealing = 0;
    // 100 seconds back is well past the waiting time; the "too soon" case then overrides it with
    // one second. This is why setup() runs after all the resets.
    player.dwDealTick = clock.tick_ms() - 100000;
    c.setup();
    player.ClientDealTry();
    EXPECT_FALSE(player.boDealing);
    std::vector<std::string> boxes, hints_seen;
    // Taking the messages empties the queue, so boxes and hints are sorted out in one pass.
    for (const TProcessMessage& m : take_messages(&player)) {
      if (m.wIdent == RM_MENU_OK) boxes.push_back(m.sText);
      if (m.wIdent == RM_SYSMESSAGE) hints_seen.push_back(m.sText);
    }
    EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_EQ(hints_seen, c.hint.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.hint});
    EXPECT_EQ(idents(replies().hero), c.fail674 ? std::vector<uint16_t>{SM_DEALTRY_FAIL} : std::vector<uint16_t>{});
  }
}

TEST_F(TradeTest, AnOfferedItemIsShownToThePartnerInItsClientForm) {
  give(player, sword, 7001);
  give(player, potion, 7002);
  // The item must be encoded for the client that will show it, so the partner's version decides
  // the form, not the giver's.
  mate.nSoftVersionDateEx = 0;  // an older client: the short record
  open_trade();
  // Moves the clock off the opening time; otherwise the tick checks below would pass even if
  // adding an item stamped nothing.
  clock.advance(10);
  // The name is compared up to its first blank, so the added words do not keep the item from being
  // found.
  player.ClientAddDealItem(7001, "Sword (worn)");
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7002}));
  EXPECT_EQ(serials(player.DealItemList), (std::vector<int32_t>{7001}));
  Replies r = replies();
  EXPECT_EQ(idents(r.hero), (std::vector<uint16_t>{SM_DEALADDITEM_OK}));
  const QueuedMessage* shown = find(r.mate, SM_DEALREMOTEADDITEM);
  ASSERT_NE(shown, nullptr);
  // The partner's message names the giver, and its text holds the offered item as encoded for
  // showing.
  EXPECT_EQ(shown->def.nId, ActorParam(&player));
  EXPECT_EQ(shown->def.wParam3, 1);
  EXPECT_EQ(shown->text, EncodeClientItem(*player.DealItemList[0], false, TClientItemUse::Show));
  EXPECT_EQ(player.dwDealTick, clock.tick_ms());
  // A change restarts the wait for both sides, so neither can confirm right after the other has
  // altered an offer.
  EXPECT_EQ(mate.dwDealTick, clock.tick_ms());

  // Another name, an unknown serial: nothing moves.
  player.ClientAddDealItem(7002, "Sword");
  player.ClientAddDealItem(9999, "Potion");
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_DEALADDITEM_FAIL, SM_DEALADDITEM_FAIL}));
  // Once the partner confirmed, nothing more goes in.
  mate.boDealConfirmed = 1;
  player.ClientAddDealItem(7002, "Potion");
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_DEALADDITEM_FAIL}));
  EXPECT_EQ(player.DealItemList.Count(), 1);
}

TEST_F(TradeTest, AnOfferHoldsTwelveItems) {
  for (int i = 0; i < 13; ++i) give(player, potion, 100 + i);
  open_trade();
  // Serials 100 to 111 fill the offer's twelve places, and the thirteenth, 112, is refused and
  // stays in the bag.
  for (int i = 0; i < 13; ++i) player.ClientAddDealItem(100 + i, "Potion");
  EXPECT_EQ(player.DealItemList.Count(), 12);
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{112}));
  EXPECT_EQ(idents(replies().hero).back(), SM_DEALADDITEM_FAIL);
}

TEST_F(TradeTest, WhatWasOfferedCannotBeTakenBackByDefault) {
  give(player, sword, 7001);
  open_trade();
  player.ClientAddDealItem(7001, "Sword");
  player.ClientChangeDealGold(100);
  replies();
  take_messages(&player);

  player.ClientDelDealItem(7001, "Sword");
  // Lowering the offer from 100 to 50 counts as taking gold back. It is refused with the item's
  // failure message and the same box, hence two equal entries of each.
  player.ClientChangeDealGold(50);
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_DEALDELITEM_FAIL, SM_DEALDELITEM_FAIL}));
  EXPECT_EQ(lines(player, RM_MENU_OK), (std::vector<std::string>(2, StringIniTexts.sDealItemsDenyGetBackMsg.text())));
  EXPECT_EQ(player.DealItemList.Count(), 1);
  EXPECT_EQ(player.nDealGold, 100);
  EXPECT_EQ(player.nGold, 400);
}

TEST_F(TradeTest, ItemsAndGoldGoBackWhenTheServerAllowsIt) {
  // Lifts the default ban, so the item and gold steps below reach the code that moves goods back.
  Config.boCanNotGetBackDeal = false;
  give(player, sword, 7001);
  open_trade();
  player.ClientAddDealItem(7001, "Sword");
  replies();
  player.ClientDelDealItem(7001, "Sword");
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7001}));
  EXPECT_TRUE(player.DealItemList.Empty());
  Replies r = replies();
  EXPECT_EQ(idents(r.hero), (std::vector<uint16_t>{SM_DEALDELITEM_OK}));
  ASSERT_NE(find(r.mate, SM_DEALREMOTEDELITEM), nullptr);
  EXPECT_EQ(find(r.mate, SM_DEALREMOTEDELITEM)->def.nId, ActorParam(&player));
  // The item is in the bag again and the offer is empty, so a second request fails instead of
  // adding it twice.
  player.ClientDelDealItem(7001, "Sword");  // no longer offered
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_DEALDELITEM_FAIL}));

  // The purse and the offer keep their sum.
  player.ClientChangeDealGold(100);
  EXPECT_EQ(player.nGold, 400);
  EXPECT_EQ(player.nDealGold, 100);
  r = replies();
  ASSERT_NE(find(r.hero, SM_DEALCHGGOLD_OK), nullptr);
  // The reply carries the offer in nId and the purse in wParam1.
  EXPECT_EQ(find(r.hero, SM_DEALCHGGOLD_OK)->def.nId, 100);
  EXPECT_EQ(find(r.hero, SM_DEALCHGGOLD_OK)->def.wParam1, 400);
  ASSERT_NE(find(r.mate, SM_DEALREMOTECHGGOLD), nullptr);
  EXPECT_EQ(find(r.mate, SM_DEALREMOTECHGGOLD)->def.nId, 100);
  // The amount is the new total of the offer and not a difference: of the 500 held in purse and
  // offer together, 30 stay offered and 470 return to the purse.
  player.ClientChangeDealGold(30);
  EXPECT_EQ(player.nGold, 470);
  EXPECT_EQ(player.nDealGold, 30);
  replies();

  // Refused, the offer standing: a negative amount, more than purse and offer hold.
  for (int32_t amount : {-5, 501}) {
    player.ClientChangeDealGold(amount);
    const Replies refused = replies();
    ASSERT_NE(find(refused.hero, SM_DEALCHGGOLD_FAIL), nullptr) << amount;
    EXPECT_EQ(find(refused.hero, SM_DEALCHGGOLD_FAIL)->def.nId, 30);
    EXPECT_EQ(find(refused.hero, SM_DEALCHGGOLD_FAIL)->def.wParam1, 470);
    EXPECT_TRUE(refused.mate.empty());
  }
  // The upper bound itself is allowed: offering the whole sum empties the purse.
  player.ClientChangeDealGold(500);  // all of it
  EXPECT_EQ(player.nGold, 0);
  EXPECT_EQ(player.nDealGold, 500);
}

TEST_F(TradeTest, AConfirmSoonAfterAChangeCancelsTheTrade) {
  give(mate, sword, 8001);
  open_trade();
  clock.advance(2000);
  mate.ClientAddDealItem(8001, "Sword");
  // Only half a second has passed since the partner's change. The player changed nothing himself,
  // yet his confirmation is too early, and the whole trade is cancelled with the sword going back
  // to its giver.
  clock.advance(500);
  player.ClientDealEnd();
  EXPECT_FALSE(player.boDealing);
  EXPECT_FALSE(mate.boDealing);
  EXPECT_EQ(serials(mate.ItemList), (std::vector<int32_t>{8001}));
  EXPECT_NE(hints(player).find(StringIniTexts.sDealOKTooFast.text()), std::string::npos);
  const Replies r = replies();
  EXPECT_NE(find(r.hero, SM_DEALCANCEL), nullptr);
  EXPECT_NE(find(r.mate, SM_DEALCANCEL), nullptr);
}

TEST_F(TradeTest, TheFirstConfirmTellsBothSides) {
  open_trade();
  clock.advance(Config.nDealOKTime);
  // One confirmation leaves the trade open and moves nothing; it sets the player's mark, and each
  // side gets its own wording.
  player.ClientDealEnd();
  EXPECT_TRUE(player.boDealConfirmed);
  EXPECT_TRUE(mate.boDealing);
  EXPECT_EQ(lines(player, RM_SYSMESSAGE), (std::vector<std::string>{StringIniTexts.sYouDealOKMsg.text()}));
  EXPECT_EQ(lines(mate, RM_SYSMESSAGE), (std::vector<std::string>{StringIniTexts.sPoseDealOKMsg.text()}));
}

TEST_F(TradeTest, EachRoomTestThatFailsCancelsTheWholeTrade) {
  // An offered item keeps its place in its giver's bag, so a full bag fails only against an
  // offer larger than its own.
  struct Case {
    const char* what;
    int hero_offers, mate_offers;  // swords each side offers
    int hero_bag, mate_bag;        // each bag's count, filled up with potions
    int32_t hero_max_gold, mate_max_gold;
    const PlainText& hint;
  };
  // Offers are 200 gold from the player and 300 from the partner. Own bag: 46 - 1 + 2 = 47, one
  // over 46. Own purse: 500 - 200 + 300 = 600, over 500. Partner's bag: again 46 - 1 + 2.
  // Partner's purse: 1000 - 300 + 200 = 900, over 800. The other three tests pass in each case.
  const std::vector<Case> cases = {
      {"own bag", 1, 2, 46, 2, 1000000, 1000000, StringIniTexts.sYourBagSizeTooSmall},
      {"own purse", 1, 1, 1, 1, 500, 1000000, StringIniTexts.sYourGoldLargeThenLimit},
      {"partner's bag", 2, 1, 2, 46, 1000000, 1000000, StringIniTexts.sDealHumanBagSizeTooSmall},
      {"partner's purse", 1, 1, 1, 1, 1000000, 800, StringIniTexts.sDealHumanGoldLargeThenLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bags own their items, so those of the last round are deleted before new ones are given.
    // The trade time is set back because the cancel that ended that round makes the next attempt
    // wait.
    for (TPlayObject* p : {&player, &mate}) {
      for (int i = 0; i < p->ItemList.Count(); ++i) delete p->ItemList[i];
      p->ItemList.Clear();
      p->dwDealTick = clock.tick_ms() - 100000;
    }
    player.nGold = 500;
    mate.nGold = 1000;
    player.nGoldMax = c.hero_max_gold;
    mate.nGoldMax = c.mate_max_gold;
    // The swords go in first under known serials; potions then fill each bag up to the count its
    // case asks for.
    for (int i = 0; i < c.hero_offers; ++i) give(player, sword, 7001 + i);
    for (int i = 0; i < c.mate_offers; ++i) give(mate, sword, 8001 + i);
    while (player.ItemList.Count() < c.hero_bag) give(player, potion, 100 + player.ItemList.Count());
    while (mate.ItemList.Count() < c.mate_bag) give(mate, potion, 200 + mate.ItemList.Count());
    open_trade();
    for (int i = 0; i < c.hero_offers; ++i) player.ClientAddDealItem(7001 + i, "Sword");
    for (int i = 0; i < c.mate_offers; ++i) mate.ClientAddDealItem(8001 + i, "Sword");
    player.ClientChangeDealGold(200);
    mate.ClientChangeDealGold(300);
    confirm_both();
    EXPECT_FALSE(player.boDealing);
    EXPECT_FALSE(mate.boDealing);
    // The player confirmed last, so he is told the reason in every case, also when the partner is
    // the one without room.
    EXPECT_NE(hints(player).find(c.hint.text()), std::string::npos);
    // The counts and purses equal those before the trade, which shows that the cancel returned
    // both items and gold.
    EXPECT_EQ(player.ItemList.Count(), c.hero_bag);
    EXPECT_EQ(mate.ItemList.Count(), c.mate_bag);
    EXPECT_EQ(player.nGold, 500);
    EXPECT_EQ(mate.nGold, 1000);
    take_messages(&mate);
    replies();
  }
}

TEST_F(TradeTest, BothOffersChangeHandsAtTheSecondConfirm) {
  give(player, sword, 7001);
  give(player, potion, 7002);
  give(mate, potion, 8001);
  // GetStdItem hands out a const item, so the cast is needed to mark the sword as logged. The
  // potion stays unmarked and must leave no line in the log.
  const_cast<TStdItem&>(*items.GetStdItem(sword)).boGameLog = 1;
  GameLogGold = true;
  open_trade();
  player.ClientAddDealItem(7001, "Sword");
  player.ClientChangeDealGold(100);
  mate.ClientAddDealItem(8001, "Potion");
  mate.ClientChangeDealGold(250);
  replies();
  take_messages(&player);
  take_messages(&mate);
  confirm_both();
  // Switched off before the checks, so that a failing ASSERT cannot leave gold logging on for
  // later tests.
  GameLogGold = false;

  // The kept potion stays in front and the received one is added at the end.
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7002, 8001}));
  EXPECT_EQ(serials(mate.ItemList), (std::vector<int32_t>{7001}));
  EXPECT_EQ(player.nGold, 500 - 100 + 250);
  EXPECT_EQ(mate.nGold, 1000 - 250 + 100);
  // Every trade field is back at its empty state on both sides, as a next trade would need it.
  for (TPlayObject* p : {&player, &mate}) {
    EXPECT_FALSE(p->boDealing);
    EXPECT_FALSE(p->boDealConfirmed);
    EXPECT_TRUE(p->DealPartner.empty());
    EXPECT_TRUE(p->DealItemList.Empty());
    EXPECT_EQ(p->nDealGold, 0);
    EXPECT_NE(hints(*p).find(StringIniTexts.sDealSuccessMsg.text()), std::string::npos);
  }
  const Replies r = replies();
  EXPECT_NE(find(r.hero, SM_DEALSUCCESS), nullptr);
  EXPECT_NE(find(r.mate, SM_DEALSUCCESS), nullptr);
  EXPECT_NE(find(r.hero, SM_ADDITEM), nullptr);
  EXPECT_NE(find(r.mate, SM_ADDITEM), nullptr);
  const std::vector<std::string> log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 3u);  // the logged sword, then each side's gold
  EXPECT_EQ(log[0], GameDataLogLine(GAMELOG_DEAL, "town", 20, 20, "Hero", "Sword", 7001, true, "Mate"));
  // The player's gold line shows 400, his purse after offering 100 and before the partner's 250
  // came in, while the partner's 850 already includes the 100 received.
  EXPECT_EQ(log[1], GameDataLogLine(GAMELOG_DEAL, "town", 20, 20, "Hero", "金币"_gbk, 400, true, "Mate"));
  EXPECT_EQ(log[2], GameDataLogLine(GAMELOG_DEAL, "town", 20, 19, "Mate", "金币"_gbk, 850, true, "Hero"));  // after its share came in
}

TEST_F(TradeTest, AnOfferedItemKeepsItsPlaceInTheBag) {
  // Serials 100 to 145 fill all 46 places; the last of them is the one offered.
  for (int i = 0; i < 46; ++i) give(player, potion, 100 + i);
  open_trade();
  player.ClientAddDealItem(145, "Potion");
  ASSERT_EQ(player.ItemList.Count(), 45);
  // Nothing can take the place the offered item left while it is offered ...
  EXPECT_FALSE(player.IsEnoughBag());
  auto* picked = new TUserItem{};
  picked->MakeIndex = 999;
  picked->wStdIdx = static_cast<uint16_t>(potion);
  // A refused item is not taken over by the bag, so the caller still owns it and deletes it.
  EXPECT_FALSE(player.AddItemToBag(picked));
  delete picked;
  // ... so a cancel gives every item back, none lost.
  player.DealCancel();
  EXPECT_EQ(player.ItemList.Count(), 46);
  // The cancel puts the item at the end of the bag, which here is the place it came from.
  EXPECT_EQ(player.ItemList[45]->MakeIndex, 145);
}

TEST_F(TradeTest, AnItemThePluginRefusesStaysInTheBag) {
  // Returns 0 for a sword with flag 1 and so refuses it; any other name or flag would pass.
  PlayObjectHooks.CheckClientDealItem = [](TPlayObject*, const char* name, int32_t flag) -> uint8_t {
    return !(std::string(name) == "Sword" && flag == 1);
  };
  give(player, sword, 7001);
  open_trade();
  player.ClientAddDealItem(7001, "Sword");
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7001}));
  EXPECT_TRUE(player.DealItemList.Empty());
  const Replies r = replies();
  EXPECT_EQ(idents(r.hero), (std::vector<uint16_t>{SM_DEALADDITEM_FAIL}));
  EXPECT_TRUE(r.mate.empty());
  // The trade stays open after the refusal, and confirming it with empty offers must not hand the
  // sword over by another way.
  confirm_both();
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7001}));
  EXPECT_TRUE(mate.ItemList.Empty());
}

TEST_F(TradeTest, AnItemWhosePluginCheckFailsStaysInTheBag) {
  // A hook that throws counts as a refusal. The exception must not leave ClientAddDealItem, and
  // the sword must end up in the bag alone, not in both lists or in neither.
  PlayObjectHooks.CheckClientDealItem = [](TPlayObject*, const char*, int32_t) -> uint8_t {
    throw std::runtime_error("the plug-in failed");
  };
  give(player, sword, 7001);
  open_trade();
  player.ClientAddDealItem(7001, "Sword");
  EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7001}));
  EXPECT_TRUE(player.DealItemList.Empty());
  EXPECT_EQ(idents(replies().hero), (std::vector<uint16_t>{SM_DEALADDITEM_FAIL}));
}

TEST_F(TradeTest, APartnerThatBecameAGhostEndsTheTradeWithTheGoodsBack) {
  // The three ways by which a player can come upon the lost partner. Each runs in its own round,
  // because the first one already ends the trade.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"add", [this] { player.ClientAddDealItem(7002, "Potion"); }},
      {"gold", [this] { player.ClientChangeDealGold(50); }},
      {"confirm", [this] { confirm_both(); }},
  };
  give(player, sword, 7001);
  give(player, potion, 7002);
  give(mate, sword, 8001);
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    mate.boGhost = 0;
    open_trade();
    player.ClientAddDealItem(7001, "Sword");
    mate.ClientAddDealItem(8001, "Sword");
    mate.ClientChangeDealGold(100);
    // The mark is set after both sides have offered, so there are items and gold on the table that
    // have to go back to both, the ghost included.
    mate.boGhost = 1;
    step();
    EXPECT_FALSE(player.boDealing);
    EXPECT_FALSE(mate.boDealing);
    // The potion never left the bag, and the returned sword is appended behind it, which reverses
    // the order the two were given in.
    EXPECT_EQ(serials(player.ItemList), (std::vector<int32_t>{7002, 7001}));
    EXPECT_EQ(serials(mate.ItemList), (std::vector<int32_t>{8001}));
    EXPECT_EQ(player.nGold, 500);
    EXPECT_EQ(mate.nGold, 1000);
    // The next attempt waits its time as after any cancel.
    player.dwDealTick = mate.dwDealTick = clock.tick_ms() - 100000;
    // Put the bag back in its first order.
    player.ItemList.Exchange(0, 1);
    replies();
    take_messages(&player);
    take_messages(&mate);
  }
}

}  // namespace
