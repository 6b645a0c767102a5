#pragma once
// The castles' texts filled with their values (the texts are the castle's own, GBK).
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "shared/text_format.h"

inline std::string CastleText(std::string_view format, std::initializer_list<TextArg> args) {
  return FormatConfigText(format, std::span<const TextArg>(args.begin(), args.size()));
}
