// Any text with any arguments: the formatter and the template filler read only the text and
// the arguments they are given (each argument text in its own exactly sized block), and a text
// without arguments or tokens comes back as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/text_format.h"

namespace {

struct Input {
  const uint8_t* p;
  size_t n;
  bool take(void* out, size_t len) {
    if (n < len) return false;
    std::memcpy(out, p, len);
    p += len;
    n -= len;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  uint8_t count = 0;
  in.take(&count, 1);
  count %= 8;
  std::vector<std::unique_ptr<char[]>> blocks;
  std::vector<TextArg> args;
  std::vector<TemplateToken> tokens;
  for (uint8_t i = 0; i < count; ++i) {
    uint8_t kind = 0;
    if (!in.take(&kind, 1)) break;
    if (kind % 3 == 0) {
      int64_t v = 0;
      in.take(&v, sizeof v);
      args.emplace_back(v);
    } else if (kind % 3 == 1) {
      double v = 0;
      in.take(&v, sizeof v);
      args.emplace_back(v);
    } else {
      uint8_t len = 0;
      in.take(&len, 1);
      const size_t l = len < in.n ? len : in.n;
      blocks.emplace_back(new char[l ? l : 1]);
      std::memcpy(blocks.back().get(), in.p, l);
      in.p += l;
      in.n -= l;
      const std::string_view text(blocks.back().get(), l);
      args.emplace_back(text);
      // The same texts make tokens and their values: "%" and the first bytes as the token.
      tokens.push_back({text.substr(0, kind % 7), text});
    }
  }
  const std::string text(reinterpret_cast<const char*>(in.p), in.n);

  (void)FormatConfigText(text, args);
  (void)FillTemplate(text, tokens);
  (void)FillTemplateAnyCase(text, tokens);

  if (FillTemplate(text, {}) != text) std::abort();
  if (FillTemplateAnyCase(text, {}) != text) std::abort();
  if (text.find('%') == std::string::npos && FormatConfigText(text, args) != text) std::abort();
  if (text.find("%%") == std::string::npos && FormatConfigText(text, {}) != text) std::abort();
  return 0;
}
