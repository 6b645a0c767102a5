// A castle's two files (the INI file of its settings and state, the attacker list), its dates, and
// its start: the files read, then, on the server that hosts the castle map, its door, walls,
// archers and guards made.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "creatures/guards.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "guilds/castle_texts.h"
#include "guilds/user_castle.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "shared/text_routines.h"

namespace {

constexpr std::string_view kSetup = "Setup";
constexpr std::string_view kDefense = "Defense";
constexpr int32_t kDefaultUnitHP = 2000;
constexpr int32_t kMaxUnitHP = 65535;  // the creatures hold HP in 16 bits
constexpr uint8_t kArcherRestingDirection = 3;

// An HP of the file as a slot holds it: never negative, never beyond what a creature holds.
int32_t bounded_hp(int32_t hp) { return std::clamp(hp, 0, kMaxUnitHP); }
// The HP a creature is made with: at least 1, so that a slot never makes a dead creature.
uint16_t creature_hp(int32_t hp) { return static_cast<uint16_t>(std::clamp(hp, 1, kMaxUnitHP)); }

// A number of one to four digits at text[i]; false when there is none.
bool read_number(std::string_view text, size_t& i, int max_digits, int& out) {
  size_t start = i;
  out = 0;
  // The digit limit keeps the number small and leaves surplus digits unread: with a limit of 4,
  // "12345" gives 1234 and the "5" then fails as a separator.
  while (i < text.size() && i - start < static_cast<size_t>(max_digits) && text[i] >= '0' && text[i] <= '9')
    out = out * 10 + (text[i++] - '0');
  return i > start;
}

// Moves on only when the character is one of those allowed; at the end of the text it fails.
bool read_char(std::string_view text, size_t& i, std::string_view allowed) {
  if (i >= text.size() || allowed.find(text[i]) == std::string_view::npos) return false;
  ++i;
  return true;
}

// A date of the file, or now when it is missing or cannot be read (logged).
double file_date(TIniFile& ini, std::string_view section, std::string_view key, const std::string& file) {
  const std::string text = ini.ReadString(section, key, "");
  double dt = 0;
  // A missing or empty entry becomes now without a log line; only text that does not parse is
  // reported.
  if (text.empty()) return Now();
  if (ParseCastleDate(text, dt)) return dt;
  MainOutLimited("castle file date", "Castle file " + file + ": " + std::string(key) + " is no date; taken as now");
  return Now();
}

// Builds the numbered keys: "Archer", 3 and "X" give "Archer_3_X".
std::string unit_key(std::string_view prefix, int n, std::string_view field) {
  return std::string(prefix) + "_" + std::to_string(n) + "_" + std::string(field);
}

// A missing HP entry gives 2000, while a stored 0 stays 0, which is how a fallen archer or guard
// is told from a new one. Out of range values are pulled in: 70000 becomes 65535 and -5 becomes 0.
void read_unit(TIniFile& ini, std::string_view x, std::string_view y, std::string_view name, std::string_view hp,
               TObjUnit& unit, int32_t def_x, int32_t def_y, std::string_view def_name) {
  unit.nX = ini.ReadInteger(kDefense, x, def_x);
  unit.nY = ini.ReadInteger(kDefense, y, def_y);
  unit.sMonName = ini.ReadString(kDefense, name, def_name);
  unit.nHP = bounded_hp(ini.ReadInteger(kDefense, hp, kDefaultUnitHP));
}

// A coordinate of 0 or an empty name is not written, so whatever the file already holds for it
// stays.
void write_unit_place(TIniFile& ini, std::string_view x, std::string_view y, std::string_view name,
                      const TObjUnit& unit) {
  if (unit.nX != 0) ini.WriteInteger(kDefense, x, unit.nX);
  if (unit.nY != 0) ini.WriteInteger(kDefense, y, unit.nY);
  if (!unit.sMonName.empty()) ini.WriteString(kDefense, name, unit.sMonName);
}

// The HP a guard or archer slot keeps: its creature's while it has one, else the slot's own (0
// once its creature fell; the configured HP of a slot whose creature was never made).
int32_t slot_hp(const TObjUnit& unit) { return unit.Creature ? unit.Creature->WAbility.HP : unit.nHP; }

TEnvirnoment* find_map(std::string_view name) { return MapManager ? MapManager->FindMap(name) : nullptr; }

// Null for an empty name, an unknown guild, or while there is no guild manager.
TGUild* registry_guild(std::string_view name) {
  return GuildManager && !name.empty() ? GuildManager->GuildByName(name) : nullptr;
}

// Makes the slot's creature on the castle map, with the slot's HP; none on failure.
TBaseObject* spawn(TUserCastle& castle, TObjUnit& unit) {
  // The slot takes the result even when it is null, so unit.Creature also tells the save code
  // whether there is live HP to read.
  unit.Creature = UserEngine ? UserEngine->SpawnMonsterByName(castle.sCastleMapName, unit.nX, unit.nY, unit.sMonName)
                             : nullptr;
  // The saved HP replaces what the creature was spawned with.
  if (unit.Creature) unit.Creature->WAbility.HP = creature_hp(unit.nHP);
  return unit.Creature;
}

}  // namespace

// --- Dates ---

std::string CastleDateTimeText(double dt) { return date_time_text(dt); }
std::string CastleDateText(double dt) { return date_text(dt); }

// Takes year, month and day split by "-" or "/", then optionally a blank or "T" and a time whose
// seconds may be left out. Surrounding blanks are trimmed first. dt is written only on success, so
// a failed call leaves the caller's value alone.
bool ParseCastleDate(std::string_view text, double& dt) {
  const std::string trimmed = Trim(text);
  const std::string_view s = trimmed;
  size_t i = 0;
  DateTimeParts p;
  if (!read_number(s, i, 4, p.year) || !read_char(s, i, "-/") || !read_number(s, i, 2, p.month) ||
      !read_char(s, i, "-/") || !read_number(s, i, 2, p.day))
    return false;
  if (p.year < 1 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31) return false;
  if (i < s.size()) {
    if (!read_char(s, i, " T") || !read_number(s, i, 2, p.hour) || !read_char(s, i, ":") ||
        !read_number(s, i, 2, p.minute))
      return false;
    // "12:30" and "12:30:15" pass, but "12:30:" fails, as a colon must be followed by seconds.
    if (i < s.size() && (!read_char(s, i, ":") || !read_number(s, i, 2, p.second))) return false;
    // Text left over after the time makes the whole date invalid.
    if (i != s.size() || p.hour > 23 || p.minute > 59 || p.second > 59) return false;
  }
  // A day beyond the month's end (31 April) is no date either.
  const double day = EncodeDate(p.year, p.month, p.day);
  // A real date comes back from the round trip unchanged, so a difference in any part gives away a
  // day the calendar lacks.
  const DateTimeParts back = DecodeDateTime(day);
  if (back.year != p.year || back.month != p.month || back.day != p.day) return false;
  dt = EncodeDateTime(p);
  return true;
}

// Compares calendar days, not distance: 23:30 and 00:30 an hour later are different days.
bool SameDay(double a, double b) {
  const DateTimeParts x = DecodeDateTime(a), y = DecodeDateTime(b);
  return x.year == y.year && x.month == y.month && x.day == y.day;
}

// --- The castle ---

std::string TUserCastle::ConfigFileName() const { return Config.sCastleDir + sFolder + "\\SabukW.txt"; }
std::string TUserCastle::AttackerFileName() const { return Config.sCastleDir + sFolder + "\\AttackSabukWall.txt"; }

// Depends on sCastleMapName, so it means something only after LoadConfig has read it. Without a
// map manager no server counts as the host, and SaveConfig then writes nothing.
bool TUserCastle::HostedHere() const {
  return MapManager && MapManager->ServerIndexOfMap(sCastleMapName) == ServerIndex;
}

namespace {

bool make_folder(const TUserCastle& castle) {
  const std::string folder = resolve_path(Config.sCastleDir + castle.sFolder);
  return dir_exists(folder) || make_dirs(folder);
}

}  // namespace

// Runs on every server that starts the castle, since the castle map read here decides which one
// hosts it. It fills the slots' settings but makes no creatures; Initialize does that afterwards.
void TUserCastle::LoadConfig() {
  // Not fatal: the load goes on, and entries that cannot be found take their defaults.
  if (!make_folder(*this)) MainOutMessage("Castle folder " + Config.sCastleDir + sFolder + " cannot be made");
  const std::string file = ConfigFileName();
  TIniFile ini(file);
  IniBatch batch(ini);  // one reading of the file
  sCastleName = ini.ReadString(kSetup, "CastleName", Config.sCastleName);
  sOwnerGuildName = ini.ReadString(kSetup, "OwnGuild", "");
  dtChangeDate = file_date(ini, kSetup, "ChangeDate", file);
  dtWarDate = file_date(ini, kSetup, "WarDate", file);
  dtIncomeDay = file_date(ini, kSetup, "IncomeToday", file);
  // Gold is never below nothing.
  nTotalGold = std::max(ini.ReadInteger(kSetup, "TotalGold", 0), 0);
  nTodayIncome = std::max(ini.ReadInteger(kSetup, "TodayIncome", 0), 0);

  // Emptied first, so that loading again does not double the list.
  ExtraMaps.clear();
  std::string rest = ini.ReadString(kDefense, "CastleMapList", "");
  while (!rest.empty()) {
    std::string name;
    rest = CutToken(rest, name, ",");
    name = Trim(name);
    // SaveConfig puts a comma behind each name, and this test drops an empty piece. A name whose
    // map is not found is kept with a null map, so the next save still writes it.
    if (!name.empty()) ExtraMaps.emplace_back(name, find_map(name));
  }
  sCastleMapName = ini.ReadString(kDefense, "CastleMap", "3");
  sHomeMap = ini.ReadString(kDefense, "CastleHomeMap", Config.sCastleHomeMap);
  nHomeX = ini.ReadInteger(kDefense, "CastleHomeX", Config.nCastleHomeX);
  nHomeY = ini.ReadInteger(kDefense, "CastleHomeY", Config.nCastleHomeY);
  nWarRangeX = ini.ReadInteger(kDefense, "CastleWarRangeX", Config.nCastleWarRangeX);
  nWarRangeY = ini.ReadInteger(kDefense, "CastleWarRangeY", Config.nCastleWarRangeY);
  sPalaceMapName = ini.ReadString(kDefense, "CastlePlaceMap", "0150");
  sSecretMapName = ini.ReadString(kDefense, "CastleSecretMap", "D701");
  nPalaceDoorX = ini.ReadInteger(kDefense, "CastlePalaceDoorX", 631);
  nPalaceDoorY = ini.ReadInteger(kDefense, "CastlePalaceDoorY", 274);

  read_unit(ini, "MainDoorX", "MainDoorY", "MainDoorName", "MainDoorHP", MainDoor, 672, 330, "MainDoor");
  // A door saved at 0 HP starts again with 2000. The walls get no such reset: they keep their 0
  // and are made with 1 HP by spawn.
  if (MainDoor.nHP < 1) MainDoor.nHP = kDefaultUnitHP;
  MainDoor.boStatus = ini.ReadBool(kDefense, "MainDoorOpen", true);
  read_unit(ini, "LeftWallX", "LeftWallY", "LeftWallName", "LeftWallHP", LeftWall, 624, 278, "LeftWall");
  read_unit(ini, "CenterWallX", "CenterWallY", "CenterWallName", "CenterWallHP", CenterWall, 627, 278, "CenterWall");
  read_unit(ini, "RightWallX", "RightWallY", "RightWallName", "RightWallHP", RightWall, 634, 271, "RightWall");
  // The keys count from 1, the arrays from 0.
  for (int n = 1; n <= 12; ++n)
    read_unit(ini, unit_key("Archer", n, "X"), unit_key("Archer", n, "Y"), unit_key("Archer", n, "Name"),
              unit_key("Archer", n, "HP"), Archers[n - 1], 0, 0, "弓箭手"_gbk);
  for (int n = 1; n <= 4; ++n)
    read_unit(ini, unit_key("Guard", n, "X"), unit_key("Guard", n, "Y"), unit_key("Guard", n, "Name"),
              unit_key("Guard", n, "HP"), Guards[n - 1], 0, 0, "守卫"_gbk);

  // Null when the guild is not in the registry; the name is kept apart from it, so a save does not
  // lose it. The guilds must therefore be loaded before the castle.
  OwnerGuild = registry_guild(sOwnerGuildName);
}

// Only the host writes, because it alone has the door, walls and guards whose live state belongs
// in the file. Failures end in the log and never reach the caller.
void TUserCastle::SaveConfig() {
  if (!HostedHere()) return;
  const std::string file = ConfigFileName();
  try {
    // Thrown so that a missing folder takes the same path to the log as a failed write.
    if (!make_folder(*this)) throw EIniFileException(file);
    TIniFile ini(file);
    IniBatch batch(ini);
    if (!sCastleName.empty()) ini.WriteString(kSetup, "CastleName", sCastleName);
    if (!sOwnerGuildName.empty()) ini.WriteString(kSetup, "OwnGuild", sOwnerGuildName);
    ini.WriteString(kSetup, "ChangeDate", CastleDateTimeText(dtChangeDate));
    ini.WriteString(kSetup, "WarDate", CastleDateTimeText(dtWarDate));
    ini.WriteString(kSetup, "IncomeToday", CastleDateTimeText(dtIncomeDay));
    ini.WriteInteger(kSetup, "TotalGold", nTotalGold);
    ini.WriteInteger(kSetup, "TodayIncome", nTodayIncome);

    std::string maps;
    for (const auto& [name, envir] : ExtraMaps) maps += name + ",";
    if (!maps.empty()) ini.WriteString(kDefense, "CastleMapList", maps);
    if (!sCastleMapName.empty()) ini.WriteString(kDefense, "CastleMap", sCastleMapName);
    if (!sHomeMap.empty()) ini.WriteString(kDefense, "CastleHomeMap", sHomeMap);
    if (nHomeX != 0) ini.WriteInteger(kDefense, "CastleHomeX", nHomeX);
    if (nHomeY != 0) ini.WriteInteger(kDefense, "CastleHomeY", nHomeY);
    if (nWarRangeX != 0) ini.WriteInteger(kDefense, "CastleWarRangeX", nWarRangeX);
    if (nWarRangeY != 0) ini.WriteInteger(kDefense, "CastleWarRangeY", nWarRangeY);
    if (!sPalaceMapName.empty()) ini.WriteString(kDefense, "CastlePlaceMap", sPalaceMapName);
    if (!sSecretMapName.empty()) ini.WriteString(kDefense, "CastleSecretMap", sSecretMapName);
    if (nPalaceDoorX != 0) ini.WriteInteger(kDefense, "CastlePalaceDoorX", nPalaceDoorX);
    if (nPalaceDoorY != 0) ini.WriteInteger(kDefense, "CastlePalaceDoorY", nPalaceDoorY);

    write_unit_place(ini, "MainDoorX", "MainDoorY", "MainDoorName", MainDoor);
    // Without a creature there is no live state, so the door's open flag and HP in the file stay
    // as they are.
    if (MainDoor.Creature) {
      const auto* door = dynamic_cast<const TCastleDoor*>(MainDoor.Creature);
      // The live door knows whether it is open now; boStatus is only what the file said at load,
      // used when the creature is of another class.
      ini.WriteBool(kDefense, "MainDoorOpen", door ? door->boOpened != 0 : MainDoor.boStatus);
      ini.WriteInteger(kDefense, "MainDoorHP", MainDoor.Creature->WAbility.HP);
    }
    const struct {
      const char* prefix;
      const TObjUnit& unit;
    } walls[] = {{"LeftWall", LeftWall}, {"CenterWall", CenterWall}, {"RightWall", RightWall}};
    for (const auto& w : walls) {
      const std::string p = w.prefix;
      write_unit_place(ini, p + "X", p + "Y", p + "Name", w.unit);
      // Like the door, a wall that could not be made keeps the HP the file has.
      if (w.unit.Creature) ini.WriteInteger(kDefense, p + "HP", w.unit.Creature->WAbility.HP);
    }
    for (int n = 1; n <= 12; ++n) {
      const TObjUnit& a = Archers[n - 1];
      write_unit_place(ini, unit_key("Archer", n, "X"), unit_key("Archer", n, "Y"), unit_key("Archer", n, "Name"), a);
      // Written in every case, 0 included: LoadConfig reads that 0 back and Initialize skips the
      // slot, so a fallen archer stays gone after a restart.
      ini.WriteInteger(kDefense, unit_key("Archer", n, "HP"), slot_hp(a));
    }
    for (int n = 1; n <= 4; ++n) {
      const TObjUnit& g = Guards[n - 1];
      write_unit_place(ini, unit_key("Guard", n, "X"), unit_key("Guard", n, "Y"), unit_key("Guard", n, "Name"), g);
      ini.WriteInteger(kDefense, unit_key("Guard", n, "HP"), slot_hp(g));
    }
    // Reached only when all writes above went through without an exception.
    batch.commit();
  } catch (const std::exception& e) {
    MainOutMessage("Castle file " + file + " not saved: " + e.what());
  }
}

// Reads one attacker per line, a guild name and a date in double quotes, into a local list that
// replaces AttackerList only at the end. A missing or unreadable file therefore leaves the current
// list standing.
void TUserCastle::LoadAttackerList() {
  try {
    const std::string path = resolve_path(AttackerFileName());
    if (!file_exists(path)) return;
    const auto lines = read_lines(path);
    if (!lines) throw std::runtime_error("unreadable");
    std::vector<TAttackerInfo> list;
    for (const std::string& raw : *lines) {
      const std::string line = Trim(raw);
      // The name ends at the first blank or tab, so a guild name with a blank in it would be cut
      // there. With neither, the whole line is the name.
      const size_t end = line.find_first_of(" \t");
      const std::string name = line.substr(0, end);
      TGUild* guild = registry_guild(name);
      // Blank lines and guilds no longer in the registry drop out here, and the next save writes
      // the file without them.
      if (!guild) continue;
      TAttackerInfo info;
      info.sGuildName = guild->sGuildName;
      info.AttackGuild = guild;
      const size_t open = line.find('"');
      // With quotes at 12 and 23 the date is the 10 characters from 13 on. If either quote is
      // missing the date is empty, fails to parse and becomes now.
      const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      const std::string date = close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
      if (!ParseCastleDate(date, info.dtAttackDate)) {
        MainOutLimited("castle attacker date", "Castle attacker list " + AttackerFileName() + ": the date of " + name +
                                                   " is no date; taken as now");
        info.dtAttackDate = Now();
      }
      list.push_back(std::move(info));
    }
    AttackerList = std::move(list);
  } catch (const std::exception&) {
    MainOutMessage("[Error] UserCastle.LoadAttackSabukWall");
  }
}

// Rewrites the whole file, so an empty list leaves an empty file and removed attackers do not come
// back on the next load. The quotes around the date are what LoadAttackerList searches for.
void TUserCastle::SaveAttackerList() {
  const std::string file = AttackerFileName();
  std::string text;
  for (const TAttackerInfo& a : AttackerList)
    text += a.sGuildName + "       \"" + CastleDateText(a.dtAttackDate) + "\"\r\n";
  // The folder comes first; if it cannot be made, no write is tried and the same message is
  // logged.
  if (!make_folder(*this) || !write_file_atomic(resolve_path(file), text))
    MainOutMessage("保存攻城信息失败: "_gbk + file);
}

void TUserCastle::SaveAll() {
  SaveConfig();
  SaveAttackerList();
}

// LoadConfig has to come first: it supplies the map names, positions and HP that everything below
// uses. Maps and guilds must already be loaded, as both are looked up by name. A server that does
// not host the castle map stops with the settings and attackers only.
void TUserCastle::Initialize() {
  LoadConfig();
  LoadAttackerList();
  if (!HostedHere()) return;

  PalaceEnvir = find_map(sPalaceMapName);
  if (!PalaceEnvir) MainOutMessage(CastleText("皇宫地图%s没找到！！！"_gbk, {sPalaceMapName}));
  SecretEnvir = find_map(sSecretMapName);
  if (!SecretEnvir) MainOutMessage(CastleText("密道地图%s没找到！！！"_gbk, {sSecretMapName}));
  CastleEnvir = find_map(sCastleMapName);
  // A missing palace or secret map is only logged, but without the castle map there is nowhere to
  // put creatures and no door list to search, so the start ends here.
  if (!CastleEnvir) {
    MainOutMessage(
        CastleText("[错误信息] 城堡所在地图不存在(检查地图配置文件里是否有地图%s的设置)"_gbk, {sCastleMapName}));
    return;
  }

  // Made whatever the file says about HP, as LoadConfig has already lifted a door at 0.
  if (TBaseObject* door = spawn(*this, MainDoor)) {
    door->Castle = this;
    if (MainDoor.boStatus)
      if (auto* d = dynamic_cast<TCastleDoor*>(door)) d->Open();
  } else {
    MainOutMessage("[错误信息] 城堡初始化城门失败，检查怪物数据库里有没城门的设置: "_gbk + MainDoor.sMonName);
  }
  const struct {
    TObjUnit& unit;
    const char* failure;
  } walls[] = {{LeftWall, "[错误信息] 城堡初始化左城墙失败，检查怪物数据库里有没左城墙的设置: "},
               {CenterWall, "[错误信息] 城堡初始化中城墙失败，检查怪物数据库里有没中城墙的设置: "},
               {RightWall, "[错误信息] 城堡初始化右城墙失败，检查怪物数据库里有没右城墙的设置: "}};
  // Walls are made even at 0 HP: creature_hp raises that to 1, so a fallen wall returns with a
  // single point.
  for (const auto& w : walls) {
    if (TBaseObject* wall = spawn(*this, w.unit))
      wall->Castle = this;
    else
      MainOutMessage(to_gbk(w.failure) + w.unit.sMonName);
  }
  for (TObjUnit& a : Archers) {
    // Unlike the walls, an archer saved at 0 HP is not made again; its slot keeps the 0 for the
    // next save.
    if (a.nHP <= 0) continue;
    if (TBaseObject* archer = spawn(*this, a)) {
      archer->Castle = this;
      // Only an archer guard has a resting direction; a configured monster of another class still
      // stands, just without it.
      if (auto* guard = dynamic_cast<TArcherGuard*>(archer)) guard->nHomeDirection = kArcherRestingDirection;
    } else {
      MainOutMessage("[错误信息] 城堡初始化弓箭手失败，检查怪物数据库里有没弓箭手的设置: "_gbk + a.sMonName);
    }
  }
  for (TObjUnit& g : Guards) {
    if (g.nHP <= 0) continue;
    if (!spawn(*this, g)) MainOutMessage("[错误信息] 城堡初始化守卫失败(检查怪物数据库里有没守卫怪物)"_gbk);
  }

  // Cleared first, so that a search without a match leaves no pointer from an earlier start. A
  // door within 3 cells both ways counts: for 631, 274 that is X 628 to 634 and Y 271 to 277. The
  // loop does not stop at a match, so the last one wins. The map's door list keeps ownership;
  // PalaceDoor only points into it.
  PalaceDoor = nullptr;
  for (const auto& door : CastleEnvir->DoorList)
    if (std::abs(door->nX - nPalaceDoorX) <= 3 && std::abs(door->nY - nPalaceDoorY) <= 3) PalaceDoor = door.get();
}
