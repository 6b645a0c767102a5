// "交易NPC配置" (MENU_TOOLS_MERCHANT): the live merchants of the world. The page names a merchant
// by its identity, looked up in the merchant list on every request, so a merchant that has gone
// is never touched. Every field edit writes the live merchant at once; Merchant.txt and the
// merchant's script file change only by their Saves. The armed state, the chosen merchant and
// the modified mark belong to the page in the browser.
#include "admin/merchant_page.h"

#include <nlohmann/json.hpp>

#include "admin/page_request.h"
#include "admin/view_page_parts.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/run_lock.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

// The same string as the item's name in the menu table; it goes with every refusal of this page.
constexpr const char* kPage = "MENU_TOOLS_MERCHANT";
// Title of the page's message boxes. It stays UTF-8, as it goes straight into the JSON answer.
constexpr const char* kNotice = "提示信息";
// Both name limits are applied after conversion, so they measure the GBK text and not the UTF-8
// the browser sent.
constexpr size_t kMapNameLimit = 16;
constexpr size_t kShownNameLimit = 14;
// Counts the elements of the request's memo array and is tested before any of them is converted.
constexpr size_t kMostMemoLines = 20000;

// The memo's label line, in its order.
struct Label {
  const char* text;
  // A pointer to member, so one loop can read the flag of whichever merchant it is given.
  uint8_t TMerchant::*flag;
};
// The row order is the order of the words in the line. The last three rows have no box in
// kShopBoxes, so they can appear in the line but the page cannot switch them.
constexpr Label kLabels[] = {
    {"@buy", &TMerchant::boBuy},           {"@sell", &TMerchant::boSell},
    {"@makedrug", &TMerchant::boMakeDrug}, {"@storage", &TMerchant::boStorage},
    {"@getback", &TMerchant::boGetback},   {"@upgradenow", &TMerchant::boUpgradeNow},
    {"@getbackupgnow", &TMerchant::boGetBackUpgNow}, {"@repair", &TMerchant::boRepair},
    {"@s_repair", &TMerchant::boSRepair},  {"@@sendmsg", &TMerchant::boSendMsg},
    {"@buyoff", &TMerchant::boBuyOff},     {"@selloff", &TMerchant::boSellOff},
    {"@getsellgold", &TMerchant::boGetSellGold},
};

// The shop-function boxes of the page.
struct ShopBox {
  const char* id;
  uint8_t TMerchant::*flag;
};
// Each id is both a key in the values sent to the page and the control name that comes back, so
// one new row here serves values_of and set_flag alike.
constexpr ShopBox kShopBoxes[] = {
    {"CheckBoxBuy", &TMerchant::boBuy},
    {"CheckBoxSell", &TMerchant::boSell},
    {"CheckBoxStorage", &TMerchant::boStorage},
    {"CheckBoxGetback", &TMerchant::boGetback},
    {"CheckBoxMakedrug", &TMerchant::boMakeDrug},
    {"CheckBoxUpgradenow", &TMerchant::boUpgradeNow},
    {"CheckBoxGetbackupgnow", &TMerchant::boGetBackUpgNow},
    {"CheckBoxRepair", &TMerchant::boRepair},
    {"CheckBoxS_repair", &TMerchant::boSRepair},
    {"CheckBoxSendMsg", &TMerchant::boSendMsg},
};

// Blanks count too. The cast matters: where char is signed, the high bytes of GBK text are
// negative and would pass for control characters.
bool has_control_char(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' ') return true;
  return false;
}

// The function NPC and the other built-in NPCs stand on map "0" at (0, 0): not the world's.
bool unplaced(const TMerchant& m) { return m.sMapName.view() == "0" && m.nCurrX == 0 && m.nCurrY == 0; }

// Gives, for example, "Smith - 3 (330:331)": shown name, map name and place. Each answer sends it
// anew, because an edit can change any of these parts.
std::string entry_text(const TMerchant& m) {
  return std::string(m.sCharName.view()) + " - " + m.sMapName.str() + " (" + std::to_string(m.nCurrX) + ":" +
         std::to_string(m.nCurrY) + ")";
}

// Empty when there is no map manager or it does not know the name, as may happen after the map
// name was edited.
std::string map_desc(const TMerchant& m) {
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(m.sMapName.view()) : nullptr;
  return envir ? envir->sMapDesc : std::string();
}

// The keys are the page's control ids. Text is stored as GBK and must become UTF-8 for JSON; byte
// flags become real booleans.
json values_of(const TMerchant& m) {
  json v = {{"EditScriptName", to_utf8(m.sScript)},
            {"EditMapName", to_utf8(m.sMapName.view())},
            {"EditMapDesc", to_utf8(map_desc(m))},
            {"EditX", m.nCurrX},
            {"EditY", m.nCurrY},
            {"EditShowName", to_utf8(m.sCharName.view())},
            {"ComboBoxDir", m.btFlag},
            {"EditImageIdx", m.wAppr},
            {"CheckBoxOfCastle", m.boCastle != 0},
            {"CheckBoxAutoMove", m.boCanMove != 0},
            {"EditMoveTime", m.dwMoveTime},
            {"EditPriceRate", m.nPriceRate},
            {"CheckBoxDenyRefStatus", m.boNoVerifyMapTime != 0}};
  for (const ShopBox& b : kShopBoxes) v[b.id] = m.*b.flag != 0;
  return v;
}

json utf8_lines(const std::vector<std::string>& lines) {
  json j = json::array();
  for (const std::string& s : lines) j.push_back(to_utf8(s));
  return j;
}

// A spin's value brought into its range, as the spin edit does.
struct Spin {
  const char* id;
  int64_t min, max;
};
// The upper bounds fit the fields written: 65535 fills the 16-bit wAppr and 7 fits the byte
// btFlag, so the casts in set_number lose nothing.
constexpr Spin kSpins[] = {{"EditX", 1, 1000},         {"EditY", 1, 1000},         {"ComboBoxDir", 0, 7},
                           {"EditImageIdx", 0, 65535}, {"EditMoveTime", 0, 65535}, {"EditPriceRate", 60, 500}};

class MerchantPage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    json merchants = json::array();
    if (UserEngine) {
      // Held for the whole walk, since the count and the entries must belong together.
      ScopedLock lock(UserEngine->MerchantList.lock());
      for (int i = 0; i < UserEngine->MerchantList.Count(); ++i) {
        const auto* m = dynamic_cast<const TMerchant*>(UserEngine->MerchantList[i]);
        // Ghosts and unplaced NPCs are left out, and merchant_of applies the same filter, so the
        // page cannot act on one it would not list.
        if (m && !m->boGhost && !unplaced(*m)) merchants.push_back({{"id", m->Ident()}, {"text", to_utf8(entry_text(*m))}});
      }
    }
    return {200, DumpPageJson(json{{"caption", "交易NPC配置"}, {"merchants", std::move(merchants)}})};
  }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    const std::string action = PageAction(body, req);
    // These two actions concern the whole list, so they are answered before a merchant is looked
    // for; the ones below need one.
    if (action == "save") return save_list();
    if (action == "clearData") return clear_data();
    TMerchant* m = merchant_of(req);
    if (!m) return RefusePageAction(kPage, "no such merchant");
    if (action == "choose") return answer(*m, {{"memo", utf8_lines(MerchantMemo(*m))}});
    if (action == "set") return set(*m, req);
    if (action == "saveScript") return save_script(*m, req);
    if (action == "reload") {
      // Clearing and loading are one step for whoever takes RunLock, so the merchant is not met
      // without its script halfway.
      ScopedLock lock(RunLock);
      m->ClearScript();
      m->LoadMarketScript();
      return answer(*m);
    }
    return RefusePageAction(kPage, "unknown action");
  }

private:
  // The live merchant the request names, or null.
  static TMerchant* merchant_of(const json& req) {
    // A negative, fractional or text id is refused here, before it is read as an unsigned number.
    if (!UserEngine || !req.contains("merchant") || !req["merchant"].is_number_unsigned()) return nullptr;
    const uint64_t id = req["merchant"].get<uint64_t>();
    ScopedLock lock(UserEngine->MerchantList.lock());
    for (int i = 0; i < UserEngine->MerchantList.Count(); ++i) {
      auto* m = dynamic_cast<TMerchant*>(UserEngine->MerchantList[i]);
      if (m && !m->boGhost && !unplaced(*m) && m->Ident() == id) return m;
    }
    return nullptr;
  }

  // Every answer about a merchant carries its live values, read after the edit, so the page shows
  // what was really stored, such as a clamped number. The three keys set here replace any of the
  // same name in more.
  static Answer answer(const TMerchant& m, json more = json::object(), bool ok = true) {
    more["ok"] = ok;
    more["values"] = values_of(m);
    more["entry"] = to_utf8(entry_text(m));
    return {200, DumpPageJson(more)};
  }
  // An edit that was understood but not accepted: still status 200, with ok false, a message and
  // the unchanged live values, from which the page can restore its field. RefusePageAction is kept
  // for requests the page does not understand.
  static Answer told(const TMerchant& m, const std::string& message) {
    return answer(m, {{"message", message}, {"title", kNotice}}, false);
  }

  static Answer set(TMerchant& m, const json& req) {
    if (!req.contains("control") || !req["control"].is_string() || !req.contains("value"))
      return RefusePageAction(kPage, "control and value expected");
    const std::string control = req["control"].get<std::string>();
    const json& value = req["value"];
    // The JSON type of the value chooses the setter, and the setter knows only its own controls. A
    // check box sent as 1 instead of true is thus refused as an unknown number field, and a
    // fraction such as 1.5 matches no kind.
    if (value.is_boolean()) return set_flag(m, control, value.get<bool>());
    if (value.is_number_integer()) return set_number(m, control, value.get<int64_t>());
    if (value.is_string()) return set_text(m, control, value.get<std::string>());
    return RefusePageAction(kPage, "value of no kind");
  }

  static Answer set_flag(TMerchant& m, const std::string& control, bool on) {
    const uint8_t b = on ? 1 : 0;
    if (control == "CheckBoxOfCastle") m.boCastle = b;
    else if (control == "CheckBoxAutoMove") m.boCanMove = b;
    else if (control == "CheckBoxDenyRefStatus") m.boNoVerifyMapTime = b;
    else {
      for (const ShopBox& box : kShopBoxes) {
        if (control != box.id) continue;
        m.*box.flag = b;
        // The memo's first line is made from these flags, so the new line goes back with the
        // answer.
        return answer(m, {{"labelLine", to_utf8(MerchantLabelLine(m))}});
      }
      return RefusePageAction(kPage, "no such check box");
    }
    return answer(m);
  }

  static Answer set_number(TMerchant& m, const std::string& control, int64_t raw) {
    const Spin* spin = nullptr;
    for (const Spin& s : kSpins)
      if (control == s.id) spin = &s;
    if (!spin) return RefusePageAction(kPage, "no such number field");
    // Clamped while still 64 bits wide and narrowed afterwards: 5000000000 for EditX becomes 1000
    // instead of wrapping.
    const auto v = static_cast<int32_t>(std::clamp(raw, spin->min, spin->max));
    // Only one coordinate arrives at a time; the other is kept from the merchant.
    if (control == "EditX" || control == "EditY") return move(m, control == "EditX" ? v : m.nCurrX, control == "EditY" ? v : m.nCurrY);
    if (control == "ComboBoxDir") m.btFlag = static_cast<uint8_t>(v);
    else if (control == "EditImageIdx") m.wAppr = static_cast<uint16_t>(v);
    else if (control == "EditMoveTime") m.dwMoveTime = v;
    else {
      m.nPriceRate = v;
      // The price rate has its own line in the memo, for example "%100", which is returned so that
      // the page can renew it.
      return answer(m, {{"rateLine", "%" + std::to_string(v)}});
    }
    return answer(m);
  }

  // A new place is taken on the merchant's map through the map's own move, so that no cell keeps
  // an entry for it; a place the map refuses leaves it where it stands.
  static Answer move(TMerchant& m, int32_t x, int32_t y) {
    // An unchanged place does not bother the map, which might refuse a cell the merchant itself
    // occupies.
    if (x == m.nCurrX && y == m.nCurrY) return answer(m);
    // Only 1 means the move was made. The coordinates are written after it, so a refusal changes
    // nothing; a merchant without a map just takes the new numbers.
    if (m.PEnvir && m.PEnvir->MoveToMovingObject(m.nCurrX, m.nCurrY, &m, x, y, true) != 1)
      return told(m, "NPC不能站在该位置！");
    m.nCurrX = x;
    m.nCurrY = y;
    return answer(m);
  }

  static Answer set_text(TMerchant& m, const std::string& control, const std::string& utf8) {
    // Measured on the UTF-8 as received, before conversion.
    if (utf8.size() > kMaxPageText) return RefusePageAction(kPage, "text too long");
    const std::string text = Trim(to_gbk(utf8));
    if (control == "EditScriptName" || control == "EditMapName") {
      // The map name is cut to its limit and the script name is not. Checking follows the cut, so
      // it is the stored text that is judged.
      const std::string name = control == "EditMapName" ? gbk_cut_string(text, kMapNameLimit) : text;
      if (const char* why = UnfitFileName(name)) return told(m, why);
      if (control == "EditScriptName") m.sScript = name;
      else m.sMapName = name;
      return answer(m);
    }
    if (control == "EditShowName") {
      const std::string name = gbk_cut_string(text, kShownNameLimit);
      if (const char* why = UnfitShownName(name)) return told(m, why);
      m.sCharName = name;
      return answer(m);
    }
    return RefusePageAction(kPage, "no such text field");
  }

  // Writes the memo to the merchant's script file but leaves the running script as it was; the
  // reload action brings the file into the world.
  static Answer save_script(TMerchant& m, const json& req) {
    if (!req.contains("memo") || !req["memo"].is_array() || req["memo"].size() > kMostMemoLines)
      return RefusePageAction(kPage, "memo lines expected");
    std::vector<std::string> lines;
    for (const json& line : req["memo"]) {
      if (!line.is_string()) return RefusePageAction(kPage, "memo lines expected");
      // A line break inside a line would make two lines of the file.
      for (std::string& part : split_lines(to_gbk(line.get<std::string>()))) lines.push_back(std::move(part));
    }
    // Checked again although set_text does so, because names that were not entered through this
    // page have not passed that test. Both must fit before a path is built from the merchant.
    if (const char* why = UnfitFileName(m.sScript); why || UnfitFileName(m.sMapName.view()))
      return told(m, why ? why : UnfitFileName(m.sMapName.view()));
    const std::string path = MerchantScriptPath(m);
    std::string err;
    if (!write_lines(path, lines, &err)) {
      // The log gets the system's reason; the page is told only the path.
      MainOutMessage("Merchant page: cannot write " + path + ": " + err);
      return told(m, "保存脚本文件失败: " + to_utf8(path));
    }
    return answer(m);
  }

  static Answer save_list() {
    if (!UserEngine) return RefusePageAction(kPage, "no world");
    std::vector<std::string> lines;
    {
      // The lock covers only the gathering of the lines and is released before the file is
      // written, so a slow disk does not hold up the list.
      ScopedLock lock(UserEngine->MerchantList.lock());
      for (int i = 0; i < UserEngine->MerchantList.Count(); ++i) {
        const auto* m = dynamic_cast<const TMerchant*>(UserEngine->MerchantList[i]);
        // The lines come from the live merchants alone; an entry whose merchant is not in the
        // world gets no line.
        if (m && !m->boGhost && !unplaced(*m)) lines.push_back(MerchantFileLine(*m));
      }
    }
    const std::string path = envir_file("Merchant.txt");
    std::string err;
    if (!write_lines(path, lines, &err)) {
      MainOutMessage("Merchant page: cannot write " + path + ": " + err);
      // Built by hand, because told needs a merchant and this action has none.
      return {200, DumpPageJson(json{{"ok", false}, {"message", "保存交易NPC列表失败: " + to_utf8(path)}, {"title", kNotice}})};
    }
    return {200, DumpPageJson(json{{"ok", true}})};
  }

  static Answer clear_data() {
    if (UserEngine) {
      // No filter here: ClearData reaches ghosts and unplaced merchants too, unlike the listing
      // and the save.
      ScopedLock lock(UserEngine->MerchantList.lock());
      for (int i = 0; i < UserEngine->MerchantList.Count(); ++i)
        if (auto* m = dynamic_cast<TMerchant*>(UserEngine->MerchantList[i])) m->ClearData();
    }
    return {200, DumpPageJson(json{{"ok", true}})};
  }
};

}  // namespace

// A blank follows each word, the last included: buying and selling give "(@buy @sell )", and no
// flag at all gives "()".
std::string MerchantLabelLine(const TMerchant& m) {
  std::string line = "(";
  for (const Label& l : kLabels)
    if (m.*l.flag) {
      line += l.text;
      line += ' ';
    }
  line += ')';
  return line;
}

// Drops the old head of the file, since MerchantMemo writes a fresh one from the live merchant.
// From "%100", "+5", "[@main]", ";note", " #IF" it keeps "[@main]" and " #IF".
std::vector<std::string> MerchantScriptBody(std::string_view file) {
  std::vector<std::string> out;
  bool started = false;
  for (std::string& line : split_lines(file)) {
    const std::string trimmed = Trim(line);
    // Once set it stays set; the first line beginning with '[' or '#' opens the body and is itself
    // kept.
    if (!started) started = !trimmed.empty() && (trimmed[0] == '[' || trimmed[0] == '#');
    // The trimmed copy serves only for the test; the line is kept with its indentation. Empty
    // lines and ';' lines are dropped, so they are gone from the file after the memo is saved.
    if (started && !trimmed.empty() && trimmed[0] != ';') out.push_back(std::move(line));
  }
  return out;
}

std::string MerchantScriptPath(const TMerchant& m) { return envir_file("Market_Def\\" + m.FileName() + ".txt"); }

// The text the page edits: label line, price rate, one "+" line for each item type, then the
// script's body. The first three parts come from memory, so unsaved changes to them already show.
std::vector<std::string> MerchantMemo(const TMerchant& m) {
  std::vector<std::string> memo = {MerchantLabelLine(m), "%" + std::to_string(m.nPriceRate)};
  for (int32_t type : m.ItemTypeList) memo.push_back("+" + std::to_string(type));
  // With an unfit name no path is built, and the memo is the head alone; a file that cannot be
  // read gives the same.
  if (UnfitFileName(m.sScript) || UnfitFileName(m.sMapName.view())) return memo;
  if (const std::optional<std::string> file = read_file(MerchantScriptPath(m)))
    for (std::string& line : MerchantScriptBody(*file)) memo.push_back(std::move(line));
  return memo;
}

// One line of Merchant.txt, its fields parted by tabs, which is why the name checks refuse tabs.
// The price rate and shop flags are not in it; they stand at the head of the memo.
std::string MerchantFileLine(const TMerchant& m) {
  std::string line = m.sScript + '\t' + m.sMapName.str() + '\t' + std::to_string(m.nCurrX) + '\t' +
                     std::to_string(m.nCurrY) + '\t' + std::string(m.sCharName.view()) + '\t' +
                     std::to_string(m.btFlag) + '\t' + std::to_string(m.wAppr) + '\t' + (m.boCastle ? "1" : "0") +
                     '\t' + (m.boCanMove ? "1" : "0") + '\t' + std::to_string(m.dwMoveTime);
  // Two more fields follow only when one of them is set. The interval is written in thousandths of
  // its stored value, rounded down: 5000 with the cycle on adds "1" and "5", and 2500 would add
  // "2".
  if (m.boNameColorCycle || m.dwNameColorInterval)
    line += '\t' + std::string(m.boNameColorCycle ? "1" : "0") + '\t' + std::to_string(m.dwNameColorInterval / 1000);
  return line;
}

// Null means the name is fit; otherwise the result is the UTF-8 message for the operator, a
// literal that need not be freed. The separators and ".." are refused because the name becomes
// part of a path.
const char* UnfitFileName(std::string_view name) {
  if (!is_confined_name(name) || name.find("..") != std::string_view::npos ||
      name.find_first_of("/\\:") != std::string_view::npos || has_control_char(name))
    return "名称不能为空，也不能含有路径分隔符、“..”、空格、制表符或控制字符！";
  return nullptr;
}

// Looser than UnfitFileName, as this name does not go into a path: separators may stay, but a tab
// would break the line in Merchant.txt.
const char* UnfitShownName(std::string_view name) {
  if (name.empty() || has_control_char(name)) return "显示名称不能为空，也不能含有空格、制表符或控制字符！";
  return nullptr;
}

std::unique_ptr<ConsolePage> MakeMerchantPage() { return std::make_unique<MerchantPage>(); }
