// The chat lines of a player: flood limit, mutes and routing.
#include "commands/chat_lines.h"

#include <exception>

#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "engine/user_engine.h"
#include "links/server_links.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/server_lists.h"
#include "shared/text_routines.h"

namespace {

// Takes a player's chat line through a length cut and a flood and mute check, then routes it by
// its first characters to speech, whisper or count query, group, guild or shout. ProcessChatLine
// is the entry and logs standard exceptions; say does the gating and routing. The timers and
// counters live on the player object, so they carry over from line to line. The chat ban flag is
// not part of the gate: speech and shouts of a banned player go back to the speaker alone, and
// whispers are dropped.
constexpr int64_t kShoutInterval = 10000;  // ms: a shout waits longer than this after the last
constexpr int kShoutReach = 50;            // cells on each axis
constexpr size_t kSpeakerLen = 15;         // "name:" before speech
constexpr size_t kGroupSpeakerLen = 16;    // "name: " before group and guild chat
constexpr size_t kShoutNameLen = 17;       // "(!)name"
constexpr size_t kShoutSpeakerLen = 19;    // "(!)name: "
constexpr uint16_t kGuildChatIdent = 208;  // inter-server guild chat

// Being listed is enough to be muted. The end tick stored with the entry is not compared here, so
// a mute lasts until its entry is deleted.
bool is_shut_up(const TPlayObject& p) {
  ScopedLock guard(ShutUpList.lock());
  return ShutUpList.FindIndex(p.sCharName.view()) >= 0;
}

// The flood window and the mutes; false when the line goes no further.
bool may_speak(TPlayObject& p) {
  const int64_t now = GetTickCount();
  // 0: no line yet (the tick counter may not have run a window's length since the start).
  if (p.dwLastSayTick != 0 && now - p.dwLastSayTick < Config.nSayMsgTime) {
    // The window runs from its first line and later lines do not move it. With a limit of 3, the
    // first line sets the count to 0 and the fourth within the window brings it to 3 and is itself
    // refused.
    ++p.nSayRepeatCount;
    // Equality makes the mute and its notice happen once per window; further lines raise the count
    // past the limit without extending the mute.
    if (p.nSayRepeatCount == Config.nSayMsgCount) {
      p.boSayMuted = 1;
      p.dwSayMuteUntilTick = now + Config.nDisableSayMsgTime;
      p.SysMsg(StringIniTexts.sYouCanotDisableSayMsg.format(Config.nDisableSayMsgTime / 60000), mcRed, mtHint);
    }
  } else {
    p.dwLastSayTick = now;
    p.nSayRepeatCount = 0;
  }
  // An expired mute is lifted when the player next speaks, with no timer involved. A mute set just
  // above survives this test because its end tick lies in the future.
  if (now >= p.dwSayMuteUntilTick) p.boSayMuted = 0;
  if (!p.boSayMuted && !is_shut_up(p)) return true;
  p.SysMsg(StringIniTexts.sYouIsDisableSendMsg.text(), mcRed, mtHint);
  return false;
}

// "/": one of the count queries, or a whisper to the first word.
void slash_line(TPlayObject& p, std::string_view sText) {
  const std::string asked = Trim(sText);
  struct Query {
    GameCmdId Slot;
    int (*Count)();
    const FormatText& Text;
  };
  const Query queries[] = {
      {GameCmdId::Who, [] { return world_port() ? world_port()->PlayerCount() : 0; }, StringIniTexts.sOnlineCountMsg},
      {GameCmdId::Total, [] { return static_cast<int>(TotalOnlineCount); }, StringIniTexts.sTotalOnlineCountMsg},
  };
  for (const Query& q : queries) {
    const TGameCmd& cmd = GameCmd(q.Slot);
    // The whole text after the slash must match the command word. If that word is "who", "/who" is
    // a query, but "/who hi" whispers "hi" to a player named "who".
    if (!same_text(asked, Trim(cmd.sName.view()))) continue;
    if (p.btPermission < cmd.nMinPermission) {
      p.SysMsg("权限不够！！！"_gbk, mcRed, mtHint);
      return;
    }
    p.SendMsg(&p, RM_HEAR, 0, Config.btHearMsgFColor, Config.btHearMsgBColor, 0, q.Text.format(q.Count()));
    return;
  }
  // Placed after the queries, so a chat-banned player can still ask for the counts.
  if (p.boDisableSayMsg) return;
  // "bob hi there" gives the name "bob" and the message "hi there". Without a blank the whole text
  // is the name and the message is empty.
  const size_t blank = sText.find(' ');
  const std::string_view name = sText.substr(0, blank);
  const std::string_view message = blank == std::string_view::npos ? std::string_view{} : sText.substr(blank + 1);
  p.Whisper(name, message);
}

void guild_chat(TPlayObject& p, std::string_view sText) {
  if (!p.MyGuild) return;
  const TGuildPort& guilds = GuildPort();
  // Only the speaker prefix is cut to length; the text follows in full.
  guilds.SendGuildMsg(*p.MyGuild, gbk_cut_string(p.sCharName.str() + ": ", kGroupSpeakerLen) + std::string(sText));
  PlayerLinks().SendToServerGroup(kGuildChatIdent, ServerIndex,
                                  guilds.GuildName(*p.MyGuild) + "/" + p.sCharName.str() + "/" + std::string(sText));
}

void shout(TPlayObject& p, std::string_view sText) {
  const int64_t now = GetTickCount();
  const int64_t since = now - p.dwLastShoutTick;
  if (p.PEnvir && p.PEnvir->boQUIZ) {
    p.SysMsg(StringIniTexts.sThisMapDisableSendCyCyMsg.text(), mcRed, mtHint);
  } else if (p.dwLastShoutTick != 0 && since <= kShoutInterval) {  // 0: never shouted
    // The 10 is kShoutInterval in seconds, so the two must change together. A shout 3500 ms after
    // the last one reports 10 - 3 = 7.
    p.SysMsg(StringIniTexts.sYouCanSendCyCyLaterMsg.format(static_cast<int>(10 - since / 1000)), mcRed, mtHint);
  } else if (p.Ability.Level <= Config.nCanShoutMsgLevel) {
    // The level in the setting is itself still refused, so the message names the next one.
    p.SysMsg(StringIniTexts.sYouNeedLevelSendMsg.format(Config.nCanShoutMsgLevel + 1), mcRed, mtHint);
  } else {
    // Set only once the checks have passed, so refused attempts do not lengthen the wait.
    p.dwLastShoutTick = now;
    // The name is cut to 17 before ": " is added, which fits the outer limit of 19, so a long name
    // cannot push out the separator.
    const std::string text =
        gbk_cut_string(gbk_cut_string("(!)" + p.sCharName.str(), kShoutNameLen) + ": ", kShoutSpeakerLen) +
        std::string(sText);
    if (p.boDisableSayMsg) {
      p.SendMsg(&p, RM_CRY, 0, Config.btCryMsgFColor, Config.btCryMsgBColor, 0, text);
    } else if (UserEngine) {
      // Within 50 cells: the engine counts cells that differ by less than the range.
      UserEngine->SendToPlayersNear(RM_CRY, p.PEnvir, p.nCurrX, p.nCurrY, kShoutReach + 1, Config.btCryMsgFColor,
                                    Config.btCryMsgBColor, text);
    }
  }
}

void speech(TPlayObject& p, std::string_view sLine) {
  const std::string text = gbk_cut_string(p.sCharName.str() + ":", kSpeakerLen) + std::string(sLine);
  if (p.boDisableSayMsg) {
    p.SendMsg(&p, RM_HEAR, 0, p.btSayMsgFColor, Config.btHearMsgBColor, 0, text);
  } else {
    p.SendRefMsg(RM_HEAR, 0, p.btSayMsgFColor, Config.btHearMsgBColor, 0, text);
  }
}

void say(TPlayObject& p, std::string_view sData) {
  if (p.btRaceServer != RC_PLAYOBJECT || sData.empty()) return;
  // A negative setting counts as 0; cast directly to size_t it would become a huge limit.
  const std::string line = gbk_cut_string(sData, static_cast<size_t>(std::max(Config.nSayMsgMaxLen, 0)));
  if (!may_speak(p)) return;
  // Stored after the gate, so a refused line does not replace the last one spoken.
  p.sLastSayText = line;
  const std::string_view s = line;
  if (s[0] == '/') {
    slash_line(p, s.substr(1));
  } else if (s[0] != '!') {
    speech(p, s);
  } else if (s.size() >= 2 && s[1] == '!') {
    p.SendGroupText(gbk_cut_string(p.sCharName.str() + ": ", kGroupSpeakerLen) + std::string(s.substr(2)));
  } else if (s.size() >= 2 && s[1] == '~') {
    guild_chat(p, s.substr(2));
  } else {
    // A lone "!" also arrives here, since the size tests keep s[1] from being read, and it is
    // passed on as an empty shout.
    shout(p, s.substr(1));
  }
}

}  // namespace

void ProcessChatLine(TPlayObject& PlayObject, std::string_view sData) {
  try {
    say(PlayObject, sData);
  } catch (const std::exception& e) {
    // Logs the line as received, before the length cut.
    MainOutMessage("[Exception] TPlayObject.ProcessSayMsg Msg = " + std::string(sData));
    MainOutMessage(e.what());
  }
}
