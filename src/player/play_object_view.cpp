// The player's view refresh: the actors, floor items and map events of its view square, each
// change queued to the player as the notice its client is told of.
#include <algorithm>
#include <exception>
#include <string>

#include "actors/actor_messages.h"
#include "actors/view_cells.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/map_item.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

void TPlayObject::SearchViewRange() {
  if (boOffLineMode) return;

  int step = 0;
  try {
    step = 1;
    VisbleItems.set_all_states(VS_UNSEEN);
    step = 2;
    VisbleEvents.set_all_states(VS_UNSEEN);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::SearchViewRange Code:" + std::to_string(step));
    HandleLostMap();
    return;
  }

  int phase = 1;
  // The failure's own text ends the line, so that it is shown (or withheld) with it.
  const auto failed = [&](const char* what) {
    MainOutMessage("[Exception] TPlayObject::SearchViewRange 1-" + std::to_string(phase) + " " + sCharName.str() + " " +
                   sMapName.str() + " " + std::to_string(nCurrX) + " " + std::to_string(nCurrY) + " " +
                   std::to_string(step) + " " + what);
    HandleLostMap();
  };
  try {
    step = 0;
    // A player without a map has lost it: the same as a scan that cannot go on.
    if (!PEnvir) {
      failed("no map");
      return;
    }
    step = 1;
    const size_t listed = VisbleActors.size();
    const bool met_all = ScanViewSquare(true, true, true, true);

    phase = 2;
    step = 2;
    // When the walk met every actor listed, only those it added can be new.
    for (size_t i = met_all ? listed : 0; i < VisbleActors.size(); ++i) {
      const TVisibleBaseObject& e = VisbleActors[i];
      if (e.nVisibleFlag == VS_SEEN) continue;
      TBaseObject* actor = e.Actor();
      if (e.nVisibleFlag == VS_UNSEEN) {
        // Whoever was freed meanwhile has nothing left to take off the client's screen.
        if (actor && !actor->boUnseen && !actor->boGhost) SendMsg(actor, RM_DISAPPEAR, 0, 0, 0, 0, "");
      } else if (e.nVisibleFlag == VS_NEW && actor && actor != this) {
        if (actor->boDeath) {
          SendMsg(actor, actor->boSkeleton ? RM_SKELETON : RM_DEATH, actor->btDirection, actor->nCurrX, actor->nCurrY, 0,
                  "");
        } else {
          SendMsg(actor, RM_TURN, actor->btDirection, actor->nCurrX, actor->nCurrY, 0, actor->GetShowName());
        }
      }
    }
    step = 3;
    if (!met_all) VisbleActors.purge_unseen();
  } catch (const std::exception& e) {
    failed(e.what());
    return;
  }

  step = 0;
  const auto stage_failed = [&] {
    MainOutMessage(sCharName.str() + "," + sMapName.str() + "," + std::to_string(nCurrX) + "," +
                   std::to_string(nCurrY) + " SearchViewRange 3 CheckCode:" + std::to_string(step));
    HandleLostMap();
  };
  try {
    step = 1;
    for (const TVisibleMapItem& e : VisbleItems) {
      if (e.nVisibleState == VS_UNSEEN)
        SendMsg(this, RM_ITEMHIDE, 0, IdentityParam(e.MapItem), e.nX, e.nY, "");
      else if (e.nVisibleState == VS_NEW)
        SendMsg(this, RM_ITEMSHOW, e.wLooks, IdentityParam(e.MapItem), e.nX, e.nY, e.sName);
    }
    step = 2;
    VisbleItems.purge_unseen();

    step = 3;
    for (const TVisibleMapEvent& e : VisbleEvents) {
      if (e.nVisibleFlag == VS_UNSEEN) {
        SendMsg(this, RM_HIDEEVENT, 0, IdentityParam(e.MapEvent), e.nX, e.nY, "");
      } else if (e.nVisibleFlag == VS_NEW) {
        // Met on its cell in this very pass, so it is still there.
        if (const TEvent* event = e.Event()) {
          const uint32_t xp = (static_cast<uint32_t>(e.nX) & 0xFFFFu) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(event->nEventParam)) << 16);
          SendMsg(this, RM_SHOWEVENT, static_cast<uint16_t>(event->nEventType), IdentityParam(e.MapEvent),
                  static_cast<int32_t>(xp), e.nY, "");
        }
      }
    }
    step = 4;
    VisbleEvents.purge_unseen();
  } catch (const std::exception&) {
    stage_failed();
  }
}
