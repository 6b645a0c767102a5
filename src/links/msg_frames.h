#pragma once
// The text frames of the inter-server link, both directions: "(" + ident + "/" + the sender's
// server index coded with the 6-bit code + "/" + the notice text coded the same way + ")". The
// coded fields never hold "/" or ")". What arrives is collected per connection and cut as it
// comes: only whole frames are taken, and an incomplete rest waits in front of the buffer for
// the next read.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Idents of the inter-server notices (TInterServerIdent); their senders fix the texts.
enum TInterServerIdent : int32_t {
  // Not a cluster notice: a server that has connected to its master says so at once (its server
  // name), since the master closes a connection that sends no frame.
  ISM_PEERHELLO = 200,
  ISM_USERLOGON = 201,        // a player entered this server: its name
  ISM_USERLOGOUT = 202,       // a player left this server: its name
  ISM_WHISPER = 203,          // a whisper to a player of another server
  ISM_CASTLEMSG = 204,        // castle texts and the end of a war
  ISM_ADDGUILD = 205,         // a guild was founded: guild name "/" chief name
  ISM_DELGUILD = 206,         // a guild is gone
  ISM_RELOADGUILD = 207,      // a guild changed: the other servers reload it
  ISM_GUILDMSG = 208,         // guild chat: guild name "/" speaker "/" text
  ISM_RELEASESHUTUP = 210,    // a muted name may speak again
  ISM_CHANGECASTLEOWNER = 211,  // a castle has a new lord: the guild's name
  ISM_CASTLEWARSTART = 212,   // a siege was registered or started
  ISM_RELOADADMIN = 213,      // the administrator list was reloaded
};

// Unhandled text longer than this after the last ")" is dropped: a peer that never closes its
// frame must not grow the buffer without end.
constexpr size_t kServerRecvLimit = 65536;

// One notice as cut and decoded.
struct TServerNotice {
  int32_t nIdent = 0;
  int32_t nServerIndex = 0;
  std::string sText;
};

// Received notices kept for the administration views.
constexpr size_t kRecentNoticeCount = 64;

// The frame of a message: "(" + message + ")".
std::string ServerFrame(std::string_view sMsg);
// A message: the ident in decimal, "/", the server index and the text each coded.
std::string ServerMessage(int32_t nIdent, int32_t nServerIndex, std::string_view sText);

// Appends a notice to a view's list, forgetting the oldest beyond kRecentNoticeCount.
void KeepRecentNotice(std::deque<TServerNotice>& list, TServerNotice notice);

// Cuts every whole frame out of text that holds at least one ")": the text between each ")" and
// the last "(" before it becomes a notice; a begun frame after the last one stays in text. Text
// that begins no frame is dropped. A frame whose ident or server index is no number, or that lacks a field, is
// not a notice; bad counts them.
std::vector<TServerNotice> CutServerNotices(std::string& text, int* bad = nullptr);

// A connection's receive step: the chunk is appended to the buffer and the whole frames cut out
// of it. An incomplete rest beyond kServerRecvLimit is emptied; overflowed says so.
std::vector<TServerNotice> ReceiveServerText(std::string& buffer, std::string_view chunk, int* bad = nullptr,
                                             bool* overflowed = nullptr);
