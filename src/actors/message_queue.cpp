/*
 * Moves messages in and out of the ring, where entry i sits at (head_ + i) masked by the size,
 * which needs the power-of-two size that grow() keeps. Both pushes grow a full ring first and
 * count entries with a due tick in timed_, so that take_due() knows when looking at the head is
 * enough.
 */
#include "actors/message_queue.h"

TCriticalSection ProcessMsgLock;

namespace {
constexpr size_t kKeptCapacity = 256;
}  // namespace

void TMessageQueue::grow() {
  const size_t capacity = ring_.empty() ? 4 : ring_.size() * 2;
  std::vector<TQueuedMessage> bigger(capacity);
  // Unrolls the entries to index 0 while slot() still reads the old ring and head_.
  for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slot(i));
  ring_ = std::move(bigger);
  head_ = 0;
}

void TMessageQueue::push_back(TQueuedMessage&& msg) {
  if (count_ == ring_.size()) grow();
  if (msg.dwDueTick != 0) ++timed_;
  slot(count_) = std::move(msg);
  ++count_;
}

void TMessageQueue::push_front(TQueuedMessage&& msg) {
  if (count_ == ring_.size()) grow();
  if (msg.dwDueTick != 0) ++timed_;
  // Steps back with wrap-around: from head_ 0 in a ring of 4, (0 + 3) & 3 gives 3.
  head_ = (head_ + ring_.size() - 1) & (ring_.size() - 1);
  slot(0) = std::move(msg);
  ++count_;
}

void TMessageQueue::erase_at(size_t i, bool timed) {
  if (timed) --timed_;
  if (i == 0) {
    slot(0) = TQueuedMessage{};
    head_ = (head_ + 1) & (ring_.size() - 1);
  } else {
    // Shifts the later entries one place toward the head, which keeps their order.
    for (size_t j = i; j + 1 < count_; ++j) slot(j) = std::move(slot(j + 1));
    slot(count_ - 1) = TQueuedMessage{};
  }
  --count_;
}

bool TMessageQueue::take_due(int64_t now, TQueuedMessage& out) {
  if (count_ == 0) return false;
  // Without timed entries the head is due.
  const size_t scan = timed_ == 0 ? 1 : count_;
  for (size_t i = 0; i < scan; ++i) {
    TQueuedMessage& m = slot(i);
    const bool timed = m.dwDueTick != 0;
    if (timed && now < m.dwDueTick) continue;
    out = std::move(m);
    erase_at(i, timed);
    // A ring that once held a flood gives its memory back when it drains.
    if (count_ == 0 && ring_.size() > kKeptCapacity) {
      // Swapping with an empty vector releases the storage, which clear() on the vector would
      // keep.
      std::vector<TQueuedMessage>().swap(ring_);
      head_ = 0;
    }
    return true;
  }
  return false;
}

void TMessageQueue::clear() {
  for (size_t i = 0; i < count_; ++i) slot(i) = TQueuedMessage{};
  count_ = 0;
  head_ = 0;
  timed_ = 0;
}
