#pragma once
// The hero companion: a second character of a player (its master) that walks and fights beside
// it. It has no client of its own: whatever it has to show goes to its master's client, either
// queued on the master as a notice or sent to the master's socket, and nothing at all while it has
// no master or the master is kept in the world without a client.
//
// The class is spread over files by what it does: its creation, bag, experience, death and save
// record (hero_object.cpp), its login (hero_login.cpp), what it tells its master
// (hero_output.cpp), its turn and its moves (hero_turn.cpp), its choice of magic and its attacks
// (hero_fight.cpp), and the joint magic it casts with its master (hero_joint.cpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/base_object.h"
#include "engine/actor_classes.h"
#include "player/hero_lists.h"
#include "player/hero_orders.h"

class TPlayObject;
struct TDefMessage;

class THeroObject : public TBaseObject, public THeroSetup, public THeroLists, public THeroOrders {
public:
  THeroObject();

  // --- Filled from its record ---
  void TakeHeroRecord(const THumanRcd& HumanRcd) override;
  void MarkNewHero() override { boNewHero = 1; }
  // 40, 35, 30 or 20 items from the levels of BagItemCount3 down to BagItemCount0; the master
  // hears of a change.
  void RecalcBagSize() override;

  // --- The actor's operations as a hero has them ---
  // The plain character name: a hero never shows its master's.
  std::string GetShowName() override;
  // The struck notice addressed to the hero itself; everything else goes to the actor core.
  bool Operate(TProcessMessage& ProcessMsg) override;
  void Run() override;
  // The actor's death; then the master is told, the hero saved and the two let go of each other.
  void Die() override;
  // The rebuild, then the master is told the hero's hit speed and status (10139).
  void RecalcAbility() override;
  void DelTargetCreat() override;
  void SetTargetXY(int32_t nX, int32_t nY) override;
  void Wander() override;
  void Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) override;
  // Takes the attacker on (unless its target is locked); every hit delays its next attack.
  void OnStruck(TBaseObject* AttackBaseObject) override;
  void GainExp(uint32_t dwExp) override;
  void RefreshMasterView() override { RecalcBagSize(); }
  void HeroSysMsgToMaster(std::string_view sMsg, TMsgColor MsgColor, TMsgType MsgType) override;

  // --- Forwarding to the master; each does nothing without a master or while it is offline ---
  // The master, when there is one to tell.
  TBaseObject* MasterToTell() const;
  void SendSocketToMaster(const TDefMessage* DefMsg, std::string_view sMsg);
  void SendDefMsgToMaster(uint16_t wIdent, int32_t nRecog, uint16_t wParam, uint16_t wTag, uint16_t wSeries,
                          std::string_view sMsg);
  void SendMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                       int32_t nParam2, int32_t nParam3, std::string_view sMsg);
  void ReplaceMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                          int32_t nParam2, int32_t nParam3, std::string_view sMsg);
  void SendDelayMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                            int32_t nParam2, int32_t nParam3, std::string_view sMsg, int64_t dwDelay);
  void ReplaceDelayMsgToMaster(const TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                               int32_t nParam2, int32_t nParam3, std::string_view sMsg, int64_t dwDelay);

  // --- The master's client hears of the hero's items and magics ---
  // Every item goes in its long form, whatever client the master uses.
  void SendUseItems() override;   // 5032, only with a worn item
  void SendBagItems() override;   // 5033, only with a bag item
  void SendUseMagic() override;   // 5038, only with a magic
  void SendItemNameList(const TDropItemList& List) override;  // 5051
  void SendAddItem(const TUserItem* UserItem) override;       // 5034, with a jewel's glow
  void SendDelItem(const TUserItem* UserItem) override;       // 5035
  void SendItemUpdate(const TUserItem* UserItem) override;    // 5036
  void NotifyMagicAdded(const TUserMagic* UserMagic) override;    // 5037
  void NotifyMagicRemoved(const TUserMagic* UserMagic) override;  // 5039
  // 5050: the item now worn in nWornSlot and the one that went back to the bag from nBagSlot
  // (either may be none).
  void SendItemSwap(int nWornSlot, int nBagSlot, const TUserItem* BackInBag, const TUserItem* NowWorn);

  // --- Login, bag and experience ---
  // Once, right after the hero was made: starting items of a new hero, the bag and worn items as
  // the item table has them now, the timers, the manage NPC's login label; then it shows itself.
  void HeroLogin();
  // Appends the item (the bag owns it then); false without a master or with a full bag.
  bool AddItemToBag(TUserItem* UserItem) override;
  bool IsEnoughBag() const { return ItemList.Count() < nBagSize; }
  // The bag weight again; the master hears of it (one notice waiting at most).
  void WeightChanged() override;
  void AddExp(uint32_t dwExp);
  // The hero's part of a save: its record as the database server keeps it (at most 40 bag items
  // and 20 magics; the rest of those areas is left as the caller prepared it).
  void FillHeroRecord(THumanRcd& HumanRcd) const;

  // --- Fighting ---
  // A magic id by the hero's job, or 0.
  int32_t SelectMagic();
  void ChooseMagic();
  bool CanKeepDistance() const;
  // The hero knows the magic and has more MP than it costs.
  bool CanCastMagic(int32_t nMagId) const;
  static int32_t MagicSpellCost(const TUserMagic& UserMagic) { return SpellCost(UserMagic); }
  TUserMagic* FindMagic(int32_t nMagId) const;
  // Proper targets within a city-block range of a point, or in the band a direction selects.
  int CountTargetsNear(int32_t nX, int32_t nY, int32_t nRange);
  int CountTargetsInLine(int32_t nX, int32_t nY, int32_t nRange, int nDir);
  // An actor of the view the hero may attack: alive, a proper target, and not transparent unless
  // the hero sees through that.
  bool IsHeroTarget(TBaseObject* Actor);
  bool NeedKeepDistance();
  void KeepDistance();
  bool NeedChase() const;
  bool HeroAttack();
  bool WarriorAttack();
  bool WizardAttack();
  bool TaoistAttack();
  bool AttackTarget();
  // Puts the first talisman (or poison) of the bag into the amulet slot unless the slot holds one.
  void PutOnAmulet(bool boPoison);
  bool CastMagic(TUserMagic* UserMagic, int32_t nTargetX, TBaseObject* Target, int32_t nTargetY);
  bool DoSpellEx(TUserMagic* UserMagic, int32_t nTargetX, TBaseObject* Target, int32_t nTargetY);
  // The taoist-power buff of magic 50 as a hero casts it.
  bool SpellBuffSC(const TUserMagic* UserMagic);

  // --- Items, potions and picking up ---
  // The master's request to use a bag item (only the serial counts); answers 5044 or 5045.
  void EatItem(int32_t nMakeIndex, std::string_view sItemName = {}) override;
  // What a potion, food or scroll does; true when it had an effect (the item is used up).
  bool EatUseItem(const TStdItem& StdItem);
  // The repair oil: every worn item below its maximum durability but kind 43, unless the
  // repair hook refuses it; 20006 for each.
  void RepairAllUseItems();
  // A hero magic of the book's name that the hero may learn; true when learned.
  bool ReadBook(const TStdItem& StdItem);
  // Puts up to 6 items of the bundle's unbind name into the bag (5034 each); how many.
  int UnbindItems(const TStdItem& StdItem);
  // The master's request to drop a bag item of the name and serial; true when it left the bag.
  bool ClientDropItem(std::string_view sItemName, int32_t nMakeIndex) override;
  // Whether the hero may wear the item in the slot; a refusal is told to the master.
  bool CheckTakeOnItems(int nSlot, const TStdItem& StdItem) override;
  // The bag index of the first potion of the kind (TPotionKind); bundles only while the bag has
  // room for what they hold.
  int FindPotion(int nKind) const;
  // Drinks an HP (0) or MP (1) potion, a bundle or a sun potion through EatItem.
  void EatPotion(int nKind);
  // At most every 3000 ms: a potion when HP or MP is below its HeroSetup share.
  void AutoEatPotion();
  // Whether the hero should go for an item in view now.
  bool WantPickUp();
  // At most once per interval: takes what lies on its cell or walks to the nearest item it
  // wants; true when it did either.
  bool PickUpItems(int64_t dwInterval);
  // Takes the item or gold on the hero's cell (gold goes to the master); true when taken.
  bool HeroPickUpAt(int32_t nX, int32_t nY);

  // --- Moving ---
  bool RunToXY(int32_t nX, int32_t nY);
  bool WalkToXY(int32_t nX, int32_t nY);
  bool WalkToXYExact(int32_t nX, int32_t nY);
  bool GotoTargetXY(int32_t nX, int32_t nY);

  // --- The joint magic with the master ---
  // By the two jobs; 0 without a master.
  int32_t JointMagicId() const;
  TUserMagic* GetJointMagic() const;
  // Worn slot 9 holds an energy item (kind 25, shape 9).
  bool HasEnergyItem() const;
  // Whether the master's joint order would arm the joint magic now: both alive, the hero neither
  // resting nor guarding, both on one map within 12 cells, a locked target within 12 cells of the
  // master, full energy, the magic known, MP for it on both sides, and for magic 60 a target of the
  // master's own.
  bool CanArmJointMagic() const;
  // Arms it when CanArmJointMagic holds; true when armed.
  bool ArmJointMagic() override;
  // The master's request to charge the energy item with a stone from the master's bag (place 2)
  // or the hero's (place 4); answers 5059 or 5060.
  void ChargeUseItem(int32_t nPlace, int32_t nMakeIndex, std::string_view sItemName) override;

  // --- The master's orders (hero_orders.cpp) ---
  uint8_t HeroMode() const override { return btHeroMode; }
  void SetHeroMode(uint8_t btMode) override { btHeroMode = btMode; }
  bool IsGuarding() const override { return boGuardMode != 0; }
  void SetGuard(bool boOn, int32_t nX, int32_t nY) override;
  void LockTarget(TBaseObject* Target) override;
  int32_t BagLimit() const override { return nBagSize; }

  int64_t dwCrowdCheckTick = 0;
  uint8_t boCrowded = 0;
  int32_t nTargetX = -1;
  int32_t nTargetY = -1;
  uint8_t boAllowPickUp = 1;
  int64_t dwPickUpTick = 0;
  int16_t wHitMode = 0;
  int64_t dwMagicUseTick[60] = {};
  int32_t nBagSize = 10;
  uint8_t btHeroMode = 0;  // 0 follow, 1 attack, 2 rest
  uint8_t boGuardMode = 0;
  uint8_t boTargetLocked = 0;
  int32_t nGuardX = -1;
  int32_t nGuardY = -1;
  int64_t dwRangedCheckTick = 0;
  int64_t dwPotionCheckTick = 0;
  int64_t dwPickUpPauseTick = 0;
  uint8_t boAllowDropItem = 1;
  uint8_t boAllowUseItem = 1;
  uint8_t boAllowSpell = 1;
  uint8_t btRebornLevel = 0;
  uint8_t btCreditPoint = 0;
  int32_t nExpMultiple = 1;
  int32_t nExpRate = 100;
  int32_t nSelectMagic = 0;
  uint8_t boRangedMagic = 0;
  uint8_t btStepDir = 0;
  uint16_t wSkillHP = 0;
  int32_t nJointPoint = 0;
  int64_t dwJointPointTick = 0;
  uint8_t boJointPending = 0;
  int32_t nJointTries = 0;
  int64_t dwJointOrderTick = 0;
  uint8_t boNewHero = 0;
  // The hero's membership, tested by the need types 8, 81 and 82; nothing sets them.
  int32_t nMemberType = 0;
  int32_t nMemberLevel = 0;
  // The item the hero walks to pick up (its map identity), or 0.
  ObjectId PickUpItem = 0;

private:
  // The master as a player with a client, or none.
  TPlayObject* player_to_tell() const;
  bool rests() const { return btHeroMode == 2; }
  bool master_rests() const;
  // The turn.
  bool CheckCrowded();
  void SearchTarget();
  void ai_step();
  void follow_master();
  // The weapon items of kind 3 on the weapon in slot 1; false without a weapon.
  bool OilWeapon();
  void CurseWeapon();
  bool RepairWeapon(bool boFully);
  // After a change of the weapon's luck or curse: the abilities again, told to the master.
  void WeaponChanged();
  // The master's message box (10309 from the manage NPC).
  void MessageBoxToMaster(std::string_view sText);
  // Keeping its distance.
  bool HeroStepTowardMaster(int32_t& nX, int32_t& nY);
  bool HeroTryStep(uint8_t btDir, int32_t& nX, int32_t& nY);
  bool HeroTryRandomStep(int32_t& nX, int32_t& nY);
  bool walk_to(int32_t nX, int32_t nY, bool boExact);
  // The magic choice by job.
  int32_t select_warrior_magic();
  int32_t select_wizard_magic();
  int32_t select_taoist_magic();
  // Whether more than the reuse delay passed since the magic's last use; the use is then noted.
  bool reuse_due(int32_t nMagId);
  // Whether a talisman (or a poison) is worn in the amulet slot or lies in the bag.
  bool amulet_at_hand(bool boPoison) const;
  // The joint magic's energy and its pending state, at the start of a turn.
  void joint_step(int64_t now);
  // The pending joint magic takes over the choice of magic.
  void take_joint_magic();
  // The lists of items lost at the death, told before the master is let go.
  void tell_lost_items();
};
