/*
 * Keeps the start points as heap copies owned by one global list; adding and clearing both hold
 * the list's lock.
 */
#include "data/start_points.h"

#include "platform/lock.h"

TGStringList StartPointList;

void ClearStartPoints() {
  ScopedLock guard(StartPointList.lock());
  // Each point is deleted before Clear drops the pointers to them.
  for (int i = 0; i < StartPointList.Count(); ++i) delete static_cast<TStartPoint*>(StartPointList.Objects(i));
  StartPointList.Clear();
}

void AddStartPoint(const TStartPoint& Point) {
  ScopedLock guard(StartPointList.lock());
  StartPointList.AddObject(Point.sMapName.str(), new TStartPoint(Point));
}
