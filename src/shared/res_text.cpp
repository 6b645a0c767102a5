#include "shared/res_text.h"

#include <nettle/base64.h>
#include <nettle/des.h>
#include <nettle/sha1.h>

#include <cstring>
#include <vector>

#include "platform/edition.h"

namespace {

bool make_cipher(std::string_view key, des3_ctx& ctx) {
  uint8_t digest[SHA1_DIGEST_SIZE];
  sha1_ctx sha;
  sha1_init(&sha);
  sha1_update(&sha, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
  sha1_digest(&sha, sizeof digest, digest);
  uint8_t k[DES3_KEY_SIZE] = {};
  std::memcpy(k, digest, sizeof digest);  // 20 bytes of digest, 4 zero bytes
  des_fix_parity(sizeof k, k, k);
  return des3_set_key(&ctx, k) == 1;
}

}  // namespace

std::string DecryptResText(std::string_view stored, std::string_view key) {
  if (!SecondEdition()) return {};
  if (stored.empty()) return {};
  std::vector<uint8_t> raw(BASE64_DECODE_LENGTH(stored.size()) + 1);
  base64_decode_ctx b64;
  base64_decode_init(&b64);
  size_t raw_len = raw.size();
  if (!base64_decode_update(&b64, &raw_len, raw.data(), stored.size(), reinterpret_cast<const char*>(stored.data())) ||
      !base64_decode_final(&b64))
    return {};
  if (raw_len == 0 || raw_len % DES3_BLOCK_SIZE != 0) return {};
  des3_ctx ctx;
  if (!make_cipher(key, ctx)) return {};
  uint8_t prev[DES3_BLOCK_SIZE] = {};
  std::string out(raw_len, '\0');
  for (size_t off = 0; off < raw_len; off += DES3_BLOCK_SIZE) {
    uint8_t block[DES3_BLOCK_SIZE];
    des3_decrypt(&ctx, DES3_BLOCK_SIZE, block, raw.data() + off);
    for (size_t i = 0; i < DES3_BLOCK_SIZE; ++i) out[off + i] = static_cast<char>(block[i] ^ prev[i]);
    std::memcpy(prev, raw.data() + off, DES3_BLOCK_SIZE);
  }
  const unsigned pad = static_cast<unsigned char>(out.back());
  if (pad == 0 || pad > DES3_BLOCK_SIZE || pad > out.size()) return {};
  for (size_t i = out.size() - pad; i < out.size(); ++i)
    if (static_cast<unsigned char>(out[i]) != pad) return {};
  out.resize(out.size() - pad);
  return out;
}

std::string EncryptResText(std::string_view plain, std::string_view key) {
  des3_ctx ctx;
  if (!make_cipher(key, ctx)) return {};
  std::vector<uint8_t> data(plain.begin(), plain.end());
  const size_t pad = DES3_BLOCK_SIZE - data.size() % DES3_BLOCK_SIZE;
  data.insert(data.end(), pad, static_cast<uint8_t>(pad));
  uint8_t prev[DES3_BLOCK_SIZE] = {};
  for (size_t off = 0; off < data.size(); off += DES3_BLOCK_SIZE) {
    for (size_t i = 0; i < DES3_BLOCK_SIZE; ++i) data[off + i] ^= prev[i];
    des3_encrypt(&ctx, DES3_BLOCK_SIZE, data.data() + off, data.data() + off);
    std::memcpy(prev, data.data() + off, DES3_BLOCK_SIZE);
  }
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), data.size(), data.data());
  return out;
}

std::string ResTextKey() {
  // Put together from pieces so the whole key text does not stand in the binary.
  std::string key = "Kor";
  key += "vane";
  key += '/';
  key += std::to_string(7 * 11 * 13);
  key += "/world";
  return key;
}

namespace {
// Made with EncryptResText(text, ResTextKey()); the plain texts are in the tests.
constexpr std::string_view kStored[] = {
#include "shared/res_text_stored.inc"
};
}  // namespace

std::string_view StoredResText(ResText which) {
  const auto i = static_cast<size_t>(which);
  return i < std::size(kStored) ? kStored[i] : std::string_view{};
}

std::string GetResText(ResText which) { return DecryptResText(StoredResText(which), ResTextKey()); }
