/*
 * Builds the two JSON texts that feed the console's page. MainViewJson takes a full snapshot of
 * the form's status, gate and menu on each call, while LogUpdateJson sends just the log lines a
 * watcher lacks and moves that watcher's cursor. Texts held in GBK pass through to_utf8 first, and
 * both results leave through dump.
 */
#include "admin/console_view.h"

#include <nlohmann/json.hpp>

#include "admin/main_menu.h"
#include "platform/gbk.h"
#include "server/frm_main.h"
#include "server/main_status.h"
#include "shared/server_state.h"

using nlohmann::json;

namespace {

const char* kind_name(MenuKind kind) {
  switch (kind) {
    case MenuKind::Group:
      return "group";
    case MenuKind::Dialog:
      return "dialog";
    case MenuKind::Command:
      break;
  }
  return "command";
}

json menu_json(const TFrmMain& form) {
  json items = json::array();
  for (const TMenuItem& item : MainMenuItems()) {
    json j = {{"name", item.name},
              {"parent", item.parent},
              {"caption", to_utf8(item.caption)},
              {"kind", kind_name(item.kind)},
              {"enabled", MenuItemEnabled(item, form)}};
    // The confirm and prompt keys are left out when their text is empty, so their presence tells
    // the page to ask.
    if (!item.confirm.empty()) j["confirm"] = {{"text", to_utf8(item.confirm)}, {"title", to_utf8(item.confirm_title)}};
    if (!item.prompt.empty())
      j["prompt"] = {{"text", to_utf8(item.prompt)},
                     {"title", to_utf8(item.prompt_title)},
                     {"value", to_utf8(item.prompt_default)}};
    items.push_back(std::move(j));
  }
  return items;
}

// Compact output. The replace handler puts U+FFFD for bytes that are not valid UTF-8, where the
// default handler would throw and lose the whole answer.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::string MainViewJson(const TFrmMain& form) {
  const TMainStatus& s = form.Status;
  json panels = json::array();
  for (const std::string& p : s.StatusPanels) panels.push_back(to_utf8(p));
  json grid = json::array();
  for (const TMainStatus::GridRow& row : s.GridGate) {
    json cells = json::array();
    for (const std::string& cell : row) cells.push_back(to_utf8(cell));
    grid.push_back(std::move(cells));
  }
  const GateListener& gate = form.GateSocket();
  // The gate's port is the one really bound while the gate is open, and the configured one
  // otherwise.
  json view = {
      {"caption", to_utf8(s.Caption)},
      {"panels", std::move(panels)},
      {"labels",
       {{"version", to_utf8(s.LabelVersion)},
        {"label1", to_utf8(s.Label1)},
        {"label2", to_utf8(s.Label2)},
        {"label5", to_utf8(s.Label5)},
        {"label20", to_utf8(s.Label20)},
        {"runTime", to_utf8(s.LbRunTime)},
        {"userCount", to_utf8(s.LbUserCount)},
        {"timeCount", to_utf8(s.LbTimeCount)},
        {"timeCountRed", s.LbTimeCountRed},
        {"runSocketTime", to_utf8(s.LbRunSocketTime)},
        {"unsaved", to_utf8(s.LbUnsaved)}}},
      {"grid", std::move(grid)},
      {"gate",
       {{"open", gate.IsOpen()},
        {"address", gate.Address()},
        {"port", gate.IsOpen() ? gate.LocalPort() : gate.Port()}}},
      {"started", form.StartupComplete()},
      {"closing", ServerClosing.load()},
      {"menu", menu_json(form)},
  };
  return dump(view);
}

std::string LogUpdateJson(const TMainStatus& status, LogCursor& cursor) {
  const std::vector<std::string>& lines = status.LogLines();
  // The number of the oldest line still held. With 120 lines added and 100 held it is 20, so a
  // cursor at 117 starts at index 97 and gets the last three.
  const uint64_t first_in_view = status.LinesAdded() - lines.size();
  // A cursor below the oldest held line has missed lines that are gone, so it starts over like a
  // new watcher or one whose view was cleared.
  const bool reset = !cursor.started || cursor.clears != status.Clears() || cursor.added < first_in_view;
  size_t from = reset ? 0 : static_cast<size_t>(cursor.added - first_in_view);
  // A reset is sent even when the view is empty, since the page must still drop its old lines.
  // Here nothing is new and the cursor stays as it is.
  if (!reset && from >= lines.size()) return {};
  json out_lines = json::array();
  for (; from < lines.size(); ++from) out_lines.push_back(to_utf8(lines[from]));
  cursor.started = true;
  cursor.clears = status.Clears();
  cursor.added = status.LinesAdded();
  return dump(json{{"reset", reset}, {"lines", std::move(out_lines)}});
}
