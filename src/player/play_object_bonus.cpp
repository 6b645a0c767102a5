// Bonus points: the dialog's data (the points still to distribute, the job's ratio table, the
// points already distributed and the job's step table), the client's adjustment, and the
// abilities the distributed points buy on every rebuild of the working abilities.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/binary.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/items.h"

namespace {

constexpr int kAdjustRecordSize = 2 * kBonusAbilCount;  // ten int16, in the order of BonusAbil
// A distributed entry stays within what the client's int16 shows.
constexpr int32_t kBonusEntryMax = 32767;
constexpr int64_t kWordMax = 65535;

enum : int { kDC, kMC, kSC, kAC, kMAC, kHP, kMP };

// The job's ratio and step tables; false for a job without tables.
bool job_tables(uint8_t job, const TNakedAbility*& ratio, const TNakedAbility*& step) {
  switch (job) {
    case 0: ratio = &Config.BonusAbilofWarr, step = &Config.NakedAbilofWarr; return true;
    case 1: ratio = &Config.BonusAbilofWizard, step = &Config.NakedAbilofWizard; return true;
    case 2: ratio = &Config.BonusAbilofTaos, step = &Config.NakedAbilofTaos; return true;
    default: return false;
  }
}

std::string coded_table(const uint16_t (&values)[kBonusAbilCount]) {
  std::string raw;
  ByteWriter w(raw);
  for (const uint16_t v : values) w.u16(v);
  return EncodeBuffer(raw.data(), static_cast<int>(raw.size()));
}

std::string coded_table(const TNakedAbility& a) {
  const uint16_t values[kBonusAbilCount] = {a.DC, a.MC, a.SC, a.AC, a.MAC, a.HP, a.MP, a.Hit, a.Speed, a.X2};
  return coded_table(values);
}

// Points turned into steps; a ratio of 0 in the settings turns none.
uint32_t steps(uint16_t points, uint16_t ratio) { return ratio == 0 ? 0 : points / ratio; }

// The steps of one ability pair split between its minimum and its maximum by the low byte of
// the step-table entry: the maximum takes a step while the minimum's counter, one ahead, is not
// behind the maximum's, else the minimum takes it. The pair with the steps added, each half
// within its word.
int32_t with_split_steps(int32_t pair, uint32_t count, uint16_t step_entry) {
  auto b = static_cast<uint8_t>(step_entry & 0xFF);
  uint8_t e = 0;
  int64_t lo = 0, hi = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (int{b} + 1 >= int{e}) {
      ++hi;
      ++e;
    } else {
      ++lo;
      ++b;
    }
  }
  const int64_t new_lo = std::min<int64_t>(kWordMax, LoWord(pair) + lo);
  const int64_t new_hi = std::min<int64_t>(kWordMax, HiWord(pair) + hi);
  return MakeLong(static_cast<uint16_t>(new_lo), static_cast<uint16_t>(new_hi));
}

uint16_t add_capped(uint16_t value, uint32_t amount) {
  return static_cast<uint16_t>(std::min<int64_t>(kWordMax, int64_t{value} + amount));
}

}  // namespace

void TPlayObject::SendAdjustBonus() {
  const TNakedAbility* ratio = nullptr;
  const TNakedAbility* step = nullptr;
  std::string body;
  if (job_tables(btJob, ratio, step))
    body = coded_table(*ratio) + "/" + coded_table(BonusAbil) + "/" + coded_table(*step);
  DefMsg = MakeDefMsg(SM_ADJUST_BONUS, nBonusPoint, 0, 0, 0);
  SendSocket(&DefMsg, body);
}

void TPlayObject::ClientAdjustBonus(int32_t nRemaining, std::string_view sCoded) {
  uint8_t record[kAdjustRecordSize] = {};
  DecodeBufferLocked(sCoded, record, kAdjustRecordSize);
  ByteReader r(record, sizeof record);
  int16_t added[kBonusAbilCount];
  int64_t sum = 0;
  for (int16_t& v : added) {
    v = r.i16();
    sum += v;
  }
  const auto refuse = [this] { SysMsg("非法数据调整！！！"_gbk, mcRed, mtHint); };
  if (sum + nRemaining != nBonusPoint || nBonusPoint <= 0 || nRemaining < 0 || nRemaining > nBonusPoint) {
    refuse();
    return;
  }
  if (sum == 0) return;
  // Points move between abilities, but no entry may be taken below nothing or past what the
  // client shows; such an adjustment is refused whole.
  for (int i = 0; i < kBonusAbilCount; ++i) {
    const int32_t after = int32_t{BonusAbil[i]} + added[i];
    if (added[i] != 0 && (after < 0 || after > kBonusEntryMax)) {
      refuse();
      return;
    }
  }
  nBonusPoint = nRemaining;
  for (int i = 0; i < kBonusAbilCount; ++i) BonusAbil[i] = static_cast<uint16_t>(BonusAbil[i] + added[i]);
  RecalcAndSendAbilities();
}

void TPlayObject::RecalcBonusAbility() {
  const TNakedAbility* ratio = nullptr;
  const TNakedAbility* step = nullptr;
  if (!job_tables(btJob, ratio, step)) return;
  const TNakedAbility& t = *ratio;
  const TNakedAbility& n = *step;
  WAbility.DC = with_split_steps(WAbility.DC, steps(BonusAbil[kDC], t.DC), n.DC);
  WAbility.MC = with_split_steps(WAbility.MC, steps(BonusAbil[kMC], t.MC), n.MC);
  WAbility.SC = with_split_steps(WAbility.SC, steps(BonusAbil[kSC], t.SC), n.SC);
  WAbility.AC = with_split_steps(WAbility.AC, steps(BonusAbil[kAC], t.AC), n.AC);
  WAbility.MAC = with_split_steps(WAbility.MAC, steps(BonusAbil[kMAC], t.MAC), n.MAC);
  // (The ability record is packed: its fields are read and written by value.) Hit and speed
  // come from the actor's own rebuild.
  WAbility.MaxHP = add_capped(WAbility.MaxHP, steps(BonusAbil[kHP], t.HP));
  WAbility.MaxMP = add_capped(WAbility.MaxMP, steps(BonusAbil[kMP], t.MP));
}

void TPlayObject::RecalcAbility() {
  TAnimalObject::RecalcAbility();
  RecalcBonusAbility();
}
