/*
 * Looks up script command words and command numbers in the condition and action keyword tables.
 * Going from word to row uses a hash index, built from each table on the first call and kept from
 * then on; going from number to word scans the table. Words are compared exactly, so callers pass
 * them already in upper case. An unknown word gives nullptr or false, an unknown number an empty
 * view.
 */
#include "npc/script_keywords.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <unordered_map>

namespace {

constexpr std::string_view kBracketedConditions[] = {"CHECK", "CHECKOPEN", "CHECKUNIT"};
constexpr std::string_view kBracketedActions[] = {"SET", "RESET", "SETOPEN", "SETUNIT", "RESETUNIT"};

using KeywordIndex = std::unordered_map<std::string_view, const TScriptKeyword*>;

// Each keyword's first row (a later row of the same keyword is never reached).
KeywordIndex index_of(std::span<const TScriptKeyword> rows) {
  KeywordIndex index;
  // emplace leaves a key that is already there alone, which is what keeps the first row. The index
  // stores pointers into the table, so the table must outlive it.
  for (const TScriptKeyword& row : rows) index.emplace(row.sKeyword, &row);
  return index;
}

const TScriptKeyword* find(const KeywordIndex& index, std::string_view keyword) {
  const auto it = index.find(keyword);
  return it == index.end() ? nullptr : it->second;
}

template <size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

}  // namespace

const TScriptKeyword* FindConditionKeyword(std::string_view sUpperKeyword) {
  static const KeywordIndex index = index_of(kConditionKeywords);
  return find(index, sUpperKeyword);
}

const TScriptKeyword* FindActionKeyword(std::string_view sUpperKeyword) {
  static const KeywordIndex index = index_of(kActionKeywords);
  return find(index, sUpperKeyword);
}

bool IsBracketedConditionKeyword(std::string_view sUpperKeyword) { return listed(kBracketedConditions, sUpperKeyword); }
bool IsBracketedActionKeyword(std::string_view sUpperKeyword) { return listed(kBracketedActions, sUpperKeyword); }

namespace {

template <size_t N>
std::string_view name_of(const TScriptKeyword (&rows)[N], int32_t nCommand) {
  // When several keywords share a command number, the first in table order is the name returned.
  for (const TScriptKeyword& row : rows)
    if (row.nCommand == nCommand) return row.sKeyword;
  return {};
}

}  // namespace

std::string_view ConditionKeywordName(int32_t nCommand) { return name_of(kConditionKeywords, nCommand); }
std::string_view ActionKeywordName(int32_t nCommand) { return name_of(kActionKeywords, nCommand); }
