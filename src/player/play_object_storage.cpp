// The player's storage: items into and out of the personal storage and the big storage at a
// storage merchant, the big storage's pages, and the storage password with its dialogue and
// its commands.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/client_list.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "player/user_line.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/storage.h"
#include "shared/world_lookups.h"

namespace {

// Replies to the client: the first three answer a store request, SM_SAVEITEMLIST carries a page of
// the big storage, and the last three answer a take-back.
enum : uint16_t {
  SM_STORAGE_OK = 701,
  SM_STORAGE_FULL = 702,
  SM_STORAGE_FAIL = 703,
  SM_SAVEITEMLIST = 704,
  SM_TAKEBACKSTORAGEITEM_OK = 705,
  SM_TAKEBACKSTORAGEITEM_FAIL = 706,
  SM_TAKEBACKSTORAGEITEM_FULLBAG = 707,
};

// Limits the personal storage only; the big storage has its own limit in
// Config.nBigStorageLimitCount.
constexpr int kStorageSlots = 46;
constexpr int kStoragePageSize = 50;
constexpr int kStorageReach = 14;  // below 15 on both axes
// Lengths in bytes, both ends allowed.
constexpr size_t kPasswordMin = 4, kPasswordMax = 7;
// Three wrong entries are still tolerated and the fourth passes the limit. The unlock command
// compares with Config.nPasswordErrorCountLock instead.
constexpr int kPasswordErrorsShown = 3;  // above it the password is locked

// A storage merchant: a merchant standing near the player, or the function NPC, near everywhere.
bool near(const TPlayObject& p, const TNpcInfo& npc) {
  if (npc.boFunctionNpc) return true;
  return p.PEnvir && npc.Envir == p.PEnvir && std::abs(npc.nX - p.nCurrX) <= kStorageReach &&
         std::abs(npc.nY - p.nCurrY) <= kStorageReach;
}

// Fills npc as a side effect; its contents count only after a true result. Both item requests end
// without any reply on false.
bool find_merchant(TBaseObject* Merchant, TNpcInfo& npc) {
  return Merchant && PlayerScripts().FindNpc(Merchant, npc) && npc.boMerchant;
}

std::string std_name(const TUserItem& item) {
  const TStdItem* std_item = find_std_item(item.wStdIdx);
  return std_item ? std_item->Name.str() : std::string();
}

// Writes a line only for items whose definition asks for logging; an unknown definition writes
// none.
void log_storage(const TPlayObject& p, int code, const TUserItem& item) {
  const TStdItem* std_item = find_std_item(item.wStdIdx);
  if (!std_item || !std_item->boGameLog) return;
  AddGameDataLog(GameDataLogLine(code, p.sMapName.view(), p.nCurrX, p.nCurrY, p.sCharName.view(),
                                 std_item->Name.view(), item.MakeIndex, true, "0"));
}

// Not a mere test: a true result has already told the player why, so callers just stop.
bool in_trial_mode(TPlayObject& p) {
  if (p.nPayMode != 1 || Config.boTryModeUseStorage) return false;
  p.SysMsg(StringIniTexts.sTryModeCanotUseStorage.text(), mcRed, mtHint);
  return true;
}

std::string coded_stored_item(const TPlayObject& p, const TUserItem& item) {
  return EncodeClientItem(item, p.LongClientRecords(), TClientItemUse::Stored);
}

// Both flags change together because ClientTakeBackItem looks at boCanTakeBack alone, while the
// lock and clear commands look at boStorageLocked.
void lock_storage(TPlayObject& p) {
  p.boStorageLocked = 1;
  p.boCanTakeBack = 0;
}

// Stops at 255. A plain increment would wrap to 0 there and bring the count back under the limit.
void count_error(TPlayObject& p) {
  if (p.btPasswordErrors < UINT8_MAX) ++p.btPasswordErrors;
}

// A prompt for the next line: the client hears 10416 first (it masks the line), then the
// green question, and the state waits for the line.
void prompt(TPlayObject& p, const std::string& question, uint8_t& state) {
  p.SendMsg(&p, RM_PASSWORD, 0, 0, 0, 0, {});
  p.SysMsg(question, mcGreen, mtHint);
  state = 1;
}

void prompt_new_password(TPlayObject& p) { prompt(p, StringIniTexts.sStorageSetPassword.text(), p.boAwaitNewPassword); }

// True means the command must stop, and the player has been told.
bool password_system_off(TPlayObject& p) {
  if (Config.boPasswordLockSystem) return false;
  p.SysMsg(StringIniTexts.sNoPasswordLockSystemMsg.text(), mcRed, mtHint);
  return true;
}

// The lock-out after too many wrong entries. The lock takes taking back with it, as every
// other lock does, so that a locked storage is never open to a take-back.
void password_locked(TPlayObject& p) {
  p.SysMsg(StringIniTexts.sStoragePasswordLocked.text(), mcRed, mtHint);
  lock_storage(p);
}

}  // namespace

// The line the pending state awaits: the steps in their order, the first pending one answers.
void TPlayObject::AnswerPasswordLine(std::string_view text) {
  const auto& texts = StringIniTexts;
  // Each step clears its own flag before it judges the line, so one line answers one step, and a
  // failed step ends the dialogue until a command starts it again.
  if (boAwaitNewPassword) {
    boAwaitNewPassword = 0;
    // "abc" with 3 bytes is refused, "abcd" with 4 and "abcdefg" with 7 pass, 8 bytes are refused.
    if (text.size() >= kPasswordMin && text.size() <= kPasswordMax) {
      // Kept aside until the repeat matches; sBankPassword stays in force meanwhile, so a
      // broken-off change loses nothing.
      sNewPassword = text;
      prompt(*this, texts.sReSetPassword.text(), boAwaitPasswordRepeat);
    } else {
      SysMsg(texts.sPasswordOverLong.text(), mcRed, mtHint);
    }
    return;
  }
  if (boAwaitPasswordRepeat) {
    boAwaitPasswordRepeat = 0;
    if (text == sNewPassword.view()) {
      sBankPassword = text;
      // A new password takes effect at once: the storage is locked and taking back needs an unlock
      // first.
      lock_storage(*this);
      sNewPassword = "";
      SysMsg(texts.sReSetPasswordOK.text(), mcBlue, mtHint);
    } else {
      sNewPassword = "";
      SysMsg(texts.sReSetPasswordNotMatch.text(), mcRed, mtHint);
    }
    return;
  }
  if (boAwaitLoginUnlock || boAwaitStorageUnlock) {
    // Must be read before the next line clears both flags. When both are pending, the login unlock
    // wins and the single line settles both.
    const bool login = boAwaitLoginUnlock != 0;
    boAwaitLoginUnlock = boAwaitStorageUnlock = 0;
    // The second test matters when no password is set: an empty line would equal the empty
    // password and unlock.
    if (text != sBankPassword.view() || sBankPassword.empty()) {
      count_error(*this);
      SysMsg(texts.sUnLockPasswordFail.text(), mcRed, mtHint);
      if (btPasswordErrors > kPasswordErrorsShown) SysMsg(texts.sStoragePasswordLocked.text(), mcRed, mtHint);
      return;
    }
    boStorageLocked = 0;
    if (login) {
      // The login unlock gives an action back only where its setting is on; with the setting off
      // the flag stays as it was.
      if (Config.boPasswordLockDealAction) boCanDeal = 1;
      if (Config.boPasswordLockDropAction) boCanDrop = 1;
      if (Config.boPasswordLockWalkAction) boCanWalk = 1;
      if (Config.boPasswordLockRunAction) boCanRun = 1;
      if (Config.boPasswordLockHitAction) boCanHit = 1;
      if (Config.boPasswordLockSpellAction) boCanSpell = 1;
      if (Config.boPasswordLockSendMsgAction) boCanChat = 1;
      if (Config.boPasswordLockUserItemAction) boCanUseItem = 1;
      if (Config.boPasswordLockInObModeAction) boObserverMode = boAdminMode = 0;
      boLoginUnlocked = 1;
      SysMsg("密码输入成功！！！，密码系统已经开锁。"_gbk, mcBlue, mtHint);
    } else {
      // The lock (a new password, the lock command) took taking back away, whatever the
      // setting: the unlock gives it back.
      boCanTakeBack = 1;
      SysMsg(texts.sStorageUnLockOK.text(), mcBlue, mtHint);
    }
    return;
  }
  if (boAwaitOldPassword) {
    boAwaitOldPassword = 0;
    if (text != sBankPassword.view()) {
      count_error(*this);
      SysMsg(texts.sOldPasswordIncorrect.text(), mcRed, mtHint);
      if (btPasswordErrors > kPasswordErrorsShown) {
        SysMsg(texts.sStoragePasswordLocked.text(), mcRed, mtHint);
        boStorageLocked = 1;
      }
      return;
    }
    // The right old password only opens the next step. The new one still passes the length test
    // and the repeat, as on first setting.
    prompt_new_password(*this);
  }
}

void TPlayObject::ClientStoreItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName) {
  TNpcInfo npc;
  if (!find_merchant(Merchant, npc)) return;
  // The merchant's flag, not the client, chooses the store for the whole request.
  const bool big = npc.Flags.boBigStorage != 0;
  if (in_trial_mode(*this)) {
    if (big) SendDefMessage(SM_STORAGE_FAIL, 0, 0, 0, 0, {});
    return;
  }
  // A missing list counts as not full. Without a Storage the request fails with no text, since the
  // limit message would be untrue.
  if (big && (!Storage || (BigStorageList && BigStorageList->Count() >= Config.nBigStorageLimitCount))) {
    if (Storage)
      SysMsg("限制存放数量不超过 "_gbk + std::to_string(Config.nBigStorageLimitCount) + "！！！"_gbk, mcRed, mtHint);
    SendDefMessage(SM_STORAGE_FAIL, 0, 0, 0, 0, {});
    return;
  }
  // Compares only the part before the first space: "Sword 5/7" becomes "Sword". Without a space
  // find gives npos and the whole name is kept.
  const std::string_view name = sItemName.substr(0, sItemName.find(' '));
  for (int i = ItemList.Count() - 1; i >= 0; --i) {
    TUserItem* item = ItemList[i];
    if (!item || item->MakeIndex != nMakeIndex) continue;
    if (TCheckClientItemHook hook = PlayObjectHooks.CheckClientStorageItem) {
      // A failed call refuses, as a refusal does.
      const auto agreed = CallPlugIn("CheckClientStorageItem", hook, this, std_name(*item).c_str(), 1);
      // Leaving the loop, here and at the merchant test below, leads to the failure reply at the
      // end. A wrong name merely continues the search.
      if (!agreed || *agreed == 0) break;
    }
    if (!same_text(shown_item_name(*item), name)) continue;
    if (!(big ? npc.Flags.boBigStorage : npc.Flags.boStorage) || !near(*this, npc)) break;
    if (big) {
      // The big storage is given the record and the bag's object is freed below; the personal
      // storage takes over the pointer itself, so that object must live on.
      Storage->AddItem(BigStorageList, sCharName.view(), *item);
    } else if (StorageItemList.Count() >= kStorageSlots) {
      SendDefMessage(SM_STORAGE_FULL, 0, 0, 0, 0, {});
      return;
    } else {
      StorageItemList.Add(item);
    }
    ItemList.Delete(i);
    // The copy serves the log line, because item may be freed on the next line.
    const TUserItem stored = *item;
    if (big) delete item;
    BagWeightChanged();
    SendDefMessage(SM_STORAGE_OK, 0, 0, 0, 0, {});
    log_storage(*this, GAMELOG_STORAGE_PUT, stored);
    return;
  }
  SendDefMessage(SM_STORAGE_FAIL, 0, 0, 0, 0, {});
}

void TPlayObject::ClientTakeBackItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName) {
  TNpcInfo npc;
  if (!find_merchant(Merchant, npc)) return;
  const bool big = npc.Flags.boBigGetback != 0;
  if (in_trial_mode(*this)) return;
  // Guards the personal and the big storage alike, before either is searched.
  if (!boCanTakeBack) {
    SendMessageBox(StringIniTexts.sStorageIsLocked.text() + "\\ \\" + "仓库开锁命令: @"_gbk +
                   GameCmd(GameCmdId::StorageUnLock).sName.str() + "\\" + "仓库加锁命令: @"_gbk +
                   GameCmd(GameCmdId::StorageLock).sName.str() + "\\" + "设置密码命令: @"_gbk +
                   GameCmd(GameCmdId::StorageSetPassword).sName.str() + "\\" + "修改密码命令: @"_gbk +
                   GameCmd(GameCmdId::StorageChgPassword).sName.str());
    return;
  }
  TUserItem found;
  int index = -1;
  // For the big storage index is only a found mark, 0 or -1; for the personal storage it is the
  // row to delete later. Either way found holds a copy of the item.
  if (big) {
    if (!Storage || !Storage->GetItem(BigStorageList, sItemName, nMakeIndex, found)) index = -1;
    else index = 0;
  } else {
    for (int i = 0; i < StorageItemList.Count(); ++i) {
      const TUserItem* item = StorageItemList[i];
      if (item && item->MakeIndex == nMakeIndex && same_text(shown_item_name(*item), sItemName)) {
        index = i;
        found = *item;
        break;
      }
    }
  }
  if (index >= 0) {
    const TStdItem* std_item = find_std_item(found.wStdIdx);
    // An item without a definition weighs 0 here. One too heavy gets the text and then also the
    // failure reply at the end.
    if (!CanCarryWeight(std_item ? std_item->Weight : 0)) {
      SysMsg(StringIniTexts.sCanotGetItemsMsg.text(), mcRed, mtHint);
    } else if ((big ? npc.Flags.boBigGetback : npc.Flags.boGetback) && near(*this, npc)) {
      bool taken = false;
      if (big) {
        // Out of the store first, so that the item never exists twice; back when the bag refuses.
        if (Storage->TakeItem(BigStorageList, sItemName, nMakeIndex)) {
          auto* item = new TUserItem(found);
          taken = AddItemToBag(item);
          if (!taken) {
            delete item;
            Storage->AddItem(BigStorageList, sCharName.view(), found);
          }
        }
      } else {
        // The same object moves to the bag. Its row goes only after the bag has accepted it, so a
        // full bag leaves the storage unchanged.
        TUserItem* item = StorageItemList[index];
        taken = AddItemToBag(item);
        if (taken) StorageItemList.Delete(index);
      }
      if (!taken) {
        SendDefMessage(SM_TAKEBACKSTORAGEITEM_FULLBAG, 0, 0, 0, 0, {});
        return;
      }
      SendAddItem(&found);
      SendDefMessage(SM_TAKEBACKSTORAGEITEM_OK, nMakeIndex, 0, 0, 0, {});
      log_storage(*this, GAMELOG_STORAGE_TAKE, found);
      return;
    }
  }
  SendDefMessage(SM_TAKEBACKSTORAGEITEM_FAIL, 0, 0, 0, 0, {});
}

void TPlayObject::SendStoragePage(TBaseObject* Merchant, int32_t nPage) {
  const int32_t merchant = ActorParam(Merchant);
  // Pages count from 0 and start at page times 50: page 2 at record 100, a negative page at 0. The
  // product is formed in 64 bits, since page 50000000 would give 2500000000, and is then capped at
  // INT32_MAX.
  const int first = nPage < 1 ? 0 : static_cast<int>(std::min<int64_t>(int64_t{nPage} * kStoragePageSize, INT32_MAX));
  TClientListText list(kClientCodedTextMax);
  if (Storage && BigStorageList) {
    // Held while the list is counted and read, and released before the page is sent.
    ScopedLock lock(Storage->Owners().lock());
    const int count = BigStorageList->Count();
    // Past the end no page goes out and only the page count is stored. An empty list ends here
    // too, since 0 >= 0; a player without any list gets an empty page instead.
    if (first >= count) {
      nBigStoragePage = StoragePageCount(count);
      return;
    }
    for (int i = first; i < count && list.Count() < kStoragePageSize; ++i) {
      const TStorageItem* rec = (*BigStorageList)[i];
      // Deleted records take no place on the page: the loop counts added lines, so it may read
      // beyond 50 records to fill it.
      if (!rec || rec->btDeleted) continue;
      const std::string coded = coded_stored_item(*this, rec->UserItem);
      if (!coded.empty()) list.Add(coded + "/");
    }
  }
  const std::string text = list.Take(*this, SM_SAVEITEMLIST);
  DefMsg = MakeDefMsg(SM_SAVEITEMLIST, merchant, 0, 0, static_cast<uint16_t>(list.Count()));
  SendSocket(&DefMsg, text);
}

// Must name every flag that prompt can set; a state added to the dialogue belongs here as well.
bool TPlayObject::PasswordStatePending() const {
  return boAwaitNewPassword || boAwaitPasswordRepeat || boAwaitLoginUnlock || boAwaitStorageUnlock ||
         boAwaitOldPassword;
}

void TPlayObject::ClientPasswordInput(uint16_t wParam, std::string_view sText) {
  if (wParam == 0) {
    // The unlock command as a chat line: it asks for the password (or, with a state pending,
    // is taken as the awaited line).
    ProcessUserLineMsg(*this, "@" + GameCmd(GameCmdId::PasswordUnLock).sName.str());
    return;
  }
  // Any value other than 0 brings the typed line itself. With no state pending it is ignored.
  AnswerPasswordLine(sText);
}

void TPlayObject::CmdSetPassword() {
  if (password_system_off(*this)) return;
  // An existing password is never overwritten here; replacing it goes through the old-password
  // question.
  if (!sBankPassword.empty()) {
    SysMsg(StringIniTexts.sAlreadySetPassword.text(), mcRed, mtHint);
    return;
  }
  prompt_new_password(*this);
}

// Does not lock anything by itself: it starts the setting of a first password, or asks for the old
// one in order to change it.
void TPlayObject::CmdPasswordLock() {
  if (password_system_off(*this)) return;
  if (sBankPassword.empty()) {
    prompt_new_password(*this);
  } else if (btPasswordErrors > kPasswordErrorsShown) {
    password_locked(*this);
  } else {
    prompt(*this, StringIniTexts.sPleaseInputOldPassword.text(), boAwaitOldPassword);
  }
}

void TPlayObject::CmdChgPassword() {
  if (password_system_off(*this)) return;
  // Tested before the question, so that after too many errors not even the right password is
  // heard.
  if (btPasswordErrors > kPasswordErrorsShown) {
    password_locked(*this);
  } else if (sBankPassword.empty()) {
    SysMsg(StringIniTexts.sNoPasswordSet.text(), mcRed, mtHint);
  } else {
    prompt(*this, StringIniTexts.sPleaseInputOldPassword.text(), boAwaitOldPassword);
  }
}

void TPlayObject::CmdUnLockStorage(bool boLogin) {
  if (password_system_off(*this)) return;
  if (btPasswordErrors > Config.nPasswordErrorCountLock) {
    password_locked(*this);
  } else if (sBankPassword.empty()) {
    SysMsg(StringIniTexts.sStorageNoPassword.text(), mcRed, mtHint);
  } else {
    // prompt takes the flag by reference, and the choice yields the member itself, so the chosen
    // flag is the one raised. AnswerPasswordLine later reads from it which unlock was meant.
    prompt(*this, StringIniTexts.sPleaseInputUnLockPassword.text(), boLogin ? boAwaitLoginUnlock : boAwaitStorageUnlock);
  }
}

void TPlayObject::CmdLockStorage() {
  if (password_system_off(*this)) return;
  if (boStorageLocked) {
    SysMsg(StringIniTexts.sStorageAlreadyLock.text(), mcRed, mtHint);
  } else if (sBankPassword.empty()) {
    // Locking without a password is refused because the unlock command turns an empty password
    // away, and the player could not open the storage again.
    SysMsg(StringIniTexts.sStorageNoPassword.text(), mcGreen, mtHint);
  } else {
    lock_storage(*this);
    SysMsg(StringIniTexts.sLockStorageSuccess.text(), mcGreen, mtHint);
  }
}

void TPlayObject::CmdUnPassword() {
  if (password_system_off(*this)) return;
  // Clearing the password of a locked storage would leave a lock that no entry opens, so the
  // unlock has to come first.
  if (boStorageLocked) {
    SysMsg("请先解锁仓库密码后再用此命令清除密码！！！"_gbk, mcRed, mtHint);
    return;
  }
  sBankPassword = "";
  SysMsg(StringIniTexts.sPasswordIsClearMsg.text(), mcGreen, mtHint);
}
