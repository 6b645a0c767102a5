#pragma once
// The values of an actor that an item's requirement measures, as far as every wearer has them:
// its level, the maxima of its DC, MC and SC, its job and its guild. The wearer's own class adds
// its renewals, renown, membership and the castle test.
#include "actors/base_object.h"
#include "shared/item_needs.h"

TNeedSubject ActorNeedSubject(const TBaseObject& Actor);
