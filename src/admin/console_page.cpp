/*
 * Keeps one process-wide map from menu item name to page; registering a name again destroys its
 * earlier page, and a pointer from FindConsolePage holds until its entry is replaced or removed.
 */
#include "admin/console_page.h"

#include <map>

namespace {

std::map<std::string, std::unique_ptr<ConsolePage>, std::less<>>& pages() {
  // Built on first use, so a registration during static initialisation already finds it.
  static std::map<std::string, std::unique_ptr<ConsolePage>, std::less<>> registry;
  return registry;
}

}  // namespace

void RegisterConsolePage(std::string item_name, std::unique_ptr<ConsolePage> page) {
  pages()[std::move(item_name)] = std::move(page);
}

ConsolePage* FindConsolePage(std::string_view item_name) {
  const auto it = pages().find(item_name);
  return it == pages().end() ? nullptr : it->second.get();
}

void UnregisterConsolePage(std::string_view item_name) {
  const auto it = pages().find(item_name);
  if (it != pages().end()) pages().erase(it);
}
