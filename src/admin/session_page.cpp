// "查看全局会话": the sessions the login server granted and the server still holds, copied under
// the session list's own lock; "刷新(&R)" asks again.
#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "admin/view_pages.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "platform/gbk.h"

using nlohmann::json;

std::vector<std::vector<std::string>> SessionRows(const std::vector<TLoginSessionInfo>& sessions) {
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < sessions.size(); ++i) {
    const TLoginSessionInfo& s = sessions[i];
    rows.push_back({std::to_string(i), to_utf8(s.sAccount.view()), to_utf8(s.sClientAddr.view()),
                    std::to_string(s.nSessionNo), std::to_string(s.nPayValue), std::to_string(s.nPayMode)});
  }
  // With no session the grid keeps one data row, empty.
  if (rows.empty()) rows.emplace_back(6);
  return rows;
}

namespace {

class SessionPage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    std::vector<TLoginSessionInfo> sessions;
    if (const auto* link = dynamic_cast<const LoginLink*>(FrmIDSoc)) sessions = link->Sessions();
    return {200, DumpPageJson(json{{"caption", "查看全局会话"},
                                   {"headings", json::array({"序号", "登录帐号", "登录地址", "会话ID号", "充值", "充值模式"})},
                                   {"rows", SessionRows(sessions)}})};
  }
  Answer Act(TFrmMain&, std::string_view) override {
    return RefusePageAction("MENU_VIEW_SESSION", "this page takes no action");
  }
};

}  // namespace

std::unique_ptr<ConsolePage> MakeSessionPage() { return std::make_unique<SessionPage>(); }
