// The merchants' services beyond their own goods: the player market (the overview, the offers of
// one name, buying, offering, collecting the earnings), handing game gold to the player one
// faces, the song link to a friend, the offline reply, renaming a worn item and choosing a hero's
// name. Game gold and items only move: what leaves one side arrives on the other.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "actors/item_unit.h"
#include "commands/command_line.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/client_list.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint16_t RM_SELLOFFBUYLIST = 21008;
constexpr uint16_t RM_SELLOFFITEMLIST = 22009;
constexpr uint16_t RM_SELLOFFBUY_OK = 21010;
constexpr uint16_t RM_SELLOFFBUY_FAIL = 21011;
constexpr uint16_t RM_SELLOFFEND_OK = 2006;
constexpr uint16_t RM_SELLOFFEND_FAIL = 2007;
constexpr int32_t kLeastSellOffDura = 4000;
constexpr size_t kDetailCount = 10;
constexpr size_t kUseItemNamePrefix = 13;
constexpr int kNamedByte = 13;
constexpr size_t kLongestHeroName = 14;
constexpr int64_t kMostGameGold = std::numeric_limits<int32_t>::max();

bool all_alike(const TStdItem& std) { return std.StdMode <= 4 || std.StdMode == 31 || std.StdMode == 42; }

bool is_seller(const TSellOffInfo& offer, const TPlayObject& p) { return same_text(offer.sCharName.view(), p.sCharName.view()); }

// A friend's name in a song link's label: letters, digits and "_" only, so that what another
// player's dialog shows is a plain label and no text or link of the sender's making.
bool plain_label_tail(std::string_view tail) {
  for (const char c : tail) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// --- The market ---

void TMerchant::SendSellOffOverview(TPlayObject* PlayObject) {
  if (!PlayObject || !SellOffGoodList) return;
  TList firsts;
  SellOffGoodList->GetFirstOfEachName(firsts);
  const std::string groups = std::to_string(firsts.Count());
  TClientListText list;
  for (int i = 0; i < firsts.Count(); ++i) {
    const auto* offer = static_cast<const TSellOffInfo*>(firsts[i]);
    const TStdItem* std = find_std_item(offer->UseItems.wStdIdx);
    if (!std) continue;
    const int64_t price = is_seller(*offer, *PlayObject) ? -int64_t{offer->nSellGold} : offer->nSellGold;
    list.Add(shown_item_name(offer->UseItems) + "/" + (all_alike(*std) ? "0" : "1") + "/" + std::to_string(price) + "/" +
             groups + "/");
  }
  const int32_t lines = list.Count();
  PlayObject->SendMsg(this, RM_SELLOFFBUYLIST, 0, ActorParam(this), lines, 0, list.Take(*PlayObject, RM_SELLOFFBUYLIST));
}

void TMerchant::ClientGetSellOffList(TPlayObject* PlayObject, std::string_view sItemName, int32_t nTop) {
  if (!PlayObject || !SellOffGoodList) return;
  TSellOffGroup* group = SellOffGoodList->FindGroupByName(sItemName);
  const TStdItem* std = nullptr;
  if (group && !group->Empty()) std = find_std_item((*group)[0]->UseItems.wStdIdx);
  if (!group || !std) {
    PlayObject->SendMsg(this, RM_SELLOFFITEMLIST, 0, ActorParam(this), 0, nTop, "");
    return;
  }
  const int64_t count = group->Count();
  if (count - 1 < nTop) nTop = static_cast<int32_t>(std::max<int64_t>(0, count - static_cast<int64_t>(kDetailCount)));
  const bool newer = PlayObject->LongClientRecords();
  // Every offer of the name, from the last; a list that outgrows one message stops at a whole
  // offer (logged) rather than reaching the client cut.
  TClientListText list;
  for (int i = group->Count() - 1; i >= 0; --i) {
    const TSellOffInfo& offer = *(*group)[i];
    const int32_t price = is_seller(offer, *PlayObject) ? -offer.nSellGold : offer.nSellGold;
    std::string record;
    ByteWriter w(record);
    if (newer) {
      TClientItem ci;
      ci.S = *std;
      ci.S.Price = price;
      ci.MakeIndex = offer.UseItems.MakeIndex;
      ci.Dura = offer.UseItems.Dura;
      ci.DuraMax = offer.UseItems.DuraMax;
      WriteClientItem(w, ci);
    } else {
      TOldClientItem ci;
      ci.S = CopyStdItemToClientItem(*std);
      ci.S.Price = price;
      ci.MakeIndex = offer.UseItems.MakeIndex;
      ci.Dura = offer.UseItems.Dura;
      ci.DuraMax = offer.UseItems.DuraMax;
      WriteOldClientItem(w, ci);
    }
    if (!list.Add(EncodeBuffer(record.data(), static_cast<int>(record.size())) + "/")) break;
  }
  const int32_t items = list.Count();
  PlayObject->SendMsg(this, RM_SELLOFFITEMLIST, 0, ActorParam(this), items, nTop,
                      list.Take(*PlayObject, RM_SELLOFFITEMLIST));
}

void TMerchant::ClientBuySellOffItem(TPlayObject* PlayObject, std::string_view sItemName, int32_t nMakeIndex) {
  if (!PlayObject || !SellOffGoodList || !SellOffGoldList) return;
  TPlayObject& p = *PlayObject;
  int32_t code = 1;
  TSellOffInfo* found = nullptr;
  const TStdItem* std = nullptr;
  if (SellOffGoodList->FindOffer(sItemName, nMakeIndex, found, std) && found && std) {
    // The list frees the offer when it is deleted: work on a copy.
    const TSellOffInfo offer = *found;
    const bool own = is_seller(offer, p);
    if (!p.CanCarryWeight(std->Weight)) {
      code = 2;
    } else if (!own && (offer.nSellGold <= 0 || offer.nSellGold > p.nGameGold)) {
      code = 3;
    } else {
      auto* item = new TUserItem(offer.UseItems);
      if (!p.AddItemToBag(item)) {
        delete item;
        code = 2;
      } else {
        code = 0;
        if (!own) p.nGameGold -= offer.nSellGold;
        p.SendAddItem(item);
        if (!own) SellOffGoldList->AddEntry(std::make_unique<TSellOffInfo>(offer));
        SellOffGoodList->DeleteBySerial(offer.UseItems.MakeIndex);
        if (!own) {
          p.GameGoldChanged();
          if (TPlayObject* seller = UserEngine ? UserEngine->GetPlayObject(offer.sCharName.view()) : nullptr)
            seller->SysMsg(p.sCharName.str() + " 购买了你的 "_gbk + std::string(sItemName), mcRed, mtHint);
        }
      }
    }
  }
  if (code == 0) p.SendMsg(this, RM_SELLOFFBUY_OK, 0, p.nGameGold, nMakeIndex, 0, "");
  else p.SendMsg(this, RM_SELLOFFBUY_FAIL, 0, code, 0, 0, "");
}

bool TMerchant::ClientSellOffItem(TPlayObject* PlayObject, const TSellOffInfo& Offer, std::string_view sItemName) {
  if (!PlayObject || !SellOffGoodList) return false;
  TPlayObject& p = *PlayObject;
  auto refuse = [&](int32_t code) {
    p.SendMsg(this, RM_SELLOFFEND_FAIL, 0, code, 0, 0, "");
    return false;
  };
  if (!CanSellOffItem(sItemName)) return refuse(-4);
  if (SellOffGoodList->SellerAtLimit(Offer.sCharName.view())) return refuse(-3);
  const TStdItem* std = find_std_item(Offer.UseItems.wStdIdx);
  if (std && (std->StdMode == 25 || std->StdMode == 30) && Offer.UseItems.Dura < kLeastSellOffDura) return refuse(-2);
  if (!SellOffGoodList->AddItem(std::make_unique<TSellOffInfo>(Offer))) return refuse(-1);
  p.SendMsg(this, RM_SELLOFFEND_OK, 0, 0, 0, 0, "");
  return true;
}

void TMerchant::CollectSellGold(TPlayObject* PlayObject) {
  if (!PlayObject || !SellOffGoldList) return;
  TPlayObject& p = *PlayObject;
  TList entries;
  SellOffGoldList->GetOfCharacter(p.sCharName.view(), entries);
  int64_t total = 0, total_tax = 0;
  bool paid = false;
  for (int i = 0; i < entries.Count(); ++i) {
    // Two entries of one seller can name one serial (an item sold, bought back and sold again):
    // the entry paid is deleted itself, so the others stay valid and unpaid.
    const auto* listed = static_cast<const TSellOffInfo*>(entries[i]);
    const TSellOffInfo entry = *listed;
    const int64_t tax = Config.nSellOffRate > 0 ? int64_t{entry.nSellGold} * Config.nSellOffRate / 100 : 0;
    const int64_t net = entry.nSellGold - tax;
    // Earnings that would carry the game gold past its top wait in the list for another day.
    if (int64_t{p.nGameGold} + net > kMostGameGold) continue;
    const TStdItem* std = find_std_item(entry.UseItems.wStdIdx);
    p.SysMsg("物品:"_gbk + (std ? std->Name.str() : std::string()) + " 金额:"_gbk + std::to_string(net) + " 税:"_gbk +
                 std::to_string(tax) + Config.sGameGold + " 拍卖日期:"_gbk + date_time_text(entry.dSellDateTime),
             mcGreen, mtHint);
    p.nGameGold = static_cast<int32_t>(p.nGameGold + net);
    p.GameGoldChanged();
    SellOffGoldList->DeleteEntry(listed);
    total += net;
    total_tax += tax;
    paid = true;
  }
  if (paid)
    p.SysMsg("总金额:"_gbk + std::to_string(total) + " 税:"_gbk + std::to_string(total_tax) + Config.sGameGold, mcGreen,
             mtHint);
}

// --- Game gold face to face ---

void TMerchant::DealGold(TPlayObject* PlayObject, std::string_view sTyped) {
  if (!PlayObject) return;
  TPlayObject& p = *PlayObject;
  const int32_t amount = StrToIntDefault(sTyped, -1);
  if (p.nTakeGoldState != 1) {
    GotoLable(PlayObject, "@dealgoldPlayError", false);
    return;
  }
  p.nTakeGoldState = 2;
  if (amount <= 0) {
    GotoLable(PlayObject, "@dealgoldInputFail", false);
    return;
  }
  if (amount > p.nGameGold) {
    GotoLable(PlayObject, "@dealgoldFail", false);
    return;
  }
  auto* partner = dynamic_cast<TPlayObject*>(p.GetPoseCreate());
  if (!partner || partner == &p || partner->GetPoseCreate() != &p) {
    GotoLable(PlayObject, "@dealgoldpost", false);
    return;
  }
  // A transfer that would carry the partner's game gold past its top is refused whole.
  if (int64_t{partner->nGameGold} + amount > kMostGameGold) {
    GotoLable(PlayObject, "@dealgoldFail", false);
    return;
  }
  p.nGameGold -= amount;
  partner->nGameGold += amount;
  p.GameGoldChanged();
  partner->GameGoldChanged();
  const std::string& gg = Config.sGameGold;
  SendMsgToUser(&p, "转帐成功："_gbk + "\n" + "转出"_gbk + gg + "："_gbk + std::to_string(amount) + "\t" + "当前"_gbk + gg +
                        "："_gbk + std::to_string(p.nGameGold));
  SendMsgToUser(partner, "转帐成功："_gbk + "\n" + "增加"_gbk + gg + "："_gbk + std::to_string(amount) + "\t" + "当前"_gbk +
                             gg + "："_gbk + std::to_string(partner->nGameGold));
}

// --- Messages ---

void TMerchant::SendSongLink(TPlayObject* PlayObject, std::string_view sLabel, std::string_view sTyped) {
  if (!PlayObject || sLabel.size() < 1) return;
  const std::string_view name = trimmed(sTyped);
  if (name.empty()) return;
  constexpr std::string_view kPrefix = "@@rmst";
  if (sLabel.size() < kPrefix.size() || !plain_label_tail(sLabel.substr(kPrefix.size()))) {
    MainOutLimited("song link label refused", "song link label of " + PlayObject->sCharName.str() + " refused");
    return;
  }
  TPlayObject* friend_ = UserEngine ? UserEngine->GetPlayObject(name) : nullptr;
  if (!friend_) {
    PlayObject->SysMsg(std::string(name) + StringIniTexts.sUserNotOnLine.text(), mcRed, mtHint);
    return;
  }
  if (friend_->boRemoteMsg) {
    SendMsgToUser(friend_, "你的好友 "_gbk + PlayObject->sCharName.str() + " 给你发送音乐\\ \\<播放歌曲/"_gbk +
                               std::string(sLabel.substr(1)) + ">\\");
    return;
  }
  PlayObject->SysMsg(std::string(sTyped) + "你的好友 "_gbk + friend_->sCharName.str() + " 拒绝接受歌曲！！！"_gbk, mcRed,
                     mtHint);
}

void TMerchant::SetOffLineMsg(TPlayObject* PlayObject, std::string_view sTyped) {
  if (!PlayObject) return;
  // The reply goes to whoever whispers: a control character could break their line, and the
  // length is held at the setting.
  if (HasControlCharacter(sTyped)) {
    MainOutLimited("offline reply refused", "offline reply of " + PlayObject->sCharName.str() + " refused");
    return;
  }
  const size_t room = Config.nOffLineMsgMaxLen > 0 ? static_cast<size_t>(Config.nOffLineMsgMaxLen) : 0;
  PlayObject->sOffLineMsg = gbk_cut(sTyped, room);
}

// --- Renaming a worn item ---

void TMerchant::ChangeUseItemName(TPlayObject* PlayObject, std::string_view sLabel, std::string_view sTyped) {
  if (!PlayObject || !PlayObject->boRenameRight) return;
  TPlayObject& p = *PlayObject;
  // The name goes into the custom-names file, one entry a line of tab-separated fields.
  if (HasControlCharacter(sTyped)) {
    MainOutLimited("item name refused", "item name typed by " + p.sCharName.str() + " refused");
    return;
  }
  p.boRenameRight = 0;
  if (sLabel.size() <= kUseItemNamePrefix) return;
  const int32_t slot = StrToIntDefault(sLabel.substr(kUseItemNamePrefix), -1);
  if (slot < 0 || slot >= kUseItemCount) return;
  TUserItem& item = p.UseItems[slot];
  if (item.wStdIdx == 0) {
    p.SendMsg(this, RM_MENU_OK, 0, ActorParam(&p), 0, 0,
              "你的"_gbk + GetUseItemName(slot) + "处没有放上装备！！！"_gbk);
    return;
  }
  if (ItemUnit) {
    if (item.btAddValue[kNamedByte] == 1) ItemUnit->DelCustomName(item.MakeIndex, item.wStdIdx);
    if (!sTyped.empty()) {
      const std::string name = Config.boChangeUseItemNameByPlayName
                                   ? p.sCharName.str() + "的"_gbk + std::string(sTyped)
                                   : Config.sChangeUseItemName + std::string(sTyped);
      // A name the registry refuses leaves the item unnamed.
      item.btAddValue[kNamedByte] = ItemUnit->AddCustomNameIfNew(item.MakeIndex, item.wStdIdx, name) ? 1 : 0;
    } else {
      item.btAddValue[kNamedByte] = 0;
    }
    ItemUnit->SaveCustomNames();
  }
  p.SendMsg(&p, RM_SENDUSEITEMS, 0, 0, 0, 0, "");
  p.SendMsg(this, RM_MENU_OK, 0, ActorParam(&p), 0, 0, "");
}

// --- A hero's name ---

void TMerchant::ChooseHeroName(TPlayObject* PlayObject, std::string_view sLabel, std::string_view sTyped) {
  if (!PlayObject || PlayObject->boHeroRequestPending) return;
  TPlayObject& p = *PlayObject;
  if (p.boHasHero) {
    GotoLable(PlayObject, "@HaveHero", false);
    return;
  }
  auto filtered = [&] {
    p.sHeroName = "";
    GotoLable(PlayObject, "@HeroNameFilter", false);
  };
  // A name with a separator, a blank or a control character would break the records and lists
  // that carry it.
  if (!IsPlainName(sTyped, kLongestHeroName)) {
    filtered();
    return;
  }
  if (CommandLineHooks.FilterMsg) {
    const std::string name(sTyped);
    char buffer[KORVANE_FILTER_MSG_SIZE] = {};
    const auto rejected = CallPlugIn("FilterMsg", CommandLineHooks.FilterMsg, &p, name.c_str(), buffer);
    if (rejected && *rejected != 0) {
      filtered();
      return;
    }
  }
  p.sHeroName = sTyped;
  GotoLable(PlayObject, sLabel.substr(1), false);
}
