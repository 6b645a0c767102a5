// The character record as a player saves it and as a loaded one comes back into a player.
#include "player/human_record.h"

#include <limits>
#include <memory>
#include <string>

#include "actors/actor_fixture.h"
#include "data/game_data.h"
#include "player/play_object.h"

namespace {

// Saves players to record bytes and loads records back into players, checking the values, the
// fixed byte offsets and what happens at the limits. Saving runs FillHumanRecord and then
// EncodeHumanRcd; loading runs DecodeHumanRcd and then LoadHumanRcd, and one test fills a record
// by hand to reach the load directly. The fixture swaps the global GameData for its own lists with
// magics 1, 2, 3 and 7 and puts the old pointer back at the end. The load looks magics up there,
// so a test that expects a magic to come back must use one of these ids.
class HumanRecordTest : public ActorTest {
protected:
  HumanRecordTest() {
    previous_ = GameData;
    GameData = &data_;
    for (uint16_t id : {1, 2, 3, 7}) {
      auto m = std::make_unique<TMagic>();
      m->MagId = id;
      m->MagName = "magic" + std::to_string(id);
      data_.MagicList.push_back(std::move(m));
    }
  }
  ~HumanRecordTest() override { GameData = previous_; }

  // The first added value is the low byte of the serial, so serial 202 carries 202 and serial 300
  // carries 44. This ties an item's extra bytes to its serial.
  static TUserItem item(int32_t serial, uint16_t index = 1) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = index;
    u.Dura = 1000;
    u.DuraMax = 2000;
    u.btAddValue[0] = static_cast<uint8_t>(serial);
    return u;
  }
  // Key and points follow from the id: magic 7 gets key 17 and 700 points. MagicInfo is not set
  // here; the load has to find it.
  static void learn(TPlayObject& p, uint16_t id, uint8_t level = 1) {
    auto* m = new TUserMagic;
    m->wMagIdx = id;
    m->btLevel = level;
    m->btKey = static_cast<uint8_t>(id + 10);
    m->nTranPoint = id * 100;
    p.MagicList.Add(m);
  }
  static std::string saved(const TPlayObject& p) {
    THumanRcd r;
    p.FillHumanRecord(r);
    return EncodeHumanRcd(r);
  }
  // Reads four bytes, lowest first. The cast to uint8_t comes before the shift because a signed
  // char of 0x80 or more would otherwise spread its sign over the higher bytes. There is no bounds
  // check, so at + 3 must lie inside the string.
  static int32_t i32_at(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
  }
  static uint16_t u16_at(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
  }

  GameDataLists data_;

private:
  GameDataLists* previous_ = nullptr;
};

TEST_F(HumanRecordTest, ASavedPlayerLoadsBackTheSame) {
  TPlayObject p;
  p.sCharName = "Hero";
  p.sMapName = "D001";
  p.nCurrX = 321;
  p.nCurrY = 123;
  p.btDirection = 3;
  p.btHair = 1;
  p.btGender = 1;
  p.btJob = 2;
  p.nGold = 123456;
  p.Ability.Level = 22;
  // Base and working HP and MP differ on purpose: 10 and 11 against 90 and 91 show which pair the
  // record takes.
  p.Ability.HP = 10;
  p.Ability.MP = 11;
  p.WAbility.HP = 90;
  p.WAbility.MP = 91;
  p.Ability.MaxHP = 100;
  p.Ability.MaxMP = 101;
  p.Ability.Exp = 5000;
  p.Ability.MaxExp = 9000;
  p.Ability.Weight = 40;
  p.Ability.MaxWeight = 300;
  p.Ability.WearWeight = 20;
  p.Ability.MaxWearWeight = 60;
  p.Ability.HandWeight = 15;
  p.Ability.MaxHandWeight = 30;
  // Above 32767, so a signed 16-bit step on the way would bring it back negative.
  p.wStatusTimeArr[11] = 65000;
  p.sHomeMap = "0";
  p.nHomeX = 330;
  p.nHomeY = 270;
  p.sDearName = "Spouse";
  p.sMasterName = "Teacher";
  p.boMaster = 1;
  p.btRenownPoints = 77;
  p.sBankPassword = "secret7";
  p.btReLevel = 2;
  p.BonusAbil[7] = 5;
  p.BonusAbil[9] = 9;
  p.nBonusPoint = 12;
  p.nGameGold = 1000;
  p.nGamePoint = 2000;
  p.nPayMentPoint = 3000;
  p.nPkPoint = 250;
  p.boAllowGroup = 1;
  p.btLogonCount = 4;
  p.btAttatckMode = 3;
  p.nIncHealth = 100;
  p.nIncSpell = 101;
  p.nIncHealing = 102;
  p.nFightZoneDieCount = 2;
  p.sAccount = "acct";
  p.nRecordValue1 = 2;
  p.nRecordValue2 = 6;
  p.btPkResetMark = 8;
  p.wContribution = 999;
  p.nHungerStatus = 4000;
  p.boAllowGuildReCall = 1;
  p.wGroupRcallTime = 30;
  p.duBodyLuck = 123.5;
  p.boAllowGroupReCall = 1;
  p.boDied = 1;
  p.nGraduateCount = 3;
  p.boHasHero = 1;
  p.sHeroName = "Buddy";
  p.QuestFlag[0] = 0x81;
  p.QuestFlag[127] = 0x01;
  for (int slot = 0; slot < 13; ++slot) p.UseItems[slot] = item(100 + slot);
  for (int i = 0; i < 3; ++i) p.ItemList.Add(new TUserItem(item(200 + i)));
  // Magic 7 goes in before 2, so a list sorted by id on the way would show.
  learn(p, 7, 3);
  learn(p, 2);
  p.StorageItemList.Add(new TUserItem(item(300)));

  const std::string bytes = saved(p);
  THumanRcd r;
  ASSERT_TRUE(DecodeHumanRcd(bytes, r));
  TPlayObject q;
  LoadHumanRcd(q, r);

  EXPECT_EQ(q.sCharName.str(), "Hero");
  EXPECT_EQ(q.sMapName.str(), "D001");
  EXPECT_EQ(q.nCurrX, 321);
  EXPECT_EQ(q.nCurrY, 123);
  EXPECT_EQ(q.btDirection, 3);
  EXPECT_EQ(q.btJob, 2);
  EXPECT_EQ(q.nGold, 123456);
  EXPECT_EQ(q.Ability.Level, 22);
  EXPECT_EQ(q.Ability.HP, 90);  // the working values were saved
  EXPECT_EQ(q.Ability.MP, 91);
  EXPECT_EQ(q.Ability.MaxHP, 100);
  EXPECT_EQ(uint32_t{q.Ability.Exp}, 5000u);
  EXPECT_EQ(uint32_t{q.Ability.MaxExp}, 9000u);
  EXPECT_EQ(q.Ability.MaxWeight, 300);
  EXPECT_EQ(q.Ability.MaxHandWeight, 30);
  EXPECT_EQ(q.wStatusTimeArr[11], 65000);
  EXPECT_EQ(q.sHomeMap.str(), "0");
  EXPECT_EQ(q.nHomeX, 330);
  EXPECT_EQ(q.sDearName.str(), "Spouse");
  EXPECT_EQ(q.sMasterName.str(), "Teacher");
  EXPECT_EQ(q.boMaster, 1);
  EXPECT_EQ(q.btRenownPoints, 77);
  EXPECT_EQ(q.sBankPassword.str(), "secret7");
  EXPECT_EQ(q.btReLevel, 2);
  EXPECT_EQ(q.BonusAbil[7], 5);
  EXPECT_EQ(q.BonusAbil[9], 9);
  EXPECT_EQ(q.nBonusPoint, 12);
  EXPECT_EQ(q.nGameGold, 1000);
  EXPECT_EQ(q.nGamePoint, 2000);
  EXPECT_EQ(q.nPayMentPoint, 3000);
  EXPECT_EQ(q.nPkPoint, 250);
  EXPECT_EQ(q.boAllowGroup, 1);
  EXPECT_EQ(q.btLogonCount, 4);
  EXPECT_EQ(q.btAttatckMode, 3);
  EXPECT_EQ(q.nIncHealth, 100);
  EXPECT_EQ(q.nIncHealing, 102);
  EXPECT_EQ(q.nFightZoneDieCount, 2);
  EXPECT_EQ(q.sAccount.str(), "acct");
  EXPECT_EQ(q.nRecordValue1, 2);
  EXPECT_EQ(q.nRecordValue2, 6);
  EXPECT_EQ(q.btPkResetMark, 8);
  EXPECT_EQ(q.wContribution, 999);
  EXPECT_EQ(q.nHungerStatus, 4000);
  EXPECT_EQ(q.wGroupRcallTime, 30);
  EXPECT_DOUBLE_EQ(q.duBodyLuck, 123.5);
  EXPECT_EQ(q.boAllowGroupReCall, 1);
  EXPECT_EQ(q.boDied, 1);
  EXPECT_EQ(q.nGraduateCount, 3);
  EXPECT_EQ(q.boHasHero, 1);
  EXPECT_EQ(q.sHeroName.str(), "Buddy");
  EXPECT_EQ(q.QuestFlag[0], 0x81);
  EXPECT_EQ(q.QuestFlag[127], 0x01);
  for (int slot = 0; slot < 13; ++slot) EXPECT_EQ(q.UseItems[slot].MakeIndex, 100 + slot) << slot;
  ASSERT_EQ(q.ItemList.Count(), 3);
  EXPECT_EQ(q.ItemList[2]->MakeIndex, 202);
  EXPECT_EQ(q.ItemList[2]->btAddValue[0], 202 & 0xFF);
  ASSERT_EQ(q.MagicList.Count(), 2);
  EXPECT_EQ(q.MagicList[0]->wMagIdx, 7);
  EXPECT_EQ(q.MagicList[0]->btLevel, 3);
  EXPECT_EQ(q.MagicList[0]->btKey, 17);
  EXPECT_EQ(q.MagicList[0]->nTranPoint, 700);
  // The loaded magic must point at the table's own entry, not at a copy.
  EXPECT_EQ(q.MagicList[0]->MagicInfo, data_.FindMagic(7));
  ASSERT_EQ(q.StorageItemList.Count(), 1);
  EXPECT_EQ(q.StorageItemList[0]->MakeIndex, 300);
  // What came back saves to the same bytes once its working HP and MP are its base ones again,
  // as entering the world makes them.
  q.WAbility.HP = q.Ability.HP;
  q.WAbility.MP = q.Ability.MP;
  // Also covers values without a check of their own, such as hair, gender and nIncSpell: if the
  // load lost one that the record holds, the second save would differ. A value the save itself
  // leaves out would not show here.
  EXPECT_TRUE(saved(q) == bytes);
  EXPECT_TRUE(TakeMainLog().empty());
}

TEST_F(HumanRecordTest, OffsetsOfTheNameTheSwappedSlotsAndTheLists) {
  TPlayObject p;
  // Fourteen letters: the length byte sits at 28 and the text fills 29 to 42.
  p.sCharName = "ABCDEFGHIJKLMN";
  p.UseItems[3] = item(33);
  p.UseItems[4] = item(44);
  for (int slot = 9; slot < 13; ++slot) p.UseItems[slot] = item(90 + slot);
  learn(p, 7);
  p.StorageItemList.Add(new TUserItem(item(55)));
  const std::string b = saved(p);
  EXPECT_EQ(static_cast<uint8_t>(b[28]), 14);
  EXPECT_EQ(b.substr(29, 14), "ABCDEFGHIJKLMN");
  EXPECT_EQ(b[2], 0);  // a player's record, not a hero's
  // Slots 3 and 4 are stored in exchanged order, one 24-byte item apart: slot 4 at 556, slot 3 at
  // 580. An item begins with its serial, so reading at its start is enough.
  EXPECT_EQ(i32_at(b, 580), 33);
  EXPECT_EQ(i32_at(b, 556), 44);
  EXPECT_EQ(u16_at(b, 1804), 7);
  EXPECT_EQ(i32_at(b, 1964), 55);
  // Slots 9 to 12 lie apart from the others, at 3068, 3092, 3116 and 3140.
  for (int slot = 9; slot < 13; ++slot) EXPECT_EQ(i32_at(b, 3068 + 24 * static_cast<size_t>(slot - 9)), 90 + slot);
}

TEST_F(HumanRecordTest, FiftyBagItemsSaveTheFirstFortySixWithALine) {
  TPlayObject p;
  p.sCharName = "Packrat";
  for (int i = 0; i < 50; ++i) p.ItemList.Add(new TUserItem(item(1000 + i)));
  const std::string b = saved(p);
  EXPECT_EQ(i32_at(b, 700), 1000);
  EXPECT_EQ(i32_at(b, 700 + 45 * 24), 1045);
  // The bag starts at 700 and 46 items of 24 bytes end at 1804, where the magics begin. A 47th
  // item would put its serial 1046 here.
  EXPECT_EQ(i32_at(b, 1804), 0);  // nothing spills into the magics
  EXPECT_TRUE(logged("Packrat"));
}

TEST_F(HumanRecordTest, TwentyFiveMagicsSaveTheFirstTwentyInListOrder) {
  TPlayObject p;
  p.sCharName = "Scholar";
  for (int i = 0; i < 25; ++i) learn(p, static_cast<uint16_t>(i + 1));
  const std::string b = saved(p);
  // Ids such as 4 and 20 are not in the fixture's magic table, yet they are saved; the table
  // matters on loading.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(u16_at(b, 1804 + 8 * static_cast<size_t>(i)), i + 1);
  // Twenty magics of 8 bytes fill 1804 to 1963, so a 21st would land on the first storage item.
  EXPECT_EQ(i32_at(b, 1964), 0);
  EXPECT_TRUE(logged("Scholar"));
}

TEST_F(HumanRecordTest, PoolsAndDeathCountBeyondAByteSaveAs255) {
  TPlayObject p;
  // Cut to its low byte, 300 would become 44, 256 would become 0 and 1000 would become 232. The
  // save holds them at 255 instead, while the 44 below fits and stays as it is.
  p.nIncHealth = 300;
  p.nIncSpell = 44;
  p.nIncHealing = 256;
  p.nFightZoneDieCount = 1000;
  const std::string b = saved(p);
  EXPECT_EQ(static_cast<uint8_t>(b[251]), 255);
  EXPECT_EQ(static_cast<uint8_t>(b[252]), 44);
  EXPECT_EQ(static_cast<uint8_t>(b[253]), 255);
  EXPECT_EQ(static_cast<uint8_t>(b[254]), 255);
}

TEST_F(HumanRecordTest, LoadSkipsEmptySlotsUnknownMagicsAndUnreadableLuck) {
  THumanRcd r;
  // Items at 0 and 7 become entries 0 and 1 of the player's list: the gap closes and the order
  // stays.
  r.BagItems[0] = item(5);
  r.BagItems[7] = item(6);  // the gap is no item
  r.Magics[0] = {99, 1, 0, 0};  // not in the magic table
  // Level 9 comes back as 3, but the magic itself is kept, unlike the unknown one above.
  r.Magics[3] = {3, 9, 0, 0};   // a level beyond the tables
  r.StorageItems[45] = item(8);
  // NaN is not equal to anything, so the check for 0 at the end passes just when the load has
  // replaced it.
  r.dBodyLuck = std::numeric_limits<double>::quiet_NaN();
  TPlayObject p;
  LoadHumanRcd(p, r);
  ASSERT_EQ(p.ItemList.Count(), 2);
  EXPECT_EQ(p.ItemList[1]->MakeIndex, 6);
  ASSERT_EQ(p.MagicList.Count(), 1);
  EXPECT_EQ(p.MagicList[0]->wMagIdx, 3);
  EXPECT_EQ(p.MagicList[0]->btLevel, 3);
  ASSERT_EQ(p.StorageItemList.Count(), 1);
  EXPECT_EQ(p.duBodyLuck, 0);
}

TEST_F(HumanRecordTest, GameGoldAndPointsAddWithoutBoundsButStayInRange) {
  TPlayObject p;
  p.IncGameGold(500);
  // A negative amount takes away: 500 - 200 leaves 300.
  p.IncGameGold(-200);
  EXPECT_EQ(p.nGameGold, 300);
  p.nGamePoint = 2147483000;
  // The sum would be 2147484000, which is 353 above the largest int32_t, so the result stops at
  // 2147483647 instead of turning negative.
  p.IncGamePoint(1000);
  EXPECT_EQ(p.nGamePoint, 2147483647);
}

}  // namespace
