/*
 * Checks the global settings record against the values a reset gives it in edition 1 and edition
 * 2, and checks the key table against the record's fields. The edition has to be set before
 * ResetConfigToDefaults, because the reset chooses names by it. Both are shared by the whole
 * process, so tests that change them hold an EditionGuard.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/edition.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_keys.h"

namespace {

// Declared first in a test, so it also runs when a failed ASSERT leaves early. The edition goes
// back before the reset; the other way round, the record would keep the names of edition 2.
struct EditionGuard {
  ~EditionGuard() {
    set_edition(1);
    ResetConfigToDefaults();
  }
};

}  // namespace

TEST(ConfigRecord, ANewRecordHoldsTheBuiltInDefaults) {
  EditionGuard guard;
  set_edition(1);
  ResetConfigToDefaults();
  EXPECT_EQ(Config.sServerName, "Orvel世界"_gbk);
  EXPECT_EQ(Config.nGatePort, 5000);
  EXPECT_EQ(Config.nCheckBlock, 4069);
  EXPECT_TRUE(Config.boTestServer);
  EXPECT_EQ(Config.sZuma3.str(), "祖玛弓箭手"_gbk);
  EXPECT_EQ(Config.NakedAbilofWarr.MC, 2560);
  EXPECT_EQ(Config.BonusAbilofTaos.Hit, 30);
  EXPECT_DOUBLE_EQ(Config.dLevelValueOfWarrHPRate, 4.0);
  EXPECT_EQ(Config.nMasterDieMutinyPower, 10);
  EXPECT_EQ(Config.nMasterDieMutinySpeed, 5);
  EXPECT_EQ(Config.nItemNumberEx, 1073741823);
  EXPECT_EQ(Config.SlaveColor[8], 249);
  EXPECT_EQ(Config.ReNewNameColor[9], 252);
  EXPECT_EQ(Config.MonUpLvNeedKillCount[7], 1200);
  EXPECT_EQ(Config.BagItemCount[3], 40);
  EXPECT_EQ(Config.nGetDBSockMsgTime, 5000);
  EXPECT_EQ(Config.sCopyHumName, "的英雄"_gbk);
  EXPECT_EQ(Config.sCastleFile, ".\\CastleDir\\List.txt");
  EXPECT_EQ(Config.BankAccount[9], "银行信息"_gbk);
  EXPECT_EQ(Config.nUnknowRingDCAddValueMaxLimit, 6);
  EXPECT_EQ(Config.BoneFammArray[9].sMonName, "");
  EXPECT_EQ(ServerIndex, 0);
  EXPECT_EQ(HumLimit, 30);
  EXPECT_EQ(DecLimit, 20);
  EXPECT_EQ(SocCheckTimeOut, 50);
  EXPECT_TRUE(MinimizeOnStart);
  EXPECT_EQ(DBName, "HeroDB");
}

TEST(ConfigRecord, TheSecondEditionHasItsOwnNames) {
  EditionGuard guard;
  set_edition(2);
  ResetConfigToDefaults();
  EXPECT_EQ(Config.sServerName, "ktest");
  EXPECT_EQ(Config.sClothsMan, "BaseDress(M)");
  EXPECT_EQ(Config.sClothsWoman, "BaseDress(F)");
  EXPECT_EQ(Config.sWoodenSword, "WoodenSword");
  EXPECT_EQ(Config.sHeroClothsMan, "布衣(男)"_gbk);
  EXPECT_EQ(Config.sCandle, "蜡烛"_gbk);
}

// The record is built under edition 1 and so starts with that edition's names. Only names still at
// their default are exchanged: sServerName becomes ktest, while the edited sClothsMan stays.
TEST(ConfigRecord, ARecordMadeBeforeTheEditionWasSetIsBroughtInLine) {
  EditionGuard guard;
  set_edition(1);
  TConfig c;
  c.sClothsMan = "Changed";
  ApplyEditionDefaults(c, 2);
  EXPECT_EQ(c.sServerName, "ktest");
  EXPECT_EQ(c.sClothsMan, "Changed");
  EXPECT_EQ(c.sWoodenSword, "WoodenSword");
  EXPECT_EQ(c.nDefaultsEdition, 2);
}

TEST(ConfigRecord, EveryKeyFillsASettingOfItsOwn) {
  TConfig c;
  std::map<const void*, std::string> owner;
  std::set<std::string> keys;
  for (const TConfigKey& row : ConfigKeys()) {
    // Upper case makes two rows that differ only in letter case collide. The same key in another
    // section or file is a different key.
    const std::string where = std::to_string(static_cast<int>(row.file)) + "/" + ascii_upper(row.section) + "/" +
                              ascii_upper(row.key);
    // Every key appears once.
    EXPECT_TRUE(keys.insert(where).second) << where;
    // The address inside c identifies the field, so two rows sharing one are caught even if their
    // keys look unrelated.
    const void* at = row.field.address(c);
    auto [it, fresh] = owner.emplace(at, row.key);
    EXPECT_TRUE(fresh) << row.section << "/" << row.key << " fills the setting of " << it->second;
  }
}
