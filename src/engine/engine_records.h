#pragma once
// The records queued between the world engine and the database thread, the administrator
// entries, and the groups of map events that hold trapped monsters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/actor_ref.h"
#include "shared/short_string.h"

class TPlayObject;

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

// A loaded character (or a hero request's answer) waiting on the login queue. The character
// record itself joins it with the record's own type.
struct TUserOpenInfo {
  ShortString<12> sAccount;
  ShortString<14> sCharName;
  TLoadDBInfo LoadInfo;
  int32_t nResult = 0;
};

// A gold change done by the database server for an administrator.
struct TGoldChangeInfo {
  std::string sGmName;
  std::string sCharName;
  int32_t nGold = 0;
};

struct TAdminInfo {
  int32_t nLv = 0;
  ShortString<14> sChrName;
  ShortString<15> sIPaddr;
};

// Map events of a holy curtain with the monsters trapped inside.
struct TEventGroup {
  std::vector<ActorRef> Members;
  int64_t dwStartTick = 0;
  int64_t dwTime = 0;                  // ms the curtain lasts
  std::array<ObjectId, 8> Events = {};  // identities; the event manager owns the events
};
