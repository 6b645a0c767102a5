// The master's orders to its hero: calling it, sending it away, its mode, its target and guard
// point, the items it uses and the joint magic.
#include <string>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "player/hero_orders.h"
#include "player/hero_requests.h"
#include "player/play_object.h"
#include "player/player_services.h"

namespace {

// Turns the master's requests into orders for its hero. Apart from calling the hero, each request
// starts with OrderedHero, which gives nothing while a load is pending, and then speaks to the
// hero through THeroOrders. Calling either announces a hero already there or asks for it to be
// loaded.
constexpr int64_t kHeroGoneDelay = 1000;  // ms from being sent away until the hero is gone

// Race kinds a hero is never locked on: NPCs, guards and their kin.
bool never_a_hero_target(uint8_t btRace) { return (btRace >= 10 && btRace <= 15) || btRace == 110 || btRace == 111; }

}  // namespace

// Gives null for a null pointer and for an object that does not take orders.
THeroOrders* OrdersOf(TBaseObject* Hero) { return dynamic_cast<THeroOrders*>(Hero); }

// A hero returned here is known to have a THeroOrders, which is why the callers dereference
// OrdersOf without a test.
TBaseObject* OrderedHero(const TPlayObject& PlayObject) {
  if (PlayObject.boHeroRequestPending) return nullptr;
  TBaseObject* hero = PlayObject.MyHero.get();
  return hero && hero->btRaceServer == RC_HEROOBJECT && OrdersOf(hero) ? hero : nullptr;
}

void TPlayObject::ClientCallHero() {
  if (boHeroRequestPending) return;
  TBaseObject* hero = MyHero.get();
  // A dead or vanished hero is forgotten first, so the call goes on to load it anew.
  if (hero && (hero->boDeath || hero->boGhost)) {
    MyHero.clear();
    hero = nullptr;
  }
  if (hero) {
    ReplaceMsg(this, RM_HEROLOGIN, 0, ActorParam(hero), 0, 0, {});
    return;
  }
  if (boHasHero && !sHeroName.empty()) {
    // The mark is set only when the load was accepted. While it stands, further calls are ignored
    // and OrderedHero returns null.
    if (PlayerLinks().LoadHero(*this)) boHeroRequestPending = 1;
    return;
  }
  SysMsg(SecondEdition() ? std::string("You do not have a hero") : "你还没有创建英雄！！！"_gbk, mcRed, mtHint);
}

void TPlayObject::ClientHeroLogout() {
  TBaseObject* hero = OrderedHero(*this);
  if (!hero) return;
  // Saved first, while the hero is still there; the end message follows a second after the logout.
  PlayerLinks().SaveHero(*this);
  hero->SendRefMsg(RM_HEROLOGOUT, hero->btDirection, hero->nCurrX, hero->nCurrY, 0, {});
  ReplaceMsg(hero, RM_HEROLOGOUT, 0, ActorParam(hero), 0, 0, {});
  SendDelayMsg(hero, RM_HEROLOGOUTEND, 0, 0, 0, 0, {}, kHeroGoneDelay);
}

void TPlayObject::ClientChangeHeroMode() {
  TBaseObject* hero = OrderedHero(*this);
  if (!hero) return;
  THeroOrders& orders = *OrdersOf(hero);
  // The modes run 0, 1, 2 and back to 0. Anything from 2 up wraps to 0, which keeps the index into
  // the three texts in range.
  const uint8_t mode = orders.HeroMode() >= 2 ? 0 : static_cast<uint8_t>(orders.HeroMode() + 1);
  orders.SetHeroMode(mode);
  boHeroRest = mode == 2 ? 1 : 0;
  static const char* const kTexts[] = {"状态：跟随", "状态：攻击", "状态：休息"};
  hero->HeroSysMsgToMaster(to_gbk(kTexts[mode]), mcGreen, mtHint);
}

void TPlayObject::ClientHeroTarget(TBaseObject* Target, int32_t nX, int32_t nY) {
  TBaseObject* hero = OrderedHero(*this);
  if (!hero) return;
  THeroOrders& orders = *OrdersOf(hero);
  // The null test must stay first, as the others read Target. IsProperTarget is asked of the
  // master, not of the hero.
  const bool proper = Target && CretInNearXY(Target, nX, nY) && Target != this && Target != hero &&
                      !never_a_hero_target(Target->btRaceServer) && IsProperTarget(Target);
  if (!proper) {
    // An improper target also releases the one locked before, so ordering with no target serves as
    // a cancel.
    orders.LockTarget(nullptr);
    return;
  }
  orders.LockTarget(Target);
  SysMsg("<英雄 "_gbk + hero->sCharName.str() + ">锁定攻击目标:"_gbk + Target->sCharName.str() + "(坐标"_gbk +
             std::to_string(Target->nCurrX) + "/" + std::to_string(Target->nCurrY) + ")",
         mcGreen, mtHint);
}

void TPlayObject::ClientHeroGuard(int32_t nX, int32_t nY) {
  TBaseObject* hero = OrderedHero(*this);
  if (!hero) return;
  THeroOrders& orders = *OrdersOf(hero);
  // One request switches both ways: a guarding hero stops, whatever point was sent.
  const bool on = !orders.IsGuarding();
  orders.SetGuard(on, nX, nY);
  hero->HeroSysMsgToMaster(on ? "开始守护.坐标("_gbk + std::to_string(nX) + "/" + std::to_string(nY) + ")"
                              : "停止守护"_gbk,
                           mcGreen, mtHint);
}

void TPlayObject::ClientHeroUseItem(int32_t nMakeIndex, std::string_view sText) {
  // Without a hero to order, the request is dropped with no answer from here.
  if (TBaseObject* hero = OrderedHero(*this)) OrdersOf(hero)->EatItem(nMakeIndex, sText);
}

void TPlayObject::ClientHeroJointAttack() {
  if (TBaseObject* hero = OrderedHero(*this)) OrdersOf(hero)->ArmJointMagic();
}
