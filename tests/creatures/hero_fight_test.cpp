// The hero's turn: its choice of magic by job, keeping its distance, attacking, resting, guarding
// and following, and its casts.
#include <string>
#include <vector>

#include "hero_world.h"
#include "shared/message_texts.h"

namespace {

class HeroFight : public HeroWorld {
protected:
  HeroFight() { Config.boShowPreFixMsg = false; }

  // A monster that has taken the hero as its target, which makes it the hero's proper target.
  Foe* fighting(THeroObject* hero, int x, int y, uint16_t hp = 1000) {
    Foe* f = foe(x, y, hp);
    f->TargetCret = hero;
    return f;
  }

  std::vector<std::string> master_lines() {
    std::vector<std::string> out;
    for (const TProcessMessage& m : messages_of(take_messages(master.get()), RM_SYSMESSAGE)) out.push_back(m.sText);
    return out;
  }
};

TEST_F(HeroFight, AWarriorInACrowdTakesItsAreaSkillsEachWhileTheOthersWaitOutTheirDelay) {
  THeroObject* hero = make_hero(0, 30);
  for (uint16_t id : {41, 39, 40}) learn(hero, id);
  for (const auto& [x, y] : {std::pair{51, 51}, {49, 51}, {50, 52}, {51, 52}}) fighting(hero, x, y);
  hero->SearchViewRange();
  EXPECT_EQ(hero->SelectMagic(), 41);
  EXPECT_EQ(hero->SelectMagic(), 39);
  EXPECT_FALSE(hero->boGaleSlash);
  EXPECT_EQ(hero->SelectMagic(), 40);
  EXPECT_TRUE(hero->boGaleSlash);
  EXPECT_EQ(hero->SelectMagic(), 40);
  clock.advance(10000);
  EXPECT_EQ(hero->SelectMagic(), 40);  // exactly the delay: not yet
  clock.advance(1);
  EXPECT_EQ(hero->SelectMagic(), 41);
}

TEST_F(HeroFight, AWarriorHitHardSinceItsLastChoiceTakesItsFirstSkillAndOtherwiseOneOrderAtRandom) {
  THeroObject* hero = make_hero(0, 30);
  hero->WAbility.MaxHP = 300;
  for (uint16_t id : {12, 25, 40}) learn(hero, id);
  hero->wSkillHP = 300;
  hero->WAbility.HP = 240;  // a fall of exactly a fifth: not enough
  random.values = {2};      // the third order: 40 first
  EXPECT_EQ(hero->SelectMagic(), 40);
  EXPECT_EQ(hero->wSkillHP, 240);
  hero->WAbility.HP = 179;  // a fall of more than a fifth
  EXPECT_EQ(hero->SelectMagic(), 12);
  EXPECT_TRUE(hero->boThrust);
  EXPECT_EQ(hero->wSkillHP, 179);
  random.values = {0};
  EXPECT_EQ(hero->SelectMagic(), 25);
  EXPECT_TRUE(hero->boHalfMoon);
}

TEST_F(HeroFight, AWizardWithOneTargetInTheBandCastsItsBoltBeforeTheAreaMagics) {
  THeroObject* hero = make_hero(1, 30);
  for (uint16_t id : {11, 5, 1, 23, 33}) learn(hero, id);
  hero->nCurrY = 51;
  Foe* one = fighting(hero, 50, 58);
  hero->SearchViewRange();
  hero->SetTargetXY(one->nCurrX, one->nCurrY);
  hero->btDirection = 4;
  EXPECT_EQ(hero->SelectMagic(), 11);
  // Two in the band: the orders for a target without company, the first at random (23 first).
  fighting(hero, 51, 57);
  hero->SearchViewRange();
  random.values = {0};
  EXPECT_EQ(hero->SelectMagic(), 23);
  // Two next to the hero: the near orders (24 first, then 23).
  fighting(hero, 50, 52);
  fighting(hero, 49, 51);
  hero->SearchViewRange();
  random.values = {0};
  EXPECT_EQ(hero->SelectMagic(), 23);
  // Its shield first of all, while it is not up.
  learn(hero, 31);
  EXPECT_EQ(hero->SelectMagic(), 31);
  hero->wStatusTimeArr[11] = 5;
  random.values = {0};
  EXPECT_EQ(hero->SelectMagic(), 23);
}

TEST_F(HeroFight, TheWizardsFireWallWaitsForItsDelayAndForItsLastWallToBurnOut) {
  THeroObject* hero = make_hero(1, 30);
  learn(hero, 22);
  learn(hero, 11);
  fighting(hero, 50, 52);
  fighting(hero, 51, 51);
  hero->SearchViewRange();
  random.values = {0};  // 24, 23, 22*, ...: 22 is the first the hero knows
  EXPECT_EQ(hero->SelectMagic(), 22);
  random.values = {0};
  EXPECT_EQ(hero->SelectMagic(), 11);  // within its delay
  clock.advance(10001);
  auto* wall = new TEvent(field, 52, 52, 5, 60000, true);
  wall->OwnBaseObject = hero->Ident();
  EventManager->AddEvent(wall);
  random.values = {0};
  EXPECT_EQ(hero->SelectMagic(), 11);  // a wall of its own burns near
}

TEST_F(HeroFight, ATaoistAtHalfItsHPHealsItselfAndAtOneMoreDoesNot) {
  THeroObject* hero = make_hero(2, 30);
  learn(hero, 2);
  learn(hero, 29);
  Foe* f = fighting(hero, 50, 53);
  hero->SetTargetCreat(f);
  hero->WAbility.MaxHP = 300;
  hero->WAbility.HP = 151;
  EXPECT_EQ(hero->SelectMagic(), 0);
  EXPECT_TRUE(hero->TargetCret.is(f));
  hero->WAbility.HP = 150;
  random.values = {1};  // two chances in three: magic 2
  EXPECT_EQ(hero->SelectMagic(), 2);
  EXPECT_TRUE(hero->TargetCret.is(hero));
  random.values = {2};
  EXPECT_EQ(hero->SelectMagic(), 29);
}

TEST_F(HeroFight, ATaoistPoisonsAnUnpoisonedTargetAndOtherwiseTakesItsTalismanMagics) {
  THeroObject* hero = make_hero(2, 30);
  for (uint16_t id : {38, 6, 13, 50}) learn(hero, id);
  Foe* f = fighting(hero, 50, 53);
  hero->SetTargetCreat(f);
  EXPECT_EQ(hero->SelectMagic(), 50);  // neither poison nor talisman at hand
  hero->ItemList.Add(new TUserItem(item(kPoison, 1)));
  EXPECT_EQ(hero->SelectMagic(), 38);
  f->wStatusTimeArr[1] = 5;  // red poison runs: nothing more to poison
  EXPECT_EQ(hero->SelectMagic(), 0);  // 50 waits out its delay
  hero->ItemList.Add(new TUserItem(item(kTalisman, 2)));
  EXPECT_EQ(hero->SelectMagic(), 13);
}

TEST_F(HeroFight, ATaoistWhoseOnlyTalismanIsItsFirstBagItemMayKeepItsDistance) {
  THeroObject* hero = make_hero(2, 30);
  learn(hero, 13);
  hero->nSelectMagic = 13;
  EXPECT_FALSE(hero->CanKeepDistance());
  hero->ItemList.Add(new TUserItem(item(kTalisman, 1)));
  EXPECT_TRUE(hero->CanKeepDistance());
  empty_bag(hero);
  hero->UseItems[5] = item(kTalisman, 2);
  EXPECT_TRUE(hero->CanKeepDistance());
  hero->nSelectMagic = 0;
  EXPECT_FALSE(hero->CanKeepDistance());
}

TEST_F(HeroFight, AHeroAttacksAtItsJobsIntervalAndEachHitItTakesDelaysItsNextAttack) {
  THeroObject* hero = make_hero(0, 10);
  hero->btHeroMode = 1;
  Foe* f = fighting(hero, 50, 52);  // adjacent to the hero at (50, 51)
  turn(hero, 10);
  EXPECT_TRUE(hero->TargetCret.is(f));
  const int64_t first_hit = hero->dwHitTick;
  EXPECT_EQ(first_hit, clock.tick_ms());
  turn(hero, 1000);
  EXPECT_EQ(hero->dwHitTick, first_hit);  // 1200 ms between two attacks
  hero->OnStruck(f);                      // 150 - 40 ms later than it would
  EXPECT_EQ(hero->dwHitTick, first_hit + 110);
  turn(hero, 200);
  EXPECT_EQ(hero->dwHitTick, first_hit + 110);
  turn(hero, 111);
  EXPECT_EQ(hero->dwHitTick, clock.tick_ms());
}

TEST_F(HeroFight, AHeroInRestModeNeverAttacksEvenWhenStruck) {
  THeroObject* hero = make_hero(0, 10);
  hero->btHeroMode = 2;
  master->boHeroRest = 1;
  Foe* f = fighting(hero, 50, 52);
  TProcessMessage struck;
  struck.wIdent = RM_STRUCK;
  struck.Sender = hero->Ident();
  struck.nParam3 = ActorParam(f);
  hero->Operate(struck);
  EXPECT_TRUE(hero->TargetCret.is(f));
  for (int i = 0; i < 20; ++i) turn(hero, 500);
  EXPECT_EQ(f->WAbility.HP, 1000);
}

TEST_F(HeroFight, AGuardingHeroElevenCellsFromItsPointIsMovedBackOntoIt) {
  THeroObject* hero = make_hero(0, 10);
  hero->boGuardMode = 1;
  hero->nGuardX = 50;
  hero->nGuardY = 61;  // ten cells from the hero at (50, 51): it walks back
  turn(hero, 20);
  EXPECT_GT(hero->nCurrY, 51);
  EXPECT_LT(hero->nCurrY, 61);
  hero->nGuardY = hero->nCurrY + 11;
  turn(hero, 20);
  EXPECT_EQ(hero->nCurrX, 50);
  EXPECT_EQ(hero->nCurrY, hero->nGuardY);
}

TEST_F(HeroFight, AHeroFollowsItsMasterToTheCellBehindIt) {
  THeroObject* hero = make_hero(0, 10);
  master->btDirection = 0;  // behind the master is (50, 51): the hero stands there already
  turn(hero, 20);
  EXPECT_EQ(hero->nTargetX, 50);
  EXPECT_EQ(hero->nTargetY, 51);
  // The master walks away north: the hero runs after it.
  field->DeleteFromMap(master->nCurrX, master->nCurrY, master.get());
  place(master.get(), field, 50, 40);
  for (int i = 0; i < 10; ++i) turn(hero, 300);
  EXPECT_LE(std::abs(hero->nCurrY - 41), 1);
  EXPECT_LE(std::abs(hero->nCurrX - 50), 1);
  // Beyond 20 cells it is moved to its master's side at once.
  field->DeleteFromMap(master->nCurrX, master->nCurrY, master.get());
  place(master.get(), field, 80, 80);
  turn(hero, 20);
  EXPECT_LE(std::abs(hero->nCurrX - 80), 2);
  EXPECT_LE(std::abs(hero->nCurrY - 81), 2);
}

TEST_F(HeroFight, AHeroKeepingItsDistanceFarFromItsMasterStepsTowardIt) {
  THeroObject* hero = make_hero(1, 10);
  learn(hero, 11);
  field->DeleteFromMap(hero->nCurrX, hero->nCurrY, hero);
  place(hero, field, 50, 65);  // fifteen cells south of its master
  Foe* f = fighting(hero, 50, 67);
  hero->SetTargetCreat(f);
  turn(hero, 20);
  EXPECT_LT(hero->nCurrY, 65);
  EXPECT_EQ(f->WAbility.HP, 1000);
}

TEST_F(HeroFight, ACastOnAMapThatForbidsTheMagicIsRefusedAndTold) {
  THeroObject* hero = make_hero(1, 10);
  TUserMagic* bolt = learn(hero, 11);
  Foe* f = fighting(hero, 50, 53);
  field->boNOTALLOWUSEMAGIC = 1;
  field->NoAllowMagicList.Add("H11");
  EXPECT_FALSE(hero->CastMagic(bolt, f->nCurrX, f, f->nCurrY));
  EXPECT_EQ(master_lines(), std::vector<std::string>{"(英雄)当前地图不允许使用：H11"_gbk});
  hero->boAllowSpell = 0;
  EXPECT_FALSE(hero->CastMagic(bolt, f->nCurrX, f, f->nCurrY));
  EXPECT_TRUE(master_lines().empty());
}

TEST_F(HeroFight, TheHerosTaoistBuffDoublesItsLowestSCAndIsTold) {
  THeroObject* hero = make_hero(2, 10);
  GameData->ReplaceMagics({[] {
    TMagic m = hero_magic(50);
    m.DefSpell = 5;
    return m;
  }()});
  TUserMagic* buff = learn(hero, 50, 2);
  hero->WAbility.SC = AbilityPair(7, 9);
  hero->WAbility.MP = 100;
  random.values = {3};  // (3 + 2) x 2 seconds
  ASSERT_TRUE(hero->SpellBuffSC(buff));
  EXPECT_EQ(hero->wStatusArrValue[2], 14);
  EXPECT_EQ(hero->dwStatusArrTimeOutTick[2], clock.tick_ms() + 10000);
  const auto queued = take_messages(master.get());
  ASSERT_EQ(of(queued, RM_SYSMESSAGE).size(), 1u);
  EXPECT_EQ(of(queued, RM_SYSMESSAGE)[0]->sText, "(英雄)道术增加14点 10秒"_gbk);
  EXPECT_EQ(of(queued, RM_HEROABILITY).size(), 1u);
  EXPECT_EQ(of(queued, RM_HEROSUBABILITY).size(), 1u);
  hero->WAbility.MP = 4;
  EXPECT_FALSE(hero->SpellBuffSC(buff));
}

TEST_F(HeroFight, TheFlamingSwordEndsTwentySecondsAfterItWasArmedAndTheMasterIsTold) {
  THeroObject* hero = make_hero(0, 10);
  ASSERT_TRUE(TBaseObject::AllowFireSword(hero));
  take_messages(master.get());
  turn(hero, 20000);
  EXPECT_TRUE(hero->boStrikeFlag7);
  turn(hero, 1);
  EXPECT_FALSE(hero->boStrikeFlag7);
  EXPECT_EQ(master_lines(), std::vector<std::string>{"(英雄)"_gbk + StringIniTexts.sSpiritsGone.text()});
}

}  // namespace
