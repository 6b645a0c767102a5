/*
 * Reads the text lists of the Envir directory into the engine's and this file's own lists. Each
 * loader fetches its lines through envir_lines, drops blank and ';' lines with skipped, and cuts
 * the rest into words with Words. The loaders differ in what a missing file does to the old
 * entries: the administrators and recipes are kept, while the unbind list is emptied. MakeItemList
 * and the engine's AdminList hold raw pointers, so their records are deleted before the lists are
 * cleared.
 */
#include "engine/world_files.h"

#include <limits>
#include <memory>
#include <string>

#include "actors/base_object.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/list_files.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TGStringList UnbindList;
TStringList MakeItemList;

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kIncludeWord = "loadgen";
constexpr int64_t kMsPerMinute = 60000;

// The words of a line, taken one after another.
class Words {
public:
  // Keeps its own copy of the line; each call cuts one word off the front and leaves the remainder
  // in rest_, so the order of the calls is the order of the fields.
  explicit Words(std::string_view line) : rest_(line) {}
  std::string next(std::string_view dividers = kBlanks) {
    std::string word;
    rest_ = CutToken(rest_, word, dividers);
    return word;
  }
  // A word that may be quoted to hold blanks.
  std::string quoted(std::string_view dividers = kBlanks) {
    std::string word;
    rest_ = CutTokenQuoted(rest_, word, dividers);
    return word;
  }
  int32_t number(int32_t def, std::string_view dividers = kBlanks) { return StrToIntDefault(next(dividers), def); }

private:
  std::string rest_;
};

// The empty test must stay first, because line[0] is read only after it.
bool skipped(std::string_view line) { return line.empty() || line[0] == ';'; }

// The lines of a file of the Envir directory; nullopt when it is missing.
std::optional<std::vector<std::string>> envir_lines(std::string_view name) {
  const std::string path = envir_file(name);
  if (!file_exists(path)) return std::nullopt;
  return read_lines(path);
}

// Called before MonGen.txt is looked for, so the directory is made even if that file is missing.
void make_envir_dir(std::string_view name) {
  const std::string dir = envir_file(name);
  if (!dir_exists(dir)) make_dirs(dir);
}

// One generation line, or nullptr when it is skipped.
std::unique_ptr<TMonGenInfo> parse_mongen_line(const std::string& line) {
  Words w(line);
  auto gen = std::make_unique<TMonGenInfo>();
  gen->sMapName = w.next();
  gen->nX = w.number(0);
  gen->nY = w.number(0);
  gen->sMonName = w.quoted();
  gen->nRange = w.number(0);
  gen->nCount = w.number(0);
  // A missing word gives -1 and so an interval of -60000 ms, which regen_step finds due at every
  // look; a written 0 makes the line skipped below.
  const int64_t minutes = w.number(-1);
  gen->nMissionGenRate = w.number(0);
  gen->nStatusEffect = w.number(-1);
  // RegenMonsters copies nFixColor onto each monster it makes.
  gen->nFixColor = gen->nStatusEffect;
  if (gen->sMapName.empty() || gen->sMonName.empty() || minutes == 0) return nullptr;
  // The product is formed in 64 bits so the range test sees the true value: 35791 minutes give
  // 2147460000 ms and fit, 35792 give 2147520000 and are refused.
  const int64_t zen_time = minutes * kMsPerMinute;
  if (zen_time > std::numeric_limits<int32_t>::max() || zen_time < std::numeric_limits<int32_t>::min()) {
    MainOutMessage("MonGen.txt: " + std::to_string(minutes) + " minutes refused: " + line);
    return nullptr;
  }
  gen->dwZenTime = static_cast<int32_t>(zen_time);
  return gen;
}

void free_make_items() {
  for (int i = 0; i < MakeItemList.Count(); ++i) delete static_cast<TStringList*>(MakeItemList.Objects(i));
  MakeItemList.Clear();
}

const char* const kLevelCodes = "*123456789";

// The permission level of a line's first character, or -1.
int admin_level(char c) {
  // The position in kLevelCodes gives the level: '*' is 10, '1' is 9 and so on down to '9', which
  // is 1. A '0' isn't in the string and yields -1.
  for (int i = 0; kLevelCodes[i]; ++i)
    if (kLevelCodes[i] == c) return 10 - i;
  return -1;
}

}  // namespace

bool LoadMonGen(TUserEngine& engine) {
  make_envir_dir("MonGen");
  auto lines = envir_lines("MonGen.txt");
  if (!lines) return false;
  expand_includes(*lines, kIncludeWord, Config.sEnvirDir + "MonGen\\", "MonGen.txt");
  for (const std::string& line : *lines) {
    if (skipped(line)) continue;
    std::unique_ptr<TMonGenInfo> gen = parse_mongen_line(line);
    if (!gen) continue;
    // Points on maps that this server doesn't run are dropped here, before they can add to a map's
    // monster total.
    if (!MapManager || !MapManager->FindMapOnServer(ServerIndex, gen->sMapName.view())) continue;
    gen->Envir = MapManager->FindMap(gen->sMapName.view());
    if (!gen->Envir) continue;
    // Must come before the push_back, which moves gen away and leaves it null.
    engine.AddMapMonsterTotal(gen->sMapName.view(), gen->nCount);
    engine.MonGenInfoList.push_back(std::move(gen));
  }
  // Its empty monster name makes regen_step pass over it, so it is never refilled.
  engine.MonGenInfoList.push_back(std::make_unique<TMonGenInfo>());
  return true;
}

int LoadGuardList(TUserEngine& engine) {
  auto lines = envir_lines("GuardList.txt");
  if (!lines) return -1;
  for (const std::string& line : *lines) {
    if (skipped(line)) continue;
    Words w(line);
    const std::string monster = w.quoted();
    const std::string map = w.next();
    // The divider sets let one line mix blanks, commas and a colon: "330,270:4" gives x 330, y 270
    // and direction 4.
    const int32_t x = w.number(0, " ,");
    const int32_t y = w.number(0, " ,:");
    const std::string dir = w.next(" :");
    if (monster.empty() || map.empty() || dir.empty()) continue;
    TBaseObject* guard = engine.SpawnMonsterByName(map, x, y, monster);
    if (!guard) continue;
    const int32_t d = StrToIntDefault(dir, -1);
    // A direction outside 0 to 7 is only logged; the guard is already spawned and stays.
    if (d >= 0 && d <= 7) guard->btDirection = static_cast<uint8_t>(d);
    else MainOutMessage("GuardList.txt: direction " + dir + " refused: " + line);
  }
  return 1;
}

int LoadAdminList(TUserEngine& engine) {
  auto lines = envir_lines("AdminList.txt");
  if (!lines) return 0;
  // Held from the deletes to the last Add, so other holders of this lock never meet a freed or
  // half-filled list.
  ScopedLock lock(engine.AdminList.lock());
  for (int i = 0; i < engine.AdminList.Count(); ++i) delete engine.AdminList[i];
  engine.AdminList.Clear();
  for (const std::string& line : *lines) {
    if (skipped(line)) continue;
    const int level = admin_level(line[0]);
    if (level < 0) continue;
    Words w(line);
    constexpr std::string_view dividers = "/\\ \t";
    // Steps past the first word, whose first character has already given the level. Only the name
    // after it is required; the address may be empty.
    w.quoted(dividers);
    const std::string name = w.quoted(dividers);
    const std::string address = w.quoted(dividers);
    if (name.empty()) continue;
    auto* admin = new TAdminInfo;
    admin->nLv = level;
    admin->sChrName = name;
    admin->sIPaddr = address;
    engine.AdminList.Add(admin);
  }
  return 1;
}

int LoadUnbindList() {
  auto lines = envir_lines("UnbindList.txt");
  ScopedLock lock(UnbindList.lock());
  // Cleared before the missing-file test, so a missing file leaves the list empty and still
  // returns 0.
  UnbindList.Clear();
  if (!lines) return 0;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (skipped(line)) continue;
    Words w(line);
    const int32_t number = w.number(0);
    const std::string name = w.quoted();
    // Entries added from earlier lines stay in the list. A line that doesn't start with a number
    // reads as 0 and ends the load here too.
    if (number <= 0) return -static_cast<int>(i + 1);
    if (!name.empty()) UnbindList.AddObjectInt(name, number);
  }
  return 0;
}

int LoadMakeItem() {
  auto lines = envir_lines("MakeItem.txt");
  if (!lines) return -1;
  free_make_items();
  std::unique_ptr<TStringList> recipe;
  std::string recipe_name;
  // release() hands the recipe to MakeItemList and leaves recipe null, so a second call adds
  // nothing.
  auto close_recipe = [&] {
    if (recipe) MakeItemList.AddObject(recipe_name, recipe.release());
  };
  for (const std::string& raw : *lines) {
    const std::string line = Trim(raw);
    if (skipped(line)) continue;
    if (line[0] == '[') {
      close_recipe();
      std::string name;
      TakeBracketed(line, name, '[', ']');
      recipe_name = Trim(name);
      // After a header with an empty name recipe stays null, and the materials under it are
      // ignored until the next header.
      if (!recipe_name.empty()) recipe = std::make_unique<TStringList>();
      continue;
    }
    if (!recipe) continue;
    Words w(line);
    const std::string material = w.quoted();
    // A material without a count is needed once.
    const int32_t count = w.number(1);
    if (!material.empty()) recipe->AddObjectInt(material, count);
  }
  // The last recipe has no following header to close it.
  close_recipe();
  return 1;
}

void FreeWorldLists() {
  {
    ScopedLock lock(UnbindList.lock());
    UnbindList.Clear();
  }
  free_make_items();
}
