// "城堡管理": the castles, one castle's owner, treasury and defenders, its maps and home point
// (saved once per opening) and its siege registrations with the entry overlay ("增加攻城申请",
// "编辑攻城申请"). The page keeps the selected castle by its folder name and the registration
// list as shown (number, guild name, day): every request finds the castle and its entries again,
// so nothing of the world is held between requests.
#include <cmath>

#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "admin/view_pages.h"
#include "actors/base_object.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_manager.h"
#include "maps/map_objects.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

// Passed to RefusePageAction with each refusal, so a refused request can be told by its page.
constexpr const char* kPage = "MENU_MANAGE_CASTLE";

// Joins a position for one cell: x 330 and y 268 give "330:268".
std::string point_text(int x, int y) { return std::to_string(x) + ":" + std::to_string(y); }

// Builds one line of the defenders' grid as five cells: number, name, position, HP over maximum,
// state. A unit with a creature shows that creature's live values. The castle is needed only for
// the door, since walls, archers and guards leave the state cell empty.
std::vector<std::string> guard_row(int n, const TObjUnit& unit, bool door, const TUserCastle& castle) {
  if (const TBaseObject* c = unit.Creature) {
    std::string state;
    if (door) {
      // PalaceDoor and its State may both be null, and then the door counts as closed. The death
      // flag is tested first on the next line, so a destroyed door reads as broken even while
      // boOpened is set.
      const bool open = castle.PalaceDoor && castle.PalaceDoor->State && castle.PalaceDoor->State->boOpened;
      state = c->boDeath ? "损坏" : (open ? "开启" : "关闭");
    }
    return {std::to_string(n), to_utf8(c->sCharName.view()), point_text(c->nCurrX, c->nCurrY),
            std::to_string(c->WAbility.HP) + "/" + std::to_string(c->WAbility.MaxHP), state};
  }
  // Without a creature the unit's configured name and position fill the line, with "0/0" for HP.
  // The line is still returned, so the numbering of the grid stays the same.
  return {std::to_string(n), to_utf8(unit.sMonName), point_text(unit.nX, unit.nY), "0/0", ""};
}

// Takes a GBK name and returns a pointer that GuildList still owns. Null means either that there
// is no guild manager or that no guild matches, and callers treat both as an unknown guild.
TGUild* guild_named(std::string_view name) {
  if (!GuildManager) return nullptr;
  for (const auto& g : GuildManager->GuildList)
    if (same_text(g->sGuildName, name)) return g.get();
  return nullptr;
}

// A text of the settings page: GBK, without control characters (it goes into an INI line).
bool setting_text(const json& req, const char* key, std::string& out) {
  if (!req.contains(key) || !req[key].is_string()) return false;
  // The length is measured after the conversion, so 255 is a count of GBK bytes: a text of Chinese
  // characters, two bytes each, may hold 127 of them.
  out = to_gbk(req[key].get<std::string>());
  return out.size() <= 255 && !HasControlCharacter(out);
}

// Accepts JSON integers only: 3.0 and "3" both fail. On failure out keeps its earlier value, so
// callers must test the result before using it.
bool int_field(const json& req, const char* key, int64_t& out) {
  if (!req.contains(key) || !req[key].is_number_integer()) return false;
  out = req[key].get<int64_t>();
  return true;
}

// The day of a registration: "yyyy-mm-dd", or empty for a cleared date (day 0).
bool day_field(const json& req, double& day) {
  if (!req.contains("date") || !req["date"].is_string()) return false;
  const std::string text = req["date"].get<std::string>();
  // A blank date is a valid answer, day 0, and has to be caught before the parser sees the text.
  if (Trim(text).empty()) {
    day = 0;
    return true;
  }
  if (!ParseCastleDate(text, day)) return false;
  // Cuts off the time of day, 45000.75 becoming 45000, because listed and entry_of compare days
  // with plain equality.
  day = std::floor(day);
  return true;
}

// Works on two copies of the registrations: the castle's AttackerList, which is the real one, and
// rows_, which is what the page shows. Add, edit and delete keep both in step; a change made
// elsewhere reaches rows_ only through rebuild_rows, that is on opening, selecting a castle or
// "attackRefresh".
class CastlePage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    save_enabled_ = true;
    // Cleared before the castle is looked up, so that no rows remain when the remembered folder no
    // longer names a castle.
    rows_.clear();
    counter_ = 0;
    if (TUserCastle* c = castle()) rebuild_rows(*c);
    return answer(true);
  }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    const std::string action = PageAction(body, req);
    if (action == "select") {
      if (!req.contains("folder") || !req["folder"].is_string()) return RefusePageAction(kPage, "folder expected");
      const std::string folder = to_gbk(req["folder"].get<std::string>());
      // Checked before selected_ changes: a refused choice keeps the former castle and its rows,
      // and castle() can be dereferenced below.
      if (!find_castle(folder)) return RefusePageAction(kPage, "no such castle");
      selected_ = folder;
      rebuild_rows(*castle());
      return answer(false);
    }
    // Sends the castle's current values but leaves rows_ alone, unlike "attackRefresh", which
    // reads the registrations again first.
    if (action == "refresh") return answer(false);
    if (action == "attackRefresh") {
      if (TUserCastle* c = castle()) rebuild_rows(*c);
      return answer(false);
    }
    if (action == "save") return save(req);
    if (action == "guilds") return guilds();
    if (action == "register") return register_entry(req);
    if (action == "delete") return delete_entry(req);
    return RefusePageAction(kPage, "unknown action");
  }

private:
  // One shown registration. The number is a label, not a position: after deleting the middle one
  // of 0, 1, 2 the labels are 0 and 2, and the next one added gets 3.
  struct Row {
    int number;
    std::string guild;  // GBK
    double day;
  };

  static TUserCastle* find_castle(std::string_view folder) {
    // An empty folder is the state before any castle was chosen, so it finds none.
    if (!CastleManager || folder.empty()) return nullptr;
    for (const auto& c : CastleManager->CastleList)
      if (c->sFolder == folder) return c.get();
    return nullptr;
  }
  TUserCastle* castle() const { return find_castle(selected_); }

  void rebuild_rows(const TUserCastle& c) {
    rows_.clear();
    // The size is read before the push, so the labels restart at 0 and equal the positions until a
    // row is deleted.
    for (const TAttackerInfo& a : c.AttackerList)
      rows_.push_back({static_cast<int>(rows_.size()), a.sGuildName, a.dtAttackDate});
    counter_ = static_cast<int>(rows_.size());
  }

  // Looks in the shown rows rather than in AttackerList, ignoring the case of the name but needing
  // the very same day.
  bool listed(std::string_view name, double day) const {
    for (const Row& r : rows_)
      if (same_text(r.guild, name) && r.day == day) return true;
    return false;
  }

  // The first registration of the castle that the row shows.
  static TAttackerInfo* entry_of(TUserCastle& c, const Row& r) {
    for (TAttackerInfo& a : c.AttackerList)
      if (a.sGuildName == r.guild && a.dtAttackDate == r.day) return &a;
    return nullptr;
  }

  // Adds a registration of the guild (found without regard to case; stored under its own name,
  // which is how the attacker file is read back). False when there is no such guild or castle.
  bool add(TGUild& guild, double day) {
    TUserCastle* c = castle();
    if (!c) return false;
    c->AttackerList.push_back({day, guild.sGuildName, &guild});
    // Taking the label from counter_ instead of the size keeps labels distinct after a deletion.
    rows_.push_back({counter_++, guild.sGuildName, day});
    c->SaveAll();
    return true;
  }

  // Moves the first shown registration of the guild to the new day, whatever its old day: with
  // rows for days 100 and 107, an edit to 120 changes the one for 100. A guild without a row is
  // added instead.
  bool edit(TGUild& guild, double day) {
    TUserCastle* c = castle();
    if (!c) return false;
    for (Row& r : rows_) {
      if (!same_text(r.guild, guild.sGuildName)) continue;
      // Must run while the row still holds its old name and day, as these are what finds the
      // castle's entry; the row is updated further down.
      if (TAttackerInfo* a = entry_of(*c, r)) {
        a->dtAttackDate = day;
        a->sGuildName = guild.sGuildName;
        a->AttackGuild = &guild;
      } else {
        // The row is shown but the castle no longer has its entry, so the entry is created anew
        // with the new day.
        c->AttackerList.push_back({day, guild.sGuildName, &guild});
      }
      r.guild = guild.sGuildName;
      r.day = day;
      c->SaveAll();
      return true;
    }
    return add(guild, day);
  }

  // Answers 200 with ok false and a text for the user, while a malformed request goes through
  // RefusePageAction.
  static Answer no_guild() {
    return {200, DumpPageJson(json{{"ok", false}, {"message", "输入的行会名不存在！！！"}, {"title", "提示信息"}})};
  }

  Answer register_entry(const json& req) {
    double day = 0;
    if (!req.contains("mode") || !req["mode"].is_string() || !req.contains("guild") || !req["guild"].is_string() ||
        !day_field(req, day))
      return RefusePageAction(kPage, "mode, guild and date expected");
    const std::string mode = req["mode"].get<std::string>();
    if (mode != "add" && mode != "edit") return RefusePageAction(kPage, "no such mode");
    // Optional: a missing or non-boolean "all" counts as false. When it is true, mode and guild
    // must still be well formed, though neither affects what is added.
    const bool all = req.contains("all") && req["all"].is_boolean() && req["all"].get<bool>();
    bool closes = false;
    if (all) {
      if (castle() && GuildManager) {
        for (const auto& g : GuildManager->GuildList)
          if (!listed(g->sGuildName, day)) add(*g, day);
        // Set even if every guild was already listed and nothing was added.
        closes = true;
      }
    } else {
      const std::string name = Trim(to_gbk(req["guild"].get<std::string>()));
      // Registering the same guild and day twice adds nothing and still counts as done.
      if (mode == "add" && listed(name, day)) {
        closes = true;
      } else {
        TGUild* guild = guild_named(name);
        if (!guild) return no_guild();
        closes = mode == "add" ? add(*guild, day) : edit(*guild, day);
      }
    }
    // The state is built after the change, so it carries the new rows; "ok" is false here when no
    // castle was found.
    json j = state(false);
    j["ok"] = closes;
    return {200, DumpPageJson(j)};
  }

  Answer delete_entry(const json& req) {
    int64_t row = 0;
    if (!int_field(req, "row", row)) return RefusePageAction(kPage, "row expected");
    TUserCastle* c = castle();
    // The row is a position in rows_, not the number shown beside it.
    if (!c || row < 0 || row >= static_cast<int64_t>(rows_.size())) return RefusePageAction(kPage, "no such row");
    const Row r = rows_[static_cast<size_t>(row)];
    for (auto it = c->AttackerList.begin(); it != c->AttackerList.end(); ++it) {
      if (it->sGuildName == r.guild && it->dtAttackDate == r.day) {
        // Erasing invalidates the iterator, so the loop has to end here. Of several equal
        // registrations just the first goes.
        c->AttackerList.erase(it);
        c->SaveAll();
        break;
      }
    }
    // The row disappears even if the castle had no matching entry; in that case nothing was saved.
    rows_.erase(rows_.begin() + row);
    return answer(false);
  }

  Answer save(const json& req) {
    TUserCastle* c = castle();
    if (!c || !save_enabled_) return {200, DumpPageJson(json{{"ok", false}})};
    std::string palace, home, secret;
    int64_t x = 0, y = 0;
    // Everything is read into locals and checked first, so a malformed request changes no setting
    // of the castle and leaves Save available.
    if (!setting_text(req, "palace", palace) || !setting_text(req, "homeMap", home) ||
        !setting_text(req, "secretMap", secret) || !int_field(req, "homeX", x) || !int_field(req, "homeY", y) ||
        x < 0 || x > 65535 || y < 0 || y > 65535)
      return RefusePageAction(kPage, "the settings are malformed");
    c->sHomeMap = home;
    c->sPalaceMapName = palace;
    c->nHomeX = static_cast<int32_t>(x);
    c->nHomeY = static_cast<int32_t>(y);
    c->sSecretMapName = secret;
    c->SaveAll();
    // Blocks further saves until Open sets it again; the answer below already reports it to the
    // page.
    save_enabled_ = false;
    return answer(false);
  }

  // Fills the entry overlay with the guild names and today's date in the form the list uses.
  Answer guilds() const {
    json names = json::array();
    if (GuildManager)
      for (const auto& g : GuildManager->GuildList) names.push_back(to_utf8(g->sGuildName));
    return {200, DumpPageJson(json{{"guilds", std::move(names)}, {"today", to_utf8(CastleDateText(Date()))}})};
  }

  // Collects what the page shows of one castle. The registrations come from rows_, so they can
  // differ from AttackerList until the rows are rebuilt.
  json info(const TUserCastle& c) const {
    const std::string owner = to_utf8(c.sOwnerGuildName);
    json guards = json::array();
    guards.push_back(guard_row(0, c.MainDoor, true, c));
    guards.push_back(guard_row(1, c.LeftWall, false, c));
    guards.push_back(guard_row(2, c.CenterWall, false, c));
    guards.push_back(guard_row(3, c.RightWall, false, c));
    // The numbers follow on from the door (0) and the walls (1 to 3): archers take 4 to 15 and
    // guards 16 to 19, twenty lines in all.
    for (int i = 0; i < 12; ++i) guards.push_back(guard_row(4 + i, c.Archers[i], false, c));
    for (int i = 0; i < 4; ++i) guards.push_back(guard_row(16 + i, c.Guards[i], false, c));
    json attackers = json::array();
    for (const Row& r : rows_)
      attackers.push_back(json::array({std::to_string(r.number), to_utf8(r.guild), to_utf8(CastleDateText(r.day))}));
    return json{{"owner", owner},
                {"totalGold", c.nTotalGold},
                {"todayIncome", c.nTodayIncome},
                {"techLevel", c.nTechLevel},
                {"power", c.nPower},
                {"guards", std::move(guards)},
                {"settings",
                 {{"castleName", to_utf8(c.sCastleName)},
                  {"owner", owner},
                  {"palace", to_utf8(c.sPalaceMapName)},
                  {"homeMap", to_utf8(c.sHomeMap)},
                  {"homeX", c.nHomeX},
                  {"homeY", c.nHomeY},
                  {"secretMap", to_utf8(c.sSecretMapName)}}},
                {"attackers", std::move(attackers)}};
  }

  // The castle list goes out only with Open. "castle" is left out when nothing is selected or the
  // folder finds no castle, while "selected" still names the folder.
  json state(bool with_list) const {
    json j{{"caption", "城堡管理"}, {"saveEnabled", save_enabled_}, {"selected", to_utf8(selected_)}};
    if (with_list) {
      json castles = json::array();
      if (CastleManager) {
        // The list is read under the castle manager's lock.
        CastleManager->Lock();
        for (size_t i = 0; i < CastleManager->CastleList.size(); ++i) {
          const TUserCastle& c = *CastleManager->CastleList[i];
          castles.push_back(json::array({std::to_string(i), to_utf8(c.sFolder), to_utf8(c.sCastleName)}));
        }
        CastleManager->UnLock();
      }
      j["castles"] = std::move(castles);
    }
    if (const TUserCastle* c = castle()) j["castle"] = info(*c);
    return j;
  }
  Answer answer(bool with_list) const { return {200, DumpPageJson(state(with_list))}; }

  std::string selected_;  // the castle's folder, kept from one opening to the next
  bool save_enabled_ = true;
  std::vector<Row> rows_;
  int counter_ = 0;
};

}  // namespace

std::unique_ptr<ConsolePage> MakeCastlePage() { return std::make_unique<CastlePage>(); }
