/*
 * Defines the global table loader pointer and gives each loader's query its database name.
 */
#include "engine/frm_db.h"

#include "engine/engine_settings.h"

TFrmDB* FrmDB = nullptr;

// The name is read once, here; a later change to Settings does not reach this query.
TFrmDB::TFrmDB() { Query.DatabaseName = Settings.DBName; }
