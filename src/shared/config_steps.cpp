#include "shared/config_steps.h"

// The experience tables, the message texts and the command table are not part of the server yet;
// their loaders take these places.
void InitDefaultExpTables() {}
void LoadStringIni() {}
void LoadGameCommand() {}
void LoadExpConfig() {}
