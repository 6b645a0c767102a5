#pragma once
// The certification of a client session: the first text a client sends through its gate names
// its account, character and the session number the login server granted. It is checked
// against the login link's granted sessions; then a player the world kept online for the
// account is given the new connection, or the database thread is asked to load the character.
// A refused session is kicked and closed at once.
//
// The gate link calls it through its certification hook, on the main thread, while it holds its
// lock.
#include <cstdint>
#include <string>
#include <string_view>

struct TGateUserInfo;

// The fields of a certification text.
struct TCertificationText {
  std::string sAccount;  // trimmed
  std::string sChrName;  // trimmed
  int32_t nSessionNo = 0;
  int32_t nClientVersion = 0;
  bool boCertFlag = false;
};

// Cuts and decodes a certification text: the part between the first "#" and the next "!",
// without its first character, decoded with the 6-bit codec, reads
// "**account/character/session number/client version/flag". False unless it begins with "**",
// names an account and a character and a session number of at least 2.
bool GetCertification(std::string_view sText, TCertificationText& Out);

// TRunSocket.DoClientCertification: the session's first text, for a session that has no
// account yet and a text that holds a "!".
void DoClientCertification(int nGateIdx, TGateUserInfo& Session, std::string_view sText, int32_t nSocket);

// Makes DoClientCertification the gate link's certification.
void InstallClientCertification();
