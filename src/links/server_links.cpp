#include "links/server_links.h"

TFrmIDSoc* FrmIDSoc = nullptr;
TFrmSrvMsg* FrmSrvMsg = nullptr;
TFrmMsgClient* FrmMsgClient = nullptr;

// The inter-server links do not carry messages yet.
void SendToServerGroup(int32_t, int32_t, std::string_view) {}
