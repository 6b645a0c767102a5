// Decoding arbitrary text never reads or writes outside the buffers, and decoding an encoded
// body gives it back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shared/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)DeCodeString(text);
  (void)DecodeDefMsg(text);

  // A target of a size chosen by the input, in an exactly sized heap block.
  const int target_size = size > 0 ? data[0] * 40 + 1 : 1;
  std::vector<uint8_t> target(static_cast<size_t>(target_size));
  DecodeBuffer(text, target.data(), target_size);

  // The core with a tight capacity in exactly sized blocks.
  const int capacity = size > 1 ? data[1] : 0;
  std::vector<uint8_t> out(static_cast<size_t>(capacity) + 1);
  Decode6BitBuf(text.data(), out.data(), static_cast<int>(size), capacity);
  std::vector<char> coded(static_cast<size_t>(capacity) + 1);
  Encode6BitBuf(data, coded.data(), static_cast<int>(size), capacity);

  if (size <= 7500) {
    const std::string enc = EncodeBuffer(data, static_cast<int>(size));
    std::vector<uint8_t> back(size + 1, 0xEE);
    DecodeBuffer(enc, back.data(), static_cast<int>(size));
    if (size > 0 && std::memcmp(back.data(), data, size) != 0) std::abort();
    if (back[size] != 0xEE) std::abort();
  }
  return 0;
}
