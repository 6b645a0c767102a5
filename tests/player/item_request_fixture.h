#pragma once
// What the tests of the item requests, the pick-up and the map events share: a player on an
// open town map with a standard-item table of the test's own, a world that makes new items by
// name from that table, the engine's lists (the unbind list), and the replies the client got.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actors/world_port.h"
#include "maps/map_item.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/player_fixture.h"
#include "shared/envir_lists.h"
#include "shared/fake_lookups.h"
#include "shared/message_texts.h"

// Makes new items by standard name from the test's table: serials from 90000 on, full durability.
struct ItemMakingWorld : WorldPort {
  explicit ItemMakingWorld(const FakeItems& table) : items(table) { set_world_port(this); }
  ~ItemMakingWorld() override { set_world_port(nullptr); }
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  bool CopyToUserItemFromName(std::string_view sItemName, TUserItem& UserItem) override {
    for (int i = 1; i <= items.StdItemCount(); ++i) {
      const TStdItem& s = *items.GetStdItem(i);
      if (s.Name.view() != sItemName) continue;
      UserItem = TUserItem{};
      UserItem.MakeIndex = next_serial++;
      UserItem.wStdIdx = static_cast<uint16_t>(i);
      UserItem.Dura = UserItem.DuraMax = s.DuraMax;
      return true;
    }
    return false;
  }
  // The doors opened, as map name and point.
  bool OpenDoor(TEnvirnoment* Envir, int32_t nX, int32_t nY) override {
    opened.push_back(Envir->sMapName + " " + std::to_string(nX) + "," + std::to_string(nY));
    return true;
  }
  const FakeItems& items;
  int32_t next_serial = 90000;
  std::vector<std::string> opened;
};

class ItemRequestTest : public PlayerTest {
protected:
  ItemRequestTest() {
    Config.boShowPreFixMsg = false;
    MapManager = new TMapManager;
    town = add_map("town");
    field = add_map("field");
    place(&player, town, 20, 20);
    make_alive(&player);
    player.sMapName = "town";
    player.sAccount = "acc";
    player.sIPAddr = "10.0.0.1";
    player.Ability.Level = player.WAbility.Level = 10;
    player.Ability.MaxWeight = player.WAbility.MaxWeight = 1000;
    player.Ability.MaxWearWeight = player.WAbility.MaxWearWeight = 200;
    player.Ability.MaxHandWeight = player.WAbility.MaxHandWeight = 200;
    player.nGold = 1000;
    // Long past the last trade change.
    player.dwDealTick = clock.tick_ms() - 100000;
  }
  ~ItemRequestTest() override {
    PlayObjectHooks = {};
    for (TGListOf<TItemBind>* list : {&ItemBindAccountList, &ItemBindIPaddrList, &ItemBindChrNameList})
      clear_records(*list);
    clear_records(ItemDblClickList);
    DisableTakeOffList.Clear();
    delete MapManager;
    MapManager = nullptr;
  }

  template <typename T>
  static void clear_records(TGListOf<T>& list) {
    for (int i = 0; i < list.Count(); ++i) delete list[i];
    list.Clear();
  }

  TEnvirnoment* add_map(const std::string& name, int size = 60) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    EXPECT_TRUE(envir->AllocCells(size, size));
    MapManager->Add(envir);
    return envir;
  }

  // A standard item of the table; its 1-based index.
  int add_item(const std::string& name, uint8_t kind, uint8_t shape = 0, uint8_t ani_count = 0) {
    const int index = items.add(name, kind, shape);
    std_item(index).AniCount = ani_count;
    std_item(index).Price = 1000;
    return index;
  }
  TStdItem& std_item(int index) { return const_cast<TStdItem&>(*items.GetStdItem(index)); }

  // A new item of the standard item in the bag.
  TUserItem* give(int index, int32_t serial, uint16_t dura = 1000) {
    auto* item = new TUserItem;
    item->MakeIndex = serial;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->Dura = dura;
    item->DuraMax = std::max<uint16_t>(dura, 1000);
    player.ItemList.Add(item);
    return item;
  }
  TUserItem& wear(int slot, int index, int32_t serial, uint16_t dura = 1000, uint16_t dura_max = 1000) {
    TUserItem& item = player.UseItems[slot];
    item = TUserItem{};
    item.MakeIndex = serial;
    item.wStdIdx = static_cast<uint16_t>(index);
    item.Dura = dura;
    item.DuraMax = dura_max;
    return item;
  }
  // Items of the index up to the bag's count.
  void fill_bag(int index, int count, int32_t first_serial = 50000) {
    while (player.ItemList.Count() < count) give(index, first_serial++);
  }
  std::vector<int32_t> bag_serials() const {
    std::vector<int32_t> out;
    for (int i = 0; i < player.ItemList.Count(); ++i) out.push_back(player.ItemList[i]->MakeIndex);
    return out;
  }
  bool in_bag(int32_t serial) const {
    for (int i = 0; i < player.ItemList.Count(); ++i)
      if (player.ItemList[i]->MakeIndex == serial) return true;
    return false;
  }

  // A request of the player's client, handled at once.
  bool request(uint16_t ident, int32_t n1, int32_t n2 = 0, int32_t n3 = 0, std::string text = {}, uint16_t p = 0) {
    TProcessMessage m = queued_message(ident, p, n1, n2, n3, player.Ident(), true, std::move(text));
    return player.Operate(m);
  }

  // The idents of the client messages sent since the last look.
  std::vector<uint16_t> replies() {
    std::vector<uint16_t> out;
    for (const QueuedMessage& m : last_sent = sent()) out.push_back(m.has_def ? m.def.wIdent : 0);
    return out;
  }
  // The last message of the ident among those last looked at (replies()).
  const QueuedMessage* reply(uint16_t ident) const {
    const QueuedMessage* found = nullptr;
    for (const QueuedMessage& m : last_sent)
      if (m.has_def && m.def.wIdent == ident) found = &m;
    return found;
  }

  // The system lines and message boxes queued to the player, in order; the queue is emptied.
  struct Told {
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    std::vector<TProcessMessage> rest;
  };
  Told told() {
    Told out;
    for (TProcessMessage& m : drain(&player)) {
      if (m.wIdent == RM_SYSMESSAGE) out.lines.push_back(m.sText);
      else if (m.wIdent == RM_MENU_OK) out.boxes.push_back(m.sText);
      else out.rest.push_back(std::move(m));
    }
    return out;
  }

  // The items lying on the map, every cell looked at.
  static std::vector<TMapItem*> floor_items(TEnvirnoment* envir) {
    std::vector<TMapItem*> out;
    for (int x = 0; x < envir->nWidth; ++x)
      for (int y = 0; y < envir->nHeight; ++y) {
        TMapCell cell;
        if (!envir->CellAt(x, y, cell) || !cell.ObjectList) continue;
        for (const TCellObject& o : *cell.ObjectList)
          if (TMapItem* item = o.item()) out.push_back(item);
      }
    return out;
  }

  FakeItems items;
  FakeEngine engine;
  ItemMakingWorld world{items};
  TEnvirnoment* town = nullptr;
  TEnvirnoment* field = nullptr;
  std::vector<QueuedMessage> last_sent;
};
