// Arbitrary bytes as a merchant's script file, read for the merchant page's memo: no crash; the
// body starts at a label or condition line, holds no blank or comment line and no line break
// inside a line, and reading back what the memo shows (as the script Save writes it) gives the
// same body.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "admin/merchant_page.h"
#include "platform/file_io.h"
#include "shared/text_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> body = MerchantScriptBody(file);
  size_t bytes = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const std::string trimmed = Trim(body[i]);
    if (trimmed.empty() || trimmed[0] == ';') std::abort();
    if (i == 0 && trimmed[0] != '[' && trimmed[0] != '#') std::abort();
    if (body[i].find('\n') != std::string::npos) std::abort();
    bytes += body[i].size();
  }
  if (bytes > size) std::abort();
  if (MerchantScriptBody(join_lines(body)) != body) std::abort();
  return 0;
}
