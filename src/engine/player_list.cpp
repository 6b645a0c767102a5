/*
 * Keeps a name index, an account index, a membership count and a set of unplaced players in step
 * with the inherited string list. Appending and deleting update them entry by entry. The other
 * changes only set stale_, and ensure() rebuilds everything from the list at the next look-up,
 * append or delete. Comparing indexed_ with Count() also catches additions and removals made
 * through the base class, which cannot set the flag.
 */
#include "engine/player_list.h"

#include <algorithm>

#include "maps/envirnoment.h"
#include "player/play_object.h"

std::string TPlayerList::key(std::string_view s) { return ascii_upper(s); }

// Compares by actor id among the moving objects of the cell. An actor without a map, off the map
// or on a cell without objects counts as not standing there.
bool TPlayerList::StandsOnItsCell(const TBaseObject& actor) {
  TMapCell cell;
  if (!actor.PEnvir || !actor.PEnvir->CellAt(actor.nCurrX, actor.nCurrY, cell) || !cell.ObjectList) return false;
  return std::any_of(cell.ObjectList->begin(), cell.ObjectList->end(), [&](const TCellObject& o) {
    return o.btKind == OS_MOVINGOBJECT && o.nActorId == actor.Ident();
  });
}

// A null object gets no index entry, though the callers still count it in indexed_, which has to
// match Count().
void TPlayerList::index(TPlayObject* player) {
  if (!player) return;
  Keys& keys = members_[player];
  // The keys are taken at the first listing only, so a second listing of the same player lands in
  // the same buckets.
  if (keys.count++ == 0) {
    keys.name = key(player->sCharName.view());
    keys.account = key(player->sAccount.view());
  }
  by_name_[keys.name].push_back(Entry{player});
  by_account_[keys.account].push_back(Entry{player});
  if (!StandsOnItsCell(*player)) unplaced_.insert(player);
}

// Works from the stored keys and the pointer value and never reads the player's fields, so the
// buckets are found even if its name has changed since.
void TPlayerList::unindex(TPlayObject* player) {
  const auto it = members_.find(player);
  if (it == members_.end()) return;
  auto drop = [&](Index& index, const std::string& k) {
    const auto bucket = index.find(k);
    if (bucket == index.end()) return;
    auto& entries = bucket->second;
    const auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.player == player; });
    if (e != entries.end()) entries.erase(e);
    if (entries.empty()) index.erase(bucket);
  };
  drop(by_name_, it->second.name);
  drop(by_account_, it->second.account);
  // A player listed twice stays a member, and possibly unplaced, until its second removal brings
  // the count to 0.
  if (--it->second.count == 0) {
    members_.erase(it);
    unplaced_.erase(player);
  }
}

void TPlayerList::reset() {
  by_name_.clear();
  by_account_.clear();
  members_.clear();
  unplaced_.clear();
  indexed_ = 0;
  stale_ = false;
}

void TPlayerList::ensure() {
  if (!stale_ && indexed_ == static_cast<size_t>(Count())) return;
  reset();
  for (int i = 0; i < Count(); ++i) index(static_cast<TPlayObject*>(Objects(i)));
  indexed_ = static_cast<size_t>(Count());
}

int TPlayerList::AddObject(std::string s, void* object) {
  // Has to come before the append: afterwards Count() is one ahead of indexed_, and ensure() would
  // rebuild the whole index for each new player.
  ensure();
  const int at = TStringList::AddObject(std::move(s), object);
  if (at != Count() - 1) {
    stale_ = true;  // a sorted list put it in its place
    return at;
  }
  index(static_cast<TPlayObject*>(object));
  ++indexed_;
  return at;
}

void TPlayerList::Delete(int i) {
  ensure();
  // Read before the base delete, after which position i holds the next entry or none.
  auto* player = static_cast<TPlayObject*>(Objects(i));
  TStringList::Delete(i);
  unindex(player);
  --indexed_;
}

void TPlayerList::Clear() {
  TStringList::Clear();
  reset();
}

void TPlayerList::InsertObject(int i, std::string s, void* object) {
  TStringList::InsertObject(i, std::move(s), object);
  stale_ = true;
}

void TPlayerList::Exchange(int a, int b) {
  TStringList::Exchange(a, b);
  stale_ = true;
}

void TPlayerList::Sort() {
  TStringList::Sort();
  stale_ = true;
}

void TPlayerList::SetObject(int i, void* o) {
  TStringList::SetObject(i, o);
  stale_ = true;
}

std::vector<TStringList::Item>& TPlayerList::items() {
  // The caller can change entries through the reference without any mutator being called, so the
  // indexes are given up in advance.
  stale_ = true;
  return TStringList::items();
}

bool TPlayerList::Contains(const TBaseObject* actor) {
  ensure();
  return members_.count(actor) != 0;
}

void TPlayerList::Entered(TPlayObject* player) {
  ensure();
  // A player whose cell did not take it stays in unplaced_, so that counts through the map's cells
  // still add it.
  if (StandsOnItsCell(*player)) unplaced_.erase(player);
}
