#include "npc/merchant_castle.h"

#include "guilds/castle_manager.h"
#include "guilds/user_castle.h"

namespace {
TMerchantCastles g_castle_manager;
TMerchantCastles* g_castles = &g_castle_manager;
}  // namespace

// The castles' treasuries change under the castle manager's lock, as its own turn changes them.
void TMerchantCastles::AddTaxGold(const TUserCastle& Castle, int32_t nGold) {
  if (!CastleManager) return;
  CastleManager->Lock();
  const_cast<TUserCastle&>(Castle).AddTaxGold(nGold);
  CastleManager->UnLock();
}

void TMerchantCastles::IncRateGold(int32_t nGold) {
  if (CastleManager) CastleManager->IncRateGold(nGold);
}

void SetMerchantCastles(TMerchantCastles* Castles) { g_castles = Castles ? Castles : &g_castle_manager; }
TMerchantCastles& MerchantCastles() { return *g_castles; }
