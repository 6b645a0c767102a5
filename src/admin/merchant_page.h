#pragma once
// The merchant page's texts (MENU_TOOLS_MERCHANT): the head of a merchant's script as its memo
// shows it, the script's body taken from its file, the merchant's line of Merchant.txt, and the
// names that may stand in those files. GBK throughout.
#include <string>
#include <string_view>
#include <vector>

class TMerchant;

// "(" and, for each shop function set, its label and a blank, in the memo's order; then ")".
std::string MerchantLabelLine(const TMerchant& m);
// The lines of a script file from the first that begins with "[" or "#" to the end, leaving out
// blank lines and those that begin with ";".
std::vector<std::string> MerchantScriptBody(std::string_view file);
// The label line, "%" and the price rate, a "+" line per item type, then the body of the
// merchant's script file in Market_Def (none while the file is missing).
std::vector<std::string> MerchantMemo(const TMerchant& m);
// The merchant's script file: Market_Def\<script>-<map>.txt of the Envir directory.
std::string MerchantScriptPath(const TMerchant& m);
// Its line of Merchant.txt: ten tab-separated columns, and the name-colour cycle and its seconds
// when it has them.
std::string MerchantFileLine(const TMerchant& m);
// Why a script or map name cannot name a file of its own in Market_Def and be read back from
// Merchant.txt (a path separator, "..", a blank, a tab or another control character), or null.
const char* UnfitFileName(std::string_view name);
// Why a shown name cannot be read back from Merchant.txt (a blank, a tab or another control
// character), or null.
const char* UnfitShownName(std::string_view name);
