#pragma once
// The entries of an actor's three view lists. Each names what it saw by identity, since actors,
// items and events may be gone by the next refresh; whoever uses an entry resolves it then, and
// what was freed resolves to nothing. The state is the same in all three (VS_UNSEEN, VS_SEEN,
// VS_NEW of visible_list.h).
#include <cstdint>
#include <string>

#include "actors/actor_ref.h"
#include "actors/visible_list.h"

class TEvent;
struct TMapItem;

struct TVisibleBaseObject {
  ActorRef BaseObject;
  int32_t nVisibleFlag = 0;

  // The actor, or none once it is freed.
  TBaseObject* Actor() const { return BaseObject.get(); }
  ObjectId key() const { return BaseObject.id(); }
  int32_t state() const { return nVisibleFlag; }
  int32_t& state() { return nVisibleFlag; }
};

struct TVisibleMapItem {
  ObjectId MapItem = 0;  // identity of the item lying on its cell (kind MapItem)
  int32_t nVisibleState = 0;
  int32_t nX = 0;
  int32_t nY = 0;
  std::string sName;     // copied when the entry was made
  uint16_t wLooks = 0;   // copied when the entry was made

  // The item, or none once it was taken off the ground and freed.
  TMapItem* Item() const { return Identities().FindAs<TMapItem>(MapItem, ObjectKind::MapItem); }
  ObjectId key() const { return MapItem; }
  int32_t state() const { return nVisibleState; }
  int32_t& state() { return nVisibleState; }
};

struct TVisibleMapEvent {
  ObjectId MapEvent = 0;  // identity of the event (kind Event)
  int32_t nVisibleFlag = 0;
  int32_t nX = 0;
  int32_t nY = 0;

  // The event, or none once it is freed.
  TEvent* Event() const { return Identities().FindAs<TEvent>(MapEvent, ObjectKind::Event); }
  ObjectId key() const { return MapEvent; }
  int32_t state() const { return nVisibleFlag; }
  int32_t& state() { return nVisibleFlag; }
};

using TVisibleActorList = VisibleList<TVisibleBaseObject>;
using TVisibleItemList = VisibleList<TVisibleMapItem>;
using TVisibleEventList = VisibleList<TVisibleMapEvent>;
