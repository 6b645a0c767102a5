// The deny-list, chat-ban, mute and filter commands, and the administrator's ClrPassword.
#include <atomic>

#include "chat_fixture.h"
#include "platform/path.h"
#include "shared/list_files.h"

namespace {

class ChatCommandTest : public ChatTest {
protected:
  ChatCommandTest() {
    admin = online("Admin", 50, 50);
    admin->btPermission = 10;
  }
  // The lines the administrator is told for the command line.
  std::vector<std::string> run(std::string_view line) {
    told(admin);
    clock.advance(10);
    say(admin, line);
    return told(admin);
  }
  std::string envir(const std::string& name) { return file_exists(dir.file("Envir/" + name)) ? dir.read("Envir/" + name) : "<none>"; }
  static std::vector<std::string> entries(const TStringList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l[i] + (l.Objects(i) ? "*" : ""));
    return out;
  }
  TPlayObject* admin = nullptr;
};

using Lines = std::vector<std::string>;

struct DenyCase {
  const char* add;
  const char* del;
  const char* show;
  const char* file;
  TGStringList* list;
  bool (*load)();
  std::string added, added_temporary, deleted;
};

TEST_F(ChatCommandTest, DenyListsAddOnceSaveOnlyPermanentEntriesAndDeleteWhatIsListed) {
  const DenyCase cases[] = {
      {"DenyAccountLogon", "DelDenyAccountLogon", "ShowDenyAccountLogon", "DenyAccountList.txt", &DenyAccountList,
       LoadDenyAccountList, "已加入禁止登录帐号列表"_gbk, "已加入临时禁止登录帐号列表"_gbk, "已从禁止登录帐号列表中删除。"_gbk},
      {"DenyCharNameLogon", "DelDenyCharNameLogon", "ShowDenyCharNameLogon", "DenyChrNameList.txt", &DenyChrNameList,
       LoadDenyChrNameList, "已加入禁止人物列表"_gbk, "已加入临时禁止人物列表"_gbk, "已从禁止登录人物列表中删除。"_gbk},
      {"DenyIPLogon", "DelDenyIPLogon", "ShowDenyIPLogon", "DenyIPAddrList.txt", &DenyIPAddrList, LoadDenyIPAddrList,
       "已加入禁止登录IP列表"_gbk, "已加入临时禁止登录IP列表"_gbk, "已从禁止登录IP列表中删除。"_gbk},
  };
  for (const DenyCase& c : cases) {
    SCOPED_TRACE(c.add);
    const std::string add = std::string("@") + c.add + " ";
    // A temporary entry: nothing written, gone after a restart.
    EXPECT_EQ(run(add + "temp"), Lines{"temp" + c.added_temporary});
    EXPECT_EQ(envir(c.file), "<none>");
    // A permanent one: written at once; listing it again adds nothing and marks nothing twice.
    EXPECT_EQ(run(add + "keep 1"), Lines{"keep" + c.added});
    EXPECT_EQ(run(add + "KEEP 1"), Lines{"KEEP" + c.added});
    EXPECT_EQ(run(add + "temp 1"), Lines{"temp" + c.added});  // the temporary entry made permanent
    EXPECT_EQ(entries(*c.list), (Lines{"temp*", "keep*"}));
    EXPECT_EQ(envir(c.file), "temp\r\nkeep\r\n");
    EXPECT_EQ(run(add + "late"), Lines{"late" + c.added_temporary});
    EXPECT_EQ(run(std::string("@") + c.show), (Lines{"temp", "keep", "late"}));
    // Deleting a temporary entry writes nothing; a permanent one rewrites the file.
    dir.write(std::string("Envir/") + c.file, "marker\r\n");
    EXPECT_EQ(run(std::string("@") + c.del + " LATE"), Lines{"LATE" + c.deleted});
    EXPECT_EQ(envir(c.file), "marker\r\n");
    EXPECT_EQ(run(std::string("@") + c.del + " keep"), Lines{"keep" + c.deleted});
    EXPECT_EQ(envir(c.file), "temp\r\n");
    EXPECT_EQ(run(std::string("@") + c.del + " keep"), Lines{"keep" + "没有被禁止登录。"_gbk});
    // After a restart only what was saved is listed.
    EXPECT_TRUE(c.load());
    EXPECT_EQ(entries(*c.list), Lines{"temp*"});
  }
  EXPECT_EQ(run("@DelDenyIPLogon temp"), Lines{"temp" + "已从禁止登录IP列表中删除。"_gbk});
  EXPECT_EQ(run("@ShowDenyIPLogon"), Lines{"禁止登录IP列表为空。"_gbk});
}

TEST_F(ChatCommandTest, AWordThatWouldSplitTheListFileGivesTheUsage) {
  const std::string usage = "命令格式: @DenyAccountLogon 登录帐号 是否永久封(0,1)"_gbk;
  for (const std::string& word : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
    EXPECT_EQ(run("@DenyAccountLogon " + word + " 1"), Lines{usage});
  }
  EXPECT_EQ(run("@DenyAccountLogon"), Lines{usage});
  EXPECT_EQ(run("@DisableSendMsg a\nb"), Lines{"命令格式: @DisableSendMsg 人物名称"_gbk});
  EXPECT_TRUE(DenyAccountList.Empty());
  EXPECT_TRUE(DisableSendMsgList.Empty());
  // GBK names stay allowed.
  EXPECT_EQ(run("@DenyCharNameLogon \xb0\xa1\xb0\xa1"), Lines{"\xb0\xa1\xb0\xa1" + "已加入临时禁止人物列表"_gbk});
}

TEST_F(ChatCommandTest, TheDenyCommandsCheckTheirRecords) {
  admin->btPermission = 5;
  EXPECT_TRUE(run("@ShowDenyAccountLogon").empty());  // 5 or below: silent
  EXPECT_EQ(run("@ShowDenyCharNameLogon"), Lines{"权限不够！！！"_gbk});
  EXPECT_EQ(run("@DenyAccountLogon x"), Lines{"权限不够！！！"_gbk});
  admin->btPermission = 10;
  EXPECT_EQ(run("@ShowDenyAccountLogon"), Lines{"禁止登录帐号列表为空。"_gbk});
  EXPECT_EQ(run("@ShowDenyCharNameLogon"), Lines{"禁止登录角色列表为空。"_gbk});
}

TEST_F(ChatCommandTest, TheChatBanChangesTheOnlinePlayerAtOnceAndIsSavedOnce) {
  TPlayObject* bob = online("Bob", 52, 50);
  EXPECT_EQ(run("@DisableSendMsg Bob"), Lines{"Bob 已加入禁言列表。"_gbk});
  EXPECT_EQ(bob->boDisableSayMsg, 1);
  EXPECT_EQ(run("@DisableSendMsg BOB"), Lines{"BOB 已加入禁言列表。"_gbk});
  EXPECT_EQ(run("@DisableSendMsg Offline"), Lines{"Offline 已加入禁言列表。"_gbk});
  EXPECT_EQ(envir("DisableSendMsgList.txt"), "Bob\r\nOffline\r\n");
  EXPECT_EQ(run("@DisableSendMsgList"), (Lines{"禁言列表:"_gbk, "Bob", "Offline"}));
  EXPECT_EQ(run("@EnableSendMsg bob"), Lines{"bob 已从禁言列表中删除。"_gbk});
  EXPECT_EQ(bob->boDisableSayMsg, 0);
  EXPECT_FALSE(IsDisableSendMsg("Bob"));  // the next log-on is free too
  EXPECT_EQ(envir("DisableSendMsgList.txt"), "Offline\r\n");
  EXPECT_EQ(run("@EnableSendMsg bob"), Lines{"bob 没有被禁言！！！"_gbk});
  EXPECT_EQ(run("@EnableSendMsg Offline"), Lines{"Offline 已从禁言列表中删除。"_gbk});
  EXPECT_EQ(run("@DisableSendMsgList"), Lines{"禁言列表为空！！！"_gbk});
}

TEST_F(ChatCommandTest, ShutupSetsOrReplacesTheExpiryInSixtyFourBits) {
  const int64_t now = clock.tick_ms() + 10;
  EXPECT_EQ(run("@Shutup Bob 10"), Lines{"Bob 已被禁言10分钟"_gbk});
  EXPECT_EQ(run("@Shutup Ann"), Lines{"Ann 已被禁言5分钟"_gbk});
  EXPECT_EQ(run("@Shutup Cid x"), Lines{"Cid 已被禁言5分钟"_gbk});
  EXPECT_EQ(run("@Shutup bob 100000000"), Lines{"bob 已被禁言100000000分钟"_gbk});
  ASSERT_EQ(ShutUpList.Count(), 3);  // Bob's entry replaced, in order
  EXPECT_EQ(entries(ShutUpList), (Lines{"Ann*", "Bob*", "Cid*"}));
  EXPECT_EQ(static_cast<int64_t>(ShutUpList.ObjectInt(1)), now + 30 + int64_t{100000000} * 60000);
  const std::string usage = "命令格式: @Shutup 人物名称  时间长度(分钟)"_gbk;
  EXPECT_EQ(run("@Shutup Dan 0"), Lines{usage});
  EXPECT_EQ(run("@Shutup Dan -5"), Lines{usage});
  EXPECT_EQ(run("@Shutup"), Lines{usage});
  EXPECT_EQ(ShutUpList.Count(), 3);
}

TEST_F(ChatCommandTest, ShutupListShowsWholeMinutesLeftAboveFive) {
  EXPECT_EQ(run("@ShutupList"), Lines{"禁言列表为空！！！"_gbk});
  run("@Shutup Bob 10");
  clock.advance(61000);
  EXPECT_EQ(run("@ShutupList"), Lines{"Bob 8"});
  EXPECT_EQ(run("@ShutupList ?"), Lines{"命令格式: @ShutupList "_gbk});
  GameCmd(GameCmdId::ShutupList).nMinPermission = 3;
  admin->btPermission = 3;
  EXPECT_TRUE(run("@ShutupList").empty());
  admin->btPermission = 2;
  EXPECT_EQ(run("@ShutupList"), Lines{"权限不够！！！"_gbk});
}

TEST_F(ChatCommandTest, ReleaseShutupTellsThePlayerAndTheOtherServers) {
  TPlayObject* bob = online("Bob", 52, 50);
  run("@Shutup Bob 10");
  EXPECT_TRUE(run("@ReleaseShutup Ann").empty());  // not muted here: no answer, no relay
  EXPECT_TRUE(links.sent.empty());
  told(bob);
  EXPECT_EQ(run("@ReleaseShutup Bob"), Lines{"Bob 已经恢复聊天。"_gbk});
  EXPECT_EQ(told(bob), Lines{"你已经恢复聊天功能！！！"_gbk});
  EXPECT_EQ(links.sent, (std::vector<std::pair<uint16_t, std::string>>{{210, "Bob"}}));
  EXPECT_TRUE(ShutUpList.Empty());
  EXPECT_EQ(run("@ReleaseShutup"), Lines{"命令格式: @ReleaseShutup 人物名称"_gbk});
}

TEST_F(ChatCommandTest, DisableFilterTogglesTheSwitch) {
  FilterTextEnabled = true;
  EXPECT_EQ(run("@DisableFilter"), Lines{"已禁止文字过滤。"_gbk});
  EXPECT_FALSE(FilterTextEnabled.load());
  EXPECT_EQ(run("@DisableFilter"), Lines{"已启用文字过滤。"_gbk});
  EXPECT_EQ(run("@DisableFilter ?"), Lines{"启用/禁止文字过滤功能。"_gbk});
  EXPECT_TRUE(FilterTextEnabled.load());
  admin->btPermission = 5;
  EXPECT_TRUE(run("@DisableFilter").empty());
}

TEST_F(ChatCommandTest, ClrPasswordClearsAnOnlinePlayersPassword) {
  TPlayObject* bob = online("Bob", 52, 50);
  bob->sBankPassword = "Secret";
  bob->boStorageLocked = 1;
  bob->boCanTakeBack = 0;
  bob->boAwaitStorageUnlock = 1;
  admin->btPermission = 9;
  EXPECT_TRUE(run("@ClrPassword Bob").empty());  // below its minimum: nothing
  admin->btPermission = 10;
  EXPECT_EQ(run("@ClrPassword"), (Lines{"清除玩家的仓库密码！！！"_gbk, "命令格式: @ClrPassword 人物名称"_gbk}));
  EXPECT_TRUE(run("@ClrPassword Nobody").empty());
  EXPECT_EQ(bob->sBankPassword.str(), "Secret");
  told(bob);
  EXPECT_EQ(run("@ClrPassword bob"), Lines{"Bob的保护密码已被清除！！！"_gbk});
  EXPECT_EQ(told(bob), Lines{"你的保护密码已被清除！！！"_gbk});
  EXPECT_TRUE(bob->sBankPassword.empty());
  EXPECT_EQ(bob->boStorageLocked, 0);
  EXPECT_EQ(bob->boAwaitStorageUnlock, 0);
  EXPECT_EQ(bob->boCanTakeBack, 1);
}

}  // namespace
