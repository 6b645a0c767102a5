#pragma once
// The client request table: how each request of a player's client goes on the player's own
// queue (which header fields become which parameters, what becomes of the body, which queued
// requests it replaces). The player's turn acts on them.
#include <cstdint>
#include <string_view>

#include "korvane/plugin.h"

struct TDefMessage;
class TPlayObject;

// Queues a request of the player's client: the message header and the body text (up to its
// first NUL; empty when there is none). Numbers the table does not map are queued as they came,
// the body raw or as the plug-in's hook (when set, TClientUserMessageHook) rewrites it.
void QueueClientMessage(TPlayObject* PlayObject, const TDefMessage* DefMsg, std::string_view Buff,
                        TClientUserMessageHook Hook);
// Whether the table lists the number as a request of the client (some lie among the numbers of
// the world's own notices).
bool IsListedClientRequest(uint16_t wIdent);
