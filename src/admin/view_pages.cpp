/*
 * Holds the JSON and refusal helpers the view pages share, and the table that ties each menu name
 * to the constructor of its page. Registering and unregistering walk the same table, so one new
 * row covers both. The refusal helper logs and answers in one call.
 */
#include "admin/view_pages.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "admin/list_editor_page.h"
#include "admin/view_page_parts.h"
#include "platform/gbk.h"
#include "shared/items.h"
#include "shared/logs.h"

using nlohmann::json;

// By default dump throws on invalid UTF-8; here such bytes are replaced. The -1 keeps the JSON on
// one line.
std::string DumpPageJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

void AppendJsonText(std::string& out, std::string_view text, bool gbk) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // s may be a view of converted, so converted has to live as long as s is used.
  const std::string converted = gbk && !ascii ? to_utf8(text) : std::string();
  const std::string_view s = gbk && !ascii ? std::string_view(converted) : text;
  out += '"';
  // Runs of characters that need no escape go in whole.
  size_t run = 0;
  // run is the start of the text not yet copied. For a"b the a goes out when the quote is met,
  // then the escaped quote, and b after the loop. Bytes from 0x80 up pass unescaped.
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    if (b >= 0x20) {
      out += '\\';
      out += static_cast<char>(b);
    } else {
      // b is below 0x20 here, so two digits are enough: a line feed, 10, becomes 0a.
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

std::string LowHighText(int32_t v) { return std::to_string(LoWord(v)) + "/" + std::to_string(HiWord(v)); }
std::string RatioText(int64_t a, int64_t b) { return std::to_string(a) + "/" + std::to_string(b); }

ConsolePage::Answer RefusePageAction(std::string_view page, std::string_view why) {
  MainOutLimited("console page request", "Console page " + std::string(page) + ": refused, " + std::string(why));
  return {400, DumpPageJson(json{{"ok", false}, {"message", std::string(why)}})};
}

// parsed is overwritten even when the result is empty and may then be no object, so callers must
// test the action before they read other members.
std::string PageAction(std::string_view body, json& parsed) {
  parsed = json::parse(body, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("action") || !parsed["action"].is_string()) return {};
  return parsed["action"].get<std::string>();
}

namespace {

// A plain function pointer lets the table be constexpr; the pages themselves are made at
// registration.
struct ViewPage {
  const char* name;
  std::unique_ptr<ConsolePage> (*make)();
};
constexpr ViewPage kViewPages[] = {
    {"MENU_TOOLS_MONGEN", MakeMonGenPage},
    {"MENU_VIEW_KERNELINFO", MakeKernelInfoPage},
    {"MENU_MANAGE_ONLINEMSG", MakeOnlineMsgPage},
    {"MENU_MANAGE_PLUG", MakePlugInPage},
    {"G1", MakeCommandTablePage},
    {"MENU_TOOLS_MERCHANT", MakeMerchantPage},
    {"MENU_VIEW_SESSION", MakeSessionPage},
    {"MENU_VIEW_LEVEL", MakeLevelPage},
    {"MENU_MANAGE_CASTLE", MakeCastlePage},
    {"MENU_VIEW_ONLINEHUMAN", MakeOnlineHumanPage},
    {"MENU_VIEW_LIST", MakeListEditorPage},
};

}  // namespace

void RegisterViewPages() {
  for (const ViewPage& p : kViewPages) RegisterConsolePage(p.name, p.make());
}

void UnregisterViewPages() {
  for (const ViewPage& p : kViewPages) UnregisterConsolePage(p.name);
}
