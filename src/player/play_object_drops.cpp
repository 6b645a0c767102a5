// What a dying player loses: its worn items by its own drop chance and its bag by its own
// scatter rule. What the map cannot take stays with the player.
#include <exception>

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
