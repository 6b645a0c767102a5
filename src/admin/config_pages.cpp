/*
 * Builds each configuration page from its schema function and hands it to the console under the
 * schema's name. The page list drives both registration and removal, so the two cannot drift
 * apart.
 */
#include "admin/config_pages.h"

#include "admin/config_page.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/server_state.h"

namespace {

// The main window's caption names the server: a saved name shows at once.
void refresh_caption(TFrmMain& form, const PageTab& tab) {
  // Runs after any tab of the general page is saved; the other tabs do not hold the name.
  if (tab.id != "server") return;
  CaptionName = Config.sServerName;
  if (EngineRunning) form.RefreshCaption();
  else form.Status.Caption = CaptionName;
}

using SchemaOf = PageSchema (*)();
constexpr SchemaOf kPages[] = {ServerValueSchema, GeneralConfigSchema, ActionSpeedSchema, MonsterConfigSchema,
                               GameConfigSchema, FunctionConfigSchema, ItemConfigSchema,
                               HeroConfigSchema};

}  // namespace

void RegisterConfigPages() {
  for (SchemaOf schema : kPages) {
    auto page = std::make_unique<ConfigPage>(schema());
    if (page->Schema().name == "MENU_OPTION_GENERAL") page->OnSaved(refresh_caption);
    // Copied out first, because the page can no longer be read through this pointer once it is
    // moved into the call.
    std::string name = page->Schema().name;
    RegisterConsolePage(std::move(name), std::move(page));
  }
}

void UnregisterConfigPages() {
  for (SchemaOf schema : kPages) UnregisterConsolePage(schema().name);
}
