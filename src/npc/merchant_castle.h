#pragma once
// What a merchant asks of the castles beyond the guild port: the tax its own castle takes on its
// income, and the tax every castle takes when all merchants pay (CastleGetAllNpcTax). The
// default answer is the castle manager's (none while there is no castle manager); tests install
// their own.
#include <cstdint>

class TUserCastle;

class TMerchantCastles {
public:
  virtual ~TMerchantCastles() = default;
  // The castle's tax on the amount, within its daily and total limits.
  virtual void AddTaxGold(const TUserCastle& Castle, int32_t nGold);
  // Every castle's tax on the amount.
  virtual void IncRateGold(int32_t nGold);
};

// The installed answer; nullptr puts the default back.
void SetMerchantCastles(TMerchantCastles* Castles);
TMerchantCastles& MerchantCastles();
