#pragma once
// What the master's orders ask of its hero (the requests 5000 to 5058): its mode, guard point and
// locked target, its bag, the items it uses, drops and charges, and the joint magic. The hero
// class, above the player, answers them itself; the player finds it through its hero reference.
#include <cstdint>
#include <string_view>

class TBaseObject;
struct TStdItem;
struct TUserItem;

class THeroOrders {
public:
  // 0 follow, 1 attack, 2 rest.
  virtual uint8_t HeroMode() const = 0;
  virtual void SetHeroMode(uint8_t btMode) = 0;
  virtual bool IsGuarding() const = 0;
  // Guards the point; off, the guard point is -1/-1.
  virtual void SetGuard(bool boOn, int32_t nX, int32_t nY) = 0;
  // Locks the target, its position the target point; none clears the target and the lock.
  virtual void LockTarget(TBaseObject* Target) = 0;
  // How many items the hero's bag holds at most.
  virtual int32_t BagLimit() const = 0;
  // Appends the item (the bag owns it then) and tells the master; false with a full bag.
  virtual bool AddItemToBag(TUserItem* UserItem) = 0;
  // Whether the hero may wear the item in the slot; a refusal is told to the master.
  virtual bool CheckTakeOnItems(int nSlot, const TStdItem& StdItem) = 0;
  // The bag weight again, told to the master.
  virtual void WeightChanged() = 0;
  virtual void EatItem(int32_t nMakeIndex, std::string_view sItemName) = 0;
  virtual bool ClientDropItem(std::string_view sItemName, int32_t nMakeIndex) = 0;
  virtual void ChargeUseItem(int32_t nPlace, int32_t nMakeIndex, std::string_view sItemName) = 0;
  // Arms the joint magic when every condition of it holds; true when armed.
  virtual bool ArmJointMagic() = 0;

protected:
  ~THeroOrders() = default;
};
