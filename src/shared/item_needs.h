#pragma once
// The requirement of an item (its Need type and NeedLevel) against the values of who would wear
// it: a player or a hero. The wearer's values are gathered by the caller; whether its guild holds
// a castle is asked only by the need types that test it.
#include <cstdint>
#include <functional>

#include "shared/message_texts.h"

struct TNeedSubject {
  int64_t nLevel = 0;
  int64_t nDC = 0, nMC = 0, nSC = 0;  // the maxima (high halves)
  int64_t nReborn = 0;                // renewals
  int64_t nCredit = 0;                // renown
  int32_t nJob = 0;
  bool boInGuild = false;
  bool boGuildChief = false;
  int32_t nMemberType = 0;
  int32_t nMemberLevel = 0;
  std::function<bool()> InCastleGuild;
};

using TNeedText = PlainText TStringIniTexts::*;

// Whether the subject meets the need. On a refusal *Refusal is the text to tell, or none for a
// need type without a rule (refused without a message).
bool MeetsItemNeed(const TNeedSubject& Subject, int32_t nNeed, int32_t nNeedLevel, TNeedText* Refusal);
// What is tested again while the item is worn: the first test of the need types whose values can
// change while it is worn (guild, castle, membership); true for every other type.
bool StillMeetsWornNeed(const TNeedSubject& Subject, int32_t nNeed, int32_t nNeedLevel);
