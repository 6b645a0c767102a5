#pragma once
// The rules the player's item requests share with the item exchanges between a player and its
// hero: finding a bag item, whether a worn item may leave its slot, and an item as it is put on.
#include <cstdint>
#include <string_view>

#include "shared/items.h"

class TBaseObject;
class TPlayObject;

// The bag index of the item of the serial that has a standard item (and the shown name, when
// one is given, case ignored), looked for from the first item or from the last; -1 when none.
int FindBagItem(const TBaseObject& Owner, int32_t nMakeIndex, const std::string_view* sName, bool boFromLast);
// 1 when the worn item may leave its slot; -4 when it is locked or flagged to stay on (the
// player's unlocking potion opens the lock and the first flag), 0 when the take-off list keeps it.
int32_t WornRemovalCode(const TPlayObject& Player, const TUserItem& Worn);
// The item as its new wearer wears it: the lockable kinds lose added-value byte 8.
TUserItem ItemPutOn(const TUserItem& Item, const TStdItem& StdItem);
