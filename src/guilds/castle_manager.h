#pragma once
// The registry of every castle (the singleton CastleManager, made by start-up after the guild
// manager and freed at shut-down, saving every castle): the castle list file names one castle
// folder a line. Its lock is held while the castles run, while tax is added, and by the castle
// dialog (Lock/UnLock). While it lives, its castles answer the lower libraries' castle questions
// (castle_answers.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "guilds/user_castle.h"
#include "platform/lock.h"

class TCastleManager {
public:
  TCastleManager();
  ~TCastleManager();
  TCastleManager(const TCastleManager&) = delete;
  TCastleManager& operator=(const TCastleManager&) = delete;

  std::vector<std::unique_ptr<TUserCastle>> CastleList;  // castle list file order

  // The castles of the list file (not yet initialised); how many.
  int LoadCastleList();
  // Initialises every castle; an empty list gets the default castle "0" first, saved.
  void CreateCastles();
  // The list file (each castle's folder), then every castle's files.
  void Save();

  TUserCastle* CastleByName(std::string_view sName) const;
  TUserCastle* CastleAtPosition(const TBaseObject* Actor) const;
  TUserCastle* CastleAtMapPoint(const TEnvirnoment* Envir, int32_t nX, int32_t nY) const;
  TUserCastle* CastleByPalaceMap(const TEnvirnoment* Envir) const;
  TUserCastle* CastleByMap(const TEnvirnoment* Envir) const;
  TUserCastle* CastleOfGuildMember(const TBaseObject* Actor) const;
  TUserCastle* CastleByIndex(int n) const;
  void GetCastleNameList(std::vector<std::string>& List) const;
  void GetCastleGoldInfo(std::vector<std::string>& List) const;

  // Every 10 s from the world step: each castle's run, under the lock.
  void Run();
  // A trade's tax to every castle, under the lock.
  void IncRateGold(int32_t nAmount);
  void Lock() { lock_.lock(); }
  void UnLock() { lock_.unlock(); }

private:
  TCriticalSection lock_;
};

extern TCastleManager* CastleManager;
