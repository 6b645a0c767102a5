#include "player/play_object.h"

#include "platform/clock.h"
#include "shared/config.h"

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
