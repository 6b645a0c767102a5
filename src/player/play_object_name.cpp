// The player's shown name (the text other clients show above it, its lines divided by "\"):
// the character's line by its rank-level pattern or renewal, the guild line with its castle,
// the spouse and the master; and the guild-name notice of its own client.
#include <exception>
#include <string>

#include "actors/guild_port.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/text_format.h"

namespace {

// Builds the player's shown name by filling sHumanShowName with four parts made separately: guild,
// character, master and spouse. A part that does not apply is empty, and the template is filled
// all the same. A guild with a castle is shown without further conditions; one without needs the
// configuration, a running war at the castle where the player stands, or a nonzero btAreaMode.
std::string guild_line(TPlayObject& p) {
  if (!p.MyGuild) return {};
  TPlayerCastles& castles = PlayerCastles();
  const std::string guild = GuildPort().GuildName(*p.MyGuild);
  if (const TPlayerCastle* own = castles.CastleOfGuildMember(&p)) {
    return StringIniTexts.sCastleGuildName.fill_any_case(
        {{"%castlename", own->Name()}, {"%guildname", guild}, {"%rankname", p.sGuildRankName}});
  }
  const TPlayerCastle* at = castles.CastleAtPosition(&p);
  if (!Config.boShowGuildName && !(at && at->WarRunning()) && p.btAreaMode == 0) return {};
  return StringIniTexts.sNoCastleGuildName.fill_any_case(
      {{"%castlename", ""}, {"%guildname", guild}, {"%rankname", p.sGuildRankName}});
}

std::string character_line(const TPlayObject& p) {
  const std::string name = p.sCharName.str();
  if (Config.boShowRankLevelName) {
    // The player's own pattern takes the name as its single argument; on this path btReLevel and
    // the job play no part.
    const TextArg args[] = {TextArg(name)};
    return FormatConfigText(p.sRankLevelFormat, args);
  }
  if (p.btReLevel == 0) return name;
  const TemplateText* renewal = nullptr;
  switch (p.btJob) {
    case 0: renewal = &StringIniTexts.sWarrReNewName; break;
    case 1: renewal = &StringIniTexts.sWizardReNewName; break;
    case 2: renewal = &StringIniTexts.sTaosReNewName; break;
    default: return {};
  }
  return renewal->fill_any_case({{"%chrname", name}});
}

std::string master_line(const TPlayObject& p) {
  if (p.sMasterName.empty()) return {};
  // The suffix describes this player, not the one named: with boMaster set the line reads "X's
  // master", so sMasterName then holds the apprentice.
  return p.sMasterName.str() + (p.boMaster ? "的师父"_gbk : "的徒弟"_gbk);
}

std::string spouse_line(const TPlayObject& p) {
  if (p.sDearName.empty()) return {};
  // Here too the suffix is this player's role: a nonzero btGender reads "X's wife", zero "X's
  // husband".
  return p.sDearName.str() + (p.btGender != 0 ? "的老婆"_gbk : "的老公"_gbk);
}

}  // namespace

std::string TPlayObject::GetShowName() {
  try {
    const std::string guild = guild_line(*this);
    const std::string name = character_line(*this);
    const std::string master = master_line(*this);
    const std::string dear = spouse_line(*this);
    return StringIniTexts.sHumanShowName.fill_any_case(
        {{"%chrname", name}, {"%guildname", guild}, {"%dearname", dear}, {"%mastername", master}});
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::GetShowName");
    return {};
  }
}

void TPlayObject::SendMyGuildName() {
  std::string text;
  if (MyGuild) text = GuildPort().GuildName(*MyGuild) + "/" + sGuildRankName;
  // Sent without a guild too, with an empty text, so the client also hears that there is none.
  SendDefMessage(SM_CHANGEGUILDNAME, 0, 0, 0, 0, text);
}
