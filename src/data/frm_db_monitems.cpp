// The drop lists of the monster templates come with the monster generation files; until then a
// template drops nothing.
#include "data/frm_db.h"

int TFrmDB::LoadMonitems(const std::string&, std::vector<TMonItem>&) { return 0; }
