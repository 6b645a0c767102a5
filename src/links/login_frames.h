#pragma once
// The text frames of the login-server link, both directions: "(" + fields separated by "/" +
// ")", no terminator; the first field is the decimal code. What arrives is collected in a
// receive buffer and cut on the main loop: only whole frames are taken, and an incomplete rest
// waits in front of the buffer for the next pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Codes of the login-server link (TLoginSrvCode).
enum TLoginSrvCode : int32_t {
  LS_PLAYTIME = 103,            // out: account, minutes played by a leaving paying player
  LS_PASSWDSUCCESS = 1000,      // in: account, session number, pay mode, pay value, client address
  LS_CANCELADMISSION = 1010,    // in: account, session number
  LS_SESSIONCLOSED = 1020,      // out: account, session number
  LS_USERCOUNT = 1030,          // out: server name, server index, players online
  LS_TOTALCOUNT = 1040,         // in: players online in the whole cluster
  LS_CANCELADMISSIONA = 1110,   // in: account, session number (the account is cancelled)
  LS_SERVERCOUNTS = 1130,       // in: five counters of the login server
};

// Unhandled text longer than this after the last ")" is dropped: a peer that never closes its
// frame must not grow the buffer without end.
constexpr size_t kLoginRecvLimit = 65536;

// One frame as cut: its code (0 when the first field is no number) and the fields after it,
// still joined by "/".
struct LoginFrame {
  int32_t nCode = 0;
  std::string sBody;
};

// Cuts every whole frame out of text that holds at least one ")": the text between each "(" and
// the following ")" becomes a frame; what follows the last one stays in text. Text before a
// "(" is dropped.
std::vector<LoginFrame> CutLoginFrames(std::string& text);

// The outgoing frames, "(%d/%s/%d)" and "(%d/%s/%d/%d)".
std::string MakeLoginFrame(int32_t nCode, std::string_view sText, int32_t nValue);
std::string MakeLoginFrame(int32_t nCode, std::string_view sText, int32_t nValue1, int32_t nValue2);

// The fields of a frame's body split at every "/"; at least count fields (missing ones empty),
// the last taking whatever follows.
std::vector<std::string> SplitLoginFields(std::string_view sBody, size_t nCount);

// Whether a text can travel as one field of a frame without ending it or starting another field.
bool FitsLoginField(std::string_view sText);
