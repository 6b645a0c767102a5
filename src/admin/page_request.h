#pragma once
// What a configuration page sends, decoded from its JSON body before anything acts on it:
//   {"action":"set", "control":ID, "value":V, "with":{ID:bool,...},
//    "bars":{ID:[min,max,position],...}}                            a change of one control
//   {"action":"default", "tab":ID}                                   Default of a tab
//   {"action":"save", "tab":ID, "values":{ID:V,...}}                  Save of a tab
// A value is true or false, an integer, a text, or (in a Save) a list of short texts: the cells
// of a grid. Names are letters, digits and "_". Anything
// else is refused with the reason, before any setting is looked at.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PageValue {
  enum class Kind : uint8_t { Bool, Integer, Text, List };
  Kind kind = Kind::Integer;
  bool flag = false;
  int64_t number = 0;
  std::string text;  // UTF-8 as sent
  std::vector<std::string> items;  // List: UTF-8 as sent
};

struct PageRequest {
  enum class Action : uint8_t { Set, Default, Save };
  Action action = Action::Set;
  std::string control;
  PageValue value;
  std::map<std::string, bool> with;   // the ticks of the check boxes a switch cascades to
  std::map<std::string, std::array<int64_t, 3>> bars;  // banded scroll bars as the page holds them
  std::string tab;
  std::map<std::string, PageValue> values;
};

constexpr size_t kMaxPageName = 64;
constexpr size_t kMaxPageValues = 256;
// A text as sent: every character of a setting's longest text in UTF-8 takes at most 3 bytes.
constexpr size_t kMaxPageText = 3 * 2047;
// A list: a grid's cells, each a number as typed.
constexpr size_t kMaxPageCells = 1000;
constexpr size_t kMaxPageCell = 32;

bool IsPageName(std::string_view name);

// The request, or nothing with the reason in why (ASCII, fit for a log line).
std::optional<PageRequest> DecodePageRequest(std::string_view body, std::string& why);
