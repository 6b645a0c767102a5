#pragma once
// The static-data loader: the standard-item, magic and monster tables from the database. The
// lists it fills live in GameData.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/mon_info.h"
#include "data/sqlite_query.h"

class TFrmDB {
public:
  TFrmDB();

  // 1 loaded; -2 the table has no rows; -100 a row's Idx is out of order; -3 the table could
  // not be read. A failed load leaves the lists as they were.
  int LoadItemsDB();
  // 1 loaded; -2 no rows; -3 the table could not be read.
  int LoadMagicDB();
  // 1 loaded; -1 no rows; -3 the table could not be read.
  int LoadMonsterDB();
  // Fills a monster's drop list from its drop file; the number of lines taken.
  int LoadMonitems(const std::string& sMonName, std::vector<TMonItem>& ItemList);
  // StartPoint.txt into StartPointList (replacing what it held): 1 when a point was read, else 0.
  int LoadStartPoint();

  TQuery Query;

  // Adds a line to the main window's log view; the window installs it. Until then the line
  // goes to the main log.
  std::function<void(const std::string& line)> LogView;
};

extern TFrmDB* FrmDB;
