// The administrator's item commands: items made into his bag, the added values of his worn
// items edited, items taken from a player's bag, worn slots or storage, a player's worn items
// listed.
#include "commands/item_commands.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/actor_messages.h"
#include "actors/base_object.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_routines.h"
#include "shared/items.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

// The worn slots these commands reach.
constexpr int kWornSlots = 13;
// The most items one make command delivers, whatever count is typed.
constexpr int kMostMade = 10;
// Items at or above this price are improved only by a permission of 5 or on a test server.
constexpr int32_t kPlainItemPrice = 15000;
// The game-log code of a made item.
constexpr int kMadeItemLog = 5;

// Null when the game data is not loaded or the lookup finds no record; the helpers below turn that
// into an empty name or a mismatch.
const TStdItem* std_item_of(const TUserItem& item) {
  return GameData ? GameData->GetStdItemByIndex(item.wStdIdx) : nullptr;
}
std::string std_name_of(const TUserItem& item) {
  const TStdItem* std = std_item_of(item);
  return std ? std->Name.str() : std::string();
}
// An item without a standard record matches no name, so the commands that delete or take by name
// leave it alone.
bool named(const TUserItem& item, std::string_view sName) {
  const TStdItem* std = std_item_of(item);
  return std && same_text(std->Name.view(), sName);
}

// A standard item of an unidentified kind whose shape marks it as one.
bool hides_values(const TStdItem& std) {
  // Both conditions must hold: StdMode 22 with Shape 131 qualifies, while StdMode 25 with the same
  // shape or StdMode 22 with Shape 129 does not.
  const bool kind = std.StdMode == 15 || (std.StdMode >= 19 && std.StdMode <= 24) || std.StdMode == 26;
  return kind && std.Shape >= 130 && std.Shape <= 132;
}

// The usage line with the description as it stands after "命令格式: @<word>".
void raw_usage(TCommandCall& Call, std::string_view sDescription) {
  Call.PlayObject.SysMsg("命令格式: @"_gbk + Call.Cmd.sName.str() + std::string(sDescription), mcRed, mtHint);
}

// The target a name and item name address: without both the usage line, offline the red line.
TPlayObject* item_target(TCommandCall& Call, std::string_view sUsage) {
  // A null result means the issuer was already answered, either here with the usage or by the
  // lookup.
  if (Call.Params[0].empty() || Call.Params[1].empty() || Call.Params[0][0] == '?') {
    raw_usage(Call, sUsage);
    return nullptr;
  }
  return FindOnlineTarget(Call.PlayObject, Call.Params[0]);
}

// A new bag item holding a copy of the item.
void give(TPlayObject& p, const TUserItem& item) {
  // The bag owns the new object. The copy keeps the serial of the original, so a caller that wants
  // another serial must set it beforehand.
  auto* copy = new TUserItem(item);
  p.ItemList.Add(copy);
  p.SendAddItem(copy);
}

}  // namespace

// Makes items into the issuer's own bag. A permission at or above the record's maximum lifts the
// limits on name, place and count; below it one permitted item is made, in a safe area and outside
// castle grounds.
void CmdMakeItem(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& sItemName = Call.Params[0];
  if (sItemName.empty() || sItemName[0] == '?') {
    SendCommandUsage(p, Call.Cmd.sName.view(), " 物品名称  数量"_gbk);
    return;
  }
  // A missing count is read as 0 and raised to 1; 50 is lowered to 10.
  int32_t nCount = std::clamp(CommandNumber(Call.Params[1], 0), 1, kMostMade);
  const bool boAtMax = p.btPermission >= Call.Cmd.nMaxPermission;
  if (!boAtMax) {
    if (!CanMakeItem(sItemName)) {
      p.SysMsg("输入的物品名称不正确，或权限不够！！！"_gbk, mcRed, mtHint);
      return;
    }
    if (CastleManager && CastleManager->CastleAtPosition(&p)) {
      p.SysMsg("攻城区域，禁止使用此功能！！！"_gbk, mcRed, mtHint);
      return;
    }
    if (!p.IsInSafeArea()) {
      p.SysMsg("非安全区，禁止使用此功能！！！"_gbk, mcRed, mtHint);
      return;
    }
    nCount = 1;
  }
  if (!UserEngine) return;
  // A full bag ends the loop early and without a message, so fewer items than asked for may
  // arrive.
  for (int i = 0; i < nCount && p.ItemList.Count() < kMaxBagItems; ++i) {
    TUserItem item;
    // The item is filled before its standard record is looked up, since the lookup uses the index
    // just written. An unknown name leaves the pointer null.
    const TStdItem* std = UserEngine->CopyToUserItemFromName(sItemName, item) ? std_item_of(item) : nullptr;
    if (!std) {
      p.SysMsg(sItemName + " 物品名称不正确！！！"_gbk, mcRed, mtHint);
      return;
    }
    // A dear item made below permission 5 off a test server is delivered unimproved.
    if (std->Price < kPlainItemPrice || Config.boTestServer || p.btPermission >= 5) {
      // Two separate improvements: the first depends on a draw of 0, the second is applied to
      // every item of an unidentified kind that gets here.
      if (Random(Config.nMakeRandomAddValue) == 0) UserEngine->RandomUpgradeItem(item);
      if (hides_values(*std)) UserEngine->RandomUpgradeUnknownItem(item);
    }
    // The final serial must be in place before give(), because that call copies the item and later
    // changes to the local one would not reach the bag.
    if (boAtMax) item.MakeIndex = GetItemNumberEx();
    give(p, item);
    if (Config.boShowMakeItemMsg && p.btPermission >= 6)
      MainOutMessage("[制造物品] "_gbk + p.sCharName.str() + " " + sItemName + "(" + IntToStr(item.MakeIndex) + ")");
    if (std->boGameLog)
      AddGameDataLog(GameLogLine({IntToStr(kMadeItemLog), p.sMapName.view(), IntToStr(p.nCurrX), IntToStr(p.nCurrY),
                                  p.sCharName.view(), std->Name.view(), IntToStr(item.MakeIndex), "1", "0"}));
  }
}

// Edits one value of an item the issuer wears. Kinds 0 to 13 set an added-value byte, 14 the
// durability and 15 its maximum; a number out of range ends the command silently.
void CmdSuperMake(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t nSlot = CommandNumber(Call.Params[0], -1);
  const int32_t nKind = CommandNumber(Call.Params[1], -1);
  const int32_t nValue = CommandNumber(Call.Params[2], -1);
  if (nSlot < 0 || nSlot >= kWornSlots || nKind < 0 || nKind > 15 || nValue < 0 || nValue > 255) return;
  // A reference, so the worn item itself is changed and not a copy.
  TUserItem& item = p.UseItems[nSlot];
  if (item.wStdIdx == 0) {
    p.SysMsg("身上没指定物品！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Durability is typed in thousands. The limit of 65 keeps the product within 16 bits: 200 is
  // treated as 65 and gives 65000, while 66 would give 66000 and wrap.
  const auto nDura = static_cast<uint16_t>(std::min(65, nValue) * 1000);
  if (nKind <= 13) item.btAddValue[nKind] = static_cast<uint8_t>(nValue);
  else if (nKind == 14) item.Dura = nDura;
  else item.DuraMax = nDura;
  p.RecalcAbility();
  p.SendItemUpdate(&item);
  // Built after the change, so both the answer and the server log show the new values.
  std::string sLine = IntToStr(item.wStdIdx) + "-" + IntToStr(item.MakeIndex) + " " + IntToStr(item.Dura) + "/" +
                      IntToStr(item.DuraMax) + " ";
  for (int i = 0; i < 14; ++i) sLine += (i ? "/" : "") + IntToStr(item.btAddValue[i]);
  p.SysMsg(sLine, mcBlue, mtHint);
  if (Config.boShowMakeItemMsg)
    MainOutMessage("[物品调整] "_gbk + p.sCharName.str() + "(" + std_name_of(item) + " -> " + sLine + ")");
}

// Sets the added values of the issuer's weapon outright rather than adding to them. Values out of
// range and an empty weapon slot end the command without an answer.
void CmdRefineWeapon(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t nDC = CommandNumber(Call.Params[0], -1);
  const int32_t nMC = CommandNumber(Call.Params[1], -1);
  const int32_t nSC = CommandNumber(Call.Params[2], -1);
  const int32_t nHit = CommandNumber(Call.Params[3], -1);
  // A negative value (or a hit above a byte) would wrap in the added-value bytes: nothing.
  if (nDC < 0 || nMC < 0 || nSC < 0 || nHit < 0 || nHit > 255) return;
  // The three values share a limit of 10: 4, 3 and 3 pass, 4, 4 and 3 do not. The 64-bit sum
  // cannot overflow, and with negatives already refused each value is at most 10 and fits its
  // byte.
  if (int64_t{nDC} + nMC + nSC > 10) return;
  TUserItem& weapon = p.UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0) return;
  weapon.btAddValue[0] = static_cast<uint8_t>(nDC);
  weapon.btAddValue[1] = static_cast<uint8_t>(nMC);
  weapon.btAddValue[2] = static_cast<uint8_t>(nSC);
  // The hit value has its own place at index 5, apart from the three values at 0 to 2, and does
  // not count towards their limit.
  weapon.btAddValue[5] = static_cast<uint8_t>(nHit);
  p.SendItemUpdate(&weapon);
  // The abilities are recalculated before the two messages are queued, so that these follow the
  // new values.
  p.RecalcAbility();
  p.SendMsg(&p, RM_ABILITY, 0, 0, 0, 0, "");
  p.SendMsg(&p, RM_SUBABILITY, 0, 0, 0, 0, "");
  MainOutMessage("[武器调整]"_gbk + p.sCharName.str() + " DC:" + IntToStr(nDC) + " MC" + IntToStr(nMC) + " SC" +
                 IntToStr(nSC) + " HIT:" + IntToStr(nHit));
}

// Deletes items by name from the bag of an online player; the objects are freed, not handed over.
void CmdDeleteItem(TCommandCall& Call) {
  TPlayObject* target = item_target(Call, " 人物名称 物品名称 数量)"_gbk);
  if (!target) return;
  const int32_t nCount = CommandNumber(Call.Params[2], 0);
  int nGone = 0;
  // Runs from the end so that removing an entry does not shift those still to be visited.
  for (int i = target->ItemList.Count() - 1; i >= 0; --i) {
    TUserItem* item = target->ItemList[i];
    if (!named(*item, Call.Params[1])) continue;
    // The player's client is told while the object still exists; the entry is then removed and the
    // object freed last.
    target->SendDelItem(item);
    target->ItemList.Delete(i);
    delete item;
    ++nGone;
    if (nGone >= nCount) break;  // a count of 0 or less stops after the first
  }
}

// Moves items by name from another player to the issuer. The last parameter picks the place: 0
// worn items, 1 the bag, 2 the storage.
void CmdTakeUserItem(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  TPlayObject* target = item_target(Call, " 人物名称 物品名称 数量 类型(0,1,2))"_gbk);
  if (!target) return;
  const std::string& sItem = Call.Params[1];
  // A missing count is read as 0 and moves nothing, because room() demands fewer moves than the
  // count. CmdDeleteItem treats the same count differently.
  const int32_t nCount = CommandNumber(Call.Params[2], 0);
  const int32_t nPlace = CommandNumber(Call.Params[3], -1);
  int nMoved = 0;
  // Asked before each further item, so a bag of 45 can still take one and a bag of 46 takes none.
  auto room = [&] { return p.ItemList.Count() <= 45 && nMoved < nCount; };
  switch (nPlace) {
    case 0:
      for (int slot = 0; slot < kWornSlots && room(); ++slot) {
        TUserItem& worn = target->UseItems[slot];
        if (worn.wStdIdx == 0 || !named(worn, sItem)) continue;
        // Worn items are held by value in their slots, so the issuer gets a copy first and the
        // slot is then blanked. In the other order an empty item would be handed over.
        give(p, worn);
        worn = TUserItem{};
        ++nMoved;
      }
      // Sent once after all slots are done, even when nothing was taken.
      target->SendUseItems();
      break;
    case 1:
    case 2: {
      // The bag tells the target of each item taken; the storage does not.
      TListOf<TUserItem>& list = nPlace == 1 ? target->ItemList : target->StorageItemList;
      for (int i = list.Count() - 1; i >= 0 && room(); --i) {
        TUserItem* item = list[i];
        if (!named(*item, sItem)) continue;
        // Here the object itself changes hands: it leaves one list and joins the other without a
        // copy, so it must not be freed.
        if (nPlace == 1) target->SendDelItem(item);
        list.Delete(i);
        p.ItemList.Add(item);
        p.SendAddItem(item);
        ++nMoved;
      }
      break;
    }
    // A missing or unknown place moves nothing and gives no answer.
    default:
      break;
  }
}

void CmdShowUseItemInfo(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  TPlayObject* target = CommandTarget(Call, "人物名称"_gbk);
  if (!target) return;
  for (int slot = 0; slot < kWornSlots; ++slot) {
    const TUserItem& item = target->UseItems[slot];
    // A standard index of 0 marks an empty slot throughout these commands.
    if (item.wStdIdx == 0) continue;
    p.SysMsg(CommandText("%s[%s]IDX[%d]系列号[%d]持久[%d-%d]"_gbk,
                         {GetUseItemName(slot), std_name_of(item), int64_t{item.wStdIdx}, int64_t{item.MakeIndex},
                          int64_t{item.Dura}, int64_t{item.DuraMax}}),
             mcBlue, mtHint);
  }
}

namespace {

// A bind kind: its word, its list, the list's saver and the target's value bound.
struct TBindKind {
  const std::string& sWord;
  // A reference to the shared list, whose own lock must be held while it is searched or changed.
  TGListOf<TItemBind>& List;
  bool (*Save)();
  std::string (*Value)(const TPlayObject& Target);
};

// Finds the kind for a typed word, or null. The table is built once, on first use, and lasts until
// the program ends, so the returned pointer stays valid.
const TBindKind* bind_kind(std::string_view sWord) {
  static const TBindKind kKinds[] = {
      {"帐号"_gbk, ItemBindAccountList, SaveItemBindAccount, [](const TPlayObject& t) { return t.sAccount.str(); }},
      {"人物"_gbk, ItemBindChrNameList, SaveItemBindChrName, [](const TPlayObject& t) { return t.sCharName.str(); }},
      {"IP"_gbk, ItemBindIPaddrList, SaveItemBindIPaddr, [](const TPlayObject& t) { return t.sIPAddr.str(); }},
  };
  for (const TBindKind& kind : kKinds)
    if (same_text(kind.sWord, sWord)) return &kind;
  return nullptr;
}

}  // namespace

// Binds an item worn by an online player to his account, character name or IP address. The binding
// is a record in the chosen kind's list; the item itself is not altered.
void CmdBindUseItem(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& sSlot = Call.Params[1];
  const uint8_t btSlot = GetUseItemIdx(sSlot);
  const TBindKind* kind = bind_kind(Call.Params[2]);
  // The slot is checked before it is used as an index, and the kind before it is followed; either
  // one being unknown gives the usage line.
  if (Call.Params[0].empty() || btSlot >= kWornSlots || !kind) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 物品类型 绑定方法"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, Call.Params[0]);
  if (!target) return;
  const TUserItem& item = target->UseItems[btSlot];
  if (item.wStdIdx == 0) {
    p.SysMsg(CommandText("%s的%s没有戴物品！！！"_gbk, {Call.Params[0], sSlot}), mcRed, mtHint);
    return;
  }
  const std::string sValue = kind->Value(*target);
  {
    // The lock covers both the search and the insertion, so two commands at once cannot both find
    // the item unbound and add it twice.
    ScopedLock lock(kind->List.lock());
    for (int i = 0; i < kind->List.Count(); ++i) {
      const TItemBind* bind = kind->List[i];
      // Index and serial must both match. The search covers this kind's list alone, so a binding
      // of another kind does not stop this one.
      if (bind->nItemIdx == item.wStdIdx && bind->nMakeIndex == item.MakeIndex) {
        p.SysMsg(CommandText("%s的%s上的物品早已绑定过了！！！"_gbk, {Call.Params[0], sSlot}), mcRed, mtHint);
        return;
      }
    }
    // The list takes over the new record; nothing here frees it.
    auto* bind = new TItemBind;
    bind->nItemIdx = item.wStdIdx;
    bind->nMakeIndex = item.MakeIndex;
    bind->sBindName = sValue;
    kind->List.Insert(0, bind);
  }
  // Called after the lock's scope has closed, and not reached when the item was already bound.
  kind->Save();
  const std::string sItem = std_name_of(item);
  p.SysMsg(CommandText("%s[%s]IDX[%d]系列号[%d]持久[%d-%d]，绑定到%s成功。"_gbk,
                       {sSlot, sItem, int64_t{item.wStdIdx}, int64_t{item.MakeIndex}, int64_t{item.Dura},
                        int64_t{item.DuraMax}, sValue}),
           mcBlue, mtHint);
  target->SysMsg(CommandText("你的%s[%s]已经绑定到%s[%s]上了。"_gbk, {sSlot, sItem, kind->sWord, sValue}), mcBlue,
                 mtHint);
}

void CmdTestGetBagItems(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // Only the exact word "?" shows the usage here; a longer word that begins with it lets the
  // command run.
  if (Call.Params[0] == "?") {
    SendCommandUsage(p, Call.Cmd.sName.view(), "(用于测试升级武器方面参数)"_gbk);
    return;
  }
  // Calls TakeUpgradeMaterials on the issuer himself and prints the four values it returns, in the
  // order DC, SC, MC and durability.
  const TPlayObject::TUpgradePoints points = p.TakeUpgradeMaterials(&p);
  p.SysMsg(CommandText("DC:%d SC:%d MC:%d DURA:%d",
                       {int64_t{points.btDc}, int64_t{points.btSc}, int64_t{points.btMc}, int64_t{points.btDura}}),
           mcBlue, mtHint);
}
