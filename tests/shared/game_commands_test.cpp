// The command table and Command.ini. The expected fresh file is written out by hand from the
// command list, independently of the built-in table, in the loader's order of visiting: table
// order except StorageSetPassword before PasswordLock and the Dear, Master, DearRecall,
// MasterRecall, AllowDearRecall, AllowMasterRecall group.
#include "shared/game_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "ini_sections.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_load.h"

namespace {

// UTF-8, as a person reads the file.
const std::vector<std::string> kCommandSection = {
      "Date=Date", "PrvMsg=PrvMsg", "AllowMsg=AllowMsg", "LetShout=LetShout", "LetTrade=LetTrade",
      "LetGuild=LetGuild", "EndGuild=EndGuild", "BanGuildChat=BanGuildChat", "AuthAlly=AuthAlly", "Auth=联盟",
      "AuthCancel=取消联盟", "ViewDiary=Diary", "UserMove=Move", "Searching=Searching",
      "AllowGroupCall=AllowGroupRecall", "GroupCall=GroupRecall", "AllowGuildReCall=AllowGuildRecall",
      "GuildReCall=GuildRecall", "StorageUnLock=UnLockStorage", "PasswordUnLock=UnLock", "StorageLock=Lock",
      "StorageSetPassword=SetPassword", "PasswordLock=PasswordLock", "StorageChgPassword=ChgPassword",
      "StorageClearPassword=ClrPassword", "StorageUserClearPassword=UnPassword", "MemberFunc=MemberFunc",
      "MemberFuncEx=MemberFuncEx", "Dear=Dear", "Master=Master", "DearRecall=DearRecall",
      "MasterRecall=MasterRecall", "AllowDearRecall=AllowDearRecall", "AllowMasterRecall=AllowMasterRecall",
      "AttackMode=AttackMode", "Rest=Rest", "TakeOnHorse=骑马", "TakeOffHorse=下马", "HumanLocal=HumanLocal",
      "Move=Move", "PositionMove=PositionMove", "Info=Info", "MobLevel=MobLevel", "MobCount=MobCount",
      "HumanCount=HumanCount", "Map=Map", "Kick=Kick", "Ting=Ting", "SuperTing=SuperTing", "MapMove=MapMove",
      "Shutup=Shutup", "ReleaseShutup=ReleaseShutup", "ShutupList=ShutupList", "GameMaster=GameMaster",
      "ObServer=Observer", "SuperMan=Superman", "Level=Level", "SabukWallGold=SabukWallGold", "Recall=Recall",
      "ReGoto=ReGoto", "Flag=showflag", "ShowOpen=showopen", "ShowUnit=showunit", "Attack=Attack", "Mob=Mob",
      "MobNpc=MobNpc", "DelNpc=DelNpc", "NpcScript=NpcScript", "RecallMob=RecallMob", "LuckPoint=LuckyPoint",
      "LotteryTicket=LotteryTicket", "ReloadGuild=ReloadGuild", "ReloadLineNotice=ReloadLineNotice",
      "ReloadAbuse=ReloadAbuse", "BackStep=Backstep", "Ball=Ball", "FreePenalty=FreePK", "PkPoint=PKpoint",
      "IncPkPoint=IncPkPoint", "ChangeLuck=ChangeLuck", "Hunger=Hunger", "Hair=hair", "Training=Training",
      "DeleteSkill=DeleteSkill", "ChangeJob=ChangeJob", "ChangeGender=ChangeGender", "NameColor=NameColor",
      "Mission=Mission", "MobPlace=MobPlace", "Transparecy=Transparency", "DeleteItem=DeleteItem",
      "Level0=Level0", "ClearMission=ClearMission", "SetFlag=setflag", "SetOpen=setopen", "SetUnit=setunit",
      "ReConnection=Reconnection", "DisableFilter=DisableFilter", "ChangeUserFull=CHGUSERFULL",
      "ChangeZenFastStep=CHGZENFASTSTEP", "ContestPoint=ContestPoint", "StartContest=StartContest",
      "EndContest=EndContest", "Announcement=Announcement", "OXQuizRoom=OXQuizRoom", "Gsa=gsa",
      "ChangeItemName=ChangeItemName", "DisableSendMsg=DisableSendMsg", "EnableSendMsg=EnableSendMsg",
      "DisableSendMsgList=DisableSendMsgList", "Kill=Kill", "Make=make", "SuperMake=Supermake",
      "BonusPoint=BonusPoint", "DelBonuPoint=DelBonusPoint", "RestBonuPoint=RestBonusPoint", "FireBurn=FireBurn",
      "TestStatus=TestStatus", "DelGold=DelGold", "AddGold=AddGold", "DelGameGold=DelGamePoint",
      "AddGamePoint=AddGamePoint", "GameGold=GameGold", "GamePoint=GamePoint", "CreditPoint=CreditPoint",
      "TestGoldChange=Test_GOLD_Change", "RefineWeapon=RefineWeapon", "ReloadAdmin=ReloadAdmin",
      "ReloadNpc=ReloadNpc", "ReloadManage=ReloadManage", "ReloadRobotManage=ReloadRobotManage",
      "ReloadRobot=ReloadRobot", "ReloadMonitems=ReloadMonItems", "ReloadDiary=ReloadDiary",
      "ReloadItemDB=ReloadItemDB", "ReloadMagicDB=ReloadMagicDB", "ReloadMonsterDB=ReloadMonsterDB",
      "ReAlive=ReAlive", "AdjuestTLevel=AdjustLevel", "AdjuestExp=AdjustExp", "AddGuild=AddGuild",
      "DelGuild=DelGuild", "ChangeSabukLord=ChangeSabukLord", "ForcedWallConQuestWar=ForcedWallconquestWar",
      "AddToItemEvent=AddToItemEvent", "AddToItemEventAspieces=AddToItemEventAsPieces",
      "ItemEventList=ItemEventList", "StartIngGiftNO=StartingGiftNo", "DeleteAllItemEvent=DeleteAllItemEvent",
      "StartItemEvent=StartItemEvent", "ItemEventTerm=ItemEventTerm", "AdjuestTestLevel=AdjustTestLevel",
      "OpTraining=TrainingSkill", "OpDeleteSkill=OPDeleteSkill", "ChangeWeaponDura=ChangeWeaponDura",
      "ReloadGuildAll=ReloadGuildAll", "Who=\"Who \"", "Total=\"Total \"", "TestGa=Testga", "MapInfo=MapInfo",
      "SbkDoor=SbkDoor", "ChangeDearName=DearName", "ChangeMasterName=MasterName", "StartQuest=StartQuest",
      "SetPermission=SetPermission", "ClearMon=ClearMon", "ReNewLevel=ReNewLevel", "DenyIPaddrLogon=DenyIPLogon",
      "DenyAccountLogon=DenyAccountLogon", "DenyCharNameLogon=DenyCharNameLogon",
      "DelDenyIPLogon=DelDenyIPLogon", "DelDenyAccountLogon=DelDenyAccountLogon",
      "DelDenyCharNameLogon=DelDenyCharNameLogon", "ShowDenyIPLogon=ShowDenyIPLogon",
      "ShowDenyAccountLogon=ShowDenyAccountLogon", "ShowDenyCharNameLogon=ShowDenyCharNameLogon",
      "ViewWhisper=ViewWhisper", "SpiritStart=祈祷生效", "SpiritStop=停止叛变", "SetMapMode=SetMapMode",
      "ShoweMapMode=ShowMapMode", "ClearBag=ClearBag", "RemoteMsg=RemoteMsg", "ColorSay=允许彩色字体聊天",
      "SETCOLORSAY=设置聊天字体颜色", "AllowRebirth=允许复活", "USERITEM=USERITEM", "SIGNMOVE=SIGNMOVE",
      "SHOWEFFECT=SHOWEFFECT", "LockLogin=LockLogin", "GMRedMsgCmd=!",
};

// Three records have a Min and a Max key in place of a single one: Move, PositionMove and Make.
// That gives 153 single keys plus 6, which is 159, and GMRedMsgCmd makes 160. Two keys differ from
// the name used in section Command: AddGameGold belongs to record AddGamePoint, and AllowReAlive
// to AllowRebirth.
const std::vector<std::string> kPermissionSection = {
      "Date=0", "PrvMsg=0", "AllowMsg=0", "StorageClearPassword=10", "HumanLocal=3", "MoveMin=3", "MoveMax=6",
      "PositionMoveMin=3", "PositionMoveMax=6", "Info=3", "MobLevel=3", "MobCount=3", "HumanCount=3", "Map=3",
      "Kick=10", "Ting=10", "SuperTing=10", "MapMove=10", "Shutup=10", "ReleaseShutup=10", "ShutupList=10",
      "GameMaster=10", "ObServer=10", "SuperMan=10", "Level=10", "SabukWallGold=10", "Recall=10", "ReGoto=10",
      "Flag=10", "ShowOpen=10", "ShowUnit=10", "Attack=10", "Mob=10", "MobNpc=10", "DelNpc=10", "NpcScript=10",
      "RecallMob=10", "LuckPoint=10", "LotteryTicket=10", "ReloadGuild=10", "ReloadLineNotice=10",
      "ReloadAbuse=10", "BackStep=10", "Ball=10", "FreePenalty=10", "PkPoint=10", "IncPkPoint=10",
      "ChangeLuck=10", "Hunger=10", "Hair=10", "Training=10", "DeleteSkill=10", "ChangeJob=10",
      "ChangeGender=10", "NameColor=10", "Mission=10", "MobPlace=10", "Transparecy=10", "DeleteItem=10",
      "Level0=10", "ClearMission=10", "SetFlag=10", "SetOpen=10", "SetUnit=10", "ReConnection=10",
      "DisableFilter=10", "ChangeUserFull=10", "ChangeZenFastStep=10", "ContestPoint=10", "StartContest=10",
      "EndContest=10", "Announcement=10", "OXQuizRoom=10", "Gsa=10", "ChangeItemName=10", "DisableSendMsg=10",
      "EnableSendMsg=10", "DisableSendMsgList=10", "Kill=10", "MakeMin=10", "MakeMax=10", "SuperMake=10",
      "BonusPoint=10", "DelBonuPoint=10", "RestBonuPoint=10", "FireBurn=10", "TestStatus=10", "DelGold=10",
      "AddGold=10", "DelGameGold=10", "AddGameGold=10", "GameGold=10", "GamePoint=10", "CreditPoint=10",
      "TestGoldChange=10", "RefineWeapon=10", "ReloadAdmin=10", "ReloadNpc=10", "ReloadManage=10",
      "ReloadRobotManage=10", "ReloadRobot=10", "ReloadMonitems=10", "ReloadDiary=10", "ReloadItemDB=10",
      "ReloadMagicDB=10", "ReloadMonsterDB=10", "ReAlive=10", "AdjuestTLevel=10", "AdjuestExp=10", "AddGuild=10",
      "DelGuild=10", "ChangeSabukLord=10", "ForcedWallConQuestWar=10", "AddToItemEvent=10",
      "AddToItemEventAspieces=10", "ItemEventList=10", "StartIngGiftNO=10", "DeleteAllItemEvent=10",
      "StartItemEvent=10", "ItemEventTerm=10", "AdjuestTestLevel=10", "OpTraining=10", "OpDeleteSkill=10",
      "ChangeWeaponDura=10", "ReloadGuildAll=10", "Who=3", "Total=5", "TestGa=10", "MapInfo=10", "SbkDoor=10",
      "ChangeDearName=10", "ChangeMasterName=10", "StartQuest=10", "SetPermission=10", "ClearMon=10",
      "ReNewLevel=10", "DenyIPaddrLogon=10", "DenyAccountLogon=10", "DenyCharNameLogon=10", "DelDenyIPLogon=10",
      "DelDenyAccountLogon=10", "DelDenyCharNameLogon=10", "ShowDenyIPLogon=10", "ShowDenyAccountLogon=10",
      "ShowDenyCharNameLogon=10", "ViewWhisper=10", "SpiritStart=10", "SpiritStop=10", "SetMapMode=10",
      "ShoweMapMode=10", "ClearBag=10", "RemoteMsg=10", "ColorSay=10", "SETCOLORSAY=0", "AllowReAlive=0",
      "USERITEM=10", "SIGNMOVE=10", "SHOWEFFECT=10", "LockLogin=0", "GMRedMsgCmd=6",
};

using Id = GameCmdId;

// Tests here share the global GameCmdTable, GMRedMsgCmd and GMRedMsgPermission, which LoadConfig
// fills from Command.ini in the fixture's directory.
class GameCommands : public ConfigFixture {
protected:
  // Hides the base version of the same name and fixes the file to Command.ini. A key that is not
  // in the file gives nullopt, which differs from a key with an empty value.
  static std::optional<std::string> in_file(const std::string& section, const std::string& key) {
    return ConfigFixture::in_file("Command.ini", section, key);
  }
  // Each argument is a run of whole lines, each ended by \r\n, or is empty. Without the final line
  // break the [Permission] header would join the last command line and its section would be lost.
  // For example, "Date=Time\r\n" and "" give a file with one key in Command and an empty
  // Permission section. Keys left out are treated as missing by the load.
  void load_with(const std::string& command, const std::string& permission) {
    dir_.write("Command.ini", "[Command]\r\n" + command + "[Permission]\r\n" + permission);
    LoadConfig();
  }
};

// Compares the word and both permission bounds of each record and stops at the first difference. A
// field added to TGameCmd has to be added here too, or a change in it goes unnoticed.
bool same_table(const std::array<TGameCmd, kGameCmdCount>& a, const std::array<TGameCmd, kGameCmdCount>& b) {
  for (size_t i = 0; i < kGameCmdCount; ++i)
    if (!(a[i].sName == b[i].sName) || a[i].nMinPermission != b[i].nMinPermission ||
        a[i].nMaxPermission != b[i].nMaxPermission)
      return false;
  return true;
}

}  // namespace

TEST_F(GameCommands, AFreshStartWritesEveryKeyInTheOrderOfVisiting) {
  // This is a copy, taken before the load. A reference would compare the table with itself in the
  // check further down.
  const auto built_in = GameCmdTable;
  LoadConfig();
  const std::vector<Section> sections = read_sections("Command.ini");
  // Stops the test here if a section is absent, because the lines below index both.
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].name, "Command");
  EXPECT_EQ(sections[1].name, "Permission");
  // 190 records with a command key and the red-message prefix; 159 permission keys of 156
  // records and the red-message level.
  ASSERT_EQ(kCommandSection.size(), 191u);
  // The sizes of the handwritten lists are checked first, so an entry dropped from a list shows up
  // as a wrong count and not only as a long vector difference.
  ASSERT_EQ(kPermissionSection.size(), 160u);
  std::vector<std::string> command, permission;
  // The file holds GBK bytes while the expected lists are UTF-8, so the entries are converted
  // before comparing. Comparing whole vectors checks the order of the keys as well as their
  // values.
  for (const std::string& e : sections[0].entries) command.push_back(to_utf8(e));
  for (const std::string& e : sections[1].entries) permission.push_back(to_utf8(e));
  EXPECT_EQ(command, kCommandSection);
  EXPECT_EQ(permission, kPermissionSection);
  // With no file to read, the load writes the built-in values out and must leave the table in
  // memory as it was.
  EXPECT_TRUE(same_table(GameCmdTable, built_in));
  EXPECT_EQ(GMRedMsgCmd, '!');
  EXPECT_EQ(GMRedMsgPermission, 6);
}

// Code reaches a record by its GameCmdId while the table is a plain array, so both must agree on
// the position. Comparing addresses pins that: Move has to be element 39, PositionMove 40, Make
// 111 and LockLogin 198. Inserting a record in the middle shifts those after it and fails here.
TEST_F(GameCommands, RecordsSitAtTheirFixedPlaces) {
  EXPECT_EQ(GameCmd(Id::Date).sName.str(), "Date");
  EXPECT_EQ(GameCmd(Id::Auth).sName.str(), "联盟"_gbk);
  EXPECT_EQ(GameCmd(Id::UserMove).sName.str(), "Move");
  EXPECT_EQ(&GameCmd(Id::Move), &GameCmdTable[39]);
  EXPECT_EQ(GameCmd(Id::Move).nMaxPermission, 6);
  EXPECT_EQ(&GameCmd(Id::PositionMove), &GameCmdTable[40]);
  EXPECT_EQ(&GameCmd(Id::Make), &GameCmdTable[111]);
  EXPECT_EQ(GameCmd(Id::Make).sName.str(), "make");
  EXPECT_EQ(GameCmd(Id::TestFire).sName.str(), "TestFire");
  // The blank at the end belongs to the word. In the file it is kept inside quotes, as Who="Who ".
  EXPECT_EQ(GameCmd(Id::Who).sName.str(), "Who ");
  EXPECT_EQ(&GameCmd(Id::LockLogin), &GameCmdTable[198]);
  EXPECT_EQ(GameCmd(Id::LockLogin).nMinPermission, 0);
}

// The word changes but the key does not: Date stays the key in the file and the identifier in
// code, while Time becomes the text held in the record.
TEST_F(GameCommands, AConfiguredWordReplacesTheBuiltInOne) {
  load_with("Date=Time\r\n", "");
  EXPECT_EQ(GameCmd(Id::Date).sName.str(), "Time");
  // Another load keeps it.
  LoadConfig();
  EXPECT_EQ(GameCmd(Id::Date).sName.str(), "Time");
}

// An empty value counts as a missing one. The record keeps the word it has in memory, here the
// built-in Date, and the load fills that word into the file, so no command ends up with an empty
// name.
TEST_F(GameCommands, AnEmptyWordIsWrittenBackWithTheCurrentOne) {
  load_with("Date=\r\n", "");
  EXPECT_EQ(GameCmd(Id::Date).sName.str(), "Date");
  EXPECT_EQ(in_file("Command", "Date"), "Date");
}

// The limit is counted in bytes, not characters. The first word has 30 bytes and is cut after y,
// the 25th. The second has 26 bytes in GBK. Cutting at 25 would leave half a character, so the
// result is twelve characters, or 24 bytes.
TEST_F(GameCommands, ALongWordKeepsItsFirst25BytesWithoutSplittingACharacter) {
  load_with("Date=abcdefghijklmnopqrstuvwxyz0123\r\nRest=" + "一二三四五六七八九十一二三"_gbk + "\r\n", "");
  EXPECT_EQ(GameCmd(Id::Date).sName.str(), "abcdefghijklmnopqrstuvwxy");
  // Thirteen two-byte characters: the thirteenth would end at byte 26.
  EXPECT_EQ(GameCmd(Id::Rest).sName.str(), "一二三四五六七八九十一二"_gbk);
}

// One row: the text after Kick= in the file, the minimum permission in the record after the load,
// and the text the file holds afterwards. The last differs from the first when the load rejects
// the value and writes its replacement back.
struct PermissionCase {
  const char* value;
  int32_t loaded;
  const char* written;
};

class KickPermission : public GameCommands, public ::testing::WithParamInterface<PermissionCase> {};

// The record's current value stands in for a rejected one, and here that is the built-in 10. Thus
// -1, high and an empty value all load as 10 and are rewritten as 10 in the file. Zero is a valid
// permission and stays 0, unlike a level key in section Exp, where 0 means the built-in entry. A
// value above the built-in levels, such as 99, is taken as it is.
TEST_P(KickPermission, IsReadAsAnIntegerWithNoUpperBound) {
  load_with("", std::string("Kick=") + GetParam().value + "\r\n");
  EXPECT_EQ(GameCmd(Id::Kick).nMinPermission, GetParam().loaded);
  EXPECT_EQ(in_file("Permission", "Kick"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Cases, KickPermission,
                         ::testing::Values(PermissionCase{"3", 3, "3"}, PermissionCase{"0", 0, "0"},
                                           PermissionCase{"99", 99, "99"}, PermissionCase{"-1", 10, "10"},
                                           PermissionCase{"high", 10, "10"}, PermissionCase{"", 10, "10"}));

// Each bound is read on its own. PositionMoveMin is left out of the file, so that minimum keeps
// its built-in 3 while the maximum becomes 9. Move starts as 3 to 6 and narrows to 3 to 3, and
// Make goes from 10 and 10 to 8 and 9.
TEST_F(GameCommands, MoveReadsItsMinimumAndMaximumFromTwoKeys) {
  load_with("", "MoveMin=3\r\nMoveMax=3\r\nPositionMoveMax=9\r\nMakeMin=8\r\nMakeMax=9\r\n");
  EXPECT_EQ(GameCmd(Id::Move).nMinPermission, 3);
  EXPECT_EQ(GameCmd(Id::Move).nMaxPermission, 3);
  EXPECT_EQ(GameCmd(Id::PositionMove).nMinPermission, 3);
  EXPECT_EQ(GameCmd(Id::PositionMove).nMaxPermission, 9);
  EXPECT_EQ(GameCmd(Id::Make).nMinPermission, 8);
  EXPECT_EQ(GameCmd(Id::Make).nMaxPermission, 9);
  // No plain key for these three.
  EXPECT_EQ(in_file("Permission", "Move"), std::nullopt);
  // The load also writes keys that are missing, so their absence here shows that it does not visit
  // a plain key for these records.
  EXPECT_EQ(in_file("Permission", "Make"), std::nullopt);
}

// Each record gets two candidate keys with different values, so the result tells which one was
// read. AddGamePoint=1 is passed over for AddGameGold=4, and AllowRebirth=7 for AllowReAlive=2.
TEST_F(GameCommands, TwoRecordsTakeTheirPermissionFromAKeyOfAnotherName) {
  load_with("", "AddGamePoint=1\r\nAddGameGold=4\r\nAllowRebirth=7\r\nAllowReAlive=2\r\n");
  EXPECT_EQ(GameCmd(Id::AddGamePoint).nMinPermission, 4);
  EXPECT_EQ(GameCmd(Id::AllowRebirth).nMinPermission, 2);
  // The other name applies to the permission only. The word is still stored under AllowRebirth,
  // and section Command gets no AllowReAlive key.
  EXPECT_EQ(in_file("Command", "AllowRebirth"), "允许复活"_gbk);
  EXPECT_EQ(in_file("Command", "AllowReAlive"), std::nullopt);
}

// TestFire and ServerStatus are in the table but have no key in either section, so a load neither
// reads nor writes them. Lines with their names stay in the file without effect: the word remains
// TestFire and the permission 10, despite Burn and 0.
TEST_F(GameCommands, RecordsWithoutKeysIgnoreTheFile) {
  load_with("TestFire=Burn\r\nServerStatus=Status\r\n", "TestFire=0\r\n");
  EXPECT_EQ(GameCmd(Id::TestFire).sName.str(), "TestFire");
  EXPECT_EQ(GameCmd(Id::TestFire).nMinPermission, 10);
  EXPECT_EQ(GameCmd(Id::ServerStatus).sName.str(), "ServerStatus");
  EXPECT_EQ(in_file("Command", "TestFire"), "Burn");  // left as the administrator wrote it
}

// The prefix is a single byte in memory, but the key is ordinary text. From $%& the load takes $
// and leaves all three characters in the file, so the stored text can be longer than what is used.
TEST_F(GameCommands, TheRedMessagePrefixIsTheFirstByteOfItsKey) {
  load_with("GMRedMsgCmd=#\r\n", "GMRedMsgCmd=4\r\n");
  EXPECT_EQ(GMRedMsgCmd, '#');
  EXPECT_EQ(GMRedMsgPermission, 4);
  load_with("GMRedMsgCmd=$%&\r\n", "");
  EXPECT_EQ(GMRedMsgCmd, '$');
  EXPECT_EQ(in_file("Command", "GMRedMsgCmd"), "$%&");
}

// Follows the rule for a reload: a key present in the file overrides memory, and a missing key is
// written from memory. The first load is needed to create a complete file; the changes to memory
// and to the file then decide, record by record, which side wins.
TEST_F(GameCommands, AReloadWritesBackWhatTheDialogChanged) {
  LoadConfig();
  // The dialog changes records in memory; the administrator deletes two keys and edits one.
  GameCmd(Id::Kick).nMinPermission = 5;
  GameCmd(Id::Kick).sName = "Boot";
  GameCmd(Id::TestFire).sName = "Fire";
  // Memory now says 2 while the file still says Map=3. The key was not deleted, so the reload
  // brings back 3.
  GameCmd(Id::Map).nMinPermission = 2;
  GMRedMsgCmd = '~';
  // With both of its keys gone, Kick has only its memory values, 5 and Boot, and these are what
  // the reload writes.
  CommandIni.DeleteKey("Permission", "Kick");
  CommandIni.DeleteKey("Command", "Kick");
  CommandIni.DeleteKey("Command", "GMRedMsgCmd");
  // An edit on the file's side: memory still holds the word Info until the reload reads Inspect.
  CommandIni.WriteString("Command", "Info", "Inspect");
  LoadConfig();
  EXPECT_EQ(in_file("Permission", "Kick"), "5");
  EXPECT_EQ(in_file("Command", "Kick"), "Boot");
  EXPECT_EQ(in_file("Command", "GMRedMsgCmd"), "~");
  EXPECT_EQ(GameCmd(Id::Info).sName.str(), "Inspect");
  EXPECT_EQ(GameCmd(Id::TestFire).sName.str(), "Fire");  // no key: the edit stays
  EXPECT_EQ(GameCmd(Id::Map).nMinPermission, 3);         // its key is in the file
}

// A full round trip: the first load writes the words to the file and the second reads them back.
// The blank is significant, so it has to survive both directions.
TEST_F(GameCommands, WordsKeepTheirTrailingBlankThroughTheFile) {
  LoadConfig();
  ResetGameCmdTable();
  // These words replace the real ones in memory so that the second load can only get "Who " and
  // "Total " from the file. Left at their built-in values, the records would pass even if the file
  // had lost the blanks and the keys were ignored.
  GameCmd(Id::Who).sName = "x";
  GameCmd(Id::Total).sName = "y";
  LoadConfig();
  EXPECT_EQ(GameCmd(Id::Who).sName.str(), "Who ");
  EXPECT_EQ(GameCmd(Id::Total).sName.str(), "Total ");
}
