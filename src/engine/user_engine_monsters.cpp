// Making monsters: the class of each race, the fill from the monster table, the drops, the
// placement near the wanted cell, and the monsters, player-like monsters and heroes made outside
// the generation file.
#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/base_object.h"
#include "actors/item_unit.h"
#include "data/game_data.h"
#include "engine/actor_classes.h"
#include "engine/placement_search.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/human_rcd.h"
#include "shared/logs.h"

namespace {

// What a race makes: its class, and the settings some races add at creation (the corpse of an
// animal can be butchered; some monsters keep off burning cells, always or one time in n).
struct RaceClass {
  int race;
  TActorClass cls;
  bool animal = false;
  int meat_base = 0, meat_range = 0, leathery = 0;
  int avoid_one_in = 0;  // 1 always
};

using C = TActorClass;
// The values after the class fill the fields in order: animal, meat base, meat range, leathery,
// avoid. Race 95 thus reads as no animal, no meat, and avoid one time in 2. A race without a row
// here cannot be made, so a new class needs its row as well as its maker.
const RaceClass kRaceClasses[] = {
    {11, C::SuperGuard},
    {20, C::ArcherPolice},
    {51, C::Monster, true, 3000, 3500, 50},
    {52, C::Monster, true, 8000, 8000, 150},  // one time in 30 a chicken deer, with its own meat
    {53, C::ATMonster, true, 8000, 8000, 150},
    {55, C::Trainer},
    {80, C::Monster},
    {81, C::ATMonster},
    {82, C::SpitSpider},
    {83, C::SlowATMonster},
    {84, C::Scorpion},
    {85, C::StickMonster},
    {86, C::ATMonster},
    {87, C::DualAxeMonster},
    {88, C::ATMonster},
    {89, C::ATMonster},
    {90, C::GasAttackMonster},
    {91, C::MagCowMonster},
    {92, C::CowKingMonster},
    {93, C::ThornDarkMonster},
    {94, C::LightingZombi},
    {95, C::DigOutZombi, false, 0, 0, 0, 2},
    {96, C::ZilKinZombi, false, 0, 0, 0, 4},
    {97, C::CowMonster, false, 0, 0, 0, 2},
    {100, C::WhiteSkeleton},
    {101, C::ScultureMonster, false, 0, 0, 0, 1},
    {102, C::ScultureKingMonster},
    {103, C::BeeQueen},
    {104, C::ArcherMonster},
    {105, C::GasMothMonster},
    {106, C::GasDungMonster},
    {107, C::CentipedeKingMonster},
    {110, C::CastleDoor},
    {111, C::WallStructure},
    {112, C::ArcherGuard},
    {113, C::ElfMonster},
    {114, C::ElfWarriorMonster},
    {115, C::BigHeartMonster},
    {116, C::SpiderHouseMonster},
    {117, C::ExplosionSpider},
    {118, C::HighRiskSpider},
    {119, C::BigPoisionSpider},
    {120, C::SoccerBall},
    {150, C::PlayMonster},
    {200, C::ElectronicScolpionMon},
};

constexpr int kChickenDeerRace = 52;
constexpr int kTrainerRace = 55;
constexpr int kPlayMonsterRace = 150;
// Added to the view range of a monster that could not enter the map at its wanted cell and was put
// down elsewhere by the search.
constexpr int kPlacedViewRangeBonus = 2;

// Takes the first row that matches, so a second row of the same race would be ignored. The -1 that
// MonsterRaceOf gives for an unknown name matches no row and ends as null.
const RaceClass* race_class(int race) {
  for (const RaceClass& r : kRaceClasses)
    if (r.race == race) return &r;
  return nullptr;
}

// The class of the race with its creation settings; nil for a race without a class or a class
// without a maker.
TBaseObject* make_of_race(const RaceClass& row) {
  // This race picks its class by a roll, so it is handled before the general path. The deer does
  // not use the meat numbers of the row: its quality is 10000 to 29999, while the usual animal
  // gets 8000 to 15999. Both share the leathery value of 150.
  if (row.race == kChickenDeerRace) {
    const bool deer = Random(30) == 0;
    TBaseObject* m = MakeActorOfClass(deer ? C::ChickenDeer : C::Monster);
    if (!m) return nullptr;
    m->boAnimal = 1;
    m->nBodyLeathery = row.leathery;
    m->nMeatQuality = deer ? 10000 + Random(20000) : row.meat_base + Random(row.meat_range);
    return m;
  }
  TBaseObject* m = MakeActorOfClass(row.cls);
  if (!m) return nullptr;
  if (row.animal) {
    m->boAnimal = 1;
    m->nMeatQuality = row.meat_base + Random(row.meat_range);
    m->nBodyLeathery = row.leathery;
  }
  // The value 1 sets the flag without a roll, 4 sets it one time in 4, and 0 leaves it as the
  // class made it. Testing for more than 1 first keeps Random from being called with 0.
  if (row.avoid_one_in == 1 || (row.avoid_one_in > 1 && Random(row.avoid_one_in) == 0)) m->boAvoidDamageCells = 1;
  // ApplyMonRecord runs after this and writes the field again when the name has a monster record,
  // so the value set here lasts only for a name without one.
  if (row.race == kTrainerRace) m->btRaceServer = kTrainerRace;
  return m;
}

// wCoolEye is a percentage: 0 never sets the flag, 30 sets it for rolls 0 to 29, and 100 or more
// always does. The field has to be filled before the call.
void roll_cool_eye(TBaseObject* m) {
  if (Random(100) < m->wCoolEye) m->boCoolEye = 1;
}

// A new item of a 1-based standard-item index.
bool make_item(int index, TUserItem& item) {
  // On an unknown index or without game data the item stays untouched and no item number is drawn.
  const TStdItem* std_item = GameData ? GameData->GetStdItemByIndex(index) : nullptr;
  if (!std_item) return false;
  // Clears what the caller's variable held, so that no upgrade or older value is carried into the
  // new item.
  item = TUserItem{};
  item.MakeIndex = GetItemNumber();
  item.wStdIdx = static_cast<uint16_t>(index);
  item.Dura = std_item->DuraMax;
  item.DuraMax = std_item->DuraMax;
  return true;
}

// Both the kind and the shape must fit: StdMode 22 with Shape 131 passes, the same StdMode with
// Shape 129 does not.
bool unidentified_kind(const TStdItem& item) {
  const bool kind = item.StdMode == 15 || (item.StdMode >= 19 && item.StdMode <= 24) || item.StdMode == 26;
  return kind && item.Shape >= 130 && item.Shape <= 132;
}

// The sum is made in 64 bits and then held between 0 and 2147483647, so it cannot wrap into a
// negative amount: 2147483000 plus 1000 gives 2147483647.
int32_t add_gold(int32_t gold, int64_t more) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(gold) + more, 0,
                                                  std::numeric_limits<int32_t>::max()));
}

// The fields a hero takes from its record as a player would, without gold, storage or the
// experience defaults of a new player.
void fill_from_record(TBaseObject& h, const THumanRcd& r) {
  h.sCharName = r.sCharName.view();
  h.btHair = r.btHair;
  h.btGender = r.btGender;
  h.btJob = r.btJob;
  h.Ability.Level = r.wLevel;
  h.Ability.HP = r.wHP;
  h.Ability.MP = r.wMP;
  h.Ability.MaxHP = r.wMaxHP;
  h.Ability.MaxMP = r.wMaxMP;
  h.Ability.Exp = r.dwExp;
  h.Ability.MaxExp = r.dwMaxExp;
  h.Ability.Weight = r.wWeight;
  h.Ability.MaxWeight = r.wMaxWeight;
  h.Ability.WearWeight = r.btWearWeight;
  h.Ability.MaxWearWeight = r.btMaxWearWeight;
  h.Ability.HandWeight = r.btHandWeight;
  h.Ability.MaxHandWeight = r.btMaxHandWeight;
  std::copy(std::begin(r.wStatusTimeArr), std::end(r.wStatusTimeArr), h.wStatusTimeArr);
  std::copy(std::begin(r.BonusAbil), std::end(r.BonusAbil), h.BonusAbil);
  h.nBonusPoint = r.nBonusPoint;
  h.nPkPoint = r.nPkPoint;
  h.btAttatckMode = r.btAttatckMode;
  h.nIncHealth = r.btIncHealth;
  h.nIncSpell = r.btIncSpell;
  h.nIncHealing = r.btIncHealing;
  h.nFightZoneDieCount = r.btFightZoneDieCount;
  h.nRecordValue1 = r.btActorValue1;
  h.nRecordValue2 = r.btActorValue2;
  // A NaN or infinite luck from the record would spread through every later sum, so it becomes 0.
  h.duBodyLuck = std::isfinite(r.dBodyLuck) ? r.dBodyLuck : 0;
  std::copy(std::begin(r.QuestFlag), std::end(r.QuestFlag), h.QuestFlag);
  std::copy(std::begin(r.UseItems), std::end(r.UseItems), h.UseItems);
  // A MakeIndex of 0 marks an empty bag slot. The hero gets its own copies, so the record may go
  // away afterwards.
  for (const TUserItem& item : r.BagItems)
    if (item.MakeIndex != 0) h.ItemList.Add(new TUserItem(item));
  for (const TSavedMagic& saved : r.Magics) {
    // A saved magic that the hero magic table no longer knows is dropped without a message; the
    // rest still load.
    const TMagic* magic = GameData ? GameData->FindHeroMagic(saved.wMagIdx) : nullptr;
    if (!magic) continue;
    auto* m = new TUserMagic;
    m->MagicInfo = magic;
    m->wMagIdx = saved.wMagIdx;
    // Caps the level at 3, whatever the record says: a saved 7 becomes 3.
    m->btLevel = std::min<uint8_t>(saved.btLevel, 3);
    m->btKey = saved.btKey;
    m->nTranPoint = saved.nTranPoint;
    h.MagicList.Add(m);
  }
}

}  // namespace

// Looks for a free cell from the actor's current position and puts the actor there. On failure its
// coordinates and its failure flag stay as they were, and the callers then delete it.
bool TUserEngine::place_by_search(TBaseObject* actor) {
  TEnvirnoment* envir = actor->PEnvir;
  if (!envir) return false;
  int32_t x = actor->nCurrX, y = actor->nCurrY;
  // The test itself puts the actor on the map, so a cell counts as found only when AddToMap took
  // it, and no second add is needed. The walkable test must come first, or the actor could be
  // added to a blocked cell.
  const bool placed = SearchPlacementCell(
      envir->nWidth, envir->nHeight,
      [&](int32_t cx, int32_t cy) { return envir->CellIsWalkable(cx, cy, false) && envir->AddToMap(cx, cy, actor); },
      x, y);
  if (!placed) return false;
  actor->nCurrX = x;
  actor->nCurrY = y;
  actor->boAddToMapFail = 0;
  return true;
}

// Builds a monster and gets it onto the map, but adds it to no monster list: the caller owns the
// result and must put it in one, as SpawnMonsterByName does through join_catch_all. Null means an
// unknown map, a race without a class, or no free cell. Note the argument order, with nY last.
TBaseObject* TUserEngine::CreateMonsterOfRace(std::string_view sMapName, int32_t nX, std::string_view sMonName,
                                              int nRace, int32_t nY) {
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMapName) : nullptr;
  if (!envir) return nullptr;
  const RaceClass* row = race_class(nRace);
  if (!row) return nullptr;
  TBaseObject* m = make_of_race(*row);
  if (!m) return nullptr;
  // The result is not checked: a name without a record still gives a monster, with the values its
  // class set.
  ApplyMonRecord(m, sMonName);
  m->PEnvir = envir;
  m->sMapName = envir->sMapName;
  m->nCurrX = nX;
  m->nCurrY = nY;
  m->btDirection = static_cast<uint8_t>(Random(8));
  // Must be set before MonGetRandomItems, which finds the drop list by this name.
  m->sCharName = sMonName;
  // The working abilities start as a copy of the base ones, so the copy has to follow the fill
  // from the table.
  m->WAbility = m->Ability;
  roll_cool_eye(m);
  MonGetRandomItems(m);
  m->Initialize();
  // ApplyMonRecord leaves MP at 0, so a player-like monster is brought to full HP and MP here and
  // the working copy is made again. Its own setup comes before RecalcAbility, so that the
  // recalculation sees what the setup did.
  if (nRace == kPlayMonsterRace) {
    m->nActorKind = 0;
    m->Ability.HP = m->Ability.MaxHP;
    m->Ability.MP = m->Ability.MaxMP;
    m->WAbility = m->Ability;
    if (auto* setup = dynamic_cast<TPlayMonsterSetup*>(m)) setup->InitSetup();
    m->RecalcAbility();
  }
  // Initialize reports through this flag that the wanted cell did not take the monster. The search
  // then tries other cells; if none takes it, the monster is deleted here, since no list holds it
  // yet.
  if (m->boAddToMapFail) {
    if (!place_by_search(m)) {
      delete m;
      return nullptr;
    }
    m->nViewRange += kPlacedViewRangeBonus;
  }
  return m;
}

// Copies the monster's table record into its base abilities and speeds. It returns false and
// changes nothing when the name is unknown. WAbility is not touched, so the caller has to copy it
// afterwards.
bool TUserEngine::ApplyMonRecord(TBaseObject* m, std::string_view sMonName) {
  const TMonInfo* info = GameData ? GameData->FindMonster(sMonName) : nullptr;
  if (!info || !m) return false;
  m->btRaceServer = info->btRace;
  m->btRaceImg = info->btRaceImg;
  m->wAppr = info->wAppr;
  m->Ability.Level = info->wLevel;
  m->btLifeAttrib = info->btLifeAttrib;
  m->wCoolEye = info->wCoolEye;
  m->dwFightExp = info->dwExp;
  m->Ability.HP = info->wHP;
  m->Ability.MaxHP = info->wHP;
  // Monsters start with full HP but no MP; only the maximum comes from the record.
  m->Ability.MP = 0;
  m->Ability.MaxMP = info->wMP;
  // The record's MP also serves as the weapon number, cut to its low byte: 300 gives 44.
  m->btMonsterWeapon = static_cast<uint8_t>(info->wMP & 0xFF);
  // The record has one number for these abilities, so both ends of the pair are equal; only DC has
  // a separate maximum.
  m->Ability.AC = AbilityPair(info->wAC, info->wAC);
  m->Ability.MAC = AbilityPair(info->wMAC, info->wMAC);
  m->Ability.DC = AbilityPair(info->wDC, info->wMaxDC);
  m->Ability.MC = AbilityPair(info->wMC, info->wMC);
  m->Ability.SC = AbilityPair(info->wSC, info->wSC);
  m->btSpeedPoint = static_cast<uint8_t>(info->wSpeed);
  m->btHitPoint = static_cast<uint8_t>(info->wHitPoint);
  m->nWalkSpeed = info->wWalkSpeed;
  m->nThinkCount = info->wWalkStep;
  m->dwRestTime = info->wWalkWait;
  m->nNextHitTime = info->wAttackSpeed;
  return true;
}

// Rolls each line of the drop list on its own, so one monster may carry several items or none.
// Gold goes to nGold, the rest into the item list, which takes heap copies.
void TUserEngine::MonGetRandomItems(TBaseObject* m) {
  const TMonInfo* info = GameData ? GameData->FindMonster(m->sCharName.view()) : nullptr;
  if (!info) return;
  for (const TMonItem& line : info->ItemList) {
    // The comparison lets the point itself through: with nRateMax 10 and nRatePoint 0 a roll of 0
    // drops, one time in 10; with nRatePoint 1 it is two times in 10.
    if (Random(line.nRateMax) > line.nRatePoint) continue;
    // Gold is a name in the drop list, not a standard item, so it must be caught before the item
    // lookup. The literal is turned into GBK to match the stored names.
    if (line.sItemName == "金币"_gbk) {
      // The amount runs from half the count to just under one and a half times it: a count of 100
      // gives 50 to 149.
      m->nGold = add_gold(m->nGold, static_cast<int64_t>(Random(line.nCount)) + line.nCount / 2);
      continue;
    }
    TUserItem item;
    if (!CopyToUserItemFromName(line.sItemName, item)) continue;
    // A dropped item is worn, with 20 to 99 percent of its full durability: a DuraMax of 5000 and
    // a roll of 30 give 50 percent, so 2500.
    item.Dura = static_cast<uint16_t>(Round((Random(80) + 20) * static_cast<double>(item.DuraMax) / 100.0));
    if (Random(Config.nMonRandomAddValue) == 0) RandomUpgradeItem(item);
    const TStdItem* std_item = GameData->GetStdItemByIndex(item.wStdIdx);
    if (std_item && unidentified_kind(*std_item)) RandomUpgradeUnknownItem(item);
    m->ItemList.Add(new TUserItem(item));
  }
}

// Searches the standard items from index 1 and takes the first with the name, so of two items with
// one name the lower index wins. UserItem is left alone when nothing matches.
bool TUserEngine::CopyToUserItemFromName(std::string_view sItemName, TUserItem& UserItem) const {
  if (sItemName.empty() || !GameData) return false;
  for (int i = 1; i <= GameData->StdItemCount(); ++i) {
    const TStdItem* std_item = GameData->GetStdItemByIndex(i);
    if (std_item && same_text(std_item->Name.view(), sItemName)) return make_item(i, UserItem);
  }
  return false;
}

// The item's StdMode picks the upgrade routine, and other kinds keep their plain values. The item
// must already carry its wStdIdx, since its standard item is looked up by it.
void TUserEngine::RandomUpgradeItem(TUserItem& UserItem) const {
  const TStdItem* std_item = GameData ? GameData->GetStdItemByIndex(UserItem.wStdIdx) : nullptr;
  if (!std_item) return;
  switch (std_item->StdMode) {
    case 5: case 6: TItemUnit::RandomUpgradeWeapon(UserItem); break;
    case 10: case 11: TItemUnit::RandomUpgradeDress(UserItem); break;
    case 15: TItemUnit::RandomUpgradeHelMet(UserItem); break;
    case 19: TItemUnit::RandomUpgradeNeckLace19(UserItem); break;
    case 20: case 21: case 24: TItemUnit::RandomUpgradeNeckLace202124(UserItem); break;
    case 22: TItemUnit::RandomUpgradeRing22(UserItem); break;
    case 23: TItemUnit::RandomUpgradeRing23(UserItem); break;
    case 26: TItemUnit::RandomUpgradeArmRing26(UserItem); break;
    default: break;
  }
}

void TUserEngine::RandomUpgradeUnknownItem(TUserItem& UserItem) const {
  const TStdItem* std_item = GameData ? GameData->GetStdItemByIndex(UserItem.wStdIdx) : nullptr;
  if (!std_item) return;
  switch (std_item->StdMode) {
    case 15: TItemUnit::RandomUpgradeUnknowHelMet(UserItem); break;
    case 22: case 23: TItemUnit::RandomUpgradeUnknowRing(UserItem); break;
    case 24: case 26: TItemUnit::RandomUpgradeUnknowNecklace(UserItem); break;
    default: break;
  }
}

// An unknown name gives -1, which no row of the race table has, so making such a monster fails
// cleanly with null.
int TUserEngine::MonsterRaceOf(std::string_view sMonName) const {
  const TMonInfo* info = GameData ? GameData->FindMonster(sMonName) : nullptr;
  return info ? info->btRace : -1;
}

// Keeps one running total for each map name and returns the new sum: 20 and then 5 on the same map
// return 20 and 25. The first call for a map creates its entry and starts both ticks at the
// present time.
int TUserEngine::AddMapMonsterTotal(std::string_view sMapName, int nCount) {
  for (TMapMonsterTotal& t : MapMonsterTotals) {
    if (!same_text(t.sMapName.view(), sMapName)) continue;
    t.nTotal += nCount;
    return t.nTotal;
  }
  TMapMonsterTotal t;
  t.sMapName = sMapName;
  t.nTotal = nCount;
  t.dwTick1 = t.dwTick2 = GetTickCount();
  MapMonsterTotals.push_back(t);
  return t.nTotal;
}

// The last entry of the generation list serves as the catch-all, and an empty list gets one first.
// The entry is looked up on each call, so appending to the list changes which one is used.
TMonGenInfo& TUserEngine::CatchAllMonGen() {
  if (MonGenInfoList.empty()) MonGenInfoList.push_back(std::make_unique<TMonGenInfo>());
  return *MonGenInfoList.back();
}

// From here the generation list holds the actor: the monster pass gives it its turns and deletes
// it some time after it becomes a ghost. Null passes through, so a failed creation can be handed
// in directly.
TBaseObject* TUserEngine::join_catch_all(TBaseObject* actor) {
  if (!actor) return nullptr;
  actor->boNoVerifyMapTime = 1;
  CatchAllMonGen().MonList.Add(actor);
  return actor;
}

// Takes over the actor: it ends up in the catch-all list or is deleted, and after a null result
// the caller's pointer is dead. The map, position and abilities must be set before, since
// Initialize works on them.
TBaseObject* TUserEngine::enter_outside_generation(TBaseObject* actor) {
  roll_cool_eye(actor);
  actor->Initialize();
  if (actor->boAddToMapFail && !place_by_search(actor)) {
    delete actor;
    return nullptr;
  }
  return join_catch_all(actor);
}

TBaseObject* TUserEngine::SpawnMonsterByName(std::string_view sMapName, int32_t nX, int32_t nY,
                                             std::string_view sMonName) {
  return join_catch_all(CreateMonsterOfRace(sMapName, nX, sMonName, MonsterRaceOf(sMonName), nY));
}

TBaseObject* TUserEngine::SpawnPlayMonster(TBaseObject* Model, int32_t nX, int32_t nY, std::string_view sName) {
  return SpawnPlayMonster(Model, Model ? Model->PEnvir : nullptr, nX, nY, sName);
}

// Makes a copy of the model that fights as a monster: same abilities, looks, equipment and magics,
// but with full HP and MP. The model is only read.
TBaseObject* TUserEngine::SpawnPlayMonster(TBaseObject* Model, TEnvirnoment* Envir, int32_t nX, int32_t nY,
                                           std::string_view sName) {
  if (!Model || !Envir) return nullptr;
  TBaseObject* m = MakeActorOfClass(C::PlayMonster);
  if (!m) return nullptr;
  auto* setup = dynamic_cast<TPlayMonsterSetup*>(m);
  m->PEnvir = Envir;
  m->sMapName = Envir->sMapName;
  m->nCurrX = nX;
  m->nCurrY = nY;
  m->btDirection = static_cast<uint8_t>(Random(8));
  m->sCharName = sName;
  m->Ability = Model->Ability;
  m->WAbility = Model->WAbility;
  m->Ability.HP = m->Ability.MaxHP;
  m->Ability.MP = m->Ability.MaxMP;
  m->WAbility.HP = m->WAbility.MaxHP;
  m->WAbility.MP = m->WAbility.MaxMP;
  m->btJob = Model->btJob;
  m->btGender = Model->btGender;
  m->btHair = Model->btHair;
  m->btRaceImg = Model->btRaceImg;
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem item;
    // The worn item is made anew from its standard item, so it gets its own item number and full
    // durability and none of the model's upgrades. An empty slot has index 0 and is passed over.
    if (Model->UseItems[slot].wStdIdx == 0 || !make_item(Model->UseItems[slot].wStdIdx, item)) continue;
    if (setup) setup->SetUseItem(item, slot);
  }
  // Each magic is copied, so the lists of the model and the monster share no entries and either
  // can go first.
  for (int i = 0; i < Model->MagicList.Count(); ++i)
    if (const TUserMagic* magic = Model->MagicList[i]) m->MagicList.Add(new TUserMagic(*magic));
  if (setup) setup->InitSetup();
  m->RecalcAbility();
  return enter_outside_generation(m);
}

// Builds the hero from its record, then takes home, map and appearance from the owner. Null means
// no owner, an owner without a map, or no cell for the hero.
TBaseObject* TUserEngine::SpawnHero(TBaseObject* Owner, int32_t nX, int32_t nY, const THumanRcd& HumanRcd) {
  if (!Owner || !Owner->PEnvir) return nullptr;
  TBaseObject* h = MakeActorOfClass(C::HeroObject);
  if (!h) return nullptr;
  auto* setup = dynamic_cast<THeroSetup*>(h);
  fill_from_record(*h, HumanRcd);
  if (setup) setup->TakeHeroRecord(HumanRcd);
  h->sHomeMap = Owner->sHomeMap.view();
  h->nHomeX = Owner->nHomeX;
  h->nHomeY = Owner->nHomeY;
  // A record without a home map stands for a hero that has not been played yet. It gets the start
  // level, and this must come before MaxExp is worked out from the level below.
  if (HumanRcd.sHomeMap.empty()) {
    h->Ability.Level = static_cast<uint16_t>(Config.nStartLevel);
    if (setup) setup->MarkNewHero();
  }
  h->PEnvir = Owner->PEnvir;
  h->sMapName = Owner->sMapName.view();
  h->nCurrX = nX;
  h->nCurrY = nY;
  h->btDirection = static_cast<uint8_t>(Random(8));
  // Zero experience is raised to 1, and a missing maximum is taken from the level, so neither
  // field stays at 0 by way of an empty record.
  if (h->Ability.Exp == 0) h->Ability.Exp = 1;
  if (h->Ability.MaxExp == 0) h->Ability.MaxExp = h->ExpForLevel(h->Ability.Level);
  if (setup) setup->RecalcBagSize();
  h->btRaceImg = Owner->btRaceImg;
  h->CalcLevelStats();
  h->RecalcAbility();
  return enter_outside_generation(h);
}
