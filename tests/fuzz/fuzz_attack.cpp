// Arbitrary bytes as a run of attack requests between four actors (two players, a monster and
// the first player's slave) on a small map: any hit mode and direction as a client may send
// them, with the attackers' modes, PK points, armed strikes, learned warrior skills, worn items
// and pending weapon upgrades chosen by the bytes; each attack is followed by both sides' turns,
// with time passing. No attack or turn crashes or reads outside what it owns, HP never passes
// its maximum, and the strike of a hit mode is disarmed once that mode was used.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "actors/animal_object.h"
#include "fuzz_actors.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr size_t kRecordSize = 8;
constexpr int kActors = 4;
FakeClock g_clock;

// The warrior skills as the ability rebuild finds them: basic sword, power hit, thrust,
// half-moon, flaming sword and the skills of magics 40 to 43.
constexpr uint16_t kSkillIds[kSkillMagicCount] = {3, 7, 12, 25, 26, 40, 41, 42, 43};
TMagic g_magics[kSkillMagicCount];

void place(TBaseObject* a, TEnvirnoment* envir, int x, int y, uint8_t race) {
  place_actor(a, envir, x, y, race, 300, 60);
  a->WAbility.DC = AbilityPair(5, 30);
}

void take_turn(TBaseObject* a) {
  TProcessMessage msg;
  for (int i = 0; i < 64 && a->TakeMessage(msg); ++i) a->Operate(msg);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_clock(&g_clock);
  ResetConfigToDefaults();
  MapManager = new TMapManager;
  auto* envir = new TEnvirnoment;
  envir->sMapName = "arena";
  envir->AllocCells(20, 20);
  MapManager->Add(envir);
  for (int i = 0; i < kSkillMagicCount; ++i) {
    g_magics[i].MagId = kSkillIds[i];
    g_magics[i].Spell = static_cast<uint16_t>(7 * i);
    g_magics[i].DefSpell = static_cast<uint8_t>(i);
    g_magics[i].LTrain[0] = g_magics[i].LTrain[1] = g_magics[i].LTrain[2] = 20;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* arena = MapManager->FindMap("arena");
  std::unique_ptr<TAnimalObject> actors[kActors];
  for (auto& a : actors) a = std::make_unique<TAnimalObject>();
  place(actors[0].get(), arena, 9, 9, RC_PLAYOBJECT);
  place(actors[1].get(), arena, 10, 9, RC_PLAYOBJECT);
  place(actors[2].get(), arena, 10, 10, RC_MONSTER);
  place(actors[3].get(), arena, 9, 10, RC_MONSTER);
  actors[3]->Master = actors[0].get();
  TUserMagic skills[kActors][kSkillMagicCount];

  for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
    const uint8_t* r = data + at;
    TBaseObject* attacker = actors[r[0] % kActors].get();
    const int target_pick = r[1] % (kActors + 1);
    TBaseObject* target = target_pick < kActors ? actors[target_pick].get() : nullptr;
    const auto hit_mode = static_cast<uint16_t>(r[2] | (r[3] << 8));
    const uint8_t dir = r[4];
    const uint8_t state = r[5];
    attacker->btAttatckMode = static_cast<uint8_t>(state % 8);
    attacker->nPkPoint = (state >> 3) % 4 * 100;
    attacker->boStrikeFlag3 = attacker->boStrikeFlag7 = attacker->boStrikeFlag10 = attacker->boStrikeFlag11 =
        (state & 0x80) != 0;
    const uint8_t learned = r[6];
    const int who = r[0] % kActors;
    for (int s = 0; s < kSkillMagicCount; ++s) {
      skills[who][s].MagicInfo = &g_magics[s];
      skills[who][s].wMagIdx = kSkillIds[s];
      skills[who][s].btLevel = static_cast<uint8_t>(learned % 4);
      attacker->SkillMagics[s] = (learned >> (s % 8)) & 1 ? &skills[who][s] : nullptr;
    }
    const uint8_t gear = r[7];
    TUserItem& weapon = attacker->UseItems[kWeaponSlot];
    weapon.wStdIdx = gear & 1 ? 1 : 0;
    weapon.Dura = static_cast<uint16_t>(gear * 40);
    weapon.btAddValue[0] = weapon.btAddValue[1] = weapon.btAddValue[2] = static_cast<uint8_t>(gear % 9);
    weapon.btAddValue[10] = static_cast<uint8_t>(gear >> 2);
    attacker->UseItems[0].wStdIdx = gear & 2 ? 2 : 0;
    attacker->UseItems[0].Dura = static_cast<uint16_t>(gear);
    attacker->wStatusTimeArr[1] = gear & 4 ? 3 : 0;

    attacker->AttackDir(target, hit_mode, dir);
    if ((hit_mode == 3 && attacker->boStrikeFlag3) || (hit_mode == 7 && attacker->boStrikeFlag7) ||
        (hit_mode == 10 && attacker->boStrikeFlag10) || (hit_mode == 11 && attacker->boStrikeFlag11)) {
      if (dir < 8) std::abort();
    }
    g_clock.advance(gear * 8);
    for (auto& a : actors) {
      take_turn(a.get());
      if (a->WAbility.HP > a->WAbility.MaxHP) std::abort();
      if (a->WAbility.HP == 0) a->WAbility.HP = a->WAbility.MaxHP;
    }
  }
  for (auto& a : actors) {
    ScopedLock lock(ProcessMsgLock);
    a->MsgList.clear();
  }
  ClearLogQueues();
  return 0;
}
