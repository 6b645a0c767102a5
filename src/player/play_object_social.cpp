// The player's group requests (creating a group, adding and removing members, the group mode)
// and its whispers.
#include <string>

#include "actors/world_port.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

// The reply codes of the group requests; the first failing test wins.
enum TGroupRefusal : int32_t {
  kGroupOk = 0,
  // Ownership is tested by comparing GroupOwner with the player, so a player without a group gets
  // this code for adding and removing too.
  kNotAllowed = -1,    // in a group already (create), not its owner (add, remove)
  kNoSuchPlayer = -2,  // not online, the player itself, dead or a ghost (remove: not online)
  kInAGroup = -3,      // the named player has a group
  // Shares its number with kInAGroup. The add request can only mean the first and the remove
  // request only the second, so the reply's message tells them apart.
  kNotAMember = -3,    // (remove) the named player is no member of this group
  kRefusesGroups = -4,
  kGroupFull = -5,
};

// Whether the named player may join a group of this player: the codes -2 to -4.
int32_t joinable(const TPlayObject& self, const TPlayObject* other) {
  // The null test stands first because every later test reads through the pointer.
  if (!other || other == &self || other->boDeath || other->boGhost) return kNoSuchPlayer;
  if (other->GroupOwner.get()) return kInAGroup;
  if (!other->boAllowGroup) return kRefusesGroups;
  return kGroupOk;
}

}  // namespace

// Null stands for all failures alike: no world, no such name, or a found actor that is no player.
// Callers therefore need a single test.
TPlayObject* TPlayObject::OnlinePlayer(std::string_view sName) {
  WorldPort* world = world_port();
  TBaseObject* found = world ? world->FindPlayer(sName) : nullptr;
  return found && found->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(found) : nullptr;
}

// Sets the joiner's side only. Both callers have put the name into the owner's GroupMembersList
// before this call, and a new joiner must keep to that order.
void TPlayObject::JoinGroup(TPlayObject* Owner) {
  GroupOwner = Owner;
  SendGroupText(sCharName.str() + " 已加入小组."_gbk);
}

void TPlayObject::ClientCreateGroup(std::string_view sName) {
  TPlayObject* other = OnlinePlayer(sName);
  // The player's own group is tested first, so someone already grouped gets -1 even when the named
  // player is offline, which alone would give -2.
  int32_t code = GroupOwner.get() ? kNotAllowed : joinable(*this, other);
  if (code != kGroupOk) {
    SendDefMessage(SM_CREATEGROUP_FAIL, code, 0, 0, 0, {});
    return;
  }
  // Drops rows left from an earlier group. The owner then takes the first row and the named player
  // the second.
  GroupMembersList.Clear();
  // The row carries the actor's Ident as an integer, not its address.
  GroupMembersList.AddObjectInt(sCharName.str(), static_cast<intptr_t>(Ident()));
  GroupMembersList.AddObjectInt(other->sCharName.str(), static_cast<intptr_t>(other->Ident()));
  // The owner's GroupOwner points to itself; the add and remove requests recognise the owner by
  // exactly that.
  JoinGroup(this);
  other->JoinGroup(this);
  // joinable looks at the other player's consent only. The creator's own flag may have been off
  // and is switched on here.
  boAllowGroup = 1;
  SendDefMessage(SM_CREATEGROUP_OK, 0, 0, 0, 0, {});
  SendGroupMembers();
}

void TPlayObject::ClientAddGroupMember(std::string_view sName) {
  TPlayObject* other = OnlinePlayer(sName);
  int32_t code = kGroupOk;
  if (!GroupOwner.is(this)) code = kNotAllowed;
  else if (GroupMembersList.Count() > Config.nGroupMembersMax) code = kGroupFull;
  else code = joinable(*this, other);
  if (code != kGroupOk) {
    SendDefMessage(SM_GROUPADDMEM_FAIL, code, 0, 0, 0, {});
    return;
  }
  GroupMembersList.AddObjectInt(other->sCharName.str(), static_cast<intptr_t>(other->Ident()));
  other->JoinGroup(this);
  SendDefMessage(SM_GROUPADDMEM_OK, 0, 0, 0, 0, {});
  SendGroupMembers();
}

void TPlayObject::ClientDelGroupMember(std::string_view sName) {
  TPlayObject* other = OnlinePlayer(sName);
  int32_t code = kGroupOk;
  // joinable is not used here, so a dead player, a ghost or the owner itself can be named;
  // membership alone decides.
  if (!GroupOwner.is(this)) code = kNotAllowed;
  else if (!other) code = kNoSuchPlayer;
  else if (!IsGroupMember(other)) code = kNotAMember;
  if (code != kGroupOk) {
    SendDefMessage(SM_GROUPDELMEM_FAIL, code, 0, 0, 0, {});
    return;
  }
  LeaveGroup(other);
  // Returns the name as the client sent it, not the name of the found player.
  SendDefMessage(SM_GROUPDELMEM_OK, 0, 0, 0, 0, sName);
}

void TPlayObject::ClientGroupClose() {
  auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get());
  // An owner is turned away before the flag is cleared, so boAllowGroup keeps its value and the
  // group stays as it is.
  if (owner == this) {
    SysMsg("如果你想退出，使用编组功能（删除按钮）"_gbk, mcRed, mtHint);
    return;
  }
  // The member list belongs to the owner, so the owner's LeaveGroup takes this player out.
  if (owner) owner->LeaveGroup(this);
  boAllowGroup = 0;
}

void TPlayObject::ClientGroupMode(bool boAllow) {
  if (boAllow) boAllowGroup = 1;
  else ClientGroupClose();
  // Reports the flag as it now stands, not the wish: a group's owner who asks for off is refused
  // above and, with the flag at 1, gets 1 back.
  SendDefMessage(SM_GROUPMODECHANGED, 0, boAllowGroup, 0, 0, {});
}

bool TPlayObject::IsBlockedWhisper(std::string_view sName) const {
  for (int i = 0; i < WhisperBlockList.Count(); ++i)
    if (same_text(WhisperBlockList[i], sName)) return true;
  return false;
}

void TPlayObject::Whisper(std::string_view sWhoName, std::string_view sData) {
  TPlayObject* target = OnlinePlayer(sWhoName);
  const std::string who(sWhoName);
  if (!target) {
    SysMsg(who + "  没有在线！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (!target->boLogonDone) {
    SysMsg(who + "无法发送信息."_gbk, mcRed, mtHint);
    return;
  }
  // Both refusals give the same text, so the sender cannot tell a general refusal from a block on
  // its own name.
  if (!target->boHearWhisper || target->IsBlockedWhisper(sCharName.view())) {
    SysMsg(who + " 拒绝私聊！！！"_gbk, mcRed, mtHint);
    return;
  }
  constexpr uint8_t kFullAdmin = 10;
  // The target's prepared message goes back to the sender in place of a delivery. The whisper
  // itself reaches neither the target nor the listeners, because of the return.
  if (target->boOffLineMode && !target->sOffLineMsg.empty()) {
    const bool admin = btPermission >= kFullAdmin;
    SendMsg(this, RM_WHISPER, 0, admin ? Config.btGMWhisperMsgFColor : btWhisperMsgColor,
            admin ? Config.btGMWhisperMsgBColor : Config.btWhisperMsgBColor, 0,
            target->sCharName.str() + "=> " + target->sOffLineMsg);
    return;
  }
  // The administrator colours start at permission 1 here but at 10 in the offline reply:
  // permission 5 whispers in them, yet gets an offline reply in ordinary colours.
  const bool admin = btPermission > 0;
  const int32_t fore = admin ? Config.btGMWhisperMsgFColor : btWhisperMsgColor;
  const int32_t back = admin ? Config.btGMWhisperMsgBColor : Config.btWhisperMsgBColor;
  target->SendMsg(target, RM_WHISPER, 0, fore, back, 0, sCharName.str() + "=> " + std::string(sData));
  const std::string heard = sCharName.str() + "=>" + target->sCharName.str() + " " + std::string(sData);
  // Listeners of both sides hear the line, which names sender and target since the listener is
  // neither. An actor set on both sides hears it twice.
  for (const ActorRef& ref : {WhisperListener, target->WhisperListener})
    if (TBaseObject* listener = ref.get(); listener && !listener->boGhost)
      listener->SendMsg(listener, RM_WHISPER, 0, fore, back, 0, heard);
}
