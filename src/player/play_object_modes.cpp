// The player's three special modes: administrator, invulnerable and observer, switched by the
// in-game commands (a toggle with the command's record) and by the script action CHANGEMODE.
#include "actors/actor_messages.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/message_texts.h"

namespace {

constexpr size_t kWordLen = 25;  // a command word as the usage lines show it

// The permission and the usage ask; true when the mode may change.
bool may_switch_mode(TPlayObject& p, std::string_view sCmd, int32_t nPermission, std::string_view sParam) {
  if (p.btPermission < nPermission) {
    p.SysMsg("权限不够！！！"_gbk, mcRed, mtHint);
    return false;
  }
  if (!sParam.empty() && sParam[0] == '?') {
    p.SysMsg("命令格式: @"_gbk + gbk_cut_string(sCmd, kWordLen) + " ", mcRed, mtHint);
    return false;
  }
  return true;
}

}  // namespace

void TPlayObject::CmdGameMaster(std::string_view sCmd, int32_t nPermission, bool boOn, std::string_view sParam) {
  if (!may_switch_mode(*this, sCmd, nPermission, sParam)) return;
  boAdminMode = boOn ? 1 : 0;
  SysMsg(boOn ? StringIniTexts.sGameMasterMode.text() : StringIniTexts.sReleaseGameMasterMode.text(), mcGreen, mtHint);
}

void TPlayObject::CmdSuperman(std::string_view sCmd, int32_t nPermission, bool boOn, std::string_view sParam) {
  if (!may_switch_mode(*this, sCmd, nPermission, sParam)) return;
  boSuperMan = boOn ? 1 : 0;
  SysMsg(boOn ? StringIniTexts.sSupermanMode.text() : StringIniTexts.sReleaseSupermanMode.text(), mcGreen, mtHint);
}

void TPlayObject::CmdObserver(std::string_view sCmd, int32_t nPermission, bool boOn, std::string_view sParam) {
  if (!may_switch_mode(*this, sCmd, nPermission, sParam)) return;
  // Those who see the player lose it before it turns invisible.
  if (boOn) SendRefMsg(RM_DISAPPEAR, 0, 0, 0, 0, "");
  boObserverMode = boOn ? 1 : 0;
  SysMsg(boOn ? StringIniTexts.sObserverMode.text() : StringIniTexts.sReleaseObserverMode.text(), mcGreen, mtHint);
}
