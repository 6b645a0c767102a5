/*
 * Builds and tears down the state common to all creatures and implements the links between them.
 * The constructor registers the actor's identity and starts its timers; the destructor withdraws
 * the identity before it frees the lists. Target, hitters and master are held as identities and
 * looked up at use, so code that reads them must expect none.
 */
#include "actors/base_object.h"

#include <exception>

#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

ActorRef::ActorRef(const TBaseObject* actor) : id_(actor ? actor->Ident() : 0) {}

ActorRef& ActorRef::operator=(const TBaseObject* actor) {
  id_ = actor ? actor->Ident() : 0;
  return *this;
}

// Compares identities without a lookup, so a stale reference does not match nullptr: its id is
// still non-zero.
bool ActorRef::is(const TBaseObject* actor) const { return actor ? id_ == actor->Ident() : id_ == 0; }

int32_t ActorParam(const TBaseObject* actor) { return actor ? IdentityParam(actor->Ident()) : 0; }

TBaseObject* ParamActor(int32_t value) { return find_actor(ParamIdentity(value)); }

std::string ActorShortName(std::string_view name) { return SplitAtNumber(name); }

// When the registry is full the identity is 0: the actor is still built, but references to it are
// empty.
TBaseObject::TBaseObject() : nIdent(Identities().Register(ObjectKind::Actor, static_cast<MapActor*>(this))) {
  is_base_object = true;
  if (nIdent == 0) MainOutMessage("[Exception] TBaseObject::Create identity registry full");
  const int64_t now = GetTickCount();
  Ability.Level = 1;
  Ability.DC = AbilityPair(1, 4);
  Ability.MC = AbilityPair(1, 2);
  Ability.SC = AbilityPair(1, 2);
  Ability.HP = Ability.MP = Ability.MaxHP = Ability.MaxMP = 15;
  Ability.MaxExp = 50;
  Ability.MaxWeight = 100;
  sHomeMap = "0";
  dwIncHealthSpellTick = now;
  nGoldMax = Config.nHumanMaxGold;
  // The random draws keep this order: view-refresh interval, then the first turn.
  dwSearchTime = 2000 + Random(2000);
  dwSearchTick = now;
  // Lies up to 1499 ms ahead, which spreads the first turns of actors made together.
  dwRunTick = now + Random(1500);
  dwPoisoningTick = dwDecPkPointTick = dwDecLightItemTick = dwVerifyTick = dwCheckRoyaltyTick = dwHPMPTick = now;
  dwCreateTick = dwHungerTick = now;
}

void TBaseObject::free_owned_lists() {
  int step = 0;
  // Each step has its own try block, so a standard exception in one is logged with its code and
  // the later steps still run.
  auto guarded = [&](int code, auto&& f) {
    step = code;
    try {
      f();
    } catch (const std::exception& e) {
      MainOutMessage("[Exception] TBaseObject::Destroy Code: " + std::to_string(step) + " CharName: " + sCharName.str());
      MainOutMessage(e.what());
    }
  };
  // Queued messages go first with what they carry (texts, dropped-item lists, restore records).
  guarded(0, [&] {
    ScopedLock lock(ProcessMsgLock);
    MsgList.clear();
    MsgTargetList.clear();
    MsgTargetList.shrink_to_fit();
  });
  guarded(1, [&] { VisbleActors.clear(); });
  guarded(2, [&] { VisbleItems.clear(); });
  guarded(3, [&] { VisbleEvents.clear(); });
  guarded(4, [&] {
    // The list holds bare pointers, so the records must be deleted before Clear drops them.
    for (int i = 0; i < ItemList.Count(); ++i) delete ItemList[i];
    ItemList.Clear();
  });
  guarded(5, [&] {
    for (int i = 0; i < MagicList.Count(); ++i) delete MagicList[i];
    MagicList.Clear();
  });
  // The slaves belong to the world engine; only the list goes.
  guarded(6, [&] { SlaveList.clear(); });
}

TBaseObject::~TBaseObject() {
  // From here on every reference to this actor (links, cells, queued senders) finds nothing.
  Identities().Unregister(nIdent);
  free_owned_lists();
}

// For example, "Wolf7" serving "Storm" shows as "Wolf(Storm)". A copy (kind 2) shows the
// configured suffix, after the master's name if so set, and a hero keeps its own name. An
// observing master is not revealed.
std::string TBaseObject::GetShowName() {
  std::string name = ActorShortName(sCharName.view());
  const TBaseObject* master = Master.get();
  if (!master || master->boObserverMode) return name;
  switch (nActorKind) {
    case 0:
    case 1: return name + "(" + master->sCharName.str() + ")";
    case 2: return Config.boAddMasterName ? master->sCharName.str() + Config.sCopyHumName : Config.sCopyHumName;
    default: return name;
  }
}

// The focus tick restarts at each call, even when the target is unchanged or none.
void TBaseObject::SetTargetCreat(TBaseObject* BaseObject) {
  TargetCret = BaseObject;
  dwTargetFocusTick = GetTickCount();
}

void TBaseObject::DelTargetCreat() { TargetCret.clear(); }

// The latest striker becomes LastHiter, but ExpHitter stays with the first. If A strikes and then
// B, B is LastHiter while A keeps ExpHitter and its old tick; a further hit by A renews that tick.
void TBaseObject::SetLastHiter(TBaseObject* BaseObject) {
  const int64_t now = GetTickCount();
  LastHiter = BaseObject;
  LastHitTick = now;
  // Tests get() rather than empty(), so a claimant that was freed gives way to the next striker.
  if (ExpHitter.get() == nullptr) {
    ExpHitter = BaseObject;
    ExpHitterTick = now;
  } else if (ExpHitter.is(BaseObject)) {
    ExpHitterTick = now;
  }
}

bool TBaseObject::MapMayHarm(MapActor* target) {
  TBaseObject* actor = target ? target->AsBaseObject() : nullptr;
  return actor && IsProperTarget(actor);
}

void TBaseObject::MapSendBurn(MapActor* target, int32_t nDamage) {
  // The damage is only queued here, with this actor as sender; the target's HP change when it
  // handles the message. A map actor that is no TBaseObject gets nothing.
  if (TBaseObject* actor = target ? target->AsBaseObject() : nullptr)
    actor->SendMsg(this, RM_MAGSTRUCK_MINE, 0, nDamage, 0, 0, "");
}

