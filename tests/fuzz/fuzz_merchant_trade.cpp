// Arbitrary bytes as a run of a player's dealings with a merchant that has every shop function:
// dialog choices (a label, a carriage return and typed text, or any bytes), buying, the detail
// list, the sell price and selling, the repair price and repairing, and making an item, each
// with any name and serial. Nothing crashes or leaks; gold moves only by the prices (a purchase
// takes the price of the item bought, a sale pays half its price, a repair only takes, making
// takes the fee); and no item serial is ever held twice by the bag and the goods together.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "fuzz_world.h"
#include "npc/norm_npc.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/merchant_files.h"

namespace {

TStdItem std_item(const char* name, uint8_t mode, int32_t price, uint16_t dura_max) {
  TStdItem s;
  s.Name = name;
  s.StdMode = mode;
  s.Price = price;
  s.DuraMax = dura_max;
  s.Weight = 1;
  return s;
}

const char* const kNames[] = {"Potion", "Armour", "Sword", "Lamp", "Jewel", "Charm", "Herb", "potion", "", "Nothing"};
const char* const kLabels[] = {"@buy", "@sell", "@repair", "@s_repair", "@makedrug", "@prices", "@storage",
                               "@getback", "@bigstorage", "@biggetback", "@getpreviouspage", "@getnextpage",
                               "@UserLevelOrder", "@LevelOrderNextPage", "@LevelOrderLastPage", "@MyLevelOrder",
                               "@@sendmsg", "@@useitemname1", "@@rmst", "@upgradenow", "@exit", "@back", "@main",
                               "@fail_s_repair", "@other"};

std::map<int32_t, int> holdings(const TPlayObject& p, const TMerchant& m) {
  std::map<int32_t, int> serials;
  for (int i = 0; i < p.ItemList.Count(); ++i) ++serials[p.ItemList[i]->MakeIndex];
  for (const auto& kind : m.GoodsList)
    for (const TUserItem& item : kind) ++serials[item.MakeIndex];
  return serials;
}

bool twice(const std::map<int32_t, int>& serials) {
  for (const auto& [serial, n] : serials)
    if (n > 1) return true;
  return false;
}

TUserEngine* g_engine = nullptr;
TMerchant* g_merchant = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  MerchantDataRoot = "/tmp/korvane-fuzz-merchant";  // nothing here saves; a stray save stays out of the tree
  GameData = new GameDataLists;
  GameData->ReplaceStdItems({std_item("Potion", 0, 100, 0), std_item("Armour", 10, 1000, 10000),
                             std_item("Sword", 5, 1000, 10000), std_item("Lamp", 40, 1000, 100),
                             std_item("Jewel", 43, 1000, 10000), std_item("Charm", 25, 1000, 10000),
                             std_item("Herb", 0, 10, 0)});
  InstallGameDataItemLookup();
  g_engine = new TUserEngine;
  UserEngine = g_engine;
  static TStringList recipe;  // the process's own: the world's lists are never freed here
  recipe.AddObjectInt("Herb", 2);
  MakeItemList.AddObject("Potion", &recipe);
  g_merchant = new TMerchant;
  g_merchant->sScript = "Fuzz";
  g_merchant->sCharName = "Fuzz";
  g_merchant->ItemTypeList = {0, 5, 10, 25, 40, 43};
  for (const TShopFunction& f : kShopFunctions) g_merchant->*f.Flag = 1;
  g_merchant->boHeroName = 1;
  Config.boSendCustemMsg = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TPlayObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(g_merchant, town, 11, 10, RC_NPC, 200, 50);
  player->sCharName = "Ann";
  player->WAbility.MaxWeight = 60;
  player->nGold = 5000;
  player->nSoftVersionDateEx = size % 2;
  TMerchant& m = *g_merchant;
  m.GoodsList.clear();
  m.ItemPriceList.clear();
  int32_t serial = 1;
  for (int index = 1; index <= 7; ++index)
    for (int k = 0; k < 3; ++k) {
      TUserItem item;
      item.wStdIdx = static_cast<uint16_t>(index);
      item.MakeIndex = -(serial++);
      item.Dura = static_cast<uint16_t>(1000 * k);
      item.DuraMax = 10000;
      m.AddItemToGoods(item);
    }
  for (int k = 0; k < 6; ++k) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(k < 3 ? 7 : 2 + k);
    item->MakeIndex = -(serial++);
    item->Dura = 3000;
    item->DuraMax = 9000;
    player->ItemList.Add(item);
  }

  constexpr size_t kRecord = 16;
  for (size_t at = 0; at + kRecord <= size; at += kRecord) {
    const uint8_t* r = data + at;
    const std::string name = kNames[r[1] % std::size(kNames)];
    // Often one of the serials that exist (negative: apart from those the world gives), else any.
    const int32_t wanted = (r[2] & 1) ? -(1 + r[3] % (serial + 2)) : fuzz_word(r + 4);
    TUserItem* own = player->ItemList.Count() > 0 ? player->ItemList[r[3] % player->ItemList.Count()] : nullptr;
    const int64_t gold = player->nGold;
    std::map<int32_t, int> bag_before;
    for (int i = 0; i < player->ItemList.Count(); ++i) ++bag_before[player->ItemList[i]->MakeIndex];
    int64_t expected = 0;
    bool exact = true;
    switch (r[0] % 8) {
      case 0: {
        std::string text = kLabels[r[1] % std::size(kLabels)];
        if (r[2] & 2) text += '\r' + std::string(reinterpret_cast<const char*>(r + 8), r[2] % 8);
        if (r[2] & 4) text.assign(reinterpret_cast<const char*>(r + 4), 12);
        player->SetAllowedLabels("<a/" + std::string(kLabels[r[5] % std::size(kLabels)]) + ">");
        m.UserSelect(player.get(), text);
        break;
      }
      case 1: {
        m.ClientBuyItem(player.get(), name, wanted);
        for (int i = 0; i < player->ItemList.Count(); ++i) {
          TUserItem copy = *player->ItemList[i];
          if (!bag_before.count(copy.MakeIndex)) expected = -m.GetUserPrice(player.get(), m.GetUserItemPrice(&copy));
        }
        break;
      }
      case 2: m.ClientGetDetailGoodsList(player.get(), name, fuzz_word(r + 4)); break;
      case 3:
        if (own) m.ClientQuerySellPrice(player.get(), own);
        break;
      case 4:
        if (own) {
          TUserItem copy = *own;
          const int32_t price = TMerchant::GetSellPrice(m.GetUserItemPrice(&copy));
          if (m.ClientSellItem(player.get(), own)) {
            expected = price;
            for (int i = 0; i < player->ItemList.Count(); ++i)
              if (player->ItemList[i] == own) player->DelBagItemAt(i);
          }
        }
        break;
      case 5:
        player->sLastSelect = kLabels[r[1] % std::size(kLabels)];
        if (own) m.ClientQueryRepairCost(player.get(), own);
        break;
      case 6:
        player->sLastSelect = kLabels[r[1] % std::size(kLabels)];
        if (own) m.ClientRepairItem(player.get(), own);
        exact = false;
        break;
      case 7:
        m.ClientMakeDrug(player.get(), name);
        exact = false;
        if (player->nGold != gold && player->nGold != gold - Config.nMakeDurg) std::abort();
        break;
    }
    const int64_t delta = player->nGold - gold;
    if (exact ? delta != expected : delta > 0) std::abort();
    if (player->nGold < 0 || twice(holdings(*player, m))) std::abort();
    TProcessMessage msg;
    while (player->TakeMessage(msg)) {
    }
    g_fuzz_clock.advance(r[15] * 10);
  }

  m.boGoodsChanged = 0;
  m.ItemPriceList.clear();
  town->DeleteFromMap(player->nCurrX, player->nCurrY, player.get());
  town->DeleteFromMap(m.nCurrX, m.nCurrY, g_merchant);
  ClearLogQueues();
  return 0;
}
