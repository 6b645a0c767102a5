// The replies and speed control of the movement and combat requests, as one table by kind.
#include "player/action_requests.h"

#include <iterator>
#include <string>

#include "actors/actor_messages.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/plugin_call.h"
#include "shared/text_format.h"

namespace {

constexpr uint16_t kButcherRequest = 1007;

// What an early request gets while fewer of its kind wait than the limit.
enum class Early : uint8_t {
  FailWhenLarge,  // a large delay under the strict speed mode is refused; otherwise re-queued
  GoodWhenLarge,  // the same, but answered "+GOOD/"
  GoodWhenSmall,  // a small delay is answered "+GOOD/"; otherwise re-queued
  Requeue,        // always re-queued
};

// What an accepted request does beyond its handler.
enum class Success : uint8_t { Walked, Ran, Counted, CountedText, Good, Silent };

using THandler = bool (*)(TPlayObject&, const TProcessMessage&, TBaseObject*, int64_t&);

struct TActionRule {
  uint16_t wFirst, wLast;
  THandler handler;
  bool (*counted)(uint16_t wIdent);  // the queued requests that count against the limit
  int32_t TConfig::*limit;
  Early early;
  bool requeue_note;  // the diagnostic "操作延迟" before a re-queue
  const char* over_tag;
  bool over_note;     // the diagnostic "速度异常" after an over-speed refusal
  bool fail_as_text;  // refusals bypass the plug-in's hook
  Success success;
};

bool late(const TProcessMessage& m) { return m.boDelayed != 0; }

bool walk(TPlayObject& p, const TProcessMessage& m, TBaseObject*, int64_t& d) {
  return p.ClientWalkXY(m.wIdent, m.nParam1, m.nParam2, late(m), d);
}
bool run(TPlayObject& p, const TProcessMessage& m, TBaseObject*, int64_t& d) {
  return p.ClientRunXY(m.wIdent, m.nParam1, m.nParam2, m.nParam3, d);
}
bool horse_run(TPlayObject& p, const TProcessMessage& m, TBaseObject*, int64_t& d) {
  return p.ClientHorseRunXY(m.wIdent, m.nParam1, m.nParam2, late(m), d);
}
bool turn(TPlayObject& p, const TProcessMessage& m, TBaseObject*, int64_t& d) {
  return p.ClientChangeDir(m.wIdent, m.nParam1, m.nParam2, m.wParam, d);
}
bool sit_down(TPlayObject& p, const TProcessMessage&, TBaseObject*, int64_t& d) { return p.ClientSitDown(d); }
bool hit(TPlayObject& p, const TProcessMessage& m, TBaseObject*, int64_t& d) {
  return p.ClientHitXY(m.wIdent, m.nParam1, m.nParam2, m.wParam, late(m), d);
}
bool spell(TPlayObject& p, const TProcessMessage& m, TBaseObject* target, int64_t& d) {
  return p.ClientSpellXY(m.wIdent, m.wParam, m.nParam1, m.nParam2, target, late(m), d);
}
bool butcher(TPlayObject& p, const TProcessMessage& m, TBaseObject*, int64_t& d) {
  return p.ClientButcher(m.nParam1, m.nParam2, m.nParam3, m.wParam & 0xFF, d);
}

bool walks(uint16_t i) { return i == CM_WALK; }
bool runs(uint16_t i) { return i == CM_RUN; }
bool spells(uint16_t i) { return i == CM_SPELL; }
bool hits(uint16_t i) { return ident_in(kHitRequestIdents, i); }
bool turns(uint16_t i) { return i == CM_TURN; }
bool sit_downs(uint16_t i) { return i == CM_SITDOWN; }
bool butchers(uint16_t i) { return i == kButcherRequest; }

using E = Early;
using S = Success;
using C = TConfig;

// In order of the request number; ranges do not overlap.
constexpr TActionRule kRules[] = {
    {1007, 1007, butcher, butchers, &C::nMaxDigUpMsgCount, E::GoodWhenSmall, false, "[游戏超速]", false, false, S::Silent},
    {3009, 3009, horse_run, runs, &C::nMaxRunMsgCount, E::Requeue, true, "[跑步超速]", true, false, S::Counted},
    {3010, 3010, turn, turns, &C::nMaxTurnMsgCount, E::GoodWhenSmall, false, "[游戏超速]", false, false, S::Good},
    {3011, 3011, walk, walks, &C::nMaxWalkMsgCount, E::FailWhenLarge, true, "[行走超速]", true, false, S::Walked},
    {3012, 3012, sit_down, sit_downs, &C::nMaxSitDonwMsgCount, E::GoodWhenSmall, true, "[游戏超速]", false, false, S::Good},
    {3013, 3013, run, runs, &C::nMaxRunMsgCount, E::FailWhenLarge, true, "[跑步超速]", false, false, S::Ran},
    {3014, 3016, hit, hits, &C::nMaxHitMsgCount, E::GoodWhenLarge, true, "[攻击超速]", false, true, S::CountedText},
    {3017, 3017, spell, spells, &C::nMaxSpellMsgCount, E::FailWhenLarge, true, "[魔法超速]", false, false, S::Counted},
    {3018, 3019, hit, hits, &C::nMaxHitMsgCount, E::GoodWhenLarge, true, "[攻击超速]", false, true, S::CountedText},
    {3024, 3025, hit, hits, &C::nMaxHitMsgCount, E::GoodWhenLarge, true, "[攻击超速]", false, true, S::CountedText},
    {3036, 3038, hit, hits, &C::nMaxHitMsgCount, E::GoodWhenLarge, true, "[攻击超速]", false, true, S::CountedText},
};

constexpr bool rules_in_order() {
  for (size_t i = 0; i < std::size(kRules); ++i) {
    if (kRules[i].wFirst > kRules[i].wLast) return false;
    if (i > 0 && kRules[i - 1].wLast >= kRules[i].wFirst) return false;
  }
  return true;
}
static_assert(rules_in_order());

const TActionRule* find_rule(uint16_t ident) {
  for (const TActionRule& r : kRules)
    if (ident >= r.wFirst && ident <= r.wLast) return &r;
  return nullptr;
}

// The requests of the player's queue that count against the rule; the also ident counts too.
int queued(TPlayObject& p, const TActionRule& r, uint16_t also = 0) {
  ScopedLock lock(ProcessMsgLock);
  return p.MsgList.count_if(
      [&](const TQueuedMessage& m) { return r.counted(m.wIdent) || (also != 0 && m.wIdent == also); });
}

void answer(TPlayObject& p, bool good, bool as_text) {
  if (!as_text) {
    TPlayObjectHook hook = good ? PlayObjectHooks.SendActionGood : PlayObjectHooks.SendActionFail;
    if (CallPlugIn(good ? "SendActionGood" : "SendActionFail", hook, &p)) return;
  }
  p.SendSocket(nullptr, (good ? "+GOOD/" : "+FAIL/") + std::to_string(GetTickCount()));
}

void note(TPlayObject& p, const char* what, uint16_t ident, int64_t delay) {
  p.SpeedInfo(to_gbk(what) + " Ident: " + std::to_string(ident) + " Time: " + std::to_string(delay));
}

void over_speed(TPlayObject& p, const TActionRule& r, uint16_t ident, int64_t delay, int count) {
  ++p.nOverSpeedCount;
  if (p.nOverSpeedCount > Config.nOverSpeedKickCount) {
    if (Config.boKickOverSpeed) {
      p.SysMsg(StringIniTexts.sKickClientUserMsg.text(), mcRed, mtHint);
      p.boForceClose = 1;
      p.boTriggerOffline = 0;
    }
    if (Config.boViewHackMessage) {
      const std::string name = p.sCharName.str();
      const TextArg args[] = {name, delay, count};
      MainOutLimited("over-speed request", FormatConfigText(to_gbk(std::string(r.over_tag) + " %s 间隔:%d 数量:%d"), args));
    }
  }
  if (r.over_note) note(p, "速度异常", ident, delay);
  answer(p, false, r.fail_as_text);
}

void succeeded(TPlayObject& p, const TActionRule& r) {
  p.dwLastActionTick = GetTickCount();
  const bool map_events = Config.boStartMapEvent && p.btRaceServer == RC_PLAYOBJECT;
  switch (r.success) {
    case S::Walked:
      if (map_events) p.MapEventWalk();
      break;
    case S::Ran:
      if (map_events) p.MapEventRun();
      break;
    default: break;
  }
  if (r.success == S::Silent) return;
  answer(p, true, r.success == S::CountedText);
  if (r.success != S::Good) ++p.nActionCount;
}

// An early request with fewer of its kind waiting than the limit. False: it went back into the
// queue.
bool early(TPlayObject& p, const TActionRule& r, const TProcessMessage& m, int64_t delay) {
  const bool large = delay > Config.nDropOverSpeed;
  const bool strict = Config.btSpeedControlMode == 1 && p.boSpeedTolerance;
  switch (r.early) {
    case E::FailWhenLarge:
    case E::GoodWhenLarge:
      if (large && strict) {
        const bool good = r.early == E::GoodWhenLarge;
        if (!good) answer(p, false, r.fail_as_text);
        note(p, "速度异常", m.wIdent, delay);
        if (good) answer(p, true, false);
        return true;
      }
      break;
    case E::GoodWhenSmall:
      if (delay < Config.nDropOverSpeed) {
        note(p, "速度异常", m.wIdent, delay);
        answer(p, true, false);
        return true;
      }
      break;
    case E::Requeue: break;
  }
  if (r.requeue_note) note(p, "操作延迟", m.wIdent, delay);
  // A run's copy carries its own number where the client's run carries nothing: that marks it late.
  const int32_t n3 = m.wIdent == CM_RUN ? CM_RUN : m.nParam3;
  p.SendDelayMsg(&p, m.wIdent, m.wParam, m.nParam1, m.nParam2, n3, {}, delay);
  return false;
}

}  // namespace

bool IsActionRequest(uint16_t wIdent) { return find_rule(wIdent) != nullptr; }

bool OperateActionRequest(TPlayObject& PlayObject, TProcessMessage& Msg, TBaseObject* Target) {
  const TActionRule* r = find_rule(Msg.wIdent);
  if (!r) return true;
  int64_t delay = 0;
  if (r->handler(PlayObject, Msg, Target, delay)) {
    succeeded(PlayObject, *r);
    return true;
  }
  if (delay <= 0) {
    if (r->success != S::Silent) answer(PlayObject, false, r->fail_as_text);
    return true;
  }
  const int count = queued(PlayObject, *r);
  if (count >= Config.*r->limit) {
    over_speed(PlayObject, *r, Msg.wIdent, delay, count);
    return true;
  }
  return early(PlayObject, *r, Msg, delay);
}

bool RefuseActionFlood(TPlayObject& PlayObject, uint16_t wIdent) {
  const TActionRule* r = find_rule(wIdent);
  if (!r) return false;
  // The one taken next and as many as the limit behind it: whatever the turn does with them,
  // a further one could only be refused as over-speed, or be one more late request the client
  // sent faster than the pace allows.
  const int count = queued(PlayObject, *r, wIdent);
  if (count <= Config.*r->limit) return false;
  over_speed(PlayObject, *r, wIdent, 0, count);
  return true;
}

int TPlayObject::CountQueuedButchers() {
  ScopedLock lock(ProcessMsgLock);
  return MsgList.count_if([](const TQueuedMessage& m) { return m.wIdent == kButcherRequest; });
}
