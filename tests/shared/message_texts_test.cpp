// The message texts of String.ini, section String. The expected fresh section is written out
// by hand from the text lists, independently of the text table.
#include "shared/message_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "config_fixture.h"
#include "ini_sections.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_load.h"
#include "shared/message_text_keys.h"

namespace {

// UTF-8, as a person reads the file; texts with leading or trailing blanks are written quoted.
const std::vector<std::string> kStringSection = {
    // Client version, admission and test mode.
    "ClientSoftVersionError=游戏版本错误！！！",
    "DownLoadNewClientSoft=请到网站上下载最新版本游戏客户端软件。",
    "ForceDisConnect=连接被强行中断！！！",
    "ClientSoftVersionTooOld=您现在使用的客户端软件版本太老了，大量的游戏效果新将无法使用。",
    "DownLoadAndUseNewClient=为了更好的进行游戏，请下载最新的客户端软件！！！",
    "OnlineUserFull=可允许的玩家数量已满",
    "YouNowIsTryPlayMode=你现在处于测试中，你可以在七级以前使用，但是会限制你的一些功能.",
    "NowIsFreePlayMode=当前服务器运行于测试模式.",
    // Attack modes and the greeting.
    "AttackModeOfAll=[攻击模式: 全体攻击]",
    "AttackModeOfPeaceful=[攻击模式: 和平攻击]",
    "AttackModeOfGroup=[攻击模式: 编组攻击]",
    "AttackModeOfGuild=[攻击模式: 行会攻击]",
    "AttackModeOfRedWhite=[攻击模式: 红名攻击]",
    "StartChangeAttackModeHelp=使用组合快捷键 CTRL-H 更改攻击模式...",
    "StartNoticeMsg=欢迎进入本服务器进行游戏...",
    // Warrior skills, spirits, weapons and pets.
    "ThrustingOn=启用刺杀剑法",
    "ThrustingOff=关闭刺杀剑法",
    "HalfMoonOn=开启半月弯刀",
    "HalfMoonOff=关闭半月弯刀",
    "CrsHitOn=开启光风斩",
    "CrsHitOff=关闭光风斩",
    "FireSpiritsSummoned=召唤烈火精灵成功...",
    "FireSpiritsFail=召唤烈火精灵失败",
    "SpiritsGone=召唤烈火结束！！！",
    "MateDoTooweak=冲撞力不够！！！",
    "TheWeaponBroke=武器破碎！！！",
    "TheWeaponRefineSuccessfull=升级成功！！！",
    "YouPoisoned=中毒了！！！",
    "PetRest=下属：休息",
    "PetAttack=下属：攻击",
    // Wearing and using items.
    "WearNotOfWoMan=非女性用品！！！",
    "WearNotOfMan=非男性用品！！！",
    "HandWeightNot=腕力不够！！！",
    "WearWeightNot=负重力不够！！！",
    "ItemIsNotThisAccount=此物品不为此帐号所有！！！",
    "ItemIsNotThisIPaddr=此物品不为此IP所有！！！",
    "ItemIsNotThisCharName=此物品不为你所有！！！",
    "LevelNot=等级不够！！！",
    "JobOrLevelNot=职业不对或等级不够！！！",
    "JobOrDCNot=职业不对或攻击力不够！！！",
    "JobOrMCNot=职业不对或魔法力不够！！！",
    "JobOrSCNot=职业不对或道术不够！！！",
    "DCNot=攻击力不够！！！",
    "MCNot=魔法力不够！！！",
    "SCNot=道术不够！！！",
    "CreditPointNot=声望点不够！！！",
    "ReNewLevelNot=转生等级不够！！！",
    "GuildNot=加入了行会才可以使用此物品！！！",
    "GuildMasterNot=行会掌门才可以使用此物品！！！",
    "SabukHumanNot=沙城成员才可以使用此物品！！！",
    "SabukMasterManNot=沙城城主才可以使用此物品！！！",
    "MemberNot=会员才可以使用此物品！！！",
    "MemberTypeNot=指定类型的会员可以使用此物品！！！",
    "CanottWearIt=此物品不适使用！！！",
    "CanotUseDrugOnThisMap=此地图不允许使用任何药品！！！",
    // Administrator modes.
    "GameMasterMode=已进入管理员模式",
    "ReleaseGameMasterMode=已退出管理员模式",
    "ObserverMode=已进入隐身模式",
    "ReleaseObserverMode=已退出隐身模式",
    "SupermanMode=已进入无敌模式",
    "ReleaseSupermanMode=已退出无敌模式",
    "YouFoundNothing=未获取任何物品！！！",
    // Line prefixes.
    "LineNoticePreFix=〖公告〗",
    "SysMsgPreFix=〖系统〗",
    "GuildMsgPreFix=〖行会〗",
    "GroupMsgPreFix=〖组队〗",
    "HintMsgPreFix=〖提示〗",
    "GMRedMsgpreFix=〖ＧＭ〗",
    "MonSayMsgpreFix=〖怪物〗",
    "CustMsgpreFix=〖祝福〗",
    "CastleMsgpreFix=〖城主〗",
    // Storage password.
    "NoPasswordLockSystemMsg=游戏密码保护系统还没有启用！！！",
    "AlreadySetPassword=仓库早已设置了一个密码，如需要修改密码请使用修改密码命令！！！",
    "ReSetPassword=请重复输入一次仓库密码：",
    "PasswordOverLong=输入的密码长度不正确！！！，密码长度必须在 4 - 7 的范围内，请重新设置密码。",
    "ReSetPasswordOK=密码设置成功！！，仓库已经自动上锁，请记好您的仓库密码，在取仓库时需要使用此密码开锁。",
    "ReSetPasswordNotMatch=二次输入的密码不一致，请重新设置密码！！！",
    "PleaseInputUnLockPassword=请输入仓库密码：",
    "StorageUnLockOK=密码输入成功！！！，仓库已经开锁。",
    "StorageAlreadyUnLock=仓库早已解锁！！！",
    "StorageNoPassword=仓库还没设置密码！！！",
    "UnLockPasswordFail=密码输入错误！！！，请检查好再输入。",
    "LockStorageSuccess=仓库加锁成功。",
    "StoragePasswordClearMsg=仓库密码已清除！！！",
    "PleaseUnloadStoragePasswordMsg=请先解锁密码再使用此命令清除密码！！！",
    "StorageAlreadyLock=仓库早已加锁了！！！",
    "StoragePasswordLocked=由于密码输入错误超过三次，仓库密码已被锁定！！！",
    "StorageSetPassword=\"请输入一个长度为 4 - 7 位的仓库密码: \"",
    "PleaseInputOldPassword=\"请输入原仓库密码: \"",
    "PasswordIsClearMsg=密码已清除。",
    "NoPasswordSet=仓库还没设置密码，请用设置密码命令设置仓库密码！！！",
    "OldPasswordIncorrect=输入的原仓库密码不正确！！！",
    "StorageIsLocked=仓库已被加锁，请先输入仓库正确的开锁密码，再取物品！！！",
    // Trading.
    "PleaseTryDealLaterMsg=请稍候再交易！！！",
    "DealItemsDenyGetBackMsg=交易的金币或物品不可以取回，要取回请取消再重新交易！！！",
    "DisableDealItemsMsg=交易功能暂时关闭！！！",
    "CanotTryDealMsg=当前无法进行此操作！！！",
    "DealActionCancelMsg=交易取消！！！",
    "PoseDisableDealMsg=对方禁止进入交易",
    "DealSuccessMsg=交易成功...",
    "DealOKTooFast=过早按了成交按钮。",
    "YourBagSizeTooSmall=你的背包空间不够，无法装下对方交易给你的物品！！！",
    "DealHumanBagSizeTooSmall=交易对方的背包空间不够，无法装下对方交易给你的物品！！！",
    "YourGoldLargeThenLimit=你的所带的金币太多，无法装下对方交易给你的金币！！！",
    "DealHumanGoldLargeThenLimit=交易对方的所带的金币太多，无法装下对方交易给你的金币！！！",
    "YouDealOKMsg=你已经确认交易了。",
    "PoseDealOKMsg=对方已经确认交易了。",
    "KickClientUserMsg=请不要使用非法外挂软件！！！",
    // Password protection reminders.
    "ActionIsLockedMsg=你当前已启用密码保护系统，请先输入正确的密码，才可以正常游戏！！！",
    "PasswordNotSetMsg=对不起，没有设置仓库密码此功能无法使用，设置仓库密码请输入指令 @%s",
    "NotPasswordProtectMode=你正处于非保护模式，如想你的装备更加安全，请输入指令 @%s",
    // Dropping and using.
    "CanotDropGoldMsg=太少的金币不允许扔在地上！！！",
    "CanotDropInSafeZoneMsg=安全区不允许扔东西在地上！！！",
    "CanotDropItemMsg=当前无法进行此操作！！！",
    "CanotUseItemMsg=当前无法进行此操作！！！",
    // Marriage.
    "StartMarryManMsg=[%n]: %s 与 %d 的婚礼现在开始...",
    "StartMarryWoManMsg=[%n]: %d 与 %s 的婚礼现在开始...",
    "StartMarryManAskQuestionMsg=[%n]: %s 你愿意娶 %d 小姐为妻，并照顾她一生一世吗？",
    "StartMarryWoManAskQuestionMsg=[%n]: %d 你愿意娶 %s 小姐为妻，并照顾她一生一世吗？",
    "MarryManAnswerQuestionMsg=[%s]: 我愿意！！！，%d 小姐我会尽我一生的时间来照顾您，让您过上快乐美满的日子的。",
    "MarryManAskQuestionMsg=[%n]: %d 你愿意嫁给 %s 先生为妻，并照顾他一生一世吗？",
    "MarryWoManAnswerQuestionMsg=[%s]: 我愿意！！！，%d 先生我愿意让你来照顾我，保护我。",
    "MarryWoManGetMarryMsg=[%n]: 我宣布 %d 先生与 %s 小姐正式成为合法夫妻。",
    "MarryWoManDenyMsg=[%s]: %d 你这个好色之徒，谁会愿意嫁给你呀！！！，癞蛤蟆想吃天鹅肉。",
    "MarryWoManCancelMsg=[%n]: 真是可惜，二个人这个时候才翻脸，你们培养好感情后再来找我吧！！！",
    "ForceUnMarryManLoginMsg=你的老婆%d已经强行与你脱离了夫妻关系了！！！",
    "ForceUnMarryWoManLoginMsg=你的老公%d已经强行与你脱离了夫妻关系了！！！",
    "ManLoginDearOnlineSelfMsg=你的老婆%d当前位于%m(%x:%y)。",
    "ManLoginDearOnlineDearMsg=你的老公%s在:%m(%x:%y)上线了！！！。",
    "WoManLoginDearOnlineSelfMsg=你的老公当前位于%m(%x:%y)。",
    "WoManLoginDearOnlineDearMsg=你的老婆%s在:%m(%x:%y) 上线了！！！。",
    "ManLoginDearNotOnlineMsg=你的老婆现在不在线！！！",
    "WoManLoginDearNotOnlineMsg=你的老公现在不在线！！！",
    "ManLongOutDearOnlineMsg=你的老公在:%m(%x:%y)下线了！！！。",
    "WoManLongOutDearOnlineMsg=你的老婆在:%m(%x:%y)下线了！！！。",
    "YouAreNotMarryedMsg=你都没结婚查什么？",
    "YourWifeNotOnlineMsg=你的老婆还没有上线！！！",
    "YourHusbandNotOnlineMsg=你的老公还没有上线！！！",
    "YourWifeNowLocateMsg=你的老婆现在位于:",
    "YourHusbandSearchLocateMsg=你的老公正在找你，他现在位于:",
    "YourHusbandNowLocateMsg=你的老公现在位于:",
    "YourWifeSearchLocateMsg=你的老婆正在找你，他现在位于:",
    // Master and apprentice.
    "FUnMasterLoginMsg=你的一个徒弟已经背判师门了！！！",
    "UnMasterListLoginMsg=你的师父%d已经将你逐出师门了！！！",
    "MasterListOnlineSelfMsg=你的师父%d当前位于%m(%x:%y)。",
    "MasterListOnlineMasterMsg=你的徒弟%s在:%m(%x:%y)上线了！！！。",
    "MasterOnlineSelfMsg=你的徒弟当前位于%m(%x:%y)。",
    "MasterOnlineMasterListMsg=你的师父%s在:%m(%x:%y) 上线了！！！。",
    "MasterLongOutMasterListOnlineMsg=你的师父在:%m(%x:%y)下线了！！！。",
    "MasterListLongOutMasterOnlineMsg=你的徒弟%s在:%m(%x:%y)下线了！！！。",
    "MasterListNotOnlineMsg=你的师父现不在线！！！",
    "MasterNotOnlineMsg=你的徒弟现不在线！！！",
    "YouAreNotMasterMsg=你都没师徒关系查什么？",
    "YourMasterNotOnlineMsg=你的师父还没有上线！！！",
    "YourMasterListNotOnlineMsg=你的徒弟还没有上线！！！",
    "YourMasterNowLocateMsg=你的师父现在位于:",
    "YourMasterListSearchLocateMsg=你的徒弟正在找你，他现在位于:",
    "YourMasterListNowLocateMsg=你的徒弟现在位于:",
    "YourMasterSearchLocateMsg=你的师父正在找你，他现在位于:",
    "YourMasterListUnMasterOKMsg=你的徒弟%d已经圆满出师了！！！",
    "YouAreUnMasterOKMsg=你已经出师了！！！",
    "UnMasterLoginMsg=你的一个徒弟已经圆满出师了！！！",
    "NPCSayUnMasterOKMsg=[%n]: 我宣布%d与%s正式脱离师徒关系。",
    "NPCSayForceUnMasterMsg=[%n]: 我宣布%s与%d已经正式脱离师徒关系！！！",
    // Character information and sundry notices.
    "MyInfo=『人物名称』:%name 『当前位置』:%map(%x:%y)\\『当前等级』:%level 『金 币 数』:%gold 『PK 点 数』:%pk\\『生 命 值』:%minhp/%maxhp 『魔 法 值』:%minmp/%maxmp\\『攻 击 力』:%mindc/%maxdc『魔 法 力』:%minmc/%maxmc『道 术 力』:%minsc/%maxsc\\『登录时间』:%logontime 『在线时长』:%logonlong 分钟",
    "OpenedDealMsg=开始交易。",
    "SendCustMsgCanNotUseNowMsg=祝福语功能还没有开放！！！",
    "SubkMasterMsgCanNotUseNowMsg=城主发信息功能还没有开放！！！",
    "SendOnlineCountMsg=当前在线人数: %c",
    "WeaponRepairSuccess=武器修复成功...",
    "DefenceUpTime=防御力增加%d秒",
    "MagDefenceUpTime=魔法防御力增加%d秒",
    "WinLottery1Msg=祝贺您，中了一等奖。",
    "WinLottery2Msg=祝贺您，中了二等奖。",
    "WinLottery3Msg=祝贺您，中了三等奖。",
    "WinLottery4Msg=祝贺您，中了四等奖。",
    "WinLottery5Msg=祝贺您，中了五等奖。",
    "WinLottery6Msg=祝贺您，中了六等奖。",
    "NotWinLotteryMsg=等下次机会吧！！！",
    "WeaptonMakeLuck=武器被加幸运了...",
    "WeaptonNotMakeLuck=无效！！！",
    "TheWeaponIsCursed=你的武器被诅咒了！！！",
    "CanotTakeOffItem=无法取下物品！！！",
    "JoinGroupMsg=%s 已加入小组.",
    "TryModeCanotUseStorage=试玩模式不可以使用仓库功能！！！",
    "CanotGetItemsMsg=无法携带更多的东西！！！",
    // Switches.
    "EnableDearRecall=允许夫妻传送！！！",
    "DisableDearRecall=禁止夫妻传送！！！",
    "EnableMasterRecall=允许师徒传送！！！",
    "DisableMasterRecall=禁止师徒传送！！！",
    "NowCurrDateTime=\"当前日期时间: \"",
    "EnableAllowRebirth=[允许复活]",
    "DisableAllowRebirth=[禁止复活]",
    "EnableHearWhisper=[允许私聊]",
    "DisableHearWhisper=[禁止私聊]",
    "EnableShoutMsg=[允许群聊]",
    "DisableShoutMsg=[禁止群聊]",
    "EnableDealMsg=[允许交易]",
    "DisableDealMsg=[禁止交易]",
    "EnableGuildChat=[允许行会聊天]",
    "DisableGuildChat=[禁止行会聊天]",
    "EnableJoinGuild=[允许加入行会]",
    "DisableJoinGuild=[禁止加入行会]",
    "EnableAuthAllyGuild=[允许行会联盟]",
    "DisableAuthAllyGuild=[禁止行会联盟]",
    "EnableGroupRecall=[允许天地合一]",
    "DisableGroupRecall=[禁止天地合一]",
    "EnableGuildRecall=[允许行会合一]",
    "DisableGuildRecall=[禁止行会合一]",
    // Passwords, maps, logon denial and whispers.
    "PleaseInputPassword=请输入密码:",
    "TheMapDisableMove=地图%s(%s)不允许传送！！！",
    "TheMapNotFound=%s 此地图号不存在！！！",
    "YourIPaddrDenyLogon=你当前登录的IP地址已被禁止登录了！！！",
    "YourAccountDenyLogon=你当前登录的帐号已被禁止登录了！！！",
    "YourCharNameDenyLogon=你当前登录的人物已被禁止登录了！！！",
    "CanotPickUpItem=在一定时间以内无法捡起此物品！！！",
    "CanotSendmsg=无法发送信息.",
    "UserDenyWhisperMsg=\" 拒绝私聊！！！\"",
    "UserNotOnLine=\"  没有在线！！！\"",
    "RevivalRecoverMsg=复活戒指生效，体力恢复.",
    "ClientVersionTooOld=由于您使用的客户端版本太老了，无法正确显示人物信息！！！",
    // Shown names.
    "CastleGuildName=(%CastleName)%Guildname[%RankName]",
    "NoCastleGuildName=%GuildName[%RankName]",
    "WarrReNewName=%ChrName\\*<圣>*",
    "WizardReNewName=%ChrName\\*<神>*",
    "TaosReNewName=%ChrName\\*<尊>*",
    "RankLevelName=%s\\平民",
    "ManDearName=%s的老公",
    "WoManDearName=%s的老婆",
    "MasterName=%s的师父",
    "NoMasterName=%s的徒弟",
    "HumanShowName=%ChrName\\%GuildName\\%DearName\\%MasterName",
    // Changes made by scripts and commands.
    "ChangePermissionMsg=当前权限等级为:%d",
    "ChangeKillMonExpRateMsg=经验倍数:%g 时长%d秒",
    "ChangePowerRateMsg=攻击力倍数:%g 时长%d秒",
    "ChangeMemberLevelMsg=当前会员等级为:%d",
    "ChangeMemberTypeMsg=当前会员类型为:%d",
    "ScriptChangeHumanHPMsg=当前HP值为:%d",
    "ScriptChangeHumanMPMsg=当前MP值为:%d",
    // Chat.
    "YouCanotDisableSayMsg=[由于你重复发相同的内容，%d分钟内你将被禁止发言...]",
    "OnlineCountMsg=在线数: %d",
    "TotalOnlineCountMsg=总在线数: %d",
    "YouNeedLevelSendMsg=你的等级要在%d级以上才能用此功能！！！",
    "ThisMapDisableSendCyCyMsg=本地图不允许喊话！！！",
    "YouCanSendCyCyLaterMsg=%d秒后才可以再发文字！！！",
    "YouIsDisableSendMsg=禁止聊天！！！",
    // Player killing.
    "YouMurderedMsg=你犯了谋杀罪！！！",
    "YouKilledByMsg=你被%s杀害了！！！",
    "YouProtectedByLawOfDefense=[你受到正当规则保护。]",
};

// Cuts at the first equals sign, so a later one would stay part of the text. An entry without one
// is returned whole, because substr then runs to the end.
std::string key_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Adds a shorthand for the one section these tests look at. Loading, the work directory and the
// section reader are inherited. The texts themselves live in globals, StringIniTexts and partly
// Config, which LoadConfig fills from String.ini.
class MessageTexts : public ConfigFixture {
protected:
  // This overload hides the inherited one with three arguments, hence the qualified call, without
  // which the name would refer to this function. The optional keeps a key that is absent apart
  // from one whose value is empty.
  static std::optional<std::string> in_file(const std::string& key) {
    return ConfigFixture::in_file("String.ini", "String", key);
  }
};

}  // namespace

TEST_F(MessageTexts, AFreshStartWritesEveryTextInReadingOrder) {
  // No String.ini has been written in this test, so the load finds no texts and has to write each
  // of them from its built-in wording.
  LoadConfig();
  // Sections and entries are kept in file order, which is what this test is about; a lookup by key
  // would not notice a wrong order.
  const std::vector<Section> sections = read_sections("String.ini");
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections[0].name, "String");  // read before the Guild and Server sections
  // Guards the handwritten list itself. A line lost or doubled there is reported as a wrong count
  // and not as a confusing difference further down.
  ASSERT_EQ(kStringSection.size(), 249u);
  const Entries& actual = sections[0].entries;
  // The loop runs to the longer of the two lists, with <end> standing in where one has run out. If
  // the file had 248 entries, the step with i = 248 would compare <end> with the last text. It
  // stops at the first difference, since one missing entry would shift all that follow. File
  // entries are converted because the file is in GBK and the list in UTF-8.
  for (size_t i = 0; i < std::max(actual.size(), kStringSection.size()); ++i)
    ASSERT_EQ(i < actual.size() ? to_utf8(actual[i]) : "<end>", i < kStringSection.size() ? kStringSection[i] : "<end>")
        << "entry " << i;
}

// Covers the three ways into the table: by key, by default wording and through the variables. Each
// key of the handwritten list must have a row, and the row must spell the key in the same way.
TEST_F(MessageTexts, EveryTextIsReachableByItsKey) {
  for (const std::string& entry : kStringSection) {
    const TStringIniKey* k = FindStringIniKey(key_of(entry));
    // A fatal check, because the next line reads through the pointer.
    ASSERT_NE(k, nullptr) << entry;
    EXPECT_EQ(k->row.key, key_of(entry));
  }
  // Keys are found without regard to case, as is usual for ini files. Comparing pointers shows
  // that both spellings lead to the same row.
  EXPECT_EQ(FindStringIniKey("usernotonline"), FindStringIniKey("UserNotOnLine"));
  EXPECT_EQ(FindStringIniKey("NoSuchText"), nullptr);
  // An unknown key gives a null pointer in the search but an exception here: asking for the
  // default of a key that does not exist is a mistake in the calling code, not in the file.
  EXPECT_THROW(StringIniDefault("NoSuchText"), std::logic_error);
  // The variables hold their wording from the start, blanks included.
  EXPECT_EQ(StringIniTexts.sUserNotOnLine.text(), "  没有在线！！！"_gbk);
  // The blank in front belongs to the text. In the file it is protected by quotes, which are not
  // part of the variable.
  EXPECT_EQ(StringIniTexts.sUserDenyWhisperMsg.text(), " 拒绝私聊！！！"_gbk);
  EXPECT_EQ(StringIniTexts.sNowCurrDateTime.text(), "当前日期时间: "_gbk);
  // The line prefixes are stored in Config and not in StringIniTexts, so both places have to be
  // looked at.
  EXPECT_EQ(Config.sGMRedMsgpreFix, "〖ＧＭ〗"_gbk);
  EXPECT_EQ(Config.sCastleMsgpreFix, "〖城主〗"_gbk);
}

// Each text is used in one of three ways. A template has its tokens replaced by name, in whatever
// order the text has them, a format text takes its arguments in sequence, and a plain text is
// shown as it is. The letters alone do not decide this: %d and %s occur in templates too, where
// they are tokens for names.
TEST_F(MessageTexts, TheTemplatesAndTheFormatTextsAreTheOnesTheListsName) {
  // Templates: the marriage and apprenticeship texts with tokens, the information and
  // online-count templates and the shown names. Format texts: every other text with %d, %s, %g.
  const std::set<std::string> templates = {
      "StartMarryManMsg", "StartMarryWoManMsg", "StartMarryManAskQuestionMsg", "StartMarryWoManAskQuestionMsg",
      "MarryManAnswerQuestionMsg", "MarryManAskQuestionMsg", "MarryWoManAnswerQuestionMsg", "MarryWoManGetMarryMsg",
      "MarryWoManDenyMsg", "MarryWoManCancelMsg", "ForceUnMarryManLoginMsg", "ForceUnMarryWoManLoginMsg",
      "ManLoginDearOnlineSelfMsg", "ManLoginDearOnlineDearMsg", "WoManLoginDearOnlineSelfMsg",
      "WoManLoginDearOnlineDearMsg", "ManLongOutDearOnlineMsg", "WoManLongOutDearOnlineMsg", "UnMasterListLoginMsg",
      "MasterListOnlineSelfMsg", "MasterListOnlineMasterMsg", "MasterOnlineSelfMsg", "MasterOnlineMasterListMsg",
      "MasterLongOutMasterListOnlineMsg", "MasterListLongOutMasterOnlineMsg", "YourMasterListUnMasterOKMsg",
      "NPCSayUnMasterOKMsg", "NPCSayForceUnMasterMsg", "MyInfo", "SendOnlineCountMsg", "CastleGuildName",
      "NoCastleGuildName", "WarrReNewName", "WizardReNewName", "TaosReNewName", "RankLevelName", "ManDearName",
      "WoManDearName", "MasterName", "NoMasterName", "HumanShowName"};
  // These take numbers or strings by position, for example TheMapDisableMove with two %s in a row,
  // which a replacement by name could not tell apart.
  const std::set<std::string> formats = {
      "PasswordNotSetMsg", "NotPasswordProtectMode", "DefenceUpTime", "MagDefenceUpTime", "JoinGroupMsg",
      "TheMapDisableMove", "TheMapNotFound", "ChangePermissionMsg", "ChangeKillMonExpRateMsg", "ChangePowerRateMsg",
      "ChangeMemberLevelMsg", "ChangeMemberTypeMsg", "ScriptChangeHumanHPMsg", "ScriptChangeHumanMPMsg",
      "YouCanotDisableSayMsg", "OnlineCountMsg", "TotalOnlineCountMsg", "YouNeedLevelSendMsg",
      "YouCanSendCyCyLaterMsg", "YouKilledByMsg"};
  // The loop goes over the table and not over the two sets, so a key in neither set must be Plain.
  // A new text with tokens therefore fails here until it is added to the right set.
  for (const TStringIniKey& k : StringIniKeys()) {
    // The sets have no key in common, so the order of the two lookups does not matter.
    const TextUse expected = templates.count(k.row.key)  ? TextUse::Template
                             : formats.count(k.row.key) ? TextUse::Format
                                                         : TextUse::Plain;
    EXPECT_EQ(k.use, expected) << k.row.key;
  }
  // The variables' types say the same, so showing code cannot pick the wrong filler.
  static_assert(std::is_same_v<decltype(StringIniTexts.sStartMarryManMsg), TemplateText>);
  // These are checked when the test is compiled. They take samples of each kind, since the
  // variables cannot be looped over by type as the table's rows can.
  static_assert(std::is_same_v<decltype(StringIniTexts.sHumanShowName), TemplateText>);
  static_assert(std::is_same_v<decltype(StringIniTexts.sChangeKillMonExpRateMsg), FormatText>);
  static_assert(std::is_same_v<decltype(StringIniTexts.sYouKilledByMsg), FormatText>);
  // The text ends in a colon and has no token, so it is plain.
  static_assert(std::is_same_v<decltype(StringIniTexts.sYourWifeNowLocateMsg), PlainText>);
}

TEST_F(MessageTexts, AnEmptyTextIsRewrittenWithTheCurrentOne) {
  // The keys exist but have no value, which is different from missing keys. An empty value counts
  // as not set, so a text cannot be switched off by emptying it.
  dir_.write("String.ini", "[String]\r\nThrustingOn=\r\nCrsHitOn=\r\nSysMsgPreFix=\r\n");
  // Must come before the load. It makes the wording in memory differ from the built-in one, so the
  // file shows which of the two is used as the replacement.
  StringIniTexts.sThrustingOn.set_wording("On!");
  LoadConfig();
  // The changed wording goes into the file, not the built-in default, and the variable keeps it
  // too.
  EXPECT_EQ(in_file("ThrustingOn"), "On!");
  EXPECT_EQ(StringIniTexts.sThrustingOn.text(), "On!");
  // This text was not changed in memory, so its current wording is still the built-in one.
  EXPECT_EQ(in_file("CrsHitOn"), "开启光风斩"_gbk);
  // The same rule holds for a prefix that is stored in Config.
  EXPECT_EQ(in_file("SysMsgPreFix"), "〖系统〗"_gbk);
}

TEST_F(MessageTexts, ARewordedTextIsShownInItsNewWordingAfterAReload) {
  // The first load fills the file and the variables with the built-in texts, so the second one has
  // to replace a wording already in use.
  LoadConfig();
  StringIni.WriteString("String", "YouKilledByMsg", "Slain by %s");
  StringIni.WriteString("String", "HintMsgPreFix", "[Hint]");
  LoadConfig();
  EXPECT_EQ(StringIniTexts.sYouKilledByMsg.format("Bob"), "Slain by Bob");
  EXPECT_EQ(Config.sHintMsgPreFix, "[Hint]");
  // Everything else kept its wording.
  EXPECT_EQ(StringIniTexts.sYouMurderedMsg.text(), "你犯了谋杀罪！！！"_gbk);
}

TEST_F(MessageTexts, BlanksAtEitherEndSurviveASaveAndAReload) {
  // Writes the texts to the file, with quotes around those that begin or end with a blank.
  LoadConfig();
  // What the file holds is read back with its blanks.
  for (PlainText* t : {&StringIniTexts.sUserNotOnLine, &StringIniTexts.sUserDenyWhisperMsg,
                       &StringIniTexts.sStorageSetPassword, &StringIniTexts.sPleaseInputOldPassword,
                       &StringIniTexts.sNowCurrDateTime})
    t->set_wording("changed");
  // All five variables now say changed, so their old wording can only come back from the file.
  // Without this step a load that read nothing would pass as well.
  LoadConfig();
  // Two blanks in front. Dropping the quotes when the file is written, or trimming after they are
  // removed, would lose them.
  EXPECT_EQ(StringIniTexts.sUserNotOnLine.text(), "  没有在线！！！"_gbk);
  EXPECT_EQ(StringIniTexts.sUserDenyWhisperMsg.text(), " 拒绝私聊！！！"_gbk);
  // Here the blank is at the end, after the colon, where the password prompt expects it.
  EXPECT_EQ(StringIniTexts.sStorageSetPassword.text(), "请输入一个长度为 4 - 7 位的仓库密码: "_gbk);
  EXPECT_EQ(StringIniTexts.sPleaseInputOldPassword.text(), "请输入原仓库密码: "_gbk);
  EXPECT_EQ(StringIniTexts.sNowCurrDateTime.text(), "当前日期时间: "_gbk);
  // A dialog's save of a text with blanks, read back by the next load.
  StringIni.WriteString("String", "UserNotOnLine", "  gone  ");
  // The value was handed to WriteString without quotes, so keeping the two blanks on each side is
  // the job of writing and reading and not of the caller.
  LoadConfig();
  EXPECT_EQ(StringIniTexts.sUserNotOnLine.text(), "  gone  ");
}

// Calls the reader directly, without LoadConfig. Each call has its own default, so the result and
// the file show which call produced a value.
TEST_F(MessageTexts, ReadStringIniKeyWritesItsDefaultForAnEmptyKey) {
  dir_.write("String.ini", "[String]\r\nEmpty=\r\nFull=value\r\n");
  // A missing key returns the default and also adds it to the file, which is how a fresh file gets
  // its entries.
  EXPECT_EQ(ReadStringIniKey("String", "Missing", "def"), "def");
  EXPECT_EQ(in_file("Missing"), "def");
  // An existing key with an empty value is treated like a missing one: def2 is returned and fills
  // the empty entry.
  EXPECT_EQ(ReadStringIniKey("String", "Empty", "def2"), "def2");
  EXPECT_EQ(in_file("Empty"), "def2");
  // A value that is present wins, and the file is not touched, so def3 appears nowhere.
  EXPECT_EQ(ReadStringIniKey("String", "Full", "def3"), "value");
  EXPECT_EQ(in_file("Full"), "value");
}

// The texts can be edited by whoever runs the server, so they may hold more specifiers than the
// code has arguments for. With plain printf that would read arguments that do not exist, and %n
// would even write through one.
TEST_F(MessageTexts, ConfiguredSpecifiersNeverReadBeyondTheArguments) {
  dir_.write("String.ini", "[String]\r\nJoinGroupMsg=%s%s%s%n joined\r\nMyInfo=%name %name %d\r\n");
  LoadConfig();
  // One argument fills the first %s. The two others and the %n have nothing to take and stay in
  // the text as they were typed.
  EXPECT_EQ(StringIniTexts.sJoinGroupMsg.format("Ann"), "Ann%s%s%n joined");
  // Both places of %name are filled. The %d brought in by the value is not looked at again, the %d
  // of the template stays because no such token was given, and the unused %map does no harm.
  EXPECT_EQ(StringIniTexts.sMyInfo.fill({{"%name", "A%d"}, {"%map", "0"}}), "A%d A%d %d");
}

TEST_F(MessageTexts, TheBuiltInTemplatesFillEachTokenOnce) {
  // The values look like tokens on purpose. Replacing one token after the other over the whole
  // text would turn A%d into AB%s as soon as %d had its turn. The expected result needs a single
  // pass in which inserted text is left alone.
  EXPECT_EQ(StringIniTexts.sStartMarryManMsg.fill({{"%n", "月老"_gbk}, {"%s", "A%d"}, {"%d", "B%s"}}),
            "[月老]: A%d 与 B%s 的婚礼现在开始..."_gbk);
  // Both spellings of the guild token are passed because the built-in texts use both: %Guildname
  // here and %GuildName in NoCastleGuildName. The rank's value is its own token and has to appear
  // once, without being replaced again.
  EXPECT_EQ(StringIniTexts.sCastleGuildName.fill({{"%CastleName", "Sabuk"},
                                                  {"%GuildName", "G"},
                                                  {"%Guildname", "G"},
                                                  {"%RankName", "%RankName"}}),
            "(Sabuk)G[%RankName]");
  // The tokens may stand directly beside other characters, as in %m(%x:%y), which becomes
  // 3(10:20).
  EXPECT_EQ(StringIniTexts.sManLoginDearOnlineSelfMsg.fill({{"%d", "Eve"}, {"%m", "3"}, {"%x", "10"}, {"%y", "20"}}),
            "你的老婆Eve当前位于3(10:20)。"_gbk);
  // The arguments follow the order of the specifiers, so the rate comes before the seconds. %g
  // prints 1.5 without trailing zeros.
  EXPECT_EQ(StringIniTexts.sChangeKillMonExpRateMsg.format(1.5, 60), "经验倍数:1.5 时长60秒"_gbk);
  // Two equal specifiers take the arguments in turn, the map number first and its name second.
  EXPECT_EQ(StringIniTexts.sTheMapDisableMove.format("3", "盟重省"_gbk), "地图3(盟重省)不允许传送！！！"_gbk);
}
