// "在线消息": a line broadcast to every player online as a system line, the history of sent lines
// (newest first), the memo of what was sent since the start and the stored lines of
// ".\MsgList.txt" (created empty when missing). The page's state is the dialog's own, kept from
// the start of the program; it holds no world object.
#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "engine/user_engine.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

constexpr const char* kPage = "MENU_MANAGE_ONLINEMSG";
constexpr size_t kHistoryLimit = 20;
constexpr size_t kMemoLimit = 80;
// What a line of the stored file can give back.
constexpr size_t kTextLimit = 2047;

json utf8_lines(const std::vector<std::string>& lines) {
  json j = json::array();
  for (const std::string& s : lines) j.push_back(to_utf8(s));
  return j;
}

class OnlineMsgPage : public ConsolePage {
public:
  OnlineMsgPage() : path_(resolve_path(".\\MsgList.txt")) {
    TStringList list;
    if (!list.LoadFromFile(path_)) {
      if (!list.SaveToFile(path_)) MainOutMessage("Online message list: cannot create " + path_);
    }
    for (int i = 0; i < list.Count(); ++i) stored_.push_back(list.Strings(i));
  }

  Answer Open(TFrmMain&) override { return {200, DumpPageJson(state())}; }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    const std::string action = PageAction(body, req);
    if (action == "send" || action == "add") {
      std::string text;
      if (const char* why = read_text(req, text)) return RefusePageAction(kPage, why);
      if (text.empty()) return {200, DumpPageJson(json{{"ok", false}})};
      if (action == "send") send(text);
      else add(text);
      return ok();
    }
    if (action == "delete") {
      if (!req.contains("index") || !req["index"].is_number_integer()) return RefusePageAction(kPage, "index expected");
      const int64_t i = req["index"].get<int64_t>();
      if (i < 0 || i >= static_cast<int64_t>(stored_.size())) return RefusePageAction(kPage, "no such stored line");
      // With a single line left, Delete only disables itself.
      if (stored_.size() > 1) {
        stored_.erase(stored_.begin() + i);
        write();
      }
      return ok();
    }
    return RefusePageAction(kPage, "unknown action");
  }

private:
  // The trimmed GBK text of the request; an error text when the request cannot carry one.
  static const char* read_text(const json& req, std::string& text) {
    if (!req.contains("text") || !req["text"].is_string()) return "text expected";
    text = Trim(to_gbk(req["text"].get<std::string>()));
    if (text.size() > kTextLimit) return "text too long";
    // A line break would make two stored lines of one and end a client line early.
    for (char c : text)
      if (c == '\r' || c == '\n' || c == '\0') return "line breaks are not allowed";
    return nullptr;
  }

  void send(const std::string& text) {
    history_.insert(history_.begin(), text);
    while (history_.size() > kHistoryLimit) history_.erase(history_.begin() + (kHistoryLimit - 1));
    if (UserEngine) UserEngine->BroadcastSysMsgLocked(text, mtSystem);
    memo_.push_back(Config.sSysMsgPreFix + text);
    if (memo_.size() > kMemoLimit) memo_.clear();
  }

  void add(const std::string& text) {
    stored_.push_back(text);
    write();
  }

  void write() const {
    TStringList list;
    for (const std::string& s : stored_) list.Add(s);
    if (!list.SaveToFile(path_)) MainOutMessage("Online message list: cannot write " + path_);
  }

  json state() const {
    return json{{"caption", "在线消息"},
                {"stored", utf8_lines(stored_)},
                {"history", utf8_lines(history_)},
                {"memo", utf8_lines(memo_)}};
  }
  Answer ok() const {
    json j = state();
    j["ok"] = true;
    return {200, DumpPageJson(j)};
  }

  std::string path_;
  std::vector<std::string> stored_;
  std::vector<std::string> history_;
  std::vector<std::string> memo_;
};

}  // namespace

std::unique_ptr<ConsolePage> MakeOnlineMsgPage() { return std::make_unique<OnlineMsgPage>(); }
