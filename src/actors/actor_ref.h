#pragma once
// A stored reference to another actor: its identity, resolved again at every use. Once the actor
// is freed the reference finds nothing, so no stored link ever reaches freed memory.
#include <cstdint>

#include "maps/map_actor.h"
#include "shared/identity.h"

class TBaseObject;

// The live actor of an identity, or none for 0, a stale or a forged one.
inline TBaseObject* find_actor(ObjectId id) {
  MapActor* actor = find_map_actor(id);
  return actor ? actor->AsBaseObject() : nullptr;
}

class ActorRef {
public:
  ActorRef() = default;
  ActorRef(const TBaseObject* actor);  // NOLINT: assigned from actors freely
  ActorRef& operator=(const TBaseObject* actor);
  // A reference to whatever bears the identity (which may be none).
  static ActorRef OfIdentity(ObjectId id) {
    ActorRef r;
    r.id_ = id;
    return r;
  }

  // The actor, or none once it is freed.
  TBaseObject* get() const { return find_actor(id_); }
  ObjectId id() const { return id_; }
  // Nothing was ever set (a stale reference is not empty, but get() finds nothing).
  bool empty() const { return id_ == 0; }
  void clear() { id_ = 0; }
  // Whether the reference names that actor (for none: whether it is empty).
  bool is(const TBaseObject* actor) const;
  friend bool operator==(ActorRef a, ActorRef b) { return a.id_ == b.id_; }

private:
  ObjectId id_ = 0;
};
static_assert(sizeof(ActorRef) == 4);

// An identity carried in a message's integer parameter keeps all 32 bits.
inline int32_t IdentityParam(ObjectId id) { return static_cast<int32_t>(id); }
inline ObjectId ParamIdentity(int32_t value) { return static_cast<ObjectId>(value); }
int32_t ActorParam(const TBaseObject* actor);
TBaseObject* ParamActor(int32_t value);
