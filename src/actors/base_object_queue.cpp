// Adding, replacing, counting and taking the messages of an actor's queue.
#include <new>

#include "actors/base_object.h"
#include "platform/clock.h"

namespace {

// The sender is kept as an identity, not a pointer, with 0 for none, so a waiting message cannot
// dangle when its sender is destroyed. Delay, client mark and payload are left for the callers to
// fill in.
TQueuedMessage make_message(const TBaseObject* sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                            int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  TQueuedMessage m;
  m.wIdent = wIdent;
  m.wParam = wParam;
  m.nParam1 = nParam1;
  m.nParam2 = nParam2;
  m.nParam3 = nParam3;
  m.Sender = sender ? sender->Ident() : 0;
  try {
    m.sText = sMsg;
  } catch (const std::bad_alloc&) {
    // A text that cannot be copied leaves the message without it.
  }
  return m;
}

// The due tick of a delayed message; a delay that lands on 0 (which means "at once") still waits.
int64_t due_after(int64_t dwDelay) {
  const int64_t due = GetTickCount() + dwDelay;
  return due == 0 ? 1 : due;
}

}  // namespace

// Takes no lock itself: the caller must hold ProcessMsgLock.
void TBaseObject::queue_message(TQueuedMessage&& msg, bool at_head) {
  if (at_head) MsgList.push_front(std::move(msg));
  else MsgList.push_back(std::move(msg));
}

// Ownership of the payload passes in with the call; when the actor is a ghost, the payload is
// destroyed along with the message that was never queued.
void TBaseObject::SendMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                          int32_t nParam2, int32_t nParam3, std::string_view sMsg,
                          std::unique_ptr<TMessagePayload> Payload) {
  ScopedLock lock(ProcessMsgLock);
  // A ghost takes nothing more; the text is not even copied.
  if (boGhost) return;
  TQueuedMessage m = make_message(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
  m.Payload = std::move(Payload);
  queue_message(std::move(m), false);
}

// Goes in front of everything waiting, so two calls in a row leave the later message ahead of the
// earlier one.
void TBaseObject::SendFirstMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                               int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  ScopedLock lock(ProcessMsgLock);
  if (boGhost) return;
  queue_message(make_message(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg), true);
}

// The message is appended in order of the call, not of its due tick: one with a delay of 600 may
// stand ahead of one with a delay of 100. The queue therefore cannot be read as sorted by time.
void TBaseObject::SendDelayMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                               int32_t nParam2, int32_t nParam3, std::string_view sMsg, int64_t dwDelay,
                               std::unique_ptr<TMessagePayload> Payload) {
  ScopedLock lock(ProcessMsgLock);
  if (boGhost) return;
  TQueuedMessage m = make_message(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
  m.Payload = std::move(Payload);
  m.boDelayed = 1;
  m.dwDueTick = due_after(dwDelay);
  queue_message(std::move(m), false);
}

// Wraps a broadcast in RM_DELAYMAGIC; when it falls due, Operate unwraps it and sends it to the
// surroundings with the same parameters.
void TBaseObject::SendDelayedBroadcast(uint16_t wBroadcastIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                                       int32_t nParam3, std::string_view sMsg, int64_t dwDelay) {
  ScopedLock lock(ProcessMsgLock);
  if (boGhost) return;
  TQueuedMessage m = make_message(nullptr, RM_DELAYMAGIC, wParam, nParam1, nParam2, nParam3, sMsg);
  // The sender field carries the ident to broadcast. An ident of 0 would be dropped by Operate.
  m.Sender = wBroadcastIdent;
  m.boDelayed = 1;
  m.dwDueTick = due_after(dwDelay);
  queue_message(std::move(m), false);
}

// Ident and nParam1 together form the key: replacing a message whose nParam1 is 5 leaves one with
// 6 waiting. Sender and due tick play no part, so undelayed messages with the same key go too.
void TBaseObject::ReplaceDelayMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                  int32_t nParam2, int32_t nParam3, std::string_view sMsg, int64_t dwDelay) {
  {
    // The inner block ends this lock before SendDelayMsg takes its own, so removing and adding are
    // two separate steps.
    ScopedLock lock(ProcessMsgLock);
    MsgList.remove_if([&](const TQueuedMessage& m) { return m.wIdent == wIdent && m.nParam1 == nParam1; });
  }
  SendDelayMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg, dwDelay);
}

// Matches by ident alone, whatever the parameters or the sender. On a ghost the old messages are
// removed and nothing is added.
void TBaseObject::ReplaceMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                             int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  {
    ScopedLock lock(ProcessMsgLock);
    MsgList.remove_if([&](const TQueuedMessage& m) { return m.wIdent == wIdent; });
  }
  SendMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
}

void TBaseObject::ReplaceActionMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                   int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  {
    ScopedLock lock(ProcessMsgLock);
    // Clears every ident listed in kActionRequestIdents, not just wIdent, so a new action
    // displaces a waiting one of another kind.
    MsgList.remove_if([](const TQueuedMessage& m) { return ident_in(kActionRequestIdents, m.wIdent); });
  }
  SendMsg(Sender, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
}

// Removal and appending share one lock here, so no other message can slip in between them. A mode
// other than the two tested simply appends.
void TBaseObject::QueueClientRequest(TClientQueueMode Mode, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                     int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  ScopedLock lock(ProcessMsgLock);
  if (Mode == TClientQueueMode::ReplaceSameIdent)
    MsgList.remove_if([&](const TQueuedMessage& m) { return m.wIdent == wIdent; });
  else if (Mode == TClientQueueMode::ReplaceActions)
    MsgList.remove_if([](const TQueuedMessage& m) { return ident_in(kActionRequestIdents, m.wIdent); });
  // Tested after the removal, so a ghost still loses the requests being replaced.
  if (boGhost) return;
  TQueuedMessage m = make_message(this, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
  // This mark is what makes Operate refuse the message, even though its sender is the actor
  // itself.
  m.boFromClient = 1;
  queue_message(std::move(m), false);
}

// Delayed messages that are not yet due are counted too. The number may be out of date as soon as
// the lock is released.
int TBaseObject::MsgCount() {
  ScopedLock lock(ProcessMsgLock);
  return static_cast<int>(MsgList.size());
}

int TBaseObject::CountQueuedHits() {
  ScopedLock lock(ProcessMsgLock);
  return MsgList.count_if([](const TQueuedMessage& m) { return ident_in(kHitRequestIdents, m.wIdent); });
}

namespace {
// Takes the lock itself, so the counters below call it without holding one.
int count_ident(const TMessageQueue& queue, uint16_t ident) {
  ScopedLock lock(ProcessMsgLock);
  return queue.count_if([ident](const TQueuedMessage& m) { return m.wIdent == ident; });
}
}  // namespace

int TBaseObject::CountQueuedSpells() { return count_ident(MsgList, CM_SPELL); }
int TBaseObject::CountQueuedRuns() { return count_ident(MsgList, CM_RUN); }
int TBaseObject::CountQueuedWalks() { return count_ident(MsgList, CM_WALK); }
int TBaseObject::CountQueuedTurns() { return count_ident(MsgList, CM_TURN); }
int TBaseObject::CountQueued3012() { return count_ident(MsgList, CM_SITDOWN); }

bool TBaseObject::TakeMessage(TProcessMessage& Msg) {
  ScopedLock lock(ProcessMsgLock);
  // After a false result wIdent is 0, but the other fields still hold whatever the caller's Msg
  // had before.
  Msg.wIdent = 0;
  TQueuedMessage m;
  // The present tick decides which delayed messages are ready; with none to take, the result is
  // false and the queue is left waiting.
  if (!MsgList.take_due(GetTickCount(), m)) return false;
  Msg.wIdent = m.wIdent;
  Msg.wParam = m.wParam;
  Msg.nParam1 = m.nParam1;
  Msg.nParam2 = m.nParam2;
  Msg.nParam3 = m.nParam3;
  Msg.Sender = m.Sender;
  Msg.boDelayed = m.boDelayed;
  Msg.boFromClient = m.boFromClient;
  Msg.dwDueTick = m.dwDueTick;
  // Text and payload are moved, not copied: from here Msg owns the payload, and one left in it
  // from an earlier message is released.
  Msg.sText = std::move(m.sText);
  Msg.Payload = std::move(m.Payload);
  return true;
}
