// Broadcasts to everybody who can see an actor, system lines, and the speech of non-players.
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "actors/base_object.h"
#include "actors/line_texts.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_format.h"

namespace {

// Spreads an actor's messages to the actors around it, shows system lines to a single actor, and
// picks and sends the lines monsters speak. SendRefMsg is the entry for area messages: it either
// has rebuild_ref_targets scan the cells, which delivers while it collects receivers, or walks the
// ids collected by an earlier scan. Monster lines start in MonsterSayMsg, which chooses one under
// the list lock and then passes it to a world broadcast, to ProcessSayMsg and so SendRefMsg, or to
// the other actor's SysMsg.
constexpr int64_t kRefTargetsLifetime = 500;   // ms a receiver list is reused
constexpr int kCachedReceiverWindow = 10;      // cells, independent of the scan range
constexpr int64_t kStaleCellEntry = 60000;     // ms after which an actor's cell entry is stale

bool hears(const TBaseObject* receiver, uint16_t wIdent) {
  return receiver->btRaceServer == RC_PLAYOBJECT ||
         (receiver->boHearBroadcast && ident_in(kHeardBroadcastIdents, wIdent));
}

}  // namespace

// Only a receiver that hears this message enters the list, and only after SendMsg returns, so one
// whose delivery throws is not remembered. Ids are stored instead of pointers, which lets a later
// pass find out through find_actor that an actor is gone.
void TBaseObject::deliver_ref_msg(TBaseObject* receiver, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                  int32_t nParam2, int32_t nParam3, std::string_view sMsg, bool& added) {
  added = false;
  if (!hears(receiver, wIdent)) return;
  receiver->SendMsg(this, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
  MsgTargetList.push_back(receiver->Ident());
  added = true;
}

void TBaseObject::rebuild_ref_targets(uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                                      int32_t nParam3, std::string_view sMsg) {
  const int64_t now = GetTickCount();
  // The tick and the clearing come before the bounds check, so an early return leaves an empty
  // list and not receivers of an older place.
  dwMsgTargetListTick = now;
  MsgTargetList.clear();
  // The 64-bit range makes the sums below 64-bit too. With a range of 12 and a map 100 cells wide,
  // an actor at x 3 scans 0 to 15, and one at x 95 scans 83 to 99.
  const int64_t range = Config.nSendRefMsgRange;
  const CellGrid& grid = PEnvir->grid();
  // The part of the square on the map, x outer and y inner; only the cells that hold something
  // are looked at.
  const int64_t x0 = std::max<int64_t>(0, nCurrX - range), x1 = std::min<int64_t>(grid.width() - 1, nCurrX + range);
  const int64_t y0 = std::max<int64_t>(0, nCurrY - range), y1 = std::min<int64_t>(grid.height() - 1, nCurrY + range);
  if (x0 > x1 || y0 > y1) return;
  TEnvirnoment* const envir = PEnvir;
  grid.for_each_occupied(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y0), static_cast<int>(y1),
                         [&](int x, int y, TCellObjectList& list) {
    // Walking backwards keeps the index valid across an erase: the entries that shift down have
    // already been visited.
    for (size_t i = list.size(); i-- > 0;) {
      if (list[i].btKind != OS_MOVINGOBJECT) continue;
      // Age alone condemns an entry, before its actor is looked up, so an actor whose dwAddTick is
      // 60000 ms old is dropped from the cell and gets no message.
      bool drop = now - list[i].dwAddTick >= kStaleCellEntry;
      if (!drop) {
        TBaseObject* actor = find_actor(list[i].nActorId);
        // Such entries are passed over but stay in the cell until they are stale.
        if (!actor || actor->PEnvir != envir || actor->boGhost) continue;
        try {
          bool added;
          deliver_ref_msg(actor, wIdent, wParam, nParam1, nParam2, nParam3, sMsg, added);
        } catch (const std::exception& e) {
          MainOutMessage("[Exception] TBaseObject::SendRefMsg Name = " + sCharName.str());
          MainOutMessage(e.what());
          // An entry whose delivery threw is removed, and the scan goes on with the others.
          drop = true;
        }
      }
      if (!drop) continue;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      if (list.empty()) {
        envir->ReleaseCellIfEmpty(x, y);
        // Leaves the lambda for this cell only. The list must not be touched once the cell may
        // have been released.
        return;
      }
    }
  });
}

void TBaseObject::SendRefMsg(uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2, int32_t nParam3,
                             std::string_view sMsg) {
  if (!PEnvir) {
    MainOutMessage(sCharName.str() + " SendRefMsg nil PEnvir ");
    return;
  }
  // An actor that others must not notice still gets its own message back, but nobody else does.
  if (boObserverMode || boUnseen) {
    SendMsg(this, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
    return;
  }
  ScopedLock lock(ProcessMsgLock);
  // The rebuild has already delivered the message, hence the return after it. A list built at tick
  // 1000 serves until 1499; an empty one is rebuilt on each call.
  if (GetTickCount() - dwMsgTargetListTick >= kRefTargetsLifetime || MsgTargetList.empty()) {
    rebuild_ref_targets(wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
    return;
  }
  for (const ObjectId id : MsgTargetList) {
    TBaseObject* actor = find_actor(id);
    if (!actor || actor->boGhost || actor->PEnvir != PEnvir) continue;
    // Receivers may have walked off since the scan, so distance is measured again: 10 cells away
    // on an axis still hears, 11 does not.
    if (std::abs(actor->nCurrX - nCurrX) > kCachedReceiverWindow || std::abs(actor->nCurrY - nCurrY) > kCachedReceiverWindow)
      continue;
    // The list may have been built for another message, so a non-player is tested again for this
    // one.
    if (hears(actor, wIdent)) actor->SendMsg(this, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
  }
}

void TBaseObject::SysMsg(std::string_view sMsg, TMsgColor MsgColor, TMsgType MsgType) {
  if (InOfflinePlay()) return;
  std::string text;
  if (Config.boShowPreFixMsg) {
    if (const std::string* prefix = LinePrefixOf(MsgType)) text = *prefix;
  }
  text += sMsg;
  uint8_t fore, back;
  switch (MsgColor) {
    case mcGreen:
      fore = Config.btGreenMsgFColor;
      back = Config.btGreenMsgBColor;
      break;
    case mcBlue:
      fore = Config.btBlueMsgFColor;
      back = Config.btBlueMsgBColor;
      break;
    default:
      // The custom colours apply only when the caller asked for neither green nor blue, since
      // those cases are settled first.
      if (MsgType == mtCustom) {
        fore = Config.btCustMsgFColor;
        back = Config.btCustMsgBColor;
      } else {
        fore = Config.btRedMsgFColor;
        back = Config.btRedMsgBColor;
      }
      break;
  }
  SendMsg(this, RM_SYSMESSAGE, 0, fore, back, 0, text);
}

void TBaseObject::ProcessSayMsg(std::string_view sData) {
  if (btRaceServer == RC_PLAYOBJECT) return;
  const std::string text = ActorShortName(sCharName.view()) + ":" + std::string(sData);
  SendRefMsg(RM_HEAR, 0, Config.btHearMsgFColor, Config.btHearMsgBColor, 0, text);
}

void TBaseObject::FindMonSayMsgList() {
  ScopedLock guard(::MonSayMsgList.lock());
  const int at = ::MonSayMsgList.IndexOf(sCharName.view());
  MonSayMsgList = at >= 0 ? static_cast<const TMonSayMsgList*>(::MonSayMsgList.Objects(at)) : nullptr;
  // Stored with the pointer, because the pointer is valid only for this generation of the lists.
  nMonSayGeneration = MonSayMsgGeneration();
}

void TBaseObject::MonsterSayMsg(TBaseObject* AttackBaseObject, uint8_t MonStatus) {
  std::string other_name;
  if (AttackBaseObject) {
    const TBaseObject* master = AttackBaseObject->Master.get();
    // A line about a non-player without a master is not spoken; for a slave, the master's name is
    // used below.
    if (AttackBaseObject->btRaceServer != RC_PLAYOBJECT && !master) return;
    other_name = master ? master->sCharName.str() : AttackBaseObject->sCharName.str();
  }
  // The line is chosen under the lists' lock; what it sends goes out after.
  TMonSayMsg chosen;
  {
    // FindMonSayMsgList takes this same lock again while it is held here, so the lock has to allow
    // re-entry by its owner.
    ScopedLock guard(::MonSayMsgList.lock());
    // Lines of a generation since reloaded are freed: the actor's name finds the new ones.
    if (nMonSayGeneration != MonSayMsgGeneration()) FindMonSayMsgList();
    if (!MonSayMsgList) return;
    const TMonSayMsg* found = nullptr;
    // The first line that matches the state and wins its roll is taken, so order matters: of two
    // matching lines with rate 2, the first is spoken half the time and the second a quarter.
    for (int i = 0; i < MonSayMsgList->Count() && !found; ++i) {
      const TMonSayMsg* say = MonSayMsgList->Items(i);
      if (say && say->btState == MonStatus && Random(say->nRate) == 0) found = say;
    }
    if (!found) return;
    chosen = *found;
  }
  const std::string own_name = ActorShortName(sCharName.view());
  const std::string text =
      FillTemplate(chosen.sSayMsg, {{"%s", own_name}, {"%S", own_name}, {"%d", other_name}, {"%D", other_name}});
  // An appearance line goes to the world whatever its colour. Otherwise colour 3 is spoken aloud,
  // and other colours reach only AttackBaseObject, or nobody when it is null.
  if (MonStatus == MONSAY_APPEARED) {
    if (WorldPort* world = world_port()) world->BroadcastSysMsg(text, mtMonSay);
  } else if (chosen.btColor == 3) {
    ProcessSayMsg(text);
  } else if (AttackBaseObject) {
    AttackBaseObject->SysMsg(text, static_cast<TMsgColor>(chosen.btColor), mtMonSay);
  }
}
