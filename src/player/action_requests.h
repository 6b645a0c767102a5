#pragma once
// The replies and speed control of the movement and combat requests (walk, run, horse run,
// turn, sit down, the attack forms, spell, butcher). One table gives, for each kind of request,
// which queued requests count against it, the limit, what an early request gets when fewer are
// queued than the limit, the over-speed log text and what success does.
//
// An accepted request is answered "+GOOD/" and a refused one "+FAIL/", each followed by the
// tick (or through the plug-in's SendActionGood and SendActionFail hooks). A request refused
// only because it came too early is put back into the player's queue for the rest of its delay
// (and the turn's messages stop), answered at once, or, with as many of its kind already
// waiting as the limit, refused as over-speed. A client that sends faster than it is answered
// cannot make its queue grow without bound: a request that arrives while more of its kind wait
// than the limit is refused as over-speed on arrival.
#include <cstdint>

struct TProcessMessage;
class TBaseObject;
class TPlayObject;

// Whether the number is one of the speed-controlled requests.
bool IsActionRequest(uint16_t wIdent);
// Runs the request's handler with the speed rules around it; the answer is the dispatch's
// (false: the request went back into the queue and the turn's messages stop).
bool OperateActionRequest(TPlayObject& PlayObject, TProcessMessage& Msg, TBaseObject* Target);
// For a request of the player's client about to be queued: true when it is refused as over-speed
// at once, because more requests of its kind wait already than its kind's limit.
bool RefuseActionFlood(TPlayObject& PlayObject, uint16_t wIdent);
