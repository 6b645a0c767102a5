// The spouse and the master or apprentices at entry: what the other side changed while the
// player was away (a forced divorce, a forced break, a graduation) is picked up from the name
// lists, and the partners online are linked and told where the other is. As the player leaves,
// the partners online are told where it left and unlinked from it.
#include <exception>
#include <string>

#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/path.h"
#include "player/leading_players.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/message_texts.h"

namespace {

constexpr const char* kUnMarryFile = "UnMarry.txt";

TPlayObject* online_player(std::string_view sName) {
  WorldPort* world = world_port();
  return world ? dynamic_cast<TPlayObject*>(world->FindPlayer(sName)) : nullptr;
}

// The last line of the list that names the character (any letter case), or -1.
int last_index_of(const TStringList& list, std::string_view sName) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (same_text(list[i], sName)) return i;
  return -1;
}

// A text about a partner's place: %d the partner's name, %s the player's, %m %x %y the place.
std::string place_text(const TemplateText& text, std::string_view sPartner, std::string_view sSelf,
                       const TBaseObject& at) {
  const std::string map = at.PEnvir ? at.PEnvir->sMapDesc : at.sMapName.str();
  const std::string x = std::to_string(at.nCurrX), y = std::to_string(at.nCurrY);
  return text.fill_any_case({{"%d", sPartner}, {"%s", sSelf}, {"%m", map}, {"%x", x}, {"%y", y}});
}

// A master is credited for an apprentice who graduated.
void credit_master(TPlayObject& master) {
  ++master.nGraduateCount;
  const int renown = master.btRenownPoints + Config.nMasterOKCreditPoint;
  if (renown <= 255) master.btRenownPoints = static_cast<uint8_t>(renown);
  master.nBonusPoint += Config.nMasterOKBonusPoint;
  master.SendMsg(&master, RM_ADJUST_BONUS, 0, 0, 0, 0, {});
}

// Takes the last entry of the name from a locked list; true when there was one (the list is
// then saved).
bool take_listed(TGStringList& list, std::string_view sName, bool (*save)()) {
  ScopedLock guard(list.lock());
  const int i = last_index_of(list, sName);
  if (i < 0) return false;
  list.Delete(i);
  save();
  return true;
}

}  // namespace

void TPlayObject::CheckUnMarryList() {
  bool divorced = false;
  const std::string path = envir_file(kUnMarryFile);
  if (file_exists(path)) {
    TStringList list;
    list.LoadFromFile(path);
    const int i = last_index_of(list, sCharName.view());
    if (i >= 0) {
      list.Delete(i);
      divorced = true;
    }
    if (!list.SaveToFile(path)) MainOutMessage("could not write " + path);
  }
  const std::string dear = sDearName.str();
  if (divorced) {
    const TemplateText& text =
        btGender == 0 ? StringIniTexts.sForceUnMarryManLoginMsg : StringIniTexts.sForceUnMarryWoManLoginMsg;
    SysMsg(text.fill({{"%d", dear}, {"%s", dear}}), mcRed, mtHint);
    sDearName.clear();
    RefShowName();
    return;
  }
  TPlayObject* spouse = online_player(dear);
  DearHuman = ActorRef(spouse);
  if (!spouse) {
    SysMsg(btGender == 0 ? StringIniTexts.sManLoginDearNotOnlineMsg.text()
                         : StringIniTexts.sWoManLoginDearNotOnlineMsg.text(),
           mcRed, mtHint);
    return;
  }
  spouse->DearHuman = ActorRef(this);
  const bool female = btGender != 0;
  const TemplateText& self_text =
      female ? StringIniTexts.sWoManLoginDearOnlineSelfMsg : StringIniTexts.sManLoginDearOnlineSelfMsg;
  const TemplateText& dear_text =
      female ? StringIniTexts.sWoManLoginDearOnlineDearMsg : StringIniTexts.sManLoginDearOnlineDearMsg;
  SysMsg(place_text(self_text, dear, sCharName.view(), *spouse), mcBlue, mtHint);
  spouse->SysMsg(place_text(dear_text, dear, sCharName.view(), *this), mcBlue, mtHint);
}

void TPlayObject::CheckMasterList() {
  // 1. A bond broken by force while the player was away.
  if (take_listed(UnForceMasterList, sCharName.view(), SaveUnForceMasterList)) {
    const std::string master = sMasterName.str();
    if (boMaster) SysMsg(StringIniTexts.sFUnMasterLoginMsg.text(), mcRed, mtHint);
    else SysMsg(StringIniTexts.sUnMasterListLoginMsg.fill({{"%d", master}, {"%s", master}}), mcRed, mtHint);
    sMasterName.clear();
    RefShowName();
  }
  // 2. An apprentice who reached the level graduates.
  if (!sMasterName.empty() && !boMaster && Ability.Level >= Config.nMasterOKLevel) {
    TPlayObject* master = online_player(sMasterName.view());
    if (master && !master->boDeath && !master->boGhost) {
      master->SysMsg(StringIniTexts.sYourMasterListUnMasterOKMsg.fill({{"%d", sCharName.view()}}), mcRed, mtHint);
      SysMsg(StringIniTexts.sYouAreUnMasterOKMsg.text(), mcRed, mtHint);
      if (same_text(master->sMasterName.view(), sCharName.view())) {
        master->sMasterName.clear();
        master->RefShowName();
      }
      const int i = last_index_of(master->ApprenticeList, sCharName.view());
      if (i >= 0) master->ApprenticeList.Delete(i);
      sMasterName.clear();
      RefShowName();
      credit_master(*master);
    } else {
      {
        ScopedLock guard(UnMasterList.lock());
        // The master is credited on its next entry, once for each apprentice.
        if (last_index_of(UnMasterList, sCharName.view()) < 0) {
          UnMasterList.Add(sMasterName.str());
          SaveUnMasterList();
        }
      }
      SysMsg(StringIniTexts.sYouAreUnMasterOKMsg.text(), mcRed, mtHint);
      sMasterName.clear();
      RefShowName();
    }
  }
  // 3. A credit owed for an apprentice who graduated while the master was away.
  if (take_listed(UnMasterList, sCharName.view(), SaveUnMasterList) && boMaster) {
    SysMsg(StringIniTexts.sUnMasterLoginMsg.text(), mcRed, mtHint);
    sMasterName.clear();
    RefShowName();
    credit_master(*this);
  }
  // 4. The other side online.
  if (sMasterName.empty()) return;
  const std::string other_name = sMasterName.str();
  TPlayObject* other = online_player(other_name);
  MasterHuman = ActorRef(other);
  if (boMaster) {
    if (!other) {
      SysMsg(StringIniTexts.sMasterNotOnlineMsg.text(), mcRed, mtHint);
      return;
    }
    other->MasterHuman = ActorRef(this);
    ApprenticeList.AddObjectInt(other->sCharName.str(), IdentityParam(other->Ident()));
    SysMsg(place_text(StringIniTexts.sMasterOnlineSelfMsg, other_name, sCharName.view(), *other), mcBlue, mtHint);
    other->SysMsg(place_text(StringIniTexts.sMasterOnlineMasterListMsg, other_name, sCharName.view(), *this), mcBlue,
                  mtHint);
    return;
  }
  if (!other) {
    SysMsg(StringIniTexts.sMasterListNotOnlineMsg.text(), mcRed, mtHint);
    return;
  }
  if (same_text(other->sMasterName.view(), sCharName.view())) other->MasterHuman = ActorRef(this);
  other->ApprenticeList.AddObjectInt(sCharName.str(), IdentityParam(Ident()));
  SysMsg(place_text(StringIniTexts.sMasterListOnlineSelfMsg, other_name, sCharName.view(), *other), mcBlue, mtHint);
  other->SysMsg(place_text(StringIniTexts.sMasterListOnlineMasterMsg, other_name, sCharName.view(), *this), mcBlue,
                mtHint);
}

void TPlayObject::MakeGhost() {
  try {
    for (ActorRef* ref : LeadingPlayers)
      if (ref->is(this)) ref->clear();

    if (auto* dear = dynamic_cast<TPlayObject*>(DearHuman.get())) {
      const TemplateText& text =
          btGender != 0 ? StringIniTexts.sWoManLongOutDearOnlineMsg : StringIniTexts.sManLongOutDearOnlineMsg;
      dear->SysMsg(place_text(text, sDearName.view(), sCharName.view(), *this), mcRed, mtHint);
      dear->DearHuman.clear();
    }
    DearHuman.clear();

    if (boMaster) {
      for (int i = 0; i < ApprenticeList.Count(); ++i) {
        auto* apprentice = dynamic_cast<TPlayObject*>(find_actor(static_cast<ObjectId>(ApprenticeList.ObjectInt(i))));
        if (!apprentice) continue;
        apprentice->SysMsg(place_text(StringIniTexts.sMasterLongOutMasterListOnlineMsg, apprentice->sCharName.view(),
                                      sCharName.view(), *this),
                           mcRed, mtHint);
        apprentice->MasterHuman.clear();
      }
    } else if (auto* master = dynamic_cast<TPlayObject*>(MasterHuman.get())) {
      master->SysMsg(
          place_text(StringIniTexts.sMasterListLongOutMasterOnlineMsg, sMasterName.view(), sCharName.view(), *this),
          mcRed, mtHint);
      if (same_text(master->sMasterName.view(), sCharName.view())) master->MasterHuman.clear();
      const int i = last_index_of(master->ApprenticeList, sCharName.view());
      if (i >= 0) master->ApprenticeList.Delete(i);
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::MakeGhost");
    MainOutMessage(e.what());
  }
  TAnimalObject::MakeGhost();
}
