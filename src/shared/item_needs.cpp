/*
 * Decides whether a wearer's values satisfy an item's requirement by looking its number up in one
 * constant table of rules. A rule pairs one or two tests with the text member to show on failure,
 * and the test templates are instantiated per measured field. Both public functions share the
 * lookup but treat an unknown number in opposite ways: putting the item on is refused, keeping it
 * on is allowed. Nothing here keeps state between calls.
 */
#include "shared/item_needs.h"

#include <initializer_list>

#include "shared/items.h"

namespace {

// What a requirement compares against: its NeedLevel whole, or its low or high half.
enum class Part : uint8_t { Whole, Low, High };
// The halves come back unsigned, 0 to 65535, while the whole keeps its sign; int64_t holds either
// and matches the measures.
int64_t part(int32_t n, Part p) { return p == Part::Low ? LoWord(n) : p == Part::High ? HiWord(n) : n; }

using Measure = int64_t TNeedSubject::*;
using Test = bool (*)(const TNeedSubject&, int32_t);

template <Measure M, Part P>
bool at_least(const TNeedSubject& s, int32_t n) {
  return s.*M >= part(n, P);
}
// The job in the low half, and the measure at least the high half.
template <Measure M>
bool job_and(const TNeedSubject& s, int32_t n) {
  // For a NeedLevel of 2621441 (40 * 65536 + 1) the job must be exactly 1 and the measure at least
  // 40.
  return s.nJob == LoWord(n) && s.*M >= HiWord(n);
}
bool in_guild(const TNeedSubject& s, int32_t) { return s.boInGuild; }
// Calling an empty std::function would throw, so a subject without the callback counts as not in a
// castle guild.
bool in_castle_guild(const TNeedSubject& s, int32_t) { return s.InCastleGuild && s.InCastleGuild(); }
bool member(const TNeedSubject& s, int32_t) { return s.nMemberType != 0; }
bool guild_chief(const TNeedSubject& s, int32_t) { return s.boInGuild && s.boGuildChief; }
// The chief test goes first, so the callback runs only for a guild chief.
bool castle_chief(const TNeedSubject& s, int32_t n) { return guild_chief(s, n) && in_castle_guild(s, n); }
// The membership type in the low half (exactly, or at least), the level at least the high half.
bool member_type_is(const TNeedSubject& s, int32_t n) {
  return s.nMemberType == LoWord(n) && s.nMemberLevel >= HiWord(n);
}
bool member_type_from(const TNeedSubject& s, int32_t n) {
  return s.nMemberType >= LoWord(n) && s.nMemberLevel >= HiWord(n);
}

struct Check {
  Test test = nullptr;
  TNeedText refusal = nullptr;
};
// One requirement: its tests in order (the second may be none), and whether it is tested again
// while the item is worn.
struct NeedRule {
  int32_t need;
  Check first;
  Check second;
  bool worn_again;
};

using S = TStringIniTexts;
using T = TNeedSubject;
using enum Part;
constexpr NeedRule kNeedRules[] = {
    {0, {at_least<&T::nLevel, Whole>, &S::sLevelNot}, {}, false},
    {1, {at_least<&T::nDC, Whole>, &S::sDCNot}, {}, false},
    {2, {at_least<&T::nMC, Whole>, &S::sMCNot}, {}, false},
    {3, {at_least<&T::nSC, Whole>, &S::sSCNot}, {}, false},
    {4, {at_least<&T::nReborn, Whole>, &S::sReNewLevelNot}, {}, false},
    {5, {at_least<&T::nCredit, Whole>, &S::sCreditPointNot}, {}, false},
    {6, {in_guild, &S::sGuildNot}, {}, true},
    {7, {in_castle_guild, &S::sSabukHumanNot}, {}, true},
    {8, {member, &S::sMemberNot}, {}, true},
    {10, {job_and<&T::nLevel>, &S::sJobOrLevelNot}, {}, false},
    {11, {job_and<&T::nDC>, &S::sJobOrDCNot}, {}, false},
    {12, {job_and<&T::nMC>, &S::sJobOrMCNot}, {}, false},
    {13, {job_and<&T::nSC>, &S::sJobOrSCNot}, {}, false},
    {40, {at_least<&T::nReborn, Low>, &S::sReNewLevelNot}, {at_least<&T::nLevel, High>, &S::sLevelNot}, false},
    {41, {at_least<&T::nReborn, Low>, &S::sReNewLevelNot}, {at_least<&T::nDC, High>, &S::sDCNot}, false},
    {42, {at_least<&T::nReborn, Low>, &S::sReNewLevelNot}, {at_least<&T::nMC, High>, &S::sMCNot}, false},
    {43, {at_least<&T::nReborn, Low>, &S::sReNewLevelNot}, {at_least<&T::nSC, High>, &S::sSCNot}, false},
    {44, {at_least<&T::nReborn, Low>, &S::sReNewLevelNot}, {at_least<&T::nCredit, High>, &S::sCreditPointNot}, false},
    {60, {guild_chief, &S::sGuildMasterNot}, {}, true},
    {70, {castle_chief, &S::sSabukMasterManNot}, {at_least<&T::nLevel, Whole>, &S::sLevelNot}, true},
    {81, {member_type_is, &S::sMemberTypeNot}, {}, true},
    {82, {member_type_from, &S::sMemberTypeNot}, {}, true},
};

const NeedRule* need_rule(int32_t need) {
  for (const NeedRule& rule : kNeedRules)
    if (rule.need == need) return &rule;
  return nullptr;
}

}  // namespace

bool MeetsItemNeed(const TNeedSubject& Subject, int32_t nNeed, int32_t nNeedLevel, TNeedText* Refusal) {
  // Cleared first, so success and an unknown need both leave it null.
  if (Refusal) *Refusal = nullptr;
  const NeedRule* rule = need_rule(nNeed);
  if (!rule) return false;
  for (const Check& check : {rule->first, rule->second}) {
    // An absent second test counts as passed. Tests run in row order, so when both are unmet the
    // text is the first one's: type 40 speaks of renewals before level.
    if (!check.test || check.test(Subject, nNeedLevel)) continue;
    if (Refusal) *Refusal = check.refusal;
    return false;
  }
  return true;
}

bool StillMeetsWornNeed(const TNeedSubject& Subject, int32_t nNeed, int32_t nNeedLevel) {
  const NeedRule* rule = need_rule(nNeed);
  // Type 70 thus goes on testing the castle chief but not the level.
  return !rule || !rule->worn_again || rule->first.test(Subject, nNeedLevel);
}
