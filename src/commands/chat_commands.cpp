// The password words, ClrPassword, and the deny-list, chat-ban, mute and filter commands.
#include "commands/chat_commands.h"

#include <algorithm>

#include "actors/world_port.h"
#include "commands/command_handlers.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/list_files.h"
#include "shared/server_lists.h"
#include "shared/text_routines.h"

namespace {

// Runs the storage password words and maintains the lists that bar or silence players. The three
// login deny lists share one set of handlers, which pick their list, save function and texts from
// a table by command slot. A chat ban lives in two places, a list entry by name and a flag on the
// online player, and both are changed together. A timed mute is a list entry whose attached number
// is the tick at which it ends. Handlers hold a list's lock while they search, change or print it.
constexpr uint16_t kReleaseShutupIdent = 210;  // inter-server: a muted name may speak again
constexpr int64_t kMinute = 60000;
constexpr int32_t kDefaultShutupMinutes = 5;

// Looks up an online player by name. An empty name, a missing world or an object of another type
// gives null, which callers treat as nobody online.
TPlayObject* online(std::string_view sName) {
  WorldPort* world = world_port();
  return world && !sName.empty() ? dynamic_cast<TPlayObject*>(world->FindPlayer(sName)) : nullptr;
}

void green(TPlayObject& p, const std::string& s) { p.SysMsg(s, mcGreen, mtHint); }
void red(TPlayObject& p, const std::string& s) { p.SysMsg(s, mcRed, mtHint); }

// A word that goes into a one-line-per-entry file: CR, LF or NUL would split or cut the file.
bool fits_list_file(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == s.npos; }

// The word of the call's own record, as the usage lines show it.
std::string_view word(const TCommandCall& Call) { return Call.Cmd.sName.view(); }

// One row of the deny table: the three slots that lead to a list, the list, its save function and
// its texts. The handlers contain nothing specific to one list, so what differs between the lists
// belongs here.
struct DenyList {
  GameCmdId Add, Del, Show;
  // A reference, so the handlers lock and change the shared list itself, not a copy.
  TGStringList& List;
  bool (*Save)();
  bool bFromEnd;  // removal searches from the end
  const std::string& sAddUsage;
  const std::string& sDelUsage;
  const std::string& sAdded;
  const std::string& sAddedTemporary;
  const std::string& sDeleted;
  const std::string& sEmpty;
};

const DenyList& deny_list(GameCmdId Slot) {
  // Built once, on the first call, and shared by later calls; the returned reference therefore
  // stays valid.
  static const DenyList kLists[] = {
      {GameCmdId::DenyAccountLogon, GameCmdId::DelDenyAccountLogon, GameCmdId::ShowDenyAccountLogon, DenyAccountList,
       SaveDenyAccountList, false, "登录帐号 是否永久封(0,1)"_gbk, "登录帐号"_gbk, "已加入禁止登录帐号列表"_gbk, "已加入临时禁止登录帐号列表"_gbk,
       "已从禁止登录帐号列表中删除。"_gbk, "禁止登录帐号列表为空。"_gbk},
      {GameCmdId::DenyCharNameLogon, GameCmdId::DelDenyCharNameLogon, GameCmdId::ShowDenyCharNameLogon,
       DenyChrNameList, SaveDenyChrNameList, false, "人物名称 是否永久封(0,1)"_gbk, "人物名称"_gbk, "已加入禁止人物列表"_gbk, "已加入临时禁止人物列表"_gbk,
       "已从禁止登录人物列表中删除。"_gbk, "禁止登录角色列表为空。"_gbk},
      {GameCmdId::DenyIPaddrLogon, GameCmdId::DelDenyIPLogon, GameCmdId::ShowDenyIPLogon, DenyIPAddrList,
       SaveDenyIPAddrList, true, "IP地址 是否永久封(0,1)"_gbk, "IP地址"_gbk, "已加入禁止登录IP列表"_gbk, "已加入临时禁止登录IP列表"_gbk,
       "已从禁止登录IP列表中删除。"_gbk, "禁止登录IP列表为空。"_gbk},
  };
  for (const DenyList& list : kLists)
    if (list.Add == Slot || list.Del == Slot || list.Show == Slot) return list;
  // A slot found in no row gets the account list, so a new deny command needs its row before it is
  // routed to these handlers.
  return kLists[0];
}

// The indexes of the entries equal to the text (case-blind), in the order of the search.
std::vector<int> entries_of(const TStringList& List, std::string_view sText, bool bFromEnd) {
  std::vector<int> found;
  for (int i = 0; i < List.Count(); ++i)
    if (same_text(List[i], sText)) found.push_back(i);
  if (bFromEnd) std::reverse(found.begin(), found.end());
  return found;
}

// Removes every entry equal to the text; whether one was permanent, and whether any was found.
bool remove_entries(TStringList& List, std::string_view sText, bool bFromEnd, bool& bPermanent) {
  std::vector<int> found = entries_of(List, sText, bFromEnd);
  // With matches at 1 and 4, deleting 4 first leaves 1 in place; deleting 1 first would move the
  // other match to 3.
  std::sort(found.rbegin(), found.rend());  // from the back, so the indexes stay valid
  bPermanent = false;
  for (int i : found) {
    // Read before Delete, while the index still refers to this entry. A non-null object marks a
    // permanent entry, and one such match is enough to set the result.
    bPermanent = bPermanent || List.Objects(i) != nullptr;
    List.Delete(i);
  }
  return !found.empty();
}

}  // namespace

void CmdPasswordWord(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  switch (Call.Slot) {
    case GameCmdId::PasswordLock: return p.CmdPasswordLock();
    case GameCmdId::StorageSetPassword: return p.CmdSetPassword();
    case GameCmdId::StorageUserClearPassword: return p.CmdUnPassword();
    case GameCmdId::StorageChgPassword: return p.CmdChgPassword();
    // This slot and PasswordUnLock run the same method and differ only in the flag.
    case GameCmdId::StorageUnLock: return p.CmdUnLockStorage(false);
    case GameCmdId::PasswordUnLock: return p.CmdUnLockStorage(true);
    case GameCmdId::StorageLock: return p.CmdLockStorage();
    default: return;
  }
}

void CmdClrPassword(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (WantsCommandUsage(Call)) {
    red(p, "清除玩家的仓库密码！！！"_gbk);
    SendCommandUsage(p, word(Call), "人物名称"_gbk);
    return;
  }
  TPlayObject* target = online(Call.Params[0]);
  if (!target) return;
  // The lock, the pending unlock and the password are reset together, so no unlock stays pending
  // for a password that no longer exists.
  target->boStorageLocked = 0;
  target->boAwaitStorageUnlock = 0;
  target->sBankPassword = "";
  // Without a password nothing could unlock the storage again: taking back is given back.
  target->boCanTakeBack = 1;
  green(*target, "你的保护密码已被清除！！！"_gbk);
  green(p, target->sCharName.str() + "的保护密码已被清除！！！"_gbk);
}

void CmdDenyLogon(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const DenyList& d = deny_list(Call.Slot);
  const std::string& value = Call.Params[0];
  // Line breaks and NUL are refused for temporary entries too, since a later call can make the
  // same entry permanent.
  if (WantsCommandUsage(Call) || !fits_list_file(value)) {
    SendCommandUsage(p, word(Call), d.sAddUsage);
    return;
  }
  // Only the first character counts: "1" and "10" both mean permanent, while "0" or nothing means
  // temporary.
  const bool permanent = !Call.Params[1].empty() && Call.Params[1][0] == '1';
  // One guard spans the search and the change, so no other holder of the lock can add the same
  // value in between. It is still held when Save runs.
  ScopedLock guard(d.List.lock());
  const std::vector<int> listed = entries_of(d.List, value, false);
  if (listed.empty()) {
    d.List.AddObject(value, permanent ? kPermanentEntry : nullptr);
  } else if (permanent) {
    // Upgrades a temporary entry in place. A temporary request for a value already listed leaves
    // the entry unchanged.
    d.List.SetObject(listed.front(), kPermanentEntry);  // a value is listed once
  }
  // A temporary request changes only the list in memory and does not trigger a save.
  if (permanent) d.Save();
  green(p, value + (permanent ? d.sAdded : d.sAddedTemporary));
}

void CmdDelDenyLogon(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const DenyList& d = deny_list(Call.Slot);
  const std::string& value = Call.Params[0];
  if (WantsCommandUsage(Call)) {
    SendCommandUsage(p, word(Call), d.sDelUsage);
    return;
  }
  ScopedLock guard(d.List.lock());
  bool permanent = false;
  if (!remove_entries(d.List, value, d.bFromEnd, permanent)) {
    green(p, value + "没有被禁止登录。"_gbk);
    return;
  }
  // remove_entries sets the flag when a permanent entry was among those removed; dropping only
  // temporary ones does not trigger a save.
  if (permanent) d.Save();
  green(p, value + d.sDeleted);
}

void CmdShowDenyLogon(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const DenyList& d = deny_list(Call.Slot);
  // Held for the whole listing, so the count and the indexes keep matching while the lines are
  // sent.
  ScopedLock guard(d.List.lock());
  if (d.List.Empty()) green(p, d.sEmpty);
  for (int i = 0; i < d.List.Count(); ++i) green(p, d.List[i]);
}

void CmdDisableSendMsg(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (WantsCommandUsage(Call) || !fits_list_file(name)) {
    SendCommandUsage(p, word(Call), "人物名称"_gbk);
    return;
  }
  // The flag silences an online player at once. An offline name skips this step but is still
  // listed below.
  if (TPlayObject* target = online(name)) target->boDisableSayMsg = 1;
  {
    ScopedLock guard(DisableSendMsgList.lock());
    // Banning a name that is already listed adds no second entry.
    if (entries_of(DisableSendMsgList, name, false).empty()) DisableSendMsgList.Add(name);
  }
  // Runs after the guarded block has ended, so this handler does not hold the list's lock during
  // the save, unlike CmdDenyLogon.
  SaveDisableSendMsgList();
  green(p, name + " 已加入禁言列表。"_gbk);
}

void CmdEnableSendMsg(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (WantsCommandUsage(Call)) {
    SendCommandUsage(p, word(Call), "人物名称"_gbk);
    return;
  }
  bool removed = false;
  {
    ScopedLock guard(DisableSendMsgList.lock());
    // Required by remove_entries but not used afterwards: names are added to this list without an
    // object, and the save below follows any removal.
    bool permanent = false;
    removed = remove_entries(DisableSendMsgList, name, true, permanent);
  }
  if (!removed) {
    red(p, name + " 没有被禁言！！！"_gbk);
    return;
  }
  // Reached only when an entry was removed; for a name not on the list the flag stays untouched.
  if (TPlayObject* target = online(name)) target->boDisableSayMsg = 0;
  SaveDisableSendMsgList();
  green(p, name + " 已从禁言列表中删除。"_gbk);
}

void CmdDisableSendMsgList(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  ScopedLock guard(DisableSendMsgList.lock());
  if (DisableSendMsgList.Empty()) {
    red(p, "禁言列表为空！！！"_gbk);
    return;
  }
  p.SysMsg("禁言列表:"_gbk, mcBlue, mtHint);
  for (int i = 0; i < DisableSendMsgList.Count(); ++i) green(p, DisableSendMsgList[i]);
}

void CmdShutup(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const int32_t minutes = CommandNumber(Call.Params[1], kDefaultShutupMinutes);
  if (WantsCommandUsage(Call) || minutes < 1) {
    SendCommandUsage(p, word(Call), "人物名称  时间长度(分钟)"_gbk);
    return;
  }
  // An absolute end tick in milliseconds: 5 minutes is now + 300000. The product is computed in 64
  // bits because 40000 minutes is 2400000000 ms, too large for int32_t.
  const int64_t until = GetTickCount() + int64_t{minutes} * kMinute;
  ScopedLock guard(ShutUpList.lock());
  const int at = ShutUpList.FindIndex(name);
  if (at >= 0) {
    // A new mute replaces the old end tick and does not add to it: 5 minutes given to a name with
    // 30 left leaves 5.
    ShutUpList.SetObjectInt(at, static_cast<intptr_t>(until));
  } else {
    // Inserted in sorted position rather than appended, which keeps the list in name order.
    ShutUpList.InsertSortedInt(name, static_cast<intptr_t>(until));
  }
  red(p, name + " 已被禁言"_gbk + IntToStr(minutes) + "分钟"_gbk);
}

void CmdShutupRelease(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (WantsCommandUsage(Call)) {
    SendCommandUsage(p, word(Call), "人物名称"_gbk);
    return;
  }
  ScopedLock guard(ShutUpList.lock());
  const int at = ShutUpList.FindIndex(name);
  if (at < 0) return;
  ShutUpList.Delete(at);
  if (TPlayObject* target = online(name)) red(*target, "你已经恢复聊天功能！！！"_gbk);
  // The local entry is already gone at this point; the message passes the release on to the other
  // servers by name.
  PlayerLinks().SendToServerGroup(kReleaseShutupIdent, ServerIndex, name);
  green(p, name + " 已经恢复聊天。"_gbk);
}

void CmdShutupList(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // The handler's own permission check: 5 or lower gets no reply at all.
  if (p.btPermission <= 5) return;
  if (!Call.Params[0].empty() && Call.Params[0][0] == '?') {
    SendCommandUsage(p, word(Call), "");
    return;
  }
  const int64_t now = GetTickCount();
  ScopedLock guard(ShutUpList.lock());
  if (ShutUpList.Empty()) green(p, "禁言列表为空！！！"_gbk);
  for (int i = 0; i < ShutUpList.Count(); ++i) {
    // An expired entry shows 0 instead of a negative number. The division rounds down, so 90000 ms
    // left prints 1 and anything under a minute prints 0.
    const int64_t left = std::max<int64_t>(static_cast<int64_t>(ShutUpList.ObjectInt(i)) - now, 0) / kMinute;
    green(p, ShutUpList[i] + " " + std::to_string(left));
  }
}

void CmdDisableFilter(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!Call.Params[0].empty() && Call.Params[0][0] == '?') {
    red(p, "启用/禁止文字过滤功能。"_gbk);
    return;
  }
  // The command flips the current state, so giving it twice restores the first one. The new value
  // is kept in a local so that the reply matches what was stored.
  const bool on = !FilterTextEnabled.load();
  FilterTextEnabled = on;
  green(p, on ? "已启用文字过滤。"_gbk : "已禁止文字过滤。"_gbk);
}
