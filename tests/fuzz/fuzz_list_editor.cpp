// What the list editor page sends, as bytes, acted on by the dialog over empty lists: the
// name-list actions and the record pages' fields (the files go to a scratch Envir directory).
// No crash; every answer is JSON with a status of 200 or 400 and an "ok".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "actors/item_unit.h"
#include "admin/list_editor_page.h"
#include "platform/event_loop.h"
#include "server/frm_main.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"

namespace {

struct Dialog {
  EventLoop loop;
  TFrmMain form{loop};
  std::unique_ptr<ConsolePage> page = MakeListEditorPage();
  Dialog() {
    const std::filesystem::path envir = std::filesystem::temp_directory_path() / "korvane-fuzz-list-editor";
    std::filesystem::create_directories(envir);
    Config.sEnvirDir = envir.string() + "/";
    page->Open(form);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Dialog* dialog = new Dialog;
  auto unit = std::make_unique<TItemUnit>();
  ItemUnit = unit.get();
  const ConsolePage::Answer a =
      dialog->page->Act(dialog->form, std::string_view(reinterpret_cast<const char*>(data), size));
  const nlohmann::json j = nlohmann::json::parse(a.json, nullptr, false);
  if ((a.status != 200 && a.status != 400) || !j.is_object() || !j.contains("ok")) std::abort();
  ItemUnit = nullptr;
  FreeEnvirLists();
  ClearLogQueues();
  return 0;
}
