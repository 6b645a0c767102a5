/*
 * Address texts are parsed into Boost address values before they are compared, so different
 * spellings of one address match. Text the parser rejects matches nothing, not even an identical
 * text. The list functions share a word splitter whose callback decides whether the walk goes on.
 * The interface listing stands apart: it asks the system and returns texts.
 */
#include "platform/net_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::optional<boost::asio::ip::address> parse(std::string_view text) {
  boost::system::error_code ec;
  auto a = boost::asio::ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  if (a.is_v6() && a.to_v6().is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a.to_v6());
  return a;
}

}  // namespace

bool same_address(std::string_view a, std::string_view b) {
  const auto x = parse(a);
  const auto y = parse(b);
  return x && y && *x == *y;
}

namespace {

// Calls f with each word of the list until it returns true; whether one did.
template <typename F>
bool any_word(std::string_view list, F&& f) {
  constexpr std::string_view kDividers = " \t,;";
  while (!list.empty()) {
    const size_t start = list.find_first_not_of(kDividers);
    if (start == std::string_view::npos) break;
    list.remove_prefix(start);
    // For the last word end is npos, and substr then takes the rest of the list.
    const size_t end = list.find_first_of(kDividers);
    if (f(list.substr(0, end))) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end);
  }
  return false;
}

}  // namespace

bool address_listed(std::string_view address, std::string_view list) {
  const auto remote = parse(address);
  if (!remote) return false;
  return any_word(list, [&](std::string_view word) {
    const auto listed = parse(word);
    return listed && *listed == *remote;
  });
}

std::vector<std::string> words_not_addresses(std::string_view list) {
  std::vector<std::string> out;
  any_word(list, [&](std::string_view word) {
    if (!parse(word)) out.emplace_back(word);
    // Never true, so the walk reaches the end of the list.
    return false;
  });
  return out;
}

std::vector<std::string> local_interface_addresses(bool v4, bool v6) {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface entry may carry no address, so the pointer is tested before its family is read.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP)) continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (v4 && i->ifa_addr->sa_family == AF_INET) {
      const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
      if (!::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) continue;
    } else if (v6 && i->ifa_addr->sa_family == AF_INET6) {
      const auto* a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      if (IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr)) continue;
      if (!::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text)) continue;
    } else {
      continue;
    }
    // An address carried by several interfaces is listed once.
    if (std::find(out.begin(), out.end(), text) == out.end()) out.emplace_back(text);
  }
  ::freeifaddrs(list);
  return out;
}
