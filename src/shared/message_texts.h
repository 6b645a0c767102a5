#pragma once
// The configurable message texts of String.ini, section String: the process-wide variables that
// showing code reads at the moment it shows a text. Each is typed by the way it is shown
// (message_text.h). The line prefixes of the same section are fields of the configuration record.
//
// Templates: the marriage and apprenticeship texts that hold tokens (%n the official who
// speaks, %s and %d the two characters, %m, %x and %y a map and a position), MyInfo (%name,
// %map, %x, %y, %level, %gold, %pk, %minhp, %maxhp, %minmp, %maxmp, %mindc, %maxdc, %minmc,
// %maxmc, %minsc, %maxsc, %logontime, %logonlong), SendOnlineCountMsg (%c) and the shown names
// (%ChrName, %GuildName and %Guildname, %DearName, %MasterName, %CastleName, %RankName, %s).
// Format texts: the others holding %d, %s or %g.
#include "shared/message_text.h"

struct TStringIniTexts {
  // Client version, admission and test mode.
  PlainText sClientSoftVersionError;
  PlainText sDownLoadNewClientSoft;
  PlainText sForceDisConnect;
  PlainText sClientSoftVersionTooOld;
  PlainText sDownLoadAndUseNewClient;
  PlainText sOnlineUserFull;
  PlainText sYouNowIsTryPlayMode;
  PlainText sNowIsFreePlayMode;

  // Attack modes and the greeting.
  PlainText sAttackModeOfAll;
  PlainText sAttackModeOfPeaceful;
  PlainText sAttackModeOfGroup;
  PlainText sAttackModeOfGuild;
  PlainText sAttackModeOfRedWhite;
  PlainText sStartChangeAttackModeHelp;
  PlainText sStartNoticeMsg;

  // Warrior skills, spirits, weapons and pets.
  PlainText sThrustingOn;
  PlainText sThrustingOff;
  PlainText sHalfMoonOn;
  PlainText sHalfMoonOff;
  PlainText sCrsHitOn;
  PlainText sCrsHitOff;
  PlainText sFireSpiritsSummoned;
  PlainText sFireSpiritsFail;
  PlainText sSpiritsGone;
  PlainText sMateDoTooweak;
  PlainText sTheWeaponBroke;
  PlainText sTheWeaponRefineSuccessfull;
  PlainText sYouPoisoned;
  PlainText sPetRest;
  PlainText sPetAttack;

  // Wearing and using items.
  PlainText sWearNotOfWoMan;
  PlainText sWearNotOfMan;
  PlainText sHandWeightNot;
  PlainText sWearWeightNot;
  PlainText sItemIsNotThisAccount;
  PlainText sItemIsNotThisIPaddr;
  PlainText sItemIsNotThisCharName;
  PlainText sLevelNot;
  PlainText sJobOrLevelNot;
  PlainText sJobOrDCNot;
  PlainText sJobOrMCNot;
  PlainText sJobOrSCNot;
  PlainText sDCNot;
  PlainText sMCNot;
  PlainText sSCNot;
  PlainText sCreditPointNot;
  PlainText sReNewLevelNot;
  PlainText sGuildNot;
  PlainText sGuildMasterNot;
  PlainText sSabukHumanNot;
  PlainText sSabukMasterManNot;
  PlainText sMemberNot;
  PlainText sMemberTypeNot;
  PlainText sCanottWearIt;
  PlainText sCanotUseDrugOnThisMap;

  // Administrator modes.
  PlainText sGameMasterMode;
  PlainText sReleaseGameMasterMode;
  PlainText sObserverMode;
  PlainText sReleaseObserverMode;
  PlainText sSupermanMode;
  PlainText sReleaseSupermanMode;
  PlainText sYouFoundNothing;

  // Storage password.
  PlainText sNoPasswordLockSystemMsg;
  PlainText sAlreadySetPassword;
  PlainText sReSetPassword;
  PlainText sPasswordOverLong;
  PlainText sReSetPasswordOK;
  PlainText sReSetPasswordNotMatch;
  PlainText sPleaseInputUnLockPassword;
  PlainText sStorageUnLockOK;
  PlainText sStorageAlreadyUnLock;
  PlainText sStorageNoPassword;
  PlainText sUnLockPasswordFail;
  PlainText sLockStorageSuccess;
  PlainText sStoragePasswordClearMsg;
  PlainText sPleaseUnloadStoragePasswordMsg;
  PlainText sStorageAlreadyLock;
  PlainText sStoragePasswordLocked;
  PlainText sStorageSetPassword;
  PlainText sPleaseInputOldPassword;
  PlainText sPasswordIsClearMsg;
  PlainText sNoPasswordSet;
  PlainText sOldPasswordIncorrect;
  PlainText sStorageIsLocked;

  // Trading.
  PlainText sPleaseTryDealLaterMsg;
  PlainText sDealItemsDenyGetBackMsg;
  PlainText sDisableDealItemsMsg;
  PlainText sCanotTryDealMsg;
  PlainText sDealActionCancelMsg;
  PlainText sPoseDisableDealMsg;
  PlainText sDealSuccessMsg;
  PlainText sDealOKTooFast;
  PlainText sYourBagSizeTooSmall;
  PlainText sDealHumanBagSizeTooSmall;
  PlainText sYourGoldLargeThenLimit;
  PlainText sDealHumanGoldLargeThenLimit;
  PlainText sYouDealOKMsg;
  PlainText sPoseDealOKMsg;
  PlainText sKickClientUserMsg;

  // Password protection reminders.
  PlainText sActionIsLockedMsg;
  FormatText sPasswordNotSetMsg;
  FormatText sNotPasswordProtectMode;

  // Dropping and using.
  PlainText sCanotDropGoldMsg;
  PlainText sCanotDropInSafeZoneMsg;
  PlainText sCanotDropItemMsg;
  PlainText sCanotUseItemMsg;

  // Marriage.
  TemplateText sStartMarryManMsg;
  TemplateText sStartMarryWoManMsg;
  TemplateText sStartMarryManAskQuestionMsg;
  TemplateText sStartMarryWoManAskQuestionMsg;
  TemplateText sMarryManAnswerQuestionMsg;
  TemplateText sMarryManAskQuestionMsg;
  TemplateText sMarryWoManAnswerQuestionMsg;
  TemplateText sMarryWoManGetMarryMsg;
  TemplateText sMarryWoManDenyMsg;
  TemplateText sMarryWoManCancelMsg;
  TemplateText sForceUnMarryManLoginMsg;
  TemplateText sForceUnMarryWoManLoginMsg;
  TemplateText sManLoginDearOnlineSelfMsg;
  TemplateText sManLoginDearOnlineDearMsg;
  TemplateText sWoManLoginDearOnlineSelfMsg;
  TemplateText sWoManLoginDearOnlineDearMsg;
  PlainText sManLoginDearNotOnlineMsg;
  PlainText sWoManLoginDearNotOnlineMsg;
  TemplateText sManLongOutDearOnlineMsg;
  TemplateText sWoManLongOutDearOnlineMsg;
  PlainText sYouAreNotMarryedMsg;
  PlainText sYourWifeNotOnlineMsg;
  PlainText sYourHusbandNotOnlineMsg;
  PlainText sYourWifeNowLocateMsg;
  PlainText sYourHusbandSearchLocateMsg;
  PlainText sYourHusbandNowLocateMsg;
  PlainText sYourWifeSearchLocateMsg;

  // Master and apprentice.
  PlainText sFUnMasterLoginMsg;
  TemplateText sUnMasterListLoginMsg;
  TemplateText sMasterListOnlineSelfMsg;
  TemplateText sMasterListOnlineMasterMsg;
  TemplateText sMasterOnlineSelfMsg;
  TemplateText sMasterOnlineMasterListMsg;
  TemplateText sMasterLongOutMasterListOnlineMsg;
  TemplateText sMasterListLongOutMasterOnlineMsg;
  PlainText sMasterListNotOnlineMsg;
  PlainText sMasterNotOnlineMsg;
  PlainText sYouAreNotMasterMsg;
  PlainText sYourMasterNotOnlineMsg;
  PlainText sYourMasterListNotOnlineMsg;
  PlainText sYourMasterNowLocateMsg;
  PlainText sYourMasterListSearchLocateMsg;
  PlainText sYourMasterListNowLocateMsg;
  PlainText sYourMasterSearchLocateMsg;
  TemplateText sYourMasterListUnMasterOKMsg;
  PlainText sYouAreUnMasterOKMsg;
  PlainText sUnMasterLoginMsg;
  TemplateText sNPCSayUnMasterOKMsg;
  TemplateText sNPCSayForceUnMasterMsg;

  // Character information and sundry notices.
  TemplateText sMyInfo;
  PlainText sOpenedDealMsg;
  PlainText sSendCustMsgCanNotUseNowMsg;
  PlainText sSubkMasterMsgCanNotUseNowMsg;
  TemplateText sSendOnlineCountMsg;
  PlainText sWeaponRepairSuccess;
  FormatText sDefenceUpTime;
  FormatText sMagDefenceUpTime;
  PlainText sWinLottery1Msg;
  PlainText sWinLottery2Msg;
  PlainText sWinLottery3Msg;
  PlainText sWinLottery4Msg;
  PlainText sWinLottery5Msg;
  PlainText sWinLottery6Msg;
  PlainText sNotWinLotteryMsg;
  PlainText sWeaptonMakeLuck;
  PlainText sWeaptonNotMakeLuck;
  PlainText sTheWeaponIsCursed;
  PlainText sCanotTakeOffItem;
  FormatText sJoinGroupMsg;
  PlainText sTryModeCanotUseStorage;
  PlainText sCanotGetItemsMsg;

  // Switches.
  PlainText sEnableDearRecall;
  PlainText sDisableDearRecall;
  PlainText sEnableMasterRecall;
  PlainText sDisableMasterRecall;
  PlainText sNowCurrDateTime;
  PlainText sEnableAllowRebirth;
  PlainText sDisableAllowRebirth;
  PlainText sEnableHearWhisper;
  PlainText sDisableHearWhisper;
  PlainText sEnableShoutMsg;
  PlainText sDisableShoutMsg;
  PlainText sEnableDealMsg;
  PlainText sDisableDealMsg;
  PlainText sEnableGuildChat;
  PlainText sDisableGuildChat;
  PlainText sEnableJoinGuild;
  PlainText sDisableJoinGuild;
  PlainText sEnableAuthAllyGuild;
  PlainText sDisableAuthAllyGuild;
  PlainText sEnableGroupRecall;
  PlainText sDisableGroupRecall;
  PlainText sEnableGuildRecall;
  PlainText sDisableGuildRecall;

  // Passwords, maps, logon denial and whispers.
  PlainText sPleaseInputPassword;
  FormatText sTheMapDisableMove;
  FormatText sTheMapNotFound;
  PlainText sYourIPaddrDenyLogon;
  PlainText sYourAccountDenyLogon;
  PlainText sYourCharNameDenyLogon;
  PlainText sCanotPickUpItem;
  PlainText sCanotSendmsg;
  PlainText sUserDenyWhisperMsg;
  PlainText sUserNotOnLine;
  PlainText sRevivalRecoverMsg;
  PlainText sClientVersionTooOld;

  // Shown names.
  TemplateText sCastleGuildName;
  TemplateText sNoCastleGuildName;
  TemplateText sWarrReNewName;
  TemplateText sWizardReNewName;
  TemplateText sTaosReNewName;
  TemplateText sRankLevelName;
  TemplateText sManDearName;
  TemplateText sWoManDearName;
  TemplateText sMasterName;
  TemplateText sNoMasterName;
  TemplateText sHumanShowName;

  // Changes made by scripts and commands.
  FormatText sChangePermissionMsg;
  FormatText sChangeKillMonExpRateMsg;
  FormatText sChangePowerRateMsg;
  FormatText sChangeMemberLevelMsg;
  FormatText sChangeMemberTypeMsg;
  FormatText sScriptChangeHumanHPMsg;
  FormatText sScriptChangeHumanMPMsg;

  // Chat.
  FormatText sYouCanotDisableSayMsg;
  FormatText sOnlineCountMsg;
  FormatText sTotalOnlineCountMsg;
  FormatText sYouNeedLevelSendMsg;
  PlainText sThisMapDisableSendCyCyMsg;
  FormatText sYouCanSendCyCyLaterMsg;
  PlainText sYouIsDisableSendMsg;

  // Player killing.
  PlainText sYouMurderedMsg;
  FormatText sYouKilledByMsg;
  PlainText sYouProtectedByLawOfDefense;
};

extern TStringIniTexts StringIniTexts;
