#pragma once
// The hero requests of the client (5000 to 5058): the master's orders to its hero and the
// questions about it, one table of rows in hero_requests.cpp. The dispatch hands each of them to
// HeroRequest.
#include <cstdint>

struct TProcessMessage;
class TBaseObject;
class TPlayObject;
class THeroOrders;

// Runs the hero row of the request; true (the turn's messages go on).
bool HeroRequest(TPlayObject& PlayObject, TProcessMessage& Msg, TBaseObject* Object);

// The player's hero as its orders see it, or none: none while a hero request waits, without a hero
// or when the hero reference names no hero.
TBaseObject* OrderedHero(const TPlayObject& PlayObject);
THeroOrders* OrdersOf(TBaseObject* Hero);
