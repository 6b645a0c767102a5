// A server started in an empty directory writes every key with its built-in default, in the
// order the keys are read. The expected lists below are written out by hand from the setting
// lists, independently of the key table, so that a misspelled, missing or extra key, a wrong
// default or a wrong order fails here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/edition.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_load.h"
#include "ini_sections.h"
#include "support/work_dir.h"

namespace {

// The files hold GBK text while this source is UTF-8, so Chinese defaults must be converted before
// they can equal what was read. Plain ASCII entries are the same bytes in both and are written
// without it.
std::string u(const char* utf8) { return to_gbk(utf8); }

// Appends count entries with the same value, numbered from 0: stem "Dogz", count 10 and an empty
// value give "Dogz0=" to "Dogz9=". An empty default still leaves a key with nothing after the
// equals sign.
void numbered(Entries& e, const std::string& stem, int count, const std::string& value) {
  for (int i = 0; i < count; ++i) e.push_back(stem + std::to_string(i) + "=" + value);
}

// Same numbering with one value per index, and the list length sets the count: {0, 0, 50} under
// MonUpLvNeedKillCount would end with "MonUpLvNeedKillCount2=50".
void numbered(Entries& e, const std::string& stem, const std::vector<int>& values) {
  for (size_t i = 0; i < values.size(); ++i) e.push_back(stem + std::to_string(i) + "=" + std::to_string(values[i]));
}

// Writes ten entries for one job, the key being prefix, job and attribute run together:
// "BonusAbilof", "Warr" and a first value of 17 give "BonusAbilofWarrDC=17". The values must
// follow the order of the attribute names; at() throws on a list that is too short, while values
// past the tenth would go unnoticed.
void ability(Entries& e, const std::string& prefix, const std::string& job, const std::vector<int>& values) {
  const char* entries[] = {"DC", "MC", "SC", "AC", "MAC", "HP", "MP", "Hit", "Speed", "X2"};
  for (size_t i = 0; i < 10; ++i) e.push_back(prefix + job + entries[i] + "=" + std::to_string(values.at(i)));
}

// The two or three keys of one attribute stand together before the next attribute starts, as in
// "DressDCAddValueMaxLimit=6", "DressDCAddValueRate=20", "DressDCAddRate=40", then the MC keys.
// Looping over the key kinds first would give the same keys in the wrong order.
void added_values(Entries& e, const std::string& kind, const char* limit, const char* rate, const char* add_rate) {
  for (const char* attr : {"DC", "MC", "SC"}) {
    e.push_back(kind + attr + "AddValueMaxLimit=" + limit);
    e.push_back(kind + attr + "AddValueRate=" + rate);
    // A null add_rate means that the kind has no such key, so the entry is left out rather than
    // written empty.
    if (add_rate) e.push_back(kind + attr + "AddRate=" + add_rate);
  }
}

// Here the rate comes before the limit, the reverse of added_values(), and each pair is given in
// that order too. The third pair {30, 3} of UnknowHelMet becomes "UnknowHelMetDCAddRate=30"
// followed by "UnknowHelMetDCAddValueMaxLimit=3".
void unknown_values(Entries& e, const std::string& kind, const std::vector<std::pair<int, int>>& rate_and_limit) {
  const char* attrs[] = {"AC", "MAC", "DC", "MC", "SC"};
  for (size_t i = 0; i < 5; ++i) {
    e.push_back(kind + attrs[i] + "AddRate=" + std::to_string(rate_and_limit.at(i).first));
    e.push_back(kind + attrs[i] + "AddValueMaxLimit=" + std::to_string(rate_and_limit.at(i).second));
  }
}

// ServerName is the one entry that depends on the edition. Several switches of this section are
// spelled TRUE or FALSE, unlike the 0 and 1 used in section Setup, and the comparison is by text,
// so the two spellings cannot be exchanged.
Entries expected_server(bool second_edition) {
  return {"ServerIndex=0",
          "ServerName=" + (second_edition ? std::string("ktest") : u("Orvel世界")),
          "Minimize=1",
          "ServerNumber=0",
          "VentureServer=FALSE",
          "TestServer=TRUE",
          "TestLevel=1",
          "TestGold=0",
          "TestServerUserLimit=1000",
          "ServiceMode=FALSE",
          "NonPKServer=FALSE",
          "ViewHackMessage=FALSE",
          "ViewAdmissionFailure=FALSE",
          "DBName=HeroDB",
          "GateAddr=127.0.0.1",
          "GatePort=5000",
          "DBAddr=127.0.0.1",
          "DBPort=6000",
          "IDSAddr=127.0.0.1",
          "IDSPort=5600",
          "CheckLoginAddr=TRUE",
          "MsgSrvAddr=127.0.0.1",
          "MsgSrvPort=4900",
          "MsgSrvAllowAddr=127.0.0.1",
          "LogServerAddr=127.0.0.1",
          "LogServerPort=10000",
          "DiscountForNightTime=FALSE",
          "HalfFeeStart=2",
          "HalfFeeEnd=10",
          "HumLimit=30",
          "MonLimit=30",
          "ZenLimit=5",
          "NpcLimit=5",
          "SocLimit=10",
          "DecLimit=20",
          "SendBlock=1024",
          "CheckBlock=4069",
          "SocCheckTimeOut=50",
          "AvailableBlock=8000",
          "GateLoad=0",
          "GateAllowAddr=127.0.0.1",
          "GateUserLimit=2000",
          "GateSendLimit=1048576",
          "UserFull=1000",
          "ZenFastStep=300",
          "ProcessMonstersTime=10",
          "RegenMonstersTime=200",
          "HumanGetMsgTimeLimit=200",
          "WebAddr=127.0.0.1",
          "WebPort=8090",
          "WebHosts="};
}

Entries expected_share() {
  return {"BaseDir=.\\BaseDir\\",       "GuildDir=.\\GuildDir\\List\\", "GuildFile=.\\GuildDir\\List.txt",
          "VentureDir=.\\VentureDir\\", "ConLogDir=.\\ConLogDir\\",     "CastleDir=.\\CastleDir\\",
          "CastleFile=.\\CastleDir\\List.txt", "EnvirDir=.\\Envir\\",  "MapDir=.\\Map\\",
          "NoticeDir=.\\Notice\\",      "LogDir=.\\Log\\",              "PlugDir=.\\"};
}

// Three names change with the edition: ClothsMan, ClothsWoman and WoodenSword. The others are the
// same GBK text in both.
Entries expected_names(bool second_edition) {
  Entries e = {"HealSkill=" + u("治愈术"),
               "FireBallSkill=" + u("火球术"),
               "ClothsMan=" + (second_edition ? std::string("BaseDress(M)") : u("布衣(男)")),
               "ClothsWoman=" + (second_edition ? std::string("BaseDress(F)") : u("布衣(女)")),
               "WoodenSword=" + (second_edition ? std::string("WoodenSword") : u("木剑")),
               "Candle=" + u("蜡烛"),
               "BasicDrug=" + u("金创药(小量)"),
               "GoldStone=" + u("金矿"),
               "SilverStone=" + u("银矿"),
               "SteelStone=" + u("铁矿"),
               "CopperStone=" + u("铜矿"),
               "BlackStone=" + u("黑铁矿"),
               "Zuma1=" + u("祖玛卫士"),
               "Zuma2=" + u("祖玛雕像"),
               "Zuma3=" + u("祖玛弓箭手"),
               "Zuma4=" + u("楔蛾"),
               "Bee=" + u("小角蝇"),
               "Spider=" + u("小蜘蛛"),
               "WomaHorn=" + u("沃玛号角"),
               "ZumaPiece=" + u("祖玛头像"),
               "Dogz=" + u("神兽"),
               "BoneFamm=" + u("变异骷髅"),
               "GameGold=" + u("Orvel币"),
               "GamePoint=" + u("游戏点"),
               "PayMentPointName=" + u("秒卡点")};
  // The monster names of the summon steps, read while section Setup is read.
  numbered(e, "BoneFamm", 10, "");
  // These numbered keys come on top of the plain BoneFamm and Dogz keys above, which hold a name;
  // the numbered ones start empty.
  numbered(e, "Dogz", 10, "");
  return e;
}

// The list is compared position by position, so a key new to the loader belongs at the place where
// it is read, not at the end of a matching group. Key names are kept letter for letter, odd ones
// such as DiableHumanRun included: tidying one here alone makes the comparison fail.
Entries expected_setup() {
  Entries e = {"ClientFile1=quv.1", "ClientFile2=quv.2", "ClientFile3=quv.3"};
  // Character rules.
  for (const char* s : {"HomeMap=0", "HomeX=289", "HomeY=618", "RedHomeMap=3", "RedHomeX=845", "RedHomeY=674",
                        "RedDieHomeMap=3", "RedDieHomeX=839", "RedDieHomeY=668", "SafeZoneSize=10", "StartPointSize=2",
                        "HealthFillTime=300", "SpellFillTime=800"})
    e.push_back(s);
  // Ten colours, giving ReNewNameColor0 to ReNewNameColor9. Values may repeat; each index has its
  // own key.
  numbered(e, "ReNewNameColor", {255, 254, 147, 154, 229, 168, 180, 252, 180, 252});
  for (const char* s : {"ReNewNameColorTime=2000", "ReNewChangeColor=1", "ReNewLevelClearExp=1", "DecLampDura=1",
                        "HungerSystem=0", "HungerDecHP=0", "HungerDecPower=0"})
    e.push_back(s);
  // Six runs of ten entries follow, the three jobs under BonusAbilof first and then the same jobs
  // under NakedAbilof.
  ability(e, "BonusAbilof", "Warr", {17, 20, 20, 20, 20, 1, 3, 20, 35, 0});
  ability(e, "BonusAbilof", "Wizard", {17, 25, 30, 20, 15, 2, 1, 25, 35, 0});
  ability(e, "BonusAbilof", "Taos", {20, 30, 17, 20, 15, 2, 1, 30, 30, 0});
  ability(e, "NakedAbilof", "Warr", {512, 2560, 20, 768, 1280, 0, 0, 0, 0, 0});
  ability(e, "NakedAbilof", "Wizard", {512, 512, 2560, 1280, 768, 0, 0, 5, 0, 0});
  ability(e, "NakedAbilof", "Taos", {20, 30, 17, 20, 15, 2, 1, 30, 30, 0});
  for (const char* s : {"LevelValueOfTaosHP=6", "LevelValueOfTaosHPRate=2", "LevelValueOfTaosMP=8",
                        "LevelValueOfWizardHP=15", "LevelValueOfWizardHPRate=1", "LevelValueOfWarrHP=4",
                        "LevelValueOfWarrHPRate=4", "StartMapEvent=0"})
    e.push_back(s);

  // Items, drops and economy.
  for (const char* s :
       {"UPgradeWeaponGetBackTime=3600000", "ClearExpireUpgradeWeaponDays=8", "UpgradeWeaponPrice=10000",
        "UpgradeWeaponMaxPoint=20", "UpgradeWeaponDCRate=100", "UpgradeWeaponDCTwoPointRate=30",
        "UpgradeWeaponDCThreePointRate=200", "UpgradeWeaponMCRate=100", "UpgradeWeaponMCTwoPointRate=30",
        "UpgradeWeaponMCThreePointRate=200", "UpgradeWeaponSCRate=100", "UpgradeWeaponSCTwoPointRate=30",
        "UpgradeWeaponSCThreePointRate=200", "HumanMaxGold=10000000", "HumanTryModeMaxGold=100000", "TryModeLevel=7",
        "TryModeUseStorage=0", "ItemPowerRate=10000", "ItemExpRate=10000", "MonRandomAddValue=10",
        "MakeRandomAddValue=10"})
    e.push_back(s);
  // Weapon passes no third figure and so gives six entries, two for each attribute; the kinds
  // below give nine each.
  added_values(e, "Weapon", "12", "15", nullptr);
  added_values(e, "Dress", "6", "20", "40");
  added_values(e, "NeckLace19", "6", "20", "30");
  added_values(e, "NeckLace202124", "6", "20", "40");
  added_values(e, "ArmRing26", "6", "20", "30");
  added_values(e, "Ring22", "6", "20", "30");
  added_values(e, "Ring23", "6", "20", "30");
  added_values(e, "HelMet", "6", "20", "30");
  // Pairs are {rate, limit} in the order AC, MAC, DC, MC, SC.
  unknown_values(e, "UnknowHelMet", {{20, 4}, {20, 4}, {30, 3}, {30, 3}, {30, 3}});
  unknown_values(e, "UnknowNecklace", {{20, 5}, {20, 5}, {30, 5}, {30, 5}, {30, 5}});
  unknown_values(e, "UnknowRing", {{20, 4}, {20, 4}, {20, 6}, {20, 6}, {20, 6}});
  for (const char* s :
       {"MonOneDropGoldCount=2000", "MakeMineHitRate=4", "MakeMineRate=12", "StoneTypeRate=120", "StoneTypeRateMin=56",
        "GoldStoneMin=1", "GoldStoneMax=2", "SilverStoneMin=3", "SilverStoneMax=20", "SteelStoneMin=21",
        "SteelStoneMax=45", "BlackStoneMin=46", "BlackStoneMax=56", "StoneMinDura=3000", "StoneGeneralDuraRate=13000",
        "StoneAddDuraRate=20", "StoneAddDuraMax=10000", "ControlDropItem=0", "InSafeDisableDrop=0", "CanDropGold=1000",
        "CanDropPrice=500", "SuperRepairPriceRate=3", "RepairItemDecDura=30", "AddUserItemNewValue=1",
        "WeaponMakeUnLuckRate=20", "WeaponMakeLuckPoint1=1", "WeaponMakeLuckPoint2=3", "WeaponMakeLuckPoint3=7",
        "WeaponMakeLuckPoint2Rate=6", "WeaponMakeLuckPoint3Rate=40", "CheckUserItemPlace=1", "SellOffRate=10",
        "SellOffCountLimit=5", "BigStorageLimitCount=100", "DropGoldToPlayBag=1", "ChangeUseItemNameByPlayName=1"})
    e.push_back(s);
  // Pushed on its own because its value needs the GBK conversion; the entry after it is separate
  // too, so that the order of the file is kept.
  e.push_back("ChangeUseItemName=" + u("〖改〗"));
  e.push_back("OffLineMsgMaxLen=100");

  // Combat, PK and magic.
  for (const char* s :
       {"DecPkPointTime=120000", "DecPkPointCount=1", "PKFlagTime=60000", "KillHumanAddPKPoint=100",
        "KillHumanDecLuckPoint=500", "DecLightItemDrugTime=500", "PKProtect=0", "PKProtectLevel=10",
        "RedPKProtectLevel=10", "DieScatterBag=1", "DieScatterBagRate=3", "DieRedScatterBagAll=1",
        "DieDropUseItemRate=30", "DieRedDropUseItemRate=15", "DieDropGold=0", "KillByHumanDropUseItem=0",
        "KillByMonstDropUseItem=1", "KickExpireHuman=0", "PKDieLostExpRate=1000", "PKDieLostLevelRate=20000",
        "PKFlagNameColor=47", "AllyAndGuildNameColor=180", "WarGuildNameColor=69", "InFreePKAreaNameColor=221",
        "PKLevel1NameColor=251", "PKLevel2NameColor=249", "HumanLevelDiffer=10", "KillHumanWinLevel=0",
        "KillHumanWinLevelPoint=1", "KilledLostLevel=0", "KilledLostLevelPoint=1", "KillHumanWinExp=0",
        "KillHumanWinExpPoint=100000", "KilledLostExp=0", "KillHumanLostExpPoint=100000", "AttackPosionRate=5",
        "AttackPosionTime=5", "RevivalTime=60000", "DeathColorEffect=5", "ParalyCanRun=0", "ParalyCanWalk=0",
        "ParalyCanHit=0", "ParalyCanSpell=0", "MonsterPowerRate=10", "ItemsPowerRate=10", "ItemsACPowerRate=10",
        "AllowGuardAttack=0", "WarrorAttackTime=1200", "WizardAttackTime=1200", "TaoistAttackTime=1200",
        "BoneFammCount=1"})
    e.push_back(s);
  // Gives thirty entries for each stem, grouped by index: BoneFammHumLevel0, BoneFammCount0,
  // BoneFammLevel0, then the three for index 1. These are settings of section Setup; the names for
  // the same steps are in expected_names().
  for (const char* stem : {"BoneFamm", "Dogz"}) {
    // DogzCount stands between the two tables, just as BoneFammCount, the last entry of the list
    // above, stands before the first. The stem is turned into a std::string because comparing two
    // char pointers would compare addresses and not text.
    if (std::string(stem) == "Dogz") e.push_back("DogzCount=1");
    for (int i = 0; i < 10; ++i) {
      e.push_back(std::string(stem) + "HumLevel" + std::to_string(i) + "=0");
      e.push_back(std::string(stem) + "Count" + std::to_string(i) + "=0");
      e.push_back(std::string(stem) + "Level" + std::to_string(i) + "=0");
    }
  }
  for (const char* s :
       {"SpiritMutiny=0", "SpiritMutinyTime=1800000", "SpiritPowerRate=2", "MasterDieMutiny=0",
        "MasterDieMutinyRate=5", "MasterDieMutinyPower=10", "MasterDieMutinySpeed=10",
        "BBMonAutoChangeColor=0", "BBMonAutoChangeColorTime=3000",
        "MagTurnUndeadLevel=50", "MagTammingLevel=50", "MagTammingTargetLevel=10", "MagTammingTargetHPRate=100",
        "MagTammingCount=5", "MabMabeHitRandRate=100", "MabMabeHitMinLvLimit=10", "MabMabeHitSucessRate=21",
        "MabMabeHitMabeTimeRate=20", "MagicAttackRage=8", "AmyOunsulPoint=10", "DisableInSafeZoneFireCross=0",
        "GroupMbAttackPlayObject=1", "PosionDecHealthTime=2500", "PosionDamagarmor=12", "LimitSwordLong=0",
        "SwordLongPowerRate=100", "FireBoomRage=1", "SnowWindRange=1", "ElecBlizzardRange=2", "PullPlayObject=0",
        "MagicValidTimeRate=100", "MagicPowerRate=100", "DamageMP=1", "GroupMbAttackSlave=0", "MagicDedingUseTime=10",
        "DedingAllowPK=1", "CopyHumanBagCount=40", "AllowCopyHumanCount=1", "AddMasterName=1", "CopyHumAddHPRate=60",
        "CopyHumAddMPRate=60"})
    e.push_back(s);
  // Each value is one string with commas between the item names, and the whole of it is converted
  // to GBK at once.
  e.push_back("CopyHumBagItems1=" + u("超级金创药,超级魔法药"));
  e.push_back("CopyHumBagItems2=" + u("超级金创药,超级魔法药"));
  e.push_back("CopyHumBagItems3=" + u("超级金创药,超级魔法药,灰色药粉(大量),黄色药粉(大量),护身符(大)"));
  for (const char* s : {"AllowReCallMobOtherHum=1", "NeedLevelHighTarget=1", "PullCrossInSafeZone=1",
                        "FireDelayTimeRate=100", "FirePowerRate=100", "ChangeMapFireExtinguish=1", "DidingPowerRate=100"})
    e.push_back(s);

  // Movement, speed control, logon and timers.
  for (const char* s :
       {"DiableHumanRun=1", "RunHuman=0", "RunMon=0", "RunNpc=0", "RunGuard=0", "WarDisableHumanRun=0", "GMRunAll=0",
        "SafeAreaLimitedRun=0", "UserMoveCanDupObj=0", "UserMoveCanOnItem=1", "UserMoveTime=10", "StartPermission=0",
        "OldClientShowHiLevel=1", "ShowScriptActionMsg=1", "RunSocketDieLoopLimit=100", "ThreadRun=0",
        "SaveHumanRcdTime=600000", "HumanFreeDelayTime=300000", "MakeGhostTime=180000",
        "ClearDropOnFloorItemTime=3600000", "FloorItemCanPickUpTime=120000", "PasswordLockSystem=0",
        "PasswordLockDealAction=0", "PasswordLockDropAction=0", "PasswordLockGetBackItemAction=0",
        "PasswordLockHumanLogin=0", "PasswordLockWalkAction=0", "PasswordLockRunAction=0", "PasswordLockHitAction=0",
        "PasswordLockSpellAction=0", "PasswordLockSendMsgAction=0", "PasswordLockUserItemAction=0",
        "PasswordLockInObModeAction=0", "PasswordErrorKick=0", "PasswordErrorCountLock=3", "SoftVersionDate=20020522",
        "CanOldClientLogon=1", "ItemSpeedTime=25", "MaxHitMsgCount=1", "MaxSpellMsgCount=1", "MaxRunMsgCount=1",
        "MaxWalkMsgCount=1", "MaxTurnMsgCount=1", "MaxSitDonwMsgCount=1", "MaxDigUpMsgCount=1",
        "SpellSendUpdateMsg=0", "ActionSendActionMsg=0", "OverSpeedKickCount=4", "DropOverSpeed=10", "KickOverSpeed=0",
        "SpeedControlMode=0", "HitIntervalTime=900", "MagicHitIntervalTime=800", "RunIntervalTime=600",
        "WalkIntervalTime=600", "TurnIntervalTime=600", "ControlActionInterval=1", "ControlWalkHit=1",
        "ControlRunLongHit=1", "ControlRunHit=1", "ControlRunMagic=1", "ActionIntervalTime=350",
        "RunLongHitIntervalTime=800", "RunHitIntervalTime=800", "WalkHitIntervalTime=800", "RunMagicIntervalTime=900",
        "DisableStruck=0", "DisableSelfStruck=0", "StruckTime=100", "TestSpeedMode=0", "GetDBSockMsgTime=5000"})
    e.push_back(s);

  // Chat, messages and colours.
  for (const char* s : {"ShutRedMsgShowGMName=0", "ShowMakeItemMsg=0", "ShowGuildName=1", "ShowRankLevelName=1",
                        "MonSayMsg=0", "SayMsgMaxLen=80", "SayMsgTime=3000", "SayMsgCount=2",
                        "DisableSayMsgTime=60000", "SayRedMsgMaxLen=255", "CanShoutMsgLevel=7", "SendRefMsgRange=12",
                        "HearMsgFColor=0", "HearMsgBColor=255", "WhisperMsgFColor=252", "WhisperMsgBColor=255",
                        "GMWhisperMsgFColor=255", "GMWhisperMsgBColor=56", "CryMsgFColor=0", "CryMsgBColor=151",
                        "GreenMsgFColor=219", "GreenMsgBColor=255", "BlueMsgFColor=255", "BlueMsgBColor=252",
                        "RedMsgFColor=255", "RedMsgBColor=56", "GuildMsgFColor=219", "GuildMsgBColor=255",
                        "GroupMsgFColor=196", "GroupMsgBColor=255", "CustMsgFColor=252", "CustMsgBColor=255",
                        "SendCustemMsg=1", "SubkMasterSendMsg=1", "ShowExceptionMsg=0", "ShowPreFixMsg=1",
                        "SendOnlineCount=1", "SendOnlineCountRate=10", "SendOnlineTime=300000",
                        "ConsoleShowUserCountTime=600000", "ShowLineNoticeTime=300000", "LineNoticeColor=2"})
    e.push_back(s);

  // Guilds, castles, groups and masters.
  for (const char* s : {"GroupMembersMax=10", "BuildGuild=1000000", "MakeDurg=100", "GuildWarFee=30000",
                        "HireGuard=300000", "HireArcher=300000", "RepairDoor=2000000", "RepairWall=500000",
                        "CastleMemberPriceRate=80", "CastleGoldMax=10000000", "CastleOneDayGold=2000000"})
    e.push_back(s);
  // Converted apart from the loops for the same reason as ChangeUseItemName, and placed between
  // CastleOneDayGold and CastleHomeMap.
  e.push_back("CastleName=" + u("沙巴克"));
  for (const char* s : {"CastleHomeMap=3", "CastleHomeX=644", "CastleHomeY=290", "CastleWarRangeX=100",
                        "CastleWarRangeY=100", "CastleTaxRate=5", "CastleGetAllNpcTax=0", "TryDealTime=3000",
                        "DealOKTime=1000", "CanNotGetBackDeal=1", "DisableDeal=0", "MasterOKLevel=500",
                        "MasterOKCreditPoint=0", "MasterOKBonusPoint=0", "GuildRecallTime=180", "GroupRecallTime=180",
                        "GuildRankNameLen=16", "GuildNameLen=16", "GuildMemberMaxLimit=200", "StartCastleWarDays=4",
                        "StartCastlewarTime=20", "ShowCastleWarEndMsgTime=600000", "CastleWarTime=10800000",
                        "GetCastleTime=600000", "GuildWarTime=10800000"})
    e.push_back(s);

  // Monsters, counters and script variables.
  for (const char* s : {"ItemNumber=0", "ItemNumberEx=1073741823", "MonUpLvNeedKillBase=100", "MonUpLvRate=16"})
    e.push_back(s);
  // Eight counts, indexes 0 to 7, and then nine colours, 0 to 8. The colour list is one shorter
  // than ReNewNameColor and ends differently, so the two cannot share one list.
  numbered(e, "MonUpLvNeedKillCount", {0, 0, 50, 100, 200, 300, 600, 1200});
  numbered(e, "SlaveColor", {255, 254, 147, 154, 229, 168, 180, 252, 249});
  for (const char* s : {"GenMonRate=10", "ProcessMonRandRate=5", "ProcessMonLimitCount=5", "ProcessMonsterInterval=2",
                        "ScriptGotoCountLimit=30", "WinLottery1Min=16180", "WinLottery1Max=16185",
                        "WinLottery2Min=16170", "WinLottery2Max=16179", "WinLottery3Min=16150", "WinLottery3Max=16169",
                        "WinLottery4Min=16000", "WinLottery4Max=16149", "WinLottery5Min=14000", "WinLottery5Max=15999",
                        "WinLottery6Min=1", "WinLottery6Max=4999", "WinLotteryRate=30000", "WinLottery1Gold=1000000",
                        "WinLottery2Gold=200000", "WinLottery3Gold=100000", "WinLottery4Gold=10000",
                        "WinLottery5Gold=1000", "WinLottery6Gold=500"})
    e.push_back(s);
  // Two hundred entries: GlobalVal0 to GlobalVal99 with 0, then GlobalStrVal0 to GlobalStrVal99
  // with nothing after the equals sign.
  numbered(e, "GlobalVal", 100, "0");
  numbered(e, "GlobalStrVal", 100, "");
  for (const char* s : {"WinLotteryCount=0", "NoWinLotteryCount=0", "WinLotteryLevel1=0", "WinLotteryLevel2=0",
                        "WinLotteryLevel3=0", "WinLotteryLevel4=0", "WinLotteryLevel5=0", "WinLotteryLevel6=0",
                        "LimitMinOrderLevel=30"})
    e.push_back(s);
  // Our own settings follow.
  e.push_back("MaxMapCells=4000000");
  e.push_back("DBCloseWaitTime=60");
  e.push_back("AdminCheckAddr=1");
  return e;
}

// Some keys, such as WarrorAttackTime and DieScatterBagRate, also occur in section Setup. They are
// separate entries, since the comparison goes section by section. The rows are read from left to
// right.
Entries expected_hero_setup() {
  return {"StartLevel=1",          "KillMonExpRate=40",        "BagItemCount0=1",          "BagItemCount1=20",
          "BagItemCount2=30",      "BagItemCount3=40",         "WarrorAttackTime=1200",    "WizardAttackTime=1200",
          "TaoistAttackTime=1200", "KillByMonstDropUseItem=1", "KillByHumanDropUseItem=0", "DieScatterBag=1",
          "DieRedScatterBagAll=1", "DieDropUseItemRate=30",    "DieRedDropUseItemRate=15", "DieScatterBagRate=3",
          "HeroAddHPRate=60",      "HeroAddMPRate=60",         "MaxFirDragonPoint=30",     "AddFirDragonPoint=1",
          "DecFirDragonPoint=3",   "HeroAttackRate=100"};
}

// ClothsMan and WoodenSword keep their Chinese names in both editions, while ClothsWoman changes
// with the edition. Under the second edition the section therefore mixes both kinds of name.
Entries expected_hero_names(bool second_edition) {
  // ClothsWoman and BasicDrug fall back on the player's names of section Names.
  return {"ClothsMan=" + u("布衣(男)"),
          "ClothsWoman=" + (second_edition ? std::string("BaseDress(F)") : u("布衣(女)")),
          "WoodenSword=" + u("木剑"), "BasicDrug=" + u("金创药(小量)")};
}

// Section Exp comes first: the experience loader runs before the record's own keys.
std::vector<Section> expected_setup_file(bool second_edition) {
  // Three keys are expected of section Exp because own_part() strips the rest from the file's side
  // before the comparison.
  return {{"Exp", {"HighLevelGroupFixExp=1", "LimitExpLevel=1000", "LimitExpValue=1"}},
          {"Server", expected_server(second_edition)},
          {"Share", expected_share()},
          {"Setup", expected_setup()},
          {"Names", expected_names(second_edition)},
          {"HeroSetup", expected_hero_setup()},
          {"HeroNames", expected_hero_names(second_edition)}};
}

// Drops what the experience loader, the message texts and the command table write into the
// same files: those have their own tests.
std::vector<Section> own_part(std::vector<Section> sections) {
  std::vector<Section> out;
  // Keys of section Exp that are dropped by exact name; the numbered level keys are recognised by
  // their form further down.
  const std::set<std::string> exp_loader_keys = {"KillMonExpMultiple", "HighLevelKillMonFixExp", "UseFixExp", "BaseExp",
                                                 "AddExp"};
  for (Section& s : sections) {
    // Both sections are dropped whole, whichever file they come from. Of String.ini this leaves
    // Guild and Server, the two sections its test expects.
    if (s.name == "HeroExp" || s.name == "String") continue;
    if (s.name == "Exp") {
      Entries kept;
      for (const std::string& e : s.entries) {
        const std::string key = e.substr(0, e.find('='));
        // True for "Level" at the very start followed by a digit, so "Level1" is dropped while
        // "LimitExpLevel" and "HighLevelGroupFixExp" stay. The length is tested before key[5] is
        // looked at, and the cast keeps a byte above 127 from reaching isdigit as a negative
        // number, which is undefined.
        const bool level = key.rfind("Level", 0) == 0 && key.size() > 5 && isdigit(static_cast<unsigned char>(key[5]));
        if (!level && !exp_loader_keys.count(key)) kept.push_back(e);
      }
      s.entries = kept;
    }
    // The section was taken by value, so it can be moved out once its entries are filtered; s is
    // not used again in this pass.
    out.push_back(std::move(s));
  }
  return out;
}

// Compares the section names first and then the entries one at a time, so that a failure names the
// section and position instead of printing two long lists. It stops at the first difference: one
// missing key shifts what follows, and later mismatches would tell nothing new.
void expect_sections(const std::vector<Section>& actual, const std::vector<Section>& expected) {
  std::vector<std::string> actual_names, expected_names;
  for (const Section& s : actual) actual_names.push_back(s.name);
  for (const Section& s : expected) expected_names.push_back(s.name);
  // Must be fatal: the loop below indexes actual by the positions of expected, which needs lists
  // of equal length. It leaves this function only, and the calling test goes on.
  ASSERT_EQ(actual_names, expected_names);
  for (size_t i = 0; i < expected.size(); ++i) {
    const Entries& a = actual[i].entries;
    const Entries& e = expected[i].entries;
    // Runs to the longer of the two lists. With two entries found and three expected, index 2
    // compares "<end>" with the third expected entry and fails, so missing and extra keys at the
    // end are both caught.
    for (size_t j = 0; j < std::max(a.size(), e.size()); ++j) {
      // Turned back into UTF-8 so that Chinese values can be read in the failure text.
      ASSERT_EQ(j < a.size() ? to_utf8(a[j]) : "<end>", j < e.size() ? to_utf8(e[j]) : "<end>")
          << "section " << expected[i].name << ", entry " << j;
    }
  }
}

// Runs its tests in an empty working directory, with the edition number as the parameter. Edition
// and settings are shared by the whole process, so they are set before each test and put back
// after it.
class ConfigFreshStart : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    // The edition is set before the reset, so that defaults which differ between editions are
    // built for the right one.
    set_edition(GetParam());
    ResetConfigToDefaults();
  }
  void TearDown() override {
    // Goes back to edition 1 and resets again, in the same order as in SetUp(), so that later
    // tests do not inherit edition 2 or the values loaded here.
    set_edition(1);
    ResetConfigToDefaults();
  }
  WorkDir dir_;
};

}  // namespace

TEST_P(ConfigFreshStart, SetupFileHoldsEveryKeyWithItsDefaultInOrder) {
  LoadConfig();
  // The file's side goes through own_part() and the expected side does not, so the expected lists
  // must leave out the keys that it removes.
  expect_sections(own_part(read_sections("!Setup.txt")), expected_setup_file(GetParam() == 2));
  // The one key that is never written back.
  EXPECT_EQ(read_file("!Setup.txt")->find("CopyHumName"), std::string::npos);
}

TEST_P(ConfigFreshStart, StringFileHoldsTheGuildWordsAndContactTexts) {
  LoadConfig();
  std::vector<Section> actual = own_part(read_sections("String.ini"));
  // The contact texts' defaults are ours to choose: they must be there and not empty.
  ASSERT_EQ(actual.size(), 2u);
  // The first pass notes which contact keys are present, in file order, and checks that each has a
  // value: "QQ=" is 3 characters, no more than 2 + 1, and fails, while one character after the
  // equals sign passes.
  Entries contacts;
  for (const std::string& e : actual[1].entries) {
    const std::string key = e.substr(0, e.find('='));
    if (key == "WebSite" || key == "BbsSite" || key == "ClientDownload" || key == "QQ" || key == "Phone") {
      EXPECT_GT(e.size(), key.size() + 1) << key;
      contacts.push_back(key);
    }
  }
  // Compares presence and order together; a contact key that is absent or out of place makes the
  // lists differ.
  EXPECT_EQ(contacts, (Entries{"WebSite", "BbsSite", "ClientDownload", "QQ", "Phone"}));
  // The second pass replaces the contact values by a fixed mark, working on references so that
  // actual itself changes. The full comparison below can then check the position of these keys
  // without fixing their texts.
  for (Section& s : actual)
    for (std::string& e : s.entries) {
      const std::string key = e.substr(0, e.find('='));
      if (std::find(contacts.begin(), contacts.end(), key) != contacts.end()) e = key + "=<ours>";
    }
  Entries server = {"ServerIP=127.0.0.1", "WebSite=<ours>", "BbsSite=<ours>", "ClientDownload=<ours>", "QQ=<ours>",
                    "Phone=<ours>"};
  // Adds BankAccount0 to BankAccount9, all with the same text, after the contact keys.
  numbered(server, "BankAccount", 10, u("银行信息"));
  // Guild must come first and Server second. The passes above already rely on this by reading the
  // contact keys from actual[1].
  expect_sections(actual, {{"Guild",
                            {"GuildNotice=" + u("公告"), "GuildWar=" + u("敌对行会"), "GuildAll=" + u("联盟行会"),
                             "GuildMember=" + u("行会成员"), "GuildMemberRank=" + u("行会成员"),
                             "GuildChief=" + u("掌门人")}},
                           {"Server", server}});
}

// The first load writes the files and the second reads them back. Comparing the three files as
// whole texts shows a value that changes when it is read and written again, or a key added twice.
// The texts are copied before the second load, which may write to the same files.
TEST_P(ConfigFreshStart, ASecondLoadChangesNothing) {
  LoadConfig();
  const std::string setup = *read_file("!Setup.txt");
  const std::string strings = *read_file("String.ini");
  const std::string commands = *read_file("Command.ini");
  LoadConfig();
  EXPECT_EQ(*read_file("!Setup.txt"), setup);
  EXPECT_EQ(*read_file("String.ini"), strings);
  EXPECT_EQ(*read_file("Command.ini"), commands);
}

// Runs each of the three tests above once for edition 1 and once for edition 2, six runs in all.
INSTANTIATE_TEST_SUITE_P(BothEditions, ConfigFreshStart, ::testing::Values(1, 2));
