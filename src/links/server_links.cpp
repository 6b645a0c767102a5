#include "links/server_links.h"

#include <string>

#include "shared/codec.h"
#include "shared/config.h"
#include "shared/text_routines.h"

TFrmIDSoc* FrmIDSoc = nullptr;
TFrmSrvMsg* FrmSrvMsg = nullptr;
TFrmMsgClient* FrmMsgClient = nullptr;
int32_t TotalOnlineCount = 0;

void SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText) {
  const std::string msg =
      IntToStr(nIdent) + "/" + EncodeStringLocked(IntToStr(nServerIndex)) + "/" + EncodeStringLocked(sText);
  if (ServerIndex == 0) {
    if (FrmSrvMsg) FrmSrvMsg->SendToAll(msg);
  } else if (FrmMsgClient) {
    FrmMsgClient->SendToMaster(msg);
  }
}
