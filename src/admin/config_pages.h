#pragma once
// The configuration pages of the console, each a table (config_page_schema.h) run by the page
// engine (config_page.h): the performance values, the general configuration, the action speeds
// (a sub-page the game parameter page opens), the monster settings, the game parameters, the function settings, the item settings and the hero settings.
#include "admin/config_page_schema.h"

PageSchema ServerValueSchema();    // MENU_OPTION_SERVERCONFIG
PageSchema GeneralConfigSchema();  // MENU_OPTION_GENERAL
PageSchema ActionSpeedSchema();    // ActionSpeed, no menu item of its own
PageSchema MonsterConfigSchema();  // MENU_OPTION_MONSTER
PageSchema GameConfigSchema();     // MENU_OPTION_GAME
PageSchema FunctionConfigSchema(); // MENU_OPTION_FUNCTION
PageSchema ItemConfigSchema();     // MENU_OPTION_ITEMFUNC
PageSchema HeroConfigSchema();     // MENU_OPTION_HERO

// The nineteen experience plans the game parameter and hero pages offer for their tables.
std::vector<TablePlan> ExperiencePlans();

// The name under which the action-speed page is found.
inline constexpr const char* kActionSpeedPage = "ActionSpeed";

// Registers every configuration page with the console (at start-up); their menu items are
// enabled from then on.
void RegisterConfigPages();
// Takes them away again (tests).
void UnregisterConfigPages();
