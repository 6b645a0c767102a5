// What a dying player loses: its worn items by its own drop chance and its bag by its own
// scatter rule. What the map cannot take stays with the player. Its client is told the list of
// what it lost.
#include <exception>
#include <string>

#include "player/client_messages.h"

#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

void TPlayObject::DropUseItems(TBaseObject* Killer) {
  try {
    if (WornEffects.boDeathItemsItem || WornEffects.boDropUseItem) return;
    TWornDropRule rule;
    rule.nRate = PKLevel() > 2 ? Config.nDieRedDropUseItemRate : Config.nDieDropUseItemRate;
    rule.boKeepFixed = rule.boListLost = rule.boGameLogFlag = true;
    rule.boNameVanished = false;
    DropWornItemsAtDeath(Killer, rule);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::DropUseItems");
    MainOutMessage(e.what());
  }
}

void TPlayObject::ScatterBagItems(TBaseObject* Killer) {
  try {
    if (WornEffects.boDeathItemsItem || WornEffects.boScatterBagItem) return;
    ScatterBagByChance(Killer, Config.boDieRedScatterBagAll && PKLevel() > 1, Config.nDieScatterBagRate);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::ScatterBagItems");
    MainOutMessage(e.what());
  }
}

void TPlayObject::SendDelItemList(const TDropItemList& List) {
  std::string text;
  for (const TDroppedItem& item : List.Items) text += item.sName + "/" + std::to_string(item.nMakeIndex) + "/";
  SendDefMessage(SM_DELITEMS, 0, 0, 0, static_cast<uint16_t>(List.Items.size()), text);
}
