// Arbitrary bytes as a run of a client's shop and storage requests to a player with a storage
// merchant in reach: market offers (4004), dialog choices (1011), storing (1031) and taking back
// (1032) at the personal or the big storage, password lines (1105) and chat lines (3030) of the
// storage lock, and ranking windows (3500) with any parameters; each with any header and any
// body, queued as the world engine queues them. No request crashes or reads outside what it
// owns, and every item is afterwards in the bag, the personal storage or the big storage, each
// serial exactly once.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "fuzz_world.h"
#include "platform/gbk.h"
#include "player/client_requests.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/codec.h"
#include "shared/game_commands.h"
#include "shared/game_routines.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/short_string.h"
#include "shared/storage.h"
#include "shared/world_lookups.h"

namespace {

class FuzzItems : public TItemLookup {
public:
  FuzzItems() {
    for (const char* name : {"Sword", "Ring", "Candle", "Potion"}) {
      TStdItem s;
      s.Name = name;
      s.StdMode = 5;
      s.Weight = 1;
      s.DuraMax = 1000;
      items_.push_back(s);
    }
  }
  const TStdItem* GetStdItem(int index) const override {
    return index >= 1 && index <= static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index - 1)] : nullptr;
  }
  int StdItemCount() const override { return static_cast<int>(items_.size()); }
  std::string GetCustomItemName(int32_t, int) const override { return {}; }

private:
  std::vector<TStdItem> items_;
};

// One ranked list of 25 players for every kind.
class FuzzEngine : public TEngineLookup {
public:
  FuzzEngine() {
    for (int i = 0; i < 25; ++i) {
      names_.push_back(std::make_unique<ShortString<30>>(i == 7 ? "Fuzz" : "P" + std::to_string(i) + "\rPet"));
      list_.AddObject(std::to_string(100 - i), names_.back().get());
    }
  }
  const TStringList* MakeItemList() const override { return nullptr; }
  bool StartPointAt(int, TStartPointPos&) const override { return false; }
  TSStringList* RankingList(int kind) const override { return kind >= 0 && kind < 9 ? &list_ : nullptr; }
  std::vector<TAdminEntry> AdminList() const override { return {}; }
  std::vector<TUnbindEntry> UnbindList() const override { return {}; }

private:
  mutable TSStringList list_;
  std::vector<std::unique_ptr<ShortString<30>>> names_;
};

// The storage merchant: its flags come from the input; it takes no market offer, so that every
// item stays with the player or in its stores.
struct FuzzMerchant : TPlayerScripts {
  bool FindNpc(const TBaseObject* Object, TNpcInfo& Info) override {
    if (Object != merchant) return false;
    Info = TNpcInfo{};
    Info.boMerchant = true;
    Info.boFunctionNpc = function;
    Info.Envir = Object->PEnvir;
    Info.nX = Object->nCurrX;
    Info.nY = Object->nCurrY;
    Info.Flags = flags;
    return true;
  }
  bool ClientSellOffItem(TBaseObject*, TPlayObject*, const TSellOffInfo& Offer, std::string_view) override {
    if (SellOffRecord(Offer).size() != kSellOffRecordSize) std::abort();
    return false;
  }
  const TBaseObject* merchant = nullptr;
  bool function = false;
  TMerchantFlags flags;
};

FuzzItems g_items;
FuzzEngine g_engine;
FuzzMerchant g_merchant;
TStorage g_storage;

constexpr size_t kRecordSize = 24;
constexpr uint16_t kRequests[] = {4004, 1011, 1031, 1032, 1105, 3500, 3030};
const char* const kLines[] = {"@SetPassword", "@UnLockStorage", "@UnLock", "@Lock", "@ChgPassword",
                              "@PasswordLock", "@UnPassword", "abcd", "abcdefg", "Abcd"};

std::map<int32_t, int> holdings(const TPlayObject& p) {
  std::map<int32_t, int> serials;
  for (int i = 0; i < p.ItemList.Count(); ++i) ++serials[p.ItemList[i]->MakeIndex];
  for (int i = 0; i < p.StorageItemList.Count(); ++i) ++serials[p.StorageItemList[i]->MakeIndex];
  if (TStorageList* big = g_storage.FindOwner(p.sCharName.view()))
    for (int i = 0; i < big->Count(); ++i) ++serials[(*big)[i]->UserItem.MakeIndex];
  return serials;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  set_item_lookup(&g_items);
  set_engine_lookup(&g_engine);
  SetPlayerScripts(&g_merchant);
  Storage = &g_storage;
  ResetGameCmdTable();
  Config.boPasswordLockSystem = true;
  PlayObjectHooks.SendSocket = [](TPlayObject*, const TDefMessage*, const char*) {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvirnoment* town = MapManager->FindMap("town");
  auto player = std::make_unique<TPlayObject>();
  auto merchant = std::make_unique<TAnimalObject>();
  place_actor(player.get(), town, 10, 10, RC_PLAYOBJECT, 200, 50);
  place_actor(merchant.get(), town, 12 + (size % 5), 10, RC_NPC, 200, 50);
  player->sCharName = "Fuzz";
  player->Ability.MaxWeight = player->WAbility.MaxWeight = 60;
  g_merchant.merchant = merchant.get();
  Config.nBigStorageLimitCount = 20;
  for (int32_t serial = 1; serial <= 40; ++serial) {
    auto* item = new TUserItem;
    item->MakeIndex = serial;
    item->wStdIdx = static_cast<uint16_t>(1 + serial % 5);  // index 5 names no standard item
    item->Dura = item->DuraMax = 1000;
    (serial % 4 == 0 ? player->StorageItemList : player->ItemList).Add(item);
  }
  const std::map<int32_t, int> before = holdings(*player);

  for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
    const uint8_t* r = data + at;
    const uint8_t flags = r[11];
    const uint8_t shop = r[12];
    g_merchant.flags = TMerchantFlags{1, 1, 1, 1, 1, static_cast<uint8_t>(shop & 1), static_cast<uint8_t>(shop >> 1 & 1),
                                      static_cast<uint8_t>(shop >> 2 & 1), static_cast<uint8_t>(shop >> 3 & 1)};
    g_merchant.function = (shop & 0x10) != 0;
    const uint16_t ident = kRequests[r[0] % std::size(kRequests)];
    TDefMessage msg = MakeDefMsg(ident, fuzz_word(r + 1), static_cast<uint16_t>(r[5] | (r[6] << 8)),
                                 static_cast<uint16_t>(r[7] | (r[8] << 8)), static_cast<uint16_t>(r[9] | (r[10] << 8)));
    if (flags & 1) msg.nId = ActorParam(merchant.get());
    // Often the serial of one of the items, in the bag or a store.
    if (flags & 2) {
      const int32_t serial = 1 + r[13] % 40;
      msg.wParam1 = static_cast<uint16_t>(serial & 0xFFFF);
      msg.wParam2 = 0;
    }
    std::string body;
    if (flags & 4) {
      const TStdItem* s = g_items.GetStdItem(1 + r[14] % 4);
      body = EncodeString(s->Name.str() + ((flags & 8) ? "/" + std::to_string(fuzz_word(r + 15)) : ""));
    } else if (flags & 16) {
      body = EncodeString(kLines[r[14] % std::size(kLines)]);
    } else {
      body.assign(reinterpret_cast<const char*>(r + 14), 9);
    }
    QueueClientMessage(player.get(), &msg, body, nullptr);
    TProcessMessage m;
    while (player->TakeMessage(m)) player->Operate(m);
    if (flags & 32) player->SendStoragePage(merchant.get(), fuzz_word(r + 15));
    g_fuzz_clock.advance(r[23] * 20);
  }

  if (holdings(*player) != before) std::abort();
  town->DeleteFromMap(player->nCurrX, player->nCurrY, player.get());
  town->DeleteFromMap(merchant->nCurrX, merchant->nCurrY, merchant.get());
  g_storage.Clear();
  player->BigStorageList = nullptr;
  ClearLogQueues();
  return 0;
}
