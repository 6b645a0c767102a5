#pragma once
// The in-world character of one logged-in client: its connection, dialogue, trade, group, chat
// settings, speed control, currencies and rates, storage lock, saved values, relations, offline
// play, hero link and robot runner, with the output of every client message. The client
// protocol's dispatch, the player's turn and its requests fill in the rest of the class.
//
// Every reference to another actor (trade partner, group owner, spouse, master, apprentices,
// hero, NPCs, whisper listener) is an identity: an actor that has been freed is simply not found.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/animal_object.h"
#include "player/client_messages.h"
#include "player/player_hooks.h"
#include "shared/codec.h"
#include "shared/dynamic_var.h"
#include "shared/lists.h"
#include "shared/short_string.h"
#include "shared/storage.h"

struct TMapEventInfo;
struct TNpcScript;

constexpr int kPlayerPVarCount = 10;    // P0-P9
constexpr int kPlayerDVarCount = 10;    // D0-D9
constexpr int kPlayerMNVarCount = 100;  // M0-M99, N0-N99
constexpr int kPlayerSVarCount = 100;   // S0-S99

struct THumanRcd;

// The pages of 50 entries that n entries fill (0 for none).
int StoragePageCount(int n);

class TPlayObject : public TAnimalObject {
public:
  // The defaults of a new player; the speed intervals are the configuration's at this moment.
  // Last, the plug-in's create hook is told of the player.
  TPlayObject();
  // Frees what the player owns, then tells the plug-in's destroy hook.
  ~TPlayObject() override;

  bool InOfflinePlay() const override { return boOffLineMode != 0; }
  int32_t PowerRatePercent() const override { return nPowerRate; }
  void LeaveForHomePoint() override;
  // The map-driven timers (game points, HP loss and gain) count from the arrival on a new map.
  void ResetMapChangeTicks() override;

  // --- Client output: every client message leaves through SendSocket ---
  // One client message to the player's gate session: the header with the coded text, the
  // header alone, or (DefMsg nullptr) the text alone. A plug-in's hook, when set, takes it over.
  // Without a header and a text nothing is sent; a frame the gate cannot carry is not sent.
  virtual void SendSocket(const TDefMessage* DefMsg, std::string_view sMsg);
  // A client message from its five numbers (built into DefMsg) and a plain text, coded here. A
  // text longer than one message carries is cut at its end, at a character boundary, and logged.
  virtual void SendDefMessage(uint16_t wIdent, int32_t nId, uint16_t wParam1, uint16_t wParam2, uint16_t wParam3,
                              std::string_view sMsg);
  // A bag item came (200) or went (202), with the item's client record; nothing when the item's
  // standard index names no standard item.
  void SendAddItem(const TUserItem* UserItem) override;
  void SendDelItem(const TUserItem* UserItem) override;
  // A bag or worn item changed (203), with the item's client record.
  void SendItemUpdate(const TUserItem* UserItem) override;
  // The worn items (621): for a client of the newer kind each of the 13 slots holding an item
  // with a known standard item as slot "/" coded long record "/"; for an older client slots 0 to
  // 8 with the short record. Nothing when no slot gives an entry. The SendUseitemsMsg hook, when
  // set, takes its place.
  void SendUseItems();
  // The learned magics (211, wParam3 the count): each as its coded 84-byte client record and
  // "/"; nothing without one. The SendUseMagicMsg hook, when set, takes its place.
  void SendUseMagic();
  // Leaves the world when the engine removes the ghost: off its map when it had logged on, its
  // transparency ended, out of its group and detached from its guild, its play-time line
  // written.
  void Finalize() override;
  // The player becomes a ghost: it gives up its places among the leading players, its spouse
  // online is told where it left and unlinked from it, a master's apprentices (or an
  // apprentice's master) likewise, the master also losing it from its apprentice list; then the
  // actor's own step, whatever failed before it.
  void MakeGhost() override;

  // --- Shown name ---
  // What other clients show above the player, by HumanShowName: the character's line (its
  // rank-level pattern while ShowRankLevelName is on, else its renewal pattern by job once
  // renewed, else the name), the guild line (with the castle its guild owns, or while
  // ShowGuildName is on or a castle war takes in the player), the spouse and the master. Every
  // pattern's keys are filled in one pass, whatever their letter case.
  std::string GetShowName() override;
  // The guild-name notice (750): the guild's name "/" the rank's name, or nothing outside a guild.
  void SendMyGuildName();
  // The items that left the bag or the worn slots (709): each name "/" serial "/", with their
  // count.
  void SendDelItemList(const TDropItemList& List);

  // --- Entering the world ---
  // The login-notice step, on every pass until the notice is confirmed: a player marked to
  // leave becomes a ghost (a kicked one told 528); the notice is sent once; then the queue is
  // drained, a confirmation from the client (1018) ending the phase, and a client that has not
  // confirmed 30 s after the notice is made to leave. The confirmed number is shown to the
  // player after the drain, so that the drain cannot take the line away again.
  virtual void RunNotice();
  // Runs once after the confirmation: the character is fixed up and placed on its map, old
  // clients and full servers are refused, the first notices are queued in their order, the
  // guild, the hero, the login script, the relations and the storage lock come last.
  virtual void UserLogon();
  // The login notice (658 with nId 2000): the lines of the notice "Notice", each followed by a
  // blank and an escape.
  virtual void SendNotice();
  // The master is told its hero's mode (0 follow, 1 attack, 2 rest, which marks the hero resting)
  // and the keys that change it.
  void AnnounceHeroMode(uint8_t btMode);

  // --- Hero orders (play_object_hero.cpp); each but the call does nothing while a hero request
  // waits or without a hero ---
  // Shows the hero that is out again (5001), or asks the database server for its record.
  void ClientCallHero();
  // Saves the hero and sends it away; it is gone one second later.
  void ClientHeroLogout();
  // Follow, attack, rest, and follow again.
  void ClientChangeHeroMode();
  // Locks the hero on the target standing at (or next to) the point, or clears the lock.
  void ClientHeroTarget(TBaseObject* Target, int32_t nX, int32_t nY);
  // Guards the point, or stops guarding.
  void ClientHeroGuard(int32_t nX, int32_t nY);
  void ClientHeroUseItem(int32_t nMakeIndex, std::string_view sText);
  void ClientHeroJointAttack();
  // An item exchange between the player and its hero (5009 to 5014, 5023, 5024: the hero puts on
  // or takes off, a worn item into the other's bag, a bag item into the other's bag or onto the
  // other's slot); a failure answers with its code.
  void ClientHeroItemExchange(uint16_t wIdent, int nSlot, int32_t nMakeIndex, std::string_view sItemName);
  // The game gold and game points (55); with boNames the configured names of both currencies,
  // divided by a carriage return, as its text.
  void SendGameGoldNotice(bool boNames);
  // The client settings (20002) for a client of the newer kind: the run-through flags of the
  // player's place and the settings record. Also an administrator's command.
  void CmdTestServerConfig();
  // The 24-byte settings record with the player's run-through flags (players lowest).
  std::string ClientConfRecord(uint32_t nRunFlags) const;
  // The four run-through flags (players, monsters, NPCs, war) as one byte each, players lowest.
  uint32_t RunThroughFlags();
  // The bonus dialog's data (811): the points to distribute, then the job's ratio table, the
  // distributed points and the job's step table, each coded, divided by "/" (no body for a job
  // without tables).
  void SendAdjustBonus();
  // The client's adjustment (1043): nRemaining the points it leaves undistributed, sCoded the
  // coded ten int16 it adds to BonusAbil. Refused with a hint unless the added points and those
  // left make up the points there were (more than none), or when an entry would end below 0 or
  // above 32767; when it adds nothing nothing happens; else the abilities are rebuilt and the
  // client told (10051, 10302).
  void ClientAdjustBonus(int32_t nRemaining, std::string_view sCoded);
  // Adds what the distributed points buy to the working abilities, by the job's tables (nothing
  // for a job without): the DC, MC, SC, AC and MAC steps split between minimum and maximum by the
  // step table's low byte, and MaxHP and MaxMP, each kept within a word.
  void RecalcBonusAbility();
  // The actor's rebuild, then what the bonus points buy.
  void RecalcAbility() override;
  // nHungerStatus in thousands, 0 to 4 (4 from 4000 on).
  int32_t GetHungerLevel() const;
  // Live players of the player's map within 10 cells (exclusive) on both axes.
  int CountNearbyPlayers();
  // True (with the player told why) when the address, the account or the character is denied.
  bool CheckLoginBans();

  // --- Utilities other parts call ---
  // A slave brought from another server (10401) made again in front of the player (make level
  // 3, at most 1 slave for a taoist and 5 for the others) with its saved slave level, kill
  // experience, HP and MP, its walk and attack intervals lowered to 1500 and 2000 ms less 200
  // a base level (a cap of 0 or less lowers nothing); then the player's abilities. False when no
  // slave was made.
  bool MakeSlaveFromInfo(const TSlaveInfo& Info);
  // The online player of the name is brought to a free cell within 3 rings of the cell in
  // front of this one (nothing happens when there is none); the player is told when the name
  // is not online.
  void RecallPlayer(std::string_view sCharName);
  // The chief's guild war against the guild of the name, both ways; true only when both wars
  // started (and the other servers were told both guilds changed). Refused, with a line, for
  // a member that is not the chief, on a server other than the cluster's first, or without such
  // a guild; the player's own guild or a refused war starts nothing.
  bool ApplyGuildRelation(std::string_view sGuildName);
  // The MyInfo text with the player's name, place, level, gold, PK points, HP, MP, DC, MC, SC,
  // logon time and minutes online, filled in one pass.
  std::string GetInfoByPattern();
  // The relations at entry: a divorce made while the player was away, the spouse online.
  void CheckUnMarryList();
  // Forced breaks, graduations and credits owed, then the master or apprentice online.
  void CheckMasterList();
  // Queues the day-phase notice to the player itself when the world's phase changed since the
  // last one it was told; after each view refresh.
  virtual void NotifyDayPhase();
  // The area bits of the player's map and area mode (708).
  void SendAreaState() override;

  // The answer to a name query for an actor at a point: its name and colour when it stands
  // within one cell of the point (42), else the point alone (803).
  void SendUserName(TBaseObject* BaseObject, int32_t nX, int32_t nY);
  // Whether the actor, not a ghost, stands within one cell (or n cells) of the point on the
  // player's map, by the map's cells.
  bool CretInNearXY(TBaseObject* TargeTBaseObject, int32_t nX, int32_t nY);
  bool CretInRangeXY(TBaseObject* TargeTBaseObject, int32_t nX, int32_t nY, int32_t nRange);
  // Whether the client takes the long records (TClientItem, the 50-byte abilities).
  bool LongClientRecords() const { return nSoftVersionDateEx != 0; }

  // --- Currencies and trade ---
  // Takes gold; false (and nothing changes) when the player holds less, or for a negative amount.
  bool DecGold(int32_t nGold);
  // Take the second and third currencies, leaving 0 when the amount exceeds what is held.
  void DecGameGold(int32_t nGold);
  void DecGamePoint(int32_t nPoint);
  // Ends an open trade on both sides: each gets 681 and its offered items and gold back.
  void DealCancel();
  // The offered items back into the bag in their order and the offered gold back to the gold.
  // The bag always has room: while an item is offered it keeps its place (ItemsOutOfBag).
  void DealReturnItems();
  int ItemsOutOfBag() const override { return DealItemList.Count(); }

  // --- Face-to-face trade (1025 to 1030) ---
  // 1025: a trade with the player in front, when trading is on, the last attempt is
  // TryDealTime ms past, this player may trade, the two face each other, the other is not
  // trading and allows it. Refusals: a message box, 674, or the hint that the other refuses.
  void ClientDealTry();
  // This side of a new trade: the partner, anything still offered back, 673 with its name.
  void OpenDeal(TPlayObject* Partner);
  // 1026: the bag item of the serial whose shown name is sName up to its first blank joins the
  // offer (at most 12, not once the partner confirmed); 676 when nothing moved.
  void ClientAddDealItem(int32_t nMakeIndex, std::string_view sName);
  // An item joined the offer: 675 and the partner shown it (682), both trade ticks renewed.
  // False when the plug-in's CheckClientDealItem refuses it: the item is back in the bag.
  bool DealAddItem(TUserItem* UserItem);
  // 1027: the offered item back into the bag (unless CanNotGetBackDeal: a box and 678); 678 when
  // nothing moved.
  void ClientDelDealItem(int32_t nMakeIndex, std::string_view sName);
  // An item left the offer: 677 and the partner told (683), both trade ticks renewed.
  void DealDelItem(TUserItem* UserItem);
  // 1029: the offered gold becomes the amount, the purse and the offer keeping their sum (684,
  // the partner 686); refused with 685 (a negative amount, too little gold, a partner not in
  // front or already confirmed), or with a box and 678 once gold is offered and may not be
  // taken back.
  void ClientChangeDealGold(int32_t nAmount);
  // 1030: this side confirms; a confirm within DealOKTime of a change on either side cancels.
  // Once both confirmed, the two offers change hands when both bags and purses take them
  // (else the trade is cancelled), logged, and both sides get 687.
  void ClientDealEnd();
  // The partner of the open trade; none outside one. A partner that no longer resolves, is a
  // ghost or no longer trades with this player cancels the trade on both sides first.
  TPlayObject* CheckedDealPartner();
  // Before every save: the working HP becomes the stored HP, and an open trade is cancelled.
  void PrepareSaveData();
  // A gold change this player ordered for a character was carried out: the player is told, and
  // the game log hears of it when gold is a logged item.
  void ReportGoldChange(std::string_view sChrName, int32_t nGold);
  // The 12 timed statuses end (a dead character revived at entry).
  void ClearStatusTimers();
  int32_t PKLevel() const { return nPkPoint / 100; }

  // A text line to every member of the player's group.
  void SendGroupText(std::string_view sMsg);
  // The player leaves its group: the group is told, and the player (10140).
  void QuitGroup();
  // For the group's owner: true while the group has more than one member; else the group is
  // told it is dissolved and the owner's list and owner are cleared.
  bool CheckGroupValid();
  // The member names, each followed by "/", to every member (667).
  void SendGroupMembers();
  // For the group's owner: a member leaves (the owner itself: every member does, and the group
  // is no more); the members are told the new list, or the owner that the group is gone (666).
  void LeaveGroup(TPlayObject* Member);
  // The player of that character name in the world, or none.
  static TPlayObject* OnlinePlayer(std::string_view sName);
  // This player joins the owner's group, and the group is told.
  void JoinGroup(TPlayObject* Owner);
  // 1020, 1021, 1022: a group with the named player, a member added, a member removed; each
  // refusal answers 661, 664 or 665 with its code in nId (-1 to -5).
  void ClientCreateGroup(std::string_view sName);
  void ClientAddGroupMember(std::string_view sName);
  void ClientDelGroupMember(std::string_view sName);
  // The refusing half of 1019: a member leaves its group and refuses groups; an owner is told
  // how to leave and stays.
  void ClientGroupClose();
  // 1019: groups allowed, or ClientGroupClose; then 659 with the resulting mode.
  void ClientGroupMode(bool boAllow);

  // --- Whisper ---
  // A private line to the named player of this server: refused when it is not here, not logged
  // on, or does not hear this player; an offline player answers with its stored reply; the
  // listeners of both sides hear a copy.
  void Whisper(std::string_view sWhoName, std::string_view sData);
  // Whether the name is on the whisper block list, whatever its letter case.
  bool IsBlockedWhisper(std::string_view sName) const;

  // --- Death ---
  // The player's worn items at death: the vanish-on-death ones are destroyed, each other falls
  // by the player's drop chance (higher for a red name) unless it may not be taken off or is
  // marked to stay; the player is told what it lost (10148).
  void DropUseItems(TBaseObject* Killer) override;
  // The player's bag at death: every item for a red name when DieRedScatterBagAll is on, else
  // each one time in DieScatterBagRate; nothing while a bag-protecting item is worn.
  void ScatterBagItems(TBaseObject* Killer) override;
  void SetKilledMonster(std::string_view sName, int32_t nLevel) override;
  void SetKiller(std::string_view sName, int32_t nLevel) override;
  void SetKilledPlayer(std::string_view sName) override;
  void MarkDied() override { boDied = 1; }
  void LeaveGroupAtDeath() override;
  // The live members of the group's owner's list (the player itself among them).
  void GetGroupMembers(std::vector<TBaseObject*>& List) override;
  // What the kill scripts read: the monster that last hit this player when it killed, its
  // killer, and the player it killed last.
  std::string sKilledMonsterName;
  int32_t nKilledMonsterLevel = 0;
  std::string sKillerName;
  int32_t nKillerLevel = 0;
  std::string sKilledPlayerName;

  // --- Magics and revival ---
  // The joint magics are the hero's.
  TUserMagic* FindUserMagic(uint16_t wMagId) override;
  bool AllowsReAlive() const override { return boAllowReAlive != 0; }

  // --- Repair requests (1024 the price, 1023 the repair) ---
  // The bag item of the serial whose shown name is sName, offered to the merchant named by its
  // identity; refused unless that is a live NPC on the player's map within 14 cells.
  void ClientQueryRepairCost(ObjectId nMerchant, int32_t nMakeIndex, std::string_view sName);
  // The same for the repair itself, after the plug-in's CheckClientRepairItem hook agreed.
  void ClientRepairItem(ObjectId nMerchant, int32_t nMakeIndex, std::string_view sName);

  // --- Queries and shop requests ---
  // The bag list (201, wParam3 the bag's count): each item with a standard item as its coded
  // client record and "/", a kind-50 item named with " #" and its durability; nothing for an
  // empty list. The ClientQueryBagItems hook, when set, takes its place.
  void ClientQueryBagItems();
  // Another player's look (751 with the user-state record) when it stands within one cell of
  // the point.
  void ClientQueryUserState(TBaseObject* PlayObject, int32_t nX, int32_t nY);
  // The user-state record of the actor in the player's client form (940 or 522 bytes).
  std::string UserStateRecord(TBaseObject* PlayObject);
  // Opens the map's door at the point, unless it is a castle's palace door that the castle does
  // not let the player through there.
  void ClientOpenDoor(int32_t nX, int32_t nY);
  // The first learned magic of the id gets the key.
  void ClientSetMagicKey(uint16_t wMagIdx, uint8_t btKey);
  // A click on an NPC (a merchant anywhere, another NPC within 15 cells on the player's map),
  // and a dialog choice (a merchant or an NPC less than 15 cells away on the player's map, or a
  // system NPC from anywhere). Nothing while dead; the storage lock answers a click with a box.
  void ClientClickNPC(TBaseObject* Npc);
  void ClientMerchantDlgSelect(TBaseObject* Npc, std::string_view sText);
  // The merchant requests: each by its flag, its distance and its item, then the merchant's
  // operation (1012, 1013, 1014/1015, 1034, 4004, 4005/4006).
  void ClientQuerySellPrice(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName);
  void ClientSellItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName);
  void ClientUserBuyItem(uint16_t wIdent, TBaseObject* Merchant, std::string_view sItemName, int32_t nMakeIndex,
                         int32_t nPosition);
  void ClientMakeDrugItem(TBaseObject* Merchant, std::string_view sItemName);
  void ClientSellOffItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sText);
  void ClientUserBuySellOffItem(uint16_t wIdent, TBaseObject* Merchant, int32_t nMakeIndex, int32_t nPosition,
                                std::string_view sText);
  // The ranking window (3500 -> 35000 -> 2500): a page of 10 of the kind's list, or (a page
  // below 0) the player's own place.
  void ClientQueryRanking(int32_t nKind, int32_t nSubKind, int32_t nPage);
  // The personal storage (704, nId the merchant), sent also when empty.
  void SendStorageItems(TBaseObject* Merchant);
  // The ranking page of an NPC dialog (RankingList) by nRankKind, nRankPage and boMyRankPage;
  // a merchant then runs its "@LevelOrder".
  void PrepareRankingPage(TBaseObject* Npc);

  // --- Storage and its lock ---
  // 1031: the bag item of the serial and name (cut at its first blank) into the personal
  // storage or, at a big-storage merchant, the big storage; 701 stored, 702 full, 703 not.
  void ClientStoreItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName);
  // 1032: the stored item of the serial and name back into the bag; 705, 706 or 707.
  void ClientTakeBackItem(TBaseObject* Merchant, int32_t nMakeIndex, std::string_view sItemName);
  // A page of 50 of the big storage (704); past the end nBigStoragePage becomes the page count.
  void SendStoragePage(TBaseObject* Merchant, int32_t nPage);
  // 1105: wParam 0 asks for the unlock password; else the text answers the pending state.
  void ClientPasswordInput(uint16_t wParam, std::string_view sText);
  // Whether a password dialogue state waits for the next line.
  bool PasswordStatePending() const;
  // The storage-password commands.
  void CmdSetPassword();
  void CmdPasswordLock();
  void CmdChgPassword();
  void CmdUnLockStorage(bool boLogin);
  void CmdLockStorage();
  void CmdUnPassword();
  // The line that answers the pending password state (nothing without one). The line is a
  // password: it is never shown, heard or logged.
  void AnswerPasswordLine(std::string_view sLine);
  // A chat line that is not a command: the installed line processor's speech (flood limit,
  // mutes, whisper, group, guild, shout, speech).
  void ProcessSayMsg(std::string_view sData) override;

  // A player kept online takes over a new connection: it is no longer leaving, dead, a ghost or
  // kept, its turn timers start again, and the plug-ins' player-create hook hears of it.
  void ResetForNewConnection();

  // --- Dispatch and turn ---
  // One message of the player's queue: a request of its own client goes to its handler (a
  // client may never send one of the world's notices, nor have one of its object numbers taken
  // unchecked); a notice becomes the client message the notice table gives; the rest goes to the
  // plug-in's hook and the creature's own handling. False ends the turn's messages.
  bool Operate(TProcessMessage& ProcessMsg) override;
  // The player's turn: its timed upkeep, its messages for at most HumanGetMsgTimeLimit ms,
  // leaving, worn items, robots, currencies, hunger, rates, the leading players and the
  // references it keeps, then the creature's turn.
  void Run() override;
  // The queue's next due message, except in the creature's turn that ends the player's: the
  // messages the bounded drain left wait for the next turn.
  bool TakeMessage(TProcessMessage& Msg) override;
  // The view refresh: what came into and went out of the player's view square (actors, floor
  // items, map events) is queued to the player as notices for its client; nothing in offline
  // play.
  void SearchViewRange() override;
  // Marked to leave: closed by the server, kicked, closed by the client or its gate, or its
  // account expired.
  bool leaving() const { return boForceClose || boKicked || boSoftClose || boExpire; }

  // --- Movement and combat requests ---
  // Each answers whether it acted; dwDelay is the milliseconds the request came too early when
  // that alone refused it, else 0. A late request (a re-queued copy) skips the interval rules.
  bool ClientWalkXY(uint16_t wIdent, int32_t nX, int32_t nY, bool boLate, int64_t& dwDelay);
  // A run is late when nFlag (its copy's third integer) is its own number.
  bool ClientRunXY(uint16_t wIdent, int32_t nX, int32_t nY, int32_t nFlag, int64_t& dwDelay);
  bool ClientHorseRunXY(uint16_t wIdent, int32_t nX, int32_t nY, bool boLate, int64_t& dwDelay);
  bool ClientChangeDir(uint16_t wIdent, int32_t nX, int32_t nY, int32_t nDir, int64_t& dwDelay);
  bool ClientSitDown(int64_t& dwDelay);
  // The attack forms, 3038 passing the checks without an attack; 3015 digs with a digging tool
  // at a cell in front that cannot be walked.
  bool ClientHitXY(uint16_t wIdent, int32_t nX, int32_t nY, int32_t nDir, bool boLate, int64_t& dwDelay);
  // A learned magic: the warrior skills' switches, the flaming sword, the charge, or a cast.
  bool ClientSpellXY(uint16_t wIdent, uint16_t wMagIdx, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target,
                     bool boLate, int64_t& dwDelay);
  // A stroke at a corpse; never answered as a success (always false).
  bool ClientButcher(int32_t nCorpse, int32_t nX, int32_t nY, int32_t nDir, int64_t& dwDelay);
  // The pause between different kinds of action (and the struck lock): false with the delay.
  bool CheckActionInterval(uint16_t wIdent, int64_t& dwDelay);
  // Three cells in a direction, shown with 11000.
  bool HorseRunTo(uint8_t btDir);
  int CountQueuedButchers();
  // A speed diagnostic, sent only while boShowSpeedInfo is set.
  void SpeedInfo(std::string_view sText, TMsgColor Color = mcRed, TMsgType Type = mtHint);

  // --- Operations of the turn and the entering notices ---
  // The player's own appearance as it enters (50, then 41).
  void SendFeatureNotice();
  // The map's music and title (54).
  void SendMapDescription();
  // The mini-map of the player's map (710), or that it has none (711).
  void ClientQueryMiniMap();
  // The home point: the first start point of the player's map within 50 cells on both axes; the
  // configured red home point while the PK level is above 1.
  void RefreshHomePoint();
  // The item into the bag (which then owns it) unless the bag holds 46 items already; the bag
  // weight again. The client is not told.
  bool AddItemToBag(TUserItem* UserItem);
  // --- Experience and levels ---
  // A kill's experience: alone, or shared with the live group members on the killer's map
  // within 12 cells on each axis, the amount raised by the group's multiplier (up to 11
  // members) and split by the level rules; each share through KillExp.
  void GainExp(uint32_t dwExp) override;
  // One share: LimitExpValue above LimitExpLevel, else raised by the configured, personal, map
  // and worn-item rates, held at the largest 32-bit amount; then AddExp.
  virtual void KillExp(uint32_t nExp);
  // The experience grows (held at the largest amount), body luck with it, and the client hears of
  // it (10044) unless the player is offline. Reaching the level's experience gains one level (at
  // most one a call; the level stays at 65535): the rest of the experience stays, body luck
  // grows by 100, the game log hears of it, and HP and MP rise by 2000.
  virtual void AddExp(uint32_t nExp);
  // The play-time line of a billing period in the connection log (address, account, character,
  // seconds played when billed by play or on a test server, logon and end times, pay type); a
  // player paying by play also tells the login server its minutes.
  virtual void WritePlayTimeLog();

  // --- Item requests ---
  // Put on (1003): the bag item of the serial whose shown name is sItemName goes into the worn
  // slot and the item worn there back into the bag; the client gets 615 with both appearance
  // words, or 616 with the refusal's code: 0 no such slot or bag item, or a worn item that may
  // never come off; -1 an item that does not fit the slot or the player; -4 a locked worn item.
  void ClientTakeOnItems(uint8_t btWhere, int32_t nItemIdx, std::string_view sItemName);
  // Take off (1004): the worn item of the slot, serial and shown name back into the bag; 619 with
  // both appearance words, or 620 with the refusal's code: -1 trading or no such slot, -2 an
  // empty slot, 0 another item or name or one that may never come off, -4 locked, -3 a full bag.
  void ClientTakeOffItems(uint8_t btWhere, int32_t nItemIdx, std::string_view sItemName);
  // Use (1006): the bag item of the serial by its kind (consumables, the repair and teleport
  // tools, books, worn-down items, scripted items, the position memory, bundles); 635 when it
  // was used, else 636 (and the changed item when it was only worn down).
  void ClientUseItems(int32_t nItemIdx, std::string_view sItemName);
  // Drop (1000): the bag item of the serial whose shown name is the name up to its first blank,
  // onto the floor beside the player (or nowhere, for a cheap item while ControlDropItem is on).
  bool ClientDropItem(std::string_view sItemName, int32_t nItemIdx);
  // Drop gold (1016): an amount below the purse onto the floor; the purse keeps it when the floor
  // does not take it.
  bool ClientDropGold(int32_t nGold);
  // Pick up (1001): the item or gold pile on the player's cell into the bag or the purse, when
  // the player may take it (its owner, the owner's group, or after FloorItemCanPickUpTime);
  // true only when an item went into the bag.
  bool PickUp();
  // Every worn item below its maximum durability (but those repair never touches) to its
  // maximum, each told to the client; the plug-in's repair hook may skip one. With a slot (0 to
  // 12) only the item of that slot.
  void RepairWornItems(int nSlot = -1);
  // A teleport to a random cell of the player's own map, seen by those around (11331).
  void RandomMoveInMap();
  // Administrator, invulnerable and observer mode switched on or off and said in green (the
  // command's word and minimum permission are the in-game command's record, below which the
  // answer is "权限不够！！！"; a first word beginning with "?" only gets the usage line; a script
  // passes the player's own permission and its switch). Observer mode first makes the player
  // disappear for those who see it (10022).
  void CmdGameMaster(std::string_view sCmd, int32_t nPermission, bool boOn, std::string_view sParam = {});
  void CmdSuperman(std::string_view sCmd, int32_t nPermission, bool boOn, std::string_view sParam = {});
  void CmdObserver(std::string_view sCmd, int32_t nPermission, bool boOn, std::string_view sParam = {});
  // The position memory of an item: the place stored for its serial (true, the place given and
  // forgotten), or else the player's place stored for it (false). The list is saved either way.
  bool UseMemoryStone(std::string_view sItemName, int32_t nItemIdx, std::string& sMap, int32_t& nX, int32_t& nY);
  // The function NPC runs the scripted item's label ("@StdModeFunc" and its AniCount); false
  // without a function NPC.
  bool RunStdModeFunc(const TStdItem& StdItem);
  // The function NPC's triggers for the player: 1 when the label ran, else 0.
  int32_t TriggerPlayDie() override;
  int32_t TriggerKillPlay() override;
  int32_t TriggerPlayLevelUp() override;
  // A message box (767) with the text, sent as the manage NPC's.
  void SendMessageBox(std::string_view sText);

  // --- Dialogue labels and map events ---
  // The labels an NPC's say text offers: the part after the first "/" of each "<...>" link of
  // each "\"-divided line.
  void SetAllowedLabels(std::string_view sText);
  // Whether the client may enter the label: "@main", a label the last text offered, or the
  // pending label once (it is then forgotten).
  bool CanGotoLabel(std::string_view sLabel);
  // Whether the map event matches the player now: its map, its square, its quest flag, its
  // item, its group, and last its chance.
  bool CheckMapEvent(const TMapEventInfo& MapEvent, std::string_view sMapName, std::string_view sItemName);
  // The map-event triggers of a drop, a dig, a walk and a run (called while StartMapEvent is on,
  // for players): the first event of the kind that matches runs its label by the function NPC.
  void MapEventDrop(std::string_view sItemName);
  void MapEventDig();
  void MapEventWalk();
  void MapEventRun();

  // --- Wearing, consumables and books ---
  // Whether the player may put the item (its standard item with the added values laid over it)
  // into the worn slot: the dress of its gender, the hand or wear weight, then the requirement
  // of its Need. The first rule that fails tells the player why; an unknown Need is refused
  // without a word.
  bool CheckItemUse(int32_t nSlot, const TStdItem& StdItem);
  // Whether a worn item still meets the part of its requirement that can change while it is
  // worn (the guild, the castle, the membership); the turn takes off what fails. Every other
  // requirement, and an item without a standard item, passes.
  virtual bool IsWornItemAllowed(const TUserItem& UserItem);
  // Whether the item may be used by this player: the first of the account, address and
  // character bind lists that lists the item's serial and index decides (the player told when
  // it is not the one named there); an item in none of them may be used.
  bool CheckItemBindUse(const TUserItem& UserItem);
  // A consumable: potions, food, kind 2, the timed buffs and the special items of kind 3. True
  // when the item was used up; nothing is used on a map without drugs.
  bool UseBuffItem(const TStdItem& StdItem);
  // Learns the magic the book names; false (the book kept, nothing said) when there is none the
  // player may learn.
  bool ReadBook(const TStdItem& StdItem);
  // The client hears of a magic learned (210, the magic's client record) or forgotten (212).
  void NotifyMagicAdded(const TUserMagic* UserMagic) override;
  void NotifyMagicRemoved(const TUserMagic* UserMagic) override;

  // --- Special items (kind 3) and the moves they make ---
  // By the item's shape: the town, random and home scrolls, the blessing oil, the guild return,
  // the two repair waters and the lottery ticket. True when the item was used up.
  bool UseSpecialItem(int32_t nShape);
  // To the point of the map (each text read as a number, 0 when it is not one), or without a
  // point to a random point of it; an empty name is the player's own map. A pending timed
  // recall ends when the player's map changed.
  void MoveToMap(std::string_view sMapName, std::string_view sX, std::string_view sY);
  void MoveToMap(std::string_view sMapName, int32_t nX, int32_t nY);
  void MoveToMap(std::string_view sMapName);
  // Back to the home point; those around see the player go (11331).
  void GoHome();
  // The weapon's blessing: a curse by chance, else a curse point off or a luck point by the
  // luck chances; false without a weapon.
  bool BlessWeapon();
  // The weapon repaired by part (its maximum durability wears down) or whole; false without a
  // weapon or when nothing was repaired.
  bool RepairWeaponPartly();
  bool RepairWeaponFully();
  // A draw of the lottery's tiers and its prize in gold (to the purse, or beside the player when
  // the purse is full); always used up.
  bool UseLotteryTicket();
  // The worn weapon loses a luck point, else gains a curse point up to 10.
  void CurseWeapon() override;
  // The weapon upgrade's materials taken out of the bag: the ores give the durability points
  // (0 without one), the jewellery the DC, SC and MC points; what was taken is listed to the
  // player as 10148 with the given sender.
  struct TUpgradePoints {
    uint8_t btDc = 0;
    uint8_t btSc = 0;
    uint8_t btMc = 0;
    uint8_t btDura = 0;
  };
  TUpgradePoints TakeUpgradeMaterials(const TBaseObject* Sender);

  // --- Connection and login ---
  TDefMessage DefMsg{};  // the last client message header built by this player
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
  uint32_t dwClientTick = 0;  // the number the client reported when it confirmed the notice
  int32_t nClientFlag = 0;
  uint8_t boShowSpeedInfo = 0;
  uint8_t btCertFlag = 0;  // the last field of the certification text
  // The database server stored the player's last queued record.
  uint8_t boRcdSaved = 0;

  // --- Leaving the world ---
  uint8_t boForceClose = 0;  // the server ends the connection
  uint8_t boSoftClose = 0;   // the connection ends on the client's or the gate's side
  uint8_t boKicked = 0;
  uint8_t boExpire = 0;  // the login server cancelled the account
  uint8_t boReconnect = 0;
  uint8_t boLeaveToPoint = 0;
  ShortString<16> sLeavePointMap;
  int32_t nLeavePointX = 0;
  int32_t nLeavePointY = 0;
  uint8_t boSessionClosedSent = 0;  // the login server was told the session closed
  uint8_t boTriggerOffline = 1;
  uint8_t boPaidTimeOver = 0;

  // --- Login notice phase ---
  uint8_t boNoticeShown = 0;
  int64_t dwNoticeTick = 0;
  uint8_t boNoticeConfirmed = 0;
  uint8_t boLogonDone = 0;
  uint8_t boQuietLogon = 0;
  uint8_t boNewHuman = 0;
  uint8_t boRandomPlace = 0;
  uint8_t boDisableSayMsg = 0;  // the character's chat is suppressed
  // The sign flag CHECKSIGNMAP tests (1: signed). The character record has no byte for it and
  // nothing in the world sets it, so it lives for the session only.
  uint8_t btSignFlag = 0;

  // --- The world pass's own ---
  uint8_t boFightZoneRevive = 0;   // entered alive again in a fight zone after dying there
  int64_t dwShowLineNoticeTick = 0;
  int32_t nShowLineNoticeIdx = 0;  // the line notice shown next
  int64_t dwSaveRcdTick = 0;       // the last periodic save
  int64_t dwQueueTick = 0;         // when the certification asked for the character
  // Where the character was saved, as it entered.
  ShortString<16> sLogonMapName;
  int32_t nLogonX = 0;
  int32_t nLogonY = 0;

  // --- Dialogue with NPCs and scripts ---
  std::weak_ptr<const TNpcScript> CurScript;  // a script of LastNpc, which owns it
  ActorRef LastNpc;
  int32_t nVal[kPlayerPVarCount] = {};     // P0-P9
  int32_t nDVal[kPlayerDVarCount] = {};    // D0-D9
  int32_t nMVal[kPlayerMNVarCount] = {};   // M0-M99
  int32_t nNVal[kPlayerMNVarCount] = {};   // N0-N99
  std::string sSVal[kPlayerSVarCount];     // S0-S99
  TStringList AllowedLabelList;  // the labels the last say text offered
  std::string sPendingLabel;     // a label the client's next answer may enter once
  int32_t nScriptGotoCount = 0;
  std::string sCurLabel;   // the label last chosen in a dialog
  std::string sPrevLabel;  // the one chosen before it ("@back" returns there)
  std::string sLastSelect;  // the whole text of the last choice at a merchant (the repairs read it)
  uint8_t boBlessRight = 0;  // may send one blessing text to every player
  uint8_t boRenameRight = 0;  // may rename one worn item at a merchant
  uint8_t boTimeGoto = 0;
  int64_t dwTimeGotoTick = 0;
  std::string sTimeGotoLabel;
  ActorRef TimeGotoNpc;
  uint8_t boTimeRecall = 0;
  int64_t dwTimeRecallTick = 0;
  ShortString<16> sTimeRecallMap;
  int32_t nTimeRecallX = 0;
  int32_t nTimeRecallY = 0;
  TListOf<TDynamicVar> DynamicVarList;  // the records are owned

  // --- Trade ---
  uint8_t boDealing = 0;
  int64_t dwDealTick = 0;
  ActorRef DealPartner;
  TListOf<TUserItem> DealItemList;  // the records are owned
  int32_t nDealGold = 0;
  uint8_t boDealConfirmed = 0;

  // --- Group and social ---
  ActorRef GroupOwner;
  TStringList GroupMembersList;  // member names, each with the member's identity as its object
  uint8_t boHearWhisper = 1;
  uint8_t boBanShout = 1;
  uint8_t boBanGuildChat = 1;
  uint8_t boAllowDeal = 1;
  TStringList WhisperBlockList;
  uint8_t boAllowGuildReCall = 0;
  uint16_t wGroupRcallTime = 0;
  int64_t dwGroupRcallTick = 0;  // the reference of wGroupRcallTime's count
  int64_t dwUserMoveTick = 0;    // the last position move by command (0: none yet)
  int64_t dwSearchCmdTick = 0;   // the last where-is search (0: none yet)
  uint8_t boAllowGroupReCall = 0;
  uint8_t boAllowGroup = 0;
  uint8_t boAllowReAlive = 0;  // others may revive the player
  uint8_t boAllowGuild = 0;
  ActorRef WhisperListener;
  uint8_t btHearMsgColor = 0;
  uint8_t btWhisperMsgColor = 252;
  uint8_t btSayMsgFColor = 0;  // colours of the player's say lines, as its client last chose
  uint8_t btSayMsgBColor = 0;
  uint8_t boRemoteMsg = 0;
  uint8_t boCanDearRecall = 0;    // the spouse may recall the player
  uint8_t boCanMasterRecall = 0;  // the master or apprentice may recall the player
  int64_t dwLastDearRecallTick = 0;    // the last spouse recall (DearRecall)
  int64_t dwLastMasterRecallTick = 0;  // the last apprentices' recall (MasterRecall)
  int64_t dwLastSayTick = 0;      // opened the chat flood window (or the last red broadcast)
  int32_t nSayRepeatCount = 0;    // lines said inside the flood window
  uint8_t boSayMuted = 0;         // muted by the flood limit until dwSayMuteUntilTick
  int64_t dwSayMuteUntilTick = 0;
  int64_t dwLastShoutTick = 0;
  std::string sLastSayText;  // the last chat line that passed the mutes
  std::string sOffLineMsg;  // the answer an offline player gives to whispers

  // --- Speed control of client actions ---
  int32_t dwHitIntervalTime = 0;
  int32_t dwMagicHitIntervalTime = 0;
  int32_t dwRunIntervalTime = 0;
  // (dwWalkIntervalTime: the actor's)
  int32_t dwTurnIntervalTime = 0;
  int32_t dwActionIntervalTime = 0;
  int32_t dwRunLongHitIntervalTime = 0;
  int32_t dwRunHitIntervalTime = 0;
  int32_t dwWalkHitIntervalTime = 0;
  int32_t dwRunMagicIntervalTime = 0;
  // (dwHitTick: the actor's)
  int32_t nHitCount = 0;
  int64_t dwMoveTick = 0;
  int32_t nMoveCount = 0;
  int64_t dwSpellTick = 0;
  int64_t dwSpellDelay = 0;
  int32_t nSpellCount = 0;
  int64_t dwDedingUseTick = 0;  // the last start of the ground strike around a point (magic 39)
  int64_t dwTurnTick = 0;
  uint16_t wLastActionIdent = 0;
  uint8_t btLastActionDir = 0;
  int32_t nOverSpeedCount = 0;
  int32_t nActionCount = 0;
  int64_t dwLastActionTick = 0;
  uint8_t boSpeedTolerance = 0;
  // The run tick as a movement request last brought it forward; it is brought forward only
  // once between two turns.
  int64_t dwHastenedRunTick = INT64_MIN;
  // When a request last brought the turn forward, and the tick at which the player's current
  // turn came due (its run tick and the run interval, not before the request that brought it
  // forward): how late turns come, and what a request waits inside.
  int64_t dwHastenTick = 0;
  int64_t dwTurnDueTick = 0;

  // --- Currencies and timed rates ---
  int32_t nGameGold = 0;
  int32_t nGamePoint = 0;
  int32_t nPayMentPoint = 0;
  int32_t nMemberType = 0;
  int32_t nMemberLevel = 0;
  uint8_t boDecGameGold = 0;
  int64_t dwDecGameGoldTime = 60000;
  int64_t dwDecGameGoldTick = 0;
  int32_t nDecGameGold = 1;
  uint8_t boIncGameGold = 0;
  int64_t dwIncGameGoldTime = 60000;
  int64_t dwIncGameGoldTick = 0;
  int32_t nIncGameGold = 1;
  int64_t dwIncGamePointTick = 0;
  int64_t dwDecHPTick = 0;
  int64_t dwIncHPTick = 0;
  int32_t nKillMonExpRate = 100;
  int32_t nPowerRate = 100;
  int32_t nKillMonExpRateTime = 0;
  int32_t nPowerRateTime = 0;
  int64_t dwRateTick = 0;
  int32_t nKillMonExpMultiple = 1;
  int32_t nTakeGoldState = 0;  // 1: a game-gold transfer with the player in front has begun
  // The hundred tick stamps a plug-in keeps with the player.
  uint32_t PlayObjectTicks[100] = {};
  // The values a plug-in stores for a pending input dialogue.
  int32_t nUserInPutInteger = 0;
  std::string sUserInPutString;

  // --- Storage and its lock ---
  TListOf<TUserItem> StorageItemList;    // the records are owned; at most 46 are saved
  TStorageList* BigStorageList = nullptr;  // the player's list in Storage, which owns it
  int32_t nBigStoragePage = 0;
  ShortString<7> sBankPassword;
  ShortString<7> sNewPassword;
  uint8_t boAwaitNewPassword = 0;
  uint8_t boAwaitPasswordRepeat = 0;
  uint8_t boAwaitOldPassword = 0;
  uint8_t boAwaitLoginUnlock = 0;
  uint8_t boAwaitStorageUnlock = 0;
  uint8_t boStorageLocked = 0;
  uint8_t btPasswordErrors = 0;
  uint8_t boLoginLockOn = 1;
  uint8_t boLoginUnlocked = 0;
  uint8_t boCanUseItem = 1;
  uint8_t boCanDeal = 1;
  uint8_t boCanDrop = 1;
  uint8_t boCanTakeBack = 1;
  uint8_t boCanWalk = 1;
  uint8_t boCanRun = 1;
  uint8_t boCanHit = 1;
  uint8_t boCanSpell = 1;
  uint8_t boCanChat = 0;

  // --- Values saved with the character ---
  ShortString<14> sDearName;
  ShortString<14> sMasterName;
  uint8_t boMaster = 0;
  uint8_t btMarryCount = 0;    // raised by one each time a marriage of the player ends
  uint8_t btRenownPoints = 0;  // the credit points
  uint8_t btReLevel = 0;       // renewal count
  uint16_t wContribution = 0;
  uint16_t nGraduateCount = 0;  // apprentices of this master who graduated (the rankings read it)
  int32_t nHungerStatus = 0;
  uint8_t btLogonCount = 0;   // raised by one at each logon
  uint8_t btPkResetMark = 0;  // 0 until the logon has cleared the character's PK points once
  uint8_t boDied = 0;         // set by a death, kept until the next entry

  // The character record: filled from the player for a save (a zeroed record first), and the
  // player's saved values taken back from a loaded one.
  void FillHumanRecord(THumanRcd& HumanRcd) const;
  // The second currencies, without bounds (kept within 32 bits).
  void IncGameGold(int32_t nGold);
  void IncGamePoint(int32_t nPoint);

  // What the attack and friend rules ask of the relations.
  bool IsSpouse(const TBaseObject* BaseObject) const override;
  // A master (boMaster set) lists its apprentices; an apprentice's list does not count.
  bool HasOnMasterList(const TBaseObject* BaseObject) const override;
  bool IsMaster() const override { return boMaster != 0; }
  // A member of the list of the player's group owner.
  bool IsGroupMember(const TBaseObject* BaseObject) const override;
  // The same by the actor's identity, whether the actor is still in the world or not.
  bool IsGroupMemberIdent(ObjectId nIdent) const;
  bool IsMyHero(const TBaseObject* BaseObject) const override;
  // In a guild, with its first rank (the chief's).
  bool IsGuildChief() const { return MyGuild != nullptr && nGuildRankNo == 1; }

  // --- Guild requests (1035 to 1045) ---
  // 1035 and 1036: the guild dialog (753): the guild's name, whether the player is its chief,
  // the notice, the guilds at war and the allies, each line ended by a CR (lines stop once the
  // text passes 5000 characters); outside a guild 754.
  void ClientOpenGuildDlg();
  // 1037: the ranks with their members (756), within a guild.
  void SendGuildMemberList();
  // 1038: the chief adds the named player, who faces it and allows guilds (757, or 758 with
  // the code: 1 not the chief, 2 not here or not facing, 3 a member already, 4 in a guild or
  // the guild full, 5 refusing guilds).
  void ClientGuildAddMember(std::string_view sName);
  // 1039: the chief removes a member (759, or 760 with the code: 1 not the chief, 2 no member,
  // 3 the chief with others left, 4 not removed); the chief's own name disbands a guild it is
  // alone in.
  void ClientGuildDelMember(std::string_view sName);
  // 1040: the chief's notice, its lines at CR without control characters; the dialog again.
  void ClientGuildUpdateNotice(std::string_view sNotice);
  // 1041: the chief's rank text: the member list again, or 761 with the refusal's code.
  void ClientGuildUpdateRankInfo(std::string_view sRankInfo);
  // 1044: an alliance with the guild of the chief in front (768, or 769 with the code: -1 no
  // guild's player facing this one, -4 its guild takes no alliances, -3 not both chiefs, -2 at
  // war); also an in-game command.
  void ClientGuildAlly();
  // 1045: the chief breaks the alliance with the named guild (770, or 769); also an in-game
  // command.
  void ClientGuildBreakAlly(std::string_view sGuildName);

  // --- Relations (online while the reference finds them) ---
  ActorRef DearHuman;
  ActorRef MasterHuman;
  TStringList ApprenticeList;  // apprentice names, each with the apprentice's identity as its object
  // The ceremonies under way at an NPC, never saved: a marriage, a bond, a divorce and a break
  // of the bond asked for; with whom the marriage and the bond are open, and whether the man
  // has asked for the woman's hand in the open marriage.
  uint8_t boMarryRequested = 0;
  uint8_t boMasterRequested = 0;
  uint8_t boUnMarryRequested = 0;
  uint8_t boUnMasterRequested = 0;
  ActorRef MarryPartner;
  ActorRef MasterPartner;
  uint8_t boMarryAsked = 0;

  // --- Offline play: the player stays in the world without a client ---
  uint8_t boOffLineMode = 0;
  uint8_t boAutoExp = 0;
  int64_t dwAutoExpTime = 0;
  int32_t nAutoExpValue = 0;
  int64_t dwAutoExpTick = 0;
  int64_t dwAutoExpStartTick = 0;

  // --- State of the turn ---
  uint8_t boCrowd = 0;              // another live actor shares the player's cell
  int64_t dwCrowdTick = 0;          // since when
  int64_t dwRedHitTick = 0;         // the last hit taken while red-named
  uint8_t boSafeZoneAtWar = 0;      // the safe-zone state last told while the guild is at war
  uint8_t boMessagesTaken = 0;      // the turn's drain is over

  // --- Timers of the upkeep ---
  int64_t dw3SecondTick = 0;
  int64_t dwSecondTick = 0;
  int64_t dw500msTick = 0;
  uint8_t nNameColorIdx = 0;
  int64_t dwNameColorTick = 0;
  int64_t dwClearRefTick = 0;  // references to dead and ghost actors are cleared every 60 s
  int32_t nTimedExpValue = 0;
  TEnvirnoment* TimedExpEnvir = nullptr;  // maps live for the whole run
  int64_t dwTimedExpInterval = 0;
  int64_t dwTimedExpTick = 0;
  uint8_t boTimedExpInSafeOnly = 0;
  int32_t nBright = 0;  // the day phase the client was last told

  // --- Hero companion ---
  // A hero request (its load, creation or deletion) waits for the database server: set when it
  // is queued, cleared by its answer, whatever the answer holds. Hero orders wait meanwhile.
  uint8_t boHeroRequestPending = 0;
  uint8_t boHasHero = 0;
  ShortString<14> sHeroName;
  ActorRef MyHero;
  uint8_t boHeroRest = 0;  // the hero is ordered to rest

  // --- Others ---
  std::string sRankLevelFormat;  // the shown name's pattern
  TStringList RankingList;
  int32_t nRankKind = 0;
  int32_t nRankPage = 0;
  uint8_t boMyRankPage = 0;
  std::unique_ptr<TPlayRobotManage> PlayRobotManage;
  uint8_t boRunRobots = 1;

private:
  void free_owned();
  // The guild's return scroll: to the home of the castle the player's guild owns.
  bool use_guild_return();
  // The player's actor identity as client messages carry it.
  int32_t client_id() const { return ActorParam(this); }
  void send_item(uint16_t wIdent, const TUserItem* UserItem, bool boLong, bool boAdd);
  // The merchant of a repair request, or none (logged) when it is out of the player's reach.
  TBaseObject* repair_merchant(ObjectId nMerchant, uint16_t wRequest);
  TUserItem* bag_item_of_serial(int32_t nMakeIndex);
  bool run_request(uint16_t wIdent, int32_t nX, int32_t nY, bool boLate, bool boHorse, int64_t& dwDelay);
  // A dig of 3015 instead of the attack; false when the attack is to be made.
  bool dig(uint16_t wIdent);
  void count_power_hit();
  void switch_skill(uint16_t wMagIdx);
  // The MP of a warrior skill; false when it is short.
  bool pay_skill(const TUserMagic& UserMagic);
  void charge(TUserMagic& UserMagic, int32_t nTargetX);
  void butcher_corpse(TBaseObject& Corpse);
};
