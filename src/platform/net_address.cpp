#include "platform/net_address.h"

#include <boost/asio/ip/address.hpp>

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

bool address_listed(std::string_view address, std::string_view list) {
  const auto remote = parse(address);
  if (!remote) return false;
  constexpr std::string_view kDividers = " \t,;";
  while (!list.empty()) {
    const size_t start = list.find_first_not_of(kDividers);
    if (start == std::string_view::npos) break;
    list.remove_prefix(start);
    const size_t end = list.find_first_of(kDividers);
    const auto listed = parse(list.substr(0, end));
    if (listed && *listed == *remote) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end);
  }
  return false;
}
