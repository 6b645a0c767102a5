/*
 * Ties each creature class value of the engine to a function that creates the matching object,
 * through one table that both installing and removing walk. The engine then creates creatures
 * through the registered makers without knowing their concrete types. The hero rules are installed
 * and removed together with the makers, so the two functions form a pair that leaves neither part
 * behind.
 */
#include "creatures/creature_classes.h"

#include <utility>

#include "creatures/guards.h"
#include "creatures/hero_object.h"
#include "creatures/hero_rules.h"
#include "creatures/monsters.h"
#include "creatures/play_monster.h"
#include "creatures/stationary.h"
#include "engine/actor_classes.h"

namespace {

// One instance per class gives the table a plain function pointer. T needs a default constructor
// and TBaseObject as a base; the new object is handed over as a raw pointer, so whoever calls the
// maker must take charge of it.
template <typename T>
TBaseObject* make() {
  return new T;
}

using C = TActorClass;
// A new creature class needs a row here, and its header included above, before this table can
// supply a maker for it.
const std::pair<TActorClass, TActorMaker> kMakers[] = {
    {C::ArcherPolice, make<TArcherPolice>},
    {C::Monster, make<TMonster>},
    {C::ChickenDeer, make<TChickenDeer>},
    {C::ATMonster, make<TATMonster>},
    {C::SpitSpider, make<TSpitSpider>},
    {C::SlowATMonster, make<TSlowATMonster>},
    {C::Scorpion, make<TScorpion>},
    {C::StickMonster, make<TStickMonster>},
    {C::DualAxeMonster, make<TDualAxeMonster>},
    {C::GasAttackMonster, make<TGasAttackMonster>},
    {C::MagCowMonster, make<TMagCowMonster>},
    {C::CowKingMonster, make<TCowKingMonster>},
    {C::ThornDarkMonster, make<TThornDarkMonster>},
    {C::LightingZombi, make<TLightingZombi>},
    {C::DigOutZombi, make<TDigOutZombi>},
    {C::ZilKinZombi, make<TZilKinZombi>},
    {C::CowMonster, make<TCowMonster>},
    {C::WhiteSkeleton, make<TWhiteSkeleton>},
    {C::ScultureMonster, make<TScultureMonster>},
    {C::ScultureKingMonster, make<TScultureKingMonster>},
    {C::BeeQueen, make<TBeeQueen>},
    {C::ArcherMonster, make<TArcherMonster>},
    {C::GasMothMonster, make<TGasMothMonster>},
    {C::GasDungMonster, make<TGasDungMonster>},
    {C::CentipedeKingMonster, make<TCentipedeKingMonster>},
    {C::CastleDoor, make<TCastleDoor>},
    {C::WallStructure, make<TWallStructure>},
    {C::ArcherGuard, make<TArcherGuard>},
    {C::ElfMonster, make<TElfMonster>},
    {C::ElfWarriorMonster, make<TElfWarriorMonster>},
    {C::BigHeartMonster, make<TBigHeartMonster>},
    {C::SpiderHouseMonster, make<TSpiderHouseMonster>},
    {C::ExplosionSpider, make<TExplosionSpider>},
    {C::HighRiskSpider, make<THighRiskSpider>},
    {C::BigPoisionSpider, make<TBigPoisionSpider>},
    {C::SoccerBall, make<TSoccerBall>},
    {C::PlayMonster, make<TPlayMonster>},
    {C::ElectronicScolpionMon, make<TElectronicScolpionMon>},
    {C::HeroObject, make<THeroObject>},
};

}  // namespace

void InstallCreatureClasses() {
  for (const auto& [cls, maker] : kMakers) SetActorMaker(cls, maker);
  InstallHeroRules();
}

void RemoveCreatureClasses() {
  // Walks the same table as the installation, so a row added there is also cleared here.
  for (const auto& entry : kMakers) SetActorMaker(entry.first, nullptr);
  RemoveHeroRules();
}
