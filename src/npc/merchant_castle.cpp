#include "npc/merchant_castle.h"

namespace {
TMerchantCastles g_no_taxes;
TMerchantCastles* g_castles = &g_no_taxes;
}  // namespace

void SetMerchantCastles(TMerchantCastles* Castles) { g_castles = Castles ? Castles : &g_no_taxes; }
TMerchantCastles& MerchantCastles() { return *g_castles; }
