#include "shared/controller_msg.h"

#include <mutex>
#include <utility>

namespace {
std::mutex g_sender_lock;
ControllerSender g_sender;
}  // namespace

void set_controller_sender(ControllerSender sender) {
  std::lock_guard guard(g_sender_lock);
  g_sender = std::move(sender);
}

void SendControllerMsg(uint16_t ident, std::string_view text) {
  ControllerSender sender;
  {
    std::lock_guard guard(g_sender_lock);
    sender = g_sender;
  }
  if (sender) sender(ident, text);
}
