/*
 * Joins the four families of action rows into one table, holds the single mission object, and
 * replaces text in GBK strings.
 */
#include "npc/script_world_actions.h"

#include <vector>

#include "platform/gbk.h"

std::span<const TActionSlot> WorldChangeActionHandlers() {
  // Built on the first call and kept, because the returned span only points into it.
  static const std::vector<TActionSlot> rows = [] {
    std::vector<TActionSlot> all;
    for (const auto family : {ItemActionRows, MessageActionRows, MonsterActionRows, MapGuildActionRows})
      for (const TActionSlot& slot : family()) all.push_back(slot);
    return all;
  }();
  return rows;
}

TScriptMission& ScriptMission() {
  static TScriptMission mission;
  return mission;
}

std::string ReplaceEveryText(std::string_view sText, std::string_view sFind, std::string_view sWith) {
  // An empty search text would match at every place and never move i forward.
  if (sFind.empty()) return std::string(sText);
  std::string out;
  out.reserve(sText.size());
  size_t i = 0;
  while (i < sText.size()) {
    if (sText.size() - i >= sFind.size() && same_text(sText.substr(i, sFind.size()), sFind)) {
      out += sWith;
      i += sFind.size();
      continue;
    }
    // Moves by whole characters, so no match starts inside a double-byte one.
    const size_t n = gbk_char_len(sText, i);
    out.append(sText.substr(i, n));
    i += n;
  }
  return out;
}
