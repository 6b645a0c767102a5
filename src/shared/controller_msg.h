#pragma once
// Messages to the controlling program. Start-up connects the sender to the controller link when
// a controller was named on the command line; until then nothing is sent.
#include <cstdint>
#include <functional>
#include <string_view>

using ControllerSender = std::function<void(uint16_t ident, std::string_view text)>;
// An empty sender disconnects.
void set_controller_sender(ControllerSender sender);

// Sends the text under the ident; nothing when no controller is connected.
void SendControllerMsg(uint16_t ident, std::string_view text);
