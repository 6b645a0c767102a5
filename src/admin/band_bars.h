#pragma once
// The banded scroll bars of a tab (BandChain in config_page_schema.h) as the page holds them:
// the bounds and positions the loader sets, and a move with every bound it shifts and every
// bar that shift moves in turn, each moved bar storing its settings live.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "admin/config_page_schema.h"

struct TConfigKey;

struct BarState {
  int64_t min = 0, max = 0, pos = 0;
};
using BarStates = std::map<std::string, BarState>;

class BandBars {
public:
  // key_of: the key row of a setting (throws on a fault of the table); hull: the largest value a
  // bar of the chain takes (the factor control's maximum).
  BandBars(const BandChain& chain, const std::function<const TConfigKey&(const SettingRef&)>& key_of,
           const SettingRef& factor_setting, const std::function<SettingRef(const std::string&)>& setting_of,
           int64_t hull);

  bool Owns(const std::string& control) const;
  // The bounds and positions as the page opens, from the live settings.
  BarStates Opened() const;
  // The state sent by the page, or why it is none a page can hold.
  std::optional<BarStates> Accept(const std::map<std::string, std::array<int64_t, 3>>& sent, std::string& why) const;
  // Moves a bar (or the factor) to p: bounds shift, bars move in turn, settings are stored.
  void Move(BarStates& state, const std::string& control, int64_t p) const;
  // {id: {min, max, pos, box}}; a band's box shows its lower bound and its position.
  nlohmann::json Json(const BarStates& state) const;

private:
  struct Bar {
    std::string id;
    const TConfigKey* high;  // its setting
    const TConfigKey* low;   // the band's lower bound; null for the factor
    bool narrows_below;
    const TConfigKey* open_min;  // null: open_min_value
    int64_t open_min_value;
    const TConfigKey* open_max;  // null: the hull
  };
  void set_position(BarStates& s, size_t i, int64_t p) const;
  void set_bounds(BarStates& s, size_t i, int64_t min, int64_t max) const;
  void changed(BarStates& s, size_t i) const;

  std::vector<Bar> bars_;  // the bands lowest first, then the factor
  int64_t hull_;
};
