#pragma once
// One message in an actor's queue, and the form in which a taken message reaches Operate.
// Messages carry identities and plain values; a message that carries a list or a record owns it
// as a typed payload, which is freed with the message when nobody takes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/identity.h"

// Base of the lists and records a message may carry.
class TMessagePayload {
public:
  virtual ~TMessagePayload() = default;
};

// The items an actor lost at its death (10148): each item's name and serial.
struct TDroppedItem {
  std::string sName;
  int32_t nMakeIndex = 0;
};
class TDropItemList : public TMessagePayload {
public:
  std::vector<TDroppedItem> Items;
};

// A slave a player brought from another server (10401), to be made again beside it: the
// monster's name, the level it was made at (which also bounds its intervals), the slave level it
// had grown to, its remaining service seconds, its kill experience, HP and MP.
struct TSlaveInfo {
  std::string sMonName;
  uint8_t btBaseLevel = 0;
  uint8_t btSlaveLevel = 0;
  int32_t nServiceSeconds = 0;
  int32_t nExp = 0;
  int32_t nHP = 0;  // 16-bit values
  int32_t nMP = 0;
};
class TSlaveRestore : public TMessagePayload {
public:
  TSlaveInfo Info;
};

struct TQueuedMessage {
  uint16_t wIdent = 0;
  uint16_t wParam = 0;
  int32_t nParam1 = 0;
  int32_t nParam2 = 0;
  int32_t nParam3 = 0;
  ObjectId Sender = 0;     // identity of the sending actor; 0 for none
  int64_t dwDueTick = 0;   // 0: at once
  uint8_t boDelayed = 0;
  // A request of the actor's own client: its number and values are the client's choice, so it
  // is never acted on as one of the world's own messages.
  uint8_t boFromClient = 0;
  std::string sText;       // short texts live inside the entry
  std::unique_ptr<TMessagePayload> Payload;
};

struct TProcessMessage {
  uint16_t wIdent = 0;
  uint16_t wParam = 0;
  int32_t nParam1 = 0;
  int32_t nParam2 = 0;
  int32_t nParam3 = 0;
  ObjectId Sender = 0;
  uint8_t boDelayed = 0;
  uint8_t boFromClient = 0;  // see TQueuedMessage
  int64_t dwDueTick = 0;
  std::string sText;
  std::unique_ptr<TMessagePayload> Payload;
};
