// Face-to-face trade between two players: starting it with the player in front, items and gold
// put in and taken back, the confirmation on both sides and the exchange.
#include <string>
#include <vector>

#include "data/game_data.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kDealItemsMax = 12;

uint16_t low_word(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
uint16_t high_word(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }

// The name the client sent, up to its first blank.
std::string_view item_name(std::string_view sName) { return sName.substr(0, sName.find(' ')); }

// The entry of the list, from its last, that holds the serial under the shown name; -1 when none.
int find_offered(const TListOf<TUserItem>& list, int32_t nMakeIndex, std::string_view sName) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i]->MakeIndex == nMakeIndex && same_text(shown_item_name(*list[i]), sName)) return i;
  return -1;
}

// An item of the giver shown in the receiver's trade window (682) or taken out of it (683), in the
// receiver's client form.
void show_to_partner(TPlayObject& receiver, uint16_t wIdent, const TPlayObject& giver, const TUserItem& item) {
  const std::string coded = EncodeClientItem(item, receiver.LongClientRecords(), TClientItemUse::Show);
  receiver.DefMsg = MakeDefMsg(wIdent, ActorParam(&giver), 0, 0, 1);
  receiver.SendSocket(&receiver.DefMsg, coded);
}

// What the giver offered goes to the receiver: the items (taken out of the offer beforehand) and
// the gold, each logged as the game log wants it.
void hand_over(TPlayObject& giver, TPlayObject& receiver, const std::vector<TUserItem*>& items, int32_t nGold) {
  for (TUserItem* item : items) {
    if (!receiver.AddItemToBag(item)) {
      // The room was counted before the exchange; an item the bag still refuses stays with its
      // giver rather than going nowhere.
      giver.ItemList.Add(item);
      giver.BagWeightChanged();
      giver.SendAddItem(item);
      MainOutMessage("trade of " + giver.sCharName.str() + " and " + receiver.sCharName.str() + ": item " +
                     std::to_string(item->MakeIndex) + " found no room and stays with its giver");
      continue;
    }
    receiver.SendAddItem(item);
    const TStdItem* std_item = find_std_item(item->wStdIdx);
    if (std_item && std_item->boGameLog == 1)
      AddGameDataLog(GameDataLogLine(GAMELOG_DEAL, giver.sMapName.view(), giver.nCurrX, giver.nCurrY,
                                     giver.sCharName.view(), std_item->Name.view(), item->MakeIndex, true,
                                     receiver.sCharName.view()));
  }
  receiver.nGold += nGold;
  receiver.GoldChanged();
  if (GameLogGold)
    AddGameDataLog(GameDataLogLine(GAMELOG_DEAL, giver.sMapName.view(), giver.nCurrX, giver.nCurrY,
                                   giver.sCharName.view(), "金币"_gbk, giver.nGold, true, receiver.sCharName.view()));
}

// The offered items leave the offer (the bags take them next).
std::vector<TUserItem*> take_offer(TPlayObject& p) {
  std::vector<TUserItem*> items;
  for (int i = 0; i < p.DealItemList.Count(); ++i) items.push_back(p.DealItemList[i]);
  p.DealItemList.Clear();
  return items;
}

void close_deal(TPlayObject& p) {
  p.SendDefMessage(SM_DEALSUCCESS, 0, 0, 0, 0, {});
  p.SysMsg(StringIniTexts.sDealSuccessMsg.text(), mcGreen, mtHint);
  p.DealPartner.clear();
  p.boDealing = 0;
  p.nDealGold = 0;
  p.boDealConfirmed = 0;
}

}  // namespace

TPlayObject* TPlayObject::CheckedDealPartner() {
  if (!boDealing) return nullptr;
  auto* partner = dynamic_cast<TPlayObject*>(DealPartner.get());
  if (partner && partner != this && !partner->boGhost && partner->boDealing && partner->DealPartner.is(this))
    return partner;
  DealCancel();
  return nullptr;
}

void TPlayObject::ClientDealTry() {
  if (Config.boDisableDeal) {
    SendMessageBox(StringIniTexts.sDisableDealItemsMsg.text());
    return;
  }
  if (boDealing) return;
  if (GetTickCount() - dwDealTick < Config.nTryDealTime) {
    SendMessageBox(StringIniTexts.sPleaseTryDealLaterMsg.text());
    return;
  }
  if (!boCanDeal) {
    SendMessageBox(StringIniTexts.sCanotTryDealMsg.text());
    return;
  }
  TBaseObject* front = GetPoseCreate();
  auto* partner = front && front->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(front) : nullptr;
  if (!partner || partner == this || partner->GetPoseCreate() != this || partner->boDealing) {
    SendDefMessage(SM_DEALTRY_FAIL, 0, 0, 0, 0, {});
    return;
  }
  if (!partner->boAllowDeal || !partner->boCanDeal) {
    SysMsg(StringIniTexts.sPoseDisableDealMsg.text(), mcRed, mtHint);
    return;
  }
  SysMsg(partner->sCharName.str() + "开始交易。"_gbk, mcGreen, mtHint);
  partner->SysMsg(sCharName.str() + "开始交易。"_gbk, mcGreen, mtHint);
  OpenDeal(partner);
  partner->OpenDeal(this);
}

void TPlayObject::OpenDeal(TPlayObject* Partner) {
  boDealing = 1;
  DealPartner = Partner;
  DealReturnItems();
  SendDefMessage(SM_DEALMENU, 0, 0, 0, 0, Partner ? Partner->sCharName.view() : std::string_view());
  dwDealTick = GetTickCount();
}

void TPlayObject::ClientAddDealItem(int32_t nMakeIndex, std::string_view sName) {
  bool moved = false;
  TPlayObject* partner = CheckedDealPartner();
  if (partner && !partner->boDealConfirmed && DealItemList.Count() < kDealItemsMax) {
    const int i = find_offered(ItemList, nMakeIndex, item_name(sName));
    if (i >= 0) {
      TUserItem* item = ItemList[i];
      ItemList.Delete(i);
      DealItemList.Add(item);
      BagWeightChanged();
      moved = DealAddItem(item);
    }
  }
  if (!moved) SendDefMessage(SM_DEALADDITEM_FAIL, 0, 0, 0, 0, {});
}

bool TPlayObject::DealAddItem(TUserItem* UserItem) {
  const TStdItem* std_item = find_std_item(UserItem->wStdIdx);
  if (TCheckClientItemHook hook = PlayObjectHooks.CheckClientDealItem) {
    const std::string std_name = std_item ? std_item->Name.str() : std::string();
    // A check that fails refuses, as a refusing one does.
    const auto allowed = CallPlugIn("CheckClientDealItem", hook, this, std_name.c_str(), int32_t{1});
    if (!allowed || *allowed == 0) {
      // A refused item is not part of the trade: the partner would get what it never saw.
      const int i = DealItemList.IndexOf(UserItem);
      if (i >= 0) DealItemList.Delete(i);
      ItemList.Add(UserItem);
      BagWeightChanged();
      return false;
    }
  }
  SendDefMessage(SM_DEALADDITEM_OK, 0, 0, 0, 0, {});
  auto* partner = dynamic_cast<TPlayObject*>(DealPartner.get());
  if (partner && std_item) {
    show_to_partner(*partner, SM_DEALREMOTEADDITEM, *this, *UserItem);
    dwDealTick = partner->dwDealTick = GetTickCount();
  }
  return true;
}

void TPlayObject::ClientDelDealItem(int32_t nMakeIndex, std::string_view sName) {
  if (Config.boCanNotGetBackDeal) {
    SendMessageBox(StringIniTexts.sDealItemsDenyGetBackMsg.text());
    SendDefMessage(SM_DEALDELITEM_FAIL, 0, 0, 0, 0, {});
    return;
  }
  bool moved = false;
  TPlayObject* partner = CheckedDealPartner();
  if (partner && !partner->boDealConfirmed) {
    const int i = find_offered(DealItemList, nMakeIndex, item_name(sName));
    if (i >= 0) {
      TUserItem* item = DealItemList[i];
      DealItemList.Delete(i);
      ItemList.Add(item);  // the bag kept its place while the item was offered
      BagWeightChanged();
      DealDelItem(item);
      moved = true;
    }
  }
  if (!moved) SendDefMessage(SM_DEALDELITEM_FAIL, 0, 0, 0, 0, {});
}

void TPlayObject::DealDelItem(TUserItem* UserItem) {
  SendDefMessage(SM_DEALDELITEM_OK, 0, 0, 0, 0, {});
  auto* partner = dynamic_cast<TPlayObject*>(DealPartner.get());
  if (!partner) return;
  show_to_partner(*partner, SM_DEALREMOTEDELITEM, *this, *UserItem);
  dwDealTick = partner->dwDealTick = GetTickCount();
}

void TPlayObject::ClientChangeDealGold(int32_t nAmount) {
  if (nDealGold > 0 && Config.boCanNotGetBackDeal) {
    SendMessageBox(StringIniTexts.sDealItemsDenyGetBackMsg.text());
    SendDefMessage(SM_DEALDELITEM_FAIL, 0, 0, 0, 0, {});
    return;
  }
  TPlayObject* partner = nAmount >= 0 ? CheckedDealPartner() : nullptr;
  if (partner && GetPoseCreate() == partner && !partner->boDealConfirmed &&
      static_cast<int64_t>(nGold) + nDealGold >= nAmount) {
    nGold = static_cast<int32_t>(static_cast<int64_t>(nGold) + nDealGold - nAmount);
    nDealGold = nAmount;
    SendDefMessage(SM_DEALCHGGOLD_OK, nAmount, low_word(nGold), high_word(nGold), 0, {});
    partner->SendDefMessage(SM_DEALREMOTECHGGOLD, nAmount, 0, 0, 0, {});
    dwDealTick = partner->dwDealTick = GetTickCount();
    return;
  }
  SendDefMessage(SM_DEALCHGGOLD_FAIL, nDealGold, low_word(nGold), high_word(nGold), 0, {});
}

void TPlayObject::ClientDealEnd() {
  boDealConfirmed = 1;
  TPlayObject* partner = CheckedDealPartner();
  if (!partner) return;
  const int64_t now = GetTickCount();
  if (now - dwDealTick < Config.nDealOKTime || now - partner->dwDealTick < Config.nDealOKTime) {
    SysMsg(StringIniTexts.sDealOKTooFast.text(), mcRed, mtHint);
    DealCancel();
    return;
  }
  if (!partner->boDealConfirmed) {
    SysMsg(StringIniTexts.sYouDealOKMsg.text(), mcGreen, mtHint);
    partner->SysMsg(StringIniTexts.sPoseDealOKMsg.text(), mcGreen, mtHint);
    return;
  }
  bool fits = true;
  const auto test = [&](bool ok, const PlainText& text) {
    if (ok) return;
    SysMsg(text.text(), mcRed, mtHint);
    fits = false;
  };
  test(kMaxBagItems - ItemList.Count() >= partner->DealItemList.Count(), StringIniTexts.sYourBagSizeTooSmall);
  test(static_cast<int64_t>(nGoldMax) - nGold >= partner->nDealGold, StringIniTexts.sYourGoldLargeThenLimit);
  test(kMaxBagItems - partner->ItemList.Count() >= DealItemList.Count(), StringIniTexts.sDealHumanBagSizeTooSmall);
  test(static_cast<int64_t>(partner->nGoldMax) - partner->nGold >= nDealGold,
       StringIniTexts.sDealHumanGoldLargeThenLimit);
  if (!fits) {
    DealCancel();
    return;
  }
  // Both offers leave first: neither bag counts the other's offer as its own any more.
  const std::vector<TUserItem*> mine = take_offer(*this);
  const std::vector<TUserItem*> theirs = take_offer(*partner);
  hand_over(*this, *partner, mine, nDealGold);
  hand_over(*partner, *this, theirs, partner->nDealGold);
  close_deal(*this);
  close_deal(*partner);
}
