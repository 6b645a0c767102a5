// Arbitrary bytes as a run of messages to a player on a small map with a monster, a merchant
// and its hero beside it, some marked as its client's, each followed by the player's turn: any
// number in any field, often naming one of the actors. No message or turn crashes or reads
// outside what it owns, and a message of the client that is no request with a handler (a
// world notice among them) changes nothing and sends the client nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "actors/animal_object.h"
#include "fuzz_world.h"
#include "player/play_object.h"
#include "player/request_handlers.h"
#include "shared/logs.h"

namespace {

constexpr size_t kRecordSize = 20;
int64_t g_sent = 0;

void count_sent(TPlayObject*, const TDefMessage*, const char*) { ++g_sent; }

// What a forged message could change.
struct Snapshot {
  uint8_t flags[6];
  ObjectId hero, hiter, target;
  int32_t x, y, gold, game_gold, heal;
  uint16_t hp;
  uint8_t hero_ghost;

  Snapshot(const TPlayObject& p, const TBaseObject& hero_actor)
      : flags{p.boReconnect, p.boSoftClose, p.boForceClose, p.boKicked, p.boDealing, p.boGhost},
        hero(p.MyHero.id()), hiter(p.LastHiter.id()), target(p.TargetCret.id()), x(p.nCurrX), y(p.nCurrY),
        gold(p.nGold), game_gold(p.nGameGold), heal(p.nIncHealing), hp(p.WAbility.HP), hero_ghost(hero_actor.boGhost) {}
  bool operator==(const Snapshot& o) const {
    for (int i = 0; i < 6; ++i)
      if (flags[i] != o.flags[i]) return false;
    return hero == o.hero && hiter == o.hiter && target == o.target && x == o.x && y == o.y && gold == o.gold &&
           game_gold == o.game_gold && heal == o.heal && hp == o.hp && hero_ghost == o.hero_ghost;
  }
};



}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  PlayObjectHooks.SendSocket = count_sent;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TPlayObject>();
  auto monster = std::make_unique<TAnimalObject>();
  auto merchant = std::make_unique<TAnimalObject>();
  auto hero = std::make_unique<TAnimalObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(monster.get(), town, 12, 10, RC_MONSTER, 200, 50);
  place_actor(merchant.get(), town, 10, 12, RC_NPC, 200, 50);
  place_actor(hero.get(), town, 11, 11, RC_HEROOBJECT, 200, 50);
  player->MyHero = hero.get();
  TBaseObject* actors[] = {player.get(), monster.get(), merchant.get(), hero.get()};

  for (size_t at = 0; at + kRecordSize <= size && !player->boGhost; at += kRecordSize) {
    const uint8_t* r = data + at;
    const uint8_t flags = r[18];
    int32_t n1 = fuzz_word(r + 4), n2 = fuzz_word(r + 8), n3 = fuzz_word(r + 12);
    // Often a parameter names one of the actors, as the world's notices and the requests do.
    if (flags & 0x10) n1 = ActorParam(actors[r[16] % 4]);
    if (flags & 0x20) n2 = ActorParam(actors[r[17] % 4]);
    if (flags & 0x40) n3 = ActorParam(actors[(r[16] >> 2) % 4]);
    const auto ident = static_cast<uint16_t>(r[0] | (r[1] << 8));
    const auto wParam = static_cast<uint16_t>(r[2] | (r[3] << 8));
    const std::string text = (flags & 0x80) ? "field" : std::string(reinterpret_cast<const char*>(r + 4), 3);
    if (flags & 1) {
      player->QueueClientRequest(TClientQueueMode::Append, ident, wParam, n1, n2, n3, text);
      TProcessMessage m;
      while (player->TakeMessage(m) && !m.boFromClient) player->Operate(m);
      if (m.boFromClient) {
        const bool checked = FindRequestHandler(m.wIdent) == nullptr;
        const Snapshot before(*player, *hero);
        const int64_t sent = g_sent;
        player->Operate(m);
        if (checked && (!(Snapshot(*player, *hero) == before) || g_sent != sent)) std::abort();
      }
    } else {
      player->SendMsg(actors[(flags >> 1) % 4], ident, wParam, n1, n2, n3, text);
    }
    g_fuzz_clock.advance(r[19] * 40);
    player->Run();
  }
  for (TBaseObject* a : actors)
    if (a->PEnvir) a->PEnvir->DeleteFromMap(a->nCurrX, a->nCurrY, a);
  ClearLogQueues();
  return 0;
}
