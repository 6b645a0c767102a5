// "功能插件": the loaded plug-in modules in load order; "配制(&C)" calls the selected module's
// Config export (through the plug-in guard, on the main loop) when it has one.
#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "platform/dynamic_library.h"
#include "platform/gbk.h"
#include "plugins/plug_in_loader.h"

using nlohmann::json;

namespace {

// Names the page in the log line of a refusal and matches its entry in the table of view pages.
constexpr const char* kPage = "MENU_MANAGE_PLUG";

// Looks the export up at each call instead of keeping a flag; a null info counts as having no
// Config.
bool has_config(const TPlugInfo* info) { return info && LibrarySymbol(info->Module, "Config") != nullptr; }

// Keeps no state between requests: Open and Act each ask for the current loader, and a module is
// known by its index in PlugList.
class PlugInPage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    json modules = json::array();
    // Without a loader the page still opens, with an empty module list.
    if (TPlugInLoader* loader = CurrentPlugInLoader()) {
      for (int i = 0; i < loader->PlugList.Count(); ++i)
        modules.push_back({{"desc", to_utf8(loader->PlugList.Strings(i))},
                           {"config", has_config(static_cast<const TPlugInfo*>(loader->PlugList.Objects(i)))}});
    }
    return {200, DumpPageJson(json{{"caption", "功能插件"}, {"modules", std::move(modules)}})};
  }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    if (PageAction(body, req) != "config") return RefusePageAction(kPage, "unknown action");
    if (!req.contains("index") || !req["index"].is_number_integer()) return RefusePageAction(kPage, "index expected");
    TPlugInLoader* loader = CurrentPlugInLoader();
    const int64_t i = req["index"].get<int64_t>();
    // The range is tested on the 64-bit number, before the cast: 4294967296 cast first would
    // become 0 and select the first module.
    if (!loader || i < 0 || i >= loader->PlugList.Count()) return RefusePageAction(kPage, "no such module");
    const int index = static_cast<int>(i);
    // A module without Config: nothing happens.
    if (!has_config(static_cast<const TPlugInfo*>(loader->PlugList.Objects(index))))
      return {200, DumpPageJson(json{{"ok", false}})};
    loader->ConfigPlugIn(index);
    return {200, DumpPageJson(json{{"ok", true}})};
  }
};

}  // namespace

std::unique_ptr<ConsolePage> MakePlugInPage() { return std::make_unique<PlugInPage>(); }
