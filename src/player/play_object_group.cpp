// The player's group operations and relations, the names its kill scripts read, its joint
// magics and its two repair requests.
#include <cstdlib>
#include <string>

#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

namespace {

// Keeps a player's group and answers who belongs to whom. The group lives as a member list on the
// owner's object, and GroupOwner leads to that object, so membership questions go to the owner's
// list and not the asker's own. Leaving runs through LeaveGroup on the owner, which tells the
// leaver, deletes its line and then either sends the shorter list around or dissolves the group.
// The repair requests find the bag item by serial and the merchant by object number before the
// scripts are called.
constexpr uint16_t kFirstJointMagic = 60;
constexpr uint16_t kLastJointMagic = 65;
// Cells on each axis, inclusive, so the reach is a square: a merchant at 100,100 answers a player
// at 114,86 but not one at 115,100.
constexpr int kMerchantReach = 14;
constexpr uint16_t kRepairRequest = 1023;
constexpr uint16_t kRepairCostRequest = 1024;
constexpr int32_t kRepairAtMerchant = 1;  // the repair hook's flag for a merchant's repair

}  // namespace

// Clears only the leaver's own side. Its line in the owner's list is deleted by LeaveGroup right
// after this returns.
void TPlayObject::QuitGroup() {
  SendGroupText(sCharName.str() + " 已经退出了本组...."_gbk);
  GroupOwner.clear();
  SendMsg(this, RM_GROUPCANCEL, 0, 0, 0, 0, "");
}

// More than a test: with one line or none left it dissolves the group, so it belongs after a
// removal. The text goes out before the list and the owner are cleared.
bool TPlayObject::CheckGroupValid() {
  if (GroupMembersList.Count() > 1) return true;
  SendGroupText("你的小组被解散了..."_gbk);
  GroupMembersList.Clear();
  GroupOwner.clear();
  return false;
}

void TPlayObject::SendGroupMembers() {
  std::string names;
  // Two lines "Ann" and "Bob" give "Ann/Bob/". A member whose object is not found still appears in
  // the names but is sent nothing.
  for (int i = 0; i < GroupMembersList.Count(); ++i) names += GroupMembersList[i] + "/";
  for (int i = 0; i < GroupMembersList.Count(); ++i)
    if (auto* member = dynamic_cast<TPlayObject*>(find_actor(static_cast<ObjectId>(GroupMembersList.ObjectInt(i)))))
      member->SendDefMessage(SM_GROUPMEMBERS, 0, 0, 0, 0, names);
}

// To be called on the owner's object. Passing the owner itself makes every member leave; any other
// member takes out just its own line.
void TPlayObject::LeaveGroup(TPlayObject* Member) {
  if (!Member) return;
  // Runs from the end because Delete(i) moves the later lines down, which would make a forward
  // loop skip one.
  for (int i = GroupMembersList.Count() - 1; i >= 0; --i) {
    const auto id = static_cast<ObjectId>(GroupMembersList.ObjectInt(i));
    if (Member != this && id != Member->Ident()) continue;
    // The line is deleted below even when no player is found for the number, so a member already
    // gone does not linger in the list.
    if (auto* leaving = dynamic_cast<TPlayObject*>(find_actor(id))) leaving->QuitGroup();
    GroupMembersList.Delete(i);
    if (Member != this) break;
  }
  // Three lines less one leaves two, and the new list is sent. Two less one leaves one, so the
  // group is dissolved and the owner's client gets the cancel. When the owner left, the list is
  // empty and the second branch runs.
  if (CheckGroupValid())
    SendGroupMembers();
  else
    SendDefMessage(SM_GROUPCANCEL, 0, 0, 0, 0, {});
}

void TPlayObject::LeaveGroupAtDeath() {
  // Without a group the cast gives null and nothing happens. An owner who dies is its own
  // GroupOwner, so its death ends the whole group.
  if (auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get())) owner->LeaveGroup(this);
}

// Appends to List without clearing it, and leaves it untouched when there is no group. Members
// whose object is not found are skipped.
void TPlayObject::GetGroupMembers(std::vector<TBaseObject*>& List) {
  auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get());
  if (!owner) return;
  for (int i = 0; i < owner->GroupMembersList.Count(); ++i)
    if (TBaseObject* member = find_actor(static_cast<ObjectId>(owner->GroupMembersList.ObjectInt(i))))
      List.push_back(member);
}

void TPlayObject::SetKilledMonster(std::string_view sName, int32_t nLevel) {
  sKilledMonsterName = sName;
  nKilledMonsterLevel = nLevel;
}

void TPlayObject::SetKiller(std::string_view sName, int32_t nLevel) {
  sKillerName = sName;
  nKillerLevel = nLevel;
}

void TPlayObject::SetKilledPlayer(std::string_view sName) { sKilledPlayerName = sName; }

TUserMagic* TPlayObject::FindUserMagic(uint16_t wMagId) {
  // Magics 60 to 65, both ends included, are looked up on the hero and never on the player.
  // Without a hero they count as not known.
  if (wMagId >= kFirstJointMagic && wMagId <= kLastJointMagic) {
    TBaseObject* hero = MyHero.get();
    // The qualified call runs the base lookup directly on the hero, past any override.
    return hero ? hero->TBaseObject::FindUserMagic(wMagId) : nullptr;
  }
  return TBaseObject::FindUserMagic(wMagId);
}

TBaseObject* TPlayObject::repair_merchant(ObjectId nMerchant, uint16_t wRequest) {
  TBaseObject* merchant = find_actor(nMerchant);
  // The number comes from the client: only a live merchant beside the player answers.
  if (merchant && merchant->btRaceServer == RC_NPC && !merchant->boGhost && !merchant->boDeath && PEnvir &&
      merchant->PEnvir == PEnvir && std::abs(merchant->nCurrX - nCurrX) <= kMerchantReach &&
      std::abs(merchant->nCurrY - nCurrY) <= kMerchantReach)
    return merchant;
  // The request number serves only this log line, which is rate limited because a client could
  // repeat the request at will.
  MainOutLimited("object number of another kind", "request " + std::to_string(wRequest) + " of " + sCharName.str() +
                                                     " refused: merchant " + std::to_string(nMerchant) +
                                                     " is no merchant within reach");
  return nullptr;
}

// The pointer is the bag's own item, not a copy, and must not be used once the item has left the
// bag.
TUserItem* TPlayObject::bag_item_of_serial(int32_t nMakeIndex) {
  for (int i = 0; i < ItemList.Count(); ++i)
    if (ItemList[i]->MakeIndex == nMakeIndex) return ItemList[i];
  return nullptr;
}

void TPlayObject::ClientQueryRepairCost(ObjectId nMerchant, int32_t nMakeIndex, std::string_view sName) {
  TUserItem* item = bag_item_of_serial(nMakeIndex);
  // A missing item or a name other than the shown one ends the request silently; only a merchant
  // that fails its test is logged.
  if (!item || !same_text(shown_item_name(*item), sName)) return;
  TBaseObject* merchant = repair_merchant(nMerchant, kRepairCostRequest);
  if (!merchant) return;
  PlayerScripts().ClientQueryRepairCost(merchant, this, item);
}

void TPlayObject::ClientRepairItem(ObjectId nMerchant, int32_t nMakeIndex, std::string_view sName) {
  TUserItem* item = bag_item_of_serial(nMakeIndex);
  if (!item) return;
  // Asked before the name and the merchant are checked, so the plug-in also hears of requests that
  // are refused further down. With no hook set the step is skipped.
  if (TCheckClientItemHook hook = PlayObjectHooks.CheckClientRepairItem) {
    const TStdItem* std = find_std_item(item->wStdIdx);
    // The plug-in gets the standard item's name, which may differ from the shown name compared
    // below, or an empty text when there is no standard item.
    const std::string std_name = std ? std->Name.str() : std::string();
    // A check that fails refuses, as a refusing one does.
    const auto allowed = CallPlugIn("CheckClientRepairItem", hook, this, std_name.c_str(), kRepairAtMerchant);
    if (!allowed || *allowed == 0) return;
  }
  if (!same_text(shown_item_name(*item), sName)) return;
  TBaseObject* merchant = repair_merchant(nMerchant, kRepairRequest);
  if (!merchant) return;
  PlayerScripts().ClientRepairItem(merchant, this, item);
}

namespace {

// Whether a list of names carries the identity as the object of one of its lines.
bool lists_identity(const TStringList& list, ObjectId nIdent) {
  // Identity 0 matches nothing, even if a line's object reads as 0.
  if (nIdent == 0) return false;
  const auto id = static_cast<intptr_t>(nIdent);
  for (int i = 0; i < list.Count(); ++i)
    if (list.ObjectInt(i) == id) return true;
  return false;
}
bool lists_identity(const TStringList& list, const TBaseObject* BaseObject) {
  return BaseObject && lists_identity(list, BaseObject->Ident());
}

}  // namespace

bool TPlayObject::IsSpouse(const TBaseObject* BaseObject) const { return BaseObject && DearHuman.is(BaseObject); }

bool TPlayObject::HasOnMasterList(const TBaseObject* BaseObject) const {
  // The list counts only while boMaster is set; without it the answer is false whatever the list
  // holds.
  return boMaster && lists_identity(ApprenticeList, BaseObject);
}

bool TPlayObject::IsGroupMember(const TBaseObject* BaseObject) const {
  return BaseObject && IsGroupMemberIdent(BaseObject->Ident());
}

// Asks the owner's list, so any member gets the same answer as the owner. A player without a group
// is not even a member with itself.
bool TPlayObject::IsGroupMemberIdent(ObjectId nIdent) const {
  const auto* owner = dynamic_cast<const TPlayObject*>(GroupOwner.get());
  return owner && lists_identity(owner->GroupMembersList, nIdent);
}

bool TPlayObject::IsMyHero(const TBaseObject* BaseObject) const { return BaseObject && MyHero.is(BaseObject); }
