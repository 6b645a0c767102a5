#pragma once
// A standard-item table of a fuzz target's own rows, without custom names.
#include <string>
#include <vector>

#include "shared/world_lookups.h"

class FuzzItemTable : public TItemLookup {
public:
  void add(const TStdItem& item) { items_.push_back(item); }
  const TStdItem* GetStdItem(int index) const override {
    return index >= 1 && index <= static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index - 1)] : nullptr;
  }
  int StdItemCount() const override { return static_cast<int>(items_.size()); }
  std::string GetCustomItemName(int32_t, int) const override { return {}; }

private:
  std::vector<TStdItem> items_;
};
