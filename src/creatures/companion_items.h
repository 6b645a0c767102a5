#pragma once
// What the hero and the player-like monster share about their items: which bag item is a
// potion of a kind, the talisman and poison of the amulet slot, and which item in view they may
// pick up for their master. Each caller gives its own amulet slot, bag rules and texts.
#include <cstdint>
#include <functional>

#include "actors/base_object.h"

struct TMapItem;
struct TStdItem;

// The kinds of potion looked for in a bag.
enum TPotionKind : int {
  kHPPotion = 0,
  kMPPotion = 1,
  kSunPotion = 2,
  kHPPotionBundle = 3,
  kMPPotionBundle = 4,
};

// Whether the standard item is a potion of the kind.
bool IsPotionOfKind(const TStdItem& StdItem, int nKind);
// The bag index of the first potion of the kind, or -1.
int FindPotionIndex(const TBaseObject& Actor, int nKind);
// The bag index of what is drunk for HP (0) or MP (1): a potion of that kind, else (when bundles
// may be opened) a bundle of them, else a sun potion; -1 when there is none.
int FindPotionToDrink(const TBaseObject& Actor, int nHPOrMP, bool boBundles);

// Whether the item is a talisman (kind 25 shape 5) or, with boPoison, a poison (kind 25 shape
// below 3).
bool IsAmuletOf(const TUserItem& UserItem, bool boPoison);
// Whether one is worn in the amulet slot or lies in the bag.
bool AmuletAtHand(const TBaseObject& Actor, int nAmuletSlot, bool boPoison);
// The bag index of the first one in the bag, or -1.
int FindAmuletIndex(const TBaseObject& Actor, bool boPoison);
// Puts the first talisman (or poison) of the bag into the amulet slot unless the slot holds
// one; the former slot item goes back to the bag through BackToBag (which owns it when it
// answers true; a refusal leaves everything as it was). The new slot item is returned, or none
// when nothing changed; Back is the item that went back to the bag, or none.
TUserItem* PutAmuletOn(TBaseObject& Actor, int nAmuletSlot, bool boPoison,
                       const std::function<bool(TUserItem*)>& BackToBag, TUserItem*& Back);

// Whether a companion may pick the item up for its master: not dropped by the master, named in
// the pick-up list, and owned by nobody, the master or the companion itself.
bool MayPickUpForMaster(const TBaseObject& Actor, const TBaseObject& Master, const TMapItem& MapItem);

// The direction from (nX, nY) toward (nToX, nToY): 0 toward smaller y, then on clockwise (2
// toward larger x, 4 toward larger y); 4 for the point itself.
uint8_t DirectionToward(int32_t nX, int32_t nY, int32_t nToX, int32_t nToY);
// Whether the offset (dx, dy) lies in the band that a direction selects, reaching r cells: the
// cells ahead in the direction of search step nDir (direction 0 toward larger y) and across.
bool InDirectionBand(int nDir, int32_t dx, int32_t dy, int32_t r);

// The struck notice a companion addresses to itself: the attacker becomes its last hitter and
// is taken on by its OnStruck, its walk lock is cleared, its master marks a player attacker, and
// it may speak. False for every other message (the actor core's then).
bool TakeOwnStruckNotice(TBaseObject& Actor, const TProcessMessage& ProcessMsg);

// A companion's plain attack on its target: an adjacent target is struck (Attack, with the
// companion's own hit mode); a target farther off becomes its point to go to, one on another map
// is dropped. True when it struck.
bool AttackAdjacentTarget(TBaseObject& Actor);

// Crowding: two or more actors on the companion's cell mark it crowded; a crowded companion
// tries one step in a random direction, and a step taken clears the mark (true).
void NoteCrowd(const TBaseObject& Actor, uint8_t& boCrowded);
bool StepOutOfCrowd(TBaseObject& Actor, uint8_t& boCrowded);
