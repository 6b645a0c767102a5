// The player's client output: the one path every client message leaves by, the coded message
// with its three body forms, the item and magic notices, the name answer and the day-phase notice.
#include <exception>
#include <string>

#include "gate/gate_frames.h"
#include "gate/run_socket.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/client_list.h"
#include "player/play_object.h"
#include "shared/day_phase.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"

// A header with the longest text SendDefMessage codes still fits one frame.
static_assert((kClientTextMax + 2) / 3 * 4 <= kClientFrameTextMax);

namespace {

// Both callers pass only a magic whose MagicInfo is set.
std::string coded_client_magic(const TUserMagic& UserMagic) {
  std::string bytes;
  ByteWriter w(bytes);
  WriteClientMagic(w, UserMagic);
  return EncodeBufferLocked(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

// The text goes out as it stands, so a body that needs coding must be coded by the caller. Msg may
// be null, which sends the text alone.
void TPlayObject::SendSocket(const TDefMessage* Msg, std::string_view sMsg) {
  try {
    if (TSendSocketHook hook = PlayObjectHooks.SendSocket) {
      // The hook takes a C string and a string_view need not end in a NUL, hence the copy. When
      // the plug-in call succeeds it replaces the sending below; when it fails the message goes
      // out the usual way.
      const std::string text(sMsg);
      if (CallPlugIn("SendSocket", hook, this, Msg, text.c_str())) return;
    }
    if (!Msg && sMsg.empty()) return;
    std::string block = MakeClientBlock(nSocket, wGateSessionIdx, Msg, sMsg);
    // An empty block means the message does not fit a frame. It is dropped whole and logged, and
    // the caller is not told.
    if (block.empty()) {
      MainOutLimited("client message too long", "client message " + std::to_string(Msg ? Msg->wIdent : 0) + " of " +
                                                    std::to_string(sMsg.size()) + " bytes to " + sCharName.str() +
                                                    " dropped: too long for a gate frame");
      return;
    }
    if (RunSocket) RunSocket->QueueGateBuffer(nGateIdx, std::move(block));
  } catch (const std::exception&) {
    // A failed send ends here, so callers need no handling of their own for it.
    MainOutMessage("[Exception] TPlayObject::SendSocket..");
  }
}

// Takes plain text and codes it here; text that is already coded goes to SendSocket instead, or it
// would be coded twice. The header stays in the member DefMsg until the next message overwrites
// it.
void TPlayObject::SendDefMessage(uint16_t wIdent, int32_t nId, uint16_t wParam1, uint16_t wParam2, uint16_t wParam3,
                                 std::string_view sMsg) {
  DefMsg = MakeDefMsg(wIdent, nId, wParam1, wParam2, wParam3);
  if (sMsg.empty()) {
    SendSocket(&DefMsg, {});
    return;
  }
  // The limit counts plain bytes: 7500 of them become 2500 * 4 = 10000 coded ones, which the
  // assertion above holds within a frame. A GBK character can take two bytes, so the log gives the
  // size really kept.
  if (sMsg.size() > kClientTextMax) {
    const std::string_view kept = gbk_cut(sMsg, kClientTextMax);
    MainOutLimited("client message cut", "client message " + std::to_string(wIdent) + " to " + sCharName.str() +
                                             ": text of " + std::to_string(sMsg.size()) + " bytes cut to " +
                                             std::to_string(kept.size()));
    sMsg = kept;
  }
  SendSocket(&DefMsg, EncodeStringLocked(sMsg));
}

void TPlayObject::SendAreaState() { SendDefMessage(SM_AREASTATE, 0, AreaStateBits(), 0, 0, {}); }

// Shared by the add, delete and update notices. A null item, or one without a standard item, sends
// nothing.
void TPlayObject::send_item(uint16_t wIdent, const TUserItem* UserItem, bool boLong, bool boAdd) {
  if (!UserItem) return;
  const std::string coded = EncodeClientItem(*UserItem, boLong, boAdd ? TClientItemUse::Add : TClientItemUse::Show);
  if (coded.empty()) return;
  DefMsg = MakeDefMsg(wIdent, client_id(), 0, 0, 1);
  SendSocket(&DefMsg, coded);
}

void TPlayObject::SendAddItem(const TUserItem* UserItem) { send_item(SM_ADDITEM, UserItem, LongClientRecords(), true); }

void TPlayObject::SendDelItem(const TUserItem* UserItem) {
  // A nonzero dwClientTick also selects the long form here, as in SendItemUpdate and SendUseItems;
  // SendAddItem goes by LongClientRecords alone.
  send_item(SM_DELITEM, UserItem, LongClientRecords() || dwClientTick != 0, false);
}

void TPlayObject::SendItemUpdate(const TUserItem* UserItem) {
  send_item(SM_UPDATEITEM, UserItem, LongClientRecords() || dwClientTick != 0, false);
}

void TPlayObject::SendUseItems() {
  if (CallPlugIn("SendUseitemsMsg", PlayObjectHooks.SendUseitemsMsg, this)) return;
  const bool boLong = LongClientRecords() || dwClientTick != 0;
  // Clients of the short form hear of slots 0 to 8 only.
  const int nSlots = boLong ? kUseItemCount : 9;
  TClientListText list(kClientCodedTextMax);
  for (int i = 0; i < nSlots; ++i) {
    if (UseItems[i].wStdIdx == 0) continue;
    const std::string coded = EncodeClientItem(UseItems[i], boLong, TClientItemUse::Show);
    if (coded.empty()) continue;
    // Each entry names its slot, so skipped slots need no filler: items in slots 0 and 4 give
    // "0/", item, "/4/", item, "/".
    list.Add(std::to_string(i) + "/" + coded + "/");
  }
  // With nothing to show no message goes out at all, not an empty list.
  if (list.Count() == 0) return;
  const std::string text = list.Take(*this, SM_SENDUSEITEMS);
  DefMsg = MakeDefMsg(SM_SENDUSEITEMS, 0, 0, 0, 0);
  SendSocket(&DefMsg, text);
}

void TPlayObject::SendUseMagic() {
  if (CallPlugIn("SendUseMagicMsg", PlayObjectHooks.SendUseMagicMsg, this)) return;
  TClientListText list(kClientCodedTextMax);
  for (int i = 0; i < MagicList.Count(); ++i) {
    const TUserMagic* UserMagic = MagicList[i];
    if (!UserMagic || !UserMagic->MagicInfo) continue;
    list.Add(coded_client_magic(*UserMagic) + "/");
  }
  if (list.Count() == 0) return;
  const std::string text = list.Take(*this, SM_SENDMYMAGIC);
  // The count is of the entries that fitted, which can be lower than MagicList.Count() when magics
  // were skipped or the list was cut.
  DefMsg = MakeDefMsg(SM_SENDMYMAGIC, 0, 0, 0, static_cast<uint16_t>(list.Count()));
  SendSocket(&DefMsg, text);
}

void TPlayObject::NotifyMagicAdded(const TUserMagic* UserMagic) {
  if (!UserMagic || !UserMagic->MagicInfo) return;
  DefMsg = MakeDefMsg(SM_ADDMAGIC, 0, 0, 0, 1);
  SendSocket(&DefMsg, coded_client_magic(*UserMagic));
}

// Reads the id from the record, so call it while the record still exists. MagicInfo is not needed
// here.
void TPlayObject::NotifyMagicRemoved(const TUserMagic* UserMagic) {
  if (UserMagic) SendDefMessage(SM_DELMAGIC, UserMagic->wMagIdx, 0, 0, 1, {});
}

// Tests against the player's own map, so it is false while the player has none, and false for a
// null or ghost actor.
bool TPlayObject::CretInRangeXY(TBaseObject* TargeTBaseObject, int32_t nX, int32_t nY, int32_t nRange) {
  if (!PEnvir) {
    MainOutMessage("CretInNearXY nil PEnvir");
    return false;
  }
  if (!TargeTBaseObject || TargeTBaseObject->boGhost) return false;
  return PEnvir->ObjectInRange(nX, nY, static_cast<const MapActor*>(TargeTBaseObject), nRange);
}

bool TPlayObject::CretInNearXY(TBaseObject* TargeTBaseObject, int32_t nX, int32_t nY) {
  return CretInRangeXY(TargeTBaseObject, nX, nY, 1);
}

void TPlayObject::SendUserName(TBaseObject* BaseObject, int32_t nX, int32_t nY) {
  if (!BaseObject) return;
  const int32_t id = ActorParam(BaseObject);
  if (CretInNearXY(BaseObject, nX, nY)) {
    SendDefMessage(SM_USERNAME, id, GetCharColor(BaseObject), 0, 0, BaseObject->GetShowName());
  } else {
    // Also the answer for a ghost. It returns the coordinates asked about, not the actor's real
    // ones, each cut to 16 bits.
    SendDefMessage(SM_USERNAME_POINT, id, static_cast<uint16_t>(nX), static_cast<uint16_t>(nY), 0, {});
  }
}

void TPlayObject::NotifyDayPhase() {
  // Read once into a local, so the phase compared is the one stored even if LightPhase changes
  // meanwhile. Remembering it in nBright makes repeated calls silent until the phase changes
  // again.
  const int32_t phase = LightPhase.load();
  if (nBright == phase) return;
  nBright = phase;
  SendMsg(this, RM_DAYCHANGING, 0, 0, 0, 0, {});
}
