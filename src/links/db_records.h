#pragma once
// The records queued between the world engine and the database thread: a load request (a login
// or a hero request), a loaded character waiting to enter the world, a pending save and a gold
// change. They live only in memory and name their player by identity, with 64-bit ticks, so no
// byte layout is kept for them; the character record they carry crosses the wire as its 3164
// bytes (human_rcd.h).
#include <cstdint>
#include <string>

#include "actors/actor_ref.h"
#include "shared/human_rcd.h"
#include "shared/short_string.h"

// A load request (a login or a hero request), owned by the database thread until answered.
struct TLoadDBInfo {
  ShortString<12> sAccount;
  ShortString<14> sCharName;
  ShortString<15> sAddress;
  std::string sText;       // request text of a create-hero request
  int32_t nSessionNo = 0;
  int32_t nClientVersion = 0;
  int32_t nPayMode = 0;
  int32_t nPayValue = 0;
  int32_t nSocket = 0;
  int32_t nGateSessionIdx = 0;
  int32_t nGateIdx = 0;
  uint8_t btCertFlag = 0;
  int64_t dwQueueTick = 0;
  ActorRef PlayObject;     // the player a hero request belongs to; none for a login
  int32_t nRetry = 0;
  uint8_t boReload = 0;
  uint8_t btReloadMode = 0;  // hero request: 0 load, 1 create, 2 delete
};

// A loaded character (or a hero request's answer) waiting on the login queue.
struct TUserOpenInfo {
  ShortString<12> sAccount;
  ShortString<14> sCharName;
  TLoadDBInfo LoadInfo;
  THumanRcd HumanRcd;
  int32_t nResult = 0;
};

// A pending save, owned by the database thread's save queue once accepted.
struct TSaveRcd {
  ShortString<12> sAccount;
  ShortString<14> sCharName;  // the hero's name for a hero save
  int32_t nSessionNo = 0;
  int32_t nRetryCount = 0;
  int64_t dwSaveTick = 0;     // creation, then the last failed attempt
  ActorRef PlayObject;        // the player the save belongs to
  THumanRcd HumanRcd;
  bool boIsHero = false;
};

// A gold change done by the database server for an administrator.
struct TGoldChangeInfo {
  std::string sGmName;
  std::string sCharName;
  int32_t nGold = 0;
};
