// What the hero tells its master: lines, notices queued on the master, and the client messages of
// the hero's items and magics sent to the master's socket. Nothing goes while the hero has no
// master or the master is kept in the world without a client.
#include <string>

#include "creatures/hero_object.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/client_list.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/codec.h"

namespace {

// An empty result means the item could not be coded. The callers below test for it and leave the
// item out, so no blank entry reaches the client.
std::string coded_item(const TUserItem& UserItem, TClientItemUse Use) { return EncodeClientItem(UserItem, true, Use); }

// One item of the hero's to the master's client.
void send_one_item(THeroObject& hero, uint16_t wIdent, int32_t nId, const TUserItem* UserItem, TClientItemUse Use) {
  // Callers may hand over a null item: nothing is sent then, and the same holds for an item that
  // codes to nothing. The header's last argument is 1 because exactly one item follows.
  if (!UserItem) return;
  const std::string coded = coded_item(*UserItem, Use);
  if (coded.empty()) return;
  const TDefMessage msg = MakeDefMsg(wIdent, nId, 0, 0, 1);
  hero.SendSocketToMaster(&msg, coded);
}

}  // namespace

// Every send in these methods passes through this test, directly or by way of player_to_tell, so a
// change here changes all of them. The result may be null and has to be checked on each call.
TBaseObject* THeroObject::MasterToTell() const {
  TBaseObject* master = Master.get();
  return master && !master->InOfflinePlay() ? master : nullptr;
}

// A dynamic_cast of null gives null, so one check by the caller covers three cases: no master, a
// master in offline play, and a master that is not a player. Socket sends need this narrower type.
TPlayObject* THeroObject::player_to_tell() const { return dynamic_cast<TPlayObject*>(MasterToTell()); }

void THeroObject::HeroSysMsgToMaster(std::string_view sMsg, TMsgColor MsgColor, TMsgType MsgType) {
  TBaseObject* master = MasterToTell();
  if (!master) return;
  master->SysMsg((SecondEdition() ? std::string("(Hero)") : "(英雄)"_gbk) + std::string(sMsg), MsgColor, MsgType);
}

// The message is dropped silently when there is no player to tell; callers get no sign of it.
void THeroObject::SendSocketToMaster(const TDefMessage* DefMsg, std::string_view sMsg) {
  if (TPlayObject* master = player_to_tell()) master->SendSocket(DefMsg, sMsg);
}

void THeroObject::SendDefMsgToMaster(uint16_t wIdent, int32_t nRecog, uint16_t wParam, uint16_t wTag,
                                     uint16_t wSeries, std::string_view sMsg) {
  if (TPlayObject* master = player_to_tell()) master->SendDefMessage(wIdent, nRecog, wParam, wTag, wSeries, sMsg);
}

// This and the three queueing methods after it need only a TBaseObject, so they work for a master
// that is not a player, unlike the socket sends. Sender is passed on as given and is not replaced
// by the hero.
void THeroObject::SendMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                  int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  if (TBaseObject* master = MasterToTell()) master->SendMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
}

void THeroObject::ReplaceMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                     int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  if (TBaseObject* master = MasterToTell())
    master->ReplaceMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
}

void THeroObject::SendDelayMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                       int32_t nParam2, int32_t nParam3, std::string_view sMsg, int64_t dwDelay) {
  if (TBaseObject* master = MasterToTell())
    master->SendDelayMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg, dwDelay);
}

void THeroObject::ReplaceDelayMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam,
                                          int32_t nParam1, int32_t nParam2, int32_t nParam3, std::string_view sMsg,
                                          int64_t dwDelay) {
  if (TBaseObject* master = MasterToTell())
    master->ReplaceDelayMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg, dwDelay);
}

// The text is a run of slot and item pairs. With slots 0 and 4 filled by items coded A and B it
// reads 0/A/4/B/. With nothing worn no message goes out at all, so this cannot be used to tell the
// client that the last item came off.
void THeroObject::SendUseItems() {
  TPlayObject* master = player_to_tell();
  if (!master) return;
  TClientListText list(kClientCodedTextMax);
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    // A wStdIdx of 0 marks an empty slot. Since empty slots are skipped, the slot number has to
    // travel with each item.
    if (UseItems[slot].wStdIdx == 0) continue;
    const std::string coded = coded_item(UseItems[slot], TClientItemUse::Show);
    if (!coded.empty()) list.Add(std::to_string(slot) + "/" + coded + "/");
  }
  if (list.Count() == 0) return;
  const std::string text = list.Take(*master, SM_HEROUSEITEMS);
  const TDefMessage msg = MakeDefMsg(SM_HEROUSEITEMS, 0, 0, 0, 0);
  master->SendSocket(&msg, text);
}

// Unlike the worn items, bag entries carry no position, only the coded item and a slash, and the
// header gives the list's count. Entries are dereferenced without a test, so ItemList must hold no
// null pointers. An empty bag sends nothing.
void THeroObject::SendBagItems() {
  TPlayObject* master = player_to_tell();
  if (!master) return;
  TClientListText list(kClientCodedTextMax);
  for (int i = 0; i < ItemList.Count(); ++i) {
    const std::string coded = coded_item(*ItemList[i], TClientItemUse::Show);
    if (!coded.empty()) list.Add(coded + "/");
  }
  if (list.Count() == 0) return;
  const std::string text = list.Take(*master, SM_HEROBAGITEMS);
  const TDefMessage msg = MakeDefMsg(SM_HEROBAGITEMS, ActorParam(master), 0, 0, static_cast<uint16_t>(list.Count()));
  master->SendSocket(&msg, text);
}

void THeroObject::SendUseMagic() {
  TPlayObject* master = player_to_tell();
  if (!master) return;
  TClientListText list(kClientCodedTextMax);
  for (int i = 0; i < MagicList.Count(); ++i) {
    const TUserMagic* magic = MagicList[i];
    // EncodeClientMagic is reached only for a magic that has its MagicInfo; the others are left
    // out of both the text and the count.
    if (magic && magic->MagicInfo) list.Add(EncodeClientMagic(*magic) + "/");
  }
  if (list.Count() == 0) return;
  const std::string text = list.Take(*master, SM_HEROMYMAGICS);
  const TDefMessage msg = MakeDefMsg(SM_HEROMYMAGICS, 0, 0, 0, static_cast<uint16_t>(list.Count()));
  master->SendSocket(&msg, text);
}

// Items are named here by name and make index instead of being coded: two items give
// name/11/name/12/ with a count of 2. An empty list is still sent, with no text and a count of 0.
void THeroObject::SendItemNameList(const TDropItemList& List) {
  std::string text;
  for (const TDroppedItem& item : List.Items) text += item.sName + "/" + std::to_string(item.nMakeIndex) + "/";
  SendDefMsgToMaster(SM_HERODELITEMS, 0, 0, 0, static_cast<uint16_t>(List.Items.size()), text);
}

// The master is looked up first because the header carries the master's ActorParam. A null item is
// dropped later, in send_one_item.
void THeroObject::SendAddItem(const TUserItem* UserItem) {
  if (TPlayObject* master = player_to_tell())
    send_one_item(*this, SM_HEROADDITEM, ActorParam(master), UserItem, TClientItemUse::Add);
}

void THeroObject::SendDelItem(const TUserItem* UserItem) {
  if (TPlayObject* master = player_to_tell())
    send_one_item(*this, SM_HERODELITEM, ActorParam(master), UserItem, TClientItemUse::Show);
}

// The header carries the hero's own ActorParam here, where adding and deleting carry the master's.
// That is why no master is needed yet; SendSocketToMaster tests for one.
void THeroObject::SendItemUpdate(const TUserItem* UserItem) {
  send_one_item(*this, SM_HEROUPDATEITEM, ActorParam(this), UserItem, TClientItemUse::Show);
}

void THeroObject::NotifyMagicAdded(const TUserMagic* UserMagic) {
  if (!UserMagic || !UserMagic->MagicInfo) return;
  const TDefMessage msg = MakeDefMsg(SM_HEROADDMAGIC, 0, 0, 0, 1);
  SendSocketToMaster(&msg, EncodeClientMagic(*UserMagic));
}

// Only the magic's index is sent, so a magic without MagicInfo can still be taken off the client's
// list, though NotifyMagicAdded would refuse it.
void THeroObject::NotifyMagicRemoved(const TUserMagic* UserMagic) {
  if (UserMagic) SendDefMsgToMaster(SM_HERODELMAGIC, UserMagic->wMagIdx, 0, 0, 1, {});
}

// Each half of the swap is a record led by 0 for the item now worn or 1 for the one back in the
// bag, then its slot. Worn slot 3 and bag slot 7 with items W and B give 0/3/W/1/7/B/. Either half
// may be missing, and the message goes out even when both are.
void THeroObject::SendItemSwap(int nWornSlot, int nBagSlot, const TUserItem* BackInBag, const TUserItem* NowWorn) {
  TPlayObject* master = player_to_tell();
  if (!master) return;
  std::string text;
  if (NowWorn) {
    const std::string coded = coded_item(*NowWorn, TClientItemUse::Show);
    if (!coded.empty()) text += "0/" + std::to_string(nWornSlot) + "/" + coded + "/";
  }
  if (BackInBag) {
    const std::string coded = coded_item(*BackInBag, TClientItemUse::Show);
    if (!coded.empty()) text += "1/" + std::to_string(nBagSlot) + "/" + coded + "/";
  }
  const TDefMessage msg = MakeDefMsg(SM_HEROITEMSWAP, ActorParam(master), 0, 0, 0);
  master->SendSocket(&msg, text);
}
