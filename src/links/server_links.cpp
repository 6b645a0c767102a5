#include "links/server_links.h"

TFrontEngine* FrontEngine = nullptr;
TFrmIDSoc* FrmIDSoc = nullptr;
TFrmSrvMsg* FrmSrvMsg = nullptr;
TFrmMsgClient* FrmMsgClient = nullptr;
