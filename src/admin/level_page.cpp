// "人物等级属性": the abilities a character of a job has at a level with nothing worn, computed on
// a scratch player made for each request. The player never enters the world: it is marked
// offline, so that applying the level queues no notice and runs no level-up script, and it
// stands on no cell.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "admin/view_pages.h"
#include "maps/map_manager.h"
#include "player/play_object.h"

using nlohmann::json;

namespace {

constexpr const char* kPage = "MENU_VIEW_LEVEL";

}  // namespace

std::vector<std::pair<std::string, std::string>> LevelRows(int level, int job) {
  TPlayObject p;
  p.boOffLineMode = 1;
  p.sMapName = "0";
  p.PEnvir = MapManager ? MapManager->FindMap("0") : nullptr;
  p.nCurrX = 330;
  p.nCurrY = 266;
  p.btJob = static_cast<uint8_t>(job);
  p.Ability.Level = static_cast<uint16_t>(level);
  p.CalcLevelStats();
  p.RecalcAbility();
  p.ApplyLevel();
  const TAbility& a = p.WAbility;
  return {
      {"经验值", std::to_string(a.MaxExp)},
      {"防御", LowHighText(a.AC)},
      {"魔防", LowHighText(a.MAC)},
      {"攻击力", LowHighText(a.DC)},
      {"魔法", LowHighText(a.MC)},
      {"道术", LowHighText(a.SC)},
      {"生命值", RatioText(a.HP, a.MaxHP)},
      {"魔法值", RatioText(a.MP, a.MaxMP)},
      {"背包", RatioText(a.Weight, a.MaxWeight)},
      {"负重", RatioText(a.WearWeight, a.MaxWearWeight)},
      {"腕力", RatioText(a.HandWeight, a.MaxHandWeight)},
  };
}

namespace {

class LevelPage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override { return show(1, 0); }
  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    if (PageAction(body, req) != "show") return RefusePageAction(kPage, "unknown action");
    if (!req.contains("level") || !req["level"].is_number_integer() || !req.contains("job") ||
        !req["job"].is_number_integer())
      return RefusePageAction(kPage, "level and job expected");
    const int64_t job = req["job"].get<int64_t>();
    if (job < 0 || job > 2) return RefusePageAction(kPage, "no such job");
    // A level of 0 or less shows level 1; a level is one word.
    const int64_t level = std::clamp<int64_t>(req["level"].get<int64_t>(), 1, 65535);
    return show(static_cast<int>(level), static_cast<int>(job));
  }

private:
  static Answer show(int level, int job) {
    json rows = json::array();
    for (auto& [label, value] : LevelRows(level, job)) rows.push_back(json::array({label, value}));
    return {200, DumpPageJson(json{{"caption", "人物等级属性"},
                                   {"jobs", json::array({"武士", "魔法师", "道士"})},
                                   {"headings", json::array({"属性", "数值"})},
                                   {"level", level},
                                   {"job", job},
                                   {"rows", std::move(rows)}})};
  }
};

}  // namespace

std::unique_ptr<ConsolePage> MakeLevelPage() { return std::make_unique<LevelPage>(); }
