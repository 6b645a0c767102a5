#pragma once
// What the master's dispatch asks of its hero: the lists the master's client shows of the hero
// (its worn items, its bag and its magics) and the items the hero lost. The hero class, above the
// player, answers them itself.
class TDropItemList;

class THeroLists {
public:
  virtual void SendUseItems() = 0;
  virtual void SendBagItems() = 0;
  virtual void SendUseMagic() = 0;
  virtual void SendItemNameList(const TDropItemList& List) = 0;

protected:
  ~THeroLists() = default;
};
