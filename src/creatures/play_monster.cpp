#include "creatures/play_monster.h"

#include "platform/clock.h"
#include "platform/random.h"

namespace {

constexpr int kAIStepTime = 300;
constexpr int kRestAfterSteps = 10;

bool knows(const TBaseObject& m, int id) {
  for (int i = 0; i < m.MagicList.Count(); ++i)
    if (m.MagicList[i] && m.MagicList[i]->wMagIdx == id) return true;
  return false;
}

int16_t id_if_known(const TBaseObject& m, int id) { return knows(m, id) ? static_cast<int16_t>(id) : 0; }

}  // namespace

TPlayMonster::TPlayMonster() {
  const int64_t now = GetTickCount();
  btRaceServer = RC_PLAYMOSTER;
  nViewRange = 10;
  nRunTime = 250;
  nActorKind = kSlaveKindCopy;
  dwWalkIntervalTime = Random(4) * 500 + 1000;
  dwHitTick = now - Random(3000);
  dwThinkTick = now - Random(3000);
  nWalkSpeed = kAIStepTime;
  nThinkCount = kRestAfterSteps;
  dwRestTime = 0;
}

void TPlayMonster::InitSetup() {
  wMag11 = id_if_known(*this, 11);
  wMag24 = id_if_known(*this, 24);
  wMag33 = id_if_known(*this, 33);
  wMag47 = id_if_known(*this, 47);
  wMag31 = id_if_known(*this, 31);
  wMag6 = id_if_known(*this, 6);
  wMag13 = id_if_known(*this, 13);
  wMag15 = id_if_known(*this, 15);
  wMag29 = id_if_known(*this, 29);
  wMag38 = id_if_known(*this, 38);
  wMag26 = id_if_known(*this, 26);
  wMag12 = id_if_known(*this, 12);
  wMag25 = id_if_known(*this, 25);
  if (btJob == 1 && !wMag11 && !wMag24 && !wMag33 && !wMag47) boMagicReady = 0;
  if (btJob == 2 && !wMag6 && !wMag13 && !wMag38) boMagicReady = 0;
}

bool TPlayMonster::SetUseItem(const TUserItem& UserItem, int nSlot) {
  if (nSlot < 0 || nSlot >= kUseItemCount) return false;
  UseItems[nSlot] = UserItem;
  return true;
}
