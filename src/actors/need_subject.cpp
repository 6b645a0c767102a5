/*
 * Copies an actor's ability values, job and guild standing into one record, taking the high word
 * of DC, MC and SC as the maximum.
 */
#include "actors/need_subject.h"

namespace {

constexpr int32_t kChiefRank = 1;

}  // namespace

TNeedSubject ActorNeedSubject(const TBaseObject& Actor) {
  TNeedSubject s;
  s.nLevel = Actor.WAbility.Level;
  s.nDC = HiWord(Actor.WAbility.DC);
  s.nMC = HiWord(Actor.WAbility.MC);
  s.nSC = HiWord(Actor.WAbility.SC);
  s.nJob = Actor.btJob;
  s.boInGuild = Actor.MyGuild != nullptr;
  s.boGuildChief = Actor.nGuildRankNo == kChiefRank;
  return s;
}
