#pragma once
// The base of every creature that stands on a map: players, heroes, monsters, guards, castle
// doors and walls, NPCs and merchants. It holds identity, position, abilities, timed states, the
// message queue, the view lists, target and attacker links, master and slaves, bag, worn items
// and learned magics, and it declares the virtual operations through which the world engine and
// other actors drive every creature.
//
// Each actor is registered in the identity registry under its map part when it is made and
// forgotten when it is freed; every stored link to another actor is an ActorRef, so nothing ever
// reaches a freed actor through a link, a cell or a queued message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/ability.h"
#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "actors/message_queue.h"
#include "actors/user_magic.h"
#include "actors/visible.h"
#include "actors/worn_effects.h"
#include "maps/map_actor.h"
#include "platform/pooled_memory.h"
#include "shared/envir_lists.h"
#include "shared/items.h"
#include "shared/lists.h"
#include "shared/short_string.h"

class TEnvirnoment;
class TEvent;
class TGUild;
class TUserCastle;
struct TMapItem;

// Race numbers the constructors set.
enum : uint8_t {
  RC_PLAYOBJECT = 0,
  RC_NPC = 10,
  RC_GUARD = 11,
  RC_ARCHERPOLICE = 20,
  RC_ANIMAL = 50,
  RC_HEROOBJECT = 66,
  RC_MONSTER = 80,
  RC_ARCHERGUARD = 112,
  RC_PLAYMOSTER = 150,
};

// Slave kinds (nActorKind): an ordinary monster, a follower a script summoned, a player-like
// copy, a hero.
constexpr int32_t kSlaveKindMonster = 0;
constexpr int32_t kSlaveKindFollower = 1;
constexpr int32_t kSlaveKindCopy = 2;
constexpr int32_t kSlaveKindHero = 3;

// How a client request treats what is queued before it.
enum class TClientQueueMode : uint8_t { Append, ReplaceSameIdent, ReplaceActions };

constexpr int kUseItemCount = 13;
constexpr int kStatusCount = 12;
constexpr int kBonusAbilCount = 10;
constexpr int kSkillMagicCount = 9;
// The slots of SkillMagics, by the skill the ability rebuild puts there.
enum : int { kPowerHitSkill = 1, kThrustSkill = 2, kHalfMoonSkill = 3, kFireSwordSkill = 4, kGaleSlashSkill = 5,
             kStormSlashSkill = 7, kSkyPierceSkill = 8 };
constexpr int kMaxBagItems = 46;
constexpr int kWeaponSlot = 1;
constexpr int kRightHandSlot = 2;  // the lamp or candle

class TBaseObject : public MapActor {
public:
  TBaseObject();
  ~TBaseObject() override;
  TBaseObject(const TBaseObject&) = delete;
  TBaseObject& operator=(const TBaseObject&) = delete;

  // Every actor of every class lives in the actor pool (pooled_memory.h): the world passes and
  // the view refreshes walk thousands of them.
  static void* operator new(std::size_t size) { return pooled_allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { pooled_deallocate(p, size); }

  ObjectId Ident() const { return nIdent; }

  // --- Virtual operations, in the order of the class's operation table ---
  // An attack request: a hit mode and a direction, with a target (none: the actor in front). It
  // applies a pending weapon upgrade, resolves the hit and shows the attack to the viewers.
  virtual void AttackDir(TBaseObject* Target, uint16_t wHitMode, uint8_t nDir);
  // The actor's own name colour: its plain colour, or the colour of its PK level.
  virtual uint8_t GetNameColor();
  // The name viewers see: the name cut before its first digit or '-', with the master's name
  // where the actor is somebody's creature.
  virtual std::string GetShowName();
  // At death: the worn items that vanish are destroyed and the others fall (each with the drop
  // chance of the actor's kind), first pickable by the killer; an item the map cannot take stays
  // worn. Nothing while the actor wears a protecting item, or has a master and is no hero.
  virtual void DropUseItems(TBaseObject* BaseObject);
  // At death: the bag falls from its last item to its first, within the drop limits (a hero: by
  // its own chance and protecting items); an item the map cannot take stays in the bag.
  virtual void ScatterBagItems(TBaseObject* ItemOfCreat);
  // The first due message; false when none is due.
  virtual bool TakeMessage(TProcessMessage& Msg);
  // Puts a new actor on its cell; false (and boAddToMapFail set) when the cell refused it.
  virtual bool Initialize();
  virtual void Finalize() {}
  // Handles the world notices every actor understands; always false, so that a subclass's
  // handling goes on. A request of the actor's own client is never taken for a world notice.
  virtual bool Operate(TProcessMessage& ProcessMsg);
  // Refreshes what the actor sees: VisbleActors and, for the actors that look at items,
  // VisbleItems.
  virtual void SearchViewRange();
  // The walk of every refresh over the part of the view square that lies on the map. Stale
  // actor entries of its cells go; the actors met that are neither ghosts, unseen nor observing
  // administrators (with bEveryone clear, only the players and nearby slaves a monster notices)
  // mark VisbleActors in one pass over it (VisibleList::Pass) and set boSeesPlayer for a player
  // or somebody's creature; with bItems the floor items go to VisbleItems (SeeFloorItem), with
  // bEvents the visible map events to VisbleEvents; with bReleaseEmpty a cell list left empty is
  // freed. True when it met every actor listed, so that nothing is to be purged.
  bool ScanViewSquare(bool bEveryone, bool bItems, bool bEvents, bool bReleaseEmpty);
  // The actor's upkeep on each of its turns: its due messages, then regeneration, healing
  // pools, links, colours and slaves, periodic checks, statuses and buffs, poison.
  virtual void Run();
  // A non-player speaking aloud (players speak through the chat).
  virtual void ProcessSayMsg(std::string_view sData);
  // The actor leaves the world: a ghost from now on, off its cell (10022), freed after a delay.
  virtual void MakeGhost();
  // When HP ran out: the actor is marked dead; experience goes to whoever earned it, the PK rules
  // apply, worn items, bag and gold fall, the fight-zone scores and the game log are kept, and
  // the death is broadcast (10021). Superman and deathless actors do not die.
  virtual void Die();
  // Back from death (10153).
  virtual void Revive();
  // Rebuilds the working abilities from the base ones, the worn items, the learned skills and
  // the timed buffs; every change of equipment, level or buff calls it.
  virtual void RecalcAbility();
  // For a player attacking a player: true when the PK rules let the attack go on (safe areas,
  // the protection of low levels and of white names, the first 3000 ms on a map).
  virtual bool IsProtectTarget(TBaseObject* Target);
  // Whether the actor may attack Target at all: a slave by its master's quarrels, a monster
  // players and slaves, a player by its attack mode.
  virtual bool IsAttackTarget(TBaseObject* Target);
  // The full test of every attack and harmful spell.
  virtual bool IsProperTarget(TBaseObject* Target);
  // Whether Target counts as a friend (healing and protective spells).
  virtual bool IsProperFriend(TBaseObject* Target);
  virtual void SetTargetCreat(TBaseObject* BaseObject);
  virtual void DelTargetCreat();
  // The five operations of a creature that walks on its own, declared here because the hero and
  // the player-like monster derive from this class directly.
  virtual void SetTargetXY(int32_t nX, int32_t nY) {}
  virtual bool StepToTargetXY() { return false; }
  virtual void Wander() {}
  virtual void Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) {}
  virtual void OnStruck(TBaseObject* AttackBaseObject) {}

  // A player's client is told that a bag or worn item is gone, or that one came; other actors
  // have no client.
  virtual void SendDelItem(const TUserItem* UserItem) {}
  virtual void SendAddItem(const TUserItem* UserItem) {}

  // Whether the actor is a player whose client is detached (it then gets no system lines).
  virtual bool InOfflinePlay() const { return false; }
  // A hero's line to its master's client, with the hero's tag; nothing for other actors.
  virtual void HeroSysMsgToMaster(std::string_view sMsg, TMsgColor MsgColor, TMsgType MsgType) {}

  // What the player class adds to leaving a map; nothing for other actors.
  // The player's timing ticks that restart when it arrives on another map.
  virtual void ResetMapChangeTicks() {}
  // A player's step or teleport to a map another server holds: players are not moved between
  // servers, so it stays where it is, its client is told the map cannot be entered, and the
  // attempt is logged.
  void RefuseMapOfOtherServer(const TEnvirnoment& Envir);
  // A player whose map was lost leaves the world, to come back at the home point.
  virtual void LeaveForHomePoint() {}
  // A player wears down its lamp on the turn's light-item beat: a light (worn slot 2, standard
  // Source 0) loses a point while DecLampDura is on; at 0 it is gone (the light with it, the
  // viewers told, 10138 with 0); a change of its thousands (rounded) queues 10138.
  virtual void UseLamp();
  // A player's client is told the area bits (AreaStateBits); other actors have no client.
  virtual void SendAreaState() {}

  // --- Placement and map change ---
  // After a step onto a cell, with the message that shows the step (10002 walk, 10003 run, ...):
  // burning cells, map links, then the broadcast. False: the step is to be undone.
  bool Walk(uint16_t wIdent);
  bool EnterAnotherMap(TEnvirnoment* Envir, int32_t nX, int32_t nY);
  // Takes the actor off its cell and tells its viewers.
  void DisappearFromMap();
  // For an actor whose map is missing or whose view could not be built.
  void HandleLostMap();
  // Forgets the broadcast receivers and everything in view (actors, floor items, map events),
  // as a player put into offline play does; an actor whose lists could not be cleared is
  // disposed of as one whose map was lost.
  void ClearViewLists();
  void TurnTo(uint8_t btDir);
  // The cell behind the actor, or its own cell at the map's edge; always true.
  bool GetBackPosition(int32_t& nX, int32_t& nY) const;
  // Neighbouring cells that cannot be walked on (actors do not count).
  int CountBlockedAround() const;

  // --- Movement ---
  // One step in a direction; boFlag lets the actor step where another stands.
  bool WalkTo(uint8_t btDir, bool boFlag);
  // The cell in front, or the actor's own cell at the map's edge; always true.
  bool GetFrontPosition(int32_t& nX, int32_t& nY) const;
  // The live actor on the cell in front, or none.
  TBaseObject* GetPoseCreate();
  static uint8_t OppositeDir(int nDir);
  // Teleports to a point of a map (of any server); mode 1 shows the arrival with 10332.
  void SpaceMove(std::string_view sMap, int32_t nX, int32_t nY, int32_t nMode);
  void TeleportNear(int32_t nX, int32_t nY, int32_t nMode);
  // Teleports to a random point of the named map (nothing when there is no such map).
  void MapRandomMove(std::string_view sMapName, int32_t nMode);
  // Pushed up to nCount cells in a direction; the number of cells moved.
  int PushBack(uint8_t btDir, int nCount);
  bool ReappearOnMap();
  bool IsAdjacent(const TBaseObject* BaseObject, uint8_t& btDir) const;
  // Within the reach of a spitting attack (the configured spit table).
  bool IsWithinTwo(const TBaseObject* BaseObject, uint8_t& btDir) const;
  // Two cells in a direction when both are free for a run (RunStepFree), shown with 10003; false
  // (and the actor stays) when either is not, the map refuses or the second cell's links undo it.
  bool RunTo(uint8_t btDir);
  // nSteps cells in a direction, shown with wIdent; a failure is logged with sFailure.
  bool RunSteps(uint8_t btDir, int nSteps, uint16_t wIdent, const char* sFailure);
  // Whether a run may pass a cell: open by the castle-aware walk test, where actors do not block
  // when runs go through people (DiableHumanRun, or GMRunAll for permission above 9); any cell
  // while the actor stands in a safe area with SafeAreaLimitedRun.
  bool RunStepFree(int32_t nX, int32_t nY);
  // Whether a spell sent from (nX, nY) reaches the target: up to 13 steps toward it over open
  // cells of this actor's map, which end on the target's cell or farther from it than they began.
  bool MagCanHitTarget(int32_t nX, int32_t nY, TBaseObject* Target);
  // A magic along the line from (nX, nY) toward the target point; the number of actors struck.
  int MagLineAttack(int32_t nX, int32_t nY, int32_t nPower, bool boPower15, int32_t nTargetX, int32_t nTargetY);
  // A walkable free cell near (nX, nY), moving the point to it.
  static bool FindFreeCell(const TEnvirnoment* Envir, int32_t& nX, int32_t& nY);

  // --- View ---
  void UpdateVisibleActor(TBaseObject* BaseObject);
  void UpdateVisibleItem(int32_t nX, int32_t nY, TMapItem* MapItem);
  void UpdateVisibleEvent(int32_t nX, int32_t nY, TEvent* MapEvent);
  // The live actors on the nRange + 1 cells of a line from the actor's cell.
  bool GetMapBaseObjects(uint8_t btDir, int32_t nRange, std::vector<TBaseObject*>* List);
  // The live actors of the square of half width nRange around a point of a map.
  bool GetMapBaseObjectsRange(TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nRange,
                              std::vector<TBaseObject*>* List);

  // --- Status and small state operations ---
  void ResetWAbility() { WAbility = Ability; }
  int32_t GetCharStatus() const;
  // The status word that shows name colour nIndex (0 to 6; another index shows the first) with
  // the low bits of the extended status.
  int32_t ColourStatus(int32_t nIndex) const;
  void AddBodyLuck(double dLuck);
  void RefShowName();
  // A quest flag, 1 to 1024 (flag 1 the highest bit of the first byte): 1 set, 0 clear or
  // outside. Setting a flag outside changes nothing.
  int32_t GetQuestFlagStatus(int nFlag) const;
  void SetQuestFlagStatus(int nFlag, bool boOn);

  // --- HP and MP, the health bar, PK points, the area ---
  // Tells of a changed HP or MP (10052): to the actor itself, or a hero's to its master, with
  // one such notice waiting at most; viewers hear it while the health bar shows.
  virtual void HPMPChanged();
  // Adds both amounts, each capped at its maximum; nothing when either is negative.
  void AddHPMP(int32_t nHP, int32_t nMP);
  // A positive damage lowers HP, not below 0; with the magic-shield item MP pays first, one and a
  // half MP for each HP. A damage of 0 or less heals by its amount.
  virtual void ReduceHP(int32_t nDamage);
  // A negative amount raises MP.
  void ReduceMP(int32_t nAmount);
  void ShowHealthBar();
  void HideHealthBar();
  int32_t PKLevel() const { return nPkPoint / 100; }
  void AddPkPoint(int32_t nPoint);
  void SubPkPoint(int32_t nPoint);
  void SetAreaMode(uint8_t btMode);
  // Bit 0 a fight-zone map, bit 1 a safe map, bit 2 a non-zero area mode.
  uint16_t AreaStateBits() const;
  // Rebuilds the abilities and tells the actor itself (10777).
  void RecalcAndNotify();
  // Rebuilds the abilities and tells the actor itself of both ability records (10051, 10302).
  void RecalcAndSendAbilities();

  // What the player and hero classes add to abilities and levels; nothing for other actors.
  // A player's client is told of a magic learned or forgotten (a hero's master of the hero's).
  virtual void NotifyMagicAdded(const TUserMagic* UserMagic) {}
  virtual void NotifyMagicRemoved(const TUserMagic* UserMagic) {}
  // A player's level-up script, after the level change was queued: 1 when it ran, else 0.
  virtual int32_t TriggerPlayLevelUp() { return 0; }
  // A hero refreshes its master's view of it after its level changed.
  virtual void RefreshMasterView() {}
  // A player's personal attack rate in percent.
  virtual int32_t PowerRatePercent() const { return 100; }

  // --- Message queue ---
  void SendMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
               int32_t nParam3, std::string_view sMsg, std::unique_ptr<TMessagePayload> Payload = nullptr);
  void SendFirstMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                    int32_t nParam3, std::string_view sMsg);
  void SendDelayMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                    int32_t nParam3, std::string_view sMsg, int64_t dwDelay,
                    std::unique_ptr<TMessagePayload> Payload = nullptr);
  void ReplaceDelayMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                       int32_t nParam3, std::string_view sMsg, int64_t dwDelay);
  void ReplaceMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                  int32_t nParam3, std::string_view sMsg);
  void ReplaceActionMsg(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                        int32_t nParam3, std::string_view sMsg);
  // A broadcast this actor makes after a delay (10101): wBroadcastIdent with the values, which
  // travels in the sender field of the queued message.
  void SendDelayedBroadcast(uint16_t wBroadcastIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                            int32_t nParam3, std::string_view sMsg, int64_t dwDelay);
  // A request of this actor's own client, marked as such, with this actor as its sender: queued
  // behind the others, after dropping the queued messages of its ident or the queued movement
  // and attack requests as the mode says.
  void QueueClientRequest(TClientQueueMode Mode, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                          int32_t nParam3, std::string_view sMsg);
  int MsgCount();
  int CountQueuedHits();
  int CountQueuedSpells();
  int CountQueuedRuns();
  int CountQueuedWalks();
  int CountQueuedTurns();
  int CountQueued3012();

  // --- Broadcast and lines ---
  // To every actor that may see this one.
  void SendRefMsg(uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2, int32_t nParam3,
                  std::string_view sMsg);
  void SysMsg(std::string_view sMsg, TMsgColor MsgColor, TMsgType MsgType);
  void MonsterSayMsg(TBaseObject* AttackBaseObject, uint8_t MonStatus);
  // Takes the speech lines of the actor's name from the current speech lists.
  void FindMonSayMsgList();

  // --- Bag, gold and drops ---
  // Room for one more item in the bag.
  bool IsEnoughBag() const { return ItemList.Count() + ItemsOutOfBag() < kMaxBagItems; }
  // The actor's items that keep a place in its bag while they are elsewhere (a player's offer).
  virtual int ItemsOutOfBag() const { return 0; }
  bool CanCarryWeight(int nWeight) const { return WAbility.Weight + nWeight <= WAbility.MaxWeight; }
  // The standard weights of the bag items; an item without a standard item weighs nothing.
  int BagWeight() const;
  // The standard weights worn in every slot but the given one and the two hand slots; with -1
  // the weight of all 13 slots.
  int32_t GetWearWeight(int32_t nSlot) const;
  // Adds gold unless the sum would pass HumanMaxGold; a negative amount is refused.
  bool IncGold(int64_t nGold);
  // A player is told its gold (10136) or its game gold (10666) changed, one notice waiting at most.
  void GoldChanged();
  void GameGoldChanged();
  // A cell near (nX, nY) to drop on: the first empty open cell ring by ring within nRange
  // (true), else the open cell with the fewest items when it holds 7 or fewer, else (nX, nY).
  bool FindDropSpot(int nX, int nY, int nRange, int& nDX, int& nDY) const;
  // Puts a copy of the item on the ground near the actor; false when the map keeps nothing.
  // boFlag marks a drop at death in the game log (code 15 instead of 7).
  bool DropItemToMap(const TUserItem& UserItem, int nScatterRange, const TBaseObject* Owner,
                     const TBaseObject* DropBy, bool boFlag);
  // Puts a pile of gold within 3 cells; gold already on the cell may take it in.
  bool DropGoldToMap(int nGold, bool boFlag, const TBaseObject* DropBy, const TBaseObject* Owner);
  // Wears the weapon down; a weapon worn out is gone.
  void DamageWeapon(int nWeaponDamage);

  // --- Bag, worn-item, weight and rank operations ---
  // Items are named by their standard item's name, compared without regard to case.
  TUserItem* FindBagItemByName(std::string_view sName);
  // Over the bag items of the name: how many, the highest durability and their sum; the item of
  // the highest durability (the first one when none is above 0), or none.
  TUserItem* CountBagItemsByName(std::string_view sName, int32_t& nCount, int32_t& nMaxDura, int32_t& nDuraSum);
  // Over the worn slots: how many hold an item of the name; the last one found, or none.
  TUserItem* FindUseItemByName(std::string_view sName, int32_t& nCount);
  // Frees and removes a bag item; false for an index outside the bag.
  bool DelBagItemAt(int nIndex);
  // Logs an item destroyed because its standard item no longer exists: where it was (the bag or
  // a worn slot) and the index it named.
  void LogUnknownItemDestroyed(std::string_view sWhere, int nSlot, const TUserItem& Item) const;
  // Frees and removes (logged) every bag item whose standard item no longer exists.
  void DropUnknownBagItems();
  // From the end of the bag, the first item with the serial (and the name).
  bool DelBagItemByName(int32_t nMakeIndex, std::string_view sName);
  bool DeleteBagItem(const TUserItem* UserItem);
  // That very record, in the bag (freed) or a worn slot (emptied by its serial); the client is
  // told first.
  bool DelBagItemPtr(const TUserItem* UserItem);
  // Every piece of meat in the bag takes the actor's meat quality as its durability.
  void SetBagMeatQuality();
  // Moves the other's bag items, from the first, into this bag while there is room.
  bool TakeBagItemsFrom(TBaseObject* Other);
  // The bag weight again, and one 10115 waiting at most.
  void BagWeightChanged();
  void SetGuildRank(int32_t nRankNo, std::string_view sRankName);

  // --- Magic operations ---
  // The first learned magic of the id, or none; a player asks its hero for the joint magics.
  virtual TUserMagic* FindUserMagic(uint16_t wMagId);
  TUserMagic* FindUserMagicByName(std::string_view sName);
  // Whether MagicList holds a magic of the id.
  bool HasMagic(int32_t nMagId) const;
  // The MP a cast of the magic costs at its training level (every caster and the attack of a
  // skill take it from here).
  static int32_t SpellCost(const TUserMagic& UserMagic);
  void TrainSkillPoint(TUserMagic* UserMagic, int32_t nPoint);
  // The actor (a hero: its master) is told a learned magic's level and training points, one such
  // notice of a magic waiting at most.
  void SendMagicTraining(const TUserMagic& UserMagic);
  // Raises the training level when the points reach the need, telling the actor (a hero: its
  // master); false when the magic is at its top level or the points fall short.
  bool CheckMagicLevelUp(TUserMagic* UserMagic);
  // The health-bar magic above its first training level lets the actor see others' HP.
  void CheckShowHPMagic(const TUserMagic& UserMagic);
  // Pays the magic's MP and has the spell engine cast it; false when it cannot be cast this way,
  // the MP is short or the cast failed.
  bool DoSpell(TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target);
  // Whether the pulling spell of level nLevel may take the target.
  bool CanArrestTarget(int32_t nLevel, TBaseObject* Target);
  bool IsDeadPlayer(const TBaseObject* Target) const;
  // A dead player that allows revival; one that forbids it makes the caster hear so.
  bool CanReviveTarget(TBaseObject* Target);
  // Every live friend of the square gets the armour (or magic armour) effect; their number.
  int MagMakeDefenceArea(int32_t nX, int32_t nY, int32_t nRange, int32_t nSeconds, bool boMagic);
  // Timed status 9 (10) for nSeconds unless it already runs longer; true when it was set.
  bool DefenceUp(int32_t nSeconds);
  bool MagicDefenceUp(int32_t nSeconds);
  // Every live proper target of the square loses the power of its job for nSeconds; their number.
  int MagDebuffArea(int32_t nX, int32_t nY, int32_t nSeconds, int32_t nRange);
  bool MagSCUp(const TUserMagic* UserMagic);
  // Buff 9 + nIndex (9 drains HP, 10 MP, once a second), when free, for nSeconds.
  void StartTimedDrain(int nIndex, int32_t nSeconds, int32_t nValue);
  // The magic shield for nSeconds at a level; false (and nothing changes) while it runs.
  bool MagBubbleDefenceUp(uint8_t btLevel, int32_t nSeconds);
  // The warrior's charge in a direction; true when it moved someone.
  bool DoChargeAttack(uint8_t btDir, int32_t nLevel);
  // One dig at the ore deposit of a cell; true when it struck ore.
  bool MineAt(int32_t nX, int32_t nY);
  // An ore of a random kind into the bag, unless the bag is full.
  void MakeMineItem();
  // A player's setting that lets others revive it; nobody else is revived that way.
  virtual bool AllowsReAlive() const { return false; }

  // --- The warrior skills' switches (a player or a hero is told; nobody else) ---
  static void SkillSwitchThrust(TBaseObject* Actor, bool boOn);
  static void SkillSwitchHalfMoon(TBaseObject* Actor, bool boOn);
  static void SkillSwitchGaleSlash(TBaseObject* Actor, bool boOn);
  static void SkillSwitchStormSlash(TBaseObject* Actor, bool boOn);
  static void SkillSwitchSkyPierce(TBaseObject* Actor, bool boOn);
  // Arms the flaming sword (boStrikeFlag7) unless the last one is less than 10001 ms old.
  static bool AllowFireSword(TBaseObject* Actor);
  // A skill line to a player, or through a hero to its master.
  void TellSkill(std::string_view sText);

  // --- Safe areas ---
  // The area where nobody may be harmed: a safe map, the red home point's square or a start
  // point's square (SafeZoneSize cells on both axes); an actor without a map is safe.
  virtual bool IsInSafeArea();
  // The same test for a point of a map (true while this actor has no map).
  bool IsSafeAreaAt(TEnvirnoment* Envir, int32_t nX, int32_t nY);
  // The wider zone of guild relations and names: a safe map, or within 60 cells of a start point
  // of the map.
  bool InSafeZone();

  // --- Combat ---
  // The physical attack in a hit mode (0 plain, 3 power hit, 4 thrust, 5 half-moon, 6 plain,
  // 7 flaming sword, 8 sweep) with its area strikes; true when it did damage.
  bool _Attack(uint16_t wHitMode, TBaseObject* Target);
  // Shows an attack to the viewers.
  void SendAttackMsg(uint16_t wIdent, uint8_t btDir, int32_t nX, int32_t nY);
  // The power of a hit that gets through the armour (the magic armour), with the attacker's
  // bonus against the undead and the magic shield's scaling, which the hit wears.
  virtual int32_t ArmorReduce(TBaseObject* Attacker, int32_t nDamage);
  virtual int32_t MagicArmorReduce(TBaseObject* Attacker, int32_t nDamage);
  // A hit on this actor: the worn items wear (the armour-eating poison makes both the wear and
  // the damage larger), what breaks is gone, then HP drop.
  virtual void TakeDamage(int32_t nDamage);
  // Every proper target on the target's cell takes the physical and the magic power through its
  // armours; the actor is shown hitting.
  void HitTargetCell(TBaseObject* Target, int32_t nPower, int32_t nMagPower);
  // Each hit that the magic shield scales shortens it (by 3 seconds, to 1 at least).
  void DamageBubbleDefence();
  // The pending upgrade of the worn weapon (byte 10 of its added values): a bonus point, or a
  // broken weapon.
  void ApplyWeaponUpgrade();
  // A player's client is told that a bag or worn item changed; other actors have no client.
  virtual void SendItemUpdate(const TUserItem* UserItem) {}

  // --- Name colours, guild relation, own speech, cell report ---
  // The colour in which this actor sees another's name.
  uint8_t GetCharColor(TBaseObject* BaseObject);
  // 0 none, 1 the same guild, 2 at war, 3 allied; sets this viewer's guild-war flag.
  int GetGuildRelation(TBaseObject* BaseObject1, TBaseObject* BaseObject2);
  // The actor hears its own line (10030), in the colours of heard lines.
  void SelfSayMsg(std::string_view sMsg);
  // The administrator's report of a cell: its flag and the number of its objects.
  void MapInfoCmd(std::string_view sMapName, int32_t nX, int32_t nY);

  // --- What a player knows of its relations; nobody else has any ---
  virtual bool IsSpouse(const TBaseObject* BaseObject) const { return false; }
  // The other is on this player's master/apprentice list, and the list counts (its flag is set).
  virtual bool HasOnMasterList(const TBaseObject* BaseObject) const { return false; }
  // A player that is the master of its bond (its list is that of its apprentices).
  virtual bool IsMaster() const { return false; }
  virtual bool IsGroupMember(const TBaseObject* BaseObject) const { return false; }
  virtual bool IsMyHero(const TBaseObject* BaseObject) const { return false; }

  // --- Abilities, levels and experience ---
  // The working abilities in the older clients' 40-byte form.
  void GetClientAbility(TOldAbility& Record) const { Record = MakeOldAbility(WAbility); }
  // Adds a worn item (its standard item given) to AddAbil by the item's kind, with its added
  // values laid over the standard ones.
  void AddItemValues(const TUserItem& UserItem, const TStdItem& StdItem);
  // The base maxima, weight limits and ability pairs of the level and job; the base HP and MP
  // are kept within the new maxima.
  void CalcLevelStats();
  // After a level change: the experience of the new level, the level's abilities, the rebuild,
  // and the level-up notice.
  void ApplyLevel();
  // The experience that completes a level.
  uint32_t ExpForLevel(int nLevel) const;
  // A damage roll of nBasePower plus up to nPower, by luck and the actor's rates.
  int32_t GetAttackPower(int32_t nBasePower, int32_t nPower);
  // Kind 1 the fire-ball skill, kind 2 the healing skill (their names are settings).
  void AddJobSkill(int nKind);
  void DelJobSkill(int nKind);
  // The kills a slave needs for its next slave level, and kills counted towards it.
  int32_t SlaveExpNeeded() const;
  void GainSlaveExp(int32_t nCount);
  // The kill experience left after the gap between this killer's level and the victim's.
  uint32_t KillExpForLevelGap(int nVictimLevel, uint32_t nExp) const;

  // --- Appearance words and timed states ---
  // The appearance word as a viewer (nullptr: anybody) sees it.
  int32_t GetFeature(TBaseObject* Viewer);
  int32_t GetFeatureToLong() { return GetFeature(nullptr); }
  // Low byte the horse while riding, high byte the dress effect.
  uint16_t GetHorseFeature() const;
  void FeatureChanged();
  void StatusChanged();
  // Viewers ask for the name colour again.
  void RefNameColor();
  void SetWalkLock(int64_t dwTime);
  void ClearWalkLock();
  void SetCrazyMode(int32_t nSeconds);
  void ClearCrazyMode();
  // Timed status nIndex (0 to 11) for at least nSeconds, with nValue poison points; false for
  // an index outside.
  bool SetPoisoned(int nIndex, int32_t nSeconds, int32_t nValue);
  // The actor's place and working abilities in one line, for an administrator.
  void BuildStatusText(std::string& sText) const;

  // --- Death ---
  // The gold as piles of at most MonOneDropGoldCount, at most 17 of them, first pickable by the
  // killer; a pile the map cannot take goes back, and the dropping stops there.
  void DropGoldPiles(TBaseObject* Killer);
  // A dying player's penalties for its player killer by the level and experience rules (the
  // murder rules when the killer is more than HumanLevelDiffer levels above).
  void KillPenalty(TBaseObject* Killer);
  // The worn-item drop rate of a player-like monster; 0 (every item falls) for anybody else.
  virtual int32_t DieDropUseItemRate() const { return 0; }
  // How the worn items of one kind of actor fall at its death.
  struct TWornDropRule {
    int32_t nRate = 0;              // each item falls one time in nRate; 0 or less: every item
    bool boKeepFixed = false;       // items that may not be taken off stay worn
    bool boListLost = false;        // the lost items are told to the actor itself (10148)
    bool boNameVanished = true;     // a destroyed item is listed by its name (else only its serial)
    bool boGameLogFlag = false;     // the flag field of the game-log line of a destroyed item
  };
  // The vanish-on-death items are destroyed, then each other item falls by the rule, first
  // pickable by the killer; an item the map cannot take stays worn and is logged.
  void DropWornItemsAtDeath(TBaseObject* Killer, const TWornDropRule& Rule);
  // The bag from its last item to its first: every item when boAll, else each one time in
  // nRate; the fallen are told to the actor itself (10148); what the map refuses stays.
  void ScatterBagByChance(TBaseObject* Killer, bool boAll, int32_t nRate);

  // What the player and hero classes add to a death; nothing for other actors.
  // Kill experience: a player shares it with its group, a hero takes its own rule.
  virtual void GainExp(uint32_t dwExp) {}
  // The names the kill scripts read: the monster that last hit this killer, the killer of this
  // player, the player this one killed.
  virtual void SetKilledMonster(std::string_view sName, int32_t nLevel) {}
  virtual void SetKiller(std::string_view sName, int32_t nLevel) {}
  virtual void SetKilledPlayer(std::string_view sName) {}
  // The function NPC's triggers of a player who killed a player, and of a player who died: 1
  // when the label ran, else 0.
  virtual int32_t TriggerKillPlay() { return 0; }
  virtual int32_t TriggerPlayDie() { return 0; }
  // A murderer's weapon loses luck or gains curse.
  virtual void CurseWeapon() {}
  // A player marks that it died (kept until its next entry).
  virtual void MarkDied() {}
  // A dead player leaves its group, which is told so (the group ends when it was the owner's).
  virtual void LeaveGroupAtDeath() {}
  // A player's group, its owner's member list (the player among them); none for other actors.
  virtual void GetGroupMembers(std::vector<TBaseObject*>& List) {}

  // --- Links ---
  void SetLastHiter(TBaseObject* BaseObject);
  // On a struck player: the attacking player gets (or keeps) the grey name of an attacker of the
  // innocent.
  void MarkPKAttacker(TBaseObject* BaseObject);

  // --- Slaves ---
  // A monster of the name made on the cell in front of this actor and bound to it as its slave
  // for nServiceSeconds; none when nMaxCount ordinary slaves (kind 0) serve it already, or when
  // nothing was made.
  TBaseObject* MakeSlave(std::string_view sMonName, uint8_t btMakeLevel, uint8_t btExpLevel, int32_t nMaxCount,
                         int32_t nServiceSeconds);
  // A player-like copy of the model, of the name, made and bound the same way; the limit counts
  // the copies (kind 2). Its slave levels are the low bytes of this actor's level and of its
  // experience for the next level.
  TBaseObject* MakePlayMonsterSlave(TBaseObject* Model, std::string_view sName, int32_t nMaxCount,
                                    int32_t nServiceSeconds);
  // Binds this actor to a master: its service ends nServiceSeconds from now, it takes the two
  // slave levels and rebuilds its abilities, it heals half of what it lacks, and its viewers
  // hear its name colour. The master's slave list is the caller's: the makers above add to it,
  // a hero is not listed there.
  void BindToMaster(TBaseObject* NewMaster, int32_t nServiceSeconds, uint8_t btMakeLevel, uint8_t btExpLevel);
  // The slaves on the list of one kind (nActorKind).
  int CountSlavesOfKind(int32_t nKind) const;
  // Whether a slave restore (10401) waits in the actor's queue; the slave spells wait for it.
  bool HasPendingSlaveRestore() const;
  // A free cell near (nX, nY): the point itself when it can be stood on and no live, visible
  // actor stands there, else the first such cell of the rings around it (up to nRings, each
  // row by row, y then x rising). Without one, the point itself and false.
  bool GetRecallXY(int32_t nX, int32_t nY, int32_t nRings, int32_t& nOutX, int32_t& nOutY) const;

  // --- The map's view of the actor ---
  uint32_t MapActorId() const override { return nIdent; }
  uint8_t MapRace() const override { return btRaceServer; }
  bool MapIsGhost() const override { return boGhost != 0; }
  bool MapIsDead() const override { return boDeath != 0; }
  bool MapStands() const override { return true; }
  // A monster still inside the ground (or a hero before its login) stands on no one's way.
  bool MapIsHidden() const override { return boUnseen != 0; }
  bool MapObserverMode() const override { return boObserverMode != 0; }
  int MapQuestFlag(int flag) const override { return GetQuestFlagStatus(flag); }
  TBaseObject* AsBaseObject() override { return this; }
  TEnvirnoment* MapEnvir() const override { return PEnvir; }
  std::string_view MapEnvirName() const override { return sMapName.view(); }
  bool MapIsInvincible() const override { return boSuperMan != 0; }
  bool MapMayHarm(MapActor* target) override;
  // The burn queued to the actor struck (10028, the damage in nParam1, where the struck actor's
  // handling reads the power of a hit).
  void MapSendBurn(MapActor* target, int32_t nDamage) override;

  // --- Fields ---
  // What the world pass reads on every turn, and what every view refresh and broadcast reads of
  // each actor it meets, fills the first cache line (packed by size, so the order is not that
  // of the data model): a pass over idle actors, or a refresh in a crowd, touches one or two
  // lines of each actor (a large world does not fit in the cache).
  uint8_t boGhost = 0;
  uint8_t btRaceServer = RC_ANIMAL;
  uint8_t boDeath = 0;
  uint8_t boUnseen = 0;
  uint8_t boObserverMode = 0;
  uint8_t boSeesPlayer = 0;    // a player or a slave was in view at the last refresh
  int64_t dwGhostTick = 0;
  int32_t dwSearchTime = 0;    // view-refresh interval
  ActorRef Master;
  int64_t dwSearchTick = 0;
  int64_t dwRunTick = 0;       // last turn (the engine's run-interval test)
  int32_t nRunTime = 250;
  int32_t nCurrX = 0;
  int32_t nSkipTurnCount = 0;  // due turns an unwatched monster has let pass
  int32_t nCurrY = 0;
  TMessageQueue MsgList;
  // The rest in the order of the data model.
  ShortString<16> sMapName;
  ShortString<14> sCharName;
  // (nCurrX, nCurrY: above)
  uint8_t btDirection = 4;
  uint8_t btGender = 0;
  uint8_t btHair = 0;
  uint8_t btJob = 0;  // 0 warrior, 1 wizard, 2 taoist
  int32_t nGold = 0;
  TAbility Ability;
  int32_t nCharStatus = 0;
  ShortString<16> sHomeMap;
  int32_t nHomeX = 0;
  int32_t nHomeY = 0;
  uint8_t boOnHorse = 0;
  uint8_t btHorseType = 0;
  uint8_t btDressEffType = 0;
  int32_t nPkPoint = 0;
  int32_t nIncHealth = 0;
  int32_t nIncSpell = 0;
  int32_t nIncHealing = 0;
  int32_t nFightZoneDieCount = 0;
  int32_t nRecordValue1 = 0;  // two values kept with the character (their low bytes)
  int32_t nRecordValue2 = 0;
  uint16_t BonusAbil[kBonusAbilCount] = {};  // the eighth is hit, the ninth speed
  int32_t nBonusPoint = 0;
  double duBodyLuck = 0;
  int32_t nBodyLuckLevel = 0;
  uint8_t QuestFlag[128] = {};
  int32_t nCharStatusEx = 0;
  uint32_t dwFightExp = 0;
  TAbility WAbility;
  TAddAbility AddAbil;
  int32_t nViewRange = 5;
  uint16_t wStatusTimeArr[kStatusCount] = {};  // seconds left; 60000 and above never count down
  int64_t dwStatusArrTick[kStatusCount] = {};
  uint16_t wStatusArrValue[kStatusCount] = {};
  int64_t dwStatusArrTimeOutTick[kStatusCount] = {};
  int64_t dwDrainTick[2] = {};  // the last second the HP and the MP drain (buffs 9 and 10) took
  uint16_t wAppr = 0;
  // (btRaceServer: above)
  uint8_t btRaceImg = 0;
  uint8_t btHitPoint = 5;
  uint8_t nHitPlus = 0;
  uint8_t nHitDouble = 0;
  uint8_t boRecallSuite = 0;
  // The set that follows the recall suite; its wearer sees some monsters disguised.
  uint8_t boPrayerSuite = 0;
  uint8_t boSuitFlags[2] = {};  // the two worn-set flags after it
  uint8_t nHealthRecover = 0;
  uint8_t nSpellRecover = 0;
  uint8_t btAntiPoison = 0;
  uint8_t nPoisonRecover = 0;
  uint8_t nAntiMagic = 0;
  int32_t nLuck = 0;
  int32_t nPerHealth = 5;
  int32_t nPerHealing = 5;
  int32_t nPerSpell = 5;
  int64_t dwIncHealthSpellTick = 0;
  uint8_t btGreenPoisoningPoint = 0;
  int32_t nGoldMax = 0;
  uint8_t btSpeedPoint = 15;
  uint8_t btPermission = 0;
  int8_t nHitSpeed = 0;
  uint8_t btLifeAttrib = 0;
  // (Master: above)
  int64_t dwMasterRoyaltyTick = 0;
  int64_t dwMasterTick = 0;
  int32_t nKillMonCount = 0;
  uint8_t btSlaveExpLevel = 0;
  uint8_t btSlaveMakeLevel = 0;
  std::vector<ActorRef> SlaveList;
  uint8_t boSlaveRelax = 0;
  uint8_t btAttatckMode = 0;
  uint8_t btNameColor = 255;
  int32_t nLight = 0;
  uint8_t boGuildWarArea = 0;
  uint8_t boSuperMan = 0;
  uint8_t boNoLevelEffects = 0;  // spell effects that weigh the levels of caster and target pass it by
  uint8_t boObstacle = 1;
  uint8_t boAvoidDamageCells = 0;
  uint8_t boAnimal = 0;
  uint8_t boNoItem = 0;
  // (boUnseen: above)
  uint8_t boStickMode = 0;
  uint8_t boNoMagicDelay = 0;
  uint8_t boNoTarget = 0;
  uint8_t boNoTame = 0;  // the taming spell never takes it
  int32_t nMeatQuality = 0;
  int32_t nBodyLeathery = 50;
  uint8_t boWalkLock = 0;
  int64_t dwWalkLockTick = 0;
  int64_t dwWalkLockTime = 0;
  uint8_t boCrazyMode = 0;
  int64_t dwCrazyModeTick = 0;
  int64_t dwCrazyModeTime = 0;
  uint8_t boShowHP = 0;
  // Worn items that are locked or marked as not removable may be taken off (set by a potion).
  uint8_t boUnlockItems = 0;
  uint8_t boThrust = 0;            // the thrusting skill is switched on
  uint8_t boLogonInProgress = 0;   // a player made for a connection, until its logon ran
  int64_t dwShowHPTick = 0;
  int64_t dwShowHPInterval = 0;
  TEnvirnoment* PEnvir = nullptr;
  // (boGhost, dwGhostTick: above)
  // (boDeath: above)
  int64_t dwDeathTick = 0;
  uint8_t btMonsterWeapon = 0;
  int64_t dwStruckTick = 0;
  uint8_t boHearBroadcast = 0;
  uint8_t boAddToMapFail = 0;
  uint8_t boSpaceMoved = 0;
  int64_t dwMapMoveTick = 0;  // when the actor last arrived on a map or teleported
  TGUild* MyGuild = nullptr;  // the guild manager keeps guilds for the whole run
  // The castle the actor belongs to (an NPC's, a guard's), none for most; the castle manager
  // keeps castles for the whole run.
  const TUserCastle* Castle = nullptr;
  // Dormant: guards and archers pass the creature over as a target (a castle's walls outside
  // its sieges).
  uint8_t boDormant = 0;
  int32_t nGuildRankNo = 0;
  std::string sGuildRankName;
  uint8_t boFixedPoint = 0;
  int32_t nFixedX = 0;
  int32_t nFixedY = 0;
  uint8_t boTransparent = 0;
  uint8_t boHideMode = 0;  // transparent by its own spell, which a step ends
  uint8_t boAdminMode = 0;
  // (boObserverMode: above)
  // (dwSearchTime, dwSearchTick, dwRunTick, nRunTime: above)
  int32_t nHealthTick = 0;
  int32_t nSpellTick = 0;
  ActorRef TargetCret;
  int64_t dwTargetFocusTick = 0;
  ActorRef LastHiter;
  int64_t LastHitTick = 0;
  ActorRef ExpHitter;
  int64_t ExpHitterTick = 0;
  uint8_t boPKFlag = 0;
  int64_t dwPKTick = 0;
  int64_t dwPoisoningTick = 0;
  int64_t dwDecPkPointTick = 0;
  int64_t dwDecLightItemTick = 0;
  int64_t dwVerifyTick = 0;
  int64_t dwCheckRoyaltyTick = 0;
  int64_t dwHPMPTick = 0;
  // (MsgList: above)
  std::vector<ObjectId> MsgTargetList;  // receivers of the last broadcast
  int64_t dwMsgTargetListTick = 0;
  TVisibleItemList VisbleItems;
  TVisibleEventList VisbleEvents;
  int64_t dwCreateTick = 0;
  uint8_t btAreaMode = 0;
  uint8_t boAreaStateChanged = 0;
  int32_t dwWalkIntervalTime = 0;
  int64_t dwWalkTick = 0;
  int64_t dwSearchEnemyTick = 0;
  int64_t dwHitTick = 0;
  int64_t dwThinkTick = 0;
  TVisibleActorList VisbleActors;
  TListOf<TUserItem> ItemList;    // bag; the records are owned
  TListOf<TUserMagic> MagicList;  // learned magics; the records are owned
  TUserItem UseItems[kUseItemCount] = {};
  // The shared speech lines of the actor's name, valid while the speech lists are of the
  // generation taken with them (a reload frees the lists).
  const TMonSayMsgList* MonSayMsgList = nullptr;
  uint32_t nMonSayGeneration = 0;
  int32_t nNextHitTime = 1400;
  int32_t nThinkCount = 0;
  int32_t nThinkCounter = 0;
  int64_t dwRestTime = 0;
  int64_t dwRestTick = 0;
  uint8_t boResting = 0;
  int32_t nWalkSpeed = 2000;
  TUserMagic* SkillMagics[kSkillMagicCount] = {};  // special skills looked up by the ability rebuild
  int32_t nPowerHitInterval = 0;  // hits between two power hits
  int32_t nPowerHitCount = 0;
  TWornEffects WornEffects;  // set by the ability rebuild from the worn items
  uint8_t boMagicShield = 0;       // the magic shield runs (timed status 11) and scales every hit
  uint8_t btMagicShieldLevel = 0;
  uint8_t boSeeHealth = 0;         // knows the health-bar magic well enough to see whom it heals
  uint8_t boNoVerifyMapTime = 0;
  int32_t nFixColor = -1;
  uint8_t boColorCycling = 0;
  int32_t nColorIndex = 0;
  int64_t dwColorTick = 0;
  int32_t nLastStatus = -1;
  uint8_t boFixColor = 0;
  int32_t nFixColorIndex = 0;
  int32_t nActorKind = kSlaveKindMonster;
  int64_t dwRevivalTick = 0;        // the last revival by a worn item
  uint8_t boFastParalysis = 0;      // the next hit ends timed status 5 after one second
  uint8_t boHolySeize = 0;     // trapped by a holy curtain
  // The one-shot strikes armed by the spell handling for hit modes 3 (power hit), 7 (flaming
  // sword), 10 and 11; the attack disarms them.
  uint8_t boStrikeFlag3 = 0;
  uint8_t boStrikeFlag7 = 0;
  uint8_t boStrikeFlag10 = 0;
  uint8_t boStrikeFlag11 = 0;
  int64_t dwFireSwordTick = 0;  // the last flaming sword
  uint8_t boStoneMode = 0;      // invulnerable: a statue in stone form, an open castle door
  uint8_t boCoolEye = 0;        // sees transparent actors
  uint16_t wCoolEye = 0;        // chance in 100, rolled once at creation, of boCoolEye
  int64_t dwStationTick = 0;       // the last step onto another cell
  int64_t dwHungerTick = 0;        // the last second of hunger counted
  uint8_t boCastleAttacker = 0;    // struck a member of a castle's owner guild
  int64_t dwCastleAttackTick = 0;
  // The castle whose unit this actor struck last, and when: that castle's units take it as a
  // target for a while.
  const TUserCastle* StruckByCastle = nullptr;
  int64_t dwCastleStruckTick = 0;
  // The other warrior skills switched on by their spell requests (the client shows them).
  uint8_t boHalfMoon = 0;
  uint8_t boGaleSlash = 0;
  uint8_t boStormSlash = 0;
  uint8_t boSkyPierce = 0;
  int64_t dwChargeTick = 0;     // the last charge
  uint8_t boSkeleton = 0;       // a butchered corpse shown as a skeleton
  int32_t nButcherLeft = 50;    // strokes' worth left before a corpse gives its bag
  // A destination a script gave a monster: an idle monster walks there.
  uint8_t boMission = 0;
  int32_t nMissionX = 0;
  int32_t nMissionY = 0;

private:
  void queue_message(TQueuedMessage&& msg, bool at_head);
  void deliver_ref_msg(TBaseObject* receiver, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                       int32_t nParam3, std::string_view sMsg, bool& added);
  void rebuild_ref_targets(uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2, int32_t nParam3,
                           std::string_view sMsg);
  void free_owned_lists();
  // Forgets the broadcast receivers and the three view lists (a map change), logging sFailure
  // when the receivers could not be cleared.
  void forget_view(const char* sFailure);
  bool clear_view_lists();

  const ObjectId nIdent;
};

// The name shown for an actor's name: cut before its first digit or minus sign.
std::string ActorShortName(std::string_view name);

// Process-wide: the tick at which a spirit mutiny ends (0: none), set and cleared by the
// administrator's commands; the duration of the last actor turn and the longest seen (ms).
extern int64_t dwSpiritMutinyTick;
extern int64_t dwLastActorRunTime;
extern int64_t dwMaxActorRunTime;
