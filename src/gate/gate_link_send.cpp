// The link's pass on each main-loop tick: filler load, certification time-outs, sending the
// queued blocks with merging and flow control, statistics and alive answers.
#include <algorithm>
#include <exception>
#include <limits>

#include "gate/gate_connection.h"
#include "gate/gate_link.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "shared/text_routines.h"

namespace {

constexpr int64_t kFillerInterval = 100;
constexpr size_t kFillerBytes = 100;
constexpr uint16_t kKickMessage = 528;

// What a queued block puts on the wire.
size_t frames_size(const std::string& block) { return block.size() - kSendBlockPrefix; }

}  // namespace

// Argument and block checks run before the lock; the slot is looked at only under it. The lock has
// to be re-entrant, since check_time_outs gets here through SendKickToGate while Run already holds
// it. The block is queued with its prefix, which send_front cuts off when the block leaves.
bool GateLink::QueueGateBuffer(int nGateIdx, std::string Block) {
  if (nGateIdx < 0 || nGateIdx >= kGateSlots || Block.empty()) return false;
  // frames_size, merge_blocks and send_front take the prefix for granted, so a malformed block has
  // to be stopped before it enters the queue.
  if (!SendBlockValid(Block)) {
    MainOutMessage("gate " + std::to_string(nGateIdx) + ": a send block of " + std::to_string(Block.size()) +
                   " bytes whose length field does not match it is refused");
    return false;
  }
  ScopedLock guard(lock_);
  TGateSlotInfo& gate = gates_[static_cast<size_t>(nGateIdx)];
  if (!gate.boUsed || !gate.Socket) return false;
  gate.BufferList.push_back(std::move(Block));
  return true;
}

// The kick is only queued: it leaves behind the frames already waiting for that gate, and is held
// back by flow control like them. The result of queueing is dropped, so a slot without a
// connection is passed over silently.
void GateLink::SendKickToGate(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) {
  const TDefMessage kick = MakeDefMsg(kKickMessage, 0, 0, 0, 0);
  QueueGateBuffer(nGateIdx, MakeClientBlock(nSocket, static_cast<uint16_t>(nGateSessionIdx), &kick, {}));
}

void GateLink::QueueFillerFrame(int nGateIdx) {
  QueueGateBuffer(nGateIdx, MakeSendBlock(MakeGateFrame(GATE_FILLER, 0, 0, 0, static_cast<int32_t>(kFillerBytes),
                                                        std::string(kFillerBytes, '\0'))));
}

void GateLink::write_frame(TGateSlotInfo& gate, std::string frame) {
  if (gate.Socket && gate.Socket->connected()) gate.Socket->write(std::move(frame));
}

// dwCertifyCheckTick holds the earliest tick at which a waiting session can run out of time, so
// most passes return at once. The walk closes the overdue sessions and works out the next such
// tick from those still waiting.
void GateLink::check_time_outs(int gate_index, TGateSlotInfo& gate, int64_t now) {
  if (now <= gate.dwCertifyCheckTick) return;
  // Stays at the maximum when no uncertified session is left, which stops further walks until
  // something lowers the field again.
  int64_t next = std::numeric_limits<int64_t>::max();
  for (size_t i = gate.UserList.size(); i-- > 0;) {
    const TGateUserInfo* s = gate.UserList[i].get();
    if (!s || s->boCertified) continue;
    if (now - s->dwOpenTick <= kCertifyTimeOut) {
      next = std::min(next, s->dwOpenTick + kCertifyTimeOut);
      continue;
    }
    // Copied first, because close_session destroys the session and the kick still needs both
    // numbers.
    const int32_t socket = s->nSocket;
    const int32_t gate_session = s->nGateSessionIdx;
    close_session(gate_index, gate, i);
    SendKickToGate(gate_index, socket, gate_session);
  }
  gate.dwCertifyCheckTick = next;
}

// Applies only until boSpoken is set; from then on a quiet gate is no longer closed here, however
// long it stays silent.
void GateLink::check_silent(int gate_index, TGateSlotInfo& gate, int64_t now) {
  if (gate.boSpoken || !gate.Socket || now - gate.dwConnectTick <= kGateSilentTimeOut) return;
  MainOutLimited("gate connection closed (no gate frame)",
                 "gate connection from " + gate.Socket->remote_address() + ":" + IntToStr(gate.nPort) +
                     " closed: no gate frame within " + IntToStr(kGateSilentTimeOut / 1000) + " s");
  free_slot(gate_index, gate);
}

// The order matters: filler and kicks are queued before the send loop, so they can leave in the
// same pass. The lock is taken slot by slot, which lets other threads queue frames in between. An
// exception ends the rest of the pass.
void GateLink::Run() {
  if (!ServerStarted) return;
  const int64_t start = GetTickCount();
  try {
    // With nGateLoad 3, each gate in use gets 3 frames of 100 filler bytes per interval, about 30
    // frames a second.
    if (Config.nGateLoad > 0 && start - filler_tick_ >= kFillerInterval) {
      filler_tick_ = start;
      for (int g = 0; g < kGateSlots; ++g)
        if (gates_[static_cast<size_t>(g)].boUsed)
          for (int n = 0; n < Config.nGateLoad; ++n) QueueFillerFrame(g);
    }
    for (int g = 0; g < kGateSlots; ++g) {
      ScopedLock guard(lock_);
      TGateSlotInfo& gate = gates_[static_cast<size_t>(g)];
      if (!gate.boUsed) continue;
      check_time_outs(g, gate, GetTickCount());
      check_silent(g, gate, GetTickCount());
    }
    for (TGateSlotInfo& gate : gates_) {
      ScopedLock guard(lock_);
      if (!gate.boUsed) continue;
      gate.nSendMsgCount = static_cast<int32_t>(gate.BufferList.size());
      SendGateBuffers(gate);
      gate.nSendRemainCount = static_cast<int32_t>(gate.BufferList.size());
    }
    const int64_t now = GetTickCount();
    for (TGateSlotInfo& gate : gates_) {
      ScopedLock guard(lock_);
      if (!gate.Socket) continue;
      // The figures cover the time since the last reset, which is at least a second: if 1300 ms
      // went by, they hold 1300 ms of traffic.
      if (now - gate.dwStatTick >= 1000) {
        gate.dwStatTick = now;
        gate.nSendBytesPerSec = gate.nSendBytes;
        gate.nSendsPerSec = gate.nSends;
        gate.nSendBytes = 0;
        gate.nSends = 0;
      }
      // Written straight to the socket, past the queue, so the answer goes out even while the
      // queue waits for an acknowledgement.
      if (gate.boSendKeepAlive) {
        gate.boSendKeepAlive = false;
        write_frame(gate, MakeGateSignal(GATE_ALIVE_ANSWER));
      }
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TRunSocket::Run");
    MainOutMessage(e.what());
  }
  GateSendTime = static_cast<int32_t>(GetTickCount() - start);
  if (GateSendTime > GateSendTimeMax) GateSendTimeMax = GateSendTime;
}

// Packs small neighbouring blocks in place, keeping their order. With send_block 1000 and frames
// of 400, 500 and 300 bytes, the first two join to 900; 1200 would be too much, so the third moves
// up to place 1 and the queue ends with two blocks. A sum of exactly 1000 is not joined.
void GateLink::merge_blocks(TGateSlotInfo& gate, size_t send_block) {
  std::deque<std::string>& q = gate.BufferList;
  // Blocks already walked stay as they were left: only the last of them can take more.
  if (gate.nMergedBlock != send_block) gate.nMergedCount = 0;
  gate.nMergedBlock = send_block;
  // nMergedCount counts the blocks at the front that are already packed; the walk resumes at the
  // last of them instead of starting over.
  size_t out = gate.nMergedCount > 0 ? gate.nMergedCount - 1 : 0;
  if (out >= q.size()) out = 0;
  for (size_t j = out + 1; j < q.size(); ++j) {
    if (frames_size(q[out]) + frames_size(q[j]) < send_block) {
      AppendSendBlock(q[out], q[j]);
    } else if (++out != j) {
      q[out] = std::move(q[j]);
    }
  }
  if (!q.empty()) q.resize(out + 1);
  gate.nMergedCount = q.size();
}

void GateLink::send_front(TGateSlotInfo& gate, size_t send_block) {
  std::string block = std::move(gate.BufferList.front());
  gate.BufferList.pop_front();
  // Keeps the packed count in step with the front of the queue, as merge_blocks derives its
  // starting place from it.
  if (gate.nMergedCount > 0) --gate.nMergedCount;
  block.erase(0, kSendBlockPrefix);
  const size_t len = block.size();
  // The block goes to the write queue whole; the counters count it in SendBlock pieces.
  gate.nSends += static_cast<int32_t>((len + send_block - 1) / send_block);
  gate.nSendBytes += static_cast<int32_t>(len);
  gate.nSendUnacked += static_cast<int64_t>(len);
  write_frame(gate, std::move(block));
}

// The request is written behind the data, so on an ordered stream the gate meets it only after
// everything sent before. The busy flag then holds the queue.
void GateLink::ask_acknowledgement(TGateSlotInfo& gate, int64_t now) {
  write_frame(gate, MakeGateSignal(GATE_ACKNOWLEDGE));
  gate.boSendBusy = true;
  gate.dwSendBusyTick = now;
}

void GateLink::SendGateBuffers(TGateSlotInfo& Gate) {
  if (Gate.BufferList.empty()) return;
  const int64_t start = GetTickCount();
  if (Gate.boSendBusy) {
    // Without an answer in time the window is opened again in full, but this call still returns;
    // sending resumes on a later pass.
    if (start - Gate.dwSendBusyTick > SocCheckTimeOut) {
      Gate.boSendBusy = false;
      Gate.nSendUnacked = 0;
    }
    return;
  }
  // A gate that does not take what was written already gets nothing more until it does; the
  // queue keeps it meanwhile.
  if (!Gate.Socket || Gate.Socket->unwritten() > static_cast<size_t>(std::max(0, Config.nGateSendLimit))) return;
  // The fallback also keeps the divisor in send_front above zero.
  const size_t send_block = Config.nSendBlock > 0 ? static_cast<size_t>(Config.nSendBlock) : kGateFrameLimit;
  try {
    merge_blocks(Gate, send_block);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TRunSocket::SendGateBuffers -> ProcessBuff");
    MainOutMessage(e.what());
  }
  try {
    while (!Gate.BufferList.empty()) {
      const int64_t len = static_cast<int64_t>(frames_size(Gate.BufferList.front()));
      // With nCheckBlock 8000 and 6000 bytes unacknowledged, a block of 2500 stays queued and the
      // acknowledgement is asked for. Reaching the limit exactly counts as full.
      if (Gate.nSendUnacked + len >= Config.nCheckBlock) {
        // A block that alone fills the window would never find room: it goes out now, and the
        // acknowledgement is asked for behind it.
        if (Gate.nSendUnacked == 0) send_front(Gate, send_block);
        ask_acknowledgement(Gate, GetTickCount());
        break;
      }
      send_front(Gate, send_block);
      // Tested after a send, so a slow pass still moves at least one block; the rest waits for the
      // next pass.
      if (GetTickCount() - start > SocLimit) break;
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TRunSocket::SendGateBuffers -> SendBuff");
    MainOutMessage(e.what());
  }
}
