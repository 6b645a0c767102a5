// The hero companion: what it tells its master and when it keeps quiet, its client messages, its
// login, its bag and experience, its death and its save record.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hero_world.h"
#include "platform/binary.h"
#include "player/client_item.h"
#include "shared/codec.h"

namespace {

// The bytes of a coded record of a known size.
std::string decoded_bytes(std::string_view coded, size_t size) {
  // The string gets its full size first, because the decoder writes through a raw pointer into
  // memory that must already be there.
  std::string raw(size, '\0');
  DecodeBuffer(coded, raw.data(), static_cast<int>(raw.size()));
  return raw;
}

// The tests watch two outlets: the messages queued for the master, and the packets sent to its
// client. Reading either one empties it, so a second read shows only what came since.
// master_notices() takes the whole queue and keeps one ident, so a test that needs several idents
// from the same moment has to take the queue once and filter it itself.
class HeroCompanion : public HeroWorld {
protected:
  HeroCompanion() { Config.boShowPreFixMsg = false; }

  // The master's queued notices of one ident.
  std::vector<TProcessMessage> master_notices(uint16_t ident) { return messages_of(take_messages(master.get()), ident); }
};

// The decoded client items of a list body ("slot/" before each when boSlots).
std::vector<TClientItem> items_of(const std::string& body, bool boSlots, std::vector<int>* slots = nullptr) {
  std::vector<TClientItem> out;
  size_t at = 0;
  // A body reads like "4/item/10/item/" with slots and "item/item/" without. Each item has to end
  // in a slash, as the step to the next one starts from it; callers add the slash to a body that
  // holds a single item.
  while (at < body.size()) {
    if (boSlots) {
      const size_t cut = body.find('/', at);
      if (slots) slots->push_back(std::stoi(body.substr(at, cut - at)));
      at = cut + 1;
    }
    const size_t end = body.find('/', at);
    const std::string raw = decoded_bytes(body.substr(at, end - at), kClientItemSize);
    TClientItem item;
    ByteReader r(raw);
    // The reads must follow the order of the record: the standard item, then the serial, the
    // durability and the maximum, each starting where the last one stopped.
    item.S = ReadStdItem(r);
    item.MakeIndex = r.i32();
    item.Dura = r.u16();
    item.DuraMax = r.u16();
    out.push_back(item);
    at = end + 1;
  }
  return out;
}

TEST_F(HeroCompanion, NothingReachesAMasterKeptWithoutItsClientThoughTheHeroStillGainsAndLevels) {
  THeroObject* hero = make_hero(0, 10);
  // The same calls run twice, first with the master offline and then with its client back, so the
  // silence of the first run cannot come from calls that send nothing anyway.
  const auto tell_everything = [&] {
    hero->HeroSysMsgToMaster("line", mcGreen, mtHint);
    hero->TellSkill("skill");
    hero->SendDefMsgToMaster(SM_HEROCHARGEOK, 2, 0, 0, 0, {});
    const TDefMessage msg = MakeDefMsg(SM_HEROBAGITEMS, 0, 0, 0, 0);
    hero->SendSocketToMaster(&msg, "body");
    hero->SendMsgToMaster(hero, RM_HEROABILITY, 0, 0, 0, 0, "");
    hero->ReplaceMsgToMaster(hero, RM_HEROSUBABILITY, 0, 0, 0, 0, "");
    hero->SendDelayMsgToMaster(hero, RM_HERODEATH, 0, 0, 0, 0, "", 10);
    hero->ReplaceDelayMsgToMaster(hero, RM_HEROMAGIC_LVEXP, 0, 0, 0, 0, "", 10);
    hero->ItemList.Add(new TUserItem(item(kDrug, 900)));
    hero->UseItems[1] = item(kSword, 901);
    hero->SendUseItems();
    hero->SendBagItems();
    hero->WeightChanged();
    hero->RecalcAbility();
    hero->Ability.MaxExp = 100;
    // With 0 experience and a maximum of 100, a gain of 150 completes level 10 and leaves 50
    // towards the next, even while nobody is told.
    hero->AddExp(150);
  };
  hero->Ability.Exp = 0;
  master->boOffLineMode = 1;
  tell_everything();
  // Longer than the 10 ms delays above, so a delayed message would be due by now.
  clock.advance(100);
  EXPECT_TRUE(take_messages(master.get()).empty());
  EXPECT_TRUE(client().empty());
  EXPECT_EQ(+hero->Ability.Level, 11);
  EXPECT_EQ(+hero->Ability.Exp, 50u);

  // With its client again, each reaches it.
  master->boOffLineMode = 0;
  tell_everything();
  clock.advance(100);
  const auto queued = take_messages(master.get());
  std::vector<std::string> lines;
  for (const TProcessMessage* m : of(queued, RM_SYSMESSAGE)) lines.push_back(m->sText);
  EXPECT_EQ(lines, (std::vector<std::string>{"(英雄)line"_gbk, "(英雄)skill"_gbk}));
  for (uint16_t ident : {RM_HEROABILITY, RM_HEROSUBABILITY, RM_HERODEATH, RM_HEROMAGIC_LVEXP, RM_HEROWEIGHTCHANGED,
                         RM_CHARSTATUSCHANGED, RM_HEROWINEXP, RM_FIGHTEXP_HERO})
    EXPECT_FALSE(of(queued, ident).empty()) << ident;
  const auto sent = client();
  EXPECT_EQ(of_ident(sent, SM_HEROCHARGEOK).size(), 1u);
  // One is the hand-made packet with "body", the other comes from SendBagItems().
  EXPECT_EQ(of_ident(sent, SM_HEROBAGITEMS).size(), 2u);
  EXPECT_EQ(of_ident(sent, SM_HEROUSEITEMS).size(), 1u);
}

TEST_F(HeroCompanion, WithoutAMasterNothingIsToldAndNothingGoesIntoItsBag) {
  THeroObject* hero = make_hero(0, 10);
  // Only the hero's link is cut. The master lives on, so its queue and client can show that
  // nothing arrived.
  hero->Master.clear();
  hero->HeroSysMsgToMaster("line", mcGreen, mtHint);
  hero->SendMsgToMaster(hero, RM_HEROABILITY, 0, 0, 0, 0, "");
  hero->SendUseMagic();
  auto* drug = new TUserItem(item(kDrug, 901));
  EXPECT_FALSE(hero->AddItemToBag(drug));
  // A refused item still belongs to the caller, who has to free it.
  delete drug;
  EXPECT_TRUE(take_messages(master.get()).empty());
  EXPECT_TRUE(client().empty());
}

TEST_F(HeroCompanion, TheListsGoInTheirLongFormWithTheirHeadersAndEmptyListsAreNotSent) {
  master->nSoftVersionDateEx = 0;  // an older client: the hero's items go in their long form all the same
  master->dwClientTick = 0;
  THeroObject* hero = make_hero(0, 10);
  // Bag, worn slots and magics are all cleared, so that each of the three senders meets an empty
  // list.
  empty_bag(hero);
  for (auto& worn : hero->UseItems) worn = TUserItem{};
  forget_magics(hero);
  hero->SendUseItems();
  hero->SendBagItems();
  hero->SendUseMagic();
  EXPECT_TRUE(client().empty());

  hero->UseItems[4] = item(kHelmet, 700, 2000, 3000);
  hero->UseItems[10] = item(kRing, 701);
  // A counted item keeps its count in the durability field; the 37 comes back as part of the name
  // in "Counted #37".
  hero->ItemList.Add(new TUserItem(item(kCounted, 702, 37)));
  hero->ItemList.Add(new TUserItem(item(kRing, 703)));
  hero->ItemList[1]->btAddValue[8] = 1;
  learn(hero, 11, 2)->nTranPoint = 77;
  hero->SendUseItems();
  hero->SendBagItems();
  hero->SendUseMagic();
  const auto sent = client();
  // Three packets are required before any is read by position; they come in the order of the three
  // calls.
  ASSERT_EQ(sent.size(), 3u);

  EXPECT_EQ(sent[0].def.wIdent, SM_HEROUSEITEMS);
  EXPECT_EQ(sent[0].def.nId, 0);
  EXPECT_EQ(sent[0].def.wParam3, 0);
  std::vector<int> slots;
  const auto worn = items_of(sent[0].text, true, &slots);
  EXPECT_EQ(slots, (std::vector<int>{4, 10}));
  EXPECT_EQ(worn[0].MakeIndex, 700);
  EXPECT_EQ(worn[0].Dura, 2000);

  EXPECT_EQ(sent[1].def.wIdent, SM_HEROBAGITEMS);
  EXPECT_EQ(sent[1].def.nId, ActorParam(master.get()));
  EXPECT_EQ(sent[1].def.wParam3, 2);
  const auto bag = items_of(sent[1].text, false);
  EXPECT_EQ(bag[0].S.Name.str(), "Counted #37");
  EXPECT_EQ(bag[1].S.Shape, 4);  // only the item coming into the bag glows

  EXPECT_EQ(sent[2].def.wIdent, SM_HEROMYMAGICS);
  EXPECT_EQ(sent[2].def.wParam3, 1);
  // The slash that ends the entry is cut off before the one magic is decoded.
  const std::string raw = decoded_bytes(sent[2].text.substr(0, sent[2].text.size() - 1), kClientMagicSize);
  EXPECT_EQ(static_cast<uint8_t>(raw[1]), 2);  // its level
  EXPECT_EQ(raw[4], 77);                       // its training points

  // One item coming in shows a jewel's glow; going out and changing, its own shape.
  hero->SendAddItem(hero->ItemList[1]);
  hero->SendDelItem(hero->ItemList[1]);
  hero->SendItemUpdate(hero->ItemList[1]);
  const auto one = client();
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(one[0].def.wIdent, SM_HEROADDITEM);
  EXPECT_EQ(one[0].def.nId, ActorParam(master.get()));
  EXPECT_EQ(one[0].def.wParam3, 1);
  // A single item is sent without a closing slash, so one is added for the parser.
  EXPECT_EQ(items_of(one[0].text + "/", false)[0].S.Shape, 130);
  EXPECT_EQ(one[1].def.wIdent, SM_HERODELITEM);
  EXPECT_EQ(items_of(one[1].text + "/", false)[0].S.Shape, 4);
  EXPECT_EQ(one[2].def.wIdent, SM_HEROUPDATEITEM);
  EXPECT_EQ(one[2].def.nId, ActorParam(hero));
}

TEST_F(HeroCompanion, AMagicLearnedOrForgottenIsToldToTheMastersClient) {
  THeroObject* hero = make_hero(1, 10);
  TUserMagic* magic = learn(hero, 11);
  hero->NotifyMagicAdded(magic);
  hero->NotifyMagicRemoved(magic);
  const auto sent = client();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].def.wIdent, SM_HEROADDMAGIC);
  EXPECT_EQ(sent[0].def.wParam3, 1);
  // Coding turns every 3 bytes into 4 characters, with a partial group counted as a whole one. The
  // exact length also shows that no slash follows.
  EXPECT_EQ(sent[0].text.size(), (kClientMagicSize + 2) / 3 * 4);
  EXPECT_EQ(sent[1].def.wIdent, SM_HERODELMAGIC);
  // A forgotten magic is named by its id in the header alone, with no body.
  EXPECT_EQ(sent[1].def.nId, 11);
  EXPECT_EQ(sent[1].def.wParam3, 1);
  EXPECT_TRUE(sent[1].text.empty());
}

TEST_F(HeroCompanion, TheMastersDispatchAnswersTheHerosListNoticesAndItsLostItems) {
  THeroObject* hero = make_hero(0, 10);
  learn(hero, 12);
  hero->UseItems[1] = item(kSword, 30);
  master->SendMsg(master.get(), RM_HEROUSEITEMS, 0, 0, 0, 0, "");
  master->SendMsg(master.get(), RM_HEROMAGICS, 0, 0, 0, 0, "");
  auto list = std::make_unique<TDropItemList>();
  list->Items.push_back({"Sword", 55});
  // The list travels with the message, which takes over its ownership. The hero is the sender, and
  // that is what makes the master answer with the hero's packet and not with the one for its own
  // lost items.
  master->SendMsg(hero, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::move(list));
  // Nothing is answered until the master runs and works through its queue.
  master->Run();
  const auto sent = client();
  EXPECT_EQ(of_ident(sent, SM_HEROUSEITEMS).size(), 1u);
  EXPECT_EQ(of_ident(sent, SM_HEROMYMAGICS).size(), 1u);
  const auto lost = of_ident(sent, SM_HERODELITEMS);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].def.wParam3, 1);
  EXPECT_EQ(lost[0].decoded(), "Sword/55/");
  EXPECT_TRUE(of_ident(sent, SM_DELITEMS).empty());
}

TEST_F(HeroCompanion, ANewHeroGetsItsStartingItemsInOrderByItsGender) {
  for (const uint8_t gender : {0, 1}) {
    THumanRcd r = record("Fresh" + std::to_string(gender));
    // An empty home marks a hero that has never played, and only such a hero gets starting items.
    r.sHomeMap = "";
    r.btGender = gender;
    THeroObject* hero = make_hero(r);
    ASSERT_EQ(hero->ItemList.Count(), 3) << +gender;
    EXPECT_EQ(hero->ItemList[0]->wStdIdx, kDrug);
    EXPECT_EQ(hero->ItemList[1]->wStdIdx, kSword);
    EXPECT_EQ(hero->ItemList[2]->wStdIdx, gender == 0 ? kClothsMan : kClothsWoman);
    EXPECT_EQ(hero->boUnseen, 0);
    // Lets go of this hero so that the next one meets a master without any.
    master->MyHero.clear();
  }
  // One who played before gets none; a name that names no item gives nothing.
  Config.sHeroWoodenSword = "NoSuchItem";
  THumanRcd fresh = record("Third");
  fresh.sHomeMap = "";
  // The unknown sword name is skipped and the other two items are still given.
  EXPECT_EQ(make_hero(fresh)->ItemList.Count(), 2);
  EXPECT_EQ(make_hero(record("Old"))->ItemList.Count(), 0);
}

TEST_F(HeroCompanion, TheLoginDropsVanishedAndDuplicateItemsAndMovesMisfitsToTheBag) {
  THumanRcd r = record();
  r.BagItems[0] = item(kDrug, 10);
  r.BagItems[1] = item(kSword, 11);
  // A duplicate needs both the same standard item and the same serial. The first drug 10 goes and
  // this one stays, so the bag begins with sword 11; the sword with serial 10 is a different item
  // and survives.
  r.BagItems[2] = item(kDrug, 10);  // the same item twice: the later one stays
  r.BagItems[3] = item(99, 12);     // its standard item is gone
  r.BagItems[4] = item(kSword, 10);  // another name with the serial: kept
  r.UseItems[1] = item(kSword, 20);
  r.UseItems[4] = item(kSword, 21);  // a sword is no helmet
  r.UseItems[6] = item(98, 22);
  THeroObject* hero = make_hero(r);
  std::vector<std::pair<uint16_t, int32_t>> bag;
  for (int i = 0; i < hero->ItemList.Count(); ++i) bag.push_back({hero->ItemList[i]->wStdIdx, hero->ItemList[i]->MakeIndex});
  // The misfit from worn slot 4 is added after the bag's own items, while the item in slot 6,
  // whose standard item does not exist, is gone for good.
  EXPECT_EQ(bag, (std::vector<std::pair<uint16_t, int32_t>>{{kSword, 11}, {kDrug, 10}, {kSword, 10}, {kSword, 21}}));
  EXPECT_EQ(hero->UseItems[1].MakeIndex, 20);
  EXPECT_EQ(hero->UseItems[4].wStdIdx, 0);
  EXPECT_EQ(hero->UseItems[6].wStdIdx, 0);
  EXPECT_TRUE(logged("names standard item 99"));
}

TEST_F(HeroCompanion, AMisfitWithNoRoomInTheBagStaysWornAndIsLogged) {
  Config.BagItemCount[1] = 5;  // level 10 holds 30 items
  THumanRcd r = record();
  // The bag is filled to its last place, so there is nowhere to move the misfit.
  for (int i = 0; i < 30; ++i) r.BagItems[i] = item(kDrug, 100 + i);
  r.UseItems[4] = item(kSword, 21);
  THeroObject* hero = make_hero(r);
  EXPECT_EQ(hero->nBagSize, 30);
  EXPECT_EQ(hero->ItemList.Count(), 30);
  EXPECT_EQ(hero->UseItems[4].MakeIndex, 21);
  EXPECT_TRUE(logged("does not fit worn slot 4 and the bag is full; it stays worn"));
  // With the check off nothing moves at all.
  Config.boCheckUserItemPlace = false;
  // One place is free this time, so only the switched-off check can be what keeps the sword worn.
  r.BagItems[29] = TUserItem{};
  THeroObject* other = make_hero(r);
  EXPECT_EQ(other->UseItems[4].MakeIndex, 21);
}

TEST_F(HeroCompanion, TheBagHoldsByLevelAndTheMasterHearsOnlyOfAChange) {
  Config.BagItemCount[0] = 5;
  struct Case {
    uint16_t level;
    int size;
  };
  // The threshold level itself already counts: with the first one at 5, level 4 holds 10 items and
  // level 5 holds 20. The later steps come at 20, 30 and 40.
  for (const Case c : {Case{4, 10}, Case{5, 20}, Case{20, 30}, Case{30, 35}, Case{40, 40}}) {
    THeroObject* hero = make_hero(record("B" + std::to_string(c.level), 0, c.level));
    EXPECT_EQ(hero->nBagSize, c.size) << c.level;
    master->MyHero.clear();
  }
  THeroObject* hero = make_hero(record("Grower", 0, 19));
  EXPECT_EQ(hero->nBagSize, 20);
  // Level 19 still gives 20 places, so a recalculation without a change sends nothing.
  hero->RecalcBagSize();
  EXPECT_TRUE(master_notices(RM_HEROBAGSIZE).empty());
  hero->Ability.Level = 20;
  hero->RecalcBagSize();
  const auto told = master_notices(RM_HEROBAGSIZE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].nParam1, 30);
  // The notice is queued in the master's own name, not the hero's.
  EXPECT_EQ(told[0].Sender, master->Ident());

  // A full bag takes nothing more; room takes an item, with the weight told.
  while (hero->ItemList.Count() < hero->nBagSize) hero->ItemList.Add(new TUserItem(item(kDrug, 500)));
  EXPECT_FALSE(hero->IsEnoughBag());
  auto* extra = new TUserItem(item(kDrug, 501));
  EXPECT_FALSE(hero->AddItemToBag(extra));
  // The item is freed by hand before its entry leaves the list. The refused extra is still the
  // test's own and can be offered a second time.
  delete hero->ItemList[0];
  hero->ItemList.Delete(0);
  EXPECT_TRUE(hero->AddItemToBag(extra));
  EXPECT_EQ(master_notices(RM_HEROWEIGHTCHANGED).size(), 1u);
}

TEST_F(HeroCompanion, AboveTheLimitLevelAKillGivesTheFixedValueAndBelowItTheFactorsSaturate) {
  THeroObject* hero = make_hero(0, 10);
  // The highest possible need keeps ordinary gains from completing a level and spoiling the next
  // case.
  hero->Ability.MaxExp = 4294967295u;
  struct Case {
    uint16_t level;
    uint32_t amount;
    int32_t kill_multiple, multiple, rate;
    uint32_t gained;
  };
  Config.nLimitExpLevel = 100;
  Config.nLimitExpValue = 7;
  // Above limit level 100 the 5000 become the fixed 7; at exactly 100 they stay. Below, the
  // factors multiply: 5 x 3 x 2 at 150 percent gives 45. In the largest case 4000000000 x 10 x 10
  // at 200 percent is far beyond 32 bits and is held at 4294967295 instead of wrapping around.
  for (const Case c : {Case{101, 5000, 1, 1, 100, 7}, Case{100, 5000, 1, 1, 100, 5000}, Case{10, 5, 3, 2, 150, 45},
                       Case{10, 3, 1, 1, 50, 2},  // 1.5 goes to the even neighbour
                       Case{10, 4000000000u, 10, 10, 200, 4294967295u}, Case{10, 0, 5, 5, 100, 0}}) {
    hero->Ability.Level = c.level;
    hero->Ability.Exp = 0;
    Config.nKillMonExpMultiple = c.kill_multiple;
    hero->nExpMultiple = c.multiple;
    hero->nExpRate = c.rate;
    hero->GainExp(c.amount);
    const auto told = master_notices(RM_HEROWINEXP);
    ASSERT_EQ(told.size(), 1u);
    // Read as unsigned, because the largest gain uses all 32 bits.
    EXPECT_EQ(static_cast<uint32_t>(told[0].nParam1), c.gained);
  }
  // The map's own rate.
  hero->Ability.Level = 10;
  hero->Ability.Exp = 0;
  // All other factors go back to neutral, so the map's 300 percent alone turns 10 into 30.
  Config.nKillMonExpMultiple = 1;
  hero->nExpMultiple = 1;
  hero->nExpRate = 100;
  field->boEXPRATE = 1;
  field->nEXPRATE = 300;
  hero->GainExp(10);
  EXPECT_EQ(+hero->Ability.Exp, 30u);
}

TEST_F(HeroCompanion, ALevelGainedHealsWithinTheMaximaAndTellsTheMaster) {
  THeroObject* hero = make_hero(0, 10);
  hero->Ability.Exp = 90;
  hero->Ability.MaxExp = 100;
  hero->WAbility.HP = 65000;  // more than the rebuilt maximum: the healing holds it there
  // 90 and 25 make 115; the level takes 100 and 15 remain.
  hero->AddExp(25);
  EXPECT_EQ(+hero->Ability.Level, 11);
  EXPECT_EQ(+hero->Ability.Exp, 15u);
  EXPECT_EQ(hero->WAbility.HP, hero->WAbility.MaxHP);
  EXPECT_EQ(hero->WAbility.MP, hero->WAbility.MaxMP);
  const auto queued = take_messages(master.get());
  ASSERT_EQ(of(queued, RM_HEROWINEXP).size(), 1u);
  // The master hears of the whole gain of 25, not of the 15 left after the level.
  EXPECT_EQ(of(queued, RM_HEROWINEXP)[0]->nParam1, 25);
  EXPECT_EQ(of(queued, RM_FIGHTEXP_HERO).size(), 1u);
}

TEST_F(HeroCompanion, TheShownNameIsThePlainName) {
  THeroObject* hero = make_hero(record("Buddy7-x"));
  // The digit and the part after the hyphen stay in the name.
  EXPECT_EQ(hero->GetShowName(), "Buddy7-x");
}

TEST_F(HeroCompanion, AtItsDeathTheMasterIsToldTheHeroIsSavedAndTheTwoLetGo) {
  THeroObject* hero = make_hero(0, 10);
  hero->ItemList.Add(new TUserItem(item(kDrug, 77)));
  Config.boHeroDieScatterBag = true;
  Config.boHeroDieRedScatterBagAll = true;
  hero->nPkPoint = 300;  // a red hero loses its whole bag
  hero->WAbility.HP = 0;
  hero->Die();
  // The link is cut on both sides, so neither is left pointing at the other.
  EXPECT_TRUE(hero->Master.empty());
  EXPECT_TRUE(master->MyHero.empty());
  EXPECT_EQ(master_notices(RM_HERODEATH).size(), 1u);
  const auto saves = front.PendingSaves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].boIsHero);
  EXPECT_EQ(saves[0].sCharName.str(), "Buddy");
  EXPECT_EQ(saves[0].HumanRcd.btHeroMark, 1);
  EXPECT_EQ(saves[0].HumanRcd.boDied, 1);
  // The saved record still names the master, although the hero has none once Die() returns.
  EXPECT_EQ(saves[0].HumanRcd.sMasterName.str(), "Master");
  const auto lost = of_ident(client(), SM_HERODELITEMS);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].decoded(), "Drug/77/");
  // The lost items went to the master's client, and no list stays behind in the hero's own queue.
  EXPECT_TRUE(messages_of(take_messages(hero), RM_DROPITEMLIST).empty());
}

TEST_F(HeroCompanion, TheStruckHeroTakesItsAttackerOnUnlessItsTargetIsLocked) {
  THeroObject* hero = make_hero(0, 10);
  // Monsters that fight the hero are its proper targets.
  Foe* first = foe(52, 51);
  Foe* second = foe(53, 51);
  first->TargetCret = hero;
  second->TargetCret = hero;
  const int64_t hit = hero->dwHitTick;
  // The struck message is built by hand and passed straight to Operate(), with the attacker in its
  // third parameter.
  TProcessMessage m;
  m.wIdent = RM_STRUCK;
  m.Sender = hero->Ident();
  m.nParam3 = ActorParam(first);
  hero->Operate(m);
  EXPECT_TRUE(hero->TargetCret.is(first));
  EXPECT_TRUE(hero->LastHiter.is(first));
  EXPECT_EQ(hero->dwHitTick, hit + 150 - 40);  // level 10

  hero->boTargetLocked = 1;
  m.nParam3 = ActorParam(second);
  hero->Operate(m);
  EXPECT_TRUE(hero->TargetCret.is(first));
  // The lock protects only the target: each blow still pushes the next hit back, by 110 at level
  // 10.
  EXPECT_EQ(hero->dwHitTick, hit + 2 * 110);
  // At level 50 a blow costs only 20. The level is set in both abilities, so it does not matter
  // which of them is read.
  hero->Ability.Level = hero->WAbility.Level = 50;
  hero->Operate(m);
  EXPECT_EQ(hero->dwHitTick, hit + 2 * 110 + 20);
}

// One expected number in the encoded record: its first byte, its width in bytes, and its value
// with the lowest byte first.
struct Offset {
  size_t at;
  size_t size;
  uint64_t value;
};

TEST_F(HeroCompanion, TheSaveRecordHoldsEachFieldAtItsOffset) {
  THeroObject* hero = make_hero(record("Saver", 2, 37));
  hero->sMapName = "field";
  hero->nCurrX = 51;
  hero->nCurrY = 52;
  hero->btDirection = 3;
  hero->btHair = 2;
  hero->btGender = 1;
  // Gold is not kept for a hero: the record must hold 0 at offset 68.
  hero->nGold = 999;
  hero->WAbility.HP = 123;
  hero->WAbility.MP = 45;
  hero->Ability.MaxHP = 400;
  hero->Ability.MaxMP = 300;
  hero->Ability.Exp = 12345;
  hero->Ability.MaxExp = 67890;
  hero->Ability.Weight = 33;
  hero->Ability.MaxWeight = 200;
  // Only one byte is saved and the low one is kept, so 0x1107 becomes 7. The 300 of nIncHealth
  // below is treated differently and held at 255.
  hero->Ability.WearWeight = 0x1107;
  hero->Ability.MaxWearWeight = 40;
  hero->Ability.HandWeight = 12;
  hero->Ability.MaxHandWeight = 30;
  hero->wStatusTimeArr[0] = 11;
  // The first and last elements of an array pin down its whole span: two bytes each from 112 put
  // element 11 at 134.
  hero->wStatusTimeArr[11] = 22;
  hero->sHomeMap = "home";
  hero->nHomeX = 301;
  hero->nHomeY = 302;
  hero->btCreditPoint = 8;
  hero->btRebornLevel = 9;
  hero->BonusAbil[0] = 5;
  hero->BonusAbil[9] = 6;
  hero->nBonusPoint = 70000;
  hero->nPkPoint = 250;
  hero->btAttatckMode = 4;
  hero->nIncHealth = 300;  // one byte: kept at 255
  hero->nIncSpell = 7;
  hero->nIncHealing = 8;
  hero->nFightZoneDieCount = 9;
  // Saved as one byte, which leaves 0x34.
  hero->nRecordValue1 = 0x1234;
  hero->nRecordValue2 = 3;
  hero->duBodyLuck = 1.5;
  hero->btHeroMode = 2;
  hero->QuestFlag[0] = 0x80;
  hero->QuestFlag[127] = 1;
  // Each serial is 1000 plus the slot, so a value found in the record tells which slot it came
  // from.
  hero->UseItems[0] = item(kClothsWoman, 1000);
  hero->UseItems[3] = item(kRing, 1003);
  hero->UseItems[4] = item(kHelmet, 1004);
  hero->UseItems[9] = item(kEnergyItem, 1009);
  hero->UseItems[12] = item(kRing, 1012);
  // One more than the record has room for, to show that the last is left out and logged.
  for (int i = 0; i < 41; ++i) hero->ItemList.Add(new TUserItem(item(kDrug, 2000 + i)));
  forget_magics(hero);
  for (int i = 0; i < 21; ++i) {
    TUserMagic* m = learn(hero, 12, static_cast<uint8_t>(i % 4));
    // All are learned from the same magic, so the index is overwritten to tell them apart. The
    // twentieth, with i at 19, is saved as 119 with level 3, key 19 and 1019 points.
    m->wMagIdx = static_cast<uint16_t>(100 + i);
    m->btKey = static_cast<uint8_t>(i);
    m->nTranPoint = 1000 + i;
  }
  THumanRcd r;
  ASSERT_TRUE(HeroRules().FillHeroRecord(*hero, r));
  // Encoding to bytes lets the offsets be checked without going through the record's own fields.
  const std::string bytes = EncodeHumanRcd(r);
  ASSERT_EQ(bytes.size(), kHumanRcdSize);
  const auto value = [&](const Offset& o) {
    uint64_t v = 0;
    // Byte i supplies bits 8 x i and up. The cast to unsigned comes first, or a byte of 0x80 would
    // spread its sign into the higher bits.
    for (size_t i = 0; i < o.size; ++i) v |= uint64_t{static_cast<uint8_t>(bytes[o.at + i])} << (8 * i);
    return v;
  };
  // The first byte holds the length and the text follows: at 28 stands a 5, and "Saver" starts at
  // 29.
  const auto short_string = [&](size_t at) { return bytes.substr(at + 1, static_cast<uint8_t>(bytes[at])); };
  uint64_t luck = 0;
  const double one_and_half = 1.5;
  // Copies the bits of the double unchanged, so it can be compared as an 8-byte integer like the
  // other entries.
  std::memcpy(&luck, &one_and_half, sizeof luck);
  // Items take 24 bytes and magics 8. Worn slot 4 is written ahead of slot 3, so serial 1004
  // stands in the fourth place and 1003 in the fifth. The zeros at 700 + 40 x 24 and at 1964, just
  // behind the last bag item and the last magic, show that the surplus did not spill over.
  const Offset table[] = {
      {2, 1, 1},       {60, 2, 51},          {62, 2, 52},     {64, 1, 3},      {65, 1, 2},      {66, 1, 1},
      {67, 1, 2},      {68, 4, 0},           {72, 2, 37},     {84, 2, 123},    {86, 2, 45},     {88, 2, 400},
      {90, 2, 300},    {96, 4, 12345},       {100, 4, 67890}, {104, 2, 33},    {106, 2, 200},   {108, 1, 7},
      {109, 1, 40},    {110, 1, 12},         {111, 1, 30},    {112, 2, 11},    {134, 2, 22},    {154, 2, 301},
      {156, 2, 302},   {189, 1, 8},          {200, 1, 9},     {204, 2, 5},     {222, 2, 6},     {224, 4, 70000},
      {244, 4, 250},   {250, 1, 4},          {251, 1, 255},   {252, 1, 7},     {253, 1, 8},     {254, 1, 9},
      {266, 1, 0x34},  {267, 1, 3},          {278, 8, luck},  {295, 1, 0},     {298, 1, 0},     {300, 1, 2},
      {356, 1, 0x80},  {483, 1, 1},
      // Worn slots 0, 1, 2, 4, 3, 5 to 8 by their serials; 9 to 12 after the storage.
      {484, 4, 1000},  {484 + 3 * 24, 4, 1004}, {484 + 4 * 24, 4, 1003}, {3068, 4, 1009}, {3068 + 3 * 24, 4, 1012},
      // Forty bag items, the forty-first not kept; twenty magics, the twenty-first not kept.
      {700, 4, 2000},  {700 + 39 * 24, 4, 2039}, {700 + 40 * 24, 4, 0},
      {1804, 2, 100},  {1806, 1, 0},         {1807, 1, 0},    {1808, 4, 1000},
      {1804 + 19 * 8, 2, 119}, {1804 + 19 * 8 + 2, 1, 3}, {1804 + 19 * 8 + 3, 1, 19}, {1804 + 19 * 8 + 4, 4, 1019},
      {1964, 4, 0},
  };
  for (const Offset& o : table) EXPECT_EQ(value(o), o.value) << "offset " << o.at;
  EXPECT_EQ(short_string(28), "Saver");
  EXPECT_EQ(short_string(43), "field");
  EXPECT_EQ(short_string(136), "home");
  EXPECT_EQ(short_string(173), "Master");
  EXPECT_TRUE(logged("hero Saver: 41 bag items, only 40 saved"));
  EXPECT_TRUE(logged("hero Saver: 21 magics, only 20 saved"));
  // The record of anything else is no hero's.
  EXPECT_FALSE(HeroRules().FillHeroRecord(*master, r));
}

}  // namespace
