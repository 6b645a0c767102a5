// Slaves made beside their master: an ordinary monster or a player-like copy, each kind within its
// own limit, and the binding that every way of making a slave (or a hero) ends with; the slave
// restore a master waits for, and the free cell near a point that a slave or a recall takes.
#include "actors/base_object.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"

namespace {

constexpr int64_t kMsPerSecond = 1000;

// A slave made by spawn on the cell in front of the master, unless nMaxCount slaves of the kind
// serve it already or there is no world to make it.
template <typename Spawn>
TBaseObject* spawn_in_front(const TBaseObject& master, int32_t nKind, int32_t nMaxCount, Spawn&& spawn) {
  if (master.CountSlavesOfKind(nKind) >= nMaxCount) return nullptr;
  WorldPort* world = world_port();
  if (!world) return nullptr;
  int32_t x, y;
  master.GetFrontPosition(x, y);
  return spawn(*world, x, y);
}

}  // namespace

int TBaseObject::CountSlavesOfKind(int32_t nKind) const {
  int count = 0;
  for (const ActorRef& ref : SlaveList) {
    const TBaseObject* slave = ref.get();
    if (slave && slave->nActorKind == nKind) ++count;
  }
  return count;
}

void TBaseObject::BindToMaster(TBaseObject* NewMaster, int32_t nServiceSeconds, uint8_t btMakeLevel,
                               uint8_t btExpLevel) {
  Master = NewMaster;
  dwMasterRoyaltyTick = GetTickCount() + int64_t{nServiceSeconds} * kMsPerSecond;
  btSlaveMakeLevel = btMakeLevel;
  btSlaveExpLevel = btExpLevel;
  RecalcAbility();
  if (WAbility.HP < WAbility.MaxHP) WAbility.HP = static_cast<uint16_t>(WAbility.HP + (WAbility.MaxHP - WAbility.HP) / 2);
  RefNameColor();
}

TBaseObject* TBaseObject::MakeSlave(std::string_view sMonName, uint8_t btMakeLevel, uint8_t btExpLevel,
                                    int32_t nMaxCount, int32_t nServiceSeconds) {
  TBaseObject* slave = spawn_in_front(*this, kSlaveKindMonster, nMaxCount, [&](WorldPort& world, int32_t x, int32_t y) {
    return world.SpawnMonsterByName(PEnvir, x, y, sMonName);
  });
  if (!slave) return nullptr;
  slave->BindToMaster(this, nServiceSeconds, btMakeLevel, btExpLevel);
  SlaveList.push_back(slave);
  return slave;
}

TBaseObject* TBaseObject::MakePlayMonsterSlave(TBaseObject* Model, std::string_view sName, int32_t nMaxCount,
                                               int32_t nServiceSeconds) {
  TBaseObject* slave = spawn_in_front(*this, kSlaveKindCopy, nMaxCount, [&](WorldPort& world, int32_t x, int32_t y) {
    return world.SpawnPlayMonster(Model, PEnvir, x, y, sName);
  });
  if (!slave) return nullptr;
  // Nothing of the copy reads these two levels; they are kept as the low bytes they were.
  slave->BindToMaster(this, nServiceSeconds, static_cast<uint8_t>(Ability.Level & 0xFF),
                      static_cast<uint8_t>(Ability.MaxExp & 0xFF));
  SlaveList.push_back(slave);
  return slave;
}

bool TBaseObject::HasPendingSlaveRestore() const {
  ScopedLock guard(ProcessMsgLock);
  return MsgList.count_if([](const TQueuedMessage& m) { return m.wIdent == RM_SLAVERESTORE && !m.boFromClient; }) > 0;
}

bool TBaseObject::GetRecallXY(int32_t nX, int32_t nY, int32_t nRings, int32_t& nOutX, int32_t& nOutY) const {
  nOutX = nX;
  nOutY = nY;
  if (!PEnvir) return false;
  // A cell off the map or a wall would move nobody: only cells that can be stood on count.
  const auto free = [&](int32_t x, int32_t y) { return PEnvir->CellIsWalkable(x, y, true) && !PEnvir->ActorAt(x, y, true); };
  if (free(nX, nY)) return true;
  for (int32_t ring = 1; ring <= nRings; ++ring)
    for (int32_t y = nY - ring; y <= nY + ring; ++y)
      for (int32_t x = nX - ring; x <= nX + ring; ++x)
        if (free(x, y)) {
          nOutX = x;
          nOutY = y;
          return true;
        }
  return false;
}
