#include "npc/npc_lists.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/text_routines.h"

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr uint8_t kMissingMark = 255;

enum NpcType { kMerchantNpc = 0, kGuildOfficialNpc = 1, kCastleOfficialNpc = 2 };

// The trimmed lines of a file of the Envir directory that are neither empty nor comments;
// nullopt when the file is missing.
std::optional<std::vector<std::string>> list_lines(std::string_view name) {
  const std::string path = envir_file(name);
  if (!file_exists(path)) return std::nullopt;
  std::vector<std::string> out;
  for (const std::string& raw : read_lines(path).value_or(std::vector<std::string>{})) {
    std::string line = Trim(raw);
    if (!line.empty() && line[0] != ';') out.push_back(std::move(line));
  }
  return out;
}

// The words of a line in order; the name word may be quoted.
std::vector<std::string> words(const std::string& line, size_t count, size_t quoted_at) {
  std::vector<std::string> out;
  std::string rest = line;
  for (size_t i = 0; i < count; ++i) {
    std::string word;
    rest = i == quoted_at ? CutTokenQuoted(rest, word, kBlanks) : CutToken(rest, word, kBlanks);
    out.push_back(std::move(word));
  }
  return out;
}

int32_t number(const std::string& word) { return StrToIntDefault(word, 0); }

// One line of Merchant.txt: script, map, x, y, name, flag, looks, castle, random move, move
// seconds, colour cycling, cycle seconds.
struct MerchantLine {
  std::string script, map, name;
  int32_t x = 0, y = 0, flag = 0, appr = 0, castle = 0, random_move = 0, move_seconds = 0, cycle = 0,
          cycle_seconds = 0;
};

std::optional<MerchantLine> parse_merchant(const std::string& line) {
  const std::vector<std::string> w = words(line, 12, 4);
  if (w[0].empty() || w[1].empty() || w[6].empty()) return std::nullopt;
  MerchantLine m;
  m.script = w[0];
  m.map = w[1];
  m.x = number(w[2]);
  m.y = number(w[3]);
  m.name = w[4];
  m.flag = number(w[5]);
  m.appr = number(w[6]);
  m.castle = number(w[7]);
  m.random_move = number(w[8]);
  m.move_seconds = number(w[9]);
  m.cycle = number(w[10]);
  m.cycle_seconds = number(w[11]);
  return m;
}

// What a reload changes on a merchant as start-up sets it; random moving is only ever switched
// on. A castle merchant is one whose castle word is not 0, at start-up and on a reload alike.
void apply_merchant(TMerchant& m, const MerchantLine& line) {
  m.sScript = line.script;
  m.sCharName = line.name;
  m.btFlag = static_cast<uint8_t>(line.flag);
  m.wAppr = static_cast<uint16_t>(line.appr);
  m.dwMoveTime = line.move_seconds;
  m.boCastle = line.castle != 0 ? 1 : 0;
  if (line.random_move != 0 && line.move_seconds != 0) m.boCanMove = 1;
}

TMerchant* make_merchant(const MerchantLine& line) {
  auto* m = new TMerchant;
  m->sMapName = line.map;
  m->nCurrX = line.x;
  m->nCurrY = line.y;
  apply_merchant(*m, line);
  return m;
}

TNormNpc* make_npc(int type) {
  switch (type) {
    case kMerchantNpc: return new TMerchant;
    case kGuildOfficialNpc: return new TGuildOfficial;
    case kCastleOfficialNpc: return new TCastleOfficial;
    default: return nullptr;
  }
}

}  // namespace

int LoadNpcs(TUserEngine& engine) {
  auto lines = list_lines("Npcs.txt");
  if (!lines) return 1;
  for (const std::string& line : *lines) {
    // Name, type, map, x, y, flag, looks, colour cycling, cycle seconds.
    const std::vector<std::string> w = words(line, 9, 0);
    if (w[0].empty() || w[2].empty() || w[6].empty()) continue;
    TNormNpc* npc = make_npc(number(w[1]));
    if (!npc) continue;
    npc->sCharName = w[0];
    npc->sMapName = w[2];
    npc->nCurrX = number(w[3]);
    npc->nCurrY = number(w[4]);
    npc->btFlag = static_cast<uint8_t>(number(w[5]));
    npc->wAppr = static_cast<uint16_t>(number(w[6]));
    npc->boNameColorCycle = number(w[7]) != 0 ? 1 : 0;
    npc->dwNameColorInterval = static_cast<int64_t>(number(w[8])) * 1000;
    engine.NpcList.Add(npc);
  }
  return 1;
}

int LoadMerchant(TUserEngine& engine) {
  auto lines = list_lines("Merchant.txt");
  if (!lines) return 1;
  for (const std::string& line : *lines) {
    const auto parsed = parse_merchant(line);
    if (!parsed) continue;
    TMerchant* m = make_merchant(*parsed);
    m->boNameColorCycle = parsed->cycle != 0 ? 1 : 0;
    m->dwNameColorInterval = static_cast<int64_t>(parsed->cycle_seconds) * 1000;
    engine.AddMerchant(m);
  }
  return 1;
}

void ReloadMerchantList(TUserEngine& engine) {
  auto lines = list_lines("Merchant.txt");
  if (!lines) return;
  ScopedLock lock(engine.MerchantList.lock());
  TGListOf<TBaseObject>& list = engine.MerchantList;
  // A merchant already a ghost is on its way out: a line at its place makes a new one.
  const auto live = [](TBaseObject* o) {
    auto* m = dynamic_cast<TMerchant*>(o);
    return m && !m->boGhost ? m : nullptr;
  };
  for (int i = 0; i < list.Count(); ++i)
    if (TMerchant* m = live(list[i]); m && m != FunctionNpc) m->btFlag = kMissingMark;
  for (const std::string& line : *lines) {
    const auto parsed = parse_merchant(line);
    if (!parsed) continue;
    TMerchant* found = nullptr;
    for (int i = 0; i < list.Count() && !found; ++i) {
      TMerchant* m = live(list[i]);
      if (m && same_text(m->sMapName.view(), parsed->map) && m->nCurrX == parsed->x && m->nCurrY == parsed->y) found = m;
    }
    if (found) {
      apply_merchant(*found, *parsed);
      continue;
    }
    TEnvirnoment* envir = MapManager ? MapManager->FindMap(parsed->map) : nullptr;
    if (!envir) continue;
    TMerchant* m = make_merchant(*parsed);
    m->PEnvir = envir;
    list.Add(m);
    m->Initialize();
  }
  const int64_t now = GetTickCount();
  for (int i = 0; i < list.Count(); ++i) {
    TMerchant* m = live(list[i]);
    if (!m || m->btFlag != kMissingMark) continue;
    m->boGhost = 1;
    m->dwGhostTick = now;
  }
}
