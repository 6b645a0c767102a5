// A map file of any bytes loads or is refused without reading outside the buffer; every door of a
// loaded map lies inside it on a cell that the file held, and the cell queries stay inside the grid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maps/envirnoment.h"
#include "maps/map_file.h"
#include "shared/config.h"
#include "shared/logs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Config.nMaxMapCells = 200'000;  // keeps each run small; the rule is the same at any cap
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TEnvirnoment envir;
  if (envir.LoadMapData(bytes, "fuzz.map")) {
    if (envir.nWidth < 2 || envir.nHeight < 2) std::abort();
    if (static_cast<int64_t>(envir.nWidth) * envir.nHeight > Config.nMaxMapCells) std::abort();
    const size_t present = (size - kMapHeaderSize) / kMapCellSize;
    for (const auto& door : envir.DoorList) {
      if (door->nX < 0 || door->nX >= envir.nWidth || door->nY < 0 || door->nY >= envir.nHeight) std::abort();
      if (static_cast<size_t>(door->nX) * envir.nHeight + door->nY >= present) std::abort();
      if (!door->State || door->State->nRefCount < 1) std::abort();
    }
    for (int i = 0; i < 64 && i + 3 < static_cast<int>(size); ++i) {
      const int x = static_cast<int8_t>(data[i]), y = static_cast<int8_t>(data[i + 1]);
      int ox, oy;
      envir.CellIsWalkable(x, y, false);
      envir.ArroundDoorOpened(x, y);
      envir.PathClear(x, y, data[i + 2] % 40, data[i + 3] % 40);
      envir.StepPoint(x, y, data[i + 2] % 10, data[i + 3] % 5, ox, oy);
    }
    envir.AddDoorsToCells();
  }
  ClearLogQueues();
  return 0;
}
