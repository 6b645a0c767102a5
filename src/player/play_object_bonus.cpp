// The bonus dialog's data: the points still to distribute, the job's ratio table, the points
// already distributed and the job's step table.
#include <string>

#include "platform/binary.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"

namespace {

std::string coded_table(const uint16_t (&values)[10]) {
  std::string raw;
  ByteWriter w(raw);
  for (const uint16_t v : values) w.u16(v);
  return EncodeBuffer(raw.data(), static_cast<int>(raw.size()));
}

std::string coded_table(const TNakedAbility& a) {
  const uint16_t values[10] = {a.DC, a.MC, a.SC, a.AC, a.MAC, a.HP, a.MP, a.Hit, a.Speed, a.X2};
  return coded_table(values);
}

}  // namespace

void TPlayObject::SendAdjustBonus() {
  const TNakedAbility* ratio = nullptr;
  const TNakedAbility* step = nullptr;
  switch (btJob) {
    case 0: ratio = &Config.BonusAbilofWarr, step = &Config.NakedAbilofWarr; break;
    case 1: ratio = &Config.BonusAbilofWizard, step = &Config.NakedAbilofWizard; break;
    case 2: ratio = &Config.BonusAbilofTaos, step = &Config.NakedAbilofTaos; break;
    default: break;
  }
  std::string body;
  if (ratio) body = coded_table(*ratio) + "/" + coded_table(BonusAbil) + "/" + coded_table(*step);
  DefMsg = MakeDefMsg(SM_ADJUST_BONUS, nBonusPoint, 0, 0, 0);
  SendSocket(&DefMsg, body);
}
