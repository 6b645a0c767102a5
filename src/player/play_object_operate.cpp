// The player's dispatch of one message: its client's requests, the world's notices, and the
// default path through the plug-in's hook to the creature's own handling.
#include <string>

#include "player/actor_notices.h"
#include "player/client_requests.h"
#include "player/play_object.h"
#include "player/request_handlers.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"

namespace {

// The plug-in's say in a message no case takes; hooked tells whether its hook answered. Without
// the hook, when its call failed, or when the hook asks for it, the creature's own handling
// follows where it may.
bool by_plugin(TPlayObject& p, TProcessMessage& m, bool& inherit, bool& hooked) {
  hooked = false;
  TPlayOperateMessageHook hook = PlayObjectHooks.PlayOperateMessage;
  if (!hook) return true;
  uint8_t inherited = 0;
  const auto result = CallPlugIn("PlayOperateMessage", hook, &p, m.wIdent, m.wParam, m.nParam1, m.nParam2, m.nParam3,
                                 find_actor(m.Sender), m.dwDueTick, m.sText.c_str(), &inherited);
  if (!result) return true;
  hooked = true;
  inherit = inherit && inherited != 0;
  return *result != 0;
}

}  // namespace

bool TPlayObject::Operate(TProcessMessage& ProcessMsg) {
  if (ProcessMsg.boFromClient) {
    // The client chose the number and every value: only its requests are acted on, and the
    // world's own handling of notices never sees them.
    if (const TRequestRow* row = FindRequestHandler(ProcessMsg.wIdent))
      return DispatchClientRequest(*this, *row, ProcessMsg);
    // A request the client table lists is the client's own, whatever range its number lies in.
    if (IsActorNoticeIdent(ProcessMsg.wIdent) && !IsListedClientRequest(ProcessMsg.wIdent)) {
      MainOutLimited("world notice from a client", "world notice " + std::to_string(ProcessMsg.wIdent) +
                                                       " from the client of " + sCharName.str() + " refused");
      return true;
    }
    bool inherit = false;
    bool hooked = false;
    return by_plugin(*this, ProcessMsg, inherit, hooked);
  }
  if (TranslateActorNotice(*this, ProcessMsg)) return true;
  // A request the player's own turn put back into its queue.
  if (const TRequestRow* row = FindRequestHandler(ProcessMsg.wIdent))
    return DispatchClientRequest(*this, *row, ProcessMsg);
  bool inherit = true;
  bool hooked = false;
  const bool result = by_plugin(*this, ProcessMsg, inherit, hooked);
  if (hooked && !inherit) return result;
  // The creature's handling answers whether it took the message, not whether the turn's
  // messages stop: only a request put back into the queue stops them.
  TAnimalObject::Operate(ProcessMsg);
  return true;
}
