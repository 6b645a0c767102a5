#pragma once
// Comparing peer addresses with the addresses of a setting or a table: as addresses, not as
// texts, so "127.0.0.1" and "::ffff:127.0.0.1" are one address. A text that is no address (a
// host name, a word) never matches.
#include <string>
#include <string_view>
#include <vector>

bool same_address(std::string_view a, std::string_view b);
// Whether the address is one of the words of list (divided by blanks, tabs, commas or
// semicolons).
bool address_listed(std::string_view address, std::string_view list);
// The words of such a list that are no address, in order.
std::vector<std::string> words_not_addresses(std::string_view list);

// The addresses of the machine's network interfaces that are up, as texts (IPv4 ones, IPv6 ones
// or both; link-local IPv6 addresses, which need a zone to be reached, are left out).
std::vector<std::string> local_interface_addresses(bool v4, bool v6);
