// The training dummy: it says how hard each hit on it was and the average so far, never
// weakens, and 3 s after the last hit sums the round up and starts counting again.
#include <string>

#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "platform/gbk.h"

namespace {
constexpr int64_t kRoundEnd = 3000;
}  // namespace

bool TTrainer::Operate(TProcessMessage& ProcessMsg) {
  const bool struck = !ProcessMsg.boFromClient && ProcessMsg.Sender == Ident() &&
                      (ProcessMsg.wIdent == RM_STRUCK || ProcessMsg.wIdent == RM_MAGSTRUCK);
  if (!struck) return false;
  nTotalDamage += ProcessMsg.wParam;
  dwLastHitTick = GetTickCount();
  ++nHitCount;
  ProcessSayMsg("破坏力为 "_gbk + std::to_string(ProcessMsg.wParam) + ",平均值为 "_gbk +
                std::to_string(nTotalDamage / nHitCount));
  if (ProcessMsg.wIdent == RM_MAGSTRUCK) return TNormNpc::Operate(ProcessMsg);
  return false;
}

void TTrainer::Run() {
  WAbility.HP = WAbility.MaxHP;
  if (nHitCount > 0 && GetTickCount() - dwLastHitTick > kRoundEnd) {
    ProcessSayMsg("总破坏力为  "_gbk + std::to_string(nTotalDamage) + ",平均值为 "_gbk +
                  std::to_string(nTotalDamage / nHitCount));
    nTotalDamage = 0;
    nHitCount = 0;
  }
  TNormNpc::Run();
}
