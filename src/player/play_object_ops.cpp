// Small operations of the player that its turn and its entering notices call: the appearance
// as it enters, the map's description and mini-map, the home point, the bag and the hunger level.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "maps/envirnoment.h"
#include "platform/binary.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

namespace {

// Tells the client how the player looks and which map it is on, and keeps the home point and bag
// up to date. The notices read the player's present fields and PEnvir, so these must be set before
// the calls.
constexpr int32_t kHomePointReach = 50;  // cells on both axes, exclusive
constexpr int32_t kHungerPointsPerLevel = 1000;
constexpr int32_t kHungerLevelMax = 4;

}  // namespace

void TPlayObject::SendFeatureNotice() {
  const uint32_t feature = static_cast<uint32_t>(GetFeatureToLong());
  const uint16_t horse = GetHorseFeature();
  // The low word is 1 and the high word the horse: horse 2 gives 131073. With groups refused the
  // whole value is 0, and only the second notice carries the horse.
  const int32_t group_mode = boAllowGroup ? static_cast<int32_t>(1 + static_cast<uint32_t>(horse) * 65536u) : 0;
  std::string raw;
  ByteWriter w(raw);
  w.u32(feature);
  w.i32(nCharStatus);
  w.i32(group_mode);
  w.i32(0);
  // Direction fills the low byte and light the high one: direction 3 with light 2 gives 515.
  DefMsg = MakeDefMsg(SM_LOGON, client_id(), static_cast<uint16_t>(nCurrX), static_cast<uint16_t>(nCurrY),
                      static_cast<uint16_t>((btDirection & 0xFF) | ((nLight & 0xFF) << 8)));
  SendSocket(&DefMsg, EncodeBufferLocked(raw.data(), static_cast<int>(raw.size())));
  SendDefMessage(SM_FEATURECHANGED, client_id(), static_cast<uint16_t>(feature), static_cast<uint16_t>(feature >> 16),
                 horse, {});
}

void TPlayObject::SendMapDescription() {
  if (!PEnvir) return;
  const int32_t music = PEnvir->boMUSIC ? PEnvir->nMUSICID : -1;
  const std::string text = PEnvir->boMUSIC ? PEnvir->sMUSICName : std::string();
  if (music >= 0) SendDefMessage(SM_MAPDESCRIPTION, music, 0, 0, 0, PEnvir->sMapDesc);
  else SendDefMessage(SM_MAPDESCRIPTION, -1, 0, 0, 0, PEnvir->sMapDesc + "\r" + text);
}

void TPlayObject::ClientQueryMiniMap() {
  if (PEnvir && PEnvir->nMiniMap > 0) SendDefMessage(SM_MINIMAP, 0, static_cast<uint16_t>(PEnvir->nMiniMap), 0, 0, {});
  else SendDefMessage(SM_NOMINIMAP, 0, 0, 0, 0, {});
}

void TPlayObject::RefreshHomePoint() {
  if (const TEngineLookup* engine = engine_lookup(); engine && PEnvir) {
    TStartPointPos point;
    for (int i = 0; engine->StartPointAt(i, point); ++i) {
      // The first start point on this map less than 50 cells away on both axes wins; if there is
      // none, the old home stays.
      if (!same_text(point.sMapName, PEnvir->sMapName) || std::abs(point.nX - nCurrX) >= kHomePointReach ||
          std::abs(point.nY - nCurrY) >= kHomePointReach)
        continue;
      sHomeMap = point.sMapName;
      nHomeX = point.nX;
      nHomeY = point.nY;
      break;
    }
  }
  // Comes last so that the red home replaces any start point found above.
  if (PKLevel() > 1) {
    sHomeMap = Config.sRedHomeMap;
    nHomeX = Config.nRedHomeX;
    nHomeY = Config.nRedHomeY;
  }
}

bool TPlayObject::AddItemToBag(TUserItem* UserItem) {
  // On false the item still belongs to the caller; on true the bag holds the pointer, and the
  // caller must let go of it.
  if (!UserItem || !IsEnoughBag()) return false;
  ItemList.Add(UserItem);
  BagWeightChanged();
  return true;
}

int32_t TPlayObject::GetHungerLevel() const {
  // 2500 points give level 2, 7000 are held at 4, and a negative status gives 0.
  return std::clamp(nHungerStatus / kHungerPointsPerLevel, 0, kHungerLevelMax);
}
