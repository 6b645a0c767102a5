// Mode commands: the administrator, observer and invulnerable modes, the attack mode, the rest
// of the slaves, and the live online limit and monster speed.
#include <string>

#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

// Modes run from 0 to 6. The count is the modulus that brings the cycle back to 0, so a new mode
// needs both this number and a text in attack_mode_text.
constexpr int kAttackModeCount = 7;

const std::string& attack_mode_text(int mode) {
  switch (mode) {
    case 0: return StringIniTexts.sAttackModeOfAll.text();
    case 1: return StringIniTexts.sAttackModeOfPeaceful.text();
    case 2: return "[攻击模式: 夫妻攻击]"_gbk;
    case 3: return "[攻击模式: 师徒攻击]"_gbk;
    case 4: return StringIniTexts.sAttackModeOfGroup.text();
    case 5: return StringIniTexts.sAttackModeOfGuild.text();
    default: return StringIniTexts.sAttackModeOfRedWhite.text();
  }
}

}  // namespace

// Each call passes the opposite of the present state as the wanted one, which makes the command a
// toggle. The command's own word and minimum permission go along, so the player's method has them
// at hand together with the first parameter.
void CmdModeSwitch(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string_view word = Call.Cmd.sName.view();
  const int32_t minimum = Call.Cmd.nMinPermission;
  const std::string& first = Call.Params[0];
  switch (Call.Slot) {
    case GameCmdId::GameMaster: p.CmdGameMaster(word, minimum, p.boAdminMode == 0, first); break;
    case GameCmdId::ObServer: p.CmdObserver(word, minimum, p.boObserverMode == 0, first); break;
    case GameCmdId::SuperMan: p.CmdSuperman(word, minimum, p.boSuperMan == 0, first); break;
    default: break;
  }
}

void CmdAttackMode(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t wanted = CommandNumber(Call.Params[0], -1);
  // A typed 0 to 4 picks the mode directly; anything else steps to the next one. From mode 4 a
  // typed 5 leads to 5, since (4 + 1) % 7 = 5, and from 6 the step returns to 0. Modes 5 and 6 are
  // thus reached by stepping only.
  const int mode = wanted >= 0 && wanted <= 4 ? wanted : (p.btAttatckMode + 1) % kAttackModeCount;
  p.btAttatckMode = static_cast<uint8_t>(mode);
  // The hero, when there is one, is given the same mode, so the two do not differ after the
  // command.
  if (TBaseObject* hero = p.MyHero.get()) hero->btAttatckMode = p.btAttatckMode;
  p.SysMsg(attack_mode_text(mode), mcGreen, mtHint);
}

void CmdRest(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // Without slaves the command gives no answer and leaves the flag as it was.
  if (p.SlaveList.empty()) return;
  p.boSlaveRelax = p.boSlaveRelax ? 0 : 1;
  p.SysMsg(p.boSlaveRelax ? StringIniTexts.sPetRest.text() : StringIniTexts.sPetAttack.text(), mcGreen, mtHint);
}

void CmdChangeServerLimit(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // Two commands share this handler; a slot other than ChangeUserFull is treated as the monster
  // speed.
  const bool user_full = Call.Slot == GameCmdId::ChangeUserFull;
  const int32_t n = CommandNumber(Call.Params[0]);
  if (n <= 0) {
    p.SysMsg(user_full ? "设置服务器最高上线人数。"_gbk : "设置怪物行动速度。"_gbk, mcRed, mtHint);
    p.SysMsg("命令格式: @"_gbk + std::string(Call.Cmd.sName.view()) + (user_full ? " 人数"_gbk : " 速度"_gbk), mcRed,
             mtHint);
    return;
  }
  // The number goes into the running configuration at once; nothing here writes it to a file.
  if (user_full) {
    Config.nUserFull = n;
    p.SysMsg(CommandText("服务器上线人数限制: %d"_gbk, {TextArg(n)}), mcGreen, mtHint);
  } else {
    Config.nZenFastStep = n;
    p.SysMsg(CommandText("怪物行动速度: %d"_gbk, {TextArg(n)}), mcGreen, mtHint);
  }
}
