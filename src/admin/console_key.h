#pragma once
// The access key of the web console: made from the system's random source on the first start
// and kept in a file that only its owner may read or write. The key is never logged.
#include <cstddef>
#include <string>
#include <string_view>

// The shortest key a file may hold; a shorter one is replaced by a new key.
constexpr size_t kMinConsoleKeyLength = 32;

struct ConsoleKeyFile {
  std::string key;
  bool created = false;   // the file was written now
  bool tightened = false;  // the file was readable by others and is now owner only
};

// Reads the key from path, or writes a new one there when the file is missing or holds no
// usable key. False (problem says why) when neither works.
bool LoadOrCreateConsoleKey(const std::string& path, ConsoleKeyFile& out, std::string& problem);

// Hex text of n bytes from the system's random source; throws when it cannot be read.
std::string RandomHex(size_t bytes);

// Comparison that takes the same time wherever the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

// Hex text of the SHA-256 of a text.
std::string Sha256Hex(std::string_view text);
