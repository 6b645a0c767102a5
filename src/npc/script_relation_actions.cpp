// The ceremonies of marriage and of the master-apprentice bond, run by two players face to face
// before an NPC: each step checks the pair, tells the whole server and runs labels of the NPC's
// script for one or both, which carry the dialogue on. A forced ending reaches a partner who is
// away through the name lists the partner's next entry reads. Every step needs the word of the
// player it binds: a marriage is open only between the two who started it, the man asks before
// the woman answers, and neither may be married when it is made; an ending by agreement, or a
// forced one, changes only the names that point at each other.
#include <string>
#include <string_view>

#include "actors/actor_messages.h"
#include "actors/world_port.h"
#include "npc/norm_npc.h"
#include "npc/script_bonds.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/path.h"
#include "player/play_object.h"
#include "shared/envir_file.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

using A = TQuestActionInfo;

constexpr uint8_t kMale = 0;
constexpr const char* kUnMarryFile = "UnMarry.txt";

// A label of the NPC's script for one player of the ceremony.
void label(TScriptRun& run, TPlayObject& p, std::string_view sLabel) { run.Npc.GotoLable(&p, sLabel, false); }
void labels(TScriptRun& run, TPlayObject& first, TPlayObject& second, std::string_view sLabel) {
  label(run, first, sLabel);
  label(run, second, sLabel);
}

void announce(std::string_view text) {
  if (WorldPort* world = world_port()) world->BroadcastSysMsg(text, mtSay);
}
// A configured text with %n the NPC, %s the acting player and %d the other.
void announce(TScriptRun& run, const TemplateText& text, std::string_view self, std::string_view other) {
  announce(text.fill_any_case({{"%n", run.Npc.sCharName.view()}, {"%s", self}, {"%d", other}}));
}

TPlayObject* online(std::string_view name) {
  WorldPort* world = world_port();
  return world ? dynamic_cast<TPlayObject*>(world->FindPlayer(name)) : nullptr;
}

bool faces(TPlayObject& p, TBaseObject& other) { return other.GetPoseCreate() == &p; }
bool names(const ShortString<14>& field, const TPlayObject& p) { return field.view() == p.sCharName.view(); }

// --- Marriage ---

void close_marriage_request(TPlayObject& p) {
  p.boMarryRequested = 0;
  p.boMarryAsked = 0;
  p.MarryPartner.clear();
}
// A player who turns to another lets go of the one it was in a ceremony with.
void leave_marriage_request(TPlayObject& p, const TPlayObject& next) {
  auto* before = dynamic_cast<TPlayObject*>(p.MarryPartner.get());
  if (before && before != &next && before->MarryPartner.is(&p)) close_marriage_request(*before);
  close_marriage_request(p);
}
void open_marriage_request(TPlayObject& a, TPlayObject& b) {
  leave_marriage_request(a, b);
  leave_marriage_request(b, a);
  a.boMarryRequested = b.boMarryRequested = 1;
  a.MarryPartner = &b;
  b.MarryPartner = &a;
}
// Both asked for a marriage with each other.
bool marriage_open(const TPlayObject& a, const TPlayObject& b) {
  return a.boMarryRequested && b.boMarryRequested && a.MarryPartner.is(&b) && b.MarryPartner.is(&a);
}

void start_marriage(TScriptRun& run, TPlayObject& p, TBaseObject& front) {
  auto* other = dynamic_cast<TPlayObject*>(&front);
  if (!other || front.btRaceServer != RC_PLAYOBJECT) return label(run, p, "@HumanTypeErr");
  if (!faces(p, *other)) {
    label(run, p, "@MarryDirErr");
    return label(run, *other, "@MarryCheckDir");
  }
  if (p.btGender == other->btGender) {
    label(run, *other, "@MarrySexErr");
    return label(run, p, "@MarrySexErr");
  }
  labels(run, p, *other, "@StartMarry");
  const bool man = p.btGender == kMale;
  const TStringIniTexts& t = StringIniTexts;
  announce(run, man ? t.sStartMarryManMsg : t.sStartMarryWoManMsg, p.sCharName.view(), other->sCharName.view());
  announce(run, man ? t.sStartMarryManAskQuestionMsg : t.sStartMarryWoManAskQuestionMsg, p.sCharName.view(),
           other->sCharName.view());
  open_marriage_request(p, *other);
}

void marry(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  if (!p.sDearName.empty()) return;
  TBaseObject* front = p.GetPoseCreate();
  if (!front) return label(run, p, "@MarryCheckDir");
  if (info.sParam1.empty()) return start_marriage(run, p, *front);
  auto* other = front->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(front) : nullptr;
  if (!other || !marriage_open(p, *other)) return;
  const std::string_view self = p.sCharName.view(), them = other->sCharName.view();
  if (same_text(info.sParam1, "REQUESTMARRY")) {
    if (p.btGender != kMale || other->btGender == kMale) return;
    announce(run, StringIniTexts.sMarryManAnswerQuestionMsg, self, them);
    announce(run, StringIniTexts.sMarryManAskQuestionMsg, self, them);
    p.boMarryAsked = other->boMarryAsked = 1;
    label(run, p, "@WateMarry");
    label(run, *other, "@RevMarry");
  } else if (same_text(info.sParam1, "RESPONSEMARRY")) {
    if (p.btGender == kMale || other->btGender != kMale) return;
    if (same_text(info.sParam2, "OK")) {
      // Only the man's question opens the answer, and only for two who are free.
      if (!p.boMarryAsked || !other->boMarryAsked || !other->sDearName.empty()) return;
      announce(run, StringIniTexts.sMarryWoManAnswerQuestionMsg, self, them);
      announce(run, StringIniTexts.sMarryWoManGetMarryMsg, self, them);
      labels(run, p, *other, "@EndMarry");
      close_marriage_request(p);
      close_marriage_request(*other);
      p.sDearName = them;
      other->sDearName = self;
      p.DearHuman = other;
      other->DearHuman = &p;
      p.RefShowName();
      other->RefShowName();
    } else {
      labels(run, p, *other, "@EndMarryFail");
      close_marriage_request(p);
      close_marriage_request(*other);
      announce(run, StringIniTexts.sMarryWoManDenyMsg, self, them);
      announce(run, StringIniTexts.sMarryWoManCancelMsg, self, them);
    }
  }
}

// One side's marriage ends: its spouse's name goes, its count of ended marriages grows.
void end_marriage(TPlayObject& p) {
  p.sDearName.clear();
  p.DearHuman.clear();
  if (p.btMarryCount < 255) ++p.btMarryCount;
  p.boUnMarryRequested = 0;
  p.RefShowName();
}

// The spouse's name appended to the list its next entry reads.
void list_divorced(std::string_view name) {
  const std::string path = envir_file(kUnMarryFile);
  TStringList list;
  if (file_exists(path)) list.LoadFromFile(path);
  list.Add(std::string(name));
  if (!list.SaveToFile(path)) MainOutMessage("could not write " + path);
}

void unmarry(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  if (p.sDearName.empty()) return label(run, p, "@ExeMarryFail");
  TBaseObject* front = p.GetPoseCreate();
  if (!front) label(run, p, "@UnMarryCheckDir");
  auto* other = front && front->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(front) : nullptr;
  if (info.sParam1.empty()) {
    if (!front) return;
    if (!other) return label(run, p, "@UnMarryTypeErr");
    if (faces(p, *other) && names(p.sDearName, *other)) labels(run, p, *other, "@StartUnMarry");
    return;
  }
  if (!same_text(info.sParam1, "REQUESTUNMARRY")) return;
  if (info.sParam2.empty()) {
    // Only the two married to each other, face to face, end it by agreement.
    if (!other || !faces(p, *other) || !names(p.sDearName, *other) || !names(other->sDearName, p)) return;
    p.boUnMarryRequested = 1;
    if (!other->boUnMarryRequested) return label(run, p, "@WateUnMarry");
    announce("["_gbk + run.Npc.sCharName.str() + "]: 我宣布"_gbk + other->sCharName.str() + " 与"_gbk +
             p.sCharName.str() + "  正式脱离夫妻关系。"_gbk);
    end_marriage(p);
    end_marriage(*other);
    labels(run, p, *other, "@UnMarryEnd");
  } else if (same_text(info.sParam2, "FORCE")) {
    const std::string spouse = p.sDearName.str();
    announce("["_gbk + run.Npc.sCharName.str() + "]: 我宣布"_gbk + p.sCharName.str() + " 与"_gbk + spouse +
             "  已经正式脱离夫妻关系！！！"_gbk);
    if (TPlayObject* online_spouse = online(spouse)) {
      // A spouse who has married again since keeps its new marriage.
      if (names(online_spouse->sDearName, p)) end_marriage(*online_spouse);
    } else {
      list_divorced(spouse);
    }
    end_marriage(p);
    label(run, p, "@UnMarryEnd");
  }
}

// --- The master and the apprentice ---

void master(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  if (!p.sMasterName.empty()) return;
  TBaseObject* front = p.GetPoseCreate();
  if (!front) return label(run, p, "@MasterCheckDir");
  auto* other = front->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(front) : nullptr;
  if (info.sParam1.empty()) {
    if (!other) return label(run, p, "@HumanTypeErr");
    if (faces(p, *other)) {
      label(run, p, "@StartGetMaster");
      label(run, *other, "@StartMaster");
      p.boMasterRequested = other->boMasterRequested = 1;
    } else {
      label(run, p, "@MasterDirErr");
      label(run, *other, "@MasterCheckDir");
    }
    return;
  }
  if (!other || !p.boMasterRequested || !other->boMasterRequested) return;
  if (same_text(info.sParam1, "REQUESTMASTER")) {
    p.MasterPartner = other;
    other->MasterPartner = &p;
    label(run, p, "@WateMaster");
    label(run, *other, "@RevMaster");
  } else if (same_text(info.sParam1, "RESPONSEMASTER")) {
    const bool ok = same_text(info.sParam2, "OK");
    if (ok && !(p.MasterPartner.is(other) && other->MasterPartner.is(&p))) return;
    labels(run, p, *other, ok ? "@EndMaster" : "@EndMasterFail");
    p.boMasterRequested = other->boMasterRequested = 0;
    if (!ok) return;
    p.MasterPartner.clear();
    other->MasterPartner.clear();
    p.sMasterName = other->sCharName.view();
    p.boMaster = 1;
    p.ApprenticeList.AddObjectInt(other->sCharName.str(), IdentityParam(other->Ident()));
    other->sMasterName = p.sCharName.view();
    other->boMaster = 0;
    p.RefShowName();
    other->RefShowName();
  }
}

void end_bond(TPlayObject& p) {
  p.sMasterName.clear();
  p.boUnMasterRequested = 0;
  p.RefShowName();
}

void unmaster(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  if (p.sMasterName.empty()) return label(run, p, "@ExeMasterFail");
  TBaseObject* front = p.GetPoseCreate();
  if (!front) label(run, p, "@UnMasterCheckDir");
  auto* other = front && front->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(front) : nullptr;
  if (info.sParam1.empty()) {
    if (!front) return;
    if (!other) return label(run, p, "@UnMasterTypeErr");
    if (!faces(p, *other) || !names(p.sMasterName, *other)) return;
    if (p.boMaster) return label(run, p, "@UnIsMaster");
    label(run, p, "@StartUnMaster");
    label(run, *other, "@WateUnMaster");
    return;
  }
  if (!same_text(info.sParam1, "REQUESTUNMASTER")) return;
  if (same_text(info.sParam2, "FORCE")) {
    const std::string partner = p.sMasterName.str();
    announce(run, StringIniTexts.sNPCSayForceUnMasterMsg, p.sCharName.view(), partner);
    if (TPlayObject* online_partner = online(partner)) {
      // A partner bound to someone else since keeps that bond.
      if (names(online_partner->sMasterName, p)) end_bond(*online_partner);
    } else {
      ScopedLock guard(UnForceMasterList.lock());
      UnForceMasterList.Add(partner);
      SaveUnForceMasterList();
    }
    end_bond(p);
    label(run, p, "@UnMasterEnd");
  } else if (info.sParam2.empty()) {
    // Only two of one bond, face to face, end it by agreement (a master names its latest
    // apprentice, so one side's name is enough).
    if (!other || !faces(p, *other) || !(names(p.sMasterName, *other) || names(other->sMasterName, p))) return;
    p.boUnMasterRequested = 1;
    if (!other->boUnMasterRequested) {
      label(run, p, "@WateUnMaster");
      return label(run, *other, "@RevUnMaster");
    }
    announce(run, StringIniTexts.sNPCSayUnMasterOKMsg, p.sCharName.view(), other->sCharName.view());
    end_bond(p);
    end_bond(*other);
    labels(run, p, *other, "@UnMasterEnd");
  }
}

// --- Direct setters ---

// The player in front of the other gender, or nullptr.
TPlayObject* other_gender_in_front(TPlayObject& p) {
  TPlayObject* other = ScriptPlayerInFront(p);
  return other && other->btGender != p.btGender ? other : nullptr;
}

void get_marry(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  TPlayObject* other = other_gender_in_front(p);
  if (!other) return label(run, p, "@MarryError");
  p.sDearName = other->sCharName.view();
  p.RefShowName();
  other->RefShowName();
}

void get_master(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  TPlayObject* other = other_gender_in_front(p);
  if (!other) return label(run, p, "@MasterError");
  p.sMasterName = other->sCharName.view();
  p.RefShowName();
  other->RefShowName();
}

void del_marry(TScriptRun& run, A&) {
  run.Player.sDearName.clear();
  run.Player.RefShowName();
}

void del_master(TScriptRun& run, A&) {
  run.Player.sMasterName.clear();
  run.Player.RefShowName();
}

constexpr TActionSlot kRelationActions[] = {
    {301, marry},      {302, unmarry},    {303, get_marry},  {331, del_marry},
    {333, master},     {334, unmaster},   {304, get_master}, {332, del_master},
};

}  // namespace

std::span<const TActionSlot> RelationActionHandlers() { return kRelationActions; }
