// The statues: stone until someone comes within two cells, when a statue wakes with the statues
// around it; the statue king wakes alone, leaves rubble, and summons waves of minions while hurt.
#include <string>
#include <vector>

#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/items.h"

using namespace monster_rules;

namespace {

constexpr int32_t kWakeNotice = 2;
constexpr int32_t kWakesOthersWithin = 7;
constexpr int64_t kRubbleLifetime = 300000;
constexpr int32_t kFullStock = 5;
constexpr int kWaveBase = 6, kWaveSpread = 6;
constexpr size_t kMostMinions = 30;

bool gone(const TBaseObject* actor) { return !actor || actor->boDeath || actor->boGhost; }

// Whoever the statue noticed may wake it: it is awake from then on.
void wake_statue(TBaseObject& statue) {
  // The extra status is cleared before GetCharStatus works out the new one, and both are set
  // before the message tells those around.
  statue.nCharStatusEx = 0;
  statue.nCharStatus = statue.GetCharStatus();
  statue.SendRefMsg(RM_DIGUP, statue.btDirection, statue.nCurrX, statue.nCurrY, 0, "");
  statue.boStoneMode = 0;
}

// The index must be 0 to 3; summon_wave draws it with Random(4).
const ShortString<15>& minion_name(int n) {
  const ShortString<15>* names[] = {&Config.sZuma1, &Config.sZuma2, &Config.sZuma3, &Config.sZuma4};
  return *names[n];
}

}  // namespace

void TScultureMonster::Wake() { wake_statue(*this); }

void TScultureMonster::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this) && think_due(*this, now)) {
    if (boStoneMode) {
      if (PEnvir && first_noticed(*this, kWakeNotice)) {
        Wake();
        std::vector<TBaseObject*> around;
        GetMapBaseObjectsRange(PEnvir, nCurrX, nCurrY, kWakesOthersWithin, &around);
        for (TBaseObject* actor : around) {
          auto* statue = dynamic_cast<TScultureMonster*>(actor);
          // Neighbours are woken by Wake alone, which does not look around in turn, so one wake-up
          // does not spread from statue to statue beyond seven cells.
          if (statue && statue != this && statue->boStoneMode) statue->Wake();
        }
      }
    } else {
      search_on_schedule(*this, now);
    }
  }
  TMonster::Run();
}

void TScultureKingMonster::Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) {
  const int32_t low = LoWord(WAbility.DC);
  btDirection = nDir;
  // The power is passed as a base and a spread: a DC of 10 to 25 gives 10 and 15.
  HitTargetCell(TargeTBaseObject, 0, GetAttackPower(low, HiWord(WAbility.DC) - low));
}

void TScultureKingMonster::summon_wave() {
  if (!UserEngine || !PEnvir) return;
  // A wave is 6 to 11 tries, all at the cell in front of the king. It stops early at 30 living
  // minions, and a failed spawn still uses up a try.
  const int count = Random(kWaveSpread) + kWaveBase;
  int32_t x, y;
  GetFrontPosition(x, y);
  for (int i = 0; i < count && MinionList.size() < kMostMinions; ++i) {
    const std::string name = minion_name(Random(4)).str();
    if (TBaseObject* minion = UserEngine->SpawnMonsterByName(sMapName.view(), x, y, name))
      MinionList.emplace_back(minion);
  }
}

void TScultureKingMonster::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this) && think_due(*this, now)) {
    if (boStoneMode) {
      if (PEnvir && first_noticed(*this, kWakeNotice)) {
        wake_statue(*this);
        if (EventManager) EventManager->AddEvent(new TEvent(PEnvir, nCurrX, nCurrY, ET_DIGOUT2, kRubbleLifetime, true));
      }
    } else if (search_on_schedule(*this, now)) {
      // The stock is measured against the HP share; a king without maximum HP summons nothing.
      const int32_t max_hp = WAbility.MaxHP;
      // With MaxHP 1000 and a full stock of 5, the first wave comes below 1000 HP, the next ones
      // below 800, 600, 400 and 200. The division is done in floating point, so the loss of a
      // single point already counts.
      if (max_hp > 0 && nSummonStock > 0 && nSummonStock > static_cast<double>(kFullStock) * WAbility.HP / max_hp) {
        --nSummonStock;
        summon_wave();
      }
      // Only a return to full HP refills the stock, which allows all five waves again.
      if (WAbility.HP == WAbility.MaxHP) nSummonStock = kFullStock;
    }
    // Dead and vanished minions are dropped on each thought, which makes room under the limit for
    // later waves.
    std::erase_if(MinionList, [](const ActorRef& minion) { return gone(minion.get()); });
  }
  TMonster::Run();
}
