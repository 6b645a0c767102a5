#pragma once
// What the player tests share: a gate link that records every block the player queues (and
// accepts or refuses it), a player bound to a gate session, and the queued blocks read back.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_fixture.h"
#include "gate/gate_frames.h"
#include "gate/run_socket_stub.h"
#include "platform/binary.h"
#include "player/play_object.h"
#include "shared/codec.h"

class RecordingRunSocket : public RunSocketStub {
public:
  bool QueueGateBuffer(int gate, std::string block) override {
    queued.emplace_back(gate, std::move(block));
    return accept;
  }

  bool accept = true;
  std::vector<std::pair<int, std::string>> queued;
};

// One queued block read back field by field.
struct QueuedMessage {
  int32_t prefix = 0;  // the block's length field
  TGateMsgHeader header;
  bool has_def = false;
  TDefMessage def;
  std::string text;  // what follows the header (or the whole body), without the final NUL
  bool nul_ended = false;

  std::string decoded() const { return DeCodeString(text); }
};

inline QueuedMessage read_block(const std::string& block) {
  QueuedMessage m;
  ByteReader r(block);
  m.prefix = r.i32();
  m.header = ReadGateHeader(reinterpret_cast<const uint8_t*>(block.data()) + 4);
  std::string body = block.substr(4 + kGateHeaderSize);
  if (m.header.nLength >= 0 && body.size() >= kDefMessageSize) {
    m.has_def = true;
    m.def = ReadDefMessage(reinterpret_cast<const uint8_t*>(body.data()));
    body.erase(0, kDefMessageSize);
  }
  m.nul_ended = !body.empty() && body.back() == '\0';
  if (m.nul_ended) body.pop_back();
  m.text = body;
  return m;
}

// A message as the player's queue hands it over; from_client marks a request of its client.
inline TProcessMessage queued_message(uint16_t ident, uint16_t p, int32_t n1, int32_t n2, int32_t n3, ObjectId sender,
                                      bool from_client, std::string text = {}) {
  TProcessMessage m;
  m.wIdent = ident;
  m.wParam = p;
  m.nParam1 = n1;
  m.nParam2 = n2;
  m.nParam3 = n3;
  m.Sender = sender;
  m.boFromClient = from_client ? 1 : 0;
  m.sText = std::move(text);
  return m;
}

class PlayerTest : public ActorTest {
protected:
  PlayerTest() {
    RunSocket = &gates;
    player.nSocket = 4321;
    player.wGateSessionIdx = 77;
    player.nGateIdx = 3;
    player.sCharName = "Hero";
  }
  ~PlayerTest() override { RunSocket = nullptr; }

  // The blocks queued so far, read back; the record is emptied.
  std::vector<QueuedMessage> sent() {
    std::vector<QueuedMessage> out;
    for (const auto& [gate, block] : gates.queued) {
      EXPECT_EQ(gate, player.nGateIdx);
      out.push_back(read_block(block));
    }
    gates.queued.clear();
    return out;
  }

  RecordingRunSocket gates;
  TPlayObject player;
};
