// The player's storage at a storage merchant: storing into and taking back from the personal
// storage and the big storage, the big storage's pages, and the storage password with its
// dialogue, its commands and the chat lines it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/item_request_fixture.h"
#include "player/player_services.h"
#include "player/user_line.h"
#include "shared/config.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/storage.h"
#include "support/test_merchants.h"

namespace {

// A bare TAnimalObject with the NPC race and a name. What makes it a merchant is its entry in
// TestMerchants, where the tests switch its storage flags.
struct Npc : TAnimalObject {
  explicit Npc(const char* name) {
    btRaceServer = RC_NPC;
    sCharName = name;
  }
};

// Fixture for requests sent to a single keeper. A test sends a request, then takes the answers
// with replies(). Each call hands over just what came since the last one, so an expected list also
// proves that nothing else was sent. reply() still finds a message of the batch taken last.
class StorageTest : public ItemRequestTest {
protected:
  StorageTest() {
    // The global is pointed at a member, so every test begins with its own empty big storage; the
    // destructor has to clear the pointer before that member goes.
    Storage = &storage;
    sword = add_item("Sword", 5);
    // Marks the sword as logged, which the first test needs for its two game data log lines.
    std_item(sword).boGameLog = 1;
    place(&keeper, town, 30, 30);
    merchants.add(&keeper);
    ResetGameCmdTable();
  }
  // The personal storage holds raw pointers, so whatever a test left in it is deleted here.
  // Clearing the list afterwards keeps the base fixture's teardown from meeting pointers to freed
  // items.
  ~StorageTest() override {
    Storage = nullptr;
    for (int i = 0; i < player.StorageItemList.Count(); ++i) delete player.StorageItemList[i];
    player.StorageItemList.Clear();
  }
  // With both flags set, the same 1031 and 1032 requests work on BigStorageList instead of the
  // personal StorageItemList.
  void big_storage_keeper() {
    merchants.npcs[&keeper].flags.boBigStorage = 1;
    merchants.npcs[&keeper].flags.boBigGetback = 1;
  }
  int32_t keeper_id() const { return static_cast<int32_t>(keeper.Ident()); }
  // 1031 and 1032 with the serial in N2 and N3.
  void store(int32_t serial, const std::string& name) {
    // A serial of 0x00030007 travels as 7 in N2 and 3 in N3. The cast to unsigned comes before the
    // shift so that a serial with its top bit set gives a high half of 0 to 65535 and not a
    // negative number.
    request(1031, keeper_id(), serial & 0xFFFF, static_cast<int32_t>(static_cast<uint32_t>(serial) >> 16), name);
  }
  void take_back(int32_t serial, const std::string& name) {
    request(1032, keeper_id(), serial & 0xFFFF, static_cast<int32_t>(static_cast<uint32_t>(serial) >> 16), name);
  }
  // Fills the personal storage directly, with no request, no checks and no reply. The list owns
  // the item until a take back moves it into the bag or the destructor deletes it.
  void put_in_storage(int32_t serial) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(sword);
    item->MakeIndex = serial;
    player.StorageItemList.Add(item);
  }
  std::vector<std::string> lines() { return told().lines; }

  TStorage storage;
  TestMerchants merchants;
  Npc keeper{"Keeper"};
  int sword = 0;
};

TEST_F(StorageTest, AnItemGoesIntoThePersonalStorageAndComesBack) {
  // Both halves of this serial are non-zero and differ, so a lost or swapped half would make the
  // item impossible to find.
  give(sword, 0x00030007);
  // Empties the log first, so the two lines counted at the end can only stem from the store and
  // the take back.
  ClearLogQueues();
  store(0x00030007, "sword +1");  // the name is cut at its first blank
  EXPECT_EQ(replies(), std::vector<uint16_t>{701});
  EXPECT_FALSE(in_bag(0x00030007));
  ASSERT_EQ(player.StorageItemList.Count(), 1);
  take_back(0x00030007, "Sword");
  // Taking back sends two messages in this order, and the 705 carries the whole serial in nId,
  // joined again from its halves.
  EXPECT_EQ(replies(), (std::vector<uint16_t>{200, 705}));
  EXPECT_EQ(reply(705)->def.nId, 0x00030007);
  EXPECT_TRUE(in_bag(0x00030007));
  EXPECT_EQ(player.StorageItemList.Count(), 0);
  const auto log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 2u);
  // The first tab-separated field of a log line tells the action: 1 for storing, 0 for taking
  // back.
  EXPECT_EQ(log[0].substr(0, 2), "1\t");
  EXPECT_EQ(log[1].substr(0, 2), "0\t");
}

TEST_F(StorageTest, AFullPersonalStorageAnswers702AloneAndKeepsTheItem) {
  // 46 items are the personal storage's full load. Their serials, 1000 to 1045, stay clear of the
  // 77 offered next.
  for (int i = 0; i < 46; ++i) put_in_storage(1000 + i);
  give(sword, 77);
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{702});
  EXPECT_TRUE(in_bag(77));
}

// Each condition is broken alone and gives the same 703; the final 701 with everything restored
// shows that nothing else stood in the way.
TEST_F(StorageTest, TheWrongNameAFarMerchantOrAMissingFlagStoreNothing) {
  give(sword, 77);
  store(77, "Axe");
  EXPECT_EQ(replies(), std::vector<uint16_t>{703});
  move(&keeper, 35, 30);  // 15 cells
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{703});
  // Reach is measured per axis: 14 across and 14 down is still near, while 15 on one axis is not.
  // The proof is the 701 below, once the flag is back.
  move(&keeper, 34, 34);  // 14 on both axes
  merchants.npcs[&keeper].flags.boStorage = 0;
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{703});
  merchants.npcs[&keeper].flags.boStorage = 1;
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{701});
  // The function NPC is near everywhere.
  merchants.npcs[&keeper].function = true;
  // The keeper is taken off its map before it is placed on another one. The player has not moved,
  // so the take back can succeed only because the function mark skips the nearness test.
  town->DeleteFromMap(keeper.nCurrX, keeper.nCurrY, &keeper);
  place(&keeper, field, 5, 5);
  take_back(77, "Sword");
  EXPECT_EQ(replies(), (std::vector<uint16_t>{200, 705}));
}

// Both items have serial 77 and the bag search meets the Axe first. The hook refuses it, and the
// search ends there instead of going on to the Sword, which the hook would have allowed.
TEST_F(StorageTest, APluginRefusalStopsTheSearchAtThatItem) {
  give(sword, 77);
  give(add_item("Axe", 5), 77);  // the same serial, searched first
  // The flag is checked as well, so this hook also pins that storing calls it with 1.
  PlayObjectHooks.CheckClientStorageItem = [](TPlayObject*, const char* name, int32_t flag) -> uint8_t {
    return std::string(name) != "Axe" && flag == 1;
  };
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{703});
  EXPECT_EQ(player.ItemList.Count(), 2);
}

// The refusal differs by storage: the personal one sends a chat line and no reply, the big one
// answers a store with 703 and a take back with nothing.
TEST_F(StorageTest, ATrialPlayerMayNotUseStorage) {
  give(sword, 77);
  player.nPayMode = 1;
  store(77, "Sword");
  EXPECT_TRUE(replies().empty());
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sTryModeCanotUseStorage.text()});
  big_storage_keeper();
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{703});
  take_back(77, "Sword");
  EXPECT_TRUE(replies().empty());
  // The player is still on trial here; the setting alone lifts the refusal.
  Config.boTryModeUseStorage = true;
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{701});
}

TEST_F(StorageTest, TheBigStorageStopsAtItsLimit) {
  big_storage_keeper();
  Config.nBigStorageLimitCount = 100;
  // Fills the list past the request path, which would need 100 bag items. AddItem takes the list
  // pointer itself and sets it up on the first call, since the player starts with none.
  for (int i = 0; i < 100; ++i) {
    TUserItem item;
    item.wStdIdx = static_cast<uint16_t>(sword);
    item.MakeIndex = 1000 + i;
    storage.AddItem(player.BigStorageList, "Hero", item);
  }
  give(sword, 77);
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{703});
  EXPECT_EQ(lines(), std::vector<std::string>{"限制存放数量不超过 100！！！"_gbk});
  EXPECT_TRUE(in_bag(77));
  // With one record out, 99 remain, so the next store is accepted and brings the list to exactly
  // the limit of 100.
  storage.TakeItem(player.BigStorageList, "Sword", 1000);
  store(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{701});
  EXPECT_FALSE(in_bag(77));
  EXPECT_EQ(player.BigStorageList->Count(), 100);
}

TEST_F(StorageTest, TakingBackFromTheBigStorageIntoAFullBagKeepsTheItemStored) {
  big_storage_keeper();
  give(sword, 77);
  store(77, "Sword");
  fill_bag(sword, 46);
  // Drops the replies to the store and the filling, so that the next check sees the take back
  // alone.
  replies();
  take_back(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{707});
  TUserItem copy;
  // GetItem looks without removing, so the record count of 1 afterwards shows that the failed take
  // back left the record in place.
  EXPECT_TRUE(storage.GetItem(player.BigStorageList, "Sword", 77, copy));
  EXPECT_EQ(storage.nRecordCount, 1);
  // Frees one of the 46 places; 45 and the returning item fit again.
  player.DelBagItemAt(0);
  take_back(77, "Sword");
  EXPECT_EQ(replies(), (std::vector<uint16_t>{200, 705}));
  EXPECT_TRUE(in_bag(77));
  EXPECT_EQ(player.BigStorageList, nullptr);  // the emptied list is freed
  EXPECT_EQ(storage.nRecordCount, 0);
}

TEST_F(StorageTest, AnItemTooHeavyOrNotStoredIsNotTakenBack) {
  put_in_storage(77);
  // An unknown serial and an item too heavy to carry both answer 706. Only the second adds a chat
  // line, which is how the two can be told apart.
  take_back(78, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{706});
  std_item(sword).Weight = 200;
  player.WAbility.Weight = 900;
  take_back(77, "Sword");
  EXPECT_EQ(replies(), std::vector<uint16_t>{706});
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sCanotGetItemsMsg.text()});
  EXPECT_EQ(player.StorageItemList.Count(), 1);
}

TEST_F(StorageTest, PagingPastTheEndSendsNothingAndLeavesThePageCount) {
  big_storage_keeper();
  // Runs the page request through the message queue's handler; the later pages call
  // SendStoragePage directly.
  TProcessMessage none = queued_message(RM_USERBIGSTORAGEITEM, 0, 0, 0, 0, keeper.Ident(), false);
  player.Operate(none);
  EXPECT_EQ(replies(), std::vector<uint16_t>{704});  // no list yet: an empty one
  for (int i = 0; i < 60; ++i) {
    TUserItem item;
    // Record 55 lies on the second page, since a page takes 50 records and the first one covers 0
    // to 49.
    item.wStdIdx = static_cast<uint16_t>(i == 55 ? 999 : sword);  // one without a standard item
    item.MakeIndex = 1000 + i;
    storage.AddItem(player.BigStorageList, "Hero", item);
  }
  player.SendStoragePage(&keeper, 0);
  EXPECT_EQ(replies(), std::vector<uint16_t>{704});
  EXPECT_EQ(reply(704)->def.wParam3, 50);
  EXPECT_EQ(reply(704)->def.nId, ActorParam(&keeper));
  player.SendStoragePage(&keeper, 1);
  EXPECT_EQ(replies(), std::vector<uint16_t>{704});
  EXPECT_EQ(reply(704)->def.wParam3, 9);  // the missing one is skipped and not counted
  // 60 records fill pages 0 and 1, so page 2 begins past the end and no message goes out, not even
  // an empty page.
  player.SendStoragePage(&keeper, 2);
  EXPECT_TRUE(replies().empty());
  EXPECT_EQ(player.nBigStoragePage, 2);
}

// --- The password ---

class PasswordTest : public StorageTest {
protected:
  // On for all password tests, because without it every command stops at a refusal; the test for
  // that switches it off again.
  PasswordTest() { Config.boPasswordLockSystem = true; }
  // A password word as the dispatcher runs it.
  void line(const std::string& text) {
    // Calls the handlers directly, past the command table. The false given to CmdUnLockStorage
    // asks for the storage unlock; true is the login unlock, which its test calls itself.
    if (text == "@SetPassword") player.CmdSetPassword();
    else if (text == "@UnLockStorage") player.CmdUnLockStorage(false);
    else if (text == "@Lock") player.CmdLockStorage();
    else if (text == "@ChgPassword") player.CmdChgPassword();
    else if (text == "@UnPassword") player.CmdUnPassword();
    else FAIL() << text;
  }
  // The last argument of 1 marks the text as an answer to the pending question. With 0 the same
  // request ignores its text and runs the unlock word.
  void input(const std::string& text) { request(1105, 0, 0, 0, text, 1); }
  // Sets the password through the dialogue.
  void set_password(const std::string& password) {
    // The dialogue wants the password twice. Afterwards the storage is locked and taking back is
    // off, and told() drops the prompts so a test sees just its own lines.
    line("@SetPassword");
    input(password);
    input(password);
    told();
  }
};

TEST_F(PasswordTest, APasswordOfFourToSevenCharactersIsAccepted) {
  struct Case {
    std::string password;
    bool accepted;
  };
  for (const Case& c : {Case{"abc", false}, Case{"abcd", true}, Case{"abcdefg", true}, Case{"abcdefgh", false}}) {
    SCOPED_TRACE(c.password);
    // The previous case may have left a password and a lock, so both are cleared to let each
    // length start from no password at all.
    player.sBankPassword = "";
    player.boStorageLocked = 0;
    line("@SetPassword");
    input(c.password);
    const auto said = lines();
    ASSERT_FALSE(said.empty());
    if (!c.accepted) {
      // Three characters and eight get the same text. The dialogue ends at the first input, so no
      // repeat is awaited.
      EXPECT_EQ(said.back(), StringIniTexts.sPasswordOverLong.text());
      EXPECT_FALSE(player.PasswordStatePending());
      continue;
    }
    EXPECT_EQ(said.back(), StringIniTexts.sReSetPassword.text());
    input(c.password);
    EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sReSetPasswordOK.text()});
    EXPECT_EQ(player.sBankPassword.str(), c.password);
    // An accepted password locks the storage at once, without a separate lock command.
    EXPECT_EQ(player.boStorageLocked, 1);
    EXPECT_EQ(player.boCanTakeBack, 0);
  }
}

TEST_F(PasswordTest, ARepeatInAnotherCaseFails) {
  line("@SetPassword");
  input("Secret");
  input("secret");
  // The repeat is compared with its case, and a mismatch drops the first entry too, so the
  // dialogue must start over.
  EXPECT_EQ(lines().back(), StringIniTexts.sReSetPasswordNotMatch.text());
  EXPECT_TRUE(player.sBankPassword.empty());
  EXPECT_TRUE(player.sNewPassword.empty());
}

TEST_F(PasswordTest, TakingBackIsRefusedUntilTheStorageIsUnlocked) {
  put_in_storage(77);
  set_password("Secret");
  take_back(77, "Sword");
  EXPECT_TRUE(replies().empty());
  const auto boxes = told().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], StringIniTexts.sStorageIsLocked.text() + "\\ \\" + "仓库开锁命令: @UnLockStorage\\"_gbk +
                          "仓库加锁命令: @Lock\\设置密码命令: @SetPassword\\修改密码命令: @ChgPassword"_gbk);
  line("@UnLockStorage");
  input("Secret");
  EXPECT_EQ(lines().back(), StringIniTexts.sStorageUnLockOK.text());
  take_back(77, "Sword");
  EXPECT_EQ(replies(), (std::vector<uint16_t>{200, 705}));
  // The lock command takes it away again.
  line("@Lock");
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sLockStorageSuccess.text()});
  EXPECT_EQ(player.boCanTakeBack, 0);
}

TEST_F(PasswordTest, TheFourthWrongUnlockSaysThePasswordIsLocked) {
  set_password("Secret");
  for (int attempt = 1; attempt <= 4; ++attempt) {
    SCOPED_TRACE(attempt);
    // A wrong answer ends the question, so every attempt has to run the command again. The error
    // count survives this and reaches 4.
    line("@UnLockStorage");
    told();
    input("Wrong");
    const auto said = lines();
    std::vector<std::string> wanted{StringIniTexts.sUnLockPasswordFail.text()};
    if (attempt == 4) wanted.push_back(StringIniTexts.sStoragePasswordLocked.text());
    EXPECT_EQ(said, wanted);
  }
  EXPECT_EQ(player.btPasswordErrors, 4);
  // Past PasswordErrorCountLock the command refuses to ask.
  line("@UnLockStorage");
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sStoragePasswordLocked.text()});
  EXPECT_FALSE(player.PasswordStatePending());
}

TEST_F(PasswordTest, TheLoginUnlockGrantsTheLockedPermissions) {
  Config.boPasswordLockWalkAction = true;
  Config.boPasswordLockInObModeAction = true;
  set_password("Secret");
  player.boCanWalk = 0;
  player.boCanRun = 0;
  player.boObserverMode = 1;
  // Nothing is pending yet, so this input has no effect, as the single prompt expected below
  // confirms.
  input("ignored");
  player.CmdUnLockStorage(true);  // the UnLock word
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sPleaseInputUnLockPassword.text()});
  EXPECT_EQ(player.boAwaitLoginUnlock, 1);
  input("Secret");
  EXPECT_EQ(lines(), std::vector<std::string>{"密码输入成功！！！，密码系统已经开锁。"_gbk});
  // The unlock grants what the settings put under lock: walking has its setting on and comes back,
  // running stays at 0.
  EXPECT_EQ(player.boCanWalk, 1);
  EXPECT_EQ(player.boCanRun, 0);  // its setting is off
  EXPECT_EQ(player.boObserverMode, 0);
  EXPECT_EQ(player.boLoginUnlocked, 1);
  EXPECT_EQ(player.boStorageLocked, 0);
}

TEST_F(PasswordTest, AChangeAsksForTheOldPasswordFirst) {
  set_password("Secret");
  line("@UnLockStorage");
  input("Secret");
  told();
  line("@ChgPassword");
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sPleaseInputOldPassword.text()});
  // The right old password leads into the same two-entry dialogue as @SetPassword.
  input("Secret");
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sStorageSetPassword.text()});
  input("Newer");
  input("Newer");
  EXPECT_EQ(lines().back(), StringIniTexts.sReSetPasswordOK.text());
  EXPECT_EQ(player.sBankPassword.str(), "Newer");
  // Clearing needs the storage unlocked.
  line("@UnPassword");
  // The storage was unlocked before the change, so this refusal shows that setting the new
  // password locked it again.
  EXPECT_EQ(lines(), std::vector<std::string>{"请先解锁仓库密码后再用此命令清除密码！！！"_gbk});
  line("@UnLockStorage");
  input("Newer");
  told();
  line("@UnPassword");
  EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sPasswordIsClearMsg.text()});
  EXPECT_TRUE(player.sBankPassword.empty());
}

// Stands in for the dispatcher during its own lifetime and records lines without running them. Its
// destructor unregisters it, or the global would keep a pointer to a dead object.
struct HeardLines : TUserLineProcessor {
  HeardLines() { SetUserLineProcessor(this); }
  ~HeardLines() override { SetUserLineProcessor(nullptr); }
  void ProcessUserLineMsg(TPlayObject&, std::string_view sLine) override { heard.emplace_back(sLine); }
  std::vector<std::string> heard;
};

TEST_F(PasswordTest, TheCommandsNeedThePasswordSystem) {
  Config.boPasswordLockSystem = false;
  for (const char* word : {"@SetPassword", "@UnLockStorage", "@Lock", "@ChgPassword", "@UnPassword"}) {
    SCOPED_TRACE(word);
    line(word);
    EXPECT_EQ(lines(), std::vector<std::string>{StringIniTexts.sNoPasswordLockSystemMsg.text()});
  }
  // None of the five refused commands may leave a question open, or the player's next chat line
  // would be taken as a password.
  EXPECT_FALSE(player.PasswordStatePending());
}

TEST_F(PasswordTest, TheUnlockRequestRunsTheUnlockWordAsAChatLine) {
  HeardLines lines_heard;
  request(1105, 0, 0, 0, "ignored", 0);
  // The request's own text is dropped and the unlock word takes its place.
  EXPECT_EQ(lines_heard.heard, std::vector<std::string>{"@UnLock"});
  // Every chat line goes to the dispatcher, which gives a pending state its line first.
  request(3030, 0, 0, 0, "Secret");
  EXPECT_EQ(lines_heard.heard, (std::vector<std::string>{"@UnLock", "Secret"}));
}

}  // namespace
