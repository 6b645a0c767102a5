// The player's side of leaving the world: leaving the map, its group and its guild when the
// engine removes the ghost, and the play-time line of the connection log.
#include <algorithm>

#include "actors/guild_port.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr int32_t kPayByPlay = 2;
constexpr int kStatusTransparent = 8;

}  // namespace

void TPlayObject::Finalize() {
  // A player that never logged on was never put on a cell.
  if (boLogonDone && PEnvir) DisappearFromMap();
  if (boTransparent && boHideMode) wStatusTimeArr[kStatusTransparent] = 0;
  if (auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get())) owner->LeaveGroup(this);
  if (MyGuild) GuildPort().DetachMember(*MyGuild, *this);
  WritePlayTimeLog();
  TAnimalObject::Finalize();
}

void TPlayObject::WritePlayTimeLog() {
  const int64_t seconds =
      nPayMode == kPayByPlay || Config.boTestServer ? std::max<int64_t>(0, (GetTickCount() - dwLogonTick) / 1000) : 0;
  AddConLog(TabFields({sIPAddr.view(), sAccount.view(), sCharName.view(), std::to_string(seconds),
                       date_time_text(dLogonTime), date_time_text(Now()), std::to_string(nPayType)}));
  // The login server bills the minutes of a player paying by play: those whose seconds count.
  if (nPayMode == kPayByPlay) PlayerLinks().SendPlayTime(sAccount.view(), static_cast<int32_t>(seconds / 60));
}
