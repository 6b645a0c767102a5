// Arbitrary bytes as the typed texts of the merchants' services and the officials' choices: the
// game-gold transfer, song links, the offline reply, renaming a worn item, a hero's name, the
// castle's name, its treasury and hires, founding a guild and a castle war request, by two
// players facing each other, the chief of the castle's guild among them, with every right set
// before each choice. Nothing crashes or leaks; game gold is only moved, gold only moved or paid
// as one of the listed fees, and no item serial is ever held twice.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "engine/user_engine.h"
#include "fuzz_world.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "guilds/user_castle.h"
#include "npc/norm_npc.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/merchant_files.h"

namespace {

// A record byte modulo the table size picks the label, in this and the next two tables, so adding
// or moving an entry changes what saved inputs select.
const char* const kMerchantLabels[] = {"@@dealgold", "@@rmst", "@@rmstsong", "@@offlinemsg", "@@useitemname",
                                       "@@useitemname1", "@@useitemname99", "@@vantorHero", "@upgradenow",
                                       "@getbackupgnow", "@getsellgold"};
const char* const kCastleLabels[] = {"@@castlename", "@@withdrawal", "@@receipts", "@hireguardnow", "@hireguardnow1",
                                     "@hirearchernow12", "@repairdoornow", "@@sendmsg", "@openmaindoor"};
const char* const kGuildLabels[] = {"@@buildguildnow", "@requestcastlewarnow", "@requestcastlewarnow0",
                                    "@requestcastlewarnow-1", "@@guildwar", "@@donate"};

// These are item indexes counted from 1 in the order of the ReplaceStdItems call below, and both
// must change together. Index 0 marks an empty worn slot.
constexpr int kWeapon = 1, kOre = 2, kHorn = 3, kZuma = 4;
TMerchant* g_merchant = nullptr;
TCastleOfficial* g_castle_official = nullptr;
TGuildOfficial* g_guild_official = nullptr;
TUserCastle* g_castle = nullptr;
TGUild* g_wolves = nullptr;

TStdItem std_item(const char* name, uint8_t mode) {
  TStdItem s;
  s.Name = name;
  s.StdMode = mode;
  s.Weight = 1;
  s.DuraMax = 10000;
  return s;
}

// Counts are added to the map without clearing it, so calling this for both players shows a serial
// held by each of them as 2.
void serials(const TPlayObject& p, std::map<int32_t, int>& out) {
  for (int i = 0; i < p.ItemList.Count(); ++i) ++out[p.ItemList[i]->MakeIndex];
  for (const TUserItem& worn : p.UseItems)
    if (worn.wStdIdx != 0) ++out[worn.MakeIndex];
}

}  // namespace

// The merchant, officials and castle made here last for the whole process, so whatever a choice
// changes in them has to be set again or cleared by each run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  MerchantDataRoot = "/tmp/korvane-fuzz-services";  // a stray save stays out of the tree
  Config.sGuildDir = "/tmp/korvane-fuzz-services/GuildDir/";
  Config.sGuildFile = "/tmp/korvane-fuzz-services/GuildList.txt";
  Config.sCastleDir = "/tmp/korvane-fuzz-services/CastleDir/";
  GameData = new GameDataLists;
  GameData->ReplaceStdItems({std_item("Sword", 5), std_item("Ore", 43), std_item("Horn", 0), std_item("Zuma", 0)});
  InstallGameDataItemLookup();
  // These names must match the items installed above, since the configuration refers to the items
  // by name.
  Config.sBlackStone = "Ore";
  Config.sWomaHorn = "Horn";
  Config.sZumaPiece = "Zuma";
  Config.boSubkMasterSendMsg = true;
  UserEngine = new TUserEngine;
  GuildManager = new TGuildManager;
  CastleManager = new TCastleManager;
  SellOffGoodList = new TSellOffGoodList;
  SellOffGoldList = new TSellOffGoldList;
  // The list owns the castle through a unique_ptr, so this plain pointer stays good even if the
  // list grows and moves its elements.
  g_castle = CastleManager->CastleList.emplace_back(std::make_unique<TUserCastle>("0")).get();
  g_merchant = new TMerchant;
  g_merchant->sScript = "Fuzz";
  g_merchant->sCharName = "Fuzz";
  for (const TShopFunction& f : kShopFunctions) g_merchant->*f.Flag = 1;
  g_merchant->boHeroName = 1;
  g_castle_official = new TCastleOfficial;
  g_castle_official->sCharName = "Officer";
  g_guild_official = new TGuildOfficial;
  g_guild_official->sCharName = "Guild";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  // Every input starts from the castle's guild alone, Ann its chief.
  GuildManager->GuildList.clear();
  // The guild is built anew for each input because earlier choices may have founded others or
  // changed this one. Clearing the list destroyed the old object, so g_wolves and the castle's
  // owner must be pointed at the new one.
  GuildManager->GuildList.push_back(std::make_unique<TGUild>("Wolves"));
  g_wolves = GuildManager->GuildList.back().get();
  auto* chief = new TGuildRank;
  chief->nRankNo = 1;
  chief->sRankName = "Chief";
  chief->Members.Add("Ann");
  g_wolves->RankList.Add(chief);
  g_castle->sCastleName = "Sabuk";
  g_castle->OwnerGuild = g_wolves;
  g_castle->sOwnerGuildName = "Wolves";
  g_castle->AttackerList.clear();
  auto ann = std::make_unique<TPlayObject>();
  auto bob = std::make_unique<TPlayObject>();
  place_actor(ann.get(), town, 10, 11, RC_PLAYOBJECT, 200, 50);
  place_actor(bob.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(g_merchant, town, 12, 10, RC_NPC, 200, 50);
  place_actor(g_castle_official, town, 12, 12, RC_NPC, 200, 50);
  place_actor(g_guild_official, town, 12, 14, RC_NPC, 200, 50);
  // A size divisible by 3 leaves the official without a castle: 48 bytes give none, 49 give the
  // castle. Both cases hold two whole records.
  g_castle_official->Castle = (size % 3 == 0) ? nullptr : g_castle;
  ann->sCharName = "Ann";
  bob->sCharName = "Bob";
  // Ann at (10,11) looks toward smaller y and Bob at (10,10) looks back, so each stands on the
  // cell the other faces.
  ann->btDirection = 0;
  bob->btDirection = 4;
  ann->MyGuild = g_wolves;
  ann->nGuildRankNo = 1;
  // The engine gets plain pointers to players that this function owns, so its list must be cleared
  // before they are destroyed at the return.
  UserEngine->PlayObjectList.AddObject("Ann", ann.get());
  UserEngine->PlayObjectList.AddObject("Bob", bob.get());
  // Serials run on across both players: Ann wears 1 and carries 2 to 5, Bob wears 6 and carries 7
  // to 10.
  int32_t serial = 1;
  for (TPlayObject* p : {ann.get(), bob.get()}) {
    p->WAbility.MaxWeight = 1000;
    p->nGold = 3'000'000;
    p->nGoldMax = 100'000'000;
    p->nGameGold = 1000;
    p->UseItems[kWeaponSlot].wStdIdx = static_cast<uint16_t>(kWeapon);
    p->UseItems[kWeaponSlot].MakeIndex = serial++;
    for (const int index : {kOre, kOre, kHorn, kZuma}) {
      auto* item = new TUserItem;
      item->wStdIdx = static_cast<uint16_t>(index);
      item->MakeIndex = serial++;
      item->Dura = 12000;
      p->ItemList.Add(item);
    }
  }
  g_castle->nTotalGold = 2'000'000;
  // The leading 0 stands for choices that cost nothing or only move gold between the players and
  // the treasury.
  const std::vector<int32_t> fees = {0, Config.nBuildGuild, Config.nGuildWarFee, Config.nUpgradeWeaponPrice,
                                     Config.nHireGuard, Config.nHireArcher, Config.nRepairDoor, Config.nRepairWall};

  // A record must hold the longest read from it: the typed text starts at byte 10 and has at most
  // 14 bytes, ending at byte 23. Bytes after the last whole record are ignored.
  constexpr size_t kRecord = 24;
  for (size_t at = 0; at + kRecord <= size; at += kRecord) {
    const uint8_t* r = data + at;
    TPlayObject& p = (r[0] & 1) ? *bob : *ann;
    // The rights are set again for each record, so that a choice which changed them does not close
    // the way for later ones.
    p.boRenameRight = 1;
    p.boBlessRight = 1;
    p.nTakeGoldState = 1;
    p.btPermission = r[0] & 2 ? 4 : 0;
    std::string text;
    TNormNpc* npc = nullptr;
    // For example, r[0] = 6 picks Ann, sets her permission to 4 and, as (6 >> 2) % 3 is 1, sends
    // her to the castle official.
    switch ((r[0] >> 2) % 3) {
      case 0: npc = g_merchant; text = kMerchantLabels[r[1] % std::size(kMerchantLabels)]; break;
      case 1: npc = g_castle_official; text = kCastleLabels[r[1] % std::size(kCastleLabels)]; break;
      default: npc = g_guild_official; text = kGuildLabels[r[1] % std::size(kGuildLabels)]; break;
    }
    if (r[2] & 1) text += std::string(reinterpret_cast<const char*>(r + 4), r[3] % 6);  // a label's own tail
    text += '\r' + std::string(reinterpret_cast<const char*>(r + 10), r[2] % 15);
    // The allowed label is cut at the first carriage return, which may come from the random tail.
    // The line above always adds one, so the search cannot fail.
    p.SetAllowedLabels("<a/" + text.substr(0, text.find('\r')) + ">");

    std::map<int32_t, int> before;
    serials(*ann, before);
    serials(*bob, before);
    // Weapons left with the merchant for upgrading count as held, so that handing one over or
    // taking it back is a move and not a new serial.
    for (const TUpgradeInfo& info : g_merchant->UpgradeWeaponList) ++before[info.UserItem.MakeIndex];
    // The treasury is part of the sum, so a withdrawal of 1000 leaves it unchanged. Widening the
    // first term makes the whole addition 64-bit.
    const int64_t gold = int64_t{ann->nGold} + bob->nGold + g_castle->nTotalGold;
    int64_t game_gold = int64_t{ann->nGameGold} + bob->nGameGold;
    for (int i = 0; i < SellOffGoldList->Entries().Count(); ++i) game_gold += SellOffGoldList->Entries()[i]->nSellGold;
    npc->UserSelect(&p, text);
    int64_t game_gold_after = int64_t{ann->nGameGold} + bob->nGameGold;
    for (int i = 0; i < SellOffGoldList->Entries().Count(); ++i)
      game_gold_after += SellOffGoldList->Entries()[i]->nSellGold;
    // Collected earnings pay their tax away; nothing else may change the game gold in sum.
    if (game_gold_after > game_gold) std::abort();
    // Searching backwards from position 0 is a test for a prefix, so the label still qualifies
    // with a tail or typed text behind it.
    if (game_gold_after < game_gold && text.rfind("@getsellgold", 0) != 0) std::abort();
    // A positive result is gold that left the three purses; gold made from nothing gives a
    // negative one, which matches no fee unless one is configured below zero.
    const int64_t paid = gold - (int64_t{ann->nGold} + bob->nGold + g_castle->nTotalGold);
    bool listed = false;
    for (const int32_t fee : fees) listed = listed || paid == fee;
    if (!listed || ann->nGold < 0 || bob->nGold < 0 || g_castle->nTotalGold < 0) std::abort();

    std::map<int32_t, int> held;
    serials(*ann, held);
    serials(*bob, held);
    for (const TUpgradeInfo& info : g_merchant->UpgradeWeaponList) ++held[info.UserItem.MakeIndex];
    for (const auto& [s, n] : held)
      if (n > 1 || !before.count(s)) std::abort();  // none twice, none made
    // Both queues are emptied, because one player's choice may also send messages to the other.
    for (TPlayObject* q : {ann.get(), bob.get()}) {
      TProcessMessage msg;
      while (q->TakeMessage(msg)) {
      }
    }
    // The clock moves by up to 25,500,000 between choices, so that time limits can run out within
    // one input.
    g_fuzz_clock.advance(int64_t{r[23]} * 100000);
  }

  // The next input starts from nothing: the players, the weapons held, the castle's hires.
  UserEngine->PlayObjectList.Clear();
  g_castle->AttackerList.clear();
  // The guild it points to is destroyed when the next input clears the guild list.
  g_castle->OwnerGuild = nullptr;
  g_merchant->UpgradeWeaponList.clear();
  // The castle outlives the input, so hires left in these slots would still be there for the next
  // one.
  for (TObjUnit& u : g_castle->Guards) u.Creature = nullptr;
  for (TObjUnit& u : g_castle->Archers) u.Creature = nullptr;
  for (TNormNpc* npc : {static_cast<TNormNpc*>(g_merchant), static_cast<TNormNpc*>(g_castle_official),
                        static_cast<TNormNpc*>(g_guild_official)})
    town->DeleteFromMap(npc->nCurrX, npc->nCurrY, npc);
  // The players are destroyed at the return, so the map must let go of them first.
  for (TPlayObject* p : {ann.get(), bob.get()}) town->DeleteFromMap(p->nCurrX, p->nCurrY, p);
  ClearLogQueues();
  return 0;
}
