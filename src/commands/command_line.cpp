// The line a player types, from the chat request to the handler of its command word.
#include "commands/command_line.h"

#include <exception>

#include "actors/world_port.h"
#include "commands/chat_lines.h"
#include "commands/command_table.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "shared/config.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"
#include "shared/text_routines.h"

namespace {

constexpr std::string_view kDividers = " :,\t";
constexpr int64_t kRedMsgInterval = 2000;  // ms between two red broadcasts of one player
constexpr size_t kRedMsgNameLen = 16;      // the broadcaster's name and ": "
constexpr size_t kFilterBufferSize = KORVANE_FILTER_MSG_SIZE;

void SayLine(TPlayObject& PlayObject, std::string_view sLine) {
  std::string line = gbk_cut_string(sLine, static_cast<size_t>(std::max(Config.nSayMsgMaxLen, 0)));
  if (auto filter = CommandHooks().FilterMsg) {
    char out[kFilterBufferSize] = {};
    const auto taken = CallPlugIn("FilterMsg", filter, &PlayObject, line.c_str(), out);
    if (taken && *taken) line.assign(out, strnlen(out, sizeof out));
  }
  PlayObject.ProcessSayMsg(line);
}

// The game master's red line to every player; false when the line is no such broadcast.
bool RedBroadcast(TPlayObject& PlayObject, std::string_view sLine) {
  const int permission = PlayObject.btPermission;
  if (permission < 2 || sLine.size() <= 2 || permission < GMRedMsgPermission || sLine[1] != GMRedMsgCmd) return false;
  const int64_t now = GetTickCount();
  if (now - PlayObject.dwLastSayTick <= kRedMsgInterval) return true;
  PlayObject.dwLastSayTick = now;
  std::string text = gbk_cut_string(sLine.substr(2), static_cast<size_t>(std::max(Config.nSayRedMsgMaxLen, 0)));
  if (Config.boShutRedMsgShowGMName) text = gbk_cut_string(std::string(PlayObject.sCharName.view()) + ": ", kRedMsgNameLen) + text;
  if (WorldPort* world = world_port()) world->BroadcastSysMsg(text, mtGMRed);
  return true;
}

class CommandLine final : public TUserLineProcessor {
public:
  void ProcessUserLineMsg(TPlayObject& PlayObject, std::string_view sLine) override {
    ProcessCommandLine(PlayObject, sLine);
  }
  void ProcessSayMsg(TPlayObject& PlayObject, std::string_view sLine) override { ProcessChatLine(PlayObject, sLine); }
};
CommandLine g_command_line;

struct Dispatch {
  TPlayObject& PlayObject;
  std::string sWord;
  std::array<std::string, 7> Params;

  // Compares the word with the rows of the orders from..to; true when one matched.
  bool Compare(int nFrom, int nTo) {
    const auto& rows = CommandRows();
    for (int order = nFrom; order <= nTo; ++order) {
      const TCommandRow& row = rows[static_cast<size_t>(order - 1)];
      const TGameCmd& cmd = GameCmd(row.Slot);
      if (!same_text(sWord, cmd.sName.view())) continue;
      if (PassesCommandCheck(PlayObject, row) && row.Handler) {
        TCommandCall call{PlayObject, row.Slot, cmd, sWord, Params};
        row.Handler(call);
      }
      return true;
    }
    return false;
  }

  bool UserHook() {
    auto hook = CommandHooks().UserCmd;
    if (!hook) return false;
    const auto& p = Params;
    const auto taken = CallPlugIn("UserCmd", hook, &PlayObject, sWord.c_str(), p[0].c_str(), p[1].c_str(),
                                  p[2].c_str(), p[3].c_str(), p[4].c_str(), p[5].c_str(), p[6].c_str());
    return taken && *taken;
  }

  void Unknown() { PlayObject.SysMsg("@" + sWord + " 此命令不正确，或没有足够的权限！！！"_gbk, mcRed, mtHint); }
};

void Run(TPlayObject& PlayObject, std::string_view sLine) {
  // A pending password step takes the line whole: no filter, speech, hook or command sees it.
  if (PlayObject.PasswordStatePending()) {
    PlayObject.AnswerPasswordLine(sLine);
    return;
  }
  if (sLine.empty() || sLine[0] != '@') {
    SayLine(PlayObject, sLine);
    return;
  }
  Dispatch d{PlayObject, {}, {}};
  d.sWord = CutCommandWords(sLine.substr(1), d.Params);
  if (d.Compare(1, 7)) return;  // the storage password words, which no hook may take
  if (d.UserHook()) return;
  if (d.Compare(8, 48) || d.Compare(49, 49)) return;
  if (RedBroadcast(PlayObject, sLine)) return;
  if (d.Compare(50, 137)) return;
  // Both gates let every player of a test server through.
  if (PlayObject.btPermission <= 4 && !Config.boTestServer) return d.Unknown();
  if (d.Compare(138, 152)) return;
  if (PlayObject.btPermission < 5 && !Config.boTestServer) return d.Unknown();
  if (d.Compare(153, kCommandOrderCount)) return;
  d.Unknown();
}

}  // namespace

TCommandHooks CommandLineHooks;

std::string CutCommandWords(std::string_view sLine, std::array<std::string, 7>& Params) {
  std::string word;
  std::string rest = CutToken(sLine, word, kDividers);
  for (std::string& param : Params) {
    param.clear();
    if (rest.empty()) continue;
    rest = CutToken(rest, param, kDividers);
  }
  return word;
}

void ProcessCommandLine(TPlayObject& PlayObject, std::string_view sLine) {
  // A line typed after a password prompt is a password: the failure line never shows it.
  const bool secret = PlayObject.PasswordStatePending();
  try {
    Run(PlayObject, sLine);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::ProcessUserLineMsg Msg = " + (secret ? std::string("***") : std::string(sLine)));
    MainOutMessage(e.what());
  }
}

void InstallCommandLine() { SetUserLineProcessor(&g_command_line); }
void UninstallCommandLine() {
  if (UserLineProcessor() == &g_command_line) SetUserLineProcessor(nullptr);
}
