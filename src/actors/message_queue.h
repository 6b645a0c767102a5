#pragma once
// An actor's message queue: entries in arrival order (or at the head for the urgent form), kept
// by value in a ring that grows by doubling, so queuing costs no allocation of its own once the
// ring has grown. Taking the first due entry is O(1) while nothing queued waits for a later tick.
//
// The queue takes no lock itself: every queue of the world is guarded by ProcessMsgLock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/queued_message.h"
#include "platform/lock.h"

// The one lock of every actor's queue and broadcast receiver cache.
extern TCriticalSection ProcessMsgLock;

class TMessageQueue {
public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  void push_back(TQueuedMessage&& msg);
  void push_front(TQueuedMessage&& msg);

  // The first entry whose due tick has come (0 counts as due); a later tick never holds back the
  // entries behind it.
  bool take_due(int64_t now, TQueuedMessage& out);

  // Removes and frees every entry that matches; the others keep their order. The count removed.
  template <typename Pred>
  int remove_if(Pred pred) {
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
      TQueuedMessage& m = slot(i);
      if (pred(static_cast<const TQueuedMessage&>(m))) {
        if (m.dwDueTick != 0) --timed_;
        continue;
      }
      if (kept != i) slot(kept) = std::move(m);
      ++kept;
    }
    const int removed = static_cast<int>(count_ - kept);
    for (size_t i = kept; i < count_; ++i) slot(i) = TQueuedMessage{};
    count_ = kept;
    return removed;
  }

  template <typename Pred>
  int count_if(Pred pred) const {
    int n = 0;
    for (size_t i = 0; i < count_; ++i)
      if (pred(at(i))) ++n;
    return n;
  }

  // Entry i from the head.
  const TQueuedMessage& at(size_t i) const { return ring_[(head_ + i) & (ring_.size() - 1)]; }

  void clear();
  size_t capacity() const { return ring_.size(); }

private:
  TQueuedMessage& slot(size_t i) { return ring_[(head_ + i) & (ring_.size() - 1)]; }
  void grow();
  void erase_at(size_t i, bool timed);

  std::vector<TQueuedMessage> ring_;  // size 0 or a power of two
  size_t head_ = 0;
  size_t count_ = 0;
  size_t timed_ = 0;  // entries with a due tick
};
