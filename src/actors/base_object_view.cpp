// What an actor sees: the refresh of its view lists from the cells around it, and two area
// queries that spells use.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "actors/base_object.h"
#include "actors/view_cells.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/map_item.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr int kSlaveSeenWithin = 3;  // cells within which a monster notices a slave

// Steps of the line query: y grows for direction 0, the other way round from a step.
constexpr int kLineStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kLineStepY[8] = {1, 1, 0, -1, -1, -1, 0, 1};

bool gone_or_ghost(ObjectId id) {
  const TBaseObject* actor = find_actor(id);
  return !actor || actor->boGhost;
}

// The live actors registered on one cell, appended in cell order.
void collect_live_actors(const TEnvirnoment* envir, int32_t x, int32_t y, std::vector<TBaseObject*>& list) {
  TMapCell cell;
  if (!envir->CellAt(x, y, cell) || !cell.ObjectList) return;
  for (const TCellObject& o : *cell.ObjectList) {
    if (o.btKind != OS_MOVINGOBJECT) continue;
    TBaseObject* actor = find_actor(o.nActorId);
    if (actor && !actor->boDeath && !actor->boGhost) list.push_back(actor);
  }
}

// One of the world's own actors, or none for anything else standing on a cell; without the
// virtual call of AsBaseObject, since a refresh asks it of every actor it meets.
const TBaseObject* world_actor(const MapActor* actor) {
  return actor && actor->is_base_object ? static_cast<const TBaseObject*>(actor) : nullptr;
}

// The actors met by a refresh, resolved through the registry itself.
struct RegisteredActors {
  const IdentityRegistry& ids;
  const TBaseObject* find(ObjectId id) const { return world_actor(ids.FindAs<MapActor>(id, ObjectKind::Actor)); }
};

// The same through the stand-in resolver that a test may install.
struct InstalledActors {
  const TBaseObject* find(ObjectId id) const { return world_actor(find_map_actor(id)); }
};

// Whether the actor makes a monster bother to act: a player, or somebody's creature.
template <typename Actors>
bool shows_a_player(const TBaseObject& actor, const Actors& actors) {
  return actor.btRaceServer == RC_PLAYOBJECT || (!actor.Master.empty() && actors.find(actor.Master.id()));
}

// Whether a viewer that sees only players and nearby slaves sees the actor.
template <typename Actors>
bool seen_by_monster(const TBaseObject& viewer, const TBaseObject& actor, const Actors& actors) {
  return actor.btRaceServer == RC_PLAYOBJECT ||
         (std::abs(actor.nCurrX - viewer.nCurrX) <= kSlaveSeenWithin &&
          std::abs(actor.nCurrY - viewer.nCurrY) <= kSlaveSeenWithin && !actor.Master.empty() &&
          actors.find(actor.Master.id()));
}

// An actor in view, known by the identity its cell entry carries (which spares reading it from
// the actor).
void note_actor_seen(TBaseObject& viewer, const TBaseObject& actor, ObjectId id) {
  if (actor.btRaceServer == RC_PLAYOBJECT || actor.Master.get()) viewer.boSeesPlayer = 1;
  if (TVisibleBaseObject* seen = viewer.VisbleActors.find(id)) {
    seen->nVisibleFlag = VS_SEEN;
    return;
  }
  viewer.VisbleActors.append(TVisibleBaseObject{ActorRef::OfIdentity(id), VS_NEW});
}

// Identities in the order a walk met them, in storage kept from refresh to refresh, so a steady
// crowd costs no allocation.
class IdentityRun {
public:
  IdentityRun() : store_(storage()), out_(store_.data()), room_(store_.data() + store_.size()) {}
  IdentityRun(const IdentityRun&) = delete;
  IdentityRun& operator=(const IdentityRun&) = delete;

  void add(ObjectId id) {
    if (out_ == room_) [[unlikely]]
      grow();
    *out_++ = id;
  }
  const ObjectId* begin() const { return store_.data(); }
  const ObjectId* end() const { return out_; }

private:
  static std::vector<ObjectId>& storage() {
    static thread_local std::vector<ObjectId> store;
    return store;
  }
  [[gnu::noinline]] void grow() {
    const size_t used = static_cast<size_t>(out_ - store_.data());
    store_.resize(std::max<size_t>(256, 2 * store_.size()));
    out_ = store_.data() + used;
    room_ = store_.data() + store_.size();
  }

  std::vector<ObjectId>& store_;  // its size is the room; what is used ends at out_
  ObjectId* out_;
  ObjectId* room_;
};

// How one refresh looks at the actors, items and events of the cells of its square.
struct ViewScan {
  TBaseObject& viewer;
  TEnvirnoment* envir;
  int64_t now;
  bool sees_everyone;    // a player, a slave, a crazed monster or a listening guard
  bool looks_at_items;   // a player, a hero, or a player-like monster made as a slave
  bool looks_at_events;  // a player
  bool release_empty;
  int64_t item_lifetime;
  int64_t protect_time;

  // Walks the cells of the square that lie on the map; true when it met again every actor the
  // viewer listed (nobody left view). A function of its own, so that its loops keep what they
  // use in registers: on an empty square they are the whole refresh.
  [[gnu::noinline]] bool square(const CellGrid& grid, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    // The actors are collected first and looked at after: two short loops overlap the reads of
    // many actors in a crowd, where one long loop waits on each in turn.
    IdentityRun met;
    grid.for_each_occupied(x0, x1, y0, y1, [&](int32_t x, int32_t y, TCellObjectList& list) {
      if (list.empty()) [[unlikely]] {
        if (release_empty) envir->ReleaseCellIfEmpty(x, y);
        return;
      }
      // Fresh actor entries change nothing on the cell, so they are walked without re-reading
      // the list; from the first entry of another sort on, the general walk takes over.
      const TCellObject* const last = list.data() + list.size();
      for (const TCellObject* o = list.data(); o != last; ++o) {
        if (o->btKind != OS_MOVINGOBJECT || now - o->dwAddTick >= kStaleCellEntry) [[unlikely]]
          return cell(list, static_cast<size_t>(o - list.data()), x, y, met);
        met.add(o->nActorId);
      }
    });
    return look_at_actors(met);
  }

  // The actors met, in the order of the walk; true when they were every actor the viewer listed
  // (nobody left view). Which resolver answers is settled once, not once an actor.
  bool look_at_actors(const IdentityRun& met) {
    if (map_actor_detail::registry) [[unlikely]] {
      return sees_everyone ? look_at_actors<true>(met, InstalledActors{})
                           : look_at_actors<false>(met, InstalledActors{});
    }
    const RegisteredActors actors{Identities()};
    return sees_everyone ? look_at_actors<true>(met, actors) : look_at_actors<false>(met, actors);
  }
  template <bool everyone, typename Actors>
  bool look_at_actors(const IdentityRun& met, const Actors actors) {
    TBaseObject& v = viewer;
    bool sees_player = v.boSeesPlayer;
    TVisibleActorList::Pass seen(v.VisbleActors);
    seen.meet(
        met.begin(), met.end(),
        [&](ObjectId id) {
          const TBaseObject* actor = actors.find(id);
          if (!actor || actor->boGhost || actor->boUnseen || actor->boObserverMode) return false;
          if constexpr (!everyone)
            if (!seen_by_monster(v, *actor, actors)) return false;
          // Once set, the flag needs no more looking at the actors met.
          if (!sees_player && shows_a_player(*actor, actors)) v.boSeesPlayer = sees_player = true;
          return true;
        },
        [](ObjectId id) { return TVisibleBaseObject{ActorRef::OfIdentity(id), VS_NEW}; });
    return seen.finish();
  }

  // A cell from its entry i to its last; entries may be dropped, and a list that empties is
  // freed and left.
  [[gnu::noinline]] void cell(TCellObjectList& list, size_t i, int32_t x, int32_t y, IdentityRun& met) {
    WalkViewCell(
        envir, list, i, x, y, now, looks_at_items, item_lifetime, [&](ObjectId id) { met.add(id); },
        [&](TMapItem* item) { SeeFloorItem(viewer, item, x, y, now, protect_time); },
        [&](TEvent* event) {
          if (looks_at_events && event->boVisible) viewer.UpdateVisibleEvent(x, y, event);
        });
  }
};

}  // namespace

bool DropCellEntry(TEnvirnoment* Envir, TCellObjectList& List, size_t i, int32_t nX, int32_t nY) {
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
  if (!List.empty()) return false;
  Envir->ReleaseCellIfEmpty(nX, nY);
  return true;
}

void SeeFloorItem(TBaseObject& Viewer, TMapItem* MapItem, int32_t nX, int32_t nY, int64_t dwNow, int64_t nProtectTime) {
  Viewer.UpdateVisibleItem(nX, nY, MapItem);
  if ((MapItem->Owner != 0 || MapItem->DropBy != 0) && dwNow - MapItem->dwDropTick > nProtectTime) {
    MapItem->Owner = 0;
    MapItem->DropBy = 0;
    return;
  }
  if (MapItem->Owner != 0 && gone_or_ghost(MapItem->Owner)) MapItem->Owner = 0;
  if (MapItem->DropBy != 0 && gone_or_ghost(MapItem->DropBy)) MapItem->DropBy = 0;
}

bool TBaseObject::ScanViewSquare(bool bEveryone, bool bItems, bool bEvents, bool bReleaseEmpty) {
  ViewScan scan{*this,         PEnvir,        GetTickCount(),
                bEveryone,     bItems,        bEvents,
                bReleaseEmpty, Config.nClearDropOnFloorItemTime, Config.nFloorItemCanPickUpTime};
  const CellGrid& grid = PEnvir->grid();
  // Only the part of the square that lies on the map is walked. The actors listed start their
  // pass unseen as the walk goes (VisibleList::Pass).
  const int32_t x0 = std::max(0, nCurrX - nViewRange), x1 = std::min(grid.width() - 1, nCurrX + nViewRange);
  const int32_t y0 = std::max(0, nCurrY - nViewRange), y1 = std::min(grid.height() - 1, nCurrY + nViewRange);
  return scan.square(grid, x0, x1, y0, y1);
}

void TBaseObject::SearchViewRange() {
  if (!PEnvir) {
    MainOutMessage("SearchViewRange nil PEnvir");
    return;
  }
  boSeesPlayer = 0;
  try {
    VisbleItems.set_all_states(VS_UNSEEN);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TBaseObject::SearchViewRange Code:1");
    HandleLostMap();
  }
  if (!PEnvir) return;

  int phase = 1, step = 0;
  bool met_all = false;
  const auto failed = [&](const std::exception* e) {
    MainOutMessage("[Exception] TBaseObject::SearchViewRange 1-" + std::to_string(phase) + " " + sCharName.str() + " " +
                   sMapName.str() + " " + std::to_string(nCurrX) + " " + std::to_string(nCurrY) + " " +
                   std::to_string(step));
    if (e) MainOutMessage(e->what());
    HandleLostMap();
  };
  try {
    const TBaseObject* master = Master.get();
    // What can fail from here on fails on a cell.
    step = 3;
    met_all = ScanViewSquare(btRaceServer < RC_ANIMAL || master || boCrazyMode || boHearBroadcast,
                             btRaceServer == RC_HEROOBJECT || (btRaceServer == RC_PLAYMOSTER && master && nActorKind > 0),
                             false, false);
  } catch (const std::exception& e) {
    failed(&e);
    return;
  }
  phase = 2;
  try {
    step = 4;
    VisbleItems.purge_unseen();
    step = 5;
    if (!met_all) VisbleActors.purge_unseen();
  } catch (const std::exception&) {
    failed(nullptr);
  }
}

void TBaseObject::UpdateVisibleActor(TBaseObject* BaseObject) {
  if (BaseObject) note_actor_seen(*this, *BaseObject, BaseObject->Ident());
}

void TBaseObject::UpdateVisibleItem(int32_t nX, int32_t nY, TMapItem* MapItem) {
  if (!MapItem) return;
  if (TVisibleMapItem* seen = VisbleItems.find(MapItem->nIdent)) {
    seen->nVisibleState = VS_SEEN;
    return;
  }
  VisbleItems.append(TVisibleMapItem{MapItem->nIdent, VS_NEW, nX, nY, MapItem->sName, MapItem->wLooks});
}

void TBaseObject::UpdateVisibleEvent(int32_t nX, int32_t nY, TEvent* MapEvent) {
  if (!MapEvent) return;
  if (TVisibleMapEvent* seen = VisbleEvents.find(MapEvent->Ident())) {
    seen->nVisibleFlag = VS_SEEN;
    return;
  }
  VisbleEvents.append(TVisibleMapEvent{MapEvent->Ident(), VS_NEW, nX, nY});
}

bool TBaseObject::GetMapBaseObjects(uint8_t btDir, int32_t nRange, std::vector<TBaseObject*>* List) {
  if (!List) return false;
  try {
    if (!PEnvir || btDir >= 8) return true;
    for (int32_t k = 0; k <= nRange; ++k)
      collect_live_actors(PEnvir, nCurrX + k * kLineStepX[btDir], nCurrY + k * kLineStepY[btDir], *List);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TBaseObject::GetMapBaseObjects");
  }
  return true;
}

bool TBaseObject::GetMapBaseObjectsRange(TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nRange,
                                         std::vector<TBaseObject*>* List) {
  if (!List) return false;
  try {
    if (!Envir) return true;
    // Only the cells of the square that lie on the map: a huge range must not walk the void.
    const TCellSpan xs = CellSpanAround(nX, nRange, Envir->nWidth), ys = CellSpanAround(nY, nRange, Envir->nHeight);
    for (int32_t x = xs.first; x <= xs.last; ++x)
      for (int32_t y = ys.first; y <= ys.last; ++y) collect_live_actors(Envir, x, y, *List);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TBaseObject::GetMapBaseObjects");
  }
  return true;
}
