#pragma once
// A handful of short texts (the About lines, five start-up lines, the version label, the name of
// a plug-in procedure) are stored enciphered. Only the second edition deciphers them; the first
// shows nothing in their place. This is obfuscation, not protection: nothing secret goes
// through it.
#include <string>
#include <string_view>

// Triple-DES (CBC, zero IV, PKCS#7 padding) keyed by the SHA-1 of the key text, over Base64.
// First edition: always the empty text. Second edition: the plain text, or empty on any failure.
std::string DecryptResText(std::string_view stored, std::string_view key);
// The inverse, for making stored texts.
std::string EncryptResText(std::string_view plain, std::string_view key);

enum class ResText {
  About1,
  About2,
  About3,
  StartLine1,
  StartLine2,
  StartLine3,
  StartLine4,
  StartLine5,
  VersionLabel,
  IPLocationProcName,
};

// The key text, put together at run time.
std::string ResTextKey();
// The stored text of an entry, and its deciphered form (empty in the first edition).
std::string_view StoredResText(ResText which);
std::string GetResText(ResText which);
