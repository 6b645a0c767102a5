// The broadcast of a changed status word.
#include "actors/base_object.h"

void TBaseObject::StatusChanged() { SendRefMsg(RM_CHARSTATUSCHANGED, static_cast<uint16_t>(nHitSpeed), nCharStatus, 0, 0, ""); }
