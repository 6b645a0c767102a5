/*
 * Replaces the two lookup interfaces that the game routines call with in-memory data a test fills
 * in. Constructing a fake installs it through the global setter and destroying it sets that
 * pointer to null, so one instance of each may live at a time. A test fills the fake, calls the
 * routine, and the routine comes back through the overridden methods.
 */
#pragma once
// Stand-ins for the standard-item table, the custom names and the engine's lists, installed
// for one test's lifetime.
#include <map>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "shared/game_routines.h"
#include "shared/lists.h"
#include "shared/world_lookups.h"

class FakeItems : public TItemLookup {
public:
  FakeItems() { set_item_lookup(this); }
  ~FakeItems() override { set_item_lookup(nullptr); }
  // A copy's destructor would uninstall the lookup while the original is still in use.
  FakeItems(const FakeItems&) = delete;
  FakeItems& operator=(const FakeItems&) = delete;

  // Appends a standard item; its 1-based index.
  int add(const std::string& name, uint8_t std_mode, uint8_t shape = 0, int32_t ac = 0, int32_t mac = 0) {
    TStdItem item;
    item.Name = name;
    item.StdMode = std_mode;
    item.Shape = shape;
    item.AC = ac;
    item.MAC = mac;
    return add(item);
  }
  // The size after the append is the new index, so the first item gets 1. Appending may move the
  // storage, so a pointer from GetStdItem must not be kept across an add.
  int add(const TStdItem& item) {
    items_.push_back(item);
    return static_cast<int>(items_.size());
  }
  void name_item(int32_t serial, int index, const std::string& name) { custom_[{serial, index}] = name; }

  const TStdItem* GetStdItem(int index) const override {
    if (index < 1 || index > static_cast<int>(items_.size())) return nullptr;
    return &items_[static_cast<size_t>(index - 1)];
  }
  int StdItemCount() const override { return static_cast<int>(items_.size()); }
  std::string GetCustomItemName(int32_t serial, int index) const override {
    auto it = custom_.find({serial, index});
    return it == custom_.end() ? std::string() : it->second;
  }

private:
  std::vector<TStdItem> items_;
  std::map<std::pair<int32_t, int>, std::string> custom_;
};

class FakeEngine : public TEngineLookup {
public:
  FakeEngine() { set_engine_lookup(this); }
  ~FakeEngine() override { set_engine_lookup(nullptr); }
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  const TStringList* MakeItemList() const override { return make_items; }
  bool StartPointAt(int index, TStartPointPos& out) const override {
    if (index < 0 || index >= static_cast<int>(start_points.size())) return false;
    out = start_points[static_cast<size_t>(index)];
    return true;
  }
  TSStringList* RankingList(int kind) const override {
    // Whether RankingLock is held here: another thread cannot take it then.
    bool other_thread_got_it = false;
    // The probe needs its own thread, since the calling thread may already own the lock. The join
    // finishes it before the result is read.
    std::thread([&] {
      other_thread_got_it = RankingLock.try_lock();
      if (other_thread_got_it) RankingLock.unlock();
    }).join();
    ranking_lock_held = !other_thread_got_it;
    return kind >= 0 && kind < 9 ? rankings[kind] : nullptr;
  }
  std::vector<TAdminEntry> AdminList() const override { return admins; }
  std::vector<TUnbindEntry> UnbindList() const override { return unbind; }

  TStringList* make_items = nullptr;
  std::vector<TStartPointPos> start_points;
  TSStringList* rankings[9] = {};
  mutable bool ranking_lock_held = false;
  std::vector<TAdminEntry> admins;
  std::vector<TUnbindEntry> unbind;
};
