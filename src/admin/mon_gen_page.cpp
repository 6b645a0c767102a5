// "刷怪配制": the world engine's monster generation points, one line each, built anew for each
// opening.
#include <nlohmann/json.hpp>

#include "admin/console_page.h"
#include "admin/view_pages.h"
#include "admin/view_page_parts.h"
#include "engine/mon_gen.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"

using nlohmann::json;

// The cut covers the map name together with its "(", before the coordinates are added, so a long
// name can shorten the head but never the position or the monster. Map "0" at 330, 270 gives
// "0(330:270) - " and then the monster's name.
std::string MonGenLine(std::string_view map_name, int x, int y, std::string_view monster) {
  std::string head(map_name);
  head += '(';
  std::string line = gbk_cut_string(head, 15);
  line += std::to_string(x);
  line += ':';
  line += std::to_string(y);
  line += ") - ";
  line += monster;
  return line;
}

namespace {

class MonGenPage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    json lines = json::array();
    // Stays an empty array when there is no world engine, so the page still opens, with no lines.
    if (UserEngine) {
      for (const auto& gen : UserEngine->MonGenInfoList)
        lines.push_back(to_utf8(MonGenLine(gen->sMapName.view(), gen->nX, gen->nY, gen->sMonName.view())));
    }
    return {200, DumpPageJson(json{{"caption", "刷怪配制"}, {"lines", std::move(lines)}})};
  }
  Answer Act(TFrmMain&, std::string_view) override { return RefusePageAction("MENU_TOOLS_MONGEN", "this page takes no action"); }
};

}  // namespace

std::unique_ptr<ConsolePage> MakeMonGenPage() { return std::make_unique<MonGenPage>(); }
