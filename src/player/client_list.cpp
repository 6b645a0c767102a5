/*
 * Builds a client's list text entry by entry up to a fixed room, counting what was kept and what
 * was left out, and hands the text over once any shortfall is logged.
 */
#include "player/client_list.h"

#include "player/play_object.h"
#include "shared/logs.h"

bool TClientListText::Add(std::string_view sEntry) {
  if (dropped_ > 0 || text_.size() + sEntry.size() > room_) {
    ++dropped_;
    return false;
  }
  text_.append(sEntry);
  ++count_;
  return true;
}

std::string TClientListText::Take(const TPlayObject& PlayObject, uint16_t wIdent) {
  if (dropped_ > 0)
    MainOutLimited("client message cut", "client message " + std::to_string(wIdent) + " to " +
                                             PlayObject.sCharName.str() + ": list cut to " + std::to_string(count_) +
                                             " of " + std::to_string(count_ + dropped_) + " entries to fit one message");
  // Only the text is moved out; the counts stay, so SendUseMagic can still read Count()
  // afterwards.
  return std::move(text_);
}
