// The weapon upgrade service: handing in (the fee and its tax, the weapon leaving its slot, the
// materials, the record and its file), the refusals, taking back after the holding time with the
// durability rule and the result mark, the restart, and the removal of old records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc/merchant_castle.h"
#include "services_fixture.h"
#include "shared/merchant_files.h"

class TUserCastle {};

namespace {

constexpr int kMarkByte = 10;

struct TaxRecorder : TMerchantCastles {
  TaxRecorder() { SetMerchantCastles(this); }
  ~TaxRecorder() override { SetMerchantCastles(nullptr); }
  TaxRecorder(const TaxRecorder&) = delete;
  TaxRecorder& operator=(const TaxRecorder&) = delete;
  void AddTaxGold(const TUserCastle&, int32_t nGold) override { taxes.push_back(nGold); }
  void IncRateGold(int32_t nGold) override { taxes.push_back(nGold); }
  std::vector<int32_t> taxes;
};

class UpgradeTest : public ServicesTest {
protected:
  UpgradeTest() {
    player->nGold = 20000;
    player->UseItems[kWeaponSlot] = item(weapon_index, 9000, 9000);
    weapon_serial = player->UseItems[kWeaponSlot].MakeIndex;
  }
  // A weapon held for the player with the given points, handed in just now.
  void hold(uint8_t dc, uint8_t mc, uint8_t sc, uint8_t dura, uint16_t dura_max = 5000) {
    TUpgradeInfo info;
    info.sUserName = player->sCharName.view();
    info.UserItem = item(weapon_index, dura_max, dura_max);
    info.btDc = dc;
    info.btMc = mc;
    info.btSc = sc;
    info.btDura = dura;
    info.dtTime = Now();
    info.dwGetBackTick = GetTickCount();
    merchant.UpgradeWeaponList.push_back(info);
  }
  // The weapon taken back: the one item of the weapon's kind in the bag.
  const TUserItem* returned() const {
    for (int i = 0; i < player->ItemList.Count(); ++i)
      if (player->ItemList[i]->wStdIdx == weapon_index) return player->ItemList[i];
    return nullptr;
  }
  void wait_out() { clock.advance(Config.nUPgradeWeaponGetBackTime + 1); }

  int32_t weapon_serial = 0;
};

TEST_F(UpgradeTest, HandingInTakesTheFeeTheWeaponAndTheMaterialsAndKeepsTheRecordOnFile) {
  TaxRecorder castles;
  Config.boCastleGetAllNpcTax = true;
  for (const uint16_t dura : {15000, 12500, 8600}) give(player, item(ore_index, dura, dura));
  const int32_t potion = give(player, item(potion_index));
  player->UseItems[7] = item(ring_index);  // worn jewellery stays on
  merchant.UpgradeWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@upgradenow_ok"});
  EXPECT_EQ(player->nGold, 20000 - Config.nUpgradeWeaponPrice);
  EXPECT_EQ(castles.taxes, std::vector<int32_t>{Config.nUpgradeWeaponPrice});
  EXPECT_EQ(player->UseItems[kWeaponSlot].wStdIdx, 0);
  EXPECT_EQ(player->UseItems[7].wStdIdx, ring_index);
  ASSERT_EQ(player->ItemList.Count(), 1);
  EXPECT_EQ(player->ItemList[0]->MakeIndex, potion);
  ASSERT_EQ(merchant.UpgradeWeaponList.size(), 1u);
  const TUpgradeInfo& info = merchant.UpgradeWeaponList[0];
  EXPECT_EQ(info.UserItem.MakeIndex, weapon_serial);
  EXPECT_EQ(info.btDura, 10);  // 3 + 36 / 5, rounded
  EXPECT_EQ(info.btDc + info.btMc + info.btSc, 0);
  TUpgradeWeaponList saved;
  ASSERT_EQ(LoadUpgradeWeaponRecord("Shop-0", saved), 1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].sUserName.view(), "Ann");

  // A second weapon while one is held.
  player->UseItems[kWeaponSlot] = item(weapon_index);
  give(player, item(ore_index, 5000, 5000));
  merchant.UpgradeWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@upgradenow_ing"});
  EXPECT_EQ(merchant.UpgradeWeaponList.size(), 1u);
}

TEST_F(UpgradeTest, WithoutAWeaponTheFeeOrAnOreNothingIsTaken) {
  struct Case {
    const char* what;
    bool weapon, ore;
    int32_t gold;
  };
  const Case cases[] = {{"no weapon", false, true, 20000},
                        {"no ore", true, false, 20000},
                        {"too little gold", true, true, 9999}};
  for (const Case& c : cases) {
    player->UseItems[kWeaponSlot] = c.weapon ? item(weapon_index) : TUserItem{};
    while (player->ItemList.Count() > 0) player->DelBagItemAt(0);
    if (c.ore) give(player, item(ore_index, 5000, 5000));
    player->nGold = c.gold;
    merchant.UpgradeWeapon(player);
    EXPECT_EQ(said(player), std::vector<std::string>{"~@upgradenow_fail"}) << c.what;
    EXPECT_EQ(player->nGold, c.gold) << c.what;
    EXPECT_EQ(player->ItemList.Count(), c.ore ? 1 : 0) << c.what;
    EXPECT_TRUE(merchant.UpgradeWeaponList.empty()) << c.what;
  }
}

TEST_F(UpgradeTest, TheWeaponComesBackOnlyAfterTheHoldingTimeOrAtOnceForPermissionFour) {
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_fail"});
  hold(0, 0, 0, 16);
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_ing"});
  EXPECT_EQ(merchant.UpgradeWeaponList.size(), 1u);
  player->btPermission = 4;
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_ok"});
  EXPECT_TRUE(merchant.UpgradeWeaponList.empty());
  ASSERT_NE(returned(), nullptr);

  // Without the permission, the holding time.
  player->btPermission = 0;
  while (player->ItemList.Count() > 0) player->DelBagItemAt(0);
  hold(0, 0, 0, 16);
  clock.advance(Config.nUPgradeWeaponGetBackTime);
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_ing"});
  clock.advance(1);
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_ok"});

  // A full bag keeps the record.
  hold(0, 0, 0, 16);
  wait_out();
  while (player->ItemList.Count() < kMaxBagItems) give(player, item(potion_index));
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_bagfull"});
  EXPECT_EQ(merchant.UpgradeWeaponList.size(), 1u);
}

TEST_F(UpgradeTest, TheOrePointsDecideTheMaximumDurability) {
  struct Case {
    uint8_t d;
    uint16_t dura_max;
    std::vector<int32_t> draws;  // the durability draw (when one is made)
    uint16_t expected;
  };
  const Case cases[] = {
      {8, 3000, {}, 1500},       // below 9: halved
      {8, 5000, {}, 2000},       // or 3000 less above 3000
      {12, 5000, {5}, 4000},     // 9 to 15: a draw below 6 takes 1000
      {12, 5000, {6}, 5000},
      {16, 5000, {}, 5000},      // 16 and 17: no change
      {17, 5000, {}, 5000},
      {30, 5000, {0}, 5000},     // 18 and more: a draw below d - 18 of 0 adds nothing,
      {30, 5000, {4}, 6000},     // 1 to 4 a thousand,
      {30, 5000, {7}, 7000},     // 5 to 7 two thousand,
      {30, 5000, {8}, 9000},     // 8 or more four thousand
      {30, 64000, {8}, 65535},   // held at the top of its 16 bits
  };
  for (const Case& c : cases) {
    while (player->ItemList.Count() > 0) player->DelBagItemAt(0);
    hold(0, 0, 0, c.d, c.dura_max);
    wait_out();
    random.values.assign(c.draws.begin(), c.draws.end());
    random.values.push_back(0);  // the attribute step
    merchant.GetBackUpgWeapon(player);
    ASSERT_NE(returned(), nullptr) << int(c.d);
    EXPECT_EQ(returned()->DuraMax, c.expected) << int(c.d) << " " << c.dura_max;
    EXPECT_LE(returned()->Dura, returned()->DuraMax);
  }
}

TEST_F(UpgradeTest, TheLargestAttributeStepWritesTheMarkAndTheLaterStepWinsATie) {
  struct Case {
    const char* what;
    uint8_t dc, mc, sc;
    std::vector<int32_t> draws;  // after the durability rule (d 16 draws nothing)
    std::vector<int32_t> rates;  // the rates asked for, in order
    uint8_t mark;
  };
  const Case cases[] = {
      // DC = MC = 4 ahead of SC: both steps run, the MC step's outcome stays.
      {"dc and mc tie", 4, 4, 2, {0, 99}, {100, 100}, 1},
      {"dc and mc tie, mc gains", 4, 4, 2, {99, 0}, {100, 100}, 20},
      {"sc alone, three points", 0, 1, 11, {0, 0, 0}, {100, 30, 200}, 32},
      {"sc below the three-point chance", 0, 1, 9, {0, 0}, {100, 30}, 31},
      // All equal: one step drawn (2: SC).
      {"all equal", 0, 0, 0, {2, 5}, {3, 100}, 30},
  };
  for (const Case& c : cases) {
    while (player->ItemList.Count() > 0) player->DelBagItemAt(0);
    hold(c.dc, c.mc, c.sc, 16);
    wait_out();
    random.values.assign(c.draws.begin(), c.draws.end());
    random.asked.clear();
    merchant.GetBackUpgWeapon(player);
    ASSERT_NE(returned(), nullptr) << c.what;
    EXPECT_EQ(returned()->btAddValue[kMarkByte], c.mark) << c.what;
    EXPECT_EQ(random.asked, c.rates) << c.what;
  }
}

TEST_F(UpgradeTest, TheChanceStopsAt85SoAtRate100ADrawOf85GivesNoGain) {
  // 11 points and luck 20: 7 x 11 + 10 + 20 would be 107.
  player->nBodyLuckLevel = 20;
  for (const int32_t draw : {84, 85}) {
    while (player->ItemList.Count() > 0) player->DelBagItemAt(0);
    hold(11, 0, 0, 16);
    wait_out();
    random.values = {draw, 1, 1};
    merchant.GetBackUpgWeapon(player);
    ASSERT_NE(returned(), nullptr);
    EXPECT_EQ(returned()->btAddValue[kMarkByte], draw == 84 ? 10 : 1) << draw;
  }
}

TEST_F(UpgradeTest, AfterARestartTheHeldWeaponIsDueOnceTheMachinesTickPassesTheHoldingTime) {
  hold(0, 0, 0, 16);
  merchant.SaveUpgradeList();
  merchant.UpgradeWeaponList.clear();
  merchant.LoadUpgradeList();
  ASSERT_EQ(merchant.UpgradeWeaponList.size(), 1u);
  EXPECT_EQ(merchant.UpgradeWeaponList[0].dwGetBackTick, 0);
  clock.set_tick(Config.nUPgradeWeaponGetBackTime);
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_ing"});
  clock.set_tick(Config.nUPgradeWeaponGetBackTime + 1);
  merchant.GetBackUpgWeapon(player);
  EXPECT_EQ(said(player), std::vector<std::string>{"~@getbackupgnow_ok"});
  // A merchant new to the data set has no file, and says nothing of it.
  TMerchant other;
  other.sScript = "New";
  other.sCharName = "New";
  other.LoadUpgradeList();
  EXPECT_TRUE(other.UpgradeWeaponList.empty());
  EXPECT_FALSE(logged("Failure in loading upgradinglist"));
}

TEST_F(UpgradeTest, RecordsAsOldAsTheSettingAreDropped) {
  Config.nClearExpireUpgradeWeaponDays = 8;
  hold(0, 0, 0, 16);
  merchant.UpgradeWeaponList[0].dtTime = Now() - 7.4;  // rounds to 7 days: kept
  hold(0, 0, 0, 16);
  merchant.UpgradeWeaponList[1].dtTime = Now() - 7.6;  // rounds to 8 days: dropped
  const int32_t kept = merchant.UpgradeWeaponList[0].UserItem.MakeIndex;
  merchant.ClearExpiredUpgrades();
  ASSERT_EQ(merchant.UpgradeWeaponList.size(), 1u);
  EXPECT_EQ(merchant.UpgradeWeaponList[0].UserItem.MakeIndex, kept);
}

}  // namespace
