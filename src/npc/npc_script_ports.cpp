/*
 * Connects the player, death, map entry and engine entry interfaces to the NPC objects. Calls
 * arrive with base pointers; the adapters cast them to the NPC, merchant or player type needed,
 * drop those that do not fit, and pass the rest to the NPC's own methods. Labels for the function
 * NPC share one helper. The two entry rule adapters answer only the NPC part and hand castle
 * questions to the rules that were in place before, so installing must save those rules before
 * replacing them, and removing puts them back.
 */
#include "npc/npc_script_ports.h"

#include <string>
#include <string_view>

#include "actors/actor_hooks.h"
#include "engine/entry_rules.h"
#include "maps/envirnoment.h"
#include "npc/norm_npc.h"
#include "player/play_object.h"
#include "player/player_services.h"

namespace {

// dynamic_cast gives null both for a null pointer and for an object of another type, so the
// callers below need one test to cover both cases.
TNormNpc* as_npc(TBaseObject* Object) { return dynamic_cast<TNormNpc*>(Object); }
TMerchant* as_merchant(TBaseObject* Object) { return dynamic_cast<TMerchant*>(Object); }

// True means that a function NPC and a player were there and the label was handed over; it does
// not tell whether the script has such a section. The last argument is false, as the officials
// pass it for a label the player may choose.
bool run_function_label(TPlayObject* PlayObject, std::string_view sLabel) {
  if (!FunctionNpc || !PlayObject) return false;
  FunctionNpc->GotoLable(PlayObject, sLabel, false);
  return true;
}

struct NpcPlayerScripts : TPlayerScripts {
  bool RunFunctionLabel(TPlayObject* PlayObject, std::string_view sLabel) override {
    return run_function_label(PlayObject, sLabel);
  }
  void GotoLabel(TBaseObject* Npc, TPlayObject* PlayObject, std::string_view sLabel) override {
    if (TNormNpc* npc = as_npc(Npc); npc && PlayObject) npc->GotoLable(PlayObject, sLabel, false);
  }

  bool FindNpc(const TBaseObject* Object, TNpcInfo& Info) override {
    const auto* npc = dynamic_cast<const TNormNpc*>(Object);
    if (!npc) return false;
    // The record is cleared only after the cast succeeds: on false the caller's Info stays
    // untouched, and for an NPC that is no merchant the trade flags keep their defaults instead of
    // values from an earlier call.
    Info = TNpcInfo{};
    Info.boSystemNpc = npc->boIsHide != 0;
    Info.boFunctionNpc = npc == FunctionNpc;
    Info.Envir = npc->PEnvir;
    Info.nX = npc->nCurrX;
    Info.nY = npc->nCurrY;
    // A merchant is also a TNormNpc, so this second cast adds the trade flags to the common fields
    // already filled in above.
    if (const auto* merchant = dynamic_cast<const TMerchant*>(npc)) {
      Info.boMerchant = true;
      TMerchantFlags& f = Info.Flags;
      f.boBuy = merchant->boBuy;
      f.boSell = merchant->boSell;
      f.boMakeDrug = merchant->boMakeDrug;
      f.boSellOff = merchant->boSellOff;
      f.boBuyOff = merchant->boBuyOff;
      f.boStorage = merchant->boStorage;
      f.boGetback = merchant->boGetback;
      f.boBigStorage = merchant->boBigStorage;
      f.boBigGetback = merchant->boBigGetback;
    }
    return true;
  }
  void Click(TBaseObject* Npc, TPlayObject* PlayObject) override {
    if (TNormNpc* npc = as_npc(Npc); npc && PlayObject) npc->Click(PlayObject);
  }
  void UserSelect(TBaseObject* Npc, TPlayObject* PlayObject, std::string_view sText) override {
    if (TNormNpc* npc = as_npc(Npc); npc && PlayObject) npc->UserSelect(PlayObject, sText);
  }

  // The merchant requests.
  void ClientQuerySellPrice(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject && UserItem) m->ClientQuerySellPrice(PlayObject, UserItem);
  }
  bool ClientSellItem(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) override {
    TMerchant* m = as_merchant(Merchant);
    // False covers a wrong object, a missing player or item, and a sale the merchant itself
    // refused; the caller cannot tell these apart.
    return m && PlayObject && UserItem && m->ClientSellItem(PlayObject, UserItem);
  }
  void ClientBuyItem(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sItemName,
                     int32_t nMakeIndex) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject) m->ClientBuyItem(PlayObject, sItemName, nMakeIndex);
  }
  void ClientGetDetailGoodsList(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sItemName,
                                int32_t nPosition) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject) m->ClientGetDetailGoodsList(PlayObject, sItemName, nPosition);
  }
  void ClientMakeDrug(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sItemName) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject) m->ClientMakeDrug(PlayObject, sItemName);
  }
  bool ClientSellOffItem(TBaseObject* Merchant, TPlayObject* PlayObject, const TSellOffInfo& Offer,
                         std::string_view sItemName) override {
    TMerchant* m = as_merchant(Merchant);
    return m && PlayObject && m->ClientSellOffItem(PlayObject, Offer, sItemName);
  }
  void ClientBuySellOffItem(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sText,
                            int32_t nMakeIndex) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject) m->ClientBuySellOffItem(PlayObject, sText, nMakeIndex);
  }
  void ClientGetSellOffList(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sText,
                            int32_t nPosition) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject) m->ClientGetSellOffList(PlayObject, sText, nPosition);
  }
  void ClientQueryRepairCost(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject && UserItem) m->ClientQueryRepairCost(PlayObject, UserItem);
  }
  void ClientRepairItem(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) override {
    if (TMerchant* m = as_merchant(Merchant); m && PlayObject && UserItem) m->ClientRepairItem(PlayObject, UserItem);
  }
};

struct NpcDeathScripts : TDeathScripts {
  bool RunFunctionLabel(TBaseObject* Player, std::string_view sLabel) override {
    // The actor core knows the player only as a TBaseObject. Any other actor casts to null, which
    // the helper answers with false.
    return run_function_label(dynamic_cast<TPlayObject*>(Player), sLabel);
  }
  void RunMapQuest(TMerchant* QuestNpc, TBaseObject* Player) override {
    if (auto* player = dynamic_cast<TPlayObject*>(Player); QuestNpc && player) QuestNpc->Click(player);
  }
};

// The map's script NPC runs for a player about to enter; the castle's rule stays the one
// installed before.
struct NpcMapEntryRules : TMapEntryRules {
  void RunEntryScript(TBaseObject* Actor, TEnvirnoment* Envir) override {
    auto* player = dynamic_cast<TPlayObject*>(Actor);
    // The entry script starts through Click, the same way in as a player's own click on the NPC.
    // Monsters and other actors that are not players start nothing.
    if (player && Envir && Envir->QuestNpc) Envir->QuestNpc->Click(player);
  }
  bool CastleAdmits(TBaseObject* Player, TEnvirnoment* Envir, int32_t nX, int32_t nY) override {
    return previous->CastleAdmits(Player, Envir, nX, nY);
  }
  // Set by InstallNpcScripts before this object goes live; CastleAdmits uses it without a test.
  TMapEntryRules* previous = nullptr;
};

// The NPCs' answers of the entry rules; the castles' go to the answers installed before (the
// hero answers through rules of its own).
struct NpcEntryRules : TEntryRules {
  bool InCastleWarArea(const TPlayObject& Player) override { return previous->InCastleWarArea(Player); }
  bool GuildOwnsCastle(const TPlayObject& Player) override { return previous->GuildOwnsCastle(Player); }
  bool GuildCastleHome(const TPlayObject& Player, std::string_view sOnMap, bool boAtWar, TMapPoint& Home) override {
    return previous->GuildCastleHome(Player, sOnMap, boAtWar, Home);
  }

  void RunFunctionLabel(TPlayObject& Player, std::string_view sLabel) override {
    run_function_label(&Player, sLabel);
  }
  std::string LineVariableText(TPlayObject& Player, std::string_view sLine) override {
    // Without a manage NPC the line comes back as it was given, its variables not replaced.
    return ManageNpc ? ManageNpc->GetLineVariableText(&Player, sLine) : std::string(sLine);
  }
  // Must be set before this object is installed, since the three castle answers above call through
  // it unchecked.
  TEntryRules* previous = nullptr;
};

// The setters receive plain pointers to these objects, so they have static storage and stay in
// existence between install and remove.
NpcPlayerScripts g_player_scripts;
NpcDeathScripts g_death_scripts;
NpcMapEntryRules g_map_entry_rules;
NpcEntryRules g_entry_rules;
bool g_installed = false;

}  // namespace

void InstallNpcScripts() {
  // A second install must do nothing: it would read this module's own rules as the previous ones,
  // and a castle question would then call itself without end.
  if (g_installed) return;
  g_installed = true;
  SetPlayerScripts(&g_player_scripts);
  SetDeathScripts(&g_death_scripts);
  // The current rules are read before they are replaced, here and for the entry rules below. In
  // the other order, previous would point at the adapter itself.
  g_map_entry_rules.previous = &MapEntryRules();
  SetMapEntryRules(&g_map_entry_rules);
  g_entry_rules.previous = &EntryRules();
  SetEntryRules(&g_entry_rules);
}

void RemoveNpcScripts() {
  // Without an install there are no saved rules to put back, and the setters below would receive
  // null.
  if (!g_installed) return;
  g_installed = false;
  SetPlayerScripts(nullptr);
  SetDeathScripts(nullptr);
  // The rule sets go back to the saved ones, while the player and death scripts above are simply
  // set to null. Rules that someone else installed after this module would be replaced here too,
  // so removal should run in reverse order of installation.
  SetMapEntryRules(g_map_entry_rules.previous);
  SetEntryRules(g_entry_rules.previous);
}
