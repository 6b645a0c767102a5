#include "creatures/hero_object.h"

#include "actors/actor_messages.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/human_rcd.h"

namespace {

constexpr uint8_t kHeroNameColor = 6;
constexpr int kRestAfterSteps = 10;
constexpr uint16_t RM_HEROBAGSIZE = 20004;

}  // namespace

THeroObject::THeroObject() {
  const int64_t now = GetTickCount();
  btRaceServer = RC_HEROOBJECT;
  nViewRange = 12;
  btNameColor = kHeroNameColor;
  boUnseen = 1;  // until its login ran
  nRunTime = 250;
  dwWalkIntervalTime = Random(4) * 500 + 1000;
  dwHitTick = now - Random(3000);
  dwThinkTick = now - Random(3000);
  nThinkCount = kRestAfterSteps;
  nActorKind = kSlaveKindHero;
  nWalkSpeed = SecondEdition() ? 1500 : 300;
  dwRestTime = SecondEdition() ? 1 : 0;
  btStepDir = btDirection;
}

void THeroObject::TakeHeroRecord(const THumanRcd& HumanRcd) {
  btHeroMode = HumanRcd.btHeroMode;
  btCreditPoint = HumanRcd.btCreditPoint;
  btRebornLevel = HumanRcd.btReLevel;
}

void THeroObject::RecalcBagSize() {
  static constexpr int kSizes[4] = {20, 30, 35, 40};
  int size = nBagSize;
  for (int i = 3; i >= 0; --i) {
    if (Ability.Level >= Config.BagItemCount[i]) {
      size = kSizes[i];
      break;
    }
  }
  if (size == nBagSize) return;
  nBagSize = size;
  if (TBaseObject* master = Master.get()) master->SendMsg(master, RM_HEROBAGSIZE, 0, nBagSize, 0, 0, "");
}
