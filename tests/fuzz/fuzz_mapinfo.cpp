// Any line of the map list parses without reading outside it; a map line that is accepted has a
// name, and the map link parser always gives back whole tokens of the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maps/map_info_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  MapInfoLine m;
  if (ParseMapInfoLine(line, m)) {
    if (m.sMapName.empty()) std::abort();
    if (m.sMapName.size() > line.size() || m.sMapDesc.size() > line.size()) std::abort();
  }
  const MapLinkLine l = ParseMapLinkLine(line);
  if (l.sMapName.size() > line.size() || l.sTargetMap.size() > line.size()) std::abort();
  if (!l.sMapName.empty() && line.find(l.sMapName) == std::string::npos) std::abort();
  return 0;
}
