/*
 * Keeps a chain of sliders consistent, where a bar's position is the upper end of its band and the
 * next band starts just above it. A state comes from Opened() or, when sent back, through
 * Accept(); Move() then shifts one bar, and set_position(), set_bounds() and changed() pass the
 * effect on to its neighbours. The caller holds the state, while new band limits go straight into
 * the shared Config. Json() reads the low ends from there, so it belongs after the move.
 */
#include "admin/band_bars.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "shared/config.h"
#include "shared/config_keys.h"

namespace {
int64_t value(const TConfigKey* key) { return key->field.get_int(Config); }
void store(const TConfigKey* key, int64_t v) { key->field.set_int(Config, v); }
}  // namespace

// Keeps pointers to the keys, so key_of must return references that outlive this object.
BandBars::BandBars(const BandChain& chain, const std::function<const TConfigKey&(const SettingRef&)>& key_of,
                   const SettingRef& factor_setting, const std::function<SettingRef(const std::string&)>& setting_of,
                   int64_t hull)
    : hull_(hull) {
  for (const BandBar& b : chain.bars)
    bars_.push_back({b.control, &key_of(setting_of(b.control)), &key_of(b.low), b.narrows_below,
                     b.open_min.empty() ? nullptr : &key_of(b.open_min), b.open_min_value, &key_of(b.open_max)});
  // The factor bar must stay last, since changed() finds it by that place; without an open_max key
  // its range ends at hull_.
  bars_.push_back({chain.factor, &key_of(factor_setting), nullptr, false, &key_of(chain.factor_open_min), 0, nullptr});
}

bool BandBars::Owns(const std::string& control) const {
  return std::any_of(bars_.begin(), bars_.end(), [&](const Bar& b) { return b.id == control; });
}

BarStates BandBars::Opened() const {
  BarStates s;
  for (const Bar& b : bars_) {
    const int64_t min = b.open_min ? value(b.open_min) : b.open_min_value;
    // Bounds out of order (a file edited by hand) collapse onto the minimum.
    const int64_t max = std::max(min, b.open_max ? value(b.open_max) : hull_);
    s[b.id] = {min, max, std::clamp(value(b.high), min, max)};
  }
  return s;
}

// Rejects the whole state at the first bar that is missing or breaks 0 <= min <= pos <= max <=
// hull_, with the reason in why. Ids that belong to no bar are ignored.
std::optional<BarStates> BandBars::Accept(const std::map<std::string, std::array<int64_t, 3>>& sent,
                                          std::string& why) const {
  BarStates s;
  for (const Bar& b : bars_) {
    const auto it = sent.find(b.id);
    if (it == sent.end()) {
      why = "bars: " + b.id + " missing";
      return std::nullopt;
    }
    const auto [min, max, pos] = it->second;
    if (min < 0 || min > pos || pos > max || max > hull_) {
      why = "bars: " + b.id + " out of order or range";
      return std::nullopt;
    }
    s[b.id] = {min, max, pos};
  }
  return s;
}

void BandBars::set_position(BarStates& s, size_t i, int64_t p) const {
  BarState& b = s[bars_[i].id];
  p = std::clamp(p, b.min, b.max);
  // An unchanged position stops here, which keeps the calls between neighbours from going on.
  if (p == b.pos) return;
  b.pos = p;
  changed(s, i);
}

// A position left outside the new bounds is pulled in and counts as a move: bounds of 41 to 100
// lift a position of 38 to 41, and changed() carries that on.
void BandBars::set_bounds(BarStates& s, size_t i, int64_t min, int64_t max) const {
  BarState& b = s[bars_[i].id];
  b.min = std::clamp<int64_t>(min, 0, hull_);
  b.max = std::clamp<int64_t>(std::max(b.min, max), 0, hull_);
  if (b.min > b.max) b.min = b.max;
  const int64_t p = std::clamp(b.pos, b.min, b.max);
  if (p == b.pos) return;
  b.pos = p;
  changed(s, i);
}

void BandBars::changed(BarStates& s, size_t i) const {
  // The chain needs at least one bar below the factor for top to be a valid index.
  const size_t factor = bars_.size() - 1, top = factor - 1;
  const int64_t p = s[bars_[i].id].pos;
  if (i == factor) {
    // The factor's position caps the top band, just as the top band's position is the factor's
    // minimum below.
    set_bounds(s, top, s[bars_[top].id].min, p);
    store(bars_[i].high, p);
    return;
  }
  const Bar& bar = bars_[i];
  // Moving this bar to 40 limits the one below to 39, so a neighbour at 45 drops to 39.
  if (bar.narrows_below && i > 0) set_bounds(s, i - 1, s[bars_[i - 1].id].min, p - 1);
  if (i < top) {
    // The next band starts one above, so a move to 40 stores 41 as its low end and pushes its bar
    // up if it stood lower.
    store(bars_[i + 1].low, p + 1);
    set_bounds(s, i + 1, p + 1, s[bars_[i + 1].id].max);
  } else {
    set_bounds(s, factor, p, s[bars_[factor].id].max);
  }
  store(bar.high, p);
}

void BandBars::Move(BarStates& state, const std::string& control, int64_t p) const {
  for (size_t i = 0; i < bars_.size(); ++i)
    if (bars_[i].id == control) set_position(state, i, p);
}

nlohmann::json BandBars::Json(const BarStates& state) const {
  nlohmann::json out = nlohmann::json::object();
  for (const Bar& b : bars_) {
    const BarState& s = state.at(b.id);
    // A band shows as low end and position, such as 11-20; the factor has no low key and shows its
    // position alone.
    const std::string box = b.low ? std::to_string(value(b.low)) + "-" + std::to_string(s.pos) : std::to_string(s.pos);
    out[b.id] = {{"min", s.min}, {"max", s.max}, {"pos", s.pos}, {"box", box}};
  }
  return out;
}
