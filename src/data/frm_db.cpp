/*
 * Defines the shared loader pointer and gives each loader's query its database name.
 */
#include "data/frm_db.h"

#include "shared/config.h"

TFrmDB* FrmDB = nullptr;

TFrmDB::TFrmDB() { Query.DatabaseName = DBName; }
