// The status word, body luck, the shown name and the quest flags: the small state operations the
// placement and the turn share.
#include <algorithm>

#include "actors/base_object.h"
#include "platform/rounding.h"

namespace {

constexpr double kBodyLuckBound = 25000;
constexpr double kBodyLuckPerLevel = 5000;
constexpr int32_t kMinBodyLuckLevel = -10;
constexpr int32_t kMaxBodyLuckLevel = 5;
constexpr uint32_t kStatusExMask = 0xFFFFF;
constexpr int kQuestFlagCount = 1024;

}  // namespace

int32_t TBaseObject::GetCharStatus() const {
  uint32_t status = 0;
  for (int i = 0; i < kStatusCount; ++i)
    if (wStatusTimeArr[i] != 0) status |= 0x80000000u >> i;
  return static_cast<int32_t>(status | (static_cast<uint32_t>(nCharStatusEx) & kStatusExMask));
}

void TBaseObject::AddBodyLuck(double dLuck) {
  // The bound is tested before adding, so the last addition may pass it.
  if ((dLuck > 0 && duBodyLuck < kBodyLuckBound) || (dLuck < 0 && duBodyLuck > -kBodyLuckBound)) duBodyLuck += dLuck;
  const int64_t level = Trunc(duBodyLuck / kBodyLuckPerLevel);
  nBodyLuckLevel = static_cast<int32_t>(std::clamp<int64_t>(level, kMinBodyLuckLevel, kMaxBodyLuckLevel));
}

void TBaseObject::RefShowName() { SendRefMsg(RM_USERNAME, 0, 0, 0, 0, GetShowName()); }

int32_t TBaseObject::GetQuestFlagStatus(int nFlag) const {
  if (nFlag < 1 || nFlag > kQuestFlagCount) return 0;
  const int bit = nFlag - 1;
  return (QuestFlag[bit / 8] & (0x80 >> (bit % 8))) != 0 ? 1 : 0;
}
