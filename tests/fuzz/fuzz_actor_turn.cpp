// Arbitrary bytes as a run of messages to three actors (a player, a monster and its master's
// slave) on a small map, each followed by the receiver's turn: any number in any field, naming
// any of the actors or none, with time passing between them. No message or turn crashes or
// reads outside what it owns, and a message marked as the client's changes nothing when it is
// handled.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "actors/animal_object.h"
#include "fuzz_world.h"
#include "shared/logs.h"

namespace {

constexpr size_t kRecordSize = 20;

struct Snapshot {
  int32_t heal, x, y;
  TEnvirnoment* envir;
  ObjectId target, hiter;
  uint16_t hp, status[kStatusCount];

  explicit Snapshot(const TBaseObject& a)
      : heal(a.nIncHealing), x(a.nCurrX), y(a.nCurrY), envir(a.PEnvir), target(a.TargetCret.id()),
        hiter(a.LastHiter.id()), hp(a.WAbility.HP) {
    std::memcpy(status, a.wStatusTimeArr, sizeof(status));
  }
  bool operator==(const Snapshot& o) const {
    return heal == o.heal && x == o.x && y == o.y && envir == o.envir && target == o.target && hiter == o.hiter &&
           hp == o.hp && std::memcmp(status, o.status, sizeof(status)) == 0;
  }
};



}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TAnimalObject>();
  auto monster = std::make_unique<TAnimalObject>();
  auto slave = std::make_unique<TAnimalObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(monster.get(), town, 12, 10, RC_MONSTER, 200, 50);
  place_actor(slave.get(), town, 11, 11, RC_MONSTER, 200, 50);
  slave->Master = player.get();
  player->SlaveList.push_back(slave.get());
  TBaseObject* actors[] = {player.get(), monster.get(), slave.get()};

  for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
    const uint8_t* r = data + at;
    const uint8_t flags = r[18];
    TBaseObject* to = actors[(flags >> 1) % 3];
    TBaseObject* from = actors[(flags >> 3) % 3];
    int32_t n2 = fuzz_word(r + 8), n3 = fuzz_word(r + 12);
    // Often a parameter names one of the actors, as the world's own notices do.
    if (flags & 0x20) n2 = ActorParam(actors[r[4] % 3]);
    if (flags & 0x40) n3 = ActorParam(actors[r[5] % 3]);
    const auto ident = static_cast<uint16_t>(r[0] | (r[1] << 8));
    const auto wParam = static_cast<uint16_t>(r[2] | (r[3] << 8));
    const std::string text = (flags & 0x80) ? "field" : std::string(reinterpret_cast<const char*>(r + 4), 2);
    if (flags & 1) {
      to->QueueClientRequest(TClientQueueMode::Append, ident, wParam, fuzz_word(r + 4), n2, n3, text);
      TProcessMessage m;
      // Older messages go first, as on a turn; the client's own is handled last.
      while (to->TakeMessage(m) && !m.boFromClient) to->Operate(m);
      if (m.boFromClient) {
        const Snapshot before(*to), before_from(*from);
        to->Operate(m);
        if (!(Snapshot(*to) == before) || !(Snapshot(*from) == before_from)) std::abort();
      }
    } else {
      to->SendMsg(from, ident, wParam, fuzz_word(r + 4), n2, n3, text);
    }
    g_fuzz_clock.advance(r[19] * 40);
    to->Run();
  }
  for (TBaseObject* a : actors)
    if (a->PEnvir) a->PEnvir->DeleteFromMap(a->nCurrX, a->nCurrY, a);
  ClearLogQueues();
  return 0;
}
