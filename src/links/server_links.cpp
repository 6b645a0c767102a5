#include "links/server_links.h"

TFrmIDSoc* FrmIDSoc = nullptr;
TFrmSrvMsg* FrmSrvMsg = nullptr;
TFrmMsgClient* FrmMsgClient = nullptr;
