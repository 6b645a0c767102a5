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

  class Pass;

private:
  void rebuild_index() {
    index_.reset(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].key(), static_cast<uint32_t>(i));
  }

  std::vector<Entry> entries_;
  IdentityIndex index_;
};

// One refresh of a list: every entry starts the pass unseen, what the refresh meets again is
// marked VS_SEEN and what it meets for the first time comes in as VS_NEW; after the pass,
// purge_unseen() removes what it did not meet. A refresh meets what it saw last time mostly in
// the order it listed it (a crowd mostly stands), so while it keeps to that order each entry
// costs one comparison: the entries not met yet are marked unseen only once the order breaks,
// and none needs removing when the walk met them all. Nothing else may use the list while a pass
// is open.
template <typename Entry>
class VisibleList<Entry>::Pass {
public:
  explicit Pass(VisibleList& list)
      : list_(list), next_(list.entries_.data()), end_(list.entries_.data() + list.entries_.size()) {}
  ~Pass() { settle(); }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

  // Marks the entry of an identity as seen again; false when it is not listed.
  bool seen_again(ObjectId id) {
    if (next_ != end_ && next_->key() == id && id != 0) {
      next_->state() = VS_SEEN;
      ++next_;
      return true;
    }
    return seen_out_of_order(id);
  }

  // Lists an identity met for the first time, as VS_NEW.
  void append(Entry&& e) {
    settle();
    e.state() = VS_NEW;
    list_.append(std::move(e));
  }

  // Meets the identities of [id, end) in turn, those that admit(id) lets in: each is marked seen
  // again, or listed as make(id). The walk in the order listed keeps its place in registers.
  template <typename Admit, typename Make>
  void meet(const ObjectId* id, const ObjectId* const end, Admit&& admit, Make&& make) {
    Entry* next = next_;
    for (; id != end; ++id) {
      if (!admit(*id)) continue;
      if (next != end_ && next->key() == *id && *id != 0) [[likely]] {
        next->state() = VS_SEEN;
        ++next;
        continue;
      }
      next_ = next;
      if (!seen_out_of_order(*id)) append(make(*id));
      next = next_;
    }
    next_ = next;
  }

  // Ends the pass: true when it met every entry, so that purge_unseen() would remove nothing.
  bool finish() {
    const bool met_all = in_order_ && next_ == end_;
    settle();
    return met_all;
  }

private:
  bool seen_out_of_order(ObjectId id) {
    settle();
    Entry* e = list_.find(id);
    if (!e) return false;
    e->state() = VS_SEEN;
    return true;
  }
  // What the walk has not met yet is unseen, so far.
  void settle() {
    if (!in_order_) return;
    in_order_ = false;
    for (Entry* e = next_; e != end_; ++e) e->state() = VS_UNSEEN;
    next_ = end_ = nullptr;
  }

  VisibleList& list_;
  Entry* next_;  // the entry the walk is expected to meet next, while it keeps to the order
  Entry* end_;
  bool in_order_ = true;
};
