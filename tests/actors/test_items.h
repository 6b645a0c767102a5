#pragma once
// A standard-item table of the test's own, with custom names, installed for the test's lifetime.
#include <string>
#include <vector>

#include "shared/items.h"
#include "shared/world_lookups.h"

class TestItems : public TItemLookup, public TCustomNames {
public:
  TestItems() {
    set_item_lookup(this);
    set_custom_names(this);
  }
  ~TestItems() override {
    set_item_lookup(nullptr);
    set_custom_names(nullptr);
  }
  TestItems(const TestItems&) = delete;
  TestItems& operator=(const TestItems&) = delete;

  // The 1-based index of the new row.
  int add(const TStdItem& s) {
    items.push_back(s);
    return static_cast<int>(items.size());
  }
  int add(const std::string& name, uint8_t kind, uint8_t weight = 0, bool logged = false) {
    TStdItem s;
    s.Name = name;
    s.StdMode = kind;
    s.Weight = weight;
    s.Looks = 300;
    s.Shape = 4;
    s.AniCount = 2;
    s.boGameLog = logged ? 1 : 0;
    return add(s);
  }
  // A ring-like item (kind 22) whose reserved byte carries the given death marks.
  int add_marked(const std::string& name, uint8_t reserved, bool logged = false) {
    TStdItem s;
    s.Name = name;
    s.StdMode = 22;
    s.Reserved = reserved;
    s.boGameLog = logged ? 1 : 0;
    return add(s);
  }
  const TStdItem* GetStdItem(int index) const override {
    return index >= 1 && index <= static_cast<int>(items.size()) ? &items[static_cast<size_t>(index - 1)] : nullptr;
  }
  int StdItemCount() const override { return static_cast<int>(items.size()); }
  std::string GetCustomItemName(int32_t serial, int index) const override {
    return serial == named_serial && index == named_index ? named : std::string();
  }
  std::vector<TStdItem> items;
  int32_t named_serial = -1;
  int named_index = -1;
  std::string named;
};
