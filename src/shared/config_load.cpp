#include "shared/config_load.h"

#include "platform/edition.h"
#include "platform/net_address.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_rules.h"
#include "shared/exp_tables.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/message_text_keys.h"

namespace {

// The server name travels as one field of the login server's frames, where "/" and ")" would
// end the field or the frame.
void KeepServerNameFit(const std::string& previous) {
  const std::string& name = Config.sServerName;
  if (name.find_first_of("/)") == std::string::npos) return;
  MainOutMessage("ServerName \"" + name + "\" refused: it may not hold \"/\" or \")\"; \"" + previous +
                 "\" is kept");
  Config.sServerName = previous;
}

// An allow list compares addresses, never names: a word that is no address admits no one, which
// the operator hears of at each load (a list of such words alone refuses everyone).
void NameWordsThatAreNoAddress(const char* key, const std::string& list, const char* peer) {
  for (const std::string& word : words_not_addresses(list))
    MainOutMessage("[Config] " + std::string(key) + " in section Server of " + ConfigIni.FileName() + ": \"" + word +
                   "\" is not an address; it admits no " + peer);
}

// The sections of the record itself, in the order of the key table: String.ini Guild, the two
// Server sections, Share, Names, Setup with three keys of Exp, HeroSetup and HeroNames.
void LoadConfigKeys() {
  const std::string server_name = Config.sServerName;
  for (const TConfigKey& row : ConfigKeys()) LoadConfigKey(row, Config);
  KeepServerNameFit(server_name);
  NameWordsThatAreNoAddress("GateAllowAddr", Config.sGateAllowAddr, "gate");
  NameWordsThatAreNoAddress("MsgSrvAllowAddr", Config.sMsgSrvAllowAddr, "world server");
  LogShowExceptionMsg = Config.boShowExceptionMsg;
}

// A file that is damaged, or no INI file at all, would otherwise start the server on defaults
// without a word.
void report_unread_lines(TIniFile& ini) {
  const size_t n = ini.UnreadLineCount();
  if (n == 0) return;
  MainOutMessage("[Config] " + ini.FileName() + ": " + std::to_string(n) + (n == 1 ? " line is" : " lines are") +
                 " not understood (neither [section], key=value nor ;comment) and ignored");
}

using Step = void (*)();
const Step kSteps[] = {
    InitDefaultExpTables, LoadStringIni, LoadGameCommand, LoadExpConfig, LoadConfigKeys,
};

}  // namespace

void LoadConfig() {
  ApplyEditionDefaults(Config, Edition());
  IniBatch setup(ConfigIni);
  IniBatch strings(StringIni);
  IniBatch commands(CommandIni);
  for (TIniFile* ini : {&ConfigIni, &StringIni, &CommandIni}) report_unread_lines(*ini);
  for (Step step : kSteps) step();
  setup.commit();
  strings.commit();
  commands.commit();
}
