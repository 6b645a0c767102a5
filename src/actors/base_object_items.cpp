// The item side of an actor: bag room and weight, gold, dropping items and gold on the map, and
// the wear of the weapon.
#include <algorithm>
#include <climits>
#include <memory>

#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "data/game_data.h"
#include "maps/map_item.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint8_t kMeatKind = 40;
constexpr uint8_t kRandomLooksKind = 45;
// Taken off the ground copy with a floor of 0: a Dura of 5000 lands as 3000, and 1500 lands as 0.
constexpr int kMeatDropLoss = 2000;
// A cell holding more items than this is no fallback spot for a drop.
constexpr int kMaxItemsOnFallbackSpot = 7;

// The flagged kind is logged when boFlag is set, as the death drops do.
enum : int { LOG_ITEM_BROKEN = 3, LOG_DROP = 7, LOG_DROP_FLAGGED = 15 };

// Items of the random-looks kind show one of the Shape looks that start at the standard looks.
uint16_t ground_looks(const TStdItem& std) {
  // A Shape of 0 offers no range to pick from and keeps the standard looks. With Looks 100 and
  // Shape 5 the result lies between 100 and 104.
  if (std.StdMode != kRandomLooksKind || std.Shape == 0) return std.Looks;
  return static_cast<uint16_t>(std.Looks + Random(std.Shape));
}

}  // namespace

// Summed afresh on each call, so there is no stored total to keep in step with the bag. Items
// without a standard record weigh nothing.
int TBaseObject::BagWeight() const {
  int weight = 0;
  for (int i = 0; i < ItemList.Count(); ++i)
    if (const TStdItem* std = find_std_item(ItemList[i]->wStdIdx)) weight += std->Weight;
  return weight;
}

// A negative nSlot weighs everything worn. Otherwise the given slot is left out, and with it the
// weapon and right-hand slots.
int32_t TBaseObject::GetWearWeight(int32_t nSlot) const {
  int32_t weight = 0;
  for (int i = 0; i < kUseItemCount; ++i) {
    if (nSlot >= 0 && (i == nSlot || i == kWeaponSlot || i == kRightHandSlot)) continue;
    if (const TStdItem* std_item = find_std_item(UseItems[i].wStdIdx)) weight += std_item->Weight;
  }
  return weight;
}

// All or nothing: with a limit of 1000 and 900 carried, adding 200 fails and leaves 900, while
// adding 100 succeeds. It sends no message; that is GoldChanged's part.
bool TBaseObject::IncGold(int64_t nGold64) {
  // Computed wide, so no amount can wrap the sum past the limit.
  if (nGold64 < 0) return false;
  const int64_t sum = static_cast<int64_t>(nGold) + nGold64;
  if (sum > Config.nHumanMaxGold || sum > INT32_MAX) return false;
  nGold = static_cast<int32_t>(sum);
  return true;
}

// The message carries no amount, and actors other than players send none.
void TBaseObject::GoldChanged() {
  if (btRaceServer == RC_PLAYOBJECT) ReplaceMsg(this, RM_GOLDCHANGED, 0, 0, 0, 0, "");
}

void TBaseObject::GameGoldChanged() {
  if (btRaceServer == RC_PLAYOBJECT) ReplaceMsg(this, RM_GAMEGOLDCHANGED, 0, 0, 0, 0, "");
}

// Searches squares of growing size around the point, 3x3 first, then 5x5, up to nRange steps. The
// first free cell without items wins and gives true. On false nDX and nDY are still set, to the
// fallback spot.
bool TBaseObject::FindDropSpot(int nX, int nY, int nRange, int& nDX, int& nDY) const {
  int best_count = INT_MAX;
  int best_x = nX, best_y = nY;
  if (PEnvir) {
    for (int r = 0; r < nRange; ++r) {
      const int half = r + 1;
      for (int y = nY - half; y <= nY + half; ++y) {
        for (int x = nX - half; x <= nX + half; ++x) {
          int count = 0;
          PEnvir->ItemAt(x, y, count);
          // Read straight after ItemAt, as it speaks of the cell that call looked at.
          if (!PEnvir->boLastCellFree) continue;
          if (count == 0) {
            nDX = x;
            nDY = y;
            return true;
          }
          // The strict comparison keeps the first of equally filled cells, and as smaller squares
          // are searched first, that is one from the smaller square.
          if (count < best_count) {
            best_count = count;
            best_x = x;
            best_y = y;
          }
        }
      }
    }
  }
  // A cell with 7 items is still accepted, one with 8 is not. If no cell was usable, or there is
  // no map, best_count is still INT_MAX and the starting point is used.
  if (best_count <= kMaxItemsOnFallbackSpot) {
    nDX = best_x;
    nDY = best_y;
  } else {
    nDX = nX;
    nDY = nY;
  }
  return false;
}

// Puts a copy on the ground and leaves UserItem untouched, so the caller must remove its own
// record when this returns true and keep it when it returns false.
bool TBaseObject::DropItemToMap(const TUserItem& UserItem, int nScatterRange, const TBaseObject* Owner,
                                const TBaseObject* DropBy, bool boFlag) {
  const TStdItem* std = find_std_item(UserItem.wStdIdx);
  if (!std || !PEnvir) return false;
  auto item = std::make_unique<TMapItem>();
  item->UserItem = UserItem;
  if (std->StdMode == kMeatKind) item->UserItem.Dura = static_cast<uint16_t>(std::max(0, UserItem.Dura - kMeatDropLoss));
  item->sName = std->Name.str();
  // The custom name changes only what is shown on the ground; the log line below uses the standard
  // name.
  if (UserItem.btAddValue[13] == 1) {
    std::string custom = custom_item_name(UserItem.MakeIndex, UserItem.wStdIdx);
    if (!custom.empty()) item->sName = std::move(custom);
  }
  item->wLooks = ground_looks(*std);
  item->btAniCount = std->AniCount;
  item->nCount = 1;
  item->Owner = Owner ? Owner->Ident() : 0;
  item->DropBy = DropBy ? DropBy->Ident() : 0;
  item->dwDropTick = GetTickCount();
  int dx = 0, dy = 0;
  // The result can be ignored because the coordinates are filled in either way.
  FindDropSpot(nCurrX, nCurrY, nScatterRange, dx, dy);
  // Only the record itself counts as kept: anything else the map answers leaves it unplaced.
  if (PEnvir->AddToMap(dx, dy, OS_ITEMOBJECT, item.get()) != item.get()) return false;
  TMapItem* placed = item.release();  // the cell owns it now
  SendRefMsg(RM_ITEMSHOW, placed->wLooks, IdentityParam(placed->nIdent), dx, dy, placed->sName);
  if (std->boGameLog)
    AddGameDataLog(GameDataLogLine(boFlag ? LOG_DROP_FLAGGED : LOG_DROP, sMapName.view(), nCurrX, nCurrY,
                                   sCharName.view(), std->Name.view(), UserItem.MakeIndex,
                                   btRaceServer == RC_PLAYOBJECT, "0"));
  return true;
}

// Returns true also when the amount was merged into a pile on the ground. Taking the gold off the
// actor is left to the caller, as DropGoldPiles does.
bool TBaseObject::DropGoldToMap(int nGoldCount, bool boFlag, const TBaseObject* DropBy, const TBaseObject* Owner) {
  if (nGoldCount <= 0 || !PEnvir) return false;
  auto gold = std::make_unique<TMapItem>();
  gold->sName = "金币"_gbk;
  gold->nCount = nGoldCount;
  gold->wLooks = static_cast<uint16_t>(GetGoldShape(nGoldCount));
  gold->Owner = Owner ? Owner->Ident() : 0;
  gold->DropBy = DropBy ? DropBy->Ident() : 0;
  gold->dwDropTick = GetTickCount();
  int dx = 0, dy = 0;
  FindDropSpot(nCurrX, nCurrY, 3, dx, dy);
  void* kept = PEnvir->AddToMap(dx, dy, OS_ITEMOBJECT, gold.get());
  if (!kept) return false;
  // Merged into a pile already lying there: the new record goes and the pile is shown.
  TMapItem* shown = static_cast<TMapItem*>(kept);
  // Given up only if the map kept this very record; otherwise the smart pointer would free what
  // the cell still points to.
  if (shown == gold.get()) gold.release();
  SendRefMsg(RM_ITEMSHOW, shown->wLooks, IdentityParam(shown->nIdent), dx, dy, shown->sName);
  if (btRaceServer == RC_PLAYOBJECT && GameLogGold)
    AddGameDataLog(GameDataLogLine(boFlag ? LOG_DROP_FLAGGED : LOG_DROP, sMapName.view(), nCurrX, nCurrY,
                                   sCharName.view(), "金币"_gbk, nGoldCount, true, "0"));
  return true;
}

void TBaseObject::DamageWeapon(int nWeaponDamage) {
  TUserItem& weapon = UseItems[kWeaponSlot];
  if (weapon.wStdIdx == 0) return;
  const int old_dura = weapon.Dura;
  const int new_dura = old_dura - nWeaponDamage;
  if (new_dura <= 0) {
    weapon.Dura = 0;
    if (btRaceServer == RC_PLAYOBJECT) {
      // Sent while the slot is still filled, because both the message and the log line need the
      // weapon's data.
      SendDelItem(&weapon);
      const TStdItem* std = find_std_item(weapon.wStdIdx);
      if (std && std->boGameLog)
        AddGameDataLog(GameDataLogLine(LOG_ITEM_BROKEN, sMapName.view(), nCurrX, nCurrY, sCharName.view(),
                                       std->Name.view(), weapon.MakeIndex, true, "0"));
    }
    // Saved before the slot is cleared, since the durability message sent afterwards still reports
    // it.
    const uint16_t dura_max = weapon.DuraMax;
    weapon = TUserItem{};
    SendMsg(this, RM_DURACHANGE, kWeaponSlot, 0, dura_max, 0, "");
    // Its power and its looks go with it.
    RecalcAbility();
    if (btRaceServer == RC_PLAYOBJECT) SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
    FeatureChanged();
    return;  // the weapon is gone: nothing is left to report a durability of
  }
  // A negative nWeaponDamage raises the durability, so the value is capped at what the word can
  // hold.
  weapon.Dura = static_cast<uint16_t>(std::min(new_dura, 65535));
  // Reports only a change that shows after scaling: from 18 to 17 both round to 17 and nothing is
  // sent, from 17 to 16 the result drops to 16 and the message goes out.
  if (Round(old_dura / 1.03) != Round(new_dura / 1.03))
    SendMsg(this, RM_DURACHANGE, kWeaponSlot, weapon.Dura, weapon.DuraMax, 0, "");
}
