// What a configuration page sends, as bytes: decoded by the page-request decoder, and what
// decodes (but Save, which would write the files) acted on by every configuration page over the
// live settings. No crash; every answer is JSON with a status of 200 or 400; a value a page
// accepted is within its control's limits.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "admin/config_page.h"
#include "admin/config_pages.h"
#include "admin/page_request.h"
#include "platform/event_loop.h"
#include "server/frm_main.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

struct Pages {
  EventLoop loop;
  TFrmMain form{loop};
  std::vector<std::unique_ptr<ConfigPage>> pages;
  Pages() {
    for (PageSchema (*schema)() :
         {ServerValueSchema, GeneralConfigSchema, ActionSpeedSchema, MonsterConfigSchema, GameConfigSchema,
          FunctionConfigSchema, ItemConfigSchema, HeroConfigSchema})
      pages.push_back(std::make_unique<ConfigPage>(schema()));
  }
};

void check_limits(const ConfigPage& page, const PageRequest& r) {
  for (const PageControl& c : page.Schema().controls) {
    if (c.id != r.control || c.kind != ControlKind::Spin || c.form == HandlerForm::Deferred) continue;
    const int64_t v = SettingRow(c.setting).field.get_int(Config);
    if (v < c.min * c.scale || v > c.max * c.scale) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Pages* all = new Pages;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<PageRequest> r = DecodePageRequest(body, why);
  if (!r) {
    if (why.empty()) std::abort();
  } else if (r->action != PageRequest::Action::Save) {
    for (const auto& page : all->pages) {
      const ConsolePage::Answer a = page->Act(all->form, body);
      const nlohmann::json j = nlohmann::json::parse(a.json, nullptr, false);
      if ((a.status != 200 && a.status != 400) || !j.is_object() || !j.contains("ok")) std::abort();
      if (a.status == 200 && r->action == PageRequest::Action::Set) check_limits(*page, *r);
    }
  }
  ClearLogQueues();
  return 0;
}
