#pragma once
// One of an actor's view lists: its entries in the order they came into view (the order in which
// a client is told what appeared and what went away), found by identity through an index, so a
// refresh in a crowd costs one probe per entry instead of a walk over the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/identity_index.h"

// The states of an entry during a refresh: not seen in it (yet), seen again, new in it.
enum : int32_t { VS_UNSEEN = 0, VS_SEEN = 1, VS_NEW = 2 };

// Entry types give their identity through key() and their state through state().
template <typename Entry>
class VisibleList {
public:
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  Entry& operator[](size_t i) { return entries_[i]; }
  const Entry& operator[](size_t i) const { return entries_[i]; }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The entry of an identity, or none.
  Entry* find(ObjectId id) {
    const uint32_t at = index_.find(id);
    return at == IdentityIndex::kNone ? nullptr : &entries_[at];
  }
  const Entry* find(ObjectId id) const { return const_cast<VisibleList*>(this)->find(id); }

  // Appends an entry whose identity is not listed yet.
  Entry& append(Entry&& e) {
    index_.insert(e.key(), static_cast<uint32_t>(entries_.size()));
    entries_.push_back(std::move(e));
    return entries_.back();
  }

  void set_all_states(int32_t state) {
    for (Entry& e : entries_) e.state() = state;
  }

  // Removes every entry the predicate picks, keeping the order of the others. The count removed.
  template <typename Pred>
  size_t remove_if(Pred pred) {
    const auto kept = std::remove_if(entries_.begin(), entries_.end(), pred);
    const size_t removed = static_cast<size_t>(entries_.end() - kept);
    if (removed == 0) return 0;
    entries_.erase(kept, entries_.end());
    rebuild_index();
    return removed;
  }

  // Every entry not seen in the refresh that just ended.
  size_t purge_unseen() {
    return remove_if([](const Entry& e) { return e.state() == VS_UNSEEN; });
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

private:
  void rebuild_index() {
    index_.reset(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].key(), static_cast<uint32_t>(i));
  }

  std::vector<Entry> entries_;
  IdentityIndex index_;
};
