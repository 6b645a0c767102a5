/*
 * Routes an inter-server message by this server's index: index 0 sends to all connected servers,
 * any other to the master. While the link needed is nil, the message is dropped.
 */
#include "links/server_links.h"

#include <string>

#include "links/msg_frames.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/text_routines.h"

TFrmIDSoc* FrmIDSoc = nullptr;
TFrmSrvMsg* FrmSrvMsg = nullptr;
TFrmMsgClient* FrmMsgClient = nullptr;
int32_t TotalOnlineCount = 0;

void SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText) {
  const std::string msg = ServerMessage(nIdent, nServerIndex, sText);
  if (ServerIndex == 0) {
    if (FrmSrvMsg) FrmSrvMsg->SendToAll(msg);
  } else if (FrmMsgClient) {
    FrmMsgClient->SendToMaster(msg);
  }
}
