/*
 * Reads the castle folders from a list file, builds one TUserCastle for each and finds castles by
 * name, map, position, guild member or index. LoadCastleList has to run before CreateCastles,
 * which takes a list that is still empty as the sign to set up the default castle. CastleList owns
 * the castles, so a raw pointer handed out by a lookup is good only while the manager and that
 * list entry exist. Run and IncRateGold take lock_ themselves; the lookups and Save do not.
 */
#include "guilds/castle_manager.h"

#include "actors/base_object.h"
#include "guilds/castle_answers.h"
#include "guilds/castle_texts.h"
#include "maps/map_manager.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TCastleManager* CastleManager = nullptr;

TCastleManager::TCastleManager() { InstallCastleAnswers(); }

TCastleManager::~TCastleManager() {
  // Saving has to happen here, before the members are destroyed and the castles go with
  // CastleList.
  for (auto& castle : CastleList) castle->SaveAll();
  // The global is cleared only if it points to this object, so destroying another instance leaves
  // it alone.
  if (CastleManager == this) CastleManager = nullptr;
}

// A missing file gives 0 and an empty list, just as a file of blank lines does. Refused names are
// logged and not counted.
int TCastleManager::LoadCastleList() {
  const std::string path = resolve_path(Config.sCastleFile);
  const auto lines = file_exists(path) ? read_lines(path) : std::nullopt;
  if (!lines) {
    MainOutMessage("城堡列表文件未找到！！！"_gbk);
    return 0;
  }
  for (const std::string& line : *lines) {
    const std::string folder = Trim(line);
    if (folder.empty()) continue;
    if (!is_confined_name(folder)) {
      MainOutMessage("Castle list: \"" + folder + "\" refused: a castle folder must stay inside the castle folder");
      continue;
    }
    CastleList.push_back(std::make_unique<TUserCastle>(folder));
  }
  MainOutMessage("已读取 "_gbk + IntToStr(static_cast<int64_t>(CastleList.size())) + "个城堡信息..."_gbk);
  return static_cast<int>(CastleList.size());
}

void TCastleManager::CreateCastles() {
  if (!CastleList.empty()) {
    for (auto& castle : CastleList) castle->Initialize();
    return;
  }
  TUserCastle& castle = *CastleList.emplace_back(std::make_unique<TUserCastle>("0"));
  castle.Initialize();
  // Each map name is kept even when MapManager is null; the entry then holds a null map.
  for (const char* name : {"0151", "0152", "0153", "0154", "0155", "0156"})
    castle.ExtraMaps.emplace_back(name, MapManager ? MapManager->FindMap(name) : nullptr);
  Save();
}

void TCastleManager::Save() {
  std::string text;
  for (const auto& castle : CastleList) text += castle->sFolder + "\r\n";
  const std::string dir = resolve_path(Config.sCastleDir);
  const std::string path = resolve_path(Config.sCastleFile);
  // The directory is made only if it is missing, and the write is tried only once it exists. A
  // failure is logged and the castles' own files are still saved below.
  if ((!dir_exists(dir) && !make_dirs(dir)) || !write_file_atomic(path, text))
    MainOutMessage("Castle list " + Config.sCastleFile + " not saved");
  for (auto& castle : CastleList) castle->SaveAll();
}

TUserCastle* TCastleManager::CastleByName(std::string_view sName) const {
  for (const auto& castle : CastleList)
    if (same_text(castle->sCastleName, sName)) return castle.get();
  return nullptr;
}

TUserCastle* TCastleManager::CastleAtPosition(const TBaseObject* Actor) const {
  return Actor ? CastleAtMapPoint(Actor->PEnvir, Actor->nCurrX, Actor->nCurrY) : nullptr;
}

// Where war areas overlap, the castle that comes first in the list file wins.
TUserCastle* TCastleManager::CastleAtMapPoint(const TEnvirnoment* Envir, int32_t nX, int32_t nY) const {
  for (const auto& castle : CastleList)
    if (castle->InWarArea(Envir, nX, nY)) return castle.get();
  return nullptr;
}

TUserCastle* TCastleManager::CastleByPalaceMap(const TEnvirnoment* Envir) const {
  // Without this test a null Envir would match a castle whose own PalaceEnvir is null.
  if (!Envir) return nullptr;
  for (const auto& castle : CastleList)
    if (castle->PalaceEnvir == Envir) return castle.get();
  return nullptr;
}

TUserCastle* TCastleManager::CastleByMap(const TEnvirnoment* Envir) const {
  if (!Envir) return nullptr;
  for (const auto& castle : CastleList)
    if (castle->CastleEnvir == Envir) return castle.get();
  return nullptr;
}

TUserCastle* TCastleManager::CastleOfGuildMember(const TBaseObject* Actor) const {
  for (const auto& castle : CastleList)
    if (castle->IsMember(Actor)) return castle.get();
  return nullptr;
}

TUserCastle* TCastleManager::CastleByIndex(int n) const {
  // The sign is tested before the cast, since a negative n would turn into a huge size_t.
  return n >= 0 && n < static_cast<int>(CastleList.size()) ? CastleList[static_cast<size_t>(n)].get() : nullptr;
}

void TCastleManager::GetCastleNameList(std::vector<std::string>& List) const {
  for (const auto& castle : CastleList) List.push_back(castle->sCastleName);
}

void TCastleManager::GetCastleGoldInfo(std::vector<std::string>& List) const {
  for (const auto& castle : CastleList)
    List.push_back(CastleText("%s的金币数为: %d 今天收入: %d"_gbk,
                              {castle->sCastleName, castle->nTotalGold, castle->nTodayIncome}));
}

void TCastleManager::Run() {
  ScopedLock guard(lock_);
  for (auto& castle : CastleList) castle->Run();
}

void TCastleManager::IncRateGold(int32_t nAmount) {
  ScopedLock guard(lock_);
  // Each castle gets the full amount, not a share: with two castles a trade of 1000 is taxed as
  // 1000 in both.
  for (auto& castle : CastleList) castle->AddTaxGold(nAmount);
}
