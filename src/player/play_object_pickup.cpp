// Picking up what lies on the player's own cell: a gold pile into the purse, an item into the
// bag. For a while after its drop a floor item is its owner's and the owner's group's alone.
#include <memory>
#include <string>

#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "maps/map_item.h"
#include "maps/map_objects.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/world_lookups.h"

namespace {

bool may_take(const TPlayObject& p, const TMapItem& item) {
  return item.Owner == 0 || item.Owner == p.Ident() || p.IsGroupMemberIdent(item.Owner);
}

void log_pick_up(const TPlayObject& p, std::string_view name, int64_t serial_or_amount) {
  AddGameDataLog(GameDataLogLine(GAMELOG_PICKUP, p.sMapName.view(), p.nCurrX, p.nCurrY, p.sCharName.view(), name,
                                 serial_or_amount, true, "0"));
}

}  // namespace

bool TPlayObject::PickUp() {
  if (boDealing || !PEnvir) return false;
  TMapItem* item = PEnvir->ItemAtIfPassable(nCurrX, nCurrY);
  if (!item) return false;
  if (GetTickCount() - item->dwDropTick > Config.nFloorItemCanPickUpTime) item->Owner = 0;
  if (!may_take(*this, *item)) {
    SysMsg(StringIniTexts.sCanotPickUpItem.text(), mcRed, mtHint);
    return false;
  }
  const int32_t x = nCurrX, y = nCurrY;
  if (same_text(item->sName, "金币"_gbk)) {
    if (PEnvir->DeleteFromMap(x, y, OS_ITEMOBJECT, item) != 1) return false;
    std::unique_ptr<TMapItem> pile(item);
    if (!IncGold(pile->nCount)) {
      // A pile that would pass the gold limit stays where it lay.
      if (PEnvir->AddToMap(x, y, OS_ITEMOBJECT, pile.get()) == pile.get()) pile.release();
      return false;
    }
    SendRefMsg(RM_ITEMHIDE, 0, IdentityParam(pile->nIdent), x, y, "");
    if (GameLogGold) log_pick_up(*this, "金币"_gbk, pile->nCount);
    GoldChanged();
    return false;
  }
  if (!IsEnoughBag() || PEnvir->DeleteFromMap(x, y, OS_ITEMOBJECT, item) != 1) return false;
  std::unique_ptr<TMapItem> floor(item);
  auto copy = std::make_unique<TUserItem>(floor->UserItem);
  const TStdItem* std_item = find_std_item(copy->wStdIdx);
  if (!std_item || !CanCarryWeight(std_item->Weight)) {
    if (PEnvir->AddToMap(x, y, OS_ITEMOBJECT, floor.get()) == floor.get()) floor.release();
    return false;
  }
  SendMsg(this, RM_ITEMHIDE, 0, IdentityParam(floor->nIdent), x, y, "");
  TUserItem* taken = copy.get();
  if (!AddItemToBag(taken)) return false;
  copy.release();
  if (std_item->boGameLog) log_pick_up(*this, std_item->Name.view(), taken->MakeIndex);
  SendAddItem(taken);
  return true;
}
