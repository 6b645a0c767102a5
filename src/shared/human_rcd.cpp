#include "shared/human_rcd.h"

#include <cstring>

#include "platform/gbk.h"


namespace {

namespace O = HumanRcdOffset;

// Writes fields at their offsets into a zero-filled record.
class RecordOut {
public:
  explicit RecordOut(std::string& buf) : buf_(buf) {}
  void u8(size_t at, const uint8_t& v) { put(at, &v, 1); }
  void u16(size_t at, const uint16_t& v) { le(at, v, 2); }
  void i16(size_t at, const int16_t& v) { le(at, static_cast<uint16_t>(v), 2); }
  void u32(size_t at, const uint32_t& v) { le(at, v, 4); }
  void i32(size_t at, const int32_t& v) { le(at, static_cast<uint32_t>(v), 4); }
  void f64(size_t at, const double& v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    le(at, bits, 8);
  }
  void raw(size_t at, const uint8_t* p, size_t n) { put(at, p, n); }
  template <size_t N>
  void str(size_t at, const ShortString<N>& s) {
    const std::string_view v = s.view();
    const uint8_t len = static_cast<uint8_t>(v.size());
    put(at, &len, 1);
    put(at + 1, v.data(), v.size());
  }

private:
  void le(size_t at, uint64_t v, size_t n) {
    uint8_t b[8];
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    put(at, b, n);
  }
  void put(size_t at, const void* p, size_t n) {
    if (at > buf_.size() || n > buf_.size() - at) return;  // every offset is a constant inside the record
    std::memcpy(buf_.data() + at, p, n);
  }
  std::string& buf_;
};

// Reads fields from their offsets of a record known to be whole.
class RecordIn {
public:
  explicit RecordIn(std::string_view buf) : buf_(buf) {}
  void u8(size_t at, uint8_t& v) { v = static_cast<uint8_t>(le(at, 1)); }
  void u16(size_t at, uint16_t& v) { v = static_cast<uint16_t>(le(at, 2)); }
  void i16(size_t at, int16_t& v) { v = static_cast<int16_t>(static_cast<uint16_t>(le(at, 2))); }
  void u32(size_t at, uint32_t& v) { v = static_cast<uint32_t>(le(at, 4)); }
  void i32(size_t at, int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(le(at, 4))); }
  void f64(size_t at, double& v) {
    const uint64_t bits = le(at, 8);
    std::memcpy(&v, &bits, sizeof v);
  }
  void raw(size_t at, uint8_t* p, size_t n) {
    if (fits(at, n)) std::memcpy(p, buf_.data() + at, n);
  }
  template <size_t N>
  void str(size_t at, ShortString<N>& s) {
    if (!fits(at, N + 1)) return;
    size_t len = static_cast<uint8_t>(buf_[at]);
    if (len > N) len = N;
    std::string_view text = buf_.substr(at + 1, len);
    // A lead byte whose second half lay beyond the length is half a character.
    size_t whole = 0;
    while (whole < text.size()) {
      const size_t n = gbk_char_len(text, whole);
      if (n == 1 && gbk_lead(static_cast<unsigned char>(text[whole])) && whole + 1 == text.size()) break;
      whole += n;
    }
    s.assign(text.substr(0, whole));
  }

private:
  bool fits(size_t at, size_t n) const { return at <= buf_.size() && n <= buf_.size() - at; }
  uint64_t le(size_t at, size_t n) const {
    if (!fits(at, n)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(buf_[at + i])) << (8 * i);
    return v;
  }
  std::string_view buf_;
};

// The 24-byte item and the 8-byte saved magic, field by field.
template <class Io, class Item>
void visit_item(Io& io, size_t at, Item& it) {
  io.i32(at, it.MakeIndex);
  io.u16(at + 4, it.wStdIdx);
  io.u16(at + 6, it.Dura);
  io.u16(at + 8, it.DuraMax);
  io.raw(at + 10, it.btAddValue, sizeof it.btAddValue);
}

template <class Io, class Magic>
void visit_magic(Io& io, size_t at, Magic& m) {
  io.u16(at, m.wMagIdx);
  io.u8(at + 2, m.btLevel);
  io.u8(at + 3, m.btKey);
  io.i32(at + 4, m.nTranPoint);
}

// The one list of fields and their positions; Io is RecordOut (with a const record) or RecordIn.
template <class Io, class Rcd>
void visit_fields(Io& io, Rcd& r) {
  io.u8(O::HeroMark, r.btHeroMark);
  io.str(O::CharName, r.sCharName);
  io.str(O::MapName, r.sMapName);
  io.i16(O::CurrX, r.nCurrX);
  io.i16(O::CurrY, r.nCurrY);
  io.u8(O::Direction, r.btDirection);
  io.u8(O::Hair, r.btHair);
  io.u8(O::Gender, r.btGender);
  io.u8(O::Job, r.btJob);
  io.i32(O::Gold, r.nGold);
  io.u16(O::Level, r.wLevel);
  io.u16(O::HP, r.wHP);
  io.u16(O::MP, r.wMP);
  io.u16(O::MaxHP, r.wMaxHP);
  io.u16(O::MaxMP, r.wMaxMP);
  io.u32(O::Exp, r.dwExp);
  io.u32(O::MaxExp, r.dwMaxExp);
  io.u16(O::Weight, r.wWeight);
  io.u16(O::MaxWeight, r.wMaxWeight);
  io.u8(O::WearWeight, r.btWearWeight);
  io.u8(O::MaxWearWeight, r.btMaxWearWeight);
  io.u8(O::HandWeight, r.btHandWeight);
  io.u8(O::MaxHandWeight, r.btMaxHandWeight);
  for (int i = 0; i < kRcdStatusTimers; ++i) io.u16(O::StatusTimes + 2 * static_cast<size_t>(i), r.wStatusTimeArr[i]);
  io.str(O::HomeMap, r.sHomeMap);
  io.u16(O::HomeX, r.wHomeX);
  io.u16(O::HomeY, r.wHomeY);
  io.str(O::DearName, r.sDearName);
  io.str(O::MasterName, r.sMasterName);
  io.u8(O::IsMaster, r.boMaster);
  io.u8(O::CreditPoint, r.btCreditPoint);
  io.str(O::StoragePwd, r.sStoragePwd);
  io.u8(O::ReLevel, r.btReLevel);
  for (int i = 0; i < kRcdBonusValues; ++i) io.u16(O::BonusAbil + 2 * static_cast<size_t>(i), r.BonusAbil[i]);
  io.i32(O::BonusPoint, r.nBonusPoint);
  io.i32(O::GameGold, r.nGameGold);
  io.i32(O::GamePoint, r.nGamePoint);
  io.i32(O::PayMentPoint, r.nPayMentPoint);
  io.i32(O::PkPoint, r.nPkPoint);
  io.u8(O::AllowGroup, r.boAllowGroup);
  io.u8(O::LogonCount, r.btLogonCount);
  io.u8(O::AttackMode, r.btAttatckMode);
  io.u8(O::IncHealth, r.btIncHealth);
  io.u8(O::IncSpell, r.btIncSpell);
  io.u8(O::IncHealing, r.btIncHealing);
  io.u8(O::FightZoneDieCount, r.btFightZoneDieCount);
  io.str(O::Account, r.sAccount);
  io.u8(O::ActorValue1, r.btActorValue1);
  io.u8(O::ActorValue2, r.btActorValue2);
  io.u8(O::PlayerValue, r.btPlayerValue);
  io.u16(O::Contribution, r.wContribution);
  io.i32(O::HungerStatus, r.nHungerStatus);
  io.u8(O::AllowGuildReCall, r.boAllowGuildReCall);
  io.u16(O::GroupRcallTime, r.wGroupRcallTime);
  io.f64(O::BodyLuck, r.dBodyLuck);
  io.u8(O::AllowGroupReCall, r.boAllowGroupReCall);
  io.u8(O::Died, r.boDied);
  io.u16(O::GraduateCount, r.wGraduateCount);
  io.u8(O::HasHero, r.boHasHero);
  io.u8(O::HeroMode, r.btHeroMode);
  io.str(O::HeroName, r.sHeroName);
  io.raw(O::QuestFlag, r.QuestFlag, kRcdQuestFlagBytes);
  for (int slot = 0; slot < kRcdWornSlots; ++slot) visit_item(io, HumanRcdWornOffset(slot), r.UseItems[slot]);
  for (int i = 0; i < kRcdBagItems; ++i) visit_item(io, O::BagItems + sizeof(TUserItem) * static_cast<size_t>(i), r.BagItems[i]);
  for (int i = 0; i < kRcdMagics; ++i) visit_magic(io, O::Magics + kSavedMagicSize * static_cast<size_t>(i), r.Magics[i]);
  for (int i = 0; i < kRcdStorageItems; ++i)
    visit_item(io, O::StorageItems + sizeof(TUserItem) * static_cast<size_t>(i), r.StorageItems[i]);
}

}  // namespace

std::string EncodeHumanRcd(const THumanRcd& rcd) {
  std::string out(kHumanRcdSize, '\0');
  RecordOut io(out);
  visit_fields(io, rcd);
  return out;
}

bool DecodeHumanRcd(std::string_view bytes, THumanRcd& out) {
  if (bytes.size() != kHumanRcdSize) return false;
  THumanRcd rcd;
  RecordIn io(bytes);
  visit_fields(io, rcd);
  out = rcd;
  return true;
}
