#include "player/play_object.h"

#include "gate/gate_frames.h"
#include "gate/run_socket.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/logs.h"

TPlayObject::TPlayObject() {
  btRaceServer = RC_PLAYOBJECT;
  boHearBroadcast = 1;
  dLogonTime = Now();
  dwLogonTick = GetTickCount();
}

void TPlayObject::SendGroupText(std::string_view sMsg) {
  const std::string text = Config.sGroupMsgPreFix + std::string(sMsg);
  TBaseObject* owner = GroupOwner.get();
  auto* group = dynamic_cast<TPlayObject*>(owner);
  if (!group) return;
  for (int i = 0; i < group->GroupMembersList.Count(); ++i) {
    TBaseObject* member = find_actor(static_cast<ObjectId>(group->GroupMembersList.ObjectInt(i)));
    if (member) member->SendMsg(this, RM_GROUPMESSAGE, 0, Config.btGroupMsgFColor, Config.btGroupMsgBColor, 0, text);
  }
}

void TPlayObject::SendSocket(const TDefMessage* DefMsg, std::string_view sMsg) {
  std::string frame = MakeClientFrame(nSocket, wGateSessionIdx, DefMsg, sMsg);
  if (frame.empty()) {
    MainOutMessage("client message of " + std::to_string(sMsg.size()) + " bytes to " + sCharName.str() +
                   " dropped: too long for a gate frame");
    return;
  }
  if (RunSocket) RunSocket->QueueGateBuffer(nGateIdx, std::move(frame));
}

void TPlayObject::MarkServerSwitch(std::string_view sMap, int32_t nX, int32_t nY, int32_t nServerIndex) {
  boSwitchData = 1;
  sSwitchMapName = sMap;
  nSwitchMapX = nX;
  nSwitchMapY = nY;
  nSwitchServerIndex = nServerIndex;
  MainOutMessage(sCharName.str() + " marked to switch to server " + std::to_string(nServerIndex) + " for " +
                 std::string(sMap) + " (" + std::to_string(nX) + ":" + std::to_string(nY) +
                 "); players are not moved between servers, so it stays here, off its map");
}

void TPlayObject::LeaveForHomePoint() {
  boKicked = 1;
  boOffLineMode = 0;
}
