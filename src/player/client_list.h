#pragma once
// The text of a list sent to a client in one message (goods, offers, names). One message has
// room for so much; a list that would outgrow it is cut at its end, never in the middle of an
// entry, and the cut is logged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gate/gate_frames.h"

class TPlayObject;

// The most plain text one message carries: SendDefMessage codes this much of a text, no more.
inline constexpr size_t kClientTextMax = 7500;
// The most already coded text one message with a header carries (SendSocket).
inline constexpr size_t kClientCodedTextMax = kClientFrameTextMax;

class TClientListText {
public:
  // nRoom: kClientTextMax for a text SendDefMessage codes, kClientCodedTextMax for a text of
  // coded entries that goes to SendSocket as it stands.
  explicit TClientListText(size_t nRoom = kClientTextMax) : room_(nRoom) {}

  // Appends an entry whole while it fits; once one does not, neither it nor any later entry
  // is taken, so the client never sees a list with a gap. False when the entry was left out.
  bool Add(std::string_view sEntry);
  bool Cut() const { return dropped_ > 0; }
  int Count() const { return count_; }
  int Dropped() const { return dropped_; }
  const std::string& Text() const { return text_; }
  // The text, after logging a cut with the player and the message number it goes with.
  std::string Take(const TPlayObject& PlayObject, uint16_t wIdent);

private:
  size_t room_;
  std::string text_;
  int count_ = 0;
  int dropped_ = 0;
};
