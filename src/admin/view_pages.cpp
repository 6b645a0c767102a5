#include "admin/view_pages.h"

#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "shared/logs.h"

using nlohmann::json;

std::string DumpPageJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

ConsolePage::Answer RefusePageAction(std::string_view page, std::string_view why) {
  MainOutLimited("console page request", "Console page " + std::string(page) + ": refused, " + std::string(why));
  return {400, DumpPageJson(json{{"ok", false}, {"message", std::string(why)}})};
}

std::string PageAction(std::string_view body, json& parsed) {
  parsed = json::parse(body, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("action") || !parsed["action"].is_string()) return {};
  return parsed["action"].get<std::string>();
}

namespace {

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
};

}  // namespace

void RegisterViewPages() {
  for (const ViewPage& p : kViewPages) RegisterConsolePage(p.name, p.make());
}

void UnregisterViewPages() {
  for (const ViewPage& p : kViewPages) UnregisterConsolePage(p.name);
}
