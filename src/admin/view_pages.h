#pragma once
// The console's view and tool pages that show the running world rather than settings: the
// kernel counters (MENU_VIEW_KERNELINFO), the monster generation points (MENU_TOOLS_MONGEN), the
// online message page (MENU_MANAGE_ONLINEMSG), the plug-ins (MENU_MANAGE_PLUG), the sessions
// (MENU_VIEW_SESSION), the level view (MENU_VIEW_LEVEL), the castles (MENU_MANAGE_CASTLE), the
// online players with their sheet (MENU_VIEW_ONLINEHUMAN), the command table (G1, the live
// GameCmdTable) and the merchants (MENU_TOOLS_MERCHANT). Each keeps nothing of the world between
// requests but names and identities: every answer is built anew on the main thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TLoginSessionInfo;

// One line of the generation point list: the map name and "(" cut together to 15 bytes
// (never splitting a two-byte character), X, ":", Y, ")", " - ", the monster. GBK.
std::string MonGenLine(std::string_view map_name, int x, int y, std::string_view monster);

// The session view's rows: number from 0, account, address, session number, the payment value and
// the pay mode (UTF-8); one empty row when there is none.
std::vector<std::vector<std::string>> SessionRows(const std::vector<TLoginSessionInfo>& sessions);

// The level view's eleven rows (label, value; UTF-8 labels) for a level (1..65535) and job (0..2),
// computed on a scratch player that never enters the world.
std::vector<std::pair<std::string, std::string>> LevelRows(int level, int job);

// Registers the pages with the console (at start-up); their menu items are enabled from then on.
void RegisterViewPages();
// Takes them away again (tests).
void UnregisterViewPages();
