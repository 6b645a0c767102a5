// A gate's byte stream cut at arbitrary places: no crash, no read outside what was received,
// the kept rest never larger than one frame, and a valid frame after any garbage still found.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/user_engine.h"
#include "gate/gate_link.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

struct World {
  World() {
    ResetConfigToDefaults();
    Config.nGateUserLimit = 1 << 30;
    UserEngine = new TUserEngine;
    player = new TPlayObject;
  }
  TPlayObject* player;
};

// Feeds bytes to the slot in an exactly sized block, as one read would.
void feed(GateLink& link, TGateSlotInfo& gate, const uint8_t* data, size_t size) {
  std::vector<uint8_t> chunk(data, data + size);
  link.ExecGateBuffers(0, gate, chunk.data(), chunk.size());
  if (gate.Buffer.size() >= 32768) std::abort();
}

size_t sessions_of(const TGateSlotInfo& gate, int32_t socket) {
  size_t n = 0;
  for (const auto& s : gate.UserList)
    if (s && s->nSocket == socket) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  static GateLink link;
  // Every session that sends data becomes the one player's, so client requests reach the
  // request table too.
  link.SetCertification([](int, TGateUserInfo& session, std::string_view, int32_t) {
    session.boCertified = true;
    session.PlayerId = world.player->Ident();
  });
  TGateSlotInfo& gate = *link.Gate(0);
  gate = TGateSlotInfo{};
  gate.boUsed = true;

  // The first byte chooses the chunk sizes; the rest is the stream.
  const size_t step = size > 0 ? 1 + data[0] % 64 : 1;
  for (size_t pos = 1; pos < size;) {
    const size_t n = std::min(size - pos, 1 + (step * pos) % 97 + (data[pos] & 3) * 4096);
    feed(link, gate, data + pos, n);
    pos += n;
  }

  // Zeros finish whatever frame the garbage left open and push out what is left of it (the
  // scan decides only on 20 bytes at a time); a valid open frame then still opens.
  static const std::vector<uint8_t> zeros(32768, 0);
  while (gate.Buffer.find_first_not_of('\0') != std::string::npos) {
    size_t need = kGateHeaderSize;
    if (gate.Buffer.size() >= kGateHeaderSize) {
      const TGateMsgHeader h = ReadGateHeader(reinterpret_cast<const uint8_t*>(gate.Buffer.data()));
      if (GateHeaderValid(h)) need = kGateHeaderSize + static_cast<size_t>(GateBodyLength(h)) - gate.Buffer.size();
    }
    feed(link, gate, zeros.data(), need);
  }
  const int32_t socket = 0x7ABC1234;
  const size_t before = sessions_of(gate, socket);
  const uint8_t open[] = {0x55, 0xAA, 0x55, 0xAA, 0x34, 0x12, 0xBC, 0x7A, 1, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'x', 0};
  feed(link, gate, open, sizeof open);
  if (sessions_of(gate, socket) != before + 1) std::abort();
  if (!gate.Buffer.empty()) std::abort();

  TProcessMessage m;
  while (world.player->TakeMessage(m)) {
  }
  ClearLogQueues();
  return 0;
}
