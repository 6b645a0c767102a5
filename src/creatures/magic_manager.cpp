/*
 * Runs a cast from its checks to the caster's training. DoSpell tests the cast and announces it,
 * dispatch finds the magic's table row or the plug-in slot and runs it, and DoSpell then sends the
 * effect and trains the caster. Two answers travel separately: boSpellFail means the cast was
 * refused, while a routine's false only means that nothing is learned, so the effect still goes
 * out. The power helpers turn a magic's numbers and training level into rolls for the row
 * builders, and the amulet helpers check and spend the worn charm around a routine.
 */
#include "creatures/magic_manager.h"

#include <algorithm>
#include <cstdlib>

#include "actors/base_object.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/items.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

TMagicManager* MagicManager = nullptr;

namespace {

constexpr int32_t kTopTrainingLevel = 3;
constexpr int64_t kTrainingNoticeDelay = 1000;
constexpr int kFirstAmuletSlot = 5;
constexpr int kSecondAmuletSlot = 9;
constexpr uint8_t kAmuletStdMode = 25;
constexpr uint8_t kAmuletKindCharm = 1;   // the paper charm: shape 5
constexpr uint8_t kAmuletKindPoison = 2;  // the poison powders: shape 2 or less
constexpr int32_t kUsesPerDurability = 100;
constexpr uint16_t kLastBuiltInId = 99;   // ids from 100 on belong to the plug-ins
// Rows 54 and 57 work on a dead target, so DoSpell must not clear it for them.
constexpr uint16_t kKeepsDeadTarget[] = {54, 57};
constexpr uint16_t kOldClientLastId = 40;
constexpr uint16_t kPerTargetEffectId = 60;  // sends its effect per target itself

// The row of a learned magic that lost its table row reads as an empty magic.
const TMagic& info_of(const TUserMagic& UserMagic) {
  static const TMagic none;
  return UserMagic.MagicInfo ? *UserMagic.MagicInfo : none;
}

bool keeps_dead_target(uint16_t id) {
  return id > kLastBuiltInId || std::find(std::begin(kKeepsDeadTarget), std::end(kKeepsDeadTarget), id) !=
                                    std::end(kKeepsDeadTarget);
}

// A player whose client told neither its version nor its number is an old one, which knows no
// magic above 40.
bool old_client_refuses(TBaseObject* Caster, uint16_t id) {
  if (Caster->btRaceServer != RC_PLAYOBJECT || id <= kOldClientLastId) return false;
  const auto* player = dynamic_cast<const TPlayObject*>(Caster);
  return player && player->nSoftVersionDateEx == 0 && player->dwClientTick == 0;
}

// The uses left are rounded, not cut off: a Dura of 460 gives 4.6, rounded to 5, and so passes for
// five uses. UseAmulet copes with the shortfall by emptying the slot.
bool qualifies(const TUserItem& item, int32_t nCount, int nKind) {
  if (item.wStdIdx == 0) return false;
  const TStdItem* std = find_std_item(item.wStdIdx);
  if (!std || std->StdMode != kAmuletStdMode) return false;
  if (nKind == kAmuletKindCharm) {
    if (std->Shape != 5) return false;
  } else if (nKind == kAmuletKindPoison) {
    if (std->Shape > 2) return false;
  } else {
    return false;
  }
  return Round(static_cast<double>(item.Dura) / kUsesPerDurability) >= nCount;
}

// The training of a cast that did something: points, then a level or the points told.
void train(TBaseObject& Caster, TUserMagic& UserMagic) {
  const TMagic& magic = info_of(UserMagic);
  // The level test comes first because it also keeps btLevel within the entries of NeedL that are
  // read, 0 to 2.
  if (UserMagic.btLevel >= kTopTrainingLevel || Caster.Ability.Level < magic.NeedL[UserMagic.btLevel]) return;
  Caster.TrainSkillPoint(&UserMagic, Random(3) + 1);
  // A level gained ends the training here, so the points message goes out only when the level
  // stayed the same.
  if (Caster.CheckMagicLevelUp(&UserMagic)) return;
  if (Caster.btRaceServer == RC_PLAYOBJECT) {
    Caster.SendDelayMsg(&Caster, RM_MAGIC_LVEXP, 0, UserMagic.wMagIdx, UserMagic.btLevel, UserMagic.nTranPoint, "",
                        kTrainingNoticeDelay);
  } else if (Caster.btRaceServer == RC_HEROOBJECT) {
    // The hero's progress is told to its master, with the hero as the sender; without a master
    // nobody is told.
    if (TBaseObject* master = Caster.Master.get())
      master->SendDelayMsg(&Caster, RM_HEROMAGIC_LVEXP, 0, UserMagic.wMagIdx, UserMagic.btLevel, UserMagic.nTranPoint,
                           "", kTrainingNoticeDelay);
  }
}

}  // namespace

TMagicManager::TMagicManager() {
  // The rows are registered before the manager is installed, so a caster that reaches it through
  // the engine finds a filled table.
  RegisterBuiltInSpells(*this);
  SetSpellEngine(this);
}

TMagicManager::~TMagicManager() {
  // The engine is cleared only if it is still this manager; one installed later stays in place.
  if (SpellEngine() == this) SetSpellEngine(nullptr);
}

bool TMagicManager::CastsThroughDoSpell(const TUserMagic& UserMagic) { return !IsWarrSkill(UserMagic.wMagIdx); }

void TMagicManager::RegisterSpell(uint16_t wMagId, const TSpellRow& Row) {
  // The table is indexed by id and grows to fit: registering id 57 in an empty table makes 58
  // entries, of which 0 to 56 stay without a row. Growing may move the rows, which invalidates
  // pointers that FindSpell gave out earlier.
  if (rows_.size() <= wMagId) rows_.resize(size_t{wMagId} + 1);
  rows_[wMagId] = Row;
}

const TSpellRow* TMagicManager::FindSpell(uint16_t wMagId) const {
  if (wMagId >= rows_.size() || !rows_[wMagId]) return nullptr;
  return &*rows_[wMagId];
}

bool TMagicManager::DoSpell(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                            TBaseObject* Target) {
  if (!Caster || !UserMagic) return false;
  const uint16_t id = UserMagic->wMagIdx;
  if (IsWarrSkill(id)) return false;
  // The reach is tested on each axis, so the allowed area is a square: with a reach of 10, a point
  // 10 cells off on both axes passes and one 11 off on either fails. The 64-bit differences cannot
  // overflow on extreme coordinates.
  const int64_t reach = Config.nMagicAttackRage;
  if (std::abs(int64_t{Caster->nCurrX} - nTargetX) > reach || std::abs(int64_t{Caster->nCurrY} - nTargetY) > reach)
    return false;
  const TMagic& magic = info_of(*UserMagic);
  // This goes out before dispatch, so viewers see the start of a cast even if it is then refused
  // for want of a charm or a routine.
  Caster->SendRefMsg(RM_SPELL, magic.Effect, nTargetX, nTargetY, id, "");
  if (Target && Target->boDeath && !keeps_dead_target(id)) Target = nullptr;
  TSpellCast cast{.Manager = this,
                  .Caster = Caster,
                  .UserMagic = UserMagic,
                  .nTargetX = nTargetX,
                  .nTargetY = nTargetY,
                  .Target = Target};
  if (old_client_refuses(Caster, id)) return false;
  const bool result = dispatch(cast);
  if (cast.boSpellFail) return false;
  // The point and target are read from the cast, not from the parameters, because the routine may
  // have moved the point or dropped the target.
  if (cast.boSendEffect && id != kPerTargetEffectId)
    SendSpellEffect(Caster, *UserMagic, cast.nTargetX, cast.nTargetY, cast.Target);
  if (result) train(*Caster, *UserMagic);
  return true;
}

bool TMagicManager::dispatch(TSpellCast& Cast) {
  const TSpellRow* row = FindSpell(Cast.UserMagic->wMagIdx);
  // Only an id without any row reaches the plug-in; a reserved row, whose Routine is null, is
  // refused below instead.
  if (!row && DoSpellHook) {
    uint8_t fail = Cast.boSpellFail ? 1 : 0, effect = Cast.boSendEffect ? 1 : 0;
    const auto result = CallPlugIn("DoSpell", DoSpellHook, this, Cast.Caster, Cast.UserMagic, Cast.nTargetX,
                                   Cast.nTargetY, Cast.Target, &fail, &effect);
    // A cast whose call failed is refused, as one no routine takes.
    if (!result) {
      Cast.boSpellFail = true;
      return false;
    }
    Cast.boSpellFail = fail != 0;
    Cast.boSendEffect = effect != 0;
    return *result != 0;
  }
  // No routine takes the id (none at all, or one not built yet): the cast is refused.
  if (!row || !row->Routine) {
    Cast.boSpellFail = true;
    return false;
  }
  if (row->Amulet != TAmuletMode::None) {
    const int32_t uses = row->Amulet == TAmuletMode::OneUse ? 1 : 5;
    int slot = 0;
    // The failure is set first so that a missing charm leaves as a refusal; it is lifted again
    // once the routine has run, whatever the routine answered.
    Cast.boSpellFail = true;
    if (!CheckAmulet(Cast.Caster, uses, kAmuletKindCharm, slot)) return false;
    // The charm is paid before the routine runs, so a routine that finds nothing to do still costs
    // its uses.
    UseAmulet(Cast.Caster, uses, kAmuletKindCharm, slot);
  }
  // The routine works on its own copy; what it may change by reference is taken back.
  TSpellCast work = Cast;
  if (row->Args) row->Args(work);
  const bool result = row->Routine(work);
  // Only what the row names in Refs comes back. Any other change a routine makes to its copy,
  // boSpellFail included, is dropped. The row is read again here, so a routine must not register
  // spells that could make the table grow.
  if (row->Refs & kRefPoint) {
    Cast.nTargetX = work.nTargetX;
    Cast.nTargetY = work.nTargetY;
  }
  if (row->Refs & kRefTarget) Cast.Target = work.Target;
  if (row->Refs & kRefSendEffect) Cast.boSendEffect = work.boSendEffect;
  if (row->Amulet != TAmuletMode::None) {
    Cast.boSpellFail = false;
    if (row->Amulet == TAmuletMode::OneUse) RemoveSpentAmulet(Cast.Caster);
  }
  return result;
}

void TMagicManager::SendSpellEffect(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t nX, int32_t nY,
                                    const TBaseObject* Target) {
  const TMagic& magic = info_of(UserMagic);
  // The effect type sits in the low bits and the effect number from bit 8 up: type 1 with effect 4
  // gives 1025.
  const int32_t effect = magic.EffectType | (magic.Effect << 8);
  Caster->SendRefMsg(RM_MAGICFIRE, 0, effect, MakeLong(static_cast<uint16_t>(nX), static_cast<uint16_t>(nY)),
                     ActorParam(Target), "");
}

int32_t TMagicManager::MPow(const TUserMagic& UserMagic) {
  const TMagic& magic = info_of(UserMagic);
  return magic.Power + Random(magic.MaxPower - magic.Power);
}

int32_t TMagicManager::GetPower(int32_t nPower, const TUserMagic& UserMagic) {
  const TMagic& magic = info_of(UserMagic);
  // Each training level adds an equal share: a power of 40 with a LevelCount of 3 gives 10 at
  // level 0, 20 at level 1 and 40 at level 3. The + 1 also keeps the divisor from being zero for
  // an empty magic.
  const double scaled = static_cast<double>(nPower) / (magic.LevelCount + 1) * (UserMagic.btLevel + 1);
  const int64_t power = Round(scaled) + magic.DefPower + Random(magic.DefMaxPower - magic.DefPower);
  return static_cast<int32_t>(std::clamp<int64_t>(power, INT32_MIN, INT32_MAX));
}

int32_t TMagicManager::GetPower13(int32_t nPower, const TUserMagic& UserMagic) {
  const TMagic& magic = info_of(UserMagic);
  const double third = nPower / 3.0;
  // With a power of 60 and a LevelCount of 3, level 0 gives 20 + 40 / 4 = 30, where GetPower would
  // give 15; level 3 gives the full 60 in both.
  const double power = third + (nPower - third) / (magic.LevelCount + 1) * (UserMagic.btLevel + 1) + magic.DefPower +
                       Random(magic.DefMaxPower - magic.DefPower);
  return static_cast<int32_t>(std::clamp<int64_t>(Round(power), INT32_MIN, INT32_MAX));
}

uint16_t TMagicManager::GetRPow(int32_t nPair) {
  const uint16_t low = LoWord(nPair), high = HiWord(nPair);
  // An equal or reversed pair answers its low word, so Random is never asked for an empty range. A
  // pair of 5 and 9 gives 5 + Random(5).
  if (low >= high) return low;
  return static_cast<uint16_t>(low + Random(high - low + 1));
}

int32_t TMagicManager::RollPower(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t nPair) {
  const int32_t low = LoWord(nPair), high = HiWord(nPair);
  const int32_t base = GetPower(MPow(UserMagic), UserMagic);
  // The ability's minimum joins the base and its width becomes the spread: a base of 20 with a
  // pair of 5 and 9 asks for GetAttackPower(25, 5).
  return Caster->GetAttackPower(base + low, high - low + 1);
}

bool TMagicManager::CheckAmulet(TBaseObject* Actor, int32_t nCount, int nKind, int& nSlot) {
  nSlot = 0;
  if (!Actor) return false;
  for (const int slot : {kFirstAmuletSlot, kSecondAmuletSlot}) {
    if (qualifies(Actor->UseItems[slot], nCount, nKind)) {
      nSlot = slot;
      return true;
    }
  }
  return false;
}

void TMagicManager::UseAmulet(TBaseObject* Actor, int32_t nCount, int /*nKind*/, int nSlot) {
  if (!Actor || nSlot < 0 || nSlot >= kUseItemCount) return;
  TUserItem& item = Actor->UseItems[nSlot];
  const int64_t uses = int64_t{nCount} * kUsesPerDurability;
  // A Dura equal to the uses counts as used up: 100 less one use empties the slot instead of
  // leaving an item at 0.
  if (item.Dura > uses) {
    item.Dura = static_cast<uint16_t>(item.Dura - uses);
    Actor->SendMsg(Actor, RM_DURACHANGE, static_cast<uint16_t>(nSlot), item.Dura, item.DuraMax, 0, "");
    return;
  }
  item.Dura = 0;
  // The client is told before the slot is cleared, while the item still holds its data.
  if (Actor->btRaceServer == RC_PLAYOBJECT) Actor->SendDelItem(&item);
  item = TUserItem{};
}

void TMagicManager::RemoveSpentAmulet(TBaseObject* Actor) {
  TUserItem& item = Actor->UseItems[kFirstAmuletSlot];
  // Only an amulet is spent: another item worn there (a bracelet) stays whatever its wear.
  const TStdItem* std = item.wStdIdx ? find_std_item(item.wStdIdx) : nullptr;
  // This catches the remainder UseAmulet leaves: a Dura of 150 less one use is 50, which is under
  // 100, so the charm goes.
  if (!std || std->StdMode != kAmuletStdMode || item.Dura >= kUsesPerDurability) return;
  item.Dura = 0;
  Actor->SendDelItem(&item);
  item = TUserItem{};
}
