#pragma once
// The configuration record: every tunable setting of the server, read by every subsystem and
// filled by LoadConfig from !Setup.txt and String.ini. Each field is named after its key with a
// prefix for its kind (s text, n integer, w 16-bit, bt 8-bit, bo flag, d real); numbered keys
// are arrays under the key's stem. The built-in defaults live in the key table
// (config_keys.h), from which both a new record and the values written back to a fresh file
// are taken; the experience settings and level tables, read by their own loader, and the line
// prefixes, read with the message texts, carry theirs here.
#include <atomic>
#include <cstdint>
#include <string>

#include "shared/exp_tables.h"
#include "shared/message_text_keys.h"
#include "shared/short_string.h"

// A setting that another thread reads while a reload on the main thread may write it.
template <class T>
class RelaxedAtomic {
public:
  RelaxedAtomic() = default;
  RelaxedAtomic(T v) : v_(v) {}  // NOLINT: used like the plain value
  RelaxedAtomic(const RelaxedAtomic& o) : v_(o.load()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& o) {
    store(o.load());
    return *this;
  }
  RelaxedAtomic& operator=(T v) {
    store(v);
    return *this;
  }
  operator T() const { return load(); }  // NOLINT
  T load() const { return v_.load(std::memory_order_relaxed); }
  void store(T v) { v_.store(v, std::memory_order_relaxed); }

private:
  std::atomic<T> v_{};
};

// One level step of a summon spell: from caster level nHumLevel on, nCount monsters named
// sMonName of level nLevel.
struct TRecallMigic {
  int32_t nHumLevel = 0;
  std::string sMonName;
  int32_t nCount = 0;
  int32_t nLevel = 0;
};

// The ten entries of a per-job ability table, in the order of their keys.
struct TNakedAbility {
  uint16_t DC = 0;
  uint16_t MC = 0;
  uint16_t SC = 0;
  uint16_t AC = 0;
  uint16_t MAC = 0;
  uint16_t HP = 0;
  uint16_t MP = 0;
  uint16_t Hit = 0;
  uint16_t Speed = 0;
  uint16_t X2 = 0;
};

struct TConfig {
  // A record holding the built-in defaults of the current edition.
  TConfig();

  // String.ini, section Guild: the words of a guild file.
  std::string sGuildNotice, sGuildWar, sGuildAll, sGuildMember, sGuildMemberRank, sGuildChief;

  // Server identity and links (!Setup.txt and String.ini, section Server).
  std::string sServerName;
  std::string sServerIP, sWebSite, sBbsSite, sClientDownload, sQQ, sPhone;
  std::string BankAccount[10];
  int32_t nServerNumber{};
  bool boVentureServer{}, boTestServer{};
  int32_t nTestLevel{}, nTestGold{}, nTestServerUserLimit{};
  bool boServiceMode{}, boNonPKServer{}, boViewHackMessage{}, boViewAdmissionFailure{};
  std::string sGateAddr;
  int32_t nGatePort{};
  std::string sDBAddr;
  int32_t nDBPort{};
  std::string sIDSAddr;
  int32_t nIDSPort{};
  // Our own: a login grant admits only the client address the login server saw (gates behind
  // address translation report another one and need it off).
  bool boCheckLoginAddr{};
  std::string sMsgSrvAddr;
  int32_t nMsgSrvPort{};
  // Our own: the addresses other world servers may connect from to the master (blank- or
  // comma-separated), beside the addresses of the server table.
  std::string sMsgSrvAllowAddr;
  std::string sLogServerAddr;
  int32_t nLogServerPort{};
  bool boDiscountForNightTime{};
  int32_t nHalfFeeStart{}, nHalfFeeEnd{};
  int32_t nSendBlock{}, nCheckBlock{}, nAvailableBlock{}, nGateLoad{}, nUserFull{};
  // Our own: the addresses gates may connect from (blank- or comma-separated), the most
  // sessions one gate may open, and the bytes a gate may leave unwritten before its send queue
  // stops being drained.
  std::string sGateAllowAddr;
  int32_t nGateUserLimit{}, nGateSendLimit{};
  int32_t nZenFastStep{}, nProcessMonstersTime{}, nRegenMonstersTime{}, nHumanGetMsgTimeLimit{};
  // Our own: the address (or a host name) and port the web console listens on (port 0: one the
  // system picks), and the further names it may be reached by (divided by blanks or commas).
  std::string sWebAddr;
  int32_t nWebPort{};
  std::string sWebHosts;

  // Directories and files (section Share) and the client files.
  std::string sBaseDir, sGuildDir, sGuildFile, sVentureDir, sConLogDir, sCastleDir, sCastleFile, sEnvirDir,
      sMapDir, sNoticeDir, sLogDir, sPlugDir;
  std::string sClientFile1, sClientFile2, sClientFile3;

  // Item, skill and monster names (section Names).
  std::string sHealSkill, sFireBallSkill, sClothsMan, sClothsWoman, sWoodenSword, sCandle, sBasicDrug;
  std::string sGoldStone, sSilverStone, sSteelStone, sCopperStone, sBlackStone;
  ShortString<15> sZuma1, sZuma2, sZuma3, sZuma4;
  std::string sBee, sSpider, sWomaHorn, sZumaPiece, sDogz, sBoneFamm;
  std::string sGameGold, sGamePoint, sPayMentPointName;

  // Character rules and ability tables.
  std::string sHomeMap;
  int32_t nHomeX{}, nHomeY{};
  std::string sRedHomeMap;
  int32_t nRedHomeX{}, nRedHomeY{};
  std::string sRedDieHomeMap;
  int32_t nRedDieHomeX{}, nRedDieHomeY{};
  int32_t nSafeZoneSize{}, nStartPointSize{}, nHealthFillTime{}, nSpellFillTime{};
  uint8_t ReNewNameColor[10]{};
  int32_t nReNewNameColorTime{};
  bool boReNewChangeColor{}, boReNewLevelClearExp{};
  bool boDecLampDura{}, boHungerSystem{}, boHungerDecHP{}, boHungerDecPower{};
  TNakedAbility BonusAbilofWarr, BonusAbilofWizard, BonusAbilofTaos;
  TNakedAbility NakedAbilofWarr, NakedAbilofWizard, NakedAbilofTaos;
  int32_t nLevelValueOfTaosHP{};
  double dLevelValueOfTaosHPRate{};
  int32_t nLevelValueOfTaosMP{}, nLevelValueOfWizardHP{};
  double dLevelValueOfWizardHPRate{};
  int32_t nLevelValueOfWarrHP{};
  double dLevelValueOfWarrHPRate{};
  bool boHighLevelGroupFixExp{}, boStartMapEvent{};
  int32_t nLimitExpLevel{}, nLimitExpValue{};

  // Experience (section Exp, read with the level tables of sections Exp and HeroExp). Entry
  // N - 1 of a table is what a creature of level N needs to complete it; the hero table follows
  // the player table. Above level 1000 UseFixExp chooses the fixed formula or BaseExp + AddExp
  // per level.
  int32_t nKillMonExpMultiple = 1;
  bool boHighLevelKillMonFixExp = false;
  TLevelNeedExps NeedExps = BuiltInExpValues(false);
  TLevelNeedExps HeroNeedExps = BuiltInExpValues(true);
  bool boUseFixExp = true;
  int32_t nBaseExp = 100000000;
  int32_t nAddExp = 1000000;

  // Items, drops and economy.
  int32_t nUPgradeWeaponGetBackTime{}, nClearExpireUpgradeWeaponDays{}, nUpgradeWeaponPrice{}, nUpgradeWeaponMaxPoint{};
  int32_t nUpgradeWeaponDCRate{}, nUpgradeWeaponDCTwoPointRate{}, nUpgradeWeaponDCThreePointRate{};
  int32_t nUpgradeWeaponMCRate{}, nUpgradeWeaponMCTwoPointRate{}, nUpgradeWeaponMCThreePointRate{};
  int32_t nUpgradeWeaponSCRate{}, nUpgradeWeaponSCTwoPointRate{}, nUpgradeWeaponSCThreePointRate{};
  int32_t nHumanMaxGold{}, nHumanTryModeMaxGold{}, nTryModeLevel{};
  bool boTryModeUseStorage{};
  int32_t nItemPowerRate{}, nItemExpRate{}, nMonRandomAddValue{}, nMakeRandomAddValue{};
  int32_t nWeaponDCAddValueMaxLimit{}, nWeaponDCAddValueRate{};
  int32_t nWeaponMCAddValueMaxLimit{}, nWeaponMCAddValueRate{};
  int32_t nWeaponSCAddValueMaxLimit{}, nWeaponSCAddValueRate{};
  int32_t nDressDCAddValueMaxLimit{}, nDressDCAddValueRate{}, nDressDCAddRate{};
  int32_t nDressMCAddValueMaxLimit{}, nDressMCAddValueRate{}, nDressMCAddRate{};
  int32_t nDressSCAddValueMaxLimit{}, nDressSCAddValueRate{}, nDressSCAddRate{};
  int32_t nNeckLace19DCAddValueMaxLimit{}, nNeckLace19DCAddValueRate{}, nNeckLace19DCAddRate{};
  int32_t nNeckLace19MCAddValueMaxLimit{}, nNeckLace19MCAddValueRate{}, nNeckLace19MCAddRate{};
  int32_t nNeckLace19SCAddValueMaxLimit{}, nNeckLace19SCAddValueRate{}, nNeckLace19SCAddRate{};
  int32_t nNeckLace202124DCAddValueMaxLimit{}, nNeckLace202124DCAddValueRate{}, nNeckLace202124DCAddRate{};
  int32_t nNeckLace202124MCAddValueMaxLimit{}, nNeckLace202124MCAddValueRate{}, nNeckLace202124MCAddRate{};
  int32_t nNeckLace202124SCAddValueMaxLimit{}, nNeckLace202124SCAddValueRate{}, nNeckLace202124SCAddRate{};
  int32_t nArmRing26DCAddValueMaxLimit{}, nArmRing26DCAddValueRate{}, nArmRing26DCAddRate{};
  int32_t nArmRing26MCAddValueMaxLimit{}, nArmRing26MCAddValueRate{}, nArmRing26MCAddRate{};
  int32_t nArmRing26SCAddValueMaxLimit{}, nArmRing26SCAddValueRate{}, nArmRing26SCAddRate{};
  int32_t nRing22DCAddValueMaxLimit{}, nRing22DCAddValueRate{}, nRing22DCAddRate{};
  int32_t nRing22MCAddValueMaxLimit{}, nRing22MCAddValueRate{}, nRing22MCAddRate{};
  int32_t nRing22SCAddValueMaxLimit{}, nRing22SCAddValueRate{}, nRing22SCAddRate{};
  int32_t nRing23DCAddValueMaxLimit{}, nRing23DCAddValueRate{}, nRing23DCAddRate{};
  int32_t nRing23MCAddValueMaxLimit{}, nRing23MCAddValueRate{}, nRing23MCAddRate{};
  int32_t nRing23SCAddValueMaxLimit{}, nRing23SCAddValueRate{}, nRing23SCAddRate{};
  int32_t nHelMetDCAddValueMaxLimit{}, nHelMetDCAddValueRate{}, nHelMetDCAddRate{};
  int32_t nHelMetMCAddValueMaxLimit{}, nHelMetMCAddValueRate{}, nHelMetMCAddRate{};
  int32_t nHelMetSCAddValueMaxLimit{}, nHelMetSCAddValueRate{}, nHelMetSCAddRate{};
  int32_t nUnknowHelMetACAddRate{}, nUnknowHelMetACAddValueMaxLimit{};
  int32_t nUnknowHelMetMACAddRate{}, nUnknowHelMetMACAddValueMaxLimit{};
  int32_t nUnknowHelMetDCAddRate{}, nUnknowHelMetDCAddValueMaxLimit{};
  int32_t nUnknowHelMetMCAddRate{}, nUnknowHelMetMCAddValueMaxLimit{};
  int32_t nUnknowHelMetSCAddRate{}, nUnknowHelMetSCAddValueMaxLimit{};
  int32_t nUnknowNecklaceACAddRate{}, nUnknowNecklaceACAddValueMaxLimit{};
  int32_t nUnknowNecklaceMACAddRate{}, nUnknowNecklaceMACAddValueMaxLimit{};
  int32_t nUnknowNecklaceDCAddRate{}, nUnknowNecklaceDCAddValueMaxLimit{};
  int32_t nUnknowNecklaceMCAddRate{}, nUnknowNecklaceMCAddValueMaxLimit{};
  int32_t nUnknowNecklaceSCAddRate{}, nUnknowNecklaceSCAddValueMaxLimit{};
  int32_t nUnknowRingACAddRate{}, nUnknowRingACAddValueMaxLimit{};
  int32_t nUnknowRingMACAddRate{}, nUnknowRingMACAddValueMaxLimit{};
  int32_t nUnknowRingDCAddRate{}, nUnknowRingDCAddValueMaxLimit{};
  int32_t nUnknowRingMCAddRate{}, nUnknowRingMCAddValueMaxLimit{};
  int32_t nUnknowRingSCAddRate{}, nUnknowRingSCAddValueMaxLimit{};
  int32_t nMonOneDropGoldCount{};
  int32_t nMakeMineHitRate{}, nMakeMineRate{}, nStoneTypeRate{}, nStoneTypeRateMin{};
  int32_t nGoldStoneMin{}, nGoldStoneMax{}, nSilverStoneMin{}, nSilverStoneMax{}, nSteelStoneMin{}, nSteelStoneMax{},
      nBlackStoneMin{}, nBlackStoneMax{};
  int32_t nStoneMinDura{}, nStoneGeneralDuraRate{}, nStoneAddDuraRate{}, nStoneAddDuraMax{};
  bool boControlDropItem{}, boInSafeDisableDrop{};
  int32_t nCanDropGold{}, nCanDropPrice{}, nSuperRepairPriceRate{}, nRepairItemDecDura{};
  bool boAddUserItemNewValue{};
  int32_t nWeaponMakeUnLuckRate{}, nWeaponMakeLuckPoint1{}, nWeaponMakeLuckPoint2{}, nWeaponMakeLuckPoint3{},
      nWeaponMakeLuckPoint2Rate{}, nWeaponMakeLuckPoint3Rate{};
  bool boCheckUserItemPlace{};
  int32_t nSellOffRate{}, nSellOffCountLimit{}, nBigStorageLimitCount{};
  int32_t nOffLineMsgMaxLen{};  // bytes of the offline reply a player may set at a merchant
  bool boDropGoldToPlayBag{}, boChangeUseItemNameByPlayName{};
  std::string sChangeUseItemName;

  // Combat, PK and magic.
  int32_t nDecPkPointTime{}, nDecPkPointCount{}, nPKFlagTime{}, nKillHumanAddPKPoint{}, nKillHumanDecLuckPoint{},
      nDecLightItemDrugTime{};
  bool boPKProtect{};
  int32_t nPKProtectLevel{}, nRedPKProtectLevel{};
  bool boDieScatterBag{};
  int32_t nDieScatterBagRate{};
  bool boDieRedScatterBagAll{};
  int32_t nDieDropUseItemRate{}, nDieRedDropUseItemRate{};
  bool boDieDropGold{}, boKillByHumanDropUseItem{}, boKillByMonstDropUseItem{}, boKickExpireHuman{};
  int32_t nPKDieLostExpRate{}, nPKDieLostLevelRate{};
  uint8_t btPKFlagNameColor{}, btAllyAndGuildNameColor{}, btWarGuildNameColor{}, btInFreePKAreaNameColor{},
      btPKLevel1NameColor{}, btPKLevel2NameColor{};
  int32_t nHumanLevelDiffer{};
  bool boKillHumanWinLevel{};
  int32_t nKillHumanWinLevelPoint{};
  bool boKilledLostLevel{};
  int32_t nKilledLostLevelPoint{};
  bool boKillHumanWinExp{};
  int32_t nKillHumanWinExpPoint{};
  bool boKilledLostExp{};
  int32_t nKillHumanLostExpPoint{};
  int32_t nAttackPosionRate{}, nAttackPosionTime{}, nRevivalTime{};
  uint8_t btDeathColorEffect{};
  bool boParalyCanRun{}, boParalyCanWalk{}, boParalyCanHit{}, boParalyCanSpell{};
  int32_t nMonsterPowerRate{}, nItemsPowerRate{}, nItemsACPowerRate{};
  bool boAllowGuardAttack{};
  int32_t nWarrorAttackTime{}, nWizardAttackTime{}, nTaoistAttackTime{};
  int32_t nBoneFammCount{};
  TRecallMigic BoneFammArray[10];
  int32_t nDogzCount{};
  TRecallMigic DogzArray[10];
  bool boSpiritMutiny{};
  int32_t nSpiritMutinyTime{}, nSpiritPowerRate{};
  bool boMasterDieMutiny{};
  int32_t nMasterDieMutinyRate{};
  int32_t nMasterDieMutinyPower{};  // a multiplier
  int32_t nMasterDieMutinySpeed{};  // a divisor; loaded from the same key as the power
  bool boBBMonAutoChangeColor{};
  int32_t nBBMonAutoChangeColorTime{};
  int32_t nMagTurnUndeadLevel{}, nMagTammingLevel{}, nMagTammingTargetLevel{}, nMagTammingTargetHPRate{},
      nMagTammingCount{};
  int32_t nMabMabeHitRandRate{}, nMabMabeHitMinLvLimit{}, nMabMabeHitSucessRate{}, nMabMabeHitMabeTimeRate{};
  int32_t nMagicAttackRage{};
  int32_t nAmyOunsulPoint{};  // plug-ins are given its address
  bool boDisableInSafeZoneFireCross{}, boGroupMbAttackPlayObject{};
  int32_t nPosionDecHealthTime{}, nPosionDamagarmor{};
  bool boLimitSwordLong{};
  int32_t nSwordLongPowerRate{}, nFireBoomRage{}, nSnowWindRange{}, nElecBlizzardRange{};
  bool boPullPlayObject{};
  int32_t nMagicValidTimeRate{}, nMagicPowerRate{};
  bool boDamageMP{}, boGroupMbAttackSlave{};
  int32_t nMagicDedingUseTime{};
  bool boDedingAllowPK{};
  int32_t nCopyHumanBagCount{}, nAllowCopyHumanCount{};
  bool boAddMasterName{};
  std::string sCopyHumName;
  int32_t nCopyHumAddHPRate{}, nCopyHumAddMPRate{};
  std::string sCopyHumBagItems1, sCopyHumBagItems2, sCopyHumBagItems3;
  bool boAllowReCallMobOtherHum{}, boNeedLevelHighTarget{}, boPullCrossInSafeZone{};
  int32_t nFireDelayTimeRate{}, nFirePowerRate{};
  bool boChangeMapFireExtinguish{};
  int32_t nDidingPowerRate{};

  // Movement, speed control, logon and timers.
  bool boDiableHumanRun{}, boRunHuman{}, boRunMon{}, boRunNpc{}, boRunGuard{}, boWarDisableHumanRun{}, boGMRunAll{},
      boSafeAreaLimitedRun{};
  bool boUserMoveCanDupObj{}, boUserMoveCanOnItem{};
  int32_t nUserMoveTime{}, nStartPermission{};
  bool boOldClientShowHiLevel{}, boShowScriptActionMsg{};
  int32_t nRunSocketDieLoopLimit{};
  bool boThreadRun{};
  int32_t nSaveHumanRcdTime{}, nHumanFreeDelayTime{}, nMakeGhostTime{}, nClearDropOnFloorItemTime{},
      nFloorItemCanPickUpTime{};
  bool boPasswordLockSystem{}, boPasswordLockDealAction{}, boPasswordLockDropAction{}, boPasswordLockGetBackItemAction{},
      boPasswordLockHumanLogin{}, boPasswordLockWalkAction{}, boPasswordLockRunAction{}, boPasswordLockHitAction{},
      boPasswordLockSpellAction{}, boPasswordLockSendMsgAction{}, boPasswordLockUserItemAction{},
      boPasswordLockInObModeAction{}, boPasswordErrorKick{};
  int32_t nPasswordErrorCountLock{}, nSoftVersionDate{};
  bool boCanOldClientLogon{};
  uint8_t btItemSpeedTime{};
  int32_t nMaxHitMsgCount{}, nMaxSpellMsgCount{}, nMaxRunMsgCount{}, nMaxWalkMsgCount{}, nMaxTurnMsgCount{},
      nMaxSitDonwMsgCount{}, nMaxDigUpMsgCount{};
  bool boSpellSendUpdateMsg{}, boActionSendActionMsg{};
  int32_t nOverSpeedKickCount{}, nDropOverSpeed{};
  bool boKickOverSpeed{};
  uint8_t btSpeedControlMode{};
  int32_t nHitIntervalTime{}, nMagicHitIntervalTime{}, nRunIntervalTime{}, nWalkIntervalTime{}, nTurnIntervalTime{};
  bool boControlActionInterval{}, boControlWalkHit{}, boControlRunLongHit{}, boControlRunHit{}, boControlRunMagic{};
  int32_t nActionIntervalTime{}, nRunLongHitIntervalTime{}, nRunHitIntervalTime{}, nWalkHitIntervalTime{},
      nRunMagicIntervalTime{};
  bool boDisableStruck{}, boDisableSelfStruck{};
  int32_t nStruckTime{};
  bool boTestSpeedMode{};
  RelaxedAtomic<int32_t> nGetDBSockMsgTime;  // read by the database thread

  // Chat, messages and colours.
  bool boShutRedMsgShowGMName{}, boShowMakeItemMsg{}, boShowGuildName{}, boShowRankLevelName{}, boMonSayMsg{};
  int32_t nSayMsgMaxLen{}, nSayMsgTime{}, nSayMsgCount{}, nDisableSayMsgTime{}, nSayRedMsgMaxLen{}, nCanShoutMsgLevel{};
  int32_t nSendRefMsgRange{};
  uint8_t btHearMsgFColor{}, btHearMsgBColor{}, btWhisperMsgFColor{}, btWhisperMsgBColor{}, btGMWhisperMsgFColor{},
      btGMWhisperMsgBColor{}, btCryMsgFColor{}, btCryMsgBColor{}, btGreenMsgFColor{}, btGreenMsgBColor{}, btBlueMsgFColor{},
      btBlueMsgBColor{}, btRedMsgFColor{}, btRedMsgBColor{}, btGuildMsgFColor{}, btGuildMsgBColor{}, btGroupMsgFColor{},
      btGroupMsgBColor{}, btCustMsgFColor{}, btCustMsgBColor{};
  bool boSendCustemMsg{}, boSubkMasterSendMsg{};
  bool boShowExceptionMsg{}, boShowPreFixMsg{};
  // String.ini, section String: shown before a line of their kind when boShowPreFixMsg is on.
  std::string sLineNoticePreFix = StringIniDefault("LineNoticePreFix");
  std::string sSysMsgPreFix = StringIniDefault("SysMsgPreFix");
  std::string sGuildMsgPreFix = StringIniDefault("GuildMsgPreFix");
  std::string sGroupMsgPreFix = StringIniDefault("GroupMsgPreFix");
  std::string sHintMsgPreFix = StringIniDefault("HintMsgPreFix");
  std::string sGMRedMsgpreFix = StringIniDefault("GMRedMsgpreFix");
  std::string sMonSayMsgpreFix = StringIniDefault("MonSayMsgpreFix");
  std::string sCustMsgpreFix = StringIniDefault("CustMsgpreFix");
  std::string sCastleMsgpreFix = StringIniDefault("CastleMsgpreFix");
  bool boSendOnlineCount{};
  int32_t nSendOnlineCountRate{}, nSendOnlineTime{}, nConsoleShowUserCountTime{};
  int32_t nShowLineNoticeTime{}, nLineNoticeColor{};

  // Guilds, castles, groups and masters.
  int32_t nGroupMembersMax{};
  int32_t nBuildGuild{}, nMakeDurg{}, nGuildWarFee{}, nHireGuard{}, nHireArcher{}, nRepairDoor{}, nRepairWall{};
  int32_t nCastleMemberPriceRate{}, nCastleGoldMax{}, nCastleOneDayGold{};
  std::string sCastleName, sCastleHomeMap;
  int32_t nCastleHomeX{}, nCastleHomeY{}, nCastleWarRangeX{}, nCastleWarRangeY{}, nCastleTaxRate{};
  bool boCastleGetAllNpcTax{};
  int32_t nTryDealTime{}, nDealOKTime{};
  bool boCanNotGetBackDeal{}, boDisableDeal{};
  int32_t nMasterOKLevel{}, nMasterOKCreditPoint{}, nMasterOKBonusPoint{};
  int32_t nGuildRecallTime{}, nGroupRecallTime{};
  int32_t nGuildRankNameLen{}, nGuildNameLen{}, nGuildMemberMaxLimit{};
  int32_t nStartCastleWarDays{}, nStartCastlewarTime{}, nShowCastleWarEndMsgTime{}, nCastleWarTime{}, nGetCastleTime{},
      nGuildWarTime{};

  // Monsters, counters and script variables. The counters and variables are state that the
  // running server advances and writes back every 10 seconds.
  int32_t nItemNumber{}, nItemNumberEx{};
  int32_t nMonUpLvNeedKillBase{}, nMonUpLvRate{};
  int32_t MonUpLvNeedKillCount[8]{};
  uint8_t SlaveColor[9]{};
  int32_t nGenMonRate{}, nProcessMonRandRate{}, nProcessMonLimitCount{}, nProcessMonsterInterval{};
  int32_t nScriptGotoCountLimit{};
  int32_t nWinLottery1Min{}, nWinLottery1Max{}, nWinLottery2Min{}, nWinLottery2Max{}, nWinLottery3Min{}, nWinLottery3Max{},
      nWinLottery4Min{}, nWinLottery4Max{}, nWinLottery5Min{}, nWinLottery5Max{}, nWinLottery6Min{}, nWinLottery6Max{};
  int32_t nWinLotteryRate{};
  int32_t nWinLottery1Gold{}, nWinLottery2Gold{}, nWinLottery3Gold{}, nWinLottery4Gold{}, nWinLottery5Gold{},
      nWinLottery6Gold{};
  int32_t GlobalVal[100]{};        // the scripts' G0-G99, saved with the configuration
  std::string GlobalStrVal[100];   // A0-A99, saved likewise
  int32_t GlobalIntVal[100]{};     // I0-I99: kept for the server's run, never saved
  int32_t nWinLotteryCount{}, nNoWinLotteryCount{};
  int32_t nWinLotteryLevel1{}, nWinLotteryLevel2{}, nWinLotteryLevel3{}, nWinLotteryLevel4{}, nWinLotteryLevel5{},
      nWinLotteryLevel6{};
  int32_t nLimitMinOrderLevel{};

  // The cells a spitting attack reaches: by direction, then row (dy + 2, top to bottom), then
  // column (dx + 2, left to right). No key sets it.
  uint8_t SpitMap[8][5][5] = {
      {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // 0
      {{0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // 1
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // 2
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}},  // 3
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},  // 4
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}},  // 5
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // 6
      {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // 7
  };

  // The directions, added to the facing one (modulo 8), of the cells a half-moon strike and an
  // eight-direction sweep reach beside the one in front. No key sets them.
  uint8_t WideAttack[3] = {7, 1, 2};
  uint8_t CrsAttack[7] = {7, 1, 2, 3, 4, 5, 6};

  // Our own: the most cells a map file may ask for, so that a damaged header cannot make the
  // server allocate a grid of up to 65535 x 65535 cells.
  int32_t nMaxMapCells{};
  // Our own: seconds the close waits for the database server to take the last saves before it
  // writes each unsaved character to a recovery file.
  int32_t nDBCloseWaitTime{};
  // The client settings record a client of the newer kind gets (20002), as it stands before the
  // logon fills in the run-through flags, the death colour, the hit intervals, the item speed
  // and the paralysis rules. No key sets it.
  uint8_t btClientConf[24] = {1, 0, 0, 0, 0, 5, 0x4C, 0x04, 0x78, 0x05, 0xF4, 0x01,
                              25, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0};
  // Our own: an administrator line that names an address grants its level only to a session
  // from that address.
  bool boAdminCheckAddr{};
  // The four values the administration's thread view keeps, sent to a client as it enters
  // (1106), and the value sent beside a light notice (654). No key sets them.
  int32_t nServerConfigValues[4]{};
  int32_t nLightNoticeValue = 500;

  // The hero companion (sections HeroSetup and HeroNames). Keys that also exist for players
  // carry "Hero" in the field name.
  int32_t nStartLevel{}, nKillMonExpRate{};
  int32_t BagItemCount[4]{};
  int32_t nHeroWarrorAttackTime{}, nHeroWizardAttackTime{}, nHeroTaoistAttackTime{};
  bool boHeroKillByMonstDropUseItem{}, boHeroKillByHumanDropUseItem{}, boHeroDieScatterBag{}, boHeroDieRedScatterBagAll{};
  int32_t nHeroDieDropUseItemRate{}, nHeroDieRedDropUseItemRate{}, nHeroDieScatterBagRate{};
  int32_t nHeroAddHPRate{}, nHeroAddMPRate{};
  int32_t nMaxFirDragonPoint{}, nAddFirDragonPoint{}, nDecFirDragonPoint{};
  int32_t nHeroAttackRate{};
  std::string sHeroClothsMan, sHeroClothsWoman, sHeroWoodenSword, sHeroBasicDrug;

  // The edition whose built-in defaults the record was made with (the edition is set after the
  // process's static records exist; the first load brings the record in line).
  int nDefaultsEdition = 0;
};

extern TConfig Config;

// Settings outside the record, loaded by the same routine.
extern int32_t ServerIndex;  // 0: this server hosts the inter-server message service
extern int32_t HumLimit, MonLimit, ZenLimit, NpcLimit, SocLimit, DecLimit;  // world-pass budgets, ms
extern int32_t SocCheckTimeOut;
extern bool MinimizeOnStart;  // key Minimize
extern std::string DBName;
// The chat word filter; on from start-up until an in-game command turns it off. Not saved.
extern std::atomic<bool> FilterTextEnabled;

// Puts the record and the stand-alone settings back to their built-in defaults (tests, and
// start-up before the first load).
void ResetConfigToDefaults();
