#pragma once
// The NPC classes: the script-driven NPC and the merchant, the guild and castle officials, the
// town guard (an NPC that strikes wrongdoers) and the training dummy. An NPC owns the scripts its
// file gives (npc_script.h) and answers a player's click and dialog choices; the merchant adds
// its goods, prices and shop functions; the officials' services come with their own classes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actors/animal_object.h"
#include "engine/actor_classes.h"
#include "npc/dialog_tags.h"
#include "npc/npc_script.h"
#include "shared/dynamic_var.h"
#include "shared/lists.h"
#include "shared/market.h"
#include "shared/merchant_files.h"

class TPlayObject;
struct TScriptRun;

class TNormNpc : public TAnimalObject, public TNpcSetup {
public:
  TNormNpc();
  // Frees the scripts; a system NPC that goes is no longer reachable through its global.
  ~TNormNpc() override;

  // Placed on its map, then bound to the castle whose war area holds it (none outside them).
  bool Initialize() override;
  // An NPC has no master; its name colour steps on, or shows its fixed colour; then the
  // creature's turn.
  void Run() override;

  bool IsHiddenNpc() const override { return boIsHide != 0; }
  // Chooses the script directory and loads the NPC's file from it: named after the NPC and its
  // map ("Npc_def\" for its list files), or after the NPC alone in sFilePath.
  void LoadNpcScript() override;
  void LoadMarketScript() override {}
  void LoadNpcData() override {}
  // Frees every script; a player still naming one of them is not in it any more.
  void ClearScript() override;
  void ClearData() override {}

  // A player clicked the NPC: the jump count and the chosen labels start again, and "@main" runs.
  virtual void Click(TPlayObject* PlayObject);
  // The first step of a dialog choice: the jump count starts again and a label ("@..." up to the
  // first carriage return) moves into the player's current label ("@back" goes back a step).
  // Derived classes run the label after it.
  virtual void UserSelect(TPlayObject* PlayObject, std::string_view sData);
  // A tag of a dialog text ("$LEVEL", without its brackets): its first occurrence in the text
  // replaced by its value, or the whole text replaced where the tag says so; a tag the NPC
  // does not know leaves the text as it is.
  virtual void GetVariableText(TPlayObject* PlayObject, std::string& sMsg, std::string_view sVariable);
  // What a tag stands for with this NPC (dialog_tags.cpp): the NPC's tables; the derived
  // classes ask these first and then their own.
  virtual TTagResult TagValue(TPlayObject* PlayObject, std::string_view sTag);
  // The blessing text a player with the right sends to every player (the right is used up).
  virtual void SendBlessText(TPlayObject* PlayObject, std::string_view sData);

  // Runs a label of the NPC's scripts for the player: chooses the script, finds the label's
  // section, tests each block and runs its actions or else actions, and sends the say text.
  // boExtJmp: the label was not offered, and runs only when its section allows a free jump.
  void GotoLable(TPlayObject* PlayObject, std::string_view sLabel, bool boExtJmp);
  // GOTO: a counted jump to the label. False (the line written) when the jump limit or the
  // nesting limit refuses it; the caller's list ends then.
  bool GotoLableCounted(TScriptRun& Run, std::string_view sLabel);
  // A label an action runs inside the current run; false (the line written, naming the
  // command) when it would nest too deep.
  bool GotoLableNested(TScriptRun& Run, std::string_view sLabel, std::string_view sCommand);
  // Every condition holds (the first that does not ends the test).
  bool CheckConditionList(TScriptRun& Run, std::vector<TQuestConditionInfo>& List);
  // Runs every action; false when the label's later blocks must not run.
  bool RunActionList(TScriptRun& Run, std::vector<TQuestActionInfo>& List);
  // The dialog text to the player with its value tags replaced (10126), at the head of its
  // queue with boFirst; the labels it offers become the player's allowed ones.
  void SendSayText(TPlayObject* PlayObject, std::string_view sText, bool boFirst);
  // The text with its value tags replaced for the player.
  std::string GetLineVariableText(TPlayObject* PlayObject, std::string_view sText);
  // The two error lines of a command with unusable parameters (main log).
  void ScriptConditionError(TPlayObject* PlayObject, const TQuestConditionInfo& Info, std::string_view sKeyword);
  void ScriptActionError(TPlayObject* PlayObject, std::string_view sDetail, const TQuestActionInfo& Info,
                         std::string_view sKeyword);
  // "[脚本死循环]": a jump or nested label refused.
  void ScriptLoopError(std::string_view sCommand, std::string_view sLabel);

  // --- Script variables ---
  // An integer variable (P, D, M, N, G, I) by name; false (value untouched) for any other name.
  bool GetVarIntValue(TPlayObject* PlayObject, std::string_view sName, int32_t& nValue);
  // A text variable (S, A) by name; false for any other name.
  bool GetVarStrValue(TPlayObject* PlayObject, std::string_view sName, std::string& sValue);
  bool SetVarIntValue(TPlayObject* PlayObject, std::string_view sName, int32_t nValue);
  bool SetVarStrValue(TPlayObject* PlayObject, std::string_view sName, std::string_view sValue);
  // The named variables of a scope word (HUMAN, GUILD, GLOBAL), with the section name that
  // names their owner; nullptr for a word of no scope or a player without a guild.
  TListOf<TDynamicVar>* GetNamedVarList(TPlayObject* PlayObject, std::string_view sScope, std::string* sSection);
  // The NPC's dialog text to the player: its name, "/" and the text (10126).
  void SendMsgToUser(TPlayObject* PlayObject, std::string_view sMsg);
  // The text with the first occurrence of the tag (case counts) replaced by the value.
  static std::string ReplaceText(std::string_view sText, std::string_view sTag, std::string_view sValue);

  TNpcScriptList ScriptList;    // in load order
  std::string sFilePath;        // the script directory of its list entry
  uint8_t boMapScriptName = 1;  // the script file is named after the NPC and its map
  std::string sPath;            // the script directory in use
  uint8_t boNameColorCycle = 0;
  int64_t dwNameColorTick = 0;
  int64_t dwNameColorInterval = 0;  // ms between colour steps; 0 none
  int32_t nNameColorStep = 0;       // the next step, 0 to 6
  uint8_t btFlag = 0;    // of its list line; 255 marks a merchant missing from the file on a reload
  uint8_t boIsHide = 0;  // a map-quest NPC, which has no map position
};

class TMerchant : public TNormNpc {
public:
  TMerchant();
  // A freed merchant is forgotten by the maps that name it.
  ~TMerchant() override;

  // Its script from "Market_Def\" under its file name, with the header and goods lines that
  // only a merchant's script has; the item kinds and the goods to refill come from it alone.
  void LoadMarketScript() override;
  // Every shop function off, then the scripts freed.
  void ClearScript() override;
  // A dialog choice: the label runs, as an outside jump when the last dialog did not offer it;
  // an offered label then does the shop function it names (merchant_dialog.cpp). Only an offered
  // label becomes the player's current one, so "@back" never leads to a label never offered.
  void UserSelect(TPlayObject* PlayObject, std::string_view sData) override;
  // The goods, prices and pending upgrades its files hold; a kind of more than 5000 items is cut
  // to its first 5000 (logged).
  void LoadNpcData() override;
  // The goods and price files; the changes since are then saved.
  void SaveNpcData();
  // Every item and price entry freed, and both files written empty.
  void ClearData() override;
  // Refills every 30 s, drops expired upgrades every 10 min, turns and shows itself now and
  // then, hides while its castle is at war, moves at random when it may; goods bought or sold
  // since the last save are written. Then the NPC's turn.
  void Run() override;
  bool MapIsHidden() const override { return boHidden != 0; }
  // The NPC's tags, then the price rate, the upgrade fee and the reader's weapon.
  TTagResult TagValue(TPlayObject* PlayObject, std::string_view sTag) override;

  // --- Goods and prices (merchant_goods.cpp) ---
  // The list price of a standard index, or a negative price (-1: not traded).
  int32_t GetItemPrice(int32_t nIndex) const;
  // A kind without a price entry gets one of 1.1 times its standard price (saved).
  void CheckItemPrice(int32_t nIndex);
  void AddItemPrice(int32_t nIndex, int32_t nPrice);
  // The item's price by its wear and added values; a kind-43 item below 10000 maximum
  // durability is raised to it.
  int32_t GetUserItemPrice(TUserItem* UserItem);
  // What the player pays for a price: the castle rate (at least 60) for the owner guild's
  // members at a castle merchant, else the merchant's rate.
  int32_t GetUserPrice(const TPlayObject* PlayObject, int32_t nPrice) const;
  // What the merchant pays for an item of that price: half, rounded.
  static int32_t GetSellPrice(int32_t nPrice);
  bool IsTradeItemType(int32_t nStdMode) const;
  // The goods of a standard index, or nullptr.
  TGoodsKindList* GetRefillList(int32_t nIndex);
  // The item at the front of its kind (false, nothing kept, for a durability of 0).
  bool AddItemToGoods(const TUserItem& UserItem);
  // The refill entries that are due, then the kinds above 1000 items trimmed.
  void RefillGoods();
  // The castle's tax on an income of the merchant (buying, selling, repairing, upgrading).
  void TakeCastleTax(int32_t nGold) const;

  // --- The shop (merchant_trade.cpp) ---
  void SendGoodsList(TPlayObject* PlayObject);
  void SendMakeDrugList(TPlayObject* PlayObject);
  void ClientBuyItem(TPlayObject* PlayObject, std::string_view sItemName, int32_t nMakeIndex);
  void ClientGetDetailGoodsList(TPlayObject* PlayObject, std::string_view sItemName, int32_t nTop);
  void ClientQuerySellPrice(TPlayObject* PlayObject, TUserItem* UserItem);
  // True when the merchant took the item (the player then lets go of it).
  bool ClientSellItem(TPlayObject* PlayObject, TUserItem* UserItem);
  void ClientQueryRepairCost(TPlayObject* PlayObject, TUserItem* UserItem);
  bool ClientRepairItem(TPlayObject* PlayObject, TUserItem* UserItem);
  void ClientMakeDrug(TPlayObject* PlayObject, std::string_view sItemName);
  // The name a kind is shown under: its first item's custom name, or the standard name.
  static std::string GoodsName(const TUserItem& First);

  // --- The weapon upgrade service (merchant_upgrade.cpp) ---
  // "@upgradenow": the worn weapon, the fee (taxed by the castle) and the bag's ores and
  // jewellery are handed in; "~@upgradenow_ok", "_ing" (one is held already) or "_fail".
  void UpgradeWeapon(TPlayObject* PlayObject);
  // "@getbackupgnow": the player's weapon comes back with its mark and new maximum once the
  // holding time has passed (at once from permission 4); "~@getbackupgnow_ok", "_ing", "_fail"
  // or "_bagfull".
  void GetBackUpgWeapon(TPlayObject* PlayObject);
  // Drops the weapons held ClearExpireUpgradeWeaponDays or longer (the file keeps them until the
  // next save).
  void ClearExpiredUpgrades();
  // The upgrade file; a load sets every hand-in tick to 0, so a weapon handed in before a
  // restart is due as soon as the holding time is past the machine's tick.
  void LoadUpgradeList();
  void SaveUpgradeList();

  // --- The market and the other services (merchant_market.cpp) ---
  // "@buyoff": one line a name on the market (21008).
  void SendSellOffOverview(TPlayObject* PlayObject);
  // The offers of one name, every one that fits one message (22009).
  void ClientGetSellOffList(TPlayObject* PlayObject, std::string_view sItemName, int32_t nTop);
  // A purchase for game gold (21010, or 21011 with 1 to 3); one's own offer comes back free.
  void ClientBuySellOffItem(TPlayObject* PlayObject, std::string_view sItemName, int32_t nMakeIndex);
  // True when the market took a copy of the offer (2006); else 2007 with -4 to -1.
  bool ClientSellOffItem(TPlayObject* PlayObject, const TSellOffInfo& Offer, std::string_view sItemName);
  // "@getsellgold": the seller's earnings, less the market's tax.
  void CollectSellGold(TPlayObject* PlayObject);
  // "@@dealgold": game gold to the player face to face, once per start by the script.
  void DealGold(TPlayObject* PlayObject, std::string_view sTyped);
  // "@@rmst...": a song link to a friend who accepts messages from afar.
  void SendSongLink(TPlayObject* PlayObject, std::string_view sLabel, std::string_view sTyped);
  // "@@offlinemsg": the reply whisperers get during offline play.
  void SetOffLineMsg(TPlayObject* PlayObject, std::string_view sTyped);
  // "@@useitemname<slot>": a worn item's custom name, for a player with the one-use right.
  void ChangeUseItemName(TPlayObject* PlayObject, std::string_view sLabel, std::string_view sTyped);
  // "@@vantorHero": the name of the hero the label's script then creates.
  void ChooseHeroName(TPlayObject* PlayObject, std::string_view sLabel, std::string_view sTyped);

  uint8_t boHidden = 0;         // out of view while its castle is at war
  uint8_t boGoodsChanged = 0;   // bought or sold since the files were last written
  // The script name, "-" and the map name: the name of its script and data files.
  std::string FileName() const;

  std::string sScript;  // the script name; with "-" and the map name, the merchant's file name
  int32_t nPriceRate = 100;
  uint8_t boCastle = 0;  // hidden while its castle is at war
  int64_t dwRefillGoodsTick = 0;
  int64_t dwClearExpireTick = 0;
  std::vector<int32_t> ItemTypeList;
  std::vector<TRefillGoods> RefillGoodsList;
  uint8_t boCanMove = 0;
  int32_t dwMoveTime = 0;  // seconds
  int64_t dwMoveTick = 0;
  TGoodsList GoodsList;
  TItemPriceList ItemPriceList;
  TUpgradeWeaponList UpgradeWeaponList;

  // The shop functions its script switches on (kShopFunctions), and the hero function that any
  // line of its script switches on.
  uint8_t boBuy = 0;
  uint8_t boSell = 0;
  uint8_t boMakeDrug = 0;
  uint8_t boPrices = 0;
  uint8_t boStorage = 0;
  uint8_t boGetback = 0;
  uint8_t boBigStorage = 0;
  uint8_t boBigGetback = 0;
  uint8_t boGetPreviousPage = 0;
  uint8_t boGetNextPage = 0;
  uint8_t boUserLevelOrder = 0;
  uint8_t boWarrorLevelOrder = 0;
  uint8_t boWizardLevelOrder = 0;
  uint8_t boTaoistLevelOrder = 0;
  uint8_t boMasterCountOrder = 0;
  uint8_t boHeroName = 0;
  uint8_t boUpgradeNow = 0;
  uint8_t boGetBackUpgNow = 0;
  uint8_t boRepair = 0;
  uint8_t boSRepair = 0;
  uint8_t boSendMsg = 0;
  uint8_t boUseItemName = 0;
  uint8_t boGetSellGold = 0;
  uint8_t boSellOff = 0;
  uint8_t boBuyOff = 0;
  uint8_t boOfflineMsg = 0;
  uint8_t boDealGold = 0;
};

// A shop function's label in a merchant script's function list, and its flag.
struct TShopFunction {
  std::string_view sLabel;  // compared ignoring case
  uint8_t TMerchant::*Flag;
};
inline constexpr TShopFunction kShopFunctions[] = {
    {"@buy", &TMerchant::boBuy},
    {"@sell", &TMerchant::boSell},
    {"@makedrug", &TMerchant::boMakeDrug},
    {"@prices", &TMerchant::boPrices},
    {"@storage", &TMerchant::boStorage},
    {"@getback", &TMerchant::boGetback},
    {"@bigstorage", &TMerchant::boBigStorage},
    {"@biggetback", &TMerchant::boBigGetback},
    {"@getpreviouspage", &TMerchant::boGetPreviousPage},
    {"@getnextpage", &TMerchant::boGetNextPage},
    {"@UserLevelOrder", &TMerchant::boUserLevelOrder},
    {"@WarrorLevelOrder", &TMerchant::boWarrorLevelOrder},
    {"@WizardLevelOrder", &TMerchant::boWizardLevelOrder},
    {"@TaoistLevelOrder", &TMerchant::boTaoistLevelOrder},
    {"@MasterCountOrder", &TMerchant::boMasterCountOrder},
    {"@upgradenow", &TMerchant::boUpgradeNow},
    {"@getbackupgnow", &TMerchant::boGetBackUpgNow},
    {"@repair", &TMerchant::boRepair},
    {"@s_repair", &TMerchant::boSRepair},
    {"@@sendmsg", &TMerchant::boSendMsg},
    {"@@useitemname", &TMerchant::boUseItemName},
    {"@getsellgold", &TMerchant::boGetSellGold},
    {"@selloff", &TMerchant::boSellOff},
    {"@buyoff", &TMerchant::boBuyOff},
    {"@@offlinemsg", &TMerchant::boOfflineMsg},
    {"@@dealgold", &TMerchant::boDealGold},
};

class TGuildOfficial : public TNormNpc {
public:
  TGuildOfficial();
  // The NPC's tags, then "$REQUESTCASTLELIST": a link to each castle's war request.
  TTagResult TagValue(TPlayObject* PlayObject, std::string_view sTag) override;
  // The label runs, then an offered one founds a guild, declares a war, opens the donation
  // window or requests a castle war (officials.cpp).
  void UserSelect(TPlayObject* PlayObject, std::string_view sData) override;
  // Turns or waves now and then; then the NPC's turn.
  void Run() override;

  // 0 founded (the player its chief); -1 in a guild already, -2 too little gold, -3 no horn,
  // -4 no name or a name the guilds refuse.
  int32_t BuildGuild(TPlayObject* PlayObject, std::string_view sGuildName);
  // The fee is taken only when the war starts.
  void DeclareGuildWar(TPlayObject* PlayObject, std::string_view sGuildName);
  void Donate(TPlayObject* PlayObject);
  // The castle of that number in the castle list (below 0: the first).
  void RequestCastleWar(TPlayObject* PlayObject, std::string_view sIndex);
};

class TCastleOfficial : public TMerchant {
public:
  // The merchant's tags, then the castle's treasury, door and fees; without a castle any tag
  // turns the whole text into "????".
  TTagResult TagValue(TPlayObject* PlayObject, std::string_view sTag) override;
  // The dialog opens for a member of the owner guild and for permission 3 and above.
  void Click(TPlayObject* PlayObject) override;
  // Only the owner guild's chief is served: the castle's name, treasury, door, repairs, hires
  // and the lord's message (officials.cpp).
  void UserSelect(TPlayObject* PlayObject, std::string_view sData) override;
  // The castle lord's message to every player (a castle line), with the one-use right.
  void SendBlessText(TPlayObject* PlayObject, std::string_view sData) override;

  // Guard posts 1 to 4, archer posts 1 to 12, paid from the castle's gold.
  void HireGuard(std::string_view sPost, TPlayObject* PlayObject);
  void HireArcher(std::string_view sPost, TPlayObject* PlayObject);
  void RepairDoor(TPlayObject* PlayObject);
  void RepairWall(int nWall, TPlayObject* PlayObject);

private:
  void hire(std::string_view sPost, TPlayObject* PlayObject, bool boArcher);
  void repair(TPlayObject* PlayObject, int nWall);
};

class TSuperGuard : public TNormNpc {
public:
  TSuperGuard();
  // Drops a master, picks the first wrongdoer in view once its attack interval has passed and
  // strikes it.
  void Run() override;
  // A wrongdoer by PK level, or a monster no script placed; never a hero, a player-like monster
  // only when the setting lets guards attack them.
  static bool IsWrongdoer(const TBaseObject* Actor);
  // The strike from the cell behind the target; false when the target went to another map.
  bool GuardStrike();
};

class TTrainer : public TNormNpc {
public:
  TTrainer();
  // A hit on it (its own struck notices) is counted and said aloud; a magic hit then goes on to
  // the NPC's handling. Nothing else reaches it.
  bool Operate(TProcessMessage& ProcessMsg) override;
  // Whole again every turn; 3 s after the last hit the total and average are said and the
  // count starts again.
  void Run() override;
  int64_t dwLastHitTick = 0;
  int32_t nTotalDamage = 0;
  int32_t nHitCount = 0;
};

// The three script NPCs that stand on no map; nil while absent. The function NPC's script holds
// the trigger labels (the map events among them), and a merchant reload never removes it; the
// manage NPC's holds the login label and the labels run for every player; the robot NPC's labels
// are the robots'.
extern TMerchant* FunctionNpc;
extern TMerchant* ManageNpc;
extern TMerchant* RobotNpc;
