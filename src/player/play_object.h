#pragma once
// The in-world character of one logged-in client. This holds what the world engine and the actor
// core read and write of a player; the client protocol, the player's own turn and its requests
// fill the rest of the class.
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/animal_object.h"
#include "shared/codec.h"
#include "shared/lists.h"
#include "shared/short_string.h"

struct THumanRcd;

class TPlayObject : public TAnimalObject {
public:
  TPlayObject();
  ~TPlayObject() override;

  bool InOfflinePlay() const override { return boOffLineMode != 0; }
  // Keeps the mark for a switch to the server that holds a map; no switch follows it.
  void MarkServerSwitch(std::string_view sMap, int32_t nX, int32_t nY, int32_t nServerIndex) override;
  void LeaveForHomePoint() override;

  // Client output and the logon sequence; the client protocol provides them.
  // One client message to the player's gate session: the header with the coded text, the
  // header alone, or (DefMsg nil) the text alone. Dropped when the gate link refuses it.
  virtual void SendSocket(const TDefMessage* DefMsg, std::string_view sMsg);
  virtual void SendDefMessage(uint16_t wIdent, int32_t nRecog, uint16_t nParam, uint16_t nTag, uint16_t nSeries,
                              std::string_view sMsg) {}
  virtual void SendAddItem(const TUserItem* UserItem) {}
  void SendDelItem(const TUserItem* UserItem) override {}
  virtual void UserLogon() {}
  // The login-notice step, on every turn until the notice is confirmed.
  virtual void RunNotice() {}
  // Tells the client the light phase when it changed; after each view refresh.
  virtual void NotifyDayPhase() {}

  // A text line to every member of the player's group.
  void SendGroupText(std::string_view sMsg);

  // Connection and login.
  TDefMessage DefMsg{};
  int32_t nSocket = 0;
  uint16_t wGateSessionIdx = 0;
  int32_t nGateIdx = 0;
  int32_t nSoftVersionDate = 0;
  ShortString<11> sAccount;
  ShortString<15> sIPAddr;
  std::string sIPLocation;
  double dLogonTime = 0;
  int64_t dwLogonTick = 0;
  int32_t nSelectID = 0;
  int32_t nPayMode = 0;
  int32_t nPayType = 0;
  int32_t nSoftVersionDateEx = 0;

  // Leaving the world.
  uint8_t boForceClose = 0;  // the gate session closed or was cancelled
  uint8_t boSoftClose = 0;   // the gate went away or the login server cancelled
  uint8_t boKicked = 0;
  uint8_t boReconnect = 0;
  uint8_t boSessionClosedSent = 0;  // the login server was told the session closed
  uint8_t boTriggerOffline = 1;
  uint8_t boPaidTimeOver = 0;

  // Login notice phase.
  uint8_t boNoticeShown = 0;
  int64_t dwNoticeTick = 0;
  uint8_t boNoticeConfirmed = 0;
  uint8_t boLogonDone = 0;
  uint8_t boNewHuman = 0;

  // Group and chat.
  ActorRef GroupOwner;
  TStringList GroupMembersList;  // member names, each with the member's identity as its object
  uint8_t boBanShout = 1;
  uint8_t btSayMsgFColor = 0;  // colours of the player's say lines, as its client last chose
  uint8_t btSayMsgBColor = 0;

  // The run tick as a movement request last brought it forward; it is brought forward only
  // once between two turns.
  int64_t dwHastenedRunTick = INT64_MIN;

  // Storage and its lock.
  TListOf<TUserItem> StorageItemList;  // the records are owned; at most 46 are saved
  ShortString<7> sBankPassword;
  uint8_t boStorageLocked = 0;

  // Values saved with the character.
  ShortString<14> sDearName;
  ShortString<14> sMasterName;
  uint8_t boMaster = 0;
  uint8_t btCreditPoint = 0;
  uint8_t btReLevel = 0;        // renewal count
  uint8_t btLogonCount = 0;     // raised by one at each logon
  uint8_t btPlayerValue = 0;    // kept with the character for the logon rules
  uint16_t wContribution = 0;
  uint16_t nGraduateCount = 0;  // apprentices of this master who graduated (the rankings read it)
  int32_t nGameGold = 0;
  int32_t nGamePoint = 0;
  int32_t nPayMentPoint = 0;
  int32_t nHungerStatus = 0;
  uint8_t boAllowGroup = 0;
  uint8_t boAllowGuildReCall = 0;
  uint16_t wGroupRcallTime = 0;
  uint8_t boAllowGroupReCall = 0;
  uint8_t boDied = 0;           // set by a death, kept until the next entry

  // The character record: filled from the player for a save (a zeroed record first), and the
  // player's saved values taken back from a loaded one.
  void FillHumanRecord(THumanRcd& HumanRcd) const;
  // The second currencies, without bounds (kept within 32 bits).
  void IncGameGold(int32_t nGold);
  void IncGamePoint(int32_t nPoint);

  // Offline play: the player stays in the world without a client.
  uint8_t boOffLineMode = 0;

  // Server switch: the map and point of another server a link or a teleport chose. This server
  // does not move players between servers, so nothing carries the switch out.
  uint8_t boSwitchData = 0;
  ShortString<16> sSwitchMapName;
  int32_t nSwitchMapX = 0;
  int32_t nSwitchMapY = 0;
  int32_t nSwitchServerIndex = 0;

  // Hero companion.
  uint8_t boHeroLoading = 0;
  uint8_t boHasHero = 0;
  ShortString<14> sHeroName;
  ActorRef MyHero;
};
