/*
 * Builds the table that ties each key of String.ini to the variable holding its text, the way that
 * text is shown and its built-in wording, and offers the lookups, loading and resetting that work
 * from that table. Builder makes one row at a time, and build_table lists the rows once, on the
 * first call of StringIniKeys. A row holds no text of its own apart from the default: it carries
 * an accessor that leads to a member of StringIniTexts or, for the line prefixes, of the
 * configuration record. LoadStringIni and ResetStringIniTexts walk the same rows and write through
 * those accessors. The built-in texts are put in place during static initialization, so that a
 * load starts from filled variables.
 */
#include "shared/message_texts.h"

#include <stdexcept>

#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_rules.h"
#include "shared/config_values.h"
#include "shared/message_text_keys.h"

// Must stay above g_text_defaults at the end: objects of one source file are initialized from top
// to bottom, and that initializer writes into this one.
TStringIniTexts StringIniTexts;

// The friend that MessageText names. It has to stand outside the unnamed namespace, because the
// friend declaration means a type of the global namespace; moved inside, it would be a different
// type without access to text_.
struct MessageTextAccess {
  // Works for all three uses, unlike text(), format() and fill(), which each exist for one. The
  // pointer leads to the string object itself, so it stays good when the wording is replaced, for
  // as long as the MessageText lives.
  template <TextUse U>
  static std::string* storage(MessageText<U>& t) {
    return &t.text_;
  }
};

namespace {

// Appends rows to a vector it does not own; the vector must outlive the builder. Both kinds of row
// end in add, and differ in where their accessor points and in the in_record flag.
class Builder {
public:
  explicit Builder(std::vector<TStringIniKey>& rows) : rows_(rows) {}

  // U is deduced from the member's own type, so the use stored in the row cannot disagree with how
  // code may show the text. Changing a member from PlainText to FormatText, for example, changes
  // its row without an edit in the table.
  template <TextUse U>
  void text(const char* key, MessageText<U> TStringIniTexts::*m, const std::string& def) {
    // The member pointer is captured by value because the accessor outlives this call. It ignores
    // its TConfig argument and goes to the global StringIniTexts, which is why false is passed for
    // in_record.
    add(key, U, def, [m](TConfig&) -> void* { return MessageTextAccess::storage(StringIniTexts.*m); }, false);
  }
  // A prefix is a bare std::string of the record and has no MessageText type to take a use from,
  // so the use is fixed as Plain.
  void prefix(const char* key, std::string TConfig::*m, const std::string& def) {
    // Resolved against whichever TConfig the caller hands in, not against a fixed object. The true
    // marks the row as part of the record, the mark by which ResetStringIniTexts leaves it alone.
    add(key, TextUse::Plain, def, [m](TConfig& c) -> void* { return &(c.*m); }, true);
  }

private:
  // The accessor gives a void*, so the type is lost here and the field's Text tag has to vouch for
  // it: what it points to must be a std::string. Both callers keep to that, one through
  // MessageTextAccess, the other through a std::string member of TConfig.
  void add(const char* key, TextUse use, const std::string& def, std::function<void*(TConfig&)> at, bool in_record) {
    TStringIniKey k;
    k.row.file = ConfigFile::String;
    k.row.section = "String";
    k.row.key = key;
    k.row.kind = KeyKind::Text;
    // The accessor was taken by value and is moved on, so it is copied no more than needed; it
    // must not be used after this line.
    k.row.field = ConfigField(ConfigField::Type::Text, in_record, std::move(at));
    // A copy kept apart from the variable. Loading overwrites the variable, and this copy is what
    // a reset or StringIniDefault can still fall back on.
    k.row.text_default = def;
    k.use = use;
    rows_.push_back(std::move(k));
  }
  // A reference, so the rows land directly in build_table's local vector.
  std::vector<TStringIniKey>& rows_;
};

// To add a text, add a member to TStringIniTexts and one row here; loading, lookup and reset then
// cover it without further code. The order of the rows is the order in which LoadStringIni handles
// the keys. Keys must differ by more than the case of their letters, since a lookup stops at the
// first match.
std::vector<TStringIniKey> build_table() {
  std::vector<TStringIniKey> rows;
  // 240 message texts and nine prefixes. The number is a capacity and not a limit: a further row
  // would still be stored, at the price of one reallocation.
  rows.reserve(249);
  Builder t(rows);
  // Client version, admission and test mode.
  t.text("ClientSoftVersionError", &TStringIniTexts::sClientSoftVersionError, "游戏版本错误！！！"_gbk);
  t.text("DownLoadNewClientSoft", &TStringIniTexts::sDownLoadNewClientSoft, "请到网站上下载最新版本游戏客户端软件。"_gbk);
  t.text("ForceDisConnect", &TStringIniTexts::sForceDisConnect, "连接被强行中断！！！"_gbk);
  t.text("ClientSoftVersionTooOld", &TStringIniTexts::sClientSoftVersionTooOld, "您现在使用的客户端软件版本太老了，大量的游戏效果新将无法使用。"_gbk);
  t.text("DownLoadAndUseNewClient", &TStringIniTexts::sDownLoadAndUseNewClient, "为了更好的进行游戏，请下载最新的客户端软件！！！"_gbk);
  t.text("OnlineUserFull", &TStringIniTexts::sOnlineUserFull, "可允许的玩家数量已满"_gbk);
  // The level named here is wording and nothing more; no row of the table carries a rule, so
  // editing a text never changes what the server allows.
  t.text("YouNowIsTryPlayMode", &TStringIniTexts::sYouNowIsTryPlayMode, "你现在处于测试中，你可以在七级以前使用，但是会限制你的一些功能."_gbk);
  t.text("NowIsFreePlayMode", &TStringIniTexts::sNowIsFreePlayMode, "当前服务器运行于测试模式."_gbk);

  // Attack modes and the greeting.
  t.text("AttackModeOfAll", &TStringIniTexts::sAttackModeOfAll, "[攻击模式: 全体攻击]"_gbk);
  t.text("AttackModeOfPeaceful", &TStringIniTexts::sAttackModeOfPeaceful, "[攻击模式: 和平攻击]"_gbk);
  t.text("AttackModeOfGroup", &TStringIniTexts::sAttackModeOfGroup, "[攻击模式: 编组攻击]"_gbk);
  t.text("AttackModeOfGuild", &TStringIniTexts::sAttackModeOfGuild, "[攻击模式: 行会攻击]"_gbk);
  t.text("AttackModeOfRedWhite", &TStringIniTexts::sAttackModeOfRedWhite, "[攻击模式: 红名攻击]"_gbk);
  t.text("StartChangeAttackModeHelp", &TStringIniTexts::sStartChangeAttackModeHelp, "使用组合快捷键 CTRL-H 更改攻击模式..."_gbk);
  t.text("StartNoticeMsg", &TStringIniTexts::sStartNoticeMsg, "欢迎进入本服务器进行游戏..."_gbk);

  // Warrior skills, spirits, weapons and pets.
  t.text("ThrustingOn", &TStringIniTexts::sThrustingOn, "启用刺杀剑法"_gbk);
  t.text("ThrustingOff", &TStringIniTexts::sThrustingOff, "关闭刺杀剑法"_gbk);
  t.text("HalfMoonOn", &TStringIniTexts::sHalfMoonOn, "开启半月弯刀"_gbk);
  t.text("HalfMoonOff", &TStringIniTexts::sHalfMoonOff, "关闭半月弯刀"_gbk);
  t.text("CrsHitOn", &TStringIniTexts::sCrsHitOn, "开启光风斩"_gbk);
  t.text("CrsHitOff", &TStringIniTexts::sCrsHitOff, "关闭光风斩"_gbk);
  t.text("FireSpiritsSummoned", &TStringIniTexts::sFireSpiritsSummoned, "召唤烈火精灵成功..."_gbk);
  t.text("FireSpiritsFail", &TStringIniTexts::sFireSpiritsFail, "召唤烈火精灵失败"_gbk);
  t.text("SpiritsGone", &TStringIniTexts::sSpiritsGone, "召唤烈火结束！！！"_gbk);
  t.text("MateDoTooweak", &TStringIniTexts::sMateDoTooweak, "冲撞力不够！！！"_gbk);
  t.text("TheWeaponBroke", &TStringIniTexts::sTheWeaponBroke, "武器破碎！！！"_gbk);
  t.text("TheWeaponRefineSuccessfull", &TStringIniTexts::sTheWeaponRefineSuccessfull, "升级成功！！！"_gbk);
  t.text("YouPoisoned", &TStringIniTexts::sYouPoisoned, "中毒了！！！"_gbk);
  t.text("PetRest", &TStringIniTexts::sPetRest, "下属：休息"_gbk);
  t.text("PetAttack", &TStringIniTexts::sPetAttack, "下属：攻击"_gbk);

  // Wearing and using items.
  t.text("WearNotOfWoMan", &TStringIniTexts::sWearNotOfWoMan, "非女性用品！！！"_gbk);
  t.text("WearNotOfMan", &TStringIniTexts::sWearNotOfMan, "非男性用品！！！"_gbk);
  t.text("HandWeightNot", &TStringIniTexts::sHandWeightNot, "腕力不够！！！"_gbk);
  t.text("WearWeightNot", &TStringIniTexts::sWearWeightNot, "负重力不够！！！"_gbk);
  t.text("ItemIsNotThisAccount", &TStringIniTexts::sItemIsNotThisAccount, "此物品不为此帐号所有！！！"_gbk);
  t.text("ItemIsNotThisIPaddr", &TStringIniTexts::sItemIsNotThisIPaddr, "此物品不为此IP所有！！！"_gbk);
  t.text("ItemIsNotThisCharName", &TStringIniTexts::sItemIsNotThisCharName, "此物品不为你所有！！！"_gbk);
  t.text("LevelNot", &TStringIniTexts::sLevelNot, "等级不够！！！"_gbk);
  t.text("JobOrLevelNot", &TStringIniTexts::sJobOrLevelNot, "职业不对或等级不够！！！"_gbk);
  t.text("JobOrDCNot", &TStringIniTexts::sJobOrDCNot, "职业不对或攻击力不够！！！"_gbk);
  t.text("JobOrMCNot", &TStringIniTexts::sJobOrMCNot, "职业不对或魔法力不够！！！"_gbk);
  t.text("JobOrSCNot", &TStringIniTexts::sJobOrSCNot, "职业不对或道术不够！！！"_gbk);
  t.text("DCNot", &TStringIniTexts::sDCNot, "攻击力不够！！！"_gbk);
  t.text("MCNot", &TStringIniTexts::sMCNot, "魔法力不够！！！"_gbk);
  t.text("SCNot", &TStringIniTexts::sSCNot, "道术不够！！！"_gbk);
  t.text("CreditPointNot", &TStringIniTexts::sCreditPointNot, "声望点不够！！！"_gbk);
  t.text("ReNewLevelNot", &TStringIniTexts::sReNewLevelNot, "转生等级不够！！！"_gbk);
  t.text("GuildNot", &TStringIniTexts::sGuildNot, "加入了行会才可以使用此物品！！！"_gbk);
  t.text("GuildMasterNot", &TStringIniTexts::sGuildMasterNot, "行会掌门才可以使用此物品！！！"_gbk);
  t.text("SabukHumanNot", &TStringIniTexts::sSabukHumanNot, "沙城成员才可以使用此物品！！！"_gbk);
  t.text("SabukMasterManNot", &TStringIniTexts::sSabukMasterManNot, "沙城城主才可以使用此物品！！！"_gbk);
  t.text("MemberNot", &TStringIniTexts::sMemberNot, "会员才可以使用此物品！！！"_gbk);
  t.text("MemberTypeNot", &TStringIniTexts::sMemberTypeNot, "指定类型的会员可以使用此物品！！！"_gbk);
  t.text("CanottWearIt", &TStringIniTexts::sCanottWearIt, "此物品不适使用！！！"_gbk);
  t.text("CanotUseDrugOnThisMap", &TStringIniTexts::sCanotUseDrugOnThisMap, "此地图不允许使用任何药品！！！"_gbk);

  // Administrator modes.
  t.text("GameMasterMode", &TStringIniTexts::sGameMasterMode, "已进入管理员模式"_gbk);
  t.text("ReleaseGameMasterMode", &TStringIniTexts::sReleaseGameMasterMode, "已退出管理员模式"_gbk);
  t.text("ObserverMode", &TStringIniTexts::sObserverMode, "已进入隐身模式"_gbk);
  t.text("ReleaseObserverMode", &TStringIniTexts::sReleaseObserverMode, "已退出隐身模式"_gbk);
  t.text("SupermanMode", &TStringIniTexts::sSupermanMode, "已进入无敌模式"_gbk);
  t.text("ReleaseSupermanMode", &TStringIniTexts::sReleaseSupermanMode, "已退出无敌模式"_gbk);
  t.text("YouFoundNothing", &TStringIniTexts::sYouFoundNothing, "未获取任何物品！！！"_gbk);

  // Line prefixes.
  t.prefix("LineNoticePreFix", &TConfig::sLineNoticePreFix, "〖公告〗"_gbk);
  // The nine prefix rows go into the configuration record. They are loaded and looked up like the
  // others, but a reset passes over them. Each default is two characters between brackets, four
  // double-byte characters or 8 bytes in GBK.
  t.prefix("SysMsgPreFix", &TConfig::sSysMsgPreFix, "〖系统〗"_gbk);
  t.prefix("GuildMsgPreFix", &TConfig::sGuildMsgPreFix, "〖行会〗"_gbk);
  t.prefix("GroupMsgPreFix", &TConfig::sGroupMsgPreFix, "〖组队〗"_gbk);
  t.prefix("HintMsgPreFix", &TConfig::sHintMsgPreFix, "〖提示〗"_gbk);
  // The letters are full-width forms, which keeps this prefix as long as its neighbours: two bytes
  // a letter instead of one.
  t.prefix("GMRedMsgpreFix", &TConfig::sGMRedMsgpreFix, "〖ＧＭ〗"_gbk);
  t.prefix("MonSayMsgpreFix", &TConfig::sMonSayMsgpreFix, "〖怪物〗"_gbk);
  t.prefix("CustMsgpreFix", &TConfig::sCustMsgpreFix, "〖祝福〗"_gbk);
  t.prefix("CastleMsgpreFix", &TConfig::sCastleMsgpreFix, "〖城主〗"_gbk);

  // Storage password.
  t.text("NoPasswordLockSystemMsg", &TStringIniTexts::sNoPasswordLockSystemMsg, "游戏密码保护系统还没有启用！！！"_gbk);
  t.text("AlreadySetPassword", &TStringIniTexts::sAlreadySetPassword, "仓库早已设置了一个密码，如需要修改密码请使用修改密码命令！！！"_gbk);
  t.text("ReSetPassword", &TStringIniTexts::sReSetPassword, "请重复输入一次仓库密码："_gbk);
  // The range 4 - 7 is spelled out here and again in StorageSetPassword. Both are prose, so a
  // change of the permitted length means changing both texts along with the check itself.
  t.text("PasswordOverLong", &TStringIniTexts::sPasswordOverLong, "输入的密码长度不正确！！！，密码长度必须在 4 - 7 的范围内，请重新设置密码。"_gbk);
  t.text("ReSetPasswordOK", &TStringIniTexts::sReSetPasswordOK, "密码设置成功！！，仓库已经自动上锁，请记好您的仓库密码，在取仓库时需要使用此密码开锁。"_gbk);
  t.text("ReSetPasswordNotMatch", &TStringIniTexts::sReSetPasswordNotMatch, "二次输入的密码不一致，请重新设置密码！！！"_gbk);
  t.text("PleaseInputUnLockPassword", &TStringIniTexts::sPleaseInputUnLockPassword, "请输入仓库密码："_gbk);
  t.text("StorageUnLockOK", &TStringIniTexts::sStorageUnLockOK, "密码输入成功！！！，仓库已经开锁。"_gbk);
  t.text("StorageAlreadyUnLock", &TStringIniTexts::sStorageAlreadyUnLock, "仓库早已解锁！！！"_gbk);
  t.text("StorageNoPassword", &TStringIniTexts::sStorageNoPassword, "仓库还没设置密码！！！"_gbk);
  t.text("UnLockPasswordFail", &TStringIniTexts::sUnLockPasswordFail, "密码输入错误！！！，请检查好再输入。"_gbk);
  t.text("LockStorageSuccess", &TStringIniTexts::sLockStorageSuccess, "仓库加锁成功。"_gbk);
  t.text("StoragePasswordClearMsg", &TStringIniTexts::sStoragePasswordClearMsg, "仓库密码已清除！！！"_gbk);
  t.text("PleaseUnloadStoragePasswordMsg", &TStringIniTexts::sPleaseUnloadStoragePasswordMsg, "请先解锁密码再使用此命令清除密码！！！"_gbk);
  t.text("StorageAlreadyLock", &TStringIniTexts::sStorageAlreadyLock, "仓库早已加锁了！！！"_gbk);
  // The number of wrong attempts is likewise part of the sentence and is not filled in.
  t.text("StoragePasswordLocked", &TStringIniTexts::sStoragePasswordLocked, "由于密码输入错误超过三次，仓库密码已被锁定！！！"_gbk);
  t.text("StorageSetPassword", &TStringIniTexts::sStorageSetPassword, "请输入一个长度为 4 - 7 位的仓库密码: "_gbk);
  t.text("PleaseInputOldPassword", &TStringIniTexts::sPleaseInputOldPassword, "请输入原仓库密码: "_gbk);
  t.text("PasswordIsClearMsg", &TStringIniTexts::sPasswordIsClearMsg, "密码已清除。"_gbk);
  t.text("NoPasswordSet", &TStringIniTexts::sNoPasswordSet, "仓库还没设置密码，请用设置密码命令设置仓库密码！！！"_gbk);
  t.text("OldPasswordIncorrect", &TStringIniTexts::sOldPasswordIncorrect, "输入的原仓库密码不正确！！！"_gbk);
  t.text("StorageIsLocked", &TStringIniTexts::sStorageIsLocked, "仓库已被加锁，请先输入仓库正确的开锁密码，再取物品！！！"_gbk);

  // Trading.
  t.text("PleaseTryDealLaterMsg", &TStringIniTexts::sPleaseTryDealLaterMsg, "请稍候再交易！！！"_gbk);
  t.text("DealItemsDenyGetBackMsg", &TStringIniTexts::sDealItemsDenyGetBackMsg, "交易的金币或物品不可以取回，要取回请取消再重新交易！！！"_gbk);
  t.text("DisableDealItemsMsg", &TStringIniTexts::sDisableDealItemsMsg, "交易功能暂时关闭！！！"_gbk);
  t.text("CanotTryDealMsg", &TStringIniTexts::sCanotTryDealMsg, "当前无法进行此操作！！！"_gbk);
  t.text("DealActionCancelMsg", &TStringIniTexts::sDealActionCancelMsg, "交易取消！！！"_gbk);
  t.text("PoseDisableDealMsg", &TStringIniTexts::sPoseDisableDealMsg, "对方禁止进入交易"_gbk);
  t.text("DealSuccessMsg", &TStringIniTexts::sDealSuccessMsg, "交易成功..."_gbk);
  t.text("DealOKTooFast", &TStringIniTexts::sDealOKTooFast, "过早按了成交按钮。"_gbk);
  t.text("YourBagSizeTooSmall", &TStringIniTexts::sYourBagSizeTooSmall, "你的背包空间不够，无法装下对方交易给你的物品！！！"_gbk);
  t.text("DealHumanBagSizeTooSmall", &TStringIniTexts::sDealHumanBagSizeTooSmall, "交易对方的背包空间不够，无法装下对方交易给你的物品！！！"_gbk);
  t.text("YourGoldLargeThenLimit", &TStringIniTexts::sYourGoldLargeThenLimit, "你的所带的金币太多，无法装下对方交易给你的金币！！！"_gbk);
  t.text("DealHumanGoldLargeThenLimit", &TStringIniTexts::sDealHumanGoldLargeThenLimit, "交易对方的所带的金币太多，无法装下对方交易给你的金币！！！"_gbk);
  t.text("YouDealOKMsg", &TStringIniTexts::sYouDealOKMsg, "你已经确认交易了。"_gbk);
  t.text("PoseDealOKMsg", &TStringIniTexts::sPoseDealOKMsg, "对方已经确认交易了。"_gbk);
  t.text("KickClientUserMsg", &TStringIniTexts::sKickClientUserMsg, "请不要使用非法外挂软件！！！"_gbk);

  // Password protection reminders.
  t.text("ActionIsLockedMsg", &TStringIniTexts::sActionIsLockedMsg, "你当前已启用密码保护系统，请先输入正确的密码，才可以正常游戏！！！"_gbk);
  // The %s follows an @ and stands for the name of the command the player should type, so the text
  // keeps fitting when a command goes by another name. The next row works the same way.
  t.text("PasswordNotSetMsg", &TStringIniTexts::sPasswordNotSetMsg, "对不起，没有设置仓库密码此功能无法使用，设置仓库密码请输入指令 @%s"_gbk);
  t.text("NotPasswordProtectMode", &TStringIniTexts::sNotPasswordProtectMode, "你正处于非保护模式，如想你的装备更加安全，请输入指令 @%s"_gbk);

  // Dropping and using.
  t.text("CanotDropGoldMsg", &TStringIniTexts::sCanotDropGoldMsg, "太少的金币不允许扔在地上！！！"_gbk);
  t.text("CanotDropInSafeZoneMsg", &TStringIniTexts::sCanotDropInSafeZoneMsg, "安全区不允许扔东西在地上！！！"_gbk);
  // This text, the next one and CanotTryDealMsg begin with the same wording but have separate keys
  // and variables, so an administrator can reword one without touching the other two.
  t.text("CanotDropItemMsg", &TStringIniTexts::sCanotDropItemMsg, "当前无法进行此操作！！！"_gbk);
  t.text("CanotUseItemMsg", &TStringIniTexts::sCanotUseItemMsg, "当前无法进行此操作！！！"_gbk);

  // Marriage.
  t.text("StartMarryManMsg", &TStringIniTexts::sStartMarryManMsg, "[%n]: %s 与 %d 的婚礼现在开始..."_gbk);
  // In this group %s and %d are names of tokens and not a string and a number: both stand for
  // persons. The row above puts %s first and this one %d, so the order of the two follows the
  // wording.
  t.text("StartMarryWoManMsg", &TStringIniTexts::sStartMarryWoManMsg, "[%n]: %d 与 %s 的婚礼现在开始..."_gbk);
  t.text("StartMarryManAskQuestionMsg", &TStringIniTexts::sStartMarryManAskQuestionMsg, "[%n]: %s 你愿意娶 %d 小姐为妻，并照顾她一生一世吗？"_gbk);
  // The two tokens trade places between the paired texts. In StartMarryManAskQuestionMsg %s is the
  // groom and %d the bride; here %d is asked whether he will marry Miss %s, so %s is the bride.
  // The answers keep to this: the speaker in brackets is %s, the man in MarryManAnswerQuestionMsg
  // and the woman in MarryWoManAnswerQuestionMsg.
  t.text("StartMarryWoManAskQuestionMsg", &TStringIniTexts::sStartMarryWoManAskQuestionMsg, "[%n]: %d 你愿意娶 %s 小姐为妻，并照顾她一生一世吗？"_gbk);
  t.text("MarryManAnswerQuestionMsg", &TStringIniTexts::sMarryManAnswerQuestionMsg, "[%s]: 我愿意！！！，%d 小姐我会尽我一生的时间来照顾您，让您过上快乐美满的日子的。"_gbk);
  t.text("MarryManAskQuestionMsg", &TStringIniTexts::sMarryManAskQuestionMsg, "[%n]: %d 你愿意嫁给 %s 先生为妻，并照顾他一生一世吗？"_gbk);
  t.text("MarryWoManAnswerQuestionMsg", &TStringIniTexts::sMarryWoManAnswerQuestionMsg, "[%s]: 我愿意！！！，%d 先生我愿意让你来照顾我，保护我。"_gbk);
  t.text("MarryWoManGetMarryMsg", &TStringIniTexts::sMarryWoManGetMarryMsg, "[%n]: 我宣布 %d 先生与 %s 小姐正式成为合法夫妻。"_gbk);
  t.text("MarryWoManDenyMsg", &TStringIniTexts::sMarryWoManDenyMsg, "[%s]: %d 你这个好色之徒，谁会愿意嫁给你呀！！！，癞蛤蟆想吃天鹅肉。"_gbk);
  t.text("MarryWoManCancelMsg", &TStringIniTexts::sMarryWoManCancelMsg, "[%n]: 真是可惜，二个人这个时候才翻脸，你们培养好感情后再来找我吧！！！"_gbk);
  t.text("ForceUnMarryManLoginMsg", &TStringIniTexts::sForceUnMarryManLoginMsg, "你的老婆%d已经强行与你脱离了夫妻关系了！！！"_gbk);
  t.text("ForceUnMarryWoManLoginMsg", &TStringIniTexts::sForceUnMarryWoManLoginMsg, "你的老公%d已经强行与你脱离了夫妻关系了！！！"_gbk);
  // For the login texts %s is the player who comes online and %d the spouse already there. A man
  // logging in reads this one about his wife %d, while she reads the next one about her husband
  // %s. The place is written as %m with %x and %y as its coordinates.
  t.text("ManLoginDearOnlineSelfMsg", &TStringIniTexts::sManLoginDearOnlineSelfMsg, "你的老婆%d当前位于%m(%x:%y)。"_gbk);
  t.text("ManLoginDearOnlineDearMsg", &TStringIniTexts::sManLoginDearOnlineDearMsg, "你的老公%s在:%m(%x:%y)上线了！！！。"_gbk);
  t.text("WoManLoginDearOnlineSelfMsg", &TStringIniTexts::sWoManLoginDearOnlineSelfMsg, "你的老公当前位于%m(%x:%y)。"_gbk);
  t.text("WoManLoginDearOnlineDearMsg", &TStringIniTexts::sWoManLoginDearOnlineDearMsg, "你的老婆%s在:%m(%x:%y) 上线了！！！。"_gbk);
  t.text("ManLoginDearNotOnlineMsg", &TStringIniTexts::sManLoginDearNotOnlineMsg, "你的老婆现在不在线！！！"_gbk);
  t.text("WoManLoginDearNotOnlineMsg", &TStringIniTexts::sWoManLoginDearNotOnlineMsg, "你的老公现在不在线！！！"_gbk);
  t.text("ManLongOutDearOnlineMsg", &TStringIniTexts::sManLongOutDearOnlineMsg, "你的老公在:%m(%x:%y)下线了！！！。"_gbk);
  t.text("WoManLongOutDearOnlineMsg", &TStringIniTexts::sWoManLongOutDearOnlineMsg, "你的老婆在:%m(%x:%y)下线了！！！。"_gbk);
  t.text("YouAreNotMarryedMsg", &TStringIniTexts::sYouAreNotMarryedMsg, "你都没结婚查什么？"_gbk);
  t.text("YourWifeNotOnlineMsg", &TStringIniTexts::sYourWifeNotOnlineMsg, "你的老婆还没有上线！！！"_gbk);
  t.text("YourHusbandNotOnlineMsg", &TStringIniTexts::sYourHusbandNotOnlineMsg, "你的老公还没有上线！！！"_gbk);
  // Ends in a colon and has no token for the place, so the place has to follow the text and cannot
  // be filled into it. The same holds for the next three rows and for the four matching master and
  // apprentice texts.
  t.text("YourWifeNowLocateMsg", &TStringIniTexts::sYourWifeNowLocateMsg, "你的老婆现在位于:"_gbk);
  t.text("YourHusbandSearchLocateMsg", &TStringIniTexts::sYourHusbandSearchLocateMsg, "你的老公正在找你，他现在位于:"_gbk);
  t.text("YourHusbandNowLocateMsg", &TStringIniTexts::sYourHusbandNowLocateMsg, "你的老公现在位于:"_gbk);
  t.text("YourWifeSearchLocateMsg", &TStringIniTexts::sYourWifeSearchLocateMsg, "你的老婆正在找你，他现在位于:"_gbk);

  // Master and apprentice.
  t.text("FUnMasterLoginMsg", &TStringIniTexts::sFUnMasterLoginMsg, "你的一个徒弟已经背判师门了！！！"_gbk);
  t.text("UnMasterListLoginMsg", &TStringIniTexts::sUnMasterListLoginMsg, "你的师父%d已经将你逐出师门了！！！"_gbk);
  // Same scheme as for couples: %s is the one who logs in or out, %d the other party. Here the
  // apprentice logs in and reads about the master %d; the master reads the next text about the
  // apprentice %s.
  t.text("MasterListOnlineSelfMsg", &TStringIniTexts::sMasterListOnlineSelfMsg, "你的师父%d当前位于%m(%x:%y)。"_gbk);
  t.text("MasterListOnlineMasterMsg", &TStringIniTexts::sMasterListOnlineMasterMsg, "你的徒弟%s在:%m(%x:%y)上线了！！！。"_gbk);
  t.text("MasterOnlineSelfMsg", &TStringIniTexts::sMasterOnlineSelfMsg, "你的徒弟当前位于%m(%x:%y)。"_gbk);
  t.text("MasterOnlineMasterListMsg", &TStringIniTexts::sMasterOnlineMasterListMsg, "你的师父%s在:%m(%x:%y) 上线了！！！。"_gbk);
  t.text("MasterLongOutMasterListOnlineMsg", &TStringIniTexts::sMasterLongOutMasterListOnlineMsg, "你的师父在:%m(%x:%y)下线了！！！。"_gbk);
  t.text("MasterListLongOutMasterOnlineMsg", &TStringIniTexts::sMasterListLongOutMasterOnlineMsg, "你的徒弟%s在:%m(%x:%y)下线了！！！。"_gbk);
  t.text("MasterListNotOnlineMsg", &TStringIniTexts::sMasterListNotOnlineMsg, "你的师父现不在线！！！"_gbk);
  t.text("MasterNotOnlineMsg", &TStringIniTexts::sMasterNotOnlineMsg, "你的徒弟现不在线！！！"_gbk);
  t.text("YouAreNotMasterMsg", &TStringIniTexts::sYouAreNotMasterMsg, "你都没师徒关系查什么？"_gbk);
  t.text("YourMasterNotOnlineMsg", &TStringIniTexts::sYourMasterNotOnlineMsg, "你的师父还没有上线！！！"_gbk);
  t.text("YourMasterListNotOnlineMsg", &TStringIniTexts::sYourMasterListNotOnlineMsg, "你的徒弟还没有上线！！！"_gbk);
  t.text("YourMasterNowLocateMsg", &TStringIniTexts::sYourMasterNowLocateMsg, "你的师父现在位于:"_gbk);
  t.text("YourMasterListSearchLocateMsg", &TStringIniTexts::sYourMasterListSearchLocateMsg, "你的徒弟正在找你，他现在位于:"_gbk);
  t.text("YourMasterListNowLocateMsg", &TStringIniTexts::sYourMasterListNowLocateMsg, "你的徒弟现在位于:"_gbk);
  t.text("YourMasterSearchLocateMsg", &TStringIniTexts::sYourMasterSearchLocateMsg, "你的师父正在找你，他现在位于:"_gbk);
  t.text("YourMasterListUnMasterOKMsg", &TStringIniTexts::sYourMasterListUnMasterOKMsg, "你的徒弟%d已经圆满出师了！！！"_gbk);
  t.text("YouAreUnMasterOKMsg", &TStringIniTexts::sYouAreUnMasterOKMsg, "你已经出师了！！！"_gbk);
  t.text("UnMasterLoginMsg", &TStringIniTexts::sUnMasterLoginMsg, "你的一个徒弟已经圆满出师了！！！"_gbk);
  // This text names %d before %s and the next one %s before %d. Tokens replaced by name allow
  // that, whereas arguments taken in order would put the two persons the wrong way round.
  t.text("NPCSayUnMasterOKMsg", &TStringIniTexts::sNPCSayUnMasterOKMsg, "[%n]: 我宣布%d与%s正式脱离师徒关系。"_gbk);
  t.text("NPCSayForceUnMasterMsg", &TStringIniTexts::sNPCSayForceUnMasterMsg, "[%n]: 我宣布%s与%d已经正式脱离师徒关系！！！"_gbk);

  // Character information and sundry notices.
  t.text("MyInfo", &TStringIniTexts::sMyInfo, "『人物名称』:%name 『当前位置』:%map(%x:%y)\\『当前等级』:%level 『金 币 数』:%gold 『PK 点 数』:%pk\\『生 命 值』:%minhp/%maxhp 『魔 法 值』:%minmp/%maxmp\\『攻 击 力』:%mindc/%maxdc『魔 法 力』:%minmc/%maxmc『道 术 力』:%minsc/%maxsc\\『登录时间』:%logontime 『在线时长』:%logonlong 分钟"_gbk);
  t.text("OpenedDealMsg", &TStringIniTexts::sOpenedDealMsg, "开始交易。"_gbk);
  t.text("SendCustMsgCanNotUseNowMsg", &TStringIniTexts::sSendCustMsgCanNotUseNowMsg, "祝福语功能还没有开放！！！"_gbk);
  t.text("SubkMasterMsgCanNotUseNowMsg", &TStringIniTexts::sSubkMasterMsgCanNotUseNowMsg, "城主发信息功能还没有开放！！！"_gbk);
  // The %c marks the place of the player count, not of a single character; OnlineCountMsg further
  // down uses %d for its count.
  t.text("SendOnlineCountMsg", &TStringIniTexts::sSendOnlineCountMsg, "当前在线人数: %c"_gbk);
  t.text("WeaponRepairSuccess", &TStringIniTexts::sWeaponRepairSuccess, "武器修复成功..."_gbk);
  // Here %d is a number, the seconds the effect lasts, unlike the %d of the marriage and master
  // texts, which is a person's name.
  t.text("DefenceUpTime", &TStringIniTexts::sDefenceUpTime, "防御力增加%d秒"_gbk);
  t.text("MagDefenceUpTime", &TStringIniTexts::sMagDefenceUpTime, "魔法防御力增加%d秒"_gbk);
  t.text("WinLottery1Msg", &TStringIniTexts::sWinLottery1Msg, "祝贺您，中了一等奖。"_gbk);
  t.text("WinLottery2Msg", &TStringIniTexts::sWinLottery2Msg, "祝贺您，中了二等奖。"_gbk);
  t.text("WinLottery3Msg", &TStringIniTexts::sWinLottery3Msg, "祝贺您，中了三等奖。"_gbk);
  t.text("WinLottery4Msg", &TStringIniTexts::sWinLottery4Msg, "祝贺您，中了四等奖。"_gbk);
  t.text("WinLottery5Msg", &TStringIniTexts::sWinLottery5Msg, "祝贺您，中了五等奖。"_gbk);
  t.text("WinLottery6Msg", &TStringIniTexts::sWinLottery6Msg, "祝贺您，中了六等奖。"_gbk);
  t.text("NotWinLotteryMsg", &TStringIniTexts::sNotWinLotteryMsg, "等下次机会吧！！！"_gbk);
  t.text("WeaptonMakeLuck", &TStringIniTexts::sWeaptonMakeLuck, "武器被加幸运了..."_gbk);
  t.text("WeaptonNotMakeLuck", &TStringIniTexts::sWeaptonNotMakeLuck, "无效！！！"_gbk);
  t.text("TheWeaponIsCursed", &TStringIniTexts::sTheWeaponIsCursed, "你的武器被诅咒了！！！"_gbk);
  t.text("CanotTakeOffItem", &TStringIniTexts::sCanotTakeOffItem, "无法取下物品！！！"_gbk);
  t.text("JoinGroupMsg", &TStringIniTexts::sJoinGroupMsg, "%s 已加入小组."_gbk);
  t.text("TryModeCanotUseStorage", &TStringIniTexts::sTryModeCanotUseStorage, "试玩模式不可以使用仓库功能！！！"_gbk);
  t.text("CanotGetItemsMsg", &TStringIniTexts::sCanotGetItemsMsg, "无法携带更多的东西！！！"_gbk);

  // Switches.
  t.text("EnableDearRecall", &TStringIniTexts::sEnableDearRecall, "允许夫妻传送！！！"_gbk);
  t.text("DisableDearRecall", &TStringIniTexts::sDisableDearRecall, "禁止夫妻传送！！！"_gbk);
  t.text("EnableMasterRecall", &TStringIniTexts::sEnableMasterRecall, "允许师徒传送！！！"_gbk);
  t.text("DisableMasterRecall", &TStringIniTexts::sDisableMasterRecall, "禁止师徒传送！！！"_gbk);
  // The space at the end belongs to the text and keeps it apart from the date that follows; a new
  // wording without it would run the two together.
  t.text("NowCurrDateTime", &TStringIniTexts::sNowCurrDateTime, "当前日期时间: "_gbk);
  // From here to the end of the group the texts come in pairs, one for each state of a switch, and
  // the square brackets are part of the wording.
  t.text("EnableAllowRebirth", &TStringIniTexts::sEnableAllowRebirth, "[允许复活]"_gbk);
  t.text("DisableAllowRebirth", &TStringIniTexts::sDisableAllowRebirth, "[禁止复活]"_gbk);
  t.text("EnableHearWhisper", &TStringIniTexts::sEnableHearWhisper, "[允许私聊]"_gbk);
  t.text("DisableHearWhisper", &TStringIniTexts::sDisableHearWhisper, "[禁止私聊]"_gbk);
  t.text("EnableShoutMsg", &TStringIniTexts::sEnableShoutMsg, "[允许群聊]"_gbk);
  t.text("DisableShoutMsg", &TStringIniTexts::sDisableShoutMsg, "[禁止群聊]"_gbk);
  t.text("EnableDealMsg", &TStringIniTexts::sEnableDealMsg, "[允许交易]"_gbk);
  t.text("DisableDealMsg", &TStringIniTexts::sDisableDealMsg, "[禁止交易]"_gbk);
  t.text("EnableGuildChat", &TStringIniTexts::sEnableGuildChat, "[允许行会聊天]"_gbk);
  t.text("DisableGuildChat", &TStringIniTexts::sDisableGuildChat, "[禁止行会聊天]"_gbk);
  t.text("EnableJoinGuild", &TStringIniTexts::sEnableJoinGuild, "[允许加入行会]"_gbk);
  t.text("DisableJoinGuild", &TStringIniTexts::sDisableJoinGuild, "[禁止加入行会]"_gbk);
  t.text("EnableAuthAllyGuild", &TStringIniTexts::sEnableAuthAllyGuild, "[允许行会联盟]"_gbk);
  t.text("DisableAuthAllyGuild", &TStringIniTexts::sDisableAuthAllyGuild, "[禁止行会联盟]"_gbk);
  t.text("EnableGroupRecall", &TStringIniTexts::sEnableGroupRecall, "[允许天地合一]"_gbk);
  t.text("DisableGroupRecall", &TStringIniTexts::sDisableGroupRecall, "[禁止天地合一]"_gbk);
  t.text("EnableGuildRecall", &TStringIniTexts::sEnableGuildRecall, "[允许行会合一]"_gbk);
  t.text("DisableGuildRecall", &TStringIniTexts::sDisableGuildRecall, "[禁止行会合一]"_gbk);

  // Passwords, maps, logon denial and whispers.
  t.text("PleaseInputPassword", &TStringIniTexts::sPleaseInputPassword, "请输入密码:"_gbk);
  // The same specifier twice, so the two values can be told apart by position alone. A new wording
  // has to keep them in this order.
  t.text("TheMapDisableMove", &TStringIniTexts::sTheMapDisableMove, "地图%s(%s)不允许传送！！！"_gbk);
  t.text("TheMapNotFound", &TStringIniTexts::sTheMapNotFound, "%s 此地图号不存在！！！"_gbk);
  t.text("YourIPaddrDenyLogon", &TStringIniTexts::sYourIPaddrDenyLogon, "你当前登录的IP地址已被禁止登录了！！！"_gbk);
  t.text("YourAccountDenyLogon", &TStringIniTexts::sYourAccountDenyLogon, "你当前登录的帐号已被禁止登录了！！！"_gbk);
  t.text("YourCharNameDenyLogon", &TStringIniTexts::sYourCharNameDenyLogon, "你当前登录的人物已被禁止登录了！！！"_gbk);
  t.text("CanotPickUpItem", &TStringIniTexts::sCanotPickUpItem, "在一定时间以内无法捡起此物品！！！"_gbk);
  t.text("CanotSendmsg", &TStringIniTexts::sCanotSendmsg, "无法发送信息."_gbk);
  // Opens with a space and names nobody: it reads as the tail of a line that begins with a
  // player's name, and the space parts the two. The next row opens with two spaces for the same
  // reason.
  t.text("UserDenyWhisperMsg", &TStringIniTexts::sUserDenyWhisperMsg, " 拒绝私聊！！！"_gbk);
  t.text("UserNotOnLine", &TStringIniTexts::sUserNotOnLine, "  没有在线！！！"_gbk);
  t.text("RevivalRecoverMsg", &TStringIniTexts::sRevivalRecoverMsg, "复活戒指生效，体力恢复."_gbk);
  t.text("ClientVersionTooOld", &TStringIniTexts::sClientVersionTooOld, "由于您使用的客户端版本太老了，无法正确显示人物信息！！！"_gbk);

  // Shown names.
  t.text("CastleGuildName", &TStringIniTexts::sCastleGuildName, "(%CastleName)%Guildname[%RankName]");
  // Spelled %GuildName here and %Guildname in the row above. To fill() those are two different
  // tokens, while fill_any_case() matches both with one.
  t.text("NoCastleGuildName", &TStringIniTexts::sNoCastleGuildName, "%GuildName[%RankName]");
  // The doubled backslash is one backslash in the text, so String.ini shows %ChrName\*<圣>* for
  // this key. The asterisks and angle brackets are ordinary characters of the wording.
  t.text("WarrReNewName", &TStringIniTexts::sWarrReNewName, "%ChrName\\*<圣>*"_gbk);
  t.text("WizardReNewName", &TStringIniTexts::sWizardReNewName, "%ChrName\\*<神>*"_gbk);
  t.text("TaosReNewName", &TStringIniTexts::sTaosReNewName, "%ChrName\\*<尊>*"_gbk);
  t.text("RankLevelName", &TStringIniTexts::sRankLevelName, "%s\\平民"_gbk);
  t.text("ManDearName", &TStringIniTexts::sManDearName, "%s的老公"_gbk);
  t.text("WoManDearName", &TStringIniTexts::sWoManDearName, "%s的老婆"_gbk);
  t.text("MasterName", &TStringIniTexts::sMasterName, "%s的师父"_gbk);
  t.text("NoMasterName", &TStringIniTexts::sNoMasterName, "%s的徒弟"_gbk);
  // Four parts with a single backslash between neighbours. The default holds nothing but ASCII,
  // which has the same bytes in GBK, so it needs no _gbk.
  t.text("HumanShowName", &TStringIniTexts::sHumanShowName, "%ChrName\\%GuildName\\%DearName\\%MasterName");

  // Changes made by scripts and commands.
  t.text("ChangePermissionMsg", &TStringIniTexts::sChangePermissionMsg, "当前权限等级为:%d"_gbk);
  // The multiplier comes first and the seconds second. The format filler takes its arguments in
  // order, so a new wording must keep %g ahead of %d, and the code showing it must pass rate, then
  // seconds.
  t.text("ChangeKillMonExpRateMsg", &TStringIniTexts::sChangeKillMonExpRateMsg, "经验倍数:%g 时长%d秒"_gbk);
  t.text("ChangePowerRateMsg", &TStringIniTexts::sChangePowerRateMsg, "攻击力倍数:%g 时长%d秒"_gbk);
  t.text("ChangeMemberLevelMsg", &TStringIniTexts::sChangeMemberLevelMsg, "当前会员等级为:%d"_gbk);
  t.text("ChangeMemberTypeMsg", &TStringIniTexts::sChangeMemberTypeMsg, "当前会员类型为:%d"_gbk);
  t.text("ScriptChangeHumanHPMsg", &TStringIniTexts::sScriptChangeHumanHPMsg, "当前HP值为:%d"_gbk);
  t.text("ScriptChangeHumanMPMsg", &TStringIniTexts::sScriptChangeHumanMPMsg, "当前MP值为:%d"_gbk);

  // Chat.
  t.text("YouCanotDisableSayMsg", &TStringIniTexts::sYouCanotDisableSayMsg, "[由于你重复发相同的内容，%d分钟内你将被禁止发言...]"_gbk);
  t.text("OnlineCountMsg", &TStringIniTexts::sOnlineCountMsg, "在线数: %d"_gbk);
  t.text("TotalOnlineCountMsg", &TStringIniTexts::sTotalOnlineCountMsg, "总在线数: %d"_gbk);
  t.text("YouNeedLevelSendMsg", &TStringIniTexts::sYouNeedLevelSendMsg, "你的等级要在%d级以上才能用此功能！！！"_gbk);
  t.text("ThisMapDisableSendCyCyMsg", &TStringIniTexts::sThisMapDisableSendCyCyMsg, "本地图不允许喊话！！！"_gbk);
  t.text("YouCanSendCyCyLaterMsg", &TStringIniTexts::sYouCanSendCyCyLaterMsg, "%d秒后才可以再发文字！！！"_gbk);
  t.text("YouIsDisableSendMsg", &TStringIniTexts::sYouIsDisableSendMsg, "禁止聊天！！！"_gbk);

  // Player killing.
  t.text("YouMurderedMsg", &TStringIniTexts::sYouMurderedMsg, "你犯了谋杀罪！！！"_gbk);
  t.text("YouKilledByMsg", &TStringIniTexts::sYouKilledByMsg, "你被%s杀害了！！！"_gbk);
  t.text("YouProtectedByLawOfDefense", &TStringIniTexts::sYouProtectedByLawOfDefense, "[你受到正当规则保护。]"_gbk);
  return rows;
}

}  // namespace

// A static local is built on the first call, whenever that comes, so the table is ready even for
// code that runs during static initialization. It is const and never rebuilt, which keeps
// references and row pointers good until the program ends.
const std::vector<TStringIniKey>& StringIniKeys() {
  static const std::vector<TStringIniKey> table = build_table();
  return table;
}

// Walks the table from the top, at most 249 comparisons, which suits occasional lookups better
// than work repeated for each message. The pointer leads into the static table and must not be
// freed.
const TStringIniKey* FindStringIniKey(std::string_view key) {
  for (const TStringIniKey& k : StringIniKeys())
    if (same_text(k.row.key, key)) return &k;
  return nullptr;
}

// Covers the prefixes as well as the message texts, and gives the built-in wording whatever has
// been loaded since. The reference is to the row's own copy and stays valid.
const std::string& StringIniDefault(std::string_view key) {
  const TStringIniKey* k = FindStringIniKey(key);
  // A std::logic_error because a wrong key is a mistake in the calling code, not in the
  // administrator's file. The key is copied into a std::string since a string_view cannot be
  // joined to the literal directly.
  if (!k) throw std::logic_error("no String.ini text " + std::string(key));
  return k->row.text_default;
}

// The variables must hold sensible texts beforehand, because an empty or missing key is written
// back with the current one. On a reload that is the text last loaded and not the built-in one: if
// an administrator blanks a line while the server runs, the wording in use returns to the file. An
// exception part-way leaves the earlier rows loaded and the later ones as they were.
void LoadStringIni() {
  for (const TStringIniKey& k : StringIniKeys()) LoadConfigKey(k.row, Config);
}

// Does not consult the table, so it also serves sections and keys that have no row, and it changes
// no message variable.
std::string ReadStringIniKey(std::string_view section, std::string_view key, std::string_view def) {
  // The default goes in as the current value, since the text rule keeps and writes back what the
  // string already holds when the key gives nothing.
  std::string value(def);
  LoadTextSetting(ConfigFile::String, section, key, value);
  return value;
}

// Rows marked in_record are skipped, so prefixes already loaded survive. For the rows that remain,
// Config is passed because the signature asks for it; their accessors ignore it and reach
// StringIniTexts.
void ResetStringIniTexts() {
  for (const TStringIniKey& k : StringIniKeys())
    if (!k.row.field.in_record()) k.row.field.set_text(Config, k.row.text_default);
}

namespace {
// The variable exists for its initializer: the comma expression runs the reset and then yields
// true. It builds the table on the way and needs StringIniTexts to be constructed already. Leaving
// the prefixes out matters here too, because nothing in this place guarantees that Config has been
// constructed by now, and a string written into it could be lost. Static initializers elsewhere
// may run earlier and must not count on the message texts being filled.
const bool g_text_defaults = (ResetStringIniTexts(), true);
}  // namespace
