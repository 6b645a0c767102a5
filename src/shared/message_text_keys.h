#pragma once
// The 249 keys of String.ini, section String, in reading order: the message texts and the nine
// line prefixes of the configuration record. Each row is a text key of the configuration (read
// by the text rule: an empty or missing key is written back with the current text) together
// with the way its text is shown.
#include <string>
#include <string_view>
#include <vector>

#include "shared/config_keys.h"
#include "shared/message_text.h"

struct TStringIniKey {
  TConfigKey row;  // String.ini, section String; the field is the text variable
  TextUse use;
};

const std::vector<TStringIniKey>& StringIniKeys();
// By key without regard to ASCII case, or null.
const TStringIniKey* FindStringIniKey(std::string_view key);
// The built-in text of a key; raises std::logic_error for a key that does not exist.
const std::string& StringIniDefault(std::string_view key);

// Reads every key of section String into its variable. May raise EIniFileException.
void LoadStringIni();
// The text of a key of String.ini; an empty or missing key is written with def, which is then
// the result. May raise EIniFileException.
std::string ReadStringIniKey(std::string_view section, std::string_view key, std::string_view def);

// Puts the message texts (not the record's prefixes) back to their built-in wording.
void ResetStringIniTexts();
