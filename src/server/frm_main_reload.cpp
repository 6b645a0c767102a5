// The configuration reload of the menu, and the two pieces it shares with start-up: the server
// table and the log server's address.
#include "links/server_links.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "server/frm_main.h"
#include "shared/config.h"
#include "shared/config_load.h"
#include "shared/logs.h"
#include "shared/server_lists.h"
#include "shared/text_routines.h"

void TFrmMain::load_server_table() {
  if (!LoadServerTable(resolve_path(".\\!servertable.txt"))) log_view("文件!servertable.txt未找到！！！"_gbk);
}

void TFrmMain::set_log_server_target() {
  std::string problem;
  if (!log_udp_.SetTarget(Config.sLogServerAddr, Config.nLogServerPort, &problem))
    MainOutMessage("log server " + Config.sLogServerAddr + ":" + IntToStr(Config.nLogServerPort) + ": " + problem);
}

void TFrmMain::ReloadConfig() {
  LoadConfig();
  if (FrmIDSoc) FrmIDSoc->Reconnect();
  if (ServerIndex != 0 && FrmMsgClient) FrmMsgClient->OpenIfClosed();
  set_log_server_target();
  load_server_table();
  LoadClientVersion();
}
