#pragma once
// The small game rules that many subsystems need in the same form: equipment slots, script
// variable slots, directions, guild names, item serial numbers, gold looks, ranking pages,
// dates, the older clients' item form, and the engine's loaded lists as the routines read them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lock.h"
#include "shared/items.h"
#include "shared/world_lookups.h"

class TStringList;
class TSStringList;

// Taken around every read and every rebuild of the ranking lists (before RunLock).
extern TCriticalSection RankingLock;

// Fixed off: the engine sends no login-time notice, and no item kind is kept out of the
// game-event log.
inline constexpr bool LoginTimeNoticeEnabled = false;
inline constexpr bool GameLogExcludesItemKinds = false;

constexpr int kUseItemSlots = 13;
constexpr uint8_t kNoUseItemSlot = 255;

// Whether the standard item's kind fits the equipment slot (0 to 12).
bool CheckUseItemType(int slot, const TStdItem& item);
// The slot of a slot name (compared without regard to case), or 255.
uint8_t GetUseItemIdx(std::string_view name);
// The name of a slot, empty outside 0 to 12.
const std::string& GetUseItemName(int slot);
// Whether the item of a 1-based standard-item index is worn as an accessory.
bool IsAccessoryItem(int std_index);

// The slot number of a script variable name (P5, G12, D3, A99 ...), or -1.
int GetValNameNo(std::string_view name);

// The direction (0 to 7) of a step from (sx, sy) toward (dx, dy).
int GetNextDirection(int sx, int sy, int dx, int dy);
// A direction turned by an offset, always 0 to 7.
int AddDir(int dir, int offset);
// a plus a random number from 0 to b - 1.
int RandomAdd(int a, int b);

// Whether a name may be a guild name (guild names become file names).
bool CheckGuildName(std::string_view name);

// The next item serial from the ItemNumber counter (1 to 1,073,741,822) and from the
// ItemNumberEx counter (1,073,741,823 to 2,147,483,646). Safe from any thread.
int32_t GetItemNumber();
int32_t GetItemNumberEx();

// The looks of a pile of gold on the ground.
int GetGoldShape(int64_t gold);
// The date days - 1 days after date (the start day counts as the first); days <= 1 gives date.
double AddDaysToDate(int days, double date);
// The index of the last page of 7 lines of a ranking list of the given length.
int GetRankPageMax(int length);
// The engine's ranking list of a kind (0 to 4), read under RankingLock; nullptr otherwise.
TSStringList* GetRankList(int kind);

// The standard item in the 44-byte form older clients receive.
TOldStdItem CopyStdItemToClientItem(const TStdItem& item);

// The material list of a made item (exact name), or nullptr.
const TStringList* GetMakeItemInfo(std::string_view item_name);
// The start point at a 0-based index; false (empty name, zero coordinates) outside the list.
bool GetStartPoint(int index, std::string& map_name, int32_t& x, int32_t& y);

// Process start of the shared unit: the working palette, and the name under which plug-ins
// supply the address-to-region procedure.
void init_shared_unit();
